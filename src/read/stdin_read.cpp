// The standard-input reader: data piped into the stand-alone program are
// read as column text with fixed settings (column 1 is X, every other
// column a curve) and the result is marked to be shown.
#include "read/readers.h"

#include "annotate/curve_settings.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/lexer.h"
#include "read/readers_internal.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// X in xx (column 1, or the row number for a single column), the other
// columns in yy.
struct StdinSink : RowSink {
    int allocated = -1;
    int ncols = 0, nY = 0;
    ~StdinSink() override { Plot_Free_Read_Space(&xx, yy, nY); }
    bool hold(int row) override { return Plot_Alloc_Read_Space(row, &allocated, &xx, yy, 2048, nY) == 1; }
    void pen_up(int row) override
    {
        xx[row] = ARD_MISSING;
        for (int j = 0; j < nY; ++j) yy[j][row] = ARD_MISSING;
    }
    bool store(int row, const float *values, unsigned char *marks) override
    {
        if (ncols == 1) {
            xx[row] = static_cast<float>(row + 1);
            yy[0][row] = values[0];
        } else {
            xx[row] = values[0];
            for (int j = 0; j < nY; ++j) yy[j][row] = values[j + 1];
        }
        return !marks[ncols - 1];
    }
};

}  // namespace

void Plot_get_file_from_stream(std::FILE *stream)
{
    // An empty stream is no read: the counters of the last one stay.
    if (const TextStart start = Ard_skip_byte_order_mark(stream); start != TextStart::Text) {
        Plot_message(Ard_wide_text_refusal("standard input", start).c_str());
        return;
    }
    const int first = std::fgetc(stream);
    if (first == EOF)
        return;
    std::ungetc(first, stream);
    ard_clear_counters();
    nccol = 0;
    nccsty = 0;

    TextInput in(stream, nullptr);
    int newCurve = 0, breakFlag = 0;
    try {
        in.next_line(&newCurve, &breakFlag);
    } catch (const std::bad_alloc &) {
        ard_report_memory("standard input");
        return;
    }
    if (in.ended && in.line.length == 0) return;
    int ncols = 0;
    for (const char *p = in.line.c_str(); *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        ++ncols;
        while (*p && *p != ' ') ++p;
    }
    if (ncols == 0) return;
    in.use_line();  // the first line is the first data line of the first set

    StdinSink sink;
    sink.ncols = ncols;
    sink.nY = ncols == 1 ? 1 : (ncols - 1 < ARD_MAX_COLUMNS ? ncols - 1 : ARD_MAX_COLUMNS);
    int attempts = 0;
    bool more = true;
    while (more) {
        int rows = 0;
        SetEnd end = ard_read_set(in, ncols, ARD_DEFAULT_ROW_LIMIT, true, true, &attempts, &rows, sink, true);
        if (end == SetEnd::Memory) {
            ard_report_memory("standard input");
            break;
        }
        more = end == SetEnd::NewCurve;
        if (rows == 0) continue;
        const int step = ard_auto_step(rows, 0, false);
        for (int j = 0; j < sink.nY; ++j) {
            int slot = ard_new_slot();
            if (slot < 0) {
                more = false;
                break;
            }
            fill_data(windownum, xx, yy[j], rows, slot, CURVE_DATA);
            LAST_READ[j] = slot;
            ard_style_new_curve(slot, step, CurveStyleKind::Stdin);
        }
    }
    SHOW = 1;
    Plot_defaults(nullptr);
}

void Plot_GET_FILE_FROM_STDIN() { Plot_get_file_from_stream(stdin); }
