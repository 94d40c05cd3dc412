// Internals shared by the three files of the 3-D picture: image3d.cpp
// (the picture), image3d_curves.cpp (the grid and face curves of the
// window) and image3d_colours.cpp (the basic colours of a hardcopy
// picture). They share the marker of an undefined value, the count of
// index-image stores, the projection's arithmetic, the grid polyline, the
// slot source of new curves and the spare arrays of the window's previous
// curves, which the picture's painting uses and the curves file owns.
#pragma once

#include "base/message.h"
#include "draw/setters.h"
#include "model/view3d.h"

#include <cmath>
#include <vector>

// Stores into the index image, counted only when these files are compiled
// with ARDENO_COUNT_INDEX_STORES (the speed bench does, into a copy of its
// own, to size its baseline); otherwise the count compiles to nothing.
#ifdef ARDENO_COUNT_INDEX_STORES
inline long long index_stores = 0;
#define COUNT_INDEX_STORES(n) (index_stores += static_cast<long long>(n))
#else
#define COUNT_INDEX_STORES(n) static_cast<void>(0)
#endif

namespace image3d {

inline constexpr float kMissing = -8421.0f;

// proj_trd's arithmetic with the record's constants taken once: the same
// operations in the same order, so the same pixels. x and y come in as
// their products with the projection terms, which callers may keep per
// grid column and row, and z as z cos U.
struct Projection {
    double sx, ox, sy, oy, height;

    explicit Projection(const View3D &v)
        : sx(v.scale_x), ox(v.offset_x), sy(v.scale_y), oy(v.offset_y), height(v.image_height)
    {
    }
    // Column before truncation, from x cos R and y sin R.
    double column(double x_cos_r, double y_sin_r) const { return (x_cos_r - y_sin_r + 1.0) * sx + ox + 0.5; }
    // Row before truncation, from z cos U, x sin U sin R and y cos R sin U.
    double row(double z_cos_u, double x_term, double y_term) const
    {
        return height - (z_cos_u - x_term - y_term + 1.0) * sy - oy + 0.5;
    }
    // z cos U as proj_trd forms it (z in single precision).
    static double z_term(double z, const View3D &v) { return static_cast<double>(static_cast<float>(z)) * v.proj[1]; }
    // A position in (-1, limit) truncates into 0 .. limit - 1; anything
    // else, not a number included, lies outside.
    static bool inside(double position, double limit) { return position > -1.0 && position < limit; }
};

// The grid polyline of one picture: runs of pixel positions separated by
// (-8421, -8421).
struct GridLine {
    std::vector<float> X, Y;

    bool last_is_separator() const { return !X.empty() && X.back() == kMissing && Y.back() == kMissing; }
    void segment(int x0, int y0, int x1, int y1)
    {
        if (!X.empty()) {
            const float lx = X.back(), ly = Y.back();
            if (std::fabs(x0 - lx) < 2 && std::fabs(y0 - ly) < 2 && !last_is_separator()) {
                X.push_back(static_cast<float>(x1));
                Y.push_back(static_cast<float>(y1));
                return;
            }
            if (!last_is_separator()) {
                X.push_back(kMissing);
                Y.push_back(kMissing);
            }
        }
        X.insert(X.end(), {static_cast<float>(x0), static_cast<float>(x1)});
        Y.insert(Y.end(), {static_cast<float>(y0), static_cast<float>(y1)});
    }
};

// One "No more plot stack space" per picture (image3d_curves.cpp).
extern bool slot_reported;

// The slot a new grid or face curve takes; -1 (reported once per picture)
// when every slot holds a curve.
struct SlotSource {
    bool &reported = slot_reported;
    int next()
    {
        const int slot = find_plot_stack();
        if (slot < 0 && !reported) {
            reported = true;
            Plot_message("No more plot stack space");
        }
        return slot;
    }
};

// Deletes window w's grid and face curves, their arrays kept as spares
// (see image3d_curves.cpp).
void clear_grid3d_keeping_arrays(int w);
// Frees the spare arrays the new curves did not take over.
void free_spare_arrays();
// The grid polyline as the window's grid curve (type 3).
void send_xxxyyy(int w, int W, int H, const View3D &v, GridLine &line, SlotSource &slots);

}  // namespace image3d
