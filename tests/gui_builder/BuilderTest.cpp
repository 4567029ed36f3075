/*
 * Builds dialogs from resource scripts held in memory and checks the widgets, the failures and the
 * teardown. The fixtures fill rc with profile entries, scripts and picture sizes; a test may alter
 * them before it calls guiCreateDialog or guiDialogBox. Widgets built this way are registered in a
 * global object list, which the tests inspect for leftovers and empty through ReleaseAllObjects.
 */
#include "BuilderTestSupport.h"

#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/PushButton.h"
#include "gui/ToolTip.h"

using namespace guitest;

namespace {

class DialogByIdTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The ID leads to a file name, and the script is then looked up under that name with the
        // R/ prefix. Pictures get the same prefix, so btn.bmp is found as R/btn.bmp.
        rc.profile[900] = "dlg.txt";
        Item dialog{
            .type = RC_TYPE_DIALOG, .id = 900, .caption = "Test", .width = 300, .height = 200};
        dialog.children.push_back(Item{.type = RC_TYPE_PUSHBUTTON,
                                       .id = 0,
                                       .caption = "OK",
                                       .x = 10,
                                       .y = 20,
                                       .width = 80,
                                       .height = 24,
                                       .param = 4,
                                       .file1 = "btn.bmp"});
        dialog.children.push_back(Item{
            .type = RC_TYPE_EDITBOX, .id = 5, .width = 100, .height = 20, .file1 = "edit.bmp"});
        rc.scripts["R/dlg.txt"] = {dialog};
        // The height of 96 holds four frames of 24, which agrees with the param of 4 and the frame
        // count tested below.
        rc.files["R/btn.bmp"] = {80, 96};
        rc.files["R/edit.bmp"] = {100, 20};
    }
};

TEST_F(DialogByIdTest, DialogBoxCentresAndReuses)
{
    CGDialog* dialog = guiDialogBox(900, nullptr, &Recorder::Proc);
    ASSERT_NE(dialog, nullptr);
    // Equal margins: 250 + 300 + 250 across and 200 + 200 + 200 down, a screen of 800 by 600.
    EXPECT_EQ(dialog->GetX(), 250);
    EXPECT_EQ(dialog->GetY(), 200);
    EXPECT_EQ(guiGetTopDialog(), dialog);
    EXPECT_EQ(dialog->IsVisible(), 1);
    ASSERT_EQ(dialog->GetChildCount(), 2);
    auto* button = dynamic_cast<CGPushButton*>(dialog->GetChild(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetFrameCount(), 4);
    EXPECT_STREQ(button->GetGraphicFile(), "R/btn.bmp");
    EXPECT_EQ(rc.closed, rc.opened);

    // The same ID returns the dialog that already exists, and the open count staying at 1 shows
    // that the script was not read again.
    EXPECT_EQ(guiCreateDialog(900, nullptr, nullptr), dialog);
    EXPECT_EQ(rc.opened, 1);
}

TEST_F(DialogByIdTest, MissingRequiredPictureFailsAndLeavesNothing)
{
    rc.files.erase("R/edit.bmp");
    EXPECT_EQ(guiCreateDialog(900, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Logged("CreateDialog_: create CGObject(ID=5 Caption=) fail!"));
    // Nothing built before the failure may stay listed, neither the dialog nor its button.
    EXPECT_TRUE(GetGraphicObjectList().empty());
    rc.files["R/edit.bmp"] = {100, 20};
    EXPECT_NE(guiCreateDialog(900, nullptr, nullptr), nullptr); // built afresh
}

TEST_F(DialogByIdTest, ComboBoxMakesTheDialogFail)
{
    rc.scripts["R/dlg.txt"][0].children.push_back(Item{.type = RC_TYPE_COMBOBOX, .id = 7});
    EXPECT_EQ(guiCreateDialog(900, nullptr, nullptr), nullptr);
    // The same failure is reported in two ways: guiCreateDialog returns null, guiDialogBox throws.
    EXPECT_THROW(guiDialogBox(900, nullptr, nullptr), CTextException);
}

// Widgets that name a parent they are not listed under: a dialog opened over another dialog (the
// lower one owns it but does not list it as a child) and a tool tip made on a widget.
class ParentFreedFirstTest : public DialogByIdTest {
protected:
    void SetUp() override
    {
        DialogByIdTest::SetUp();
        rc.profile[901] = "over.txt";
        rc.scripts["R/over.txt"] = {
            Item{.type = RC_TYPE_DIALOG, .id = 901, .width = 100, .height = 80}};
    }
    struct Pair {
        CGObject* parent;
        CGObject* child;
    };
    Pair DialogOverDialog()
    {
        CGDialog* lower = guiDialogBox(900, nullptr, &Recorder::Proc);
        return {lower, guiDialogBox(901, lower, &Recorder::Proc)};
    }
    static Pair ToolTipOnButton()
    {
        auto* button = static_cast<CGObject*>(CreateObject(OBJECT_KIND_PUSHBUTTON));
        auto* tip = static_cast<CGToolTip*>(CreateObject(OBJECT_KIND_TOOLTIP));
        // Sets the tip's parent but adds no entry to the button's child list, hence the count of 0
        // expected below.
        tip->Create(button);
        return {button, tip};
    }
};

TEST_F(ParentFreedFirstTest, TheChildForgetsItsParent)
{
    for (bool dialogs : {true, false}) {
        SCOPED_TRACE(dialogs ? "dialog over dialog" : "tool tip on a button");
        Pair pair = dialogs ? DialogOverDialog() : ToolTipOnButton();
        ASSERT_EQ(pair.child->GetParent(), pair.parent);
        // The 2 are the button and the edit box from the script; the upper dialog is not counted.
        ASSERT_EQ(pair.parent->GetChildCount(), dialogs ? 2 : 0);
        EXPECT_EQ(DeleteGraphicObject(pair.parent), 1);
        EXPECT_EQ(pair.child->GetParent(), nullptr);
        EXPECT_EQ(DeleteGraphicObject(pair.child), 1); // touches nothing of the parent
        // Clears whatever is still registered, so that the second round starts from an empty list.
        ReleaseAllObjects();
    }
}

// The release frees the oldest first, so every parent here goes before its child (the sanitizer
// build catches a write to a freed parent).
TEST_F(ParentFreedFirstTest, ReleaseAllFreesParentsBeforeChildren)
{
    DialogOverDialog();
    ToolTipOnButton();
    ReleaseAllObjects();
    EXPECT_TRUE(GetGraphicObjectList().empty());
}

} // namespace
