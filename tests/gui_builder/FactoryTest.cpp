/*
 * Checks how the object factory creates, lists and deletes objects by kind number. CreateObject
 * enters each new object in the list of all objects, and widgets and jobs in a list of their own
 * as well; the delete functions act only on what those lists hold. Kinds 19 and 20 come from hooks
 * that are global, so a test that sets them must clear them before it ends. Tasks are not deleted
 * by ReleaseAllObjects, so tests that make one free it themselves.
 */
#include "BuilderTestSupport.h"

#include "foundation/LogForward.h"
#include "gui/Dialog.h"
#include "gui/Task.h"

#include <algorithm>

using namespace guitest;

namespace {

// Counts by address without reading the object, so p may already be deleted. A null p counts null
// entries.
template <class LIST, class T>
int CountOf(const LIST& list, T* p)
{
    return static_cast<int>(std::count(list.begin(), list.end(), p));
}

class FactoryTest : public BuilderTest {};

TEST_F(FactoryTest, KindsOutsideTheTableMakeNothing)
{
    // Valid kinds run from 0 to 31, so -1 and 32 are the nearest values outside on either side.
    for (int kind : {-1, 32, 1000}) {
        EXPECT_EQ(CreateObject(kind), nullptr) << kind;
    }
    EXPECT_TRUE(GetGraphicObjectList().empty());
    EXPECT_TRUE(GetJobObjectList().empty());
    EXPECT_TRUE(GetAllObjectList().empty());
}

TEST_F(FactoryTest, EachKindJoinsItsLists)
{
    // every widget kind, the task and every job kind
    for (int kind : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                     15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}) {
        void* p = CreateObject(kind);
        ASSERT_NE(p, nullptr) << kind;
        bool widget = kind <= 17;
        bool job = kind >= 21;
        // For a kind that is no widget the search is for null, so the expected 0 also shows that
        // no null entry was listed.
        EXPECT_EQ(CountOf(GetGraphicObjectList(), static_cast<CGObject*>(widget ? p : nullptr)),
                  widget ? 1 : 0)
            << kind;
        EXPECT_EQ(CountOf(GetJobObjectList(), static_cast<JOBHEADER*>(job ? p : nullptr)),
                  job ? 1 : 0)
            << kind;
        EXPECT_EQ(CountOf(GetAllObjectList(), p), 1) << kind;
        if (widget) {
            EXPECT_EQ(static_cast<CGObject*>(p)->GetLogSink(), &g_LogForwarder) << kind;
        }
        if (kind == 18) HandleTaskObjectFreeCallback(p);
    }
    // Kinds were created in ascending order and new widgets go to the end of the list, so index 2
    // holds kind 2.
    EXPECT_NE(dynamic_cast<CGDialog*>(*std::next(GetGraphicObjectList().begin(), 2)),
              nullptr); // kind 2
}

TEST_F(FactoryTest, GameRecordsComeFromTheGameHook)
{
    EXPECT_EQ(CreateObject(OBJECT_KIND_USER), nullptr); // no hook yet
    // The hooks are plain function pointers, so the lambdas cannot capture and the counters have
    // to be static. They are reset below for repeated runs in one process.
    static int made = 0;
    static int freed = 0;
    made = freed = 0;
    SetGameRecordHooks(
        [](int32_t kind) -> void* {
            ++made;
            return new int(kind);
        },
        [](void* p) {
            ++freed;
            delete static_cast<int*>(p);
        });
    void* user = CreateObject(OBJECT_KIND_USER);
    void* package = CreateObject(OBJECT_KIND_PACKAGE);
    ASSERT_NE(user, nullptr);
    // The hook stores the kind it was given, so 20 shows that CreateObject passes the number
    // through unchanged.
    EXPECT_EQ(*static_cast<int*>(user), 20);
    EXPECT_EQ(GetAllObjectList().size(), 2u);
    HandleUserObjectFreeCallback(user);
    GetObjectFreeCallback(OBJECT_KIND_PACKAGE)(package); // leaves the package alone
    EXPECT_EQ(freed, 1);
    // The package callback did not free it, so the test has to.
    delete static_cast<int*>(package);
    SetGameRecordHooks(nullptr, nullptr);
}

TEST_F(FactoryTest, DeleteGraphicObjectFreesTheFontOnceAndOnlyListedWidgets)
{
    auto* text = static_cast<CGObject*>(CreateObject(OBJECT_KIND_TEXT));
    text->SetFont(rc.CreatePointFont_(100, "System"));
    EXPECT_EQ(DeleteGraphicObject(text), 1);
    EXPECT_EQ(rc.fontsReleased, 1);
    // The widget is gone by now, so the call may only compare the address with the list entries.
    // The font count staying at 1 shows nothing was released twice.
    EXPECT_EQ(DeleteGraphicObject(text), 0);
    EXPECT_EQ(rc.fontsReleased, 1);
    EXPECT_TRUE(GetGraphicObjectList().empty());

    Probe outsider;
    EXPECT_EQ(DeleteGraphicObject(&outsider), 0);
    EXPECT_EQ(DeleteGraphicObject(nullptr), 0);
}

TEST_F(FactoryTest, DeleteJobObjectOnlyListedJobs)
{
    auto* job = static_cast<JOBHEADER*>(CreateObject(OBJECT_KIND_JOB_READFILE));
    // A job on the stack that was never listed; deleting it would free memory that did not come
    // from the heap.
    JOB_DELAY outsider;
    EXPECT_EQ(DeleteJobObject(&outsider), 0);
    EXPECT_EQ(DeleteJobObject(job), 1);
    EXPECT_EQ(DeleteJobObject(job), 0);
    EXPECT_TRUE(GetJobObjectList().empty());
}

TEST_F(FactoryTest, FreeCallbacksByKind)
{
    struct Case {
        int kind;
        HANDLE_FREE_CALLBACK callback;
    };
    // The pairs sit at the edges of each range: 15 is the last widget with a callback, 16 and 17
    // are widgets without one, and 21 and 31 bound the jobs.
    const Case cases[] = {
        {0, &HandleGraphicObjectFreeCallback},
        {15, &HandleGraphicObjectFreeCallback},
        {16, nullptr},
        {17, nullptr},
        {18, &HandleTaskObjectFreeCallback},
        {19, &HandleEmptyFreeCallback},
        {20, &HandleUserObjectFreeCallback},
        {21, &HandleJobObjectFreeCallback},
        {31, &HandleJobObjectFreeCallback},
        {-1, nullptr},
        {32, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(GetObjectFreeCallback(c.kind), c.callback) << c.kind;
}

TEST_F(FactoryTest, LastReleaseDeletesAButtonButNotAMedalAnimation)
{
    for (int kind : {OBJECT_KIND_PUSHBUTTON, OBJECT_KIND_MEDALANIMATION}) {
        auto* widget = static_cast<CGObject*>(CreateObject(kind));
        Handle__ handle{};
        CreateHandle(&handle);
        SetHandleData(handle, widget, GetObjectFreeCallback(kind));
        // This drops the only hold on the handle, so the free callback runs here if the kind has
        // one. The medal animation stays listed and is deleted by TearDown.
        ReleaseHandle(handle);
        EXPECT_EQ(CountOf(GetGraphicObjectList(), widget),
                  kind == OBJECT_KIND_MEDALANIMATION ? 1 : 0)
            << kind;
    }
}

TEST_F(FactoryTest, ReleaseAllDeletesJobsAndWidgetsWithTheirFonts)
{
    auto* a = static_cast<CGObject*>(CreateObject(OBJECT_KIND_EDITBOX));
    auto* b = static_cast<CGObject*>(CreateObject(OBJECT_KIND_LISTBOX));
    // The edit box is now both a child and a list entry of its own, yet it must be deleted, and
    // its font released, just once.
    b->AddChild(a);
    a->SetFont(rc.CreatePointFont_(100, "System"));
    CreateObject(OBJECT_KIND_JOB_BGM);
    void* task = CreateObject(OBJECT_KIND_TASK);
    ReleaseAllObjects();
    EXPECT_EQ(rc.fontsReleased, 1);
    EXPECT_TRUE(GetGraphicObjectList().empty());
    EXPECT_TRUE(GetJobObjectList().empty());
    EXPECT_TRUE(GetAllObjectList().empty());
    delete static_cast<CTask*>(task); // the release leaves tasks to their handles
}

TEST_F(FactoryTest, FailuresAreLoggedWithTheOperation)
{
    // The exception must be logged with the kind, 19 for a package, and still reach the caller.
    SetGameRecordHooks([](int32_t) -> void* { throw CTextException("boom"); }, nullptr);
    EXPECT_THROW(CreateObject(OBJECT_KIND_PACKAGE), CTextException);
    EXPECT_TRUE(Logged("CreateObject(19) catch exception!"));
    SetGameRecordHooks(nullptr, nullptr);
}

} // namespace
