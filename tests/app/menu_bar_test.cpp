// The plot window's menu bar in the stand-alone program: its widget tree
// against the design table, the geometry under a dialog zoom, what the
// entries do (which window they act on, the stand-ins' reports, the real
// features they reach), and a screenshot with menus posted by the pointer.
#include "toolkit_session.h"
#include "menu_table.h"
#include "window_grab.h"

#include "app/annot_dialog.h"
#include "app/message.h"
#include "app/plot_window.h"
#include "app/read_fields.h"
#include "base/globals.h"
#include "base/variant.h"
#include "draw/windows.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <X11/Xutil.h>
#include <Xm/Xm.h>

using namespace ardeno_test;

namespace {


// The text the message window shows; "" when it was never opened.
std::string menu_message_text()
{
    if (!UxArdeno_messContext)
        return "";
    return label_text(UxArdeno_messContext->label63);
}

void activate(int n, int word)
{
    XtCallCallbacks(plot_window_context(n)->word[word], XmNactivateCallback, nullptr);
}

bool menu_viewable(Widget w)
{
    XWindowAttributes a{};
    return w && XtIsRealized(w) && XGetWindowAttributes(display, XtWindow(w), &a) && a.map_state == IsViewable;
}

}  // namespace

TEST(MenuBar, WidgetTreeMatchesTheDesign)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_EQ(Ard_is_server_build(), 0);
    ASSERT_EQ(main_plot_sub(-1), 1);
    settle();
    const ArdenoPlotWindowContext *c = plot_window_context(1);
    // No sibling program: "Morbeta" and its entry are greyed out.
    EXPECT_EQ(dump_plot_window(c), expected_dump({124, 125}));
    expect_children_in_table_order(c);

    Widget shell = XtParent(c->word[PW_MAIN]);
    EXPECT_STREQ(XtName(shell), "Ardeno_plot_window_shell");
    EXPECT_EQ(shell, Ardeno_plot_window_shell);
    String accelerator = nullptr;
    XtVaGetValues(c->word[PW_MENUBAR], XmNmenuAccelerator, &accelerator, nullptr);
    EXPECT_STREQ(accelerator, "<KeyUp>F10");
    XtFree(accelerator);   // the row column hands out a copy
    Widget work = nullptr, bar = nullptr;
    XtVaGetValues(c->word[PW_MAIN], XmNworkWindow, &work, XmNmenuBar, &bar, nullptr);
    EXPECT_EQ(work, c->word[PW_DRAWING_AREA]);
    EXPECT_EQ(bar, c->word[PW_MENUBAR]);
}

TEST(MenuBar, HalfZoomScalesTheShellAndTheButtons)
{
    ARDENO_OPEN_TOOLKIT(24);
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 0.5f;
    SHOW = 1;
    const int n = main_plot_sub(-1);
    SHOW = 0;
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
    ASSERT_EQ(n, 1);
    settle();
    const ArdenoPlotWindowContext *c = plot_window_context(1);
    Widget shell = XtParent(c->word[PW_MAIN]);
    const Rect s = screen_rect(shell);
    EXPECT_EQ(s.x, 277);
    EXPECT_EQ(s.y, 33);
    EXPECT_EQ(s.width, 290);
    EXPECT_EQ(s.height, 290);

    struct Case {
        int word;
        Position x, y;
        Dimension width, height;
    };
    const Case cases[] = {{PW_DRAWN_BUTTON1, 0, 0, 9, 9}, {PW_DRAWN_BUTTON2, 4, 14, 9, 9},
                          {PW_LABEL122, 18, 5, 56, 6}, {PW_TEXT6, 16, 13, 98, 15}};
    for (const Case &k : cases) {
        Position x = -1, y = -1;
        Dimension width = 0, height = 0;
        XtVaGetValues(c->word[k.word], XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
        EXPECT_EQ(x, k.x) << k.word;
        EXPECT_EQ(y, k.y) << k.word;
        EXPECT_EQ(width, k.width) << k.word;
        EXPECT_EQ(height, k.height) << k.word;
    }
    // A menu shell's 1 by 1 stays 1 by 1 (0.5 is raised to 1).
    Dimension width = 0, height = 0;
    XtVaGetValues(XtParent(c->word[PW_FILES_PANE]), XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

TEST(MenuBar, EntriesWithTheAreaActOnTheirWindowOthersOnTheCurrentOne)
{
    ARDENO_OPEN_TOOLKIT(24);
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(-1), 1);
    ASSERT_EQ(main_plot_sub(-1), 2);
    SHOW = 0;
    settle();
    struct Case {
        int window, word, current_after;
        const char *message;   // null: no report ("Zoom" on an empty window, the red button)
    };
    // Window 2 is current at the start.
    const Case cases[] = {
        {1, 74, 1, nullptr},                                    // (w) from a window not current
        {1, 52, 1, nullptr},                                    // "Seismic"
        {2, 44, 2, nullptr},                                    // "User LUT base"
        {1, 30, 1, nullptr},                                    // "Plot annotation..." opens its dialog
        {2, PW_DRAWN_BUTTON1, 2, nullptr},                      // the red button
    };
    for (const Case &k : cases) {
        activate(k.window, k.word);
        EXPECT_EQ(windownum, k.current_after) << k.word;
        if (k.message) {
            EXPECT_EQ(menu_message_text(), k.message) << k.word;
        }
    }
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    Plot_plotannoexit();
    // "Statistics" () keeps the current window; on an empty one it opens nothing.
    const int current = windownum;
    activate(current == 1 ? 2 : 1, 65);
    EXPECT_EQ(windownum, current);
    EXPECT_EQ(W_plotstate[ARD_DLG_STATS].shown, 0);
    // "Save & restore..." opens the project dialog on its window.
    activate(2, 4);
    EXPECT_EQ(windownum, 2);
    EXPECT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 1);
    // A help topic opens the help window on its window.
    activate(2, 88);
    EXPECT_EQ(windownum, 2);
    EXPECT_EQ(W_plotstate[ARD_DLG_HELP].shown, 1);
    // "Rescale" and the green button make their window current.
    activate(1, 76);
    EXPECT_EQ(windownum, 1);
    activate(2, PW_DRAWN_BUTTON2);
    EXPECT_EQ(windownum, 2);

    // "New window" opens the first free number; "Close" closes this window.
    activate(1, PW_NEW_WINDOW);
    EXPECT_EQ(nr_windownum(), 3);
    EXPECT_EQ(windownum, 3);
    activate(3, PW_CLOSE);
    settle();
    EXPECT_EQ(nr_windownum(), 2);
    EXPECT_EQ(xplot_windows[3], 0u);
    // "Quit" asks for confirmation.
    activate(1, PW_QUIT);
    EXPECT_EQ(W_plotstate[ARD_DLG_QUIT].shown, 1);
    EXPECT_EQ(nr_windownum(), 2);
}

TEST(MenuBar, CloseInTheOnlyWindowAsksToQuit)
{
    ARDENO_OPEN_TOOLKIT(24);
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(-1), 1);
    SHOW = 0;
    activate(1, PW_CLOSE);
    settle();
    EXPECT_EQ(nr_windownum(), 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_QUIT].shown, 1);
}

TEST(MenuBar, ScreenshotWithTheFilesMenuAndItsExportSubMenuPosted)
{
    // A display of its own: the pointer is grabbed and the picture must
    // hold nothing but this window.
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_TRUE(open_toolkit(name));
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(-1), 1);
    SHOW = 0;
    const ArdenoPlotWindowContext *c = plot_window_context(1);
    Widget shell = XtParent(c->word[PW_MAIN]);
    ASSERT_TRUE(pump_until([&] { return menu_viewable(c->word[PW_FILES]); }));

    auto click = [&](Widget w) { ASSERT_EQ(click_middle(name, w), ""); };
    click(c->word[PW_FILES]);
    ASSERT_TRUE(pump_until([&] { return menu_viewable(c->word[PW_FILES_PANE]); }));
    click(c->word[18]);   // "Export data"
    ASSERT_TRUE(pump_until([&] { return menu_viewable(c->word[12]); }));
    settle();

    const Rect s = screen_rect(shell);
    XImage *shot = XGetImage(display, RootWindow(display, screen), s.x, s.y, static_cast<unsigned>(s.width),
                             static_cast<unsigned>(s.height), AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    Image img;
    img.width = s.width;
    img.height = s.height;
    img.rgb.resize(static_cast<size_t>(s.width) * s.height * 3);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            uint8_t *o = &img.rgb[(static_cast<size_t>(y) * s.width + x) * 3];
            o[0] = static_cast<uint8_t>((p & shot->red_mask) >> 16);
            o[1] = static_cast<uint8_t>((p & shot->green_mask) >> 8);
            o[2] = static_cast<uint8_t>(p & shot->blue_mask);
        }
    XDestroyImage(shot);
    const std::string failure = check_golden(img, "menu_files_export");
    EXPECT_EQ(failure, "");
}
