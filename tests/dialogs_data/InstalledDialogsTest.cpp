// Every dialog of the table's settings, results and option bar, built from the generated
// installation through the program's own service: each control its procedure works on is there
// with the kind the procedure expects, and each opening runs its set-up without a fault.
#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/GCheckBox.h"
#include "gui/GSpin.h"
#include "gui/Gui.h"
#include "gui/PushButton.h"
#include "gui/Text.h"
#include "host/services/ServiceClientW32.h"
#include "support/GuiTestSupport.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Checks a table of dialog descriptions against live dialogs. The fixture loads the resource
// tables through a service client and attaches that service to a fresh game object, which then
// serves as parent for each dialog. The single test walks the table: it creates a dialog, looks up
// the listed controls and tests their class, then shows, ends and creates the dialog again. The
// GUI state and the client log target are global, so set-up and teardown must bracket the test.
enum Kind { BUTTON, CHECK, EDIT, SPIN, ANIM, TEXT, ANY };

// Tests the runtime class with dynamic_cast, which also accepts derived classes and gives null for
// a null pointer. A control that was not found therefore fails for each kind, ANY included.
bool IsKind(CGObject* p, Kind k)
{
    switch (k) {
    case BUTTON:
        return dynamic_cast<CGPushButton*>(p) != nullptr;
    case CHECK:
        return dynamic_cast<CGCheckBox*>(p) != nullptr;
    case EDIT:
        return dynamic_cast<CGEditBox*>(p) != nullptr;
    case SPIN:
        return dynamic_cast<CGSpin*>(p) != nullptr;
    case ANIM:
        return dynamic_cast<CGAnimation*>(p) != nullptr;
    case TEXT:
        // Text may be shown by a plain text control or by an edit box, so either passes here,
        // while EDIT insists on the edit box.
        return dynamic_cast<CGText*>(p) != nullptr || dynamic_cast<CGEditBox*>(p) != nullptr;
    default:
        return p != nullptr;
    }
}

// An arithmetic run of control ids sharing one kind: first, first + step and so on, count ids in
// all. {1013, 3, 2, CHECK} means 1013, 1015 and 1017, which leaves 1014, 1016 and 1018 to the
// BUTTON run beside it.
struct Range {
    int first, count, step;
    Kind kind;
};

struct DialogCase {
    int id;
    GUICALLBACK proc;
    std::vector<Range> controls;
};

class InstalledDialogs : public ::testing::Test {
protected:
    // Working directory before the test; the change in SetUp affects the whole process, so
    // TearDown has to undo it.
    char m_szOld[4096] = {};
    // Declared before the game, which is handed its raw pointer, so the service outlives the game
    // even under default destruction.
    std::unique_ptr<CServiceClientW32> service;
    std::unique_ptr<CZarn> game;
    guitest::CaptureLog log;
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_szOld, sizeof m_szOld), nullptr);
        // Must come before the service is created and loads its tables, so that relative paths
        // resolve inside the built data directory.
        ASSERT_EQ(chdir(ZARN_BUILD_DIR "/data"), 0);
        guiResetState();
        service = std::make_unique<CServiceClientW32>();
        service->LoadResourceTables();
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(service.get());
        SetClientLogTarget(&log);
    }
    void TearDown() override
    {
        // The game goes first, while the service and the log it was given still exist.
        game.reset();
        guiResetState();
        // The target points at a member of this fixture, so it must be cleared before the fixture
        // is destroyed.
        SetClientLogTarget(nullptr);
        service.reset();
        ASSERT_EQ(chdir(m_szOld), 0);
    }
};

TEST_F(InstalledDialogs, EachDialogHasTheControlsItsProcedureUses)
{
    // Ids are looked up within one dialog, so cases may share them, as 2604 does in both cycle
    // results. Interleaved runs describe repeated rows: in the score detail, edits 1032, 1036 to
    // 1064 each have their spin one id higher, 1033 to 1065.
    const DialogCase cases[] = {
        {IDC_GAME_SETTING,
         GameSettingProc,
         {{0, 2, 1, BUTTON},
          {1001, 2, 1, CHECK},
          {1003, 1, 1, EDIT},
          {1006, 4, 1, CHECK},
          {1013, 3, 2, CHECK},
          {1083, 1, 1, CHECK},
          {1014, 3, 2, BUTTON},
          {1084, 1, 1, BUTTON},
          {1019, 1, 1, EDIT},
          {1020, 1, 1, SPIN},
          {1021, 6, 1, CHECK},
          {2751, 1, 1, CHECK},
          {2787, 1, 1, CHECK},
          {2795, 1, 1, CHECK},
          {2859, 1, 1, CHECK},
          {2789, 2, 1, SPIN},
          {2791, 2, 1, TEXT},
          {2793, 1, 1, BUTTON},
          {2794, 1, 1, TEXT}}},
        {IDC_SCORE_DETAIL,
         ScoreDetailProc,
         {{0, 2, 1, BUTTON},
          {1030, 1, 1, ANIM},
          {1032, 9, 4, EDIT},
          {1033, 9, 4, SPIN},
          {1068, 2, 1, CHECK},
          {1071, 2, 1, CHECK},
          {1074, 2, 1, CHECK},
          {1077, 2, 1, CHECK},
          {1079, 4, 1, BUTTON},
          {2796, 30, 1, TEXT}}},
        {IDC_GAME_SETTING_INFO,
         GameSettingInfoProc,
         {{2554, 2, 1, ANIM},
          {2557, 1, 1, ANIM},
          {2558, 1, 1, BUTTON},
          {2559, 1, 1, ANY},
          {2560, 9, 1, TEXT},
          {2569, 1, 1, BUTTON},
          {2729, 1, 1, ANIM}}},
        {IDC_RISE_STAKE, RiseStakeProc, {{2727, 1, 1, ANY}, {2728, 1, 1, ANIM}}},
        {IDC_MONEY_RESULT,
         MoneyResultProc,
         {{0, 1, 1, BUTTON},
          {2571, 15, 1, ANIM},
          {2586, 2, 1, BUTTON},
          {2588, 4, 4, TEXT},
          {2589, 4, 4, TEXT},
          {2590, 4, 4, ANY},
          {2591, 4, 4, TEXT},
          {2606, 3, 1, TEXT},
          {2002, 1, 1, ANY},
          {2826, 1, 1, ANY}}},
        {IDC_PRIVATE_GAME_ACCEPT,
         PrivateGameAcceptProc,
         {{2627, 3, 3, ANIM},
          {2628, 3, 3, TEXT},
          {2629, 3, 3, BUTTON},
          {2636, 11, 1, TEXT},
          {2647, 2, 1, BUTTON}}},
        {IDC_CYCLE_RESULT,
         CycleResultProc,
         {{0, 1, 1, BUTTON},
          {2604, 2, 1, CHECK},
          {2608, 1, 1, TEXT},
          {2650, 4, 4, TEXT},
          {2651, 4, 4, TEXT},
          {2652, 4, 4, TEXT}}},
        {IDC_CYCLE_RESULT_GUILD,
         CycleResultGuildProc,
         {{0, 1, 1, BUTTON}, {2604, 2, 1, CHECK}, {2608, 1, 1, TEXT}, {2650, 16, 1, TEXT}}},
        {IDC_USER_LIST,
         UserListProc,
         {{0, 1, 1, BUTTON}, {2672, 8, 2, TEXT}, {2673, 8, 2, CHECK}, {2688, 2, 1, BUTTON}}},
        {IDC_PERSONAL_RECORD,
         PersonalRecordProc,
         {{0, 1, 1, BUTTON},
          {2006, 1, 1, TEXT},
          {2003, 1, 1, TEXT},
          {2637, 6, 1, TEXT},
          {2644, 3, 1, TEXT},
          {2002, 1, 1, ANY}}},
        {IDC_EFFECT_LIST,
         EffectListProc,
         {{0, 1, 1, BUTTON}, {2692, 11, 1, BUTTON}, {2929, 1, 1, BUTTON}}},
        {IDC_SPEECH,
         SpeechProc,
         {{0, 1, 1, BUTTON},
          {2704, 1, 1, TEXT},
          {2705, 1, 1, BUTTON},
          {2706, 1, 1, TEXT},
          {2707, 1, 1, BUTTON},
          {2709, 1, 1, TEXT},
          {2710, 2, 1, BUTTON}}},
    };
    for (const DialogCase& c : cases) {
        // Adds the dialog's id to each failure below, since control ids alone do not tell the
        // cases apart.
        SCOPED_TRACE(c.id);
        CGDialog* d = guiCreateDialog(c.id, game.get(), c.proc);
        // Fatal, because the following lines dereference the dialog; the captured log lines go
        // into the message.
        ASSERT_NE(d, nullptr) << ::testing::PrintToString(log.lines);
        EXPECT_EQ(d->GetID(), c.id);
        for (const Range& r : c.controls)
            for (int i = 0; i < r.count; ++i) {
                const int id = r.first + i * r.step;
                // Not fatal, so one run reports all the missing or mistyped controls of a dialog.
                EXPECT_TRUE(IsKind(guiGetDlgItem(d, id), r.kind)) << "control " << id;
            }
        // Shown twice in a row, so that showing an already shown dialog is exercised too.
        d->Show(1);
        d->Show(1);
        guiEndDialog(d);
        EXPECT_EQ(guiCreateDialog(c.id, game.get(), c.proc), d); // reused by its id
        // Ends the second opening as well, so no dialog is left open when the next case begins.
        guiEndDialog(d);
    }
}

} // namespace
