// The title dialog under Xvfb: its widgets and shell, when it opens, the
// height factor it shows, Apply reaching the printed title, and a
// screenshot compared with a reference picture.
#include "dialog_driving.h"
#include "toolkit_session.h"

#include "app/colour_setup.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "app/title_dialog.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/setters.h"
#include "xdevice/xfonts.h"

#include <cstring>
#include <string>

using namespace ardeno_test;

namespace {

ArdenoTitleContext *title_ctx()
{
    return static_cast<ArdenoTitleContext *>(UxGetContext(W_plotstate[ARD_DLG_TITLE].interface));
}

// One curve in window 1.
void curve()
{
    const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
    fill_data(1, x, y, 3, 0, CURVE_DATA);
    xplot_limit(1, 0, 2, 0, 4);
}

TEST(TitleDialog, OpensOnAWindowWithSomethingToDrawAndAppliesTheTitle)
{
    ARDENO_OPEN_TOOLKIT(24);
    const ShellHooks saved = shell_hooks;
    Ard_install_shell_hooks();
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    // An empty window opens nothing.
    Plot_showtitle(nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_TITLE].created, 0);

    curve();
    xplot_title(1, "First");
    GRAPH[1].title_size = 0;
    Plot_showtitle(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 1);
    ArdenoTitleContext *c = title_ctx();
    ASSERT_NE(c, nullptr);
    const char *names[] = {"Ardeno_Title", "label110", "text75", "pushButton77", "pushButton78", "text80", "label115"};
    for (int p = 0; p < 7; ++p) {
        Widget w = (&c->Ardeno_Title)[p];
        ASSERT_NE(w, nullptr) << p;
        EXPECT_STREQ(XtName(w), names[p]);
        if (p > 0) {
            EXPECT_EQ(XtParent(w), c->Ardeno_Title) << p;
        }
    }
    EXPECT_EQ(label_of(c->label110), "Plot title");
    EXPECT_EQ(label_of(c->label115), "Text height (factor)");
    Dimension width = 0, height = 0;
    XtVaGetValues(c->Ardeno_Title, XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 434);
    EXPECT_EQ(height, 122);
    Position px = -1, py = -1;
    XtVaGetValues(XtParent(c->Ardeno_Title), XmNx, &px, XmNy, &py, nullptr);
    // Made at (252, 15), over window 1's menu titles: moved off them.
    EXPECT_EQ(px, 120);
    EXPECT_EQ(py, 15);

    // A factor of 0 shows 1.00 and stays 1 in the window without Apply.
    EXPECT_EQ(text_of(c->text75), "First");
    EXPECT_EQ(text_of(c->text80), "1.00");
    EXPECT_EQ(GRAPH[1].title_size, 1.0f);

    // Apply with a height that holds no number changes only the title.
    type(c->text75, "Second");
    type(c->text80, "tall");
    press(c->pushButton77);
    EXPECT_STREQ(GRAPH[1].title, "Second");
    EXPECT_EQ(GRAPH[1].title_size, 1.0f);
    TempDir dir;
    const std::string ps = window1_postscript(dir);
    EXPECT_NE(ps.find("(Second)"), std::string::npos);
    EXPECT_EQ(ps.find("(First)"), std::string::npos);
    type(c->text80, "2");
    press(c->pushButton77);
    EXPECT_EQ(GRAPH[1].title_size, 2.0f);

    // A title of 100 KB of line ends is cut to the field.
    type(c->text75, std::string(100 * 1024, '\n'));
    press(c->pushButton77);
    EXPECT_LT(std::strlen(GRAPH[1].title), sizeof GRAPH[1].title);

    press(c->pushButton78);
    EXPECT_EQ(W_plotstate[ARD_DLG_TITLE].shown, 0);
    clear_all_all(1);
    shell_hooks = saved;
}

TEST(TitleDialog, ScreenshotMatchesTheReference)
{
    // A display of its own: nothing else may cover the dialog.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    curve();
    xplot_title(1, "Pressure in the vessel");
    Plot_showtitle(nullptr);
    ASSERT_NE(title_ctx(), nullptr);
    const Image shot = grab_dialog(title_ctx()->Ardeno_Title);
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "title_dialog"), "");
    XtDestroyWidget(XtParent(title_ctx()->Ardeno_Title));
    settle();
    clear_all_all(1);
}

}  // namespace
