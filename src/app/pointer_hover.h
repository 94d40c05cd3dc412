// Hover highlighting and click-to-edit of the current plot window: the
// title area, the Y axis, the X axis, the lower left corner, the legend
// band or an annotation under the pointer is inverted (XOR on echoGC), and
// a button release there opens that element's settings. A button press in a
// plot window makes it current. The main loop hands every event to
// Test_mainplot_Motion after dispatching it.
//
// The zone geometry and the annotation hit test work on the current
// target (gra_win_info) and window record (GRWIN) and need no display.
#pragma once

#include <X11/Xlib.h>

// One highlight zone, in pixels of the drawing area (y down); angle in
// degrees, 0 except for a rotated text annotation.
struct EchoZone {
    int x0, y0, x1, y1;
    float angle;
};

// Zones by number: 0 title, 1 Y axis, 2 X axis, 3 lower left corner, 4 the
// highlighted annotation, 5 legend band.
enum EchoZoneNumber { ECHO_TITLE = 0, ECHO_YAXIS = 1, ECHO_XAXIS = 2, ECHO_CORNER = 3, ECHO_ANNOT = 4,
                      ECHO_LEGEND = 5 };
extern EchoZone boxEcho[6];
// The box of the annotation the last annotation test found.
extern EchoZone oldboxEcho;
// The zone highlighted now (-1 none) and, for zone 4, its annotation slot.
extern int oldechorec;
extern int oldsymb;

// Fills zones 0, 1, 2, 3 and 5 of `zones` for the current window and target.
void Plot_windowratio(EchoZone zones[6]);
// The zone among 0, 1, 2, 3 and 5 that holds (x, y), -1 when none: later
// zones win (legend over axes over title); all comparisons strict.
int Ard_zone_at(const EchoZone zones[6], int x, int y);
// 1 when an annotation of window `window` lies under (x, y): slot = its
// index, box = its highlight rectangle; 0 with slot = -1 when none. Earlier
// slots win ties.
int Plot_lightsymb(int window, int x, int y, EchoZone *box, int *slot);
// Fills the rectangle (turned by angle degrees about (x0, y0)) as a convex
// polygon in plot window `window`'s X window.
void xfillrectangles(int window, GC gc, int x0, int y0, int x1, int y1, float angle);
// The four corners xfillrectangles fills.
void Ard_echo_polygon(int x0, int y0, int x1, int y1, float angle, XPoint out[4]);

// The main loop's pointer hook of the plot windows.
void Test_mainplot_Motion(const XEvent *event);
