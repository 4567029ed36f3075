/*
 * Checks how CGText and CGTextView split a caption into lines, pick the lines that fit, render
 * them into one picture and blit it. A test sets the size, hands over the text by message or by
 * SetText with an explicit rendering, and reads the result back through the table of fake
 * pictures. The recording service stands for font and screen, so expected sizes follow from 8
 * pixels a byte and 16 a line. Further cases make measuring fail partway and pin the exception and
 * the log, and a view five lines high is scrolled to test its window.
 */
#include "PictureService.h"
#include "gui/Text.h"

#include "foundation/TextException.h"

#include <string>
#include <vector>

using namespace guitext;

namespace {

std::vector<std::string> Lines(const CVector_<CString_>& lines)
{
    std::vector<std::string> out;
    for (const CString_& line : lines) out.push_back(line.GetString());
    return out;
}

// "L00\nL01\n..." with n lines.
std::string Numbered(int from, int to)
{
    std::string out;
    char line[8];
    for (int i = from; i <= to; ++i) {
        snprintf(line, sizeof line, "L%02d\n", i);
        out += line;
    }
    return out;
}

// Packs a text pointer into a message parameter. Just the address travels, so the string must live
// until the send returns.
intptr_t Ptr(const char* text) { return reinterpret_cast<intptr_t>(text); }

struct WrapCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class TextWrapTest : public PictureTest, public ::testing::WithParamInterface<WrapCase> {};

// A break made by wrapping adds its own newline: of 16 letters the first 12 take 96 pixels and
// form a line, and four remain. A last single byte is not counted, so 13 letters stay whole
// although they would take 104. A two-byte pair is counted even at the end: after 11 letters it
// would reach 104 and moves down undivided, after 10 it ends at 96 and stays.
TEST_P(TextWrapTest, BothClassesWrapAlike)
{
    const WrapCase& c = GetParam();
    CGText text;
    text.SetWidth(100);
    text.SeparateText(c.text.c_str());
    EXPECT_EQ(Lines(text.GetLines()), c.lines);

    CGTextView view;
    view.SetWidth(100);
    view.SeparateText(c.text.c_str());
    EXPECT_EQ(Lines(view.GetLines()), c.lines);
}

// The fake measures 8 pixels a byte, so 12 bytes fit in 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{
            "BreaksBeforeTheOverflowingLetter", "ABCDEFGHIJKLMNOP", {"ABCDEFGHIJKL\n", "MNOP"}},
        WrapCase{"LastByteIsMeasuredWithoutItself", "ABCDEFGHIJKLM", {"ABCDEFGHIJKLM"}},
        WrapCase{"NewlinesStayInTheirLines", "AB\nCD\n", {"AB\n", "CD\n"}},
        WrapCase{"EmptyLinesAreKept", "A\n\nB", {"A\n", "\n", "B"}},
        WrapCase{
            "PairThatOverflowsMovesWhole", "ABCDEFGHIJK\xA4\x40", {"ABCDEFGHIJK\n", "\xA4\x40"}},
        WrapCase{"PairThatFitsStays", "ABCDEFGHIJ\xA4\x40", {"ABCDEFGHIJ\xA4\x40"}},
        WrapCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, TextRendersTheLinesThatFitAndAlwaysTheFirst)
{
    CGText text;
    EXPECT_EQ(text.GetColor1(), service.MakeColor(50, 50, 50));
    EXPECT_EQ(text.GetColor2(), service.MakeColor(0, 255, 0));
    text.SetWidth(100);
    text.SetHeight(40); // two lines of 16
    EXPECT_EQ(guiSendMessage(&text, GUIM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(guiSendMessage(&text, GUIM_SETTEXT, 0, Ptr("A\nB\nC\n")), 1);
    EXPECT_STREQ(text.GetText(), "A\nB\nC\n");
    // Three lines need 48 pixels and 40 are there, so the third is left out of the picture while
    // the caption keeps it.
    EXPECT_EQ(PictureText(text.GetGraphic()), "A\nB\n");

    text.SetHeight(10);
    text.UpdateText();
    EXPECT_EQ(PictureText(text.GetGraphic()), "A\n");
    ASSERT_FALSE(service.textRequests.empty());

    // The same case in a view shows nothing.
    CGTextView view;
    view.SetWidth(100);
    view.SetHeight(10);
    view.SetLogSink(&sinkLog);
    // The view accepts the text, so the send returns 1 although no line fits. Blt then returns 0
    // without logging anything.
    EXPECT_EQ(guiSendMessage(&view, GUIM_SETTEXT, 0, Ptr("A\nB\n")), 1);
    EXPECT_EQ(PictureText(view.GetGraphic()), "<none>");
    EXPECT_EQ(view.Blt(&service.screen, 0, 0, 0, 0, 100, 10, 255, 0), 0);
    EXPECT_TRUE(sinkLog.lines.empty());
}

TEST_F(PictureTest, TextInitRendersTheCaption)
{
    CGText text;
    text.SetWidth(100);
    text.SetHeight(100);
    text.SetText("Hi");
    text.OnInit();
    EXPECT_EQ(PictureText(text.GetGraphic()), "Hi");
    // A new rendering replaces the old picture; the fixture checks that none is left over.
    text.SetText("Hello");
    text.OnInit();
    EXPECT_EQ(PictureText(text.GetGraphic()), "Hello");
    EXPECT_EQ(PictureService::Live(), 1);
}

TEST_F(PictureTest, BltDrawsFromTheTopLeftClippedToWidgetAndPicture)
{
    CGText text;
    text.SetWidth(30);
    text.SetHeight(100);
    text.SetText("ABC\nDEF\nGHI");
    text.UpdateText(); // picture 24 x 48
    // Each extent is the smallest of request, widget and picture: the width is min(200, 30, 24) =
    // 24, the height min(20, 100, 48) = 20. The source offset 10, 7 is not passed on.
    EXPECT_EQ(text.Blt(&service.screen, 5, 6, 10, 7, 200, 20, 90, 1), 1);
    ASSERT_EQ(service.blts.size(), 1u);
    const PictureBlt& b = service.blts[0];
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 6);
    EXPECT_EQ(b.srcX, 0);
    EXPECT_EQ(b.srcY, 0);
    EXPECT_EQ(b.width, 24);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(b.alpha, 90);
    EXPECT_EQ(b.flip, 1);

    text.SetWidth(16);
    text.SetHeight(30);
    text.Blt(&service.screen, 0, 0, 0, 0, 200, 200, 255, 0);
    EXPECT_EQ(service.blts.back().width, 16);
    EXPECT_EQ(service.blts.back().height, 30);

    CGText empty;
    EXPECT_EQ(empty.Blt(&service.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
}

TEST_F(PictureTest, WithoutServiceNothingIsWrapped)
{
    // The service must be gone before the widget is built, because a CGText made with one takes
    // its first colours from it.
    guiSetService(nullptr);
    CGText text;
    EXPECT_EQ(text.GetColor1(), 0);
    text.SetWidth(100);
    text.SetHeight(100);
    EXPECT_EQ(guiSendMessage(&text, GUIM_SETTEXT, 0, Ptr("AB")), 1);
    EXPECT_TRUE(text.GetLines().empty());
    EXPECT_EQ(text.BuildDisplayText().Std(), "");
    EXPECT_EQ(text.Blt(&service.screen, 0, 0, 0, 0, 10, 10, 255, 0), 0);
}

// One point of failure with the exception and log lines it must give. A larger failAfter lets the
// work get further: for a CGText with "AB", 0 fails while splitting, 2 at the blank that
// BuildDisplayText measures and 3 at the line itself.
struct FailCase {
    const char* name;
    bool view;
    std::string text;
    int failAfter; // GetTextExtent call from which measuring fails
    std::string thrown;
    std::vector<std::string> log;
};

class TextFailureTest : public PictureTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TextFailureTest, MeasuringFailuresRaiseAndLog)
{
    const FailCase& c = GetParam();
    service.failExtentAfter = c.failAfter;
    CGText text;
    CGTextView view;
    // The cast gives both branches the common base type, so widget refers to the chosen object and
    // not to a copy.
    CGObject& widget = c.view ? static_cast<CGObject&>(view) : text;
    widget.SetWidth(200);
    widget.SetHeight(100);
    widget.SetLogSink(&sinkLog);
    try {
        guiSendMessage(&widget, GUIM_SETTEXT, 0, Ptr(c.text.c_str()));
        FAIL() << "no exception";
    } catch (const CTextException& e) {
        EXPECT_EQ(e.Text(), c.thrown);
    }
    // The send's own guard adds one more line at the end.
    ASSERT_GE(sinkLog.lines.size(), c.log.size());
    // Just the leading lines are compared; the assertion before this keeps the end iterator inside
    // the log.
    EXPECT_EQ(std::vector<std::string>(sinkLog.lines.begin(), sinkLog.lines.begin() + c.log.size()),
              c.log);
}

// The innermost guard logs first. For the view, 2 and 3 fail in BuildDisplayText but are logged by
// SeparateText, so that measuring runs inside the split. At 5 the split is over and
// BuildDisplayText logs for itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFailureTest,
    ::testing::Values(
        FailCase{
            "TextByte",
            false,
            "AB",
            0,
            "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #2!",
            {"CGText::SeparateText(AB) catch exception!", "CGText::UpdateText catch exception!"}},
        FailCase{"TextPair",
                 false,
                 "\xA4\x40",
                 0,
                 "CGText::SeparateText: CMJServie::GetTextExtent of szLine fail #1!",
                 {"CGText::SeparateText(\xA4\x40) catch exception!",
                  "CGText::UpdateText catch exception!"}},
        FailCase{
            "TextBlank",
            false,
            "AB",
            2,
            "CGText::BuildDisplayText: CMJServie::GetTextExtent of ' ' fail!",
            {"CGText:BuildDisplayText catch exception!", "CGText::UpdateText catch exception!"}},
        FailCase{
            "TextLine",
            false,
            "AB",
            3,
            "CGText::BuildDisplayText: CMJServie::GetTextExtent of szLine fail!",
            {"CGText:BuildDisplayText catch exception!", "CGText::UpdateText catch exception!"}},
        FailCase{"ViewByte",
                 true,
                 "AB",
                 1,
                 "CGTextView::SeparateText: CMJServie::GetTextExtent of szLine fail #2!",
                 {"CGTextView::SeparateText(AB) catch exception!",
                  "CGTextView:UpdateText(AB) catch exception!"}},
        FailCase{"ViewFollowBlank",
                 true,
                 "AB",
                 2,
                 "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of ' ' fail!",
                 {"CGTextView::SeparateText(AB) catch exception!",
                  "CGTextView:UpdateText(AB) catch exception!"}},
        FailCase{"ViewFollowLine",
                 true,
                 "AB",
                 3,
                 "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of szLine fail #4!",
                 {"CGTextView::SeparateText(AB) catch exception!",
                  "CGTextView:UpdateText(AB) catch exception!"}},
        FailCase{"ViewLine",
                 true,
                 "AB",
                 5,
                 "CGTextView::BuildDisplayText: CMJServie::GetTextExtent of szLine fail!",
                 {"CGTextView:BuildDisplayText catch exception!",
                  "CGTextView:UpdateText(AB) catch exception!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A view five lines high that records its renderings.
class TextViewTest : public PictureTest {
protected:
    // Built before SetUp installs the service, and destroyed before the base fixture counts the
    // live pictures.
    CGTextView view;

    void SetUp() override
    {
        PictureTest::SetUp();
        view.SetWidth(200);
        view.SetHeight(80);
        view.SetColors(service.MakeColor(255, 255, 255), service.MakeColor(0, 255, 0));
    }
    void Give(const std::string& text)
    {
        ASSERT_EQ(guiSendMessage(&view, GUIM_SETTEXT, 0, Ptr(text.c_str())), 1);
    }
    intptr_t Scroll(int code) { return guiSendMessage(&view, GTVM_SCROLL, code, 0); }
    // Takes first and last as inclusive indices and compares the rendered text too, so indices and
    // picture cannot drift apart. It suits texts made by Numbered starting at 0.
    void ExpectWindow(int first, int last, int follow)
    {
        EXPECT_EQ(view.GetFirstLine(), first);
        EXPECT_EQ(view.GetLastLine(), last);
        EXPECT_EQ(view.IsFollowingEnd(), follow);
        EXPECT_EQ(PictureText(view.GetGraphic()), Numbered(first, last));
    }
};

TEST_F(TextViewTest, FollowsTheEndUntilScrolledBack)
{
    // Twenty lines leave 15 to 19 in the window. A step up ends the following, so a 21st line does
    // not move the window from 14 to 18. The jump to the bottom starts it again, and the next text
    // shifts the window to 17 to 21.
    Give(Numbered(0, 19));
    ExpectWindow(15, 19, 1);
    EXPECT_STREQ(view.GetText(), Numbered(0, 19).c_str());

    EXPECT_EQ(Scroll(GTV_SCROLL_LINEUP), 0);
    ExpectWindow(14, 18, 0);
    Give(Numbered(0, 20));
    ExpectWindow(14, 18, 0);
    Scroll(GTV_SCROLL_BOTTOM);
    ExpectWindow(16, 20, 1);
    Give(Numbered(0, 21));
    ExpectWindow(17, 21, 1);
}

TEST_F(TextViewTest, PagesAndLinesDownClampAtTheEnd)
{
    // With 12 lines the window can start at 12 - 5 = 7 at most. A page down from 5 would start at
    // 10 and is held at 7, which is the end, so following resumes. A page up from 3 would start at
    // -2 and stops at 0.
    Give(Numbered(0, 11));
    ExpectWindow(7, 11, 1);
    Scroll(GTV_SCROLL_TOP);
    ExpectWindow(0, 4, 0);
    Scroll(GTV_SCROLL_PAGEDOWN);
    ExpectWindow(5, 9, 0);
    Scroll(GTV_SCROLL_PAGEDOWN);
    ExpectWindow(7, 11, 1);

    Scroll(GTV_SCROLL_PAGEUP);
    ExpectWindow(2, 6, 0);
    Scroll(GTV_SCROLL_LINEDOWN);
    ExpectWindow(3, 7, 0);
    Scroll(GTV_SCROLL_PAGEUP);
    ExpectWindow(0, 4, 0);

    // Down by line at the end stays put and follows again.
    Scroll(GTV_SCROLL_BOTTOM);
    Scroll(GTV_SCROLL_LINEUP);
    ExpectWindow(6, 10, 0);
    Scroll(GTV_SCROLL_LINEDOWN);
    ExpectWindow(7, 11, 1);
    // A needless rendering would give the same picture text, so the number of text requests is
    // compared as well.
    const size_t renders = service.textRequests.size();
    Scroll(GTV_SCROLL_LINEDOWN);
    ExpectWindow(7, 11, 1);
    EXPECT_EQ(service.textRequests.size(), renders);
}

TEST_F(TextViewTest, ScrollsThatMoveNothingRenderNothing)
{
    Give(Numbered(0, 11));
    Scroll(GTV_SCROLL_TOP);
    const size_t renders = service.textRequests.size();
    Scroll(GTV_SCROLL_TOP);
    Scroll(GTV_SCROLL_LINEUP);
    Scroll(GTV_SCROLL_PAGEUP);
    // These codes move nothing, yet they return 0 just as the working ones do, so the result does
    // not tell a caller whether the view scrolled.
    for (int code : {1, 6, 7, 9, 0x10000 | 1}) EXPECT_EQ(Scroll(code), 0) << code;
    EXPECT_EQ(guiSendMessage(&view, GTVM_RESERVED, 0, 0), 0);
    EXPECT_EQ(service.textRequests.size(), renders);
    ExpectWindow(0, 4, 0);
}

TEST_F(TextViewTest, NullTextRendersNothingAndKeepsTheCaption)
{
    Give("AB");
    EXPECT_EQ(guiSendMessage(&view, GUIM_SETTEXT, 0, 0), 0);
    EXPECT_STREQ(view.GetText(), "AB");
    EXPECT_EQ(PictureText(view.GetGraphic()), "AB");
}

TEST_F(TextViewTest, StartsWithoutColours)
{
    // The service is in place here, but unlike CGText a view takes no colours from it; they have
    // to come through SetColors.
    CGTextView fresh;
    EXPECT_EQ(fresh.GetColor1(), 0);
    EXPECT_EQ(fresh.GetColor2(), 0);
    EXPECT_EQ(fresh.IsFollowingEnd(), 1);
}

} // namespace
