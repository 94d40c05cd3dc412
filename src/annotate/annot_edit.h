// The plot-annotation editor behind the annotation dialog: browsing the
// current window's annotations, adding one placed with the pointer,
// replacing, deleting and restyling the shown one, the extra-axis scale,
// position and free labels, and the highlight rectangle of the shown one.
//
// Every operation works on the current window (windownum, GRWIN) and on the
// texts and toggles the dialog holds (AnnotFields), which it reads and
// rewrites; the menu indices are the program-wide plot_type* values. It
// answers what the dialog must show (AnnotView) and which refresh of the
// window it needs; the dialog draws, the operations never do.
#pragma once

#include <string>

// What a window needs after an operation.
enum class Refresh { Nothing, ClearAxes, Clear, Redraw };

// Carries out a refresh on the current window: ClearAxes lets the next
// expose redraw it on its present target (xplot_clear_axes), Clear with a
// fresh target (xplot_clear), Redraw redraws it at once.
void Ard_refresh_window(Refresh r);

// The interactive placements of the pointer tools, reached through this
// record so that a program without a display, or a test, can answer them.
// Each gives true and the position (in the coordinate mode: 0 plot-area
// fractions, 1 data units), or false when the pointer could not be grabbed.
// The program's record drags on the current window (xplot_set_text and its
// kin), which answer false without a display.
struct AnnotPlacement {
    bool (*text)(int width, int height, double angle, int mode, float *x, float *y) =
        [](int, int, double, int, float *, float *) { return false; };
    bool (*symb)(int mode, float *x, float *y) = [](int, float *, float *) { return false; };
    bool (*line)(int mode, float *x1, float *y1, float *x2, float *y2) =
        [](int, float *, float *, float *, float *) { return false; };
    bool (*box)(int mode, float *x1, float *y1, float *x2, float *y2) =
        [](int, float *, float *, float *, float *) { return false; };
    bool (*arr)(int mode, float *x1, float *y1, float *x2, float *y2) =
        [](int, float *, float *, float *, float *) { return false; };
};
extern AnnotPlacement annot_placement;

// The fields, toggles and list texts of the annotation dialog.
struct AnnotFields {
    std::string text;                    // the text editor
    std::string rotation = "0.00";       // text rotation (degrees)
    std::string height = "1.00";         // text height (factor)
    bool bold = false;
    std::string mark_size = "2";
    std::string thickness = "1";         // line thickness
    bool keep_x = false, keep_y = false;
    // Extra axis.
    std::string mini, maxi;
    std::string reference = "-1", tick_step = "-1", label_step = "-1";
    bool no_label = false;
    std::string format;                  // label C format
    std::string formula;                 // the user formula
    std::string label_rotation = "0.00", label_height = "1.00", title_height = "1.50";
    std::string free_list;               // free-label list
    std::string title;
    std::string axis_thickness = "1";
    bool up_right = false;
    bool free_labels = false;            // the "Free labels" toggle
};

// What the dialog shows after an operation.
struct AnnotView {
    std::string counter;                 // "No :%2d  Total:%2d" or "No annotation"
    std::string message;                 // also sent to Plot_message; empty when none
    Refresh refresh = Refresh::Nothing;
};

// The highlight of the shown annotation: its rectangle in window pixels
// and the angle it is turned by about its first corner.
struct AnnoHighlight {
    int left = 0, top = 0, right = 0, bottom = 0;
    float angle = 0;
};

// Program-wide values of the editor.
extern int plot_relative;      // 0 positions relative to the drawing, 1 to real coordinates
extern int dolog;              // extra-axis scale kind 0..4
extern int FREETEXT;           // 1 when the extra axis takes free labels
extern char axisAformula[65];  // the extra-axis formula last accepted
extern AnnoHighlight annoEcho; // the highlight rectangle last computed
extern int annoexist;          // 1 while the highlight is drawn

// A slot of the current window is a plot annotation of it (kind not free,
// at most 99, made for the current window).
bool Ard_is_plot_annotation(int slot);
// Plot annotations of the current window; those in slots 0..slot; the
// first free slot, 100 when none.
int Plot_getplotannonb();
int Plot_getplotannonbnext(int slot);
int Plot_getfreeplotannonb();

// Opening: flag 0 for a new annotation (an empty window becomes an
// annotation window; the defaults are put in when it holds none), 1 for
// the annotation plotshownext names (or the next one).
AnnotView Plot_annot_open(AnnotFields &f, int flag);
// Browsing: 1 next, 0 previous; loads the found slot into the fields.
AnnotView Plot_annotshownext(AnnotFields &f, int direction);
// Add, Replace, Delete, Redraw of the dialog.
AnnotView Plot_annotapply(AnnotFields &f);
AnnotView Plot_annotreplace(AnnotFields &f);
AnnotView Plot_annotclear(AnnotFields &f);
AnnotView Plot_annotredraw(AnnotFields &f);

// Scale menu (kind 0..4); true when the formula field is to be shown.
bool Plot_annotlinear(AnnotFields &f, int kind);
// Position menu (code 1..5).
void Plot_axis_position(int code);
// The "Free labels" toggle turned on or off; on an empty list the labels
// the axis would draw are filled in. Gives the message shown, if any.
std::string Free_labels_text(AnnotFields &f, bool on);
// The labels the axis of the fields would draw, one "%s \t \"%s\"\n" line
// each, at most `capacity` bytes (and 10,000); empty on a failure, whose
// message is returned.
std::string get_labels_text(AnnotFields &f, std::string &out, int capacity);

// The formula check of the extra axis: the formula field without its error
// marker, evaluated at 1; on failure the field gets " Error" appended and
// axisAformula is emptied. True when it compiles.
bool Ard_annot_formula_check(AnnotFields &f);

// Computes the highlight of the shown annotation into annoEcho; false when
// none is shown.
bool Plot_annolight();
