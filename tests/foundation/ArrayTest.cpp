/*
 * Checks the ownership and failure rules of CAryE_ and the node reuse of CList_. The array tests
 * count constructions and destructions through Counted and compare the thrown text and the logged
 * line, so the fixture resets the counters and the error file before each test. A failed Alloc_
 * has to leave an empty array, a thrown text and one log line together. The list test needs
 * neither the fixture nor the log.
 */
#include "TestFolder.h"

#include "foundation/Array.h"
#include "foundation/Containers.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <list>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kBadCount[] = "\xB0\xD1\xBC\xC6\xBF\xF9\xBB\x7E"; // 參數錯誤
const char kNoMemory[] =
    "\xB0\x74\xB8\x6D\xB0\x4F\xBE\xD0\xC5\xE9\xA5\xA2\xB1\xD1"; // 配置記憶體失敗

// Element type that counts its lifetimes and can fail on demand. failAfter -1 means no failure; a
// positive n lets n default constructions through and makes the next one throw. With 2, the value
// goes 2, 1, 0 and the third construction throws.
struct Counted {
    static inline int constructed = 0, destroyed = 0, failAfter = -1;
    Counted()
    {
        // Throws before counting: an object whose constructor fails is never destroyed, so
        // counting it would unbalance constructed and destroyed.
        if (failAfter == 0) throw std::bad_alloc();
        if (failAfter > 0) --failAfter;
        ++constructed;
    }
    Counted(const Counted&) { ++constructed; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++destroyed; }
};

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshErrorFile();
        // The counters are static and would otherwise carry over from the test before.
        Counted::constructed = Counted::destroyed = 0;
        Counted::failAfter = -1;
    }
    // The error file without its banner.
    static std::string Lines()
    {
        std::string text = ReadWholeFile(ErrorFilePath());
        // Finds the end of the "Time:" line and skips its two line-end characters. Without a
        // banner both searches fail and the result is empty, which the tests read as nothing
        // logged.
        size_t start = text.find("\r\n", text.find("Time:"));
        return start == std::string::npos ? "" : text.substr(start + 2);
    }
    static std::string ThrownText(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const CTextException& e) {
            return e.Text();
        }
        // Returned as a text so that a missing exception shows up as a failed comparison with the
        // expected message.
        return "(nothing thrown)";
    }
};

TEST_F(ArrayTest, CountBelowOneEmptiesLogsAndThrows)
{
    for (int32_t count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        FreshErrorFile();
        CAryE_<Counted> array;
        // Gives the array two elements first, so the checks below prove that a bad count drops
        // existing contents too.
        array.Alloc_(2);
        EXPECT_EQ(ThrownText([&] { array.Alloc_(count); }), kBadCount);
        EXPECT_EQ(array.data, nullptr);
        EXPECT_EQ(array.Size_(), 0);
        EXPECT_EQ(Lines(), "<CAryE_::Alloc_> (Size:" + std::to_string(count) + ")\r\n");
    }
    // Each of the three rounds built two elements, so a leak or a double destruction in a failed
    // Alloc_ would show here.
    EXPECT_EQ(Counted::constructed, Counted::destroyed);
}

TEST_F(ArrayTest, NoMemoryEmptiesLogsAndThrows)
{
    CAryE_<Counted> array;
    Counted::failAfter = 2; // the third element cannot be made
    EXPECT_EQ(ThrownText([&] { array.Alloc_(5); }), kNoMemory);
    EXPECT_EQ(array.Size_(), 0);
    EXPECT_EQ(array.data, nullptr);
    // Of the five requested, two were built before the throw and both had to be destroyed again;
    // the third never counted.
    EXPECT_EQ(Counted::constructed, 2);
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_EQ(Lines(), "<CAryE_::Alloc_> (Size:5)\r\n");
}

TEST_F(ArrayTest, AllocReplacesTheElements)
{
    {
        CAryE_<Counted> array;
        array.Alloc_(3);
        array.Alloc_(2);
        EXPECT_EQ(array.Size_(), 2);
        // 3 + 2 elements were built in all, and the first three were destroyed by the second
        // Alloc_. The remaining two go when the scope ends, which brings destroyed to 5.
        EXPECT_EQ(Counted::constructed, 5);
        EXPECT_EQ(Counted::destroyed, 3);
    }
    EXPECT_EQ(Counted::destroyed, 5);

    CAryE_<std::pair<int32_t, int32_t>> pairs;
    pairs.Alloc_(3);
    for (const auto& p : pairs) EXPECT_EQ(p, std::make_pair(0, 0));
    EXPECT_EQ(Lines(), "");
}

TEST_F(ArrayTest, CopiesOwnTheirElements)
{
    CAryE_<int> original;
    original.Alloc_(2);
    original[0] = 4;
    original[1] = 9;
    CAryE_<int> copy = original;
    copy[0] = 1;
    // Different buffers mean that writing copy[0] cannot reach original[0], and that each array
    // frees its own memory.
    EXPECT_NE(copy.data, original.data);
    EXPECT_EQ(original[0], 4);
    EXPECT_EQ(copy[1], 9);

    CAryE_<int> empty;
    copy = empty; // an empty source leaves an empty copy without a failure
    EXPECT_EQ(copy.Size_(), 0);
    EXPECT_EQ(Lines(), "");
}

TEST(CList, AssignmentOverwritesNodesThenTrimsOrAppends)
{
    // The rows cover a longer target, a shorter one, an empty target and an empty source.
    struct Case {
        std::vector<int> target, source;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {7, 8, 9}},
        {{1, 2, 3}, {5, 6, 7, 8, 9}},
        {{}, {1, 2, 3}},
        {{1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        CList_<int> target(c.target.begin(), c.target.end());
        CList_<int> source(c.source.begin(), c.source.end());
        // The address of the first value stands for its node; front() on an empty list is
        // undefined, hence the null.
        const int* firstNode = target.empty() ? nullptr : &target.front();
        target = source;
        EXPECT_EQ(std::vector<int>(target.begin(), target.end()), c.source);
        // Node reuse can be checked only if both lists had an element: otherwise there was no node
        // to keep or none is left.
        if (firstNode && !source.empty()) {
            EXPECT_EQ(&target.front(), firstNode) << "nodes are kept";
        }
    }

    CList_<CString_> self;
    self.PushBack("a");
    self.PushBack("b");
    CList_<CString_>& alias = self;
    // Self-assignment through the alias must neither trim nor append anything while the list is
    // both source and target.
    self = alias;
    ASSERT_EQ(self.size(), 2u);
    EXPECT_EQ(self.back(), "b");
}

} // namespace
