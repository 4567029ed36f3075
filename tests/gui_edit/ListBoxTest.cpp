/*
 * Drives a list box through its messages and checks the answers, item state, scroll offset, blits
 * and notifications against a fake text service. Each test gets a fresh 80 by 40 box, a child of a
 * parent that records what it receives. Texts go in as messages and the service turns them into
 * fake pictures sized by a plain formula, so the pixel numbers in the tests can be worked out by
 * hand. Results are read back from the box, the service's blits, the log sink and the recorder.
 * The box must be destroyed before the live pictures are counted, because it holds its background
 * and item pictures until then.
 */
#include "gui/ListBox.h"

#include "TextWidgetSupport.h"

#include "foundation/TextException.h"

#include <memory>

namespace guitest {
namespace {

// Comes back in the low half of the wParam of commands sent to the parent.
constexpr int32_t kID = 9;

class ListBoxTest : public TextWidgetTest {
protected:
    std::unique_ptr<CGListBox> box;

    // The base SetUp must run first: it installs the service, and OnInit measures text through
    // that service. It also takes liveBefore, which has to happen before the background is made
    // below.
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        box = std::make_unique<CGListBox>();
        box->SetID(kID);
        box->SetWidth(80); // ten bytes a line
        box->SetHeight(40);
        box->SetLogSink(&sinkLog);
        // Makes one live picture, so while the box exists the count is at least liveBefore + 1.
        box->SetGraphic(TextWidgetService::MakeHandle(80, 40));
        parent.AddChild(box.get());
        box->OnInit();
    }
    void TearDown() override
    {
        // Destroying the box gives up its background and its items' pictures. Comparing the counts
        // before this line would report them as leaks.
        box.reset();
        EXPECT_EQ(TextWidgetService::live, liveBefore) << "a picture was leaked or freed twice";
        TextWidgetTest::TearDown();
    }
    intptr_t Send(int32_t message, intptr_t w = 0, intptr_t l = 0)
    {
        return guiSendMessage(box.get(), message, w, l);
    }
    // The text travels as a pointer in the last parameter; w stays free for an index or a search
    // start.
    intptr_t SendText(int32_t message, intptr_t w, const char* text)
    {
        return Send(message, w, reinterpret_cast<intptr_t>(text));
    }
    // Appends in the order given, so in an empty box the first text gets index 0. The answers are
    // not checked here.
    void Add(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) SendText(GUIM_LB_ADDSTRING, 0, t);
    }
    std::string Text(int32_t index) { return box->GetItem(index).strText.GetString(); }
    // Reads the flags item by item instead of sending GUIM_LB_GETSELITEMS, which answers -1 in
    // single selection mode. It therefore works in both modes.
    std::vector<int32_t> Selected()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < box->GetCount(); ++i)
            if (box->GetItem(i).bSelected == 1) out.push_back(i);
        return out;
    }
    // Null means that the item's handle has no data, which is how an item without a picture shows.
    // The data is the cell that MakePicture returned, so it is unwrapped through Picture.
    FakePicture* ItemPicture(int32_t index)
    {
        void* data = nullptr;
        if (HANDLE_FAILED(GetHandleData(box->GetItem(index).hGraphic, &data))) return nullptr;
        return TextWidgetService::Picture(static_cast<tGraphic>(data));
    }
};

TEST_F(ListBoxTest, AddDeleteAndInsert)
{
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "a"), 0);
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "b"), 1);
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "c"), 2);
    // Data and selection are put on the last item to show that they move with it when an earlier
    // one is deleted.
    EXPECT_EQ(Send(GUIM_LB_SETITEMDATA, 2, 42), 0);
    EXPECT_EQ(Send(GUIM_LB_SETCURSEL, 2), 0);

    // The answer is the number of items left, 3 - 1 = 2. "c" moves from index 2 to 1 and takes its
    // data, selection and picture along.
    EXPECT_EQ(Send(GUIM_LB_DELETESTRING, 1), 2);
    EXPECT_EQ(Text(1), "c");
    EXPECT_EQ(Send(GUIM_LB_GETITEMDATA, 1), 42);
    EXPECT_EQ(Send(GUIM_LB_GETSEL, 1), 1);
    EXPECT_EQ(Send(GUIM_LB_GETCURSEL), 1);
    EXPECT_EQ(ItemPicture(1)->text, "c");

    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "b"), 2);
    // The list is now a, c, b. An insert index equal to the count of 3 is refused and does not
    // append; only -1 appends, and other negative values are refused.
    EXPECT_EQ(SendText(GUIM_LB_INSERTSTRING, 3, "x"), -1);
    EXPECT_EQ(SendText(GUIM_LB_INSERTSTRING, -2, "x"), -1);
    EXPECT_EQ(SendText(GUIM_LB_INSERTSTRING, -1, "d"), 3);
    // Inserting at the front shifts the rest up, giving z, a, c, b, d. The new item starts with
    // data 0.
    EXPECT_EQ(SendText(GUIM_LB_INSERTSTRING, 0, "z"), 0);
    EXPECT_EQ(Text(0), "z");
    EXPECT_EQ(Text(1), "a");
    EXPECT_EQ(Text(4), "d");
    EXPECT_EQ(Send(GUIM_LB_GETITEMDATA, 0), 0);
    EXPECT_EQ(Send(GUIM_LB_GETCOUNT), 5);

    // A null text is refused by both messages and leaves the count at 5.
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, nullptr), -1);
    EXPECT_EQ(SendText(GUIM_LB_INSERTSTRING, 0, nullptr), -1);
    EXPECT_EQ(Send(GUIM_LB_GETCOUNT), 5);
}

TEST_F(ListBoxTest, AddingWithoutServiceOrPicture)
{
    // An empty text, or one the service cannot render, is kept without a picture.
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, ""), 0);
    textService.failPictures = true;
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "abc"), 1);
    EXPECT_EQ(ItemPicture(0), nullptr);
    EXPECT_EQ(ItemPicture(1), nullptr);
    // Unlike a failed picture, a missing service refuses the whole item, so the count stays at 2.
    guiSetService(nullptr);
    EXPECT_EQ(SendText(GUIM_LB_ADDSTRING, 0, "abc"), -1);
    EXPECT_EQ(box->GetCount(), 2);
}

TEST_F(ListBoxTest, IndexesOutsideTheListAreRefused)
{
    Add({"a", "b", "c"});
    char buffer[8] = "keep";
    // With three items these are the nearest bad indexes on each side: one below the first and one
    // equal to the count.
    for (intptr_t index : {-1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Send(GUIM_LB_GETITEMDATA, index), -1);
        EXPECT_EQ(Send(GUIM_LB_SETITEMDATA, index, 5), -1);
        EXPECT_EQ(Send(GUIM_LB_GETSEL, index), -1);
        EXPECT_EQ(Send(GUIM_LB_GETTEXTLEN, index), -1);
        EXPECT_EQ(Send(GUIM_LB_GETTEXT, index, reinterpret_cast<intptr_t>(buffer)), -1);
        EXPECT_EQ(Send(GUIM_LB_DELETESTRING, index), -1);
    }
    // A refused GUIM_LB_GETTEXT must not write to the caller's buffer.
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(Send(GUIM_LB_GETCOUNT), 3);
}

TEST_F(ListBoxTest, TextCopies)
{
    Add({"hello"});
    char buffer[8] = {};
    // The length leaves out the terminator. The text message carries no buffer size, so its caller
    // has to provide length + 1 bytes, here 6 of the 8.
    EXPECT_EQ(Send(GUIM_LB_GETTEXTLEN, 0), 5);
    EXPECT_EQ(Send(GUIM_LB_GETTEXT, 0, reinterpret_cast<intptr_t>(buffer)), 5);
    EXPECT_STREQ(buffer, "hello");
    char small[4] = "xyz";
    // A size of 3 leaves room for two characters and the terminator. The answer is still the full
    // length 5, by which a caller can tell that the text was cut.
    EXPECT_EQ(box->GetText(0, small, 3), 5);
    EXPECT_STREQ(small, "he");
    // A size of 0 writes nothing, not even a terminator, so the earlier "he" survives.
    EXPECT_EQ(box->GetText(0, small, 0), 5);
    EXPECT_STREQ(small, "he");
}

TEST_F(ListBoxTest, FindAndSelectString)
{
    Add({"a", "b", "a"});
    // The first parameter is the first index looked at, so a start of 1 passes over the "a" at 0
    // and finds the one at 2. A negative start means the beginning, and a start past the end finds
    // nothing because the search does not wrap.
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, 1, "a"), 2);
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, -5, "a"), 0);
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, 3, "a"), -1);
    // Case counts, and an item that is only the beginning of the sought text is no match.
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, 0, "A"), -1);
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, 0, "ab"), -1);
    EXPECT_EQ(SendText(GUIM_LB_FINDSTRING, 0, nullptr), -1);

    Send(GUIM_LB_SETCURSEL, 0);
    EXPECT_EQ(SendText(GUIM_LB_SELECTSTRING, -1, "b"), 1);
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    // A failed search still drops the selection that the line above made.
    EXPECT_EQ(SendText(GUIM_LB_SELECTSTRING, 0, "q"), -1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(SendText(GUIM_LB_SELECTSTRING, 0, nullptr), -1);
}

TEST_F(ListBoxTest, SingleSelection)
{
    Add({"a", "b", "c"});
    EXPECT_EQ(Send(GUIM_LB_GETCURSEL), -1);
    // Success is answered with 0, not with the index.
    EXPECT_EQ(Send(GUIM_LB_SETCURSEL, 1), 0);
    EXPECT_EQ(Send(GUIM_LB_GETCURSEL), 1);
    // An index past the end answers -1 and also clears the selection. Passing -1 clears it too,
    // but counts as success.
    EXPECT_EQ(Send(GUIM_LB_SETCURSEL, 5), -1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Send(GUIM_LB_GETCURSEL), -1);
    Send(GUIM_LB_SETCURSEL, 2);
    EXPECT_EQ(Send(GUIM_LB_SETCURSEL, -1), 0);
    EXPECT_TRUE(Selected().empty());

    int32_t items[3] = {};
    // The messages for multiple selection answer -1 in single mode, and GUIM_LB_SETSEL changes
    // nothing.
    EXPECT_EQ(Send(GUIM_LB_GETSELCOUNT), -1);
    EXPECT_EQ(Send(GUIM_LB_GETSELITEMS, 3, reinterpret_cast<intptr_t>(items)), -1);
    EXPECT_EQ(Send(GUIM_LB_SETSEL, 1, 0), -1);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListBoxTest, MultipleSelection)
{
    box->SetMultipleSelection(1);
    Add({"a", "b", "c"});
    // The first parameter is the new state and the second the index, where -1 stands for the whole
    // list.
    EXPECT_EQ(Send(GUIM_LB_SETSEL, 1, -1), 0);
    EXPECT_EQ(Send(GUIM_LB_GETSELCOUNT), 3);
    // The -9 fill shows which slots were written. Three items are selected but the capacity is 2,
    // so the third slot must keep its -9.
    int32_t items[3] = {-9, -9, -9};
    EXPECT_EQ(Send(GUIM_LB_GETSELITEMS, 2, reinterpret_cast<intptr_t>(items)), 2);
    EXPECT_EQ((std::vector<int32_t>(items, items + 3)), (std::vector<int32_t>{0, 1, -9}));
    EXPECT_EQ(Send(GUIM_LB_GETSELITEMS, 2, 0), -1);
    // There is no current item in multiple mode, even with items selected.
    EXPECT_EQ(Send(GUIM_LB_GETCURSEL), -1);

    EXPECT_EQ(Send(GUIM_LB_SETSEL, 0, 1), 0);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 2}));
    // The answer is the number of indexes written, 2 here, not the capacity of 3.
    EXPECT_EQ(Send(GUIM_LB_GETSELITEMS, 3, reinterpret_cast<intptr_t>(items)), 2);
    EXPECT_EQ(items[1], 2);
    EXPECT_EQ(Send(GUIM_LB_SETSEL, 1, 3), -1);
    // The single selection messages are refused in this mode and, unlike a bad index in single
    // mode, leave the selection as it was.
    EXPECT_EQ(Send(GUIM_LB_SETCURSEL, 1), -1);
    EXPECT_EQ(SendText(GUIM_LB_SELECTSTRING, 0, "b"), -1);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 2}));
}

TEST_F(ListBoxTest, ResetContent)
{
    Add({"a", "b"});
    EXPECT_EQ(Send(GUIM_LB_RESETCONTENT), 0);
    EXPECT_EQ(Send(GUIM_LB_GETCOUNT), 0);
    EXPECT_EQ(Send(GUIM_LB_GETSEL, 0), -1);
    EXPECT_EQ(TextWidgetService::live, liveBefore + 1) << "only the background is left";
}

TEST_F(ListBoxTest, ItemFromPointTellsOnlyInsideOrOutside)
{
    Add({"a"});
    // The high half of the result is 1 for a point outside and the low half stays 0. Both far
    // edges count as inside: x = 80 is in and x = 81 is out.
    const struct {
        int32_t x, y;
        intptr_t result;
    } cases[] = {{0, 0, 0}, {80, 40, 0}, {40, 10, 0}, {81, 0, 1 << 16}, {0, 41, 1 << 16}};
    for (const auto& c : cases)
        EXPECT_EQ(Send(GUIM_LB_ITEMFROMPOINT, 0, GUI_MAKEPOINT(c.x, c.y)), c.result)
            << c.x << "," << c.y;
}

TEST_F(ListBoxTest, WrappedItemsAndScrolling)
{
    EXPECT_EQ(box->GetLineStep(), 16);
    Add({"aaaa bbbb cccc dddd eeee", "x"});
    ASSERT_NE(ItemPicture(0), nullptr);
    // The text has 24 bytes and a line takes about ten, so it wraps to three lines of 16 pixels.
    ASSERT_EQ(ItemPicture(0)->height, 48) << ItemPicture(0)->text;
    EXPECT_LE(ItemPicture(0)->width, 88);
    // 64 pixels of items in a 40-pixel box.
    EXPECT_EQ(Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEDOWN), 0);
    EXPECT_EQ(box->GetScrollOffset(), -16);
    // The offset is negative when scrolled down and may go no lower than 40 - 64 = -24. A second
    // step would reach -32, so it is refused whole and not cut to -24.
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEDOWN);
    EXPECT_EQ(box->GetScrollOffset(), -16) << "the last item would rise above the bottom";
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEUP);
    // The step before has already reached 0, and the offset never rises above it.
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEUP);
    EXPECT_EQ(box->GetScrollOffset(), 0);
    Send(GUIM_LB_SCROLL, 1);
    EXPECT_EQ(box->GetScrollOffset(), 0);
    // The scroll command is taken from the low half, so the 7 above it has no effect. The bottom
    // is exact, at 40 - 64 = -24, and not a multiple of the line step.
    Send(GUIM_LB_SCROLL, (7 << 16) | GUI_LB_SCROLL_BOTTOM);
    EXPECT_EQ(box->GetScrollOffset(), -24);
    EXPECT_TRUE(sinkLog.lines.empty());

    // Content that fits scrolls nowhere; an item without a picture is logged and adds nothing.
    Send(GUIM_LB_RESETCONTENT);
    EXPECT_EQ(box->GetScrollOffset(), -24) << "kept by ResetContent";
    // The kept offset of -24 is more than one 16-pixel step away from 0, so two steps up are sent
    // before new content is added.
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEUP);
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEUP);
    Add({"x", ""});
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_BOTTOM);
    Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_LINEDOWN);
    EXPECT_EQ(box->GetScrollOffset(), 0);
    // The steps up ran on an empty list and logged nothing. The two scrolls down over the item
    // without a picture leave these two lines, both under the same method name.
    EXPECT_EQ(sinkLog.lines,
              (std::vector<std::string>(2, "CGListBox::ScrollLineDown: GetHandleData fail!")));
}

TEST_F(ListBoxTest, BltClipsItemsToTheBox)
{
    Add({"aaaa bbbb cccc dddd eeee", "", "x"});
    const int32_t wide = ItemPicture(0)->width;
    // The position is on the screen, the source is the corner inside the picture, and the size is
    // what remains after clipping.
    struct Expect {
        std::string text;
        int x, y, srcX, srcY, w, h;
    };
    // At offset 0 the first item fills the box; scrolled to the bottom it shows its last
    // 24 rows and the one-line item below it. The empty item takes no room.
    for (bool bottom : {false, true}) {
        SCOPED_TRACE(bottom);
        if (bottom) Send(GUIM_LB_SCROLL, GUI_LB_SCROLL_BOTTOM);
        textService.blts.clear();
        // The box is drawn at 10,20, and the 500 by 500 asked for is cut to its own 80 by 40. The
        // background comes first so that the items lie over it.
        EXPECT_EQ(box->Blt(&textService.screen, 10, 20, 0, 0, 500, 500, 255, 0), 1);
        std::vector<Expect> expected = {{"background", 10, 20, 0, 0, 80, 40}};
        if (!bottom)
            expected.push_back({ItemPicture(0)->text, 10, 20, 0, 0, wide, 40});
        else {
            // At offset -24 the first picture loses its top 24 of 48 rows and the other 24 are
            // drawn at y = 20. The next item follows at 20 + 24 = 44 and ends at 60, the bottom
            // edge of the box.
            expected.push_back({ItemPicture(0)->text, 10, 20, 0, 24, wide, 24});
            expected.push_back({"x", 10, 44, 0, 0, 8, 16});
        }
        // This has to stop the test on a mismatch, because the loop below indexes the blits by the
        // expected count.
        ASSERT_EQ(textService.blts.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const PictureBlt& b = textService.blts[i];
            const Expect& e = expected[i];
            EXPECT_EQ(b.picture->text, e.text);
            EXPECT_EQ((std::vector<int>{b.x, b.y, b.srcX, b.srcY, b.width, b.height}),
                      (std::vector<int>{e.x, e.y, e.srcX, e.srcY, e.w, e.h}))
                << i;
        }
    }
    // Without a service nothing can be drawn and the answer is 0. TearDown then destroys the box
    // in this state, and its pictures must still be freed.
    guiSetService(nullptr);
    EXPECT_EQ(box->Blt(&textService.screen, 0, 0, 0, 0, 80, 40, 255, 0), 0);
}

TEST_F(ListBoxTest, FocusAndDoubleClickNotifications)
{
    guiSetFocus(box.get());
    guiSetFocus(&parent);
    // Focus changes are reported although notify is still off; that flag holds back only the
    // double click below.
    EXPECT_EQ(Commands(*box), (std::vector<int32_t>{GUIN_LB_SETFOCUS, GUIN_LB_KILLFOCUS}));
    Recorder::log.clear();

    EXPECT_EQ(Send(GUIM_LBUTTONDBLCLK, 0, GUI_MAKEPOINT(5, 5)), 0);
    EXPECT_TRUE(Commands(*box).empty()) << "notify is off";
    box->SetNotify(1);
    EXPECT_EQ(Send(GUIM_LBUTTONDBLCLK, 0, GUI_MAKEPOINT(5, 5)), 0);
    // A point beyond the width of 80 and a right double click are both answered with 0 but send
    // nothing, so exactly one command is expected.
    EXPECT_EQ(Send(GUIM_LBUTTONDBLCLK, 0, GUI_MAKEPOINT(90, 5)), 0);
    EXPECT_EQ(Send(GUIM_RBUTTONDBLCLK, 0, GUI_MAKEPOINT(5, 5)), 0);
    ASSERT_EQ(Commands(*box), std::vector<int32_t>{GUIN_LB_DBLCLK});
    // The log was cleared above, so its first entry is the double click: the code in the high
    // half, the box's ID in the low half.
    EXPECT_EQ(Recorder::log[0].wParam, (618 << 16) | kID);
    EXPECT_EQ(Send(GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("cap")), 1);
    EXPECT_EQ(Send(99), GUI_NOT_HANDLED);
}

TEST_F(ListBoxTest, OnInitFailureIsLoggedAndThrownOn)
{
    // SetUp has already run OnInit once, and that measured text. The call count is set back so
    // that the failure hits this second run.
    textService.failExtentAfter = 0;
    textService.extentCalls = 0;
    try {
        box->OnInit();
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        // The exception must arrive with its own text unchanged; the guard in OnInit adds a line
        // to the sink and throws it on.
        EXPECT_STREQ(e.Text(), "CGListBox::OnInit: CMJServie::GetTextExtent of ' ' fail #2!");
    }
    EXPECT_EQ(sinkLog.lines, std::vector<std::string>{"CGListBox::OnInit catch exception!"});
}

TEST_F(ListBoxTest, FlagSettersReturnThePreviousValue)
{
    EXPECT_EQ(box->SetMultipleSelection(1), 0);
    // The answer 1 shows that the call before took effect, which its own answer of 0 cannot show.
    EXPECT_EQ(box->SetMultipleSelection(0), 1);
    EXPECT_EQ(box->SetNotify(1), 0);
    EXPECT_EQ(box->SetSort(1), 0);
    EXPECT_EQ(box->SetWantKeyboardInput(1), 0);
    EXPECT_EQ(box->IsSort(), 1);
    // This is pure green by the service's formula: 255 >> 3 is 31, and 31 << 5 is 0x03E0.
    EXPECT_EQ(box->GetColor2(), 0x03E0);
}

} // namespace
} // namespace guitest
