// The logic of the axis dialog without widgets: which axis it edits, the
// panels it shows for the current window, filling its fields from the
// window record and reading them back on Apply or on a switch of axis.
// The dialog layer hands the texts and states of its controls over in an
// AxisDialogFields record and shows what comes back.
#pragma once

#include "axes/axis_scale.h"

#include <string>

// The axis the dialog edits: 0 X, 1 Y, 2 Z; kept while it is closed.
extern int AXIS_TYPE;

// Everything the dialog shows, in the text form of its editors.
struct AxisDialogFields {
    std::string mini, maxi, label_step, tick_step, reference, format;
    std::string title, title_height, label_height, rotation, thickness;
    std::string formula, domain_min, domain_max, x_sampling, y_sampling;
    std::string free_list;
    std::string label_caption = kLabelStepCaption;
    int scale_type = 0;      // scale menu: the axis type shown
    int grid_item = 0;       // 0 "Std grid", 1 "Light grid", 2 "No grid"
    int colour_item = 3;     // 0..4 "Red" .. "Green"; -1 none of them
    bool scale_to_frame = false, no_label = false, no_axis = false;
    // Panels and sensitivity.
    bool scale_menu = true, scale_to_frame_shown = true;
    bool formula_panel = false, sampling_panel = false;
    bool grid_sensitive = true, z_item_sensitive = false;
};

// The shell title for the axis ("Ardeno_X_axis", "Ardeno_Y_axis",
// "Ardeno_Z_axis").
const char *Ard_axis_dialog_title(int axis);
// The grid item a grid word shows: 0 or 10 standard, 1 or 11 light, 2 or
// 12 none, anything else standard.
int Set_tickflag(int grid);

// Panel visibility and sensitivity for the current window and AXIS_TYPE.
void Plot_axesettingmap(AxisDialogFields &f);
// True when the dialog edits the Z axis of a window without 3-D view, so
// that it must switch to the X axis.
bool Ard_axis_dialog_leaves_z();

// Fills every field of AXIS_TYPE from the current window (a height factor
// of 0 or below becomes 1 in the record first).
void Plot_axesettinginit(AxisDialogFields &f);

// What reading the fields came to.
enum class AxisRead {
    Empty,         // the window is empty: nothing read
    Read,          // every field read
    FormulaError,  // the formula was refused: the formula editor shows it
                   // marked, the axis formula is emptied, the rest unread
};
// Reads the fields into AXIS_TYPE of the current window (no redraw).
// `accepted_formula` gets the formula to remember in the formula list when
// a formula axis took it.
AxisRead Plot_axesapplyread(AxisDialogFields &f, std::string *accepted_formula = nullptr);
// Apply: reads the fields, then redraws the window (cleared for the next
// expose in 3-D view); Left for an empty window.
AxisWindowAction Plot_axesapplyX(AxisDialogFields &f, AxisRead *read = nullptr,
                                 std::string *accepted_formula = nullptr);

// The limit editors of AXIS_TYPE ("%.4g").
void Ard_axis_limit_fields(std::string &mini, std::string &maxi);
// The domain editors of a formula X or Y axis ("%g", empty when unset);
// false (left alone) for the Z axis.
bool Ard_axis_domain_fields(std::string &domain_min, std::string &domain_max);
