// Window drawing defaults: the start-up set-up of the drawing engine. The
// X half (display, visual, pixels, line styles, dot bitmap, cursors, logo,
// signature and paper) is in draw/xdefaults.h; here the reset of the
// window records and per-window drawing tables, and the pixel swap of
// reverse video.
#include "draw/defaults.h"

#include "base/sysutil.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "draw/xdefaults.h"
#include "model/funct_domain.h"
#include "model/view3d.h"

#include <cstdlib>

namespace {

void free_scale_labels(ColourScaleLabels &s)
{
    if (s.texts)
        for (int i = 0; i < ARD_SCALE_LABELS; ++i)
            std::free(s.texts[i]);
    std::free(s.texts);
    std::free(s.values);
    std::free(s.values2);
    std::free(s.format);
    s = ColourScaleLabels{};
    s.color_label = 3;
    s.size_label = 1.0f;
}

void reset_scale_placement(ColourScalePlacement &p)
{
    p = ColourScalePlacement{};
    p.first_color = 0;
    p.last_color = 255;
}

void reset_polar(PolarSettings &p)
{
    std::free(p.theta);
    std::free(p.radius_list);
    std::free(p.phi);
    p = PolarSettings{};
    p.color_r = p.color_az = 3;
    p.step_r = p.step_az = 1;
    p.orientation = 1;
    p.upper_view = 1;
    p.height_r = p.height_az = 1.0f;
    p.label_pos = 45.0f;
    p.center_x = p.center_y = p.radius = ARD_MISSING;
    p.delta_theta = p.delta_radius = p.delta_phi = ARD_MISSING;
}

void reset_contour_copy(ContourSet &c)
{
    c.nlevels = 0;
    c.def_color = 2;
    c.def_line = 0;
    c.def_mark = 0;
    c.def_label = 0;
    c.undefined = ARD_MISSING;
    c.xmin = c.xmax = c.ymin = c.ymax = 0.0f;
    c.zmin = c.zmax = 0.0f;
    c.xzoom = c.yzoom = c.zzoom = 1.0f;
    for (int32_t &curve : c.level_curves)
        curve = -1;
    c.window = -1;
}

}  // namespace

void Ard_reset_window_drawing(int w)
{
    if (!Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    g.selected_curve = -1;
    Ard_strlcpy(g.title, "ORBETA");
    Ard_strlcpy(g.xunits, "X");
    Ard_strlcpy(g.yunits, "Y");
    Ard_strlcpy(g.zunits, "Z");
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        clear_curve(w, c);
    }
    free_scale_labels(g.bar_labels);
    free_scale_labels(g.box_labels);
    reset_scale_placement(g.bar);
    reset_scale_placement(g.box);
    reset_polar(g.polar);
    destroy_mapping(w);
    SurfaceMapping &m = g.mapping;
    m.shown = m.img_width = m.img_height = m.img_left = m.img_top = 0;
    m.nearpix = m.attached = m.columns = 0;
    reset_contour_copy(g.contour);
    for (int i = 0; i < 4; ++i) {
        g.addings.flags[i] = 0;
        g.addings.curves[i] = -1;
    }
    g.stretch_min = g.stretch_max = 0.0f;
    g.stretch_first = g.stretch_last = 0;
    for (int k = 0; k < ARD_LUT_SIZE; ++k) {
        g.lut_red[k] = g.lut_green[k] = g.lut_blue[k] = static_cast<uint16_t>(k);
        g.lut_pixels[k] = k;
    }
    g.DOMAINX1 = g.DOMAINX2 = g.DOMAINY1 = g.DOMAINY2 = ARD_MISSING;
    clear_contourlabel(w);
    g.clabels_drawn = 0;
    g.clabel_background = 10;
    g.clabel_scale = 1.0f;

    funct_domain_save[w] = FunctDomainSave{0, ARD_MISSING, ARD_MISSING, ARD_MISSING, ARD_MISSING};
    xplot_windows[w] = 0;
    Ard_attach_window_target(w, nullptr);
    mainplotwindow[w] = PlotWindowWidgets{};
    clear_RealComputedSurface(w);
    RealComputedSurface[w].mapped_low = RealComputedSurface[w].mapped_high = 0.0f;
    gra_clear3D(w);
    VIEW3D[w].order = 0;
    for (uint8_t &flag : VIEW3D[w].adding)
        flag = 0;
}

void xplotsets()
{
    xplot_Xsets(1);
    for (int w = 0; w < ARD_MAXWIN; ++w)
        Ard_reset_window_drawing(w);
    xplot_plot();
}

void xplotsets2() { xplot_Xsets(0); }

void ReversePixel(unsigned long *pixel)
{
    if (*pixel == white_pixel)
        *pixel = black_pixel;
    else if (*pixel == black_pixel)
        *pixel = white_pixel;
}

