// The surface view's overview image of the current set, without display:
// the per-set cache VIEWDATA (resampled values), the colour levels of the
// last build and its histogram, the Delaunay set's excluded triangles and
// region outline, and the installation of the current set as the current
// window's surface. The window that shows the picture is built elsewhere.
#pragma once

#include <cstdint>
#include <vector>

struct SurfaceViewImage;

// Image size of the last build, and the colour-level histogram.
extern int oldwinw, oldwinh;
extern int histog[256];
extern int INTERRESIZE;
extern int DTRIANGLE;
// Colour levels of the last build (width x height, 257 no value).
extern std::vector<uint16_t> VIEWLEVELS;

// Rebuild without display: margin 100, overlays off, the whole set, the
// cached image discarded; then Plot_resizesurfaceview(0).
void surface_view_blind();

// Builds the current set's overview image (display 0: a 200 x 200 area;
// 1: nothing until the view window exists). The cached image is reused
// unless its size changed, it has no values or the set's outline count is
// 0; a Delaunay set whose image has no value gets its distance factor
// doubled once.
void Plot_resizesurfaceview(int display);

// Drops the set's cached image (and the picture).
void Plot_clearVIEWSURF(int set);

// The current set becomes the current window's surface.
void Plot_contoursendimageback();

// Reverses the image's rows, respectively every row.
void ups(SurfaceViewImage *image);
void lsr(SurfaceViewImage *image);

// The picture size for an area of A x B with the given margin and aspect
// (|r|): width, then height; both at least margin + 20 and 100.
void Ard_view_picture_size(int A, int B, int margin, double aspect, int *width, int *height);

// Colour-scale labels of the current window are reset and the stretch
// dialog's fields refreshed: owned by the colour scales and the stretch
// dialog.
void clear_color_lab(int window);
void surfacestretch_print();
// Window `window` takes a 256-entry table as its own LUT (values above 255
// as 255); type 2 also gives it the pixels of the program's LUT cells.
void set_mapping_color(int window, int type, const uint16_t *red, const uint16_t *green, const uint16_t *blue);
void Plot_loadtext126();

// The window's image stretch block: the value range and the colour levels.
void set_mapping_strech(int window, double low, double high, int first, int last);
