// The surface reads of the command language (see readers.h): a surface
// file read into set 0 and made the current window's surface.
#include "read/readers.h"

#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "model/surface_sets.h"
#include "read/readers_internal.h"
#include "read/surface_files.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/grids.h"
#include "surface/lut.h"
#include "surface/surface_view.h"

#include <cstdio>
#include <cstring>

namespace {

void release_set0()
{
    clear_DataStructure(0);
    setpointer = -1;
}

}  // namespace

void Plot_Contour_Init_ValuesF2(const char *path, int columns, int lines, int skip, double undefined, int kind,
                                int xcolumn, int ycolumn, int zcolumn, int is_signed, double distance,
                                double zmin, double zmax, double cut_min, double cut_max)
{
    if (Ard_contour_apply_busy())
        return;
    const int w = windownum;
    setpointer = 0;
    clear_DataStructure(0);
    Plot_clearVIEWSURF(0);
    clear_GfxStructure(0);
    clear_color_lab(w);
    Tria[0].in_use = 1;
    Ard_clear_window_overlays(w);
    std::memset(DOPL, 0, sizeof DOPL);
    ContourSet &c = Gfx[0];
    SurfaceData &t = Tria[0];
    for (int i = 0; i < ARD_MAXLEVELS; ++i)
        c.level_curves[i] = -1;
    if (!path) {
        release_set0();
        return;
    }
    // A text in UTF-16 or UTF-32 is refused before its size is looked for.
    if ((kind == 0 || kind == 1) && ard_wide_text_said(path)) {
        release_set0();
        return;
    }
    if (kind == 0 && (columns < 2 || lines < 2)) {
        if (columns < 2)
            Iso_Calculate_nxny(path, &columns, &lines, skip);
        if (columns < 2 || lines < 2) {
            std::printf("UNABLE TO GET LINES OR COLUMNS NO\n");
            release_set0();
            return;
        }
        if (lines < 2)
            Iso_Calculate_ny(path, columns, &lines, skip);
        if (lines < 2) {
            std::printf("UNABLE TO GET LINES NO\n");
            release_set0();
            return;
        }
    }
    if (kind == 1) {
        // The X Y Z reader indexes its rows with these.
        if (columns < 3)
            columns = 3;
        if (xcolumn < 1 || xcolumn > columns)
            xcolumn = 1;
        if (ycolumn < 1 || ycolumn > columns)
            ycolumn = 2;
        if (zcolumn < 1 || zcolumn > columns)
            zcolumn = 3;
    }
    c.mode = kind == 0 || kind == 1 ? kind : 0;
    c.def_color = c.def_line = c.def_mark = 98;
    c.def_label = 99;
    c.xzoom = c.yzoom = c.zzoom = 1.0f;
    c.undefined = Ard_to_float(undefined);
    c.window = w;
    clear_pmima(w);

    int lowest = 0, highest = 0;
    int ok = 0;
    if (kind == 0 || kind == 1) {
        ok = Contour_Read_and_Compute(path, columns, lines, skip, xcolumn - 1, ycolumn - 1, zcolumn - 1, zmin, zmax);
    } else if (kind == 6) {
        uint16_t red[256], green[256], blue[256];
        ok = Contour_Read_and_Compute_Tiff(w, path, &lowest, &highest, red, green, blue);
        if (ok) {
            if (COLORMAP.lut_count < 10)
                COLORMAP.lut_count = 256;
            USER_LUT.id = 8421;
            set_mapping_color(w, 2, red, green, blue);
            load_lut_on_window_sht(w, red, green, blue);
            xplot_do_nearpix(w, 1);
            NEAR_PIXEL[0] = 1;
        }
    } else if (kind >= 2 && kind <= 5) {
        ok = Contour_Read_and_Compute_Bin(path, columns, lines, kind, is_signed, cut_min, cut_max, zmin, zmax);
    }
    if (!ok) {
        release_set0();
        return;
    }
    // A grid takes the colour table in use, stretched over its values until
    // SurfaceStretch says otherwise, as a new surface shows on the screen. A
    // run without a display never gives its windows a table of their own
    // (no colour set-up), so the image would otherwise show the window's
    // empty table: black. A picture brought its palette above.
    if (kind != 6)
        set_mapping_color(w, 2, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
    Ard_set_built(0, w);
    t.regdist = Ard_to_float(distance);
    surface_view_blind();
    Plot_contoursendimageback();
    xplot_limit_map(w, c.xmin, c.xmax, c.ymin, c.ymax);
    xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
    if (kind == 6 && lowest != highest)
        set_mapping_strech(w, lowest, highest, lowest, highest);
    surfacestretch_print();
}
