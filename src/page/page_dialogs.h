// What the page-setting and page-annotation dialogs hold and show, as one
// record that the page operations read and write: editor texts, toggle
// states, option-menu choices, label texts and which groups of widgets are
// shown. The dialogs copy their widgets into it before an operation and
// show it after; without a display it is the whole dialog.
//
// The page view's geometry and its pointer placements (a dragged box, a
// line, a text box) come through Pageannot and the page hooks of
// shell_hooks (base/hooks.h), which the page view fills.
#pragma once

#include <string>
#include <vector>

// The page-setting dialog.
struct PageSettingView {
    // Cell editors X start, Y start, Width, Height, in the unit shown.
    std::string x_start, y_start, width, height;
    // Toggles "Landscape" and "Fit frame" of the cell, "Landscape page".
    int cell_landscape = 0, cell_fit = 0, page_landscape = 0;
    // Toggle "Page annotation": the page-annotation dialog is open.
    int page_annotation = 0;
    // Logo editors X, Y, W. factor, H. factor, and whether they and their
    // labels are shown.
    std::string logo_x, logo_y, logo_wfactor, logo_hfactor;
    bool logo_editors_shown = false;
    // Labels: page, cell, link of the cell.
    std::string page_label, cell_label, link_label;
    // The confirmation box and its question; while it is shown the cell
    // and logo groups, "Close", "Page annotation", "Landscape page", the
    // paper menu and the link label are hidden.
    bool confirm_shown = false;
    std::string confirm_label;

    // Shown (popped up); the shell keeps it in line with its dialog.
    bool shown = false;
    // The paper menu's item (0 A4 .. 5 Custom) and the custom size labels,
    // shown for the custom paper only.
    int paper_menu = 0;
    bool paper_size_shown = false;
    std::string paper_width_label, paper_height_label;
    // The main project's label, the project list, the title of the plot
    // list and its items (header first), the item on top of the plot list
    // and the chosen plot's line. Each refill of a list counts one up in
    // its serial, so that the dialog empties and refills it even when the
    // items are the same.
    std::string main_project;
    std::vector<std::string> projects;
    int projects_serial = 0;
    std::string plot_list_title;
    std::vector<std::string> plots;
    int plots_serial = 0;
    int plots_top = 1;
    std::string chosen_plot;
};

// The page-annotation dialog.
struct PageAnnotationView {
    // Created once and kept; shown while open (the dialog keeps both).
    bool created = false, shown = false;
    std::string text;              // the annotation's text
    std::string rotation;          // degrees
    std::string text_height = "0.5";
    std::string x_start, y_start, x_end, y_end;
    std::string thickness = "0.01";
    int bold = 0;                  // "Bold" toggle
    int type_menu = 0;             // 0 Text, 1 Line, 2 Box, 3 Arrow
    int colour_menu = 0;           // 0 Red .. 12 Turquoise
    int line_menu = 0;             // 0 Solid .. 7 Line dot
    std::string counter = "Annotation type";
    // Text group, rotation and text height; line menu, thickness, X end and
    // Y end.
    bool text_editors_shown = true, line_editors_shown = false;
    // The "Delete all" confirmation; while it is shown the store and
    // browse buttons, the editor group, "Close", "Delete all annotations"
    // and "Create with mouse" are hidden.
    bool confirm_shown = false;
    std::string confirm_label;
};

struct PageDialogs {
    PageSettingView setting;
    PageAnnotationView annotation;
};
extern PageDialogs page_dialogs;

// The page view: its drawing area's size, the paper's top-left corner in
// view pixels and the centimetres per view pixel along X and Y.
struct PageViewGeometry {
    int width, height;
    float origin_x, origin_y;
    float cm_per_pixel_x, cm_per_pixel_y;
};
extern PageViewGeometry Pageannot;

// A view pixel coordinate in centimetres on the paper, cut toward zero to
// a multiple of 0.01 cm.
float Ard_page_view_cm(float pixel, float origin, float cm_per_pixel);

// An editor's text read as "%g": true with a finite value, false (value
// untouched) for text that is not a number or reads as NaN or infinity.
bool Ard_read_editor(const std::string &text, float &value);
