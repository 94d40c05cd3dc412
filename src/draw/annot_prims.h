// Annotation primitives: the operations that store annotations (text, box,
// line, symbol, arrow, extra axis, legend text) in the first free slot of
// the current window (GRWIN), change an existing slot in place, and fill
// the page-annotation items (page_patch); and two curve operations of the
// same family (clear_this_curve, cur_out_att).
//
// None of them draws: the caller redraws, or draws the new slot with
// drawlastannotation. A full annotation table makes an add a silent no-op;
// an extra axis is not added either when its 16 patches are all in use. Byte fields
// keep the low 8 bits of their int arguments; where stated, colour, width,
// line style and marker values are stored as absolute values.
//
// The coordinate mode argument of the adds: 1 stores shape + 20 (data
// coordinates that follow the data), 2 stores shape + 10 (data coordinates
// turned into plot-area fractions at the first drawing), any other value
// the plain shape (plot-area fractions).
#pragma once

struct PagePatchItem;

// ---- Adds ---------------------------------------------------------------

// Text at (x, y), turned by `angle` degrees, size factor `size`, bold 1 for
// the bold font. A null text is stored as an empty one.
void gra_draw_text(int window, double x, double y, double angle, double size, int colour, int bold,
                   const char *text, int mode);
// Box, line and arrow from (x1, y1) to (x2, y2).
void gra_draw_box(int window, int colour, int width, int line_style, int marker_type,
                  int marker_size, double x1, double y1, double x2, double y2, int mode);
void gra_draw_line(int window, int colour, int width, int line_style, int marker_type,
                   int marker_size, double x1, double y1, double x2, double y2, int mode);
void gra_draw_arr(int window, int colour, int width, int line_style, int marker_type,
                  int marker_size, double x1, double y1, double x2, double y2, int mode);
// Symbol at (x, y); colour, marker type and size are stored as given.
void gra_draw_symb(int window, double x, double y, int colour, int marker_type, int marker_size,
                   int mode);
// Legend text of a curve (kind 120); the colour is stored as given, a null
// or empty text as no text. The masked byte is left for the caller.
void gra_text_legend(int window, int curve, double angle, double size, int colour, int bold,
                     const char *text);
// Extra axis: the annotation (line ends, colour, width, title) and its
// patch (side, sizes, type, range, ticks, labels, format, formula, free
// labels). `ignored` is not used. A label format that is not one numeric
// conversion is stored as "%.1f".
// The text of curve `curve`'s legend row in the window: its legend entry
// given the text, or a new entry (unrotated, of the preferred legend
// height, in colour 0) when it has none.
void gra_name_legend_row(int window, int curve, const char *text);
// Frees every legend entry of curve `curve` of the window.
void gra_drop_legend_rows(int window, int curve);
void gra_draw_axis(int window, int colour, int width, int ignored, double x1, double y1, double x2,
                   double y2, double label_angle, const char *title, int side, double label_size,
                   double title_size, int no_label, int axis_type, int label_side, double low,
                   double high, double tick_origin, double tick_step, int label_step,
                   const char *format, const char *formula, int mode, int free_flag,
                   const char *free_text);
void gra_axis_flt_com(int kind, int window, int colour, int width, int ignored, double x1,
                      double y1, double x2, double y2, double label_angle, const char *title,
                      int side, double label_size, double title_size, int no_label, int axis_type,
                      int label_side, double low, double high, double tick_origin,
                      double tick_step, int label_step, const char *format, const char *formula,
                      int free_flag, const char *free_text);

// ---- Changes of an existing slot ----------------------------------------
// The slot's shape must match, else the message ("Not a text to redraw!",
// …) is reported through Plot_message and nothing changes. Position and
// kind never change.

void gra_text_redraw(int window, int slot, double angle, double size, int colour, int bold,
                     const char *text);
void gra_box_redraw(int window, int colour, int width, int line_style, int marker_type,
                    int marker_size, int slot);
void gra_line_redraw(int window, int colour, int width, int line_style, int marker_type,
                     int marker_size, int slot);
void gra_arr_redraw(int window, int colour, int width, int line_style, int marker_type,
                    int marker_size, int slot);
void gra_symb_redraw(int window, int slot, int colour, int marker_type, int marker_size);
void gra_axis_redraw(int window, int colour, int width, int ignored, int slot, const char *title,
                     int side, double label_size, double title_size, double label_angle,
                     int no_label, int axis_type, int label_side, double low, double high,
                     double tick_origin, double tick_step, int label_step, const char *format,
                     const char *formula, int free_flag, const char *free_text);

// ---- Page annotations ---------------------------------------------------
// *item >= 0 reuses that item (its old text freed); a negative *item takes
// the first free item. The index used is written back. With no free item,
// or an index beyond the table, nothing is stored.

// Nothing at all for a null or empty text.
void gra_text_page(int *item, double x, double y, double size, double angle, int colour, int bold,
                   const char *text);
void gra_box_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                  double x2, double y2);
void gra_line_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                   double x2, double y2);
void gra_arr_page(int *item, int colour, int line_style, double thickness, double x1, double y1,
                  double x2, double y2);
// The same into another array of 64 items (a page's own annotations);
// kind 1 box, 2 line, 3 arrow.
void gra_text_page_in(PagePatchItem *items, int *item, double x, double y, double size, double angle, int colour,
                      int bold, const char *text);
void gra_shape_page_in(PagePatchItem *items, int kind, int *item, int colour, int line_style, double thickness,
                       double x1, double y1, double x2, double y2);

// ---- Curves -------------------------------------------------------------

// Empties curve slot c of the current window (arrays freed, flags 0, type
// -1, data layer stale) when it holds arrays; in any case removes that
// curve's contour labels. Slots outside 0..511 are ignored.
void clear_this_curve(int curve);
// Sets a curve's style in one call: line code 8 switches the line off,
// any other code on with that style and `size` as width; marker code 0
// switches the marks off, any other on with that type and `size`; then the
// colour and the point step.
void cur_out_att(int window, int curve, int line_code, int marker_code, int colour, int step,
                 int size);
