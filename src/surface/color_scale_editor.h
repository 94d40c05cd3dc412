// The two colour-scale editors' logic on their fields held as text: the
// boxed-scale editor (box_editor, the window's box_labels and box
// placement) and the bar's label editor (bar_editor, bar_labels and the
// bar). Default entries spread over the window's surface range, the list
// as shown, and "Redraw" / "Apply", which store the fields into the
// current window and redraw it or let the user drag the scale's place.
// The dialogs copy their widgets into the records before an action and
// show them when shell_hooks.scale_editor_show is called.
#pragma once

#include <string>

struct ColourScaleEditor {
    std::string list;      // one entry a line: value, then a label value or "text"
    std::string height;    // "Label height (factor)"
    std::string format;    // "Label C format"
    bool up_left = false;  // "Up/Left side"
    bool no_ticks = false; // "No ticks drawing"
    bool shown = false;    // the dialog is popped up
};

extern ColourScaleEditor box_editor;   // the boxed scale's editor
extern ColourScaleEditor bar_editor;   // the bar's label editor

// Default entries of the current window's boxed scale (bar): kept when the
// list exists and was last applied over the window's mapped range;
// otherwise up to 6 multiples of RoundUp(range) / 5 within the range.
// Returns the entry count.
int color_labbox_init();
int color_lab_init();

// The current window's list into box_editor (bar_editor), then shown.
void draw_labelbox_panel();
void draw_labels_panel();
// The bar's editor, when shown, shows the current window's list.
void draw_labels_panel2();

// When the list has no format, it gets "%.1f".
void Ard_scale_editor_format(int box);

// "Redraw": the fields into the current window's list and placement; a
// placed scale is redrawn, an unplaced one is dragged into place.
void Plot_applycolledrep();
void Plot_applycollabrep();
// "Apply": the placement is forgotten, then "Redraw".
void Plot_applycolled();
void Plot_applycollab();
// The colour items (menu code, White 17): the label colour of the boxed
// scale (bar) of the current window.
void Plot_colorcontourlab2(int code);
void Plot_colorcontourlab(int code);
