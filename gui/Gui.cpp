/*
 * Carries the shared machinery of a widget toolkit: message delivery, focus and pointer state, a
 * clock with timers, the modal dialog stack, coordinate helpers and text wrapping. A message goes
 * straight to the widget's callback, or to the default procedure when it has none; posted messages
 * wait in a queue until the next dispatch, and timers without a callback feed that same queue.
 * Everything works on one global state that holds plain widget pointers. A widget must therefore
 * be taken out of it with guiForgetObject before its memory goes away, even in the middle of a
 * dispatch or timer walk.
 */
#include "gui/Gui.h"

#include "foundation/Containers.h"
#include "foundation/TextException.h"
#include "gui/Dialog.h"
#include "gui/GImage.h"
#include "gui/GObject.h"
#include "gui/Layer.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The toolkit's library-wide state: one instance, created at load, destroyed with the library.
struct GuiState {
    CList_<GUI_MESSAGE> messages;               // posted, in posting order
    CList_<GUI_MESSAGE>* pDelivering = nullptr; // the batch guiDispatchMessages is delivering
    CDeque_<CGObject*> modal;                   // top is the last element
    CList_<GUI_TIMER> timers;   // in creation order; a null widget marks a killed timer
    int32_t nRunningTimers = 0; // guiRunTimers calls in progress
    int32_t nPointerX = 0;
    int32_t nPointerY = 0;
    int32_t nPreviousPointerX = 0;
    int32_t nPreviousPointerY = 0;
    CGObject* pFocus = nullptr;
    CGObject* pPreviousFocus = nullptr;
    uint32_t dwTick = 0;
    CMJService* pService = nullptr;
    std::vector<CGObject*> ending; // dialogs guiEndDialog is ending, against owner cycles

    // Cleared by the destructor; guiForgetObject returns early when it is false, so that a widget
    // outliving this state does not reach into its containers.
    bool alive = true;
    ~GuiState() { alive = false; }
};

GuiState g_Gui;

// Lets the compiler check the arguments against the format string. GCC does not accept the
// attribute in this position on a definition, hence the separate declaration.
void ReceiverLog(CGObject* pObject, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));
void ReceiverLog(CGObject* pObject, const char* pszFormat, ...)
{
    if (!pObject || !pObject->GetLogSink()) return;
    // Text beyond 4095 characters is cut off. The finished line is passed on through "%s", so a
    // percent sign in it is not read as a format again.
    char line[4096];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(line, sizeof line, pszFormat, args);
    va_end(args);
    pObject->LogPrintf("%s", line);
}

// Call it only when no timer walk is in progress, because erasing the node a walk stands on would
// invalidate its iterator.
void EraseKilledTimers()
{
    g_Gui.timers.remove_if([](const GUI_TIMER& timer) { return timer.pObject == nullptr; });
}

} // namespace

// Delivery -----------------------------------------------------------------------------------

intptr_t guiSendMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
// The guard hands its logger just a format and values, while ReceiverLog also needs the receiver;
// the macro adds it.
#define ZGUI_SEND_LOG(...) ReceiverLog(pObject, __VA_ARGS__)
    ZGUARD_BEGIN
    if (!pObject) return GUI_NOT_HANDLED;
    GUICALLBACK callback = pObject->GetCallback();
    // A callback replaces the default procedure entirely, so it has to call guiDefaultProc itself
    // for what it does not handle, as SpinProc does.
    if (callback) return callback(pObject, nMessage, wParam, lParam);
    return guiDefaultProc(pObject, nMessage, wParam, lParam);
    ZGUARD_END(ZGUI_SEND_LOG, "guiSendMessage(%p, %d, %d, %d)", static_cast<void*>(pObject),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
#undef ZGUI_SEND_LOG
}

// Fallback for messages a widget's own procedure leaves alone. Answers GUI_NOT_HANDLED for unknown
// messages, so a caller can tell them from handled ones that return 0.
intptr_t guiDefaultProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (!pObject) return GUI_NOT_HANDLED;
    switch (nMessage) {
    case GUIM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!text) return 0;
        pObject->SetText(text);
        return 1;
    }
    case GUIM_GETTEXT: {
        // A buffer size below 1 leaves no room even for the terminator: nothing is written.
        char* buffer = reinterpret_cast<char*>(lParam);
        intptr_t size = wParam;
        if (!buffer || size < 1) return 0;
        intptr_t length = pObject->GetTextLength();
        // Strictly less, to leave room for the terminator. With a size of 4, "abc" is copied whole
        // with its terminator, while "abcdef" takes the branch below and becomes "abc"; both
        // return 3, so use GUIM_GETTEXTLENGTH to detect a cut.
        if (length < size) {
            std::memcpy(buffer, pObject->GetText(), static_cast<size_t>(length) + 1);
            return length;
        }
        std::memcpy(buffer, pObject->GetText(), static_cast<size_t>(size - 1));
        buffer[size - 1] = '\0';
        return size - 1;
    }
    case GUIM_GETTEXTLENGTH:
        return pObject->GetTextLength();
    case GUIM_SETFOCUS:
        pObject->OnFocus(reinterpret_cast<CGObject*>(wParam));
        return 0;
    case GUIM_KILLFOCUS:
        pObject->OnKillFocus(reinterpret_cast<CGObject*>(wParam));
        return 0;
    case GUIM_SETFONT:
        pObject->SetFont(reinterpret_cast<tFont>(wParam));
        return 0;
    case GUIM_GETFONT:
        return reinterpret_cast<intptr_t>(pObject->GetFont());
    case GUIM_SHOWWINDOW:
        // Nothing to do here: guiShowWindow makes the change itself after this message returns.
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
}

intptr_t guiPostMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
#define ZGUI_POST_LOG(...) ReceiverLog(pObject, __VA_ARGS__)
    ZGUARD_BEGIN
    // A notification record lives on its sender's stack; it would be gone when delivered.
    assert(nMessage != GUIM_NOTIFY);
    // The message is stamped with the tick and pointer position at posting time. wParam and lParam
    // are kept as plain values, so whatever they point to must live until delivery.
    g_Gui.messages.push_back(GUI_MESSAGE{pObject, nMessage, wParam, lParam, g_Gui.dwTick,
                                         g_Gui.nPointerX, g_Gui.nPointerY});
    return 1;
    ZGUARD_END(ZGUI_POST_LOG, "guiPostMessage(%p, %d, %d, %d)", static_cast<void*>(pObject),
               nMessage, static_cast<int>(wParam), static_cast<int>(lParam))
#undef ZGUI_POST_LOG
}

void guiDispatchMessages()
{
    // The messages queued now are moved into a batch of their own; what is posted during the
    // delivery joins the queue and waits for the next call. Each message leaves the batch before
    // it is delivered, so a receiver destroyed by its own procedure cannot be handed the rest.
    CList_<GUI_MESSAGE> batch;
    // Splicing relinks the list nodes without copying them and leaves the queue empty for new
    // posts.
    batch.splice(batch.end(), g_Gui.messages);
    // A receiver may call this function again; the inner call delivers what has been posted since
    // and then puts the outer batch back.
    CList_<GUI_MESSAGE>* outer = g_Gui.pDelivering;
    g_Gui.pDelivering = &batch;
    try {
        while (!batch.empty()) {
            // Copied out because pop_front destroys the node before the message is sent.
            GUI_MESSAGE message = batch.front();
            batch.pop_front();
            guiSendMessage(message.pObject, message.nMessage, message.wParam, message.lParam);
        }
    } catch (...) {
        // What was not delivered stays queued ahead of the newer messages.
        g_Gui.messages.splice(g_Gui.messages.begin(), batch);
        // Example: A, B and C are queued, A posts D, and B throws. C and D stay queued in that
        // order, while B is not delivered again.
        g_Gui.pDelivering = outer;
        throw;
    }
    g_Gui.pDelivering = outer;
}

int32_t guiGetPostedMessageCount()
{
    // The message being delivered has already left its batch and is not counted: with three
    // queued, the first receiver sees 2, plus whatever it posts.
    size_t count = g_Gui.messages.size() + (g_Gui.pDelivering ? g_Gui.pDelivering->size() : 0);
    return static_cast<int32_t>(count);
}

// Depth first, the parent before its children; the answers are discarded. The child count is read
// anew on each round because a receiver may change the list.
void guiBroadcastMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (!pObject) return;
    guiSendMessage(pObject, nMessage, wParam, lParam);
    for (int32_t i = 0; i < pObject->GetChildCount(); ++i)
        guiBroadcastMessage(pObject->GetChild(i), nMessage, wParam, lParam);
}

// Focus and pointer --------------------------------------------------------------------------

CGObject* guiSetFocus(CGObject* pObject)
{
    CGObject* old = g_Gui.pFocus;
    // The new state is stored before the messages go out, so guiGetFocus inside a handler already
    // returns the new widget. Setting the same widget again sends nothing but makes it the
    // previous focus too.
    g_Gui.pPreviousFocus = old;
    g_Gui.pFocus = pObject;
    if (old && old != pObject)
        guiSendMessage(old, GUIM_KILLFOCUS, reinterpret_cast<intptr_t>(pObject), 0);
    if (pObject && pObject != old)
        guiSendMessage(pObject, GUIM_SETFOCUS, reinterpret_cast<intptr_t>(old), 0);
    return old;
}

CGObject* guiGetFocus() { return g_Gui.pFocus; }
CGObject* guiGetPreviousFocus() { return g_Gui.pPreviousFocus; }

// Each axis keeps its own previous value, taken at its own last call; setting the same X twice
// makes the current and previous X equal.
void guiSetPointerX(int32_t nX)
{
    g_Gui.nPreviousPointerX = g_Gui.nPointerX;
    g_Gui.nPointerX = nX;
}

void guiSetPointerY(int32_t nY)
{
    g_Gui.nPreviousPointerY = g_Gui.nPointerY;
    g_Gui.nPointerY = nY;
}

int32_t guiGetPointerX() { return g_Gui.nPointerX; }
int32_t guiGetPointerY() { return g_Gui.nPointerY; }
int32_t guiGetPreviousPointerX() { return g_Gui.nPreviousPointerX; }
int32_t guiGetPreviousPointerY() { return g_Gui.nPreviousPointerY; }

// Clock and timers ---------------------------------------------------------------------------

void guiAdvanceTick(uint32_t dwElapsed) { g_Gui.dwTick += dwElapsed; }
uint32_t guiGetTickCount() { return g_Gui.dwTick; }

int32_t guiSetTimer(CGObject* pObject, int32_t nID, uint32_t dwInterval, GUICALLBACK pfnCallback)
{
    if (!pObject) return 0;
    // The interval counts from now, so the first firing comes one full interval later. An existing
    // pair of widget and ID is not replaced: a second call adds a second timer, and guiKillTimer
    // removes one per call.
    g_Gui.timers.push_back(GUI_TIMER{pObject, nID, dwInterval, pfnCallback, g_Gui.dwTick});
    return nID;
}

int32_t guiKillTimer(CGObject* pObject, int32_t nID)
{
    if (!pObject) return 0;
    for (auto it = g_Gui.timers.begin(); it != g_Gui.timers.end(); ++it) {
        // Entries already marked have a null widget and so cannot match here.
        if (it->pObject != pObject || it->nID != nID) continue;
        // While the timers run the entry is only marked; the walk erases it afterwards.
        if (g_Gui.nRunningTimers > 0)
            it->pObject = nullptr;
        else
            g_Gui.timers.erase(it);
        return 1;
    }
    return 0;
}

void guiRunTimers()
{
    // Only the timers that exist now are visited; list nodes stay put while callbacks add or
    // mark timers, and marked ones are erased when the outermost walk ends.
    size_t count = g_Gui.timers.size();
    // A counter and not a flag, because a callback may start another walk; marked entries must
    // stay until the outermost one is done.
    ++g_Gui.nRunningTimers;
    try {
        auto it = g_Gui.timers.begin();
        for (size_t i = 0; i < count && it != g_Gui.timers.end(); ++i, ++it) {
            GUI_TIMER& timer = *it;
            if (!timer.pObject) continue;
            uint32_t clock = g_Gui.dwTick;
            // The unsigned difference stays right when the tick wraps: from 0xFFFFFFF0 to 0x10 it
            // is 32. An interval of 0 is due on every walk.
            if (static_cast<uint32_t>(clock - timer.dwLast) < timer.dwInterval) continue;
            // Set before the callback, so a nested walk does not fire the same interval again.
            // Missed intervals are not made up: with an interval of 100 and 350 elapsed, the timer
            // fires once and is next due 100 later.
            timer.dwLast = clock;
            CGObject* object = timer.pObject;
            if (timer.pfnCallback)
                timer.pfnCallback(object, GUIM_TIMER, timer.nID, static_cast<intptr_t>(clock));
            else
                guiPostMessage(object, GUIM_TIMER, timer.nID, static_cast<intptr_t>(clock));
        }
    } catch (...) {
        // The count must drop on this path too, or later kills would go on marking entries that no
        // walk ever erases.
        if (--g_Gui.nRunningTimers == 0) EraseKilledTimers();
        throw;
    }
    if (--g_Gui.nRunningTimers == 0) EraseKilledTimers();
}

int32_t guiGetTimerCount()
{
    // Entries killed during a walk are still in the list, so the size of the list would count too
    // many.
    return static_cast<int32_t>(std::count_if(g_Gui.timers.begin(), g_Gui.timers.end(),
                                              [](const GUI_TIMER& t) { return t.pObject; }));
}

// Show and enable ----------------------------------------------------------------------------

int32_t guiShowWindow(CGObject* pObject, int32_t bState)
{
    if (!pObject) return 0;
    if (pObject->IsVisible() == bState) return 1;
    // Sent while IsVisible still gives the old state, and the answer is ignored, so the procedure
    // cannot veto the change. When the state already matches, no message is sent at all.
    guiSendMessage(pObject, GUIM_SHOWWINDOW, bState, 0);
    return pObject->Show(bState);
}

int32_t guiEnableWindow(CGObject* pObject, int32_t bState)
{
    if (!pObject) return 0;
    if (pObject->IsEnabled() == bState) return 1;
    // Same order as guiShowWindow: the message first, then the state.
    guiSendMessage(pObject, GUIM_ENABLE, bState, 0);
    return pObject->Enable(bState);
}

// Modal dialogs ------------------------------------------------------------------------------

void guiPushModalDialog(CGObject* pDialog)
{
    if (pDialog) g_Gui.modal.push_back(pDialog);
}

CGObject* guiGetTopDialog() { return g_Gui.modal.empty() ? nullptr : g_Gui.modal.back(); }
int32_t guiGetModalDialogCount() { return static_cast<int32_t>(g_Gui.modal.size()); }

// Ends the owned dialogs first, then takes the dialog off the modal stack, tells its widgets,
// moves the focus and hides it. Returns 0 for null, for a dialog that is not visible, and for one
// that is already being ended.
int32_t guiEndDialog(CGObject* pDialog)
{
    if (!pDialog || pDialog->IsVisible() != 1) return 0;
    auto& ending = g_Gui.ending;
    // Stops owner cycles: if A owns B and B owns A, ending A ends B, whose call back to A returns
    // here.
    if (std::find(ending.begin(), ending.end(), pDialog) != ending.end()) return 0;
    ending.push_back(pDialog);
    // Takes the dialog off the list on every way out, exceptions included; an entry left behind
    // would make later calls for that dialog return 0.
    struct Done {
        CGObject* p;
        ~Done()
        {
            auto& e = g_Gui.ending;
            e.erase(std::remove(e.begin(), e.end(), p), e.end());
        }
    } done{pDialog};

    for (int32_t i = 0; i < pDialog->GetOwnedDialogCount(); ++i)
        guiEndDialog(pDialog->GetOwnedDialog(i));
    pDialog->ClearOwnedDialogs();

    CGObject* next = nullptr;
    if (!g_Gui.modal.empty() && g_Gui.modal.back() == pDialog) {
        g_Gui.modal.pop_back();
        // The dialog below becomes the top and gets the focus: with A under B, ending B focuses A.
        // When the stack is empty, next stays null and the focus is cleared.
        if (!g_Gui.modal.empty()) next = g_Gui.modal.back();
    } else {
        // An ended dialog left lower in the stack would later become an invisible top that
        // takes all input.
        auto& modal = g_Gui.modal;
        auto found = std::find(modal.begin(), modal.end(), pDialog);
        if (found != modal.end()) modal.erase(found);
    }
    // Broadcast before hiding, so the receivers still find the dialog visible and its focus in
    // place.
    guiBroadcastMessage(pDialog, GUIM_ENDDIALOG, 0, 0);
    guiSetFocus(next);
    guiShowWindow(pDialog, 0);
    return 1;
}

// Dialog items -------------------------------------------------------------------------------

CGObject* guiGetDlgItem(CGObject* pDialog, int32_t nID)
{
    return pDialog ? pDialog->FindChild(nID) : nullptr;
}

intptr_t guiSendDlgItemMessage(CGObject* pDialog, int32_t nID, int32_t nMessage, intptr_t wParam,
                               intptr_t lParam)
{
    // The two failures differ: a null dialog gives 0, a missing item GUI_NOT_HANDLED.
    if (!pDialog) return 0;
    CGObject* item = pDialog->FindChild(nID);
    if (!item) return GUI_NOT_HANDLED;
    return guiSendMessage(item, nMessage, wParam, lParam);
}

// Coordinates and rectangles -----------------------------------------------------------------

namespace {
// Positions are relative to the parent, so the screen origin is the sum up the parent chain: a
// button at (10, 20) in a dialog at (100, 50) has its origin at (110, 70).
void SumOrigin(CGObject* pObject, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    for (CGObject* p = pObject; p; p = p->GetParent()) {
        x += p->GetX();
        y += p->GetY();
    }
}
} // namespace

int32_t guiScreenToClient(CGObject* pObject, int32_t* pnX, int32_t* pnY)
{
    // Null arguments give 0 and leave both coordinates untouched. For a widget whose origin is
    // (110, 70), the screen point (115, 75) becomes (5, 5).
    if (!pObject || !pnX || !pnY) return 0;
    int32_t x, y;
    SumOrigin(pObject, x, y);
    *pnX -= x;
    *pnY -= y;
    return 1;
}

// The inverse of guiScreenToClient: for the same widget, (5, 5) becomes (115, 75).
int32_t guiClientToScreen(CGObject* pObject, int32_t* pnX, int32_t* pnY)
{
    if (!pObject || !pnX || !pnY) return 0;
    int32_t x, y;
    SumOrigin(pObject, x, y);
    *pnX += x;
    *pnY += y;
    return 1;
}

int32_t guiPtInRect(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t nPX,
                    int32_t nPY)
{
    return CGObject::IsPointInRect(nX, nY, nWidth, nHeight, nPX, nPY);
}

int32_t guiClipRect(int32_t nClipX, int32_t nClipY, int32_t nClipWidth, int32_t nClipHeight,
                    int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t* pnX,
                    int32_t* pnY, int32_t* pnWidth, int32_t* pnHeight)
{
    // 64-bit values keep sums such as x + w from overflowing for rectangles near the 32-bit
    // limits.
    int64_t x = nX, y = nY, w = nWidth, h = nHeight;
    if (x < nClipX) {
        int64_t over = nClipX - x;
        x += over;
        // Taking off no more than the width leaves 0 and not a negative size. Against a clip edge
        // at 0, x -10 with width 30 becomes x 0 with width 20, and x -50 with width 30 becomes
        // width 0.
        w -= std::min(over, w);
    }
    if (y < nClipY) {
        int64_t over = nClipY - y;
        y += over;
        h -= std::min(over, h);
    }
    int64_t right = static_cast<int64_t>(nClipX) + nClipWidth;
    int64_t bottom = static_cast<int64_t>(nClipY) + nClipHeight;
    // Right and bottom edges shorten only the size: in a clip from 0 to 100, x 90 with width 30
    // keeps its x and gets width 10.
    if (x + w > right) w -= std::min(x + w - right, w);
    if (y + h > bottom) h -= std::min(y + h - bottom, h);
    if (pnX) *pnX = static_cast<int32_t>(x);
    if (pnY) *pnY = static_cast<int32_t>(y);
    if (pnWidth) *pnWidth = static_cast<int32_t>(w);
    if (pnHeight) *pnHeight = static_cast<int32_t>(h);
    // The result is 1 even when nothing is left, so callers have to look at the width and height
    // for an empty rectangle.
    return 1;
}

// Text ---------------------------------------------------------------------------------------

int32_t guiWrapText(const char* pszText, tFont pFont, int32_t nMaxWidth, char* pszOut,
                    int32_t nOutSize)
{
    // Breaks between characters, not at spaces, measuring the line again for each one. With
    // characters 10 wide and a limit of 25, "abcd" becomes "ab", a line break and "cd".
    CMJService* service = g_Gui.pService;
    if (!service || !pszText) return 0;

    auto width = [&](const std::string& line, const char* failure) {
        int32_t w = 0, h = 0;
        if (!service->GetTextExtent(pFont, line.c_str(), static_cast<int>(line.size()), &w, &h))
            ThrowText(failure);
        return w;
    };

    std::string joined;
    std::string line;
    size_t length = std::strlen(pszText);
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = static_cast<uint8_t>(pszText[i]);
        // A line break in the text is kept, and measuring starts afresh after it.
        if (byte == '\n') {
            line += '\n';
            joined += line;
            line.clear();
            continue;
        }
        // Two bytes that form one character are measured and added together, so a line break never
        // falls between them; the extra increment skips the second byte.
        if (i + 1 < length &&
            service->IsLocalCharacterPair(byte, static_cast<uint8_t>(pszText[i + 1])) == 1) {
            std::string candidate = line + pszText[i] + pszText[i + 1];
            if (width(candidate, "SeparateText: CMJServie::GetTextExtent of szLine fail #1!") >
                nMaxWidth) {
                // The break goes before the character that did not fit, which then starts the next
                // line. If the line was still empty, this puts out a blank line.
                line += '\n';
                joined += line;
                line.clear();
            }
            line += pszText[i];
            line += pszText[i + 1];
            ++i;
            continue;
        }
        // The last byte is measured without itself, so it may stand past the width.
        std::string candidate = (i + 1 == length) ? line : line + pszText[i];
        if (width(candidate, "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #2!") >
            nMaxWidth) {
            line += '\n';
            joined += line;
            line.clear();
        }
        line += pszText[i];
    }
    joined += line;

    // Without a buffer the result is the size to allocate, terminator included; with one it is the
    // number of bytes copied, terminator excluded. For "ab", a break and "cd" that is 6 against 5.
    if (!pszOut) return static_cast<int32_t>(joined.size()) + 1;
    if (nOutSize < 1) return 0;
    // One byte is reserved for the terminator, so a buffer of 4 takes 3 bytes of text.
    size_t copied = std::min(joined.size(), static_cast<size_t>(nOutSize) - 1);
    std::memcpy(pszOut, joined.data(), copied);
    pszOut[copied] = '\0';
    return static_cast<int32_t>(copied);
}

// Service ------------------------------------------------------------------------------------

CMJService* guiSetService(CMJService* pService)
{
    // Only the pointer is stored, and nothing here deletes the service. The previous one is
    // returned so that a caller can put it back.
    CMJService* previous = g_Gui.pService;
    g_Gui.pService = pService;
    return previous;
}

int32_t guiQueryService(CMJService** ppService)
{
    if (!ppService) return 0;
    *ppService = g_Gui.pService;
    // The result is 1 even when no service is set, so the caller must also test the pointer it
    // receives.
    return 1;
}

int32_t guiGetSystemMetrics(int32_t nIndex)
{
    CMJService* service = g_Gui.pService;
    if (!service) return 0;
    // Index 0 is the width and 1 the height of the service's screen buffer; any other index, or no
    // service, gives 0.
    if (nIndex == 0) return service->GetScreenBufferWidth(service->GetScreenBuffer());
    if (nIndex == 1) return service->GetScreenBufferHeight(service->GetScreenBuffer());
    return 0;
}

// Lifetimes ----------------------------------------------------------------------------------

void guiForgetObject(CGObject* pObject)
{
    // Compares addresses and sends no messages to the widget, so it can be called while the widget
    // is being destroyed.
    if (!pObject || !g_Gui.alive) return;
    if (g_Gui.pFocus == pObject) g_Gui.pFocus = nullptr;
    if (g_Gui.pPreviousFocus == pObject) g_Gui.pPreviousFocus = nullptr;
    auto& modal = g_Gui.modal;
    modal.erase(std::remove(modal.begin(), modal.end(), pObject), modal.end());
    auto mine = [pObject](const GUI_MESSAGE& m) { return m.pObject == pObject; };
    g_Gui.messages.remove_if(mine);
    // The dispatch loop takes the front afresh on each round, so messages may be removed from the
    // running batch here.
    if (g_Gui.pDelivering) g_Gui.pDelivering->remove_if(mine);
    for (auto it = g_Gui.timers.begin(); it != g_Gui.timers.end();) {
        if (it->pObject != pObject) {
            ++it;
        } else if (g_Gui.nRunningTimers > 0) {
            // A timer walk may be standing on this node, so it is only marked; the end of the
            // outermost walk erases it.
            it->pObject = nullptr;
            ++it;
        } else {
            it = g_Gui.timers.erase(it);
        }
    }
    // The layers, dialogs and viewers are told as well, since they are notified separately from
    // the state above.
    LayerForgetObject(pObject);
    CGDialog::ForgetWidget(pObject);
    CGViewer::ForgetWidget(pObject);
}

// Empties the state without sending anything, so the focused widget gets no GUIM_KILLFOCUS. Do not
// call it from a timer callback: it clears the list being walked and sets the walk counter to 0.
void guiResetState()
{
    g_Gui.messages.clear();
    g_Gui.modal.clear();
    g_Gui.timers.clear();
    g_Gui.nRunningTimers = 0;
    g_Gui.nPointerX = g_Gui.nPointerY = 0;
    g_Gui.nPreviousPointerX = g_Gui.nPreviousPointerY = 0;
    g_Gui.pFocus = g_Gui.pPreviousFocus = nullptr;
    g_Gui.dwTick = 0;
    g_Gui.pService = nullptr;
    g_Gui.ending.clear();
    guiSetLayerTable(nullptr);
}
