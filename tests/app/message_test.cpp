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

using namespace ardeno_test;

namespace {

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

ArdenoMessContext *message_context()
{
    return static_cast<ArdenoMessContext *>(UxGetContext(W_plotstate[ARD_DLG_MESSAGE].interface));
}

bool message_mapped(Widget w)
{
    XWindowAttributes a;
    return XtIsRealized(w) && XGetWindowAttributes(display, XtWindow(w), &a) && a.map_state == IsViewable;
}

}  // namespace

TEST(Message, WithoutDisplayPrintsBetweenBlanksAndLineFeeds)
{
    NODISPLAY = 1;
    testing::internal::CaptureStdout();
    Plot_message("abc");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n abc \n");
    NODISPLAY = 0;
    EXPECT_EQ(W_plotstate[ARD_DLG_MESSAGE].use_count, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_MESSAGE].created, 0);
}

TEST(Message, TwoMessagesOneWindowShowingTheSecond)
{
    ARDENO_OPEN_TOOLKIT(24);
    const DialogState &d = W_plotstate[ARD_DLG_MESSAGE];
    testing::internal::CaptureStdout();
    Plot_message("first");
    Widget first = d.interface;
    Plot_message("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(d.interface, first);
    EXPECT_EQ(d.use_count, 2);
    EXPECT_EQ(d.created, 1);
    EXPECT_EQ(d.shown, 1);
    ASSERT_NE(message_context(), nullptr);
    EXPECT_EQ(message_label_text(message_context()->label63), "second");
    EXPECT_TRUE(pump_until([&] { return message_mapped(XtParent(first)); }));

    // Close hides it; the next message shows the same window again.
    Plot_messok();
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !message_mapped(XtParent(first)); }));
    Plot_message("third");
    EXPECT_EQ(d.interface, first);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(message_label_text(message_context()->label63), "third");
    EXPECT_TRUE(pump_until([&] { return message_mapped(XtParent(first)); }));

    // After a destroy the next message builds a new window.
    XtDestroyWidget(XtParent(first));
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
    EXPECT_EQ(segment_count(label_mess), 1);
}

TEST(QuitConfirmation, CancelHidesItAndTheProgramGoesOn)
{
    ARDENO_OPEN_TOOLKIT(24);
    const DialogState &d = W_plotstate[ARD_DLG_QUIT];
    Plot_exit();
    ASSERT_EQ(d.shown, 1);
    Widget shell = XtParent(d.interface);
    EXPECT_TRUE(pump_until([&] { return message_mapped(shell); }));
    auto *c = static_cast<ArdenoQuitContext *>(UxGetContext(d.interface));
    ASSERT_NE(c, nullptr);
    XtCallCallbacks(c->pushButton53, XmNactivateCallback, nullptr);
    EXPECT_EQ(d.shown, 0);
    EXPECT_TRUE(pump_until([&] { return !message_mapped(shell); }));
}
