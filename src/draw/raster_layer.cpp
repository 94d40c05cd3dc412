// The raster layer of a 2-D window: put back the snapshot of the last
// raster, or have it recomputed (draw_raster hook) and take a new
// snapshot. Printing always recomputes and never touches the snapshot.
// The 3-D picture is painted through the draw_image3d hook.
#include "base/hooks.h"
#include "draw/draw_steps.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"

void DrawImage(LocalWindow *target, int w)
{
    if (!target || !Ard_valid_window(w) || !GRAPH[w].mapping.shown)
        return;
    SameSurface &s = SAMESURF[w];
    if (!HARDCOPY && !s.raster_changed && shell_hooks.restore_raster_snapshot(w))
        return;
    shell_hooks.draw_raster(target, w);
    if (!HARDCOPY)
        shell_hooks.take_raster_snapshot(w);
    else
        // The paper's raster left its own mapped range in the computed
        // surface, which the colour scales read: the screen's raster is
        // mapped anew at its next drawing rather than put back.
        xplot_force_mapping(w);
    Draw_histo_set_stretch();
}

void DrawImage3D(LocalWindow *target, int w)
{
    if (!target || !Ard_valid_window(w))
        return;
    // The picture builds its grid and face curves anew, and building a
    // curve marks the screen's data layer stale (pixmap_width 1). On the
    // screen that layer is the one being drawn, curves included, into the
    // back pixmap whose width the mark overwrites: the width is put back,
    // or the snapshot, the kept layer and the copy onto the window would
    // take one column of it. On paper the curves are built for the
    // paper's size and the screen's layer stays marked.
    PlotWindowWidgets &p = mainplotwindow[w];
    const int drawn_width = p.pixmap_width;
    shell_hooks.draw_image3d(target, w);
    if (!HARDCOPY) {
        p.pixmap_width = drawn_width;
        shell_hooks.take_raster_snapshot(w);
        // The snapshot now holds the 3-D picture: a later 2-D drawing
        // recomputes its raster.
        SAMESURF[w].raster_changed = 1;
    }
}
