// The read dialog's "Modify Z" toggle: switches between the Z-equation
// panel and the file-name fields.
#pragma once

struct _WidgetRec;

// The read dialog's widgets that the toggle switches.
struct ZEquationWidgets {
    _WidgetRec *toggle;      // toggleButton62 "Modify Z"
    _WidgetRec *panel;       // bulletinBoard52, the Z-equation panel
    _WidgetRec *equation;    // text72, the equation field
    _WidgetRec *name_label;  // label11
    _WidgetRec *name;        // text7
    _WidgetRec *filter_label;  // label240
    _WidgetRec *filter;      // text158
};
// Null until the read dialog is built; that dialog
// sets it to its own widgets, calls load_ZCOMPUTED when it opens,
// unset_ZCOMPUTED at every change of read action, and stores and saves the
// equation field when it runs the contour action with the option on.
extern ZEquationWidgets *ZEQUATION_PANEL;

// "Modify Z": the option takes the toggle's state, then set_ZCOMPUTED.
void RecomputeZvalues();
// Option on: the panel shows (with the equation, when there is one) and the
// four file-name widgets hide; off: as unset_ZCOMPUTED.
void set_ZCOMPUTED();
// The panel hides and the file-name widgets show again.
void unset_ZCOMPUTED();
