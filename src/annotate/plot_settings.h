// The plot-setting logic: the window-wide toggles (grids, frame, tick
// labels, legend), the title, and the curve styles: restyling every shown
// curve at once ("Overlap"), or browsing the curves one by one to restyle,
// mask or delete one, with each applied style frozen in CURVE_TYPE and
// written to the project's "CurveSettings" file.
//
// The operations work on the current window and on the texts and toggles
// of the dialog (CurveStyleFields); the pending menu choices are the
// program-wide color_def, line_def and mark_def (98: keep each curve's own).
#pragma once

#include "annotate/annot_edit.h"
#include "annotate/legend_edit.h"

#include <string>

inline constexpr int kStyleCurrent = 98;   // the menus' "Current" item

struct CurveStyleFields {
    bool overlap = true;            // the "Overlap" toggle
    bool mask = false;              // the "Mask" toggle
    std::string thickness, step, mark_size, arrow_factor, arrow_length;
    std::string curve_line;         // the curve line of the style panel
    bool browse_controls = false;   // arrows and the Delete/Mask panel shown
    std::string title;              // the title editor
    std::string title_height;       // the title-height editor
};

// Per window, the image mapping saved when browsing began.
extern int DOMAP[12];
// 1 while a browse step runs.
extern int RUNNEXT;

// ---- Window-wide toggles --------------------------------------------------
// Each sets the window record and answers the refresh it needs.
Refresh Plot_gridx(bool on);           // X grid word 12 (on) or 10
Refresh Plot_gridy(bool on);
Refresh Plot_noFRAME(bool on);
// "No X-label" / "No Y-label": Nothing when the flag already is so.
Refresh Plot_nolabxsetting(bool on);
Refresh Plot_nolabysetting(bool on);
// "Show legend": the legend flag; switched on in a window without a legend
// entry, the legend editor is opened on `legend` (creating the entries).
Refresh Plot_showlegend(bool on, LegendFields &legend, LegendView *opened = nullptr);
// Title Apply: the editor's text with its line ends escaped, cut to the
// title field; the height when the editor starts with a number.
Refresh Plot_redraw(const std::string &title, const std::string &height);
Refresh Plot_cleartitle(std::string &title);
// The dialog's title editors from the window (a factor of 0 or below
// becomes 1 in the window).
void Plot_title_fields(CurveStyleFields &f);

// ---- Curve styles -----------------------------------------------------------
void Plot_colorcurve(int code);
void Plot_typecurve(int code);
void Plot_symbcurve(int code);
// Back to overlap mode (shown flags restored when browsing).
Refresh Plot_reset_over(CurveStyleFields &f, int redraw);
// The "Overlap" toggle changed (f.overlap holds its new state).
Refresh Plot_overlap(CurveStyleFields &f);
// The browsed curve into the fields and menus.
void Plot_drawnextcurve(CurveStyleFields &f);
// Next (1) or previous curve.
Refresh Plot_nextcurve(CurveStyleFields &f, int direction);
// The "Mask" toggle changed.
void Plot_setmask(const CurveStyleFields &f);
// "Delete": frees the browsed curve.
Refresh Plot_destroy(CurveStyleFields &f);
// The style "Apply": styles, frozen styles, title, and the file rewritten.
Refresh Plot_redrawoverDO(CurveStyleFields &f);
