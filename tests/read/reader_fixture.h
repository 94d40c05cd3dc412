// Shared set-up of the reader tests: an empty headless window 0, the read
// globals at their defaults, and views of the curves a read made.
#pragma once

#include <gtest/gtest.h>

#include "draw/default_limits.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/lexer.h"
#include "read/readers.h"
#include "support/process.h"

#include <string>
#include <utility>
#include <vector>

namespace reader_test {

using Points = std::vector<std::pair<float, float>>;

// The pen-up value a reader stores between the segments of a curve.
constexpr float M = -8421.0f;

inline void reset_read_state()
{
    NODISPLAY = 1;
    Ard_set_current_window(0);
    clear_data(0);
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        GRAPH[0].exist[c] = 0;
        GRAPH[0].color[c] = 0;
        GRAPH[0].line_style[c] = 0;
        GRAPH[0].line_off[c] = 0;
        GRAPH[0].marker_on[c] = 0;
        GRAPH[0].error_bars[c] = 0;
        GRAPH[0].hist_style[c] = 0;
        GRAPH[0].point_step[c] = 1;
    }
    GRAPH[0].xmin = GRAPH[0].ymin = 0;
    GRAPH[0].xmax = GRAPH[0].ymax = 0;
    for (int &v : LAST_READ) v = -1;
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
    ROTETA = EXCHANGECL = SET_FIXED = AXIS_FIXED = 0;
    FILE_TYPE = -1;
    FILEBINTYPE = FILEBINSIGNE = 0;
    READSTEP = 0;
    nccol = nccsty = 0;
    SET_COLUMN_FILTER = 0;
    SETTING_PREF.line_width = 1;
    SETTING_PREF.default_marker = 1;
    SETTING_PREF.marker_size = 3;
}

// Points of a curve slot of window 0.
inline Points curve(int slot)
{
    Points p;
    const CurveData &d = GRAPH[0].curves[slot];
    for (int i = 0; i < d.held; ++i) p.emplace_back(d.X[i], d.Y[i]);
    return p;
}

inline int curve_count() { return get_plotwin_no(0); }

// Arguments of a column-text read; defaults read every column of a text.
struct TextRead {
    int lines = 0, columns = 0, skip = 0, xcol = 1, ycol = 0, step = 1;
    double undef = ARD_NO_UNDEF;
    int errcol = 0;
    std::string out;   // what the read printed (messages without display)
    int result = -1;

    TextRead &run_text(const std::string &text)
    {
        testing::internal::CaptureStdout();
        result = ReadGraFile(&lines, &columns, skip, xcol, ycol, &step, undef, errcol, "", text.c_str());
        out = testing::internal::GetCapturedStdout();
        return *this;
    }
    TextRead &run_file(const std::string &path)
    {
        testing::internal::CaptureStdout();
        result = ReadGraFile(&lines, &columns, skip, xcol, ycol, &step, undef, errcol, path.c_str(), nullptr);
        out = testing::internal::GetCapturedStdout();
        return *this;
    }
};

class ReaderTest : public testing::Test {
protected:
    void SetUp() override { reset_read_state(); }
    void TearDown() override { reset_read_state(); }
    ardeno_test::TempDir dir;
};

}  // namespace reader_test
