// The link with the platform lobby's window: the requests the program sends, the notifications, and
// OnCopyData, which handles everything the lobby sends (answers arrive while the request waits).
#pragma once

#include "interfaces/LobbyWindow.h"
#include "interfaces/WindowMessages.h"
#include "platform/Ipc.h"

#include <cstdint>
#include <string>

class CServiceClientW32;

inline constexpr int kLobbyTimeoutMs = 10000;

// What the link hands to the game. The program connects it to CMJEntry and its window.
class CLobbyGame {
public:
    virtual ~CLobbyGame() {}
    virtual void OnAccountNicknameReceived(const char* account, const char* nickname) = 0;
    virtual void OnEncodenicknameReceived(const char* text) = 0;
    virtual void OnGameServerAddressReceived(const char* address, uint16_t port) = 0;
    // Connects the server library (and lets the client start its log-in); 1 when connected.
    virtual int Connect(const char* address, uint16_t port) = 0;
    // A line straight to the server library; size counts the terminating zero.
    virtual int SendOutMessage(const char* message, int size) = 0;
    virtual void PostToMainWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual int LaunchMode() = 0;
    virtual void SetLaunchMode(int mode) = 0;
    // Start-up text 0 to 13 (the defaults of the temper entries); null when there is none.
    virtual const char* StartupText(int index) = 0;
    // The connect failure box (program string 12, caption string 2).
    virtual void ShowConnectFailure() = 0;
};

class CLobbyLink : public CIpcHandler {
public:
    static constexpr int kAccountMax = 19;
    static constexpr int kNicknameMax = 27;
    static constexpr int kAddressMax = 19;
    static constexpr int kSessionKindMax = 23;
    static constexpr int kServiceCodeMax = 27;
    static constexpr int kBufferSize = 4096;
    static constexpr int kTemperAnswerMax = 512;

    CLobbyLink();

    // The game side, and the service whose rogue list and temper data the answers fill (either
    // may be null: what would go there is dropped).
    void Attach(CLobbyGame* game, CServiceClientW32* service);
    // The program's own window: the sender of every request, where the answers arrive.
    void SetWindow(CIpcWindow* window) { m_window = window; }
    CIpcWindow* Window() const { return m_window; }
    void SetTimeout(int ms) { m_timeoutMs = ms; }

    // Handles one message the lobby sent; never throws on bad data.
    void OnCopyData(uint32_t kind, const void* data, uint32_t size);
    intptr_t OnIpcCopyData(const CIpcSender& from, uint32_t kind, const void* data,
                           uint32_t size) override;
    void OnIpcPost(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Sends one message to the lobby window: 1 when the window was found and the message went
    // out (also when no answer came in time), 0 when there is no lobby window (or it runs as
    // another user) or the connection to it broke. During the start-up, once a request has had
    // no answer in time, the lobby counts as not there: nothing more is sent and each send gives 0.
    int Send(uint32_t kind, const void* data, uint32_t size);
    int RequestParameter();
    int RequestCommandLine2();
    int RequestTemperData(int entry);
    int RequestRogueList();
    // The start-up requests once the libraries are bound: temper data 0 to 13, then the rogue list.
    void RequestStartupLists();
    // The start-up is over: from now on each request tries the lobby, however the start-up went.
    void EndStartup();
    int RegisterGameWindow();
    int NotifyGameCode();
    int NotifyGameState(int state);
    int RequestEncodenickname();

    // LM_CONNECT_GAMESERVER: asks for the service code, hands the address to the client, connects,
    // and on success sends the service-code line ahead of the client's log-in. 1 when connected.
    int OnConnectGameServer();

    const char* Account() const { return m_szAccount; }
    const char* Nickname() const { return m_szNickname; }
    const char* ServerAddress() const { return m_szServerAddress; }
    uint16_t ServerPort() const { return m_wServerPort; }
    const char* SessionKind() const { return m_szSessionKind; }
    bool HasServiceCode() const { return m_szServiceCode[0] != 0; }
    const char* CommandLine() const { return m_szCommandLine; }
    void SetCommandLine(const char* text);
    const char* GameOption() const { return m_szGameOption; }
    const CreateGameData& KeptRecord() const { return m_record; }
    uint32_t KeptValue() const { return m_dwKeptValue; }
    bool Flag() const { return m_bFlag; }
    // Forgets everything the lobby sent and starts a new start-up (tests).
    void Reset();

private:
    void OnAccountData(const void* data, uint32_t size);
    void OnSessionCreated(const void* data, uint32_t size);
    void OnTemperData(const void* data, uint32_t size);
    void OnRogueList(const void* data, uint32_t size);
    void OnGameInfo(const void* data, uint32_t size);
    void OnEncodedNickname(const void* data, uint32_t size);
    void ReplaceBuffer(char* buffer, const void* data, uint32_t size, const char* failure);

    CLobbyGame* m_game = nullptr;
    CServiceClientW32* m_service = nullptr;
    CIpcWindow* m_window = nullptr;
    int m_timeoutMs = kLobbyTimeoutMs;
    bool m_bStartingUp = true;
    bool m_bGoneForStartup = false; // a start-up request had no answer in time

    char m_szAccount[kAccountMax + 1] = {};
    char m_szNickname[kNicknameMax + 1] = {};
    char m_szServerAddress[kAddressMax + 1] = {};
    uint16_t m_wServerPort = 0;
    char m_szSessionKind[kSessionKindMax + 1] = {};
    char m_szServiceCode[kServiceCodeMax + 1] = {};
    char m_szCommandLine[kBufferSize] = {};
    char m_szGameOption[kBufferSize] = {};
    CreateGameData m_record = {};
    uint32_t m_dwKeptValue = 0;
    bool m_bFlag = false;
};

// The program's one link.
CLobbyLink& LobbyLink();
