// The logic of the axis dialog's scale menu, the controls that act at once
// (grid, colour, "No axis", "Scale to frame") and the free-label panel,
// without widgets: each function works on the edited axis of the current
// window and on the texts and states the dialog holds, changes them as the
// dialog must show them next, and tells what happens to the window.
#pragma once

#include <string>

// What a dialog action does to the current window (already done when the
// function returns).
enum class AxisWindowAction { Left, Redraw, Clear };

// The dialog texts and panel states the scale switches read and write.
struct AxisScaleTexts {
    std::string mini, maxi;              // "Mini", "Maxi" editors
    std::string label_caption;           // caption of the label-step editor
    bool formula_panel = false;          // the formula panel is shown
    bool show_formula_history = false;   // set when the formula-history viewer must pop up
    std::string formula;                 // formula editor
    std::string domain_min, domain_max;  // "New domain" editors
};

inline constexpr const char *kLabelStepCaption = "Label step (ticks)";
inline constexpr const char *kMinorTickCaption = "Minor tick number";

// The formula remembered per axis (X, Y) by "User formula"; empty at start.
extern char axisXformula[128];
extern char axisYformula[128];

// The scale menu; axis 0 X, 1 Y (the Z axis is left alone: Left).
AxisWindowAction Plot_linearX(int axis, AxisScaleTexts &t);
AxisWindowAction Plot_logarX(int axis, AxisScaleTexts &t);
AxisWindowAction Plot_TIMEX(int axis, AxisScaleTexts &t);
AxisWindowAction Plot_DEGX(int axis, AxisScaleTexts &t);
AxisWindowAction Plot_USERX(int axis, AxisScaleTexts &t);

// Grid item 0 standard, 1 light, 2 none: grid word item + 10, window cleared.
AxisWindowAction Plot_gridstyX(int axis, int item);
// Colour code 1..: the axis colour code - 1; no redraw.
AxisWindowAction Plot_coloraxis(int axis, int code);
// "No axis": the axis's hidden flag; window cleared.
AxisWindowAction Plot_noaxisx(int axis, int on);
// "Scale to frame": the window's pad flag becomes !on; redrawn when it
// changed (Left otherwise).
AxisWindowAction Plot_unpad(int on);

// ---- Free labels ------------------------------------------------------

// 1 while the "Free labels" toggle is on.
extern int FREEXTEXT;

// The tick fields the generated list is made from.
struct AxisTickTexts {
    std::string mini, maxi, label_step, tick_step, reference, format, formula;
};

// Capacity of a generated list.
inline constexpr int kFreeLabelTextMax = 10000;

// Generates the free-label list of the edited axis (axis 0 X, 1 Y, 2 Z)
// from the tick fields; empty, with "Fill min and max  editors" reported,
// when Mini or Maxi holds no number.
std::string AX_get_labels_text(int axis, const AxisTickTexts &fields);

// "Free labels" toggled: FREEXTEXT := on; turned on with an empty list
// editor, the list is generated into it. Returns whether the free-label
// panel is shown (else the tick panel).
bool Free_Xlabels_text(int axis, int on, std::string &list, const AxisTickTexts &fields);

// Replaces the axis's free labels by the list (removed when the text holds
// 2 characters or fewer, or no entry).
void Add_FreeLabel(int axis, const std::string &list);

// ---- Default button ---------------------------------------------------

// The fields the Default button fills.
struct AxisDefaultTexts {
    std::string mini, maxi, label_step, tick_step, reference, thickness, rotation;
    std::string title_height, label_height, format, title;
    std::string formula, domain_min, domain_max, x_sampling, y_sampling;   // formula axes
};

// "Default": the edited axis's limits become the window's default limits
// (the data bounding box when those are equal; the stretch range of the
// window's surface for the Z axis), packed on a time or degree axis; the
// fields get the limits and the preference snapshot's values of that axis
// (fixed values for Z). The window is redrawn.
AxisWindowAction Plot_axedefX2(int axis, AxisDefaultTexts &t);
