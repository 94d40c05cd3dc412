// The contour dialog's logic on its fields held as text (contour_panel).
#include "surface/contour_panel.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "draw/annot_prims.h"
#include "draw/contour_labels.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/ticks.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "surface/contour_draw.h"
#include "surface/contours.h"
#include "surface/level_lists.h"
#include "surface/surface_view.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the dialog's text fields into contour levels of the current set and keeps both in step.
// The level list is filled by fill_text11 or extended by Plot_contourapplyloop; Update_Options
// makes the parsed entries in StdGfx and NbContours current, and Plot_contourapply merges these
// into the set, then traces and draws what is new. DOPL carries one mark per level from the merge
// to the drawing loop. Style value 98 (99 for labels) stands for no choice throughout. Apply
// processes events between levels, so functions that would change the set under it first test
// Plot_contourapply_run.
ContourPanel contour_panel;
// Nonzero from the start of Apply until its last step. It also keeps Apply from starting a second
// time out of an event handled by pump.
int Plot_contourapply_run = 0;
// Item positions, not stored style values, for the colour, line, mark and label menus in that
// order.
int contour_menu_shown[4] = {0, 0, 0, 0};

namespace {

// Marks a field without a number. A field in which -8421 is typed is therefore treated as empty as
// well.
constexpr double kMissing = -8421.0;

bool have_set() { return setpointer >= 0 && setpointer < ARD_MAXSETS; }

// Handles waiting window events during a long Apply. Such an event may call other functions of the
// dialog, which is why they test Plot_contourapply_run. Without a display there is nothing to
// handle.
void pump()
{
    if (!NODISPLAY)
        shell_hooks.pump_events();
}

// "%g" of a field: the value, or `missing` when the field holds no number.
double field_real(const std::string &text, double missing)
{
    double v = missing;
    if (!scan_number(text.c_str(), v).found())
        return missing;
    return v;
}

int field_int(const std::string &text, int missing)
{
    int v = missing;
    if (!scan_number(text.c_str(), v).found())
        return missing;
    return v;
}

// One line of a generated level list: "    %.5f  [colour line mark label]\n".
void put_level_line(std::string &out, double value, int color, int line, int mark, int label)
{
    // Large enough for any finite double in this format: at most 309 digits before the point, a
    // sign, the point and 5 decimals. to_chars also writes a decimal point whatever the locale.
    char num[400];
    auto r = std::to_chars(num, num + sizeof num, value, std::chars_format::fixed, 5);
    out += "    ";
    out.append(num, r.ptr);
    out += "  [";
    // The styles index the name tables directly, so callers replace 98 and 99 by real styles
    // first. The label is reduced to 0 or 1 below.
    out += color_style[color];
    out += ' ';
    out += line_style[line];
    out += ' ';
    out += mark_style[mark];
    out += ' ';
    out += do_label[label != 0];
    out += "]\n";
}

// A level is identified by its range and step alone, compared exactly. A changed style therefore
// finds the old level and restyles it, while a changed step makes it a different level that is
// traced anew.
bool same_level(const ContourLevel &l, const ParsedLevel &p)
{
    return l.from == p.from && l.to == p.to && l.step == p.step;
}

// Step 3 of Apply: the label fields into the current window.
void take_label_fields()
{
    contour_draw_labels();
}

// Merges the parsed list into set s: found levels restyled (mark 0),
// missing ones cleared and removed, new ones appended (mark 1). Appends
// beyond the set's capacity are dropped and told once.
void merge_levels(ContourSet &c)
{
    const int w = windownum;
    for (int i = 0; i < c.nlevels; ++i) {
        ContourLevel &l = c.levels[i];
        int found = -1;
        for (int k = 0; k < NbContours && found < 0; ++k)
            if (same_level(l, StdGfx[k]))
                found = k;
        if (found >= 0) {
            const ParsedLevel &p = StdGfx[found];
            // An entry without a choice (98, or 99 for the label) leaves that style of the level
            // as it was.
            if (p.color != 98)
                l.color = p.color;
            if (p.line != 98)
                l.line = p.line;
            if (p.mark != 98)
                l.mark = p.mark;
            if (p.label != 99)
                l.label = p.label;
            // Mark 0 tells the drawing loop of Apply to pass over this level: its style is brought
            // up to date right here.
            DOPL[i] = 0;
            if (c.level_curves[i] >= 0)
                Update_curve_settings(l.color, l.line, l.mark, l.label, c.level_curves[i]);
            if (Ard_valid_window(w) && Ard_valid_slot(c.level_curves[i]))
                xplot_dolabelcont(w, c.level_curves[i], l.label);
        } else {
            if (c.level_curves[i] >= 0)
                clear_this_curve(c.level_curves[i]);
            c.level_curves[i] = -1;
            DOPL[i] = -1;
        }
    }
    // Closes the gaps in place: marks 0, -1, 0 move level 2 to position 1 and leave two levels.
    // kept is never ahead of i, so no entry is overwritten before it is read. Levels, curves and
    // marks share an index and must move together.
    int kept = 0;
    for (int i = 0; i < c.nlevels; ++i) {
        if (DOPL[i] < 0)
            continue;
        c.levels[kept] = c.levels[i];
        c.level_curves[kept] = c.level_curves[i];
        DOPL[kept] = DOPL[i];
        ++kept;
    }
    c.nlevels = kept;
    bool dropped = false;
    for (int k = 0; k < NbContours; ++k) {
        const ParsedLevel &p = StdGfx[k];
        bool found = false;
        // The search includes levels appended earlier in this loop, so an entry listed twice is
        // added once.
        for (int i = 0; i < c.nlevels && !found; ++i)
            found = same_level(c.levels[i], p);
        if (found)
            continue;
        if (c.nlevels >= ARD_MAXLEVELS) {
            dropped = true;
            continue;
        }
        const int i = c.nlevels++;
        // Entries without a colour take one by their place in the list, repeating after 13: entry
        // 14 gets colour 1. Line, mark and label fall back to 0.
        c.levels[i] = {p.from, p.to, p.step, p.color == 98 ? k % 13 : p.color, p.line == 98 ? 0 : p.line,
                       p.mark == 98 ? 0 : p.mark, p.label == 99 ? 0 : p.label};
        c.level_curves[i] = -1;
        // Mark 1 together with curve -1 makes Apply trace and draw the level.
        DOPL[i] = 1;
    }
    if (dropped)
        Plot_message("A contour set holds at most 200 levels: the levels beyond are not drawn");
}

}  // namespace

// Null and empty texts count as blank, as do spaces and control characters. The cast fixes the
// comparison as signed, so the result does not depend on whether plain char is signed on the
// platform.
int AllBlanks(const char *text)
{
    if (!text)
        return 1;
    for (const char *p = text; *p; ++p)
        if (static_cast<signed char>(*p) > 32)
            return 0;
    return 1;
}

void Plot_contourapply()
{
    if (!have_set() || Plot_contourapply_run)
        return;
    // Set before the first call of pump, because an event handled there could otherwise start
    // Apply again.
    Plot_contourapply_run = 1;
    // Requests from the client wait in the socket while the levels are
    // traced: they could replace or free the set.
    shell_hooks.hold_socket_input(1);
    const int s = setpointer;
    ContourSet &c = Gfx[s];
    take_label_fields();
    // Without a parsed level the window is cleared. This early way out has to release the socket
    // and the run flag just as the normal end does, or later requests and Apply calls would stay
    // blocked.
    if (Update_Options() == 0) {
        Plot_contourclearlast();
        shell_hooks.hold_socket_input(0);
        Plot_contourapply_run = 0;
        return;
    }
    const int w = windownum;
    // With no levels left in the set, the merge appends each distinct entry as new, and all of
    // them are traced again instead of relying on earlier curve slots.
    if (get_plotwin_no(w) == 0)
        c.nlevels = 0;
    if (NbContours > 0)
        merge_levels(c);
    c.window = w;
    for (int i = 0; i < c.nlevels; ++i) {
        pump();
        // Only levels the merge left at mark 0 are skipped; they have already been restyled.
        if (DOPL[i] == 0)
            continue;
        ContourLevel &l = c.levels[i];
        // Curve -1 means the level has no curve yet. Tracing fills Tria[s], and Contour_Draw_data
        // stores the slot in level_curves[i], so a level without lines keeps -1.
        if (c.level_curves[i] < 0) {
            computecontours(Tria[s], l.from, l.to, l.step);
            pump();
            if (Tria[s].traced_count > 0)
                Contour_Draw_data(Tria[s], l.color, l.line, l.mark, l.label, &c.level_curves[i]);
        } else {
            Update_curve_settings(l.color, l.line, l.mark, l.label, c.level_curves[i]);
            if (Ard_valid_window(w) && Ard_valid_slot(c.level_curves[i]))
                xplot_dolabelcont(w, c.level_curves[i], l.label);
        }
    }
    // The surface image is sent once for a window; SEND_DONE keeps later Apply calls from sending
    // it again.
    if (Ard_valid_window(w) && !SEND_DONE[w]) {
        Plot_contoursendimageback();
        SEND_DONE[w] = 1;
    }
    xplot_updatecontourGfx(w, c);
    xplot_redrawindow(w);
    Plot_loadtext();
    shell_hooks.hold_socket_input(0);
    Plot_contourapply_run = 0;
}

void fill_text11()
{
    if (!shell_hooks.contour_dialog_shown() || !have_set())
        return;
    const ContourSet &c = Gfx[setpointer];
    const double zmin = c.zmin, zmax = c.zmax;
    const double step = RoundUp(zmax - zmin) / 10.0;
    std::string text;
    // A step that is zero, negative or not finite produces no lines, and the list in the dialog
    // becomes empty.
    if (step > 0 && std::isfinite(step)) {
        // The first candidate is a multiple of the step. With limits 3..47 and a step of 5 it is
        // 0; the candidates run from 0 to 50, and 5 to 45 are kept. The colour follows i, so the
        // first line written here has colour 1, not 0.
        const double start = std::trunc(zmin / step) * step;
        for (int i = 0; i <= 10; ++i) {
            const double v = start + i * step;
            if (zmin <= v && v <= zmax)
                put_level_line(text, v, i, 0, 0, 0);
        }
    }
    // Replaces the whole list, while Plot_contourapplyloop adds to it.
    contour_panel.levels = text;
}

void Plot_contourapplyloop()
{
    if (!have_set())
        return;
    ContourPanel &f = contour_panel;
    const double z0 = field_real(f.zmin, kMissing), z1 = field_real(f.zmax, kMissing);
    const double zstep = field_real(f.zstep, kMissing);
    const int nb = field_int(f.intervals, static_cast<int>(kMissing));
    if (z0 == kMissing || z1 == kMissing) {
        f.zmin.clear();
        f.zmax.clear();
        return;
    }
    if (zstep == kMissing && nb == static_cast<int>(kMissing)) {
        f.zstep.clear();
        f.intervals.clear();
        return;
    }
    double step;
    long count;
    // The number of levels takes precedence over the step and includes both ends: 0..10 with 5
    // gives a step of 2.5 and the values 0, 2.5, 5, 7.5 and 10.
    if (nb >= 1) {
        count = nb;
        step = (z1 - z0) / (nb - 1);
    } else {
        step = zstep;
        // Counts the first value as well: 0..10 in steps of 3 gives 4.33, cut to 4, hence 0, 3, 6
        // and 9. A step of 0 makes n infinite or NaN and the count 0. The bound of 1e9 keeps the
        // conversion to long in range before the limit of 100 applies.
        const double n = 1 + (z1 - z0) / zstep;
        count = std::isfinite(n) && n > 0 ? static_cast<long>(std::min(n, 1e9)) : 0;
    }
    if (count > 100)
        count = 100;
    // A list of at most one character counts as empty. Otherwise a missing line end is added, so
    // that the first new level does not run into the last old one.
    std::string text = f.levels.size() <= 1 ? std::string() : f.levels;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    const ContourSet &c = Gfx[setpointer];
    const SurfaceData &t = Tria[setpointer];
    const int line = c.def_line == 98 ? 0 : c.def_line;
    const int mark = c.def_mark == 98 ? 0 : c.def_mark;
    const int label = c.def_label == 99 ? 0 : c.def_label;
    for (long i = 0; i < count; ++i) {
        // Computed from i each time instead of by repeated addition, so rounding errors do not
        // build up along the list.
        const double v = z0 + static_cast<double>(i) * step;
        if (!std::isfinite(v))
            continue;
        // Without a chosen colour the levels cycle through 13 colours. Values left out by the
        // range test below still use up their turn.
        const int color = c.def_color == 98 ? static_cast<int>(i % 13) : c.def_color;
        // The test uses the z range of the surface, not the set's displayed range that fill_text11
        // goes by.
        if (t.zmin <= v && v <= t.zmax)
            put_level_line(text, v, color, line, mark, label);
    }
    f.levels = std::move(text);
}

void Plot_contourapplyselection()
{
    if (!have_set())
        return;
    const std::string sel = contour_panel.selection;
    if (sel.empty())
        return;
    ContourSet &c = Gfx[setpointer];
    // A set without levels first takes the parsed ones, so that the selection has something to
    // restyle. They have no curves at this point, hence -1.
    if (Update_Options() > 0 && c.nlevels == 0) {
        for (int k = 0; k < NbContours && k < ARD_MAXLEVELS; ++k) {
            const ParsedLevel &p = StdGfx[k];
            c.levels[k] = {p.from, p.to, p.step, p.color == 98 ? k % 13 : p.color, p.line == 98 ? 0 : p.line,
                           p.mark == 98 ? 0 : p.mark, p.label == 99 ? 0 : p.label};
            c.level_curves[k] = -1;
        }
        c.nlevels = std::min(NbContours, ARD_MAXLEVELS);
    }
    size_t pos = 0;
    const char *text = sel.c_str();
    while (pos < sel.size()) {
        next_nonblk(text, &pos);
        if (pos >= sel.size())
            break;
        const size_t start = pos;
        next_blk(text, &pos);
        double v;
        const std::string token(sel, start, pos - start);
        const ScanResult r = scan_number(token.c_str(), v);
        // Only a token that is a number from beginning to end selects a level. From a list line,
        // "2.50000" is accepted, while a token with anything left over, such as one starting with
        // a bracket, is passed over.
        if (!r.ok() || *r.end != '\0' || !std::isfinite(v))
            continue;
        int li = -1, pi = -1;
        // The list shows 5 decimals, so an exact comparison would miss levels: 1/3 appears as
        // 0.33333. Within 0.001 it is found; of several levels that close together, the first one
        // is taken.
        for (int i = 0; i < c.nlevels && li < 0; ++i)
            if (std::fabs(c.levels[i].from - v) < 0.001)
                li = i;
        for (int k = 0; k < NbContours && pi < 0; ++k)
            if (std::fabs(StdGfx[k].from - v) < 0.001)
                pi = k;
        if (li < 0)
            continue;
        ContourLevel &l = c.levels[li];
        const ParsedLevel *p = pi >= 0 ? &StdGfx[pi] : nullptr;
        // The menu's choice comes first, then the style of the parsed entry; without either the
        // level keeps its own. The next three lines follow the same order.
        l.color = c.def_color != 98 ? c.def_color : p ? p->color : l.color;
        l.line = c.def_line != 98 ? c.def_line : p ? p->line : l.line;
        l.mark = c.def_mark != 98 ? c.def_mark : p ? p->mark : l.mark;
        l.label = c.def_label != 99 ? c.def_label : p ? p->label : l.label;
    }
    Plot_loadtext();
    // One labelled level is enough to switch the labels on; the switch is not turned off here when
    // there is none.
    for (int i = 0; i < c.nlevels; ++i)
        if (c.levels[i].label != 0)
            contour_panel.show_labels = true;
}

// Passes multiples of ten, so n = 3 gives 30, to the same setter that contour_draw_labelsbackgr
// calls with 0 or 1.
void Plot_labelcolor(int n)
{
    const int w = windownum;
    if (Ard_valid_window(w))
        set_BACKcontour_label(w, 10 * n);
}

// Menu codes are one above the stored value: code 1 stores colour 0, and code 99 stores 98, no
// choice. Line and mark codes work alike, whereas contour_draw_labelone stores its flag unchanged.
void Plot_colorcontour(int code)
{
    if (have_set())
        Gfx[setpointer].def_color = code - 1;
}

void Plot_typecontour(int code)
{
    if (have_set())
        Gfx[setpointer].def_line = code - 1;
}

void Plot_symbcontour(int code)
{
    if (have_set())
        Gfx[setpointer].def_mark = code - 1;
}

void contour_draw_labelone(int flag)
{
    if (have_set())
        Gfx[setpointer].def_label = flag;
}

namespace {

// Stored values of each option menu's items, in menu order (-1: the
// "--Filled--" label of the mark menu).
const int kColorItems[] = {0, 1, 2, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 98};
const int kLineItems[] = {0, 1, 2, 3, 4, 5, 6, 7, 98};
const int kMarkItems[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 10, 11, 12, 13, 14, 98};
const int kLabelItems[] = {0, 1, 99};

template <size_t N>
int find_item(const int (&items)[N], int stored)
{
    // Positions and stored values differ: colour 16 is item 3, and mark 10 is item 11 because the
    // label entry sits before it. The test for stored >= 0 keeps a value of -1 from matching that
    // entry.
    for (size_t i = 0; i < N; ++i)
        if (items[i] == stored && stored >= 0)
            return static_cast<int>(i);
    return -1;
}

void show_item(int menu, int value)
{
    const int item = Ard_contour_menu_item(menu, value);
    // A value the menu does not offer leaves the item shown as it was.
    if (item >= 0)
        contour_menu_shown[menu] = item;
}

}  // namespace

int Ard_contour_menu_item(int menu, int stored)
{
    switch (menu) {
    case 0: return find_item(kColorItems, stored);
    case 1: return find_item(kLineItems, stored);
    case 2: return find_item(kMarkItems, stored);
    case 3: return find_item(kLabelItems, stored);
    default: return -1;
    }
}

void Set_colorflag(int value) { show_item(0, value); }
void Set_lineflag(int value) { show_item(1, value); }
void Set_markflag(int value) { show_item(2, value); }
void Set_labflag(int value) { show_item(3, value); }

void contour_smooth(int on)
{
    // The levels removed below are the ones Apply is looping over, so the change is refused while
    // it runs.
    if (Plot_contourapply_run) {
        Plot_message("Contours are being drawn: the smoothing changes after they are done");
        return;
    }
    SMOOTH = on;
    if (!have_set())
        return;
    ContourSet &c = Gfx[setpointer];
    // Stored curves hold points made under the previous setting. Curves and levels are therefore
    // both dropped, and the next Apply finds its entries missing from the set and traces them
    // anew.
    for (int i = 0; i < c.nlevels; ++i) {
        if (c.level_curves[i] >= 0)
            clear_this_curve(c.level_curves[i]);
        c.level_curves[i] = -1;
    }
    c.nlevels = 0;
}

int get_contour_smooth() { return SMOOTH; }

void contour_draw_labels()
{
    const int w = windownum;
    if (!have_set() || !Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    const ContourPanel &f = contour_panel;
    double dist = field_real(f.ideal_distance, 0.0);
    // Written as a negated comparison so that NaN is caught too; an empty, zero or negative
    // distance becomes 1.
    if (!(dist > 0) || !std::isfinite(dist))
        dist = 1.0;
    g.clabel_scale = static_cast<float>(dist);
    // Unlike the distance, a size of zero or below is kept; an empty or non-finite field gives 1.
    // A format that is refused leaves the window's present one in place, whereas
    // contour_draw_addings_defin falls back to "%.3g".
    double size = field_real(f.size, 1.0);
    if (!std::isfinite(size))
        size = 1.0;
    g.clabel_height = static_cast<float>(size);
    // A contour-label format holds at most 63 characters.
    if (Format_valid(f.format.c_str(), 64))
        xplot_clabel_format(w, f.format.c_str());
    set_DRAWcontour_label(w, f.show_labels ? 1 : 0);
}

void contour_draw_labelsbackgr()
{
    const int w = windownum;
    if (Ard_valid_window(w))
        set_BACKcontour_label(w, contour_panel.white_background ? 1 : 0);
}

void Plot_contourclearlast()
{
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    clear_all_all2(w);
    xplot_redrawindow(w);
}

void Plot_contnextset()
{
    if (Ard_contour_apply_busy())
        return;
    // The search goes upward from the set after the current one, then once more from 0. With sets
    // 0 and 3 in use and 3 current, the first loop finds nothing and the second finds 0; a single
    // set finds itself again. With no set in use setpointer becomes -1.
    int next = setpointer + 1 > 4 ? -1 : setpointer + 1;
    int found = -1;
    for (int s = next < 0 ? 0 : next; s < ARD_MAXSETS && found < 0; ++s)
        if (Tria[s].in_use)
            found = s;
    for (int s = 0; s < ARD_MAXSETS && found < 0; ++s)
        if (Tria[s].in_use)
            found = s;
    setpointer = found;
    if (found < 0) {
        contour_panel.set_counter = "Empty sets   ";
    } else {
        // The number shown is the place among the sets in use, not the index: with sets 0 and 3 in
        // use, set 3 is shown as 2 of 2.
        int pos = 1;
        for (int s = 0; s < found; ++s)
            pos += Tria[s].in_use ? 1 : 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "Set no:%2d of%2d\n", pos, get_contsetnb());
        contour_panel.set_counter = buf;
        Plot_loadtext();
        Plot_loadtext126();
    }
    const int w = windownum;
    if (Ard_valid_window(w)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(GRAPH[w].clabel_scale));
        contour_panel.ideal_distance = buf;
    }
    if (found >= 0) {
        // A set without levels gets a proposed list from its displayed z range.
        if (Gfx[found].nlevels == 0)
            fill_text11();
        else
            Plot_loadtext();
    }
    // The marks belong to the levels of the set that was current before, so they are cleared for
    // the new one.
    std::memset(DOPL, 0, sizeof DOPL);
}

void Plot_contdelset()
{
    if (Ard_contour_apply_busy())
        return;
    if (have_set()) {
        // Both calls need the index of the set being deleted, so they come before Plot_contnextset
        // moves setpointer on.
        clear_DataStructure(setpointer);
        Plot_clearVIEWSURF(setpointer);
    }
    Plot_contnextset();
    if (get_contsetnb() == 0)
        contour_panel.set_panel_mapped = false;
}

void Plot_contourexit() { shell_hooks.close_contour_dialog(); }

void Ard_open_contour_dialogs() { shell_hooks.open_contour_dialogs(); }

void Rebuild_isocontfromSave()
{
    const int s = setpointer;
    if (!have_set())
        return;
    if (Tria[s].in_use) {
        if (shell_hooks.contour_dialog_shown())
            shell_hooks.reopen_contour_dialogs();
        else
            surface_view_blind();
    }
    // Marks the image as already sent, so the next Apply in this window does not send it again.
    if (Ard_valid_window(windownum))
        SEND_DONE[windownum] = 1;
}

// For functions that would replace or delete the current set: they return at once when this gives
// 1, and the user has then been told why.
int Ard_contour_apply_busy()
{
    if (!Plot_contourapply_run)
        return 0;
    Plot_message("Contours are being drawn: try again when they are done");
    return 1;
}

namespace {

// Kind 1: the set's surface becomes the window's image.
void show_surface(int w)
{
    if (have_set() && Tria[setpointer].in_use) {
        const ContourSet &c = Gfx[setpointer];
        // The set's displayed limits become the window's default limits as well as its current
        // ones.
        xmiDef[w] = c.xmin;
        xmaDef[w] = c.xmax;
        ymiDef[w] = c.ymin;
        ymaDef[w] = c.ymax;
        xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
        Plot_contoursendimageback();
    }
    // Runs with or without a set: mapping is switched on and recorded, but a new image is sent
    // only for a set in use.
    xplot_do_mapping(w, 1);
    contour_adding[w].flags[1] = 1;
    SEND_DONE[w] = 1;
}

// Kinds 7, 8, 9: the overlay's curve goes only while the slot still holds
// an overlay curve (type 2); the overlay is marked absent either way.
void remove_overlay(int w, int word)
{
    ContourAddings &a = contour_adding[w];
    const int curve = a.curves[word];
    // The order matters: the slot is checked before it is used as an index into curve_type.
    if (Ard_valid_slot(curve) && is_a_curve(curve, w) && GRAPH[w].curve_type[curve] == 2)
        clear_this_curve(curve);
    a.flags[word] = 0;
    a.curves[word] = -1;
    xplot_redrawindow(w);
}

void hand_addings(int w)
{
    const ContourAddings &a = contour_adding[w];
    xplot_updatecontouraddings(w, a.flags[0], a.flags[1], a.flags[2], a.flags[3], a.curves[0], a.curves[1],
                               a.curves[2], a.curves[3]);
}

}  // namespace

void Plot_Plotaddings(int kind)
{
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    switch (kind) {
    case 1: show_surface(w); break;
    case 0: Plot_contoursendregion(); break;
    case 2: Plot_contoursenddots(); break;
    case 3: Plot_contoursendtriangles(); break;
    // Kind 5 switches the image off and clears its flag, the counterpart of kind 1; the set and
    // the level curves are left alone.
    case 5:
        xplot_do_mapping(w, 0);
        contour_adding[w].flags[1] = 0;
        break;
    case 7: remove_overlay(w, 0); break;
    case 8: remove_overlay(w, 2); break;
    case 9: remove_overlay(w, 3); break;
    default: break;
    }
    // Kinds 1 and 5 and the removals change only contour_adding, so the window's own record is
    // brought up to date here for all kinds.
    hand_addings(w);
}

void Plot_addjustsurface()
{
    const int w = windownum;
    // Stricter than kind 1 of Plot_Plotaddings: without a set in use nothing happens, and mapping
    // is not switched on either.
    if (!have_set() || !Tria[setpointer].in_use || !Ard_valid_window(w))
        return;
    show_surface(w);
    hand_addings(w);
}
