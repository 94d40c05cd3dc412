// The graph-state setters and clears: the small interface through which
// every feature puts data and settings into a window record (GRAPH[w]):
// curve slots, curve styles, limits, titles, axis types, free labels, the
// surface image and contour copies, clears of whole groups of fields, and
// the window move Copy_GRAPH.
//
// Window numbers outside 0..11 and curve slots outside 0..511 are refused:
// the call does nothing (a getter answers 0). Colours, line styles and mark
// types are stored as absolute values so no device table is indexed with a
// negative number. Texts are cut to their field size.
//
// Nothing here redraws unless stated; operations that change what a window
// shows mark its data layer stale.
#pragma once

#include "draw/graph.h"

#include <cstddef>
#include <string>

struct PagePatchItem;

// ---- Curve slots --------------------------------------------------------

// The slot for the next new curve of the current window: the one after the
// highest slot holding points; once slot 511 holds points, the lowest empty
// slot; with all 512 full, "No more plot stack space" and the program ends
// through Plot_exitquit.
int get_plot_stack();
// The slot get_plot_stack would give, or -1 when all 512 hold points
// (nothing is reported).
int find_plot_stack();
// Stores n points of X and Y (copied) in the slot, replacing what it held;
// widens Bound_box (a vector curve only by its odd points); exists, shown,
// curve type := 1, 1, type. Styles are not changed. n < 0 is refused.
void fill_data(int window, const float *X, const float *Y, int n, int slot, int type);
// fill_data that takes the malloc'd arrays over instead of copying them
// (they are freed when the window or slot is refused).
void adopt_data(int window, float *X, float *Y, int n, int slot, int type);
// Replaces the slot's points by the malloc'd arrays (taken over, the old
// ones freed); exists, shown, curve type, styles and Bound_box are not
// changed. Refused (the arrays freed) like adopt_data.
void replace_points(int window, float *X, float *Y, int n, int slot);
// Empties the slot: frees its arrays whether or not the curve exists;
// exists, shown, kept shown := 0, curve type none.
void clear_curve(int window, int slot);
// Largest points-drawn count of the existing curves, at least 100.
int get_max_items(int window);
// Slots that hold points and exist.
int get_plotwin_no(int window);
// get_plotwin_no plus 1 when the surface image is shown; 0 = empty window.
int get_emptywin(int window);
// 1 when the slot holds points and exists.
int this_curve_exist(int window, int slot);
// The on word of the window's 3-D view.
int is_3d(int window);

// ---- Curve styles (window w, slot c) ------------------------------------

void xplot_color(int w, int c, int color);          // 16 stays 16, else |color| mod 16
void xplot_linestyle(int w, int c, int style);      // |style| mod 8
void xplot_line(int w, int c, int on, int style, int width);
void xplot_linewidth(int w, int c, int width);      // |width|
void xplot_marker(int w, int c, int on, int type, int size);  // type |type| mod 15
void xplot_markerwidth(int w, int c, int size);
void xplot_step(int w, int c, int n);               // below 1 -> 1
void xplot_barflag(int w, int c, int flag);         // non-zero also sets line style 1
void xplot_barhist(int w, int c, int style);
void xplot_arrowstyle(int w, int c, double length, double head);  // vector curves only

// ---- Window settings ----------------------------------------------------

void xplot_title(int w, const char *text);
void xplot_xunits(int w, const char *text);   // "" is stored as " "
void xplot_yunits(int w, const char *text);
void xplot_zunits(int w, const char *text);
void xplot_box(int w, int flag);
void xplot_xlog(int w, int type);
void xplot_ylog(int w, int type);
// Stores the limits; on a time or degree axis in packed D.MMSS form.
void xplot_limit(int w, double xmin, double xmax, double ymin, double ymax);
// 1 when xplot_limit with these values would store exactly what is stored.
int xplot_limit_equal(int w, double xmin, double xmax, double ymin, double ymax);
// Reverse video of all windows (X screen device).
void xplot_reverse();
// Annotation kind of a shape in a coordinate mode: 1 -> +20, 2 -> +10.
int get_draw_type(int shape, int mode);
// Centre and radius of the current window's circular diagram from the
// current drawing target: the middle of the plot-space limits (of the data
// limits when the diagram follows the axes), radius half the X range.
void xplot_default_circ();

// The contour-label format of window w: replaced by a copy of `format`
// (the caller has checked it); the old one stays when memory is short.
void xplot_clabel_format(int w, const char *format);
// The annotation slot's text: replaced by a copy of `text`, or by none.
void xplot_annot_text(Annotation &a, const char *text);

// ---- Free labels --------------------------------------------------------

// Parses a value/label list into the axis's free labels (clearaxis when
// none parsed).
void fillaxis(AxisSettings *axis, char *text);
void clearaxis(AxisSettings *axis);
// The same clear for an extra-axis patch (its side byte is kept).
void clear_one_axis_patch(ExtraAxisPatch *patch);
// Frees a free-label list and empties it.
void clear_free_labels(FreeLabels *labels);
// The list text of free labels as the dialogs show it, one entry a line:
// the position ("%g"), blanks and a tab, then the text in double quotes, or
// the label value printed with `format` (with "%g" when that is not a valid
// label format). Only whole lines are kept, below capacity bytes.
std::string Ard_free_label_list(const FreeLabels &labels, const char *format, std::size_t capacity);

// ---- Surface image and contour copies -----------------------------------

void xplot_update_mapping(int w, const SurfaceData &surface, const ContourSet &set);
void destroy_mapping(int w);
// Gives the mapping malloc'd copies of the set's triangulation: the point
// positions (point_count each), the triangles and their neighbours (3 *
// triangle_count each) and the excluded-triangle mask. The mapping holds
// none of them yet; destroy_mapping frees them.
void copy_mapping_triangulation(SurfaceMapping &m, const SurfaceData &s);
// Marks the mapping attached and gives it the set's sizes, counts, scales
// and box; its arrays are left to the caller.
void fill_mapping_fields(SurfaceMapping &m, const SurfaceData &s);
void xplot_do_mapping(int w, int shown);
void xplot_redraw_mapping(int w);
void xplot_force_mapping(int w);
void xplot_update_regdist(int w, double distance);
void xplot_do_nearpix(int w, int option);
void xplot_limit_map(int w, double xmin, double xmax, double ymin, double ymax);
void xplot_updatecontouraddings(int w, int a0, int a1, int a2, int a3, int a4, int a5, int a6,
                                int a7);
void xplot_updatecontourGfx(int w, const ContourSet &set);
void clear_pmima(int w);
void xplot_expand_plots(int w, double ox0, double ox1, double oy0, double oy1, double nx0,
                        double nx1, double ny0, double ny1, int type);

// ---- Clears -------------------------------------------------------------

void clear_data(int w);
void clear_append(int w);
void clear_cirdia(int w);
// Everything the window shows; the surface sets that only this window held
// are let go too (Ard_release_set), except the current set.
void clear_all_all(int w);
void clear_all_all2(int w);

// ---- Copies -------------------------------------------------------------

// Moves window F into window T (T cleared first); F is left empty and owns
// nothing. F == T does nothing.
void Copy_GRAPH(int F, int T);
// page_patch := a copy of the 64 items (texts duplicated, old ones freed).
void cop_patch(const PagePatchItem *items);

// Marks the data layer of window w stale (next redraw redraws the data).
void xplot_data_stale(int w);
// 1 while window w's data layer is marked stale: what the window holds
// changed since its last full redraw, so its picture is behind its record.
int xplot_data_is_stale(int w);
