// The stretch dialog: the value range the current plot window's colour
// table spans, the part of the table used and the colour-scale bar's
// levels, over a histogram of the window's resampled surface. The rules
// are view3d/surface_view_logic.h's; this file owns the histogram picture
// (HISTO) and the dialog's handlers. Widgets: create_Ardeno_set_stretch.
#pragma once

struct _WidgetRec;

constexpr int ARD_DLG_STRETCH = 31;

struct ArdenoSetStretchContext {
    _WidgetRec *w[25];
};
extern ArdenoSetStretchContext *UxArdeno_set_stretchContext;
enum SetStretchWidget {
    SS_TOP = 0,
    SS_APPLY = 1,
    SS_CLOSE = 2,
    SS_MIN = 4,
    SS_DATA_MAX = 5,
    SS_MAX = 6,
    SS_LUT_LOW = 8,
    SS_LUT_HIGH = 9,
    SS_DATA_MIN = 15,
    SS_BAR_GROUP = 16,
    SS_BAR_LOW = 17,
    SS_BAR_HIGH = 18,
    SS_HISTOGRAM = 23,
    SS_CUTOFF = 24
};
_WidgetRec *create_Ardeno_set_stretch();

// "Surface set stretch..." of a plot window (its drawing area).
void Plot_surfacestretch(_WidgetRec *drawing_area);
// The fields, respectively the histogram, of the current window when the
// dialog is shown (the draw/ and surface/ calls reach these by hooks).
void Ard_stretch_show_fields();
void Ard_stretch_draw_histogram();
void Ardeno_apply_stretch();
void Ardeno_apply_stretchDOIT();
void Ardeno_histo_stretch();
void stretch_histo_expose();
void Ardeno_stretchexit();
void Ardeno_destroysetstretch();
// What "Mouse cut-off selection" does with the line it reads (rows).
void Ard_stretch_cutoff_rows(int y1, int y2);
