// The gui message layer: delivery and the default procedure, posting, broadcast, focus, timers
// on the gui clock, show and enable, the modal stack, coordinates, clipping, wrapping and the
// service.
#include "support/GuiTestSupport.h"

#include "foundation/TextException.h"

#include <cstring>
#include <memory>

using namespace guitest;

using GuiMessages = GuiTest;

// Exercises the message layer through plain widgets whose recording callback logs what arrives,
// with a hook that can answer or act during delivery. Sending delivers at once, posting waits for
// the next dispatch, and timers run on a clock that moves only when advanced, so time here is
// exact. Queue, timers, focus, modal stack and service are global state shared by the calls. A
// frame goes clock, dispatch, timers, and the tests depend on that order. The last tests check
// that a destroyed widget disappears from all of this.
TEST_F(GuiMessages, NotHandledIsTheSigned32BitSentinelWidened)
{
    EXPECT_EQ(GUI_NOT_HANDLED, static_cast<intptr_t>(INT32_MIN));
    // Code that narrows the answer to 32 bits can still compare it with the narrowed sentinel.
    EXPECT_EQ(static_cast<int32_t>(GUI_NOT_HANDLED), static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(guiSendMessage(nullptr, GUIM_SETTEXT, 0, 0), GUI_NOT_HANDLED);
    // Packed 32-bit values come out as they would on 32 bits.
    EXPECT_EQ(GUI_MAKECOMMAND(2510, GUIN_CLICKED), (100 << 16) | 2510);
    // A code of 0x8000 or more sets bit 31, so the packed value is negative and its upper half is
    // filled with ones.
    EXPECT_EQ(GUI_MAKECOMMAND(1, 0x8000), static_cast<intptr_t>(static_cast<int32_t>(0x80000001u)));
    EXPECT_EQ(GUI_COMMAND_CODE(GUI_MAKECOMMAND(7, 300)), 300);
    EXPECT_EQ(GUI_COMMAND_ID(GUI_MAKECOMMAND(7, 300)), 7);
    intptr_t point = GUI_MAKEPOINT(-1, 600);
    // The sign of a coordinate is lost in packing: -1 comes back as 65,535.
    EXPECT_EQ(GUI_POINT_X(point), 0xFFFF); // unsigned halves
    EXPECT_EQ(GUI_POINT_Y(point), 600);
}

TEST_F(GuiMessages, DefaultProcedureAnswersTheBaseMessages)
{
    CGObject w;
    int fontCell = 0;
    // Only a distinct pointer value, to be stored and compared.
    tFont font = reinterpret_cast<tFont>(&fontCell);
    EXPECT_EQ(guiSendMessage(&w, GUIM_SETTEXT, 0, 0), 0); // null text
    EXPECT_EQ(guiSendMessage(&w, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("Ready")), 1);
    EXPECT_STREQ(w.GetText(), "Ready");
    EXPECT_EQ(guiSendMessage(&w, GUIM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(guiSendMessage(&w, GUIM_SETFONT, reinterpret_cast<intptr_t>(font), 0), 0);
    EXPECT_EQ(guiSendMessage(&w, GUIM_GETFONT, 0, 0), reinterpret_cast<intptr_t>(font));
    EXPECT_EQ(guiSendMessage(&w, GUIM_SHOWWINDOW, 1, 0), 0);
    // The base procedure leaves these to others. The sentinel keeps "nobody answered" apart from a
    // true answer of 0, such as the one GUIM_SHOWWINDOW gives just above.
    for (int32_t m : std::initializer_list<int32_t>{GUIM_COMMAND, GUIM_LBUTTONDOWN, GUIM_ENDDIALOG,
                                                    GUIM_KEYDOWN, GUIM_NOTIFY, GUIM_ENABLE,
                                                    GUIM_TIMER, GUIM_GETSTATE, 1026})
        EXPECT_EQ(guiSendMessage(&w, m, 0, 0), GUI_NOT_HANDLED) << m;
}

TEST_F(GuiMessages, FocusMessagesReachTheFocusSlots)
{
    Probe w, other;
    // wParam carries the other widget of the change: the one losing the focus here, the one
    // gaining it in the next call. The Probe notes a gain as +1 and a loss as -1.
    guiSendMessage(&w, GUIM_SETFOCUS, reinterpret_cast<intptr_t>(&other), 0);
    guiSendMessage(&w, GUIM_KILLFOCUS, reinterpret_cast<intptr_t>(&other), 0);
    ASSERT_EQ(w.focusEvents.size(), 2u);
    EXPECT_EQ(w.focusEvents[0], std::make_pair(+1, static_cast<CGObject*>(&other)));
    EXPECT_EQ(w.focusEvents[1], std::make_pair(-1, static_cast<CGObject*>(&other)));
}

TEST_F(GuiMessages, CopyCaptionTruncatesToTheBufferAndAlwaysTerminates)
{
    struct Case {
        const char* caption;
        // The size includes the terminator, so 6 leaves room for five characters; the result
        // counts the characters without the terminator.
        int size;
        int result;
        const char* copied;
    } cases[] = {
        {"ABCDEFGH", 6, 5, "ABCDE"}, {"ABC", 6, 3, "ABC"}, {"ABCDE", 6, 5, "ABCDE"},
        {"ABCDEF", 6, 5, "ABCDE"},   {"ABC", 1, 0, ""},    {"", 4, 0, ""},
    };
    for (const Case& c : cases) {
        CGObject w;
        w.SetText(c.caption);
        // Two bytes more than the largest size in the table, so the byte just past the allowed
        // part can be read back.
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(guiSendMessage(&w, GUIM_GETTEXT, c.size, reinterpret_cast<intptr_t>(buffer)),
                  c.result)
            << c.caption << "/" << c.size;
        EXPECT_STREQ(buffer, c.copied);
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }
}

TEST_F(GuiMessages, CopyCaptionWithoutRoomWritesNothing)
{
    CGObject w;
    w.SetText("ABC");
    char buffer[4] = {'#', '#', '#', '#'};
    // The pointer starts one byte in, so a write before or after the position shows up in the
    // final comparison.
    EXPECT_EQ(guiSendMessage(&w, GUIM_GETTEXT, 0, reinterpret_cast<intptr_t>(buffer + 1)), 0);
    EXPECT_EQ(guiSendMessage(&w, GUIM_GETTEXT, -3, reinterpret_cast<intptr_t>(buffer + 1)), 0);
    EXPECT_EQ(guiSendMessage(&w, GUIM_GETTEXT, 4, 0), 0);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST_F(GuiMessages, CallbackComesFirstAndParametersKeepTheirFullWidth)
{
    CGObject w;
    Record(w);
    // A stack address serves as a value that doesn't fit in 32 bits; the assertion below makes
    // sure of it, since a small value would pass even if it were cut.
    int onStack = 0;
    auto big = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&onStack));
    ASSERT_NE(static_cast<intptr_t>(static_cast<int32_t>(big)), big) << "test needs a high address";
    // Returning wParam tests the width of the answer together with that of the parameter.
    Recorder::hook = [](CGObject*, int32_t, intptr_t w, intptr_t) { return w; };
    EXPECT_EQ(guiSendMessage(&w, 1026, big, ~big), big);
    ASSERT_EQ(Recorder::log.size(), 1u);
    EXPECT_EQ(Recorder::log[0].lParam, ~big);

    // A notification record reaches the receiver intact, with its pointer-sized values.
    GUI_NOTIFY notify{&w, 4, GUIN_SPIN_STEP, big, -1};
    GUI_NOTIFY seen{};
    Recorder::hook = [&seen](CGObject*, int32_t m, intptr_t, intptr_t l) -> intptr_t {
        // Copied during the call, as the pointer in lParam leads to the sender's own record.
        if (m == GUIM_NOTIFY) seen = *reinterpret_cast<GUI_NOTIFY*>(l);
        return 1;
    };
    EXPECT_EQ(guiSendMessage(&w, GUIM_NOTIFY, 4, reinterpret_cast<intptr_t>(&notify)), 1);
    EXPECT_EQ(seen.pObject, &w);
    EXPECT_EQ(seen.nCode, GUIN_SPIN_STEP);
    EXPECT_EQ(seen.nValue, big);
    EXPECT_EQ(seen.nValue2, -1);

    // And so does a posted message.
    Recorder::Clear();
    guiPostMessage(&w, 1026, big, big + 1);
    guiDispatchMessages();
    ASSERT_EQ(Recorder::log.size(), 1u);
    // The queue has to store both parameters at pointer width, as a direct send does.
    EXPECT_EQ(Recorder::log[0].wParam, big);
    EXPECT_EQ(Recorder::log[0].lParam, big + 1);
}

TEST_F(GuiMessages, AFailingProcedureIsLoggedThroughTheReceiverAndThrownOn)
{
    CGObject w;
    w.SetLogSink(&sinkLog);
    // Message 1 throws the text exception and any other an int, one for each of the two ways a
    // failure is logged.
    w.SetCallback([](CGObject*, int32_t m, intptr_t, intptr_t) -> intptr_t {
        if (m == 1) ThrowText("bad");
        throw 5;
    });
    // The exception leaves with its own type after logging, so callers can still tell the two
    // apart.
    EXPECT_THROW(guiSendMessage(&w, 1, 2, 3), CTextException);
    EXPECT_THROW(guiSendMessage(&w, 4, -1, 0), int);
    // The receiver is printed as a pointer and the parameters in decimal, -1 included. The text is
    // compared letter for letter.
    char expected[2][128];
    snprintf(expected[0], 128, "guiSendMessage(%p, 1, 2, 3) catch exception!",
             static_cast<void*>(&w));
    snprintf(expected[1], 128, "guiSendMessage(%p, 4, -1, 0) catch unknow exception!",
             static_cast<void*>(&w));
    ASSERT_EQ(sinkLog.lines.size(), 2u);
    EXPECT_EQ(sinkLog.lines[0], expected[0]);
    EXPECT_EQ(sinkLog.lines[1], expected[1]);
}

TEST_F(GuiMessages, PostedMessagesArriveInOrderAtTheNextDispatchOnly)
{
    CGObject a, b;
    Record(a);
    Record(b);
    guiPostMessage(&a, 1001, 0, 0);
    guiPostMessage(&b, 1002, 0, 0);
    guiPostMessage(&a, 1003, 0, 0);
    EXPECT_EQ(guiGetPostedMessageCount(), 3);
    EXPECT_TRUE(Recorder::log.empty()) << "posting delivers nothing";
    // A message posted while the queue is delivered waits for the next frame.
    Recorder::hook = [&b](CGObject* p, int32_t m, intptr_t, intptr_t) -> intptr_t {
        // Posted from inside a delivery. It must not join the batch being delivered, or a widget
        // that posts to itself each time would keep the dispatch from ending.
        if (m == 1002) guiPostMessage(&b, 1004, 0, 0);
        return 0;
    };
    guiDispatchMessages();
    ASSERT_EQ(Recorder::log.size(), 3u);
    EXPECT_EQ(Recorder::log[0].message, 1001);
    EXPECT_EQ(Recorder::log[1].message, 1002);
    EXPECT_EQ(Recorder::log[2].message, 1003);
    // The three delivered messages are gone and only the new one is left for the next call.
    EXPECT_EQ(guiGetPostedMessageCount(), 1);
    guiDispatchMessages();
    ASSERT_EQ(Recorder::log.size(), 4u);
    EXPECT_EQ(Recorder::log[3].object, &b);
    EXPECT_EQ(Recorder::log[3].message, 1004);
    EXPECT_EQ(guiGetPostedMessageCount(), 0);
}

TEST_F(GuiMessages, BroadcastGoesDepthFirstParentBeforeChildren)
{
    CGObject root, a, b, a1, late;
    for (CGObject* w : {&root, &a, &b, &a1, &late}) Record(*w);
    root.AddChild(&a);
    root.AddChild(&b);
    a.AddChild(&a1);
    // The child list is read after the parent's own delivery: a child added then is reached.
    Recorder::hook = [&](CGObject* p, int32_t, intptr_t, intptr_t) -> intptr_t {
        // Runs while b handles its own message, before its children are visited. A child list
        // copied at the start of the broadcast would miss the new widget.
        if (p == &b && b.GetChildCount() == 0) b.AddChild(&late);
        return 0;
    };
    guiBroadcastMessage(&root, GUIM_ENDDIALOG, 0, 0);
    std::vector<CGObject*> order;
    for (const Received& r : Recorder::log) order.push_back(r.object);
    // The whole branch of a, with a1, comes before its sibling b.
    EXPECT_EQ(order, (std::vector<CGObject*>{&root, &a, &a1, &b, &late}));
    // A null root is accepted and does nothing.
    guiBroadcastMessage(nullptr, GUIM_ENDDIALOG, 0, 0);
}

TEST_F(GuiMessages, FocusMovesWithKillBeforeSetAndNothingForTheSameHolder)
{
    CGObject a, b;
    Record(a);
    Record(b);
    std::vector<CGObject*> focusSeen;
    Recorder::hook = [&](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t {
        // Notes who holds the focus at the time of each message, to show when the new holder is
        // stored.
        focusSeen.push_back(guiGetFocus());
        return 0;
    };
    // Returns the holder before the change, here nobody.
    EXPECT_EQ(guiSetFocus(&a), nullptr);
    EXPECT_EQ(guiSetFocus(&b), &a);
    EXPECT_EQ(guiGetPreviousFocus(), &a);
    // One message for the first change, as no widget had the focus to lose, and two for the
    // second.
    ASSERT_EQ(Recorder::log.size(), 3u);
    EXPECT_EQ(Recorder::log[0].object, &a);
    EXPECT_EQ(Recorder::log[0].message, GUIM_SETFOCUS);
    EXPECT_EQ(Recorder::log[0].wParam, 0);
    EXPECT_EQ(Recorder::log[1].object, &a);
    EXPECT_EQ(Recorder::log[1].message, GUIM_KILLFOCUS);
    EXPECT_EQ(Recorder::log[1].wParam, reinterpret_cast<intptr_t>(&b));
    EXPECT_EQ(Recorder::log[2].object, &b);
    EXPECT_EQ(Recorder::log[2].message, GUIM_SETFOCUS);
    EXPECT_EQ(Recorder::log[2].wParam, reinterpret_cast<intptr_t>(&a));
    // The middle entry is the loss message to a: the focus is already b by then, so a handler that
    // asks sees the new holder.
    EXPECT_EQ(focusSeen, (std::vector<CGObject*>{&a, &b, &b})) << "stored before any message";

    Recorder::log.clear();
    EXPECT_EQ(guiSetFocus(&b), &b);
    EXPECT_TRUE(Recorder::log.empty());
    // Clearing the focus sends only the loss, since there is no widget to gain it.
    EXPECT_EQ(guiSetFocus(nullptr), &b);
    ASSERT_EQ(Recorder::log.size(), 1u);
    EXPECT_EQ(Recorder::log[0].message, GUIM_KILLFOCUS);
    EXPECT_EQ(guiGetFocus(), nullptr);
}

TEST_F(GuiMessages, PointerKeepsThePreviousPositionPerAxis)
{
    guiSetPointerX(10);
    guiSetPointerY(20);
    guiSetPointerX(30);
    EXPECT_EQ(guiGetPointerX(), 30);
    EXPECT_EQ(guiGetPreviousPointerX(), 10);
    EXPECT_EQ(guiGetPointerY(), 20);
    // y was set once, so its previous value is still the starting 0; setting x didn't shift it.
    EXPECT_EQ(guiGetPreviousPointerY(), 0);
}

// Timers -------------------------------------------------------------------------------------

namespace {
// Lives across tests and cases, so each of them clears it before it counts firings.
std::vector<std::pair<int32_t, uint32_t>> g_fired; // (ID, clock)
intptr_t TimerProc(CGObject*, int32_t m, intptr_t id, intptr_t clock)
{
    EXPECT_EQ(m, GUIM_TIMER);
    g_fired.push_back({static_cast<int32_t>(id), static_cast<uint32_t>(clock)});
    return 0;
}
} // namespace

using GuiTimers = GuiTest;

TEST_F(GuiTimers, FireOnTheGuiClockAtMostOncePerRun)
{
    // A timer that is late fires once and counts again from the firing: set at 0 with 100 ms and
    // run at 350, it is not due at 360 but at 450, with no catching up for 200 and 300. In the
    // wrapping case 0xFFFFFFC0 + 100 gives 0x24, and the elapsed time must still come out as 100.
    struct Case {
        const char* name;
        uint32_t start; // clock when the timer is set
        uint32_t interval;
        std::vector<uint32_t> steps;   // elapsed ms before each run
        std::vector<uint32_t> firedAt; // clocks of the firings
    } cases[] = {
        {"exact interval", 0, 100, {50, 50, 50, 50}, {100, 200}},
        {"late fires once and restarts", 0, 100, {350, 10, 90}, {350, 450}},
        {"interval zero fires every run", 0, 0, {0, 0, 5}, {0, 0, 5}},
        {"clock wrapping past 2^32", 0xFFFFFFC0u, 100, {50, 50, 50}, {0x24u}},
        {"not before the interval", 0, 100, {99}, {}},
    };
    for (const Case& c : cases) {
        // Brings the clock back to 0, so the first advance sets exactly the start value of the
        // case.
        guiResetState();
        g_fired.clear();
        CGObject owner;
        guiAdvanceTick(c.start);
        // Success returns the timer's ID; the null owner in a later test gets 0.
        EXPECT_EQ(guiSetTimer(&owner, 7, c.interval, &TimerProc), 7);
        for (uint32_t step : c.steps) {
            guiAdvanceTick(step);
            // Runs once after each step, which is why a long step can produce no more than one
            // firing.
            guiRunTimers();
        }
        std::vector<uint32_t> firedAt;
        for (auto& f : g_fired) firedAt.push_back(f.second);
        EXPECT_EQ(firedAt, c.firedAt) << c.name;
    }
}

TEST_F(GuiTimers, WithoutCallbackTheTimerMessageIsPostedAndArrivesAtTheNextDispatch)
{
    CGObject owner;
    Record(owner);
    guiSetTimer(&owner, 3, 20, nullptr);
    // One frame: clock, dispatch, then timers.
    auto frame = [](uint32_t ms) {
        // Dispatch comes before the timers, so a message posted by a timer waits one full frame.
        guiAdvanceTick(ms);
        guiDispatchMessages();
        guiRunTimers();
    };
    frame(20);
    EXPECT_TRUE(Recorder::log.empty()) << "posted by the timer, not yet delivered";
    EXPECT_EQ(guiGetPostedMessageCount(), 1);
    frame(5);
    ASSERT_EQ(Recorder::log.size(), 1u);
    EXPECT_EQ(Recorder::log[0].message, GUIM_TIMER);
    EXPECT_EQ(Recorder::log[0].wParam, 3);
    // The message arrives at clock 25 but carries 20; a handler that needs the present time has to
    // ask for it.
    EXPECT_EQ(Recorder::log[0].lParam, 20) << "the clock at firing";
}

TEST_F(GuiTimers, KillRemovesTheFirstMatchOnlyAndRefusesNull)
{
    CGObject a, b;
    EXPECT_EQ(guiSetTimer(nullptr, 1, 10, &TimerProc), 0);
    guiSetTimer(&a, 1, 10, &TimerProc);
    // The same owner and ID don't replace the first timer; both stay in the list.
    guiSetTimer(&a, 1, 30, &TimerProc);
    guiSetTimer(&b, 1, 10, &TimerProc);
    EXPECT_EQ(guiGetTimerCount(), 3);
    EXPECT_EQ(guiKillTimer(&a, 2), 0);
    // Takes the 10 ms entry, set first, and leaves the 30 ms one under the same ID.
    EXPECT_EQ(guiKillTimer(&a, 1), 1);
    g_fired.clear();
    guiAdvanceTick(10);
    guiRunTimers();
    EXPECT_EQ(g_fired.size(), 1u) << "a's 30 ms twin and b's timer remain; only b's is due";
    // The second call with the same ID reaches the 30 ms entry, and the third finds nothing.
    EXPECT_EQ(guiKillTimer(&a, 1), 1);
    EXPECT_EQ(guiKillTimer(&a, 1), 0);
    EXPECT_EQ(guiGetTimerCount(), 1);
}

TEST_F(GuiTimers, CallbacksMayKillAndSetTimersWhileTheyRun)
{
    // The lambda below has no captures, so it reaches the two widgets through statics.
    static CGObject* s_owner;
    static CGObject* s_other;
    CGObject owner, other;
    s_owner = &owner;
    s_other = &other;
    g_fired.clear();
    // The first timer kills the second and sets a new one with interval 0.
    guiSetTimer(&owner, 1, 10, [](CGObject* p, int32_t m, intptr_t id, intptr_t clock) -> intptr_t {
        TimerProc(p, m, id, clock);
        // The second timer is due in this same run but hasn't been reached yet, so the run has to
        // notice that it is gone.
        guiKillTimer(s_other, 2);
        // With interval 0 it is due at once, yet it must wait for the next run. Otherwise a
        // callback that sets such timers could keep one run going without end.
        guiSetTimer(s_owner, 3, 0, &TimerProc);
        // Removes the entry whose callback is still running, so the run can't rely on that entry
        // afterwards.
        guiKillTimer(s_owner, 1); // itself
        return 0;
    });
    guiSetTimer(&other, 2, 10, &TimerProc);
    guiAdvanceTick(10);
    guiRunTimers();
    ASSERT_EQ(g_fired.size(), 1u) << "the killed timer does not fire, the new one waits";
    EXPECT_EQ(g_fired[0].first, 1);
    // Timers 1 and 2 are gone and only the new one is left.
    EXPECT_EQ(guiGetTimerCount(), 1);
    guiRunTimers();
    ASSERT_EQ(g_fired.size(), 2u);
    EXPECT_EQ(g_fired[1].first, 3);
}

// Show, enable and the modal stack ------------------------------------------------------------

using GuiWindows = GuiTest;

TEST_F(GuiWindows, ShowAndEnableNotifyBeforeTheChangeOnlyWhenItChanges)
{
    // Both calls follow one pattern, so the table holds the setter, the getter, the notice and the
    // flag a new widget starts with: hidden, but enabled.
    struct Case {
        int32_t (*call)(CGObject*, int32_t);
        int32_t (CGObject::*read)() const;
        int32_t message;
        int32_t initial;
    } cases[] = {
        {&guiShowWindow, &CGObject::IsVisible, GUIM_SHOWWINDOW, 0},
        {&guiEnableWindow, &CGObject::IsEnabled, GUIM_ENABLE, 1},
    };
    for (const Case& c : cases) {
        Recorder::Clear();
        CGObject w;
        Record(w);
        // Neither flag value, so the check below also fails if the hook never ran.
        int32_t seenDuring = -1;
        Recorder::hook = [&](CGObject* p, int32_t, intptr_t, intptr_t) -> intptr_t {
            seenDuring = (p->*c.read)();
            return 0;
        };
        EXPECT_EQ(c.call(nullptr, 1), 0);
        // An unchanged flag returns 1 whatever its value, even for hiding a hidden widget. Only a
        // real change returns the old flag, so the result can't be read as the previous state
        // without knowing that something changed.
        EXPECT_EQ(c.call(&w, c.initial), 1);
        EXPECT_TRUE(Recorder::log.empty());
        EXPECT_EQ(c.call(&w, !c.initial), c.initial) << "the previous flag";
        ASSERT_EQ(Recorder::log.size(), 1u);
        EXPECT_EQ(Recorder::log[0].message, c.message);
        EXPECT_EQ(Recorder::log[0].wParam, !c.initial);
        EXPECT_EQ(seenDuring, c.initial) << "sent before the change";
        EXPECT_EQ((w.*c.read)(), !c.initial);
    }
}

// Two shown dialogs, upper with one child, all recording their messages. They must be shown,
// because ending a hidden dialog returns 0 and does nothing more.
class GuiModal : public GuiTest {
protected:
    CGObject lower, upper, item;
    void SetUp() override
    {
        GuiTest::SetUp();
        for (CGObject* w : {&lower, &upper, &item}) Record(*w);
        lower.Show(1);
        upper.Show(1);
        upper.AddChild(&item);
    }
};

TEST_F(GuiModal, EndingTheTopHandsTheFocusToTheDialogBelow)
{
    guiPushModalDialog(&lower);
    guiPushModalDialog(&upper);
    // Ignored, which the count of 2 below confirms.
    guiPushModalDialog(nullptr);
    EXPECT_EQ(guiGetModalDialogCount(), 2);
    EXPECT_EQ(guiGetTopDialog(), &upper);
    guiSetFocus(&upper);
    // Drops the messages of the focus change, so the log holds only what ending the dialog sends.
    Recorder::log.clear();
    EXPECT_EQ(guiEndDialog(&upper), 1);
    EXPECT_EQ(guiGetTopDialog(), &lower);
    // The next dialog down gets the focus by itself, without the caller asking for it.
    EXPECT_EQ(guiGetFocus(), &lower);
    EXPECT_EQ(upper.IsVisible(), 0);
    // 8 to the tree, then the focus change, then the hide notice.
    EXPECT_EQ(Recorder::Messages(&upper),
              (std::vector<int32_t>{GUIM_ENDDIALOG, GUIM_KILLFOCUS, GUIM_SHOWWINDOW}));
    // The end message goes through the dialog's whole tree, while the hide notice goes to the
    // dialog alone.
    EXPECT_EQ(Recorder::Messages(&item), (std::vector<int32_t>{GUIM_ENDDIALOG}));
    EXPECT_EQ(Recorder::Messages(&lower), (std::vector<int32_t>{GUIM_SETFOCUS}));
    EXPECT_EQ(guiEndDialog(&upper), 0) << "already hidden";
    EXPECT_EQ(guiEndDialog(nullptr), 0);
    EXPECT_EQ(guiEndDialog(&lower), 1);
    EXPECT_EQ(guiGetTopDialog(), nullptr);
    // With no dialog left to take it, the focus ends up null.
    EXPECT_EQ(guiGetFocus(), nullptr);
}

TEST_F(GuiModal, EndingADialogBelowTheTopClearsTheFocusAndTakesItOutOfTheStack)
{
    guiPushModalDialog(&lower);
    guiPushModalDialog(&upper);
    guiSetFocus(&upper);
    EXPECT_EQ(guiEndDialog(&lower), 1);
    // The focus was on upper, which is still open, and is cleared all the same. After ending a
    // dialog below the top, a caller that wants it there has to set it again.
    EXPECT_EQ(guiGetFocus(), nullptr);
    EXPECT_EQ(guiGetTopDialog(), &upper);
    EXPECT_EQ(guiGetModalDialogCount(), 1);
    // Ending the top later leaves no hidden dialog on the stack to take the input.
    EXPECT_EQ(guiEndDialog(&upper), 1);
    EXPECT_EQ(guiGetTopDialog(), nullptr);
    EXPECT_EQ(guiGetFocus(), nullptr);
}

TEST_F(GuiModal, OwnedDialogsEndFirstAndTheListIsCleared)
{
    CGObject owned, ownedOfOwned, hidden;
    for (CGObject* w : {&owned, &ownedOfOwned, &hidden}) Record(*w);
    owned.Show(1);
    ownedOfOwned.Show(1);
    // Owned but never shown, so it is passed over and is missing from the order checked below.
    lower.AddOwnedDialog(&hidden);
    lower.AddOwnedDialog(&owned);
    owned.AddOwnedDialog(&ownedOfOwned);
    ownedOfOwned.AddOwnedDialog(&lower); // a cycle does not recurse forever
    guiPushModalDialog(&lower);
    guiPushModalDialog(&owned);
    guiPushModalDialog(&ownedOfOwned);
    Recorder::log.clear();
    EXPECT_EQ(guiEndDialog(&lower), 1);
    std::vector<CGObject*> endOrder;
    for (const Received& r : Recorder::log)
        if (r.message == GUIM_ENDDIALOG) endOrder.push_back(r.object);
    // The deepest owned dialog ends first and the one named in the call last, each exactly once
    // despite the cycle.
    EXPECT_EQ(endOrder, (std::vector<CGObject*>{&ownedOfOwned, &owned, &lower}));
    EXPECT_EQ(lower.GetOwnedDialogCount(), 0);
    EXPECT_EQ(owned.GetOwnedDialogCount(), 0);
    // One call takes all three off the stack.
    EXPECT_EQ(guiGetModalDialogCount(), 0);
    for (CGObject* w : {&owned, &ownedOfOwned, &lower}) EXPECT_EQ(w->IsVisible(), 0);
}

TEST_F(GuiModal, DialogItemMessagesGoToTheChildWithTheId)
{
    item.SetID(4);
    Recorder::hook = [](CGObject*, int32_t m, intptr_t, intptr_t) -> intptr_t {
        return m == 200 ? 1 : 0;
    };
    // A null dialog gives 0, an ID that no child has gives the sentinel, so the two failures can
    // be told apart.
    EXPECT_EQ(guiSendDlgItemMessage(nullptr, 4, 200, 0, 0), 0);
    EXPECT_EQ(guiSendDlgItemMessage(&upper, 5, 200, 0, 0), GUI_NOT_HANDLED);
    EXPECT_EQ(guiSendDlgItemMessage(&upper, 4, 200, 0, 0), 1);
    EXPECT_EQ(Recorder::log.back().object, &item);
}

// Coordinates, clipping and wrapping ----------------------------------------------------------

using GuiGeometry = GuiTest;

TEST_F(GuiGeometry, ScreenAndClientConvertThroughEveryAncestor)
{
    CGObject root, dialog, button;
    root.SetPosition(5, 6, 0);
    dialog.SetPosition(100, 200, 0);
    button.SetPosition(10, 20, 0);
    root.AddChild(&dialog);
    dialog.AddChild(&button);
    int32_t x = 150, y = 250;
    EXPECT_EQ(guiScreenToClient(&button, &x, &y), 1);
    // All positions on the way up are taken off: 150 - 5 - 100 - 10 = 35, and 250 - 6 - 200 - 20 =
    // 24. The result replaces the input, so converting back has to give the starting values.
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(guiClientToScreen(&button, &x, &y), 1);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 250);
    EXPECT_EQ(guiScreenToClient(nullptr, &x, &y), 0);
    // Both coordinates are required; one missing pointer is enough for a 0.
    EXPECT_EQ(guiClientToScreen(&button, nullptr, &y), 0);
}

TEST_F(GuiGeometry, ClipRectTrimsEachEdgeByNoMoreThanTheSize)
{
    struct Case {
        // In order: the clip area, the rectangle, the expected result. The first case spans x 10
        // to 60 against an edge at 20, so x moves to 20 and the width falls by 10 to 40. Wholly to
        // the left, the overhang is 100 but only the width of 40 can be cut, which leaves 0 and
        // never a negative size.
        int cx, cy, cw, ch, x, y, w, h, ox, oy, ow, oh;
    } cases[] = {
        {20, 0, 100, 100, 10, 0, 50, 10, 20, 0, 40, 10}, // left overhang
        {0, 0, 30, 100, 10, 0, 50, 10, 10, 0, 20, 10},   // right overhang
        {0, 20, 100, 30, 0, 10, 5, 50, 0, 20, 5, 30},    // top and bottom
        {100, 0, 50, 50, 0, 0, 40, 10, 100, 0, 0, 10},   // wholly left: width 0
        {0, 0, 50, 50, 70, 0, 20, 10, 70, 0, 0, 10},     // wholly right: width 0
        {0, 0, 50, 50, 10, 10, 20, 20, 10, 10, 20, 20},  // inside: unchanged
    };
    for (const Case& c : cases) {
        // The -9 shows that each output is written, even where it equals the input.
        int32_t x = -9, y = -9, w = -9, h = -9;
        EXPECT_EQ(guiClipRect(c.cx, c.cy, c.cw, c.ch, c.x, c.y, c.w, c.h, &x, &y, &w, &h), 1);
        EXPECT_EQ(std::vector<int32_t>({x, y, w, h}),
                  std::vector<int32_t>({c.ox, c.oy, c.ow, c.oh}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    int32_t w = 0;
    // Each output is optional, and those that are given are still filled.
    EXPECT_EQ(guiClipRect(20, 0, 100, 100, 10, 0, 50, 10, nullptr, nullptr, &w, nullptr), 1);
    EXPECT_EQ(w, 40);
}

using GuiWrap = GuiTest;

TEST_F(GuiWrap, BreaksLinesAtTheWidthKeepingDoubleByteCharactersWhole)
{
    struct Case {
        const char* name;
        // The test service measures 8 pixels a byte, so 32 holds four bytes. Five bytes still stay
        // on one line when the fifth is the last, as it is measured without itself. A double-byte
        // pair moves as a whole: at width 24, "ab" is 16 and the pair would make 32, so the break
        // comes before its first byte.
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"fits", "abcd", 32, "abcd"},
        {"breaks before the byte that overflows", "abcdef", 32, "abcd\nef"},
        {"the last byte is measured without itself", "abcde", 32, "abcde"},
        {"newlines are kept", "ab\ncd", 32, "ab\ncd"},
        {"pair kept whole",
         "ab\xA4\xA4"
         "c",
         24,
         "ab\n\xA4\xA4"
         "c"},
        {"pair at the limit fits", "ab\xA4\xA4", 32, "ab\xA4\xA4"},
        {"lead byte at the end is a single byte", "abc\xA4", 24, "abc\xA4"},
        {"empty", "", 10, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        int32_t n = guiWrapText(c.text, nullptr, c.width, out, sizeof out);
        EXPECT_STREQ(out, c.wrapped) << c.name;
        EXPECT_EQ(n, static_cast<int32_t>(std::strlen(c.wrapped))) << c.name;
        // With no output the call returns the size needed, terminator included: one more than the
        // length it returns when it writes.
        EXPECT_EQ(guiWrapText(c.text, nullptr, c.width, nullptr, 0),
                  static_cast<int32_t>(std::strlen(c.wrapped)) + 1)
            << c.name;
    }
}

TEST_F(GuiWrap, OutputIsTruncatedAndTerminatedWithinItsSize)
{
    char out[8];
    std::memset(out, '#', sizeof out);
    // Size 4 leaves three characters and the terminator, and the result counts what was written,
    // not the full length.
    EXPECT_EQ(guiWrapText("abcdef", nullptr, 32, out, 4), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], '#');
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(guiWrapText("abc", nullptr, 32, out, 0), 0);
    EXPECT_EQ(out[0], '#') << "no room, nothing written";
}

TEST_F(GuiWrap, FailsWithoutServiceQuietlyAndWithFailingMetricsLoudly)
{
    char out[16];
    // Makes the first measurement fail already.
    service.failExtentAfter = 0;
    try {
        // A double-byte pair fails at its own measuring step, #1, while the single bytes of the
        // second try fail at #2. The two texts tell which step it was.
        guiWrapText("\xA4\xA4", nullptr, 32, out, sizeof out);
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "SeparateText: CMJServie::GetTextExtent of szLine fail #1!");
    }
    try {
        guiWrapText("ab", nullptr, 32, out, sizeof out);
        ADD_FAILURE();
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #2!");
    }
    guiSetService(nullptr);
    // No service means a plain 0 without an exception, unlike a service that fails to measure.
    EXPECT_EQ(guiWrapText("ab", nullptr, 32, out, sizeof out), 0);
}

// Service and metrics -------------------------------------------------------------------------

TEST_F(GuiGeometry, ServiceAndScreenMetricsComeFromTheAttachedService)
{
    // Neither null nor the service, so the query can be seen to write the pointer.
    CMJService* seen = reinterpret_cast<CMJService*>(1);
    EXPECT_EQ(guiQueryService(nullptr), 0);
    EXPECT_EQ(guiQueryService(&seen), 1);
    EXPECT_EQ(seen, &service);
    service.screen.nWidth = 640;
    service.screen.nHeight = 480;
    EXPECT_EQ(guiGetSystemMetrics(0), 640);
    EXPECT_EQ(guiGetSystemMetrics(1), 480);
    // Only 0 for the width and 1 for the height are known; other numbers give 0, negative ones
    // too.
    EXPECT_EQ(guiGetSystemMetrics(2), 0);
    EXPECT_EQ(guiGetSystemMetrics(-1), 0);
    // Hands back the service that was attached, so a caller can put it back later.
    EXPECT_EQ(guiSetService(nullptr), &service);
    EXPECT_EQ(guiGetSystemMetrics(0), 0);
    // The 1 only says that the pointer was written. With no service attached it is null, so
    // callers have to check the pointer itself.
    EXPECT_EQ(guiQueryService(&seen), 1);
    EXPECT_EQ(seen, nullptr);
}

// Lifetimes -----------------------------------------------------------------------------------

TEST_F(GuiMessages, ADestroyedWidgetIsForgottenByTheQueueTimersFocusAndStack)
{
    CGObject survivor;
    Record(survivor);
    auto doomed = std::make_unique<CGObject>();
    Record(*doomed);
    doomed->Show(1);
    guiPostMessage(doomed.get(), 1001, 0, 0);
    guiPostMessage(&survivor, 1002, 0, 0);
    // Interval 0 and no callback: a timer left behind would post to the freed widget at the very
    // next run.
    guiSetTimer(doomed.get(), 1, 0, nullptr);
    guiSetFocus(doomed.get());
    guiPushModalDialog(doomed.get());
    // The widget is now in the queue, the timers, the focus and the modal stack, and its
    // destruction has to clear all four.
    doomed.reset();
    EXPECT_EQ(guiGetFocus(), nullptr);
    // The previous holder is forgotten too, although the widget was the current one.
    EXPECT_EQ(guiGetPreviousFocus(), nullptr);
    EXPECT_EQ(guiGetTopDialog(), nullptr);
    EXPECT_EQ(guiGetTimerCount(), 0);
    // Setting the focus already logged a message, which would spoil the count below.
    Recorder::log.clear();
    guiDispatchMessages();
    // Only the message to the destroyed widget is dropped; the one behind it in the queue still
    // arrives.
    ASSERT_EQ(Recorder::log.size(), 1u);
    EXPECT_EQ(Recorder::log[0].object, &survivor);
}

TEST_F(GuiMessages, AWidgetDestroyedByItsOwnProcedureGetsNoMoreOfTheBatch)
{
    // Static, so that the lambda without captures can clear it.
    static CGObject* s_doomed;
    s_doomed = new CGObject;
    s_doomed->SetCallback([](CGObject* p, int32_t, intptr_t, intptr_t) -> intptr_t {
        // The receiver is gone before its procedure returns, so delivery must not touch it
        // afterwards.
        delete p;
        s_doomed = nullptr;
        return 0;
    });
    CGObject other;
    Record(other);
    guiPostMessage(s_doomed, 1, 0, 0);
    // Already part of the running batch when the first message deletes the receiver, so taking
    // messages out of the waiting queue alone would not stop it.
    guiPostMessage(s_doomed, 2, 0, 0);
    guiPostMessage(&other, 3, 0, 0);
    guiDispatchMessages(); // the sanitizers catch a second delivery to the freed widget
    EXPECT_EQ(s_doomed, nullptr);
    ASSERT_EQ(Recorder::log.size(), 1u);
    EXPECT_EQ(Recorder::log[0].message, 3);
}
