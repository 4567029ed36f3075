/*
 * Exchanges messages with the lobby's window and turns its answers into state the game can read.
 * Requests and notifications go out through Send. What comes back enters at OnCopyData, which
 * picks a handler by kind; the handler fills the link's members or passes the content on to the
 * attached game or service. Account and session messages leave an address and port behind and can
 * post LM_CONNECT_GAMESERVER; OnConnectGameServer later uses these to connect. Until EndStartup is
 * called, one request without a timely answer makes Send skip the ones after it.
 */
#include "host/services/LobbyLink.h"

#include "foundation/ErrorLog.h"
#include "host/services/ServiceClientW32.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string.h> // explicit_bzero
#include <vector>

namespace {

// Copies a fixed field of the lobby's record: up to its first zero and at most to the field's end,
// then cut to the target's length; always terminated.
void CopyField(char* target, int targetMax, const char* field, size_t fieldSize)
{
    // The field need not hold a zero, so the search stops at fieldSize. The target needs targetMax
    // + 1 bytes: with kAccountMax 19, a 25-character name is cut to 19 and the zero lands in the
    // twentieth byte, index 19.
    size_t length = strnlen(field, fieldSize);
    length = std::min(length, static_cast<size_t>(targetMax));
    std::memcpy(target, field, length);
    target[length] = 0;
}

// The lobby's text as the program's own copy, its last byte set to zero as the lobby expects
// (it always ends its texts with one).
std::vector<char> TerminatedCopy(const void* data, uint32_t size)
{
    std::vector<char> copy(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    // The size must not be 0, or size - 1 would wrap and the write would land outside the copy.
    // Callers return early on an empty message.
    copy[size - 1] = 0;
    return copy;
}

// The words of a text separated by blanks or tabs.
std::vector<const char*> Words(char* text)
{
    // The pointers lead into the text itself, where strtok_r puts a zero after each word, so the
    // text must be writable and outlive the result. Several blanks in a row give no empty word.
    std::vector<const char*> words;
    char* state = nullptr;
    for (char* word = strtok_r(text, " \t", &state); word; word = strtok_r(nullptr, " \t", &state))
        words.push_back(word);
    return words;
}

// Clears a buffer that held a secret when the scope ends. explicit_bzero, unlike memset on a
// buffer about to die, is never left out by the compiler.
class CWipeOnExit {
public:
    // Keeps only a bare pointer. Declare the guard after the buffer it covers: locals are
    // destroyed in reverse order, so the bytes are cleared while the buffer still exists.
    CWipeOnExit(void* data, size_t size) : m_data(data), m_size(size) {}
    ~CWipeOnExit() { explicit_bzero(m_data, m_size); }
    CWipeOnExit(const CWipeOnExit&) = delete;
    CWipeOnExit& operator=(const CWipeOnExit&) = delete;

private:
    void* m_data;
    size_t m_size;
};

} // namespace

CLobbyLink::CLobbyLink() = default;

void CLobbyLink::Attach(CLobbyGame* game, CServiceClientW32* service)
{
    // Both pointers are borrowed: the link never deletes them, so they must stay valid for as long
    // as messages can arrive.
    m_game = game;
    m_service = service;
}

void CLobbyLink::Reset()
{
    // Only what was received and the start-up flags are reset; the game, service, window and
    // time-out stay as they were set.
    m_szAccount[0] = m_szNickname[0] = m_szServerAddress[0] = 0;
    m_szSessionKind[0] = m_szServiceCode[0] = 0;
    m_szCommandLine[0] = m_szGameOption[0] = 0;
    m_wServerPort = 0;
    std::memset(&m_record, 0, sizeof m_record);
    m_dwKeptValue = 0;
    m_bFlag = false;
    m_bStartingUp = true;
    m_bGoneForStartup = false;
}

void CLobbyLink::EndStartup()
{
    m_bStartingUp = false;
    // Send tests this flag without looking at m_bStartingUp, so if it stayed set, requests would
    // be dropped after the start-up too.
    m_bGoneForStartup = false;
}

void CLobbyLink::SetCommandLine(const char* text)
{
    if (text)
        ReplaceBuffer(m_szCommandLine, text, static_cast<uint32_t>(std::strlen(text) + 1), "");
}

intptr_t CLobbyLink::OnIpcCopyData(const CIpcSender& from, uint32_t kind, const void* data,
                                   uint32_t size)
{
    // The lobby gets 1 whatever the kind or the outcome, so unknown or too short messages are not
    // reported back to it.
    OnCopyData(kind, data, size);
    return 1;
}

void CLobbyLink::OnIpcPost(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (m_game) m_game->PostToMainWindow(message, wParam, lParam);
}

void CLobbyLink::OnCopyData(uint32_t kind, const void* data, uint32_t size)
{
    switch (kind) {
    case LOBBY_CREATEGAMEDATA_STORED:
        // Keeps the record alone: account, nickname, address and port stay unchanged, unlike with
        // the account messages below.
        if (data && size >= kCreateGameDataSize) std::memcpy(&m_record, data, kCreateGameDataSize);
        break;
    case ACCOUNT_CREATEGAMEDATA:
    case ACCOUNT_CREATEGAMEDATA2:
        OnAccountData(data, size);
        break;
    case LOBBY_CREATEGAMEDATA_VALUE:
        // The message need only reach to the end of dwValue, not fill a whole record. memcpy is
        // used because the data may not be aligned for a uint32_t.
        if (data && size >= offsetof(CreateGameData, dwValue) + sizeof(uint32_t))
            std::memcpy(&m_dwKeptValue,
                        static_cast<const char*>(data) + offsetof(CreateGameData, dwValue),
                        sizeof m_dwKeptValue);
        break;
    case REQUEST_ENCODENICKNAME:
        OnEncodedNickname(data, size);
        break;
    case SessionCreated:
        OnSessionCreated(data, size);
        break;
    case REQUEST_ROGUELIST:
        OnRogueList(data, size);
        break;
    case LOBBY_FLAG:
        m_bFlag = true;
        break;
    case REQUEST_PARAMETER:
        ReplaceBuffer(m_szGameOption, data, size,
                      "OnCoptData: REQUEST_PARAMETER CharToTCharCopy ReceiveData->lpData fail!");
        break;
    case REQUEST_COMMANDLINE2:
        ReplaceBuffer(m_szCommandLine, data, size,
                      "OnCoptData: REQUEST_COMMANDLINE2 CharToTCharCopy ReceiveData->lpData fail!");
        break;
    case REQUEST_TEMPERDATA:
        OnTemperData(data, size);
        break;
    case REQUEST_GAMEINFO:
        OnGameInfo(data, size);
        break;
    default:
        break; // not ours
    }
}

void CLobbyLink::ReplaceBuffer(char* buffer, const void* data, uint32_t size, const char* failure)
{
    if (!data) {
        WriteErrorLog("%s", failure);
        return;
    }
    // At most 4095 bytes are taken, which leaves room for the zero. An empty text empties the
    // buffer, while null data leaves the former content in place.
    size_t length =
        strnlen(static_cast<const char*>(data), std::min<size_t>(size, kBufferSize - 1));
    std::memcpy(buffer, data, length);
    buffer[length] = 0;
}

void CLobbyLink::OnAccountData(const void* data, uint32_t size)
{
    // A record shorter than its layout cannot be copied, as a missing one cannot.
    if (!data || size < kCreateGameDataSize) {
        WriteErrorLog("CharToTCharCopy from CreateGameData.UserName fail!");
        return;
    }
    // The fields below are read from this copy, so the kept record and the separate texts come
    // from the same message.
    std::memcpy(&m_record, data, kCreateGameDataSize);
    CopyField(m_szAccount, kAccountMax, m_record.UserName, sizeof m_record.UserName);
    CopyField(m_szNickname, kNicknameMax, m_record.NickName, sizeof m_record.NickName);
    CopyField(m_szServerAddress, kAddressMax, m_record.GameIP, sizeof m_record.GameIP);
    m_wServerPort = m_record.wPort;
    CopyField(m_szSessionKind, kSessionKindMax, m_record.MateTitle, sizeof m_record.MateTitle);

    if (m_game) m_game->OnAccountNicknameReceived(m_szAccount, m_szNickname);
    // Without a game the mode is 0 and only the session kind decides.
    int mode = m_game ? m_game->LaunchMode() : 0;
    // The join test comes first, so launch mode 2 wins even when the kind is "ServerSession". An
    // unknown kind still works if an earlier launch mode was 1 or 2.
    if (std::strcmp(m_szSessionKind, "JoinSession") == 0 || mode == 2) {
        if (m_game) {
            m_game->PostToMainWindow(LM_CONNECT_GAMESERVER, 0, 0);
            m_game->SetLaunchMode(2);
        }
    } else if (std::strcmp(m_szSessionKind, "ServerSession") == 0 || mode == 1) {
        if (m_game) m_game->SetLaunchMode(1);
    } else {
        WriteErrorLog("g_szMatetitle unknow %s!", m_szSessionKind);
    }
}

void CLobbyLink::OnSessionCreated(const void* data, uint32_t size)
{
    if (!data || size < kCreateGameDataSize) {
        WriteErrorLog(
            "OnCopyData: SessionCreated CharToTCharCopy_ from CreateGameData.GameIP fail!");
        return;
    }
    // A local record, so that m_record keeps what an earlier message stored; only address and port
    // are taken over.
    CreateGameData record;
    std::memcpy(&record, data, kCreateGameDataSize);
    CopyField(m_szServerAddress, kAddressMax, record.GameIP, sizeof record.GameIP);
    m_wServerPort = record.wPort;
    // Posted after address and port are set, because OnConnectGameServer reads both from the
    // members.
    if (m_game) m_game->PostToMainWindow(LM_CONNECT_GAMESERVER, 0, 0);
}

void CLobbyLink::OnTemperData(const void* data, uint32_t size)
{
    char text[kTemperAnswerMax + 1];
    size_t length = data ? std::min<size_t>(size, kTemperAnswerMax) : 0;
    if (length > 0) std::memcpy(text, data, length);
    text[length] = 0;
    std::vector<const char*> words = Words(text);

    // An answer without a number reads as 0, as the standard conversion gives, so entry -1.
    long number = words.empty() ? 0 : std::strtol(words[0], nullptr, 10);
    // The lower bound is INT_MIN + 1 so that subtracting 1 below cannot overflow an int.
    number = std::clamp<long>(number, INT_MIN + 1L, INT_MAX);
    // Answers count from 1 and entries from 0: "3 abc" gives entry 2 with the text "abc". Words
    // after the second are ignored.
    int entry = static_cast<int>(number - 1);
    const char* entryText = words.size() > 1 ? words[1] : "";
    // The start-up text stands in only when the answer brought no text, and only for entries 0 to
    // 13, that is, answer numbers 1 to 14.
    if (!*entryText && entry >= 0 && entry <= 13 && m_game) {
        const char* fallback = m_game->StartupText(entry);
        if (fallback) entryText = fallback;
    }
    // Entries outside 0 to 13, such as the -1 of an empty answer, are passed on too; the range is
    // not checked here.
    if (m_service) m_service->AppendTemperData(entry, entryText);
}

void CLobbyLink::OnRogueList(const void* data, uint32_t size)
{
    if (!data || size == 0) return;
    std::vector<char> copy = TerminatedCopy(data, size);
    // The names point into the copy, which is gone when this method returns.
    for (const char* name : Words(copy.data()))
        if (m_service) m_service->AppendRogueList(name);
}

void CLobbyLink::OnGameInfo(const void* data, uint32_t size)
{
    if (!data || size == 0) return;
    std::vector<char> copy = TerminatedCopy(data, size);
    CWipeOnExit wipe(copy.data(), copy.size()); // it holds the service code
    std::vector<const char*> words = Words(copy.data());
    if (words.size() < 2 || std::strcmp(words[0], "GAMEINFO") != 0 ||
        std::strcmp(words[1], "SERVCODE") != 0)
        return;
    // "GAMEINFO SERVCODE abc" stores "abc". With no third word the code becomes empty, which
    // clears one received earlier.
    const char* code = words.size() > 2 ? words[2] : "";
    CopyField(m_szServiceCode, kServiceCodeMax, code, std::strlen(code));
}

void CLobbyLink::OnEncodedNickname(const void* data, uint32_t size)
{
    if (!data) return;
    char text[kBufferSize];
    CWipeOnExit wipe(text, sizeof text); // the encoded nickname
    size_t length =
        strnlen(static_cast<const char*>(data), std::min<size_t>(size, kBufferSize - 1));
    std::memcpy(text, data, length);
    text[length] = 0;
    // The text is wiped on return, so the pointer is good only during this call.
    if (m_game) m_game->OnEncodenicknameReceived(text);
}

int CLobbyLink::Send(uint32_t kind, const void* data, uint32_t size)
{
    // RequestStartupLists makes 15 requests; at 10000 ms each, a silent lobby would hold the
    // program for 150 seconds. With this test only the first one waits.
    if (m_bGoneForStartup) return 0;
    switch (IpcSendCopyData(kLobbyWindowClass, kLobbyWindowTitle, m_window, kind, data, size,
                            m_timeoutMs)) {
    case IpcResult::Delivered:
        return 1;
    case IpcResult::TimedOut:
        // The window exists and took the message; it only did not answer in time. The request
        // counts as sent, as a send to a window that is slow to answer does.
        WriteErrorLog("Lobby message %u: no answer within %d ms", kind, m_timeoutMs);
        // A lobby that keeps silent would cost every further start-up request its own time-out.
        if (m_bStartingUp) {
            m_bGoneForStartup = true;
            WriteErrorLog("Lobby: the lobby is taken as gone for the rest of the start-up");
        }
        return 1;
    case IpcResult::Failed:
        WriteErrorLog("Lobby message %u: the connection broke", kind);
        return 0;
    case IpcResult::NoWindow:
    case IpcResult::Refused:
        break;
    }
    return 0;
}

// For these requests the result says only whether the message went out. The answer itself arrives
// through OnCopyData under the same kind.
int CLobbyLink::RequestParameter() { return Send(REQUEST_PARAMETER, nullptr, 0); }
int CLobbyLink::RequestCommandLine2() { return Send(REQUEST_COMMANDLINE2, nullptr, 0); }
int CLobbyLink::RequestRogueList() { return Send(REQUEST_ROGUELIST, nullptr, 0); }
int CLobbyLink::RequestEncodenickname() { return Send(REQUEST_ENCODENICKNAME, nullptr, 0); }

int CLobbyLink::RequestTemperData(int entry)
{
    char text[16];
    int length = std::snprintf(text, sizeof text, "%d", entry);
    // The terminating zero is sent as well: entry 13 goes out as 3 bytes.
    return Send(REQUEST_TEMPERDATA, text, static_cast<uint32_t>(length + 1));
}

void CLobbyLink::RequestStartupLists()
{
    for (int entry = 0; entry < 14; ++entry) RequestTemperData(entry);
    RequestRogueList();
}

int CLobbyLink::RegisterGameWindow()
{
    GameWindowInfo info = MakeGameWindowInfo();
    return Send(REGISTER_GAMEWINDOW, &info, sizeof info);
}

int CLobbyLink::NotifyGameCode()
{
    char text[64];
    int length = std::snprintf(text, sizeof text, "%d %s %s", 121, kGameCode, "New");
    return Send(NOTIFY_GAMECODE, text, static_cast<uint32_t>(length + 1));
}

int CLobbyLink::NotifyGameState(int state)
{
    char text[16];
    int length = std::snprintf(text, sizeof text, "%d", state);
    return Send(NOTIFY_GAMESTATE, text, static_cast<uint32_t>(length + 1));
}

int CLobbyLink::OnConnectGameServer()
{
    static const char request[] = "GAMEINFO 0 SERVCODE";
    // The answer reaches OnGameInfo while this call waits, so m_szServiceCode is filled before it
    // is tested below. The result is ignored: without a lobby the connection is still tried.
    Send(REQUEST_GAMEINFO, request, sizeof request);
    if (!m_game) return 0;
    m_game->OnGameServerAddressReceived(m_szServerAddress, m_wServerPort);
    if (m_game->Connect(m_szServerAddress, m_wServerPort) != 1) {
        m_game->ShowConnectFailure();
        return 0;
    }
    if (m_szServiceCode[0]) {
        // Large enough for the longest code: "123", a blank, 27 characters and the zero make 32 of
        // the 43 bytes.
        char line[16 + kServiceCodeMax];
        CWipeOnExit wipe(line, sizeof line); // the service code
        int length = std::snprintf(line, sizeof line, "%d %s", 123, m_szServiceCode);
        m_game->SendOutMessage(line, length + 1);
    }
    return 1;
}

CLobbyLink& LobbyLink()
{
    // Built at the first call, so code that runs during static initialisation can use it too.
    static CLobbyLink link;
    return link;
}
