// The per-pass update walk over the shown widgets: the same widgets, in the same order, as a walk
// of the whole graphic-object list that tests each widget's shown flag as it reaches it.
#include "BuilderTestSupport.h"

#include "gui/ShownWidgets.h"

#include <functional>
#include <list>
#include <random>

using namespace guitest;

namespace {

// The factory's lists stay in step with the set whatever is shown, hidden, copied or deleted.
class ShownWidgetsFactoryTest : public BuilderTest {};

std::vector<CGObject*> ShownInList()
{
    std::vector<CGObject*> shown;
    for (CGObject* p : GetGraphicObjectList())
        if (p->IsVisible() == 1) shown.push_back(p);
    return shown;
}

TEST_F(ShownWidgetsFactoryTest, TheSetIsTheListsShownWidgetsInListOrder)
{
    std::mt19937 random(7);
    std::vector<CGObject*> live;
    const int kinds[] = {OBJECT_KIND_IMAGE, OBJECT_KIND_STATIC, OBJECT_KIND_TEXT,
                         OBJECT_KIND_PUSHBUTTON, OBJECT_KIND_ANIMATION};
    for (int step = 0; step < 400; ++step) {
        const unsigned what = random() % 6;
        if (live.empty() || what == 0) {
            live.push_back(static_cast<CGObject*>(CreateObject(kinds[random() % 5])));
            ASSERT_NE(live.back(), nullptr);
        } else {
            CGObject* p = live[random() % live.size()];
            if (what == 1 || what == 2) {
                p->Show(1);
            } else if (what == 3) {
                p->Show(static_cast<int32_t>(random() % 3)); // 2 counts as hidden
            } else if (what == 4) {
                CGObject* from = live[random() % live.size()];
                if (typeid(*from) == typeid(*p)) *p = *from;
            } else {
                ASSERT_EQ(DeleteGraphicObject(p), 1);
                live.erase(std::find(live.begin(), live.end(), p));
            }
        }
        ASSERT_EQ(ShownWidgets().Widgets(), ShownInList()) << "step " << step;
    }
    ReleaseAllObjects();
    EXPECT_TRUE(ShownWidgets().Widgets().empty());
}

// A widget that records its updates and may act once when it is updated.
struct CProbe : CGObject {
    int nId = 0;
    std::vector<int>* pLog = nullptr;
    std::function<void()> onUpdate;
    void Update(int32_t) override
    {
        pLog->push_back(nId);
        if (onUpdate) {
            auto action = std::move(onUpdate);
            onUpdate = nullptr;
            action();
        }
    }
};

// A graphic-object list of probes, listed with the set as the factory lists its widgets.
struct World {
    std::list<CGObject*> list;
    std::vector<std::unique_ptr<CProbe>> probes;
    std::vector<int> log;

    CProbe* Make(bool bShown)
    {
        auto probe = std::make_unique<CProbe>();
        probe->nId = static_cast<int>(probes.size());
        probe->pLog = &log;
        list.push_back(probe.get());
        ShownWidgets().Listed(probe.get());
        if (bShown) probe->Show(1);
        probes.push_back(std::move(probe));
        return probes.back().get();
    }
    void Delete(int nId)
    {
        list.remove(probes[nId].get());
        ShownWidgets().Unlisted(probes[nId].get());
        probes[nId].reset();
    }
};
World* g_pWorld = nullptr;
CGObject* LastInWorld() { return g_pWorld->list.empty() ? nullptr : g_pWorld->list.back(); }

// The walk of the whole list, as it was done before the set existed.
void WalkWholeList(World& world)
{
    for (auto it = world.list.begin(); it != world.list.end();) {
        CGObject* p = *it++;
        if (p->IsVisible() == 1) p->Update(16);
    }
}

enum class Op { Show, Hide, Delete, MakeShown };
struct Action {
    int at; // the probe whose update acts
    Op op;
    int target; // the probe acted on
};
struct Case {
    const char* name;
    const char* shown; // one character a probe: '1' shown, '0' hidden, '2' flag 2
    std::vector<Action> actions;
};

void Arrange(World& world, const Case& c)
{
    for (const char* s = c.shown; *s; ++s) {
        CProbe* probe = world.Make(false);
        probe->Show(*s - '0');
    }
    for (const Action& a : c.actions) {
        world.probes[a.at]->onUpdate = [&world, a] {
            switch (a.op) {
            case Op::Show:
                world.probes[a.target]->Show(1);
                break;
            case Op::Hide:
                world.probes[a.target]->Show(0);
                break;
            case Op::Delete:
                world.Delete(a.target);
                break;
            case Op::MakeShown:
                world.Make(true);
                break;
            }
        };
    }
}

class ShownWidgetsWalkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShownWidgets().Widgets().empty()); }
    void TearDown() override { g_pWorld = nullptr; }

    // Two passes of the walk, by the set and by the whole list, from the same start.
    std::pair<std::vector<int>, std::vector<int>> BothWalks(const Case& c)
    {
        std::vector<int> logs[2];
        for (int way = 0; way < 2; ++way) {
            World world;
            g_pWorld = &world;
            Arrange(world, c);
            for (int pass = 0; pass < 2; ++pass) {
                if (way == 0)
                    ShownWidgets().UpdateAll(16, &LastInWorld);
                else
                    WalkWholeList(world);
                world.log.push_back(-1);
            }
            logs[way] = world.log;
            g_pWorld = nullptr;
        }
        EXPECT_TRUE(ShownWidgets().Widgets().empty()) << c.name;
        return {logs[0], logs[1]};
    }
};

TEST_F(ShownWidgetsWalkTest, ChangesDuringTheWalkReachTheSameWidgetsAsTheWholeListWalk)
{
    const Case cases[] = {
        {"nothing changes", "10112011", {}},
        {"a later widget is shown", "11000001", {{1, Op::Show, 5}}},
        {"an earlier widget is shown", "01011001", {{3, Op::Show, 0}}},
        {"a later widget is hidden", "11111111", {{1, Op::Hide, 6}}},
        {"a later widget is deleted", "11111111", {{1, Op::Delete, 6}}},
        {"a widget hides itself", "11111111", {{2, Op::Hide, 2}}},
        {"a widget deletes itself", "11111111", {{3, Op::Delete, 3}}},
        {"an earlier widget is deleted", "11111111", {{4, Op::Delete, 1}}},
        {"a widget makes a shown widget", "11011001", {{1, Op::MakeShown, 0}}},
        {"the last widget makes a shown widget", "11011001", {{7, Op::MakeShown, 0}}},
        {"a hidden last widget does not stop the walk", "11011000", {{4, Op::MakeShown, 0}}},
        {"a widget shows the last one and it makes one",
         "11011000",
         {{1, Op::Show, 7}, {7, Op::MakeShown, 0}}},
        {"several changes in one pass",
         "10101010",
         {{0, Op::Show, 3}, {3, Op::Hide, 4}, {2, Op::Delete, 6}, {4, Op::MakeShown, 0}}},
    };
    for (const Case& c : cases) {
        auto [bySet, byList] = BothWalks(c);
        EXPECT_EQ(bySet, byList) << c.name;
    }
}

TEST_F(ShownWidgetsWalkTest, DeletingTheNextShownWidgetDuringAnUpdateIsSafe)
{
    World world;
    g_pWorld = &world;
    Arrange(world, {"", "1111", {{1, Op::Delete, 2}, {3, Op::Delete, 0}}});
    ShownWidgets().UpdateAll(16, &LastInWorld);
    ShownWidgets().UpdateAll(16, &LastInWorld);
    EXPECT_EQ(world.log, (std::vector<int>{0, 1, 3, 1, 3}));
}

} // namespace
