// The connection's life as the client sees it: the account, the address and the encoded nickname
// from the program, the log-in with its keep-alive, and leaving the table.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "table/ZarnGuard.h"
#include "table/protocol/ProtocolCodes.h"
#include "table/protocol/ProtocolText.h"

#include <cstring>

// Takes both names or neither: a null or empty one leaves the earlier values in place. The viewed
// account starts out as the player's own.
void CZarn::OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname)
{
    ZARN_GUARD_BEGIN
    if (!pszAccount || !pszNickname || !pszAccount[0] || !pszNickname[0]) return;
    m_strMyAccount = pszAccount;
    m_strMyNickname = pszNickname;
    m_strViewAccount = pszAccount;
    ZARN_GUARD_END("CZarn::OnAccount_NicknameReceived(%s, %s)", LogText(pszAccount),
                   LogText(pszNickname))
}

// Just stores the address and port; no connection is opened here. A null address leaves both old
// values untouched.
void CZarn::OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort)
{
    ZARN_GUARD_BEGIN
    if (!pszAddress) return;
    m_strServerAddress = pszAddress;
    m_wServerPort = wPort;
    ZARN_GUARD_END("CZarn::OnGameServerAddressReceived(%s, %d)", LogText(pszAddress), wPort)
}

// Longer text is cut to the member's size less one, and the last byte is set because strncpy adds
// no zero byte when it cuts. SendJoinAnswer sends this text later. The guard's log line holds the
// pointer, not the text.
void CZarn::OnEncodenicknameReceived(const char* pszText)
{
    ZARN_GUARD_BEGIN
    if (!pszText) return;
    std::strncpy(m_szEncodedNickname, pszText, sizeof m_szEncodedNickname - 1);
    m_szEncodedNickname[sizeof m_szEncodedNickname - 1] = '\0';
    ZARN_GUARD_END("CZarn::OnEncodenicknameReceived(%p)", static_cast<const void*>(pszText))
}

// Queues the log-in first, then sets up the repeating keep-alive task. A failure in the second
// part is logged and leaves the log-in standing, but the connection then runs without keep-alive
// messages.
void CZarn::OnGameServerConnected()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %s %s %s", CATEGORY_LOGIN, m_strGameCode.GetString(),
                ProtocolWord(m_strMyAccount.GetString()).c_str(),
                ProtocolWord(m_strMyNickname.GetString()).c_str());

    Handle__ hJob = CreateObjectWithHandle(OBJECT_KIND_JOB_ALIVEMESSAGE);
    if (!IsValidHandle(hJob)) {
        ClientLogPrintf("OnGameServerConnected: CreateObjectWithHandle fail!");
        return;
    }
    JOBHEADER* pJob = GetJobData(hJob);
    if (!pJob) {
        ReleaseHandle(hJob);
        ClientLogPrintf("OnGameServerConnected: GetHandleData fail!");
        return;
    }
    // The cast down from the header is valid because the handle was created with the keep-alive
    // job's own object kind.
    JOB_ALIVEMESSAGE* pAlive = static_cast<JOB_ALIVEMESSAGE*>(pJob);
    pAlive->nType = JOB_TYPE_ALIVEMESSAGE;
    // The clock starts at the present tick, so the job does not see an uninitialised last time.
    pAlive->dwLastTime = guiGetTickCount();

    Handle__ hTask = CreateObjectWithHandle(OBJECT_KIND_TASK);
    if (!IsValidHandle(hTask)) {
        // The job is not attached to a task yet, so each failure from here on has to release it by
        // hand.
        ReleaseHandle(hJob);
        ClientLogPrintf("OnGameServerConnected: CreateObjectWithHandle fail!");
        return;
    }
    CTask* pTask = GetTaskData(hTask);
    if (!pTask) {
        ReleaseHandle(hTask);
        ReleaseHandle(hJob);
        ClientLogPrintf("OnGameServerConnected: GetHandleData fail!");
        return;
    }
    pTask->SetRepeatMode(1);
    pTask->SetJob(hJob);
    // A result other than 0 means the task was not taken, and both handles are still ours to
    // release. After 0 they must be left alone.
    if (TaskAdd(hTask) != 0) {
        ReleaseHandle(hTask);
        ReleaseHandle(hJob);
    }
    ZARN_GUARD_END("CZarn::OnGameServerConnected")
}

// The quit message is merely queued here; it leaves when the program fetches it through
// GetSendMessage.
void CZarn::QuitGame()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d", CATEGORY_QUIT);
    m_bQuitting = 1;
    ZARN_GUARD_END("CZarn::QuitGame")
}

// Differs from QuitGame in the category sent and in leaving m_bQuitting unchanged.
void CZarn::DisconnectGame()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d", CATEGORY_DISCONNECT);
    ZARN_GUARD_END("CZarn::DisconnectGame")
}

void CZarn::ClickQuitGame()
{
    ZARN_GUARD_BEGIN
    // While a game runs the player is asked first; the answer decides (OnRitesCommand).
    // Without the question's dialog leaving goes ahead.
    if (m_bGameRunning == 1 && m_eTableMode == 0) {
        // A true result means the question is on screen, so nothing is sent yet.
        if (AskQuitQuestion()) return;
        ClientLogPrintf("CZarn::ClickQuitGame: no quit question in this build, quitting");
    }
    QuitGame();
    ZARN_GUARD_END("CZarn::ClickQuitGame")
}
