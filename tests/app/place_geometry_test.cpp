// The plain geometry of where shells open, without a display: the layout
// of six plot windows on screens of 1024 x 768 and 1280 x 1024, bare or
// with panels and docks, and the frames kept inside a work area.
#include "app/place_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace place_geometry_test {

std::string text(const ShellBox &b)
{
    return "(" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height) + ")";
}

bool inside(const ShellBox &b, const ShellBox &area)
{
    return b.x >= area.x && b.y >= area.y && b.x + b.width <= area.x + area.width &&
           b.y + b.height <= area.y + area.height;
}

// Frames as the managers draw a plot window's: openbox's (1, 1, 20, 5
// around 580 x 580) and icewm's (10 x 29 larger), with the depth of the
// title bar and menu bar (`step`) and the width of the titles from the
// frame's left edge.
struct PlotFrame {
    int width, height, step, titles;
};
constexpr PlotFrame kOpenbox{582, 605, 46, 330}, kIcewm{590, 629, 50, 360};

struct LayoutCase {
    const char *what;
    ShellBox area;   // the work area
    PlotFrame frame;
    int first_x, first_y;
    int places;    // how many places the area holds
    int columns;   // how many columns they stand in
};

// Six plot windows: each place inside the work area and of the frame's
// size, the first where the first window stands, each next one a step
// lower than the one before in its column (a later column starting at the
// top), and no later frame over an earlier window's titles (the first
// `titles` pixels of its title bar and menu bar).
TEST(PlotLayout, SixWindowsStandInTheWorkAreaEachTitleInView)
{
    const LayoutCase cases[] = {
        {"1280x1024, bare: one column", {0, 0, 1280, 1024}, kOpenbox, 0, 0, 6, 1},
        {"1280x1024, the first lower down: one column", {0, 0, 1280, 1024}, kOpenbox, 0, 150, 6, 1},
        {"1280x1024, icewm's taskbar", {0, 0, 1280, 999}, kIcewm, 0, 0, 6, 1},
        {"1280x1024, the first near the bottom: two columns", {0, 0, 1280, 1024}, kOpenbox, 0, 300, 6, 2},
        {"1024x768, bare: two columns of three", {0, 0, 1024, 768}, kOpenbox, 0, 0, 6, 2},
        {"1024x768, fluxbox's toolbar", {0, 0, 1024, 743}, kOpenbox, 0, 0, 6, 2},
        {"1024x768, icewm's taskbar", {0, 0, 1024, 743}, kIcewm, 0, 0, 6, 2},
        {"1024x768, a top panel and a bottom one", {0, 30, 1024, 708}, kOpenbox, 0, 30, 6, 2},
        {"1024x768, a dock on the left", {64, 0, 960, 768}, kOpenbox, 64, 0, 6, 2},
        {"1024x768, a dock on the right", {0, 0, 960, 768}, kOpenbox, 0, 0, 6, 2},
        {"800x600: one place", {0, 0, 800, 600}, {582, 560, 46, 330}, 0, 0, 1, 1},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ShellBox first{c.first_x, c.first_y, c.frame.width, c.frame.height};
        const std::vector<ShellBox> places = Ard_plot_layout(first, c.area, c.frame.step, c.frame.titles, 6);
        ASSERT_EQ(static_cast<int>(places.size()), c.places);
        EXPECT_TRUE(Ard_same_box(places[0], first)) << text(places[0]);
        int columns = 1;
        for (size_t i = 0; i < places.size(); ++i) {
            const ShellBox &p = places[i];
            EXPECT_TRUE(inside(p, c.area)) << "place " << i + 1 << text(p);
            EXPECT_EQ(p.width, c.frame.width);
            EXPECT_EQ(p.height, c.frame.height);
            if (i > 0) {
                const ShellBox &before = places[i - 1];
                if (p.y == c.area.y && p.y != before.y + c.frame.step) {
                    ++columns;
                    EXPECT_GE(p.x, before.x + c.frame.titles) << "column starts over titles: " << text(p);
                } else {
                    EXPECT_EQ(p.y, before.y + c.frame.step) << text(p) << " after " << text(before);
                    EXPECT_GE(p.x, before.x) << text(p) << " after " << text(before);
                    EXPECT_LE(p.x, before.x + c.frame.step) << text(p) << " after " << text(before);
                }
            }
            for (size_t k = 0; k < i; ++k) {
                const ShellBox titles{places[k].x, places[k].y, c.frame.titles, c.frame.step};
                EXPECT_EQ(Ard_overlap(p, titles), 0) << "place " << i + 1 << text(p) << " over the titles of place "
                                                     << k + 1 << text(places[k]);
            }
        }
        EXPECT_EQ(columns, c.columns);
    }
}

// Fewer windows, none, and a step of 0 (a window with no bars), on
// 1024 x 768.
TEST(PlotLayout, EdgeCounts)
{
    const ShellBox area{0, 0, 1024, 768}, first{0, 0, 582, 605};
    EXPECT_TRUE(Ard_plot_layout(first, area, 46, 330, 0).empty());
    const std::vector<ShellBox> one = Ard_plot_layout(first, area, 46, 330, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Ard_same_box(one[0], first));
    const std::vector<ShellBox> three = Ard_plot_layout(first, area, 46, 330, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].y, 92);
    const std::vector<ShellBox> flat = Ard_plot_layout(first, area, 0, 330, 6);
    ASSERT_FALSE(flat.empty());
    for (size_t i = 1; i < flat.size(); ++i)
        EXPECT_FALSE(Ard_same_box(flat[i], flat[i - 1])) << "places " << i << " and " << i + 1 << " at one spot";
}

struct RowCase {
    const char *what;
    ShellBox area;
    PlotFrame frame;
    int first_y, expected;
};

// The row a first plot window takes so that its column holds its share of
// six: its own where the column fits below it, else as high as needed,
// never above the work area.
TEST(PlotLayout, TheFirstWindowMovesUpOnlyAsFarAsItsColumnNeeds)
{
    const RowCase cases[] = {
        // A column of six needs 605 + 5 x 46 = 835 rows.
        {"1280x1024: its own row", {0, 0, 1280, 1024}, kOpenbox, 67, 67},
        {"1280x1024: up from the bottom", {0, 0, 1280, 1024}, kOpenbox, 400, 189},
        // Three a column: 605 + 2 x 46 = 697 rows.
        {"1024x768: a -show start at row 67 fits", {0, 0, 1024, 768}, kOpenbox, 67, 67},
        {"1024x768: a start at row 100 moves up", {0, 0, 1024, 768}, kOpenbox, 100, 71},
        {"1024x768 under a taskbar", {0, 0, 1024, 743}, kIcewm, 67, 14},
        // Between two panels two a column: 629 + 50 rows.
        {"1024x768 between two panels", {0, 30, 1024, 708}, kIcewm, 67, 59},
        {"above the work area: moved into it", {0, 30, 1024, 738}, kOpenbox, 0, 30},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ard_plot_layout_row({0, c.first_y, c.frame.width, c.frame.height}, c.area, c.frame.step, 6),
                  c.expected);
    }
}

// The six places of the layout at 1024 x 768 under openbox (two columns
// of three), and a window standing at some of them, its titles the first
// `titles` pixels of its bars.
std::vector<ShellBox> six_places() { return Ard_plot_layout({0, 0, 582, 605}, {0, 0, 1024, 768}, 46, 330, 6); }
LaidOut at_place(const std::vector<ShellBox> &places, int place)
{
    const ShellBox &p = places[static_cast<size_t>(place)];
    return {p, {{p.x, p.y, 330, 46}}, place};
}

struct FreeCase {
    const char *what;
    std::vector<int> shown;   // the places the windows shown stand at, in their order; -1 the window moved
    ShellBox area;
    int place;
    std::vector<size_t> over, beneath;
    ShellBox moved{500, 20, 582, 605};   // where the moved window stands
    bool mine = false;                   // the new window's titles given
};

// A new window takes the first free place of the layout inside the work
// area that covers none of the titles of the windows it goes over, and goes
// under those of later places it covers, in the order of their places.
TEST(FreePlace, TheFirstFreePlaceKeepingTitlesInView)
{
    const std::vector<ShellBox> places = six_places();
    ASSERT_EQ(places.size(), 6u);
    const ShellBox bare{0, 0, 1024, 768};
    const FreeCase cases[] = {
        {"none shown: the first", {}, bare, 0, {}, {}},
        {"window 4 closed: its place, under 5 and 6", {5, 0, 4, 1, 2}, bare, 3, {2, 0}, {1, 3, 4}},
        {"windows 2 and 3 closed: 2's place, under 4, 5 and 6", {0, 3, 4, 5}, bare, 1, {1, 2, 3}, {0}},
        {"all six shown: none", {0, 1, 2, 3, 4, 5}, bare, -1, {}, {}},
        {"a moved window's titles under the free place: none", {0, 1, 2, 4, 5, -1}, bare, -1, {}, {}},
        {"the free places outside the work area: none", {0, 1, 2}, {0, 0, 1000, 768}, -1, {}, {}},
        // Its titles in view above the new window's, the new one's below it.
        {"every place over a moved window's titles: the next, under it", {0, -1}, bare, 1, {1}, {0},
         {256, 153, 582, 605}, true},
        {"a moved window over the new titles at the next places: a later one, under it", {0, -1}, bare, 3, {1},
         {0}, {256, 60, 582, 605}, true},
        {"the moved window over the new titles at the free place: none", {0, 1, 2, 4, 5, -1}, bare, -1, {}, {},
         {500, 20, 582, 605}, true},
    };
    for (const FreeCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LaidOut> shown;
        for (int at : c.shown)
            shown.push_back(at >= 0 ? at_place(places, at)
                                    : LaidOut{c.moved, {{c.moved.x, c.moved.y, 330, 46}}, -1});
        const std::vector<ShellBox> mine = c.mine ? std::vector<ShellBox>{{0, 0, 330, 46}} : std::vector<ShellBox>{};
        const FreePlace got = Ard_free_place(places, c.area, shown, mine);
        EXPECT_EQ(got.place, c.place);
        if (got.place >= 0) {
            EXPECT_EQ(got.over, c.over);
            EXPECT_EQ(got.beneath, c.beneath);
        }
    }
}

struct CascadeCase {
    const char *what;
    ShellBox area, last;
    std::vector<ShellBox> titles;
    ShellBox expected;
};

// Past the layout: a step down and right, else straight down, else the
// first place from the top left that covers no titles.
TEST(CascadePastLayout, AStepDownKeepingTitlesInView)
{
    const ShellBox big{0, 0, 1280, 1024}, small{0, 0, 1024, 768};
    std::vector<ShellBox> six;
    for (const ShellBox &p : six_places())
        six.push_back({p.x, p.y, 330, 46});
    const CascadeCase cases[] = {
        {"a step down and right", big, {100, 100, 582, 605}, {}, {146, 146, 582, 605}},
        {"at the right edge: straight down", big, {698, 100, 582, 605}, {}, {698, 146, 582, 605}},
        {"down and right over titles: straight down", big, {100, 100, 582, 605}, {{700, 146, 330, 46}},
         {100, 146, 582, 605}},
        {"a seventh after six at 1024x768", small, {442, 92, 582, 605}, six, {442, 138, 582, 605}},
        {"at the bottom: the first clear place from the top", small, {0, 163, 582, 605}, {{0, 163, 330, 46}},
         {330, 0, 582, 605}},
    };
    for (const CascadeCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ShellBox got = Ard_cascade_past_layout(c.last, c.last, c.area, 46, c.titles, {});
        EXPECT_TRUE(Ard_same_box(got, c.expected)) << text(got) << ", expected " << text(c.expected);
    }
}

// Where no place is clear the cascade wraps inside the work area, and a
// wrapped place over the previous window's menu titles moves off them.
TEST(CascadePastLayout, AWrappedPlaceLeavesThePreviousMenuTitlesInView)
{
    const ShellBox area{0, 0, 1280, 1024}, last{650, 400, 582, 605};
    const std::vector<ShellBox> everything{area};
    const std::vector<ShellBox> bars{{650, 400, 582, 25}, {656, 425, 250, 21}};
    const ShellBox wrapped{696, 0, 582, 605};
    ASSERT_GT(Ard_overlap(wrapped, bars[1]), 0);
    const ShellBox got = Ard_cascade_past_layout(last, last, area, 46, everything, bars);
    EXPECT_TRUE(inside(got, area)) << text(got);
    EXPECT_EQ(Ard_overlap(got, bars[1]), 0) << text(got);
    EXPECT_EQ(got.width, 582);
    EXPECT_EQ(got.height, 605);
}

// Where no place leaves every title in view (the work area under a
// taskbar, after the six of the layout, and after a seventh), the new
// window hides no more of them than the place of the area that hides
// least, found by trying every place.
TEST(CascadePastLayout, WhereNoPlaceIsClearItHidesTheLeastOfEveryTitle)
{
    const ShellBox area{0, 0, 1024, 742};
    std::vector<ShellBox> titles;
    std::vector<ShellBox> frames = six_places();
    for (const ShellBox &p : frames)
        titles.insert(titles.end(), {{p.x, p.y, 330, 25}, {p.x + 6, p.y + 25, 318, 21}});
    auto hidden = [&](const ShellBox &f) {
        long h = 0;
        for (const ShellBox &t : titles)
            h += Ard_overlap(f, t);
        return h;
    };
    for (int n = 7; n <= 8; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        const ShellBox last = frames.back();
        const std::vector<ShellBox> bars{titles.end() - 2, titles.end()};
        const ShellBox got = Ard_cascade_past_layout(last, last, area, 46, titles, bars);
        long least = -1;
        for (int y = 0; y + last.height <= area.height; ++y)
            for (int x = 0; x + last.width <= area.width; ++x)
                if (const long h = hidden({x, y, last.width, last.height}); least < 0 || h < least)
                    least = h;
        EXPECT_TRUE(inside(got, area)) << text(got);
        EXPECT_GT(least, 0);
        EXPECT_EQ(hidden(got), least) << text(got);
        frames.push_back(got);
        titles.insert(titles.end(), {{got.x, got.y, 330, 25}, {got.x + 6, got.y + 25, 318, 21}});
    }
}

struct AmongCase {
    const char *what;
    ShellBox dialog;
    std::vector<ShellBox> buttons;
    std::vector<StackedPlot> plots;
    ShellBox expected;
    int level;
};

// A dialog among the plot windows (the one opened last on top): above all
// of them where it hides no titles; else moved off them; else under those
// whose titles it hides where they leave its buttons in view; else above
// them all, hiding as little of their titles as it can.
TEST(DialogAmongPlots, ButtonsInViewThenTitles)
{
    const ShellBox area{0, 0, 1000, 800};
    const StackedPlot left{{0, 0, 600, 600}, {{0, 0, 300, 40}}}, right{{400, 0, 600, 600}, {{400, 0, 600, 40}}},
        tall_left{{0, 0, 600, 800}, {{0, 0, 300, 40}}}, tall_right{{400, 0, 600, 800}, {{400, 0, 600, 40}}};
    const std::vector<ShellBox> close{{10, 170, 80, 20}}, low{{10, 770, 80, 20}}, wide{{10, 770, 280, 20}};
    const AmongCase cases[] = {
        {"clear of the titles: kept, above", {700, 100, 200, 200}, close, {left}, {700, 100, 200, 200}, 1},
        {"over a title: moved just off it", {100, 10, 200, 200}, close, {left}, {100, 40, 200, 200}, 1},
        {"no place clear: under the window whose title it hides", {0, 0, 300, 800}, low, {left, right},
         {300, 0, 300, 800}, 1},
        {"buttons under the upper window: under both", {0, 0, 300, 800}, wide, {left, tall_right},
         {0, 0, 300, 800}, 0},
        {"buttons hidden at every level below: above all, over the least of the titles", {0, 0, 300, 800}, wide,
         {tall_left, tall_right}, {100, 0, 300, 800}, 2},
        {"no plot window: kept, moved into the area", {900, 700, 200, 200}, close, {}, {800, 600, 200, 200}, 0},
    };
    for (const AmongCase &c : cases) {
        SCOPED_TRACE(c.what);
        const DialogLevel got = Ard_dialog_among_plots(c.dialog, area, c.buttons, c.plots);
        EXPECT_TRUE(Ard_same_box(got.box, c.expected)) << text(got.box) << ", expected " << text(c.expected);
        EXPECT_EQ(got.level, c.level);
    }
}

struct OntoCase {
    const char *what;
    ShellBox frame, area, expected;
};

// A frame moved into a work area: as near its place as can be, cut to the
// area's size where larger.
TEST(WorkAreaClamp, AFrameMovesIntoTheAreaAsLittleAsItCan)
{
    const ShellBox bare{0, 0, 1024, 768}, panels{0, 30, 1024, 713}, dock{64, 0, 1216, 1024};
    const OntoCase cases[] = {
        {"inside: kept", {10, 20, 582, 605}, bare, {10, 20, 582, 605}},
        {"under a bottom panel: up", {0, 200, 582, 605}, panels, {0, 138, 582, 605}},
        {"under a top panel: down", {100, 0, 582, 605}, panels, {100, 30, 582, 605}},
        {"past the right edge: left", {700, 10, 582, 605}, bare, {442, 10, 582, 605}},
        {"left of a dock: right", {0, 50, 582, 605}, dock, {64, 50, 582, 605}},
        {"taller than the area: cut", {0, 0, 600, 900}, panels, {0, 30, 600, 713}},
        {"larger both ways: the area", {-50, -50, 2000, 2000}, bare, bare},
    };
    for (const OntoCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ShellBox got = Ard_onto_area(c.frame, c.area);
        EXPECT_TRUE(Ard_same_box(got, c.expected)) << text(got) << ", expected " << text(c.expected);
    }
}

struct OverlapCase {
    const char *what;
    ShellBox a, b;
    long expected;
};

TEST(BoxOverlap, SharedAreaOrNone)
{
    const OverlapCase cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 0, 10, 10}, 0},
        {"edges touching", {0, 0, 10, 10}, {10, 0, 10, 10}, 0},
        {"corner", {0, 0, 10, 10}, {5, 5, 10, 10}, 25},
        {"one inside the other", {0, 0, 100, 100}, {10, 10, 5, 5}, 25},
        {"the same", {3, 4, 5, 6}, {3, 4, 5, 6}, 30},
        {"empty", {0, 0, 0, 10}, {0, 0, 10, 10}, 0},
        {"two full screens, no overflow", {0, 0, 100000, 100000}, {0, 0, 100000, 100000}, 10000000000L},
    };
    for (const OverlapCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ard_overlap(c.a, c.b), c.expected);
        EXPECT_EQ(Ard_overlap(c.b, c.a), c.expected);
    }
}

}  // namespace place_geometry_test
