// The compute-surface dialog without its widgets: the file it grids (or
// none, for the window's curves), the file builder Plot_computeSurfaceF
// with the replay line it records, and the build the dialog's opening and
// "Apply" run on the dialog's fields held as text. The dialog (when built)
// copies its widgets into compute_surface_panel before a build and shows
// the record after it.
#pragma once

#include "read/read_panel.h"

#include <string>

// The file the dialog grids, a decompressed copy when the chosen file was
// compressed; empty: the current window's curves are gridded.
extern std::string filenameCSURF;
// The file as chosen, written into the replay line.
extern std::string tmp_sourceCSURF;

// The dialog's fields: the six box values, the "Freeze editor values"
// toggle and the count label under the toggles.
struct ComputeSurfacePanel {
    std::string xmin, ymin, xstep, ystep, xmax, ymax;
    bool freeze = false;
    std::string count = "Surface box parameters...........................";
};
extern ComputeSurfacePanel compute_surface_panel;

// The replay line of a file build: path as chosen, the read parameters as
// the caller passed them, the set's undefined value and the box used.
std::string Ard_compsurf_line(const char *path, int columns, int xcolumn, int ycolumn, int lines, int skip,
                              double undefined, double xmin, double xmax, double xstep, double ymin, double ymax,
                              double ystep);

// The file builder: reads the X and Y columns of path, grids them into a
// set (a free one in add-plot mode, else the current one after the window
// is cleared) and, on success, opens the contour dialogs and appends the
// replay line to the window's surface commands (a path the command
// language cannot carry is read but not recorded, and the user is told).
// Nothing for an empty path; a failed read leaves the window, the sets and
// the box untouched. *lines and *columns receive the point count and the
// column count used after a successful build; the box receives the box
// used when it was valid; *total the points counted (0 when the build
// stopped before counting). 1 when the surface was built.
int Plot_computeSurfaceF(int percent, int *lines, int *columns, int skip, int xcolumn, int ycolumn,
                         double undefined, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                         float *ystep, const char *path, int *total);

// The curve builder of the dialog: Plot_computeSurfaceMDO on every curve of
// the current window, opening the contour dialogs on success.
void Plot_computeSurfaceM(int percent, float *xmin, float *ymin, float *xmax, float *ymax, float *xstep,
                          float *ystep, int *total);

// One build of the dialog on compute_surface_panel: the box is automatic
// (-8421) unless "Freeze editor values" is on, when each field that reads
// as "%g" gives its value; with a file the read dialog's column fields
// give the read parameters (columns receives the column count used), else
// the window's curves are gridded with RESULTYPE. The fields then show the
// box ("%g") and the count label "Total points: %d".
void Ard_compute_surface_build(ColumnFields *columns);

// The six box fields and the count label after a build by another road
// (the client's request): the box and the points counted.
void Ard_compute_surface_show(const float box[6], int total);
