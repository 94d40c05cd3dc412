// Window drawing defaults: the start-up set-up of the drawing engine. The
// X half (display, visual, pixels, line styles, dot bitmap, cursors) is in
// xdevice/xdefaults.h, reached through the hook record; here the paper,
// logo and signature defaults, the reset of the window records and
// per-window drawing tables, the pixel roles and their swap of reverse
// video.
#include "draw/defaults.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/pixel_roles.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/funct_domain.h"
#include "model/view3d.h"

#include <cstdio>
#include <cstdlib>

// Puts the drawing engine into its starting state, wholly or in part. The full set-up resets
// paper, logo and signature, has the display defaults set through the hook record, empties the
// window records and ends with xplot_plot; the partial one leaves window records, logo and
// signature as they are. Emptying a record frees what it owns before defaults are written over it.
// The pixel variables are shared globals, and ReversePixel compares with black_pixel and
// white_pixel, so those two must be set before it is called.
const char *Prog_Name = "Ardeno";
unsigned long black_pixel, white_pixel;
unsigned long bdrPixel, bgPixel, zeroPixel, normPixel;
bool reverse_video = false;
int zeroWidth = 1;
int axisWidth = 0;

namespace {

void free_scale_labels(ColourScaleLabels &s)
{
    // The array itself may be null and must not be indexed then; free accepts null, so the other
    // pointers need no test.
    if (s.texts)
        for (int i = 0; i < ARD_SCALE_LABELS; ++i)
            std::free(s.texts[i]);
    std::free(s.texts);
    std::free(s.values);
    std::free(s.values2);
    std::free(s.format);
    // Must follow the frees, because the old pointers are lost here; if they stayed, the next
    // reset would free them again.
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
}

// Sets values in place and frees nothing. Curves count from 0, so -1 marks a level without a
// curve.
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
    // The steps below free what the record holds, so its pointers must be null or valid on entry,
    // also at the first call.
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
    g.clabels_chosen = 0;
    g.clabel_background = 10;
    g.clabel_scale = 1.0f;

    // With flag 0, a later Plot_defaults finds no saved domain and leaves DOMAINX1 to DOMAINY2
    // alone.
    funct_domain_save[w] = FunctDomainSave{0, ARD_MISSING, ARD_MISSING, ARD_MISSING, ARD_MISSING};
    // Plot_defaults skips a window whose entry is 0 when it looks for the owner of a drawing area.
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

void Ard_paper_and_logo_defaults(int full)
{
    shell_hooks.reset_paper_size();
    if (full) {
        Main_Logo_FILE[0] = '\0';
        Main_Logo.on = 1;
        Main_Logo.x = 1.0f;
        Main_Logo.y = 2.7f;
        Main_Logo.scale_x = 0.14f;
        Main_Logo.scale_y = 0.14f;
        std::snprintf(SIGNATURE, sizeof SIGNATURE, "%s", "Q.E.V. Computer Team");
    }
}

void xplotsets()
{
    Ard_paper_and_logo_defaults(1);
    shell_hooks.display_defaults();
    for (int w = 0; w < ARD_MAXWIN; ++w)
        Ard_reset_window_drawing(w);
    xplot_plot();
}

void xplotsets2()
{
    Ard_paper_and_logo_defaults(0);
    shell_hooks.display_defaults();
}

void ReversePixel(unsigned long *pixel)
{
    // The else matters: with two separate tests, a white pixel would turn black and then straight
    // back to white.
    if (*pixel == white_pixel)
        *pixel = black_pixel;
    else if (*pixel == black_pixel)
        *pixel = white_pixel;
}

