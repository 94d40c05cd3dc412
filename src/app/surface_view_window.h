// The surface view window: the current surface set's overview picture
// (built by surface/surface_view.h, composed by view3d/surface_view_logic.h)
// shown in a top-level window with menus to zoom, rescale, read values and
// switch colour tables and overlays. Owns the window's picture pixmap, the
// copy context xput_gc1, the label context and the tracking cursor.
#pragma once

#include <X11/Xlib.h>

struct _WidgetRec;

// Dialog state of the window in W_plotstate.
constexpr int ARD_DLG_SURFACE_VIEW = 27;

// The widgets of one instance, in creation order.
struct ArdenoSurfaceViewContext {
    _WidgetRec *w[36];
};
extern ArdenoSurfaceViewContext *UxArdeno_surface_viewContext;
enum SurfaceViewWidget {
    SV_MAIN = 0,
    SV_MENUBAR = 1,
    SV_ZOOM = 3,
    SV_VALUES = 4,
    SV_RESCALE = 5,
    SV_UPS = 6,
    SV_LSR = 7,
    SV_CLOSE = 8,
    SV_LUT_BASE = 11,
    SV_CLEAR_ALL = 28,
    SV_AREA = 34,
    SV_VALUE_FIELD = 35
};
_WidgetRec *create_Ardeno_surface_view();

// Copy context of the view picture: function copy, include-inferiors, all
// planes; shared with the digitizer.
extern GC xput_gc1;
// Makes xput_gc1 on the root window when it does not exist yet (anew
// after the toolkit was opened on another connection).
void make_xput_gc1();

// Opens the window on the current set (the whole set, recomputed) and fits
// its shell to the picture.
void surface_view();
void Plot_closesurfaceview();
void Plot_surfaceresizewidget();
void Plot_resizesurfaceviewmain();
void Plot_exposepsurfaceview();
void Plot_zoomsurfaceview(_WidgetRec *);
void Plot_valuesurfaceview(_WidgetRec *);
void Plot_defaultssurfaceview(_WidgetRec *);
void Plot_defaultssurfaceviewups(_WidgetRec *);
void Plot_defaultssurfaceviewlsr(_WidgetRec *);
// Overlay choice of the "Objects" menu: 0 rebuilds the plain picture, 1
// triangles, 2 region outline, 3 points, 4 all three, drawn onto the picture.
void Set_triangles(_WidgetRec *, int mode);
void Plot_destroysurfaceview();
void Plot_createplotsurfaceview();
// Draws the overlays of the overlay mode into the picture.
void draw_triangles(Pixmap picture);

// What "Zoom" and "Show values" do with the box (pixels, corners in any
// order) and the pointer position they read.
void Ard_surface_view_zoom_box(int x1, int y1, int x2, int y2);
void Ard_surface_view_track_at(int x, int y);

// The hooks of the view build (base/hooks.h).
int Ard_surface_view_area(int *width, int *height);
void Ard_surface_view_show(float lo, float hi);
void Ard_surface_view_drop();
