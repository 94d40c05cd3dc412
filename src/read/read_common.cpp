// What the readers share: the row engine over the lexer, the curve makers
// of a curve set (polar conversion, undefined values, merge into the curves
// of the last read, error bars), the styles of new curves and the end of a
// read.
#include "read/readers_internal.h"

#include "analysis/tri_nuag.h"
#include "annotate/curve_settings.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/compress.h"
#include "read/readers.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

int FILE_TYPE = -1;
int codeplotmode = 0;
int ROTETA = 0;
int EXCHANGECL = 0;
int SET_FIXED = 0;
int AXIS_FIXED = 0;
int FILEBINTYPE = 0;
int FILEBINSIGNE = 0;

namespace {

constexpr double kFloatMax = 3.4028234663852886e38;
constexpr double kFloatMin = 1.1754943508222875e-38;
constexpr double kPi = 3.141592653589793;
constexpr double PI180 = kPi / 180.0;

}  // namespace

// ---- Row engine ---------------------------------------------------------

void TextInput::next_line(int *newCurve, int *breakFlag)
{
    int status = 1, atEnd = 0;
    ard_filterline(f, line, &status, &firstLine, newCurve, breakFlag, &atEnd, &pos, text);
    if (atEnd) ended = true;
}

void TextInput::use_line()
{
    p = line.c_str();
    end = p + line.length;
}

int ard_count_text_columns(const char *text)
{
    LexLine line;
    int pos = 0, status = 1, first = 0, nc = 0, br = 0, atEnd = 0;
    try {
        Plot_filterline(nullptr, line, &status, &first, &nc, &br, &atEnd, &pos, text);
    } catch (const std::bad_alloc &) {
        ard_report_memory(nullptr);
        return 0;   // a line longer than memory holds: no count
    }
    if (line.length < 2) return 0;
    int fields = 0;
    for (const char *p = line.c_str(); *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        ++fields;
        while (*p && *p != ' ') ++p;
    }
    return fields;
}

int ard_open_text(const char *path, const char *text, File *file, std::unique_ptr<char[]> *block)
{
    if (text) return 1;
    file->reset(Ard_open_data(path));
    if (*file) {
        // The C library takes a buffer size only with a buffer of the
        // caller's, and only before the first read.
        constexpr long long kLargeFile = 4 << 20;
        constexpr size_t kLargeBlock = 1 << 16;
        if (block && Ard_data_bytes(file->get()) > kLargeFile) {
            block->reset(new (std::nothrow) char[kLargeBlock]);
            if (*block) std::setvbuf(file->get(), block->get(), _IOFBF, kLargeBlock);
        }
        const TextStart start = Ard_skip_byte_order_mark(file->get());
        if (start == TextStart::Text) return 1;
        file->reset();
        Plot_message(Ard_wide_text_refusal(Ard_data_name(path), start).c_str());
        return 2;
    }
    if (errno == EINVAL)
        Ard_not_regular_file(path);
    else
        Plot_message(Ard_cannot_open_text(Ard_data_name(path), errno).c_str());
    return 0;
}

bool ard_wide_text_said(const char *path)
{
    File f(Ard_open_data(path));
    if (!f) return false;
    const TextStart start = Ard_skip_byte_order_mark(f.get());
    if (start == TextStart::Text) return false;
    Plot_message(Ard_wide_text_refusal(Ard_data_name(path), start).c_str());
    return true;
}

void ard_count_columns(const char *path, const char *text, int *columns)
{
    if (text) {
        *columns += ard_count_text_columns(text);
    } else {
        int skip = 0;
        filecolumnnb(path, columns, &skip);
    }
}

namespace {

// Adds the digits at p (before end) to w and counts them; returns their
// end. Eight bytes are looked at together where eight are left.
inline const char *digit_run(const char *p, const char *end, std::uint64_t &w, int &count)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static constexpr std::uint64_t kScale[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    while (end - p >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        // A byte is a digit when neither it - '0' nor it + 0x46 reaches
        // 0x80. Borrows and carries only run towards later bytes, so the
        // first byte that is no digit is found right.
        const std::uint64_t digits = chunk - 0x3030303030303030u;
        const std::uint64_t other = (digits | (chunk + 0x4646464646464646u)) & 0x8080808080808080u;
        const int n = other ? __builtin_ctzll(other) / 8 : 8;
        if (n > 0) {
            // The n digits moved to the top, zeros before them, then
            // joined in pairs, fours and eights.
            std::uint64_t v = digits << (8 * (8 - n));
            v = v * 10 + (v >> 8);
            v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
                 (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
                32;
            w = w * kScale[n] + static_cast<std::uint32_t>(v);
            count += n;
            p += n;
        }
        if (n < 8) return p;
    }
#endif
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p, ++count)
        w = w * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

// Reads a number of the common decimal form "[-]digits[.digits]" with at
// most 18 digits and no exponent: the digits make an integer below 2^53,
// held exactly in a double, and one division by an exact power of ten
// rounds the quotient once, which gives the double from_chars gives.
// Returns the end of the number, or null for any other form.
inline const char *read_decimal(const char *p, const char *end, double &out)
{
    static constexpr double kPow10[19] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                          1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t w = 0;
    int digits = 0, fraction = 0;
    p = digit_run(p, end, w, digits);
    if (p < end && *p == '.') {
        p = digit_run(p + 1, end, w, fraction);
        digits += fraction;
    }
    if (digits == 0 || digits > 18 || w > (std::uint64_t(1) << 53)) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) return nullptr;
    double v = static_cast<double>(w);
    if (fraction > 0) v /= kPow10[fraction];
    out = negative ? -v : v;
    return p;
}

// Reads a row of ncols numbers that fills the line [p, end) exactly, each
// in the common form (read straight by from_chars) and within the float
// range; false for any other line, which then goes the long way. exact,
// when given, receives the values in double.
bool read_whole_row(const char *p, const char *end, int ncols, float *values, double *exact)
{
    for (int c = 0; c < ncols; ++c) {
        while (p < end && *p == ' ') ++p;
        if (p == end || !((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')) return false;
        double v;
        const char *next = read_decimal(p, end, v);
        if (!next) {
            const auto fc = std::from_chars(p, end, v, std::chars_format::general);
            if (fc.ec != std::errc()) return false;
            next = fc.ptr;
        }
        const double a = std::fabs(v);
        if (a > kFloatMax || (a < kFloatMin && v != 0)) return false;
        values[c] = static_cast<float>(v);
        if (exact) exact[c] = v;
        p = next;
    }
    while (p < end && *p == ' ') ++p;
    return p == end;
}

// The plain rows of a stream: lines of up to kPlainColumns numbers of the
// common form read by read_decimal, separated by blanks and ended by LF or
// CR LF. Such a line is one the lexer returns unchanged and read_whole_row
// reads whole, with the values read_decimal gives, so these rows are the
// ones ard_next_row would return, without the work around each row.
constexpr int kPlainColumns = 16;

// Reads the plain line at p (the buffer ends at e) into values: the end of
// its text (before the CR of a CR LF) and its length, or null for a line of
// any other kind or one that does not end within the buffer.
const char *read_plain_line(const char *p, const char *e, int ncols, float *values, int *length)
{
    const char *q = p;
    for (int c = 0; c < ncols; ++c) {
        while (q < e && *q == ' ') ++q;
        double v;
        const char *next = q < e && ((*q >= '0' && *q <= '9') || *q == '-' || *q == '.') ? read_decimal(q, e, v)
                                                                                            : nullptr;
        if (!next || next == e || !(*next == ' ' || *next == '\n' || *next == '\r')) return nullptr;
        // Within the float range: at most 2^53, and at least 10^-18 unless 0.
        values[c] = static_cast<float>(v);
        q = next;
    }
    while (q < e && *q == ' ') ++q;
    if (q == e) return nullptr;
    if (*q == '\r') {
        if (e - q < 2 || q[1] != '\n') return nullptr;
    } else if (*q != '\n') {
        return nullptr;
    }
    const long n = q - p;
    *length = static_cast<int>(n);
    return q;
}

// Takes the rows that follow in the stream as long as they are plain and
// fit the sink's arrays, with the bookkeeping of ard_read_set for each
// (the attempt, the row index, BUFL, blank lines in SKIP). Stops before any
// other row, which ard_read_set then reads as usual.
void take_plain_rows(TextInput &in, int ncols, int limit, int *attempts, int *row, RowSink &sink)
{
    RowSink::Plain plain;
    const char *p, *e;
    if (!sink.plain(plain) || !ard_stream_window(in.f, &p, &e)) return;
    float values[kPlainColumns];
    int r = *row, tried = *attempts, skipped = 0, longest = BUFL;
    const char *taken = p;
    for (;;) {
        taken = p;
        if (tried >= limit || r + 1 >= plain.room) break;
        // Empty lines (the LF of a CR LF among them) count in SKIP, as the
        // lexer's clean-line reading counts them.
        while (p < e && (*p == '\n' || *p == '\r')) {
            ++skipped;
            ++p;
        }
        taken = p;
        int n;
        const char *end = read_plain_line(p, e, ncols, values, &n);
        if (!end) break;
        ++r;
        ++tried;
        if (n > longest) longest = n;
        plain.x[r] = plain.xcol < 0 ? static_cast<float>(r + 1) : values[plain.xcol];
        plain.y[r] = values[plain.ycol];
        p = end + 1;
        in.p = in.end = end;
    }
    ard_stream_advance(in.f, taken);
    SKIP += skipped;
    BUFL = longest;
    *row = r;
    *attempts = tried;
}

}  // namespace

RowEvent ard_next_row(TextInput &in, int ncols, RowValues &row)
{
    // Most rows are a whole line of the stream that the lexer would return
    // unchanged: such a line is read where it lies, in one go.
    if (in.f && !in.firstLine && !in.ended && row.values.size() >= static_cast<size_t>(ncols)) {
        const char *q = in.p;
        while (q < in.end && *q == ' ') ++q;
        if (q == in.end) {
            const char *start;
            const int n = ard_clean_line(in.f, &start);
            if (n > 0) {
                in.p = start;
                in.end = start + n;
                if (row.keep_exact && row.exact.size() < row.values.size()) row.exact.resize(row.values.size());
                if (read_whole_row(start, in.end, ncols, row.values.data(),
                                   row.keep_exact ? row.exact.data() : nullptr)) {
                    unsigned char *marks = row.marks.data();
                    for (int c = 0; c < ncols; ++c) marks[c] = 0;
                    in.p = in.end;
                    return RowEvent::Row;
                }
            }
        }
    }
    bool overflow = false;
    int c = 0;
    if (row.keep_exact && row.exact.size() < row.values.size()) row.exact.resize(row.values.size());
    float *values = row.values.data();
    unsigned char *marks = row.marks.data();
    double *exact = row.keep_exact ? row.exact.data() : nullptr;
    while (c < ncols) {
        // Blanks, then a number in the common form read straight by
        // from_chars; anything else (a "+", junk, a number out of range) goes
        // through the number scanner, which reads the same from the blanks on.
        const char *q = in.p;
        while (q < in.end && *q == ' ') ++q;
        double v;
        ScanResult r{in.p, ScanStatus::NoNumber};
        bool direct = false;
        if (q < in.end && ((*q >= '0' && *q <= '9') || *q == '-' || *q == '.')) {
            const auto fc = std::from_chars(q, in.end, v, std::chars_format::general);
            if (fc.ec == std::errc()) {
                r = {fc.ptr, ScanStatus::Ok};
                direct = true;
            }
        }
        if (!direct && q < in.end) r = scan_number(in.p, in.end, v);
        if (r.found()) {
            in.p = r.end;
            if (static_cast<size_t>(c) == row.values.size()) {
                // The row holds more numbers than met so far: room grows
                // with the numbers read, never with the count asked for.
                const size_t more = std::min(static_cast<size_t>(ncols), 2 * row.values.size() + 64);
                row.values.resize(more);
                row.marks.resize(more);
                values = row.values.data();
                marks = row.marks.data();
                if (row.keep_exact) {
                    row.exact.resize(more);
                    exact = row.exact.data();
                }
            }
            // Beyond the float range either way, also beyond the double range.
            if (!r.ok() || v > kFloatMax || v < -kFloatMax || (v != 0 && std::fabs(v) < kFloatMin)) {
                overflow = true;
                values[c] = FLT_MAX;
            } else {
                values[c] = static_cast<float>(v);
            }
            if (exact) exact[c] = values[c] == FLT_MAX ? FLT_MAX : v;
            marks[c] = overflow ? 1 : 0;
            ++c;
            continue;
        }
        // The line has no further number: the next line goes on.
        if (in.ended) return RowEvent::End;
        // A line the lexer would return unchanged is read where it lies.
        if (in.f && !in.firstLine) {
            const char *start;
            const int n = ard_clean_line(in.f, &start);
            if (n > 0) {
                in.p = start;
                in.end = start + n;
                continue;
            }
        }
        int newCurve = 0, breakFlag = 0;
        in.next_line(&newCurve, &breakFlag);
        if (newCurve || breakFlag) {
            in.p = in.end = in.line.c_str();
            return newCurve ? RowEvent::NewCurve : RowEvent::Break;
        }
        in.use_line();
    }
    return RowEvent::Row;
}

namespace {

// Sets the row index back after a row that is not kept, so that the next
// attempt writes the same place and the sampling rule does not count it.
void unread_row(int *row, bool advanced, bool sample)
{
    if (advanced) {
        --*row;
        if (sample && READSTEP > 0 && *row >= 0) ReadSTepCt = READSTEP - 1;
    } else if (ReadSTepCt > 0) {
        --ReadSTepCt;
    }
}

}  // namespace

void ard_say_row_limit(bool standardInput)
{
    Plot_message(standardInput ? "Maximum lines (2 millions) reached: the rest of the standard input is not read"
                               : "Maximum lines (2 millions) reached: the rest is not read (NLines=N, or N as the "
                                 "Number of lines of the read panel, reads N lines)");
}

SetEnd ard_read_set(TextInput &in, int ncols, int limit, bool limitMessage, bool sample, int *attempts,
                    int *count, RowSink &sink, bool standardInput)
{
    RowValues values;
    int row = -1;
    SetEnd end;
    // Plain rows are taken in a run where every attempt is a row that goes
    // to the sink as read (no row sampling, no column filter).
    const bool filtered = SET_COLUMN_FILTER && CFILTER.count > 0 && CFILTER.column;
    const bool plainRuns = in.f && ncols <= kPlainColumns && !filtered;
    for (;;) {
        if (plainRuns && !in.firstLine && !in.ended && values.values.size() >= static_cast<size_t>(ncols) &&
            !(sample && READSTEP > 0 && !(READSTEP == 1 && ReadSTepCt == 0))) {
            const char *q = in.p;
            while (q < in.end && *q == ' ') ++q;
            if (q == in.end) {
                if (sample) ReadSTepCt = 0;
                take_plain_rows(in, ncols, limit, attempts, &row, sink);
            }
        }
        // Without a read step every attempt is a row (IncrementNbp's rule).
        // A step of 1 from a count of 0 leaves the count at 0.
        bool advanced = true;
        if (sample && READSTEP > 0 && !(READSTEP == 1 && ReadSTepCt == 0))
            advanced = IncrementNbp(row) != 0;
        else if (sample)
            ReadSTepCt = 0;
        if (advanced) ++row;
        if (*attempts >= limit) {
            if (limitMessage) ard_say_row_limit(standardInput);
            end = SetEnd::Limit;
            break;
        }
        ++*attempts;
        if (!sink.hold(row)) {
            end = SetEnd::Memory;
            break;
        }
        RowEvent ev;
        try {
            ev = ard_next_row(in, ncols, values);
        } catch (const std::bad_alloc &) {
            end = SetEnd::Memory;
            break;
        }
        if (ev == RowEvent::End) {
            end = SetEnd::Input;
            break;
        }
        if (ev == RowEvent::NewCurve) {
            if (row <= 0 && !in.ended) {
                row = -1;  // no complete row yet: the keyword is ignored
                continue;
            }
            end = in.ended ? SetEnd::Input : SetEnd::NewCurve;
            break;
        }
        if (ev == RowEvent::Break) {
            if (row == 0) {
                row = -1;
                continue;
            }
            sink.pen_up(row);
            // The pen-up row keeps its place: the next attempt starts a new one.
            if (sample && READSTEP > 0) ReadSTepCt = READSTEP - 1;
            continue;
        }
        if (!CDFR_FILTER(ncols, values.values.data())) {
            unread_row(&row, advanced, sample);
            continue;
        }
        if (!sink.store(row, values.values.data(), values.marks.data())) {
            unread_row(&row, advanced, sample);
            ++OVER;
        }
    }
    *count = row > 0 ? row : 0;
    return end;
}

// ---- Counters and steps -------------------------------------------------

void ard_clear_counters()
{
    SKIP = STAR = BUFL = CARA = OVER = 0;
    FIRST_LINE[0] = 0;
}

void ard_reset_colours_unless_add()
{
    if (!ADD_NEWPLOT) {
        nccol = 0;
        nccsty = 0;
    }
}

int ard_auto_step(int count, int plotStep, bool message)
{
    if (plotStep > 0) return plotStep;
    if (count <= 3000) return 1;
    int step = static_cast<int>(std::lround(count / 3000.0));
    if (step < 1) step = 1;
    if (message) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "%d pts: The plot step is set to %d", count, step);
        Plot_message(msg);
    }
    return step;
}

float ard_undef_float(double value, bool *isSet)
{
    float f;
    if (std::isnan(value))
        f = std::nanf("");
    else if (value >= kFloatMax)
        f = FLT_MAX;
    else if (value <= -kFloatMax)
        f = -FLT_MAX;
    else
        f = static_cast<float>(value);
    *isSet = f != FLT_MAX;
    return f;
}

namespace {
// Set when a read stopped on a full window: that was reported already.
bool g_window_full = false;
}  // namespace

int ard_new_slot()
{
    const int slot = find_plot_stack();
    if (slot < 0) {
        Plot_message("No more plot stack space");
        g_window_full = true;
    }
    return slot;
}

void ard_report_memory(const char *path)
{
    if (g_window_full) {
        g_window_full = false;
        return;
    }
    std::string msg = "Not enough memory to read " + (path ? Ard_visible(Ard_data_name(path)) : std::string("the data"));
    Plot_message(msg.c_str());
}

namespace {

// The lexer's counters and first line as a read left them, put back when a
// look at the file after the read is done.
struct ReadCounters {
    int skip = SKIP, star = STAR, bufl = BUFL, cara = CARA, over = OVER;
    char first[sizeof FIRST_LINE];
    ReadCounters() { std::memcpy(first, FIRST_LINE, sizeof first); }
    ~ReadCounters()
    {
        SKIP = skip, STAR = star, BUFL = bufl, CARA = cara, OVER = over;
        std::memcpy(FIRST_LINE, first, sizeof first);
    }
    ReadCounters(const ReadCounters &) = delete;
    ReadCounters &operator=(const ReadCounters &) = delete;
};

// Whether a number follows the first skip lines of the file (true too
// when that cannot be known).
bool number_after(const char *path, int skip)
{
    File f;
    if (ard_open_text(path, nullptr, &f) != 1) return true;
    if (!Plot_jumphead(f.get(), skip)) return false;
    TextInput in(f.get(), nullptr);
    RowValues row;
    try {
        for (;;) {
            const RowEvent ev = ard_next_row(in, 1, row);
            if (ev == RowEvent::Row) return true;
            if (ev == RowEvent::End) return false;
        }
    } catch (const std::bad_alloc &) {
        return true;
    }
}

}  // namespace

int ard_no_number_read(const char *path, int skip)
{
    if (!path) return 0;
    File f(Ard_open_data(path));
    if (!f) return 0;
    f.reset();
    if (ard_wide_text_said(path)) return 2;
    const ReadCounters kept;
    int columns = 0, head = 0;
    filecolumnnb(path, &columns, &head);
    const std::string name = Ard_visible(Ard_data_name(path));
    if (columns <= 0) {
        Plot_message(("No number found in " + name + ": nothing read").c_str());
        return 2;
    }
    if (skip <= 0 || number_after(path, skip)) return 0;
    Plot_message(("LinesToSkip=" + std::to_string(skip) + " leaves no number to read in " + name + ": nothing read")
                     .c_str());
    return 2;
}

bool ard_bar_columns_within(const char *path, int ncols)
{
    if (ncols >= 3) return true;
    const std::string msg = "ERROR: error bars need 3 columns (X, Y and the error); " +
                            (path && *path ? Ard_visible(Ard_data_name(path)) : std::string("the data")) + " has " +
                            std::to_string(ncols) + ": nothing is read";
    Plot_message(msg.c_str());
    return false;
}

bool ard_columns_within(const char *path, int ncols, int xcolumn, int ycolumn, int errcolumn)
{
    const struct {
        const char *name;
        int column;
    } asked[] = {{"XColumn", xcolumn}, {"YColumn", ycolumn}, {"ErrorColumn", errcolumn}};
    for (const auto &a : asked) {
        if (a.column <= ncols)
            continue;
        const std::string msg = std::string("ERROR: ") + a.name + "=" + std::to_string(a.column) + " is beyond the " +
                                std::to_string(ncols) + (ncols == 1 ? " column of " : " columns of ") +
                                (path && *path ? Ard_data_name(path) : "the data") + ": nothing is read";
        Plot_message(msg.c_str());
        return false;
    }
    return true;
}

// ---- Styles -------------------------------------------------------------

namespace {

void next_colour()
{
    if (ard_next_col(&nccol)) ard_next_linestyle(&nccsty);
}

}  // namespace

void ard_style_new_curve(int slot, int step, CurveStyleKind kind)
{
    const int w = windownum;
    if (SET_FIXED) {
        setup_userfixsetting(slot);
        return;
    }
    if (!REPLACE_PLOT) xplot_color(w, slot, nccol);
    if (LINES_SCATT) {
        if (!REPLACE_PLOT) {
            xplot_line(w, slot, 0, 0, 0);
            xplot_step(w, slot, step);
            xplot_marker(w, slot, 1, SETTING_PREF.default_marker, SETTING_PREF.marker_size);
        }
    } else if (HIST_FLAG && kind != CurveStyleKind::Binary) {
        xplot_line(w, slot, 1, 0, 1);
        xplot_step(w, slot, 1);
        xplot_barhist(w, slot, 1);
    } else {
        xplot_barflag(w, slot, 0);
        xplot_barhist(w, slot, 0);
        // Standard input always draws a line, of width 1.
        if (kind == CurveStyleKind::Stdin) xplot_line(w, slot, 1, 0, 1);
        xplot_step(w, slot, step);
        if (!REPLACE_PLOT) {
            xplot_line(w, slot, 1, nccsty, kind == CurveStyleKind::Stdin ? 1 : SETTING_PREF.line_width);
            xplot_marker(w, slot, 0, 0, 0);
        }
    }
    next_colour();
}

bool ard_store_curve(int n, const float *x, const float *y, bool undefSet, float undef, int step, int lastRead)
{
    std::vector<float> px, py;
    try {
        px.reserve(static_cast<size_t>(n));
        py.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (undefSet && (x[i] == undef || y[i] == undef)) continue;
        px.push_back(x[i]);
        py.push_back(y[i]);
    }
    if (px.empty()) return true;
    int slot = ard_new_slot();
    if (slot < 0) return false;
    fill_data(windownum, px.data(), py.data(), static_cast<int>(px.size()), slot, CURVE_DATA);
    if (lastRead >= 0 && lastRead < ARD_MAXCURVES) LAST_READ[lastRead] = slot;
    ard_style_new_curve(slot, step, CurveStyleKind::Binary);
    return true;
}

// ---- Polar data ---------------------------------------------------------

void ard_polar_point(float r, float a, bool degrees, float *x, float *y)
{
    if (r == ARD_MISSING && a == ARD_MISSING) {
        *x = *y = ARD_MISSING;
        return;
    }
    double angle = degrees ? a * PI180 : a;
    *x = Ard_to_float(r * std::cos(angle));
    *y = Ard_to_float(r * std::sin(angle));
}

bool ard_angles_in_degrees(int n, const float *x, const float *const *ys, int nY, bool undefSet, float undef)
{
    for (int j = 0; j < nY; ++j) {
        const float *a = ys[j];
        for (int i = 0; i < n; ++i) {
            if (x[i] == ARD_MISSING && a[i] == ARD_MISSING) continue;
            if (undefSet && a[i] == undef) continue;
            if (std::fabs(a[i]) > kPi) return true;
        }
    }
    return false;
}

// ---- Curves of a set ----------------------------------------------------

namespace {

// Appends the kept points of (x, y) to out, converted when polar.
void collect_points(int n, const float *x, const float *y, bool undefSet, float undef, bool polar, bool degrees,
                    float *ox, float *oy, int *count)
{
    int k = *count;
    for (int i = 0; i < n; ++i) {
        if (undefSet && (x[i] == undef || y[i] == undef)) continue;
        if (polar) {
            ard_polar_point(x[i], y[i], degrees, &ox[k], &oy[k]);
        } else {
            ox[k] = x[i];
            oy[k] = y[i];
        }
        ++k;
    }
    *count = k;
}

bool merge_into(int target, int n, const float *x, const float *y, bool undefSet, float undef, bool polar,
                bool degrees)
{
    if (target < 0 || target >= ARD_MAXCURVES) return true;
    CurveData &cd = GRWIN->curves[target];
    int old = cd.held > 0 && cd.X && cd.Y ? cd.held : 0;
    long long total = static_cast<long long>(old) + n;
    if (total > 0x7fffffff) return false;
    size_t bytes = static_cast<size_t>(total > 0 ? total : 1) * sizeof(float);
    float *mx = static_cast<float *>(std::malloc(bytes));
    float *my = static_cast<float *>(std::malloc(bytes));
    int *order = static_cast<int *>(std::malloc(static_cast<size_t>(total > 0 ? total : 1) * sizeof(int)));
    float *sx = static_cast<float *>(std::malloc(bytes));
    float *sy = static_cast<float *>(std::malloc(bytes));
    if (!mx || !my || !order || !sx || !sy) {
        std::free(mx);
        std::free(my);
        std::free(order);
        std::free(sx);
        std::free(sy);
        return false;
    }
    if (old > 0) {
        std::memcpy(mx, cd.X, static_cast<size_t>(old) * sizeof(float));
        std::memcpy(my, cd.Y, static_cast<size_t>(old) * sizeof(float));
    }
    int count = old;
    collect_points(n, x, y, undefSet, undef, polar, degrees, mx, my, &count);
    tri_nuag(mx, order, count);
    for (int i = 0; i < count; ++i) {
        sx[i] = mx[order[i]];
        sy[i] = my[order[i]];
    }
    std::free(mx);
    std::free(my);
    std::free(order);
    replace_points(windownum, sx, sy, count, target);
    return true;
}

}  // namespace

bool ard_make_set_curves(int n, const float *x, float *const *ys, int nY, bool undefSet, float undef, int step)
{
    const bool polar = ROTETA != 0;
    const bool degrees = polar && ard_angles_in_degrees(n, x, ys, nY, undefSet, undef);
    const bool direct = !polar && !undefSet;  // the rows go to the curve as they are
    float *px = nullptr, *py = nullptr;
    if (!direct && !MERGE_PLOT) {
        px = static_cast<float *>(std::malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(float)));
        py = static_cast<float *>(std::malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(float)));
        if (!px || !py) {
            std::free(px);
            std::free(py);
            return false;
        }
    }
    bool ok = true;
    for (int j = 0; j < nY && ok; ++j) {
        if (MERGE_PLOT) {
            ok = merge_into(LAST_READ[j], n, x, ys[j], undefSet, undef, polar, degrees);
            continue;
        }
        int slot = ard_new_slot();
        if (slot < 0) {
            ok = false;
            break;
        }
        if (direct) {
            fill_data(windownum, x, ys[j], n, slot, CURVE_DATA);
        } else {
            int count = 0;
            collect_points(n, x, ys[j], undefSet, undef, polar, degrees, px, py, &count);
            if (count == 0) {
                // Every point undefined: no curve, but the colours move on.
                LAST_READ[j] = -1;
                if (!SET_FIXED) next_colour();
                continue;
            }
            fill_data(windownum, px, py, count, slot, CURVE_DATA);
        }
        LAST_READ[j] = slot;
        ard_style_new_curve(slot, step, CurveStyleKind::Text);
    }
    std::free(px);
    std::free(py);
    return ok;
}

// Stores n points in the slot, taking the malloc'd arrays over instead of
// copying them (they are trimmed to n).
static void adopt_curve(int slot, float *x, float *y, int n)
{
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    if (float *t = static_cast<float *>(std::realloc(x, bytes))) x = t;
    if (float *t = static_cast<float *>(std::realloc(y, bytes))) y = t;
    adopt_data(windownum, x, y, n, slot, CURVE_DATA);
}

bool ard_can_take_rows() { return !ROTETA && !MERGE_PLOT; }

bool ard_take_set_curves(int n, float **x, float **ys, int nY, int step)
{
    for (int j = 0; j < nY; ++j) {
        float *cx = *x;
        if (j + 1 < nY) {
            cx = static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
            if (!cx) return false;
            std::memcpy(cx, *x, static_cast<size_t>(n) * sizeof(float));
        }
        int slot = ard_new_slot();
        if (slot < 0) {
            if (cx != *x) std::free(cx);
            return false;
        }
        adopt_curve(slot, cx, ys[j], n);
        ys[j] = nullptr;
        if (j + 1 == nY) *x = nullptr;
        LAST_READ[j] = slot;
        ard_style_new_curve(slot, step, CurveStyleKind::Text);
    }
    return true;
}

bool ard_make_errorbar_curves(int n, const float *x, const float *y, const float *err, bool undefSet, float undef)
{
    const int w = windownum;
    size_t cap = static_cast<size_t>(n > 0 ? n : 1);
    std::vector<float> kx, ky, ke;
    std::vector<float> bx, by;
    try {
        kx.reserve(cap);
        ky.reserve(cap);
        ke.reserve(cap);
        bx.reserve(2 * cap);
        by.reserve(2 * cap);
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (undefSet && (x[i] == undef || y[i] == undef || err[i] == undef)) continue;
        kx.push_back(x[i]);
        ky.push_back(y[i]);
        ke.push_back(err[i]);
    }
    const int m = static_cast<int>(kx.size());

    // X is monotonic when it never decreases or never increases (breaks aside).
    int direction = 0;
    bool monotonic = true;
    float prev = 0;
    bool havePrev = false;
    for (int i = 0; i < m && monotonic; ++i) {
        if (kx[i] == ARD_MISSING) continue;
        if (havePrev && kx[i] != prev) {
            int d = kx[i] > prev ? 1 : -1;
            if (direction == 0)
                direction = d;
            else if (d != direction)
                monotonic = false;
        }
        prev = kx[i];
        havePrev = true;
    }

    for (int i = 0; i < m; ++i) {
        if (kx[i] == ARD_MISSING) {
            bx.insert(bx.end(), {ARD_MISSING, ARD_MISSING});
            by.insert(by.end(), {ARD_MISSING, ARD_MISSING});
        } else if (BARS_FLAGX) {
            bx.insert(bx.end(), {kx[i] - ke[i], kx[i] + ke[i]});
            by.insert(by.end(), {ky[i], ky[i]});
        } else {
            bx.insert(bx.end(), {kx[i], kx[i]});
            by.insert(by.end(), {ky[i] - ke[i], ky[i] + ke[i]});
        }
    }

    int bars = ard_new_slot();
    if (bars < 0) return false;
    fill_data(w, bx.data(), by.data(), 2 * m, bars, CURVE_DATA);
    if (SET_FIXED) {
        setup_userfixsetting(bars);
    } else {
        xplot_line(w, bars, 1, 1, 1);
        xplot_step(w, bars, 1);
        xplot_barflag(w, bars, 1);
        if (!REPLACE_PLOT) {
            xplot_color(w, bars, nccol);
            ard_next_col(&nccol);
            xplot_marker(w, bars, 1, 4, 4);
            xplot_linestyle(w, bars, 0);
        }
    }

    int data = ard_new_slot();
    if (data < 0) return false;
    fill_data(w, kx.data(), ky.data(), m, data, CURVE_DATA);
    if (SET_FIXED) {
        setup_userfixsetting(data);
    } else {
        if (monotonic) {
            xplot_line(w, data, 1, 0, 1);
            xplot_marker(w, data, 0, 0, 0);
        } else {
            xplot_line(w, data, 0, 0, 0);
            xplot_marker(w, data, 1, SETTING_PREF.default_marker, SETTING_PREF.marker_size);
        }
        if (!REPLACE_PLOT) xplot_color(w, data, nccol);
        if (!MERGE_PLOT) ard_next_col(&nccol);
    }
    return true;
}

// ---- End of a read ------------------------------------------------------

void ard_finish_read(bool widenInAddMode)
{
    if (AXIS_FIXED) {
        xplot_redrawindow(windownum);
    } else if (!REPLACE_PLOT) {
        if (widenInAddMode && ADD_NEWPLOT)
            Plot_defaults_with_test(nullptr);
        else
            Plot_defaults(nullptr);
    } else if (!NODISPLAY) {
        xplot_redrawindow(windownum);
    }
}
