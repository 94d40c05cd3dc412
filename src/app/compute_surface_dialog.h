// The compute-surface dialog (dialog state 35): opening it from the plot
// window's menu (the window's curves) or from the read dialog (the chosen
// file), its buttons and toggles. The builds run without widgets
// (read/compute_surface.h); these handlers copy the fields in and out.
#pragma once

// Ard_compute_surface_refresh, which the server or the programs call too, is in
// app/shell_calls.h.
#include "app/shell_calls.h"

struct _WidgetRec;

inline constexpr int ARD_DLG_COMPUTE_SURFACE = 35;

// 19 widget handles in creation order.
struct ArdenoComputeSurfaceContext {
    _WidgetRec *w[19];
};
extern ArdenoComputeSurfaceContext *UxArdeno_compute_surfaceContext;
enum ComputeSurfaceWidget {
    CS_TOP = 0, CS_APPLY = 1, CS_CLOSE = 2, CS_TITLE = 3, CS_YMIN = 4, CS_XMIN = 6, CS_YMAX = 8, CS_XMAX = 9,
    CS_YSTEP = 12, CS_XSTEP = 13, CS_FREEZE = 16, CS_COUNT = 17, CS_PERCENT = 18,
};
_WidgetRec *create_Ardeno_compute_surface();

// "Build a surface from X Y data..." of a plot window: the window's curves.
void Plot_computesurfacefdots();
// The read dialog's action "Build a surface from X Y data": its file.
void Plot_computeSurface();
// Opens the dialog and builds at once.
void Plot_surfacefdots();
// One build with the dialog's fields (and the read dialog's).
void Plot_computeSurfacestart();
void Plot_applycompsurf();
void Plot_surfacetype();
void Plot_quitcompsurf();
void Plot_compsurfdestroy();
