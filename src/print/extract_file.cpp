// The data files of data export. Curves: one common table when every
// exported curve shares the reference curve's abscissae inside the zone,
// otherwise one block per curve; the same lines go to the file or to the
// bounded preview listing. Surfaces: the points inside the zone. Numbers
// are written as "%g" in the "C" locale.
#include "print/extract_file.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/output_stream.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kBreak = ARD_MISSING;

bool in_zone(float x, float y)
{
    return BOX_EXTR[1] <= x && x <= BOX_EXTR[3] && BOX_EXTR[2] <= y && y <= BOX_EXTR[4];
}

bool is_break(float x, float y) { return x == kBreak && y == kBreak; }

void append_number(std::string &s, double v)
{
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 6);
    s.append(b, r.ptr);
}

// Buffered text output of one file through its descriptor; remembers the
// first failed write and its reason.
class FileSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool line(std::string_view s)
    {
        buf_ += s;
        if (buf_.size() > 1 << 16)
            flush();
        return !err_;
    }
    bool point_done() { return !err_; }
    bool curve_done() { return !err_; }
    // Writes what is buffered; false once any write has failed.
    bool flush()
    {
        errno = 0;
        if (!err_ && !buf_.empty() && !Ard_write_whole(fd_, buf_.data(), buf_.size()))
            err_ = errno ? errno : EIO;
        buf_.clear();
        return !err_;
    }
    int error() const { return err_; }

private:
    int fd_;
    std::string buf_;
    int err_ = 0;
};

// The preview listing: ends with the cut line past the soft limit, and
// never takes a line that would leave no room for it.
class ListingSink {
public:
    bool line(std::string_view s)
    {
        if (text_.size() + s.size() + sizeof kArdListingCut > ARD_LISTING_BYTES)
            return cut();
        text_ += s;
        return true;
    }
    bool point_done() { return text_.size() > ARD_LISTING_SOFT ? cut() : true; }
    bool curve_done() { return point_done(); }
    std::string take() { return std::move(text_); }

private:
    bool cut()
    {
        text_ += kArdListingCut;
        return false;
    }
    std::string text_;
};

// Writes the common table when it fits, else one block per curve; stops
// when the sink says so.
template <class Sink>
void write_curves(const GraphWindow &g, const std::vector<int> &curves, Sink &out)
{
    // The common table needs every curve on the reference's abscissae and
    // inside the zone wherever the reference is.
    const CurveData &ref = g.curves[curves[0]];
    const long n = ref.held;
    bool table = n > 0;
    bool any = false;
    for (size_t k = 1; table && k < curves.size(); ++k) {
        const CurveData &d = g.curves[curves[k]];
        if (d.held != n)
            table = false;
        for (long i = 0; table && i < n; ++i)
            if (d.X[i] != ref.X[i])
                table = false;
    }
    for (long i = 0; table && i < n; ++i) {
        if (is_break(ref.X[i], ref.Y[i]) || !in_zone(ref.X[i], ref.Y[i]))
            continue;
        any = true;
        for (size_t k = 1; k < curves.size(); ++k)
            if (!in_zone(g.curves[curves[k]].X[i], g.curves[curves[k]].Y[i]))
                table = false;
    }
    std::string line;
    if (table && any) {
        for (long i = 0; i < n; ++i) {
            if (is_break(ref.X[i], ref.Y[i])) {
                if (!out.line("Break\n"))
                    return;
                continue;
            }
            if (!in_zone(ref.X[i], ref.Y[i]))
                continue;
            line.clear();
            append_number(line, ref.X[i]);
            line += ' ';
            append_number(line, ref.Y[i]);
            for (size_t k = 1; k < curves.size(); ++k) {
                line += ' ';
                append_number(line, g.curves[curves[k]].Y[i]);
            }
            line += '\n';
            if (!out.line(line) || !out.point_done())
                return;
        }
        return;
    }

    for (int c : curves) {
        const CurveData &d = g.curves[c];
        bool written = false;
        for (long i = 0; i < d.held; ++i) {
            if (is_break(d.X[i], d.Y[i])) {
                if (!out.line("Break\n"))
                    return;
                continue;
            }
            if (!in_zone(d.X[i], d.Y[i]))
                continue;
            if (!written) {
                char head[80];
                std::snprintf(head, sizeof head, "CURVE NUMBER: %d NUMBER OF POINTS: %d\n", c, d.held);
                if (!out.line(head))
                    return;
                written = true;
            }
            line.clear();
            append_number(line, d.X[i]);
            line += ' ';
            append_number(line, d.Y[i]);
            line += '\n';
            if (!out.line(line))
                return;
        }
        if (written && (!out.curve_done() || !out.line("NewCurve\n")))
            return;
    }
}

// The exported curves of the current window in slot order; curves shown
// but starting with an undefined value are reported once and left out.
std::vector<int> exported_curves()
{
    const GraphWindow &g = *GRWIN;
    std::vector<int> curves;
    bool skipped = false;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!g.exist[c] || !g.shown[c])
            continue;
        if (is_a_curveMAJIC(c, windownum))
            curves.push_back(c);
        else
            skipped = true;
    }
    if (skipped)
        Plot_message("Unable to extract some plot!!");
    return curves;
}

// Writes what is left; false (with the message) when any write failed.
bool finish(FileSink &out, const char *path)
{
    if (!out.flush()) {
        Plot_message(Ard_write_failed_text(path ? path : "", out.error()).c_str());
        return false;
    }
    return true;
}

}  // namespace

int Plot_extractonfile(int fd, const char *path)
{
    const std::vector<int> curves = exported_curves();
    FileSink out(fd);
    if (!curves.empty())
        write_curves(*GRWIN, curves, out);
    return finish(out, path) ? 1 : 0;
}

std::string Ard_extract_listing()
{
    const std::vector<int> curves = exported_curves();
    ListingSink out;
    if (!curves.empty())
        write_curves(*GRWIN, curves, out);
    return out.take();
}

int Plot_extractsurfaceonfile(int fd, const char *path)
{
    const SurfaceMapping &m = GRWIN->mapping;
    // A regular grid's mapping may hold its values alone; the positions
    // are then those the grid readers give its points.
    const bool grid = GRWIN->contour.mode == 0 && m.columns > 1 && m.rows > 1 &&
                      static_cast<int64_t>(m.columns) * m.rows == m.point_count;
    if (!m.z || (!(m.x && m.y) && !grid))
        return 0;
    auto position = [&](long i, float &u, float &v) {
        if (m.x && m.y) {
            u = m.x[i];
            v = m.y[i];
            return;
        }
        const long c = i % m.columns, r = i / m.columns;
        u = static_cast<float>(static_cast<double>(c) / (m.columns - 1));
        v = static_cast<float>(static_cast<double>(m.rows - 1 - r) / (m.rows - 1));
    };
    FileSink out(fd);
    const double wx = static_cast<double>(m.xmax) - m.xmin;
    const double wy = static_cast<double>(m.ymax) - m.ymin;
    long written = 0;
    std::string line;
    for (long i = 0; i < m.point_count; ++i) {
        float u, v;
        position(i, u, v);
        const float x = static_cast<float>(u * wx + m.xmin);
        const float y = static_cast<float>(v * wy + m.ymin);
        if (!in_zone(x, y))
            continue;
        line.clear();
        append_number(line, x);
        line += ' ';
        append_number(line, y);
        line += ' ';
        append_number(line, m.z[i]);
        line += '\n';
        if (!out.line(line))
            break;
        ++written;
    }
    if (!out.error() && written < m.point_count) {
        char note[64];
        std::snprintf(note, sizeof note, "Surface extracted points: %ld", written);
        Plot_message(note);
    }
    return finish(out, path) ? 1 : 0;
}

int Ard_write_extract(StagedFile &file, bool surface)
{
    const char *path = file.name().c_str();
    if (!(surface ? Plot_extractsurfaceonfile(file.fd(), path) : Plot_extractonfile(file.fd(), path)))
        return 0;
    if (!file.keep()) {
        Plot_message(Ard_write_failed_text(file.name(), errno).c_str());
        return 0;
    }
    return 1;
}
