// The plain geometry of where shells open (see the header): frame
// extents, frames moved onto a screen or a work area, the places a frame
// is tried at among the others, and the layout of the plot windows.
#include "app/place_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

long Ard_overlap(const ShellBox &a, const ShellBox &b)
{
    // An axis's shared length is the nearer of the two far edges less the farther of the two near
    // edges. Boxes that only touch share 0: one ending at x 100 beside one starting at x 100.
    const long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both lengths are tested before multiplying, since boxes apart on both axes give two negative
    // lengths whose product would look like a shared area.
    return w > 0 && h > 0 ? w * h : 0;
}

bool Ard_same_box(const ShellBox &a, const ShellBox &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

namespace {

// Whether frame p stands wholly inside `area`.
bool inside_area(const ShellBox &p, const ShellBox &area)
{
    // The borders are inclusive, so a frame whose edge lies exactly on the area's edge is inside.
    return p.x >= area.x && p.y >= area.y && p.x + p.width <= area.x + area.width &&
           p.y + p.height <= area.y + area.height;
}

// A frame of `size`'s width and height (at most the screen's, at least 1)
// at (x, y), moved wholly onto a screen_width x screen_height screen (both
// at least 1).
ShellBox onto_screen(long x, long y, const ShellBox &size, int screen_width, int screen_height)
{
    // The size is cut before the position is found: with the width at most the screen's, the upper
    // bound of the next clamp cannot fall below 0, as std::clamp requires.
    const int width = std::clamp(size.width, 1, screen_width), height = std::clamp(size.height, 1, screen_height);
    return {static_cast<int>(std::clamp<long>(x, 0, screen_width - width)),
            static_cast<int>(std::clamp<long>(y, 0, screen_height - height)), width, height};
}

// The places tried for frame `here` (on the screen) when its own is not
// clear: its edges against the screen's and against those of each
// rectangle of `a` and `b`, moved onto the screen, nearest its own place
// first.
std::vector<ShellBox> edge_places(const ShellBox &here, int screen_width, int screen_height,
                                  std::span<const ShellBox> a, std::span<const ShellBox> b,
                                  std::span<const ShellBox> c = {})
{
    // The frame's own x and y come first, so the first place built is its own; the other two
    // values put it against either edge of the screen.
    std::vector<long> xs{here.x, 0, screen_width - here.width}, ys{here.y, 0, screen_height - here.height};
    for (std::span<const ShellBox> rs : {a, b, c})
        for (const ShellBox &r : rs) {
            // Just right and just left of r, sharing an edge with it but no pixel.
            xs.insert(xs.end(), {long{r.x} + r.width, long{r.x} - here.width});
            ys.insert(ys.end(), {long{r.y} + r.height, long{r.y} - here.height});
        }
    std::vector<ShellBox> places;
    places.reserve(xs.size() * ys.size());
    // Every x is paired with every y, so n rectangles give (3 + 2n) squared places, 49 for two. A
    // place pushed back onto the screen may cover the rectangle it was built from, so callers must
    // test each place again.
    for (long x : xs)
        for (long y : ys)
            places.push_back(onto_screen(x, y, here, screen_width, screen_height));
    auto distance = [&](const ShellBox &p) { return std::labs(long{p.x} - here.x) + std::labs(long{p.y} - here.y); };
    // The stable sort keeps places at equal distance in the order they were built, and callers
    // that take the first good one depend on that order.
    std::stable_sort(places.begin(), places.end(),
                     [&](const ShellBox &p, const ShellBox &q) { return distance(p) < distance(q); });
    return places;
}

}  // namespace

bool Ard_frame_extents_announced(std::span<const long> values, FrameExtents *extents)
{
    // On either refusal *extents is left as the caller had it.
    if (values.size() != 4)
        return false;
    for (long v : values)
        if (v < 0 || v > kMaxFrameExtent)
            return false;
    *extents = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                static_cast<int>(values[3])};
    return true;
}

bool Ard_frame_extents_measured(ShellBox frame, ShellBox shell, FrameExtents *extents)
{
    // Each side is the gap between the matching outer edges. A frame at 100,100 of 410 x 330 round
    // a shell at 105,125 of 400 x 300 gives left 5, right 5, top 25, bottom 5.
    const FrameExtents e{shell.x - frame.x, frame.x + frame.width - (shell.x + shell.width), shell.y - frame.y,
                         frame.y + frame.height - (shell.y + shell.height)};
    // A negative side means the shell sticks out of the frame there.
    for (int side : {e.left, e.right, e.top, e.bottom})
        if (side < 0 || side > kMaxFrameExtent)
            return false;
    *extents = e;
    return true;
}

ShellBox Ard_frame_of(ShellBox shell, FrameExtents extents)
{
    // The corner is kept and only the size grows: the position a shell asks for is treated as that
    // of its frame's corner.
    return {shell.x, shell.y, shell.width + extents.left + extents.right,
            shell.height + extents.top + extents.bottom};
}

ShellBox Ard_shell_for_frame(ShellBox frame, FrameExtents extents)
{
    // This undoes Ard_frame_of except where the extents leave nothing: with 5 on either side a
    // frame 300 wide gives 290, and one 8 wide gives 1.
    return {frame.x, frame.y, std::max(1, frame.width - extents.left - extents.right),
            std::max(1, frame.height - extents.top - extents.bottom)};
}

ShellBox Ard_shell_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> beside,
                         std::span<const ShellBox> keep_clear, std::span<const ShellBox> keep_shown,
                         std::span<const ShellBox> keep_in_sight)
{
    // onto_screen needs a screen of at least 1 x 1 for its clamps.
    screen_width = std::max(screen_width, 1);
    screen_height = std::max(screen_height, 1);
    // What a place covers: of the parts to keep in view first, then of the
    // windows to stand beside, then of the parts to keep in sight, then of
    // the rest.
    struct Cost {
        // `hidden` sums what is covered of keep_shown, `beside` of beside, `sight` of
        // keep_in_sight and `others` of keep_clear.
        long hidden, beside, sight, others;
        bool operator<(const Cost &o) const
        {
            // The comparison goes field by field, so one pixel more of `hidden` outweighs any
            // saving in the fields after it.
            return std::tie(hidden, beside, sight, others) < std::tie(o.hidden, o.beside, o.sight, o.others);
        }
    };
    auto cost = [&](const ShellBox &p) {
        // Overlaps are added rectangle by rectangle, so a pixel under two rectangles of a list
        // counts twice.
        Cost c{0, 0, 0, 0};
        for (const ShellBox &r : keep_shown)
            c.hidden += Ard_overlap(p, r);
        for (const ShellBox &r : beside)
            c.beside += Ard_overlap(p, r);
        for (const ShellBox &r : keep_in_sight)
            c.sight += Ard_overlap(p, r);
        for (const ShellBox &r : keep_clear)
            c.others += Ard_overlap(p, r);
        return c;
    };
    // If this differs from `box`, the frame was off the screen or too large, and the early return
    // below is not taken. That return ignores `others`: covering keep_clear alone does not move a
    // frame that already fits.
    const ShellBox here = onto_screen(box.x, box.y, box, screen_width, screen_height);
    // Wholly on the screen, clear of the windows to stand beside and of the
    // bars to keep in sight: it stays.
    if (const Cost c = cost(here); Ard_same_box(here, box) && c.beside == 0 && c.hidden == 0 && c.sight == 0)
        return here;
    ShellBox best = here;
    Cost best_cost = cost(here);
    auto consider = [&](const ShellBox &p) {
        const Cost c = cost(p);
        // Only a strictly lower cost replaces the best, so among equals the place considered first
        // wins. The order of the calls below is therefore part of the result.
        if (c < best_cost)
            best = p, best_cost = c;
    };
    for (const ShellBox &b : beside) {
        // Being moved onto the screen can bring a place back over b: on a screen 1000 wide, a
        // frame 200 wide set right of a b ending at 900 lands at 800. Its cost then tells.
        consider(onto_screen(long{b.x} + b.width, here.y, here, screen_width, screen_height));
        consider(onto_screen(long{b.x} - here.width, here.y, here, screen_width, screen_height));
        consider(onto_screen(here.x, long{b.y} + b.height, here, screen_width, screen_height));
        consider(onto_screen(here.x, long{b.y} - here.height, here, screen_width, screen_height));
    }
    // No place can cost less than zero, so the wider search is skipped.
    if (best_cost.hidden == 0 && best_cost.beside == 0 && best_cost.sight == 0 && best_cost.others == 0)
        return best;
    // Room elsewhere.
    std::vector<ShellBox> parts(keep_shown.begin(), keep_shown.end());
    // edge_places takes three lists, so the two kinds of parts to keep in view are joined into
    // one; only their edges matter there, as `cost` still weighs them apart.
    parts.insert(parts.end(), keep_in_sight.begin(), keep_in_sight.end());
    for (const ShellBox &p : edge_places(here, screen_width, screen_height, beside, keep_clear, parts))
        consider(p);
    // Some place is returned in every case, even one that still covers something; callers needing
    // a clear place must test it themselves.
    return best;
}

GroupPlace Ard_group_place(ShellBox box, int screen_width, int screen_height, std::span<const ShellBox> fixed,
                           std::span<const ShellBox> movable, std::span<const ShellBox> keep_clear,
                           std::span<const ShellBox> keep_shown, std::span<const ShellBox> keep_in_sight)
{
    std::vector<ShellBox> all(fixed.begin(), fixed.end());
    all.insert(all.end(), movable.begin(), movable.end());
    auto clear_of = [](const ShellBox &p, std::span<const ShellBox> others) {
        return std::none_of(others.begin(), others.end(), [&](const ShellBox &o) { return Ard_overlap(p, o) > 0; });
    };
    // This is the answer when nothing has to move and also the fallback at the end, which is why
    // `moved` starts as an unchanged copy of `movable`.
    GroupPlace first{Ard_shell_place(box, screen_width, screen_height, all, keep_clear, keep_shown, keep_in_sight),
                     std::vector<ShellBox>(movable.begin(), movable.end())};
    // With nothing to move, the place stands even if it covers some of `fixed`.
    if (movable.empty() || clear_of(first.box, all))
        return first;
    screen_width = std::max(screen_width, 1);
    screen_height = std::max(screen_height, 1);
    const ShellBox here = onto_screen(box.x, box.y, box, screen_width, screen_height);
    std::vector<ShellBox> taken;
    // The edges of `movable` are left out of the places tried, since those frames are about to be
    // placed anew around p.
    for (const ShellBox &p : edge_places(here, screen_width, screen_height, fixed, keep_clear)) {
        if (!clear_of(p, fixed))
            continue;
        // `taken` starts afresh for each p: the fixed frames, then p, then each moved frame as it
        // is placed, so that later ones avoid earlier ones.
        taken.assign(fixed.begin(), fixed.end());
        taken.push_back(p);
        GroupPlace g{p, {}};
        for (const ShellBox &m : movable) {
            // A movable frame that is on the screen and already clear of `taken` comes back where
            // it was, so only those in the way shift.
            const ShellBox to = Ard_shell_place(m, screen_width, screen_height, taken, keep_clear);
            // Ard_shell_place may return its least bad place, so clearness is checked here.
            // Earlier frames are not placed again when a later one fails; the whole attempt at p
            // is dropped.
            if (!clear_of(to, taken))
                break;
            g.moved.push_back(to);
            taken.push_back(to);
        }
        // A break above leaves `moved` shorter than `movable`; equal sizes mean every frame found
        // room.
        if (g.moved.size() == movable.size())
            return g;
    }
    return first;
}

ShellBox Ard_work_area(std::span<const long> workarea, long desktop, int screen_width, int screen_height)
{
    const ShellBox screen{0, 0, std::max(screen_width, 1), std::max(screen_height, 1)};
    if (workarea.size() < 4)
        return screen;
    // The division drops an incomplete last group. Ten values make 2 desktops: desktop 1 reads
    // from index 4, while desktop 5 or -1 falls back to index 0.
    const size_t desktops = workarea.size() / 4;
    const size_t at = desktop >= 0 && static_cast<size_t>(desktop) < desktops ? 4 * static_cast<size_t>(desktop) : 0;
    const long x0 = std::max<long>(workarea[at], 0), y0 = std::max<long>(workarea[at + 1], 0);
    // The far edge is taken from the announced origin, not from the cut one, so a negative origin
    // does not widen the area: x -10 with width 1000 gives 0 to 990.
    const long x1 = std::min<long>(workarea[at] + std::max<long>(workarea[at + 2], 0), screen.width),
               y1 = std::min<long>(workarea[at + 1] + std::max<long>(workarea[at + 3], 0), screen.height);
    if (x1 <= x0 || y1 <= y0)
        return screen;
    // Both ends now lie between 0 and the screen's size, so the casts to int lose nothing.
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

ShellBox Ard_onto_area(ShellBox frame, ShellBox area)
{
    // The frame is taken relative to the area's corner, clamped as on a screen, then shifted back.
    // In an area at x 50 and 1000 wide, a frame 200 wide at x 1000 becomes 950, is clamped to 800
    // and ends at 850.
    const ShellBox in = onto_screen(long{frame.x} - area.x, long{frame.y} - area.y, frame, std::max(area.width, 1),
                                    std::max(area.height, 1));
    return {in.x + area.x, in.y + area.y, in.width, in.height};
}

GroupPlace Ard_group_place_in(ShellBox box, ShellBox area, std::span<const ShellBox> fixed,
                              std::span<const ShellBox> movable, std::span<const ShellBox> keep_clear,
                              std::span<const ShellBox> keep_shown, std::span<const ShellBox> keep_in_sight)
{
    // The rule works on a screen whose corner is the area's.
    auto shifted = [&](std::span<const ShellBox> boxes, int dx, int dy) {
        // The shift is made on a copy, so the caller's rectangles stay as they are.
        std::vector<ShellBox> out(boxes.begin(), boxes.end());
        for (ShellBox &b : out)
            b.x += dx, b.y += dy;
        return out;
    };
    // Every list must be shifted by the same amount as the box; overlaps and distances are then
    // the same as in screen coordinates.
    GroupPlace g = Ard_group_place({box.x - area.x, box.y - area.y, box.width, box.height}, area.width,
                                   area.height, shifted(fixed, -area.x, -area.y), shifted(movable, -area.x, -area.y),
                                   shifted(keep_clear, -area.x, -area.y), shifted(keep_shown, -area.x, -area.y),
                                   shifted(keep_in_sight, -area.x, -area.y));
    g.box.x += area.x;
    g.box.y += area.y;
    // Frames that did not move are shifted back too, which returns them to their original
    // coordinates.
    g.moved = shifted(g.moved, area.x, area.y);
    return g;
}

namespace {

// How many frames of `height`, each `step` below the one before, from row
// `top` down, stand inside `area`.
int column_places(int top, const ShellBox &area, int height, int step)
{
    // `room` is how far the first frame could still go down. In an area from 0 to 1000, frames 400
    // high from row 100 have 500 left, so a step of 50 gives 500 / 50 + 1 = 11. `step` must be at
    // least 1.
    const long room = long{area.y} + area.height - height - top;
    return room < 0 ? 0 : static_cast<int>(room / step + 1);
}

// How many of `count` plot windows a column of the layout holds, its first
// at row `top`: all where they fit, else as many each as the fewest
// columns need; 0 where none fits.
int layout_column(int top, const ShellBox &area, int height, int step, int count)
{
    const int rows = column_places(top, area, height, step);
    if (rows >= count || rows <= 0)
        return rows <= 0 ? 0 : count;
    // Both divisions round up: first the fewest columns, then an even share of the count among
    // them. With 9 windows and 8 rows there are 2 columns of at most 5, not 8 and 1.
    const int columns = (count + rows - 1) / rows;
    return (count + columns - 1) / columns;
}

}  // namespace

std::vector<ShellBox> Ard_plot_layout(ShellBox first, ShellBox area, int step, int titles, int count)
{
    std::vector<ShellBox> places;
    step = std::max(step, 1);
    const int width = first.width, height = first.height;
    // The rightmost place of a frame inside the area.
    const long right = long{area.x} + area.width - width;
    if (count <= 0)
        return places;
    if (column_places(first.y, area, height, step) >= count) {
        long x = first.x;
        for (int k = 0; k < count; ++k) {
            // Once a further step would pass `right`, x stays put and the remaining frames go
            // straight down.
            if (k > 0 && x + step <= right)
                x += step;
            places.push_back({static_cast<int>(x), first.y + k * step, width, height});
        }
        return places;
    }
    const int per = layout_column(first.y, area, height, step, count);
    // Not even one frame fits below first's row, so `first` alone is returned, uncut and possibly
    // outside the area; callers that need it inside must check.
    if (per == 0)
        return {first};
    const int columns = (count + per - 1) / per;
    long x = first.x;
    int top = first.y;
    for (int c = 0; c < columns && static_cast<int>(places.size()) < count; ++c) {
        // Later columns are given up when their first frame would pass the right edge or when the
        // area's top row has room for fewer than `per`. The result can thus hold fewer than
        // `count` places.
        if (c > 0 && (x > right || column_places(top, area, height, step) < per))
            break;
        // As far right as leaves the later columns room.
        const long later = columns - 1 - c;
        // The width left after reserving `titles` pixels for each later column is spread over the
        // per - 1 gaps. With right 600, x 0, two later columns, titles 200 and per 5, that is 200
        // / 4 = 50, or `step` if smaller. A column of one has no gap, so the division is avoided.
        const long dx = per > 1 ? std::clamp<long>((right - x - later * titles) / (per - 1), 0, step) : 0;
        for (int k = 0; k < per && static_cast<int>(places.size()) < count; ++k)
            places.push_back({static_cast<int>(x + k * dx), top + k * step, width, height});
        // x moves to the column's last frame and then past its titles. In the example above with a
        // step of 60, the columns start at 0, 400 and 600, the last exactly at `right`.
        x += (per - 1) * dx + titles;
        top = area.y;
    }
    return places;
}

int Ard_plot_layout_row(ShellBox first, ShellBox area, int step, int count)
{
    step = std::max(step, 1);
    // The share is worked out from the area's top row, where a column has the most room, and not
    // from first's own row.
    const int per = layout_column(area.y, area, first.height, step, count);
    if (per == 0)
        return first.y;
    // The lowest row from which the last of `per` frames still ends inside the area. With an area
    // from 0 to 1000, height 400, step 50 and 5 windows it is 1000 - 400 - 200 = 400, so a first
    // row of 600 becomes 400.
    const int lowest = area.y + area.height - first.height - (per - 1) * step;
    return std::clamp(first.y, area.y, std::max(area.y, lowest));
}

FreePlace Ard_free_place(std::span<const ShellBox> places, ShellBox area, std::span<const LaidOut> shown,
                         std::span<const ShellBox> mine)
{
    // Places are tried in layout order, so a gap left by a closed window is filled before later
    // places.
    for (size_t j = 0; j < places.size(); ++j) {
        const ShellBox &p = places[j];
        if (!inside_area(p, area) ||
            std::any_of(shown.begin(), shown.end(), [&](const LaidOut &w) { return w.place == static_cast<int>(j); }))
            continue;
        bool clear = true;
        FreePlace free{static_cast<int>(j), {}, {}};
        std::vector<std::pair<int, size_t>> over;   // those that stay above, by place
        for (size_t i = 0; i < shown.size() && clear; ++i) {
            const ShellBox &b = shown[i].frame;
            if (Ard_overlap(p, b) == 0)
                continue;
            // A window of a later place stays above the new one, so its titles cannot be covered
            // and are not checked. Place -1 never passes this test.
            if (shown[i].place > static_cast<int>(j)) {
                over.emplace_back(shown[i].place, i);
                continue;
            }
            const bool covers = std::any_of(shown[i].titles.begin(), shown[i].titles.end(),
                                            [&](const ShellBox &t) { return Ard_overlap(p, t) > 0; });
            // An empty `mine` turns this exception off: covering the titles of a window without a
            // place then rules the place out.
            if (covers && shown[i].place < 0 && !mine.empty() &&
                std::none_of(mine.begin(), mine.end(), [&](const ShellBox &t) {
                    // The rectangles of `mine` are relative to the new frame's corner, so p's
                    // position is added before they are compared with the whole frame b.
                    return Ard_overlap({p.x + t.x, p.y + t.y, t.width, t.height}, b) > 0;
                })) {
                // The key lies beyond every real place index, so these windows sort after those of
                // the layout: with 6 places, the window at index 2 gets key 8.
                over.emplace_back(static_cast<int>(places.size() + i), i);
                continue;
            }
            // The index is added before the titles decide; if they rule the place out, `free` is
            // discarded with it.
            free.beneath.push_back(i);
            clear = !covers;
        }
        if (!clear)
            continue;
        // Pairs sort by place first and then by index in `shown`, which gives `over` its order.
        std::sort(over.begin(), over.end());
        for (const auto &[at, i] : over)
            free.over.push_back(i);
        return free;
    }
    return {};
}

ShellBox Ard_cascade_past_layout(ShellBox last, ShellBox frame, ShellBox area, int step,
                                 std::span<const ShellBox> titles, std::span<const ShellBox> bars)
{
    auto clear = [&](const ShellBox &p) {
        return inside_area(p, area) &&
               std::none_of(titles.begin(), titles.end(), [&](const ShellBox &t) { return Ard_overlap(p, t) > 0; });
    };
    for (const ShellBox &p : {ShellBox{last.x + step, last.y + step, frame.width, frame.height},
                              ShellBox{last.x, last.y + step, frame.width, frame.height}})
        if (clear(p))
            return p;
    // The candidate corners are the area's own and the right and bottom edges of the titles.
    // Coordinates outside the area are harmless, as `clear` rejects them.
    std::vector<long> xs{area.x}, ys{area.y};
    for (const ShellBox &t : titles) {
        xs.push_back(long{t.x} + t.width);
        ys.push_back(long{t.y} + t.height);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Rows form the outer loop over sorted values, so the highest clear place wins and, within its
    // row, the leftmost.
    for (long y : ys)
        for (long x : xs)
            if (const ShellBox p{static_cast<int>(x), static_cast<int>(y), frame.width, frame.height}; clear(p))
                return p;
    // No place leaves them all in view: from the step down and right,
    // wrapped inside the area, the place that hides least of them, then
    // least of the previous window's bars.
    ShellBox to{last.x + step, last.y + step, frame.width, frame.height};
    // Each axis wraps on its own: a frame past the right edge returns to the left but keeps its
    // row.
    if (to.x + to.width > area.x + area.width)
        to.x = area.x;
    if (to.y + to.height > area.y + area.height)
        to.y = area.y;
    // `titles` go in as keep_shown and `bars` as keep_in_sight, which makes titles weigh first.
    // With `fixed` and `movable` empty, this amounts to a single Ard_shell_place. A frame larger
    // than the area comes back cut to it.
    return Ard_group_place_in(Ard_onto_area(to, area), area, {}, {}, {}, titles, bars).box;
}

DialogLevel Ard_dialog_among_plots(ShellBox dialog, ShellBox area, std::span<const ShellBox> buttons,
                                   std::span<const StackedPlot> plots)
{
    const ShellBox here = Ard_onto_area(dialog, area);
    std::vector<long> xs{here.x, area.x, long{area.x} + area.width - here.width},
        ys{here.y, area.y, long{area.y} + area.height - here.height};
    auto edges = [&](const ShellBox &r) {
        // The positions at which the dialog just touches r on either side without covering it.
        xs.insert(xs.end(), {long{r.x} + r.width, long{r.x} - here.width});
        ys.insert(ys.end(), {long{r.y} + r.height, long{r.y} - here.height});
    };
    for (const StackedPlot &p : plots) {
        edges(p.frame);
        for (const ShellBox &t : p.titles)
            edges(t);
    }
    std::sort(xs.begin(), xs.end());
    // std::unique only drops neighbours that are equal, so the sort must come first. Fewer values
    // matter because every x is paired with every y.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const int count = static_cast<int>(plots.size());
    // The buttons a place and a level hide, then the titles, how many
    // windows stand above, how far it is from its own place.
    struct Cost {
        long buttons, titles;
        int above;
        long distance;
        bool operator<(const Cost &o) const
        {
            // Fields are compared in turn, so no saving in titles or distance makes up for one
            // more hidden button pixel.
            return std::tie(buttons, titles, above, distance) < std::tie(o.buttons, o.titles, o.above, o.distance);
        }
    };
    DialogLevel best{here, count};
    // Real sums are not negative, so -1 marks that no candidate has been weighed yet and lets the
    // first one in.
    Cost best_cost{-1, 0, 0, 0};
    std::vector<long> titles_hidden(plots.size()), buttons_hidden(plots.size());
    for (long y : ys)
        for (long x : xs) {
            // Moving into the area can turn different coordinates into the same place; the repeat
            // costs the same and so does not replace the best.
            const ShellBox q = Ard_onto_area({static_cast<int>(x), static_cast<int>(y), here.width, here.height}, area);
            for (size_t i = 0; i < plots.size(); ++i) {
                // Per window, what the dialog at q would cover of its titles if above it, and what
                // its frame would cover of the buttons if the dialog were under it.
                titles_hidden[i] = 0;
                for (const ShellBox &t : plots[i].titles)
                    titles_hidden[i] += Ard_overlap(q, t);
                buttons_hidden[i] = 0;
                for (const ShellBox &b : buttons)
                    buttons_hidden[i] += Ard_overlap({q.x + b.x, q.y + b.y, b.width, b.height}, plots[i].frame);
            }
            const long distance = std::labs(long{q.x} - here.x) + std::labs(long{q.y} - here.y);
            // Above the first `level`: their titles under it, its buttons
            // under the others.
            long under = 0, over = 0;
            // At level 0 the dialog is under every window, so all button overlaps count and no
            // titles do.
            for (long b : buttons_hidden)
                over += b;
            for (int level = 0; level <= count; ++level) {
                if (level > 0) {
                    // Rising one level puts window level - 1 beneath: its titles become hidden and
                    // its frame stops hiding buttons. With titles 30 and 0 and buttons 0 and 50,
                    // levels 0 to 2 cost 50/0, 50/30 and 0/30 in buttons/titles, so level 2 wins.
                    under += titles_hidden[static_cast<size_t>(level - 1)];
                    over -= buttons_hidden[static_cast<size_t>(level - 1)];
                }
                // count - level is the number of windows left above, so when nothing is hidden the
                // highest level wins.
                const Cost c{over, under, count - level, distance};
                if (best_cost.buttons < 0 || c < best_cost)
                    best = {q, level}, best_cost = c;
            }
        }
    return best;
}
