// Statistics and histograms of data files: one block loop over the text
// readers' rows, the statistics columns of each block, and the histogram
// curves of each block and column.
#include "read/stats_files.h"

#include "analysis/histogram.h"
#include "analysis/statistics.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/read_stack.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/lexer.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "read/readers_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr float kNone = 3.4028235e38f;

std::string stats_text;

// The readers' data limits that histograms widen.
float x_min = kNone, x_max = -kNone, y_min = kNone, y_max = -kNone;

enum class BlockEnd { Input, NewCurve, Limit };
enum RowAnswer { kKeep, kOver, kSkip };

// Reads the complete rows of one block: store(row, values, marks, exact)
// answers
// kKeep for a row it kept, kOver for a row dropped for a marked value
// (counted in OVER), kSkip for a row left out by the row sampling. A NEWCURVE line before the first kept row is ignored; a BREAK
// line loses the numbers of the row being read. exact holds the values
// in double when keepExact is set, else nothing. May throw std::bad_alloc.
template <class Store>
BlockEnd read_block(TextInput &in, int ncols, int limit, bool limitMessage, bool keepExact, int *rows, Store store)
{
    RowValues row;
    row.keep_exact = keepExact;
    *rows = 0;
    for (;;) {
        if (*rows >= limit) {
            if (limitMessage)
                ard_say_row_limit();
            return BlockEnd::Limit;
        }
        const RowEvent ev = ard_next_row(in, ncols, row);
        if (ev == RowEvent::End)
            return BlockEnd::Input;
        if (ev == RowEvent::Break)
            continue;
        if (ev == RowEvent::NewCurve) {
            if (in.ended)
                return BlockEnd::Input;
            if (*rows == 0)
                continue;
            return BlockEnd::NewCurve;
        }
        if (!CDFR_FILTER(ncols, row.values.data()))
            continue;
        switch (store(*rows, row.values.data(), row.marks.data(), row.exact.data())) {
        case kKeep: ++*rows; break;
        case kOver: ++OVER; break;
        case kSkip: break;
        }
    }
}

// Marks the values of a row equal to undef; true when the row's last value
// is marked (the row is then dropped).
bool marked_last(const float *v, unsigned char *marks, int ncols, bool undefSet, float undef)
{
    if (undefSet)
        for (int c = 0; c < ncols; ++c)
            if (v[c] == undef)
                marks[c] = 1;
    return marks[ncols - 1] != 0;
}

// Removes the values equal to undef, compared in single precision
// (compaction in place).
template <class Value>
void drop_undefined(std::vector<Value> *v, int n, bool undefSet, float undef)
{
    v->resize(static_cast<size_t>(n));
    if (undefSet)
        v->erase(std::remove_if(v->begin(), v->end(), [undef](Value a) { return static_cast<float>(a) == undef; }),
                 v->end());
}

// Column count and file of a read: 1 when both are there, 2 after saying
// that the file holds no number, 0 when either fails otherwise.
int open_columns(const char *path, const char *text, int *columns, File *file)
{
    if (*columns < 0)
        return 0;
    if (*columns == 0)
        ard_count_columns(path, text, columns);
    if (*columns < 1)
        return text ? 0 : ard_no_number_read(path);
    return ard_open_text(path, text, file);
}

// The end of a read that kept nothing: 2 when the file holds no number
// (after the skipped lines), which was said; else 1.
int kept_nothing(const char *path, const char *text, int skip)
{
    return !text && ard_no_number_read(path, skip) == 2 ? 2 : 1;
}

bool ends_with_slash(const char *path)
{
    const size_t n = path ? std::strlen(path) : 0;
    return n > 0 && path[n - 1] == '/';
}

bool is_directory(const char *path)
{
    struct stat st {};
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// One histogram as a new curve of the current window; false when the window is full.
bool add_histogram_curve(const std::vector<float> &centres, const std::vector<float> &classes, float minimum,
                         float maximum, int percent, int style)
{
    const int w = windownum;
    const int n = static_cast<int>(centres.size());
    const float ymaxh = *std::max_element(classes.begin(), classes.end());
    const int slot = find_plot_stack();
    if (slot < 0) {
        Plot_message("No more plot stack space");
        return false;
    }
    if (!REPLACE_PLOT) {
        x_min = std::min(x_min, minimum);
        x_max = std::max(x_max, maximum);
        y_min = std::min(y_min, 0.0f);
        y_max = std::max(y_max, ymaxh);
        xmiDef[w] = x_min;
        xmaDef[w] = x_max;
        ymiDef[w] = y_min;
        ymaDef[w] = y_max;
        xplot_limit(w, x_min, x_max, y_min, y_max);
    }
    GraphWindow &g = GRAPH[w];
    g.axis[AXIS_X].grid = 12;
    g.axis[AXIS_Y].grid = 12;
    fill_data(w, centres.data(), classes.data(), n, slot, CURVE_DATA);
    if (std::strcmp(g.xunits, "X") == 0)
        xplot_xunits(w, "Class");
    if (std::strcmp(g.yunits, "Y") == 0 || std::strcmp(g.yunits, "%") == 0 || std::strcmp(g.yunits, "events") == 0)
        xplot_yunits(w, percent ? "%" : "events");
    xplot_color(w, slot, nccol);
    ard_next_col(&nccol);
    xplot_line(w, slot, 1, 0, 1);
    xplot_step(w, slot, 1);
    xplot_barhist(w, slot, style);
    xplot_linewidth(w, slot, 3);
    xplot_linestyle(w, slot, 0);
    xplot_marker(w, slot, 0, 0, 0);
    return true;
}

}  // namespace

const std::string &Ard_last_stats_text() { return stats_text; }

void Ard_histogram_reset_limits()
{
    x_min = y_min = kNone;
    x_max = y_max = -kNone;
}

int ReadGraFilestats(int *rows, int *columns, int skip, int xcol, int ycol, double undefined, const char *path,
                     const char *text)
{
    bool undefSet = false;
    const float undef = ard_undef_float(undefined, &undefSet);
    ard_clear_counters();
    File file;
    if (const int opened = open_columns(path, text, columns, &file); opened != 1)
        return opened;
    const int ncols = *columns;
    if (ncols < xcol)
        xcol = 1;
    if (ncols < ycol)
        ycol = ncols;
    const int x = (xcol < 1 || ncols == 1) ? -1 : xcol - 1;

    // The Y columns of a block, at most 512 file columns and 49 besides X.
    std::vector<int> map;
    bool dropped = false;
    if (ycol > 0) {
        map.push_back(ycol - 1);
    } else {
        for (int c = 0; c < ncols; ++c) {
            if (c == x)
                continue;
            if (c >= ARD_MAX_COLUMNS || static_cast<int>(map.size()) >= kStatsMaxFileColumns - 1) {
                dropped = true;
                break;
            }
            map.push_back(c);
        }
    }
    if (dropped)
        Plot_message("Statistics: only the first 50 columns are computed");
    const int K = static_cast<int>(map.size());
    // Without a row count every line is read: a table keeps no curve.
    const int limit = *rows > 0 ? *rows : INT_MAX;

    if (file && !Plot_jumphead(file.get(), skip))
        return ard_no_number_read(path, skip);
    ard_clear_counters();

    std::vector<StatColumn> table;
    std::vector<std::string> headings;
    // The columns as written, in double: nothing goes to a window, and the
    // sums and the integral keep the digits of the file (an X of
    // 833333.333333 stays that, where a float holds 833333.3125).
    std::vector<double> xs;
    std::vector<std::vector<double>> ys(static_cast<size_t>(K));
    bool xDefined = false, yDefined = false;
    TextInput in(file.get(), text);
    try {
        for (;;) {
            xs.clear();
            for (auto &y : ys)
                y.clear();
            int n = 0;
            const BlockEnd end = read_block(in, ncols, limit, false, true, &n,
                                            [&](int row, const float *v, unsigned char *marks, const double *e) {
                                                if (marked_last(v, marks, ncols, undefSet, undef))
                                                    return kOver;
                                                xs.push_back(x < 0 ? row + 1.0 : e[x]);
                                                xDefined = xDefined || x < 0 || !marks[x];
                                                for (int k = 0; k < K; ++k) {
                                                    ys[k].push_back(e[map[k]]);
                                                    yDefined = yDefined || !marks[map[k]];
                                                }
                                                return kKeep;
                                            });
            *rows = n;
            if (n > 0) {
                if (!xDefined || !yDefined)
                    return 0;
                std::vector<double> xc = xs;
                drop_undefined(&xc, n, undefSet, undef);
                const int T = static_cast<int>(table.size());
                table.push_back(Ard_column_stats(xc.data(), static_cast<int>(xc.size()), nullptr));
                headings.push_back(Ard_stats_file_heading(T + 1, static_cast<int>(xc.size())));
                for (int k = 0; k < K; ++k) {
                    std::vector<double> &y = ys[k];
                    drop_undefined(&y, n, undefSet, undef);
                    const int m = static_cast<int>(y.size());
                    // Each Y column is integrated over the X column, its first m values.
                    table.push_back(Ard_column_stats(y.data(), m, m <= static_cast<int>(xc.size()) ? xc.data() : xs.data()));
                    headings.push_back(Ard_stats_file_heading(T + 2 + k, m));
                }
            }
            const int T = static_cast<int>(table.size());
            if (end != BlockEnd::NewCurve || T + K + 1 > kStatsMaxFileColumns - 1)
                break;
        }
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 0;
    }
    if (table.empty())
        return kept_nothing(path, text, skip);
    stats_text = Ard_stats_table(table, headings);
    Ard_stats_show(stats_text);
    return 1;
}

int ReadGraFilefill(int *lines, int *columns, int skip, int ycolumn, double undefined, const char *path,
                    const char *text, float *minimum, float *maximum, float *classsize, int automatic,
                    int cumulative, int percent, int style)
{
    bool undefSet = false;
    const float undef = ard_undef_float(undefined, &undefSet);
    ard_clear_counters();
    if (!ADD_NEWPLOT)
        nccol = 0;
    File file;
    if (const int opened = open_columns(path, text, columns, &file); opened != 1)
        return opened;
    const int ncols = *columns;
    if (ncols < ycolumn)
        ycolumn = 1;
    std::vector<int> map;
    if (ycolumn >= 1) {
        map.push_back(ycolumn - 1);
    } else {
        for (int c = 0; c < ncols && c < ARD_MAX_COLUMNS; ++c)
            map.push_back(c);
        if (ncols > ARD_MAX_COLUMNS)
            Plot_message("Histogram: only the first 512 columns are read");
    }
    const int K = static_cast<int>(map.size());
    const int limit = *lines > 0 ? *lines : ARD_DEFAULT_ROW_LIMIT;
    const bool limitMessage = *lines <= 0;
    if (file && !Plot_jumphead(file.get(), skip))
        return ard_no_number_read(path, skip);
    ard_clear_counters();

    std::vector<std::vector<float>> ys(static_cast<size_t>(K));
    std::vector<float> centres, classes;
    TextInput in(file.get(), text);
    bool full = false, first_made = false;
    try {
        for (;;) {
            for (auto &y : ys)
                y.clear();
            bool defined = false;
            int n = 0;
            const BlockEnd end = read_block(in, ncols, limit, limitMessage, false, &n,
                                            [&](int row, const float *v, unsigned char *marks, const double *) {
                                                // Every READSTEP-th row after the first.
                                                if (!IncrementNbp(row - 1))
                                                    return kSkip;
                                                if (marked_last(v, marks, ncols, undefSet, undef))
                                                    return kOver;
                                                for (int k = 0; k < K; ++k) {
                                                    ys[k].push_back(v[map[k]]);
                                                    defined = defined || !marks[map[k]];
                                                }
                                                return kKeep;
                                            });
            *lines = n;
            if (n >= 1) {   // one value makes a histogram of one class
                if (!defined)
                    return 0;
                for (int k = 0; k < K && !full; ++k) {
                    std::vector<float> &y = ys[k];
                    drop_undefined(&y, n, undefSet, undef);
                    // The later columns and blocks start from the first
                    // histogram's classes (and may add classes to them); the
                    // caller receives the first one's.
                    float mn = *minimum, mx = *maximum, cs = *classsize;
                    const int made = computeHistogram(y.data(), static_cast<int>(y.size()), &centres, &classes,
                                                      &mn, &mx, &cs, automatic, cumulative, percent);
                    if (made < 0)
                        Plot_message(("Histogram: the values from " + Ard_fmt_g(mn) + " to " + Ard_fmt_g(mx) +
                                      " need more than 2048 classes of " + Ard_fmt_g(cs) +
                                      ": no histogram (give a larger class size)").c_str());
                    // A column with no value left gives no histogram.
                    if (made <= 0)
                        continue;
                    if (!first_made) {
                        *minimum = mn, *maximum = mx, *classsize = cs;
                        first_made = true;
                    }
                    automatic = 0;
                    full = !add_histogram_curve(centres, classes, mn, mx, percent, style);
                }
            }
            if (end != BlockEnd::NewCurve || full)
                break;
        }
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 0;
    }
    if (!NODISPLAY)
        xplot_redrawindow(windownum);
    return first_made ? 1 : kept_nothing(path, text, skip);
}

std::string Ard_histogram_line(const char *given, const HistogramFields &asked, const HistogramFields &used)
{
    auto n = [](int v) { return std::to_string(v); };
    const char *style = HISTOTYPE == 1 ? "Steps" : HISTOTYPE == 2 ? "Bars" : HISTOTYPE == 3 ? "BarsWithGap" : "";
    return std::string("Histogram File=\"") + (given ? given : "") + "\" Ncolumns=" + n(used.columns) +
           " Ycolumn=" + n(asked.ycolumn) + " Nlines=" + n(used.lines) + " LinesToSkip=" + n(asked.skip) +
           " Xmin=" + Ard_fmt_g(used.minimum) + " Xmax=" + Ard_fmt_g(used.maximum) +
           " ClassSize=" + Ard_fmt_g(used.classsize) + " Cumulative=" + (asked.cumulative ? "Yes" : "No") +
           " YperCent=" + (asked.percent ? "Yes" : "No") + " Style=" + style + " UndefValue=" + Ard_fmt_g(asked.undef) +
           "\n";
}

HistogramOutcome Plot_compute_fillhisto(const char *path, const char *given, HistogramFields &f)
{
    if (ends_with_slash(path) || is_directory(path))
        return HistogramOutcome::Directory;
    // The file is checked before the window is cleared, so a wrong name
    // keeps the plot.
    int size = 0;
    if (!GetFileSize(&size, path)) {
        Plot_message("No file");
        return HistogramOutcome::NoFile;
    }
    const int w = windownum;
    const bool newset = !ADD_NEWPLOT && !REPLACE_PLOT && !MERGE_PLOT;
    if (get_plotwin_no(w) && newset) {
        clear_all_all(w);
        xplot_init_winmcurve(w);
        for (int16_t &c : fit_curves[w])
            c = -1;
        Ard_histogram_reset_limits();
    }
    const HistogramFields asked = f;
    const int r = ReadGraFilefill(&f.lines, &f.columns, f.skip, f.ycolumn, f.undef, path, nullptr, &f.minimum,
                                  &f.maximum, &f.classsize, f.automatic, f.cumulative, f.percent, HISTOTYPE);
    if (r != 1) {
        if (r == 0)
            Plot_message("No file or Binary file");
        return HistogramOutcome::Failed;
    }
    if (newset)
        Ard_readstack_clear(w);
    if (!Ard_path_recordable(given)) {
        Plot_message("The file name holds a quote, a line end, a control code or a blank at an end: "
                     "the histogram is not recorded and a saved plot or command file will not repeat it");
    } else {
        Ard_readstack_add(w, Ard_histogram_line(given, asked, f).c_str());
    }
    return HistogramOutcome::Made;
}

int read_and_plotstats(const char *path, int *rows, int *columns, int skip, int xcol, int ycol, double undefined)
{
    if (ends_with_slash(path) || is_directory(path))
        return 0;
    int size = 0;
    if (!GetFileSize(&size, path)) {
        Plot_message("No file");
        return 0;
    }
    const int r = ReadGraFilestats(rows, columns, skip, xcol, ycol, undefined, path, nullptr);
    if (r != 1) {
        if (r == 0)
            Plot_message("No file or Binary file");
        return 0;
    }
    return 1;
}
