/*
 * Checks which misuses of CString_ throw, with what text, and which of them also write a line to
 * the error file. The failing operations are lambdas in a table, run one by one under the same try
 * block with a fresh error file, so the log can be compared as a whole. The second test goes
 * through permitted edge cases and ends by requiring that nothing was logged.
 */
#include "TestFolder.h"

#include "foundation/StringClass.h"
#include "foundation/TextException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class StringTest : public ::testing::Test {
protected:
    void SetUp() override { FreshErrorFile(); }
    static std::string Lines()
    {
        std::string text = ReadWholeFile(ErrorFilePath());
        // Skips the banner up to the end of its "Time:" line. In an empty file the inner search
        // gives npos, the outer one then fails too, and the result is an empty text.
        size_t start = text.find("\r\n", text.find("Time:"));
        return start == std::string::npos ? "" : text.substr(start + 2);
    }
};

TEST_F(StringTest, FailuresThrowTheirTextsAndGuardedOnesLog)
{
    // A typed null pointer, so that the calls choose the overloads for text.
    const char* null = nullptr;
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* thrown;
        const char* logged; // "" when the operation does not log
    } cases[] = {
        {"construct from null", [&] { CString_ s(null); }, "String address is NULL!", ""},
        {"construct with a negative length", [] { CString_ s(-1); },
         "Can't allocate requested length!", ""},
        {"assign null",
         [&] {
             // Assigning null logs and throws, while constructing from null or appending it throws
             // the same text without a log line.
             CString_ s("x");
             s = null;
         },
         "String address is NULL!", "CString_::operator =(NULL) catch exception!\r\n"},
        {"index below 0",
         [] {
             CString_ s("abc");
             s[-1];
         },
         "Index(-1) error! length=3", "CString_::operator [](-1) catch exception!\r\n"},
        {"index at the length",
         [] {
             // The length itself is refused as an index, so for "abc" only 0 to 2 are valid, also
             // on a const object.
             const CString_ s("abc");
             s[3];
         },
         "Index(3) error! length=3", "CString_::operator [](3) catch exception!\r\n"},
        {"index 0 of an empty text",
         [] {
             CString_ s;
             s[0];
         },
         "Index(0) error! length=0", "CString_::operator [](0) catch exception!\r\n"},
        {"append null",
         [&] {
             CString_ s("x");
             s += null;
         },
         "String address is NULL!", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshErrorFile();
        std::string thrown = "(nothing thrown)";
        try {
            c.run();
        } catch (const CTextException& e) {
            thrown = e.Text();
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(Lines(), c.logged);
    }
}

TEST_F(StringTest, EdgeCases)
{
    CString_ s("abc");
    s = "";
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_STREQ(CString_(0).GetString(), "");
    EXPECT_STREQ(CString_().GetString(), "");

    const char* null = nullptr;
    // Both comparisons with null are false, so != is not simply the opposite of == here.
    EXPECT_FALSE(s == null);
    EXPECT_FALSE(s != null);
    EXPECT_TRUE(CString_() == CString_(""));

    CString_ t("ab");
    // The text grows from "ax" over "axc" and "axcde" to "axcde!".
    t[1] = 'x';
    t += 'c';
    t += "de";
    t += CString_("!");
    EXPECT_TRUE(t == "axcde!");
    EXPECT_TRUE(t != "axcde");
    CString_ copy(t);
    tString& alias = copy;
    copy = alias; // self-assignment keeps the text
    EXPECT_TRUE(copy == t);
    EXPECT_FALSE(copy != t);
    // The source is the object being extended, so its text must survive the growth.
    copy += copy;
    EXPECT_TRUE(copy == "axcde!axcde!");
    // The pointer skips the first 6 of 12 characters and lies inside the text being replaced,
    // which must be read before it is released.
    copy = copy.GetString() + 6; // from its own text
    EXPECT_TRUE(copy == "axcde!");
    EXPECT_EQ(Lines(), "");
}

} // namespace
