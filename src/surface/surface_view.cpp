// The surface view's overview image without display (see surface_view.h).
#include "surface/surface_view.h"

#include "base/dup_array.h"
#include "base/hooks.h"
#include "base/shared_block.h"
#include "draw/graph.h"
#include "draw/masks.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "surface/colour_levels.h"
#include "surface/grids.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Resamples the current surface set into its cached image in VIEWDATA and turns that image into
// colour levels. Plot_resizesurfaceview drives the work: it sizes the picture, refills the cache
// through compute_view_values when it no longer fits, and lets level_view write VIEWLEVELS and
// histog. surface_view_blind resets the view and drops the cache before calling it. The functions
// share setpointer as the choice of set and VIEWSURF as the visible part, so both must be set
// before a build.
int oldwinw = 0, oldwinh = 0;
int histog[256];
// A one-shot skip: when nonzero, the next Plot_resizesurfaceview only clears it and returns.
int INTERRESIZE = 0;
int DTRIANGLE = 0;
std::vector<uint16_t> VIEWLEVELS;

namespace {

// Marks an image cell without a value. It is compared exactly, so it must be the same constant
// wherever cells are filled and read.
constexpr float kMissing = -8421.0f;

// Resamples a Delaunay set into image->values through a mapping record
// that holds the set's own arrays (its outline is a copy: the resampling
// may trace it anew); with rebuild the set takes the new mask and outline.
void interpolate_set(int s, SurfaceViewImage &image, int W, int H, double x0, double y0, double wx, double hy,
                     int rebuild)
{
    SurfaceData &t = Tria[s];
    SurfaceMapping m{};
    fill_mapping_fields(m, t);
    m.x = ard_share(t.x);
    m.y = ard_share(t.y);
    m.z = ard_share(t.z);
    // A regular set stores no triangle lists, so the record gets freshly allocated ones; a stored
    // set shares its own. The loop at the end releases both kinds alike.
    if (t.regular) {
        Ard_copy_triangles(t, &m.triangles, &m.neighbours);
    } else if (t.triangle_count > 0) {
        m.triangles = ard_share(t.triangles);
        m.neighbours = ard_share(t.neighbours);
    }
    m.valid = ard_share(t.excluded);
    m.outline_x = dup_array(t.outline_x, t.outline_count);
    m.outline_y = dup_array(t.outline_y, t.outline_count);
    xplot_interpolate(&m, &image.values, W, H, x0, y0, wx, hy, rebuild, NEAR_PIXEL[s], Gfx[s].mode);
    // Swapping hands the new mask and outline to the set and the old ones to m, whose release
    // below then disposes of them. Without rebuild the set's arrays stay in place and only the
    // copies go.
    if (rebuild) {
        std::swap(t.excluded, m.valid);
        std::swap(t.outline_x, m.outline_x);
        std::swap(t.outline_y, m.outline_y);
        t.outline_count = m.outline_count;
    }
    for (void *p : {static_cast<void *>(m.x), static_cast<void *>(m.y), static_cast<void *>(m.z),
                    static_cast<void *>(m.triangles), static_cast<void *>(m.neighbours),
                    static_cast<void *>(m.valid), static_cast<void *>(m.outline_x),
                    static_cast<void *>(m.outline_y)})
        ard_release(p);
}

bool all_missing(const SurfaceViewImage &image)
{
    // Multiplied in 64 bits so that a large image does not overflow int. An image without values
    // counts as all missing.
    const int64_t n = static_cast<int64_t>(image.width) * image.height;
    for (int64_t i = 0; image.values && i < n; ++i)
        if (image.values[i] != kMissing)
            return false;
    return true;
}

}  // namespace

void ups(SurfaceViewImage *image)
{
    if (!image || !image->values)
        return;
    const size_t w = static_cast<size_t>(image->width);
    // The two ends move towards each other and stop when they meet, so with 5 rows 0 and 4, then 1
    // and 3 change places and row 2 stays.
    for (int a = 0, b = image->height - 1; a < b; ++a, --b)
        std::swap_ranges(image->values + a * w, image->values + (a + 1) * w, image->values + b * w);
}

void lsr(SurfaceViewImage *image)
{
    if (!image || !image->values)
        return;
    const size_t w = static_cast<size_t>(image->width);
    for (int r = 0; r < image->height; ++r)
        std::reverse(image->values + r * w, image->values + (r + 1) * w);
}

void Ard_view_picture_size(int A, int B, int margin, double aspect, int *width, int *height)
{
    // With A = B = 200 and margin 100, aspect 4 asks for height 400. That exceeds B, so the width
    // becomes 100 * 200 / 400 + 100 = 150 and the height 200.
    int w = A;
    double hd = (A - margin) * std::fabs(aspect);
    // Converting a NaN or an overlarge double to int is undefined, so such heights become
    // 1000000000 and are cut to B below.
    int h = std::isfinite(hd) && hd < 1e9 ? static_cast<int>(hd) : 1000000000;
    if (h > B) {
        w = static_cast<int>(static_cast<int64_t>(A - margin) * B / h + margin);
        h = B;
    }
    *height = std::max(h, 100);
    *width = std::max(w, margin + 20);
}

void surface_view_blind()
{
    VIEWSURF.margin = 100;
    DTRIANGLE = 0;
    VIEWSURF.origin_x = VIEWSURF.origin_y = 0;
    VIEWSURF.extent_x = VIEWSURF.extent_y = 1;
    // Without values the next build must resample. This is needed because the reuse test does not
    // compare the view's origin.
    if (setpointer >= 0 && setpointer < ARD_MAXSETS) {
        std::free(VIEWDATA[setpointer].values);
        VIEWDATA[setpointer].values = nullptr;
    }
    Plot_resizesurfaceview(0);
}

namespace {

// Fills the W x H image of set s with the part of the set that the view
// shows: interpolated from the points, or from the grid; flipped where an
// extent is negative.
void compute_view_values(int s, SurfaceViewImage &img, int W, int H)
{
    SurfaceData &t = Tria[s];
    const ContourSet &c = Gfx[s];
    const SurfaceView &v = VIEWSURF;
    // A negative extent is resampled forwards from its mirrored origin and reversed at the end:
    // origin 0.75 with extent -0.5 reads 0.25 to 0.75, and lsr then puts 0.75 on the left.
    const double x0 = v.extent_x > 0 ? v.origin_x : 1 - v.origin_x;
    const double wx = std::fabs(v.extent_x);
    // Scattered points are read with y running the opposite way to the grid branch: hy is negative
    // here for either sign of extent_y and positive there. The full view is y0 = 1, hy = -1 here,
    // but y0 = 0, hy = 1 for a grid.
    if (c.mode != 0) {
        double y0, hy;
        if (v.extent_y > 0) {
            y0 = 1 - v.origin_y;
            hy = -v.extent_y;
        } else {
            y0 = v.origin_y;
            hy = v.extent_y;
        }
        // An outline count of 0 means the region has not been worked out yet. The flag is taken
        // before the first pass, so a retry rebuilds the region too, although the first pass may
        // have set an outline.
        const int rebuild = t.outline_count == 0 ? 1 : 0;
        interpolate_set(s, img, W, H, x0, y0, wx, hy, rebuild);
        // The doubled distance stays in the set, so later builds use it as well.
        if (all_missing(img)) {
            t.regdist *= 2;
            interpolate_set(s, img, W, H, x0, y0, wx, hy, rebuild);
            Plot_loadtext126();
        }
    } else {
        std::free(img.values);
        img.values = nullptr;
        double y0, hy;
        if (v.extent_y > 0) {
            y0 = v.origin_y;
            hy = v.extent_y;
        } else {
            y0 = 1 - v.origin_y;
            hy = -v.extent_y;
        }
        // The grid must not claim more points than the set holds. Otherwise values stays null and
        // the caller stops before making levels.
        if (static_cast<int64_t>(t.columns) * t.lines <= t.point_count)
            img.values = interparraybi(t.z, t.columns, t.lines, W, H, x0, y0, wx, hy, kMissing, NEAR_PIXEL[s]);
    }
    // The size must be set before the flips, because ups and lsr take their row length and row
    // count from the image.
    img.width = W;
    img.height = H;
    if (v.extent_y < 0)
        ups(&img);
    if (v.extent_x < 0)
        lsr(&img);
}

// Colour levels of the W x H image through the window's stretch, kept in
// VIEWLEVELS, with the value range in lo and hi; false when none were made.
bool level_view(const SurfaceViewImage &img, int W, int H, float *lo, float *hi)
{
    const size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
    auto *work = static_cast<float *>(std::malloc(sizeof(float) * n));
    if (!work)
        return false;
    // The conversion gets a scratch copy by address, so the cached values remain unchanged for the
    // next reuse.
    std::memcpy(work, img.values, sizeof(float) * n);
    double slo = 0, shi = 0;
    int first = 0, last = 255;
    // Equal stretch ends mean that no stretch is set; then 0, 0 and the full level range 0 to 255
    // are passed on.
    if (GRWIN && GRWIN->stretch_min != GRWIN->stretch_max) {
        slo = GRWIN->stretch_min;
        shi = GRWIN->stretch_max;
        first = GRWIN->stretch_first;
        last = GRWIN->stretch_last;
    }
    auto *levels = static_cast<uint16_t *>(xplot_conv_floatMAP(&work, static_cast<int64_t>(n), 0, 0, kMissing,
                                                               histog, lo, hi, slo, shi, first, last));
    // When the conversion fails, VIEWLEVELS keeps the levels of the build before.
    const bool made = levels != nullptr;
    if (made)
        VIEWLEVELS.assign(levels, levels + n);
    std::free(levels);
    return made;
}

}  // namespace

void Plot_resizesurfaceview(int display)
{
    if (INTERRESIZE) {
        INTERRESIZE = 0;
        return;
    }
    int A = 200, B = 200;
    if (display == 1 && !shell_hooks.surface_view_area(&A, &B))
        return;
    const int s = setpointer;
    if (s < 0 || s >= ARD_MAXSETS || !Tria[s].in_use)
        return;
    SurfaceData &t = Tria[s];
    ContourSet &c = Gfx[s];
    SurfaceView &v = VIEWSURF;
    if (v.margin <= 0)
        v.margin = 100;
    // Both extents take part in divisions or sign tests later, so zero is replaced by the whole
    // range.
    if (v.extent_x == 0)
        v.extent_x = 1;
    if (v.extent_y == 0)
        v.extent_y = 1;
    // Height over width of the visible part. Equal xmin and xmax make it infinite or NaN, and 1 is
    // used instead. With aspect 1, an x range of 20, a y range of 10 and unit extents it is 0.5.
    double r = t.aspect * (static_cast<double>(c.ymax) - c.ymin) / (static_cast<double>(c.xmax) - c.xmin) *
               v.extent_y / v.extent_x;
    if (!std::isfinite(r))
        r = 1;
    int width = 0, height = 0;
    Ard_view_picture_size(A, B, v.margin, std::fabs(r), &width, &height);
    v.width = width;
    v.height = height;
    // The margin belongs to the picture but not to the image. Ard_view_picture_size keeps W at 20
    // or more, so the divisions below never meet zero.
    const int W = width - v.margin, H = height;
    v.units_x = v.extent_x / static_cast<float>(W);
    v.units_y = v.extent_y / static_cast<float>(H);

    SurfaceViewImage &img = VIEWDATA[s];
    // oldwinw and oldwinh are shared by all sets, so a build of another set at a different size
    // also forces a new image here.
    const bool recompute = !img.values || img.width != W || img.height != H || oldwinw != W || oldwinh != H ||
                           t.outline_count == 0;
    oldwinw = W;
    oldwinh = H;
    img.width = W;
    img.height = H;
    if (recompute)
        compute_view_values(s, img, W, H);
    if (!img.values)
        return;

    float lo = 0, hi = 0;
    // Levels are made even without display; only showing them depends on it.
    if (level_view(img, W, H, &lo, &hi) && display == 1)
        shell_hooks.surface_view_show(lo, hi);
}

void Plot_clearVIEWSURF(int set)
{
    if (set < 0 || set >= ARD_MAXSETS)
        return;
    // The view lets go of its picture before the values are freed.
    shell_hooks.surface_view_drop();
    VIEWSURF.picture = 0;
    std::free(VIEWDATA[set].values);
    VIEWDATA[set].values = nullptr;
    VIEWDATA[set].width = VIEWDATA[set].height = 0;
}

void Plot_contoursendimageback()
{
    if (setpointer < 0 || setpointer >= ARD_MAXSETS)
        return;
    xplot_update_mapping(windownum, Tria[setpointer], Gfx[setpointer]);
    surfacestretch_print();
}

void set_mapping_strech(int window, double low, double high, int first, int last)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    // If both ends come out equal, level_view treats the window as unstretched.
    g.stretch_min = Ard_to_float(low);
    g.stretch_max = Ard_to_float(high);
    g.stretch_first = std::clamp(first, 0, 255);
    g.stretch_last = std::clamp(last, 0, 255);
}

void surfacestretch_print() { shell_hooks.stretch_fields(); }
