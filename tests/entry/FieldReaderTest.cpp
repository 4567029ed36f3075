/*
 * Checks the readers that take blank-separated fields off a message: a call gets a cursor and a
 * budget of bytes, converts one field and moves the cursor past it. The table lists sequences of
 * calls on one message, and RunStep picks the reader, so a wrong cursor in one step also spoils
 * the next. Separate tests cover null pointers, fields longer than the working buffer, the numeric
 * locale and the character copies.
 */
#include "EntryTestSupport.h"

#include "host/services/ServiceClientW32.h"
#include "host/services/ServiceFields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum READER { INT32, UINT8, INT16, FLOAT, STRING };

// The budget that callers pass: the bytes left in the message.
constexpr int R = INT32_MIN;

// One reader call: the budget (R: the bytes left in the message), the output size of PopString,
// what it returns and where the cursor ends (offset from the message start).
struct Step {
    READER eReader;
    // Zero and negative budgets are cases of their own and must leave the cursor where it is, so
    // the mark for "the rest of the message" is INT32_MIN, which no case uses as a real budget.
    int nBudget;
    // A double holds the integer and float results exactly, so one field can serve all five
    // readers.
    double dResult;
    size_t nCursorAfter;
    const char* pszText = nullptr; // PopString's output
    int nOutSize = 4096;
};

struct Case {
    const char* pszName;
    std::string message;
    std::vector<Step> steps;
};

// Counts the terminating zero into the size: "103 182 5" becomes 10 bytes, and reading its last
// field moves the cursor from 8 to 10, past the zero.
std::string WithZero(const char* text) { return std::string(text, std::strlen(text) + 1); }

double RunStep(CServiceClientW32& service, const Step& step, std::string& message, char** ppCursor,
               std::string& text)
{
    // size() leaves out the zero that std::string keeps for itself, so a message built without
    // WithZero ends at its last character.
    int nBudget = step.nBudget != R ? step.nBudget
                                    : static_cast<int>(message.data() + message.size() - *ppCursor);
    switch (step.eReader) {
    case INT32:
        return service.PopInt32(ppCursor, nBudget);
    case UINT8:
        return service.PopUint8(ppCursor, nBudget);
    case INT16:
        return service.PopInt16(ppCursor, nBudget);
    case FLOAT:
        return service.PopFloat(ppCursor, nBudget);
    case STRING: {
        // At least one byte is allocated even for size 0, so that the case tests the size rule and
        // not a null output pointer.
        std::vector<char> out(static_cast<size_t>(step.nOutSize > 0 ? step.nOutSize : 1), '\0');
        int n = service.PopString(ppCursor, nBudget, out.data(), step.nOutSize);
        text = step.nOutSize > 0 ? std::string(out.data()) : std::string();
        return n;
    }
    }
    return 0;
}

} // namespace

TEST(FieldReaders, Table)
{
    std::string big(10, 'w');
    // One blank is consumed with its field, so two blanks enclose an empty field. Narrowing keeps
    // the low bits: 300 - 256 = 44 and 70000 - 65536 = 4464. An output of 5 bytes takes "wwww" and
    // leaves the cursor at 4, so the next read gets the other six letters. With a zero between
    // "ab" and "cd", the text ends at the zero while the cursor runs on past the blank to 6.
    const Case cases[] = {
        {"numbers",
         WithZero("103 182 5"),
         {{INT32, 10, 103, 4}, {INT32, 6, 182, 8}, {INT32, 2, 5, 10}}},
        {"zero budget",
         WithZero("7"),
         {{INT32, 0, 0, 0}, {INT32, -5, 0, 0}, {STRING, 0, 0, 0, ""}}},
        {"empty field",
         WithZero("a  b"),
         {{STRING, R, 1, 2, "a"}, {STRING, R, 0, 3, ""}, {STRING, R, 1, 5, "b"}}},
        {"cut field",
         "wwwwwwwwww rest",
         {{STRING, R, 4, 4, "wwww", 5}, {STRING, R, 6, 11, "wwwwww"}, {STRING, R, 4, 15, "rest"}}},
        {"narrowing",
         "300 70000 -1 -70000",
         {{UINT8, R, 44, 4}, {INT16, R, 4464, 10}, {UINT8, R, 255, 13}, {INT16, R, -4464, 19}}},
        {"conversions",
         "1.5 -7x x9 2e3",
         {{FLOAT, R, 1.5, 4}, {INT32, R, -7, 8}, {INT32, R, 0, 11}, {FLOAT, R, 2000, 14}}},
        {"32-bit saturation",
         "3000000000 -3000000000 1e300",
         {{INT32, R, 2147483647, 11}, {INT32, R, -2147483648.0, 23}, {FLOAT, R, INFINITY, 28}}},
        {"tab is part of a field", "1\t2 3", {{INT32, R, 1, 4}, {INT32, R, 3, 5}}},
        // A double-byte character whose trail byte is 0x40-0x7E and one with A1-FE stay whole.
        {"Big5 kept whole",
         "\xA4\x40\xA4\xA4 x",
         {{STRING, R, 2, 2, "\xA4\x40", 4}, {STRING, R, 2, 5, "\xA4\xA4"}, {STRING, R, 1, 6, "x"}}},
        // A lead byte without a valid trail is one byte.
        {"output of one character",
         "\xA4\xA4z",
         {{STRING, R, 1, 1, "\xA4", 2}, {STRING, R, 2, 3, "\xA4z"}}},
        {"lone lead byte", "\xA4\x20z", {{STRING, R, 1, 2, "\xA4", 2}, {STRING, R, 1, 3, "z"}}},
        {"zero inside a field",
         std::string("ab\0cd ef", 8),
         {{STRING, R, 2, 6, "ab"}, {STRING, R, 2, 8, "ef"}}},
        {"output size 1", "abc", {{STRING, R, 0, 0, "", 1}, {STRING, R, 0, 0, "", 0}}},
    };
    CServiceClientW32 service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The readers take a pointer to writable characters, so they get a copy of the constant
        // case; the cursor carries over from step to step.
        std::string message = c.message;
        char* pCursor = message.data();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            std::string text;
            double dResult = RunStep(service, step, message, &pCursor, text);
            EXPECT_EQ(dResult, step.dResult);
            EXPECT_EQ(static_cast<size_t>(pCursor - message.data()), step.nCursorAfter);
            if (step.eReader == STRING && step.nOutSize > 0) {
                EXPECT_EQ(text, step.pszText);
            }
        }
    }
}

TEST(FieldReaders, NullCursorsFail)
{
    CServiceClientW32 service;
    char* pNull = nullptr;
    char szOut[8] = "keep";
    EXPECT_EQ(service.PopInt32(nullptr, 5), 0);
    EXPECT_EQ(service.PopInt32(&pNull, 5), 0);
    EXPECT_EQ(service.PopFloat(&pNull, 5), 0.0f);
    EXPECT_EQ(service.PopString(&pNull, 5, szOut, 8), 0);
    char message[] = "12";
    char* pCursor = message;
    // Without an output buffer the cursor must not move, or the field would be lost to a later
    // read.
    EXPECT_EQ(service.PopString(&pCursor, 3, nullptr, 8), 0);
    EXPECT_EQ(pCursor, message);
    EXPECT_STREQ(szOut, "keep");
}

TEST(FieldReaders, OverlongFieldsStayInsideTheWorkingBuffer)
{
    CServiceClientW32 service;
    // 5000 digits and no blank: the numeric reader consumes the whole budget and saturates.
    std::string digits(5000, '9');
    char* pCursor = digits.data();
    EXPECT_EQ(service.PopInt32(&pCursor, 5000), 2147483647);
    EXPECT_EQ(pCursor, digits.data() + 5000);
    // A text reader given a large output stops at 4095 characters; the rest is the next field.
    std::string word(5000, 'a');
    std::vector<char> out(8192);
    pCursor = word.data();
    EXPECT_EQ(service.PopString(&pCursor, 5000, out.data(), 8192), 4095);
    // 5000 - 4095 = 905, so the two reads together return every character of the word.
    EXPECT_EQ(service.PopString(&pCursor, 5000 - 4095, out.data(), 8192), 905);
}

TEST(FieldReaders, FloatIgnoresTheUserLocale)
{
    const char* pszOld = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string old = pszOld ? pszOld : "C";
    // Under a decimal comma, a conversion that follows the locale would stop at the point and read
    // "1.5" as 1.
    bool bComma =
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    char message[] = "1.5";
    char* pCursor = message;
    EXPECT_EQ(CServiceClientW32().PopFloat(&pCursor, 4), 1.5f);
    std::setlocale(LC_NUMERIC, old.c_str());
    (void)bComma; // without a comma-decimal locale on the machine this runs in the "C" locale only
}

TEST(CharacterCopies, CopyWithTheZeroOrRefuse)
{
    CServiceClientW32 service;
    // Filled with letters so that the comparison fails unless the copy writes its own terminating
    // zero.
    char szOut[8] = "xxxxxxx";
    EXPECT_EQ(service.CharToTCharCopy(szOut, "\xA4\xA4"
                                             "b"),
              1);
    EXPECT_STREQ(szOut, "\xA4\xA4"
                        "b");
    EXPECT_EQ(service.TCharToCharCopy(szOut, "z"), 1);
    EXPECT_STREQ(szOut, "z");
    EXPECT_EQ(service.CharToTCharCopy(nullptr, "z"), 0);
    EXPECT_EQ(service.TCharToCharCopy(szOut, nullptr), 0);
    EXPECT_STREQ(szOut, "z");
}
