// The widget base: slot order, construction defaults, the child and owned-dialog lists, their
// failure lines, assignment and destruction.
#include "support/GuiTestSupport.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"

#include <cstring>
#include <utility>

using namespace guitest;

namespace {

// Under the Itanium ABI a pointer to a virtual member holds 1 + its byte offset in the table.
// Entries 0 and 1 are the two destructors, so the operation in entry k has slot k - 1.
template <class M>
int SlotOf(M member)
{
    // The memcpy below reads only the first word, so a member pointer must be exactly two words
    // here: the function word and the adjustment to this.
    static_assert(sizeof(M) == 2 * sizeof(void*));
    uintptr_t raw;
    std::memcpy(&raw, &member, sizeof raw);
    // An even word is the address of a non-virtual function. The -1 can't match an expected slot,
    // since those start at 1, so an operation that stops being virtual fails the test.
    if ((raw & 1) == 0) return -1;
    // With 8-byte pointers, the operation in entry 2 has byte offset 16 and reads as 17: (17 - 1)
    // / 8 = 2, less 1 gives slot 1.
    return static_cast<int>((raw - 1) / sizeof(void*)) - 1;
}

// Pairs the slot with the operation's name for the failure message. &CGObject::name must be
// unambiguous, which is why operator= is spelled out with a cast instead.
#define SLOT(name)                                                                                 \
    std::pair<const char*, int> { #name, SlotOf(&CGObject::name) }

} // namespace

// The order of the array is itself the expectation: index i must sit in slot i + 1, from Blt in
// slot 1 to operator= in slot 21. A virtual added or moved in the middle shifts the entries behind
// it and fails here.
TEST(WidgetSlots, TwentyOneOperationsFollowTheDestructorInOrder)
{
    const std::pair<const char*, int> slots[] = {
        SLOT(Blt),
        SLOT(Update),
        SLOT(Show),
        SLOT(ReservedQuery),
        SLOT(OnFocus),
        SLOT(OnKillFocus),
        SLOT(OnInputMoving),
        SLOT(OnInputLeave),
        SLOT(OnInputPush),
        SLOT(OnInputDoubleClick),
        SLOT(OnInputRelease),
        SLOT(Enable),
        SLOT(OnKeyDown),
        SLOT(OnKeyUp),
        SLOT(ReservedNotify),
        SLOT(ReservedQuery2),
        SLOT(SetCallback),
        SLOT(GetCallback),
        SLOT(GetDefaultCallback),
        SLOT(OnInit),
        {"operator=",
         SlotOf(static_cast<CGObject& (CGObject::*)(const CGObject&)>(&CGObject::operator=))},
    };
    for (size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i].second, static_cast<int>(i) + 1) << slots[i].first;
}

TEST(Widget, StartsInvisibleEnabledWithoutIdOrPicture)
{
    CGObject w;
    EXPECT_EQ(w.GetID(), -1);
    EXPECT_EQ(w.IsVisible(), 0);
    EXPECT_EQ(w.IsEnabled(), 1);
    EXPECT_EQ(w.GetAlpha(), 255);
    EXPECT_EQ(w.IsTabStop(), 0);
    EXPECT_EQ(w.IsDragMove(), 0);
    EXPECT_EQ(w.IsFocusable(), 0);
    EXPECT_EQ(w.GetDrawFlags(), 0);
    EXPECT_EQ(w.GetParent(), nullptr);
    EXPECT_EQ(w.GetChildCount(), 0);
    EXPECT_EQ(w.GetOwnedDialogCount(), 0);
    EXPECT_STREQ(w.GetText(), "");
    EXPECT_STREQ(w.GetGraphicFile(), "");
    EXPECT_STREQ(w.GetAlphaFile(), "");
    // An index of -1 with size 0 is the empty picture, the same state a default Handle__ is
    // compared with further down.
    EXPECT_EQ(w.GetGraphic().nIndex, -1);
    EXPECT_EQ(w.GetGraphic().dwSize, 0u);
    EXPECT_EQ(w.GetCallback(), nullptr);
    EXPECT_EQ(w.GetDefaultCallback(), nullptr);
    EXPECT_EQ(w.GetFont(), nullptr);
    EXPECT_EQ(w.GetLogSink(), nullptr);
    // The OR of the five values is 0 only when each of them is 0.
    EXPECT_EQ(w.GetX() | w.GetY() | w.GetZ() | w.GetWidth() | w.GetHeight(), 0);
}

TEST(Widget, SettersHandBackThePreviousValue)
{
    CGObject w;
    EXPECT_EQ(w.Show(1), 0);
    EXPECT_EQ(w.Show(2), 1);
    EXPECT_EQ(w.IsVisible(), 2); // stored as given; readers compare with 1
    EXPECT_EQ(w.Enable(0), 1);
    EXPECT_EQ(w.SetID(7), -1);
    EXPECT_EQ(w.SetAlpha(10), 255);
    EXPECT_EQ(w.SetTabStop(1), 0);
    EXPECT_EQ(w.SetDragMove(1), 0);
    EXPECT_EQ(w.SetFocusable(1), 0);
    EXPECT_EQ(w.SetDrawFlags(1), 0);
    // The lambda captures nothing, so it converts to a plain function pointer that can be compared
    // when the setter hands it back.
    auto proc = [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t { return 5; };
    EXPECT_EQ(w.SetCallback(proc), nullptr);
    EXPECT_EQ(w.SetCallback(nullptr), proc);
    // These numbers are made up and name no entry of the handle table, so the widget must not
    // still hold them when it is destroyed.
    Handle__ h{32, 3, 9};
    EXPECT_EQ(w.SetGraphic(h).nIndex, -1);
    EXPECT_EQ(w.SetGraphic(Handle__{}), h); // handed back without touching the manager
}

TEST(Widget, NullLogSinkKeepsTheCurrentOne)
{
    CaptureLog log;
    CGObject w;
    EXPECT_EQ(w.SetLogSink(&log), nullptr);
    // The return value is the current sink even though null does not replace it, so the result
    // alone does not tell whether the sink changed.
    EXPECT_EQ(w.SetLogSink(nullptr), &log);
    EXPECT_EQ(w.GetLogSink(), &log);
    w.LogPrintf("line %d of %s", 3, "x");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "line 3 of x");
    CGObject silent;
    silent.LogPrintf("nobody hears %d", 1); // no sink: nothing, no crash
}

// AddChild does not look for duplicates but drops null, so three calls give two entries.
// RemoveChild takes out one entry per call and clears the child's parent link on the first.
TEST(WidgetChildren, DuplicatesAreListedAndOnlyTheFirstIsRemoved)
{
    CGObject parent, child, stranger;
    parent.AddChild(&child);
    parent.AddChild(&child);
    parent.AddChild(nullptr);
    ASSERT_EQ(parent.GetChildCount(), 2);
    EXPECT_EQ(child.GetParent(), &parent);

    parent.RemoveChild(&child);
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.GetChild(0), &child);
    EXPECT_EQ(child.GetParent(), nullptr); // cleared although an entry remains

    // Gives the stranger a parent other than the one asked to remove it, so a wrongly cleared link
    // would show.
    stranger.SetParent(&child);
    parent.RemoveChild(&stranger); // not listed: left alone
    EXPECT_EQ(stranger.GetParent(), &child);
    EXPECT_EQ(parent.GetChildCount(), 1);
    // Takes out the second entry so that the list is empty before the locals are destroyed.
    parent.RemoveChild(&child);
    stranger.SetParent(nullptr);
}

TEST(WidgetChildren, FindChildSearchesDirectChildrenOnly)
{
    // The second argument of Probe is the ID. twin shares ID 2 with b, so the search must return
    // the one added first.
    Probe parent, a(nullptr, 1), b(nullptr, 2), grandchild(nullptr, 3), twin(nullptr, 2);
    parent.AddChild(&a);
    parent.AddChild(&b);
    parent.AddChild(&twin);
    a.AddChild(&grandchild);
    EXPECT_EQ(parent.FindChild(2), &b);
    // ID 3 exists only below a, and the search does not descend.
    EXPECT_EQ(parent.FindChild(3), nullptr);
    EXPECT_EQ(guiGetDlgItem(&parent, 1), &a);
    EXPECT_EQ(guiGetDlgItem(nullptr, 1), nullptr);
}

TEST(WidgetChildren, BadIndexThrowsAndIsLoggedThroughTheWidgetSink)
{
    CaptureLog log;
    CGObject parent, child;
    parent.SetLogSink(&log);
    parent.AddChild(&child);
    // With one child the only valid index is 0, so -1 and 1 are the nearest values on either side.
    for (int index : {-1, 1}) {
        // Emptied for each index, so that the count of one below belongs to this call alone.
        log.lines.clear();
        try {
            parent.GetChild(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const CTextException& e) {
            EXPECT_STREQ(e.Text(), "Index error!");
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0],
                  "CGObject::GetChild(" + std::to_string(index) + ") catch exception!");
    }
    EXPECT_EQ(parent.GetChild(0), &child);
}

// Null is skipped and a repeated dialog is listed again, so four calls give d1, d2, d1. An index
// out of range yields nullptr here, whereas GetChild throws.
TEST(WidgetOwnedDialogs, ListKeepsOrderRefusesNullAndClears)
{
    CGObject owner, d1, d2;
    owner.AddOwnedDialog(&d1);
    owner.AddOwnedDialog(nullptr);
    owner.AddOwnedDialog(&d2);
    owner.AddOwnedDialog(&d1);
    ASSERT_EQ(owner.GetOwnedDialogCount(), 3);
    EXPECT_EQ(owner.GetOwnedDialog(1), &d2);
    EXPECT_EQ(owner.GetOwnedDialog(-1), nullptr);
    EXPECT_EQ(owner.GetOwnedDialog(3), nullptr);
    owner.ClearOwnedDialogs();
    EXPECT_EQ(owner.GetOwnedDialogCount(), 0);
}

// A point is inside when x <= px <= x + w, and likewise for y. A 10 by 10 box at 0,0 therefore
// holds 10,10 but not 11,5, and an empty box still holds its own corner. The last case puts the
// far edge at the largest int, where one more would overflow.
TEST(WidgetGeometry, PointInRectCountsBothFarEdges)
{
    struct Case {
        int x, y, w, h, px, py, inside;
    } cases[] = {
        {0, 0, 10, 10, 10, 10, 1},
        {0, 0, 10, 10, 0, 0, 1},
        {0, 0, 10, 10, 11, 5, 0},
        {0, 0, 10, 10, -1, 5, 0},
        {5, 5, 0, 0, 5, 5, 1},
        {0, 0, 10, 10, 5, 11, 0},
        {0, 0, 0x7FFFFFFF, 10, 0x7FFFFFFF, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGObject::IsPointInRect(c.x, c.y, c.w, c.h, c.px, c.py), c.inside)
            << c.x << "," << c.y << " " << c.w << "x" << c.h << " @" << c.px << "," << c.py;
        // The free function must give the same answer as the static method for each case.
        EXPECT_EQ(guiPtInRect(c.x, c.y, c.w, c.h, c.px, c.py), c.inside);
    }
}

// The handle table outlives a single test, so it is reset on both sides: reference counts start
// fresh and no entry keeps a pointer to a finished test's local counter.
class WidgetHandles : public ::testing::Test {
protected:
    void SetUp() override { ResetHandleTable(); }
    void TearDown() override { ResetHandleTable(); }
    // Makes a handle whose data is the caller's counter. The release callback adds one to it, so
    // the counter tells how often the data was freed. The caller gets the creation reference, and
    // the counter must outlive the handle.
    static Handle__ MakeHandle(int* freed)
    {
        Handle__ h;
        CreateHandle(&h);
        SetHandleData(h, freed, [](void* p) { ++*static_cast<int*>(p); });
        return h;
    }
};

TEST_F(WidgetHandles, AssignmentCopiesTheSettingsButNotTheListsOrTheAlphaFile)
{
    // Declared before the widgets, so it is destroyed after them and their sink pointer stays
    // valid.
    CaptureLog log;
    CGObject parent, child, dialog;
    auto proc = [](CGObject*, int32_t, intptr_t, intptr_t) -> intptr_t { return 0; };
    Probe source;
    source.SetParent(&parent);
    source.SetPosition(1, 2, 1);
    source.SetWidth(30);
    source.SetHeight(40);
    source.SetText("caption");
    source.SetID(12);
    source.Show(1);
    source.Enable(0);
    source.SetGraphicFile("btn.bmp");
    source.SetAlphaFile("btna.bmp");
    source.SetLogSink(&log);
    source.SetFocusable(1);
    source.SetCallback(proc);
    // Any non-null address will do as a font, because the test only compares the pointer.
    source.SetFont(reinterpret_cast<tFont>(&log));
    source.SetColors(0x7FFF, 0x03E0);
    source.SetAlpha(99);
    source.SetDrawFlags(1);
    source.SetTabStop(1);
    source.SetDragMove(1);
    source.AddChild(&child);
    source.AddOwnedDialog(&dialog);

    CGObject copy;
    // Assigning to an existing widget runs operator=; an initialiser would run the copy
    // constructor instead.
    copy = source;
    EXPECT_EQ(copy.GetParent(), &parent);
    EXPECT_EQ(copy.GetX(), 1);
    EXPECT_EQ(copy.GetY(), 2);
    EXPECT_EQ(copy.GetZ(), 1);
    EXPECT_EQ(copy.GetWidth(), 30);
    EXPECT_EQ(copy.GetHeight(), 40);
    EXPECT_STREQ(copy.GetText(), "caption");
    EXPECT_EQ(copy.GetID(), 12);
    EXPECT_EQ(copy.IsVisible(), 1);
    EXPECT_EQ(copy.IsEnabled(), 0);
    EXPECT_STREQ(copy.GetGraphicFile(), "btn.bmp");
    EXPECT_STREQ(copy.GetAlphaFile(), "");
    EXPECT_EQ(copy.GetLogSink(), &log);
    EXPECT_EQ(copy.IsFocusable(), 1);
    EXPECT_EQ(copy.GetCallback(), proc);
    EXPECT_EQ(copy.GetFont(), reinterpret_cast<tFont>(&log));
    EXPECT_EQ(copy.GetColor1(), 0x7FFF);
    EXPECT_EQ(copy.GetColor2(), 0x03E0);
    EXPECT_EQ(copy.GetAlpha(), 99);
    EXPECT_EQ(copy.GetDrawFlags(), 1);
    EXPECT_EQ(copy.IsTabStop(), 1);
    EXPECT_EQ(copy.IsDragMove(), 0); // not among the copied settings
    EXPECT_EQ(copy.GetChildCount(), 0);
    EXPECT_EQ(copy.GetOwnedDialogCount(), 0);
    // Both widgets name parent without being in its child list, so the links are dropped by hand
    // before the locals go.
    copy.SetParent(nullptr);
    source.SetParent(nullptr);
}

TEST_F(WidgetHandles, EachHolderOfACopiedPictureReleasesItsOwnReference)
{
    int freed = 0;
    Handle__ picture = MakeHandle(&freed);
    {
        auto* a = new CGObject;
        a->SetGraphic(picture); // takes the creation reference
        {
            CGObject b;
            b = *a;
            EXPECT_EQ(b.GetGraphic(), picture);
            // One creation reference plus the one the assignment added.
            EXPECT_EQ(GetRefCount(picture), 2);
        }
        // The destructor of b gave back only its own reference, 2 - 1 = 1, so the data is still
        // there for a.
        EXPECT_EQ(GetRefCount(picture), 1);
        EXPECT_EQ(freed, 0);
        delete a;
    }
    // Exactly 1: a value of 0 would mean a leaked reference, 2 a double release.
    EXPECT_EQ(freed, 1);
}

TEST_F(WidgetHandles, DestroyingAWidgetLeavesChildrenAndOwnedDialogsAliveAndUnlinked)
{
    int freed = 0;
    auto* parent = new CGObject;
    auto* grand = new CGObject;
    CGObject child, dialog;
    // The widget to be deleted is both a child and a parent, so links in both directions are
    // tested.
    grand->AddChild(parent);
    parent->AddChild(&child);
    parent->AddOwnedDialog(&dialog);
    // The widget takes over the creation reference, so deleting it is enough to free the data.
    parent->SetGraphic(MakeHandle(&freed));
    delete parent;
    EXPECT_EQ(freed, 1);
    // Still usable, and nothing points at the freed widget any more.
    EXPECT_EQ(child.GetParent(), nullptr);
    // The destructor also took the widget out of the list of its own parent, so deleting grand
    // below meets no stale entry.
    EXPECT_EQ(grand->GetChildCount(), 0);
    child.SetText("alive");
    dialog.SetText("alive");
    delete grand;
}
