// The arrow-file reader: rows of origin X and Y, length Rho and angle
// Theta become one arrow (vector) curve per curve set. Point 0 of the curve
// holds the length and head factors; each row then gives the origin and the
// vector (Rho cos Theta, Rho sin Theta). Pen-up rows stay pen-up points.
#include "read/readers.h"

#include "annotate/curve_settings.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/lexer.h"
#include "read/readers_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Reads sets of rows from a file or from text in memory and adds each set to the current window as
// a vector curve. ard_read_set passes the rows to an ArrowSink, which packs the four chosen
// columns into the shared buffers xx and yy[0]; ReadGraFileArrows then turns the polar pairs into
// vectors and gives the finished arrays to fill_data. The sink's column indices must be set before
// the first read. nccol and nccsty carry colour and line style from one curve to the next.
constexpr double kPi = 3.141592653589793;



// Rows go in pairs to xx and yy[0]: (X, Y) at 2k, (Rho, Theta) at 2k + 1.
struct ArrowSink : RowSink {
    // Handed by address to each allocation call, so it must last as long as the buffers, across
    // rows and sets.
    int allocated = -1;
    int cx = 0, cy = 0, crho = 0, ctheta = 0, highest = 0;
    // Frees the shared buffers on every way out of the reader, the early returns included.
    ~ArrowSink() override { Plot_Free_Read_Space(&xx, yy, 1); }
    // Asks for the highest index the row writes: row 5 uses 10 and 11.
    bool hold(int row) override { return Plot_Alloc_Read_Space(2 * row + 1, &allocated, &xx, yy, 4096, 1) == 1; }
    void pen_up(int row) override
    {
        xx[2 * row] = yy[0][2 * row] = ARD_MISSING;
        xx[2 * row + 1] = yy[0][2 * row + 1] = ARD_MISSING;
    }
    bool store(int row, const float *values, unsigned char *marks) override
    {
        xx[2 * row] = values[cx];
        yy[0][2 * row] = values[cy];
        xx[2 * row + 1] = values[crho];
        yy[0][2 * row + 1] = values[ctheta];
        // Only the mark of the rightmost column in use decides the answer.
        return !marks[highest];
    }
};

// All four values must be missing; a row with just one of them missing is still treated as an
// arrow.
bool is_pen_up(int k) { return xx[2 * k] == ARD_MISSING && yy[0][2 * k] == ARD_MISSING &&
                               xx[2 * k + 1] == ARD_MISSING && yy[0][2 * k + 1] == ARD_MISSING; }

}  // namespace

int ReadGraFileArrows(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int RhoColumn,
                      int ThetaColumn, double LengthFactor, double ArrowFactor, int PlotStep, const char *path,
                      const char *text)
{
    ard_clear_counters();
    nccsty = 0;
    // Colours start again unless curves are being added to the plot.
    if (!ADD_NEWPLOT) nccol = 0;

    if (*NColumns == 0) ard_count_columns(path, text, NColumns);
    const int ncols = *NColumns;
    if (ncols <= 0) return text ? 0 : ard_no_number_read(path);
    // Columns count from 1. They are checked before the input is opened, as they later index the
    // row's values directly.
    for (int c : {XColumn, YColumn, RhoColumn, ThetaColumn})
        if (c < 1 || c > ncols) return 0;

    File file;
    if (const int opened = ard_open_text(path, text, &file); opened != 1) return opened;
    // Taken once, before the loop, because *NLines is overwritten after each set.
    const int limit = *NLines > 0 ? *NLines : ARD_DEFAULT_ROW_LIMIT;
    const bool limitMessage = *NLines <= 0;
    if (file && !Plot_jumphead(file.get(), LinesToSkip)) return ard_no_number_read(path, LinesToSkip);
    ard_clear_counters();

    ArrowSink sink;
    sink.cx = XColumn - 1;
    sink.cy = YColumn - 1;
    sink.crho = RhoColumn - 1;
    sink.ctheta = ThetaColumn - 1;
    sink.highest = std::max(std::max(sink.cx, sink.cy), std::max(sink.crho, sink.ctheta));
    TextInput in(file.get(), text);

    const float lengthFactor = Ard_to_float(LengthFactor);
    const float arrowFactor = Ard_to_float(ArrowFactor);
    int attempts = 0;
    bool made = false;
    bool more = true;
    std::vector<float> cx, cy;
    while (more) {
        int rows = 0;
        SetEnd end = ard_read_set(in, ncols, limit, limitMessage, false, &attempts, &rows, sink);
        if (end == SetEnd::Memory) {
            ard_report_memory(path);
            return 2;
        }
        more = end == SetEnd::NewCurve;
        *NLines = 2 * rows;
        // An empty set makes no curve, but more is already settled, so the sets after it are still
        // read.
        if (rows == 0) continue;

        // The unit is chosen for a whole set: a single angle beyond pi either way, such as 90,
        // makes them all degrees, while a set of 0.5, 1 and 3 is taken as radians. Pen-up rows
        // hold no angle and are passed over.
        bool degrees = false;
        for (int k = 0; k < rows && !degrees; ++k)
            if (!is_pen_up(k) && std::fabs(yy[0][2 * k + 1]) > kPi) degrees = true;
        try {
            // One point for the factors and two for each row: 3 rows make 7 points.
            cx.assign(static_cast<size_t>(2 * rows + 1), 0.0f);
            cy.assign(static_cast<size_t>(2 * rows + 1), 0.0f);
        } catch (const std::bad_alloc &) {
            ard_report_memory(path);
            return 2;
        }
        cx[0] = lengthFactor;
        cy[0] = arrowFactor;
        for (int k = 0; k < rows; ++k) {
            // Row 0 fills points 1 and 2, row 1 points 3 and 4: the origin at the odd index, the
            // vector after it.
            size_t o = static_cast<size_t>(2 * k + 1);
            cx[o] = xx[2 * k];
            cy[o] = yy[0][2 * k];
            if (is_pen_up(k)) {
                cx[o + 1] = cy[o + 1] = ARD_MISSING;
            } else {
                // Rho 2 and Theta 90 in degrees give about (0, 2). The length factor is not
                // applied here; it travels in point 0.
                ard_polar_point(xx[2 * k + 1], yy[0][2 * k + 1], degrees, &cx[o + 1], &cy[o + 1]);
            }
        }
        const int w = windownum;
        int slot = ard_new_slot();
        // Curves made from earlier sets stay in the window.
        if (slot < 0) return 2;
        fill_data(w, cx.data(), cy.data(), 2 * rows + 1, slot, CURVE_VECTOR);
        LAST_READ[0] = slot;
        made = true;
        // The user's fixed settings take the place of all the styling below, and the colour does
        // not advance.
        if (SET_FIXED) {
            setup_userfixsetting(slot);
        } else {
            if (!REPLACE_PLOT) xplot_color(w, slot, nccol);
            xplot_barflag(w, slot, 0);
            xplot_barhist(w, slot, 0);
            xplot_step(w, slot, PlotStep);
            if (!REPLACE_PLOT) {
                xplot_line(w, slot, 1, nccsty, 1);
                xplot_marker(w, slot, 0, 0, 0);
            }
            // The line style moves on only when ard_next_col reports it, not with each curve.
            if (ard_next_col(&nccol)) ard_next_linestyle(&nccsty);
        }
    }
    ard_finish_read(false);
    // Text in memory without a usable row gives 0 with no report; for a file ard_no_number_read
    // decides the result.
    if (made || text) return made ? 1 : 0;
    return ard_no_number_read(path, LinesToSkip);
}
