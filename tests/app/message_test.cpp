// The message report (with and without display) and the quit
// confirmation's handlers.
#include "toolkit_session.h"

#include "app/dialog_runtime.h"
#include "app/message.h"
#include "app/quit.h"
#include "base/globals.h"
#include "base/message.h"

#include <Xm/Xm.h>

#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// Reads the text back from the label widget and not from the global label_mess, so the tests
// compare what the window really holds. The widget must be a label; both the string and its
// unparsed text are copies released here.
std::string message_label_text(Widget label)
{
    XmString s = nullptr;
    XtVaGetValues(label, XmNlabelString, &s, nullptr);
    char *t = static_cast<char *>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                  XmOUTPUT_ALL));
    std::string text = t ? t : "";
    XtFree(t);
    XmStringFree(s);
    return text;
}

// Walks the compound string and counts its pieces. Each step allocates a new text and charset, so
// both are freed inside the loop. A string that cannot be opened counts as 0, which fails a test
// expecting 1.
int segment_count(XmString s)
{
    XmStringContext context;
    if (!XmStringInitContext(&context, s))
        return 0;
    int count = 0;
    char *text = nullptr;
    XmStringCharSet charset = nullptr;
    XmStringDirection direction;
    Boolean separator;
    while (XmStringGetNextSegment(context, &text, &charset, &direction, &separator)) {
        ++count;
        XtFree(text);
        XtFree(charset);
    }
    XmStringFreeContext(context);
    return count;
}

// Looks the context up anew on each call, because a destroyed and rebuilt message window has a
// different one. Don't keep the pointer across a destroy.
ArdenoMessContext *message_context()
{
    return static_cast<ArdenoMessContext *>(UxGetContext(W_plotstate[ARD_DLG_MESSAGE].interface));
}

// Asks the X server and not the dialog's shown flag. The order matters: there is no window to
// query before the widget is realized, and the attributes are only filled in when the query
// succeeds. IsViewable also needs every ancestor mapped, which takes a while after the request, so
// callers wait with pump_until.
bool message_mapped(Widget w)
{
    XWindowAttributes a;
    return XtIsRealized(w) && XGetWindowAttributes(display, XtWindow(w), &a) && a.map_state == IsViewable;
}

}  // namespace

// Runs without opening the toolkit: with NODISPLAY set, the text must go to standard output and
// the dialog's state must stay at zero.
TEST(Message, WithoutDisplayPrintsBetweenBlanksAndLineFeeds)
{
    NODISPLAY = 1;
    testing::internal::CaptureStdout();
    Plot_message("abc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n abc \n");
    // The flag is global, so it is put back for the tests that run after this one in the same
    // process.
    NODISPLAY = 0;
    EXPECT_EQ(W_plotstate[ARD_DLG_MESSAGE].use_count, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_MESSAGE].created, 0);
}

TEST(Message, TwoMessagesOneWindowShowingTheSecond)
{
    ARDENO_OPEN_TOOLKIT(24);
    // A reference, so each check below reads the dialog's state as it is at that moment.
    const DialogState &d = W_plotstate[ARD_DLG_MESSAGE];
    testing::internal::CaptureStdout();
    Plot_message("first");
    Widget first = d.interface;
    Plot_message("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(d.interface, first);
    // Both calls are counted as uses, but the window is created once.
    EXPECT_EQ(d.use_count, 2);
    EXPECT_EQ(d.created, 1);
    EXPECT_EQ(d.shown, 1);
    ASSERT_NE(message_context(), nullptr);
    EXPECT_EQ(message_label_text(message_context()->label63), "second");
    EXPECT_TRUE(pump_until([&] { return message_mapped(XtParent(first)); }));

    // Close hides it; the next message shows the same window again.
    Plot_messok();
    // The flag drops within the call, while the unmapping is only seen after events have been
    // handled.
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !message_mapped(XtParent(first)); }));
    Plot_message("third");
    EXPECT_EQ(d.interface, first);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(message_label_text(message_context()->label63), "third");
    EXPECT_TRUE(pump_until([&] { return message_mapped(XtParent(first)); }));

    // After a destroy the next message builds a new window.
    XtDestroyWidget(XtParent(first));
    // Lets the destruction and its events finish before the state is read. From here on first
    // points to a destroyed widget, so the new window is judged by the created flag and its text.
    settle();
    EXPECT_EQ(d.created, 0);
    EXPECT_EQ(d.shown, 0);
    Plot_message("fourth");
    EXPECT_EQ(d.created, 1);
    EXPECT_EQ(message_label_text(message_context()->label63), "fourth");
}

TEST(Message, LineFeedStaysInOneSegment)
{
    ARDENO_OPEN_TOOLKIT(24);
    Plot_message("two\nlines");
    ASSERT_NE(label_mess, nullptr);
    // The line feed remains a character inside the text. Had it been turned into a separator,
    // there would be two segments.
    EXPECT_EQ(segment_count(label_mess), 1);
}

namespace {

// The lines the label shows (its segments, a separator ending a line).
std::vector<std::string> label_lines(XmString s)
{
    // Starts with one empty line so that the loop can append to the last one. Segments without a
    // separator between them join into one line. A separator at the very end, or an empty string,
    // leaves an empty last line that is removed below; empty lines further up are kept.
    std::vector<std::string> lines(1);
    XmStringContext context;
    if (!XmStringInitContext(&context, s))
        return {};
    char *text = nullptr;
    XmStringCharSet charset = nullptr;
    XmStringDirection direction;
    Boolean separator;
    while (XmStringGetNextSegment(context, &text, &charset, &direction, &separator)) {
        lines.back() += text;
        if (separator)
            lines.emplace_back();
        XtFree(text);
        XtFree(charset);
    }
    XmStringFreeContext(context);
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

TEST(MessageWrap, LinesFitBreakAfterBlanksAndKeepEveryByte)
{
    // Measures a text by its bytes, so the widths in the table are byte counts and no font or
    // display is needed.
    const auto chars = [](std::string_view s) { return static_cast<int>(s.size()); };
    // The blank before a break stays on its line and counts towards the width. At width 7, "abc
    // def " would take 8, so the first line ends after "abc " and "def ghi" fills the next
    // exactly. A slash is a break point as well: "/a/long/" takes all 8.
    const struct {
        const char *text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {}},
        {"fits", 10, {"fits"}},
        {"abc def ghi", 7, {"abc ", "def ghi"}},
        {"abc defghijkl", 5, {"abc ", "defgh", "ijkl"}},    // a word longer than a line
        {"/a/long/path: reason", 8, {"/a/long/", "path: ", "reason"}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 3, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}},  // whole UTF-8 sequences
        {"ab", 0, {"a", "b"}},                             // one character at least
        {" lead", 3, {" le", "ad"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Ard_wrap_message(c.text, c.width, chars), c.lines);
    }
}

// A long line (a save that failed, with a long path and the reason at its
// end) is shown whole: broken into lines that each fit the label, which
// with its window grows to hold them all; a short message after it takes
// the window back to its size.
TEST(Message, ALongLineIsShownWholeInLinesThatFit)
{
    ARDENO_OPEN_TOOLKIT(24);
    // The path has 5 + 120 + 22 + 90 + 23 = 260 characters, with two long runs that offer no blank
    // or slash to break at.
    const std::string path = "/tmp/" + std::string(120, 'd') + "/a folder with blanks/" + std::string(90, 'e') +
                             "/.Ardeno/ArdenoDefaults";
    const std::string text = "Unable to save the defaults in " + path + ": No space left on device";
    // A short message first creates the window and gives the height it must return to at the end.
    Plot_message("short");
    ArdenoMessContext *c = message_context();
    ASSERT_NE(c, nullptr);
    Dimension short_height = 0;
    XtVaGetValues(c->Ardeno_mess, XmNheight, &short_height, nullptr);

    Plot_message(text.c_str());
    ASSERT_NE(label_mess, nullptr);
    XmRenderTable table = nullptr;
    Dimension width = 0, height = 0, margin_w = 0, margin_h = 0, board_h = 0, button_h = 0;
    Position label_y = 0, button_y = 0;
    // The label's own render table is fetched so that the lines are measured in the font they are
    // drawn with.
    XtVaGetValues(c->label63, XmNrenderTable, &table, XmNwidth, &width, XmNheight, &height, XmNmarginWidth,
                  &margin_w, XmNmarginHeight, &margin_h, XmNy, &label_y, nullptr);
    XtVaGetValues(c->pushButton67, XmNy, &button_y, XmNheight, &button_h, nullptr);
    XtVaGetValues(c->Ardeno_mess, XmNheight, &board_h, nullptr);
    const std::vector<std::string> lines = label_lines(label_mess);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string &line : lines) {
        joined += line;
        XmString one = XmStringCreate(const_cast<char *>(line.c_str()), const_cast<char *>(""));
        // The room for text is the width less the margin on both sides. The operands are promoted
        // to int, so the subtraction cannot wrap around.
        EXPECT_LE(XmStringWidth(table, one), width - 2 * margin_w) << line;
        XmStringFree(one);
    }
    // Putting the lines together again must give the original text, so a break may neither drop a
    // blank nor add a character.
    EXPECT_EQ(joined, text);
    EXPECT_LE(XmStringHeight(table, label_mess), height - 2 * margin_h);
    // Label, button and board must still be stacked without overlap after growing: the label ends
    // above the button, and the button ends inside the board.
    EXPECT_LE(label_y + height, button_y);
    EXPECT_LE(button_y + button_h, board_h);

    Plot_message("short again");
    Dimension after = 0;
    XtVaGetValues(c->Ardeno_mess, XmNheight, &after, nullptr);
    EXPECT_EQ(after, short_height);
    EXPECT_EQ(label_lines(label_mess), std::vector<std::string>{"short again"});
}

TEST(QuitConfirmation, CancelHidesItAndTheProgramGoesOn)
{
    ARDENO_OPEN_TOOLKIT(24);
    const DialogState &d = W_plotstate[ARD_DLG_QUIT];
    Plot_exit();
    // Has to stop the test on failure, since the dialog's widget is used right below.
    ASSERT_EQ(d.shown, 1);
    Widget shell = XtParent(d.interface);
    EXPECT_TRUE(pump_until([&] { return message_mapped(shell); }));
    auto *c = static_cast<ArdenoQuitContext *>(UxGetContext(d.interface));
    ASSERT_NE(c, nullptr);
    // Runs the button's handlers directly, without a pointer click. The flag must fall at once,
    // the window goes once events are handled, and reaching the last line shows that the process
    // was not ended.
    XtCallCallbacks(c->pushButton53, XmNactivateCallback, nullptr);
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !message_mapped(shell); }));
}
