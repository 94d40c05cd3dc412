// The plain geometry of where the program's shells open: rectangles on
// the screen, the extents a window manager's frame adds, work areas, and
// the places a frame may take among others (see app/placement.h for the
// shells themselves). No X or toolkit type: it runs without a display.
#pragma once

#include <span>
#include <vector>

// A shell's rectangle on the screen: position and outer size (borders
// included), in pixels.
struct ShellBox {
    int x, y, width, height;
};
// What the manager adds on each side of a shell, in pixels; all 0 where
// no manager runs.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
// The area, in square pixels, that rectangles a and b share; 0 when they
// do not meet.
long Ard_overlap(const ShellBox &a, const ShellBox &b);
// Whether a and b are the same rectangle.
bool Ard_same_box(const ShellBox &a, const ShellBox &b);
// The largest extent believed on one side; a larger one is taken for a
// fault of the manager.
inline constexpr int kMaxFrameExtent = 200;
// The extents announced in a _NET_FRAME_EXTENTS property (left, right,
// top, bottom, as read: longs); none when there are not four values or one
// is negative or above kMaxFrameExtent.
bool Ard_frame_extents_announced(std::span<const long> values, FrameExtents *extents);
// The extents of a frame seen on the screen, from the frame's and the
// shell's rectangles on the root window; false when the frame does not
// hold the shell or a side is above kMaxFrameExtent.
bool Ard_frame_extents_measured(ShellBox frame, ShellBox shell, FrameExtents *extents);
// The frame of a shell asking for rectangle `shell`, and the rectangle a
// shell asks for to get frame `frame` (its size at least 1 x 1).
ShellBox Ard_frame_of(ShellBox shell, FrameExtents extents);
ShellBox Ard_shell_for_frame(ShellBox frame, FrameExtents extents);
// Where a frame of rectangle `box` opens on a screen_width x screen_height
// screen. A frame wholly on the screen and clear of every rectangle of
// `beside` (the dialog in use and the windows opened before by the same
// action) and of `keep_in_sight` stays where it is. Any other is moved wholly onto the screen
// (cut to the screen's size when it is larger) to the place, of those
// tried, that covers least of `beside` together, then, among those, least
// of the rectangles of `keep_clear` together (the plot windows shown); the
// first such place in this order wins: its own place; right of each of
// `beside` in turn, left of it, below it, above it (each at the frame's
// own row or column); then the places along the screen's edges and along
// the edges of every rectangle of `beside`, `keep_clear` and `keep_shown`,
// nearest its own place first. Every place is moved onto the screen before
// it is weighed. The rectangles of `keep_shown` (the title bars, menu bars,
// Close buttons of the windows beside, and the control the user just
// used) weigh before all: where no place is clear of `beside`, the frame
// goes where it covers least of them. The rectangles of `keep_in_sight`
// (the title bars and menu bars of the plot windows shown) weigh after
// `beside` and before `keep_clear`.
ShellBox Ard_shell_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> beside,
                         std::span<const ShellBox> keep_clear = {}, std::span<const ShellBox> keep_shown = {},
                         std::span<const ShellBox> keep_in_sight = {});
// Where a frame `box` opens clear of `fixed` (the dialog in use) and of
// `movable` (the frames of the windows the same action opened before it),
// moving those where that makes room. It goes to its place by
// Ard_shell_place beside all of them when that is clear of them. Else the
// places along the screen's edges and along the edges of `fixed` and
// `keep_clear`, nearest its own place first, are tried: the first that is
// clear of `fixed` and where each of `movable` in turn finds a place by
// Ard_shell_place clear of `fixed`, of it and of those placed before
// wins, with those places. When none does, it takes its place by
// Ard_shell_place (keeping `keep_shown` and `keep_in_sight` in view) and
// nothing else moves.
// `moved` holds the frames of `movable`, moved or not, in their order.
struct GroupPlace {
    ShellBox box;
    std::vector<ShellBox> moved;
};
GroupPlace Ard_group_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> fixed,
                           std::span<const ShellBox> movable, std::span<const ShellBox> keep_clear = {},
                           std::span<const ShellBox> keep_shown = {}, std::span<const ShellBox> keep_in_sight = {});
// The work area: the part of a screen_width x screen_height screen that a
// manager leaves to windows (panels and docks left out), as announced in
// the _NET_WORKAREA values (x, y, width, height for each desktop) for
// desktop `desktop` (_NET_CURRENT_DESKTOP; the first desktop's when it
// has none of its own), cut to the screen. The whole screen where none is
// announced or what is announced leaves nothing of the screen.
ShellBox Ard_work_area(std::span<const long> workarea, long desktop, int screen_width, int screen_height);
// A frame of `frame`'s size moved wholly into `area` (cut to the area's
// size when larger), as near its own place as can be.
ShellBox Ard_onto_area(ShellBox frame, ShellBox area);
// Ard_group_place within `area` (a work area) instead of a whole screen:
// every place is inside it.
GroupPlace Ard_group_place_in(ShellBox box, ShellBox area, std::span<const ShellBox> fixed,
                              std::span<const ShellBox> movable, std::span<const ShellBox> keep_clear = {},
                              std::span<const ShellBox> keep_shown = {},
                              std::span<const ShellBox> keep_in_sight = {});
// Where plot windows opened one after another stand, each title bar and
// menu titles in view: `count` places inside `area` (a work area), the
// first at `first` (a frame's place and size, all of that size), each next
// one `step` lower (the depth of a title bar and menu bar). Where the area
// holds them all in one column from `first`'s row, each steps right by
// `step` too while its frame stays inside the area, else straight down.
// Else they stand in as few columns as the area's height allows, of as
// many each as the count needs; each column steps right as far as `step`
// while leaving room, right of the `titles` first pixels of its windows
// (what of a window must stay in view, from its left edge), for the
// columns after it; the second and later columns start at the top of the
// area, right of those pixels of the column before. Places past the
// area's right edge are left out.
std::vector<ShellBox> Ard_plot_layout(ShellBox first, ShellBox area, int step, int titles, int count);
// The row a first plot window of frame `first` takes so that a column of
// Ard_plot_layout holds as many as it must inside `area`: its own, or
// higher where the column would pass the bottom of the area.
int Ard_plot_layout_row(ShellBox first, ShellBox area, int step, int count);
// A plot window shown among those of the layout: its frame, the parts of
// it that must stay in view (its titles), and the place of the layout it
// stands at (-1 for none).
struct LaidOut {
    ShellBox frame;
    std::vector<ShellBox> titles;
    int place = -1;
};
// Where a new plot window of the layout goes among `shown`: the first of
// `places` that is inside `area`, that none of them stands at and that
// covers the titles of none of those it goes over (those it covers at no
// place or an earlier one: `beneath`); it goes under those of later
// places that it covers (`over`, by their places), as it would stand had
// it opened in its turn. A window that stands at no place (one the user
// moved) whose titles a place covers is no bar to it where its frame
// covers none of `mine` (the new window's titles, from its frame's top
// left corner) there: the new window goes under it (`over`, after those
// of places). `place` is -1 where none is free; `over` and `beneath` are
// indices in `shown`.
struct FreePlace {
    int place = -1;
    std::vector<size_t> over, beneath;
};
FreePlace Ard_free_place(std::span<const ShellBox> places, ShellBox area, std::span<const LaidOut> shown,
                         std::span<const ShellBox> mine = {});
// Where a new plot window of `frame`'s size goes past the layout, after
// the previous window's frame `last`, `step` being the depth of its title
// bar and menu bar (`bars`, its title bar at the frame's top and its menu
// titles) and `titles` the parts of the plot windows shown that must stay
// in view: a step down and right of `last`, so that both bars stay in
// view; where that place is not inside `area`, or covers some of
// `titles`, a step straight down; else the first place, from the top of
// the area down and from its left, that covers none of them. Where none
// does, the place of the area that hides least of `titles`, then least of
// the previous window's bars, nearest the step down and right (wrapped
// inside the area: back to its left edge where it would pass the right
// one, back to its top where it would pass the bottom).
ShellBox Ard_cascade_past_layout(ShellBox last, ShellBox frame, ShellBox area, int step,
                                 std::span<const ShellBox> titles, std::span<const ShellBox> bars);
// A plot window shown, as a dialog is stacked among them: its frame and
// the parts of it that must stay in view (its titles).
struct StackedPlot {
    ShellBox frame;
    std::vector<ShellBox> titles;
};
// Where a shown dialog of frame `dialog` stands among plot windows `plots`
// (bottom of the stack first), and where in their stack: above the first
// `level` of them, under the others. Its place and level are those where
// the frames above it hide least of its `buttons` (rectangles from its
// frame's corner); among those, where it hides least of the titles of the
// windows under it; then under the fewest windows; then nearest its own
// place. The places tried are its own, moved into `area` (a work area),
// and those along the area's edges and the edges of every frame and title
// of `plots`, inside the area. So a dialog that hides nothing stays above
// them all where it is.
struct DialogLevel {
    ShellBox box;
    int level = 0;
};
DialogLevel Ard_dialog_among_plots(ShellBox dialog, ShellBox area, std::span<const ShellBox> buttons,
                                   std::span<const StackedPlot> plots);
