/*
 * Checks a text edit box from the outside: messages go in through guiSendMessage, and the caption,
 * the caret, the answers and the notifications arriving at a recording parent are compared
 * afterwards. Typing and keys are driven by a table whose rows share one box. Drawing is checked
 * through a text service that keeps a list of the pictures and lines it was asked to draw. The
 * fixture also compares the number of live pictures, so a test that loses one or frees it twice
 * fails in TearDown.
 */
#include "gui/EditBox.h"

#include "TextWidgetSupport.h"

#include "foundation/TextException.h"

#include <memory>

namespace guitest {
namespace {

constexpr int32_t kID = 7;
constexpr intptr_t NH = GUI_NOT_HANDLED;

class EditBoxTest : public TextWidgetTest {
protected:
    // Held by pointer so that TearDown can destroy the box before the pictures are counted.
    std::unique_ptr<CGEditBox> box;

    void SetUp() override
    {
        TextWidgetTest::SetUp();
        box = std::make_unique<CGEditBox>();
        box->SetID(kID);
        box->SetWidth(200);
        box->SetHeight(24);
        box->SetLogSink(&sinkLog);
        // The box owns this background from here on and releases it when destroyed; the count in
        // TearDown depends on that.
        box->SetGraphic(TextWidgetService::MakeHandle(200, 24));
        parent.AddChild(box.get());
    }
    void TearDown() override
    {
        // Must come before the count, since the box still holds its background and perhaps a
        // rendered text. The count in turn precedes the base class's TearDown.
        box.reset();
        EXPECT_EQ(TextWidgetService::live, liveBefore) << "a picture was leaked or freed twice";
        TextWidgetTest::TearDown();
    }
    intptr_t Send(int32_t message, intptr_t w = 0, intptr_t l = 0)
    {
        return guiSendMessage(box.get(), message, w, l);
    }
    // Caption and caret without a notification.
    void Prepare(const char* caption, int32_t caret)
    {
        // Setting the text moves the caret to the end and notifies the parent, so the caret is set
        // afterwards and the log is cleared last. A caret beyond the text is cut to its length, so
        // passing 99 means the end.
        Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(caption));
        Send(GUIM_EDIT_SETCARET, caret);
        Recorder::log.clear();
    }
    // Returned as a string so that comparisons look at the characters and not at pointers.
    std::string Caption() const { return box->GetText(); }
};

TEST_F(EditBoxTest, ConstructionDefaults)
{
    // A new box, because the fixture's box has already been changed by SetUp.
    CGEditBox fresh;
    EXPECT_EQ(fresh.GetCaret(), 0);
    EXPECT_EQ(fresh.GetLimit(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.IsCaretShown(), 1);
    EXPECT_EQ(fresh.GetAlignment(), 0);
    EXPECT_EQ(fresh.GetColor1(), textService.MakeColor(50, 50, 50));
    EXPECT_EQ(fresh.GetColor2(), 0x03E0);
    EXPECT_EQ(fresh.GetCallback(), &CGEditBox::EditBoxProc);
    EXPECT_EQ(fresh.GetDefaultCallback(), &CGEditBox::EditBoxProc);
    // SetReadOnly answers the previous value, so these two lines also show that a new box is
    // editable.
    EXPECT_EQ(fresh.SetReadOnly(1), 0);
    EXPECT_EQ(fresh.SetReadOnly(0), 1);
}

// One message of a table row with the answer it must give; code travels in wParam and lParam stays
// 0.
struct Op {
    int32_t message;
    int32_t code;
    intptr_t result;
};
Op Ch(int32_t c, intptr_t result = 0) { return {GUIM_CHAR, c, result}; }
Op Key(int32_t k, intptr_t result = 0) { return {GUIM_KEYDOWN, k, result}; }

struct EditCase {
    const char* name;
    int32_t readOnly, digitsOnly, wantReturn;
    // Counted in bytes, not characters: after "a", a double-byte character fits with a limit of 3
    // but not with 2.
    uint32_t limit;
    const char* initial;
    int32_t caret;
    std::vector<Op> ops;
    const char* caption;
    // A byte offset too. In "a" plus one double-byte character the end is 3, one step left is 1
    // and the next is 0.
    int32_t finalCaret;
    // How many change notifications the operations cause. Caret moves and refused input cause
    // none; an accepted double-byte character causes two, one for each byte.
    size_t notifications;
};

// Big5 "\xA4\x40" is one double-byte character.
const EditCase kEditCases[] = {
    {"TypeThenHome",
     0,
     0,
     0,
     ~0u,
     "",
     0,
     {Ch('a'), Ch('b'), Ch('c'), Key(CGEditBox::KEY_HOME), Ch('x')},
     "xabc",
     1,
     4},
    {"EndAndInsert",
     0,
     0,
     0,
     ~0u,
     "abc",
     0,
     {Key(CGEditBox::KEY_END), Key(CGEditBox::KEY_INSERT)},
     "abc",
     3,
     0},
    {"LimitRefusesButBackspaceWorks",
     0,
     0,
     0,
     3,
     "abc",
     3,
     {Ch('d', 0), Ch(CGEditBox::CHAR_BACKSPACE)},
     "ab",
     2,
     1},
    {"DigitsOnly",
     0,
     1,
     0,
     ~0u,
     "12",
     2,
     {Ch('a', 0), Ch('7'), Ch(CGEditBox::CHAR_BACKSPACE)},
     "12",
     2,
     2},
    {"BackspaceAtStart", 0, 0, 0, ~0u, "ab", 0, {Ch(CGEditBox::CHAR_BACKSPACE)}, "ab", 0, 0},
    {"DeleteAtEnd", 0, 0, 0, ~0u, "ab", 2, {Key(CGEditBox::KEY_DELETE)}, "ab", 2, 0},
    {"DeleteKeepsCaret", 0, 0, 0, ~0u, "abc", 1, {Key(CGEditBox::KEY_DELETE)}, "ac", 1, 1},
    {"LeftOverPair",
     0,
     0,
     0,
     ~0u,
     "a\xA4\x40",
     3,
     {Key(CGEditBox::KEY_LEFT), Key(CGEditBox::KEY_UP)},
     "a\xA4\x40",
     0,
     0},
    {"BackspaceOverPair", 0, 0, 0, ~0u, "a\xA4\x40", 3, {Ch(CGEditBox::CHAR_BACKSPACE)}, "a", 1, 1},
    {"RightOverPair",
     0,
     0,
     0,
     ~0u,
     "a\xA4\x40"
     "b",
     1,
     {Key(CGEditBox::KEY_RIGHT), Key(CGEditBox::KEY_DOWN)},
     "a\xA4\x40"
     "b",
     4,
     0},
    {"DeleteOverPair",
     0,
     0,
     0,
     ~0u,
     "a\xA4\x40"
     "b",
     1,
     {Key(CGEditBox::KEY_DELETE)},
     "ab",
     1,
     1},
    {"ReturnRefused",
     0,
     0,
     0,
     ~0u,
     "a",
     1,
     {Ch(13, NH), Ch(10, NH), Ch(CGEditBox::CHAR_ESCAPE, NH)},
     "a",
     1,
     0},
    {"ReturnWanted", 0, 0, 1, ~0u, "a", 1, {Ch(13)}, "a\r", 2, 1},
    {"FullBoxSwallowsEscape", 0, 0, 0, 1, "a", 1, {Ch(CGEditBox::CHAR_ESCAPE, 0)}, "a", 1, 0},
    {"ReadOnly",
     1,
     0,
     0,
     ~0u,
     "abc",
     3,
     {Ch('x', 0), Ch(CGEditBox::CHAR_BACKSPACE, 0), Key(CGEditBox::KEY_DELETE),
      Key(CGEditBox::KEY_LEFT)},
     "abc",
     2,
     0},
    {"OtherKeysNotHandled", 0, 0, 0, ~0u, "ab", 1, {Key(8, NH), Key(21, NH)}, "ab", 1, 0},
    // A double-byte character that does not fit whole is refused with its trail byte.
    {"PairRefusedAtLastByte", 0, 0, 0, 2, "a", 1, {Ch(0xA4, 0), Ch(0x40, 0)}, "a", 1, 0},
    {"PairFitsInTwoBytes", 0, 0, 0, 3, "a", 1, {Ch(0xA4), Ch(0x40)}, "a\xA4\x40", 3, 2},
    {"ZeroByteRefused", 0, 0, 0, ~0u, "a", 1, {Ch(0, 0)}, "a", 1, 0},
};

TEST_F(EditBoxTest, EditingTable)
{
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        // The box is shared by the rows, so leftovers must go before the new text is set: the
        // limit of 1 from "FullBoxSwallowsEscape" would cut the next row's "abc" to "a".
        box->SetReadOnly(0);
        box->SetLimit(~0u);
        Prepare(c.initial, c.caret);
        box->SetReadOnly(c.readOnly);
        box->SetDigitsOnly(c.digitsOnly);
        box->SetWantReturn(c.wantReturn);
        // Set after the text, so a row's limit acts on what is typed and not on the initial
        // caption.
        box->SetLimit(c.limit);
        // Take "DigitsOnly": 'a' is refused but still answered with 0, '7' makes "127", and
        // backspace returns to "12" with the caret at 2, giving two notifications. In
        // "PairRefusedAtLastByte" one byte is free, so without the rule for trail bytes 0x40 alone
        // would be inserted as '@'.
        for (const Op& op : c.ops)
            EXPECT_EQ(Send(op.message, op.code), op.result) << op.message << " " << op.code;
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(box->GetCaret(), c.finalCaret);
        EXPECT_EQ(Commands(*box).size(), c.notifications);
        for (int32_t code : Commands(*box)) EXPECT_EQ(code, GUIN_EDIT_CHANGE);
    }
}

TEST_F(EditBoxTest, ChangeNotificationCarriesIdAndSender)
{
    Send(GUIM_CHAR, 'q');
    ASSERT_EQ(Recorder::log.size(), 1u);
    const Received& r = Recorder::log[0];
    EXPECT_EQ(r.object, &parent);
    EXPECT_EQ(r.message, GUIM_COMMAND);
    // The notification code 300 is in the upper half and the ID in the lower: 300 * 65536 + 7 =
    // 19660807.
    EXPECT_EQ(r.wParam, (300 << 16) | kID);
    EXPECT_EQ(r.lParam, reinterpret_cast<intptr_t>(box.get()));

    // Without a parent nothing is sent, and the text is still rendered.
    CGEditBox orphan;
    guiSendMessage(&orphan, GUIM_CHAR, 'q', 0);
    // The count is still the one from the first box.
    EXPECT_EQ(Recorder::log.size(), 1u);
    EXPECT_TRUE(IsValidHandle(orphan.GetTextGraphic()));
}

TEST_F(EditBoxTest, WithoutServiceCharactersAreNotHandled)
{
    guiSetService(nullptr);
    // The character is not merely ignored: the answer is "not handled" and the caption stays
    // empty.
    EXPECT_EQ(Send(GUIM_CHAR, 'a'), NH);
    EXPECT_EQ(Caption(), "");
}

TEST_F(EditBoxTest, SetCaptionCutsAtLimitAndAlwaysNotifies)
{
    box->SetLimit(4);
    EXPECT_EQ(Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("0123456789")), 1);
    EXPECT_EQ(Caption(), "0123");
    EXPECT_EQ(box->GetCaret(), 4);
    // The text is the same as the one already there, yet a second notification is sent.
    EXPECT_EQ(Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("0123")), 1);
    EXPECT_EQ(Commands(*box).size(), 2u);
    // The box hands out a handle, so it is resolved to the picture behind it to read the text that
    // was actually rendered: the cut one.
    EXPECT_EQ(TextWidgetService::Picture(static_cast<tGraphic>([&] {
                  void* data = nullptr;
                  GetHandleData(box->GetTextGraphic(), &data);
                  return data;
              }()))
                  ->text,
              "0123");

    // A null text is refused with 0, without a notification and without touching the caption.
    EXPECT_EQ(Send(GUIM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(Commands(*box).size(), 2u);

    // The cut never splits a double-byte character.
    box->SetLimit(2);
    // Cutting at 2 bytes would leave "a" and a lone lead byte, so the cut goes back to 1. The
    // literal is split because a hex escape takes in all hex digits that follow, and "\x40b" would
    // be read as one number.
    Send(GUIM_SETTEXT, 0,
         reinterpret_cast<intptr_t>("a\xA4\x40"
                                    "b"));
    EXPECT_EQ(Caption(), "a");
    EXPECT_EQ(box->GetCaret(), 1);

    // An empty caption has no picture.
    Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(""));
    EXPECT_FALSE(IsValidHandle(box->GetTextGraphic()));
}

TEST_F(EditBoxTest, CaretAndLimitMessages)
{
    Prepare("abcde", 0);
    // A position past the end is cut to the length, 5. The answer carries the caret in both
    // halves.
    EXPECT_EQ(Send(GUIM_EDIT_SETCARET, static_cast<intptr_t>(0xFFFFFFFFu)), (5 << 16) | 5);
    EXPECT_EQ(box->GetCaret(), 5);
    EXPECT_EQ(Send(GUIM_EDIT_SETCARET, 2), (2 << 16) | 2);
    // Start from -1 to prove that both are written. The call further down passes null for both
    // pointers and gets the same answer.
    int32_t start = -1, end = -1;
    EXPECT_EQ(Send(GUIM_EDIT_GETCARET, reinterpret_cast<intptr_t>(&start),
                   reinterpret_cast<intptr_t>(&end)),
              (2 << 16) | 2);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(Send(GUIM_EDIT_GETCARET), (2 << 16) | 2);

    // No limit, 0xFFFFFFFF, comes back as -1.
    EXPECT_EQ(Send(GUIM_EDIT_GETLIMIT), -1);
    EXPECT_EQ(Send(GUIM_EDIT_SETLIMIT, 3), 0);
    EXPECT_EQ(Send(GUIM_EDIT_GETLIMIT), 3);
    EXPECT_EQ(Caption(), "abcde"); // not shortened
    EXPECT_EQ(Send(GUIM_GETTEXTLENGTH), 5);
}

TEST_F(EditBoxTest, FocusMessagesSetFocusedFlag)
{
    guiSetFocus(box.get());
    EXPECT_EQ(box->IsFocused(), 1);
    // Giving the focus to the parent takes it from the box, which clears the flag.
    guiSetFocus(&parent);
    EXPECT_EQ(box->IsFocused(), 0);
}

TEST_F(EditBoxTest, BlinkTogglesOncePerCall)
{
    box->Update(250);
    EXPECT_EQ(box->IsCaretShown(), 1);
    // 250 + 250 reaches the blink period of 500, so the caret goes off and the time restarts at 0.
    box->Update(250);
    EXPECT_EQ(box->IsCaretShown(), 0);
    EXPECT_EQ(box->GetBlinkTime(), 0u);
    // One toggle and one period taken off, 1200 - 500 = 700, although two periods have passed.
    // Toggling for both would leave the caret hidden with 200 remaining.
    box->Update(1200);
    EXPECT_EQ(box->IsCaretShown(), 1);
    EXPECT_EQ(box->GetBlinkTime(), 700u);
}

struct BltCase {
    int32_t alignment;
    const char* caption;
    // With a box 200 wide and text 24 wide: left 4; centred (200 - 24) / 2 = 88; right 200 - 24 -
    // 2 = 174. Empty text counts as width 0, which gives 4, 100 and 198.
    int32_t offset; // text and caret x relative to the box
};

TEST_F(EditBoxTest, BltPlacesTextAndCaret)
{
    // Background 200 x 24; "abc" renders 24 x 16.
    const BltCase cases[] = {
        {0, "", 4}, {1, "", 100}, {2, "", 198}, {0, "abc", 4}, {1, "abc", 88}, {2, "abc", 174},
    };
    // The caret is drawn only while the box has the focus.
    guiSetFocus(box.get());
    for (const BltCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.alignment) + c.caption);
        box->SetAlignment(c.alignment);
        Prepare(c.caption, 99);
        textService.blts.clear();
        textService.lines.clear();
        EXPECT_EQ(box->Blt(&textService.screen, 10, 20, 1, 2, 300, 30, 255, 0), 1);
        const bool hasText = *c.caption != 0;
        ASSERT_EQ(textService.blts.size(), hasText ? 2u : 1u);
        const PictureBlt& bg = textService.blts[0];
        EXPECT_EQ(bg.picture->text, "background");
        // The source offset (1, 2) applies to the background, and the requested 300 by 30 is
        // reduced to the box's 200 by 24.
        EXPECT_EQ((std::vector<int>{bg.x, bg.y, bg.srcX, bg.srcY, bg.width, bg.height}),
                  (std::vector<int>{10, 20, 1, 2, 200, 24}));
        int32_t caretX = 10 + c.offset;
        if (hasText) {
            const PictureBlt& t = textService.blts[1];
            // The text is centred vertically: 20 + (24 - 16) / 2 = 24. Its source offset stays 0.
            EXPECT_EQ((std::vector<int>{t.x, t.y, t.srcX, t.srcY, t.width, t.height}),
                      (std::vector<int>{10 + c.offset, 24, 0, 0, 24, 16}));
            // The caret stands at the end of the text, three characters of 8 pixels further on.
            caretX += 24;
        }
        ASSERT_EQ(textService.lines.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const Segment& s = textService.lines[i];
            // Two neighbouring vertical lines make a caret two pixels wide, from 2 below the top
            // (20 + 2) to 2 above the bottom (20 + 24 - 2).
            EXPECT_EQ((std::vector<int>{s.fromX, s.fromY, s.toX, s.toY}),
                      (std::vector<int>{caretX + i, 22, caretX + i, 42}));
            EXPECT_EQ(s.color, box->GetColor1());
        }
    }
}

TEST_F(EditBoxTest, BltClipsLongTextAndHidesCaret)
{
    box->SetWidth(40);
    Prepare("abcdefgh", 8); // 64 pixels wide
    box->SetReadOnly(1);
    guiSetFocus(box.get());
    box->Blt(&textService.screen, 0, 0, 0, 0, 300, 30, 255, 0);
    ASSERT_EQ(textService.blts.size(), 2u);
    EXPECT_EQ(textService.blts[0].width, 40);
    // The text starts 4 pixels in, so 40 - 4 = 36 of its 64 pixels are drawn.
    EXPECT_EQ(textService.blts[1].width, 36);
    EXPECT_TRUE(textService.lines.empty()) << "read-only draws no caret";

    // Not focused, blinked off, or unmeasurable: no caret either.
    box->SetReadOnly(0);
    guiSetFocus(nullptr);
    box->Blt(&textService.screen, 0, 0, 0, 0, 300, 30, 255, 0);
    EXPECT_TRUE(textService.lines.empty());
    guiSetFocus(box.get());
    // Makes measuring the text fail from the first call on; -1 switches that off again. Each
    // condition is undone before the next is tried, so just one at a time hides the caret.
    textService.failExtentAfter = 0;
    box->Blt(&textService.screen, 0, 0, 0, 0, 300, 30, 255, 0);
    EXPECT_TRUE(textService.lines.empty());
    textService.failExtentAfter = -1;
    box->Update(500);
    box->Blt(&textService.screen, 0, 0, 0, 0, 300, 30, 255, 0);
    EXPECT_TRUE(textService.lines.empty());
}

TEST_F(EditBoxTest, BltNeedsBackgroundAndService)
{
    // SetGraphic gives the previous handle back to the caller, who must release it, or the count
    // in TearDown would be off by one.
    Handle__ background = box->SetGraphic(Handle__{});
    EXPECT_EQ(box->Blt(&textService.screen, 0, 0, 0, 0, 100, 30, 255, 0), 0);
    ReleaseHandle(background);
    // The background is put back so that the missing service is the only reason for the second 0.
    box->SetGraphic(TextWidgetService::MakeHandle(200, 24));
    guiSetService(nullptr);
    EXPECT_EQ(box->Blt(&textService.screen, 0, 0, 0, 0, 100, 30, 255, 0), 0);
    EXPECT_TRUE(textService.blts.empty());
}

// Behaves like the normal test service except that rendering text always throws.
class ThrowingTextService : public TextWidgetService {
public:
    tGraphic TextToGraphic(const char*, tFont, uint16_t, uint16_t, int, int) override
    {
        throw CTextException("no font");
    }
};

TEST_F(EditBoxTest, RenderingFailureIsLoggedAndThrownOn)
{
    ThrowingTextService throwing;
    guiSetService(&throwing);
    // SetText only stores the caption; rendering, and with it the exception, waits for OnInit.
    box->SetText("x");
    EXPECT_THROW(box->OnInit(), CTextException);
    // The exception passes UpdateText first and then OnInit, and each of them logs one line before
    // throwing it on.
    EXPECT_EQ(sinkLog.lines, (std::vector<std::string>{"CGEditBox::UpdateText catch exception!",
                                                       "CGEditBox::OnInit catch exception!"}));
}

TEST_F(EditBoxTest, OnInitRendersCaption)
{
    box->SetText("hi");
    // SetText alone has rendered nothing yet, unlike GUIM_SETTEXT, after which the picture exists
    // at once.
    EXPECT_FALSE(IsValidHandle(box->GetTextGraphic()));
    box->OnInit();
    EXPECT_TRUE(IsValidHandle(box->GetTextGraphic()));
}

} // namespace
} // namespace guitest
