// The resource-script parser: the golden fixture in both encodings, the language's quirks, accepted
// and rejected scripts.
#include "TestEnv.h"

#include "foundation/TextException.h"
#include "host/services/RC.h"

#include <string>
#include <vector>

namespace {

// The tests hand scripts to RC and compare two things: the result code and a text dump of the item
// tree. Parse and ChildDump each use a fresh RC on bytes in memory, while the fixture tests go
// through Open and real files. Two tables carry most of the language rules, one for single control
// lines inside a dialog and one for whole scripts; separate tests cover nesting, line length,
// UTF-16, quoting and logging. Result and tree are checked apart because a rejected script can
// still leave items behind and an accepted one can deliver none.
struct Parsed {
    int result;
    std::string dump;
};

Parsed Parse(const std::string& script)
{
    RC rc;
    int result = rc.OpenBytes(script);
    // The dump is taken while rc still lives and for result 0 too, so a test can see what was read
    // before the rejected line.
    return {result, DumpItems(rc.Items())};
}

// The UTF-16 little-endian form (with the mark) of an ASCII script.
std::string Utf16(const std::string& ascii)
{
    // The mark stands at the front of each converted piece; tests that join pieces drop the second
    // one with substr(2), or it would become a character of the script.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

class RCFileTest : public TempFolderTest {};

TEST_F(RCFileTest, GoldenFixtureGivesTheSameTreeInBothEncodings)
{
    const std::string expected = ReadFixture("message_box.dump");
    // An RC without items dumps as an empty string, so an empty fixture would match a parse that
    // delivered nothing.
    ASSERT_FALSE(expected.empty());
    for (const char* name : {"message_box_big5.txt", "message_box_utf16.txt"}) {
        SCOPED_TRACE(name);
        RC rc;
        ASSERT_EQ(rc.Open(FixturePath(name).c_str()), 1);
        EXPECT_EQ(DumpItems(rc.Items()), expected);
    }
}

TEST_F(RCFileTest, OpenFailsForNullPathAndMissingFile)
{
    RC rc;
    // Both failures come back as 0; neither throws.
    EXPECT_EQ(rc.Open(nullptr), 0);
    EXPECT_EQ(rc.Open(".\\missing.txt"), 0);
}

TEST_F(RCFileTest, OpenFindsTheFileThroughAWindowsPath)
{
    Put("Data/Regular/Dialog.TXT", "STRINGTABLE\nBEGIN\n1 \"one\"\nEND\n");
    RC rc;
    ASSERT_EQ(rc.Open(".\\data\\regular\\dialog.txt"), 1);
    ASSERT_EQ(rc.Items().size(), 1u);
    // The table is the top-level item and its entry a child; the quotes are no longer part of the
    // caption.
    EXPECT_EQ(rc.Items()[0]->children[0]->strCaption, "one");
}

// A one-line control inside an open dialog; the child's fields are compared.
struct ControlCase {
    const char* line;
    const char* child; // expected dump of the child, "" when the file must fail
};

class ControlLines : public ::testing::TestWithParam<ControlCase> {};

// Wraps the line in a minimal dialog and dumps what became of it. An empty string stands for a
// rejected script as well as for one without a child, so the result code goes out separately.
std::string ChildDump(const std::string& line, int* result)
{
    RC rc;
    *result = rc.OpenBytes("DIALOG 1,0,0,10,10\nBEGIN\n" + line + "\nEND\n");
    // The order of these checks matters: Items()[0] may be read only once the list is known not to
    // be empty.
    if (!*result || rc.Items().empty() || rc.Items()[0]->children.empty()) return "";
    std::string dump = DumpItems(rc.Items()[0]->children);
    return dump.substr(2); // the child's indentation
}

// The expected text is a fragment, so a case names just the fields it is about. A number is often
// followed by a blank, as in "id=1 ", so that id=10 would not match.
TEST_P(ControlLines, Parse)
{
    int result;
    std::string dump = ChildDump(GetParam().line, &result);
    // An empty fragment is found in any string, so it cannot be searched for; it marks the lines
    // that must be rejected.
    if (*GetParam().child == '\0') {
        EXPECT_EQ(result, 0) << dump;
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_NE(dump.find(GetParam().child), std::string::npos) << dump;
    }
}

// The style cases can be worked out by hand. A push button starts with 0x10 (visible) plus the
// automatic 0x01 (tab stop). NOT GS_VISIBLE clears 0x10 and all below it, giving 0x00; NOT
// GS_TABSTOP leaves 0x10; NOT GS_RESIZE|GS_DRAGMOVE drops 0x01 and adds 0x20, giving 0x30. Fields
// are cut at commas before quotes are looked at: "a,b" followed by 2, 0, 0, 1, 1 makes b" the id,
// read as 0, and shifts the rectangle to (2,0,0,1). Numbers stop at the first foreign character
// and are capped at the largest int.
INSTANTIATE_TEST_SUITE_P(
    Quirks, ControlLines,
    ::testing::Values(
        // NOT clears its word's bit and every lower gs bit; the automatic tab stop comes first.
        ControlCase{"PUSHBUTTON \"a\", 2, 0, 0, 1, 1, 0, \"f\", GS_TABSTOP|NOT GS_VISIBLE",
                    "gs=0x00"},
        ControlCase{"PUSHBUTTON \"a\", 2, 0, 0, 1, 1, 0, \"f\", GS_VISIBLE|GS_TABSTOP", "gs=0x11"},
        ControlCase{"PUSHBUTTON \"a\", 2, 0, 0, 1, 1, 0, \"f\", NOT GS_TABSTOP", "gs=0x10"},
        ControlCase{"PUSHBUTTON \"a\", 2, 0, 0, 1, 1, 0, \"f\", NOT GS_RESIZE|GS_DRAGMOVE",
                    "gs=0x30"},
        ControlCase{"STATIC \"a\", 2, 0, 0, 1, 1, NOT GS_DRAGMOVE",
                    "gs=0x30"}, // NOT does not clear it
        ControlCase{"STATIC \"a\", 2, 0, 0, 1, 1, NOT BOGUS GS_VISIBLE",
                    "gs=0x10"}, // unknown word takes NOT
        ControlCase{"STATIC \"a\", 2, 0, 0, 1, 1, NOT  GS_CAPTION", "gs=0x10"},
        ControlCase{"SCROLLBAR 3, 0, 0, 1, 1, \"a\", \"b\", \"c\", \"d\", GSBS_HORZ", "gsbs=0x03"},
        ControlCase{"SCROLLBAR 3, 0, 0, 1, 1, \"a\", \"b\", \"c\", \"d\"",
                    "files=\"a\",\"b\",\"c\",\"d\""},
        // Spaces inside quotes stay, outside they go; tabs stay.
        ControlCase{"STATIC  \"a  b\" , 2 , 0 , 0 , 1 , 1", "caption=\"a  b\""},
        ControlCase{"STATIC \"say \\\"hi there\\\"\", 2, 0, 0, 1, 1",
                    "caption=\"say \\x22hithere\\x22\""},
        ControlCase{"STATIC x\"abc\"y, 2, 0, 0, 1, 1",
                    "caption=\"xabc\""},                               // text before the quote kept
        ControlCase{"STATIC \"a\", 2 0, 0, 0, 1, 1", "id=20 "},        // numbers lose blanks
        ControlCase{"STATIC \"a\", \tID_CANCEL, 0, 0, 1, 1", "id=0 "}, // a tab spoils the id word
        ControlCase{"STATIC \"a\", ID_CANCEL, 0, 0, 1, 1", "id=1 "},
        ControlCase{"STATIC \"a\", -7x, +3, 0, 1, 1", "id=-7 rect=(3,"},
        ControlCase{"STATIC \"a\", 99999999999, 0, 0, 1, 1", "id=2147483647 "},
        // File fields: single backslashes escape, doubled ones keep one.
        ControlCase{"GRAPHIC \"g\", 2, 0, 0, 1, 1, \"C:\\temp\\a.bmp\"", "files=\"C:tempa.bmp\""},
        ControlCase{"GRAPHIC \"g\", 2, 0, 0, 1, 1, \"C:\\\\temp\\\\a.bmp\"",
                    "files=\"C:\\x5Ctemp\\x5Ca.bmp\""},
        ControlCase{"GRAPHIC \"g\", 2, 0, 0, 1, 1, \"a.bmp\", GS_HSCROLL, GS_VSCROLL", "gs=0x90"},
        ControlCase{"SPIN 4, 0, 0, 1, 1, \"u\", \"d\", NOT GS_TABSTOP", "gs=0x10"},
        ControlCase{"EDITBOX 4, 0, 0, 1, 1, \"e\", GES_READONLY|GES_CENTER|GES_WANTRETURN",
                    "ges=0x13"},
        ControlCase{"LISTBOX 4, 0, 0, 1, 1, \"l\", GLBS_MULTIPLESEL|GLBS_WANTKEYBOARDINPUT",
                    "glbs=0x09"},
        ControlCase{"CHECKBOX \"c\", 4, 0, 0, 1, 1, \"c\", GBS_AUTO3STATE", "gbs=0x01"},
        // Rejected: too few fields, an empty or blank field, a cut at "#".
        ControlCase{"STATIC \"a#b\", 2, 0, 0, 1, 1", ""},
        ControlCase{"GRAPHIC \"g\", 2, 0, 0, 1, 1", ""},
        ControlCase{"GRAPHIC \"g\", 2, 0, 0, 1, 1,", ""},
        ControlCase{"STATIC \"a\", 2, 0,   , 1, 1", ""},
        ControlCase{"STATIC \"a,b\", 2, 0, 0, 1, 1",
                    "id=0 rect=(2,0,0,1)"}, // the comma cuts the text
        ControlCase{"LISTBOX 4, 0, 0, 1", ""},
        ControlCase{"pushbutton \"a\", 2, 0, 0, 1, 1, 0, \"f\"",
                    ""})); // case counts: not a keyword

// One whole script with its result. The two expectations are independent: an unclosed dialog gives
// 1 and yet no items, since a block is delivered at its END.
struct ScriptCase {
    const char* name;
    const char* script;
    int result;
    const char* expected; // substring of the dump ("" to skip), or "EMPTY" for no items
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, ParseAsTable)
{
    Parsed p = Parse(GetParam().script);
    EXPECT_EQ(p.result, GetParam().result) << p.dump;
    // Copied into a string so that the comparison below is by text and not by pointer.
    std::string expected = GetParam().expected;
    if (expected == "EMPTY") {
        EXPECT_EQ(p.dump, "");
    } else if (!expected.empty()) {
        EXPECT_NE(p.dump.find(expected), std::string::npos) << p.dump;
    }
}

// A table entry is an id word up to the first blank, then its text. So 5,"five" is one word,
// giving id 5 and no caption, while 5 , "five" leaves the comma in the caption. A "#" cuts the
// line even inside quotes, a carriage return vanishes, and byte FF ends a line like a newline. The
// literal after \xFF is split because the compiler would read the following 2 as part of the hex
// escape. CAPTION, BORDER, BEGIN and END need a block they belong to, and a keyword the parser
// does not know fails the script inside a dialog.
INSTANTIATE_TEST_SUITE_P(
    AcceptAndReject, Scripts,
    ::testing::Values(
        ScriptCase{"DialogWithBlanks", "DIALOG 5 1 2 3 4 extra\nBEGIN\nEND\n", 1,
                   "kind=0 id=5 rect=(1,2,3,4)"},
        ScriptCase{"DialogTooFewNumbers", "DIALOG 5, 1, 2, 3\n", 0, "EMPTY"},
        ScriptCase{"UnclosedDialogNotDelivered",
                   "DIALOG 5,1,2,3,4\nBEGIN\nTEXT \"t\", 1, 0, 0, 1, 1\n", 1, "EMPTY"},
        ScriptCase{"TextAfterStringTable", "STRINGTABLE LANGUAGE 1, 2\nBEGIN\n5 \"five\"\nEND\n", 1,
                   "id=5 "},
        ScriptCase{"EntryWithoutBegin", "STRINGTABLE\n5 \"five\"\nBEGIN\nEND\n", 1,
                   "caption=\"five\""},
        ScriptCase{"EntryKeywordSwallowsText", "STRINGTABLE\nBEGIN\n5,\"five\"\nEND\n", 1,
                   "id=5 rect=(0,0,0,0) gs=0x10 ges=0x00 gbs=0x00 glbs=0x00 gsbs=0x02 frames=0 "
                   "param=0 caption=\"\""},
        ScriptCase{"EntryTextBeforeQuote", "STRINGTABLE\nBEGIN\n5 , \"five\"\nEND\n", 1,
                   "caption=\", five\""},
        ScriptCase{"EntryIdWordWithComma", "STRINGTABLE\nBEGIN\nID_CANCEL, \"x\"\nEND\n", 1,
                   "kind=8 id=0 "},
        ScriptCase{"EntryTextWithComma", "STRINGTABLE\nBEGIN\n5 \"a,b\"\nEND\n", 1,
                   "caption=\"a,b\""},
        ScriptCase{"EntryBackslashN", "STRINGTABLE\nBEGIN\n5 \"a\\nb\"\nEND\n", 1,
                   "caption=\"anb\""},
        ScriptCase{"EntryUnquoted", "STRINGTABLE\nBEGIN\n5 five\nEND\n", 1, "caption=\"five\""},
        ScriptCase{"EntryOutsideTable", "5 \"five\"\n", 0, "EMPTY"},
        ScriptCase{"EntryInsideDialog",
                   "DIALOG 1,0,0,1,1\nBEGIN\nTEXTT \"t\", 1, 0, 0, 1, 1\nEND\n", 0, ""},
        ScriptCase{"EndWithoutBegin", "DIALOG 1,0,0,1,1\nEND\n", 0, "EMPTY"},
        ScriptCase{"BeginWithoutBlock", "BEGIN\n", 0, ""},
        ScriptCase{"CaptionWithoutBlock", "CAPTION \"x\"\n", 0, ""},
        ScriptCase{"CaptionWithComma", "DIALOG 1,0,0,1,1\nCAPTION \"a,b\"\n", 0, ""},
        ScriptCase{"CaptionTwoParts", "DIALOG 1,0,0,1,1\nCAPTION \"a\" \"b\"\n", 0, ""},
        ScriptCase{"CaptionBare", "DIALOG 1,0,0,1,1\nCAPTION\n", 0, ""},
        ScriptCase{"CaptionBlanksKept", "DIALOG 1,0,0,1,1\nCAPTION \"a b\"\nBEGIN\nEND\n", 1,
                   "caption=\"a b\""},
        ScriptCase{"CaptionInTable", "STRINGTABLE\nCAPTION \"a\"\n", 0, ""},
        ScriptCase{"BorderLeft", "DIALOG 1,0,0,1,1\nBORDER LEFT 1, 2, \"f\"\n", 0, ""},
        ScriptCase{"BorderTwoFields", "DIALOG 1,0,0,1,1\nBORDER VERTICAL 1, 2\n", 0, ""},
        ScriptCase{"BorderFourFields", "DIALOG 1,0,0,1,1\nBORDER VERTICAL 1, 2, \"f\", 3\n", 0, ""},
        ScriptCase{"BorderNoWord", "DIALOG 1,0,0,1,1\nBORDER\n", 0, ""},
        ScriptCase{"DialogStyle", "DIALOG 1,0,0,1,1\nSTYLE NOT GS_VISIBLE|GS_CAPTION\nBEGIN\nEND\n",
                   1, "gs=0x08"},
        ScriptCase{"IgnoredClasses",
                   "MENU x\nACCELERATORS\nICON a, b\nDIALOG 1,0,0,1,1\nBEGIN\nCOMBOBOX 1,2\nEND\n",
                   1, "kind=0 id=1"},
        ScriptCase{"ControlBeforeBeginIsChild",
                   "DIALOG 1,0,0,1,1\nTEXT \"t\", 9, 0, 0, 1, 1\nBEGIN\nEND\n", 1,
                   "  kind=8 id=9 "},
        ScriptCase{"TopLevelControl", "TEXT \"t\", 9, 0, 0, 1, 1\n", 1, "kind=8 id=9 "},
        ScriptCase{"CommentOnlyAndBlankLines",
                   "# only a comment\n\n   \t\n\r\nSTRINGTABLE\nBEGIN\n1 \"a\" # tail\nEND", 1,
                   "caption=\"a\""},
        ScriptCase{"CommentInsideQuotes", "STRINGTABLE\nBEGIN\n1 \"a#b\"\nEND\n", 1,
                   "caption=\"a\""},
        ScriptCase{"CarriageReturnInsideQuotes", "STRINGTABLE\nBEGIN\n1 \"a\rb\"\nEND\n", 1,
                   "caption=\"ab\""},
        ScriptCase{"ByteFFEndsALine",
                   "STRINGTABLE\nBEGIN\n1 \"a\"\xFF"
                   "2 \"b\"\nEND\n",
                   1, "id=2 "},
        ScriptCase{"Utf8MarkFails", "\xEF\xBB\xBFSTRINGTABLE\nBEGIN\nEND\n", 0, "EMPTY"},
        ScriptCase{"Big5TrailBackslash", "STRINGTABLE\nBEGIN\n1 \"\xB3\x5C\"\nEND\n", 1,
                   "caption=\"\\xB3\\x5C\""},
        ScriptCase{"Big5TrailIsLetter", "STRINGTABLE\nBEGIN\n1 \"\xA4\x41\\\\\"\nEND\n", 1,
                   "caption=\"\\xA4A\\x5C\""}));

// An inner block goes to the top-level list when its own END is read, ahead of the dialog around
// it, and does not become the dialog's child. The dialog is then current again, so the TEXT line
// after it still lands there.
TEST(RCParser, NestedBlockIsDeliveredBeforeItsParentAndOwnedOnce)
{
    // Run under the address sanitizer this also shows that no item is freed twice.
    Parsed p = Parse("DIALOG 1,0,0,1,1\nBEGIN\nSTRINGTABLE\nBEGIN\n5 \"x\"\nEND\nTEXT \"t\", 2, 0, "
                     "0, 1, 1\nEND\n");
    ASSERT_EQ(p.result, 1);
    // Position 0 means that the dump starts with the string table.
    EXPECT_EQ(p.dump.find("kind=14"), 0u) << p.dump;
    // The newline right before "kind" shows that the dialog is not indented, so it is a top-level
    // item; the two blanks below show a child.
    EXPECT_NE(p.dump.find("\nkind=0 id=1"), std::string::npos) << p.dump;
    EXPECT_NE(p.dump.find("  kind=8 id=2"), std::string::npos) << p.dump;
}

TEST(RCParser, RejectedLineKeepsWhatWasReadAndANewOpenDiscardsIt)
{
    RC rc;
    // The second END has no block to close and is refused, but the table closed before it stays in
    // the list.
    EXPECT_EQ(rc.OpenBytes("STRINGTABLE\nBEGIN\nEND\nEND\n"), 0);
    EXPECT_EQ(rc.Items().size(), 1u);
    EXPECT_EQ(rc.OpenBytes("STRINGTABLE\nBEGIN\nEND\n"), 1);
    // Still 1 and not 2: opening again drops the items of the previous script.
    EXPECT_EQ(rc.Items().size(), 1u);
}

// The limit counts the whole line without its newline. The digit, blank and opening quote are 3
// characters and the closing quote 1, so 4091 letters make a line of 4095, which passes, and 4092
// letters make 4096, which does not.
TEST(RCParser, OverlongLineIsRejected)
{
    std::string ok = "STRINGTABLE\nBEGIN\n1 \"" + std::string(4091, 'a') + "\"\nEND\n";
    EXPECT_EQ(Parse(ok).result, 1);
    std::string tooLong = "STRINGTABLE\nBEGIN\n1 \"" + std::string(4092, 'a') + "\"\nEND\n";
    EXPECT_EQ(Parse(tooLong).result, 0);
}

TEST(RCParser, Utf16ScriptsAreConvertedLineByLine)
{
    // 許 (U+8A31), then a character Big5 lacks (U+0E01) that becomes "?", then a lone surrogate.
    std::string script = Utf16("STRINGTABLE\nBEGIN\n1 \"");
    // The length is given because the third unit contains a zero byte, where a plain literal would
    // end. Low bytes come first: 31 8A is U+8A31.
    script += std::string("\x31\x8A\x01\x0E\x00\xD8", 6);
    // Without substr(2) a second byte order mark would stand inside the caption.
    script += Utf16("\"\nEND\n").substr(2);
    Parsed p = Parse(script);
    EXPECT_EQ(p.result, 1);
    // The first character becomes B3 5C in Big5. Its second byte is the code of a backslash and
    // must survive the unquoting as part of the pair; the other two units give one "?" each.
    EXPECT_NE(p.dump.find("caption=\"\\xB3\\x5C??\""), std::string::npos) << p.dump;

    // A 0xFFFF unit ends a line; an odd last byte is ignored.
    EXPECT_EQ(
        Parse(Utf16("STRINGTABLE\nBEGIN\n1 \"a\"") + "\xFF\xFF" + Utf16("END").substr(2) + "x")
            .result,
        1);
    // A line that converts to nothing fails the file.
    EXPECT_EQ(Parse(Utf16("STRINGTABLE\n") + std::string("\0\0\n\0", 4)).result, 0);
}

// Input and expected output of one unquoting; the input holds its own quotes and backslashes.
struct QuoteCase {
    const char* input;
    const char* output;
};

// Text before the opening quote is kept and text after the closing one dropped: ab"cd"ef gives
// abcd. A backslash disappears and the next character is taken as it stands, so \n gives a plain
// n. A Big5 pair counts as one character, also right after a backslash. A lead byte followed by a
// quote is no pair, so in the A4 case the quote still closes the text. A missing closing quote is
// accepted.
TEST(RCParser, StringInQuotesTable)
{
    const QuoteCase cases[] = {
        {"\"abc\"", "abc"},
        {"\"\"", ""},
        {"ab\"cd\"ef", "abcd"},
        {"five", "five"},
        {"\"a\\\\b\"", "a\\b"},
        {"\"a\\\"b\"", "a\"b"},
        {"\"a\\nb\"", "anb"},
        {"\"open", "open"},
        {"\"\xB3\x5C\xA5\x5C\xBB\x5C\"", "\xB3\x5C\xA5\x5C\xBB\x5C"},
        {"\\\xB3\x5C", "\xB3\x5C"},
        {"\"ab\"\\", "ab"},
        {"\xA4\x5C", "\xA4\x5C"},
        {"\"\xA4\"x\"", "\xA4"},
        {"\"a\\\xA4@b\"", "a\xA4@b"},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(RC::StringInQuotes(c.input), c.output) << c.input;
    for (size_t n : {255u, 256u, 300u, 5000u}) { // short texts and long ones take different room
        std::string text(n, 'x');
        // The backslash in the middle drops out and the x after it stays, so n characters give n -
        // 1; for 256 it sits at index 128 and 255 remain.
        text[n / 2] = '\\';
        EXPECT_EQ(RC::StringInQuotes(("\"" + text + "\"").c_str()),
                  text.substr(0, n / 2) + text.substr(n / 2 + 1))
            << n;
    }
}

class RCLogTest : public TempFolderTest {};

// A backslash at the very end has no character to escape. That is an exception and not a result of
// 0, so callers of OpenBytes must be ready for both.
TEST_F(RCLogTest, TrailingBackslashThrowsAndEveryLevelLogs)
{
    RC rc;
    try {
        rc.OpenBytes("STRINGTABLE\nBEGIN\n5 abc\\\nEND\n");
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_STREQ(e.Text(), "String format error between quotes!");
    }
    std::string log = ErrorLines();
    // Each level logs its own argument while the exception passes: first the entry's text, then
    // the whole line, then the reader.
    EXPECT_NE(log.find("RC::StringInQuotes(abc\\) catch exception\n"), std::string::npos) << log;
    EXPECT_NE(log.find("RC::ProcessLine(5 abc\\) catch exception\n"), std::string::npos) << log;
    EXPECT_NE(log.find("RC::ReadANSI("), std::string::npos) << log;
}

// The lines have too few fields. They stand before BEGIN, which is allowed for controls, so the
// field count is what rejects them.
TEST_F(RCLogTest, ListBoxSplitFailureIsLogged)
{
    EXPECT_EQ(Parse("DIALOG 1,0,0,1,1\nLISTBOX 1, 2\n").result, 0);
    EXPECT_NE(ErrorLines().find("RC::ReadANSI: ParseArgvLISTBOX fail!"), std::string::npos);
    EXPECT_EQ(Parse("DIALOG 1,0,0,1,1\nSTATIC 1, 2\n").result, 0); // the others reject silently
    EXPECT_EQ(ErrorLines().find("STATIC"), std::string::npos);
}

} // namespace
