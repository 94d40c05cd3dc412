// The page view under Xvfb: its widgets and geometry (also at half zoom)
// and its rebuilding after a destruction; the page's pixels where the view
// arithmetic puts them (grid, centre lines, outline, cells with an icon, a
// cell without icon pixels, a cell whose plot is gone, the selected cell,
// the logo); one drawing for a burst of exposures; views and papers with
// no room; the cell picked by a click; and the boxes, lines and text boxes
// dragged with xdotool.
//
// The pointer is driven by xdotool from a thread while the pick loop runs
// here. The thread follows the loop by what it reports: it presses, waits
// until the loop has the press and the grab, then has it read a marker
// event (so it has drawn the XOR echo under the pointer, which the thread
// then looks for), then moves and does the same there, then releases.
#include "../page/page_fixture.h"

#include "dialog_driving.h"
#include "plot_window_colours.h"
#include "pointer_drive.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/page_pointer.h"
#include "app/page_view.h"
#include "app/pointer_hover.h"
#include "app/pointer_select.h"
#include "xdevice/xdefaults.h"
#include "page/page_view_geometry.h"
#include "print/paper.h"
#include "support/needs.h"
#include "support/process.h"
#include "xdevice/image_convert.h"
#include "xdevice/screen_colors.h"

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace ardeno_test;
using page_test::PageTest;

namespace {

struct PixelRgb {
    int r, g, b;
};
PixelRgb pixel(const Image &img, int x, int y)
{
    const uint8_t *p = img.at(x, y);
    return {p[0], p[1], p[2]};
}
bool is_white(PixelRgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool is_black(PixelRgb c) { return c.r < 40 && c.g < 40 && c.b < 40; }
bool is_red(PixelRgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool is_blue(PixelRgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }
std::string show(PixelRgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

Widget view_area() { return UxArdeno_page_viewContext->w[PGV_AREA]; }

void use_cell(PageLayout &p, int c, float x, float y, float w, float h, const char *plot = nullptr)
{
    p.cell[c].x = x;
    p.cell[c].y = y;
    p.cell[c].width = w;
    p.cell[c].height = h;
    std::free(p.cell[c].plot);
    p.cell[c].plot = plot ? strdup(plot) : nullptr;
}

// An icon of 8 x 8 pixels, the left half Blue, the right half the icon's
// background (1).
void blue_left_icon(int cell)
{
    CellIconImage &icon = CellIcon[cell];
    std::free(icon.pixels);
    icon.width = icon.height = 8;
    icon.pixels = static_cast<uint8_t *>(std::malloc(64));
    for (int i = 0; i < 64; ++i)
        icon.pixels[i] = i % 8 < 4 ? 6 : 1;
}

// The view's geometry as the arithmetic puts it for its present size.
struct Layout {
    PageViewGeometry g{};
    PagePaper paper{};
};
Layout layout_now()
{
    Layout l;
    Dimension w = 0, h = 0;
    XtVaGetValues(view_area(), XmNwidth, &w, XmNheight, &h, nullptr);
    const PageLayout *p = Ard_current_page();
    EXPECT_TRUE(Ard_page_view_layout(w, h, PAPER.width, PAPER.height, p ? p->landscape : 0, l.g, l.paper));
    return l;
}

// Events dispatched as the program's main loop does: each also goes to
// the pointer hook. Counts the button releases in the view.
int view_releases;
bool pump_main_until(const std::function<bool()> &cond)
{
    for (;;) {
        XSync(display, False);
        while (XtAppPending(UxAppContext) & XtIMXEvent) {
            XEvent ev;
            XtAppNextEvent(UxAppContext, &ev);
            XtDispatchEvent(&ev);
            XEvent copy = ev;
            Test_mainplot_Motion(&copy);
            if (ev.type == ButtonRelease && ev.xany.window == Page_area1_window)
                ++view_releases;
        }
        if (cond())
            return true;
        if (!wait_for_x_input())
            return false;
    }
}

// A count raised in this thread that the driver's thread waits for.
class Signal {
public:
    void raise()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    // Until it has been raised (60 s at most, for a click never handled).
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return count_ > 0; });
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }
    void reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        count_ = 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// The pick loops' reports, for the driver: what this display's connection
// sent before each report has reached the server (the echo drawn before
// the loop read the event is on the screen), then the report.
void seen_on_screen(int kind, unsigned long window, const void *event)
{
    XSync(display, False);
    GrabWatch::seen(kind, window, event);
}

// The pointer driver: a thread with a display connection of its own that
// runs xdotool and follows the pick loop by its reports.
class Driver {
public:
    Driver(const std::string &name, Window view) : name_(name), view_(view)
    {
        Window child;
        XTranslateCoordinates(display, view, DefaultRootWindow(display), 0, 0, &ox_, &oy_, &child);
    }
    ~Driver() { finish(); }
    // Runs steps in the thread: "move X Y" (view coordinates), "down",
    // "up", "click X Y" (root coordinates), "echo" (wait until the loop has
    // taken its grab and read every event up to now, then look for the
    // view's pixels at the last move to have changed from what they were
    // when the step before was taken), "wait" (until `flag` is raised).
    void start(std::vector<std::string> steps, Signal *flag = nullptr)
    {
        GrabWatch &watch = GrabWatch::instance();
        watch.restart(step_marker_atom(display));
        saved_hook_ = shell_hooks.pointer_grab_seen;
        shell_hooks.pointer_grab_seen = seen_on_screen;
        hooked_ = true;
        thread_ = std::thread([this, steps, flag] { run_steps(steps, flag); });
    }
    // Once the pick loop has returned.
    void finish()
    {
        if (!hooked_)
            return;
        GrabWatch &watch = GrabWatch::instance();
        {
            std::lock_guard<std::mutex> lock(watch.mutex);
            watch.done = true;
        }
        watch.changed.notify_all();
        if (thread_.joinable())
            thread_.join();
        shell_hooks.pointer_grab_seen = saved_hook_;
        hooked_ = false;
    }
    const std::string &error() const { return error_; }

private:
    void xdo(std::vector<std::string> args)
    {
        const RunResult r = xdotool_on(name_, std::move(args));
        if (r.status != 0)
            error_ += "xdotool: " + r.err;
    }
    // The 5 x 5 pixels around (x, y) of the view.
    std::vector<unsigned long> read_pixels(Display *d, int x, int y)
    {
        std::vector<unsigned long> out;
        XImage *img = XGetImage(d, view_, x - 2, y - 2, 5, 5, AllPlanes, ZPixmap);
        if (!img)
            return out;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                out.push_back(XGetPixel(img, i, j));
        XDestroyImage(img);
        return out;
    }
    // Until the loop holds its grab and has read a marker sent now to the
    // grab window, so every event before it; false with the reason when it
    // did not (or returned first).
    bool loop_caught_up(Display *d, std::string *why)
    {
        WatchedGrabs reports;
        Window grab = 0;
        if (!reports.wait_grab(&grab, why))
            return false;
        send_client_message(d, grab, step_marker_atom(d), {++marker_});
        XSync(d, False);
        if (!reports.wait_step(marker_, reports.polls(), why))
            return false;
        if (reports.done()) {
            *why = "the pick loop returned";
            return false;
        }
        return true;
    }
    void run_steps(const std::vector<std::string> &steps, Signal *flag)
    {
        Display *d = XOpenDisplay(name_.c_str());
        if (!d) {
            error_ = "no display";
            xdo({"mouseup", "1"});
            return;
        }
        // Pixels under the next echo, read before the step that draws it.
        std::vector<unsigned long> before;
        int bx = 0, by = 0;
        for (const std::string &s : steps) {
            std::istringstream in(s);
            std::string verb;
            int x = 0, y = 0;
            in >> verb >> x >> y;
            if (verb == "move") {
                bx = x;
                by = y;
                before = read_pixels(d, x, y);
                xdo({"mousemove", std::to_string(ox_ + x), std::to_string(oy_ + y)});
            } else if (verb == "down") {
                before = read_pixels(d, bx, by);
                xdo({"mousedown", "1"});
            } else if (verb == "up") {
                xdo({"mouseup", "1"});
            } else if (verb == "click") {
                xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
            } else if (verb == "echo") {
                std::string why;
                if (!loop_caught_up(d, &why))
                    error_ += why + "; ";
                else if (read_pixels(d, bx, by) == before)
                    error_ += "no echo at " + std::to_string(bx) + "," + std::to_string(by) + "; ";
            } else if (verb == "wait") {
                if (flag && !flag->wait())
                    error_ += "the click elsewhere was not handled; ";
            }
        }
        XCloseDisplay(d);
        // A loop still waiting after the last step fails the test instead
        // of hanging it: clicks end its wait for a press or a release.
        for (int tries = 0; tries < 2 && !loop_returned(); ++tries) {
            error_ += "the pick loop did not return after the steps; ";
            xdo({"click", "1"});
        }
    }
    // Until finish() tells that the pick loop has returned; false when it
    // has not after a minute.
    static bool loop_returned()
    {
        GrabWatch &w = GrabWatch::instance();
        std::unique_lock<std::mutex> lock(w.mutex);
        return w.changed.wait_for(lock, std::chrono::seconds(60), [&] { return w.done; });
    }

    std::string name_;
    Window view_;
    int ox_ = 0, oy_ = 0;
    std::thread thread_;
    std::string error_;
    long marker_ = 0;
    bool hooked_ = false;
    void (*saved_hook_)(int, unsigned long, const void *) = nullptr;
};

}  // namespace

class PageViewScreen : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        saved_paper_ = PAPER;
        PAPER.type = PAPER_A4;
        PAPER.width = 21.0f;
        PAPER.height = 29.7f;
    }
    void TearDown() override
    {
        if (display && W_plotstate[ARD_DLG_PAGE_VIEW].created)
            XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PAGE_VIEW].interface));
        if (display)
            settle();
        W_plotstate[ARD_DLG_PAGE_SETTING] = DialogState{};
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
        PAPER = saved_paper_;
        forget_colours();
        PageTest::TearDown();
        NODISPLAY = 0;
    }

    // The colours of start-up, a page in slot 0 and the view shown.
    PageLayout &start_view()
    {
        NODISPLAY = 0;
        // The drawing defaults' X set-up takes the display as the engine's,
        // which the pointer query of a click in the view reads.
        shell_hooks.display_defaults = X_display_defaults;
        init_stack_test_colors();
        create_cmaps();
        shell_hooks.page_get_box = Ard_page_get_box;
        shell_hooks.page_get_line = Ard_page_get_line;
        shell_hooks.page_get_text_box = Ard_page_get_text_box;
        shell_hooks.draw_page_view = Ard_draw_page_view;
        shell_hooks.redraw_page_view = Plot_drawsettbigpage;
        PageLayout &p = page_at(0);
        Set_page_view();
        EXPECT_TRUE(pump_until([] { return window_viewable(view_area()); }));
        settle();
        return p;
    }

    // The view drawn now, as shown.
    Image drawn()
    {
        Plot_drawsettbigpage();
        XSync(display, False);
        return grab_window(view_area());
    }

    // A saved plot file of the main project that exists (its content is
    // not read by the view).
    std::string plot_file(int number)
    {
        char name[64];
        std::snprintf(name, sizeof name, "MyFirst.prj/PlotFile%3.3d", number);
        std::ofstream(base + name) << "not a plot\n";
        return name;
    }

    PaperSettings saved_paper_{};
};

TEST_F(PageViewScreen, WidgetsGeometryAndRebuildingAfterADestruction)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    for (float zoom : {1.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = zoom;
        start_view();
        ASSERT_TRUE(W_plotstate[ARD_DLG_PAGE_VIEW].created);
        ASSERT_TRUE(W_plotstate[ARD_DLG_PAGE_VIEW].shown);
        const WidgetRow rows[] = {
            {"Ardeno_page_view", "XmForm", -1, nullptr},
            {"pushButton50", "XmPushButton", 0, "Close"},
            {"drawingArea5", "XmDrawingArea", 0, nullptr},
        };
        ArdenoPageViewContext *c = UxArdeno_page_viewContext;
        expect_widget_tree(rows, 3, [c](int i) { return c->w[i]; });
        EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_VIEW].interface, c->w[PGV_FORM]);
        const int z = zoom == 1.0f ? 1 : 2;
        expect_shell(c->w[PGV_FORM], "Ardeno_page_view", 302 / z, 365 / z, 131 / z, 0);
        EXPECT_EQ(XtClass(XtParent(c->w[PGV_FORM])), topLevelShellWidgetClass);
        Dimension bh = 0, aw = 0, ah = 0;
        Position ay = -1;
        XtVaGetValues(c->w[PGV_CLOSE], XmNheight, &bh, nullptr);
        XtVaGetValues(view_area(), XmNwidth, &aw, XmNheight, &ah, XmNy, &ay, nullptr);
        // "Close" is 22 pixels high, more where its text needs it (at half
        // size); the drawing area fills the form above it.
        if (z == 1) {
            EXPECT_EQ(bh, 22);
        }
        EXPECT_GE(bh, 22 / z);
        EXPECT_EQ(ay, 0);
        EXPECT_EQ(aw, 302 / z);
        EXPECT_EQ(ah, 365 / z - bh);
        EXPECT_EQ(Page_area1_window, XtWindow(view_area()));
        EXPECT_EQ(ForePixelGrid, graphic_colors[1].pixel);

        // Destroyed by the window manager: built again at the next opening.
        const int uses = W_plotstate[ARD_DLG_PAGE_VIEW].use_count;
        XtDestroyWidget(XtParent(c->w[PGV_FORM]));
        settle();
        EXPECT_FALSE(W_plotstate[ARD_DLG_PAGE_VIEW].created);
        EXPECT_FALSE(W_plotstate[ARD_DLG_PAGE_VIEW].shown);
        Set_page_view();
        ASSERT_TRUE(pump_until([] { return window_viewable(view_area()); }));
        EXPECT_TRUE(W_plotstate[ARD_DLG_PAGE_VIEW].created);
        EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_VIEW].use_count, uses + 1);
        EXPECT_EQ(Page_area1_window, XtWindow(view_area()));
        // "Close" pops it down.
        press(UxArdeno_page_viewContext->w[PGV_CLOSE]);
        settle();
        EXPECT_FALSE(W_plotstate[ARD_DLG_PAGE_VIEW].shown);
        EXPECT_TRUE(pump_until([] { return !window_viewable(view_area()); }));
        XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_PAGE_VIEW].interface));
        settle();
    }
}

TEST_F(PageViewScreen, PixelsWhereTheArithmeticPutsThem)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    PageLayout &p = start_view();
    use_cell(p, 0, 1, 1, 6, 5, plot_file(0).c_str());   // icon: blue left half
    use_cell(p, 1, 8, 1, 5, 5, plot_file(1).c_str());   // a file without icon
    use_cell(p, 2, 1, 8, 5, 5, "MyFirst.prj/PlotFile009");   // deleted plot
    use_cell(p, 3, 8, 8, 5, 5);                         // no link
    blue_left_icon(0);
    sell_cellnb = 0;
    const Image img = drawn();
    const Layout l = layout_now();
    EXPECT_EQ(Pageannot.width, l.g.width);
    EXPECT_EQ(Pageannot.height, l.g.height);
    EXPECT_EQ(Pageannot.origin_x, l.g.origin_x);
    EXPECT_EQ(Pageannot.origin_y, l.g.origin_y);
    EXPECT_EQ(Pageannot.cm_per_pixel_x, l.g.cm_per_pixel_x);
    EXPECT_EQ(Pageannot.cm_per_pixel_y, l.g.cm_per_pixel_y);
    const PageViewRect &pr = l.paper.rect;
    const std::vector<int> cols = Ard_page_grid_columns(l.g, l.paper), rows = Ard_page_grid_rows(l.g, l.paper);
    ASSERT_EQ(cols.size(), 20u);
    ASSERT_EQ(rows.size(), 29u);
    auto is_grid_col = [&](int x) { return std::find(cols.begin(), cols.end(), x) != cols.end(); };
    auto is_grid_row = [&](int y) { return std::find(rows.begin(), rows.end(), y) != rows.end(); };
    const int cx = pr.x + pr.width / 2, cy = pr.y + pr.height / 2;

    // A row under the cells between two grid rows: the grid columns and
    // the centre line (2 wide) in White, the rest not.
    const int probe_y = rows[rows.size() - 2] + 2;
    ASSERT_FALSE(is_grid_row(probe_y));
    for (int x = pr.x + 1; x < pr.x + pr.width; ++x) {
        const bool line = is_grid_col(x) || x == cx - 1 || x == cx;
        EXPECT_EQ(is_white(pixel(img, x, probe_y)), line) << x << ": " << show(pixel(img, x, probe_y));
    }
    // And a column right of the cells between two grid columns: the grid
    // rows and the horizontal centre line.
    const int probe_x = cols[cols.size() - 2] + 2;
    ASSERT_FALSE(is_grid_col(probe_x));
    for (int y = pr.y + 1; y < pr.y + pr.height; ++y) {
        const bool line = is_grid_row(y) || y == cy - 1 || y == cy;
        EXPECT_EQ(is_white(pixel(img, probe_x, y)), line) << y << ": " << show(pixel(img, probe_x, y));
    }
    // The paper's black outline.
    for (int k : {1, pr.height / 3, pr.height - 1}) {
        EXPECT_TRUE(is_black(pixel(img, pr.x, pr.y + k))) << k;
        EXPECT_TRUE(is_black(pixel(img, pr.x + pr.width, pr.y + k))) << k;
    }
    EXPECT_FALSE(is_black(pixel(img, pr.x - 1, pr.y + pr.height / 3)));

    // Cell 0: its icon inside a red outline, crossed out (selected).
    const PageViewRect r0 = Ard_page_cell_rect(p.cell[0], l.g);
    EXPECT_TRUE(is_red(pixel(img, r0.x, r0.y + r0.height / 2))) << show(pixel(img, r0.x, r0.y + r0.height / 2));
    EXPECT_TRUE(is_red(pixel(img, r0.x + r0.width, r0.y + r0.height / 2)));
    EXPECT_TRUE(is_blue(pixel(img, r0.x + r0.width / 4, r0.y + r0.height / 2)))
        << show(pixel(img, r0.x + r0.width / 4, r0.y + r0.height / 2));
    EXPECT_TRUE(is_white(pixel(img, r0.x + 3 * r0.width / 4, r0.y + r0.height / 2)));
    // Both diagonals, 4 pixels wide, cross in the middle.
    for (int d = -1; d <= 1; ++d)
        EXPECT_TRUE(is_black(pixel(img, r0.x + r0.width / 2 + d, r0.y + r0.height / 2))) << d;
    EXPECT_TRUE(is_black(pixel(img, r0.x + 3, r0.y + 3)));
    EXPECT_TRUE(is_black(pixel(img, r0.x + r0.width - 3, r0.y + 3)));
    // Cell 1: no icon pixels, filled red.
    const PageViewRect r1 = Ard_page_cell_rect(p.cell[1], l.g);
    EXPECT_TRUE(is_red(pixel(img, r1.x + r1.width / 2, r1.y + r1.height / 2)));
    // Cells 2 (its plot deleted) and 3 (no plot): black outlines, nothing inside.
    for (int c : {2, 3}) {
        const PageViewRect r = Ard_page_cell_rect(p.cell[c], l.g);
        EXPECT_TRUE(is_black(pixel(img, r.x, r.y + r.height / 2))) << c;
        EXPECT_TRUE(is_black(pixel(img, r.x + r.width / 2, r.y))) << c;
        EXPECT_FALSE(is_red(pixel(img, r.x + r.width / 2, r.y + r.height / 2))) << c;
        EXPECT_FALSE(is_black(pixel(img, r.x + r.width / 2, r.y + r.height / 2))) << c;
    }
    // The context is left Black, 1 wide.
    XGCValues v{};
    XGetGCValues(display, graphG2, GCForeground | GCLineWidth, &v);
    EXPECT_EQ(v.foreground, graphic_colors[0].pixel);
    EXPECT_EQ(v.line_width, 1);

    // Without a selected cell the cells are not drawn.
    sell_cellnb = -1;
    const Image plain = drawn();
    EXPECT_FALSE(is_red(pixel(plain, r1.x + r1.width / 2, r1.y + r1.height / 2)));
    EXPECT_FALSE(is_red(pixel(plain, r0.x, r0.y + r0.height / 2)));
    EXPECT_FALSE(is_blue(pixel(plain, r0.x + r0.width / 4, r0.y + r0.height / 2)));

    // Landscape: the grid turns with the paper.
    p.landscape = 1;
    sell_cellnb = 0;
    drawn();
    const Layout turned = layout_now();
    EXPECT_EQ(Ard_page_grid_columns(turned.g, turned.paper).size(), 29u);
    EXPECT_EQ(Pageannot.origin_x, turned.g.origin_x);
    EXPECT_EQ(Pageannot.cm_per_pixel_y, turned.g.cm_per_pixel_y);
}

TEST_F(PageViewScreen, LogoBoxAndItsEditors)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    PageLayout &p = start_view();
    W_plotstate[ARD_DLG_PAGE_SETTING].shown = 1;
    p.logo_shown = 1;
    p.logo_xfactor = 0;   // no values yet: those of Main_Logo
    const LogoSettings saved = Main_Logo;
    Main_Logo = LogoSettings{1, 2, 20, 0.5f, 0.5f};
    use_cell(p, 0, 12, 2, 5, 5);
    sell_cellnb = 0;
    const Image img = drawn();
    Main_Logo = saved;
    EXPECT_EQ(p.logo_x, 2);
    EXPECT_EQ(p.logo_y, 20);
    EXPECT_EQ(p.logo_xfactor, 0.5f);
    EXPECT_TRUE(page_dialogs.setting.logo_editors_shown);
    EXPECT_EQ(page_dialogs.setting.logo_x, "2.00");
    EXPECT_EQ(page_dialogs.setting.logo_y, "20.00");
    EXPECT_EQ(page_dialogs.setting.logo_wfactor, "0.50");
    const Layout l = layout_now();
    const PageViewRect r = Ard_page_logo_rect(2, 20, 0.5f, 0.5f, l.g);
    EXPECT_TRUE(is_black(pixel(img, r.x, r.y + r.height / 2 + 1)));
    EXPECT_TRUE(is_black(pixel(img, r.x + r.width, r.y + r.height / 2 + 1)));
    EXPECT_TRUE(is_black(pixel(img, r.x + r.width / 2 + 1, r.y + r.height)));
    EXPECT_TRUE(is_black(pixel(img, r.x + r.width / 2 + 1, r.y)));
    // Logo off: its editors go.
    p.logo_shown = 0;
    drawn();
    EXPECT_FALSE(page_dialogs.setting.logo_editors_shown);
}

TEST_F(PageViewScreen, ABurstOfExposuresGivesOneDrawing)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    start_view();
    const Image first = drawn();
    const Layout l = layout_now();
    const int gx = Ard_page_grid_columns(l.g, l.paper)[3], gy = l.paper.rect.y + l.paper.rect.height - 3;
    ASSERT_TRUE(is_white(pixel(first, gx, gy)));
    const Window win = XtWindow(view_area());
    XClearWindow(display, win);
    for (int i = 0; i < 3; ++i)
        XClearArea(display, win, 0, 0, 0, 0, True);
    XSync(display, False);
    EXPECT_FALSE(is_white(pixel(grab_window(view_area()), gx, gy)));
    XEvent e;
    ASSERT_TRUE(XCheckTypedWindowEvent(display, win, Expose, &e));
    XtDispatchEvent(&e);
    XSync(display, False);
    // The page is drawn and the other two exposures are gone with it.
    EXPECT_TRUE(is_white(pixel(grab_window(view_area()), gx, gy)));
    EXPECT_FALSE(XCheckTypedWindowEvent(display, win, Expose, &e));
}

TEST_F(PageViewScreen, NeverACrash)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    PageLayout &p = start_view();
    use_cell(p, 0, 1, 1, 6, 5, plot_file(0).c_str());
    blue_left_icon(0);
    use_cell(p, 1, 8, 1, 0.05f, 0.05f, plot_file(1).c_str());   // under 4 view pixels
    blue_left_icon(1);
    use_cell(p, 2, 1, 8, 5, 5, "MyFirst.prj/PlotFile009");     // deleted plot
    use_cell(p, 3, 1e9f, -5, 1e9f, 1e9f, plot_file(3).c_str()); // far off the paper
    blue_left_icon(3);
    sell_cellnb = 3;
    p.logo_shown = 1;
    p.logo_x = -1e9f;
    p.logo_y = 1e9f;
    p.logo_xfactor = p.logo_yfactor = 1e9f;
    // A 200 x 30 cm paper both ways.
    PAPER.width = 200;
    PAPER.height = 30;
    for (int landscape : {0, 1}) {
        p.landscape = landscape;
        const Image img = drawn();
        const Layout l = layout_now();
        EXPECT_EQ(Pageannot.cm_per_pixel_x, l.g.cm_per_pixel_x);
        EXPECT_GT(ink_pixels(img), 0);
    }
    // A view 3 pixels wide: cleared, and the scale of the last drawing stays.
    const PageViewGeometry last = Pageannot;
    Widget shell = XtParent(UxArdeno_page_viewContext->w[PGV_FORM]);
    XtVaSetValues(shell, XmNwidth, 3, nullptr);
    XtVaSetValues(view_area(), XmNwidth, 3, nullptr);
    settle();
    Dimension w = 0;
    XtVaGetValues(view_area(), XmNwidth, &w, nullptr);
    ASSERT_LT(w, 5);
    drawn();
    EXPECT_EQ(Pageannot.width, w);
    EXPECT_EQ(Pageannot.origin_x, last.origin_x);
    EXPECT_EQ(Pageannot.cm_per_pixel_x, last.cm_per_pixel_x);
    EXPECT_EQ(Pageannot.cm_per_pixel_y, last.cm_per_pixel_y);
}

TEST_F(PageViewScreen, AClickPicksTheCellStrictlyUnderIt)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    PageLayout &p = start_view();
    W_plotstate[ARD_DLG_PAGE_SETTING].shown = 1;
    use_cell(p, 0, 1, 1, 8, 8);
    use_cell(p, 1, 5, 5, 8, 8);   // over cell 0
    use_cell(p, 2, 1, 15, 5, 5);
    sell_cellnb = 2;
    drawn();
    const PageViewRect r0 = Ard_page_cell_rect(p.cell[0], Pageannot);
    const PageViewRect r1 = Ard_page_cell_rect(p.cell[1], Pageannot);
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(display, Page_area1_window, DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    struct Case {
        const char *what;
        int x, y;
        int want;
    };
    const Case cases[] = {
        {"inside cell 1 alone", r1.x + r1.width - 3, r1.y + r1.height - 3, 1},
        {"on the outline of cell 0", r0.x, r0.y + 5, 1},
        {"in both cells", r1.x + 3, r1.y + 3, 0},
        {"on the outline of cell 1, inside cell 0", r1.x, r1.y + 3, 0},
        {"beside every cell", r1.x + r1.width + 20, r1.y + 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int releases = view_releases;
        ASSERT_EQ(xdotool_on(ardeno_display_name_, {"mousemove", std::to_string(ox + c.x), std::to_string(oy + c.y),
                                                    "click", "1"})
                      .status,
                  0);
        ASSERT_TRUE(pump_main_until([&] { return view_releases > releases; }));
        EXPECT_EQ(sell_cellnb, c.want);
        EXPECT_EQ(page_dialogs.setting.cell_label,
                  "Cell number:" + std::string(c.want == 0 ? " 1" : " 2") + "  Total: 3");
    }
    // Without the page-setting dialog a click picks nothing.
    W_plotstate[ARD_DLG_PAGE_SETTING].shown = 0;
    const int releases = view_releases;
    ASSERT_EQ(xdotool_on(ardeno_display_name_, {"mousemove", std::to_string(ox + r1.x + r1.width - 3),
                                                std::to_string(oy + r1.y + r1.height - 3), "click", "1"})
                  .status,
              0);
    ASSERT_TRUE(pump_main_until([&] { return view_releases > releases; }));
    EXPECT_EQ(sell_cellnb, 0);
}

namespace {
Signal elsewhere_clicks;
void count_click(Widget, XtPointer, XtPointer) { elsewhere_clicks.raise(); }
}  // namespace

TEST_F(PageViewScreen, CreateWithMouseMakesTheCellOfTheDraggedPixels)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    start_view();
    drawn();
    // A button of another window, beside the view.
    Widget other = XtVaCreatePopupShell("other", topLevelShellWidgetClass, UxTopLevel, XmNx, 600, XmNy, 300,
                                        XmNwidth, 120, XmNheight, 40, nullptr);
    Widget button = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, other, nullptr);
    XtAddCallback(button, XmNactivateCallback, count_click, nullptr);
    XtPopup(other, XtGrabNone);
    ASSERT_TRUE(pump_until([&] { return window_viewable(button); }));
    const Rect b = screen_rect(button);

    const PageViewGeometry g = Pageannot;
    auto cm_x = [&](float px) { return Ard_page_view_cm(px, g.origin_x, g.cm_per_pixel_x); };
    auto cm_y = [&](float py) { return Ard_page_view_cm(py, g.origin_y, g.cm_per_pixel_y); };
    const int ax = static_cast<int>(g.origin_x) + 40, ay = static_cast<int>(g.origin_y) + 50;
    const int bx = ax + 70, by = ay + 45;
    auto at = [](const char *verb, int x, int y) {
        return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
    };
    struct Case {
        const char *what;
        std::vector<std::string> steps;
        int x1, y1, x2, y2;   // the box, second corner plus 1
        bool click_elsewhere;
    };
    const Case cases[] = {
        {"down-right", {at("move", ax, ay), "down", "echo", at("move", bx, by), "echo", "up"}, ax, ay, bx + 1, by + 1,
         false},
        {"up-left", {at("move", bx, by), "down", "echo", at("move", ax, ay), "echo", "up"}, ax, ay, bx + 1, by + 1,
         false},
        {"no motion", {at("move", ax, ay), "down", "echo", "up"}, ax, ay, ax + 3, ay + 3, false},
        {"after a click elsewhere",
         {at("click", b.x + b.width / 2, b.y + b.height / 2), "wait", at("move", ax, ay), "down", "echo",
          at("move", bx, by), "echo", "up"},
         ax, ay, bx + 1, by + 1, true},
    };
    int cell = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        elsewhere_clicks.reset();
        Driver driver(ardeno_display_name_, Page_area1_window);
        driver.start(c.steps, &elsewhere_clicks);
        Plot_settfillwithm();
        driver.finish();
        EXPECT_EQ(driver.error(), "");
        EXPECT_EQ(elsewhere_clicks.count(), c.click_elsewhere ? 1 : 0);
        ASSERT_EQ(sell_cellnb, cell);
        const PageCell &made = pagebase[0].cell[cell];
        EXPECT_FLOAT_EQ(made.x, cm_x(c.x1));
        EXPECT_FLOAT_EQ(made.y, cm_y(c.y1));
        // Through the editors' "%g".
        EXPECT_NEAR(made.width, cm_x(c.x2) - cm_x(c.x1), 1e-5);
        EXPECT_NEAR(made.height, cm_y(c.y2) - cm_y(c.y1), 1e-5);
        ++cell;
    }
    XtDestroyWidget(other);
}

TEST_F(PageViewScreen, DraggedLinesAndTextBoxes)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    start_view();
    drawn();
    const int ax = static_cast<int>(Pageannot.origin_x) + 100, ay = static_cast<int>(Pageannot.origin_y) + 120;
    auto at = [](const char *verb, int x, int y) {
        return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
    };
    struct Case {
        const char *what;
        std::vector<std::string> steps;
        float want[4];
    };
    const Case lines[] = {
        {"up-left keeps its order", {at("move", ax, ay), "down", "echo", at("move", ax - 60, ay - 30), "echo", "up"},
         {float(ax), float(ay), float(ax - 60), float(ay - 30)}},
        {"no motion", {at("move", ax, ay), "down", "echo", "up"}, {float(ax), float(ay), float(ax + 1), float(ay + 1)}},
    };
    for (const Case &c : lines) {
        SCOPED_TRACE(c.what);
        Driver driver(ardeno_display_name_, Page_area1_window);
        driver.start(c.steps);
        float v[4] = {-1, -1, -1, -1};
        EXPECT_EQ(shell_hooks.page_get_line(&v[0], &v[1], &v[2], &v[3]), 1);
        driver.finish();
        EXPECT_EQ(driver.error(), "");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.want[i]) << i;
    }
    // A text box, turned a quarter, follows the pointer to its release.
    Driver driver(ardeno_display_name_, Page_area1_window);
    driver.start({at("move", ax, ay), "down", "echo", at("move", ax + 30, ay + 40), "echo", "up"});
    float x = -1, y = -1;
    EXPECT_EQ(shell_hooks.page_get_text_box(50, 12, 90.0, &x, &y), 1);
    driver.finish();
    EXPECT_EQ(driver.error(), "");
    EXPECT_EQ(x, ax + 30);
    EXPECT_EQ(y, ay + 40);
    // No echo is left behind.
    const Image before = grab_window(view_area());
    drawn();
    EXPECT_EQ(compare_images(before, grab_window(view_area())).differing, 0);
}

namespace {
// Presses the toolkit took instead of a pick loop; each is answered by a
// press and a release sent from a second connection, so that the loop that
// missed its press still ends.
struct TakenPresses {
    Display *other = nullptr;
    Window view = 0;
    int count = 0;
};

void press_taken_by_the_toolkit(Widget, XtPointer data, XEvent *ev, Boolean *)
{
    auto *taken = static_cast<TakenPresses *>(data);
    if (ev->type != ButtonPress)
        return;
    ++taken->count;
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent again{};
        again.xbutton.type = type;
        again.xbutton.window = taken->view;
        again.xbutton.button = Button1;
        XSendEvent(taken->other, taken->view, False, 0, &again);
    }
    XFlush(taken->other);
}
}  // namespace

// A press waiting behind another event of the view (an exposure, a client
// message) starts the gesture: the loop hands the toolkit only the event
// it put back, not the press behind it.
TEST_F(PageViewScreen, APressQueuedBehindAnotherEventStartsTheLine)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    start_view();
    drawn();
    TakenPresses taken;
    taken.other = XOpenDisplay(ardeno_display_name_.c_str());
    ASSERT_NE(taken.other, nullptr);
    taken.view = Page_area1_window;
    XtAddEventHandler(view_area(), ButtonPressMask, False, press_taken_by_the_toolkit, &taken);
    send_client_message(display, Page_area1_window, XInternAtom(display, "_ARDENO_TEST_NOTE", False));
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent b{};
        b.xbutton.type = type;
        b.xbutton.window = Page_area1_window;
        b.xbutton.button = Button1;
        XSendEvent(display, Page_area1_window, False, 0, &b);
    }
    // All three are read from the connection before the loop starts.
    XSync(display, False);
    float v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(Ard_page_get_line(&v[0], &v[1], &v[2], &v[3]), 1);
    EXPECT_EQ(taken.count, 0);
    XtRemoveEventHandler(view_area(), ButtonPressMask, False, press_taken_by_the_toolkit, &taken);
    XCloseDisplay(taken.other);
}

// A page with cells of each kind and a logo, as the view shows it, against
// its reference picture: a plain and a turned cell with icons in the basic
// colours, a cell without icon pixels, one whose plot is gone and one
// without a plot; the first crossed out.
TEST_F(PageViewScreen, PictureOfAPageWithCellsAndLogo)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    PageLayout &p = start_view();
    use_cell(p, 0, 1, 1, 8, 6, plot_file(0).c_str());
    use_cell(p, 1, 11, 1, 6, 8, plot_file(1).c_str());
    p.cell[1].flags = 1;
    use_cell(p, 2, 1, 9, 4, 4, plot_file(2).c_str());
    use_cell(p, 3, 6, 9, 4, 4, "MyFirst.prj/PlotFile009");
    use_cell(p, 4, 11, 11, 6, 3);
    for (int c : {0, 1}) {
        CellIconImage &icon = CellIcon[c];
        icon.width = 32;
        icon.height = 16;
        icon.pixels = static_cast<uint8_t *>(std::malloc(32 * 16));
        // Bands of colours 2 .. 9 over the upper half, a diagonal in Black.
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < 32; ++k)
                icon.pixels[r * 32 + k] = k == 2 * r ? 0 : r < 8 ? static_cast<uint8_t>(2 + k / 4) : 1;
    }
    p.logo_shown = 1;
    p.logo_x = 2;
    p.logo_y = 27;
    p.logo_xfactor = 0.6f;
    p.logo_yfactor = 0.5f;
    sell_cellnb = 0;
    const Image img = drawn();
    EXPECT_EQ(check_golden(img, "page_view_page"), "");
}

namespace {
int pick_signal_fds[2] = {-1, -1};
int pick_signals;
}  // namespace

// A deferred signal that comes while a pick waits for its press is handled
// at once; here its handler closes the view, and the pick gives up.
TEST_F(PageViewScreen, APickWaitsOnTheSignalPipeAndGivesUpWhenTheViewGoes)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    start_view();
    ASSERT_EQ(pipe(pick_signal_fds), 0);
    pick_signals = 0;
    const ShellHooks saved = shell_hooks;
    shell_hooks.signal_fd = [] { return pick_signal_fds[0]; };
    shell_hooks.signal_ready = [] {
        char byte;
        if (read(pick_signal_fds[0], &byte, 1) == 1)
            ++pick_signals;
        Plot_pageannoviewexit();
        XFlush(display);
    };
    ASSERT_EQ(write(pick_signal_fds[1], "\2", 1), 1);
    float v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(shell_hooks.page_get_box(&v[0], &v[1], &v[2], &v[3]), 0);
    shell_hooks = saved;
    close(pick_signal_fds[0]);
    close(pick_signal_fds[1]);
    EXPECT_EQ(pick_signals, 1);
    EXPECT_EQ(v[0], -1);
    // With the view down, a pick does not wait at all.
    EXPECT_EQ(shell_hooks.page_get_line(&v[0], &v[1], &v[2], &v[3]), 0);
}

// A cell larger than its icon: the icon covers every row and column of its
// place in the cell, in the colours the save and restore dialog gives the
// same icon (basic colours, and colour-table entries above 15), so that
// nothing of the cell's black or of white stripes shows through.
TEST_F(PageViewScreen, AnIconSmallerThanItsCellCoversItsPlaceInTheSavedIconsColours)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    PageLayout &p = start_view();
    use_cell(p, 0, 1, 1, 12, 9, plot_file(0).c_str());
    use_cell(p, 1, 14, 1, 4, 4, plot_file(1).c_str());
    // 8 x 4: the left half colour-table entry 200, the right half Blue (6).
    CellIconImage &icon = CellIcon[0];
    std::free(icon.pixels);
    icon.width = 8;
    icon.height = 4;
    icon.pixels = static_cast<uint8_t *>(std::malloc(32));
    for (int i = 0; i < 32; ++i)
        icon.pixels[i] = i % 8 < 4 ? 200 : 6;
    sell_cellnb = 1;   // cell 0 is drawn without the crossing lines
    const Image img = drawn();

    // What the save and restore dialog shows for the two values.
    auto colour_of = [](uint16_t value) {
        Visual *visual = SCREEN_DEF.visual ? SCREEN_DEF.visual : DefaultVisual(display, DefaultScreen(display));
        const int depth = SCREEN_DEF.visual ? SCREEN_DEF.depth : DefaultDepth(display, DefaultScreen(display));
        uint16_t data[4] = {value, value, value, value};
        XImage *x = nullptr;
        LoadDirectImage(data, nullptr, nullptr, 4, 1, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                        COLORMAP.index_pixel, &x, depth, visual, 2, 0);
        EXPECT_NE(x, nullptr);
        const unsigned long pixel = x ? XGetPixel(x, 0, 0) : 0;
        if (x)
            XDestroyImage(x);
        return pixel;
    };
    const unsigned long entry = colour_of(200), blue = colour_of(256 + 6);
    ASSERT_NE(entry, blue);

    // The icon's place in the cell, as the view computes it.
    const Layout l = layout_now();
    const PageViewRect r = Ard_page_cell_rect(p.cell[0], l.g);
    const int rotate = ROTATE;
    Paper_pos[0] = static_cast<float>(r.x);
    Paper_pos[1] = static_cast<float>(r.y);
    Paper_pos[2] = static_cast<float>(r.width);
    Paper_pos[3] = static_cast<float>(r.height);
    Paper_set(0, 0, 0, 0);
    ROTATE = rotate;
    int iw = 0, ih = 0;
    ASSERT_TRUE(Ard_cell_icon_size(Paper_pos[2], Paper_pos[3], false, &iw, &ih));
    const int x0 = static_cast<int>(std::trunc(Paper_pos[0])), y0 = static_cast<int>(std::trunc(Paper_pos[1]));
    ASSERT_GT(ih, 4 * icon.height);
    long wrong = 0;
    for (int y = y0; y < y0 + ih; ++y)
        for (int x = x0; x < x0 + iw; ++x) {
            if (std::abs(x - x0 - iw / 2) <= 1)
                continue;   // where the halves meet, rounding decides
            if (x == r.x || x == r.x + r.width || y == r.y || y == r.y + r.height)
                continue;   // the cell's red outline, drawn over the icon
            const uint8_t *c = img.at(x, y);
            const unsigned long want = x - x0 < iw / 2 ? entry : blue;
            const unsigned long got = (static_cast<unsigned long>(c[0]) << 16) | (c[1] << 8) | c[2];
            wrong += got != want;
        }
    EXPECT_EQ(wrong, 0) << iw << " x " << ih << " at " << x0 << ", " << y0;
}
