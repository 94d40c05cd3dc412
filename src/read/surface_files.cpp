// The surface grid files: text grids, X Y Z rows, raw binary grids and TIFF
// or GIF images, read into the current surface set.
//
// Every size that comes from the user or the file is checked in 64 bits
// against what the file holds before anything is allocated; text grids grow
// with the numbers actually read.
#include "read/surface_files.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/shared_block.h"
#include "base/sysutil.h"
#include "image/gif_file.h"
#include "image/image_notes.h"
#include "image/tiff_file.h"
#include "model/surface_sets.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers_internal.h"
#include "read/zequation.h"
#include "read/zformula.h"
#include "surface/finite.h"
#include "surface/grids.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Reads surface files into the set named by setpointer, along two paths. Text grids and X Y Z rows
// become lists of points scaled to 0..1, which are then triangulated; binary grids and pictures
// become one array of floats passed to read_cont_from_net. The set's Gfx entry must hold the
// undefined value before a read, and for text the mode too, since both are consulted here. The
// size finders open the file themselves and run before the read. Failure shows as a count or
// result of 0, and releasing the set is left to the caller.
constexpr double kFloatMax = 3.4028234663852886e38;
constexpr double kFloatMin = 1.1754943508222875e-38;

// The first test is negated so that a NaN, which fails any comparison, counts as beyond too. A
// nonzero size below the smallest normal float also counts: 1e39 and 1e-40 are both beyond, 0 is
// not.
bool beyond_float(double v)
{
    const double m = std::fabs(v);
    return !(m <= kFloatMax) || (m != 0 && m < kFloatMin);
}

// The format never reaches printf: the first %s is replaced by hand, so a percent sign in a file
// name stays plain text. A null path gives an empty name.
void report(const char *format, const char *path)
{
    std::string s(format);
    const size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, Ard_visible(path ? Ard_data_name(path) : ""));
    Plot_message(s.c_str());
}

void reset_counters()
{
    // The counters are globals, so without this the counts of an earlier read would carry over
    // into this one.
    SKIP = STAR = CARA = BUFL = OVER = 0;
    FIRST_LINE[0] = 0;
}

// The numbers of a text after its header, one after another across lines;
// the first token that is not a number ends its line.
class Numbers {
public:
    explicit Numbers(std::FILE *f) : in_(f, nullptr) {}

    bool next(double &v)
    {
        // Each turn either gives a number, gives up the rest of a line or fetches the next one.
        // From "1 2 abc 3" come 1 and 2; the 3 is lost with its line.
        for (;;) {
            while (in_.p < in_.end && (*in_.p == ' ' || *in_.p == '\t')) ++in_.p;
            if (in_.p < in_.end) {
                const ScanResult r = scan_number(in_.p, in_.end, v);
                if (!r.found()) {
                    in_.p = in_.end;
                    continue;
                }
                in_.p = r.end;
                return true;
            }
            // Tested only once the current line is used up, so the numbers of a last line are
            // still given.
            if (in_.ended) return false;
            int nc = 0, br = 0;
            try {
                in_.next_line(&nc, &br);
            } catch (const std::bad_alloc &) {
                // The caller has to tell this from a normal end of the file, as both return false;
                // hence the flag.
                out_of_memory_ = true;
                return false;
            }
            in_.use_line();
        }
    }
    // True when a line was longer than memory holds (the numbers then end).
    bool out_of_memory() const { return out_of_memory_; }

private:
    TextInput in_;
    bool out_of_memory_ = false;
};

void free_points(SurfacePoints &p)
{
    std::free(p.x);
    std::free(p.y);
    std::free(p.z);
    // The pointers are cleared, so freeing the same points twice does nothing.
    p = SurfacePoints{};
}

// Copies three vectors into malloc'd arrays; false when memory runs out.
bool hand_over(const std::vector<float> &x, const std::vector<float> &y, const std::vector<float> &z,
               SurfacePoints &out)
{
    // At least one element is asked for, because malloc may answer a size of 0 with null, which
    // would look like a lack of memory.
    const size_t n = z.size() ? z.size() : 1;
    out.x = static_cast<float *>(std::malloc(n * sizeof(float)));
    out.y = static_cast<float *>(std::malloc(n * sizeof(float)));
    out.z = static_cast<float *>(std::malloc(n * sizeof(float)));
    // Some of the three may have succeeded; free_points frees those and leaves out empty.
    if (!out.x || !out.y || !out.z) {
        free_points(out);
        return false;
    }
    std::memcpy(out.x, x.data(), x.size() * sizeof(float));
    std::memcpy(out.y, y.data(), y.size() * sizeof(float));
    std::memcpy(out.z, z.data(), z.size() * sizeof(float));
    out.count = static_cast<int32_t>(z.size());
    return true;
}

// Three point arrays filled in place and handed over without a copy; a
// count beyond the room reserved grows them by reallocation.
class PointArrays {
public:
    PointArrays() = default;
    // The destructor frees the arrays, so a copy would free them a second time.
    PointArrays(const PointArrays &) = delete;
    PointArrays &operator=(const PointArrays &) = delete;
    ~PointArrays()
    {
        std::free(x);
        std::free(y);
        std::free(z);
    }
    // Never reserves 0 points: push grows by doubling, and twice nothing would give no room. Call
    // this before the first push.
    bool reserve(size_t n) { return grow(n ? n : 1); }
    bool push(float px, float py, float pz)
    {
        // Room for 1000 points becomes 2000, so the cost of growing stays small per point.
        if (count == room && !grow(room * 2))
            return false;
        x[count] = px;
        y[count] = py;
        z[count] = pz;
        ++count;
        return true;
    }
    // Gives the arrays, trimmed to the count, to out (which owns them then).
    void hand_over(SurfacePoints &out)
    {
        // The result is ignored because the arrays still hold the points if trimming fails.
        if (count < room)
            grow(count ? count : 1);
        out.x = x;
        out.y = y;
        out.z = z;
        out.count = static_cast<int32_t>(count);
        // Ownership has passed to out; with null pointers left here the destructor frees nothing.
        x = y = z = nullptr;
        count = room = 0;
    }

    float *x = nullptr, *y = nullptr, *z = nullptr;
    size_t count = 0;

private:
    // Reallocates the three arrays to n points (never below the count); the
    // arrays stay as they were when memory runs out.
    bool grow(size_t n)
    {
        // Each pointer is stored as soon as realloc returns, since the old block may be gone by
        // then. If a later array cannot grow, the earlier ones are merely larger than needed, and
        // room still tells what the three of them can hold.
        for (float **a : {&x, &y, &z}) {
            auto *p = static_cast<float *>(std::realloc(*a, n * sizeof(float)));
            if (!p)
                return n < room;   // shrinking may fail harmlessly
            *a = p;
        }
        room = n;
        return true;
    }

    size_t room = 0;
};

void z_range(const float *z, int64_t n, float undefined, bool skip_undefined, float &lo, float &hi)
{
    // With no defined value the range stays reversed, lo above hi.
    lo = FLT_MAX;
    hi = -FLT_MAX;
    for (int64_t i = 0; i < n; ++i) {
        if (skip_undefined && z[i] == undefined) continue;
        if (z[i] < lo) lo = z[i];
        if (z[i] > hi) hi = z[i];
    }
}

// Maps the defined values from zmin..zmax onto smin..smax when the two differ.
void stretch(float *z, int64_t n, float undefined, bool skip_undefined, float &zmin, float &zmax, double smin,
             double smax)
{
    // Equal targets mean no stretch, which is how the default pair of -1 and -1 leaves the values
    // alone.
    if (smin == smax) return;
    // With values 10..20 stretched onto 0..100 the scale is 10, and 15 becomes 50. A flat surface
    // would divide by zero; its scale of 1 moves each defined value to smin.
    const double s = zmax != zmin ? (smax - smin) / (static_cast<double>(zmax) - zmin) : 1.0;
    for (int64_t i = 0; i < n; ++i) {
        if (skip_undefined && z[i] == undefined) continue;
        z[i] = static_cast<float>((z[i] - static_cast<double>(zmin)) * s + smin);
    }
    zmin = static_cast<float>(smin);
    zmax = static_cast<float>(smax);
}

// Pass skip_undefined when the array still holds undefined cells, so the equation does not change
// their marker. The text readers have already dropped such points.
void apply_zequation(float *z, int64_t n, float undefined, bool skip_undefined)
{
    if (!ZCOMPUTED.on) return;
    if (skip_undefined)
        Ard_compute_zvalues_defined(z, n, undefined);
    else
        compute_zvalues(z, n, 1);
}

// On true, f is open and past any byte-order mark that was skipped, ready for the header lines. On
// false it is empty.
bool open_text(const char *path, File &f)
{
    f = Ard_open_input(path);
    if (!f) {
        if (errno != EINVAL) Plot_message(Ard_cannot_open_text(Ard_data_name(path), errno).c_str());
        return false;
    }
    if (const TextStart start = Ard_skip_byte_order_mark(f.get()); start != TextStart::Text) {
        Plot_message(Ard_wide_text_refusal(Ard_data_name(path), start).c_str());
        f.reset();
        return false;
    }
    return true;
}

// The length of the byte-order marks at the start of the token [p, p + n)
// that starts a line: such a mark is no part of the number after it.
size_t line_start_marks(const char *p, size_t n)
{
    // Repeated marks are counted together: two of them before "12" give 6, where the number
    // begins.
    size_t k = 0;
    while (n - k >= 3 && std::memcmp(p + k, "\xEF\xBB\xBF", 3) == 0) k += 3;
    return k;
}

// Drops the current set's points and triangulation arrays.
void drop_set_points(SurfaceData &t)
{
    // Arrays that belong to a set go through ard_release, not free.
    ard_release(t.x);
    ard_release(t.y);
    ard_release(t.z);
    t.x = t.y = t.z = nullptr;
    t.point_count = 0;
}

}  // namespace

void read_contour_data_reg(const char *path, int columns, int lines, float undefined, int skip,
                           SurfacePoints &out, double stretch_min, double stretch_max)
{
    // Emptied first, so that each early return leaves a count of 0, which the caller takes as
    // failure.
    out = SurfacePoints{};
    reset_counters();
    File f;
    if (!open_text(path, f)) return;
    if (columns < 2 || lines < 2) return;
    if (!Plot_jumphead(f.get(), skip)) return;
    // Multiplied in 64 bits: 70000 columns by 70000 lines would overflow an int. The limit below
    // keeps the point count within int32_t.
    const int64_t want = static_cast<int64_t>(columns) * lines;
    if (want > INT32_MAX) {
        Plot_message("Incorrect size or Binary file");
        return;
    }
    // The points go straight into the arrays handed over, sized for the
    // values the file can hold (a number and its blank take two bytes at
    // least), so a large grid is never copied while it is read.
    int64_t room = want;
    struct stat st{};
    // The 1 added is for a last number with no blank after it: "1 2 3" has 5 bytes and 5 / 2 + 1 =
    // 3 numbers. A source that is not a regular file tells no size, so the full grid is reserved.
    if (fstat(fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        room = std::min(room, static_cast<int64_t>(st.st_size) / 2 + 1);
    PointArrays points;
    if (!points.reserve(static_cast<size_t>(room))) {
        ard_report_memory(path);
        return;
    }
    Numbers numbers(f.get());
    int64_t k = 0;
    double v;
    const double last_column = columns - 1, last_line = lines - 1;
    while (k < want && numbers.next(v)) {
        float value = static_cast<float>(v);
        // Such a value is treated as undefined, so it makes no point but still uses up its cell.
        if (beyond_float(v)) {
            ++OVER;
            value = undefined;
        }
        // The place comes from k, which also counts undefined cells, so a gap does not shift the
        // points after it. With 4 columns and 3 lines, k = 6 is row 1, column 2, giving x = 2/3
        // and y = (3 - 1 - 1) / 2 = 0.5. The first row lies at y = 1.
        const int64_t r = k / columns, c = k % columns;
        ++k;
        if (value == undefined) continue;
        if (!points.push(static_cast<float>(static_cast<double>(c) / last_column),
                         static_cast<float>(static_cast<double>(lines - 1 - r) / last_line), value)) {
            ard_report_memory(path);
            return;
        }
    }
    if (numbers.out_of_memory()) {
        ard_report_memory(path);
        return;
    }
    // Too few numbers fail the read; numbers past the last cell are not looked at.
    if (k < want) {
        Plot_message("Incorrect size or Binary file");
        return;
    }
    // The equation changes Z, so it runs before the range is measured and stretched.
    apply_zequation(points.z, static_cast<int64_t>(points.count), undefined, false);
    points.hand_over(out);
    z_range(out.z, out.count, undefined, false, out.zmin, out.zmax);
    stretch(out.z, out.count, undefined, false, out.zmin, out.zmax, stretch_min, stretch_max);
    out.xmin = 0;
    // The points stay in 0..1; these limits hold the extent in columns and lines.
    out.xmax = static_cast<float>(columns - 1);
    out.ymin = 0;
    out.ymax = static_cast<float>(lines - 1);
}

void read_contour_data_xyz(const char *path, int per_row, float undefined, int skip, SurfacePoints &out, int xc,
                           int yc, int zc, double stretch_min, double stretch_max)
{
    out = SurfacePoints{};
    reset_counters();
    File f;
    if (!open_text(path, f)) return;
    // The columns are counted from 0 here, unlike in the dialog and the command language.
    if (per_row < 3 || xc < 0 || yc < 0 || zc < 0 || xc >= per_row || yc >= per_row || zc >= per_row) return;
    if (!Plot_jumphead(f.get(), skip)) return;
    std::vector<float> x, y, z;
    x.reserve(5000);
    y.reserve(5000);
    z.reserve(5000);
    // Only the three chosen numbers of a row are kept, so a row of any
    // length costs no memory.
    Numbers numbers(f.get());
    // A row is per_row numbers in sequence, wherever the lines end. An unfinished last row is
    // dropped.
    int filled = 0;
    double v, X = 0, Y = 0, Z = 0;
    while (numbers.next(v)) {
        // Separate tests, not a chain, so one column may serve for two coordinates. With per_row 5
        // and columns 0, 1 and 4, the numbers 7 8 9 10 11 give X = 7, Y = 8, Z = 11.
        if (filled == xc) X = v;
        if (filled == yc) Y = v;
        if (filled == zc) Z = v;
        if (++filled < per_row) continue;
        filled = 0;
        // The whole row is left out and counted once in OVER, however many of its three values are
        // beyond.
        if (beyond_float(X) || beyond_float(Y) || beyond_float(Z)) {
            ++OVER;
            continue;
        }
        const float fx = static_cast<float>(X), fy = static_cast<float>(Y), fz = static_cast<float>(Z);
        // The undefined value is looked for in X and Y as well as in Z.
        if (fx == undefined || fy == undefined || fz == undefined) continue;
        // Keeps the count within the int32_t of SurfacePoints.
        if (z.size() >= static_cast<size_t>(INT32_MAX)) break;
        x.push_back(fx);
        y.push_back(fy);
        z.push_back(fz);
    }
    if (numbers.out_of_memory()) {
        ard_report_memory(path);
        return;
    }
    if (z.size() < 4) return;
    float xmin = FLT_MAX, xmax = -FLT_MAX, ymin = FLT_MAX, ymax = -FLT_MAX;
    for (size_t i = 0; i < z.size(); ++i) {
        xmin = std::fmin(xmin, x[i]);
        xmax = std::fmax(xmax, x[i]);
        ymin = std::fmin(ymin, y[i]);
        ymax = std::fmax(ymax, y[i]);
    }
    // Both extents are divisors below, so each must be greater than 0.
    if (!(xmax > xmin) || !(ymax > ymin)) {
        report("All X or all Y values are equal in %s: no surface", path);
        return;
    }
    // Taken in double because the distance between two large floats can exceed the float range:
    // from -3e38 to 3e38 it is 6e38.
    const double dx = static_cast<double>(xmax) - xmin, dy = static_cast<double>(ymax) - ymin;
    for (size_t i = 0; i < z.size(); ++i) {
        // With X from 100 to 300, a point at 150 becomes 0.25.
        x[i] = static_cast<float>((x[i] - static_cast<double>(xmin)) / dx);
        y[i] = static_cast<float>((y[i] - static_cast<double>(ymin)) / dy);
    }
    apply_zequation(z.data(), static_cast<int64_t>(z.size()), undefined, false);
    if (!hand_over(x, y, z, out)) return;
    z_range(out.z, out.count, undefined, false, out.zmin, out.zmax);
    stretch(out.z, out.count, undefined, false, out.zmin, out.zmax, stretch_min, stretch_max);
    // The extent as read is kept, since the points themselves now hold only 0..1.
    out.xmin = xmin;
    out.xmax = xmax;
    out.ymin = ymin;
    out.ymax = ymax;
}

// x, y and z are columns counted from 0 and matter only when the set's mode is not 0. The result
// is 1 only when the set holds its points and they were triangulated.
int Contour_Read_and_Compute(const char *path, int columns, int lines, int skip, int x, int y, int z,
                             double stretch_min, double stretch_max)
{
    const int set = setpointer;
    if (set < 0 || set >= ARD_MAXSETS) return 0;
    SurfaceData &t = Tria[set];
    ContourSet &g = Gfx[set];
    // The old points go before the new read, so a failed read leaves the set without any.
    drop_set_points(t);
    SurfacePoints p;
    if (g.mode == 0) {
        read_contour_data_reg(path, columns, lines, g.undefined, skip, p, stretch_min, stretch_max);
        if (p.count < 4) {
            free_points(p);
            return 0;
        }
        // Undefined cells made no points, so the set is no longer a full grid and changes to mode
        // 2. A 10 by 10 grid with 3 undefined cells has 97 points.
        if (static_cast<int64_t>(p.count) != static_cast<int64_t>(columns) * lines) g.mode = 2;
        t.columns = columns;
        t.lines = lines;
    } else {
        read_contour_data_xyz(path, columns, g.undefined, skip, p, x, y, z, stretch_min, stretch_max);
        if (p.count < 4) {
            free_points(p);
            return 0;
        }
        // Scattered points have no columns or lines; a square of about as many cells stands in.
        // For 1000 points the side is 31.
        const int side = static_cast<int>(std::sqrt(static_cast<double>(p.count)));
        t.columns = t.lines = side;
    }
    // The set takes over the arrays without a copy, so p must not be freed from here on.
    t.x = p.x;
    t.y = p.y;
    t.z = p.z;
    t.point_count = p.count;
    t.xmin = p.xmin;
    t.xmax = p.xmax;
    t.ymin = p.ymin;
    t.ymax = p.ymax;
    t.zmin = p.zmin;
    t.zmax = p.zmax;
    if (!Ard_triangulate_set(set)) {
        drop_set_points(t);
        report("No triangle can be made from the points of %s", path);
        return 0;
    }
    return 1;
}

// Both sizes are set to 0 first and stay so when the file cannot be read or its first line has
// fewer than two numbers; callers test for that.
void Iso_Calculate_nxny(const char *path, int *columns, int *lines, int skip)
{
    *columns = *lines = 0;
    File f = Ard_open_input(path);
    if (!f || Ard_skip_byte_order_mark(f.get()) != TextStart::Text) return;
    if (!Plot_jumphead(f.get(), skip)) return;
    // The whole first line counts, whatever its length; a token is a
    // number when it reads whole as one.
    int count = 0;
    std::string token;
    bool first = true;   // the token starts the line
    auto flush = [&] {
        double v;
        // Only the first token can have marks in front. A leading blank ends an empty first token,
        // so marks after it are not removed.
        const size_t marks = first ? line_start_marks(token.data(), token.size()) : 0;
        first = false;
        if (token.size() > marks) {
            const char *start = token.data() + marks;
            const ScanResult r = scan_number(start, token.data() + token.size(), v);
            // The scan has to reach the end of the token: "12" counts, "12abc" does not.
            if (r.found() && r.end == token.data() + token.size() && count < INT32_MAX) ++count;
        }
        token.clear();
    };
    bool ended = false;   // a NUL ends what is counted of the line
    for (int c; (c = std::getc(f.get())) != EOF && c != '\n';) {
        // The rest of the line is still read but no longer counted.
        if (ended) continue;
        if (c == 0) {
            flush();
            ended = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return parts tokens, so the last number of a CRLF line still reads whole.
            flush();
        } else {
            token.push_back(static_cast<char>(c));
        }
    }
    // The line's last token has no blank after it to end it.
    flush();
    if (count < 2) return;
    *columns = count;
    Iso_Calculate_ny(path, count, lines, skip);
}

void Iso_Calculate_ny(const char *path, int columns, int *lines, int skip)
{
    *lines = 0;
    // The columns divide the count at the end.
    if (columns < 1) return;
    File f = Ard_open_input(path);
    if (!f || Ard_skip_byte_order_mark(f.get()) != TextStart::Text) return;
    if (!Plot_jumphead(f.get(), skip)) return;
    // Every token (cut to 400 characters, and at a NUL) that starts a
    // number counts: the number scanner's own test of a number's start
    // decides, and nothing is converted. That test ends at a NUL as at the
    // end of the token, so tokens are not searched for one. A token within
    // one block is looked at where it lies; one that runs over a block end
    // is gathered first. Byte-order marks that start a line are no part of
    // its first token.
    static constexpr size_t kLongest = 400;
    int64_t count = 0;
    char buf[65536];
    std::string token;
    bool tokenStartsLine = false;
    auto counts = [](const char *p, size_t n, bool startsLine) {
        if (startsLine) {
            const size_t marks = line_start_marks(p, n);
            p += marks;
            n -= marks;
        }
        // The length is tested after the marks are taken off, since a token of marks alone leaves
        // nothing to scan.
        return n > 0 && scan_finds_number(p, p + std::min(n, kLongest)) ? 1 : 0;
    };
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    bool lineStart = true;   // the next byte starts a line
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        size_t i = 0;
        // Only a token cut by the end of the last block is carried here. It is counted when its
        // blank turns up, so it counts once however many blocks it spans.
        if (!token.empty()) {   // the rest of a token from the block before
            while (i < got && !blank(buf[i])) {
                if (token.size() < kLongest) token.push_back(buf[i]);
                ++i;
            }
            // The block ended inside the token, which goes on in the next one.
            if (i == got) continue;
            count += counts(token.data(), token.size(), tokenStartsLine);
            token.clear();
        }
        while (i < got) {
            if (blank(buf[i])) {
                // A space or tab clears this, so marks are taken off only where they directly
                // follow a line end or open the text.
                lineStart = buf[i] == '\n' || buf[i] == '\r';
                ++i;
                continue;
            }
            const size_t first = i;
            const bool startsLine = lineStart;
            lineStart = false;
            while (i < got && !blank(buf[i])) ++i;
            // A token that touches the block's end may go on, so it is kept instead of counted.
            if (i == got) {
                token.assign(buf + first, std::min(got - first, kLongest));
                tokenStartsLine = startsLine;
                break;
            }
            count += counts(buf + first, i - first, startsLine);
        }
    }
    // A file without a blank at its end leaves its last token here.
    if (!token.empty()) count += counts(token.data(), token.size(), tokenStartsLine);
    // Numbers that do not fill a line are left out: 1000 numbers in 12 columns give 83 lines.
    const int64_t l = count / columns;
    *lines = l > INT32_MAX ? INT32_MAX : static_cast<int>(l);
}

// Derives one size from the other and the file's length, changing nothing when both are given or
// both are missing.
void Bin_Calculate_xy(const char *path, int *columns, int *lines, int kind)
{
    const int64_t element = kind == 2 ? 1 : kind == 3 ? 2 : 4;
    File f = Ard_open_input(path);
    if (!f) return;
    const int64_t size = FSTAT(fileno(f.get()));
    if (size < 0) return;
    if (*columns > 0 && *lines < 1) {
        // 1000000 bytes of 16-bit values in 500 columns give 1000000 / 500 / 2 = 1000 lines.
        const int64_t l = size / *columns / element;
        *lines = l > INT32_MAX ? INT32_MAX : static_cast<int>(l);
    }
    if (*lines > 0 && *columns < 1) {
        const int64_t c = size / *lines / element;
        *columns = c > INT32_MAX ? INT32_MAX : static_cast<int>(c);
    }
}

int Contour_Read_and_Compute_Bin(const char *path, int columns, int lines, int kind, int is_signed,
                                 double cut_min, double cut_max, double stretch_min, double stretch_max)
{
    const int set = setpointer;
    if (columns < 2 || lines < 2 || kind < 2 || kind > 5 || set < 0 || set >= ARD_MAXSETS) return 0;
    File f = Ard_open_input(path);
    if (!f) return 0;
    const int64_t size = FSTAT(fileno(f.get()));
    if (size < 0) return 0;
    const int64_t element = kind == 2 ? 1 : kind == 3 ? 2 : 4;
    const int64_t n = static_cast<int64_t>(columns) * lines;
    // Room for 8 more bytes is kept, so the sum need + 8 below cannot overflow.
    if (n > (INT64_MAX - 8) / element) {
        Plot_message("Incorrect size or Binary file");
        return 0;
    }
    const int64_t need = n * element;
    int64_t offset = 0;
    // Exactly 8 bytes too many are taken as 4 before and 4 after the data: a 100 by 100 grid of
    // 16-bit values in 20008 bytes starts at byte 4. Any other longer file is read from its start
    // and the rest ignored.
    if (size == need + 8) offset = 4;
    else if (size < need) {
        Plot_message("Incorrect size or Binary file");
        return 0;
    }
    if (offset && std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return 0;
    auto *grid = static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
    if (!grid) {
        Plot_message("Incorrect size or Binary file");
        return 0;
    }
    const float undefined = Gfx[set].undefined;
    bool not_number = false;
    // Elements in the machine's byte order, converted chunk by chunk.
    std::vector<unsigned char> raw(static_cast<size_t>(std::min<int64_t>(need, 1 << 20)));
    int64_t done = 0;
    while (done < n) {
        // The buffer's size is a multiple of the element size, so no element is split between two
        // chunks. A full buffer of 1 << 20 bytes holds 262144 floats.
        const int64_t chunk = std::min<int64_t>(n - done, static_cast<int64_t>(raw.size()) / element);
        const size_t want = static_cast<size_t>(chunk * element);
        if (std::fread(raw.data(), 1, want, f.get()) != want) {
            std::free(grid);
            Plot_message("Incorrect size or Binary file");
            return 0;
        }
        for (int64_t i = 0; i < chunk; ++i) {
            const unsigned char *e = raw.data() + i * element;
            double v = 0;
            switch (kind) {
            case 2:
                // The byte 200 gives -56 when signed and 200 when not.
                v = is_signed ? static_cast<double>(static_cast<int8_t>(e[0])) : e[0];
                break;
            case 3: {
                uint16_t u;
                // Copied instead of read through a cast pointer, which would break the aliasing
                // rules.
                std::memcpy(&u, e, 2);
                v = is_signed ? static_cast<double>(static_cast<int16_t>(u)) : u;
                break;
            }
            case 4: {
                uint32_t u;
                std::memcpy(&u, e, 4);
                v = is_signed ? static_cast<double>(static_cast<int32_t>(u)) : u;
                break;
            }
            default: {
                float fl;
                std::memcpy(&fl, e, 4);
                v = fl;
                // An infinity or NaN becomes an undefined cell, which the range and the stretch
                // pass over. The flag gives one message for the whole file instead of one for each
                // cell.
                if (!Ard_finite(v)) {
                    v = undefined;
                    not_number = true;
                }
                break;
            }
            }
            float value = static_cast<float>(v);
            // Undefined cells are left out, as clamping would turn them into real values. With a
            // cut of 10..100, 5 becomes 10 and 250 becomes 100. Signed bytes with an undefined
            // value of 0 are not cut at all.
            if (cut_min < cut_max && value != undefined && !(kind == 2 && is_signed && undefined == 0)) {
                if (value < cut_min) value = static_cast<float>(cut_min);
                if (value > cut_max) value = static_cast<float>(cut_max);
            }
            grid[done + i] = value;
        }
        done += chunk;
    }
    f.reset();
    float zmin, zmax;
    z_range(grid, n, undefined, true, zmin, zmax);
    stretch(grid, n, undefined, true, zmin, zmax, stretch_min, stretch_max);
    if (not_number) Plot_message("Not a numbers in file ????");
    // Here the equation works on values already cut and stretched, while the text readers apply it
    // before the stretch.
    apply_zequation(grid, n, undefined, true);
    // The grid is not freed here after this call, whatever the result; do not use it below.
    if (!read_cont_from_net(grid, columns, lines, undefined, 0, static_cast<float>(columns - 1), 0,
                            static_cast<float>(lines - 1))) {
        report("No surface can be built from the grid of %s", path);
        return 0;
    }
    return 1;
}

namespace {

// The image kind from the first 256 bytes: 0 TIFF, 1 GIF, 2 JPEG, -1 none,
// -2 when the file could not be read (which was said).
void surface_image_kind(const char *path, int *kind)
{
    *kind = -2;
    File f;
    if (!open_text(path, f)) return;
    unsigned char head[256];
    // A file of fewer than 256 bytes is refused here, even when it starts like a picture.
    if (std::fread(head, 1, sizeof head, f.get()) != sizeof head) {
        report("Data read failed: %s", path);
        return;
    }
    int k = -1;
    // Each signature is looked for at the start and also 128 bytes in. A later match replaces an
    // earlier one.
    for (int at : {0, 128}) {
        // MM and II are the byte-order marks that open a TIFF file; the number after them is not
        // tested.
        if ((head[at] == 'M' && head[at + 1] == 'M') || (head[at] == 'I' && head[at + 1] == 'I')) k = 0;
    }
    for (int at : {0, 128}) {
        if (!std::memcmp(head + at, "GIF87a", 6) || !std::memcmp(head + at, "GIF89", 5)) k = 1;
    }
    for (int at : {6, 134}) {
        // In a JFIF file the letters JFIF start at byte 6, after two markers and a length. A JPEG
        // without them is reported as neither kind of picture.
        if (head[at] == 'J' && head[at + 1] == 'F') k = 2;
    }
    *kind = k;
}

// Says why a picture was not read, in one line led by the file's name.
void say_picture_refusal(const char *path, const char *kind, const char *why = nullptr)
{
    std::string line = Ard_image_refusal(path, kind, why);
    const size_t n = std::strlen(path);
    // The path may be that of a decompressed copy, so it is replaced by the name of the data file.
    if (line.compare(0, n, path) == 0)
        line = Ard_visible(Ard_data_name(path)) + line.substr(n);
    Plot_message(line.c_str());
}

}  // namespace

int Contour_Read_and_Compute_Tiff(int window, const char *path, int *lowest, int *highest, uint16_t *red,
                                  uint16_t *green, uint16_t *blue)
{
    (void)window;
    const int set = setpointer;
    if (set < 0 || set >= ARD_MAXSETS) return 0;
    int kind = -1;
    surface_image_kind(path, &kind);
    // Cleared before anything can fail below, so the caller's palette holds zeros, not leftovers,
    // after a refusal.
    std::memset(red, 0, 256 * sizeof(uint16_t));
    std::memset(green, 0, 256 * sizeof(uint16_t));
    std::memset(blue, 0, 256 * sizeof(uint16_t));
    unsigned char *pixels = nullptr;
    int width = 0, height = 0;
    Ard_image_notes_start();
    if (kind == 0) {
        std::string message;
        if (!read_tiff_file(path, &pixels, &width, &height, red, green, blue, message, 0)) {
            say_picture_refusal(path, "TIFF");
            return 0;
        }
    } else if (kind == 1) {
        const int read = gifread(1, red, green, blue, &width, &height, &pixels, path);
        if (!read || width < 1) {
            std::free(pixels);
            // A GIF that was read but has no width gets its own reason; a failed read gets the
            // general one.
            say_picture_refusal(path, "GIF", read ? kEmptyGif : nullptr);
            return 0;
        }
    } else {
        if (kind == 2)
            report("%s: a JPEG picture is not read (TIFF or GIF only)", path);
        else if (kind == -1)
            report("%s: neither a TIFF nor a GIF picture", path);
        // Kind -2 arrives here without a message because surface_image_kind has already dealt with
        // it.
        return 0;
    }
    if (!pixels || width < 1 || height < 1) {
        std::free(pixels);
        return 0;
    }
    // Widened before multiplying: 50000 by 50000 pixels would overflow an int.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto *grid = static_cast<float *>(std::malloc(n * sizeof(float)));
    if (!grid) {
        std::free(pixels);
        return 0;
    }
    // Starts reversed so that the first pixel sets both ends; the picture has at least one pixel
    // here.
    int lo = 255, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const int v = pixels[i];
        grid[i] = static_cast<float>(v);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    std::free(pixels);
    *lowest = lo;
    *highest = hi;
    const float undefined = Gfx[set].undefined;
    // The lowest and highest were taken before this, so they describe the picture's pixel values
    // and not the equation's results.
    apply_zequation(grid, static_cast<int64_t>(n), undefined, true);
    if (!read_cont_from_net(grid, width, height, undefined, 0, static_cast<float>(width - 1), 0,
                            static_cast<float>(height - 1))) {
        report("No surface can be built from the image %s", path);
        return 0;
    }
    return 1;
}
