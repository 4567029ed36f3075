// The headless window backend: no display. Input comes from a script and from the calling test,
// frames are kept, message boxes are recorded and answered at once, and sleeping moves the
// program's settable clock (platform/Clock.h) on instead of waiting.
//
// Settings:
//   TILMORA_HEADLESS_SCRIPT  a script file, one command a line ('#' starts a comment):
//       move X Y | down left|right X Y [CLICKS] | up left|right X Y | key down|up KEY [repeat]
//       text UTF8... | focus on|off | pointer X Y | close | quit | wait MS | sleep MS |
//       until FILE TEXT... | loop | repeat FILE TEXT...
//     KEY is a virtual key in decimal or 0x hex, a letter or digit, or one of BACK TAB RETURN ESCAPE
//     SPACE LSHIFT RSHIFT LCONTROL RCONTROL LEFT UP RIGHT DOWN HOME END PRIOR NEXT INSERT DELETE F1-F12.
//     "wait" holds the rest of the script until the clock has moved on that far. When the script
//     is over the backend reports a quit. "sleep" holds the rest of the script for that many
//     milliseconds of real time, and "until" until the file FILE (a path without blanks) holds
//     a line that is TEXT (the rest of the line) or begins with TEXT and a blank, looked at every
//     few milliseconds of real time: for a test that plays against a peer running in real time
//     (a peer's log). The program runs on meanwhile. "repeat" goes back to the step after the
//     last "loop" above it unless FILE holds such a line, so the steps between run again and
//     again until a peer has come that far.
//   TILMORA_MESSAGEBOX_LOG   a file every box is appended to as "caption<TAB>text<LF>" (Big5 bytes,
//     as the program gave them); every box also goes to standard error.
//   TILMORA_MESSAGEBOX_ANSWER  "cancel" answers IDCANCEL, anything else IDOK.
#pragma once

#include "platform/Window.h"

#include <string>
#include <vector>

class CHeadlessBackend : public CWindowBackend {
public:
    CHeadlessBackend();

    bool Create(const std::string& titleUtf8, bool framed, int clientWidth,
                int clientHeight) override;
    void Destroy() override { m_bCreated = false; }
    bool PollInput(InputEvent& event) override;
    void SetTitle(const std::string& titleUtf8) override { m_title = titleUtf8; }
    void SetVisible(bool visible) override { m_bVisible = visible; }
    bool IsVisible() const override { return m_bVisible; }
    void SetClientRect(int x, int y, int width, int height) override;
    void GetClientRect(int& x, int& y, int& width, int& height) const override;
    void GetFrame(int& left, int& top, int& right, int& bottom) const override;
    void GetScreenSize(int& width, int& height) const override;
    bool GetPointer(int& x, int& y) const override;
    void SetCursorVisible(bool visible) override { m_bCursorVisible = visible; }
    void Present(const uint16_t* bits, int width, int height, int pitch) override;
    int MessageBox(const std::string& textBig5, const std::string& captionBig5,
                   uint32_t style) override;
    void SetToolTip(const char* textBig5) override
    {
        m_toolTip = textBig5 ? textBig5 : "";
        m_bToolTip = textBig5 != nullptr;
    }
    void Sleep(uint32_t milliseconds) override;

    // ---- For tests ----
    void Push(const InputEvent& event) { m_script.push_back(EventStep(event)); }
    // Reads a script text (the commands above); false with the first bad line in *error.
    bool LoadScript(const std::string& text, std::string* error = nullptr);
    void SetPointer(int x, int y)
    {
        m_nPointerX = x;
        m_nPointerY = y;
    }
    void SetScreenSize(int width, int height)
    {
        m_nScreenWidth = width;
        m_nScreenHeight = height;
    }
    void SetFrame(int left, int top, int right, int bottom)
    {
        m_frame[0] = left;
        m_frame[1] = top;
        m_frame[2] = right;
        m_frame[3] = bottom;
    }
    bool CursorVisible() const { return m_bCursorVisible; }
    const std::string& Title() const { return m_title; }
    bool Framed() const { return m_bFramed; }
    int Presents() const { return m_nPresents; }
    const std::string& ToolTip() const { return m_toolTip; }
    bool ToolTipShown() const { return m_bToolTip; }
    bool ScriptDone() const { return m_script.empty(); }

private:
    enum class HOLD { None, Clock, RealTime, File, Repeat };
    struct STEP {
        InputEvent event;
        uint32_t waitMs = 0;     // of the program's clock or of real time
        HOLD eHold = HOLD::None; // an event step when None, else the event is unused
        std::string path, text;  // of an "until" or "repeat" step
        size_t nLoop = 0;        // where a "repeat" goes back to
    };
    static STEP EventStep(const InputEvent& event)
    {
        STEP step;
        step.event = event;
        return step;
    }
    static STEP HoldStep(HOLD eHold, uint32_t waitMs)
    {
        STEP step;
        step.eHold = eHold;
        step.waitMs = waitMs;
        return step;
    }
    // True while the step holds the rest of the script.
    bool Holds(const STEP& step);

    std::vector<STEP> m_script; // used as a queue from the front
    size_t m_nNext = 0;
    size_t m_nLoop = 0;   // the step after the last "loop" read so far
    bool m_bLoop = false; // a "loop" has been read
    bool m_bWaiting = false;
    uint32_t m_dwWaitUntil = 0;
    int64_t m_nRealUntil = 0;    // the end of a "sleep", in real milliseconds
    int64_t m_nNextFileLook = 0; // the next look at an "until" file, in real milliseconds
    bool m_bQuitAtEnd = false;

    bool m_bCreated = false;
    bool m_bFramed = false;
    bool m_bVisible = false;
    bool m_bCursorVisible = true;
    bool m_bToolTip = false;
    std::string m_title;
    std::string m_toolTip;
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    int m_frame[4] = {0, 0, 0, 0};
    int m_nScreenWidth = 1024, m_nScreenHeight = 768;
    int m_nPointerX = -1, m_nPointerY = -1;
    int m_nPresents = 0;
};

// Records a box the way the headless backend does (also used before any window exists).
int RecordMessageBox(const std::string& textBig5, const std::string& captionBig5);
