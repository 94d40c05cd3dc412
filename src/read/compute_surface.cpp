// The compute-surface dialog's logic (see compute_surface.h): the file
// builder with its replay line, the curve builder of the dialog and one
// build on the dialog's fields.
#include "read/compute_surface.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/read_stack.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "read/point_surface.h"
#include "surface/point_grid.h"

#include <cstdio>
#include <vector>

std::string filenameCSURF;
// Plot_computeSurfaceF reads its data from its path argument but records this name, so it must
// already match that path when a build starts.
std::string tmp_sourceCSURF;
ComputeSurfacePanel compute_surface_panel;

std::string Ard_compsurf_line(const char *path, int columns, int xcolumn, int ycolumn, int lines, int skip,
                              double undefined, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep)
{
    auto n = [](int v) { return std::to_string(v); };
    return "ReadXYandBuildSurface File=\"" + std::string(path ? path : "") + "\" Ncolumns=" + n(columns) +
           " Xcolumn=" + n(xcolumn) + " Ycolumn=" + n(ycolumn) + " Nlines==" + n(lines) +
           " LinesToSkip=" + n(skip) + "  UndefValue=" + Ard_fmt_g(undefined) + "    Xmin=" + Ard_fmt_g(xmin) +
           " Xmax=" + Ard_fmt_g(xmax) + " Xstep=" + Ard_fmt_g(xstep) + "    Ymin=" + Ard_fmt_g(ymin) +
           " Ymax=" + Ard_fmt_g(ymax) + " Ystep=" + Ard_fmt_g(ystep) + "    [Percent=Yes|No]\n";
}


// The steps run from harmless to destructive: read the points, pick a set, and only then clear the
// window and grid. The results go back to the caller in stages, so how much of the box and counts
// has changed depends on where a build stops.
int Plot_computeSurfaceF(int percent, int *lines, int *columns, int skip, int xcolumn, int ycolumn,
                         double undefined, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                         float *ystep, const char *path, int *total)
{
    *total = 0;
    if (!path || !*path)
        return 0;
    // The caller's counts are kept apart because *lines and *columns are overwritten on success.
    // If 500 points are read, *lines becomes 500 while the replay line still holds the number
    // passed in.
    const int askedLines = *lines, askedColumns = *columns;
    int readLines = *lines, readColumns = *columns;
    std::vector<float> x, y;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!ReadsimpleFile(&readLines, &readColumns, skip, xcolumn, ycolumn, undefined, path, &x0, &x1, &y0, &y1, &x,
                        &y))
        return 0;

    // Taken once, so that the clearing and the recording below concern the same window.
    const int w = windownum;
    const int set = Ard_point_surface_set();
    if (set < 0)
        return 0;
    // A build into the current set replaces everything the window showed.
    if (!ADD_NEWPLOT && Ard_valid_window(w))
        clear_all_all(w);
    // PointBox groups its values by axis (min, max, step), unlike the parameter list, which pairs
    // X with Y.
    PointBox box{*xmin, *xmax, *xstep, *ymin, *ymax, *ystep};
    std::vector<PointRun> runs{{x.data(), y.data(), x.size(), false}};
    const PointGridStatus st = Ard_grid_points_to_set(runs, &box, x0, x1, y0, y1, false, percent, total);
    // Assigning an empty vector gives the storage back, which clear() need not do. The pointers
    // put in runs are stale from here on, so runs must not be used again.
    x = std::vector<float>();
    y = std::vector<float>();
    if (st == PointGridStatus::BadBox)
        return 0;
    *xmin = box.xmin;
    *xmax = box.xmax;
    *xstep = box.xstep;
    *ymin = box.ymin;
    *ymax = box.ymax;
    *ystep = box.ystep;
    // The box has been handed back by now, so a build that fails for a reason other than BadBox
    // still changes the caller's values.
    if (st != PointGridStatus::Built)
        return 0;
    // Written as a negated comparison so that NaN limits are refused along with a flat surface,
    // such as zmin and zmax both 5. The set is already filled and must be emptied again.
    if (!(Tria[set].zmax > Tria[set].zmin)) {
        clear_DataStructure(set);
        clear_GfxStructure(set);
        Plot_message("No surface to draw (check the \"step\" values)!!");
        return 0;
    }

    Ard_open_contour_dialogs();
    *lines = readLines;
    *columns = readColumns;
    const char *given = tmp_sourceCSURF.c_str();
    if (!Ard_path_recordable(given)) {
        Plot_message("The file name holds a quote, a line end, a control code or a blank at an end: "
                     "the surface is not recorded and a saved plot or command file will not repeat it");
        // The surface is built and stays on screen, so the result is still 1; only the replay line
        // is left out.
        return 1;
    }
    // The line takes the box the gridding settled on, not the automatic markers a caller may have
    // passed, so a replay asks for that same box.
    Ard_readstack_add_surface(w, Ard_compsurf_line(given, askedColumns, xcolumn, ycolumn, askedLines, skip,
                                                   Gfx[set].undefined, box.xmin, box.xmax, box.xstep, box.ymin,
                                                   box.ymax, box.ystep)
                                     .c_str());
    return 1;
}

void Plot_computeSurfaceM(int percent, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                          float *ystep, int *total)
{
    Plot_computeSurfaceMDO(percent, xmin, ymin, xmax, ymax, xstep, ystep, total, 1, -1);
}

namespace {

// b holds X start, Y start, X end, Y end, X step, Y step. The text keeps six significant digits:
// 1234567 becomes 1.23457e+06, and a later frozen build starts from that rounded value.
void show_box(const float b[6], int total)
{
    ComputeSurfacePanel &p = compute_surface_panel;
    p.xmin = Ard_fmt_g(b[0]);
    p.ymin = Ard_fmt_g(b[1]);
    p.xmax = Ard_fmt_g(b[2]);
    p.ymax = Ard_fmt_g(b[3]);
    p.xstep = Ard_fmt_g(b[4]);
    p.ystep = Ard_fmt_g(b[5]);
    p.count = "Total points: " + std::to_string(total);
}

}  // namespace

// The fields are refreshed whether or not the build worked. If the file cannot be read with the
// freeze off, they show -8421 and the label says "Total points: 0".
void Ard_compute_surface_build(ColumnFields *columns)
{
    ComputeSurfacePanel &p = compute_surface_panel;
    // X start, Y start, X end, Y end, X step, Y step.
    float b[6] = {ARD_AUTO_BOX, ARD_AUTO_BOX, ARD_AUTO_BOX, ARD_AUTO_BOX, ARD_AUTO_BOX, ARD_AUTO_BOX};
    // Each field falls back on its own: one that does not parse becomes automatic while the other
    // five keep their typed values.
    if (p.freeze) {
        b[0] = Ard_field_real(p.xmin.c_str(), ARD_AUTO_BOX);
        b[1] = Ard_field_real(p.ymin.c_str(), ARD_AUTO_BOX);
        b[2] = Ard_field_real(p.xmax.c_str(), ARD_AUTO_BOX);
        b[3] = Ard_field_real(p.ymax.c_str(), ARD_AUTO_BOX);
        b[4] = Ard_field_real(p.xstep.c_str(), ARD_AUTO_BOX);
        b[5] = Ard_field_real(p.ystep.c_str(), ARD_AUTO_BOX);
    }
    int total = 0;
    if (!filenameCSURF.empty()) {
        // Stands in when the caller has no column fields; the counts written into it are dropped
        // on return.
        ColumnFields none;
        ColumnFields &f = columns ? *columns : none;
        // lines and columns go by address, so after a successful build the next one asks for the
        // counts this one found.
        Plot_computeSurfaceF(RESULTYPE, &f.lines, &f.columns, f.skip, f.xcolumn, f.ycolumn, f.undef, &b[0], &b[1],
                             &b[2], &b[3], &b[4], &b[5], filenameCSURF.c_str(), &total);
    } else {
        Plot_computeSurfaceM(RESULTYPE, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &total);
    }
    show_box(b, total);
}

void Ard_compute_surface_show(const float box[6], int total) { show_box(box, total); }
