// The screen pipeline (a back pixmap per plot window with a cached data
// layer) and the export image, which the engine's redraw entries
// (draw/redraw.h) reach through the hook record. Owns the back pixmaps'
// contents, the snapshots (localimage), the pipeline's two contexts and
// the background pixel.
//
// The drawable the X device draws into is the cell held by the target's
// device: the screen pipeline points it at the back pixmap (or the export
// pixmap) while drawing and back at the window afterwards, and finds the
// drawn window's number from the window in that cell.
#include "xdevice/screen_redraw.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/axes_draw.h"
#include "draw/curves.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/legend.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/titles.h"
#include "draw/windows.h"
#include "xdevice/screen_window.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "xdevice/xhandles.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

// Snapshots of the back pixmaps by window number, held in client memory. After a rebuild an entry
// holds only background, raster and data, so titles, grid and legend can be repainted over it.
XImage *localimage[16];
// Raster layers by window number for the export, which paints them in place of a call to the
// view's `raster`.
XImage *localimageMap[16];
GC graphGC;
GC imageGc;
// The start value 8444 marks the background as not yet known; gra_xplot replaces it once the shell
// reports a pixel.
unsigned long GraphBackGround = 8444;

namespace {

// The connection graphGC and imageGc were made on: contexts of an earlier
// connection are forgotten, never used on another one.
Display *gc_display;

// Window numbers start at 1, so 0 is refused along with negative numbers and ARD_MAXWIN itself.
bool plot_number(int w) { return w >= 1 && w < ARD_MAXWIN; }

// Takes the pointer by reference and nulls it, so a second call on the same slot does nothing.
void destroy_image(XImage *&image)
{
    if (image)
        XDestroyImage(image);
    image = nullptr;
}

// Makes whichever of the two contexts is missing; later calls on the same connection cost only the
// checks. It has to run before anything here that paints through imageGc, such as fill_background.
void make_contexts(Window xwin)
{
    if (gc_display != disp) {
        graphGC = imageGc = nullptr;
        gc_display = disp;
    }
    if (!graphGC)
        graphGC = Ard_text_gc(disp, xwin, zeroPixel, bgPixel, titleFont);
    if (!imageGc) {
        XGCValues v{};
        v.function = GXcopy;
        v.plane_mask = AllPlanes;
        // Clipped by the children: the copy onto a plot window leaves the
        // widgets over its drawing area (the quick buttons, the read-out)
        // as they are drawn.
        imageGc = XCreateGC(disp, RootWindow(disp, DefaultScreen(disp)), GCFunction | GCPlaneMask, &v);
    }
}

// Sets the foreground on every call because reverse video or GraphBackGround may have changed
// since the last fill. The shared imageGc keeps that foreground afterwards; the image and area
// copies made with it do not use it.
void fill_background(Drawable d, int width, int height)
{
    XSetForeground(disp, imageGc, Ard_screen_background());
    XFillRectangle(disp, d, imageGc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

}  // namespace

unsigned long Ard_screen_background() { return reverse_video ? bgPixel : GraphBackGround; }

// On false the outputs are left untouched. Otherwise each side is raised to at least
// ARD_MIN_DRAWN_SIZE, so the result can be larger than the real window.
bool Ard_drawn_size(Window xwin, int *width, int *height)
{
    XWindowAttributes a;
    if (!disp || !XGetWindowAttributes(disp, xwin, &a))
        return false;
    *width = std::max(a.width, ARD_MIN_DRAWN_SIZE);
    *height = std::max(a.height, ARD_MIN_DRAWN_SIZE);
    return true;
}

void gra_xplot(int window)
{
    if (!plot_number(window) || !Ard_fresh_target(window, 1.0))
        return;
    const Window xwin = xplot_windows[window];
    if (!xwin) {
        std::fprintf(stderr, "Main window would not open\n");
        return;
    }
    make_contexts(xwin);
    // If the shell reports no background the marker stays, and the next call asks again.
    if (GraphBackGround == 8444) {
        unsigned long background = 0;
        if (shell_hooks.window_background(window, &background))
            GraphBackGround = background;
    }
    shell_hooks.toolbox_init(disp, DefaultScreen(disp), normPixel, bgPixel, axisFont);
}

// Forces a complete redraw: the window's contexts are made first, the data is marked stale, and
// the device gets the window's present size before the pipeline sizes its back pixmap from it.
void X_redraw_window_now(int window)
{
    gra_xplot(window);
    LocalWindow *target = Ard_window_target(window);
    const Window xwin = xplot_windows[window];
    int width = 0, height = 0;
    if (!target || !imageGc || !Ard_drawn_size(xwin, &width, &height))
        return;
    xplot_data_stale(window);
    gra_win_info = target;
    target->dev.area_width = width;
    target->dev.area_height = height;
    DrawWindowX(target, 1);
    free_next_expose(xwin);
}

// Has the server send Expose events instead of drawing: each one-pixel clear passes True for
// exposures. In a 400 by 300 window the points are (0,0), (398,1) and (398,298). The recorded
// width is also changed by one.
void XCLeararea(Window xwin)
{
    XWindowAttributes a;
    if (NODISPLAYFROMNET || !disp || !xwin || !XGetWindowAttributes(disp, xwin, &a))
        return;
    gra_win_info->dev.area_width += 1;
    XClearArea(disp, xwin, 0, 0, 1, 1, True);
    XClearArea(disp, xwin, a.width - 2, 1, 1, 1, True);
    XClearArea(disp, xwin, a.width - 2, a.height - 2, 1, 1, True);
}

// ---- Screen pipeline ----------------------------------------------------

void DrawWindowX(LocalWindow *target, int full)
{
    if (is_3d(windownum))
        DrawWindowX3D(target, full);
    else
        DrawWindowX2D(target, full);
}

namespace {

// The layers of one view kind.
struct ViewLayers {
    void (*raster)(LocalWindow *, int);
    void (*data)(LocalWindow *);
    void (*grid)(LocalWindow *);   // null: grid and axes or the circular grid
    bool contour_labels;
};

// The view's own grid wins, so the polar setting is consulted only for views whose `grid` is null.
void grid_layer(LocalWindow *target, const ViewLayers &v, int polar_argument)
{
    if (v.grid)
        v.grid(target);
    else if (GRWIN->polar.drawn)
        DrawGridCircular(target, polar_argument);
    else
        DrawGridAndAxis(target);
}

// Draws in two stages. The slow raster and data layers go into the back pixmap and are saved as a
// snapshot; title, grid, legends and annotations are then painted on top and the result is copied
// to the window. With `full` 0 the first stage is replaced by restoring the snapshot.
void screen_pipeline(LocalWindow *target, int full, const ViewLayers &v)
{
    const int w = Ard_target_window(target);
    if (w < 0 || !imageGc || gc_display != disp)
        return;
    // The layer functions read the window's settings through GRWIN, so it is switched to the drawn
    // window here and set back to the current one at the end.
    GRWIN = &GRAPH[w];
    const Window xwin = xplot_windows[w];
    PlotWindowWidgets &p = mainplotwindow[w];
    if (TransformCompute(target, 0)) {
        if (full) {
            if (redraw_alldata(target)) {
                if (p.back_pixmap)
                    XFreePixmap(disp, p.back_pixmap);
                // The size is kept with the pixmap because later restores and copies must use the
                // size it was made with, even if the device's area has changed since.
                p.pixmap_width = target->dev.area_width;
                p.pixmap_height = target->dev.area_height;
                p.back_pixmap = XCreatePixmap(disp, xwin, static_cast<unsigned>(p.pixmap_width),
                                              static_cast<unsigned>(p.pixmap_height),
                                              static_cast<unsigned>(DefaultDepth(disp, DefaultScreen(disp))));
                fill_background(p.back_pixmap, p.pixmap_width, p.pixmap_height);
                set_X_drawable(&target->dev, p.back_pixmap);
                v.raster(target, w);
                v.data(target);
                // The cell must hold the window again, since the window number is looked up from
                // it on the next call.
                set_X_drawable(&target->dev, xwin);
            }
            destroy_image(localimage[w]);
            localimage[w] = XGetImage(disp, p.back_pixmap, 0, 0, static_cast<unsigned>(p.pixmap_width),
                                      static_cast<unsigned>(p.pixmap_height), AllPlanes, ZPixmap);
            shell_hooks.raise_window_children(w);
        } else if (p.back_pixmap && localimage[w]) {
            // Putting the snapshot back wipes the title, grid and legend of the previous redraw,
            // which would otherwise show through the new ones.
            XPutImage(disp, p.back_pixmap, imageGc, localimage[w], 0, 0, 0, 0,
                      static_cast<unsigned>(p.pixmap_width), static_cast<unsigned>(p.pixmap_height));
        }
        // Without a back pixmap, as on a first call with `full` 0, nothing is painted. The order
        // below matters: later layers cover earlier ones.
        if (p.back_pixmap) {
            set_X_drawable(&target->dev, p.back_pixmap);
            DrawTitle(target);
            grid_layer(target, v, 0);
            DrawRainbow(target, w, p.back_pixmap);
            DrawRainbowBox(target, w, p.back_pixmap);
            DrawRainbowLabels(target, w);
            DrawRainbowBoxLabels(target, w);
            if (v.contour_labels)
                DrawContoursLabels(target, w);
            if (GRWIN->legend_shown)
                DrawLegend(target);
            DrawAnnotations(target);
            set_X_drawable(&target->dev, xwin);
            // The window is touched only by this one copy, so half-drawn layers are never seen on
            // it.
            XCopyArea(disp, p.back_pixmap, xwin, imageGc, 0, 0, static_cast<unsigned>(p.pixmap_width),
                      static_cast<unsigned>(p.pixmap_height), 0, 0);
        }
        Ard_keep_drawn_limits(*target);
    }
    XFlush(disp);
    GRWIN = &GRAPH[windownum];
}

// A null grid leaves the choice between circular and straight axes to grid_layer; the space view
// brings its own grid and has no contour labels.
constexpr ViewLayers kFlat{DrawImage, DrawData, nullptr, true};
constexpr ViewLayers kSpace{DrawImage3D, DrawData3D, DrawGridAndAxis3D, false};

// The export pipeline over the layers of one view kind.
void export_pipeline(XImage **image, int *width, int *height, int *background, const ViewLayers &v)
{
    *image = nullptr;
    // Works on the current window, not on a target passed in. On an early return *image is null
    // and the other outputs are unchanged; otherwise the caller receives the image and nothing
    // here keeps or frees it.
    LocalWindow *target = gra_win_info;
    const int w = windownum;
    if (!disp || !target || !target->dev.screen || !TransformCompute(target, 0))
        return;
    // Remembered so that the device can be pointed back at it once the image has been read.
    const Drawable window_drawable = X_drawable(&target->dev);
    const Window xwin = plot_number(w) && xplot_windows[w] ? xplot_windows[w] : window_drawable;
    if (!xwin)
        return;
    make_contexts(xwin);
    const int pw = target->dev.area_width, ph = target->dev.area_height;
    if (pw <= 0 || ph <= 0)
        return;
    ard_x::PixmapHandle pixmap(disp, XCreatePixmap(disp, xwin, static_cast<unsigned>(pw), static_cast<unsigned>(ph),
                                                   static_cast<unsigned>(DefaultDepth(disp, DefaultScreen(disp)))));
    fill_background(pixmap.get(), pw, ph);
    set_X_drawable(&target->dev, pixmap.get());
    // Copies only the part common to both sizes: a 600 by 400 layer in a 500 by 450 export covers
    // 500 by 400, and the rest keeps the background.
    if (plot_number(w) && localimageMap[w])
        XPutImage(disp, pixmap.get(), imageGc, localimageMap[w], 0, 0, 0, 0,
                  static_cast<unsigned>(std::min(mainplotwindow[w].pixmap_width, pw)),
                  static_cast<unsigned>(std::min(mainplotwindow[w].pixmap_height, ph)));
    v.data(target);
    DrawRainbow(target, w, pixmap.get());
    DrawRainbowLabels(target, w);
    DrawRainbowBox(target, w, pixmap.get());
    DrawRainbowBoxLabels(target, w);
    // Grid, title, labels, legend and annotations are drawn at magnification 1; data and rainbow
    // above still use the current factors, which are put back afterwards.
    const float mx = my_magnify_x, my = my_magnify_y;
    my_magnify_x = my_magnify_y = 1.0f;
    grid_layer(target, v, 0);
    DrawTitle(target);
    if (v.contour_labels)
        DrawContoursLabels(target, w);
    if (GRWIN->legend_shown)
        DrawLegend(target);
    // Raised only around the annotations, so the other layers are drawn with the flag as it was on
    // entry.
    HARDCOPY = 1;
    DrawAnnotations(target);
    HARDCOPY = 0;
    my_magnify_x = mx;
    my_magnify_y = my;
    *width = pw;
    *height = ph;
    *image = XGetImage(disp, pixmap.get(), 0, 0, static_cast<unsigned>(pw), static_cast<unsigned>(ph), AllPlanes,
                       ZPixmap);
    // The pixmap is local to this call, so the device must not be left pointing at it.
    set_X_drawable(&target->dev, window_drawable);
    *background = static_cast<int>(Ard_screen_background());
}

}  // namespace

void DrawWindowX2D(LocalWindow *target, int full) { screen_pipeline(target, full, kFlat); }
void DrawWindowX3D(LocalWindow *target, int full) { screen_pipeline(target, full, kSpace); }

void BuildPixmapToExport(XImage **image, int *width, int *height, int *background)
{
    if (is_3d(windownum))
        BuildPixmapToExport3D(image, width, height, background);
    else
        BuildPixmapToExport2D(image, width, height, background);
}

void BuildPixmapToExport2D(XImage **image, int *width, int *height, int *background)
{
    export_pipeline(image, width, height, background, kFlat);
}

void BuildPixmapToExport3D(XImage **image, int *width, int *height, int *background)
{
    export_pipeline(image, width, height, background, kSpace);
}

// Drops the snapshots and contexts. All pointers end up null, so repeating the call is harmless
// and make_contexts builds new contexts when next needed.
void Ard_release_redraw_state()
{
    for (XImage *&image : localimage)
        destroy_image(image);
    for (XImage *&image : localimageMap)
        destroy_image(image);
    // Contexts are freed only on the connection they were made on; if `disp` has changed they are
    // just forgotten.
    if (gc_display && gc_display == disp) {
        if (graphGC)
            XFreeGC(disp, graphGC);
        if (imageGc)
            XFreeGC(disp, imageGc);
    }
    graphGC = imageGc = nullptr;
    gc_display = nullptr;
}
