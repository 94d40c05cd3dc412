// What the print dialog shows and sets, without widgets: the controls that
// follow the output mode and the "Use page setting" toggle, the print-type
// switches with their remembered commands, and the proposed output file.
// The dialog (app/print_dialog.cpp) applies the answers to its widgets.
#pragma once

#include <string>

// Controls of the print dialog that the output mode shows or hides (a
// hidden control keeps its place).
struct PrintVisibility {
    bool file;          // "PostScript file" label and field
    bool spooler;       // "Spooler shell" label and field
    bool paper;         // paper menu
    bool single_plot;   // copies, plot size, "No logo", "Square frame"
};
// Mode 0 printer, 1 PostScript file, 2 EPS file, 3 command file; with
// "Use page setting" on the single-plot controls are hidden in modes 0
// and 1. False (nothing to change) for another mode.
bool Ard_print_visibility(int mode, bool page_setting, PrintVisibility *out);

// "Use page setting" switched to `toggle` in output mode `mode`. Sets
// PRINT_FROM_PAGESET; without a current page the toggle springs back off.
struct PageToggle {
    bool changed = false;         // false: leave every control as it is
    bool toggle_off = false;      // set the toggle off (no callback)
    bool landscape_touched = false;
    bool landscape_shown = false; // when shown, "Landscape" takes ROTATE
    bool single_touched = false;
    bool single_shown = false;
};
PageToggle Ard_print_page_toggle(bool toggle, bool has_page, int mode);

// Print type switch 1 black and white, 2 grey scale, 3 colour: only that
// switch of post_sw is set; the remembered command of that type (null for
// another position, which changes nothing).
const char *Ard_print_type_select(int position);

// The name the next print of mode `mode` would take: Plot_postfile with
// ".eps" in mode 2, else ".ps", through the output-name rule; nothing is
// created.
std::string Ard_print_proposed_file(int mode);
