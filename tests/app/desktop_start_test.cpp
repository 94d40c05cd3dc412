// The program on a desktop whose manager starts with it, after it, or
// keeps a panel: every shown window ends mapped in a frame, a frame put
// around a window already shown is moved onto the screen, and frames stand
// inside the work area the manager announces. The rule itself as a table;
// a stand-in manager of the tests' own for the orders and timings a real
// one shows only now and then; fluxbox and icewm, whose panels leave a work
// area smaller than the screen; and the real managers started after the
// program's windows are shown and in the same instant as the program.
#include "every_dialog.h"
#include "shared_screen.h"

#include "support/foreign_windows.h"
#include "support/stand_in_manager.h"

#include <X11/Xatom.h>

#include <chrono>
#include <optional>
#include <thread>
#include <tuple>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char **environ;

using namespace ardeno_test;

namespace desktop_start {

// ---- The rule -----------------------------------------------------------------

TEST(WorkArea, TheAnnouncedAreaOfTheCurrentDesktopWithinTheScreen)
{
    struct Case {
        const char *what;
        std::vector<long> values;
        long desktop;
        ShellBox expected;
    };
    const Case cases[] = {
        {"none announced: the screen", {}, 0, {0, 0, 1024, 768}},
        {"a panel at the bottom", {0, 0, 1024, 748}, 0, {0, 0, 1024, 748}},
        {"panels on every side", {40, 30, 944, 698}, 0, {40, 30, 944, 698}},
        {"the current desktop's of several", {0, 0, 1024, 768, 0, 25, 1024, 743}, 1, {0, 25, 1024, 743}},
        {"a desktop beyond those announced: the first's", {0, 0, 1024, 748}, 3, {0, 0, 1024, 748}},
        {"too few values: the screen", {0, 0, 1024}, 0, {0, 0, 1024, 768}},
        {"no width: the screen", {0, 0, 0, 748}, 0, {0, 0, 1024, 768}},
        {"off the screen: the screen", {2000, 0, 100, 100}, 0, {0, 0, 1024, 768}},
        {"larger than the screen: cut to it", {-10, -10, 2000, 2000}, 0, {0, 0, 1024, 768}},
        {"reaching past the right edge: cut", {100, 0, 1000, 768}, 0, {100, 0, 924, 768}},
    };
    for (const Case &c : cases) {
        const ShellBox got = Ard_work_area(c.values, c.desktop, 1024, 768);
        EXPECT_TRUE(same(got, c.expected)) << c.what << where(got);
    }
}

TEST(WorkArea, FramesArePlacedInsideIt)
{
    struct Case {
        const char *what;
        ShellBox box;
        ShellBox area;
        std::vector<ShellBox> beside;
        ShellBox expected;
    };
    // A panel at the bottom; panels on every side.
    const ShellBox bottom{0, 0, 1024, 748}, around{40, 30, 944, 698};
    const Case cases[] = {
        {"inside: kept", {10, 20, 300, 200}, bottom, {}, {10, 20, 300, 200}},
        {"over the bottom panel: moved up", {0, 128, 900, 640}, bottom, {}, {0, 108, 900, 640}},
        {"left of the area: moved right", {0, 100, 300, 200}, around, {}, {40, 100, 300, 200}},
        {"above the area: moved down", {100, 0, 300, 200}, around, {}, {100, 30, 300, 200}},
        {"past the right of the area", {900, 100, 300, 200}, around, {}, {684, 100, 300, 200}},
        {"taller than the area: cut to it", {0, 0, 900, 765}, around, {}, {40, 30, 900, 698}},
        {"over the dialog in use: beside it, inside", {100, 100, 300, 200}, around, {{40, 30, 500, 400}},
         {540, 100, 300, 200}},
    };
    for (const Case &c : cases) {
        const GroupPlace got = Ard_group_place_in(c.box, c.area, c.beside, {});
        EXPECT_TRUE(same(got.box, c.expected)) << c.what << where(got.box);
        const ShellBox onto = Ard_onto_area(c.box, c.area);
        EXPECT_TRUE(onto.x >= c.area.x && onto.y >= c.area.y && onto.x + onto.width <= c.area.x + c.area.width &&
                    onto.y + onto.height <= c.area.y + c.area.height)
            << c.what << where(onto);
    }
    // Windows opened by one action make room for one another inside it.
    const GroupPlace two =
        Ard_group_place_in({40, 30, 500, 600}, around, {}, std::vector<ShellBox>{{40, 30, 500, 600}});
    ASSERT_EQ(two.moved.size(), 1u);
    for (const ShellBox &b : {two.box, two.moved[0]})
        EXPECT_TRUE(b.x >= 40 && b.y >= 30 && b.x + b.width <= 984 && b.y + b.height <= 728) << where(b);
}

// ---- In the program -------------------------------------------------------------

// An Xvfb of the test's own, stopped when the object goes.
struct OwnScreen {
    XvfbProcess x = launch_xvfb("1024x768x24");
    ~OwnScreen() { stop_xvfb(x.pid, x.name); }
};

bool inside(const ShellBox &b, const ShellBox &area)
{
    return b.x >= area.x && b.y >= area.y && b.x + b.width <= area.x + area.width &&
           b.y + b.height <= area.y + area.height;
}

// A shell shown as a manager shows it: mapped, in a frame, Normal.
bool in_frame(Widget shell)
{
    return shell && viewable(shell) && top_window_of(shell) != XtWindow(shell) &&
           wm_state(display, XtWindow(shell)) == NormalState;
}

// The work area the manager of d's screen announces, as a box.
ShellBox announced_work_area(Display *d)
{
    const ScreenArea a = ardeno_test::announced_work_area(d);
    return {a.x, a.y, a.width, a.height};
}

// The dialogs whose bottom rows a panel at the bottom hid, and the read
// dialog that opens with the plot window.
const char *const kUnderAPanel[] = {"read",   "statistics",   "help",     "save & restore",  "axis",
                                    "recovery", "formula list", "page setting", "page annotation"};

class DesktopStart : public EveryDialog {
protected:
    Widget plot_shell() const { return XtParent(mainplotwindow[1].top); }
    // As the program starts: the read dialog with window 1, whose title
    // bar and menu bar stay in view above it.
    void open_read_at_start() const
    {
        Plot_Externaccess(area1());
        Ard_keep_bars_clear(plot_shell(), dialog_shell(ARD_DLG_READ));
    }

    // The plot window and the read dialog shown on the bare screen of
    // display `name`. Unframed, one of them reaches so low that a frame of
    // the stand-in's extents put where it stands would pass the bottom
    // edge of the 1024x768 screen.
    void show_reaching_low(const std::string &name, const StandInOptions &options)
    {
        ASSERT_NO_FATAL_FAILURE(open_on(name));
        Plot_Externaccess(area1());
        Widget read = dialog_shell(ARD_DLG_READ);
        ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()) && viewable(read); }));
        const ShellBox r = on_root(read), q = on_root(plot_shell());
        ASSERT_GT(std::max(r.y + r.height, q.y + q.height) + options.top + options.bottom, 768)
            << "read dialog" << where(r) << ", plot window" << where(q);
    }
    // Window 1 showing scattered points, the frames at rest.
    static void show_points()
    {
        scattered_points();
        xplot_redrawindow(1);
        ASSERT_TRUE(settle_under_manager());
    }
    // Plot window 1 moved into the screen's far corner, out of the way:
    // its frame is the last one the program sees.
    void move_plot_window_aside()
    {
        XMoveWindow(display, XtWindow(plot_shell()), 1000, 740);
        ASSERT_TRUE(settle_under_manager());
        ASSERT_EQ(frame_of(plot_shell()).x, 1000);
    }
    // The formula dialog opened from window 1, it and its list framed.
    static void open_formula()
    {
        {
            const ArdDialogInUse in_use(area1());
            Plot_formula(area1());
        }
        ASSERT_TRUE(settle_under_manager());
        ASSERT_TRUE(in_frame(dialog_shell(ARD_DLG_FORMULA)) && in_frame(dialog_shell(ARD_DLG_FORMULA_LIST)));
    }
    // The formula list's frame clear of the formula dialog's.
    static void expect_list_clear_of_formula()
    {
        const ShellBox f = frame_of(dialog_shell(ARD_DLG_FORMULA)), l = frame_of(dialog_shell(ARD_DLG_FORMULA_LIST));
        EXPECT_FALSE(f.x < l.x + l.width && l.x < f.x + f.width && f.y < l.y + l.height && l.y < f.y + f.height)
            << "the list" << where(l) << " over the formula dialog" << where(f);
    }

    // Plot window 1 with the read dialog, as the program starts, then each
    // dialog of kUnderAPanel opened from the menu: every frame shown
    // wholly inside `area`.
    void expect_inside_work_area(const ShellBox &area)
    {
        ASSERT_NO_FATAL_FAILURE(show_points());
        for (const char *name : kUnderAPanel) {
            const Opening *o = std::find_if(std::begin(kOpenings), std::end(kOpenings),
                                            [&](const Opening &k) { return std::string(k.name) == name; });
            ASSERT_NE(o, std::end(kOpenings)) << name;
            {
                const ArdDialogInUse in_use(area1());
                o->open();
            }
            ASSERT_TRUE(settle_under_manager()) << name;
            EXPECT_TRUE(viewable(dialog_shell(o->index))) << name << " did not open";
            for (Widget s : shown_shells())
                if (!inside(frame_of(s), area) && std::find(out.begin(), out.end(), s) == out.end()) {
                    out.push_back(s);
                    ADD_FAILURE() << "after " << name << ": " << XtName(s) << where(frame_of(s)) << " out of"
                                  << where(area);
                }
        }
    }

private:
    std::vector<Widget> out;   // the shells found out of the work area
};

// A manager that loses the first map request of each window (one still
// starting): the plot window and the read dialog are shown all the same.
TEST_F(DesktopStart, ShellsWhoseFirstMapRequestIsLostAreShown)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    options.swallow_first_map = true;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    Plot_Externaccess(area1());
    Widget read = dialog_shell(ARD_DLG_READ);
    EXPECT_TRUE(pump_until([&] { return in_frame(plot_shell()) && in_frame(read); }, 30000))
        << "plot window " << (viewable(plot_shell()) ? "mapped" : "unmapped") << ", read dialog "
        << (viewable(read) ? "mapped" : "unmapped");
}

// A manager started after plot window 1 was shown at the screen's right
// edge puts it in a frame at the screen's corner and maps it there, and
// only after the program has seen that moves the frame to the window,
// past the edge, and shows it (openbox's order). That move is the
// manager's framing, not the user's: the frame is brought inside, and the
// second window moves window 1 to the left edge to make room, as after
// any start under a manager.
TEST_F(DesktopStart, AFrameMovedFromTheCornerBeforeItIsShownIsNoUserMove)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()); }));
    const ShellBox shown = on_root(plot_shell());
    XMoveWindow(display, XtWindow(plot_shell()), 1024 - shown.width - 2, shown.y);
    ASSERT_TRUE(pump_until([&] { return on_root(plot_shell()).x == 1024 - shown.width - 2; }));
    StandInOptions options;
    options.corner_first = true;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    // The program answers the frame at the corner before it moves.
    ASSERT_TRUE(window_manager_round_trip(display));
    settle();
    place_stand_in_frames(display);
    const ShellBox screen_box{0, 0, 1024, 768};
    pump_until([&] { return in_frame(plot_shell()) && inside(frame_of(plot_shell()), screen_box); });
    ASSERT_TRUE(settle_under_manager());
    EXPECT_TRUE(inside(frame_of(plot_shell()), screen_box)) << "plot window 1" << where(frame_of(plot_shell()));
    {
        const ArdDialogInUse in_use(mainplotwindow[1].drawing_area);
        Plot_newwindow();
    }
    Widget second = mainplotwindow[2].top ? XtParent(mainplotwindow[2].top) : nullptr;
    ASSERT_TRUE(pump_until([&] { return in_frame(second); }));
    ASSERT_TRUE(settle_under_manager());
    EXPECT_EQ(frame_of(plot_shell()).x, 0) << "plot window 1" << where(frame_of(plot_shell())) << ", window 2"
                                           << where(frame_of(second));
}

// A manager started after the program's windows were shown frames them
// where they stand; they are moved so that their frames are on the screen.
TEST_F(DesktopStart, AManagerStartedLaterFramesTheWindowsOnTheScreen)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    const StandInOptions options;
    ASSERT_NO_FATAL_FAILURE(show_reaching_low(own.x.name, options));
    Widget read = dialog_shell(ARD_DLG_READ);
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    const ShellBox screen_box{0, 0, 1024, 768};
    EXPECT_TRUE(pump_until(
        [&] {
            return in_frame(plot_shell()) && in_frame(read) && inside(frame_of(plot_shell()), screen_box) &&
                   inside(frame_of(read), screen_box);
        },
        20000))
        << "plot window" << where(frame_of(plot_shell())) << ", read dialog" << where(frame_of(read));
}

// A manager slower than the program, as on a loaded machine: it makes each
// move only once the program has handled every event of the one before
// (the frame's own notice and the one sent to the window), and puts the
// frame a border up and left of the place asked for (twm). The frames put
// where the windows stand, past the screen's bottom, end on the screen.
TEST_F(DesktopStart, FramesEndOnTheScreenUnderAManagerSlowerThanTheProgram)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    options.slip = 2;
    options.hold_moves = true;
    ASSERT_NO_FATAL_FAILURE(show_reaching_low(own.x.name, options));
    Widget read = dialog_shell(ARD_DLG_READ);
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_TRUE(pump_until([&] { return in_frame(plot_shell()) && in_frame(read); }));
    // One move at a time, each once the program has handled the events of
    // the one before and the manager has received all it asked since.
    StandInMoves moves;
    for (int turn = 0; turn < 20; ++turn) {
        settle();
        ASSERT_TRUE(window_manager_round_trip(display));
        moves = stand_in_moves(display);
        if (moves.made == moves.asked)
            break;
        release_stand_in_moves(display, moves.made + 1);
        ASSERT_TRUE(pump_until([&] { return stand_in_moves(display).made > moves.made; }));
    }
    EXPECT_EQ(moves.made, moves.asked) << "the program still asks for moves";
    const ShellBox screen_box{0, 0, 1024, 768};
    EXPECT_TRUE(inside(frame_of(plot_shell()), screen_box) && inside(frame_of(read), screen_box))
        << "plot window" << where(frame_of(plot_shell())) << ", read dialog" << where(frame_of(read));
}

// A manager that announces its work area in steps while it is behind the
// program (fluxbox as it starts): the frame past the first area's right
// edge is asked in, then asked further in for the second area, and only
// then does the manager make the first move. The frame seen there answers
// the move asked before the last, not the last one: it is no slip of the
// manager's to correct (a third move asked from it took the frame 2 px
// past the place, and, made once the frame stood inside, was taken for
// the user's). The frame ends at the second area's right edge.
TEST_F(DesktopStart, AFrameMovedByAnEarlierRequestIsNoSlipOfTheLast)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    options.area_width = 1024;
    options.area_height = 768;
    options.hold_moves = true;
    options.answers_after_moves = true;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    ASSERT_TRUE(pump_until([&] { return in_frame(plot_shell()); }));
    // Every move asked made, and no more asked once the program has
    // handled them (the manager answers nothing while a move is held).
    auto make_all = [&] {
        for (int turn = 0; turn < 20; ++turn) {
            settle();
            const StandInMoves moves = stand_in_moves(display);
            if (moves.made == moves.asked) {
                if (!window_manager_round_trip(display))
                    return false;
                settle();
                if (stand_in_moves(display).asked == moves.asked)
                    return true;
                continue;
            }
            release_stand_in_moves(display, moves.asked);
            if (!pump_until([&] { return stand_in_moves(display).made >= moves.asked; }))
                return false;
        }
        return false;
    };
    ASSERT_TRUE(make_all());
    const ShellBox start = frame_of(plot_shell());
    const long base = stand_in_moves(display).asked;
    auto announce = [&](int width) {
        const long area[4] = {0, 0, width, 768};
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(area), 4);
    };
    const int right = start.x + start.width;
    announce(right - 4);
    ASSERT_TRUE(pump_until([&] { return stand_in_moves(display).asked == base + 1; }));
    announce(right - 6);
    ASSERT_TRUE(pump_until([&] { return stand_in_moves(display).asked == base + 2; }));
    release_stand_in_moves(display, base + 1);
    ASSERT_TRUE(pump_until([&] { return frame_of(plot_shell()).x == start.x - 4; }))
        << "plot window" << where(frame_of(plot_shell()));
    settle();
    ASSERT_TRUE(make_all());
    const ShellBox end = frame_of(plot_shell());
    EXPECT_EQ(end.x + end.width, right - 6) << "plot window" << where(end) << ", from" << where(start);
}

// A manager that announces a work area inset on every side.
TEST_F(DesktopStart, FramesStandInsideTheWorkAreaOfTheStandIn)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    options.area_x = 40;
    options.area_y = 30;
    options.area_width = 944;
    options.area_height = 698;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    expect_inside_work_area({40, 30, 944, 698});
}

// A manager that announces the extents of the dialogs' frames but not
// those of the plot window's thinner one: a dialog and the list that opens
// beside it, shown for the first time after the plot window's frame was
// the last one seen, are placed by the frames announced, the list clear
// of the dialog.
TEST_F(DesktopStart, WindowsShownFirstArePlacedByTheFramesAnnounced)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    // Room for the list right of the dialog, and below it, by a few
    // pixels.
    options.left = options.right = options.bottom = 4;
    options.top = 20;
    options.other_name = "Ardeno_plot_window_shell";
    options.other_left = options.other_right = options.other_top = options.other_bottom = 1;
    options.other_announced = false;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    ASSERT_NO_FATAL_FAILURE(show_points());
    // A dialog shown and closed: its frame's extents were announced.
    {
        const ArdDialogInUse in_use(area1());
        Plot_help2("Help text");
    }
    ASSERT_TRUE(settle_under_manager());
    ASSERT_TRUE(in_frame(dialog_shell(ARD_DLG_HELP)));
    Ard_dialog_close(ARD_DLG_HELP);
    ASSERT_TRUE(settle_under_manager());
    // The plot window's frame, measured, is the last one the program
    // sees.
    ASSERT_NO_FATAL_FAILURE(move_plot_window_aside());
    ASSERT_NO_FATAL_FAILURE(open_formula());
    expect_list_clear_of_formula();
}

// A manager whose frames differ from window to window (the plot window's
// thin, the dialogs' thick): a dialog and the list that opens beside it,
// opened again after the plot window's frame was the last one seen, are
// placed by the frames the manager gave them, the list clear of the
// dialog.
TEST_F(DesktopStart, WindowsOpenedAgainArePlacedByTheirOwnFrames)
{
    OwnScreen own;
    if (own.x.pid < 0) {
        ARDENO_MISSING("a 1024x768 Xvfb");
    }
    StandInOptions options;
    options.left = options.right = options.bottom = 12;
    options.top = 30;
    options.other_name = "Ardeno_plot_window_shell";
    options.other_left = options.other_right = options.other_bottom = 1;
    options.other_top = 20;
    StandInManager manager(own.x.name, options);
    ASSERT_TRUE(manager.running()) << manager.fault();
    ASSERT_NO_FATAL_FAILURE(open_on(own.x.name));
    ASSERT_NO_FATAL_FAILURE(show_points());
    ASSERT_NO_FATAL_FAILURE(open_formula());
    Widget formula = dialog_shell(ARD_DLG_FORMULA), list = dialog_shell(ARD_DLG_FORMULA_LIST);
    // Both moved to the screen's corner, over each other, and closed; the
    // list has room right of the dialog.
    for (Widget s : {formula, list})
        XMoveWindow(display, XtWindow(s), 0, 0);
    ASSERT_TRUE(settle_under_manager());
    ASSERT_LE(frame_of(formula).width + frame_of(list).width, 1024)
        << where(frame_of(formula)) << where(frame_of(list));
    Ard_dialog_close(ARD_DLG_FORMULA_LIST);
    Ard_dialog_close(ARD_DLG_FORMULA);
    ASSERT_TRUE(settle_under_manager());
    ASSERT_FALSE(viewable(formula) || viewable(list));
    ASSERT_NO_FATAL_FAILURE(move_plot_window_aside());
    ASSERT_NO_FATAL_FAILURE(open_formula());
    expect_list_clear_of_formula();
}

class UnderAPanel : public DesktopStart, public ::testing::WithParamInterface<WindowManager> {};

TEST_P(UnderAPanel, FramesStandInsideTheWorkArea)
{
    const SharedScreen managed("1024x768", GetParam());
    if (managed.name().empty()) {
        ARDENO_MISSING("a 1024x768 screen under " << window_manager_name(GetParam()) << " (" << managed.fault()
                                                  << ")");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(managed.name()));
    const ShellBox area = announced_work_area(display);
    if (GetParam() == WindowManager::Fluxbox) {
        EXPECT_LT(area.height, 768) << "fluxbox's toolbar leaves the whole screen" << where(area);
    }
    expect_inside_work_area(area);
}

ARDENO_ON_SHARED_SCREENS(UnderAPanel, ::testing::ValuesIn(kPlacementManagers));

// ---- Real managers started after the program -----------------------------------

// A window manager and a screen size ("1024x768").
using ManagerAndScreen = std::tuple<WindowManager, const char *>;

std::string manager_and_screen_name(const ::testing::TestParamInfo<ManagerAndScreen> &info)
{
    return std::string(window_manager_name(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
}

class LaterManager : public DesktopStart, public ::testing::WithParamInterface<ManagerAndScreen> {};

// The plot window and the read dialog shown on a bare screen, then the
// manager started: it frames them where they stand, announces its frame
// extents and its work area, each in an order of its own. Once it has
// settled, both frames stand wholly inside the work area.
TEST_P(LaterManager, FramesEndInsideTheWorkArea)
{
    const auto [manager, size] = GetParam();
    ManagedScreen later(std::string(size) + "x24", manager, false);
    if (later.name().empty()) {
        ARDENO_MISSING("a " << size << " Xvfb (" << later.fault() << ")");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(later.name()));
    Plot_Externaccess(area1());
    Widget read = dialog_shell(ARD_DLG_READ);
    ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()) && viewable(read); }));
    ASSERT_TRUE(later.start_manager()) << later.fault();
    ShellBox area{};
    auto placed = [&] {
        area = announced_work_area(display);
        return in_frame(plot_shell()) && in_frame(read) && inside(frame_of(plot_shell()), area) &&
               inside(frame_of(read), area);
    };
    // Until the manager's frames stand inside the area (the frames' and
    // the root window's events wake the loop), then until it has handled
    // all the program asked of it.
    pump_until(placed, 20000);
    ASSERT_TRUE(settle_under_manager());
    EXPECT_TRUE(placed()) << "plot window" << where(frame_of(plot_shell())) << ", read dialog"
                          << where(frame_of(read)) << ", work area" << where(area);
}

// Plot window 1 shown on a bare screen, then the manager started: once it
// has framed the window, Misc > New window five times, each from the
// newest: after each, every window's title and menu titles lie under no
// frame stacked above its own (the manager's late framing is no user's
// move: window 1 makes room for the layout as it would have).
TEST_P(LaterManager, SixWindowsAfterwardsKeepTheirTitlesInView)
{
    const auto [manager, size] = GetParam();
    ManagedScreen later(std::string(size) + "x24", manager, false);
    if (later.name().empty()) {
        ARDENO_MISSING("a " << size << " Xvfb (" << later.fault() << ")");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(later.name()));
    ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()); }));
    ASSERT_TRUE(later.start_manager()) << later.fault();
    ASSERT_TRUE(pump_until([&] { return in_frame(plot_shell()); }, 20000));
    ASSERT_TRUE(settle_under_manager());
    auto shell_of = [](int n) { return mainplotwindow[n].top ? XtParent(mainplotwindow[n].top) : nullptr; };
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        {
            const ArdDialogInUse in_use(mainplotwindow[n - 1].drawing_area);
            Plot_newwindow();
        }
        ASSERT_TRUE(pump_until([&] { return in_frame(shell_of(n)); }));
        ASSERT_TRUE(settle_under_manager());
        for (int k = 1; k < n; ++k)
            for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
                for (int above = 1; above <= n; ++above)
                    if (above != k && stack_place(shell_of(above)) > stack_place(shell_of(k))) {
                        const ShellBox f = frame_of(shell_of(above));
                        EXPECT_FALSE(part.x < f.x + f.width && f.x < part.x + part.width &&
                                     part.y < f.y + f.height && f.y < part.y + part.height)
                            << "window " << k << where(frame_of(shell_of(k))) << ": its " << name << where(part)
                            << " under window " << above << where(f);
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, LaterManager,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("1024x768", "1280x1024")),
                         manager_and_screen_name);

// How the manager is held behind the program, as on a loaded machine.
enum class Hold {
    AfterItsStart,      // once it has framed both windows, while the program answers all of it at once
    EachAnswer,         // at each round, while the program answers: its last moves not handled yet
    ReadOpenedBehind,   // window 1 framed, not yet seen by the program, as the read dialog opens
};
using HeldCase = std::tuple<WindowManager, Hold>;

class HeldManager : public DesktopStart, public ::testing::WithParamInterface<HeldCase> {};

// The plot window and the read dialog shown on a bare 1024x768 screen
// (or the read dialog opened as the manager has framed window 1), then the
// manager started and held (stopped) while the program answers what it
// did: the program reads frames still where they stood before its own
// moves were handled, at each of the manager's steps. The order is that
// of the stops, not of a clock. Once the manager has been let go and has
// settled, both frames stand wholly inside the work area.
TEST_P(HeldManager, FramesEndInsideTheWorkArea)
{
    const auto [manager, hold] = GetParam();
    ManagedScreen later("1024x768x24", manager, false);
    if (later.name().empty()) {
        ARDENO_MISSING("a 1024x768 Xvfb (" << later.fault() << ")");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(later.name()));
    ForeignDisplay watcher(later.name());
    ASSERT_TRUE(watcher);
    if (hold == Hold::ReadOpenedBehind) {
        ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()); }));
        ASSERT_TRUE(later.start_manager()) << later.fault();
        ASSERT_TRUE(window_manager_round_trip(watcher.get()));
        const ManagerHold hold(later.manager_pid(), {display});
        open_read_at_start();
    } else {
        open_read_at_start();
        ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()) && viewable(dialog_shell(ARD_DLG_READ)); }));
        ASSERT_TRUE(later.start_manager()) << later.fault();
    }
    Widget read = dialog_shell(ARD_DLG_READ);
    // A round: the manager handles all it has been sent (a round trip
    // through it from another client), then is stopped while the program
    // answers every event it has, and let go.
    auto held_round = [&] {
        if (!window_manager_round_trip(watcher.get()))
            return false;
        const ManagerHold hold(later.manager_pid(), {display});
        do
            settle();
        while (XPending(display) > 0);
        return true;
    };
    const int rounds = hold == Hold::EachAnswer ? 12 : hold == Hold::AfterItsStart ? 1 : 0;
    for (int round = 0; round < rounds; ++round)
        ASSERT_TRUE(held_round());
    ShellBox area{};
    auto placed = [&] {
        area = announced_work_area(display);
        return in_frame(plot_shell()) && in_frame(read) && inside(frame_of(plot_shell()), area) &&
               inside(frame_of(read), area);
    };
    ASSERT_TRUE(settle_under_manager());
    EXPECT_TRUE(placed()) << "plot window" << where(frame_of(plot_shell())) << ", read dialog"
                          << where(frame_of(read)) << ", work area" << where(area);
}

INSTANTIATE_TEST_SUITE_P(Managers, HeldManager,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values(Hold::AfterItsStart, Hold::EachAnswer,
                                                              Hold::ReadOpenedBehind)),
                         [](const ::testing::TestParamInfo<HeldCase> &info) {
                             const Hold h = std::get<1>(info.param);
                             return std::string(window_manager_name(std::get<0>(info.param))) +
                                    (h == Hold::AfterItsStart ? "_after_its_start"
                                     : h == Hold::EachAnswer  ? "_at_each_answer"
                                                              : "_read_opened_behind");
                         });

// ---- openbox and the program started together -----------------------------------

// The program started in the background on `display` with HOME `home`,
// killed when the object goes.
class Started {
public:
    Started(const std::string &display, const std::string &home)
    {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string s = *e;
            if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("HOME=", 0) != 0 && s.rfind("XENVIRONMENT=", 0) != 0)
                env.push_back(s);
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("HOME=" + home);
        std::vector<std::string> args{program_path()};
        std::vector<char *> argv, envp;
        for (std::string &s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (std::string &s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        const std::string out = home + "/out.txt";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawn_file_actions_addchdir_np(&files, home.c_str());
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Started()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Started(const Started &) = delete;
    Started &operator=(const Started &) = delete;
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// The client window named `name` anywhere under w; 0 for none.
Window named_window(Display *d, Window w, const char *name)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char *title = nullptr;
        // A plot window's title carries its number after the name.
        if (XFetchName(d, children[i], &title) && title &&
            (std::string_view(title) == name || std::string_view(title).starts_with(std::string(name) + " ")))
            found = children[i];
        if (title)
            XFree(title);
        if (!found)
            found = named_window(d, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

// Mapped in a frame of the manager, Normal.
bool shown_by_manager(Display *d, Window w)
{
    XWindowAttributes a{};
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!w || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable ||
        !XQueryTree(d, w, &root, &parent, &children, &n))
        return false;
    if (children)
        XFree(children);
    return parent != root && wm_state(d, w) == NormalState;
}

// Every window of d's screen, present and to come, reports its changes
// (maps, reparentings, property changes) to d.
void watch_all(Display *d, Window w)
{
    XSelectInput(d, w, SubstructureNotifyMask | PropertyChangeMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i)
            watch_all(d, children[i]);
        if (children)
            XFree(children);
    }
}

// Until cond holds, the changes of every window of d's screen waking the
// loop; false when it does not within 40 s (a fault: a start takes a few).
template <class Cond>
bool wait_for_windows(Display *d, Cond &&cond)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (;;) {
        watch_all(d, DefaultRootWindow(d));
        XSync(d, False);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
        if (cond())
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // What the looks read in is looked at again before sleeping.
        if (XEventsQueued(d, QueuedAlready) > 0)
            continue;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

// A home whose last project is there: the program starts with its plot
// window and the read dialog.
void last_project_home(const TempDir &home)
{
    for (const char *dir : {".Ardeno", ".Ardeno/.V7.2", ".Ardeno/Demo.prj"})
        mkdir(home.file(dir).c_str(), 0755);
    write_file(home.file(".Ardeno/.MyLastProject"), "Demo.prj\n");
}

// When the program starts beside the manager of a screen.
enum class Order {
    ProgramFirst,    // the program, then at once the manager
    ManagerFirst,    // the manager, then the program at its announcement
    ManagerAfter,    // the manager once the program's windows are shown
};

// Starts the program and the manager of `screen` in `order`. The
// announcement is _NET_SUPPORTING_WM_CHECK set on the root window; twm
// makes none, and its first window made on the root window stands for it.
// d watches the root window. False when the manager did not start.
bool start_together(ManagedScreen &screen, Display *d, Order order, const std::string &home,
                    std::optional<Started> &program)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const Window root = DefaultRootWindow(d);
    const bool twm = screen.manager() == WindowManager::Twm;
    XSelectInput(d, root, PropertyChangeMask | (twm ? SubstructureNotifyMask : 0));
    XSync(d, False);
    bool managed = false;
    if (order == Order::ProgramFirst) {
        program.emplace(screen.name(), home);
        managed = screen.start_manager();
    } else if (order == Order::ManagerAfter) {
        program.emplace(screen.name(), home);
        // Both of its windows mapped on the bare screen.
        const bool shown = wait_for_windows(d, [&] {
            for (const char *name : {"Ardeno_plot_window", "Ardeno_read"}) {
                XWindowAttributes a{};
                const Window w = named_window(d, root, name);
                if (!w || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
                    return false;
            }
            return true;
        });
        managed = shown && screen.start_manager();
    } else {
        // The manager starts on a thread of its own (a connection of its
        // own); the program starts at its announcement.
        std::thread manager([&] { managed = screen.start_manager(); });
        XEvent e{};
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        while (!(e.type == PropertyNotify && e.xproperty.atom == check) && !(twm && e.type == CreateNotify)) {
            if (XPending(d) == 0 && poll(&p, 1, 60000) <= 0)
                break;
            if (XPending(d))
                XNextEvent(d, &e);
        }
        program.emplace(screen.name(), home);
        manager.join();
    }
    return managed;
}

class StartedWithOpenbox : public ::testing::TestWithParam<int> {};

// Xvfb, then the program and openbox in the same instant, as a desktop's
// start-up does: the last project's plot window and the read dialog end
// mapped in openbox's frames. The even starts start the program first;
// the odd ones start it once openbox has announced itself, while it may
// still be starting.
TEST_P(StartedWithOpenbox, ShowsThePlotWindowAndTheReadDialog)
{
    ManagedScreen screen("1024x768x24", WindowManager::Openbox, false);
    if (screen.name().empty()) {
        ARDENO_MISSING("a 1024x768 Xvfb (" << screen.fault() << ")");
    }
    TempDir home;
    last_project_home(home);
    ForeignDisplay d(screen.name());
    ASSERT_TRUE(d);
    std::optional<Started> program;
    const bool managed =
        start_together(screen, d.get(), GetParam() % 2 == 0 ? Order::ProgramFirst : Order::ManagerFirst, home.path(),
                       program);
    ASSERT_TRUE(program->running());
    ASSERT_TRUE(managed) << screen.fault();
    const bool shown = wait_for_windows(d.get(), [&] {
        return shown_by_manager(d.get(), named_window(d.get(), DefaultRootWindow(d.get()), "Ardeno_plot_window")) &&
               shown_by_manager(d.get(), named_window(d.get(), DefaultRootWindow(d.get()), "Ardeno_read"));
    });
    EXPECT_TRUE(shown) << read_file(home.file("out.txt"));
}

INSTANTIATE_TEST_SUITE_P(TenStarts, StartedWithOpenbox, ::testing::Range(0, 10));

// The child of the root window that holds w: its frame.
Window frame_window(Display *d, Window w)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return w;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

ShellBox window_box(Display *d, Window w)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return {};
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

// w's rectangle on the root window.
ShellBox box_on_root(Display *d, Window w)
{
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(d, w, &a) || !XTranslateCoordinates(d, w, a.root, 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

// As seen from another client: the title bar of the frame `frame` of plot
// window `plot` (the frame above the window) and the titles of its menu
// bar (the bar along the top of its main window holds one window for
// each), on the root window.
std::vector<ShellBox> plot_window_bars(Display *d, Window plot, const ShellBox &frame)
{
    std::vector<ShellBox> bars;
    const ShellBox own = box_on_root(d, plot);
    if (own.y > frame.y)
        bars.push_back({frame.x, frame.y, frame.width, own.y - frame.y});
    for (Window main : child_windows(d, plot))
        for (Window bar : child_windows(d, main)) {
            const ShellBox b = box_on_root(d, bar);
            if (b.y == own.y && b.height < own.height / 4)
                for (Window title : child_windows(d, bar))
                    bars.push_back(box_on_root(d, title));
        }
    return bars;
}

bool crosses(const ShellBox &a, const ShellBox &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A manager, a screen size, and the order of the starts.
using TogetherCase = std::tuple<WindowManager, const char *, Order>;

class StartedTogether : public ::testing::TestWithParam<TogetherCase> {};

// The program and a manager started in the same instant, in either order,
// or the manager once the program's windows are shown: once the manager
// has settled, the frames of the plot window and of the read dialog stand
// wholly inside the work area it announces, and the read dialog leaves
// the plot window's title bar and menu titles in view (however late the
// manager framed them).
TEST_P(StartedTogether, FramesEndInsideTheWorkArea)
{
    const auto [manager, size, order] = GetParam();
    ManagedScreen screen(std::string(size) + "x24", manager, false);
    if (screen.name().empty()) {
        ARDENO_MISSING("a " << size << " Xvfb (" << screen.fault() << ")");
    }
    TempDir home;
    last_project_home(home);
    ForeignDisplay d(screen.name());
    ASSERT_TRUE(d);
    std::optional<Started> program;
    const bool managed = start_together(screen, d.get(), order, home.path(), program);
    ASSERT_TRUE(program->running());
    ASSERT_TRUE(managed) << screen.fault();
    Display *x = d.get();
    ShellBox plot{}, read{}, area{};
    std::vector<ShellBox> bars;
    auto placed = [&] {
        const Window root = DefaultRootWindow(x);
        const Window p = named_window(x, root, "Ardeno_plot_window"), r = named_window(x, root, "Ardeno_read");
        if (!shown_by_manager(x, p) || !shown_by_manager(x, r))
            return false;
        plot = window_box(x, frame_window(x, p));
        read = window_box(x, frame_window(x, r));
        area = announced_work_area(x);
        bars = plot_window_bars(x, p, plot);
        return inside(plot, area) && inside(read, area) && bars.size() > 1 &&
               std::none_of(bars.begin(), bars.end(), [&](const ShellBox &b) { return crosses(b, read); });
    };
    const bool settled = wait_for_windows(x, placed) && window_manager_round_trip(x) && wait_for_windows(x, placed);
    std::string covered;
    for (const ShellBox &b : bars)
        if (crosses(b, read))
            covered += where(b);
    EXPECT_TRUE(settled) << "plot window" << where(plot) << ", read dialog" << where(read) << ", work area" << where(area)
        << ", of the plot window's title bar and menu titles " << bars.size() << " found, under the read dialog:"
        << covered << "\n"
        << read_file(home.file("out.txt"));
}

INSTANTIATE_TEST_SUITE_P(Managers, StartedTogether,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values("1024x768", "1280x1024"),
                                            ::testing::Values(Order::ProgramFirst, Order::ManagerFirst,
                                                              Order::ManagerAfter)),
                         [](const ::testing::TestParamInfo<TogetherCase> &info) {
                             const Order order = std::get<2>(info.param);
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param) +
                                    (order == Order::ProgramFirst   ? "_program_first"
                                     : order == Order::ManagerFirst ? "_manager_first"
                                                                    : "_manager_after");
                         });

// ---- The manager held inside its first frame of window 1 -----------------------

// What the program has shown, and does, while the manager holds the
// screen's redirection and is about to put plot window 1 in its first
// frame.
enum class Framing {
    BothShownBefore,    // window 1 and the read dialog shown on the bare screen
    ReadFramedFirst,    // so, the read dialog below window 1: the manager frames it first
    ReadOpensMeanwhile, // window 1 shown; the read dialog opens meanwhile
};
// Where the manager is held.
enum class Holds {
    AtTheFrame,   // before it reparents window 1
    UntilMoved,   // so, again once window 1's frame is shown, and after each of its first two moves of
                  // that frame: the program's moves asked before handled after its later ones
};
using FramingCase = std::tuple<WindowManager, Framing, Holds>;

class HeldInFirstFrame : public DesktopStart, public ::testing::WithParamInterface<FramingCase> {};

// The manager started on a 1024x768 screen where plot window 1 was shown
// before it ran, held (LD_PRELOAD) just before it reparents window 1 into
// its first frame, while the program answers all it has seen: the program
// keeps window 1's title and menu bar clear of the read dialog with the
// window not framed yet (and, held again where its frame is shown and
// moved, the program answers those steps before the manager handles what
// it asked next). Once the manager has been let go and has
// settled, both frames stand wholly inside the work area, and window 1's
// title bar and menu titles lie clear of the read dialog's frame. The
// order is that of the hold, not of a clock.
TEST_P(HeldInFirstFrame, FramesEndInsideTheWorkArea)
{
    const auto [manager, framing, holds] = GetParam();
    ManagedScreen later("1024x768x24", manager, false);
    if (later.name().empty()) {
        ARDENO_MISSING("a 1024x768 Xvfb (" << later.fault() << ")");
    }
    ASSERT_NO_FATAL_FAILURE(open_on(later.name()));
    if (framing != Framing::ReadOpensMeanwhile) {
        open_read_at_start();
        ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()) && viewable(dialog_shell(ARD_DLG_READ)); }));
        if (framing == Framing::ReadFramedFirst)
            XLowerWindow(display, XtWindow(dialog_shell(ARD_DLG_READ)));
    } else {
        ASSERT_TRUE(pump_until([&] { return viewable(plot_shell()); }));
    }
    settle();
    const bool late = holds == Holds::UntilMoved;
    later.hold_at_frame_of(XtWindow(plot_shell()), late ? 4 : 1);
    ASSERT_TRUE(later.start_manager()) << later.fault();
    if (framing == Framing::ReadOpensMeanwhile)
        open_read_at_start();
    // The program answers every event it has while the manager is held.
    do
        settle();
    while (XPending(display) > 0);
    ASSERT_TRUE(later.let_go()) << later.fault();
    // Window 1 shown in its frame, the manager held; then after each of
    // the frame's two moves, the manager held again.
    for (int hold = 0; late && hold < 3; ++hold) {
        do
            settle();
        while (XPending(display) > 0);
        ASSERT_TRUE(later.let_go()) << later.fault();
    }
    Widget read = dialog_shell(ARD_DLG_READ);
    ShellBox area{}, plot{}, dialog{};
    std::vector<ShellBox> bars;
    auto placed = [&] {
        area = announced_work_area(display);
        plot = frame_of(plot_shell());
        dialog = frame_of(read);
        bars = plot_window_bars(display, XtWindow(plot_shell()), plot);
        return in_frame(plot_shell()) && in_frame(read) && inside(plot, area) && inside(dialog, area) &&
               bars.size() > 1 &&
               std::none_of(bars.begin(), bars.end(), [&](const ShellBox &b) { return crosses(b, dialog); });
    };
    pump_until(placed, 20000);
    ASSERT_TRUE(settle_under_manager());
    std::string covered;
    for (const ShellBox &b : bars)
        if (crosses(b, dialog))
            covered += where(b);
    EXPECT_TRUE(placed()) << "plot window" << where(plot) << ", read dialog" << where(dialog) << ", work area"
                          << where(area) << ", of the plot window's title bar and menu titles " << bars.size()
                          << " found, under the read dialog:" << covered;
}

INSTANTIATE_TEST_SUITE_P(Managers, HeldInFirstFrame,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                            ::testing::Values(Framing::BothShownBefore, Framing::ReadFramedFirst,
                                                              Framing::ReadOpensMeanwhile),
                                            ::testing::Values(Holds::AtTheFrame, Holds::UntilMoved)),
                         [](const ::testing::TestParamInfo<FramingCase> &info) {
                             const Framing f = std::get<1>(info.param);
                             return std::string(window_manager_name(std::get<0>(info.param))) +
                                    (f == Framing::BothShownBefore   ? "_both_shown_before"
                                     : f == Framing::ReadFramedFirst ? "_read_framed_first"
                                                                     : "_read_opens_meanwhile") +
                                    (std::get<2>(info.param) == Holds::UntilMoved ? "_until_moved" : "");
                         });

}  // namespace desktop_start
