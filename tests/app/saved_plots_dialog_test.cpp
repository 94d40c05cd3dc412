// The save and restore dialog with saved plots under Xvfb: a plot window
// saved through the dialog shows in its list with its icon and comes back
// with "Draw"; the list's first item; scrolling; deletion of one plot and
// of all with their confirmations; the read-mode menu; a second window's
// project; icons scaled into drawing areas; and a screenshot.
#include "dialog_driving.h"

#include "app/project_dialog.h"
#include "app/read_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "project/plot_index.h"
#include "project/project_base.h"

#include <Xm/DrawingA.h>
#include <Xm/List.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace ardeno_test;

namespace {

Widget saved_slot(int pos) { return UxArdeno_save_restoreContext->w[pos]; }

bool saved_mapped(int pos)
{
    Boolean on = False;
    XtVaGetValues(saved_slot(pos), XmNmappedWhenManaged, &on, nullptr);
    return on;
}

int item_count()
{
    int n = 0;
    XtVaGetValues(saved_slot(SR_PLOTS), XmNitemCount, &n, nullptr);
    return n;
}

std::string item(int pos)
{
    XmString *items = nullptr;
    int n = 0;
    XtVaGetValues(saved_slot(SR_PLOTS), XmNitems, &items, XmNitemCount, &n, nullptr);
    if (pos < 1 || pos > n)
        return "";
    char *s = nullptr;
    XmStringGetLtoR(items[pos - 1], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &s);
    std::string v = s ? s : "";
    XtFree(s);
    return v;
}

void pick(int pos)
{
    XmListSelectPos(saved_slot(SR_PLOTS), pos, True);
    settle();
}

bool same_rgb(const uint8_t *p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; }

// Pixels of the picture in columns [x0, x1) that differ from `like`.
long differing(const Image &img, int x0, int x1, const uint8_t *like)
{
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < x1 && x < img.width; ++x)
            if (!same_rgb(img.at(x, y), like[0], like[1], like[2]))
                ++n;
    return n;
}

const std::string kNoPlot = "No Page Cell Title" + std::string(17, ' ');

class SavedPlotsDialog : public testing::Test {
protected:
    TempDir dir;
    std::string base;

    void SetUp() override
    {
        base = dir.path() + "/";
        init_data_base();
        Ard_strlcpy(BASE.base_dir, base.c_str());
        mkdir((base + "Work.prj").c_str(), 0755);
        mkdir((base + "Other.prj").c_str(), 0755);
        for (auto &p : BASE.window_project)
            Ard_strlcpy(p, "Work.prj/");
        Load_base_set_PRJ();
        MYLASTPROJECT = 0;
        ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    }
    void TearDown() override
    {
        for (int w : {1, 2})
            if (xplot_windows[w]) {
                Ard_set_current_window(w);
                clear_all_all(w);
            }
        init_data_base();
    }

    // Window 1 shows a red ramp under the title; drawn, so that it has a
    // picture for its icon.
    static void draw_ramp(const char *title)
    {
        Ard_set_current_window(1);
        clear_all_all(1);
        const float x[4] = {0, 1, 2, 3}, y[4] = {0, 2, 1, 3};
        fill_data(1, x, y, 4, 0, CURVE_DATA);
        GRAPH[1].color[0] = 2;
        GRAPH[1].line_width[0] = 3;
        Ard_strlcpy(GRAPH[1].title, title);
        xplot_redrawindow(1);
        settle();
    }

    static void open_dialog_on(int window)
    {
        Plot_drawbase(mainplotwindow[window].drawing_area);
        settle();
    }
    std::string project_file(const char *name) const { return base + "Work.prj/" + name; }
};

}  // namespace

TEST_F(SavedPlotsDialog, SaveListIconAndDraw)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    draw_ramp("Ramp");
    open_dialog_on(1);
    ASSERT_EQ(W_plotstate[ARD_DLG_PROJECT].shown, 1);
    EXPECT_EQ(text_of(saved_slot(SR_PROJECT_NAME)), "Work.prj/");
    EXPECT_FALSE(saved_mapped(SR_SELECTED_PANEL));
    ASSERT_EQ(item_count(), 1);
    EXPECT_EQ(item(1), "Empty base");

    press(saved_slot(SR_SAVE));
    settle();
    ASSERT_EQ(item_count(), 2);
    EXPECT_EQ(item(1), kNoPlot);
    EXPECT_EQ(item(2), BASE.lines[0]);
    EXPECT_NE(item(2).find("Ramp"), std::string::npos);
    EXPECT_TRUE(access(project_file("PlotFile000").c_str(), F_OK) == 0);

    // The plot shows in the panel with its icon; the icon covers 148 of the
    // area's 151 columns and the last ones stay as cleared.
    pick(2);
    EXPECT_TRUE(saved_mapped(SR_SELECTED_PANEL));
    EXPECT_EQ(BASE.selected, 0);
    EXPECT_EQ(text_of(saved_slot(SR_SELECTED)), item(2));
    const Image icon = grab_window(saved_slot(SR_ICON));
    ASSERT_EQ(icon.width, Ard_zoom_width(151));
    const uint8_t *cleared = icon.at(icon.width - 1, 0);
    EXPECT_GT(differing(icon, 0, 148, cleared), 148 * 142 / 2);
    EXPECT_EQ(differing(icon, 148, icon.width, cleared), 0);

    // Item 1 stands for no plot: the icon goes, and "Draw", replacement and
    // a confirmed deletion do nothing.
    pick(1);
    EXPECT_EQ(BASE.selected, -1);
    EXPECT_EQ(text_of(saved_slot(SR_SELECTED)), kNoPlot);
    EXPECT_EQ(differing(grab_window(saved_slot(SR_ICON)), 0, icon.width, cleared), 0);
    const std::string stored = read_file(project_file("PlotFile000"));
    const std::string index = read_file(project_file("PlotMainList"));
    clear_all_all(1);
    press(saved_slot(SR_DRAW));
    EXPECT_EQ(get_plotwin_no(1), 0);
    draw_ramp("Changed");
    pick(1);
    press(saved_slot(SR_REPLACE));
    press(saved_slot(SR_DELETE));
    press(saved_slot(SR_DO_IT));
    EXPECT_EQ(read_file(project_file("PlotFile000")), stored);
    EXPECT_EQ(read_file(project_file("PlotMainList")), index);
    EXPECT_EQ(item_count(), 2);

    // "Draw" brings the saved plot back into the emptied window.
    clear_all_all(1);
    pick(2);
    press(saved_slot(SR_DRAW));
    settle();
    EXPECT_EQ(get_plotwin_no(1), 1);
    EXPECT_STREQ(GRAPH[1].title, "Ramp");
    EXPECT_EQ(GRAPH[1].curves[0].drawn, 4);
    EXPECT_EQ(BASE.selected, -1);
    EXPECT_EQ(text_of(saved_slot(SR_SELECTED)), "");
    EXPECT_FALSE(saved_mapped(SR_SELECTED_PANEL));
    Plot_saveexit();
}

TEST_F(SavedPlotsDialog, SixPlotsFromTheTopSevenScrolledToTheEnd)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    draw_ramp("One of many");
    open_dialog_on(1);
    auto top_and_visible = [] {
        int top = 0, visible = 0;
        XtVaGetValues(saved_slot(SR_PLOTS), XmNtopItemPosition, &top, XmNvisibleItemCount, &visible, nullptr);
        return std::pair{top, visible};
    };
    for (int i = 0; i < 6; ++i)
        press(saved_slot(SR_SAVE));
    ASSERT_EQ(item_count(), 7);
    EXPECT_EQ(top_and_visible().first, 1);
    press(saved_slot(SR_SAVE));
    ASSERT_EQ(item_count(), 8);
    const auto [top, visible] = top_and_visible();
    EXPECT_GT(top, 1);
    EXPECT_EQ(top + visible - 1, 8);
    Plot_saveexit();
}

TEST_F(SavedPlotsDialog, DeletionsAskFirst)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    draw_ramp("To delete");
    open_dialog_on(1);
    for (int i = 0; i < 3; ++i)
        press(saved_slot(SR_SAVE));
    ASSERT_EQ(item_count(), 4);

    pick(3);
    const std::string line = item(3);
    press(saved_slot(SR_DELETE));
    EXPECT_TRUE(saved_mapped(SR_CONFIRM_PANEL));
    for (int pos : {SR_SELECTED_PANEL, SR_SAVE, SR_CLOSE, SR_DELETE_ALL})
        EXPECT_FALSE(saved_mapped(pos)) << pos;
    EXPECT_EQ(label_of(saved_slot(SR_CONFIRM_TEXT)), "Delete file: " + line);
    press(saved_slot(SR_CANCEL));
    EXPECT_FALSE(saved_mapped(SR_CONFIRM_PANEL));
    for (int pos : {SR_SELECTED_PANEL, SR_SAVE, SR_CLOSE, SR_DELETE_ALL})
        EXPECT_TRUE(saved_mapped(pos)) << pos;
    EXPECT_EQ(item_count(), 4);

    press(saved_slot(SR_DELETE));
    press(saved_slot(SR_DO_IT));
    EXPECT_FALSE(saved_mapped(SR_CONFIRM_PANEL));
    EXPECT_FALSE(saved_mapped(SR_SELECTED_PANEL));
    ASSERT_EQ(item_count(), 3);
    for (const char *gone : {"PlotFile001", "PlotFile001FILE", "PlotFile001FILEC"})
        EXPECT_NE(access(project_file(gone).c_str(), F_OK), 0) << gone;
    EXPECT_EQ(access(project_file("PlotFile002").c_str(), F_OK), 0);

    // Deleting all: the warning, "Do it!" in the busy colour until "Cancel".
    Pixel normal = 0, busy = 0, after = 0;
    XtVaGetValues(saved_slot(SR_DO_IT), XmNbackground, &normal, nullptr);
    press(saved_slot(SR_DELETE_ALL));
    EXPECT_EQ(label_of(saved_slot(SR_CONFIRM_TEXT)), "WARNING DELETE ALL FILES!!");
    XtVaGetValues(saved_slot(SR_DO_IT), XmNbackground, &busy, nullptr);
    EXPECT_NE(busy, normal);
    press(saved_slot(SR_CANCEL));
    XtVaGetValues(saved_slot(SR_DO_IT), XmNbackground, &after, nullptr);
    EXPECT_EQ(after, normal);
    EXPECT_EQ(item_count(), 3);
    press(saved_slot(SR_DELETE_ALL));
    press(saved_slot(SR_DO_IT));
    XtVaGetValues(saved_slot(SR_DO_IT), XmNbackground, &after, nullptr);
    EXPECT_EQ(after, normal);
    ASSERT_EQ(item_count(), 1);
    EXPECT_EQ(item(1), "Empty base");
    for (const char *gone : {"PlotFile000", "PlotFile002"})
        EXPECT_NE(access(project_file(gone).c_str(), F_OK), 0) << gone;
    EXPECT_EQ(read_file(project_file("PlotMainList")), "NbPlotFiles:    0\n");
    Plot_saveexit();
}

TEST_F(SavedPlotsDialog, ReadModeMenuAndTheProjectOfEachWindow)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    Ard_strlcpy(BASE.window_project[2], "Other.prj/");
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(2), 2);
    SHOW = 0;
    settle();
    open_dialog_on(2);
    EXPECT_EQ(windownum, 2);
    EXPECT_EQ(text_of(saved_slot(SR_PROJECT_NAME)), "Other.prj/");
    EXPECT_STREQ(MainProjName, "Other.prj/");
    open_dialog_on(1);
    EXPECT_EQ(windownum, 1);
    EXPECT_EQ(text_of(saved_slot(SR_PROJECT_NAME)), "Work.prj/");

    // A read-mode change made elsewhere moves this dialog's menu.
    const int items[] = {SR_MODE_NEW, SR_MODE_ADD, SR_MODE_REPLACE, SR_MODE_MERGE};
    for (int mode : {2, 4, 3, 1}) {
        Plot_drawsingle(mode);
        EXPECT_EQ(menu_history(saved_slot(SR_MODE_MENU)), saved_slot(items[mode - 1])) << mode;
    }
    // Its own menu sets the program's read mode.
    press(saved_slot(SR_MODE_ADD));
    EXPECT_EQ(ADD_NEWPLOT, 1);
    press(saved_slot(SR_MODE_NEW));
    EXPECT_EQ(ADD_NEWPLOT, 0);
    Plot_saveexit();
    Plot_close(mainplotwindow[2].drawing_area);
    settle();
}

// Icons drawn into areas of several sizes: the indices 0-15 show the basic
// colours whatever the colour table holds; an area wider than the icon
// shows gaps in basic colour 1. It reads the area's pixels off the screen,
// so it runs where no other test's window can lie over it.
TEST(IconArea, ScaledIconsAndBasicColours)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    Widget shell = XtVaCreatePopupShell("icons", topLevelShellWidgetClass, UxTopLevel, XmNwidth, 301, XmNheight, 300,
                                        nullptr);
    Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, shell, XmNwidth, 301, XmNheight, 300,
                                          XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    XtPopup(shell, XtGrabNone);
    ASSERT_TRUE(pump_until([&] { return window_viewable(area); }));
    ASSERT_TRUE(raise_unobscured(area));
    const ColorMapTable saved = COLORMAP;
    COLORMAP.red[2] = COLORMAP.green[2] = COLORMAP.blue[2] = 77;   // not what basic colour 2 is
    COLORMAP.red[40] = 10;
    COLORMAP.green[40] = 20;
    COLORMAP.blue[40] = 30;
    auto *pixels = static_cast<uint8_t *>(std::malloc(150 * 150));
    for (int i = 0; i < 150 * 150; ++i)
        pixels[i] = (i % 150) < 75 ? 2 : 40;
    drop_icon_on_widget(area, pixels, 150, 150);
    XSync(display, False);
    const Image img = grab_window(area);
    COLORMAP = saved;
    ASSERT_EQ(img.width, 301);
    // W4 = 300: icon column c lands on column 2c, the odd columns between
    // are gaps.
    EXPECT_TRUE(same_rgb(img.at(0, 0), RGB[2].red, RGB[2].green, RGB[2].blue));
    EXPECT_TRUE(same_rgb(img.at(1, 0), RGB[1].red, RGB[1].green, RGB[1].blue));
    EXPECT_TRUE(same_rgb(img.at(200, 100), 10, 20, 30));
    EXPECT_TRUE(same_rgb(img.at(201, 101), RGB[1].red, RGB[1].green, RGB[1].blue));
    EXPECT_TRUE(same_rgb(img.at(298, 298), 10, 20, 30));
    XtDestroyWidget(shell);
    settle();
}

TEST_F(SavedPlotsDialog, ScreenshotWithASelectedPlot)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const ShellHooksInstalled hooks;
    ASSERT_NO_FATAL_FAILURE(open_window1());
    draw_ramp("Shown in the dialog");
    open_dialog_on(1);
    press(saved_slot(SR_SAVE));
    pick(2);
    const Image shot = grab_dialog(saved_slot(SR_TOP));
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "project_dialog_selected"), "");
    Plot_saveexit();
}
