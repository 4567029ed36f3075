// The slot order of the interfaces is a contract between separately built deliverables: a
// reordered declaration would make one library call the wrong operation of another. Each list
// below names the operations in their contract order; the test reads every operation's slot
// from the compiler's virtual-table layout and compares.
#include "interfaces/GameOption.h"
#include "interfaces/LogW32.h"
#include "interfaces/MJClient.h"
#include "interfaces/MJServer.h"
#include "interfaces/MJService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Under the Itanium ABI a pointer to a virtual member holds 1 + its byte offset in the table.
// Entries 0 and 1 are the two destructors, so the operation in entry k has contract slot k - 1.
template <class M>
int SlotOf(M member)
{
    // The Itanium form is a pair of words, the function part and the adjustment of this. A
    // compiler that uses another size for member pointers stops here instead of giving meaningless
    // slots.
    static_assert(sizeof(M) == 2 * sizeof(void*));
    uintptr_t raw;
    // A member pointer cannot be cast to an integer, so its bytes are copied. Taking sizeof raw of
    // them reads the first word, which tells the slot; the adjustment in the second word is left
    // out.
    std::memcpy(&raw, &member, sizeof raw);
    // For a non-virtual member the word is the function's address, which is even, while a table
    // offset plus 1 is odd. Expected slots start at 1, so the -1 returned here cannot match and
    // the operation is reported.
    if ((raw & 1) == 0) return -1; // not virtual
    // With 8-byte pointers the first operation after the destructors sits in entry 2, at byte 16,
    // so raw is 17: (17 - 1) / 8 = 2, and 2 - 1 gives slot 1. The subtraction relies on the
    // destructor being declared before the operations. If it moved behind the first one, that
    // operation would land in entry 0 and yield -1.
    return static_cast<int>((raw - 1) / sizeof(void*)) - 1;
}

using Slots = std::vector<std::pair<const char*, int>>;

// Expects the operation at index i in slot i + 1. EXPECT_EQ lets the loop go on, so the pattern of
// failures tells what happened: two swapped neighbours give two failures, while an operation
// inserted in the middle of the interface shifts every listed one after it by 1. The check covers
// the listed names; an operation declared after the last of them changes no listed slot and goes
// unnoticed until it is added to the list.
void ExpectInOrder(const Slots& slots)
{
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i].second, static_cast<int>(i) + 1) << slots[i].first;
}

// Pairs the method's name, as text for the failure message, with its slot. A renamed or removed
// operation no longer compiles here. The name must not be overloaded, because SlotOf could not
// deduce its type from a bare address.
#define SLOT(cls, name)                                                                            \
    Slots::value_type { #name, SlotOf(&cls::name) }
// For overloaded operations: the cast to an exact member pointer type selects one overload. The
// commas in the parameter list do not split the macro argument, because they stand inside
// parentheses. The message holds just the name, so overloads are told apart by the expected slot.
#define SLOT_AS(cls, name, type)                                                                   \
    Slots::value_type { #name, SlotOf(static_cast <type>(&cls::name)) }

} // namespace

// The four MakeZmx8 overloads take slots 18 to 21 and are separate contract entries, so their
// order counts as much as that of differently named operations. Some neighbours do not follow
// their numbering: NotifyLobbyStatus2 comes before NotifyLobbyStatus1. Sorting the list or the
// interface would break the match.
TEST(InterfaceSlots, ServiceHas156OperationsAfterItsDestructor)
{
    using S = CMJService;
    // The position in this list is the expected slot, so a new operation belongs at the end of
    // both the interface and the list. Put anywhere else, it would renumber the operations behind
    // it, and a library built earlier would call the wrong ones.
    ExpectInOrder({
        SLOT(S, Open),
        SLOT(S, Read),
        SLOT(S, Write),
        SLOT(S, Close),
        SLOT(S, Seek),
        SLOT(S, Size),
        SLOT(S, FilePosition),
        SLOT(S, GetChar),
        SLOT(S, PutChar),
        SLOT(S, EOF_),
        SLOT(S, SplitPath),
        SLOT(S, MakePath),
        SLOT(S, GetMaxPath),
        SLOT(S, GetMaxDrive),
        SLOT(S, GetMaxDir),
        SLOT(S, GetMaxFileName),
        SLOT(S, GetMaxExt),
        SLOT_AS(S, MakeZmx8, tGraphic(S::*)(const char*, uint8_t, uint8_t, uint8_t, int, int*)),
        SLOT_AS(S, MakeZmx8, tGraphic(S::*)(const char*, int*)),
        SLOT_AS(S, MakeZmx8, tGraphic(S::*)(const char*, const char*, int, int*)),
        SLOT_AS(S, MakeZmx8, tGraphic(S::*)(const char*, int16_t, int16_t, int, int*)),
        SLOT(S, LoadZmx8),
        SLOT(S, GetDataLanguagePath),
        SLOT(S, GetDataRegularPath),
        SLOT(S, GetSoundLanguagePath),
        SLOT(S, GetSoundRegularPath),
        SLOT(S, IsFileExist),
        SLOT(S, OpenResourceScript),
        SLOT(S, CloseResourceScript),
        SLOT(S, GetRootItemCount),
        SLOT(S, GetRootItem),
        SLOT(S, GetItemType),
        SLOT(S, GetItemStyle),
        SLOT(S, GetItemEditStyle),
        SLOT(S, GetItemButtonStyle),
        SLOT(S, GetItemListBoxStyle),
        SLOT(S, GetItemCaption),
        SLOT(S, GetItemID),
        SLOT(S, GetItemX),
        SLOT(S, GetItemY),
        SLOT(S, GetItemWidth),
        SLOT(S, GetItemHeight),
        SLOT(S, GetItemFrameCount),
        SLOT(S, GetItemParam),
        SLOT(S, GetItemGraphicFile),
        SLOT(S, GetItemGraphicFile2),
        SLOT(S, GetItemGraphicFile3),
        SLOT(S, GetItemGraphicFile4),
        SLOT(S, GetItemVBorderParam1),
        SLOT(S, GetItemVBorderParam2),
        SLOT(S, GetItemVBorderFile),
        SLOT(S, GetItemHBorderParam1),
        SLOT(S, GetItemHBorderParam2),
        SLOT(S, GetItemHBorderFile),
        SLOT(S, GetChildItemCount),
        SLOT(S, GetChildItem),
        SLOT(S, GetStaticID),
        SLOT(S, LoadRCString),
        SLOT(S, QueryRCProfile),
        SLOT(S, CreateScreenBuffer),
        SLOT(S, GetScreenBufferPitch),
        SLOT(S, GetScreenBufferBits),
        SLOT(S, ClearScreenBuffer),
        SLOT(S, ReleaseScreenBuffer),
        SLOT(S, GetScreenBufferWidth),
        SLOT(S, GetScreenBufferHeight),
        SLOT(S, SetScreenBuffer),
        SLOT(S, GetScreenBuffer),
        SLOT(S, Blt),
        SLOT(S, GetGraphicFreeCallback),
        SLOT(S, MakeColor),
        SLOT(S, GraphicWidth),
        SLOT(S, GraphicHeight),
        SLOT(S, MoveTo),
        SLOT(S, LineTo),
        SLOT(S, CreateCharacterGraphic),
        SLOT(S, CreateMedalGraphic),
        SLOT(S, CreateGuildMarkGraphic),
        SLOT(S, CreatePhotoGraphic),
        SLOT(S, CreateGuildTrophyGraphic),
        SLOT(S, QueryAvatarGraphic),
        SLOT(S, GetAvatarLayerCount),
        SLOT(S, GetAvatarData),
        SLOT(S, GetAvatarRect),
        SLOT(S, FreeAvatarData),
        SLOT(S, IntersectRect_),
        SLOT(S, TextOutGraphic),
        SLOT(S, IsLocalCharacterCode),
        SLOT(S, IsLocalCharacterPair),
        SLOT(S, CreateFont_),
        SLOT(S, CreatePointFont_),
        SLOT(S, GetTextExtent),
        SLOT(S, TextToGraphic),
        SLOT(S, ReleaseFont),
        SLOT(S, CharToTCharCopy),
        SLOT(S, TCharToCharCopy),
        SLOT(S, ToolTipGraphic),
        SLOT(S, StartElapsedTime),
        SLOT(S, ElapsedTime),
        SLOT(S, GetMedalName),
        SLOT(S, GetMedalInfo),
        SLOT(S, GetGuildName),
        SLOT(S, GetGuildTrophyName),
        SLOT(S, ShowCursor_),
        SLOT(S, GetCursorPosition),
        SLOT(S, GetKeyState_),
        SLOT(S, ShowWindow_),
        SLOT(S, MoveWindow_),
        SLOT(S, GetScreenWidth),
        SLOT(S, GetScreenHeight),
        SLOT(S, RegisterLobbyWindow),
        SLOT(S, NotifyLobbyNewTable),
        SLOT(S, NotifyLobbyStatus2),
        SLOT(S, NotifyLobbyStatus1),
        SLOT(S, RequestEncodenickname),
        SLOT(S, GetRogueCount),
        SLOT(S, GetRogue),
        SLOT(S, BGMConfig),
        SLOT(S, SoundEffectConfig),
        SLOT(S, SpeechEffectConfig),
        SLOT(S, FunnyAnimationConfig),
        SLOT(S, ChatBubbleConfig),
        SLOT(S, SystemCursorConfig),
        SLOT(S, MoneyDisplayConfig),
        SLOT(S, SpeechToneConfig),
        SLOT(S, SaveBGMConfig),
        SLOT(S, SaveSoundEffectConfig),
        SLOT(S, SaveSpeechEffectConfig),
        SLOT(S, SaveFunnyAnimationConfig),
        SLOT(S, SaveChatBubbleConfig),
        SLOT(S, SaveSystemCursorConfig),
        SLOT(S, SaveMoneyDisplayConfig),
        SLOT(S, SaveSpeechToneConfig),
        SLOT(S, LoadScoretemplate),
        SLOT(S, SaveScoretemplate),
        SLOT(S, LoadActiveGameScore),
        SLOT(S, PopInt32),
        SLOT(S, PopString),
        SLOT(S, PopUint8),
        SLOT(S, PopFloat),
        SLOT(S, PopInt16),
        SLOT(S, PlaySpeech),
        SLOT(S, PlayBGM),
        SLOT(S, PlaySoundEffect),
        SLOT(S, PlaySound_),
        SLOT(S, StopSound),
        SLOT(S, ReleaseSound),
        SLOT(S, IsPlaying),
        SLOT(S, MessageBox_),
        SLOT(S, ActivateToolTip),
        SLOT(S, DeactivateToolTip),
        SLOT(S, CreateToolTipGraphic),
        SLOT(S, TraceMessage),
        SLOT(S, GetTemperDataCount),
        SLOT(S, GetTemperData),
        SLOT(S, OpenInExplorer),
    });
}

// The slots follow the declaration and not the digits in the names: GameSettingTableName stands
// between GameSettingItem1 and GameSettingItem2, GameSettingItem2b has a slot of its own, and
// GameSettingOptionList separates items 7 and 8.
TEST(InterfaceSlots, ClientHas87OperationsAfterItsDestructor)
{
    using C = CMJClient;
    ExpectInOrder({
        SLOT(C, GetScreenBits),
        SLOT(C, UpdateData),
        SLOT(C, UpdateGraphic),
        SLOT(C, UpdateInput),
        SLOT(C, SetUserData),
        SLOT(C, IsQuitGame),
        SLOT(C, GetSendMessage),
        SLOT(C, AttachLog),
        SLOT(C, GetLog),
        SLOT(C, AttachServiceInterface),
        SLOT(C, GetServiceInterface),
        SLOT(C, ExecuteMode),
        SLOT(C, GetExecuteMode),
        SLOT(C, GameOption),
        SLOT(C, IsBGMDisabled),
        SLOT(C, IsSoundEffectDisabled),
        SLOT(C, IsSpeechEffectDisabled),
        SLOT(C, IsFunnyAnimationDisabled),
        SLOT(C, IsChatBubbleDisabled),
        SLOT(C, IsSystemCursorDisabled),
        SLOT(C, IsMoneyDisplayTotal),
        SLOT(C, OnInitial),
        SLOT(C, OnSetFocus),
        SLOT(C, OnKillFocus),
        SLOT(C, OnExit),
        SLOT(C, OnGameServerConnected),
        SLOT(C, OnAccount_NicknameReceived),
        SLOT(C, OnGameServerAddressReceived),
        SLOT(C, GUIMessageCallback),
        SLOT(C, OnEncodenicknameReceived),
        SLOT(C, OnPhotoGraphicReceived),
        SLOT(C, OnAvatarLayerReceived),
        SLOT(C, OnAvatarReceived),
        SLOT(C, OnReveiveMessage),
        SLOT(C, RequestDraw),
        SLOT(C, Discard),
        SLOT(C, ShowFlower),
        SLOT(C, AbandonPrivateHandToShuffle),
        SLOT(C, RetractPrivateHandFromShuffle),
        SLOT(C, PrivateHandShuffleDone),
        SLOT(C, MakeSequence),
        SLOT(C, MakeTriplet),
        SLOT(C, MakeQuadruplet),
        SLOT(C, MakeConcealedQuadruplet),
        SLOT(C, UpgradeToQuadruplet),
        SLOT(C, DeclareWinPattern),
        SLOT(C, DeclareWinPatternAndShow),
        SLOT(C, DeclareWin),
        SLOT(C, Pass),
        SLOT(C, NotifyServerStartPlaying),
        SLOT(C, NotifyServerSeatArranged),
        SLOT(C, NotifyServerReadyToPlay),
        SLOT(C, NotifyServerReadyToNextPlay),
        SLOT(C, NotifyServerReadyToNextRound),
        SLOT(C, NotifyServerItemSelected),
        SLOT(C, NotifyServerShufflePrivateHandDone),
        SLOT(C, NotifyServerCycleReportReaded),
        SLOT(C, GameSettingItem1),
        SLOT(C, GameSettingTableName),
        SLOT(C, GameSettingItem2),
        SLOT(C, GameSettingItem2b),
        SLOT(C, GameSettingItem3),
        SLOT(C, GameSettingItem4),
        SLOT(C, GameSettingItem5),
        SLOT(C, GameSettingItem6),
        SLOT(C, GameSettingItem7),
        SLOT(C, GameSettingOptionList),
        SLOT(C, GameSettingItem8),
        SLOT(C, GameSettingItem9),
        SLOT(C, GameSettingItem10),
        SLOT(C, GameSettingItem11),
        SLOT(C, RequestServerTakeOver),
        SLOT(C, RequestPauseGame),
        SLOT(C, QuitGame),
        SLOT(C, DisconnectGame),
        SLOT(C, Chat),
        SLOT(C, AcceptUser),
        SLOT(C, RejectUser),
        SLOT(C, KickUser),
        SLOT(C, RequestToPlayEffect),
        SLOT(C, RequestToPlaySpeech),
        SLOT(C, RequestUseItem),
        SLOT(C, RequestToPlayTemper),
        SLOT(C, AddMessageHistroy),
        SLOT(C, ClickQuitGame),
        SLOT(C, IsRedrawRequested),
        SLOT(C, ClearRedrawRequest),
    });
}

// Client and server share operation names but not a common layout. AttachLog to
// GetServiceInterface take slots 8 to 11 in both, yet SetUserData is 2 here and 5 in the client,
// and OnInitial is 6 here and 22 there. A pointer to one interface can therefore not stand in for
// the other.
TEST(InterfaceSlots, ServerHas12OperationsAfterItsDestructor)
{
    using V = CMJServer;
    ExpectInOrder({
        SLOT(V, Update),
        SLOT(V, SetUserData),
        SLOT(V, IsQuitGame),
        SLOT(V, GetReceiveMessage),
        SLOT(V, SendOutMessage),
        SLOT(V, OnInitial),
        SLOT(V, OnExit),
        SLOT(V, AttachLog),
        SLOT(V, GetLog),
        SLOT(V, AttachServiceInterface),
        SLOT(V, GetServiceInterface),
        SLOT(V, Connect),
    });
}

TEST(InterfaceSlots, LogSinkPrintsThroughItsFirstOperation)
{
    // Slot 1 is table entry 2, right behind the two destructor entries. Another virtual operation
    // declared ahead of LogPrintf would move it to slot 2 and fail here.
    EXPECT_EQ(SlotOf(&CLogW32::LogPrintf), 1);
}

TEST(EntryCreateRecord, StartsEmpty)
{
    // Declared without an initializer on purpose of the check: the values below must come from the
    // record's own defaults, since a plain member without one would hold an indeterminate value.
    EntryCreate record;
    EXPECT_EQ(record.pIServer, nullptr);
    EXPECT_EQ(record.eExecuteMode, EXECUTE_NONE);
    // The nested options must start empty too, the bonus list with no elements and the zone name
    // with its terminator in the first place.
    EXPECT_EQ(record.GameOption.aBonusUnit.Size_(), 0);
    EXPECT_EQ(record.GameOption.szZoneName[0], '\0');
}
