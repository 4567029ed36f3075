// The passive widgets: the image's cut drawing, the static and the menu under the default
// handling, the menu's caption picture and the viewer's windowed drawing of attached widgets.
#include "ControlsSupport.h"

#include "gui/GImage.h"

#include "foundation/TextException.h"

#include <memory>
#include <string>
#include <vector>

using namespace controls;
using guitest::BltCall;
using guitest::Probe;

namespace {

// Checks widgets that mostly draw or hold text and leave input to the default handling. Each test
// builds its own widgets after the base fixture has installed the picture service. Image results
// are read from the service's recorded blits, while the viewer's are read from a list that the
// attached probes fill when they are asked to draw. The log sink shows failures, which come in two
// forms: a drawing call that returns 0 and one that throws.
class PassiveTest : public ControlsTest {};

// A widget whose drawing fails.
class FailingProbe : public Probe {
public:
    using Probe::Probe;
    int32_t Blt(SCREEN_BUFFER* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                int32_t h, uint8_t a, uint8_t f) override
    {
        // Recorded before failing, so the test can see that the widget was reached and with which
        // arguments.
        Probe::Blt(s, x, y, sx, sy, w, h, a, f);
        return 0;
    }
};

} // namespace

struct ImageCase {
    const char* name;
    int widgetW, widgetH, pictureW, pictureH;
    int srcX, srcY, width, height;
    int drawnW, drawnH; // 0 when nothing is drawn
};

class ImageBltTest : public PassiveTest, public ::testing::WithParamInterface<ImageCase> {};

// Each drawn side is the smallest of the request, the widget's side and what the picture has left
// after the source offset. The target position and the source offset pass through unchanged.
TEST_P(ImageBltTest, DrawsCutToTheWidgetAndThePicture)
{
    const ImageCase& c = GetParam();
    CGImage image;
    image.SetWidth(c.widgetW);
    image.SetHeight(c.widgetH);
    image.SetGraphic(pictures.Bind(c.pictureW, c.pictureH));
    // The call answers 1 even when the cut leaves nothing to draw.
    EXPECT_EQ(image.Blt(&pictures.screen, 7, 8, c.srcX, c.srcY, c.width, c.height, 200, 1), 1);
    if (c.drawnW == 0) {
        EXPECT_TRUE(pictures.blts.empty());
        return;
    }
    ASSERT_EQ(pictures.blts.size(), 1u);
    const PictureBlt& b = pictures.blts[0];
    EXPECT_EQ(b.x, 7);
    EXPECT_EQ(b.y, 8);
    EXPECT_EQ(b.srcX, c.srcX);
    EXPECT_EQ(b.srcY, c.srcY);
    EXPECT_EQ(b.width, c.drawnW);
    EXPECT_EQ(b.height, c.drawnH);
    EXPECT_EQ(b.alpha, 200);
    EXPECT_EQ(b.flip, 1);
}

// With an 80 by 80 picture, an offset of 30, 70 leaves 80 - 30 = 50 by 80 - 70 = 10. An offset of
// 80 leaves a width of 0, so no blit is made at all.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ImageBltTest,
    ::testing::Values(
        ImageCase{"PictureNarrowerThanWidget", 100, 50, 80, 80, 0, 0, 100, 50, 80, 50},
        ImageCase{"RequestSmallerThanBoth", 100, 50, 80, 80, 0, 0, 30, 20, 30, 20},
        ImageCase{"WidgetSmallerThanRequest", 40, 30, 80, 80, 0, 0, 100, 100, 40, 30},
        // From an offset only what the picture holds beyond it is read.
        ImageCase{"SourceOffsetInsidePicture", 100, 100, 80, 80, 30, 70, 100, 100, 50, 10},
        ImageCase{"SourceOffsetPastPicture", 100, 100, 80, 80, 80, 0, 20, 20, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassiveTest, ImageWithoutPictureOrServiceDrawsNothing)
{
    CGImage image;
    image.SetWidth(10);
    image.SetHeight(10);
    // A missing picture answers 0, unlike a picture that is cut down to nothing, which answers 1.
    EXPECT_EQ(image.Blt(&pictures.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    image.SetGraphic(pictures.Bind(10, 10));
    guiSetService(nullptr);
    EXPECT_EQ(image.Blt(&pictures.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_TRUE(pictures.blts.empty());
}

TEST_F(PassiveTest, ImageFailureWhileDrawingIsLoggedAndThrownOn)
{
    CGImage image;
    image.SetLogSink(&sinkLog);
    image.SetWidth(10);
    image.SetHeight(10);
    image.SetGraphic(pictures.Bind(10, 10));
    pictures.failBlt = true;
    // The picture and the widget are 10 by 10 and the offset is 0, so something remains to draw
    // and the service's failure is reached.
    EXPECT_THROW(image.Blt(nullptr, 1, 2, 0, 0, 5, 6, 7, 1), CTextException);
    char expected[120];
    // The log must hold the arguments as the caller passed them, in order, with the flip flag
    // last.
    snprintf(expected, sizeof expected, "CGImage::Blt(%p, 1, 2, 0, 0, 5, 6, 7, 1) catch exception!",
             nullptr);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    EXPECT_EQ(sinkLog.lines[0], expected);
}

TEST_F(PassiveTest, StaticAndMenuAnswerWithTheDefaultHandling)
{
    CGStatic label;
    CGMenu menu;
    CGImage image;
    CGViewer viewer;
    // All four types run through the same checks, as none of them installs a callback of its own.
    for (CGObject* w : std::vector<CGObject*>{&label, &menu, &image, &viewer}) {
        EXPECT_EQ(w->GetCallback(), nullptr);
        // The text travels as a pointer in lParam and the handler answers 1.
        EXPECT_EQ(guiSendMessage(w, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>("Score")), 1);
        EXPECT_STREQ(w->GetText(), "Score");
        EXPECT_EQ(guiSendMessage(w, GUIM_LBUTTONDOWN, 0, 0), GUI_NOT_HANDLED);
        EXPECT_EQ(guiSendMessage(w, GUIM_KEYDOWN, 8, 0), GUI_NOT_HANDLED);
    }
    EXPECT_EQ(label.Blt(&pictures.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
}

TEST_F(PassiveTest, MenuRendersItsCaptionOnInit)
{
    CGMenu menu;
    menu.SetText("Game");
    menu.SetColors(0x0011, 0x0022);
    menu.OnInit();
    ASSERT_EQ(pictures.texts.size(), 1u);
    EXPECT_EQ(pictures.texts[0].text, "Game");
    EXPECT_EQ(pictures.texts[0].color1, 0x0011);
    EXPECT_EQ(pictures.texts[0].color2, 0x0022);
    EXPECT_EQ(pictures.texts[0].key, 1);
    EXPECT_EQ(pictures.texts[0].number, 0);
    EXPECT_TRUE(IsValidHandle(menu.GetCaptionPicture()));
    // The rendered caption is only kept for others to fetch; the menu's own Blt neither draws it
    // nor reports success.
    EXPECT_EQ(menu.Blt(&pictures.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
    EXPECT_TRUE(pictures.blts.empty());

    // An empty caption yields no picture from the service, so the handle stays invalid.
    CGMenu empty;
    empty.OnInit();
    EXPECT_FALSE(IsValidHandle(empty.GetCaptionPicture()));
}

TEST_F(PassiveTest, ViewerListKeepsOrderAndDuplicates)
{
    CGViewer viewer;
    Probe a, b;
    // A null widget is refused with 0 and leaves no entry in the list.
    EXPECT_EQ(viewer.Attach(nullptr), 0);
    EXPECT_EQ(viewer.GetAttachedCount(), 0);
    EXPECT_EQ(viewer.Attach(&a), 1);
    EXPECT_EQ(viewer.Attach(&b), 1);
    EXPECT_EQ(viewer.Attach(&a), 1);
    EXPECT_EQ(viewer.GetAttachedCount(), 3);
    EXPECT_EQ(viewer.GetAttached(0), &a);
    EXPECT_EQ(viewer.GetAttached(1), &b);
    EXPECT_EQ(viewer.GetAttached(2), &a);
    // An index below zero or at the count gives null, so callers can probe without checking the
    // range first.
    EXPECT_EQ(viewer.GetAttached(-1), nullptr);
    EXPECT_EQ(viewer.GetAttached(3), nullptr);
    EXPECT_EQ(a.GetParent(), nullptr); // attached, not adopted
    // One call removes every entry for the widget: of a, b, a only b is left.
    viewer.Detach(&a);
    EXPECT_EQ(viewer.GetAttachedCount(), 1);
    viewer.DetachAll();
    EXPECT_EQ(viewer.GetAttachedCount(), 0);
}

// A viewer keeps plain references to widgets it does not own, so a dying widget has to be dropped
// from each list it is in; otherwise the next drawing would use a dead object.
TEST_F(PassiveTest, AWidgetDestroyedWhileAttachedLeavesEveryViewer)
{
    CGViewer first, second;
    Probe kept;
    // Held by a pointer so that the test can destroy it while both viewers still exist.
    auto gone = std::make_unique<Probe>();
    first.Attach(gone.get());
    first.Attach(&kept);
    second.Attach(gone.get());
    gone.reset();
    EXPECT_EQ(first.GetAttachedCount(), 1);
    // The remaining entry moves up to index 0, leaving no gap.
    EXPECT_EQ(first.GetAttached(0), &kept);
    EXPECT_EQ(second.GetAttachedCount(), 0);
}

struct WindowCase {
    const char* name;
    int srcX, srcY; // the viewer's window origin
    int x, y, w, h; // the attached widget
    bool drawn;
    BltCall expected; // object filled in by the test
};

class ViewerBltTest : public PassiveTest, public ::testing::WithParamInterface<WindowCase> {};

// The viewer cuts each attached widget to the window and passes on the visible part only. In
// PartlyLeft a widget at -20, 60 wide, loses 20 columns, so it is drawn from source column 20 with
// width 40 at the viewer's left edge, 300.
TEST_P(ViewerBltTest, DrawsThePartInsideTheWindow)
{
    const WindowCase& c = GetParam();
    std::vector<BltCall> drawn;
    CGViewer viewer;
    viewer.SetLogSink(&sinkLog);
    // The probe adds each of its Blt calls to this list.
    Probe item(&drawn);
    item.SetPosition(c.x, c.y, 0);
    item.SetWidth(c.w);
    item.SetHeight(c.h);
    item.Show(1);
    viewer.Attach(&item);
    // A widget outside the window is skipped without an error, so the answer is 1 and nothing is
    // logged in every case.
    EXPECT_EQ(viewer.Blt(&pictures.screen, 300, 200, c.srcX, c.srcY, 200, 100, 99, 1), 1);
    EXPECT_TRUE(sinkLog.lines.empty());
    if (!c.drawn) {
        EXPECT_TRUE(drawn.empty());
        return;
    }
    ASSERT_EQ(drawn.size(), 1u);
    const BltCall& e = c.expected;
    EXPECT_EQ(drawn[0].x, e.x);
    EXPECT_EQ(drawn[0].y, e.y);
    EXPECT_EQ(drawn[0].srcX, e.srcX);
    EXPECT_EQ(drawn[0].srcY, e.srcY);
    EXPECT_EQ(drawn[0].width, e.width);
    EXPECT_EQ(drawn[0].height, e.height);
    // Alpha and flip come straight from the viewer's call, so they are compared with those
    // arguments and not with the table.
    EXPECT_EQ(drawn[0].alpha, 99);
    EXPECT_EQ(drawn[0].flip, 1);
}

// PartlyRightAndBelow spans 180 to 230 and 90 to 140, which the 200 by 100 window cuts to 20 by
// 10. A widget that only touches the edge at 200 shares no pixel and is not drawn, and neither is
// one of zero width.
INSTANTIATE_TEST_SUITE_P(
    Windows, ViewerBltTest,
    ::testing::Values(
        WindowCase{
            "PartlyLeft", 0, 0, -20, 10, 60, 30, true, {nullptr, 300, 210, 20, 0, 40, 30, 0, 0}},
        WindowCase{"Inside", 0, 0, 10, 20, 50, 40, true, {nullptr, 310, 220, 0, 0, 50, 40, 0, 0}},
        WindowCase{
            "PartlyAbove", 0, 0, 5, -15, 20, 20, true, {nullptr, 305, 200, 0, 15, 20, 5, 0, 0}},
        WindowCase{"PartlyRightAndBelow",
                   0,
                   0,
                   180,
                   90,
                   50,
                   50,
                   true,
                   {nullptr, 480, 290, 0, 0, 20, 10, 0, 0}},
        WindowCase{
            "ScrolledWindow", 30, 0, 40, 0, 50, 10, true, {nullptr, 340, 200, 0, 0, 50, 10, 0, 0}},
        WindowCase{"ScrolledPastTheLeftPart",
                   60,
                   0,
                   40,
                   0,
                   50,
                   10,
                   true,
                   {nullptr, 340, 200, 20, 0, 30, 10, 0, 0}},
        WindowCase{"WhollyRight", 0, 0, 250, 0, 10, 10, false, {}},
        WindowCase{"WhollyLeft", 0, 0, -30, 0, 20, 10, false, {}},
        WindowCase{"TouchingTheRightEdge", 0, 0, 200, 0, 10, 10, false, {}},
        WindowCase{"Empty", 0, 0, 10, 10, 0, 10, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassiveTest, ViewerSkipsHiddenWidgetsAndStopsAtTheFirstFailure)
{
    std::vector<BltCall> drawn;
    CGViewer viewer;
    viewer.SetLogSink(&sinkLog);
    Probe hidden(&drawn), first(&drawn), last(&drawn);
    FailingProbe failing(&drawn);
    for (CGObject* w : std::vector<CGObject*>{&hidden, &first, &failing, &last}) {
        w->SetWidth(10);
        w->SetHeight(10);
        w->Show(1);
        viewer.Attach(w);
    }
    // Hidden only after being attached, so it stays in the list as the first entry and must be
    // passed over.
    hidden.Show(0);
    // Moves the failing widget partly out of the window, so that the logged arguments differ from
    // the viewer's own.
    failing.SetPosition(-4, 0, 0);
    EXPECT_EQ(viewer.Blt(&pictures.screen, 5, 6, 0, 0, 100, 100, 255, 0), 0);
    // The widget after the failing one is never asked to draw, and what was drawn before the
    // failure stays.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].object, &first);
    EXPECT_EQ(drawn[1].object, &failing);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    char expected[200];
    // These are the arguments given to the attached widget after the cut: four columns are lost on
    // the left, so the source starts at 4 and the width is 10 - 4 = 6.
    snprintf(expected, sizeof expected,
             "CGViewer::Blt: Attached object Blt(%p, 5, 6, 4, 0, 6, 10, 255, 0) fail",
             static_cast<void*>(&pictures.screen));
    EXPECT_EQ(sinkLog.lines[0], expected);
}

TEST_F(PassiveTest, ViewerNeedsTheService)
{
    std::vector<BltCall> drawn;
    CGViewer viewer;
    Probe item(&drawn);
    item.SetWidth(10);
    item.SetHeight(10);
    item.Show(1);
    viewer.Attach(&item);
    guiSetService(nullptr);
    EXPECT_EQ(viewer.Blt(&pictures.screen, 0, 0, 0, 0, 100, 100, 255, 0), 0);
    EXPECT_TRUE(drawn.empty());
    // With the service back, the same viewer draws the item without a new Attach, so the failed
    // call left the list intact.
    guiSetService(&pictures);
    EXPECT_EQ(viewer.Blt(&pictures.screen, 0, 0, 0, 0, 100, 100, 255, 0), 1);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(PassiveTest, FailureInsideAnAttachedWidgetIsLoggedWithTheViewerId)
{
    class Throwing : public CGObject {
    public:
        int32_t Blt(SCREEN_BUFFER*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                    uint8_t) override
        {
            // Throws where FailingProbe returns 0, which takes the viewer down its exception path.
            ThrowText("broken");
        }
    } item;
    item.SetWidth(10);
    item.SetHeight(10);
    item.Show(1);
    CGViewer viewer;
    viewer.SetID(2002);
    viewer.SetLogSink(&sinkLog);
    viewer.Attach(&item);
    EXPECT_THROW(viewer.Blt(nullptr, 1, 2, 3, 4, 50, 60, 70, 1), CTextException);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    char expected[200];
    // Here the viewer logs its own arguments and ID, not the cut ones of the attached widget, and
    // then lets the exception go on to the caller.
    snprintf(expected, sizeof expected,
             "CGViewer::Blt(%p, 1, 2, 3, 4, 50, 60, 70, 1) ID=2002 catch exception!", nullptr);
    EXPECT_EQ(sinkLog.lines[0], expected);
}
