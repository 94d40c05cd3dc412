// The legend editor behind the legend dialog: one legend entry per shown
// curve of the current window, browsing the shown curves with the row of
// the current one highlighted, labels with their colour, rotation, height
// and boldness, masking a curve out of the legend, and moving the legend.
//
// Like the annotation editor it works on the current window and on the
// texts and toggles the dialog holds, and answers what the dialog shows
// and the refresh the window needs.
#pragma once

#include "annotate/annot_edit.h"

#include <string>

// The fields and toggles of the legend dialog.
struct LegendFields {
    std::string label;
    std::string rotation = "0.00";
    std::string height = "1.00";
    bool bold = false;
    bool masked = false;
};

// The row highlight of the current curve, in window pixels.
struct LegendRow {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct LegendView {
    bool opened = false;       // Plot_crealegend: the dialog is shown
    std::string curve_line;    // "Curve no: %2d"; empty with no current curve
    bool highlight = false;    // the current row is highlighted (row below)
    LegendRow row;
    int colour = -1;           // colour index the menu shows; -1 unchanged
    Refresh refresh = Refresh::Nothing;
};

extern int legendshowplotno;   // current curve, -1 when none
extern int legendlabelpos;     // legend row (1-based) of the current curve

// Slot of the first legend entry of curve c made for the current window,
// -1 when it has none.
int Ard_legend_entry(int curve);

// Opens the editor on the current window (nothing when it holds no curve):
// a dialog built anew gets the reference height and rotation 0; a window
// whose legend flag is off gets one entry per shown curve and the flag on;
// then the lowest shown curve is selected.
LegendView Plot_crealegend(LegendFields &f, bool built);
// One entry per shown curve (Red, reference height, no label).
void Plot_legendnew();
// The next (1) or previous (0) shown curve; loads its entry.
LegendView Plot_legendshownext(LegendFields &f, int direction);
// Add/Replace of the current curve's label.
LegendView Plot_legendadd(LegendFields &f);
// The "Masked" toggle changed (f.masked holds its new state).
LegendView Plot_legendmask(const LegendFields &f);
// "Move Legend": the box dragged with the pointer (through
// annot_placement.box) becomes the legend's place and row height.
LegendView Plot_legendreplace();
// Colour menu (code 1..13).
void Plot_colorlegend(int code);
// Close and destruction of the dialog: no current curve.
void Plot_legendexit();
