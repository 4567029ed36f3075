/*
 * Plays a scripted user into the program and stands in for a display. Script text is parsed into a
 * list of steps, either input events or holds, and each poll walks that list from a saved index
 * until an event is ready or a hold stops it. Steps stay in the list once played, since a repeat
 * step goes back by index. Holds look at the program's settable clock, at real time or at a file,
 * and share one waiting flag that marks whether the current hold has started. Window calls just
 * store or return plain values.
 */
#include "platform/WindowHeadless.h"

#include "platform/Clock.h"
#include "platform/File.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

struct KEY_NAME {
    const char* name;
    int vk;
};
// Names are matched whole and in upper case. Single letters, digits and the F keys are worked out
// in ParseKey instead.
constexpr KEY_NAME kKeyNames[] = {
    {"BACK", VK_BACK},
    {"TAB", VK_TAB},
    {"RETURN", VK_RETURN},
    {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},
    {"LSHIFT", VK_LSHIFT},
    {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL},
    {"RCONTROL", VK_RCONTROL},
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"HOME", VK_HOME},
    {"END", VK_END},
    {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
};

bool ParseKey(const std::string& word, int& vk)
{
    // Upper-case letters and digits have virtual key codes equal to their ASCII codes. This test
    // comes before the number parse, so "9" is the digit key 0x39; code 9 has to be written as
    // 0x9.
    if (word.size() == 1 &&
        ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= '0' && word[0] <= '9'))) {
        vk = word[0];
        return true;
    }
    if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') {
        vk = word[0] - 'a' + 'A';
        return true;
    }
    for (const KEY_NAME& k : kKeyNames)
        if (word == k.name) {
            vk = k.vk;
            return true;
        }
    // F10 gives n = 10 and so VK_F1 + 9. F13 fails the range test, falls through to strtol, which
    // stops at the F, and is refused.
    if (word.size() >= 2 && word[0] == 'F' && word[1] >= '1' && word[1] <= '9') {
        int n = std::atoi(word.c_str() + 1);
        if (n >= 1 && n <= 12) {
            vk = VK_F1 + n - 1;
            return true;
        }
    }
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex and also octal with a leading 0, so 010 is 8. The end check
    // refuses trailing characters, and the range keeps the code within 1 to 255.
    long v = std::strtol(word.c_str(), &end, 0);
    if (end && *end == '\0' && v > 0 && v < 256) {
        vk = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ParseButton(const std::string& word, int& button)
{
    if (word == "left")
        button = 1;
    else if (word == "right")
        button = 2;
    else
        return false;
    return true;
}

// Real time in milliseconds, whatever the program's clock reads.
int64_t RealMilliseconds()
{
    // The steady clock doesn't jump when the system time is set. Its start is arbitrary, so only
    // differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// True when a line of text is line or begins with line and a blank.
bool HoldsLine(const std::string& text, const std::string& line)
{
    // Each match is tested at both ends, and the search goes on one character later if it fails.
    // For "ready" in "already\nready 2", the match at 2 follows an "l" and is passed over; the one
    // at 8 follows a newline and precedes a blank, so it counts.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        const size_t end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') &&
            (end == text.size() || text[end] == '\n' || text[end] == '\r' || text[end] == ' '))
            return true;
    }
    return false;
}

// Real milliseconds between two looks at the file of an "until" step.
constexpr int64_t kFileLookMs = 2;

} // namespace

int RecordMessageBox(const std::string& textBig5, const std::string& captionBig5)
{
    std::fprintf(stderr, "message box: %s: %s\n", Big5ToUtf8(captionBig5).c_str(),
                 Big5ToUtf8(textBig5).c_str());
    // The log is opened and closed for each box, so a test can read the entry as soon as the call
    // returns. Binary append keeps the Big5 bytes as given.
    if (const char* log = std::getenv("TILMORA_MESSAGEBOX_LOG"); log && *log) {
        if (FILE* f = std::fopen(log, "ab")) {
            std::string line = captionBig5 + "\t" + textBig5 + "\n";
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        }
    }
    const char* answer = std::getenv("TILMORA_MESSAGEBOX_ANSWER");
    return answer && std::strcmp(answer, "cancel") == 0 ? IDCANCEL : IDOK;
}

CHeadlessBackend::CHeadlessBackend()
{
    if (const char* path = std::getenv("TILMORA_HEADLESS_SCRIPT"); path && *path) {
        std::string text;
        std::string error;
        if (!ReadWholeFile(path, text)) {
            std::fprintf(stderr, "headless: cannot read the script %s\n", path);
        } else if (!LoadScript(text, &error)) {
            std::fprintf(stderr, "headless: %s: %s\n", path, error.c_str());
        }
        // Set even when the script could not be read or had a bad line, so that an unattended run
        // still gets its quit after whatever steps were loaded.
        m_bQuitAtEnd = true;
    }
}

// Appends to the steps already there. On a bad line the steps from the lines before it stay in the
// list.
bool CHeadlessBackend::LoadScript(const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The cut comes before any command is parsed, so neither a text command nor a file name
        // can contain '#'.
        size_t hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream words(body);
        std::string command;
        if (!(words >> command)) continue;
        InputEvent e;
        bool ok = true;
        std::string a;
        if (command == "move") {
            e.kind = InputKind::Motion;
            ok = static_cast<bool>(words >> e.x >> e.y);
        } else if (command == "down" || command == "up") {
            e.kind = command == "down" ? InputKind::ButtonDown : InputKind::ButtonUp;
            ok = (words >> a) && ParseButton(a, e.button) && (words >> e.x >> e.y);
            // CLICKS is optional; a missing or unreadable count becomes a single click.
            if (ok && !(words >> e.clicks)) e.clicks = 1;
        } else if (command == "key") {
            std::string dir, key, rep;
            ok = static_cast<bool>(words >> dir >> key) && (dir == "down" || dir == "up") &&
                 ParseKey(key, e.vk);
            e.kind = dir == "down" ? InputKind::KeyDown : InputKind::KeyUp;
            e.repeat = (words >> rep) && rep == "repeat";
        } else if (command == "text") {
            e.kind = InputKind::Text;
            size_t at = body.find("text") + 4;
            // Just one blank separates the command from its text. Further blanks belong to the
            // text, so two blanks before "hi" give " hi".
            if (at < body.size() && body[at] == ' ') ++at;
            e.text = body.substr(at);
        } else if (command == "focus") {
            ok = static_cast<bool>(words >> a) && (a == "on" || a == "off");
            e.kind = a == "on" ? InputKind::FocusGained : InputKind::FocusLost;
        } else if (command == "pointer") {
            // Moves the pointer without an event (as over another window): a Motion outside.
            e.kind = InputKind::Motion;
            ok = static_cast<bool>(words >> e.x >> e.y);
            e.clicks = 0; // marks a silent pointer move
        } else if (command == "close") {
            e.kind = InputKind::Close;
        } else if (command == "quit") {
            e.kind = InputKind::Quit;
        } else if (command == "wait" || command == "sleep") {
            long ms = 0;
            ok = static_cast<bool>(words >> ms) && ms > 0;
            if (ok) {
                m_script.push_back(HoldStep(command == "wait" ? HOLD::Clock : HOLD::RealTime,
                                            static_cast<uint32_t>(ms)));
                continue;
            }
        } else if (command == "loop") {
            // No step is stored for a loop; the current size is the index the next stored step
            // will get.
            m_nLoop = m_script.size();
            m_bLoop = true;
            continue;
        } else if (command == "until" || command == "repeat") {
            STEP step = HoldStep(command == "until" ? HOLD::File : HOLD::Repeat, 0);
            std::getline(words >> step.path >> std::ws, step.text);
            // Cutting a comment leaves the blanks before it: "until log ready # go" yields "ready
            // ", which would not match a line that is just "ready".
            while (!step.text.empty() && (step.text.back() == ' ' || step.text.back() == '\t'))
                step.text.pop_back();
            step.nLoop = m_nLoop;
            // A repeat needs an earlier loop, because index 0 alone can't tell "loop at the start"
            // from "no loop". Empty text is refused too.
            ok = !step.path.empty() && !step.text.empty() && (command == "until" || m_bLoop);
            if (ok) {
                m_script.push_back(step);
                continue;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            if (error) *error = "bad line: " + line;
            return false;
        }
        m_script.push_back(EventStep(e));
    }
    return true;
}

bool CHeadlessBackend::Create(const std::string& titleUtf8, bool framed, int clientWidth,
                              int clientHeight)
{
    m_bCreated = true;
    m_bFramed = framed;
    m_title = titleUtf8;
    m_nWidth = clientWidth;
    m_nHeight = clientHeight;
    if (framed) SetFrame(1, 24, 1, 1);
    return true;
}

// Hands out at most one event per call. False means nothing for now: a hold is running, a repeat
// has just gone back, or the steps are used up.
bool CHeadlessBackend::PollInput(InputEvent& event)
{
    while (m_nNext < m_script.size()) {
        STEP& step = m_script[m_nNext];
        // Handled here and not in Holds because it changes the index. A file that can't be read
        // counts as not there yet and starts another round.
        if (step.eHold == HOLD::Repeat) {
            std::string text;
            if (ReadWholeFile(step.path.c_str(), text) && HoldsLine(text, step.text)) {
                ++m_nNext;
                continue;
            }
            // Round again from the next poll on, so that the program runs between rounds.
            m_nNext = step.nLoop;
            return false;
        }
        if (step.eHold != HOLD::None) {
            if (Holds(step)) return false;
            // Cleared so that the next hold, or this one in a later loop round, sets its own
            // deadline instead of using the old one.
            m_bWaiting = false;
            ++m_nNext;
            continue;
        }
        event = step.event;
        ++m_nNext;
        if (event.kind == InputKind::Motion && event.clicks == 0) {
            m_nPointerX = event.x;
            m_nPointerY = event.y;
            continue;
        }
        // The pointer is moved before the event is returned, so GetPointer agrees with the event
        // while the program handles it.
        if (event.kind == InputKind::Motion || event.kind == InputKind::ButtonDown ||
            event.kind == InputKind::ButtonUp) {
            m_nPointerX = event.x;
            m_nPointerY = event.y;
        }
        return true;
    }
    // The flag is cleared first, so the closing quit is reported once and later polls return
    // false.
    if (m_bQuitAtEnd) {
        m_bQuitAtEnd = false;
        event = InputEvent{};
        event.kind = InputKind::Quit;
        return true;
    }
    return false;
}

bool CHeadlessBackend::Holds(const STEP& step)
{
    // True on the first look at a step, which is when its deadline is set; later polls compare
    // against that deadline.
    const bool first = !m_bWaiting;
    m_bWaiting = true;
    switch (step.eHold) {
    case HOLD::Clock: {
        const uint32_t now = ClockMilliseconds();
        if (first) m_dwWaitUntil = now + step.waitMs;
        // The signed difference survives the 32-bit clock wrapping. A wait of 32 from 0xFFFFFFF0
        // ends at 0x10; at 0xFFFFFFF8 the difference is -24, so it still holds.
        return static_cast<int32_t>(now - m_dwWaitUntil) < 0;
    }
    case HOLD::RealTime:
        if (first) m_nRealUntil = RealMilliseconds() + step.waitMs;
        return RealMilliseconds() < m_nRealUntil;
    case HOLD::File: {
        const int64_t now = RealMilliseconds();
        // The first poll looks at once, later ones only when due: after a look at 1000 the next is
        // at 1002 or later. This keeps a fast polling loop from reading the file every time.
        if (!first && now < m_nNextFileLook) return true;
        m_nNextFileLook = now + kFileLookMs;
        std::string text;
        return !ReadWholeFile(step.path.c_str(), text) || !HoldsLine(text, step.text);
    }
    case HOLD::None:
    case HOLD::Repeat:
        break;
    }
    return false;
}

void CHeadlessBackend::SetClientRect(int x, int y, int width, int height)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
}

void CHeadlessBackend::GetClientRect(int& x, int& y, int& width, int& height) const
{
    x = m_nX;
    y = m_nY;
    width = m_nWidth;
    height = m_nHeight;
}

void CHeadlessBackend::GetFrame(int& left, int& top, int& right, int& bottom) const
{
    left = m_frame[0];
    top = m_frame[1];
    right = m_frame[2];
    bottom = m_frame[3];
}

void CHeadlessBackend::GetScreenSize(int& width, int& height) const
{
    width = m_nScreenWidth;
    height = m_nScreenHeight;
}

// Reports -1, -1 until a script step, a pushed event or SetPointer gives a position.
bool CHeadlessBackend::GetPointer(int& x, int& y) const
{
    x = m_nPointerX;
    y = m_nPointerY;
    return true;
}

void CHeadlessBackend::Present(const uint16_t* bits, int width, int height, int pitch)
{
    // Only the number of calls is kept; the pixels are not read.
    ++m_nPresents;
}

int CHeadlessBackend::MessageBox(const std::string& textBig5, const std::string& captionBig5,
                                 uint32_t style)
{
    // The style doesn't affect the answer, which is IDOK or IDCANCEL whatever buttons were asked
    // for.
    return RecordMessageBox(textBig5, captionBig5);
}

// Moving the clock lets a scripted "wait" run out without real delay. A "sleep" step is measured
// in real time and is not shortened by this.
void CHeadlessBackend::Sleep(uint32_t milliseconds) { ClockAdvance(milliseconds); }
