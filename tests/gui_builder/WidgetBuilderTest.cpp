// The builders of the image, static, menu, check box, spin and viewer items, and the border
// images of a resizable dialog.
#include "BuilderTestSupport.h"

#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/GCheckBox.h"
#include "gui/GImage.h"
#include "gui/GSpin.h"
#include "gui/PushButton.h"

#include <functional>
#include <string>

using namespace guitest;

namespace {

using Builder = CGObject* (*)(RC_ITEM_NODE*, CGObject*);

// Registers the pictures and one dialog as the parent of the built widgets. That dialog is itself
// a listed widget, so a list size of 1 in the tests below means that nothing else is left.
class WidgetBuilderTest : public BuilderTest {
protected:
    CGDialog* parent = nullptr;
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The sizes differ from one another and from the item sizes used below, so an expected
        // width or height shows where it was taken from. Keys start with "R/" because
        // GetDataRegularPath returns "R", while items name the bare file.
        rc.files["R/pic.bmp"] = {40, 48};
        rc.files["R/up.bmp"] = {16, 48};
        rc.files["R/down.bmp"] = {18, 40};
        rc.files["R/vb.bmp"] = {4, 4};
        rc.files["R/hb.bmp"] = {6, 6};
        parent = static_cast<CGDialog*>(CreateObject(OBJECT_KIND_DIALOG));
    }
    // The node points into item, so a builder must be called while the item is alive.
    static RC_ITEM_NODE* N(const Item& item) { return BuilderService::Node(item); }
    // Builds with the fixture's dialog as parent and adds the result as its child, as the
    // dialog builder does.
    CGObject* Build(Builder build, const Item& item)
    {
        CGObject* w = build(N(item), parent);
        // A builder that fails returns null, and then the parent stays unchanged.
        if (w) parent->AddChild(w);
        return w;
    }
    // A picture that nothing holds any more has left the registry.
    static bool Registered(const char* file)
    {
        Handle__ h{};
        if (!QueryResource(file, &h)) return false;
        // A successful query hands out a handle that must be given back; otherwise the check
        // itself would keep the picture registered.
        ReleaseHandle(h);
        return true;
    }
};

// One row of the table in EachKindFromItsItem: a builder, the item it is given and what the
// finished widget must look like.
struct KindCase {
    const char* name;
    Builder build;
    Item item;
    std::function<bool(CGObject*)> isKind;
    bool focusable;
    const char* graphicFile; // nullptr: no picture
    bool captionLook;        // white and green, a font of its own
};

template <class T>
std::function<bool(CGObject*)> Is()
{
    // The dynamic_cast also accepts classes derived from T and gives false for null.
    return [](CGObject* p) { return dynamic_cast<T*>(p) != nullptr; };
}

// Position and size are four different numbers, so a builder that swaps two of them fails the
// checks. Callers that need another height, style or button style change the returned copy.
Item Common(int type, std::string file1 = "", std::string file2 = "")
{
    return Item{.type = type,
                .id = 42,
                .caption = "Cap",
                .x = 3,
                .y = 4,
                .width = 30,
                .height = 24,
                .style = GS_VISIBLE,
                .file1 = file1,
                .file2 = file2};
}

TEST_F(WidgetBuilderTest, EachKindFromItsItem)
{
    // The spin expects no picture of its own although its item names two files: those belong to
    // its two buttons, see SpinHasItsTwoButtons.
    const KindCase cases[] = {
        {"graphic", &CreateGraphic, Common(RC_TYPE_GRAPHIC, "pic.bmp"), Is<CGImage>(), false,
         "R/pic.bmp", false},
        {"static", &CreateStatic, Common(RC_TYPE_STATIC), Is<CGStatic>(), false, nullptr, false},
        {"menu", &CreateMenu, Common(RC_TYPE_MENU), Is<CGMenu>(), false, nullptr, false},
        {"checkbox", &CreateCheckBox, Common(RC_TYPE_CHECKBOX, "pic.bmp"), Is<CGCheckBox>(), true,
         "R/pic.bmp", true},
        {"spin", &CreateSpin, Common(RC_TYPE_SPIN, "up.bmp", "down.bmp"), Is<CGSpin>(), true,
         nullptr, false},
        {"viewer", &CreateViewer, Common(RC_TYPE_VIEWER), Is<CGViewer>(), false, nullptr, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGObject* w = Build(c.build, c.item);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.isKind(w));
        EXPECT_EQ(w->GetParent(), parent);
        EXPECT_STREQ(w->GetText(), "Cap");
        EXPECT_EQ(w->GetID(), 42);
        EXPECT_EQ(w->GetX(), 3);
        EXPECT_EQ(w->GetY(), 4);
        // The item's size wins over the picture's: pic.bmp is 40 by 48, yet the widget is 30 by
        // 24.
        EXPECT_EQ(w->GetWidth(), 30);
        EXPECT_EQ(w->GetHeight(), 24);
        EXPECT_EQ(w->IsVisible(), 1);
        EXPECT_EQ(w->IsFocusable(), c.focusable ? 1 : 0);
        EXPECT_EQ(IsValidHandle(w->GetGraphic()), c.graphicFile != nullptr);
        EXPECT_STREQ(w->GetGraphicFile(), c.graphicFile ? c.graphicFile : "");
        // Only the check box gets a font in this table; the other kinds must have a null font, not
        // a default one.
        EXPECT_EQ(w->GetFont() != nullptr, c.captionLook);
        if (c.captionLook) {
            EXPECT_EQ(w->GetColor1(), GUI_CAPTION_COLOR);
            EXPECT_EQ(w->GetColor2(), GUI_CAPTION_KEY);
        }
        // another item type is refused
        Item other = c.item;
        // Each builder is handed a static item, except the static builder itself, which gets a
        // viewer item. Everything else in the item stays valid, so the type alone causes the
        // refusal.
        other.type = c.item.type == RC_TYPE_STATIC ? RC_TYPE_VIEWER : RC_TYPE_STATIC;
        // Calls the builder directly, as there is no result to add to the parent.
        EXPECT_EQ(c.build(N(other), parent), nullptr);
    }
}

// A colour word of the system from 5-bit channels: red bits 10-14, green 5-9, blue 0-4.
constexpr uint16_t ColourWord(int red, int green, int blue)
{
    // White is 31 in each channel, 31744 + 992 + 31 = 32767, and pure green is 31 << 5 = 992.
    // Channels are not masked, so a value above 31 would spill into the next one.
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

// The expected words are worked out from channels and not taken from GUI_CAPTION_COLOR and
// GUI_CAPTION_KEY, so a wrong value in those constants fails here even though EachKindFromItsItem
// would still pass.
TEST_F(WidgetBuilderTest, CaptionsAreWhiteKeyedOnPureGreen)
{
    struct Case {
        const char* name;
        Builder build;
        Item item;
    };
    const Case cases[] = {
        {"text", &CreateText, Common(RC_TYPE_TEXT)},
        {"checkbox", &CreateCheckBox, Common(RC_TYPE_CHECKBOX, "pic.bmp")},
        {"editbox", &CreateEditBox, Common(RC_TYPE_EDITBOX, "pic.bmp")},
        {"listbox", &CreateListBox, Common(RC_TYPE_LISTBOX, "pic.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGObject* w = Build(c.build, c.item);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetColor1(), ColourWord(31, 31, 31));
        EXPECT_EQ(w->GetColor2(), ColourWord(0, 31, 0));
    }
}

TEST_F(WidgetBuilderTest, StylesAreAppliedAndTheMenuIsNoTabStop)
{
    // Replaces the style from Common completely, which drops GS_VISIBLE; hence IsVisible is
    // expected to be 0 below.
    const int style = GS_DISABLE | GS_DRAGMOVE | GS_TABSTOP; // and not visible
    struct Case {
        const char* name;
        Builder build;
        Item item;
        int tabStop;
    };
    // Not const, because the loop writes the shared style into each item before building.
    Case cases[] = {
        {"graphic", &CreateGraphic, Common(RC_TYPE_GRAPHIC), 1},
        {"static", &CreateStatic, Common(RC_TYPE_STATIC), 1},
        {"menu", &CreateMenu, Common(RC_TYPE_MENU), 0},
        {"checkbox", &CreateCheckBox, Common(RC_TYPE_CHECKBOX, "pic.bmp"), 1},
        {"spin", &CreateSpin, Common(RC_TYPE_SPIN, "up.bmp", "down.bmp"), 1},
        {"viewer", &CreateViewer, Common(RC_TYPE_VIEWER), 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.item.style = style;
        CGObject* w = Build(c.build, c.item);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->IsVisible(), 0);
        EXPECT_EQ(w->IsEnabled(), 0);
        EXPECT_EQ(w->IsDragMove(), 1);
        // The menu gets the same GS_TABSTOP bit as the others but must come out as 0.
        EXPECT_EQ(w->IsTabStop(), c.tabStop);
    }
}

TEST_F(WidgetBuilderTest, CheckBoxButtonStyles)
{
    struct Case {
        int buttonStyle;
        int states;
        int pushLike;
    };
    // The two bits act independently: GBS_AUTO3STATE raises the state count from 2 to 3,
    // GBS_PUSHLIKE sets only the push-like flag, and the last row has both effects together.
    const Case cases[] = {{0, 2, 0},
                          {GBS_AUTO3STATE, 3, 0},
                          {GBS_PUSHLIKE, 2, 1},
                          {GBS_AUTO3STATE | GBS_PUSHLIKE, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonStyle);
        Item item = Common(RC_TYPE_CHECKBOX, "pic.bmp");
        item.buttonStyle = c.buttonStyle;
        // Build may return null; dynamic_cast passes that on, so the assertion below covers both a
        // failed build and a wrong class.
        auto* box = dynamic_cast<CGCheckBox*>(Build(&CreateCheckBox, item));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetStateCount(), c.states);
        EXPECT_EQ(box->IsPushLike(), c.pushLike);
    }
}

// For a graphic the picture is optional: the file is not in rc.files, yet the widget is built. The
// check box and the spin fail in the same situation.
TEST_F(WidgetBuilderTest, GraphicWithoutItsPictureIsBuiltBare)
{
    Item item = Common(RC_TYPE_GRAPHIC, "nothing.bmp");
    CGObject* image = Build(&CreateGraphic, item);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(IsValidHandle(image->GetGraphic()));
    // The name stays empty too, so a widget without a picture does not report a file it never
    // loaded.
    EXPECT_STREQ(image->GetGraphicFile(), "");
}

TEST_F(WidgetBuilderTest, SpinHasItsTwoButtons)
{
    Item item = Common(RC_TYPE_SPIN, "up.bmp", "down.bmp");
    // With the usual height of 24, half the spin would be 12, the same as the up button's own
    // height of 12. At 30 the half is 15, so the test can tell whether the second button is placed
    // by the spin's half or by the first button's height.
    item.height = 30;
    auto* spin = dynamic_cast<CGSpin*>(Build(&CreateSpin, item));
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->GetChildCount(), 2);
    struct Expect {
        int id;
        int y;
        int width;
        int height;
        const char* file;
    };
    // Width is the picture's width and height is one of four frames: 48 / 4 = 12 for up.bmp and 40
    // / 4 = 10 for down.bmp. The down button starts at half the spin's height, 30 / 2 = 15.
    const Expect expects[] = {{GSPIN_ID_UP, 0, 16, 12, "R/up.bmp"},
                              {GSPIN_ID_DOWN, 15, 18, 10, "R/down.bmp"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The child order is fixed: the up button is child 0 and the down button is child 1.
        auto* button = dynamic_cast<CGPushButton*>(spin->GetChild(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetID(), expects[i].id);
        EXPECT_EQ(button->GetX(), 0);
        EXPECT_EQ(button->GetY(), expects[i].y);
        EXPECT_EQ(button->GetWidth(), expects[i].width);
        EXPECT_EQ(button->GetHeight(), expects[i].height);
        EXPECT_EQ(button->GetFrameCount(), 4);
        EXPECT_EQ(button->IsFocusable(), 1);
        EXPECT_EQ(button->IsVisible(), 1);
        // The buttons belong to the spin, not to the dialog that holds the spin, so their
        // positions above are checked against the spin's own height.
        EXPECT_EQ(button->GetParent(), spin);
        EXPECT_STREQ(button->GetGraphicFile(), expects[i].file);
    }
}

TEST_F(WidgetBuilderTest, SpinWithoutEitherPictureLeavesNothing)
{
    // Each round removes one picture, so a failure is tested both for the first button and for the
    // second.
    for (const char* missing : {"R/up.bmp", "R/down.bmp"}) {
        SCOPED_TRACE(missing);
        // A copy, since erase destroys the entry. It is put back at the end of the round so that
        // the next round lacks one picture only.
        Picture kept = rc.files.at(missing);
        rc.files.erase(missing);
        Item item = Common(RC_TYPE_SPIN, "up.bmp", "down.bmp");
        EXPECT_EQ(Build(&CreateSpin, item), nullptr);
        // The spin and a button that was already made must both be gone from the list when the
        // build fails.
        ASSERT_EQ(GetGraphicObjectList().size(), 1u); // the parent only
        // Neither picture may stay registered, including the one that could be loaded; a button
        // left behind would still hold it.
        EXPECT_FALSE(Registered("R/up.bmp"));
        EXPECT_FALSE(Registered("R/down.bmp"));
        rc.files[missing] = kept;
    }
}

TEST_F(WidgetBuilderTest, CheckBoxWithoutItsPictureLeavesNothing)
{
    Item item = Common(RC_TYPE_CHECKBOX, "nothing.bmp");
    // Unlike a graphic, a check box is not built bare, and the half-made widget must leave the
    // list again.
    EXPECT_EQ(Build(&CreateCheckBox, item), nullptr);
    EXPECT_EQ(GetGraphicObjectList().size(), 1u);
}

// Dialogs -------------------------------------------------------------------------------------

Item ResizableDialog()
{
    // The border sizes 5 by 7 and 8 by 9 differ from the pictures, which are 4 by 4 and 6 by 6.
    // GS_RESIZE is the only style bit set, and FixedDialogHasNoBorders clears it.
    return Item{.type = RC_TYPE_DIALOG,
                .id = 910,
                .width = 300,
                .height = 200,
                .style = GS_RESIZE,
                .vBorderWidth = 5,
                .vBorderHeight = 7,
                .vBorderFile = "vb.bmp",
                .hBorderWidth = 8,
                .hBorderHeight = 9,
                .hBorderFile = "hb.bmp"};
}

TEST_F(WidgetBuilderTest, ResizableDialogHasBothBorders)
{
    Item item = ResizableDialog();
    CGDialog* dialog = CreateDialog_(N(item), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetBorderMode(), 1);
    // The borders have the dialog as parent but are not in its child list, so code that walks the
    // children does not meet them.
    EXPECT_EQ(dialog->GetChildCount(), 0);
    struct Expect {
        const char* name;
        CGImage* border;
        int width;
        int height;
        const char* file;
    };
    // The sizes are those from the item, not those of the pictures: the vertical border is 5 by 7
    // although vb.bmp is 4 by 4.
    const Expect expects[] = {{"vertical", dialog->GetVerticalBorder(), 5, 7, "R/vb.bmp"},
                              {"horizontal", dialog->GetHorizontalBorder(), 8, 9, "R/hb.bmp"}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.border, nullptr);
        // The borders do not take the dialog's ID 910; -1 is also what GetStaticID returns.
        EXPECT_EQ(e.border->GetID(), -1);
        EXPECT_EQ(e.border->GetParent(), dialog);
        EXPECT_EQ(e.border->GetWidth(), e.width);
        EXPECT_EQ(e.border->GetHeight(), e.height);
        EXPECT_EQ(e.border->IsVisible(), 1);
        EXPECT_TRUE(IsValidHandle(e.border->GetGraphic()));
        EXPECT_STREQ(e.border->GetGraphicFile(), e.file);
    }
    EXPECT_NE(dialog->GetVerticalBorder(), dialog->GetHorizontalBorder());
}

// The dialog and its borders point at each other, and either side can be deleted first. Whichever
// goes must clear the pointer held by the one that stays, or a later access would reach freed
// memory.
TEST_F(WidgetBuilderTest, DialogAndBordersForgetEachOther)
{
    Item item = ResizableDialog();
    CGDialog* first = CreateDialog_(N(item), nullptr);
    ASSERT_NE(first, nullptr);
    CGImage* vertical = first->GetVerticalBorder();
    EXPECT_EQ(DeleteGraphicObject(vertical), 1);
    // Only the deleted border is forgotten; the horizontal one stays attached.
    EXPECT_EQ(first->GetVerticalBorder(), nullptr);
    EXPECT_NE(first->GetHorizontalBorder(), nullptr);

    CGDialog* second = CreateDialog_(N(item), nullptr);
    ASSERT_NE(second, nullptr);
    CGImage* horizontal = second->GetHorizontalBorder();
    EXPECT_EQ(DeleteGraphicObject(second), 1);
    // The border outlives its dialog here, with no parent, and stays in the widget list until
    // TearDown releases it.
    EXPECT_EQ(horizontal->GetParent(), nullptr);
    // the release at the end deletes the remaining dialog before its border
}

TEST_F(WidgetBuilderTest, FixedDialogHasNoBorders)
{
    Item item = ResizableDialog();
    // The item still names both border files with their sizes, so the missing GS_RESIZE bit alone
    // decides that no border is made. The border mode is then 2 instead of 1.
    item.style = 0;
    CGDialog* dialog = CreateDialog_(N(item), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetBorderMode(), 2);
    EXPECT_EQ(dialog->GetVerticalBorder(), nullptr);
    EXPECT_EQ(dialog->GetHorizontalBorder(), nullptr);
}

// A border picture is required, as for a check box or spin: a dialog that cannot load one is not
// returned and leaves no widget behind.
TEST_F(WidgetBuilderTest, MissingBorderPictureFailsTheDialog)
{
    for (const char* missing : {"R/vb.bmp", "R/hb.bmp"}) {
        SCOPED_TRACE(missing);
        Picture kept = rc.files.at(missing);
        rc.files.erase(missing);
        Item item = ResizableDialog();
        EXPECT_EQ(CreateDialog_(N(item), nullptr), nullptr);
        EXPECT_EQ(GetGraphicObjectList().size(), 1u); // the fixture's parent only
        // In the round without hb.bmp the vertical picture can still be loaded, so this shows that
        // the failed dialog let go of it.
        EXPECT_FALSE(Registered("R/vb.bmp"));
        rc.files[missing] = kept;
    }
}

TEST_F(WidgetBuilderTest, DialogWithEveryKindOpens)
{
    // guiCreateDialog starts from an ID: the profile turns 920 into a script name, and the script
    // is then looked up under the regular path as "R/all.txt". Both entries are needed before the
    // call.
    rc.profile[920] = "all.txt";
    Item dialog = ResizableDialog();
    dialog.id = 920;
    // Children keep this order, so the spin is child 4 and the viewer child 5 in the checks below.
    for (int type : {RC_TYPE_GRAPHIC, RC_TYPE_STATIC, RC_TYPE_MENU, RC_TYPE_CHECKBOX, RC_TYPE_SPIN,
                     RC_TYPE_VIEWER})
        dialog.children.push_back(
            Common(type, type == RC_TYPE_SPIN ? "up.bmp" : "pic.bmp", "down.bmp"));
    rc.scripts["R/all.txt"] = {dialog};
    CGDialog* built = guiCreateDialog(920, nullptr, nullptr);
    ASSERT_NE(built, nullptr);
    // Six children for six types: the two buttons of the spin count as its own children, and the
    // borders are not counted.
    ASSERT_EQ(built->GetChildCount(), 6);
    EXPECT_NE(dynamic_cast<CGSpin*>(built->GetChild(4)), nullptr);
    EXPECT_NE(dynamic_cast<CGViewer*>(built->GetChild(5)), nullptr);
    // Asking again for an ID that is already open returns the same dialog instead of building a
    // second one.
    EXPECT_EQ(guiCreateDialog(920, nullptr, nullptr), built);
}

TEST_F(WidgetBuilderTest, RequiredPictureMissingFailsTheDialog)
{
    struct Case {
        const char* name;
        Item child;
    };
    const Case cases[] = {
        {"checkbox", Common(RC_TYPE_CHECKBOX, "nothing.bmp")},
        {"spin up", Common(RC_TYPE_SPIN, "nothing.bmp", "down.bmp")},
        {"spin down", Common(RC_TYPE_SPIN, "up.bmp", "nothing.bmp")},
    };
    // One profile entry serves all rounds; only the script behind it is replaced.
    rc.profile[930] = "req.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item dialog{.type = RC_TYPE_DIALOG, .id = 930, .width = 100, .height = 100};
        // This child needs no picture and comes first, so a finished widget already exists when
        // the second child fails. It has to be deleted together with the dialog.
        dialog.children.push_back(Common(RC_TYPE_STATIC));
        dialog.children.push_back(c.child);
        rc.scripts["R/req.txt"] = {dialog};
        EXPECT_EQ(guiCreateDialog(930, nullptr, nullptr), nullptr);
        // The ID and caption are those that Common gives the child, so the message names the child
        // that failed and not the dialog 930.
        EXPECT_TRUE(Logged("CreateDialog_: create CGObject(ID=42 Caption=Cap) fail!"));
        // The dialog, the static child and the failed child must all be gone, which leaves the
        // fixture's parent.
        EXPECT_EQ(GetGraphicObjectList().size(), 1u);
    }
}

} // namespace
