/*
 * Checks that log calls reach an attached sink as finished text, and that the tokenizer walks a
 * buffer one token at a time. ClientLogPrintf and g_LogForwarder both deliver to the target set
 * with SetClientLogTarget, which outlives a single test; the fixture detaches it in TearDown
 * because the sink is a fixture member and is destroyed right after. RecordingSink keeps the
 * format beside the resulting text, so a test can see that the text was finished before it was
 * handed over.
 */
#include "foundation/LogForward.h"
#include "foundation/Tokenize.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records the format it was called with and the text it produced.
class RecordingSink : public CLogW32 {
public:
    void LogPrintf(const char* format, ...) override
    {
        formats.emplace_back(format);
        va_list args;
        va_start(args, format);
        // Larger than the 4095 characters expected below, so a cut seen in the lines was made by
        // the sender and not here.
        char text[8192];
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.emplace_back(text);
    }
    std::vector<std::string> formats;
    std::vector<std::string> lines;
};

class LogForwardTest : public ::testing::Test {
protected:
    void TearDown() override { SetClientLogTarget(nullptr); }
    RecordingSink sink;
};

TEST_F(LogForwardTest, LinesReachTheTargetAsOneFinishedTextCutTo4095)
{
    const std::string big(5000, 'y');
    SetClientLogTarget(&sink);
    ClientLogPrintf("%s", big.c_str());
    // The text becomes "7%s". Passed on as a format, its %s would read an argument that does not
    // exist.
    ClientLogPrintf("%d%%s", 7); // a format's own text never becomes a sink's format
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], std::string(4095, 'y'));
    EXPECT_EQ(sink.lines[1], "7%s");
    EXPECT_EQ(sink.formats, (std::vector<std::string>{"%s", "%s"}));
}

TEST_F(LogForwardTest, ForwarderFollowsTheLibraryTarget)
{
    CLogW32* forwarder = &g_LogForwarder;
    forwarder->LogPrintf("dropped %d", 1); // nothing attached yet
    ClientLogPrintf("dropped %d", 2);
    EXPECT_TRUE(sink.lines.empty());

    SetClientLogTarget(&sink);
    EXPECT_EQ(g_LogForwarder.GetTarget(), &sink);
    forwarder->LogPrintf("%s", std::string(5000, 'z').c_str());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], std::string(4095, 'z'));
    EXPECT_EQ(sink.formats[0], "%s");

    // Its target comes from the constructor, so the line must land in other and leave the count in
    // sink at 1.
    RecordingSink other; // a second forwarder (the server library's) has its own target
    CLogForwarder own(&other);
    own.LogPrintf("x=%d", 5);
    EXPECT_EQ(other.lines, (std::vector<std::string>{"x=5"}));
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST(TokenizeString, SplitsAtAnyDelimiterAndStaysNullAtTheEnd)
{
    // Neighbouring delimiters count as one gap, those at the ends give no empty tokens, and an
    // empty delimiter set leaves the text whole.
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a  b", " ", {"a", "b"}},
        {"  lead and trail  ", " ", {"lead", "and", "trail"}},
        {"   ", " ", {}},
        {"", " ", {}},
        {"k=v;w,,x", "=;,", {"k", "v", "w", "x"}},
        {"whole", "", {"whole"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A writable copy for each case, because the tokenizer ends a token by writing a zero into
        // the text.
        std::string buffer(c.text);
        char* position = reinterpret_cast<char*>(1); // overwritten by the first call
        std::vector<std::string> got;
        for (char* token = TokenizeString(buffer.data(), c.delimiters, &position); token;
             token = TokenizeString(nullptr, c.delimiters, &position))
            got.emplace_back(token);
        EXPECT_EQ(got, c.tokens);
        EXPECT_EQ(position, nullptr);
        EXPECT_EQ(TokenizeString(nullptr, c.delimiters, &position), nullptr); // after the end
    }
}

TEST(TokenizeString, PositionPointsBehindTheToken)
{
    // The space at index 2 becomes the zero that ends "ab", so the search goes on at index 3. The
    // last token stops at the text's own zero, and position stays there until a further call finds
    // nothing.
    char text[] = "ab cd";
    char* position = nullptr;
    EXPECT_STREQ(TokenizeString(text, " ", &position), "ab");
    EXPECT_EQ(position, text + 3);
    EXPECT_STREQ(TokenizeString(nullptr, " ", &position), "cd");
    EXPECT_EQ(position, text + 5); // the terminating zero
    EXPECT_EQ(*position, '\0');
}

} // namespace
