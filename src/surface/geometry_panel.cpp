// The surface-geometry dialog's logic on its fields held as text.
#include "surface/geometry_panel.h"

#include "base/hooks.h"
#include "base/numscan.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/surface_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Carries the geometry dialog's text to the current set and back. An apply takes the z range
// first, then the image size, then the region and the X and Y limits, and afterwards refills the
// fields from the set, so a shown dialog presents what was really taken. Both directions work on
// the set that setpointer names and share this one record. The conversions below turn an absent or
// non-finite number into a fallback that the caller chooses.
GeometryPanel geometry_panel;

namespace {

constexpr double kMissing = -8421.0;
constexpr long long kMaxCells = 40000000;

std::string g_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

double real_or(const std::string &text, double missing)
{
    double v = missing;
    if (!scan_number(text.c_str(), v).found() || !std::isfinite(v))
        return missing;
    return v;
}

// Reads through a double and clamps before the cast, because converting a value like 1e300
// straight to long long is undefined. A value of 12.9 gives 12.
long long int_or(const std::string &text, long long missing)
{
    double v = 0;
    const ScanResult r = scan_number(text.c_str(), v);
    if (!r.found() || !std::isfinite(v))
        return missing;
    // "%d": the integer part, held within the range a size can mean.
    return static_cast<long long>(std::trunc(std::fmax(std::fmin(v, 1e12), -1e12)));
}

}  // namespace

void Plot_loadtext126()
{
    const int s = setpointer;
    if (!geometry_panel.shown || s < 0 || s >= ARD_MAXSETS)
        return;
    const ContourSet &c = Gfx[s];
    GeometryPanel &f = geometry_panel;
    f.xmin = g_text(c.xmin);
    f.xmax = g_text(c.xmax);
    f.ymin = g_text(c.ymin);
    f.ymax = g_text(c.ymax);
    f.zmin = g_text(c.zmin);
    f.zmax = g_text(c.zmax);
    f.columns = std::to_string(VIEWDATA[s].width);
    f.lines = std::to_string(VIEWDATA[s].height);
    f.ratio = g_text(Tria[s].aspect);
    f.distance = g_text(Tria[s].regdist);
    shell_hooks.geometry_fields_show();
}

void Ard_geometry_image_size(long long columns, long long lines, int *out_columns, int *out_lines)
{
    if (columns <= 1)
        columns = 2;
    if (lines <= 1)
        lines = 2;
    // With each side held to 1e9 the product is at most 1e18, which still fits in 64 bits.
    columns = std::min(columns, 1000000000LL);
    lines = std::min(lines, 1000000000LL);
    const long long cells = columns * lines;
    if (cells > kMaxCells) {
        // One factor for both sides keeps the shape: 20000 x 8000 is 160,000,000 cells, so f is 2
        // and the image becomes 10000 x 4000.
        const double f = std::sqrt(static_cast<double>(cells) / static_cast<double>(kMaxCells));
        columns = static_cast<long long>(static_cast<double>(columns) / f);
        lines = static_cast<long long>(static_cast<double>(lines) / f);
    }
    *out_columns = static_cast<int>(columns);
    *out_lines = static_cast<int>(lines);
}

void Plot_surfinterapply2(int redraw)
{
    const int s = setpointer, w = windownum;
    if (s < 0 || s >= ARD_MAXSETS || !Ard_valid_window(w))
        return;
    GeometryPanel &f = geometry_panel;
    ContourSet &c = Gfx[s];
    SurfaceData &t = Tria[s];
    bool view = false;
    // The z fields count only while the set has no contour levels; otherwise they are ignored.
    if (c.nlevels == 0) {
        const double z0 = real_or(f.zmin, c.zmin), z1 = real_or(f.zmax, c.zmax);
        // Compared as floats: 0.1 read as a double differs from the stored 0.1f and would pass for
        // a change. An empty or reversed range is dropped.
        if (z1 > z0 && (static_cast<float>(z0) != c.zmin || static_cast<float>(z1) != c.zmax)) {
            view = true;
            c.zmin = static_cast<float>(z0);
            c.zmax = static_cast<float>(z1);
            const double range = static_cast<double>(t.zmax) - t.zmin;
            // A displayed range of 2 to 7 over data from 0 to 10 gives 0.5. A flat surface keeps
            // its old zoom, as the division would be by zero.
            if (range != 0)
                c.zzoom = static_cast<float>((z1 - z0) / range);
            fill_text11();
        }
    }
    if (shell_hooks.contour_dialog_shown() && AllBlanks(contour_panel.levels.c_str()))
        fill_text11();
    int columns = 0, lines = 0;
    Ard_geometry_image_size(int_or(f.columns, -1), int_or(f.lines, -1), &columns, &lines);
    // A field without a number goes in as -1 (distance, ratio) or -8421 (limits), so a typed limit
    // of -8421 cannot be told from an empty one.
    const GeometryChange change =
        Ard_apply_geometry(real_or(f.distance, -1), real_or(f.ratio, -1), real_or(f.xmin, kMissing),
                           real_or(f.xmax, kMissing), real_or(f.ymin, kMissing), real_or(f.ymax, kMissing),
                           f.nearest ? 1 : 0);
    view = view || change.view;
    SurfaceViewImage &img = VIEWDATA[s];
    if (columns != img.width || lines != img.height) {
        // The cached values are of the old size: they go with it.
        std::free(img.values);
        img.values = nullptr;
        img.width = columns;
        img.height = lines;
        view = true;
    }
    // Has to follow the changes above, so that the fields show the reduced image size and not the
    // one typed.
    Plot_loadtext126();
    if (view)
        Plot_resizesurfaceview(1);
    Ard_geometry_limits(change);
    if (redraw && !(t.in_use && !is_a_surface(w)))
        xplot_redrawindow(w);
}

void Plot_surfinterapply() { Plot_surfinterapply2(1); }

