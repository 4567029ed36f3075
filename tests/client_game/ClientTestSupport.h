// What the game object's tests share: a service with a settable clock, settings, a memory screen
// buffer, numbered texts, recorded boxes and sounds, the program's real field readers, and a
// fixture that makes a fresh game object for every test and drains its send queue.
#pragma once

#include "foundation/LogForward.h"
#include "host/services/ServiceFields.h"
#include "support/GuiTestSupport.h"
#include "support/NullService.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace clienttest {

class GameService : public CNullService {
public:
    uint32_t now = 1000;
    std::map<int, std::string> texts;
    std::vector<std::string> boxes;
    std::vector<int> music;
    int bgmConfig = 0; // 0 "ON"
    int cursorConfig = 0;
    int moneyConfig = 0;
    int toneConfig = 2;
    int savedTone = -1;
    std::vector<std::pair<int, int>> screens; // width, height of every buffer made
    int buffersLive = 0;
    int keyState = 0;

    uint32_t StartElapsedTime() override { return now; }
    int BGMConfig() override { return bgmConfig; }
    int SystemCursorConfig() override { return cursorConfig; }
    int MoneyDisplayConfig() override { return moneyConfig; }
    int SpeechToneConfig() override { return toneConfig; }
    int SaveSpeechToneConfig(int nTone) override { return savedTone = nTone, 1; }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    SCREEN_BUFFER* CreateScreenBuffer(int nWidth, int nHeight, uint16_t wKey) override
    {
        screens.emplace_back(nWidth, nHeight);
        ++buffersLive;
        auto* p = new SCREEN_BUFFER{new uint16_t[static_cast<size_t>(nWidth * nHeight)],
                                    nWidth,
                                    nHeight,
                                    nWidth * 2,
                                    0,
                                    0,
                                    wKey};
        return p;
    }
    void ReleaseScreenBuffer(SCREEN_BUFFER* p) override
    {
        if (!p) return;
        --buffersLive;
        delete[] p->pBits;
        delete p;
    }
    uint16_t* GetScreenBufferBits(SCREEN_BUFFER* p) override { return p ? p->pBits : nullptr; }
    int LoadRCString(int nID, char* pszBuffer, int nSize) override
    {
        auto it = texts.find(nID);
        if (it == texts.end() || nSize <= 0) return 0;
        snprintf(pszBuffer, static_cast<size_t>(nSize), "%s", it->second.c_str());
        return static_cast<int>(it->second.size());
    }
    int MessageBox_(const char* pszText, const char* pszCaption) override
    {
        boxes.push_back(std::string(pszCaption) + "|" + pszText);
        return 1;
    }
    Handle__ PlayBGM(int nMusic) override
    {
        music.push_back(nMusic);
        Handle__ h{};
        CreateHandle(&h);
        return h;
    }
    void ReleaseSound(Handle__ h) override
    {
        music.push_back(-1);
        ReleaseHandle(h);
    }
    int GetKeyState_(int) override { return keyState; }
    int32_t PopInt32(char** c, int n) override { return PopInt32_(c, n); }
    int PopString(char** c, int n, char* o, int s) override { return PopString_(c, n, o, s); }
    uint8_t PopUint8(char** c, int n) override { return PopUint8_(c, n); }
    float PopFloat(char** c, int n) override { return PopFloat_(c, n); }
    int16_t PopInt16(char** c, int n) override { return PopInt16_(c, n); }
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.texts = {{77, "SYS"},          {248, "mismatch"},  {249, "version"}, {253, "left"},
                         {273, "maintenance"}, {274, "restarted"}, {275, "lost"}};
        game.reset();
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
    }
    void TearDown() override
    {
        game.reset();
        SetClientLogTarget(nullptr);
    }

    // Every queued request, as sent: the bytes with their zero byte.
    std::vector<std::string> Drain()
    {
        std::vector<std::string> out;
        char buffer[4096];
        for (;;) {
            int size = sizeof buffer;
            int n = game->GetSendMessage(buffer, &size);
            if (n <= 0) break;
            out.emplace_back(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    // A message as the program hands it over: the text and its zero byte.
    void Receive(const std::string& text)
    {
        ASSERT_EQ(game->OnReveiveMessage(text.c_str(), static_cast<int>(text.size()) + 1), 0);
    }
    // One frame after the clock moved on.
    void Frame(uint32_t ms = 16)
    {
        service.now += ms;
        game->UpdateData();
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& l : log.lines)
            if (l == line) return true;
        return false;
    }

    GameService service;
    guitest::CaptureLog log;
    std::unique_ptr<CZarn> game;
};

// A message's bytes with the zero byte behind them.
inline std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

} // namespace clienttest
