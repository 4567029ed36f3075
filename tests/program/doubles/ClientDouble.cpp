// A stand-in of the client library for the program's tests: it shows the window, draws a fixed
// picture (four coloured quarters), writes every game input message it gets to the file named by
// TILMORA_TEST_JOURNAL and quits when asked to; with TILMORA_TEST_THROW set its start-up throws. With TILMORA_TEST_PRESS_F12 set it presses and
// releases F12 through the window's own event queue after a few frames, then closes the window.
// With TILMORA_TEST_TEXT set it writes a line of text across the middle of its picture through the
// service's fonts, text pictures and screen buffers.
// The journal also gets the account, the server address, the connect and every message received.
// With TILMORA_TEST_LOGIN set it registers its window with the lobby at its first frame, queues the
// log-in line "104 tbq50002 <account> <nickname>" when the server is connected, and when asked to
// quit queues the quit request "105" as soon as the server has sent it a message (at once when it
// already has).
#include "interfaces/Export.h"
#include "interfaces/MJClient.h"
#include "tests/support/NullClient.h"
#include "interfaces/MJService.h"
#include "interfaces/TextException.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

uint16_t Colour(int r, int g, int b)
{
    return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

void Journal(const char* format, int a, long long b, long long c)
{
    const char* path = std::getenv("TILMORA_TEST_JOURNAL");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, format, a, b, c);
        std::fclose(f);
    }
}

void JournalLine(const std::string& line)
{
    const char* path = std::getenv("TILMORA_TEST_JOURNAL");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// Pushes an event into the program's window queue, as the display server would send it.
void Push(const SDL_Event& event)
{
    using PushFn = int (*)(SDL_Event*);
    static auto push = reinterpret_cast<PushFn>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
    SDL_Event copy = event;
    if (push) push(&copy);
}

void PushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void PushWindowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

class CClientDouble : public CNullClient {
public:
    CClientDouble() : m_pixels(static_cast<size_t>(kWidth) * kHeight)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
                m_pixels[static_cast<size_t>(y) * kWidth + x] =
                    !bottom ? (right ? Colour(0, 255, 0) : Colour(255, 0, 0))
                            : (right ? Colour(255, 255, 255) : Colour(0, 0, 255));
            }
        m_bPressF12 = std::getenv("TILMORA_TEST_PRESS_F12") != nullptr;
        m_bLogin = std::getenv("TILMORA_TEST_LOGIN") != nullptr;
    }

    uint16_t* GetScreenBits() override { return m_pixels.data(); }
    void UpdateData() override
    {
        if (m_bLogin && !m_bRegistered && m_pService) {
            m_bRegistered = true;
            JournalLine("register " + std::to_string(m_pService->RegisterLobbyWindow()));
        }
    }
    void UpdateGraphic() override
    {
        ++m_nFrames;
        Journal("frame %d %lld %lld\n", m_nFrames, 0, 0);
        if (!m_bPressF12) return;
        // A few frames to let the window come up, then the key, then the close button.
        if (m_nFrames == 5) {
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            PushKey(SDL_KEYDOWN, SDLK_F12);
        } else if (m_nFrames == 10) {
            PushKey(SDL_KEYUP, SDLK_F12);
        } else if (m_nFrames == 14) {
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
    }
    // Black text on a white band at rows 280-319, drawn into a service screen buffer and copied back.
    void DrawText()
    {
        CMJService& s = *m_pService;
        SCREEN_BUFFER* buffer = s.CreateScreenBuffer(kWidth, kHeight, Colour(0, 255, 0));
        tFont font = s.CreatePointFont_(240, "MingLIU");
        // "Tilmora 麻將"
        tGraphic text = s.TextToGraphic("Tilmora \xB3\xC2\xB1N", font, Colour(0, 0, 0),
                                        Colour(255, 255, 255), 0, 0);
        if (buffer && text) {
            uint16_t* bits = s.GetScreenBufferBits(buffer);
            for (int y = 280; y < 320; ++y)
                for (int x = 0; x < kWidth; ++x)
                    m_pixels[static_cast<size_t>(y) * kWidth + x] = Colour(255, 255, 255);
            std::copy(m_pixels.begin(), m_pixels.end(), bits);
            s.Blt(text, buffer, 300, 284, 0, 0, s.GraphicWidth(text), s.GraphicHeight(text), 255,
                  0);
            std::copy(bits, bits + m_pixels.size(), m_pixels.begin());
            Journal("text %d %lld %lld\n", 1, s.GraphicWidth(text), s.GraphicHeight(text));
        }
        if (text) s.GetGraphicFreeCallback()(text);
        s.ReleaseFont(font);
        s.ReleaseScreenBuffer(buffer);
    }

    int IsQuitGame() override { return m_nQuit; }
    CMJService* AttachServiceInterface(CMJService* pService) override
    {
        CMJService* old = m_pService;
        m_pService = pService;
        return old;
    }
    CMJService* GetServiceInterface() override { return m_pService; }
    int ExecuteMode(int eMode) override
    {
        m_nMode = eMode;
        return eMode >= 1 && eMode <= 4 ? 1 : 0;
    }
    int GetExecuteMode() override { return m_nMode; }
    int OnInitial() override
    {
        if (std::getenv("TILMORA_TEST_THROW"))
            throw CTextException("client double failed on purpose");
        if (m_pService) m_pService->ShowWindow_(1);
        if (m_pService && std::getenv("TILMORA_TEST_TEXT")) DrawText();
        Journal("initial %d %lld %lld\n", m_nMode, 0, 0);
        return 1;
    }
    void OnExit() override { Journal("exit %d %lld %lld\n", 0, 0, 0); }
    void GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) override
    {
        Journal("input %d %lld %lld\n", nMessage, static_cast<long long>(wParam),
                static_cast<long long>(lParam));
    }
    void ClickQuitGame() override
    {
        Journal("quit %d %lld %lld\n", 0, 0, 0);
        m_nQuit = 1;
        if (m_bLogin) m_bQuitAsked = true;
        QueueQuitRequest();
    }
    void QueueQuitRequest()
    {
        if (!m_bQuitAsked || !m_bGreeted) return;
        m_bQuitAsked = false;
        m_outgoing.push_back("105");
    }
    int GetSendMessage(char* pBuffer, int* pnSize) override
    {
        const int capacity = *pnSize;
        *pnSize = 0;
        if (m_outgoing.empty()) return 0;
        const std::string& line = m_outgoing.front();
        const int length = static_cast<int>(line.size()) + 1;
        if (length > capacity) return 0;
        std::memcpy(pBuffer, line.c_str(), static_cast<size_t>(length));
        m_outgoing.pop_front();
        *pnSize = length;
        return length;
    }
    void OnGameServerConnected() override
    {
        JournalLine("connected");
        if (m_bLogin) m_outgoing.push_back("104 tbq50002 " + m_account + " " + m_nickname);
    }
    void OnAccount_NicknameReceived(const char* pszAccount, const char* pszNickname) override
    {
        m_account = pszAccount ? pszAccount : "";
        m_nickname = pszNickname ? pszNickname : "";
        JournalLine("account " + m_account + " " + m_nickname);
    }
    void OnGameServerAddressReceived(const char* pszAddress, uint16_t wPort) override
    {
        JournalLine(std::string("address ") + (pszAddress ? pszAddress : "") + " " +
                    std::to_string(wPort));
    }
    int OnReveiveMessage(const char* pBuffer, int nSize) override
    {
        if (pBuffer && nSize > 0)
            JournalLine("received " +
                        std::string(pBuffer, strnlen(pBuffer, static_cast<size_t>(nSize))));
        m_bGreeted = true;
        QueueQuitRequest();
        return 0;
    }

private:
    std::vector<uint16_t> m_pixels;
    CMJService* m_pService = nullptr;
    int m_nQuit = 0;
    int m_nMode = 0;
    int m_nFrames = 0;
    bool m_bPressF12 = false;
    bool m_bLogin = false;
    bool m_bRegistered = false;
    bool m_bQuitAsked = false;
    bool m_bGreeted = false;
    std::string m_account;
    std::string m_nickname;
    std::deque<std::string> m_outgoing;
};

} // namespace

ZARN_EXPORT CMJClient* LoadClient() { return new CClientDouble; }
ZARN_EXPORT void ReleaseClient(CMJClient* pClient) { delete pClient; }
