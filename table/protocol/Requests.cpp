// The client's requests and notifications to the game server, and the message history.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"
#include "table/protocol/ProtocolCodes.h"

namespace {

// The option bar's message history and its lines.
constexpr int32_t HISTORY_CONTROL = 2417;
constexpr int32_t HISTORY_MAX_LINES = 50;
enum HISTORY_MESSAGE : int32_t {
    HISTORY_APPEND = 600,
    HISTORY_REMOVE = 601,
    HISTORY_LINE_COUNT = 603,
    HISTORY_SCROLL_END = 25,
};

} // namespace

// Defines a request without arguments. NAME is also turned into the text given to the guard, and
// CODE follows the category: NotifyServerReadyToPlay sends "103 120".
#define ZARN_NOTIFY(NAME, CODE)                                                                    \
    void CZarn::NAME()                                                                             \
    {                                                                                              \
        ZARN_GUARD_BEGIN                                                                           \
        SendRequest("%d %d", CATEGORY_GAME, CODE);                                                 \
        ZARN_GUARD_END("CZarn::" #NAME)                                                            \
    }

// The same with one number behind the code, sent as the caller gave it: RequestUseItem(5) sends
// "103 144 5".
#define ZARN_NUMBER_REQUEST(NAME, CODE)                                                            \
    void CZarn::NAME(int nValue)                                                                   \
    {                                                                                              \
        ZARN_GUARD_BEGIN                                                                           \
        SendRequest("%d %d %d", CATEGORY_GAME, CODE, nValue);                                      \
        ZARN_GUARD_END("CZarn::" #NAME "(%d)", nValue)                                             \
    }

// The account is the last field: KickUser("abc") sends "103 111 abc". A null pointer is sent as an
// empty text, since %s must not get null.
#define ZARN_ACCOUNT_REQUEST(NAME, CODE)                                                           \
    void CZarn::NAME(const char* pszAccount)                                                       \
    {                                                                                              \
        ZARN_GUARD_BEGIN                                                                           \
        SendRequest("%d %d %s", CATEGORY_GAME, CODE, pszAccount ? pszAccount : "");                \
        ZARN_GUARD_END("CZarn::" #NAME "(%s)", LogText(pszAccount))                                \
    }

// Each line defines one CZarn method, so its name and the macro's argument type must match a
// declaration in the class.
ZARN_NOTIFY(NotifyServerStartPlaying, CS_STARTPLAYING)
ZARN_NOTIFY(NotifyServerSeatArranged, CS_SEATARRANGED)
ZARN_NOTIFY(NotifyServerReadyToPlay, CS_READYTOPLAY)
ZARN_NOTIFY(NotifyServerReadyToNextPlay, CS_READYTONEXTPLAY)
ZARN_NOTIFY(NotifyServerReadyToNextRound, CS_READYTONEXTROUND)
ZARN_NOTIFY(NotifyServerItemSelected, CS_ITEMSELECTED)
ZARN_NOTIFY(NotifyServerShufflePrivateHandDone, CS_NOTIFYSHUFFLEDONE)
ZARN_NOTIFY(NotifyServerCycleReportReaded, CS_CYCLEREPORTREADED)
ZARN_NOTIFY(RequestServerTakeOver, CS_SERVERTAKEOVER)
ZARN_NOTIFY(RequestPauseGame, CS_PAUSE)
ZARN_ACCOUNT_REQUEST(AcceptUser, CS_ACCEPTUSER)
ZARN_ACCOUNT_REQUEST(RejectUser, CS_REJECTUSER)
ZARN_ACCOUNT_REQUEST(KickUser, CS_KICKUSER)
ZARN_NUMBER_REQUEST(RequestToPlayEffect, CS_EFFECT)
ZARN_NUMBER_REQUEST(RequestUseItem, CS_USEITEM)

void CZarn::Chat(const char* pszText)
{
    ZARN_GUARD_BEGIN
    if (!pszText || !pszText[0]) return;
    // The text goes last because its blanks are kept; a field behind it could not be told from the
    // text.
    SendRequest("%d %d %s", CATEGORY_GAME, CS_CHAT, pszText);
    ZARN_GUARD_END("CZarn::Chat(%s)", LogText(pszText))
}

// Sorts the characters into voice 1 or voice 0, with 0 for an unlisted or negative number.
// OptionSpeechClicked uses this method as well as the speech request, so both agree on a
// character's voice.
int32_t CZarn::VoiceOfCharacter(int32_t nCharacter)
{
    switch (nCharacter) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
        return 1;
    default:
        return 0;
    }
}

// Sends one number that packs voice, tone, group and index. The voice comes from the player's own
// character; when that lookup fails nothing is sent.
void CZarn::RequestToPlaySpeech(int nTone, int nGroup, int nIndex)
{
    ZARN_GUARD_BEGIN
    int32_t nCharacter = -1;
    int32_t nRecordSize = 0;
    if (!QueryOwnCharacter(&nCharacter, &nRecordSize)) {
        ClientLogPrintf("CZarn::RequestToPlaySpeech: QueryUser(%s) fail!",
                        m_strMyAccount.GetString());
        return;
    }
    int32_t nVoice = 0;
    // A negative character is only logged: voice 0 stays and the request still goes out.
    if (nCharacter < 0)
        ClientLogPrintf("CZarn::RequestToPlaySpeech: pUser->vRecord.Size_()=%d", nRecordSize);
    else
        nVoice = VoiceOfCharacter(nCharacter);
    // Tone, group and index must each be 0 to 3, or they run into the next higher part. Voice 1,
    // tone 2, group 3 and index 1 give 64 + 32 + 12 + 1 = 109.
    SendRequest("%d %d %d", CATEGORY_GAME, CS_SPEECH,
                64 * nVoice + 16 * nTone + 4 * nGroup + nIndex);
    ZARN_GUARD_END("CZarn::RequestToPlaySpeech(%d, %d, %d)", nTone, nGroup, nIndex)
}

void CZarn::RequestToPlayTemper(int nNumber, const char* pszText)
{
    ZARN_GUARD_BEGIN
    if (!pszText) return;
    // An empty text is still sent; only a null one is dropped.
    SendRequest("%d %d %d %s", CATEGORY_GAME, CS_TEMPER, nNumber, pszText);
    ZARN_GUARD_END("CZarn::RequestToPlayTemper(%d, %s)", nNumber, LogText(pszText))
}

// Adds a line to the option bar's history, trims it and scrolls to the end. Without the control
// the text goes to the log instead.
void CZarn::AddMessageHistroy(const char* pszText, uint16_t wColor)
{
    ZARN_GUARD_BEGIN
    CGObject* pHistory = guiGetDlgItem(m_pOptionDlg, HISTORY_CONTROL);
    if (!pHistory) {
        ClientLogPrintf("CZarn::AddMessageHistroy: %s", LogText(pszText));
        return;
    }
    pHistory->SetColors(wColor, m_pIService ? m_pIService->MakeColor(0, 255, 0) : 0);
    guiSendMessage(pHistory, HISTORY_APPEND, 0, reinterpret_cast<intptr_t>(pszText));
    // An append past the limit is followed by one removal: 50 lines become 51 and go back to 50.
    if (guiSendMessage(pHistory, HISTORY_LINE_COUNT, 0, 0) > HISTORY_MAX_LINES)
        guiSendMessage(pHistory, HISTORY_REMOVE, 0, 0);
    guiSendMessage(pHistory, HISTORY_SCROLL_END, 0, 0);
    ZARN_GUARD_END("CZarn::AddMessageHistroy(%s, %d)", LogText(pszText), wColor)
}
