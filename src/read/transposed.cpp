// Transposed reading: each line of a text (or each record of a raw binary
// file) is one curve and the numbers along it are its points. An X line (or
// record) gives the X values, or X runs 0, 1, 2, ...; the curves are made
// as the column-text reader makes them.
#include "read/readers.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers_internal.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFloatMax = 3.4028234663852886e38;
constexpr double kFloatMin = 1.1754943508222875e-38;


// Fills out (npts floats, already -8421) from the numbers of one line: the
// k-th number goes to point k - skip; reading stops at the first item that
// is no number, at the end of the points, after ncols numbers or at the
// first overflowing number.
void fill_from_line(const char *line, int ncols, int skip, int npts, float *out)
{
    const char *p = line;
    const char *end = line + std::strlen(line);
    for (int k = 0; k < ncols; ++k) {
        double v;
        const ScanResult r = scan_number(p, end, v);
        if (!r.found()) return;
        p = r.end;
        if (!r.ok() || v > kFloatMax || v < -kFloatMax || (v != 0 && std::fabs(v) < kFloatMin)) return;
        int i = k - skip;
        if (i >= npts) return;
        if (i >= 0) out[i] = static_cast<float>(v);
    }
}

// The curves of a transposed read from the X values and the lines read
// (curve number -> points): the error bars from curves 0 and 1 when both
// were read, else one curve per line read. 0 when no line gave a curve, 2
// when memory ran out.
int make_curves(const std::vector<float> &x, std::vector<std::vector<float>> &curves, bool errorBars, int npts,
                int *NLines, int *PlotStep, bool undefSet, float undef, const char *path)
{
    // Curve numbers without a line stay empty.
    std::vector<float> *curve0 = nullptr, *curve1 = nullptr;
    int nCurves = 0;
    for (auto &c : curves)
        if (!c.empty()) ++nCurves;
    if (nCurves == 0) return 0;
    if (!curves.empty() && !curves[0].empty()) curve0 = &curves[0];
    if (curves.size() > 1 && !curves[1].empty()) curve1 = &curves[1];

    *NLines = npts;
    const int step = ard_auto_step(npts, *PlotStep, *PlotStep <= 0);
    *PlotStep = step;

    if (errorBars && (!curve0 || !curve1)) {
        BARS_FLAGX = 0;
        BARS_FLAGY = 0;
    }
    bool ok;
    if (BARS_FLAGX || BARS_FLAGY) {
        ok = ard_make_errorbar_curves(npts, x.data(), curve0->data(), curve1->data(), undefSet, undef);
    } else {
        std::vector<float *> ys;
        for (auto &c : curves)
            if (!c.empty()) ys.push_back(c.data());
        ok = ard_make_set_curves(npts, x.data(), ys.data(), static_cast<int>(ys.size()), undefSet, undef, step);
    }
    if (!ok) {
        ard_report_memory(path);
        return 2;
    }
    ard_finish_read(true);
    return 1;
}

}  // namespace

int ReadGraFileExchange(int *NLines, int *NColumns, int ColumnsToSkip, int XLine, int YLine, int *PlotStep,
                        double UndefValue, int ErrorLine, const char *path, const char *text)
{
    if (FILE_TYPE == 4)
        return ReadGraFileArdenoformat(NLines, NColumns, ColumnsToSkip, XLine, YLine, PlotStep, UndefValue,
                                       ErrorLine, path, text);
    if (FILE_TYPE == 5)
        return ReadGraFilebinformatExchange(NLines, NColumns, ColumnsToSkip, XLine, YLine, PlotStep, UndefValue,
                                            ErrorLine, path, text);
    bool undefSet = false;
    const float undef = ard_undef_float(UndefValue, &undefSet);
    ard_clear_counters();
    ard_reset_colours_unless_add();

    ard_count_columns(path, text, NColumns);
    const int ncols = *NColumns;
    if (ncols < 1 && !text) return ard_no_number_read(path);
    if (ncols < 2) return 0;

    File file;
    if (const int opened = ard_open_text(path, text, &file); opened != 1) return opened;
    ard_clear_counters();

    int npts = ncols - ColumnsToSkip;
    if (npts <= 0) return 0;
    // A line gives at most ncols numbers, so points beyond ncols - skip
    // could never get a value: a larger NLines asks for nothing more.
    if (*NLines > 0 && *NLines < npts) npts = *NLines;
    const bool errorBars = BARS_FLAGX || BARS_FLAGY;

    std::vector<std::vector<float>> curves;  // curve number -> points
    std::vector<float> x;
    try {
        x.assign(static_cast<size_t>(npts), ARD_MISSING);
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 2;
    }
    bool xFound = XLine <= 0;
    if (xFound)
        for (int k = 0; k < npts; ++k) x[static_cast<size_t>(k)] = static_cast<float>(k);
    bool yFound = false;
    bool errFound = !errorBars;

    auto curve = [&](size_t number) -> std::vector<float> * {
        if (curves.size() <= number) curves.resize(number + 1);
        curves[number].assign(static_cast<size_t>(npts), ARD_MISSING);
        return &curves[number];
    };

    TextInput in(file.get(), text);
    int lineNo = 0;
    try {
        while (!(YLine > 0 && xFound && yFound && errFound) && curves.size() < ARD_MAXCURVES && !in.ended) {
            int newCurve = 0, breakFlag = 0;
            in.next_line(&newCurve, &breakFlag);
            if (in.ended && in.line.length == 0 && !newCurve && !breakFlag) break;
            ++lineNo;
            if (breakFlag) continue;
            const char *line = newCurve ? "" : in.line.c_str();
            if (lineNo == XLine) {
                std::fill(x.begin(), x.end(), ARD_MISSING);
                fill_from_line(line, ncols, ColumnsToSkip, npts, x.data());
                xFound = true;
            } else if (YLine <= 0) {
                size_t number = errorBars ? 0 : curves.size();
                fill_from_line(line, ncols, ColumnsToSkip, npts, curve(number)->data());
            } else if (lineNo == YLine) {
                fill_from_line(line, ncols, ColumnsToSkip, npts, curve(0)->data());
                yFound = true;
            } else if (errorBars && lineNo == ErrorLine) {
                fill_from_line(line, ncols, ColumnsToSkip, npts, curve(1)->data());
                errFound = true;
            }
        }
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 2;
    }
    return make_curves(x, curves, errorBars, npts, NLines, PlotStep, undefSet, undef, path);
}

// ---- Raw binary records, transposed -------------------------------------


int ReadGraFilebinformatExchange(int *NLines, int *NColumns, int ColumnsToSkip, int XLine, int YLine,
                                 int *PlotStep, double UndefValue, int, const char *path, const char *)
{
    const int ncols = *NColumns;
    if (ncols < 1) {
        Plot_message("Fill number of columns editor!!");
        return 2;
    }
    const int esize = ard_element_size(FILEBINTYPE);
    if (esize == 0) {
        Plot_message("Choose the data type of the binary file!!");
        return 2;
    }
    const int64_t recsize = static_cast<int64_t>(ncols) * esize;
    const int step = *PlotStep < 1 ? 1 : *PlotStep;
    const int skip = ColumnsToSkip > 0 ? ColumnsToSkip : 0;
    int npts = ncols - skip;
    if (*NLines >= 1) npts = *NLines;
    // Points beyond a record's end have no value: the count stays inside it.
    if (npts > ncols - skip) npts = ncols - skip;
    if (npts < 1) return 0;
    bool undefSet = false;
    const float undef = ard_undef_float(UndefValue, &undefSet);

    int fd = Ard_open_data_fd(path);
    if (fd < 0) return 0;
    std::unique_ptr<int, void (*)(int *)> closer(&fd, [](int *f) { close(*f); });
    const int64_t size = FSTAT(fd);
    if (size < 0) return 0;
    ard_clear_counters();
    ard_reset_colours_unless_add();

    // Nothing beyond the file's size is allocated: without one whole record
    // there is nothing to convert.
    const int64_t records = size / recsize;
    std::vector<unsigned char> rec(records > 0 ? static_cast<size_t>(recsize) : 0);
    auto read_record = [&](int64_t index) {
        if (index >= records) return false;
        off_t at = static_cast<off_t>(index * recsize);
        size_t got = 0;
        while (got < rec.size()) {
            ssize_t r = pread(fd, rec.data() + got, rec.size() - got, at + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    };
    auto convert = [&](std::vector<float> &out) {
        for (int k = 0; k < npts; ++k)
            out[static_cast<size_t>(k)] =
                ard_binary_element(&rec[static_cast<size_t>((k + skip) * esize)], FILEBINTYPE, FILEBINSIGNE);
    };

    std::vector<float> x(records > 0 ? static_cast<size_t>(npts) : 0), y(x.size());
    if (XLine <= 0) {
        for (size_t k = 0; k < x.size(); ++k) x[k] = static_cast<float>(k);
    } else {
        if (!read_record(XLine - 1)) {
            Plot_message("Bad X line value!!");
            return 2;
        }
        convert(x);
    }

    int number = 0;
    for (int64_t r = (YLine >= 1 ? YLine - 1 : 0); number < ARD_MAXCURVES; ++r) {
        if (!read_record(r)) break;
        convert(y);
        if (!ard_store_curve(npts, x.data(), y.data(), undefSet, undef, step, number)) {
            ard_report_memory(path);
            return 2;
        }
        ++number;
        if (YLine >= 1) break;
    }
    ard_finish_read(false);
    return 1;
}
