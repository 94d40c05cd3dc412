// The curve file of data export: one common table when every exported
// curve shares the reference curve's abscissae inside the zone, otherwise
// one block per curve. Numbers are written as "%g" in the "C" locale.
#include "print/extract_file.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kBreak = ARD_MISSING;

bool in_zone(float x, float y)
{
    return BOX_EXTR[1] <= x && x <= BOX_EXTR[3] && BOX_EXTR[2] <= y && y <= BOX_EXTR[4];
}

bool is_break(float x, float y) { return x == kBreak && y == kBreak; }

// Buffered text output of one file; remembers a failed write.
class Out {
public:
    explicit Out(std::FILE *fp) : fp_(fp) {}
    void text(const char *s)
    {
        buf_ += s;
        if (buf_.size() > 1 << 16)
            flush();
    }
    void number(float v)
    {
        char b[32];
        auto r = std::to_chars(b, b + sizeof b, static_cast<double>(v), std::chars_format::general, 6);
        buf_.append(b, r.ptr);
    }
    // Writes what is buffered; false once any write has failed.
    bool flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), fp_) != buf_.size())
            failed_ = true;
        buf_.clear();
        return !failed_;
    }

private:
    std::FILE *fp_;
    std::string buf_;
    bool failed_ = false;
};

// Writes the common table when it fits, else one block per curve.
void write_curves(const GraphWindow &g, const std::vector<int> &curves, Out &out)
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
    if (table && any) {
        for (long i = 0; i < n; ++i) {
            if (is_break(ref.X[i], ref.Y[i])) {
                out.text("Break\n");
                continue;
            }
            if (!in_zone(ref.X[i], ref.Y[i]))
                continue;
            out.number(ref.X[i]);
            out.text(" ");
            out.number(ref.Y[i]);
            for (size_t k = 1; k < curves.size(); ++k) {
                out.text(" ");
                out.number(g.curves[curves[k]].Y[i]);
            }
            out.text("\n");
        }
        return;
    }

    for (int c : curves) {
        const CurveData &d = g.curves[c];
        bool written = false;
        for (long i = 0; i < d.held; ++i) {
            if (is_break(d.X[i], d.Y[i])) {
                out.text("Break\n");
                continue;
            }
            if (!in_zone(d.X[i], d.Y[i]))
                continue;
            if (!written) {
                char head[80];
                std::snprintf(head, sizeof head, "CURVE NUMBER: %d NUMBER OF POINTS: %d\n", c, d.held);
                out.text(head);
                written = true;
            }
            out.number(d.X[i]);
            out.text(" ");
            out.number(d.Y[i]);
            out.text("\n");
        }
        if (written)
            out.text("NewCurve\n");
    }
}

}  // namespace

int Plot_extractonfile()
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

    File fp(std::fopen(Plot_extractname, "r+"));
    if (!fp)
        return 0;
    Out out(fp.get());
    if (!curves.empty())
        write_curves(g, curves, out);
    const bool written = out.flush() && std::fflush(fp.get()) == 0 && !std::ferror(fp.get());
    if (!close_file(fp) || !written) {
        Plot_message("Unable to write the data file!!");
        return 0;
    }
    return 1;
}
