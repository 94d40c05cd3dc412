// Annotation slots, extra-axis patches and page-annotation items filled
// and changed on behalf of the dialogs, the command language and the
// socket server; the one-call curve clear and curve style.
#include "draw/annot_prims.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/annot_geometry.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/graph_internal.h"
#include "draw/label_format.h"
#include "draw/markup.h"
#include "draw/setters.h"
#include "model/page_patch.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// |v| without the overflow of abs(INT_MIN).
int magnitude(int v) { return v >= 0 ? v : (v == INT_MIN ? INT_MAX : -v); }
// The low 8 bits of an int, as byte fields store it.
uint8_t low_byte(int v) { return static_cast<uint8_t>(static_cast<unsigned>(v) & 0xffu); }
// Drops the sign, then keeps the low byte: -3 is stored as 3, and 300 as 44.
uint8_t abs_byte(int v) { return low_byte(magnitude(v)); }

// The first free annotation slot of the current window, or null.
Annotation *free_slot()
{
    // The slot is not reserved by being found. It counts as taken only once the caller writes its
    // kind, so callers do that before anything else can ask for a free slot.
    for (Annotation &a : GRWIN->annot)
        if (a.kind == ARD_FREE)
            return &a;
    return nullptr;
}

// Slot `slot` of the current window when its shape is `shape` (units digit
// of a kind below 100, or the legend text for shape 0); else the message.
Annotation *slot_of_shape(int slot, int shape, const char *message)
{
    // The range test comes before any access to the array, since slot numbers arrive from outside.
    // Every way of failing, be it range, a free slot or another shape, ends in the same message
    // and a null result.
    if (slot >= 0 && slot < ARD_MAXANNOT) {
        Annotation &a = GRWIN->annot[slot];
        const bool plot_kind = a.kind <= 99 || a.kind == ANNOT_LEGEND;
        // The units digit carries the shape, so a kind of 12 has shape 2 and matches whatever its
        // tens digit says. The free mark is tested on its own because its units digit could match
        // by chance.
        if (a.kind != ARD_FREE && plot_kind && a.kind % 10 == shape)
            return &a;
    }
    Plot_message(message);
    return nullptr;
}

// The attributes of a box, line or arrow, all as absolute values.
void set_shape(Annotation &a, int window, int colour, int width, int line_style, int marker_type,
               int marker_size)
{
    // Neither the kind nor the coordinates are touched, which lets the same routine serve a new
    // slot and the restyling of an old one.
    a.window = low_byte(window);
    a.color = abs_byte(colour);
    a.style = abs_byte(line_style);
    a.width = abs_byte(width);
    a.marker = abs_byte(marker_type);
    a.size = abs_byte(marker_size);
}

// The attributes of a symbol, stored as given.
void set_symbol(Annotation &a, int window, int colour, int marker_type, int marker_size)
{
    // Unlike set_shape, this keeps the low byte without dropping the sign, so a marker size of -1
    // is stored as 255 and not as 1.
    a.window = low_byte(window);
    a.color = low_byte(colour);
    a.marker = low_byte(marker_type);
    a.size = low_byte(marker_size);
    a.style = 0;
}

// Box, line and arrow: the same fields.
void add_shape(int shape, int window, int colour, int width, int line_style, int marker_type,
               int marker_size, double x1, double y1, double x2, double y2, int mode)
{
    // With no slot free the add is dropped without a message, and nothing has been changed by
    // then.
    Annotation *a = free_slot();
    if (!a)
        return;
    a->kind = low_byte(get_draw_type(shape, mode));
    set_shape(*a, window, colour, width, line_style, marker_type, marker_size);
    // These shapes carry no text, so the slot's text is set to none.
    xplot_annot_text(*a, nullptr);
    a->x1 = Ard_to_float(x1);
    a->y1 = Ard_to_float(y1);
    a->x2 = Ard_to_float(x2);
    a->y2 = Ard_to_float(y2);
}

void redraw_shape(int shape, const char *message, int window, int colour, int width,
                  int line_style, int marker_type, int marker_size, int slot)
{
    // Only the attributes change. The shape keeps its place, its text and its kind, including the
    // mode chosen when it was added.
    if (Annotation *a = slot_of_shape(slot, shape, message))
        set_shape(*a, window, colour, width, line_style, marker_type, marker_size);
}

// The patch settings shared by the extra-axis add and change.
void fill_patch(ExtraAxisPatch &p, int side, double label_size, double title_size,
                double label_angle, int no_label, int axis_type, double low, double high,
                double tick_origin, double tick_step, int label_step, const char *format,
                const char *formula)
{
    // The side also serves as the patch's free mark, which gra_axis_flt_com searches for, so
    // writing it here claims the patch. The free labels are not touched; fill_patch_labels and
    // clear_one_axis_patch deal with those.
    p.side = low_byte(side);
    p.label_size = Ard_to_float(label_size);
    p.title_size = Ard_to_float(title_size);
    p.type = axis_type;
    p.low = Ard_to_float(low);
    p.high = Ard_to_float(high);
    p.tick_origin = Ard_to_float(tick_origin);
    p.tick_step = Ard_to_float(tick_step);
    p.label_step = label_step;
    p.no_label = low_byte(no_label);
    p.label_angle = Ard_to_float(label_angle);
    // An absent format, or one that Format_valid refuses, is replaced by one decimal, so that 2.25
    // is never printed through an unsuitable format string.
    Ard_strlcpy(p.format, format && Format_valid(format) ? format : "%.1f");
    Ard_strlcpy(p.formula, formula ? formula : "");
}

// Parses a value and label list into the patch's free labels (none kept
// when nothing parses). The parser works on a copy of the text.
void fill_patch_labels(ExtraAxisPatch &p, const char *text)
{
    // Clearing first means that each early return below leaves the patch without free labels, not
    // with those of an earlier call.
    clear_one_axis_patch(&p);
    if (!text)
        return;
    char *work = Ard_strdup(text);
    if (!work)
        return;
    AxisSettings parsed{};
    fillaxis(&parsed, work);
    std::free(work);
    // Hands the parsed labels over to the patch and leaves the local settings empty, so that the
    // labels have one owner. The patch's former labels are already gone through the clearing
    // above.
    p.free = std::exchange(parsed.free, FreeLabels{});
}

// The line attributes and title of an extra axis; the title is kept only
// when it is not blank.
void set_axis_line(Annotation &a, int window, int colour, int width, int label_side,
                   const char *title)
{
    // For an axis the marker field holds the label side. The size field, which holds the patch
    // number, is deliberately not written here: gra_axis_redraw calls this on a slot whose link to
    // its patch must survive.
    a.window = low_byte(window);
    a.color = abs_byte(colour);
    a.style = 0;
    a.width = abs_byte(width);
    a.marker = abs_byte(label_side);
    xplot_annot_text(a, blk_chain(title) > 0 ? title : nullptr);
}

// The item of items a page operation writes: *item when it is a valid
// index (its text freed), else the first free item; null when there is
// none.
PagePatchItem *page_item(PagePatchItem *items, int *item)
{
    // The index works both ways: a value of 0 or more names the item to overwrite, a negative one
    // asks for a free item, whose number is then written back for the caller. With -1 passed in
    // and item 4 free, *item becomes 4. On failure it keeps its value.
    if (!item)
        return nullptr;
    if (*item >= 0) {
        if (*item >= ARD_PAGE_PATCHES)
            return nullptr;
        PagePatchItem &p = items[*item];
        // The item owns its text. The pointer is cleared after the free because the shape callers
        // never assign a text, and a stale pointer would be freed again at the next reuse.
        std::free(p.text);
        p.text = nullptr;
        return &p;
    }
    const int i = Ard_free_page_item(items);
    if (i < 0)
        return nullptr;
    *item = i;
    return &items[i];
}

}  // namespace

// Shared by boxes, lines and arrows, with kinds 1, 2 and 3; kind 0 is a text. The items array is a
// parameter, so that the same code can fill a list other than page_patch.
void gra_shape_page_in(PagePatchItem *items, int kind, int *item, int colour, int line_style, double thickness,
                       double x1, double y1, double x2, double y2)
{
    PagePatchItem *p = page_item(items, item);
    if (!p)
        return;
    p->kind = low_byte(kind);
    p->color = low_byte(colour);
    p->line = line_style;
    // The size field, a text's size in gra_text_page_in, holds the thickness for a shape.
    p->size = Ard_to_float(thickness);
    p->bold = 0;
    p->x1 = Ard_to_float(x1);
    p->y1 = Ard_to_float(y1);
    p->x2 = Ard_to_float(x2);
    p->y2 = Ard_to_float(y2);
    p->angle = 0;
}

// ---- Adds ---------------------------------------------------------------

void gra_draw_text(int window, double x, double y, double angle, double size, int colour, int bold,
                   const char *text, int mode)
{
    Annotation *a = free_slot();
    if (!a)
        return;
    // The mode is folded into the kind, from which slot_of_shape later recovers the shape.
    a->kind = low_byte(get_draw_type(ANNOT_TEXT, mode));
    a->window = low_byte(window);
    a->color = abs_byte(colour);
    a->style = 128;
    // A text reuses the fields of a shape: size holds the bold setting, x2 the angle and y2 the
    // text size. Code that treats x2 and y2 as a second point must therefore leave texts out.
    a->size = low_byte(bold);
    // A null text is stored as an empty string, so a text slot is given a string in either case.
    xplot_annot_text(*a, text ? text : "");
    a->x1 = Ard_to_float(x);
    a->y1 = Ard_to_float(y);
    a->x2 = Ard_to_float(angle);
    a->y2 = Ard_to_float(size);
}

void gra_draw_box(int window, int colour, int width, int line_style, int marker_type,
                  int marker_size, double x1, double y1, double x2, double y2, int mode)
{
    add_shape(ANNOT_BOX, window, colour, width, line_style, marker_type, marker_size, x1, y1, x2,
              y2, mode);
}

void gra_draw_line(int window, int colour, int width, int line_style, int marker_type,
                   int marker_size, double x1, double y1, double x2, double y2, int mode)
{
    add_shape(ANNOT_LINE, window, colour, width, line_style, marker_type, marker_size, x1, y1, x2,
              y2, mode);
}

void gra_draw_arr(int window, int colour, int width, int line_style, int marker_type,
                  int marker_size, double x1, double y1, double x2, double y2, int mode)
{
    add_shape(ANNOT_ARROW, window, colour, width, line_style, marker_type, marker_size, x1, y1, x2,
              y2, mode);
}

void gra_draw_symb(int window, double x, double y, int colour, int marker_type, int marker_size,
                   int mode)
{
    // Only one point is stored, as a symbol has no second one.
    Annotation *a = free_slot();
    if (!a)
        return;
    a->kind = low_byte(get_draw_type(ANNOT_SYMBOL, mode));
    set_symbol(*a, window, colour, marker_type, marker_size);
    xplot_annot_text(*a, nullptr);
    a->x1 = Ard_to_float(x);
    a->y1 = Ard_to_float(y);
}

void gra_text_legend(int window, int curve, double angle, double size, int colour, int bold,
                     const char *text)
{
    Annotation *a = free_slot();
    if (!a)
        return;
    // A legend entry has a fixed kind and takes no mode. It belongs to a curve, not a place: x1
    // holds the curve number, while angle, size and bold sit in the same fields as for a text.
    a->kind = ANNOT_LEGEND;
    a->window = low_byte(window);
    a->color = low_byte(colour);
    // An empty text is stored as none, so that both forms of "no text" look the same to later
    // code.
    xplot_annot_text(*a, text && text[0] ? text : nullptr);
    a->x1 = static_cast<float>(curve);
    a->y1 = 0;
    a->x2 = Ard_to_float(angle);
    a->y2 = Ard_to_float(size);
    a->size = low_byte(bold);
}

namespace {

// The curve number was stored as a float, so it is turned back into an integer for the comparison:
// 3.0 matches curve 3. Going through Ard_device_coord keeps the conversion defined for a value
// outside the range of int.
bool legend_entry_of(const Annotation &a, int window, int curve)
{
    return a.kind == ANNOT_LEGEND && a.window == window && Ard_device_coord(a.x1) == curve;
}

}  // namespace

void gra_name_legend_row(int window, int curve, const char *text)
{
    // An existing entry gets only a new text and keeps its angle, size, colour and bold setting.
    // The search ends at the first match.
    for (Annotation &a : GRWIN->annot)
        if (legend_entry_of(a, window, curve)) {
            xplot_annot_text(a, text && text[0] ? text : nullptr);
            return;
        }
    // No entry exists yet, so one is added with angle 0, the preferred legend size, colour 0 and
    // no bold. If all slots are taken, nothing is added.
    gra_text_legend(window, curve, 0, SETTING_PREF.legend_size, 0, 0, text);
}

void gra_drop_legend_rows(int window, int curve)
{
    // The loop goes on after a match, so that duplicate entries for the same curve are removed as
    // well.
    for (Annotation &a : GRWIN->annot)
        if (legend_entry_of(a, window, curve))
            Ard_free_annotation(*GRWIN, a);
}

void gra_draw_axis(int window, int colour, int width, int ignored, double x1, double y1, double x2,
                   double y2, double label_angle, const char *title, int side, double label_size,
                   double title_size, int no_label, int axis_type, int label_side, double low,
                   double high, double tick_origin, double tick_step, int label_step,
                   const char *format, const char *formula, int mode, int free_flag,
                   const char *free_text)
{
    // Combines shape and mode into the kind and passes the rest on; callers that already have a
    // kind use gra_axis_flt_com directly.
    gra_axis_flt_com(get_draw_type(ANNOT_AXIS, mode), window, colour, width, ignored, x1, y1, x2,
                     y2, label_angle, title, side, label_size, title_size, no_label, axis_type,
                     label_side, low, high, tick_origin, tick_step, label_step, format, formula,
                     free_flag, free_text);
}

void gra_axis_flt_com(int kind, int window, int colour, int width, int, double x1, double y1,
                      double x2, double y2, double label_angle, const char *title, int side,
                      double label_size, double title_size, int no_label, int axis_type,
                      int label_side, double low, double high, double tick_origin,
                      double tick_step, int label_step, const char *format, const char *formula,
                      int free_flag, const char *free_text)
{
    GraphWindow &g = *GRWIN;
    // An axis with no free patch is not stored: taking a patch in use would
    // leave two slots naming it, and deleting either would free it.
    int index = -1;
    // An extra axis needs two things, an annotation slot for its line and title and a patch for
    // its scale. Both are looked up before either is written, so a shortage of one leaves the
    // other untouched.
    for (int i = 0; i < ARD_MAXPATCH; ++i)
        if (g.patch[i].side == ARD_FREE) {
            index = i;
            break;
        }
    Annotation *a = free_slot();
    if (!a || index < 0)
        return;
    a->kind = low_byte(kind);
    set_axis_line(*a, window, colour, width, label_side, title);
    // This number is the only link from the slot to its patch. It is stored in the size field,
    // which therefore must not be used as a size for an axis.
    a->size = static_cast<uint8_t>(index);
    a->x1 = Ard_to_float(x1);
    a->y1 = Ard_to_float(y1);
    a->x2 = Ard_to_float(x2);
    a->y2 = Ard_to_float(y2);

    ExtraAxisPatch &p = g.patch[index];
    // Drops any free labels left in the patch. Without a free flag nothing else would reset them,
    // and the new axis would show them.
    clear_one_axis_patch(&p);
    fill_patch(p, side, label_size, title_size, label_angle, no_label, axis_type, low, high,
               tick_origin, tick_step, label_step, format, formula);
    if (free_flag)
        fill_patch_labels(p, free_text);
}

// ---- Changes of an existing slot ----------------------------------------

void gra_text_redraw(int window, int slot, double angle, double size, int colour, int bold,
                     const char *text)
{
    // The anchor point and the kind are kept. To move a text, its x1 and y1 must be changed
    // elsewhere.
    Annotation *a = slot_of_shape(slot, ANNOT_TEXT, "Not a text to redraw!");
    if (!a)
        return;
    a->window = low_byte(window);
    a->color = abs_byte(colour);
    xplot_annot_text(*a, text ? text : "");
    a->style = 128;
    a->x2 = Ard_to_float(angle);
    a->y2 = Ard_to_float(size);
    a->size = low_byte(bold);
}

void gra_box_redraw(int window, int colour, int width, int line_style, int marker_type,
                    int marker_size, int slot)
{
    redraw_shape(ANNOT_BOX, "Not a box to redraw!", window, colour, width, line_style,
                 marker_type, marker_size, slot);
}

void gra_line_redraw(int window, int colour, int width, int line_style, int marker_type,
                     int marker_size, int slot)
{
    redraw_shape(ANNOT_LINE, "Not a line to redraw!", window, colour, width, line_style,
                 marker_type, marker_size, slot);
}

void gra_arr_redraw(int window, int colour, int width, int line_style, int marker_type,
                    int marker_size, int slot)
{
    redraw_shape(ANNOT_ARROW, "Not an arrow to redraw!", window, colour, width, line_style,
                 marker_type, marker_size, slot);
}

void gra_symb_redraw(int window, int slot, int colour, int marker_type, int marker_size)
{
    // On a mismatch the message has already been shown by slot_of_shape, so there is nothing left
    // to do here.
    if (Annotation *a = slot_of_shape(slot, ANNOT_SYMBOL, "Not a symbol to redraw!"))
        set_symbol(*a, window, colour, marker_type, marker_size);
}

void gra_axis_redraw(int window, int colour, int width, int, int slot, const char *title, int side,
                     double label_size, double title_size, double label_angle, int no_label,
                     int axis_type, int label_side, double low, double high, double tick_origin,
                     double tick_step, int label_step, const char *format, const char *formula,
                     int free_flag, const char *free_text)
{
    Annotation *a = slot_of_shape(slot, ANNOT_AXIS, "Not an axis to redraw!");
    if (!a)
        return;
    // The patch number comes from a byte in the slot, so it is checked before it indexes the
    // array. This happens before any write, and a refused call changes neither the line nor the
    // title.
    if (a->size >= ARD_MAXPATCH) {
        Plot_message("Not an axis to redraw!");
        return;
    }
    // Must leave the size field alone, since the next line reads the patch number from it.
    set_axis_line(*a, window, colour, width, label_side, title);
    ExtraAxisPatch &p = GRWIN->patch[a->size];
    fill_patch(p, side, label_size, title_size, label_angle, no_label, axis_type, low, high,
               tick_origin, tick_step, label_step, format, formula);
    // The free flag decides what happens to the labels. At 0 the axis keeps those it has; when
    // set, they are replaced by the given list, or simply removed when the list is blank.
    if (free_flag) {
        clear_one_axis_patch(&p);
        if (blk_chain(free_text) > 0)
            fill_patch_labels(p, free_text);
    }
}

// ---- Page annotations ---------------------------------------------------

void gra_text_page(int *item, double x, double y, double size, double angle, int colour, int bold,
                   const char *text)
{
    // Works on the shared page_patch list; gra_text_page_in does the same on a list of the
    // caller's choice.
    gra_text_page_in(page_patch, item, x, y, size, angle, colour, bold, text);
}

void gra_text_page_in(PagePatchItem *items, int *item, double x, double y, double size, double angle, int colour,
                      int bold, const char *text)
{
    // This test stands before page_item, which would free the old text. An empty text thus leaves
    // an existing item as it was and takes no free one.
    if (!text || !text[0])
        return;
    PagePatchItem *p = page_item(items, item);
    if (!p)
        return;
    p->kind = 0;
    p->color = low_byte(colour);
    p->bold = low_byte(bold);
    p->size = Ard_to_float(size);
    // The item gets its own copy, which page_item frees when the item is used again.
    p->text = Ard_strdup(text);
    p->x1 = Ard_to_float(x);
    p->y1 = Ard_to_float(y);
    p->angle = Ard_to_float(angle);
}

void gra_box_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                  double x2, double y2)
{
    gra_shape_page_in(page_patch, 1, item, colour, line_style, thickness, x1, y1, x2, y2);
}

void gra_line_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                   double x2, double y2)
{
    gra_shape_page_in(page_patch, 2, item, colour, line_style, thickness, x1, y1, x2, y2);
}

void gra_arr_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                  double x2, double y2)
{
    gra_shape_page_in(page_patch, 3, item, colour, line_style, thickness, x1, y1, x2, y2);
}

// ---- Curves -------------------------------------------------------------

void clear_this_curve(int curve)
{
    // Rejects a bad slot number before it indexes the curves.
    if (!Ard_valid_slot(curve))
        return;
    GraphWindow &g = *GRWIN;
    CurveData &d = g.curves[curve];
    // A slot that holds nothing is not cleared again. The contour labels below are handled apart
    // from this test, so they go even when the curve itself holds no data.
    if (d.held != 0)
        clear_curve(windownum, curve);
    if (g.clabels)
        clear_one_contourlabel(windownum, curve);
}

void cur_out_att(int window, int curve, int line_code, int marker_code, int colour, int step,
                 int size)
{
    // Line code 8 stands for no line: the line is switched off and its style and width are passed
    // as 0. Other codes switch it on.
    if (line_code == 8)
        xplot_line(window, curve, 0, 0, 0);
    else
        xplot_line(window, curve, 1, line_code, size);
    // Here 0 is the code for no marker. The one size parameter serves as both line width and
    // marker size, so with both shown they cannot differ.
    if (marker_code == 0)
        xplot_marker(window, curve, 0, 0, 0);
    else
        xplot_marker(window, curve, 1, marker_code, size);
    xplot_color(window, curve, colour);
    xplot_step(window, curve, step);
}
