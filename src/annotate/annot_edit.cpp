// The plot-annotation editor: counts and browses the plot annotations of
// the current window, loads a slot into the dialog's fields, stores the
// fields through the annotation primitives (new, replaced or restyled),
// deletes, handles the extra axis's formula, scale, position and free
// labels, and computes the highlight of the shown slot.
//
// An operation that cannot complete (empty text, refused placement, no
// free slot or axis patch, refused formula) changes nothing: the shown
// annotation stays as it was.
#include "annotate/annot_edit.h"

#include "annotate/fields_internal.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/annot_geometry.h"
#include "draw/annot_prims.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/markup.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Asks the user for a position through the window shell, one entry per shape. A false answer makes
// place_and_store stop before it has freed or stored anything. The lambdas capture nothing and
// read windownum when called, so they act on the window that is current at that moment.
AnnotPlacement annot_placement = {
    .text = [](int width, int height, double angle, int mode, float *x, float *y) {
        return shell_hooks.window_place_text(windownum, width, height, x, y, angle, mode) != 0;
    },
    .symb = [](int mode, float *x, float *y) {
        return shell_hooks.window_place_symbol(windownum, x, y, mode) != 0;
    },
    .line = [](int mode, float *x1, float *y1, float *x2, float *y2) {
        return shell_hooks.window_place_line(windownum, x1, y1, x2, y2, mode) != 0;
    },
    .box = [](int mode, float *x1, float *y1, float *x2, float *y2) {
        return shell_hooks.window_place_box(windownum, x1, y1, x2, y2, mode) != 0;
    },
    .arr = [](int mode, float *x1, float *y1, float *x2, float *y2) {
        return shell_hooks.window_place_arrow(windownum, x1, y1, x2, y2, mode) != 0;
    },
};
// 1 when positions are relative: load_slot sets it for kinds of 10 and more, and place_and_store
// passes it on as the mode.
int plot_relative = 0;
int dolog = 0;
// Kept in step with the free_labels field by load_slot and Free_labels_text. For an axis that is
// not placed with the pointer, it also selects the axis mode in place_and_store.
int FREETEXT = 0;
// Holds at most 64 characters and the terminator. Add, Redraw and the label list empty it first
// and let Ard_annot_formula_check fill it, so an axis of another scale is passed an empty formula.
char axisAformula[65];
AnnoHighlight annoEcho;
int annoexist = 0;

namespace {

constexpr int kMouseDefined = 2;        // plot_axispos of an axis placed with the pointer
constexpr int kListCapacity = 10000;    // free-label list texts
constexpr const char *kFillMinMax = "Fill min and max  editors";
constexpr const char *kEmptyText = "The text editor is empty!";

// Base kind -> type index of the dialog.
constexpr int kTypeOfKind[6] = {0, 3, 2, 1, 4, 5};

// "%g" of a field: the number at its start, else the default.

// "%d" of a field.



std::string printed_int(int v) { return std::to_string(v); }

// An empty string counts as blank too, since the search then finds no character at all.
bool blank_text(const std::string &s)
{
    return s.find_first_not_of(" \t\n\r") == std::string::npos;
}

AnnotView with_message(AnnotView v, const char *message)
{
    Plot_message(message);
    v.message = message;
    return v;
}

std::string counter_text()
{
    // The first number is the rank among this window's plot annotations, not the slot index: with
    // slots 0, 4 and 7 in use and slot 4 shown, the text is "No : 2  Total: 3".
    if (plotshownext < 0 || plotshownext >= ARD_MAXANNOT)
        return "No annotation";
    char buf[64];
    std::snprintf(buf, sizeof buf, "No :%2d  Total:%2d", Plot_getplotannonbnext(plotshownext),
                  Plot_getplotannonb());
    return buf;
}

void erase_highlight() { annoexist = 0; }

// Frees one slot of the current window (an extra axis's patch first).
void free_annotation(int slot)
{
    GraphWindow &g = *GRWIN;
    Annotation &a = g.annot[slot];
    // The remainder by 10 drops the relative part of the kind, so both forms of an axis match. For
    // an axis, size is the index of its patch, which is why the bound is tested before indexing.
    if (a.kind % 10 == ANNOT_AXIS && a.kind <= 99 && a.size < ARD_MAXPATCH) {
        ExtraAxisPatch &p = g.patch[a.size];
        clear_one_axis_patch(&p);
        // Set after the clearing, because free_patch_exists recognises a free patch by its side
        // alone.
        p.side = ARD_FREE;
    }
    xplot_annot_text(a, nullptr);
    // Comes last: the kind is what the axis test above reads, and what the slot searches take as
    // the sign of a free slot.
    a.kind = ARD_FREE;
}

bool free_patch_exists(int replaced)
{
    // Runs before anything is freed, so a refused axis leaves the window as it was. With replaced
    // at -1 the final test stops before it indexes annot.
    const GraphWindow &g = *GRWIN;
    for (const ExtraAxisPatch &p : g.patch)
        if (p.side == ARD_FREE)
            return true;
    // The slot being replaced gives its patch back.
    return replaced >= 0 && g.annot[replaced].kind % 10 == ANNOT_AXIS;
}

// Extra-axis limits of the fields: Mini and Maxi, or the window's limits
// along the axis when neither parses (refused for a mouse-defined axis).
bool axis_limits(const AnnotFields &f, float *lo, float *hi, bool either)
{
    *lo = field_real(f.mini, -1.0f);
    *hi = field_real(f.maxi, -1.0f);
    // With Mini "0" and Maxi empty, either = false accepts the pair and leaves hi at -1, while
    // either = true counts it as missing and takes both limits from the window.
    const bool missing = either ? !field_parses(f.mini) || !field_parses(f.maxi)
                                : !field_parses(f.mini) && !field_parses(f.maxi);
    if (!missing)
        return true;
    if (plot_axispos == kMouseDefined)
        return false;
    // Overwrites both values. The call takes the axis code one above plot_axispos, the same
    // numbering that Plot_axis_position receives.
    get_min_max(lo, hi, plot_axispos + 1);
    return true;
}

// Callers pass the field length less one, which leaves room for the terminator.
std::string cut(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// The free-label list of a patch, built as the dialog shows it.
std::string patch_list(const ExtraAxisPatch &p) { return Ard_free_label_list(p.free, p.format, kListCapacity); }

// Loads slot s of the current window into the fields and menu indices.
void load_slot(AnnotFields &f, int s)
{
    GraphWindow &g = *GRWIN;
    Annotation &a = g.annot[s];
    const int base = a.kind % 10;
    // Kind 13, for example, has base 3, which the table turns into type 1 (mark), and the next
    // line makes it relative. A base beyond the table falls back to type 0.
    plot_typeanno = base <= ANNOT_AXIS ? kTypeOfKind[base] : 0;
    plot_relative = a.kind >= 10 ? 1 : 0;
    plot_typecolor = a.color;
    switch (base) {
    case ANNOT_TEXT:
        f.text = a.text ? a.text : "";
        f.rotation = "0.0";
        f.height = "1.00";
        // Only a text of this style carries its own bold flag, rotation and height, in size, x2
        // and y2. Any other keeps the two defaults set above, and the bold field is left alone.
        if (a.style == 128) {
            f.bold = a.size != 0;
            f.rotation = field_text("%g", a.x2);
            // This corrects the stored annotation itself, not just the field, so Plot_annolight
            // measures the text with the corrected height from then on.
            if (a.y2 <= 0)
                a.y2 = 1.0f;
            f.height = field_text("%.2f", a.y2);
        }
        break;
    case ANNOT_SYMBOL:
        plot_typesymb = a.marker;
        f.mark_size = printed_int(a.size);
        break;
    case ANNOT_AXIS: {
        // An index outside the patch table leaves the axis fields with their previous contents.
        if (a.size >= ARD_MAXPATCH)
            break;
        const ExtraAxisPatch &p = g.patch[a.size];
        plot_axispos = p.side;
        dolog = p.type;
        Plot_annotlinear(f, dolog);
        // Must follow Plot_annotlinear, which may have put the previous formula in the field; the
        // patch's own formula has to win.
        if (dolog == AXIS_FORMULA)
            f.formula = p.formula;
        f.mini = field_text("%g", p.low);
        f.maxi = field_text("%g", p.high);
        f.reference = field_text("%g", p.tick_origin);
        f.tick_step = field_text("%g", p.tick_step);
        f.label_step = printed_int(p.label_step);
        f.no_label = p.no_label != 0;
        f.format = p.format;
        f.label_rotation = field_text("%g", p.label_angle);
        f.label_height = field_text("%g", p.label_size);
        f.title_height = field_text("%g", p.title_size);
        f.title = a.text ? a.text : "";
        f.axis_thickness = printed_int(a.width);
        // For an axis, marker holds this flag and not a symbol.
        f.up_right = a.marker != 0;
        FREETEXT = p.free.count > 0 ? 1 : 0;
        f.free_labels = FREETEXT != 0;
        // Emptied when the axis has no free labels. Free_labels_text builds a list only when the
        // field is empty, so a leftover from another axis would be taken for this one.
        f.free_list = FREETEXT ? patch_list(p) : std::string();
        break;
    }
    default:   // line, box, arrow
        plot_typesymb = a.marker;
        plot_typeline = a.style;
        f.thickness = printed_int(a.width);
        f.mark_size = printed_int(a.size);
        break;
    }
}

void put_defaults(AnnotFields &f)
{
    // A freshly built record supplies the defaults, so they are written in one place, the
    // AnnotFields declaration. Fields not copied here, such as the text, title, formula and
    // limits, keep what the user typed.
    const AnnotFields d;
    f.thickness = d.thickness;
    f.mark_size = d.mark_size;
    f.height = d.height;
    f.rotation = d.rotation;
    f.label_rotation = d.label_rotation;
    f.label_step = d.label_step;
    f.tick_step = d.tick_step;
    f.reference = d.reference;
    f.axis_thickness = d.axis_thickness;
    f.title_height = d.title_height;
    f.label_height = d.label_height;
    f.free_list.clear();
}

// The outcome of reading the fields and asking for the position.
struct Placed {
    // Three outcomes are possible: an error text, stored = true, or neither. The last means that
    // the position was not given or the formula was refused, and no message is shown.
    const char *error = nullptr;   // message, or null
    bool stored = false;
};

// Reads the fields of the current type, asks for the position and stores
// the annotation. `replaced` is the slot a Replace frees once everything
// is ready (-1 for Add); kept X and Y come from the shown slot.
Placed place_and_store(AnnotFields &f, int replaced)
{
    GraphWindow &g = *GRWIN;
    float keep_x = 0, keep_y = 0;
    bool use_x = false, use_y = false;
    // The kept coordinates are copied now because take_slot later frees the replaced slot and
    // moves plotshownext.
    if (plotshownext >= 0 && plotshownext < ARD_MAXANNOT &&
        g.annot[plotshownext].kind != ARD_FREE) {
        use_x = f.keep_x;
        use_y = f.keep_y;
        keep_x = g.annot[plotshownext].x1;
        keep_y = g.annot[plotshownext].y1;
    }
    // Only Add needs a slot that is free already; Replace gets one back when it frees its own.
    if (Plot_getfreeplotannonb() >= ARD_MAXANNOT && replaced < 0)
        return {"No free annotation slot"};
    const int w = windownum, type = plot_typeanno, mode = plot_relative;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Overrides the first point only. The second point of a line, box or arrow stays where the
    // pointer put it.
    const auto keep = [&] {
        if (use_x)
            x1 = keep_x;
        if (use_y)
            y1 = keep_y;
    };
    // The point of no return: each case calls it after its last check, so that a refusal changes
    // nothing. The new annotation goes to the lowest free slot, which need not be the replaced
    // one: replacing slot 5 while slot 2 is free shows slot 2 afterwards.
    const auto take_slot = [&] {
        if (replaced >= 0)
            free_annotation(replaced);
        plotshownext = Plot_getfreeplotannonb();
    };
    switch (type) {
    case 0: {   // text
        if (f.text.empty())
            return {kEmptyText};
        const float angle = field_real(f.rotation, 0.0f), height = field_real(f.height, 0.0f);
        int width = 0, tall = 0;
        // Measured before asking for the position, since the placement call needs the size of the
        // text.
        my_XTextExtents(f.bold ? 1 : 0, f.text.c_str(), &width, &tall, height);
        if (!annot_placement.text(width, tall, angle, mode, &x1, &y1))
            return {};
        keep();
        take_slot();
        gra_draw_text(w, x1, y1, angle, height, plot_typecolor, f.bold ? 1 : 0, f.text.c_str(),
                      mode);
        break;
    }
    case 1: {   // mark
        const int size = field_int(f.mark_size, 2);
        if (!annot_placement.symb(mode, &x1, &y1))
            return {};
        keep();
        take_slot();
        gra_draw_symb(w, x1, y1, plot_typecolor, plot_typesymb, size, mode);
        break;
    }
    case 2:
    case 3:
    case 4: {   // line, box, arrow
        const int thickness = field_int(f.thickness, 1), size = field_int(f.mark_size, 2);
        // The three shapes share one signature for asking and one for storing, so only the
        // function pointers differ.
        auto *ask = type == 2 ? annot_placement.line : type == 3 ? annot_placement.box
                                                                 : annot_placement.arr;
        if (!ask(mode, &x1, &y1, &x2, &y2))
            return {};
        keep();
        take_slot();
        auto *add = type == 2 ? gra_draw_line : type == 3 ? gra_draw_box : gra_draw_arr;
        add(w, plot_typecolor, thickness, plot_typeline, plot_typesymb, size, x1, y1, x2, y2,
            mode);
        break;
    }
    case 5: {   // extra axis
        float lo = -1, hi = -1;
        if (!axis_limits(f, &lo, &hi, false))
            return {kFillMinMax};
        axisAformula[0] = 0;
        // A refused formula shows in its field.
        if (dolog == AXIS_FORMULA && !Ard_annot_formula_check(f))
            return {};
        if (!free_patch_exists(replaced))
            return {"At most 16 extra axes per window"};
        // An axis placed with the pointer follows plot_relative; any other gets mode 1 with free
        // labels and 0 without.
        const int axis_mode = plot_axispos == kMouseDefined ? plot_relative : FREETEXT ? 1 : 0;
        // Only an axis placed with the pointer asks for two points; the others keep all four
        // coordinates at 0 and are located by plot_axispos.
        if (plot_axispos == kMouseDefined &&
            !annot_placement.line(axis_mode, &x1, &y1, &x2, &y2))
            return {};
        take_slot();
        const std::string format = cut(f.format, ARD_FORMAT_LEN - 1);
        const std::string title = cut(f.title, ARD_TITLE_LEN - 1);
        gra_draw_axis(w, plot_typecolor, field_int(f.axis_thickness, 1), 0, x1, y1, x2, y2,
                      field_real(f.label_rotation, 0.0f), title.c_str(), plot_axispos,
                      field_real(f.label_height, -1.0f), field_real(f.title_height, -1.0f),
                      f.no_label ? 1 : 0, dolog, f.up_right ? 1 : 0, lo, hi,
                      field_real(f.reference, -1.0f), field_real(f.tick_step, -1.0f),
                      field_int(f.label_step, -1), format.c_str(), axisAformula, axis_mode,
                      FREETEXT, f.free_list.c_str());
        break;
    }
    default:
        return {};
    }
    return {nullptr, true};
}

// Delete and Redraw act on a shown plot annotation of the current window
// only; they start by erasing the highlight.
bool begin_on_shown()
{
    // Returns before touching the window or the highlight, so a call with nothing shown has no
    // effect.
    if (!Ard_is_plot_annotation(plotshownext))
        return false;
    xplot_init_empty_window(windownum);
    erase_highlight();
    return true;
}

// Add (replaced -1) and Replace: the new annotation stored, or the reason
// it was not.
AnnotView store(AnnotFields &f, int replaced)
{
    xplot_init_empty_window(windownum);
    erase_highlight();
    AnnotView v;
    const Placed p = place_and_store(f, replaced);
    if (p.error)
        return with_message(v, p.error);
    // Returns a view without message or counter. For a refused formula, the " Error" mark in the
    // field is what tells the user.
    if (!p.stored)
        return v;
    // A Replace has to remove the old drawing, so the window is cleared. An Add can draw the new
    // annotation over what is there, and only an extra axis asks for more.
    if (replaced >= 0) {
        v.refresh = Refresh::Clear;
    } else {
        v.refresh = plot_typeanno == 5 ? Refresh::ClearAxes : Refresh::Nothing;
        drawlastannotation();
    }
    // Read after place_and_store, which has moved plotshownext to the new slot.
    v.counter = counter_text();
    return v;
}

}  // namespace

void Ard_refresh_window(Refresh r)
{
    // Carries out the refresh that an editor operation returned in its view; the operations only
    // name it, and their caller decides when to run it.
    switch (r) {
    case Refresh::ClearAxes: xplot_clear_axes(windownum); break;
    case Refresh::Clear: xplot_clear(windownum); break;
    case Refresh::Redraw: xplot_redrawindow(windownum); break;
    case Refresh::Nothing: break;
    }
}

bool Ard_is_plot_annotation(int slot)
{
    // Callers may pass plotshownext unchecked: -1, meaning nothing shown, gives false here.
    if (slot < 0 || slot >= ARD_MAXANNOT)
        return false;
    const Annotation &a = GRWIN->annot[slot];
    return a.kind != ARD_FREE && a.kind <= 99 && a.window == windownum;
}

int Plot_getplotannonb() { return Plot_getplotannonbnext(ARD_MAXANNOT - 1); }

int Plot_getplotannonbnext(int slot)
{
    // Counts up to and including slot, so the last slot gives the total and a negative slot gives
    // 0.
    int n = 0;
    for (int i = 0; i <= slot && i < ARD_MAXANNOT; ++i)
        n += Ard_is_plot_annotation(i);
    return n;
}

int Plot_getfreeplotannonb()
{
    for (int i = 0; i < ARD_MAXANNOT; ++i)
        if (GRWIN->annot[i].kind == ARD_FREE)
            return i;
    // The value for a full table is one past the last slot, so it must be tested before it is used
    // as an index.
    return ARD_MAXANNOT;
}

AnnotView Plot_annot_open(AnnotFields &f, int flag)
{
    erase_highlight();
    if (flag == 1) {
        // Stepping back one makes the forward search meet the same slot first: from 4 it starts
        // after 3 and shows 4 again if that is still a plot annotation of this window.
        --plotshownext;
        return Plot_annotshownext(f, 1);
    }
    xplot_init_empty_window(windownum);
    if (Plot_getplotannonb() == 0)
        put_defaults(f);
    return Plot_annotshownext(f, 1);
}

AnnotView Plot_annotshownext(AnnotFields &f, int direction)
{
    xplot_init_empty_window(windownum);
    if (plotshownext > 99)
        plotshownext = 0;
    // The search wraps round and tries the current slot last, so a lone annotation stays shown.
    // With slots 2 and 6 in use and 6 shown, going forward finds nothing after 6 and then takes 2.
    int found = -1;
    if (direction == 1) {
        const int start = plotshownext < 0 ? -1 : plotshownext;
        for (int i = start + 1; i < ARD_MAXANNOT && found < 0; ++i)
            if (Ard_is_plot_annotation(i))
                found = i;
        for (int i = 0; i <= start && found < 0; ++i)
            if (Ard_is_plot_annotation(i))
                found = i;
    } else {
        // From slot 0, or with nothing shown, the backward search begins at the last slot.
        const int start = plotshownext <= 0 ? ARD_MAXANNOT : plotshownext;
        for (int i = start - 1; i >= 0 && found < 0; --i)
            if (Ard_is_plot_annotation(i))
                found = i;
        for (int i = ARD_MAXANNOT - 1; i >= 0 && found < 0; --i)
            if (Ard_is_plot_annotation(i))
                found = i;
    }
    // Must precede Plot_annolight, which works on plotshownext; with -1 it just erases the
    // highlight.
    plotshownext = found;
    Plot_annolight();
    AnnotView v;
    if (found < 0) {
        plot_typeanno = 0;
        v.counter = "No annotation";
        return v;
    }
    v.counter = counter_text();
    load_slot(f, found);
    return v;
}

AnnotView Plot_annotapply(AnnotFields &f) { return store(f, -1); }

AnnotView Plot_annotreplace(AnnotFields &f)
{
    // Without a shown annotation an empty view comes back and nothing is stored, so Replace never
    // turns into Add.
    if (!Ard_is_plot_annotation(plotshownext))
        return {};
    return store(f, plotshownext);
}

AnnotView Plot_annotclear(AnnotFields &f)
{
    AnnotView v;
    if (!begin_on_shown())
        return v;
    const Annotation &a = GRWIN->annot[plotshownext];
    // The side is read before free_annotation, which resets it in the patch. Sides 0 and 1 need a
    // full redraw of the window, while everything else is content with a clear.
    bool right_or_top = false;
    if (a.kind % 10 == ANNOT_AXIS && a.size < ARD_MAXPATCH) {
        const int side = GRWIN->patch[a.size].side;
        right_or_top = side == 0 || side == 1;
    }
    free_annotation(plotshownext);
    // Moves on to the following annotation: deleting slot 4 of 2, 4 and 6 shows 6. The assignment
    // replaces the whole view, so refresh can only be set after it.
    v = Plot_annotshownext(f, 1);
    v.refresh = right_or_top ? Refresh::Redraw : Refresh::Clear;
    return v;
}

AnnotView Plot_annotredraw(AnnotFields &f)
{
    AnnotView v;
    if (!begin_on_shown())
        return v;
    const int w = windownum, s = plotshownext;
    // Restyles the shown slot in place: no position is asked for and the slot number stays. The
    // case goes by the dialog's plot_typeanno, which load_slot set from the annotation.
    switch (plot_typeanno) {
    case 0:
        if (blank_text(f.text))
            return with_message(v, kEmptyText);
        gra_text_redraw(w, s, field_real(f.rotation, 0.0f), field_real(f.height, 0.0f),
                        plot_typecolor, f.bold ? 1 : 0, f.text.c_str());
        break;
    case 1:
        gra_symb_redraw(w, s, plot_typecolor, plot_typesymb, field_int(f.mark_size, 2));
        break;
    case 2:
    case 3:
    case 4: {
        auto *set = plot_typeanno == 2 ? gra_line_redraw
                  : plot_typeanno == 3 ? gra_box_redraw
                                       : gra_arr_redraw;
        set(w, plot_typecolor, field_int(f.thickness, 1), plot_typeline, plot_typesymb,
            field_int(f.mark_size, 2), s);
        break;
    }
    case 5: {
        axisAformula[0] = 0;
        if (dolog == AXIS_FORMULA && !Ard_annot_formula_check(f))
            return v;
        // One limit that parses is enough; the other is then passed as -1.
        if (plot_axispos == kMouseDefined && !field_parses(f.mini) && !field_parses(f.maxi))
            return with_message(v, kFillMinMax);
        const std::string format = cut(f.format, ARD_FORMAT_LEN - 1);
        const std::string title = cut(f.title, ARD_TITLE_LEN - 1);
        gra_axis_redraw(w, plot_typecolor, field_int(f.axis_thickness, 1), 0, s, title.c_str(),
                        plot_axispos, field_real(f.label_height, -1.0f),
                        field_real(f.title_height, -1.0f), field_real(f.label_rotation, 0.0f),
                        f.no_label ? 1 : 0, dolog, f.up_right ? 1 : 0, field_real(f.mini, -1.0f),
                        field_real(f.maxi, -1.0f), field_real(f.reference, -1.0f),
                        field_real(f.tick_step, -1.0f), field_int(f.label_step, -1),
                        format.c_str(), axisAformula, FREETEXT, f.free_list.c_str());
        break;
    }
    default:
        return v;
    }
    v.refresh = Refresh::Clear;
    v.counter = counter_text();
    return v;
}

bool Ard_annot_formula_check(AnnotFields &f)
{
    // The marker is " Error": its blank goes with it, so that a formula
    // refused again does not gather blanks.
    std::vector<char> buf(f.formula.begin(), f.formula.end());
    // Plot_clearerror works on a C string that it may change, hence a writable copy with its
    // terminator.
    buf.push_back(0);
    std::string text = f.formula;
    if (Plot_clearerror(buf.data())) {
        text = buf.data();
        // "x*2 Error" leaves "x*2 " once the word is gone, and dropping the blank restores "x*2".
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
        f.formula = text;
    }
    // A formula longer than its field is refused, not cut into another one.
    if (text.size() < sizeof axisAformula) {
        Ard_strlcpy(axisAformula, text.c_str());
        // A trial evaluation at x = 1 and y = 1: the formula is accepted if it can be computed
        // there, and the result itself is not used.
        float x = 1.0f, y = 1.0f, result = 0;
        if (plot_axis_calc(axisAformula, &x, &y, &result))
            return true;
    }
    f.formula = text + " Error";
    // A refused formula must not stay behind, as later axis calls pass this buffer on.
    axisAformula[0] = 0;
    return false;
}

bool Plot_annotlinear(AnnotFields &f, int kind)
{
    dolog = kind;
    if (kind != AXIS_FORMULA)
        return false;
    // The field comes first and the last formula in use stands in for an empty one. Blanks and
    // tabs are removed, so "2 * x" becomes "2*x"; if nothing remains, the last formula is used
    // again.
    std::string text = f.formula.empty() ? std::string(axisAformula) : f.formula;
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    if (text.empty())
        text = axisAformula;
    f.formula = text;
    // One too long for the field stays in it for the check to refuse.
    if (text.size() < sizeof axisAformula)
        Ard_strlcpy(axisAformula, text.c_str());
    return true;
}

// The incoming codes start at 1: code 3 becomes 2, the axis placed with the pointer.
void Plot_axis_position(int code) { plot_axispos = code - 1; }

std::string Free_labels_text(AnnotFields &f, bool on)
{
    f.free_labels = on;
    if (!on) {
        // The list stays in its field, so switching free labels on again brings back the user's
        // edits.
        FREETEXT = 0;
        return {};
    }
    // Free labels would contradict the no-label choice, so that is switched off.
    f.no_label = false;
    FREETEXT = 1;
    // A list already there may have been edited by hand and is not built anew.
    if (!f.free_list.empty())
        return {};
    std::string list;
    std::string message = get_labels_text(f, list, kListCapacity);
    if (!list.empty())
        f.free_list = list;
    return message;
}

std::string get_labels_text(AnnotFields &f, std::string &out, int capacity)
{
    // Emptied first, because a refused formula and a pointer-placed axis both return no message;
    // callers recognise those cases by the empty list.
    out.clear();
    axisAformula[0] = 0;
    if (dolog == AXIS_FORMULA && !Ard_annot_formula_check(f))
        return {};
    float lo = -1, hi = -1;
    // Asks for both limits to parse: the labels are laid out between them, so a lone one gives way
    // to the window's pair.
    if (!axis_limits(f, &lo, &hi, true)) {
        Plot_message(kFillMinMax);
        return kFillMinMax;
    }
    if (plot_axispos == kMouseDefined)
        return {};
    // A capacity of 0 becomes 1, which leaves room for the terminator, and 50000 becomes 10000.
    const int size = std::clamp(capacity, 1, kListCapacity);
    std::string buf(static_cast<size_t>(size), '\0');
    const std::string format = cut(f.format, ARD_FORMAT_LEN - 1);
    LabelsAxis(plot_axispos, lo, hi, dolog, axisAformula, field_int(f.label_step, -1),
               field_real(f.tick_step, -1.0f), field_real(f.reference, -1.0f), format.c_str(),
               buf.data(), size);
    // Copies up to the first zero byte, which drops the unused rest of the buffer.
    out.assign(buf.c_str());
    return {};
}

bool Plot_annolight()
{
    erase_highlight();
    // On this return annoEcho keeps its previous rectangle, so the result has to be checked before
    // it is used.
    if (!Ard_is_plot_annotation(plotshownext))
        return false;
    const Annotation &a = GRWIN->annot[plotshownext];
    const int base = a.kind % 10;
    LocalWindow *target = Ard_window_target(windownum);
    if (!target)
        target = gra_win_info;
    float X1, Y1, X2, Y2;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gra_compute_relative_annotation(windownum, target, plotshownext, &X1, &Y1, &X2, &Y2, &x1,
                                    &y1, &x2, &y2);
    AnnoHighlight h;
    h.left = x1;
    h.top = y1;
    h.right = x2;
    h.bottom = y2;
    if (base == ANNOT_AXIS && a.size < ARD_MAXPATCH &&
        GRWIN->patch[a.size].side != kMouseDefined) {
        // xplot_set_ax is not told which window to use, so gra_win_info is pointed at the target
        // for the call and put back right after.
        LocalWindow *keep = gra_win_info;
        gra_win_info = target;
        xplot_set_ax(GRWIN->patch[a.size].side, &h.left, &h.top, &h.right, &h.bottom);
        gra_win_info = keep;
        // A margin of 5 on each side makes the rectangle surround the axis line.
        h.left -= 5;
        h.top -= 5;
        h.right += 5;
        h.bottom += 5;
    }
    if (base == ANNOT_TEXT) {
        int width = 0, height = 0;
        // Only the first corner counts for a text; the other comes from its measured size, with
        // a.size as the bold flag and a.y2 as the height. The rectangle is unrotated and the angle
        // is handed over separately.
        my_XTextExtents(a.size ? 1 : 0, a.text, &width, &height, a.y2);
        h.right = h.left + width;
        h.bottom = h.top + height;
        h.angle = a.x2;
    }
    if (base == ANNOT_SYMBOL) {
        // Reduced to its point; the widening below then makes it a 20 by 20 square.
        h.right = h.left;
        h.bottom = h.top;
    }
    // Ordering comes before the width test: left 100 and right 40 would give -60 and be taken for
    // a narrow rectangle.
    if (h.left > h.right)
        std::swap(h.left, h.right);
    if (h.top > h.bottom)
        std::swap(h.top, h.bottom);
    // Keeps thin shapes visible: a level line from y 50 to 52 gets a rectangle from 40 to 62.
    if (h.right - h.left < 3) {
        h.left -= 10;
        h.right += 10;
    }
    if (h.bottom - h.top < 3) {
        h.top -= 10;
        h.bottom += 10;
    }
    // Published only when complete, so annoEcho never holds a half-computed rectangle.
    annoEcho = h;
    return true;
}
