// zarn-lobby: the stand-in platform lobby. It registers the lobby window, answers every request of
// the game while the request waits, and once the game has registered its window sends the
// account and the game server's address for a join or a create session.
//
//   --session join|create|none   what follows the game's window registration (default join)
//   --account TEXT --nickname TEXT --server ADDRESS:PORT --servcode TEXT --encoded TEXT
//   --options TEXT --cmdline TEXT (default "-join -room ...", "-create -room ..." for a create
//   session) --rogues TEXT --temper-blank (answer temper with numbers only)
//   --kind17                     account data with kind 17 in place of 3
//   --create-delay MS            between the create session's two messages (default 100)
//   --log FILE                   one line per message received and sent
//   --portrait none|char:CODE|bmp:FILE, --portrait-count N   portrait answers (Portraits.h)
// Misbehaviour for tests:
//   --silent KIND      never answer that kind          --oversize KIND  answer it with 6000 bytes
//   --hang-ms N        hold each request N ms          --unknown        send kind 77 before answers
//   --truncate         send the account data and session as 100-byte records
//   --never-answer     take the first request in and never answer it, nor anything after it
#include "interfaces/LobbyWindow.h"
#include "peers/lobby/Portraits.h"
#include "peers/lobby/SampleOptions.h"
#include "platform/Ipc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

constexpr int kAnswerTimeoutMs = 5000;

// "-join -room " followed by the zone and hall: 東區一廳 in Big5, and a trailing blank. A create
// session starts the game with "-create" in its place.
const char kDefaultCommandLine[] = "-join -room \xAA\x46\xB0\xCF\xA4\x40\xC6\x55 ";
const char kCreateCommandLine[] = "-create -room \xAA\x46\xB0\xCF\xA4\x40\xC6\x55 ";

class CStandInLobby : public CIpcHandler {
public:
    std::string session = "join";
    std::string account = "player01";
    std::string nickname = "Nick01";
    std::string serverAddress = "127.0.0.1";
    uint16_t serverPort = 7000;
    std::string serviceCode = "SC123456";
    std::string encodedNickname = "ENCNICK01";
    std::string options = SampleGameOptions();
    std::string commandLine = kDefaultCommandLine;
    std::string rogues = "rogue1 rogue2\trogue3";
    bool temperBlank = false;
    bool kind17 = false;
    bool truncate = false;
    bool unknown = false;
    bool neverAnswer = false;
    int hangMs = 0;
    int createDelayMs = 100;
    std::set<uint32_t> silent;
    std::set<uint32_t> oversize;
    FILE* log = nullptr;
    CLobbyPortraits portraits;

    std::string gameClass;
    std::string gameTitle;
    bool sessionPending = false;

    // One line per message. The secrets the lobby hands out never reach the log: the encoded
    // nickname is shown as "***", and so is the service code after "GAMEINFO SERVCODE".
    void Log(const char* direction, uint32_t kind, const void* data, uint32_t size)
    {
        if (!log) return;
        std::fprintf(log, "%s %u %u %s\n", direction, kind, size,
                     LoggableText(kind, data, size).c_str());
        std::fflush(log);
    }

    static std::string LoggableText(uint32_t kind, const void* data, uint32_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        if (kind == REQUEST_ENCODENICKNAME && size > 0) return "***";
        uint32_t shown = bytes ? size : 0;
        std::string hidden;
        if (kind == REQUEST_GAMEINFO && bytes) {
            // A code after "SERVCODE" (the game's own request has none) is left out.
            std::string raw(reinterpret_cast<const char*>(bytes),
                            strnlen(reinterpret_cast<const char*>(bytes), size));
            size_t at = raw.find("SERVCODE");
            if (at != std::string::npos &&
                raw.find_first_not_of(" \t", at + 8) != std::string::npos) {
                shown = static_cast<uint32_t>(at + 8);
                hidden = " ***";
            }
        }
        std::string text;
        for (uint32_t i = 0; i < shown && text.size() < 200; ++i) {
            if (bytes[i] >= 0x20 && bytes[i] < 0x7f && bytes[i] != '\\') {
                text += static_cast<char>(bytes[i]);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", bytes[i]);
                text += escape;
            }
        }
        return text + hidden;
    }

    void Answer(const CIpcSender& from, uint32_t kind, const std::string& text)
    {
        if (oversize.count(kind)) {
            std::string big(6000, 'x');
            Log("answer", kind, big.data(), static_cast<uint32_t>(big.size()));
            from.SendBack(kind, big.data(), static_cast<uint32_t>(big.size()), kAnswerTimeoutMs);
            return;
        }
        Log("answer", kind, text.c_str(), static_cast<uint32_t>(text.size() + 1));
        from.SendBack(kind, text.c_str(), static_cast<uint32_t>(text.size() + 1), kAnswerTimeoutMs);
    }

    intptr_t OnIpcCopyData(const CIpcSender& from, uint32_t kind, const void* data,
                           uint32_t size) override
    {
        Log("recv", kind, data, size);
        while (neverAnswer && !g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (hangMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hangMs));
        if (silent.count(kind)) return 1;
        std::string text = data ? std::string(static_cast<const char*>(data),
                                              strnlen(static_cast<const char*>(data), size))
                                : "";
        bool request = kind == REQUEST_PARAMETER || kind == REQUEST_COMMANDLINE2 ||
                       kind == REQUEST_TEMPERDATA || kind == REQUEST_ROGUELIST ||
                       kind == REQUEST_ENCODENICKNAME || kind == REQUEST_GAMEINFO;
        if (request && unknown) {
            static const char junk[] = "junk";
            from.SendBack(77, junk, sizeof junk, kAnswerTimeoutMs);
        }
        switch (kind) {
        case REQUEST_PARAMETER:
            Answer(from, kind, options);
            break;
        case REQUEST_COMMANDLINE2:
            Answer(from, kind, commandLine);
            break;
        case REQUEST_TEMPERDATA: {
            int entry = std::atoi(text.c_str());
            std::string answer = std::to_string(entry + 1);
            if (!temperBlank) answer += " temper" + std::to_string(entry + 1);
            Answer(from, kind, answer);
            break;
        }
        case REQUEST_ROGUELIST:
            Answer(from, kind, rogues);
            break;
        case REQUEST_ENCODENICKNAME:
            Answer(from, kind, encodedNickname);
            break;
        case REQUEST_GAMEINFO:
            Answer(from, kind,
                   serviceCode.empty() ? "GAMEINFO SERVCODE" : "GAMEINFO SERVCODE " + serviceCode);
            break;
        case REGISTER_GAMEWINDOW:
            // The game's window is the sender; the session goes there once this send returns.
            gameClass = from.Class();
            gameTitle = from.Title();
            sessionPending = session != "none" && !gameClass.empty();
            break;
        default:
            break;
        }
        return 1;
    }

    void SendRecord(CIpcWindow* window, uint32_t kind, const char* mateTitle)
    {
        CreateGameData record = MakeCreateGameData(account.c_str(), nickname.c_str(),
                                                   serverAddress.c_str(), serverPort, mateTitle);
        uint32_t size = truncate ? 100 : static_cast<uint32_t>(sizeof record);
        Log("send", kind, mateTitle, static_cast<uint32_t>(std::strlen(mateTitle)));
        IpcSendCopyData(gameClass.c_str(), gameTitle.c_str(), window, kind, &record, size,
                        kAnswerTimeoutMs);
    }

    void OnIpcPost(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        portraits.OnPost(message, wParam, lParam);
    }

    void SendSession(CIpcWindow* window)
    {
        uint32_t accountKind = kind17 ? ACCOUNT_CREATEGAMEDATA2 : ACCOUNT_CREATEGAMEDATA;
        if (session == "join") {
            SendRecord(window, accountKind, "JoinSession");
        } else if (session == "create") {
            SendRecord(window, accountKind, "ServerSession");
            for (int waited = 0; waited < createDelayMs && !g_stop; waited += 10)
                window->DispatchAll(10);
            SendRecord(window, SessionCreated, "");
        }
    }
};

bool ParseServer(const char* text, std::string& address, uint16_t& port)
{
    const char* colon = std::strrchr(text, ':');
    if (!colon) return false;
    address.assign(text, colon);
    long value = std::strtol(colon + 1, nullptr, 10);
    if (value <= 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CStandInLobby lobby;
    bool commandLineGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto take = [&]() -> const char* {
            ++i;
            return value;
        };
        if (option == "--temper-blank")
            lobby.temperBlank = true;
        else if (option == "--kind17")
            lobby.kind17 = true;
        else if (option == "--truncate")
            lobby.truncate = true;
        else if (option == "--unknown")
            lobby.unknown = true;
        else if (option == "--never-answer")
            lobby.neverAnswer = true;
        else if (!value) {
            std::fprintf(stderr, "zarn-lobby: %s needs a value\n", option.c_str());
            return 2;
        } else if (option == "--session")
            lobby.session = take();
        else if (option == "--account")
            lobby.account = take();
        else if (option == "--nickname")
            lobby.nickname = take();
        else if (option == "--server") {
            if (!ParseServer(take(), lobby.serverAddress, lobby.serverPort)) {
                std::fprintf(stderr, "zarn-lobby: --server wants ADDRESS:PORT\n");
                return 2;
            }
        } else if (option == "--servcode")
            lobby.serviceCode = take();
        else if (option == "--encoded")
            lobby.encodedNickname = take();
        else if (option == "--options")
            lobby.options = take();
        else if (option == "--cmdline") {
            lobby.commandLine = take();
            commandLineGiven = true;
        } else if (option == "--rogues")
            lobby.rogues = take();
        else if (option == "--create-delay")
            lobby.createDelayMs = std::atoi(take());
        else if (option == "--hang-ms")
            lobby.hangMs = std::atoi(take());
        else if (option == "--silent")
            lobby.silent.insert(static_cast<uint32_t>(std::atoi(take())));
        else if (option == "--oversize")
            lobby.oversize.insert(static_cast<uint32_t>(std::atoi(take())));
        else if (option == "--portrait" || option == "--portrait-count") {
            if (!lobby.portraits.SetOption(option, take())) {
                std::fprintf(stderr, "zarn-lobby: %s: unknown value\n", option.c_str());
                return 2;
            }
        } else if (option == "--log") {
            lobby.log = std::fopen(take(), "a");
            if (!lobby.log) {
                std::perror("zarn-lobby: --log");
                return 2;
            }
        } else {
            std::fprintf(stderr, "zarn-lobby: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (lobby.session != "join" && lobby.session != "create" && lobby.session != "none") {
        std::fprintf(stderr, "zarn-lobby: --session is join, create or none\n");
        return 2;
    }
    if (lobby.session == "create" && !commandLineGiven) lobby.commandLine = kCreateCommandLine;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    auto window = CIpcWindow::Register(kLobbyWindowClass, kLobbyWindowTitle, &lobby);
    if (!window) {
        std::fprintf(stderr, "zarn-lobby: cannot register the lobby window\n");
        return 1;
    }
    while (!g_stop) {
        window->DispatchAll(50);
        if (lobby.sessionPending) {
            lobby.sessionPending = false;
            lobby.SendSession(window.get());
        }
    }
    return 0;
}
