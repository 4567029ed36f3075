/*
 * Drives a CGToolTip by hand: mouse moves go in through RelayEvent, time passes through Update,
 * and Blt draws what is due. Entering a tool's rectangle starts its timing and prepares its
 * picture, either from a fixed text or by asking the parent with a notification; leaving resets
 * the timing. The tests read the tool records for state and the recording service for the pictures
 * and blits. Nothing runs on a real clock, so the delay of 500 and the show time of 3000 can be
 * checked to the last unit.
 */
#include "PictureService.h"
#include "gui/ToolTip.h"

#include "foundation/TextException.h"

#include <string>
#include <vector>

using namespace guitext;
using guitest::Recorder;

namespace {

class ToolTipTest : public PictureTest {
protected:
    guitest::Probe dialog;
    guitest::Probe button{nullptr, 11};
    guitest::Probe other{nullptr, 12};
    // Declared after the dialog and the tools it points to, so it is destroyed before them.
    CGToolTip tip;
    std::string answer = "Ask";
    intptr_t answerResult = 1;
    int requests = 0;

    void SetUp() override
    {
        PictureTest::SetUp();
        Record(dialog);
        dialog.SetPosition(100, 50, 0);
        for (CGObject* w : {static_cast<CGObject*>(&button), static_cast<CGObject*>(&other)}) {
            dialog.AddChild(w);
            w->Show(1);
            w->SetWidth(40);
            w->SetHeight(20);
        }
        button.SetPosition(10, 10, 0);
        other.SetPosition(100, 10, 0);
        ASSERT_EQ(tip.Create(&dialog), 1);
        tip.SetLogSink(&sinkLog);
        // Plays the dialog's side of a text request: it checks the notification, counts it and
        // answers with a pointer into answer, which must stay unchanged while the tip reads it.
        // Other messages take the default path. The hook captures the fixture and must not be
        // called after it is gone.
        Recorder::hook = [this](CGObject* p, int32_t m, intptr_t w, intptr_t l) -> intptr_t {
            if (m == GUIM_NOTIFY) {
                auto* n = reinterpret_cast<GUI_NOTIFY*>(l);
                EXPECT_EQ(w, 0);
                EXPECT_EQ(n->nCode, GUIN_TOOLTIP_TEXT);
                EXPECT_EQ(n->nID, n->pObject->GetID());
                ++requests;
                n->nValue = reinterpret_cast<intptr_t>(answer.c_str());
                return answerResult;
            }
            return guiDefaultProc(p, m, w, l);
        };
    }
    // The point is relative to the dialog, as the tool positions are: 20, 15 lies in the button,
    // which spans 10 to 50 by 10 to 30, although the dialog itself stands at 100, 50.
    void Move(int x, int y)
    {
        GUI_MESSAGE message{&dialog, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(x, y), 0, 0, 0};
        tip.RelayEvent(&message);
    }
    // The index must be below the number of added tools, since nothing checks it before the
    // iterator advances.
    const GUI_TOOLINFO& Tool(int index)
    {
        auto it = tip.GetTools().begin();
        std::advance(it, index);
        return **it;
    }
};

TEST_F(ToolTipTest, CreateAndAddToolRefuseNull)
{
    CGToolTip fresh;
    EXPECT_EQ(fresh.Create(nullptr), 0);
    EXPECT_EQ(fresh.GetParent(), nullptr);
    EXPECT_EQ(tip.GetParent(), &dialog);
    EXPECT_EQ(dialog.GetChildCount(), 2); // not a child of its parent
    EXPECT_EQ(tip.AddTool(nullptr, "x"), 0);
    EXPECT_EQ(tip.AddTool(&button, nullptr), 0);
    EXPECT_TRUE(tip.GetTools().empty());
    EXPECT_EQ(tip.GetDelay(), 500u);
    EXPECT_EQ(tip.GetShowTime(), 3000u);
    EXPECT_EQ(fresh.GetColor1(), service.MakeColor(50, 50, 50));
    EXPECT_EQ(fresh.GetColor2(), service.MakeColor(255, 255, 203));

    EXPECT_EQ(tip.AddTool(&button, "Fixed"), 1);
    // This marker is not kept as text: the tool starts with an empty text and bRequested set, and
    // the parent is asked on entry.
    EXPECT_EQ(tip.AddTool(&other, "__TEXT_CALLBACK__"), 1);
    EXPECT_STREQ(Tool(0).strText.GetString(), "Fixed");
    EXPECT_EQ(Tool(0).bRequested, 0);
    EXPECT_STREQ(Tool(1).strText.GetString(), "");
    EXPECT_EQ(Tool(1).bRequested, 1);
}

TEST_F(ToolTipTest, ShowsAfterTheDelayAndHidesAfterTheShowTime)
{
    tip.AddTool(&button, "Fixed");
    Move(20, 15);
    EXPECT_EQ(Tool(0).bTracking, 1);
    tip.Update(499);
    EXPECT_EQ(Tool(0).bShown, 0);
    tip.Update(1);
    EXPECT_EQ(Tool(0).bShown, 1);
    Move(25, 18); // moving inside keeps the timing
    EXPECT_EQ(Tool(0).dwElapsed, 500u);
    EXPECT_EQ(Tool(0).nPointerX, 25);
    EXPECT_EQ(Tool(0).nPointerY, 18);
    // The elapsed time runs on from the delay: 500 + 2999 = 3499 still shows the tip, and one more
    // reaches 3500 and hides it.
    tip.Update(2999);
    EXPECT_EQ(Tool(0).bShown, 1);
    tip.Update(1);
    EXPECT_EQ(Tool(0).bShown, 0);
    tip.Update(1000);
    Move(26, 18);
    EXPECT_EQ(Tool(0).bShown, 0); // stays hidden while the pointer rests

    Move(0, 0); // leaving resets
    EXPECT_EQ(Tool(0).bTracking, 0);
    EXPECT_EQ(Tool(0).dwElapsed, 0u);
    tip.Update(600);
    EXPECT_EQ(Tool(0).bShown, 0);
    Move(20, 15);
    tip.Update(500);
    EXPECT_EQ(Tool(0).bShown, 1);
}

TEST_F(ToolTipTest, FixedTextRendersOnceAsBlackOnTransparent)
{
    tip.AddTool(&button, "Fixed");
    Move(20, 15);
    Move(0, 0);
    Move(20, 15);
    // Two entries give a single request, and it goes through TextToGraphic, not ToolTipGraphic.
    // The check also ensures that the table has an entry before begin() is dereferenced.
    ASSERT_EQ(service.textRequests, std::vector<std::string>{"Fixed"});
    const FakePicture& picture = PictureService::pictures.begin()->second;
    EXPECT_EQ(picture.color1, service.MakeColor(0, 0, 0));
    // This is not the tip's own second colour: MakeColor drops the low three bits, but 231 still
    // gives 28 where 203 gives 25.
    EXPECT_EQ(picture.color2, service.MakeColor(255, 255, 231));
    EXPECT_EQ(PictureText(Tool(0).hGraphic), "Fixed");
}

TEST_F(ToolTipTest, RequestedTextIsAskedOnEveryEntry)
{
    tip.AddTool(&other, "__TEXT_CALLBACK__");
    Move(110, 15);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(PictureText(Tool(0).hGraphic), "Ask");
    EXPECT_STREQ(Tool(0).strText.GetString(), "Ask");
    Move(111, 15);
    EXPECT_EQ(requests, 1);

    Move(0, 0);
    answer = "Again";
    Move(110, 15);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(PictureText(Tool(0).hGraphic), "Again");
    EXPECT_EQ(service.tooltipRequests, (std::vector<std::string>{"Ask", "Again"}));

    // An answer other than 1 keeps the previous picture and text.
    Move(0, 0);
    answer = "Ignored";
    answerResult = 0;
    Move(110, 15);
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(PictureText(Tool(0).hGraphic), "Again");

    // An empty text gives no picture and drops the old one.
    Move(0, 0);
    answer = "";
    // The result is 1 again, so the empty text is accepted; the fake makes no picture for zero
    // lines, and the old one must be freed.
    answerResult = 1;
    Move(110, 15);
    EXPECT_EQ(PictureText(Tool(0).hGraphic), "<none>");
    EXPECT_EQ(PictureService::Live(), 0);
}

TEST_F(ToolTipTest, HiddenToolsAndOtherMessagesAreIgnored)
{
    tip.AddTool(&button, "Fixed");
    button.Show(0);
    Move(20, 15);
    EXPECT_EQ(Tool(0).bTracking, 0);
    button.Show(1);

    GUI_MESSAGE press{&dialog, GUIM_LBUTTONDOWN, 0, GUI_MAKEPOINT(20, 15), 0, 0, 0};
    tip.RelayEvent(&press);
    tip.RelayEvent(nullptr);
    // A mouse move sent to the tip itself does not count; tracking starts from relayed messages.
    // No text was requested either, which shows that AddTool does not render.
    EXPECT_EQ(guiSendMessage(&tip, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(20, 15)), 0);
    EXPECT_EQ(Tool(0).bTracking, 0);
    EXPECT_TRUE(service.textRequests.empty());
}

TEST_F(ToolTipTest, ShownTipOfAToolHiddenLaterRunsOutItsTime)
{
    tip.AddTool(&button, "Fixed");
    Move(20, 15);
    tip.Update(500);
    button.Show(0);
    Move(0, 0); // a hidden tool is not tested, so it is not left either
    EXPECT_EQ(Tool(0).bShown, 1);
    tip.Blt(&service.screen, 0, 0, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ(service.blts.size(), 1u);
    tip.Update(3000);
    EXPECT_EQ(Tool(0).bShown, 0);
}

struct PlaceCase {
    const char* name;
    int pointerY;
    int parentY;
    std::vector<int> drawnY;
};

class ToolTipPlaceTest : public PictureTest, public ::testing::WithParamInterface<PlaceCase> {};

// A tip starts 32 below the pointer, with the parent's position added, and goes above by its own
// height if its bottom would pass 600. For the pointer at 530 the first tip ends at 562 + 16 = 578
// and stays, while the second would end at 626 and moves to 530 - 64 = 466. With the parent at 60,
// a pointer at 500 counts as 560, so the first goes to 544.
TEST_P(ToolTipPlaceTest, TipGoesBelowOrAboveThePointer)
{
    const PlaceCase& c = GetParam();
    guitest::Probe dialog;
    dialog.SetPosition(30, c.parentY, 0);
    guitest::Probe first, second;
    for (guitest::Probe* w : {&first, &second}) {
        w->Show(1);
        w->SetPosition(0, 0, 0);
        w->SetWidth(800);
        w->SetHeight(600);
    }
    CGToolTip tip;
    tip.Create(&dialog);
    tip.AddTool(&first, "A");           // 16 high
    tip.AddTool(&second, "B\nC\nD\nE"); // 64 high
    GUI_MESSAGE move{&dialog, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(40, c.pointerY), 0, 0, 0};
    tip.RelayEvent(&move);
    tip.Update(500);
    // The coordinates and sizes given here do not reach the drawing: x is 30 + 40 = 70 and the
    // width 8 is the picture's. The alpha of 200 is passed on.
    EXPECT_EQ(tip.Blt(&service.screen, 1, 2, 3, 4, 5, 6, 200, 0), 1);
    std::vector<int> drawn;
    for (const PictureBlt& b : service.blts) {
        drawn.push_back(b.y);
        EXPECT_EQ(b.x, 70);
        EXPECT_EQ(b.srcX, 0);
        EXPECT_EQ(b.srcY, 0);
        EXPECT_EQ(b.alpha, 200);
        EXPECT_EQ(b.width, 8);
    }
    EXPECT_EQ(drawn, c.drawnY);
}

// The buffer is 600 high; once the offset turns negative it stays so for the later tips.
INSTANTIATE_TEST_SUITE_P(Cases, ToolTipPlaceTest,
                         ::testing::Values(PlaceCase{"Below", 100, 0, {132, 132}},
                                           PlaceCase{"AboveNearTheBottom", 580, 0, {564, 516}},
                                           PlaceCase{"SecondFlipsOnly", 530, 0, {562, 466}},
                                           PlaceCase{"ParentOffsetCounts", 500, 60, {544, 496}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, ToolTipDrawsAtTheDocumentedPlaces)
{
    // A tip 20 high at y 590 of 600 goes to 570; at y 100 to 132.
    guitest::Probe dialog, tool;
    tool.Show(1);
    tool.SetWidth(800);
    tool.SetHeight(600);
    CGToolTip tip;
    tip.Create(&dialog);
    tip.AddTool(&tool, "__TEXT_CALLBACK__");
    Record(dialog);
    static const char kText[] = "12345678"; // tip 72 x 22
    Recorder::hook = [](CGObject*, int32_t, intptr_t, intptr_t l) -> intptr_t {
        reinterpret_cast<GUI_NOTIFY*>(l)->nValue = reinterpret_cast<intptr_t>(kText);
        return 1;
    };
    // One line makes the tip 16 + 6 = 22 high. Below the pointer it would end at 590 + 32 + 22 =
    // 644, so it is drawn at 590 - 22 = 568.
    GUI_MESSAGE move{&dialog, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(5, 590), 0, 0, 0};
    tip.RelayEvent(&move);
    tip.Update(500);
    tip.Blt(&service.screen, 0, 0, 0, 0, 0, 0, 255, 0);
    ASSERT_EQ(service.blts.size(), 1u);
    EXPECT_EQ(service.blts[0].height, 22);
    EXPECT_EQ(service.blts[0].y, 568);
    move.lParam = GUI_MAKEPOINT(5, 100);
    // The pointer stays inside the tool, so the tip remains shown and needs no further Update
    // before the next Blt.
    tip.RelayEvent(&move);
    tip.Blt(&service.screen, 0, 0, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ(service.blts[1].y, 132);

    tip.SetAlpha(0);
    // With alpha 0 the call still returns 1 but hands nothing to the service. Without a service it
    // returns 0.
    EXPECT_EQ(tip.Blt(&service.screen, 0, 0, 0, 0, 0, 0, 255, 0), 1);
    EXPECT_EQ(service.blts.size(), 2u);
    tip.SetAlpha(255);
    guiSetService(nullptr);
    EXPECT_EQ(tip.Blt(&service.screen, 0, 0, 0, 0, 0, 0, 255, 0), 0);
}

} // namespace
