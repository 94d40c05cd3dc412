// Six plot windows, each opened from the newest by Misc > New window,
// under each window manager: every earlier window keeps its title and its
// menu titles in view, judged from the frames the manager reports and the
// order it stacks them in.
#include "every_dialog.h"
#include "shared_screen.h"

#include "base/variant.h"
#include "setup/userdir.h"

#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <string_view>
#include <tuple>

using namespace ardeno_test;

namespace six_windows {

bool overlaps(const ShellBox &a, const ShellBox &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Widget plot_shell(int n) { return mainplotwindow[n].top ? XtParent(mainplotwindow[n].top) : nullptr; }

// Whether the work area has a place for a frame of `size`'s size that
// covers none of `parts`.
bool room_among(const ShellBox &size, const std::vector<ShellBox> &parts)
{
    const ScreenArea a = announced_work_area(display);
    std::vector<int> xs{a.x, a.x + a.width - size.width}, ys{a.y, a.y + a.height - size.height};
    for (const ShellBox &p : parts) {
        xs.insert(xs.end(), {p.x + p.width, p.x - size.width});
        ys.insert(ys.end(), {p.y + p.height, p.y - size.height});
    }
    for (int x : xs)
        for (int y : ys) {
            const ShellBox q{x, y, size.width, size.height};
            if (x >= a.x && y >= a.y && x + size.width <= a.x + a.width && y + size.height <= a.y + a.height &&
                std::none_of(parts.begin(), parts.end(), [&](const ShellBox &p) { return overlaps(q, p); }))
                return true;
        }
    return false;
}

// How much of `parts` (in square pixels) a frame `f` hides.
long hidden_by(const ShellBox &f, const std::vector<ShellBox> &parts)
{
    long area = 0;
    for (const ShellBox &p : parts)
        if (overlaps(f, p))
            area += long{std::min(f.x + f.width, p.x + p.width) - std::max(f.x, p.x)} *
                    (std::min(f.y + f.height, p.y + p.height) - std::max(f.y, p.y));
    return area;
}

// The least of `parts` a frame of `size`'s size hides in the work area,
// trying every place in it, and one place where it hides that little.
std::pair<long, ShellBox> least_hidden(const ShellBox &size, const std::vector<ShellBox> &parts)
{
    const ScreenArea a = announced_work_area(display);
    std::pair<long, ShellBox> best{-1, {}};
    for (int y = a.y; y + size.height <= a.y + a.height; ++y)
        for (int x = a.x; x + size.width <= a.x + a.width; ++x)
            if (const long h = hidden_by({x, y, size.width, size.height}, parts); best.first < 0 || h < best.first)
                best = {h, {x, y, size.width, size.height}};
    return best;
}

using ManagerAndScreen = std::tuple<WindowManager, const char *>;

class SixPlotWindows : public EveryDialog, public ::testing::WithParamInterface<ManagerAndScreen> {
protected:
    const ManagedScreen &managed_ =
        shared_managed_screen(std::string(std::get<1>(GetParam())) + "x24", std::get<0>(GetParam()));
    // Misc > New window up to window `last`, each from the newest window,
    // checking the titles after each; window `moved` (when one) is moved by
    // another client, as the user drags it, to `to` once it has opened.
    void open_and_check(int moved = 0, ShellBox to = {}, int last = 8);
};

// Window 1 as the program starts (the read dialog closed), then Misc > New
// window seven times, each from the newest window: after each, every
// earlier window's title and menu titles lie under no frame stacked above
// its own, and the new frame stands inside the work area. Past the six of
// the layout a new window may hide some only where the work area has no
// place for it that hides none (at 1024 x 768 the eighth, under every
// manager, and under icewm's taskbar the seventh).
TEST_P(SixPlotWindows, EveryEarlierWindowKeepsItsTitleAndMenuTitlesInView)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    open_and_check();
}

// The same with window 1 first moved by another client to the top left of
// the work area: the cascade from there still leaves every earlier
// window's titles in view (a fourth step down a column that has room for
// it would leave windows 5 and 6 no place).
TEST_P(SixPlotWindows, FromAFirstWindowAtTheTopEveryEarlierWindowKeepsItsTitles)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    const ScreenArea a = announced_work_area(display);
    Display *other = XOpenDisplay(DisplayString(display));
    ASSERT_NE(other, nullptr);
    XMoveWindow(other, XtWindow(plot_shell(1)), a.x, a.y);
    XSync(other, False);
    XCloseDisplay(other);
    ASSERT_TRUE(settle_under_manager());
    open_and_check();
}

// Window 2 moved by the user down and right, across the layout's first
// column and the second's left edge, then windows 3 to 6: each new one
// leaves the moved window's title and menu titles in view as well as the
// others'. (Moved 22 pixels higher, at 1024 x 768 the sixth has no such
// place under the deeper bars of twm; icewm keeps the frame above its
// taskbar, that high, so there the sixth has none and five are opened.)
TEST_P(SixPlotWindows, AWindowTheUserMovedKeepsItsTitlesInView)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    const bool room_for_six =
        std::get<0>(GetParam()) != WindowManager::Icewm || std::string_view(std::get<1>(GetParam())) != "1024x768";
    open_and_check(2, {256, 175, 0, 0}, room_for_six ? 6 : 5);
}

void SixPlotWindows::open_and_check(int moved, ShellBox to, int last)
{
    const ScreenArea a = announced_work_area(display);
    // The windows that found no place hiding none of the earlier ones'
    // titles and menu titles.
    std::vector<bool> crowded(static_cast<size_t>(last) + 1);
    for (int n = 2; n <= last; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        {
            const ArdDialogInUse in_use(mainplotwindow[n - 1].drawing_area);
            Plot_newwindow();
        }
        ASSERT_TRUE(pump_until([n] { return plot_shell(n) && viewable(plot_shell(n)); }));
        ASSERT_TRUE(settle_under_manager());
        if (n == moved) {
            Display *other = XOpenDisplay(DisplayString(display));
            ASSERT_NE(other, nullptr);
            XMoveWindow(other, XtWindow(plot_shell(n)), a.x + to.x, a.y + to.y);
            XSync(other, False);
            XCloseDisplay(other);
            ASSERT_TRUE(settle_under_manager());
        }
        // Those of the earlier windows, and of those it stands above.
        std::vector<ShellBox> earlier, below;
        for (int k = 1; k < n; ++k)
            for (const auto &[name, part] : readable_parts(mainplotwindow[k].top)) {
                earlier.push_back(part);
                if (stack_place(plot_shell(k)) < stack_place(plot_shell(n)))
                    below.push_back(part);
            }
        crowded[static_cast<size_t>(n)] = !room_among(frame_of(plot_shell(n)), earlier);
        if (crowded[static_cast<size_t>(n)]) {
            // Then it hides as little of them as a place on top of them in
            // the work area can, give or take a tenth: the program guesses how far a
            // manager writes a title (centred or not), where these parts
            // end the title bar at the menus' end.
            const ShellBox f = frame_of(plot_shell(n));
            const auto [least, at] = least_hidden(f, earlier);
            EXPECT_LE(hidden_by(f, below), least + least / 10)
                << "window " << n << where(f) << " hides " << hidden_by(f, below)
                << " square pixels of the earlier windows' titles and menu titles, at" << where(at) << " it hides "
                << least;
        }
        // Inside the work area, but for the one the user put elsewhere.
        const ShellBox now = frame_of(plot_shell(n));
        EXPECT_TRUE(n == moved || (now.x >= a.x && now.y >= a.y && now.x + now.width <= a.x + a.width &&
                                   now.y + now.height <= a.y + a.height))
            << where(now);
        for (int k = 1; k < n; ++k)
            for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
                for (int above = 1; above <= n; ++above)
                    if (above != k && !crowded[static_cast<size_t>(above)] &&
                        stack_place(plot_shell(above)) > stack_place(plot_shell(k))) {
                        EXPECT_FALSE(overlaps(part, frame_of(plot_shell(above))))
                            << "window " << k << where(frame_of(plot_shell(k))) << ": its " << name << where(part)
                            << " under window " << above << where(frame_of(plot_shell(above)));
                    }
    }
}

// Settings > Axis setting opened from window 1 and left open, then Misc >
// New window: window 1's title and menu titles lie under no dialog (the
// dialog stands above window 1 wherever window 1 goes), and the new
// window's under no window.
TEST_P(SixPlotWindows, ASecondWindowLeavesTheFirstsTitlesClearOfADialogShown)
{
    ASSERT_NO_FATAL_FAILURE(open_under(managed_));
    {
        const ArdDialogInUse in_use(area1());
        Plot_axesettingX(area1());
    }
    Widget axis = dialog_shell(ARD_DLG_AXIS);
    ASSERT_TRUE(pump_until([axis] { return axis && viewable(axis); }));
    ASSERT_TRUE(settle_under_manager());
    {
        const ArdDialogInUse in_use(area1());
        Plot_newwindow();
    }
    ASSERT_TRUE(pump_until([] { return plot_shell(2) && viewable(plot_shell(2)); }));
    ASSERT_TRUE(settle_under_manager());
    for (int k = 1; k <= 2; ++k)
        for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
            for (Widget above : shown_shells())
                if (above != plot_shell(k) && stack_place(above) > stack_place(plot_shell(k))) {
                    EXPECT_FALSE(overlaps(part, frame_of(above)))
                        << "window " << k << where(frame_of(plot_shell(k))) << ": its " << name << where(part)
                        << " under " << XtName(above) << where(frame_of(above));
                }
}

// ---- Every way the program starts; windows closed and new ones opened ----------

// How the program started: without arguments (window 1 with the read
// dialog, which the user closes), with -show and a command file (window 1
// shows its result, no read dialog), or reopening the last project
// (window 1 with the read dialog, left open).
enum class Start { NoArguments, ShowCommandFile, ProjectReopened };
const char *start_name(Start s)
{
    switch (s) {
    case Start::NoArguments: return "NoArguments";
    case Start::ShowCommandFile: return "Show";
    case Start::ProjectReopened: return "Project";
    }
    return "";
}

// Where a frame draws its title's text: from the start of its name to the
// end of its number, as an offset from the frame's left edge and a width.
// All plot windows' frames are alike, and their titles differ only by the
// number.
struct TitleText {
    int dx = 0, width = 0;
};

std::vector<unsigned long> pixels_of(const ShellBox &b)
{
    std::vector<unsigned long> out;
    XImage *image = XGetImage(display, DefaultRootWindow(display), b.x, b.y, static_cast<unsigned>(b.width),
                              static_cast<unsigned>(b.height), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            out.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return out;
}

// The first and last columns of `strip` (a shell's title bar, on the
// root window, showing `with`) that change while the shell's title is
// `other`; the title is put back. False when nothing changes, or the title
// bar does not come back as it was.
bool changed_columns(Widget shell, const ShellBox &strip, const std::vector<unsigned long> &with,
                     const std::string &other, int *left, int *right)
{
    char *title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    const std::string saved = title ? title : "";
    // The manager draws the title bar anew once it has the new name:
    // after a round trip through it, or a few.
    auto until = [&](const std::function<bool(const std::vector<unsigned long> &)> &done) {
        std::vector<unsigned long> now;
        for (int round = 0; round < 20; ++round) {
            if (!window_manager_round_trip(display))
                break;
            settle();
            if (done(now = pixels_of(strip)))
                break;
        }
        return now;
    };
    XtVaSetValues(shell, XmNtitle, other.c_str(), nullptr);
    const std::vector<unsigned long> changed = until([&](const auto &p) { return p != with; });
    XtVaSetValues(shell, XmNtitle, saved.c_str(), nullptr);
    if (until([&](const auto &p) { return p == with; }) != with || changed.size() != with.size())
        return false;
    *left = strip.width;
    *right = -1;
    for (size_t i = 0; i < with.size(); ++i)
        if (with[i] != changed[i]) {
            const int x = static_cast<int>(i % static_cast<size_t>(strip.width));
            *left = std::min(*left, x);
            *right = std::max(*right, x);
        }
    return *right >= *left;
}

// The title text of a plot window's frame, measured while nothing covers
// its title bar (the window just opened, on top): its number is where the
// title bar changes when the number becomes another digit (digits are of
// one width); its name starts where it first changes when the first letter
// becomes another (a manager that centres the title moves all of it, one
// that draws a pattern after the title moves that). False when the title
// bar shows no such text.
bool measure_title_text(Widget shell, TitleText *text)
{
    const ShellBox frame = frame_of(shell), own = on_root(shell);
    const ShellBox strip{frame.x, frame.y, frame.width, own.y - frame.y};
    char *title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    const std::string saved = title ? title : "";
    if (strip.height <= 0 || saved.size() < 2 || !std::isdigit(static_cast<unsigned char>(saved.back())))
        return false;
    const std::vector<unsigned long> with = pixels_of(strip);
    std::string digit = saved, letter = saved;
    digit.back() = digit.back() == '8' ? '3' : '8';
    letter.front() = letter.front() == 'B' ? 'A' : 'B';
    int name_left = 0, name_right = 0, number_left = 0, number_right = 0;
    if (!changed_columns(shell, strip, with, digit, &number_left, &number_right) ||
        !changed_columns(shell, strip, with, letter, &name_left, &name_right) || name_left > number_right)
        return false;
    *text = {name_left, number_right - name_left + 1};
    return true;
}

using StartOnScreen = std::tuple<WindowManager, const char *, Start>;

// Plot windows opened one after another from a start of the program.
class StartedPlotWindows : public EveryDialog {
protected:
    void start(const ManagedScreen &managed, Start how);
    // Misc > New window from the newest window shown; the new window's
    // number.
    int open_new();
    void close(int n);
    // Every shown plot window's title (its text, name and number, and the
    // title bar up to the end of the menu titles) and usable menu titles
    // lie under no frame of the program stacked above its own (but those
    // `excused` lets be).
    void expect_titles_in_view(const std::string &when, const std::function<bool(Widget)> &excused = {});
    // The same, excusing a dialog above them that has no place in the work
    // area clear of them all.
    void expect_titles_in_view_but_crowded(const std::string &when);
    // Those parts of every shown plot window.
    std::vector<std::pair<std::string, ShellBox>> titles_of(int k);
    void TearDown() override
    {
        // The project the start found is the user directory's, gone with it.
        for (auto &p : BASE.window_project)
            p[0] = 0;
        MainProjName[0] = 0;
        EveryDialog::TearDown();
    }
    TitleText text_{};
    bool measured_ = false;
    std::vector<int> opened_;   // shown plot windows, oldest first
};

class PlotWindowsFromEachStart : public StartedPlotWindows, public ::testing::WithParamInterface<StartOnScreen> {
protected:
    const ManagedScreen &managed_ =
        shared_managed_screen(std::string(std::get<1>(GetParam())) + "x24", std::get<0>(GetParam()));
    void start() { StartedPlotWindows::start(managed_, std::get<2>(GetParam())); }
};

void StartedPlotWindows::start(const ManagedScreen &managed, Start how)
{
    if (managed.name().empty())
        ARDENO_MISSING("a screen under " << window_manager_name(managed.manager()) << " (" << managed.fault()
                                          << ")");
    switch (how) {
    case Start::NoArguments:
        ASSERT_NO_FATAL_FAILURE(open_under(managed));
        break;
    case Start::ShowCommandFile: {
        // A -show run opens window 1 for the command file's result: no read
        // dialog opens with it.
        struct Shown {
            Shown() { SHOW = 1; }
            ~Shown() { SHOW = 0; }
        } shown;
        ASSERT_NO_FATAL_FAILURE(open_on(managed.name()));
        scattered_points();
        SHOW = 0;
        xplot_redrawindow(1);
        ASSERT_TRUE(settle_under_manager());
        ASSERT_FALSE(W_plotstate[ARD_DLG_READ].shown);
        break;
    }
    case Start::ProjectReopened: {
        ASSERT_TRUE(open_toolkit(managed.name())) << managed.name();
        Ard_install_shell_hooks();
        Plot_load_fonts();
        init_stack_test_colors();
        // The last project found in the user's directory opens its window.
        const std::string dir = std::string(dirHome) + "/.Ardeno";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir + "/lab").c_str(), 0755), 0);
        write_file(dir + "/.MyLastProject", "lab\n");
        ASSERT_EQ(Ard_enter_user_directory(), 1);
        Ard_variant_project_found();
        ASSERT_TRUE(mainplotwindow[1].top && mainplotwindow[1].created);
        Ard_set_current_window(1);
        scattered_points();
        xplot_redrawindow(1);
        ASSERT_TRUE(settle_under_manager());
        ASSERT_TRUE(W_plotstate[ARD_DLG_READ].shown);
        break;
    }
    }
    opened_ = {1};
    measured_ = measure_title_text(plot_shell(1), &text_);
    EXPECT_TRUE(measured_) << "no title text found in window 1's title bar";
}

int StartedPlotWindows::open_new()
{
    const int from = opened_.back();
    {
        const ArdDialogInUse in_use(mainplotwindow[from].drawing_area);
        Plot_newwindow();
    }
    int n = 0;
    for (int k = 1; k < ARD_MAXWIN && n == 0; ++k)
        if (plot_shell(k) && std::find(opened_.begin(), opened_.end(), k) == opened_.end())
            n = k;
    EXPECT_NE(n, 0) << "no new window";
    if (n == 0)
        return 0;
    EXPECT_TRUE(pump_until([n] { return viewable(plot_shell(n)); }));
    EXPECT_TRUE(settle_under_manager());
    opened_.push_back(n);
    return n;
}

void StartedPlotWindows::close(int n)
{
    Plot_close(mainplotwindow[n].drawing_area);
    std::erase(opened_, n);
    EXPECT_TRUE(pump_until([n] { return plot_shell(n) == nullptr; }));
    EXPECT_TRUE(settle_under_manager());
}

std::vector<std::pair<std::string, ShellBox>> StartedPlotWindows::titles_of(int k)
{
    std::vector<std::pair<std::string, ShellBox>> parts = readable_parts(mainplotwindow[k].top);
    if (measured_) {
        const ShellBox f = frame_of(plot_shell(k)), own = on_root(plot_shell(k));
        parts.push_back({"title text", {f.x + text_.dx, f.y, text_.width, own.y - f.y}});
    }
    return parts;
}

void StartedPlotWindows::expect_titles_in_view(const std::string &when, const std::function<bool(Widget)> &excused)
{
    SCOPED_TRACE(when);
    const ScreenArea a = announced_work_area(display);
    const int newest = opened_.back();
    const ShellBox now = frame_of(plot_shell(newest));
    EXPECT_TRUE(now.x >= a.x && now.y >= a.y && now.x + now.width <= a.x + a.width &&
                now.y + now.height <= a.y + a.height)
        << "window " << newest << where(now) << " leaves the work area";
    const std::vector<Widget> shown = shown_shells();
    for (int k : opened_) {
        Widget shell = plot_shell(k);
        for (const auto &[name, part] : titles_of(k))
            for (Widget above : shown)
                if (above != shell && stack_place(above) > stack_place(shell) && !(excused && excused(above))) {
                    EXPECT_FALSE(overlaps(part, frame_of(above)))
                        << "window " << k << where(frame_of(shell)) << ": its " << name << where(part) << " under "
                        << XtName(above) << " " << path_of(above) << where(frame_of(above));
                }
    }
}

// From each start, window 1 then Misc > New window five times, each from
// the newest: after each, every window's title (where the manager writes
// its name and number) and its menu titles lie under no frame above it.
// Then window 4 closed and a new window opened, then windows 2 and 3
// closed and two new ones opened: the new windows take the places left
// free, and every title stays in view.
TEST_P(PlotWindowsFromEachStart, EveryWindowKeepsItsTitleAndMenuTitlesInView)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(expect_titles_in_view("window 1 alone"));
    for (int n = 2; n <= 6; ++n) {
        ASSERT_NE(open_new(), 0);
        ASSERT_NO_FATAL_FAILURE(expect_titles_in_view("window " + std::to_string(n) + " opened"));
    }
    std::vector<ShellBox> layout;
    for (int n = 1; n <= 6; ++n)
        layout.push_back(frame_of(plot_shell(n)));
    close(4);
    const int fourth = open_new();
    ASSERT_NE(fourth, 0);
    expect_titles_in_view("window 4 closed, window " + std::to_string(fourth) + " opened");
    EXPECT_TRUE(same(frame_of(plot_shell(fourth)), layout[3]))
        << "window " << fourth << where(frame_of(plot_shell(fourth))) << ", window 4 was at" << where(layout[3]);
    close(2);
    close(3);
    for (int i = 0; i < 2; ++i) {
        const int n = open_new();
        ASSERT_NE(n, 0);
        expect_titles_in_view("windows 2 and 3 closed, window " + std::to_string(n) + " opened");
        EXPECT_TRUE(same(frame_of(plot_shell(n)), layout[static_cast<size_t>(1 + i)]))
            << "window " << n << where(frame_of(plot_shell(n))) << ", window " << 2 + i << " was at"
            << where(layout[static_cast<size_t>(1 + i)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlotWindowsFromEachStart,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("1024x768", "1280x1024"),
                                            ::testing::Values(Start::NoArguments, Start::ShowCommandFile,
                                                              Start::ProjectReopened)),
                         [](const ::testing::TestParamInfo<StartOnScreen> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param) + "_" + start_name(std::get<2>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Screens, SixPlotWindows,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("1024x768", "1280x1024")),
                         [](const ::testing::TestParamInfo<ManagerAndScreen> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param);
                         });

// ---- With a dialog open --------------------------------------------------------

// The push buttons shown in a shell, each with its label, on the root
// window.
std::vector<std::pair<std::string, ShellBox>> buttons_of(Widget shell)
{
    std::vector<std::pair<std::string, ShellBox>> buttons;
    std::vector<Widget> todo{shell};
    while (!todo.empty()) {
        Widget w = todo.back();
        todo.pop_back();
        if (w != shell && (!XtIsManaged(w) || !viewable(w)))
            continue;
        if (XmIsPushButton(w) || XmIsPushButtonGadget(w))
            buttons.push_back({label_of(w), root_box(w)});
        for (Widget child : children_of(w))
            if (XtIsRectObj(child))
                todo.push_back(child);
    }
    return buttons;
}

// A dialog opened from window 1 and left open, and the way a user opens
// it.
struct OpenDialog {
    const char *name;
    int index;
    void (*open)();
};
const OpenDialog kOpenDialogs[] = {
    {"axis", ARD_DLG_AXIS, [] { Plot_axesettingX(area1()); }},
    {"legend", ARD_DLG_LEGEND, [] { Plot_crealegend(area1()); }},
    {"read", ARD_DLG_READ, [] { Plot_Externaccess(area1()); }},
    {"statistics", ARD_DLG_STATS, [] { Plot_statistical(); }},
};

const OpenDialog *open_dialog_named(const char *dialog)
{
    const auto d = std::find_if(std::begin(kOpenDialogs), std::end(kOpenDialogs),
                                [&](const OpenDialog &o) { return std::string_view(o.name) == dialog; });
    return d == std::end(kOpenDialogs) ? nullptr : d;
}

// Dialog d opened from window 1, as the user opens it, shown and framed.
void open_from_window1(const OpenDialog &d)
{
    {
        const ArdDialogInUse in_use(area1());
        d.open();
    }
    Widget shell = dialog_shell(d.index);
    ASSERT_TRUE(pump_until([shell] { return shell && viewable(shell); }));
    ASSERT_TRUE(settle_under_manager());
    ASSERT_FALSE(buttons_of(shell).empty()) << "no button found in the " << d.name << " dialog";
}

// Every button of dialog d lies under no frame of the program stacked
// above the dialog's.
void expect_buttons_in_view(const OpenDialog &d)
{
    Widget shell = dialog_shell(d.index);
    ASSERT_TRUE(viewable(shell)) << "the " << d.name << " dialog went";
    for (const auto &[label, button] : buttons_of(shell))
        for (Widget above : shown_shells())
            if (above != shell && stack_place(above) > stack_place(shell)) {
                EXPECT_FALSE(overlaps(button, frame_of(above)))
                    << "the " << d.name << " dialog" << where(frame_of(shell)) << ": its button \"" << label << "\""
                    << where(button) << " under " << XtName(above) << where(frame_of(above));
            }
}

class ADialogOpen : public StartedPlotWindows, public ::testing::WithParamInterface<ManagerAndScreen> {
protected:
    SharedScreen shared_{std::get<1>(GetParam()), std::get<0>(GetParam())};
    const ManagedScreen &managed_ =
        shared_managed_screen(std::string(std::get<1>(GetParam())) + "x24", std::get<0>(GetParam()));
    // From start `how`, dialog `dialog` opened from window 1, then Misc >
    // New window five times, each from the newest: after each, every plot
    // window's title and menu titles lie under no frame stacked above their
    // own (under a dialog only where the work area has no place for it
    // clear of them), and every button of the dialog under none.
    void run(Start how, const char *dialog);
};

void StartedPlotWindows::expect_titles_in_view_but_crowded(const std::string &when)
{
    // A dialog above them may hide plot windows' titles only where the
    // work area has no place for it clear of them all.
    std::vector<ShellBox> titles;
    for (int k : opened_)
        for (const auto &[name, part] : titles_of(k))
            titles.push_back(part);
    std::vector<Widget> crowded;
    for (Widget s : shown_shells())
        if (std::none_of(opened_.begin(), opened_.end(), [s](int k) { return plot_shell(k) == s; }) &&
            !room_among(frame_of(s), titles))
            crowded.push_back(s);
    expect_titles_in_view(
        when, [&](Widget above) { return std::find(crowded.begin(), crowded.end(), above) != crowded.end(); });
}

void ADialogOpen::run(Start how, const char *dialog)
{
    const OpenDialog *d = open_dialog_named(dialog);
    ASSERT_NE(d, nullptr) << dialog;
    ASSERT_NO_FATAL_FAILURE(start(managed_, how));
    ASSERT_NO_FATAL_FAILURE(open_from_window1(*d));
    for (int n = 2; n <= 6; ++n) {
        ASSERT_NE(open_new(), 0);
        const std::string when = std::string("the ") + dialog + " dialog open, window " + std::to_string(n) + " opened";
        ASSERT_NO_FATAL_FAILURE(expect_titles_in_view_but_crowded(when));
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(expect_buttons_in_view(*d));
    }
}

#define ARDENO_WITH_DIALOG_OPEN(start, dialog, name) \
    TEST_P(ADialogOpen, name) { run(Start::start, dialog); }
ARDENO_WITH_DIALOG_OPEN(NoArguments, "axis", AxisFromABareStart)
ARDENO_WITH_DIALOG_OPEN(ShowCommandFile, "axis", AxisFromAShowStart)
ARDENO_WITH_DIALOG_OPEN(ProjectReopened, "axis", AxisWithAProjectReopened)
ARDENO_WITH_DIALOG_OPEN(NoArguments, "legend", LegendFromABareStart)
ARDENO_WITH_DIALOG_OPEN(ShowCommandFile, "legend", LegendFromAShowStart)
ARDENO_WITH_DIALOG_OPEN(ProjectReopened, "legend", LegendWithAProjectReopened)
ARDENO_WITH_DIALOG_OPEN(NoArguments, "read", ReadFromABareStart)
ARDENO_WITH_DIALOG_OPEN(ShowCommandFile, "read", ReadFromAShowStart)
ARDENO_WITH_DIALOG_OPEN(ProjectReopened, "read", ReadWithAProjectReopened)
ARDENO_WITH_DIALOG_OPEN(NoArguments, "statistics", StatisticsFromABareStart)
ARDENO_WITH_DIALOG_OPEN(ShowCommandFile, "statistics", StatisticsFromAShowStart)
ARDENO_WITH_DIALOG_OPEN(ProjectReopened, "statistics", StatisticsWithAProjectReopened)
#undef ARDENO_WITH_DIALOG_OPEN

ARDENO_ON_SHARED_SCREENS(ADialogOpen, ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                                         ::testing::Values("1024x768", "1280x1024")));

// The manager held once it has shown a new plot window in its frame, before
// it goes on (openbox shows a new frame at the bottom of the stack and
// raises it only after that), while the program answers all it has: the
// order of a loaded machine, made by the hold, not by a clock.
class HeldAtANewWindowsMap : public StartedPlotWindows,
                             public ::testing::WithParamInterface<std::tuple<WindowManager, const char *>> {
protected:
    ManagedScreen screen_{"1024x768x24", std::get<0>(GetParam()), false};
};

// A dialog opened from window 1, window 2 opened, then window 3 with the
// manager held so: once let go and settled, no frame stacked above the
// dialog covers any of its buttons, and every plot window's title and
// menu titles stay in view.
TEST_P(HeldAtANewWindowsMap, TheDialogInUseKeepsItsButtonsInView)
{
    const OpenDialog *d = open_dialog_named(std::get<1>(GetParam()));
    ASSERT_NE(d, nullptr);
    if (screen_.name().empty())
        ARDENO_MISSING("a 1024x768 Xvfb (" << screen_.fault() << ")");
    screen_.hold_at_map_of("Ardeno_plot_window 3");
    ASSERT_TRUE(screen_.start_manager()) << screen_.fault();
    ASSERT_NO_FATAL_FAILURE(start(screen_, Start::NoArguments));
    ASSERT_NO_FATAL_FAILURE(open_from_window1(*d));
    ASSERT_EQ(open_new(), 2);
    {
        const ArdDialogInUse in_use(mainplotwindow[2].drawing_area);
        Plot_newwindow();
    }
    ASSERT_TRUE(pump_until([] { return plot_shell(3) && viewable(plot_shell(3)); }));
    ASSERT_TRUE(screen_.held()) << screen_.fault();
    // The program answers every event it has while the manager is held.
    do
        settle();
    while (XPending(display) > 0);
    ASSERT_TRUE(screen_.let_go()) << screen_.fault();
    ASSERT_TRUE(settle_under_manager());
    opened_.push_back(3);
    const std::string when = std::string("the ") + d->name + " dialog open, window 3 opened, the manager held";
    expect_titles_in_view_but_crowded(when);
    SCOPED_TRACE(when);
    expect_buttons_in_view(*d);
}

INSTANTIATE_TEST_SUITE_P(Managers, HeldAtANewWindowsMap,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("axis", "legend", "read", "statistics")),
                         [](const ::testing::TestParamInfo<std::tuple<WindowManager, const char *>> &info) {
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace six_windows
