/*
 * Drives the handle table through its free functions and checks the exact handle values, return
 * codes and reference counts that come back. The table is state shared by the whole process, so
 * the fixture resets it before and after each test; expected values such as {32, 0, 1} hold only
 * because a test starts from that reset and makes its handles in a fixed order. The free callbacks
 * report through g_Freed and take their failure from g_nThrowMode, both cleared in the same SetUp.
 * The data attached to a handle is just the address of a fixture member, used as an identity to
 * look up in g_Freed.
 */
#include "TestFolder.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

std::map<void*, int> g_Freed; // data -> times its callback ran
int g_nThrowMode = 0;         // 0 none, 1 a text, 2 an int

void CountingFree(void* data)
{
    // Counted before any throw, so a run that fails is counted too; a missing entry starts at 0.
    ++g_Freed[data];
    if (g_nThrowMode == 1) ThrowText("free failed");
    if (g_nThrowMode == 2) throw 7;
}

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHandleTable();
        g_Freed.clear();
        g_nThrowMode = 0;
        FreshErrorFile();
    }
    void TearDown() override { ResetHandleTable(); }

    static Handle__ Make()
    {
        Handle__ h;
        // An EXPECT rather than an ASSERT, because a fatal assertion returns without a value and
        // so does not compile in a function that returns a handle.
        EXPECT_EQ(CreateHandle(&h), HANDLE_OK);
        return h;
    }
    static std::string Log() { return ReadWholeFile(ErrorFilePath()); }

    int a = 0, b = 0, c = 0;
};

TEST_F(HandleTest, FirstHandlesAndEmptyHandle)
{
    // The order of these two calls matters: index and key both count up from the reset, to 0 and
    // 1, then 1 and 2. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(Make(), (Handle__{32, 0, 1}));
    EXPECT_EQ(Make(), (Handle__{32, 1, 2}));
    EXPECT_EQ(Handle__{}, (Handle__{0, -1, 0}));
    EXPECT_FALSE(IsValidHandle(Handle__{}));
    EXPECT_EQ(CreateHandle(nullptr), HANDLE_ERR_NULL);
}

TEST_F(HandleTest, LifecycleCallsTheCallbackOnceAndRefusesStaleHandles)
{
    Handle__ h = Make();
    void* data = nullptr;
    // A live handle without data gives its own code, different from the one for a stale handle
    // further down.
    EXPECT_EQ(GetHandleData(h, &data), HANDLE_ERR_NO_DATA);
    EXPECT_EQ(SetHandleData(h, &a, CountingFree), HANDLE_OK);
    EXPECT_EQ(SetHandleData(h, &b, CountingFree), HANDLE_ERR_HAS_DATA);
    EXPECT_EQ(GetHandleData(h, &data), HANDLE_OK);
    EXPECT_EQ(data, &a);

    // The count goes 1, 2, 1, 0, and the callback may run only at the last step.
    EXPECT_EQ(AddReference(h), 2);
    EXPECT_EQ(GetRefCount(h), 2);
    EXPECT_EQ(ReleaseHandle(h), 1);
    EXPECT_TRUE(g_Freed.empty());
    EXPECT_EQ(ReleaseHandle(h), 0);
    EXPECT_EQ(g_Freed[&a], 1);
    // The return value 0 does not tell a refused release from the final one, so the callback count
    // has to show that nothing ran again.
    EXPECT_EQ(ReleaseHandle(h), 0); // double release
    EXPECT_EQ(g_Freed[&a], 1);
    EXPECT_EQ(GetHandleData(h, &data), HANDLE_ERR_INVALID);

    Handle__ reused = Make(); // the same slot, a new key
    EXPECT_EQ(reused, (Handle__{32, 0, 2}));
    ASSERT_EQ(SetHandleData(reused, &b, CountingFree), HANDLE_OK);
    // The old handle {32, 0, 1} points at a slot that is in use again under key 2. Only the key
    // tells them apart, so without that check these calls would reach the new owner's data.
    EXPECT_EQ(GetHandleData(h, &data), HANDLE_ERR_INVALID);
    EXPECT_EQ(ReleaseHandle(h), 0);
    EXPECT_EQ(AddReference(h), 0);
    EXPECT_EQ(GetRefCount(h), 0);
    EXPECT_EQ(SetHandleData(h, &c, nullptr), HANDLE_ERR_INVALID);
    EXPECT_EQ(GetRefCount(reused), 1);
    // Uses count because operator[] would insert an entry for &b and spoil the size check below,
    // which expects &a alone.
    EXPECT_EQ(g_Freed.count(&b), 0u);

    Handle__ bare = Make(); // freed without data: no callback
    EXPECT_EQ(ReleaseHandle(bare), 0);
    EXPECT_EQ(g_Freed.size(), 1u);
}

TEST_F(HandleTest, ChecksComeInTheirOrder)
{
    Handle__ live = Make();
    Handle__ wrongKey = live;
    ++wrongKey.dwKeyNum;
    // One handle has been made, so slot 0 with key 1 is the whole table: index 5 is out of range,
    // while wrongKey, {32, 0, 2}, has a good index and fails only when its words are compared.
    Handle__ outOfRange{32, 5, 1};
    void* data = nullptr;

    // The index is tested before the pointer, the pointer before the words, the words before the state.
    EXPECT_EQ(SetHandleData(outOfRange, nullptr, nullptr), HANDLE_ERR_INVALID);
    EXPECT_EQ(SetHandleData(wrongKey, nullptr, nullptr), HANDLE_ERR_NULL);
    EXPECT_EQ(SetHandleData(wrongKey, &a, nullptr), HANDLE_ERR_INVALID);
    EXPECT_EQ(GetHandleData(outOfRange, nullptr), HANDLE_ERR_INVALID);
    EXPECT_EQ(GetHandleData(wrongKey, nullptr), HANDLE_ERR_NULL);
    EXPECT_EQ(GetHandleData(wrongKey, &data), HANDLE_ERR_INVALID);
    EXPECT_EQ(GetHandleData(live, &data), HANDLE_ERR_NO_DATA);
    // A null callback is accepted with data. The slot is now occupied, yet a null pointer is still
    // reported ahead of the data already there.
    ASSERT_EQ(SetHandleData(live, &a, nullptr), HANDLE_OK);
    EXPECT_EQ(SetHandleData(live, nullptr, nullptr), HANDLE_ERR_NULL);
    EXPECT_EQ(SetHandleData(live, &b, nullptr), HANDLE_ERR_HAS_DATA);
}

TEST_F(HandleTest, MalformedHandlesAreRefusedEverywhere)
{
    Handle__ live = Make();
    ASSERT_EQ(SetHandleData(live, &a, CountingFree), HANDLE_OK);
    // The rows are measured against the live handle {32, 0, 1} in a table of one slot.
    const Handle__ bad[] = {
        {},               // the empty handle
        {32, -1, 1},      // no index
        {32, 1, 1},       // index = number of slots
        {32, INT_MIN, 1}, // a negative index must not wrap to a huge one
        {31, 0, 1},       // size does not match
        {32, 0, 2},       // key does not match
        {0, 0, 1},        // not well formed
        {32, 0, 0},
    };
    for (const Handle__& h : bad) {
        SCOPED_TRACE(HandleToString(h));
        void* data = nullptr;
        EXPECT_EQ(SetHandleData(h, &b, nullptr), HANDLE_ERR_INVALID);
        EXPECT_EQ(GetHandleData(h, &data), HANDLE_ERR_INVALID);
        EXPECT_EQ(AddReference(h), 0);
        EXPECT_EQ(GetRefCount(h), 0);
        EXPECT_EQ(ReleaseHandle(h), 0);
    }
    // Several bad handles name slot 0, so the live handle's count and data must have come through
    // the refused calls unchanged.
    EXPECT_EQ(GetRefCount(live), 1);
    EXPECT_TRUE(g_Freed.empty());
}

TEST_F(HandleTest, FreedSlotsAreReusedLastInFirstOut)
{
    // The declarators run from left to right, which gives h0, h1 and h2 the indices 0, 1 and 2.
    Handle__ h0 = Make(), h1 = Make(), h2 = Make();
    ReleaseHandle(h0);
    ReleaseHandle(h2);
    // Slot 2 was freed last and comes back first, then slot 0; with no free slot left the table
    // grows to index 3.
    EXPECT_EQ(Make().nIndex, 2);
    EXPECT_EQ(Make().nIndex, 0);
    EXPECT_EQ(Make().nIndex, 3);
    EXPECT_EQ(GetRefCount(h1), 1);
}

TEST_F(HandleTest, KeyWrapsFromMinusOneToOne)
{
    // The counter holds the last key given out, so the next one is 0xFFFFFFFF, printed as -1. The
    // key after that skips 0, which belongs to the empty handle, and is 1.
    SetHandleKeyCounter(0xFFFFFFFEu);
    Handle__ last = Make();
    EXPECT_EQ(last.dwKeyNum, 0xFFFFFFFFu);
    EXPECT_STREQ(HandleToString(last), "<Handle__: dwSize=32 nIndex=0 dwKeyNum=-1>");
    EXPECT_EQ(Make().dwKeyNum, 1u);
    EXPECT_EQ(NextHandleKey(), 2u);
}

TEST_F(HandleTest, HandleTextsDoNotOverwriteEachOtherWithinOneLine)
{
    // The order of the two calls inside one expression is not fixed; with a single shared buffer,
    // the text made first could be overwritten before it is copied.
    std::string line = std::string(HandleToString(Handle__{32, 1, 2})) + HandleToString(Handle__{});
    EXPECT_EQ(line,
              "<Handle__: dwSize=32 nIndex=1 dwKeyNum=2><Handle__: dwSize=0 nIndex=-1 dwKeyNum=0>");
}

// A callback that throws: the failure is logged and thrown on, the callback ran exactly once, and
// every other object stays alive (their holders may still use them).
TEST_F(HandleTest, ThrowingCallbackRunsOnceAndOthersSurvive)
{
    Handle__ keep = Make();
    ASSERT_EQ(SetHandleData(keep, &a, CountingFree), HANDLE_OK);

    struct Case {
        int mode;
        const char* suffix;
    } cases[] = {{1, " catch exception!"}, {2, " catch unknow exception!"}};
    for (const Case& c : cases) {
        FreshErrorFile();
        Handle__ failing = Make();
        ASSERT_EQ(SetHandleData(failing, &b, CountingFree), HANDLE_OK);
        // Both cases use &b, so the count of the first must go before the second can expect
        // exactly 1.
        g_Freed.erase(&b);
        const std::string expected =
            std::string("ReleaseHandle(") + HandleToString(failing) + ")" + c.suffix;
        g_nThrowMode = c.mode;
        // The exception leaves ReleaseHandle with its own type, so the two modes need different
        // expectations.
        if (c.mode == 1)
            EXPECT_THROW(ReleaseHandle(failing), CTextException);
        else
            EXPECT_THROW(ReleaseHandle(failing), int);
        // Put back at once, so that later callbacks, such as one for the handle still kept, do not
        // throw.
        g_nThrowMode = 0;
        EXPECT_NE(Log().find(expected + "\r\n"), std::string::npos) << Log();
        EXPECT_EQ(g_Freed[&b], 1);
        // The handle is already stale although its callback threw, so releasing again cannot run
        // the callback twice.
        EXPECT_EQ(ReleaseHandle(failing), 0);
        EXPECT_EQ(g_Freed[&b], 1);
    }
    EXPECT_EQ(g_Freed.count(&a), 0u);
    void* data = nullptr;
    EXPECT_EQ(GetHandleData(keep, &data), HANDLE_OK);
    EXPECT_EQ(data, &a);
    EXPECT_EQ(Make().nIndex, 1) << "the failed slot is free again";
}

// A free callback may make and release handles itself (a widget releasing its picture); the
// table may grow under it.
Handle__ g_Inner;
void ReleasesAndCreates(void*)
{
    // Only two slots exist at this point, so 64 new handles force the table to grow while the
    // outer release is still running. A reference into the table held across the callback would
    // dangle.
    ReleaseHandle(g_Inner);
    for (int i = 0; i < 64; ++i) {
        Handle__ h;
        CreateHandle(&h);
    }
}

TEST_F(HandleTest, CallbackMayUseTheTableItself)
{
    Handle__ outer = Make();
    g_Inner = Make();
    ASSERT_EQ(SetHandleData(g_Inner, &a, CountingFree), HANDLE_OK);
    ASSERT_EQ(SetHandleData(outer, &b, ReleasesAndCreates), HANDLE_OK);
    EXPECT_EQ(ReleaseHandle(outer), 0);
    EXPECT_EQ(g_Freed[&a], 1);
    // The new handles may sit in the old slots, but under new keys, so both old handles still
    // count 0.
    EXPECT_EQ(GetRefCount(outer), 0);
    EXPECT_EQ(GetRefCount(g_Inner), 0);
}

} // namespace
