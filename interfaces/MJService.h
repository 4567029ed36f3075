// The service interface through which both libraries reach the platform: 157 operations in a
// fixed order. The program implements it once (CServiceClientW32).
#pragma once

#include "interfaces/Types.h"

#include <cstdint>

// The libraries call back into the program through this table, so the numbered order binds the
// program and both libraries at once. A new operation belongs after 156, and a changed signature
// requires rebuilding all three. Numbers, texts and pictures cross as plain values and pointers,
// with results often returned through pointer arguments the caller supplies.
class CMJService {
public:
    virtual ~CMJService() {} // 0

    // Files
    virtual int Open(const char* pszFileName, int nMode) = 0;          // 1
    // nCount is the only limit on what is written to pBuffer, so it must not exceed the buffer's
    // real size.
    virtual int Read(int hFile, void* pBuffer, int nCount) = 0;        // 2
    virtual int Write(int hFile, const void* pBuffer, int nCount) = 0; // 3
    virtual void Close(int hFile) = 0;                                 // 4
    // Offsets are 32-bit ints, as are Size and FilePosition, so positions beyond 2147483647 cannot
    // be expressed.
    virtual int Seek(int hFile, int nOffset, int nOrigin) = 0;         // 5
    virtual int Size(int hFile) = 0;                                   // 6
    virtual int FilePosition(int hFile) = 0;                           // 7
    // The result is a full byte with no spare value for end of file: 0xFF can be real data. Use
    // EOF_ to tell the end.
    virtual uint8_t GetChar(int hFile) = 0;                            // 8
    virtual uint8_t PutChar(int hFile, uint8_t byValue) = 0;           // 9
    // The trailing underscore is needed because EOF is a macro in <cstdio>; the bare name would be
    // replaced by the preprocessor.
    virtual int EOF_(int hFile) = 0;                                   // 10

    // Paths and path limits
    virtual void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName,
                           char* pszExt) = 0; // 11
    // Neither this nor SplitPath receives buffer sizes. The caller must provide enough room
    // itself, using the limits from operations 13 to 17.
    virtual void MakePath(char* pszPath, const char* pszDrive, const char* pszDir,
                          const char* pszName, const char* pszExt) = 0; // 12
    virtual int GetMaxPath() = 0;                                       // 13
    virtual int GetMaxDrive() = 0;                                      // 14
    virtual int GetMaxDir() = 0;                                        // 15
    virtual int GetMaxFileName() = 0;                                   // 16
    virtual int GetMaxExt() = 0;                                        // 17

    // Picture making and loading
    virtual tGraphic MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen, uint8_t byBlue,
                              int bFlag, int* pnSize) = 0;           // 18
    // The four overloads take 6, 2, 4 and 5 arguments, so the argument count alone selects one. An
    // implementing class must override all four; declaring only some would hide the rest by name
    // and leave the class abstract.
    virtual tGraphic MakeZmx8(const char* pszFile, int* pnSize) = 0; // 19
    virtual tGraphic MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag,
                              int* pnSize) = 0; // 20
    // The coordinates are int16_t, so an int outside -32768 to 32767 is narrowed on the way in.
    virtual tGraphic MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag,
                              int* pnSize) = 0;                         // 21
    virtual tGraphic LoadZmx8(const char* pszPackFile, int nEntry) = 0; // 22

    // Data and sound folders, file test
    virtual const char* GetDataLanguagePath() = 0;    // 23
    // The folder getters return bare pointers, and the interface has no operation to release them,
    // so callers must not free the text.
    virtual const char* GetDataRegularPath() = 0;     // 24
    virtual const char* GetSoundLanguagePath() = 0;   // 25
    virtual const char* GetSoundRegularPath() = 0;    // 26
    virtual int IsFileExist(const char* pszPath) = 0; // 27

    // Resource scripts and their items
    virtual RC* OpenResourceScript(const char* pszPath) = 0;                 // 28
    // Nodes have no release operation of their own; use none of them after their script is closed.
    virtual void CloseResourceScript(RC* pScript) = 0;                       // 29
    virtual int GetRootItemCount(RC* pScript) = 0;                           // 30
    // Together with GetRootItemCount this is the entry to the tree: take the roots from the
    // script, then descend with operations 55 and 56.
    virtual RC_ITEM_NODE* GetRootItem(RC* pScript, int nIndex) = 0;          // 31
    virtual int GetItemType(RC_ITEM_NODE* pNode) = 0;                        // 32
    virtual int GetItemStyle(RC_ITEM_NODE* pNode) = 0;                       // 33
    virtual int GetItemEditStyle(RC_ITEM_NODE* pNode) = 0;                   // 34
    virtual int GetItemButtonStyle(RC_ITEM_NODE* pNode) = 0;                 // 35
    virtual int GetItemListBoxStyle(RC_ITEM_NODE* pNode) = 0;                // 36
    virtual const char* GetItemCaption(RC_ITEM_NODE* pNode) = 0;             // 37
    virtual int GetItemID(RC_ITEM_NODE* pNode) = 0;                          // 38
    virtual int GetItemX(RC_ITEM_NODE* pNode) = 0;                           // 39
    virtual int GetItemY(RC_ITEM_NODE* pNode) = 0;                           // 40
    virtual int GetItemWidth(RC_ITEM_NODE* pNode) = 0;                       // 41
    virtual int GetItemHeight(RC_ITEM_NODE* pNode) = 0;                      // 42
    virtual int GetItemFrameCount(RC_ITEM_NODE* pNode) = 0;                  // 43
    virtual int GetItemParam(RC_ITEM_NODE* pNode) = 0;                       // 44
    virtual const char* GetItemGraphicFile(RC_ITEM_NODE* pNode) = 0;         // 45
    virtual const char* GetItemGraphicFile2(RC_ITEM_NODE* pNode) = 0;        // 46
    virtual const char* GetItemGraphicFile3(RC_ITEM_NODE* pNode) = 0;        // 47
    virtual const char* GetItemGraphicFile4(RC_ITEM_NODE* pNode) = 0;        // 48
    // The vertical border is described by two numbers and a file in operations 49 to 51; 52 to 54
    // repeat the same trio for the horizontal one.
    virtual int GetItemVBorderParam1(RC_ITEM_NODE* pNode) = 0;               // 49
    virtual int GetItemVBorderParam2(RC_ITEM_NODE* pNode) = 0;               // 50
    virtual const char* GetItemVBorderFile(RC_ITEM_NODE* pNode) = 0;         // 51
    virtual int GetItemHBorderParam1(RC_ITEM_NODE* pNode) = 0;               // 52
    virtual int GetItemHBorderParam2(RC_ITEM_NODE* pNode) = 0;               // 53
    virtual const char* GetItemHBorderFile(RC_ITEM_NODE* pNode) = 0;         // 54
    virtual int GetChildItemCount(RC_ITEM_NODE* pNode) = 0;                  // 55
    // Returns the same node type as GetRootItem, so the readers 32 to 54 work on a child too, and
    // a tree of any depth can be walked by one recursive function.
    virtual RC_ITEM_NODE* GetChildItem(RC_ITEM_NODE* pNode, int nIndex) = 0; // 56
    // Takes no node, so unlike the operations before it this does not describe a particular item.
    virtual int GetStaticID() = 0;                                           // 57

    // Numbered texts and the dialog-script profile
    virtual int LoadRCString(int nID, char* pszBuffer, int nSize) = 0; // 58
    // Returns a pointer where LoadRCString fills the caller's buffer, so the caller has no size to
    // pass and nothing to free.
    virtual const char* QueryRCProfile(int nID) = 0;                   // 59

    // Screen buffers and drawing
    virtual SCREEN_BUFFER* CreateScreenBuffer(int nWidth, int nHeight,
                                              uint16_t wKeyColor) = 0;           // 60
    // Step between rows by the pitch and not by the width, as the two may differ. Arithmetic on
    // the uint16_t pointer from GetScreenBufferBits counts pixels: a pitch of 1280 bytes would be
    // a step of 640.
    virtual int GetScreenBufferPitch(SCREEN_BUFFER* pBuffer) = 0;                // 61
    virtual uint16_t* GetScreenBufferBits(SCREEN_BUFFER* pBuffer) = 0;           // 62
    virtual void ClearScreenBuffer(SCREEN_BUFFER* pBuffer, uint16_t wColor) = 0; // 63
    virtual void ReleaseScreenBuffer(SCREEN_BUFFER* pBuffer) = 0;                // 64
    virtual int GetScreenBufferWidth(SCREEN_BUFFER* pBuffer) = 0;                // 65
    virtual int GetScreenBufferHeight(SCREEN_BUFFER* pBuffer) = 0;               // 66
    // The current buffer is state shared by the service's users. To redirect drawing for a while,
    // read it with GetScreenBuffer first and set it back afterwards.
    virtual SCREEN_BUFFER* SetScreenBuffer(SCREEN_BUFFER* pBuffer) = 0;          // 67
    virtual SCREEN_BUFFER* GetScreenBuffer() = 0;                                // 68
    // One width and height serve both source and destination, so the call has no way to ask for
    // scaling.
    virtual int Blt(tGraphic pGraphic, SCREEN_BUFFER* pBuffer, int nDestX, int nDestY, int nSrcX,
                    int nSrcY, int nWidth, int nHeight, uint8_t byAlpha, uint8_t byFlags) = 0; // 69
    // Pictures are handed out as bare tGraphic values and no operation here releases a single one;
    // this callback is what the interface offers for that.
    virtual GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() = 0;                                // 70
    // Packs 24 bits of colour into 16, so close shades can come out equal. Make key colours here
    // as well, so that they compare equal to pixels of the same shade.
    virtual uint16_t MakeColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue) = 0;            // 71
    virtual int GraphicWidth(tGraphic pGraphic) = 0;                                           // 72
    virtual int GraphicHeight(tGraphic pGraphic) = 0;                                          // 73
    // Sets the position from which the next LineTo starts and can report the old one through the
    // last two pointers.
    virtual int MoveTo(SCREEN_BUFFER* pBuffer, int nX, int nY, int* pnOldX, int* pnOldY) = 0;  // 74
    // Receives only the end point, so the result depends on the position left by earlier calls.
    virtual int LineTo(SCREEN_BUFFER* pBuffer, int nX, int nY, uint16_t wColor) = 0;           // 75

    // Player pictures and avatars
    virtual tGraphic CreateCharacterGraphic(int nCharacter, int nValue) = 0; // 76
    virtual tGraphic CreateMedalGraphic(int nMedal) = 0;                     // 77
    virtual tGraphic CreateGuildMarkGraphic(int nGuild) = 0;                 // 78
    // The state comes back apart from the picture. CMJClient::OnPhotoGraphicReceived is the other
    // route by which a photo reaches the client.
    virtual tGraphic CreatePhotoGraphic(int nUser, int* pnState) = 0;        // 79
    virtual tGraphic CreateGuildTrophyGraphic(int nTrophy) = 0;              // 80
    // Operations 81 to 83 and 85 work on one nPlatformID: query the avatar, ask for its layer
    // count, read each layer, then free it. Three layers mean three calls of GetAvatarData.
    virtual int QueryAvatarGraphic(int nPlatformID) = 0;                     // 81
    virtual int GetAvatarLayerCount(int nPlatformID) = 0;                    // 82
    // The caller supplies the variables and the list for the frame values; the arguments match
    // those of CMJClient::OnAvatarLayerReceived.
    virtual int GetAvatarData(int nPlatformID, int nLayer, int* pnOrder, int* pnX, int* pnY,
                              tGraphic* ppGraphic, int* pnFrameCount,
                              CList_<int>* pFrameValues) = 0;                       // 83
    // Takes no player, so the rectangle is not specific to one avatar.
    virtual int GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight) = 0; // 84
    // Works on a whole avatar; there is no operation to free a single layer.
    virtual void FreeAvatarData(int nPlatformID) = 0;                               // 85
    // Rectangles are position and size, not two corners. For (0, 0, 10, 10) and (6, 4, 10, 10) the
    // common part is x 6, y 4, width 4, height 6.
    virtual int IntersectRect_(int nX1, int nY1, int nWidth1, int nHeight1, int nX2, int nY2,
                               int nWidth2, int nHeight2, int* pnX, int* pnY, int* pnWidth,
                               int* pnHeight) = 0; // 86

    // Text, fonts and character codes
    virtual int TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit,
                               int nHeightLimit, const char* pszText, uint16_t wTextColor,
                               uint16_t wBackColor, tFont pFont) = 0;                      // 87
    // Needs the text and the position because a byte alone is ambiguous: in Big5 a second byte may
    // fall in the ASCII range, as the closing 0x7E of zarn_array::kBadCount does.
    virtual int IsLocalCharacterCode(const char* pszText, int nLength, int nPosition) = 0; // 88
    // Judges two bytes without context, so the caller must already know that the first one begins
    // a character.
    virtual int IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail) = 0;                 // 89
    virtual tFont CreateFont_(const char* pszFace, int nWidth, int nHeight) = 0;           // 90
    // The size is in tenths of a point, so 120 asks for 12 points.
    virtual tFont CreatePointFont_(int nTenthsOfPoint, const char* pszFace) = 0;           // 91
    // The explicit length allows part of a text to be measured. Cut it at a character boundary,
    // since half of a two-byte character has no width of its own.
    virtual int GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth,
                              int* pnHeight) = 0; // 92
    virtual tGraphic TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                   uint16_t wBackColor, int bKey, int nNumber) = 0; // 93
    // Ends the life of a font from CreateFont_ or CreatePointFont_; picture and screen buffer
    // releases do not cover fonts.
    virtual int ReleaseFont(tFont pFont) = 0;                                       // 94
    // Neither copy direction receives the destination's size, so the caller must leave room for
    // the whole text and its zero.
    virtual int CharToTCharCopy(char* pszDest, const char* pszSource) = 0;          // 95
    virtual int TCharToCharCopy(char* pszDest, const char* pszSource) = 0;          // 96
    virtual tGraphic ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                    uint16_t wBackColor, int bTransparent, int nAlign) = 0; // 97

    // Time
    virtual uint32_t StartElapsedTime() = 0; // 98
    // A 32-bit unsigned reading wraps to 0. Subtracting two readings as uint32_t stays right
    // across one wrap: 5 - 4294967290 gives 11.
    virtual uint32_t ElapsedTime() = 0;      // 99

    // Medal and guild names
    virtual int GetMedalName(int nMedal, char* pszBuffer, int nSize) = 0; // 100
    // panPairs points at rows of two ints, so panPairs[3][1] is the second value of the fourth
    // pair. No separate argument states how many rows the caller has reserved.
    virtual int GetMedalInfo(int nMedal, int* pnFirst, int* pnSecond, int (*panPairs)[2],
                             int* pnPairCount) = 0;                              // 101
    virtual int GetGuildName(int nGuild, char* pszBuffer, int nSize) = 0;        // 102
    virtual int GetGuildTrophyName(int nTrophy, char* pszBuffer, int nSize) = 0; // 103

    // Cursor, keys and window
    virtual void ShowCursor_(int bShow) = 0;                              // 104
    virtual int GetCursorPosition(int* pnX, int* pnY) = 0;                // 105
    // Expects a code from GameKeys.h, not a desktop virtual key: the left arrow is 31 here.
    virtual int GetKeyState_(int nGameKey) = 0;                           // 106
    virtual int ShowWindow_(int bShow) = 0;                               // 107
    virtual int MoveWindow_(int nX, int nY, int nWidth, int nHeight) = 0; // 108
    virtual int GetScreenWidth() = 0;                                     // 109
    virtual int GetScreenHeight() = 0;                                    // 110

    // Lobby messages and the rogue list
    virtual int RegisterLobbyWindow() = 0;                            // 111
    virtual int NotifyLobbyNewTable() = 0;                            // 112
    // Status2 comes before Status1 in the table; putting them in numeric order would swap the two
    // messages for callers already built.
    virtual int NotifyLobbyStatus2() = 0;                             // 113
    virtual int NotifyLobbyStatus1() = 0;                             // 114
    virtual int RequestEncodenickname() = 0;                          // 115
    virtual int GetRogueCount() = 0;                                  // 116
    // Copies into the caller's buffer of nSize bytes; GetRogueCount gives the number of entries to
    // ask for.
    virtual int GetRogue(int nIndex, char* pszBuffer, int nSize) = 0; // 117

    // Settings
    virtual int BGMConfig() = 0;                          // 118
    virtual int SoundEffectConfig() = 0;                  // 119
    virtual int SpeechEffectConfig() = 0;                 // 120
    virtual int FunnyAnimationConfig() = 0;               // 121
    virtual int ChatBubbleConfig() = 0;                   // 122
    virtual int SystemCursorConfig() = 0;                 // 123
    virtual int MoneyDisplayConfig() = 0;                 // 124
    virtual int SpeechToneConfig() = 0;                   // 125
    // Each save operation is numbered 8 above its reader: BGMConfig is 118 and this is 126,
    // SpeechToneConfig is 125 and its partner 133. Add or move a setting in both halves alike.
    virtual int SaveBGMConfig(int nValue) = 0;            // 126
    virtual int SaveSoundEffectConfig(int nValue) = 0;    // 127
    virtual int SaveSpeechEffectConfig(int nValue) = 0;   // 128
    virtual int SaveFunnyAnimationConfig(int nValue) = 0; // 129
    virtual int SaveChatBubbleConfig(int nValue) = 0;     // 130
    virtual int SaveSystemCursorConfig(int nValue) = 0;   // 131
    virtual int SaveMoneyDisplayConfig(int nValue) = 0;   // 132
    virtual int SaveSpeechToneConfig(int nTone) = 0;      // 133

    // Score files
    virtual void LoadScoretemplate(int nIndex, int* pnValues, int* pnCount) = 0;      // 134
    // The count goes in by value here, while LoadScoretemplate returns it through a pointer and
    // takes no separate capacity, so its caller must reserve enough room beforehand.
    virtual void SaveScoretemplate(int nIndex, const int* pnValues, int nCount) = 0;  // 135
    virtual int LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount) = 0; // 136

    // Message-field readers
    virtual int32_t PopInt32(char** ppCursor, int nBudget) = 0;                          // 137
    // Two limits apply: nBudget for the bytes left in the message and nOutSize for the output
    // buffer. The cursor is passed by address so it can advance, but the budget is passed by
    // value, so the caller must lower it between fields: 10 bytes less a 4-byte integer leaves 6.
    virtual int PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) = 0; // 138
    // The numeric readers return the value itself with no status beside it, so the result alone
    // cannot tell a failed read from a genuine value.
    virtual uint8_t PopUint8(char** ppCursor, int nBudget) = 0;                          // 139
    virtual float PopFloat(char** ppCursor, int nBudget) = 0;                            // 140
    virtual int16_t PopInt16(char** ppCursor, int nBudget) = 0;                          // 141

    // Sounds
    virtual Handle__ PlaySpeech(int nGender, int nTone, int nSpeech) = 0; // 142
    // Operations 142 to 144 each return a handle, which 145 to 148 take to play, stop, release or
    // query that sound.
    virtual Handle__ PlayBGM(int nMusic) = 0;                             // 143
    virtual Handle__ PlaySoundEffect(int nEffect) = 0;                    // 144
    virtual void PlaySound_(Handle__ hSound, int bLoop) = 0;              // 145
    virtual void StopSound(Handle__ hSound) = 0;                          // 146
    // Distinct from StopSound, which takes the same handle but does not stand in for releasing it;
    // do not use the handle afterwards.
    virtual void ReleaseSound(Handle__ hSound) = 0;                       // 147
    virtual int IsPlaying(Handle__ hSound) = 0;                           // 148

    // Message box, tool tip, trace, temper data and web page
    virtual int MessageBox_(const char* pszText, const char* pszCaption) = 0; // 149
    // No handle is returned and DeactivateToolTip takes none, so the interface cannot address
    // several tips separately.
    virtual void ActivateToolTip(const char* pszText) = 0;                    // 150
    virtual void DeactivateToolTip() = 0;                                     // 151
    // Takes the first four arguments of ToolTipGraphic, without its transparency and alignment
    // choices.
    virtual tGraphic CreateToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                          uint16_t wBackColor) = 0; // 152
    // Takes finished text, not a printf format, so the caller formats any values beforehand.
    virtual void TraceMessage(const char* pszText) = 0;             // 153
    virtual int GetTemperDataCount() = 0;                           // 154
    // The text buffer's size is passed so that a long lobby text cannot overrun it.
    virtual int GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize) = 0; // 155
    virtual int OpenInExplorer(const char* pszAddress) = 0;                               // 156
};
