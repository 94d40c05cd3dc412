// Redraw entries and the hardcopy pipeline.
//
// The screen pipeline is not built yet: until it is, a screen redraw only
// makes the window current; there is nothing on screen to update.
#include "draw/redraw.h"

#include "draw/axes_draw.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "print/ps_device.h"

float my_magnify_x = 1.0f, my_magnify_y = 1.0f;

void xplot_redrawindow(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}

void xplot_clear(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}

void xplot_clear_axes(int window)
{
    if (window >= 0 && window < ARD_MAXWIN)
        Ard_set_current_window(window);
}

// The plot-space limits drawn last, kept in the X and Y axis records.
static void keep_drawn_limits(const LocalWindow &L)
{
    AxisSettings *axis = GRWIN->axis;
    axis[AXIS_X].drawn_low = L.ps_low_x;
    axis[AXIS_X].drawn_high = L.ps_high_x;
    axis[AXIS_Y].drawn_low = L.ps_low_y;
    axis[AXIS_Y].drawn_high = L.ps_high_y;
}

void DrawWindowPost(LocalWindow *target)
{
    if (is_3d(windownum))
        DrawWindowPost3D(target);
    else
        DrawWindowPost2D(target);
}

// The layers under the grid: raster, colour bar and boxed scale, the scale
// statement (images are placed in points, all else in device units), the
// labels of both colour scales and the title.
static void post_underlay(LocalWindow *target, void (*raster)(LocalWindow *, int))
{
    const int w = windownum;
    raster(target, w);
    DrawRainbow(target, w, 0);
    DrawRainbowBox(target, w, 0);
    ps_scale();
    DrawRainbowLabels(target, w);
    DrawRainbowBoxLabels(target, w);
    DrawTitle(target);
}

void DrawWindowPost2D(LocalWindow *target)
{
    if (!TransformCompute(target, 1))
        return;
    post_underlay(target, DrawImage);
    if (GRWIN->polar.drawn)
        DrawGridCircular(target, 1);
    else
        DrawGridAndAxis(target);
    DrawData(target);
    if (GRWIN->legend_shown)
        DrawLegend(target);
    DrawContoursLabels(target, windownum);
    DrawAnnotations(target);
    keep_drawn_limits(*target);
}

void DrawWindowPost3D(LocalWindow *target)
{
    if (!TransformCompute(target, 1))
        return;
    post_underlay(target, DrawImage3D);
    DrawGridAndAxis3D(target);
    DrawData3D(target);
    DrawAnnotations(target);
    keep_drawn_limits(*target);
}
