// Hover highlighting and click-to-edit of the plot windows (see
// pointer_hover.h).
#include "app/pointer_hover.h"

#include "app/annot_dialog.h"
#include "app/axis_dialog.h"
#include "app/legend_dialog.h"
#include "app/dialog_runtime.h"
#include "app/page_view.h"
#include "app/pointer_select.h"
#include "app/title_dialog.h"
#include "base/globals.h"
#include "draw/annot_geometry.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "xdevice/screen_window.h"

#include <algorithm>
#include <cmath>

// Lights the part of a plot under the pointer and opens the matching edit dialog when the button
// is released. Test_mainplot_Motion receives the events; on a press or motion, hover rebuilds the
// zones from the layout in gra_win_info, looks for an annotation first and a fixed zone second,
// and draws the one found. release draws it once more and picks the dialog from it. The lit zone
// is kept in oldechorec, -1 for none, and its shape in boxEcho. Drawing the same shape a second
// time serves as erasing it, so lighting and erasing must alternate.
EchoZone boxEcho[6];
// Holds the annotation box just found, not the one lit before: hover copies it into boxEcho once
// the old light has been erased.
EchoZone oldboxEcho;
int oldechorec = -1;
// Annotation slot of the lit zone; it counts here only while oldechorec is ECHO_ANNOT.
int oldsymb = -1;

// Derives the zones from the plot frame, using the middle third of each side. A frame from (100,
// 80) to (700, 500) gives a title zone of x 300 to 500, y 20 to 60, and an x-axis zone of x 300 to
// 500, y 500 to 530. The ECHO_ANNOT entry is left alone, because hover still needs it to erase a
// lit annotation.
void Plot_windowratio(EchoZone z[6])
{
    const LocalWindow *T = gra_win_info;
    if (!T)
        return;
    const int L = T->left, Tp = T->top, R = T->right, B = T->bottom;
    const int W = (R - L) / 3, H = (B - Tp) / 3;
    z[ECHO_TITLE] = {L + W, Tp / 4, L + 2 * W, Tp - Tp / 4, 0};
    // Happens only when the frame's top is 0 or less.
    if (z[ECHO_TITLE].y0 >= z[ECHO_TITLE].y1)
        z[ECHO_TITLE].y0 = 5;
    z[ECHO_YAXIS] = {L / 2, Tp + H, L - T->dev.axis_char_width, Tp + 2 * H, 0};
    z[ECHO_XAXIS] = {L + W, B, L + 2 * W, B + 30, 0};
    z[ECHO_CORNER] = {2, B, L + 2, 2 * B, 0};
    // An all-zero box stands for no legend; Ard_zone_at skips it because x0 equals x1.
    z[ECHO_LEGEND] = {0, 0, 0, 0, 0};
    const GraphWindow &g = *GRWIN;
    if (!g.legend_shown)
        return;
    const std::vector<DrawnLegendRow> rows = Ard_legend_rows(*T);
    const float fw = static_cast<float>(R - L), fh = static_cast<float>(B - Tp);
    const int left = static_cast<int>(static_cast<float>(L) + fw * g.legend_x);
    const int right = static_cast<int>(static_cast<float>(L) + fw * (g.legend_x + g.legend_len));
    // The legend zone is a strip 20 pixels wide about the middle of the legend's length. With L
    // 100, R 700, legend_x 0.5 and legend_len 0.25, left is 400, right 550 and middle 475, so the
    // strip runs from 465 to 485.
    const int middle = left + (right - left) / 2;
    z[ECHO_LEGEND].x0 = middle - 10;
    z[ECHO_LEGEND].x1 = middle + 10;
    z[ECHO_LEGEND].y0 = static_cast<int>(static_cast<float>(Tp) + fh * g.legend_y);
    // Down to the last row as it is drawn.
    z[ECHO_LEGEND].y1 = rows.empty() ? z[ECHO_LEGEND].y0 : rows.back().y;
}

// Later tests override earlier ones, so the legend wins over the other zones. The title, axis and
// corner zones are open towards the window's edge: with a title box of y 20 to 60, a pointer at y
// 10 still counts. Returns -1 when no zone matches.
int Ard_zone_at(const EchoZone z[6], int x, int y)
{
    int zone = -1;
    const EchoZone &t = z[ECHO_TITLE], &ya = z[ECHO_YAXIS], &xa = z[ECHO_XAXIS], &c = z[ECHO_CORNER],
                   &l = z[ECHO_LEGEND];
    if (t.x0 < x && x < t.x1 && y < t.y1)
        zone = ECHO_TITLE;
    if (x < ya.x1 && ya.y0 < y && y < ya.y1)
        zone = ECHO_YAXIS;
    if (xa.x0 < x && x < xa.x1 && y > xa.y0)
        zone = ECHO_XAXIS;
    if (x < c.x1 && y > c.y0)
        zone = ECHO_CORNER;
    if (l.x0 != l.x1 && l.x0 < x && x < l.x1 && l.y0 < y && y < l.y1)
        zone = ECHO_LEGEND;
    return zone;
}

namespace {

bool strictly_inside(float x, float y, float x0, float y0, float x1, float y1)
{
    // Each product is negative only when the pointer lies between the two sides, whichever is
    // larger: for sides 10 and 20, x 15 gives 5 * -5 = -25. On a side the product is 0, which is
    // outside.
    return (x1 - x) * (x0 - x) < 0 && (y1 - y) * (y0 - y) < 0;
}

bool between(float v, float a, float b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Line, arrow or extra axis within 5 pixels.
bool near_line(float x, float y, float x0, float y0, float x1, float y1)
{
    // Both ends catch the pointer from any direction, even slightly beyond the line.
    if (std::fabs(x0 - x) < 5 && std::fabs(y0 - y) < 5)
        return true;
    if (std::fabs(x1 - x) < 5 && std::fabs(y1 - y) < 5)
        return true;
    const float dx = x1 - x0, dy = y1 - y0;
    // Nearly upright and nearly level lines are compared with the second end's coordinate alone,
    // because the slope formula below is of little use when dx is close to 0.
    if (std::fabs(dx) < 10 && between(y, y0, y1) && std::fabs(x1 - x) < 5)
        return true;
    if (std::fabs(dy) < 10 && between(x, x0, x1) && std::fabs(y1 - y) < 5)
        return true;
    // The distance is measured vertically, not at right angles to the line. From (0, 0) to (100,
    // 50), a pointer at (40, 23) compares with height 20, is 3 away and hits.
    if (dx != 0 && between(x, x0, x1) && between(y, y0, y1) && std::fabs((x - x0) * dy / dx + y0 - y) < 5)
        return true;
    return false;
}

// The pointer turned into the frame of a text at corner (x0, y0) turned by
// `angle` degrees. On the corner itself the turned point is the corner.
void turn_into_text(float x, float y, float x0, float y0, float angle, float *tx, float *ty)
{
    const int dx = static_cast<int>(x0 - x), dy = static_cast<int>(y0 - y);
    const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (d == 0) {
        *tx = x0;
        *ty = y0;
        return;
    }
    // acos gives only 0 to pi, so the sign of dy decides whether the pointer is above or below the
    // corner. With corner (100, 100), angle 90 and pointer (100, 60), d is 40 and theta is 2 pi,
    // which gives (140, 100): 40 pixels along the unturned text.
    const double phi = std::acos(dx / d);
    const double psi = dy > 0 ? M_PI - phi : phi - M_PI;
    const double theta = 2 * M_PI - (psi + angle * M_PI / -180.0);
    *tx = static_cast<float>(static_cast<int>(static_cast<int>(d * std::cos(theta)) + x0));
    *ty = static_cast<float>(static_cast<int>(static_cast<int>(d * std::sin(theta)) + y0));
}

}  // namespace

// Goes through all annotation slots of the window and keeps the hit with the lowest closeness
// score. Returns 1 with its box and slot, or 0 with slot -1; without a hit only the box's angle is
// set.
int Plot_lightsymb(int window, int x, int y, EchoZone *box, int *slot)
{
    box->angle = 0;
    *slot = -1;
    LocalWindow *T = gra_win_info;
    if (!T || !Ard_valid_window(window))
        return 0;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    float best = 9999.0f;
    int found = -1;
    const GraphWindow &g = GRAPH[window];
    for (int s = 0; s < ARD_MAXANNOT; ++s) {
        const Annotation &a = g.annot[s];
        // Only the last digit of kind selects the shape, so kinds 12 and 2 are tested alike.
        if (a.kind > 99 || a.window != window)
            continue;
        const int shape = a.kind % 10;
        float X1, Y1, X2, Y2;
        int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
        gra_compute_relative_annotation(window, T, s, &X1, &Y1, &X2, &Y2, &ix0, &iy0, &ix1, &iy1);
        // For an axis, size is an index into patch, so its range is checked before it is used.
        if (shape == ANNOT_AXIS && a.size < ARD_MAXPATCH && g.patch[a.size].side != 2) {
            LocalWindow *saved = gra_win_info;
            // xplot_set_ax takes no layout argument, so the global is pointed at T for the call
            // and put back afterwards.
            gra_win_info = T;
            xplot_set_ax(g.patch[a.size].side, &ix0, &iy0, &ix1, &iy1);
            gra_win_info = saved;
        }
        float x0 = static_cast<float>(ix0), y0 = static_cast<float>(iy0);
        float x1 = static_cast<float>(ix1), y1 = static_cast<float>(iy1);
        bool hit = false;
        float angle = 0;
        switch (shape) {
        case ANNOT_TEXT: {
            int tw = 0, th = 0;
            // A text's far corner comes from its measured extents. Without a string they stay 0,
            // and a box of no size cannot be hit.
            if (a.text)
                my_XTextExtents(a.size, a.text, &tw, &th, Ard_size_factor(a.y2));
            x1 = x0 + static_cast<float>(tw);
            y1 = y0 + static_cast<float>(th);
            if (a.x2 == 0) {
                hit = strictly_inside(px, py, x0, y0, x1, y1);
            } else {
                float tx, ty;
                turn_into_text(px, py, x0, y0, a.x2, &tx, &ty);
                hit = strictly_inside(tx, ty, x0, y0, x1, y1);
                angle = a.x2;
            }
            break;
        }
        case ANNOT_BOX:
            hit = strictly_inside(px, py, x0, y0, x1, y1);
            break;
        case ANNOT_SYMBOL:
            // Within 5 pixels of the centre; the far corner is then set to the centre so that the
            // score below becomes a squared distance.
            hit = (px - x0) * (px - x0) + (py - y0) * (py - y0) < 25;
            x1 = x0;
            y1 = y0;
            break;
        case ANNOT_LINE:
        case ANNOT_ARROW:
        case ANNOT_AXIS:
            hit = near_line(px, py, x0, y0, x1, y1);
            break;
        default:
            break;
        }
        if (!hit)
            continue;
        auto take = [&] {
            found = s;
            if (shape == ANNOT_SYMBOL) {
                box->x0 = static_cast<int>(x0 - 10);
                box->y0 = static_cast<int>(y0 - 10);
                box->x1 = box->x0 + 20;
                box->y1 = box->y0 + 20;
            } else {
                box->x0 = static_cast<int>(x0);
                box->y0 = static_cast<int>(std::min(y0, y1));
                box->x1 = static_cast<int>(std::fabs(x1 - x0) + static_cast<float>(box->x0));
                box->y1 = static_cast<int>(std::fabs(y1 - y0) + static_cast<float>(box->y0));
            }
            box->angle = angle;
        };
        // The score is the product of the distances to two opposite sides, small near a side. In a
        // box 400 pixels square, 10 pixels from the left gives 10 * 390 = 3900 and is taken, while
        // the centre gives 40000 both ways, above the starting 9999, and is not. On equal scores
        // the earlier slot stays.
        const float da = std::fabs((x1 - px) * (x0 - px)), db = std::fabs((y1 - py) * (y0 - py));
        if (da < best) {
            best = da;
            take();
        }
        if (db < best) {
            best = db;
            take();
        }
    }
    *slot = found;
    return found != -1 ? 1 : 0;
}

// Gives the corners in order round the outline. A turned box pivots on (x0, y0), and positive
// angles turn it anticlockwise on the screen: 40 by 10 at (100, 100) with angle 90 has corners
// near (100, 100), (100, 60), (110, 60) and (110, 100) before Ard_device_coord.
void Ard_echo_polygon(int x0, int y0, int x1, int y1, float angle, XPoint out[4])
{
    auto pt = [](double x, double y) {
        return XPoint{static_cast<short>(Ard_device_coord(x)), static_cast<short>(Ard_device_coord(y))};
    };
    if (angle == 0) {
        out[0] = pt(x0, y0);
        out[1] = pt(x1, y0);
        out[2] = pt(x1, y1);
        out[3] = pt(x0, y1);
        return;
    }
    const float w = static_cast<float>(std::abs(x1 - x0)), h = static_cast<float>(std::abs(y1 - y0));
    const float alpha = static_cast<float>(angle * 3.1415927 / -180.0 + 6.2831853);
    const float beta = alpha + 1.57079f;
    const float p1x = static_cast<float>(x0) + w * std::cos(alpha), p1y = static_cast<float>(y0) + w * std::sin(alpha);
    out[0] = pt(x0, y0);
    out[1] = pt(p1x, p1y);
    out[2] = pt(p1x + h * std::cos(beta), p1y + h * std::sin(beta));
    out[3] = pt(static_cast<float>(x0) + h * std::cos(beta), static_cast<float>(y0) + h * std::sin(beta));
}

void xfillrectangles(int window, GC gc, int x0, int y0, int x1, int y1, float angle)
{
    if (!display || !gc || !Ard_valid_window(window) || !xplot_windows[window])
        return;
    XPoint p[4];
    Ard_echo_polygon(x0, y0, x1, y1, angle, p);
    // Convex is a promise to the X server, kept because the corners form a rectangle listed in
    // order.
    XFillPolygon(display, xplot_windows[window], gc, p, 4, Convex, CoordModeOrigin);
}

namespace {

void draw_zone(int window, int zone)
{
    const EchoZone &z = boxEcho[zone];
    xfillrectangles(window, echoGC, z.x0, z.y0, z.x1, z.y1, z.angle);
}

void hover(int n, int x, int y)
{
    Plot_windowratio(boxEcho);
    int slot = -1;
    // An annotation is asked for first, so it wins where it lies over a fixed zone.
    int zone = Plot_lightsymb(n, x, y, &oldboxEcho, &slot) ? ECHO_ANNOT : Ard_zone_at(boxEcho, x, y);
    if (zone < 0) {
        if (oldechorec >= 0) {
            draw_zone(n, oldechorec);
            oldechorec = -1;
            XFlush(display);
        }
        return;
    }
    // Still on the same thing: drawing again would put the light out.
    if (zone == oldechorec && (zone != ECHO_ANNOT || slot == oldsymb))
        return;
    // The old light must go before boxEcho[ECHO_ANNOT] is replaced, since draw_zone reads the
    // shape from there. Moving from one annotation to another would otherwise redraw the new box
    // and leave the old one lit.
    if (oldechorec >= 0)
        draw_zone(n, oldechorec);
    boxEcho[ECHO_ANNOT] = oldboxEcho;
    oldsymb = slot;
    draw_zone(n, zone);
    oldechorec = zone;
    XFlush(display);
}

void release(int n)
{
    if (oldechorec >= 0) {
        draw_zone(n, oldechorec);
        XFlush(display);
    }
    _WidgetRec *area = mainplotwindow[n].drawing_area;
    // The zone is copied and the state reset before a dialog is opened, so events handled during
    // that call find nothing lit.
    const int zone = oldechorec;
    oldechorec = -1;
    switch (zone) {
    case ECHO_TITLE:
        Plot_showtitle(area);
        break;
    case ECHO_YAXIS:
        // Both axes share one dialog call, so the choice is passed beforehand: 1 for the y axis, 0
        // for the x axis and the corner.
        Plot_gridaxixblind(1);
        Plot_axesettingX(area);
        break;
    case ECHO_XAXIS:
    case ECHO_CORNER:
        Plot_gridaxixblind(0);
        Plot_axesettingX(area);
        break;
    case ECHO_ANNOT:
        // Plot_annot is given no slot, so the chosen one is left in plotshownext before the call.
        plotshownext = oldsymb;
        Plot_annot(1, area);
        break;
    case ECHO_LEGEND:
        Plot_crealegend(area);
        break;
    default:
        break;
    }
}

}  // namespace

void Test_mainplot_Motion(const XEvent *event)
{
    if (!display || !event)
        return;
    const int type = event->type;
    const Window xwin = event->xany.window;
    const int n = get_windownum(xwin);
    // A release in the page view picks a cell while the page-setting
    // dialog is shown.
    if (n < 0) {
        if (type == ButtonRelease && xwin == Page_area1_window && W_plotstate[ARD_DLG_PAGE_SETTING].shown) {
            Window root, child;
            int rx, ry, x = 0, y = 0;
            unsigned state = 0;
            QUERYPointer(xwin, &root, &child, &rx, &ry, &x, &y, &state, 0);
            Plot_pagefinger(x, y);
        }
        return;
    }
    // An empty window has nothing to light or edit; a press only makes it current.
    if (nothing_to_draw(n)) {
        if (type == ButtonPress)
            set_windownum(xwin);
        return;
    }
    Window root, child;
    int rx, ry, x = 0, y = 0;
    unsigned state = 0;
    QUERYPointer(xwin, &root, &child, &rx, &ry, &x, &y, &state, 0);
    // This comes before the comparison with windownum, so that a press in another window can
    // select it and light a zone in one go.
    if (type == ButtonPress)
        set_windownum(xwin);
    // Motion or release in a window that is not current lights and opens nothing; the current
    // window is just set again, if it still exists.
    if (n != windownum) {
        if (xplot_windows[windownum])
            set_windownum(xplot_windows[windownum]);
        return;
    }
    if (type == ButtonPress || type == MotionNotify)
        hover(n, x, y);
    else if (type == ButtonRelease)
        release(n);
}
