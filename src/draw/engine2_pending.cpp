// Stand-ins for the drawing steps that are not built yet (declared in
// draw_steps.h): curves, title, legend, contour labels, colour scales,
// circular grid, raster and 3-D views draw nothing here. The annotation
// step draws only the extra axes (the rest of the annotations are not
// drawn yet). The surface pixel grid is not kept. The later drawing code
// replaces this file.
#include "draw/draw_steps.h"

#include "draw/annot_geometry.h"
#include "draw/axis_formula.h"
#include "draw/extra_axes.h"
#include "draw/graph_internal.h"


void DrawImage(LocalWindow *, int) {}
void DrawData(LocalWindow *) {}
void DrawTitle(LocalWindow *) {}
void DrawLegend(LocalWindow *) {}
void DrawContoursLabels(LocalWindow *, int) {}
void DrawRainbow(LocalWindow *, int, unsigned long) {}
void DrawRainbowBox(LocalWindow *, int, unsigned long) {}
void DrawRainbowLabels(LocalWindow *, int) {}
void DrawRainbowBoxLabels(LocalWindow *, int) {}
void DrawGridCircular(LocalWindow *, int) {}
void DrawImage3D(LocalWindow *, int) {}
void DrawData3D(LocalWindow *) {}
void DrawGridAndAxis3D(LocalWindow *) {}
void compute_xysurface(int, LocalWindow *, int) {}

int NotMaskLegend(int curve)
{
    for (const Annotation &a : GRWIN->annot)
        if (a.kind != ARD_FREE && a.kind > 100 && static_cast<int>(a.x1) == curve && a.style == 1)
            return 0;
    return 1;
}

// Device point of an annotation position: fractions of the plot area in
// coordinate mode 0, data coordinates otherwise.
static void annotation_point(const LocalWindow &L, int kind, float x, float y, int *px, int *py)
{
    if (kind <= 9) {
        *px = static_cast<int>(x * static_cast<float>(L.right - L.left) + L.left);
        *py = static_cast<int>(y * static_cast<float>(L.bottom - L.top) + L.top);
        return;
    }
    AxisSettings *axis = GRWIN->axis;
    float X = x, Y = y;
    xplot_convert_1(0, axis[AXIS_X].type, x, y, &X, axis[AXIS_X].formula);
    xplot_convert_1(1, axis[AXIS_Y].type, x, y, &Y, axis[AXIS_Y].formula);
    *px = L.left + Ard_device_coord((X - L.ps_low_x) / L.x_units + 0.5);
    *py = L.bottom - Ard_device_coord((Y - L.ps_low_y) / L.y_units + 0.5);
}

void DrawAnnotations(LocalWindow *target)
{
    GraphWindow &g = *GRWIN;
    for (const Annotation &a : g.annot) {
        if (a.kind > 99 || a.window != windownum || !Ard_is_axis_kind(a.kind))
            continue;
        if (a.size >= ARD_MAXPATCH || g.patch[a.size].side == ARD_FREE)
            continue;
        int x1, y1, x2, y2;
        annotation_point(*target, a.kind, a.x1, a.y1, &x1, &y1);
        annotation_point(*target, a.kind, a.x2, a.y2, &x2, &y2);
        DrawExtraAxis(target, g.patch[a.size], a, x1, y1, x2, y2);
    }
}
