// The column-text reader: numbers in columns (a file, or the same kind of
// text in memory) become curves of the current window, one per Y column,
// all sharing the X column; optional error bars, polar data, undefined
// values, row sampling, NEWCURVE lines that start a new curve set and BREAK
// lines that break the curves. Own-format and raw binary files are handed
// to their readers.
#include "read/readers.h"

#include "base/globals.h"
#include "draw/graph.h"
#include "read/colfilter.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int kXIsRowNumber = 1000;

// The columns a read keeps: (column, Y slot) pairs in column order.
struct ColumnMap {
    std::vector<std::pair<int, int>> used;
    void set(int column, int slot)
    {
        auto at = std::lower_bound(used.begin(), used.end(), std::make_pair(column, -1));
        if (at != used.end() && at->first == column)
            at->second = slot;
        else
            used.insert(at, {column, slot});
    }
};


// Column map: the Y slot each used column fills, in column order (a later
// column overrides an earlier one of the same slot). Rows of more than 512
// numbers are read whole, but only the first 512 columns can fill slots, so
// the map stays small whatever column count was asked for. With error bars
// the error column fills slot 1; false when the bars lack their Y or their
// error slot.
bool map_columns(int ncols, int xcol, int YColumn, int ErrorColumn, bool errorBars, ColumnMap &map)
{
    int nextSlot = 0;
    if (YColumn == 0) {
        for (int c = 0; c < ncols && c < ARD_MAX_COLUMNS; ++c)
            if (c != xcol && nextSlot < ARD_MAX_COLUMNS) map.set(c, nextSlot++);
    } else {
        map.set(YColumn - 1, 0);
    }
    if (!errorBars) return true;
    int ecol;
    if (ErrorColumn > 0)
        ecol = ErrorColumn - 1;
    else if (YColumn == 0)
        ecol = ncols - 1;
    else {
        ecol = 0;
        while (ecol == xcol || ecol == YColumn - 1) ++ecol;
    }
    map.set(ecol, 1);
    // The bars need both the Y and the error slot.
    bool haveY = false, haveErr = false;
    for (const auto &[c, slot] : map.used) {
        haveY = haveY || slot == 0;
        haveErr = haveErr || slot == 1;
    }
    return haveY && haveErr;
}

// The row buffers of one read, freed when the read ends.
struct RowBuffers {
    int allocated = -1;  // rows the arrays hold; -1: none yet
    int nY = 0;
    ~RowBuffers() { Plot_Free_Read_Space(&xx, yy, nY); }
    bool hold(int row) { return Plot_Alloc_Read_Space(row, &allocated, &xx, yy, 2048, nY) == 1; }
    // Room for the rows that bytes of text can hold at most (a number takes
    // two bytes with its separator), so that large reads do not grow the
    // buffers step by step. Pages that are never written cost nothing.
    void reserve(long long bytes, int ncols, int limit)
    {
        long long rows = (bytes + 1) / 2 / (ncols > 0 ? ncols : 1) + 2;
        if (rows > limit) rows = limit;
        if (rows > 4096) hold(static_cast<int>(rows - 1));
    }
};

// Where the rows of a column read go: X to xx, each used column to the
// yy array of its Y slot.
struct ColumnSink : RowSink {
    RowBuffers buffers;
    const ColumnMap *map = nullptr;
    int ncols = 0, xcol = 0, lastUsed = -1;
    bool undefSet = false;
    float undef = 0;
    bool hold(int row) override { return row < buffers.allocated || buffers.hold(row); }
    void pen_up(int row) override
    {
        xx[row] = ARD_MISSING;
        for (int j = 0; j < buffers.nY; ++j) yy[j][row] = ARD_MISSING;
    }
    int ycol = -1;   // the one Y column, when no undefined value is set
    bool store(int row, const float *values, unsigned char *marks) override
    {
        if (ycol >= 0) {
            xx[row] = xcol == kXIsRowNumber ? static_cast<float>(row + 1) : values[xcol];
            yy[0][row] = values[ycol];
            return !marks[ycol];
        }
        if (undefSet)
            for (int c = 0; c < ncols; ++c)
                if (values[c] == undef) marks[c] = 1;
        xx[row] = xcol == kXIsRowNumber ? static_cast<float>(row + 1) : values[xcol];
        for (const auto &[c, slot] : map->used) yy[slot][row] = values[c];
        return !(lastUsed >= 0 && marks[lastUsed]);
    }
    bool plain(Plain &p) override
    {
        if (ycol < 0) return false;
        p.x = xx;
        p.y = yy[0];
        p.xcol = xcol == kXIsRowNumber ? -1 : xcol;
        p.ycol = ycol;
        p.room = buffers.allocated;
        return true;
    }
};

}  // namespace

int ReadGraFile(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int *PlotStep,
                double UndefValue, int ErrorColumn, const char *path, const char *text)
{
    bool undefSet = false;
    const float undef = ard_undef_float(UndefValue, &undefSet);
    if (FILE_TYPE == 4)
        return ReadGraFileArdenoformat(NLines, NColumns, LinesToSkip, XColumn, YColumn, PlotStep, UndefValue,
                                       ErrorColumn, path, text);
    if (FILE_TYPE == 5)
        return ReadGraFilebinformat(NLines, NColumns, LinesToSkip, XColumn, YColumn, PlotStep, UndefValue,
                                    ErrorColumn, path, text);

    ard_clear_counters();
    ard_reset_colours_unless_add();

    if (*NColumns == 0) ard_count_columns(path, text, NColumns);
    const int ncols = *NColumns;
    const bool errorBars = BARS_FLAGX || BARS_FLAGY;
    if (ncols <= 0) return text ? 0 : ard_no_number_read(path);
    if (errorBars && !ard_bar_columns_within(text ? nullptr : path, ncols)) return 2;

    if (YColumn < 0) YColumn = 0;
    // A column the data do not have is refused, not replaced by another.
    if (!ard_columns_within(path, ncols, XColumn, YColumn, errorBars ? ErrorColumn : 0)) return 2;

    // Large files are read in large blocks: fewer reads, and fewer lines
    // that straddle two blocks. The buffer outlives the stream (declared
    // first, it is freed after the file is closed).
    std::unique_ptr<char[]> block;
    File file;
    if (const int opened = ard_open_text(path, text, &file, &block); opened != 1) return opened;

    ColumnMap map;
    const int xcol = (XColumn <= 0 || ncols == 1) ? kXIsRowNumber : XColumn - 1;
    if (!map_columns(ncols, xcol, YColumn, ErrorColumn, errorBars, map)) return 0;
    int nY = static_cast<int>(map.used.size());
    const int lastUsed = map.used.empty() ? -1 : map.used.back().first;
    if (nY > ARD_MAX_COLUMNS) nY = ARD_MAX_COLUMNS;
    const int limit = *NLines > 0 ? *NLines : ARD_DEFAULT_ROW_LIMIT;
    const bool limitMessage = *NLines <= 0;

    if (file && !Plot_jumphead(file.get(), LinesToSkip)) return ard_no_number_read(path, LinesToSkip);
    ard_clear_counters();

    ColumnSink sink;
    sink.buffers.nY = nY;
    sink.map = &map;
    sink.ncols = ncols;
    sink.xcol = xcol;
    sink.lastUsed = lastUsed;
    sink.undefSet = undefSet;
    sink.undef = undef;
    if (!undefSet && map.used.size() == 1 && map.used[0].second == 0) sink.ycol = map.used[0].first;
    TextInput in(file.get(), text);
    sink.buffers.reserve(text ? static_cast<long long>(std::strlen(text)) : Ard_data_bytes(file.get()), ncols,
                         limit);

    int attempts = 0;
    bool anySet = false;
    bool more = true;
    while (more) {
        int count = 0;
        SetEnd end = ard_read_set(in, ncols, limit, limitMessage, true, &attempts, &count, sink);
        if (end == SetEnd::Memory) {
            ard_report_memory(path);
            return 2;
        }
        more = end == SetEnd::NewCurve;

        *NLines = count;
        if (count == 0) continue;
        anySet = true;

        const int step = ard_auto_step(count, *PlotStep, *PlotStep <= 0);
        *PlotStep = step;
        bool ok;
        if (errorBars)
            ok = ard_make_errorbar_curves(count, xx, yy[0], yy[1], undefSet, undef);
        else if (!more && !undefSet && ard_can_take_rows())
            ok = ard_take_set_curves(count, &xx, yy, nY, step);
        else
            ok = ard_make_set_curves(count, xx, yy, nY, undefSet, undef, step);
        if (!ok) {
            ard_report_memory(path);
            return 2;
        }
    }

    ard_finish_read(true);
    if (anySet) return 1;
    return text ? 0 : ard_no_number_read(path, LinesToSkip);
}
