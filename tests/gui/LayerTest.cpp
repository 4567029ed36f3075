// The drawing layers: where a widget is listed, moving it on top, removing it, sorting the tile
// layers, the drawing order of a frame and the hit test that walks it backwards.
#include "support/GuiTestSupport.h"

#include <algorithm>
#include <memory>

using namespace guitest;

namespace {

// Drives the layer table with Probe widgets and checks where they are listed, drawn and hit. A
// push chooses one of a layer's lists from the widget's position and depth; moving to the top,
// removing and sorting then work on these lists, and a frame walks them forwards. The table is
// reached through one global pointer, which SetUp sets to the fixture's own table, so a test that
// attaches another must put this one back while it still needs it. Each drawn widget adds a record
// to the shared vector, and the tests read the drawing order from it.
class GuiLayers : public GuiTest {
protected:
    CAryE_<LAYER> layers;
    std::vector<BltCall> drawn;

    void SetUp() override
    {
        GuiTest::SetUp();
        // The layers must exist before the table is attached, because pushes look them up through
        // it.
        layers.Alloc_(LAYER_COUNT);
        guiSetLayerTable(&layers);
    }
    // Returns a copy, which later moves don't change. A list that doesn't exist and an empty one
    // look the same here, so tests of refusal check the return value too.
    std::vector<CGObject*> List(int32_t layer, int32_t list)
    {
        const CList_<CGObject*>* l = GetLayerList(layer, list);
        return l ? std::vector<CGObject*>(l->begin(), l->end()) : std::vector<CGObject*>{};
    }
    // Widgets start hidden, so Show(1) is needed before they can be drawn or hit. The caller owns
    // the widget, and destroying it also takes it out of the layers.
    std::unique_ptr<Probe> Make(int32_t x, int32_t y, int32_t z, int32_t w = 10, int32_t h = 10)
    {
        auto p = std::make_unique<Probe>(&drawn);
        p->SetPosition(x, y, z);
        p->SetWidth(w);
        p->SetHeight(h);
        p->Show(1);
        return p;
    }
    // Keeps the order of the records, so place n here is the widget of drawn[n].
    std::vector<const CGObject*> DrawOrder()
    {
        std::vector<const CGObject*> out;
        for (const BltCall& c : drawn) out.push_back(c.object);
        return out;
    }
};

} // namespace

TEST_F(GuiLayers, PushPlacesWidgetsBySplitDepthAndScreenHalf)
{
    // An 800-pixel screen: the middle is 400; depth 0 puts the middle right, depth 1 left.
    struct Case {
        // The list is the one expected to hold the widget, -1 for none. Layers 1 and 3 are split
        // by depth and screen half; 0, 5 and 6 put widgets in their first list even at x 700 or
        // depth 1; -1 and 7 lie outside the table. A result of 1 alone doesn't prove a listing:
        // depth 2 in a split layer returns 1 and is dropped.
        int32_t layer, x, z, result, list;
    } cases[] = {
        {1, 399, 0, 1, LAYER_DEPTH0_LEFT},
        {1, 400, 0, 1, LAYER_DEPTH0_RIGHT},
        {1, 400, 1, 1, LAYER_DEPTH1_LEFT},
        {1, 401, 1, 1, LAYER_DEPTH1_RIGHT},
        {3, -50, 1, 1, LAYER_DEPTH1_LEFT},
        {3, 700, 0, 1, LAYER_DEPTH0_RIGHT},
        {1, 100, 2, 1, -1}, // listed nowhere, still 1
        {5, 700, 1, 1, LAYER_DEPTH0_LEFT},
        {0, 700, 0, 1, LAYER_DEPTH0_LEFT},
        {6, 0, 0, 1, LAYER_DEPTH0_LEFT},
        {7, 0, 0, 0, -1},
        {-1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps earlier widgets from counting.
        CAryE_<LAYER> fresh;
        fresh.Alloc_(LAYER_COUNT);
        guiSetLayerTable(&fresh);
        auto w = Make(c.x, 0, c.z);
        EXPECT_EQ(LayerPush(c.layer, w.get()), c.result) << c.layer << "/" << c.x << "/" << c.z;
        for (int32_t list = 0; list < LAYER_LIST_COUNT; ++list)
            EXPECT_EQ(List(c.layer, list).size(), list == c.list ? 1u : 0u)
                << c.layer << "/" << c.x << "/" << c.z << " list " << list;
        // The global pointer has to leave this table before it goes out of scope at the end of the
        // pass.
        guiSetLayerTable(&layers);
    }
    EXPECT_EQ(LayerPush(5, nullptr), 0);
    guiSetLayerTable(nullptr);
    auto w = Make(0, 0, 0);
    EXPECT_EQ(LayerPush(5, w.get()), 0) << "no table attached";
}

TEST_F(GuiLayers, PushingTwiceListsAndDrawsTwice)
{
    auto dialog = Make(0, 0, 0);
    EXPECT_EQ(LayerPush(5, dialog.get()), 1);
    // A push doesn't look for an earlier entry, so a caller that wants the widget once has to
    // remove it first.
    EXPECT_EQ(LayerPush(5, dialog.get()), 1);
    EXPECT_EQ(List(5, LAYER_DEPTH0_LEFT).size(), 2u);
    DrawLayers(&service.screen, nullptr);
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(GuiLayers, TopMovesToTheEndOfTheWidgetsOwnList)
{
    auto a = Make(100, 0, 0), b = Make(200, 0, 0), r1 = Make(500, 0, 0), r2 = Make(600, 0, 0);
    // By x, a and b land in the left list and r1 and r2 in the right, so each move below can be
    // seen to leave the other list alone.
    for (auto* w : {a.get(), b.get(), r1.get(), r2.get()}) LayerPush(1, w);
    EXPECT_EQ(LayerTop(1, a.get()), 1);
    EXPECT_EQ(List(1, LAYER_DEPTH0_LEFT), (std::vector<CGObject*>{b.get(), a.get()}));
    EXPECT_EQ(LayerTop(1, r1.get()), 1);
    EXPECT_EQ(List(1, LAYER_DEPTH0_RIGHT), (std::vector<CGObject*>{r2.get(), r1.get()}));

    auto stranger = Make(0, 0, 0);
    // The widget was never pushed; moving to the top doesn't add it.
    EXPECT_EQ(LayerTop(5, stranger.get()), 0);
    EXPECT_EQ(LayerTop(1, nullptr), 0);
    EXPECT_EQ(LayerTop(9, a.get()), 0);
    // In an unsplit layer only z 0 is found: its widgets all sit in the first list.
    auto deep = Make(0, 0, 0);
    LayerPush(5, deep.get());
    LayerPush(5, stranger.get());
    // The depth changes after the push, and lookups go by the present depth. The entry stays where
    // it was but can't be found, so the old z must be restored before the widget can be moved or
    // removed.
    deep->SetPosition(0, 0, 1);
    EXPECT_EQ(LayerTop(5, deep.get()), 0);
    EXPECT_EQ(RemoveFromLayer(5, deep.get()), 0);
    EXPECT_EQ(List(5, LAYER_DEPTH0_LEFT), (std::vector<CGObject*>{deep.get(), stranger.get()}));
}

TEST_F(GuiLayers, RemoveTakesTheFirstEntryFromTheLeftListElseTheRight)
{
    auto left = Make(100, 0, 0), right = Make(500, 0, 0);
    LayerPush(1, left.get());
    LayerPush(1, right.get());
    // Listed twice, so the first removal must leave one entry, the second none, and the third
    // finds nothing and returns 0.
    LayerPush(1, right.get());
    EXPECT_EQ(RemoveFromLayer(1, right.get()), 1);
    EXPECT_EQ(List(1, LAYER_DEPTH0_LEFT), (std::vector<CGObject*>{left.get()}));
    EXPECT_EQ(List(1, LAYER_DEPTH0_RIGHT), (std::vector<CGObject*>{right.get()}));
    EXPECT_EQ(RemoveFromLayer(1, right.get()), 1);
    EXPECT_EQ(RemoveFromLayer(1, right.get()), 0);
    EXPECT_EQ(RemoveFromLayer(1, nullptr), 0);
    EXPECT_EQ(RemoveFromLayer(7, left.get()), 0);
}

TEST_F(GuiLayers, SortOrdersEachListFromTheFarthestToTheNearest)
{
    // The viewpoint is (400, 800) on an 800 x 600 screen.
    auto nearTile = Make(380, 500, 0), midTile = Make(300, 300, 0), farTile = Make(10, 0, 0);
    // Mirrors nearTile about x 400: 20 pixels to the side and 300 up, on the other half.
    auto rightNear = Make(420, 500, 0), rightFar = Make(790, 10, 0);
    // Same y, so only the sideways distance decides: 300 pixels from the middle against 50.
    auto sameHeightFar = Make(100, 400, 1), sameHeightNear = Make(350, 400, 1);
    // In each list the nearer widgets are pushed first, so the expected order can't come from the
    // pushes. Squared distances for the first list are 90,400 for nearTile, 260,000 for midTile
    // and 792,100 for farTile.
    for (auto* w : {nearTile.get(), midTile.get(), farTile.get(), rightNear.get(), rightFar.get(),
                    sameHeightNear.get(), sameHeightFar.get()})
        LayerPush(3, w);
    SortLayer(3);
    EXPECT_EQ(List(3, LAYER_DEPTH0_LEFT),
              (std::vector<CGObject*>{farTile.get(), midTile.get(), nearTile.get()}));
    EXPECT_EQ(List(3, LAYER_DEPTH0_RIGHT),
              (std::vector<CGObject*>{rightFar.get(), rightNear.get()}));
    EXPECT_EQ(List(3, LAYER_DEPTH1_LEFT),
              (std::vector<CGObject*>{sameHeightFar.get(), sameHeightNear.get()}));
    // A negative answer puts the first widget earlier in the list, so the farther one is drawn
    // first and nearer ones cover it.
    EXPECT_EQ(LayerCompare(farTile.get(), nearTile.get()), -1);
    EXPECT_EQ(LayerCompare(nearTile.get(), farTile.get()), 1);
    EXPECT_EQ(LayerCompare(nearTile.get(), nearTile.get()), 0);
    // Mirror images about the middle are equally far.
    EXPECT_EQ(LayerCompare(nearTile.get(), rightNear.get()), 0);
}

TEST_F(GuiLayers, AFrameDrawsLayersInOrderListsInOrderAndChildrenAfterTheirParent)
{
    auto overlay = Make(0, 0, 0), background = Make(0, 0, 0), tileRight = Make(500, 0, 0);
    auto tileDeep = Make(100, 0, 1), tileLeft = Make(100, 0, 0), dialog = Make(100, 50, 0);
    auto button = Make(10, 20, 0), label = Make(1, 2, 0), hiddenPanel = Make(0, 0, 0);
    auto childOfHidden = Make(0, 0, 0);
    // Button and label are never pushed; a frame reaches them only through their parents.
    dialog->AddChild(button.get());
    button->AddChild(label.get());
    hiddenPanel->AddChild(childOfHidden.get());
    // The child keeps its own visible flag, yet must not be drawn under a hidden parent.
    hiddenPanel->Show(0);
    // Layers are filled from the last to the first, and the lists of layer 1 out of order too, so
    // the order checked below comes from the walk and not from the pushes.
    LayerPush(6, overlay.get());
    LayerPush(5, dialog.get());
    LayerPush(5, hiddenPanel.get());
    LayerPush(1, tileDeep.get());
    LayerPush(1, tileRight.get());
    LayerPush(1, tileLeft.get());
    LayerPush(0, background.get());
    button->SetDrawFlags(1);
    button->SetAlpha(128);

    DrawLayers(&service.screen, nullptr);
    EXPECT_EQ(DrawOrder(), (std::vector<const CGObject*>{
                               background.get(), tileLeft.get(), tileRight.get(), tileDeep.get(),
                               dialog.get(), button.get(), label.get(), overlay.get()}));
    // Positions are summed over the ancestors; size, alpha and mirror come from the widget.
    const BltCall& b = drawn[5];
    // 100 of the dialog + 10 of the button; y is 50 + 20.
    EXPECT_EQ(b.x, 110);
    EXPECT_EQ(b.y, 70);
    EXPECT_EQ(b.srcX | b.srcY, 0);
    EXPECT_EQ(b.width, 10);
    EXPECT_EQ(b.height, 10);
    EXPECT_EQ(b.alpha, 128);
    EXPECT_EQ(b.flip, 1);
    // Three levels add up: 100 + 10 + 1, and 50 + 20 + 2 for y.
    EXPECT_EQ(drawn[6].x, 111);
    EXPECT_EQ(drawn[6].y, 72);
    EXPECT_EQ(drawn[4].flip, 0);

    // Flags count only when they are 1.
    drawn.clear();
    // A flag of 2 isn't zero but still doesn't count as visible. Dialog, button and label drop
    // out, leaving 8 - 3 = 5.
    dialog->Show(2);
    DrawLayers(&service.screen, nullptr);
    auto order = DrawOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), dialog.get()), 0);
    EXPECT_EQ(order.size(), 5u) << "neither the dialog nor its children";
}

TEST_F(GuiLayers, AFrameStoresThePointerAndMovesTheCursorWidget)
{
    // Starts at depth 1 so that the reset to 0 by the frame can be seen.
    auto cursor = Make(0, 0, 1);
    LayerPush(6, cursor.get());
    service.cursorX = 123;
    service.cursorY = 45;
    DrawLayers(&service.screen, cursor.get());
    EXPECT_EQ(guiGetPointerX(), 123);
    EXPECT_EQ(guiGetPointerY(), 45);
    EXPECT_EQ(cursor->GetX(), 123);
    EXPECT_EQ(cursor->GetY(), 45);
    EXPECT_EQ(cursor->GetZ(), 0);
    ASSERT_EQ(drawn.size(), 1u);
    // The record already has the new x, so the cursor widget is moved before the layers are drawn.
    EXPECT_EQ(drawn[0].x, 123);
    service.cursorX = 130;
    DrawLayers(&service.screen, cursor.get());
    // The second frame stores 130 and shifts the 123 of the first to the previous position.
    EXPECT_EQ(guiGetPreviousPointerX(), 123);
}

TEST_F(GuiLayers, HitTestFindsTheWidgetDrawnLastThatIsShownAndEnabled)
{
    auto panel = Make(0, 0, 0, 100, 100), dialog = Make(50, 50, 0, 100, 100);
    auto disabled = Make(60, 60, 0, 10, 10), hidden = Make(60, 60, 0, 10, 10);
    auto inner = Make(10, 10, 0, 20, 20);
    panel->AddChild(inner.get());
    disabled->Enable(0);
    hidden->Show(0);
    // The disabled and the hidden widget are pushed last and cover (65, 65), so a search from the
    // end meets them first and has to pass over them.
    for (auto* w : {panel.get(), dialog.get(), disabled.get(), hidden.get()}) LayerPush(5, w);
    EXPECT_EQ(LayerHitTest(5, 65, 65, 0), dialog.get()) << "top-most qualifying widget";
    // The point also lies in the child, which covers 10 to 30 both ways, but the answer is the
    // widget listed in the layer. Finding the child is left to the caller.
    EXPECT_EQ(LayerHitTest(5, 20, 20, 0), panel.get());
    // The dialog spans 50 to 50 + 100, with 150 still inside and 151 outside.
    EXPECT_EQ(LayerHitTest(5, 150, 150, 0), dialog.get()) << "far edges count";
    EXPECT_EQ(LayerHitTest(5, 151, 150, 0), nullptr);
    EXPECT_EQ(LayerHitTest(5, 20, 20, 1), nullptr) << "depth 1 of an unsplit layer is empty";
    LayerTop(5, panel.get());
    // Moving to the top changes who gets the pointer as well as who is drawn last.
    EXPECT_EQ(LayerHitTest(5, 65, 65, 0), panel.get());

    // In a split layer the left list is searched before the right one, each from its end.
    auto leftTile = Make(390, 0, 0, 20, 20), rightTile = Make(400, 0, 0, 20, 20);
    LayerPush(3, rightTile.get());
    LayerPush(3, leftTile.get());
    // x 405 lies in both tiles, 390 to 410 and 400 to 420, and the left list answers first; x 415
    // is only in the right one.
    EXPECT_EQ(LayerHitTest(3, 405, 5, 0), leftTile.get());
    EXPECT_EQ(LayerHitTest(3, 415, 5, 0), rightTile.get());
    // A child's parent moves it.
    auto holder = Make(300, 300, 0, 1, 1);
    holder->AddChild(leftTile.get());
    // With the parent at 300 the tile covers x 690 to 710 and y 300 to 320. It is still in the
    // left list: adding it to a parent doesn't list it anew.
    EXPECT_EQ(LayerHitTest(3, 695, 305, 0), leftTile.get());
    holder->RemoveChild(leftTile.get());
}

TEST_F(GuiLayers, ADestroyedWidgetLeavesEveryLayer)
{
    auto keep = Make(0, 0, 0);
    auto doomed = Make(500, 0, 0);
    LayerPush(1, doomed.get());
    LayerPush(5, doomed.get());
    LayerPush(5, keep.get());
    // Three entries in two layers, two of them in the same list, so destruction has to take out
    // every entry and not just the first of each list.
    LayerPush(5, doomed.get());
    doomed.reset();
    EXPECT_TRUE(List(1, LAYER_DEPTH0_RIGHT).empty());
    EXPECT_EQ(List(5, LAYER_DEPTH0_LEFT), (std::vector<CGObject*>{keep.get()}));
    // An entry left behind would make this frame draw a freed widget.
    DrawLayers(&service.screen, nullptr);
    EXPECT_EQ(drawn.size(), 1u);
}
