// The paper that plots and pages are printed on and the size of a single
// printed plot: the one record PAPER, the paper table, the plot-size clamp
// and the steps that keep the paper controls of the print dialog and of the
// page-setting dialog in line with it.
//
// The dialogs themselves are built elsewhere; they hand their paper
// controls to this module through the hooks (base/hooks.h)
// `print_paper_controls` (the print dialog, once created) and the two page
// hooks (the page subsystem). While a dialog does not exist, nothing is
// shown and nothing is read from it.
#pragma once

#include <cstdint>
#include <string>

// Paper types as stored (menus and Plot_paper use the type + 1).
enum PaperType { PAPER_A4 = 0, PAPER_A3 = 1, PAPER_B5 = 2, PAPER_LETTER = 3, PAPER_LEGAL = 4, PAPER_CUSTOM = 5 };

struct PaperSettings {
    int32_t type;          // PaperType
    float width, height;   // paper size, cm
    float custom_width;    // size of the custom paper, cm
    float custom_height;
    float plot_size;       // size of a single printed plot, cm; negative: not set (15)
};
// A4, custom 100 x 30, plot size not set.
extern PaperSettings PAPER;

// One row of the paper table (the custom row has no fixed size).
struct PaperEntry {
    const char *label;     // menu label
    float width, height;   // cm
};
extern const PaperEntry paper_table[6];

// The plot size used when none is set or when it exceeds both sides.
inline constexpr float kDefaultPlotSize = 15.0f;

// The paper controls of the print dialog, which the shell hook
// `print_paper_controls` (base/hooks.h) gives while the dialog exists.
// Texts are those of the text fields.
struct PrintPaperControls {
    // Shows or hides the labels "Cm", "Width ", "Height " and the two custom fields.
    void (*show_custom)(bool shown);
    void (*set_custom_fields)(const std::string &width, const std::string &height);
    std::string (*custom_width_text)();
    std::string (*custom_height_text)();
    void (*set_plot_size_field)(const std::string &text);
    std::string (*plot_size_text)();
    // Sets the paper option menu's current item without running its callback.
    void (*set_paper_menu)(int type);
};

// Puts the paper size back to A4 (type and custom size are kept).
void Paper_reset_size();

// Places a page cell on the paper: transforms Paper_pos (x, y, width,
// height in cm; draw/device.h) in place and sets ROTATE (0 upright, 1 when
// either the page or the cell is turned, 2 a turned cell on a landscape
// page). With fit the cell size is the plot frame and the margins of
// X_pos go outside it; with bottom (portrait pages) y counts from the
// paper's foot. Negative coordinates become 0.
void Paper_set(int rotate, int fit, int landscape, int bottom);

// Selects paper code 1..6 (type + 1); another code selects A4. The custom
// paper takes the custom size only when both sides are positive.
void Plot_paper(int code);
// Brings the dialogs' paper controls in line with paper type 0..5.
void Plot_change_widget_papersize(int type);
// Sets the print dialog's paper menu to type 0..5.
void Plot_widget_print_paper(int type);
// Takes the custom size from the print dialog's fields (custom paper only):
// a negative width becomes 100, a negative height 30; a side of 0 leaves
// the paper size as it was.
void read_paper_custom_size();
// Clamps the plot size (unset, or larger than both sides of the paper: 15)
// and shows it in the print dialog, in inches with -inch.
void Set_Plot_size();
