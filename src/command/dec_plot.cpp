// Plot-setting commands of the command language: WindowSize, PlotTitle,
// Reverse, Grid and the frame, grid, title and margin switches, the line
// joins, and the per-curve LineStyle, MarkStyle, Sampling, ArrowStyle and
// Mask. They write the current window record through the setters of the
// drawing engine; traces and refusals go to standard output.
#include "command/dec_plot.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// True when the argument text is empty or blank.
bool blank(const char *text)
{
    // A null pointer counts as blank. The position that Ftrno_blk reports through first is not
    // used here, only its result.
    int first = 0;
    return !text || !Ftrno_blk(&first, text);
}

// "%d %d ..." from the start of the text: reads up to n integers in turn;
// those that do not read keep -1.
void scan_ints(const char *text, int n, int *out)
{
    // Presetting the whole array means a short text still gives defined results: "800" read for
    // two integers yields 800 and -1. A null text skips the loop below and leaves -1 everywhere.
    for (int i = 0; i < n; ++i)
        out[i] = -1;
    const char *p = text;
    for (int i = 0; i < n && p; ++i) {
        // Each scan starts where the previous number ended, and the first one that fails ends the
        // reading, so later numbers cannot slip into an earlier place.
        ScanResult r = scan_number(p, out[i]);
        if (!r.found()) {
            out[i] = -1;
            return;
        }
        p = r.end;
    }
}

// The curve number and a size of a style command: false when either is not
// finite; the size is kept at most kMaxStyleSize.
bool checked_curve_size(float curve_word, float size_word, int *curve, int *size)
{
    // The lower limits are INT_MIN, so zero and negative values pass. Callers rely on this: -1
    // stands for a word that was not given, and they sort it out afterwards.
    return Ftr_checked_int(curve_word, INT_MIN, INT_MAX, curve) &&
           Ftr_checked_int(size_word, INT_MIN, kMaxStyleSize, size);
}

// 1 when curve number n (counted from 1) holds data in the current window.
bool curve_ok(int n) { return n >= 1 && n <= ARD_MAXCURVES && this_curve_exist(windownum, n - 1); }

// Refuses a curve number that names no curve with `curve_error` (a "%d"
// format).
bool check_curve(int n, const char *curve_error)
{
    if (curve_ok(n))
        return true;
    Ftr_command_error(curve_error, n);
    return false;
}

void trace(const char *text)
{
    if (VERBOSE)
        std::printf("%s", text);
}

void set_grid(int axis, int word)
{
    // The word is stored as given; the callers below pass 12 for no grid and 11 for a light one.
    // The window is then marked stale because the field is written directly.
    GRWIN->axis[axis].grid = word;
    xplot_data_stale(windownum);
}

// A word value of the Grid command compared whole, case ignored.
bool word_is(const std::string &word, const char *value) { return strcasecmp(word.c_str(), value) == 0; }

}  // namespace

void Ftrdec_windowref(char *text)
{
    Set_Word("width=", 0);
    Set_Word("height=", 0);
    double width = -1, height = -1;
    // Both keywords must be present. With only one of them the text is read as two leading
    // integers instead.
    if (get_val(text, "Width=") && get_val(text, "Height=")) {
        width = Get_Word("width=");
        height = Get_Word("height=");
    } else {
        int v[2];
        scan_ints(text, 2, v);
        width = v[0];
        height = v[1];
    }
    int side[2];
    // Both sides are checked before either is stored, so a refused line leaves WindowSizeRef as it
    // was.
    if (!Ftr_checked_int(width, -kMaxWindowSide, kMaxWindowSide, &side[0]) ||
        !Ftr_checked_int(height, -kMaxWindowSide, kMaxWindowSide, &side[1])) {
        Ftr_command_error("\nERROR: WindowSize \n");
        return;
    }
    WindowSizeRef[1] = side[0];
    WindowSizeRef[2] = side[1];
    // Slot 0 at zero marks the size as pending. 800 x 50 stores both sides but does not touch the
    // mark, while 51 x 51 sets it.
    if (side[0] > 50 && side[1] > 50)
        WindowSizeRef[0] = 0;
    if (VERBOSE)
        std::printf("\nWindowSize width=%d height=%d\n", side[0], side[1]);
}

void Ftrdec_title(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: PlotTitle \n");
        return;
    }
    std::string title;
    // The factor starts at 1, the height used when the text gives none, and is range-checked
    // before anything in the window changes.
    float height = 1.0f;
    Ftr_title_height(text, title, &height);
    if (!Ftr_checked_real(height, -kMaxSizeFactor, kMaxSizeFactor, &height)) {
        Ftr_command_error("\nERROR: PlotTitle \n");
        return;
    }
    // An argument that is not blank can still yield no title text. The title is then cleared to a
    // single space and title_size keeps its old value.
    if (title.empty()) {
        xplot_title(windownum, " ");
        return;
    }
    GRWIN->title_size = height;
    if (VERBOSE) {
        std::printf("\nPlotTitle: ");
        printf_text_filtr(title.c_str());
        std::printf(" Height:%.2f\n", height);
    }
    xplot_title(windownum, title.c_str());
}

void Ftrdec_reverse(char *)
{
    trace("\nReverse: True\n");
    xplot_reverse();
}

void Ftrdec_grid(char *text)
{
    std::string word;
    // The three keywords are handled independently, so one line may set several. Values other than
    // those tested are ignored without a message: Frame=Yes, for instance, leaves the frame as it
    // is.
    if (get_str(text, "Frame=", word) && word_is(word, "No"))
        Ftrdec_noframe(text);
    if (get_str(text, "Xgrid=", word)) {
        if (word_is(word, "No"))
            Ftrdec_noxgrid(text);
        else if (word_is(word, "Light"))
            Ftrdec_lightxgrid(text);
    }
    if (get_str(text, "Ygrid=", word)) {
        if (word_is(word, "No"))
            Ftrdec_noygrid(text);
        else if (word_is(word, "Light"))
            Ftrdec_lightygrid(text);
    }
}

void Ftrdec_noframe(char *)
{
    trace("\nNoFrame\n");
    xplot_box(windownum, 0);
}

void Ftrdec_nogrid(char *)
{
    trace("\nNoGrid\n");
    set_grid(AXIS_X, 12);
    set_grid(AXIS_Y, 12);
}

void Ftrdec_noxgrid(char *)
{
    trace("\nNoXGrid\n");
    set_grid(AXIS_X, 12);
}

void Ftrdec_noygrid(char *)
{
    trace("\nNoYGrid\n");
    set_grid(AXIS_Y, 12);
}

void Ftrdec_lightxgrid(char *)
{
    trace("\nXGrid Light\n");
    set_grid(AXIS_X, 11);
}

void Ftrdec_lightygrid(char *)
{
    trace("\nYGrid Light\n");
    set_grid(AXIS_Y, 11);
}

void Ftrdec_cleartitle(char *)
{
    trace("\nClearTitle\n");
    xplot_title(windownum, " ");
}

void Ftrdec_unpad(char *)
{
    trace("\nScaleToFrame\n");
    // Zero, not one, is the value that removes the margin around the data.
    GRWIN->fit_frame = 0;
}

void Ftrdec_setlinejoin(char *)
{
    trace("\nRoundLineJoin\n");
    GRWIN->smooth_line = 1;
}

void Ftrdec_setlinejoin_new(char *text)
{
    std::string word;
    // Only the first word counts, and leading spaces are skipped. A null or empty argument gives
    // an empty word and therefore sharp joins.
    const char *p = text ? text : "";
    while (*p == ' ')
        ++p;
    while (*p && *p != ' ')
        word += *p++;
    // Round, or anything else: sharp.
    Ftr_note_read(word.c_str());
    GRWIN->smooth_line = strcasecmp(word.c_str(), "ROUND") == 0 ? 1 : 0;
    if (VERBOSE)
        std::printf("\nLineJoin  %s\n", Ard_visible(word).c_str());
}

void Ftrdec_type(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: LineType \n");
        return;
    }
    // These words live outside the function, so the defaults have to be written before parsing. If
    // curve= is not given, -1 remains and check_curve refuses the line.
    Set_Word("curve=", -1);
    Set_Word("thickness=", 1);
    int curve = -1, thickness = 1;
    if (Ftr_anallineoptions(text)) {
        if (!checked_curve_size(Get_Word("curve="), Get_Word("thickness="), &curve, &thickness)) {
            Ftr_command_error("\nERROR: LineType \n");
            return;
        }
    } else {
        // Positional form: the curve is the number at the start of the text, and the thickness
        // comes back from Ftr_analoptions through last.
        if (!scan_number(text, curve).found())
            curve = -1;
        int last = -1;
        Ftr_analoptions(text, &last, nullptr);
        // A missing, zero or negative thickness becomes 1 and a large one is cut to kMaxStyleSize,
        // so this form never reaches the setter with less than 1.
        thickness = last > 0 ? std::min(last, kMaxStyleSize) : 1;
    }
    // The flags are results of the option parsing, so they can be read only after one of the two
    // branches above has run.
    const int color = Get_Flag("COLOR");
    const int line = Get_Flag("LINE");
    if (!check_curve(curve, "LineStyle: ERROR CURVE NO: %d\n"))
        return;
    if (VERBOSE)
        std::printf("LineStyle curve:%3d Style: %d Color: %d Thickness: %d\n", curve, line, color, thickness);
    const int c = curve - 1;
    xplot_color(windownum, c, color);
    // Style 1 switches the line off and leaves the stored line style alone. Any other style
    // switches the line on again and replaces that style.
    if (line == 1) {
        GRWIN->line_off[c] = 1;
    } else {
        GRWIN->line_off[c] = 0;
        xplot_linestyle(windownum, c, line);
    }
    // The keyword form can deliver zero or a negative thickness; the curve then keeps its present
    // width.
    if (thickness > 0)
        xplot_linewidth(windownum, c, thickness);
    xplot_data_stale(windownum);
}

void Ftrdec_symb(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: MarkStyle \n");
        return;
    }
    Set_Word("curve=", -1);
    // Here -1 means that no size was given, which the end of the function tells apart from a real
    // one.
    Set_Word("size=", -1);
    int curve = -1, size = -1;
    if (Ftr_anallineoptions(text)) {
        if (!checked_curve_size(Get_Word("curve="), Get_Word("size="), &curve, &size)) {
            Ftr_command_error("\nERROR: MarkStyle \n");
            return;
        }
    } else {
        // curve, a word that is not used, size
        ScanResult r = scan_number(text, curve);
        if (!r.found())
            curve = -1;
        else {
            // Steps over the middle word to reach the size: in "2 Circle 5" the scan resumes after
            // 2, passes "Circle" and reads 5.
            const char *p = r.end;
            while (*p == ' ')
                ++p;
            while (*p && *p != ' ')
                ++p;
            if (!*p || !scan_number(p, size).found())
                size = -1;
        }
        // In the positional form a missing size becomes 1, so unlike the keyword form it does not
        // keep the curve's present mark size.
        size = std::clamp(size, 1, kMaxStyleSize);
        // Called only for the flags it sets; SYMB is read from them below.
        Ftr_analoptions(text, nullptr, nullptr);
    }
    const int type = Get_Flag("SYMB");
    if (!check_curve(curve, "MarkStyle: ERROR CURVE NO: %d\n"))
        return;
    if (VERBOSE)
        std::printf("MarkStyle curve:%3d Style: %d  Size: %d  \n", curve, type, size);
    const int c = curve - 1;
    // Without Size= the curve keeps its mark size.
    xplot_marker(windownum, c, type != 0, type, size > 0 ? size : GRWIN->marker_size[c]);
    xplot_data_stale(windownum);
}

void Ftrdec_plotstep(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: SAMPLING \n");
        return;
    }
    Set_Word("curve=", -1);
    int curve = -1, step = 1;
    if (get_val(text, "curve=")) {
        get_val(text, "step=");
        if (!Ftr_checked_int(Get_Word("curve="), INT_MIN, INT_MAX, &curve) ||
            !Ftr_checked_int(Get_Word("step="), INT_MIN, INT_MAX, &step)) {
            Ftr_command_error("\nERROR: SAMPLING \n");
            return;
        }
    } else {
        int v[2];
        // Positional form: "3 10" means curve 3 with step 10. Text without a leading number gives
        // curve -1, which check_curve refuses.
        scan_ints(text, 2, v);
        curve = v[0];
        step = v[1];
    }
    if (!check_curve(curve, "Sampling: ERROR CURVE NO: %d\n"))
        return;
    if (VERBOSE)
        std::printf("\nSampling curve:%3d : step: %d\n", curve, step);
    // Commands count curves from 1 and the engine from 0, so curve 3 is passed as index 2.
    xplot_step(windownum, curve - 1, step);
    xplot_data_stale(windownum);
}

void Ftrdec_plotarrowsize(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: SAMPLING \n");
        return;
    }
    Set_Word("curve=", -1);
    // There is no positional form here: without curve= the preset -1 stays and the line ends at
    // check_curve.
    if (get_val(text, "curve=")) {
        get_val(text, "LengthFactor=");
        get_val(text, "ArrowFactor=");
    }
    int curve = -1;
    const float length = Get_Word("LengthFactor=");
    const float arrow = Get_Word("ArrowFactor=");
    // The two factors are only required to be finite; no range is applied to them before they
    // reach the setter.
    if (!Ftr_checked_int(Get_Word("curve="), INT_MIN, INT_MAX, &curve) || !std::isfinite(length) ||
        !std::isfinite(arrow)) {
        Ftr_command_error("\nERROR: SAMPLING \n");
        return;
    }
    if (!check_curve(curve, "Sampling: ERROR CURVE NO: %d\n"))
        return;
    if (VERBOSE)
        std::printf("\nArrowStyle curve:%3d : len: %f arrow: %f\n", curve, length, arrow);
    xplot_arrowstyle(windownum, curve - 1, length, arrow);
    xplot_data_stale(windownum);
}

void Ftrdec_mask(char *text)
{
    // Only a null argument is refused. Blank text goes on and, with no number to read, masks curve
    // 1.
    if (!text) {
        Ftr_command_error("\nERROR: MASK CURVE \n");
        return;
    }
    Set_Word("curve=", -1);
    int curve = 1;
    if (get_val(text, "curve=")) {
        if (!Ftr_checked_int(Get_Word("curve="), INT_MIN, INT_MAX, &curve)) {
            Ftr_command_error("\nERROR: MASK CURVE \n");
            return;
        }
    } else if (!scan_number(text, curve).found()) {
        curve = 1;
    }
    if (!check_curve(curve, "Mask: ERROR CURVE NO: %d\n"))
        return;
    if (VERBOSE)
        std::printf("\nMask curve:%3d\n", curve);
    // Just the curve's shown flag is cleared. Because the field is written directly, the window
    // has to be marked stale afterwards.
    GRWIN->shown[curve - 1] = 0;
    xplot_data_stale(windownum);
}
