// The first level of decoding: the category of each received message, the join answer with the
// protocol version check, the notices and the exit notice. Every other game message goes to the
// table's decoding.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/protocol/ProtocolCodes.h"
#include "table/protocol/ProtocolText.h"

#include <cstring>
#include <string>

namespace {

// The message's text for the log, cut at its zero byte and to the log line's room.
std::string LogMessageText(const char* pData, int nSize)
{
    // A null pointer and an empty message both appear in the log as NULL.
    if (!pData || nSize <= 0) return "NULL";
    // The length is bounded by nSize, since received data need not contain a zero byte.
    size_t n = strnlen(pData, static_cast<size_t>(nSize));
    if (n > 1024) n = 1024;
    return std::string(pData, n);
}

} // namespace

// Reads the category and passes the same reader on, so the next decoder continues at the field
// after those already taken. Fields must therefore be popped in the order they were sent.
void CZarn::MessageEvent(const char* pData, int nSize)
{
    ZARN_GUARD_BEGIN
    CMessageReader reader(m_pIService, pData, nSize);
    int32_t nCategory = 0;
    if (!reader.PopInt32(&nCategory)) {
        ClientLogPrintf("CZarn::MessageEvent: no category, message dropped");
        return;
    }
    switch (nCategory) {
    case CATEGORY_NOTICE:
    case CATEGORY_NOTICE2: {
        // A notice's wording is not in the message: the category picks a numbered text, and the
        // line reads "[prefix]:text".
        const int nText = nCategory == CATEGORY_NOTICE ? TEXT_NOTICE : TEXT_NOTICE2;
        const std::string line = "[" + LoadNumberedText(m_pIService, TEXT_SYSTEM_PREFIX) +
                                 "]:" + LoadNumberedText(m_pIService, nText);
        // Shown in red; without a service there is no colour conversion and 0 is used.
        AddMessageHistroy(line.c_str(), m_pIService ? m_pIService->MakeColor(255, 0, 0) : 0);
        break;
    }
    case CATEGORY_GAME: {
        int32_t nCode = 0;
        if (!reader.PopInt32(&nCode)) {
            ClientLogPrintf("CZarn::MessageEvent: game message without code dropped");
            return;
        }
        // Leaving the table is handled at this level. DecodeTableMessage gets the other codes,
        // with the reader standing on the first field after the code.
        if (nCode == SC_EXIT)
            ExitNotice(reader);
        else
            DecodeTableMessage(nCode, reader);
        break;
    }
    // Known categories that need no action. Their own cases keep them from being logged as
    // ignored.
    case CATEGORY_LOGIN:
    case CATEGORY_QUIT:
        break;
    case CATEGORY_JOIN_SUCCESS:
        JoinSuccess(reader);
        break;
    default:
        ClientLogPrintf("CZarn::MessageEvent: category %d ignored", nCategory);
        break;
    }
    ZARN_GUARD_END("CZarn::MessageEvent(%s, %d)", LogMessageText(pData, nSize).c_str(), nSize)
}

// Checks the protocol version before anything is answered, then either joins or postpones the
// join. A missing version field drops the message.
void CZarn::JoinSuccess(CMessageReader& reader)
{
    char szVersion[MESSAGE_TEXT_SIZE];
    if (reader.PopString(szVersion, sizeof szVersion) <= 0) {
        ClientLogPrintf("CZarn::MessageEvent: JOIN_SUCCESS PopString fail!");
        return;
    }
    // The versions must match character for character; a higher version is refused like a lower
    // one. The message box needs the service, but quitting does not, and no join answer is sent.
    if (std::strcmp(szVersion, PROTOCOL_VERSION) != 0) {
        if (m_pIService) {
            const std::string text = LoadNumberedText(m_pIService, TEXT_VERSION_MISMATCH);
            const std::string caption = LoadNumberedText(m_pIService, TEXT_VERSION_CAPTION);
            m_pIService->MessageBox_(text.c_str(), caption.c_str());
        }
        QuitGame();
        return;
    }
    // This field is read and thrown away.
    char szUnused[MESSAGE_TEXT_SIZE];
    reader.PopString(szUnused, sizeof szUnused);
    // The lobby connects a creator while the game settings may still be open: what the server is
    // told must be what the player chose, so the creator joins once the choice is confirmed.
    if (m_eExecuteMode == EXECUTE_CREATE && m_bGameSettingConfirmed == 0) {
        m_bJoinAnswerPending = 1;
        return;
    }
    SendJoinAnswer();
}

// Sends the join, and for a creator the table's settings and option list after it. The pending
// mark is cleared first, so a postponed answer counts as given.
void CZarn::SendJoinAnswer()
{
    m_bJoinAnswerPending = 0;
    SendRequest("%d %d %d %s", CATEGORY_GAME, CS_JOIN, 0,
                ProtocolWord(m_szEncodedNickname).c_str());
    if (m_eExecuteMode != EXECUTE_CREATE) return;

    const GAME_SETTING& s = g_GameSetting;
    // The fields have no names on the wire, so their order is the protocol. The constant 0 holds a
    // place and must stay. Settings compared with 1 are sent as exactly 1 or 0.
    SendRequest("%d %d %d %d %d %d %d %d %d %d %d %s %d %d %d %d", CATEGORY_GAME, CS_JOININFO,
                s.wPrivateTable, s.nRangeLow, s.nRangeHigh, s.wItem3, 0, s.wCountDown, s.wItem6,
                s.wItem8, s.nItem7 == 1 ? 1 : 0, ProtocolWord(s.strTableName.GetString()).c_str(),
                s.nItem12 == 1 ? 1 : 0, s.wItem9, s.wItem10, s.wFlowerTiles);
    // The option list is built piece by piece. Both helpers return the size with its zero byte, or
    // 0 when the text does not fit; 0 ends the loop and blocks the sending, so a shortened list
    // never goes out.
    char szOption[MESSAGE_TEXT_SIZE];
    int nLength = FormatMessage(szOption, sizeof szOption, "%d %d %d", CATEGORY_GAME, CS_GAMEOPTION,
                                s.wScoreTemplate);
    for (int i = 0; i < GAME_OPTION_VALUE_COUNT && nLength > 0; ++i)
        nLength = AppendMessage(szOption, sizeof szOption, nLength, " %d", s.awOptionList[i]);
    if (nLength > 0) WriteMessage(szOption, nLength);
    // The creator of a private table goes straight to the window where the other players are
    // accepted.
    if (s.wPrivateTable == 1) ActivatePrivateGameAccept();
}

// The game is marked as ended and the notice acknowledged before the reason is read, so even a
// malformed notice gets its acknowledgement.
void CZarn::ExitNotice(CMessageReader& reader)
{
    m_bGameRunning = 0;
    SendRequest("%d %d %d", CATEGORY_GAME, CS_ACKNOWLEDGE, SC_EXIT);
    int32_t nReason = 0;
    if (!reader.PopInt32(&nReason)) {
        ClientLogPrintf("CZarn::MessageEvent: SC_EXIT format error(reason)!");
        return;
    }
    const uint16_t wRed = m_pIService ? m_pIService->MakeColor(255, 0, 0) : 0;
    const std::string prefix = "[" + LoadNumberedText(m_pIService, TEXT_SYSTEM_PREFIX) + "]:";
    switch (nReason) {
    case EXIT_REASON_CYCLE0:
    case EXIT_REASON_CYCLE2:
    case EXIT_REASON_CYCLE3:
        // These reasons set both flags and then show their text like the others. The flags stay
        // set even if the text turns out to be missing.
        g_bCycleLeave = 1;
        g_bCycleChoiceLocked = 1;
        [[fallthrough]];
    case EXIT_REASON_TEXT1:
    case EXIT_REASON_TEXT4: {
        char szText[MESSAGE_TEXT_SIZE];
        if (reader.PopString(szText, sizeof szText) <= 0) {
            ClientLogPrintf("CZarn::MessageEvent: SC_EXIT format error(reason)!");
            return;
        }
        char szLine[MESSAGE_TEXT_SIZE];
        const std::string format = LoadNumberedText(m_pIService, TEXT_EXIT_REASON);
        // The numbered text is passed as an argument, not as the format, so a percent sign in it
        // is harmless. The result has the form "text(reason)" and is cut to the buffer.
        std::snprintf(szLine, sizeof szLine, "%s(%s)", format.c_str(), szText);
        AddMessageHistroy((prefix + szLine).c_str(), wRed);
        break;
    }
    case EXIT_REASON_CONNECTION_LOST:
        AddMessageHistroy((prefix + LoadNumberedText(m_pIService, TEXT_CONNECTION_LOST)).c_str(),
                          wRed);
        break;
    default:
        // A reason that is not listed leads to leaving the game without a line in the message
        // history.
        QuitGame();
        break;
    }
}
