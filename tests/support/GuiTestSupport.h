// What the widget toolkit's tests share: a service with a screen buffer, a settable pointer and
// fixed-width text metrics; a widget that records its draws; a message procedure that records
// what it receives; a log sink that keeps its lines; and a fixture that starts every test from
// the toolkit's state at load.
#pragma once

#include "gui/GObject.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "support/NullService.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

class RecordingService : public CNullService {
public:
    SCREEN_BUFFER screen{nullptr, 800, 600, 1600, 0, 0, 0};
    int cursorX = 0;
    int cursorY = 0;
    int failExtentAfter = -1; // GetTextExtent fails from this call on (counted from 0)
    int extentCalls = 0;

    SCREEN_BUFFER* GetScreenBuffer() override { return &screen; }
    int GetScreenBufferWidth(SCREEN_BUFFER* p) override { return p ? p->nWidth : 0; }
    int GetScreenBufferHeight(SCREEN_BUFFER* p) override { return p ? p->nHeight : 0; }
    int GetCursorPosition(int* pnX, int* pnY) override
    {
        *pnX = cursorX;
        *pnY = cursorY;
        return 1;
    }
    // Every byte is 8 pixels wide, so a double-byte character is 16.
    int GetTextExtent(tFont, const char* pszText, int nLength, int* pnWidth, int* pnHeight) override
    {
        if (failExtentAfter >= 0 && extentCalls++ >= failExtentAfter) return 0;
        if (!pszText || nLength < 0) return 0;
        if (pnWidth) *pnWidth = nLength * 8;
        if (pnHeight) *pnHeight = 16;
        return 1;
    }
    int IsLocalCharacterPair(uint8_t lead, uint8_t trail) override
    {
        bool leadOk = lead >= 0x81 && lead <= 0xFE;
        bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
        return leadOk && trailOk ? 1 : 0;
    }
};

class CaptureLog : public CLogW32 {
public:
    std::vector<std::string> lines;
    void LogPrintf(const char* format, ...) override
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.push_back(line);
    }
};

struct BltCall {
    const CGObject* object;
    int32_t x, y, srcX, srcY, width, height;
    uint8_t alpha, flip;
};

// A widget that records every Blt into a shared list.
class Probe : public CGObject {
public:
    explicit Probe(std::vector<BltCall>* log = nullptr, int32_t id = -1) : m_log(log) { SetID(id); }
    int32_t Blt(SCREEN_BUFFER*, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                int32_t h, uint8_t alpha, uint8_t flip) override
    {
        if (m_log) m_log->push_back({this, x, y, srcX, srcY, w, h, alpha, flip});
        return 1;
    }
    void OnFocus(CGObject* lost) override { focusEvents.push_back({+1, lost}); }
    void OnKillFocus(CGObject* gained) override { focusEvents.push_back({-1, gained}); }
    std::vector<std::pair<int, CGObject*>> focusEvents;

private:
    std::vector<BltCall>* m_log;
};

struct Received {
    CGObject* object;
    int32_t message;
    intptr_t wParam;
    intptr_t lParam;
};

// One message procedure for every test: records, then runs the test's hook if any, else
// answers as the default procedure.
struct Recorder {
    inline static std::vector<Received> log;
    inline static std::function<intptr_t(CGObject*, int32_t, intptr_t, intptr_t)> hook;
    static intptr_t Proc(CGObject* p, int32_t m, intptr_t w, intptr_t l)
    {
        log.push_back({p, m, w, l});
        if (hook) return hook(p, m, w, l);
        return guiDefaultProc(p, m, w, l);
    }
    static std::vector<int32_t> Messages(const CGObject* p)
    {
        std::vector<int32_t> out;
        for (const Received& r : log)
            if (r.object == p) out.push_back(r.message);
        return out;
    }
    static void Clear()
    {
        log.clear();
        hook = nullptr;
    }
};

class GuiTest : public ::testing::Test {
protected:
    RecordingService service;
    CaptureLog sinkLog;

    void SetUp() override
    {
        guiResetState();
        guiSetService(&service);
        Recorder::Clear();
    }
    void TearDown() override
    {
        guiResetState();
        Recorder::Clear();
    }
    // A widget whose procedure is the recorder.
    static void Record(CGObject& object) { object.SetCallback(&Recorder::Proc); }
};

} // namespace guitest
