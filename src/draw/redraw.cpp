// Redraw entries and the hardcopy pipeline. The screen pipeline (back
// pixmap, data-layer snapshot, overlays) and the export image are the X
// device's (xdevice/screen_redraw.h); the entries reach them through the
// hook record.
//
// The drawable the X device draws into is the cell held by the target's
// device: the screen pipeline points it at the back pixmap (or the export
// pixmap) while drawing and back at the window afterwards, and finds the
// drawn window's number from the window in that cell.
#include "draw/redraw.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/axes_draw.h"
#include "draw/curves.h"
#include "draw/defaults.h"
#include "draw/device.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/legend.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/titles.h"
#include "draw/windows.h"

float my_magnify_x = 1.0f, my_magnify_y = 1.0f;

bool Ard_fresh_target(int window, double ratio)
{
    Ard_set_current_window(window);
    const GraphWindow &g = GRAPH[window];
    return NewWindow(Prog_Name, g.xmin, g.ymin, g.xmax, g.ymax, ratio, window) != 0;
}

int Ard_target_window(const LocalWindow *target)
{
    if (!target || !target->dev.screen)
        return -1;
    return get_windownumNofind(X_drawable(&target->dev));
}

// ---- Entry points -------------------------------------------------------

void xplot_redrawindow(int window)
{
    if (!Ard_valid_window(window) || !Ard_fresh_target(window, 1.0))
        return;
    shell_hooks.redraw_window_now(window);
}

void xplot_redraw_asp(int window, double ratio)
{
    if (!Ard_valid_window(window) || !Ard_fresh_target(window, ratio))
        return;
    xplot_data_stale(window);
    shell_hooks.queue_expose(xplot_windows[window]);
}

void xplot_clear(int window)
{
    if (!Ard_valid_window(window) || !Ard_fresh_target(window, 1.0))
        return;
    gra_win_info->dev.area_width += 1;
    shell_hooks.queue_expose(xplot_windows[window]);
}

void xplot_clear_axes(int window)
{
    if (!Ard_valid_window(window))
        return;
    Ard_set_current_window(window);
    if (xplot_windows[window])
        shell_hooks.queue_expose(xplot_windows[window]);
}

int redraw_alldata(LocalWindow *target)
{
    int w = Ard_target_window(target);
    if (w < 0)
        w = windownum;
    if (w < 1 || w >= ARD_MAXWIN || !target)
        return 1;
    const PlotWindowWidgets &p = mainplotwindow[w];
    return p.pixmap_width != target->dev.area_width || p.pixmap_height != target->dev.area_height ? 1 : 0;
}

void Ard_keep_drawn_limits(const LocalWindow &L)
{
    AxisSettings *axis = GRWIN->axis;
    axis[AXIS_X].drawn_low = L.ps_low_x;
    axis[AXIS_X].drawn_high = L.ps_high_x;
    axis[AXIS_Y].drawn_low = L.ps_low_y;
    axis[AXIS_Y].drawn_high = L.ps_high_y;
}

// ---- Hardcopy pipeline --------------------------------------------------

void DrawWindowPost(LocalWindow *target)
{
    if (is_3d(windownum))
        DrawWindowPost3D(target);
    else
        DrawWindowPost2D(target);
}

// The hardcopy layers in drawing order: raster, colour bar and boxed scale,
// the scale statement (images are placed in points, all else in device
// units), the labels of both colour scales, the title, grid and axes,
// curves, legend and contour labels (2-D), annotations, and the drawn
// limits kept. `measuring` draws on a measuring device: nothing is written
// or kept, and a 2-D view leaves out its raster, curves and contour labels,
// whose ink stays inside the plot area.
static void post_layers(LocalWindow *target, bool three_d, bool measuring)
{
    const int w = windownum;
    const bool inside = !measuring || three_d;
    if (inside)
        (three_d ? DrawImage3D : DrawImage)(target, w);
    DrawRainbow(target, w, 0);
    DrawRainbowBox(target, w, 0);
    if (!measuring)
        target->dev.scale(target->dev.user);
    DrawRainbowLabels(target, w);
    DrawRainbowBoxLabels(target, w);
    DrawTitle(target);
    if (three_d) {
        DrawGridAndAxis3D(target);
        DrawData3D(target);
    } else {
        if (GRWIN->polar.drawn)
            DrawGridCircular(target, 1);
        else
            DrawGridAndAxis(target);
        if (inside)
            DrawData(target);
        if (GRWIN->legend_shown)
            DrawLegend(target);
        if (inside)
            DrawContoursLabels(target, w);
    }
    DrawAnnotations(target);
    if (!measuring)
        Ard_keep_drawn_limits(*target);
}

void DrawWindowPost2D(LocalWindow *target)
{
    if (TransformCompute(target, 1))
        post_layers(target, false, false);
}

void DrawWindowPost3D(LocalWindow *target)
{
    if (TransformCompute(target, 1))
        post_layers(target, true, false);
}

void DrawWindowPostMeasure(LocalWindow *target)
{
    if (TransformCompute(target, 1))
        post_layers(target, is_3d(windownum), true);
}
