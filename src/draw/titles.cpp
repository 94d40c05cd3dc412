// Title, annotation and legend-text drawing of the current window.
#include "draw/titles.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/annot_geometry.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/extra_axes.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/markup.h"
#include "draw/pixel_roles.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/windows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A marked-up text converted into control codes, in a buffer of its
// length plus `extra` bytes (never less than the conversion needs).
std::vector<char> filtered(const char *text, std::size_t extra)
{
    const std::size_t len = std::strlen(text);
    // `extra` is only a lower bound on the spare room. The size filtlen_out_size gives for the
    // source length wins whenever it is larger, so a caller's guess cannot make the buffer too
    // short.
    std::vector<char> out(std::max(len + extra, filtlen_out_size(len)), 0);
    filtlen(text, out.data());
    return out;
}

// The screen's text context goes back to the zero pixel after a text in
// the slot's colour.
void reset_text_gc()
{
    if (shell_hooks.engine_display())
        shell_hooks.screen_text_pixels(zeroPixel, 0, 0);
}

// Plot-area fraction of a device offset; 0 for an empty plot area.
float fraction(int offset, int extent)
{
    return extent != 0 ? static_cast<float>(offset) / static_cast<float>(extent) : 0.0f;
}

}  // namespace

void DrawTitle(LocalWindow *T)
{
    const GraphWindow &g = *GRWIN;
    if (!T || blk_chain(g.title) == 0)
        return;
    const float size = Ard_size_factor(g.title_size);
    const std::vector<char> text = filtered(g.title, ARD_TITLE_LEN);
    // The test looks at the converted text, after blk_chain has already ruled out a blank title.
    // Annotation-only windows get a title that begins with this character, so they show none.
    if (text[0] == '@')
        return;

    const int x = (T->left + T->right) / 2;
    int y = T->top;
    const float ach = static_cast<float>(T->dev.axis_char_height);
    // Device rows grow downward, so every subtraction moves the title up. With ax_t set, only top
    // extra axes lift it, and the title's own height is not added.
    if (ax_t) {
        for (const Annotation &a : g.annot) {
            // `size` of an axis annotation is an index into g.patch, so it must pass the range
            // test here before it is used below.
            if (a.kind > 99 || a.kind % 10 != ANNOT_AXIS || a.window != windownum ||
                a.size >= ARD_MAXPATCH)
                continue;
            const ExtraAxisPatch &p = g.patch[a.size];
            if (p.side != 1)
                continue;
            // Each top axis takes three character heights for its labels and three more if it has
            // a title. With top 100, character height 10 and both size factors 1, a titled axis
            // puts y at about 40, and a second one would start from there.
            y = Ard_device_coord(y - 3 * ach * Ard_size_factor(p.label_size));
            if (blk_chain(a.text) > 0)
                y = Ard_device_coord(y - 3 * ach * Ard_size_factor(p.title_size));
        }
    } else {
        y = Ard_device_coord(y - static_cast<float>(T->dev.title_char_height) * size);
    }
    // Several axes or a large title can push y above the first device row, and it is then held at
    // row 0.
    if (y < 0)
        y = 0;
    T->dev.text(T->dev.user, x, y, text.data(), JUST_CENTER_BOTTOM, TEXT_TITLE, 0.0,
                size * my_magnify_x, size * my_magnify_y, 3);
}

void DrawAnnotations(LocalWindow *T)
{
    for (int i = 0; i < ARD_MAXANNOT; ++i) {
        const Annotation &a = GRWIN->annot[i];
        // The kind is handed over by value because drawing a slot of kind 10 to 19 lowers a.kind.
        // The callee goes on with the kind the slot had on entry.
        if (a.kind <= 99 && a.window == windownum)
            DrawAnnotations_Comm(T, i, a.kind);
    }
}

void DrawAnnotations_Comm(LocalWindow *T, int slot, int kind)
{
    if (!T)
        return;
    // A hardcopy, an export or a target of another device: draw directly.
    if (HARDCOPY || !shell_hooks.engine_display() || !T->dev.screen) {
        DrawAnnotations_CommOnPixmap(T, slot, kind);
        return;
    }
    const unsigned long current = X_drawable(&T->dev);
    // The lookup also makes the window's attached target the current one (gra_win_info). Drawing
    // still goes through T. A drawable that is no registered plot window falls back to the current
    // window number.
    int w = get_windownum(current);
    if (w < 0)
        w = windownum;
    // The range test on w has to come first, since it guards the index into both arrays. A window
    // without a back pixmap is drawn on directly.
    const unsigned long back = w >= 1 && w < ARD_MAXWIN && xplot_windows[w] ? mainplotwindow[w].back_pixmap : 0;
    if (!back) {
        DrawAnnotations_CommOnPixmap(T, slot, kind);
        return;
    }
    // Into the back pixmap, which then goes to the window whole, so that
    // an expose that restores the pixmap keeps the annotation.
    set_X_drawable(&T->dev, back);
    DrawAnnotations_CommOnPixmap(T, slot, kind);
    // The former drawable is put back before the pixmap is shown, so that later drawing through
    // this target does not end up in the pixmap.
    set_X_drawable(&T->dev, current);
    shell_hooks.show_back_pixmap(w);
}

void gra_compute_relative_annotation(int window, const LocalWindow *T, int slot, float *X1,
                                     float *Y1, float *X2, float *Y2, int *x1, int *y1, int *x2,
                                     int *y2)
{
    // On a bad argument no output is written, so callers must give the outputs a value beforehand,
    // as DrawAnnotations_CommOnPixmap does with zeros.
    if (!T || !Ard_valid_window(window) || slot < 0 || slot >= ARD_MAXANNOT)
        return;
    const Annotation &a = GRAPH[window].annot[slot];
    const int shape = a.kind % 10;
    // Texts and symbols have one point only. A text keeps its size in y2 and hands x2 to the
    // device's text call, so neither may be converted as a coordinate.
    const bool second = shape != ANNOT_TEXT && shape != ANNOT_SYMBOL;
    const int W = T->right - T->left, H = T->bottom - T->top;
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);

    *X1 = a.x1, *Y1 = a.y1, *X2 = a.x2, *Y2 = a.y2;
    *x2 = *y2 = 0;
    // Fractions count from the left and top edges of the plot area. With left 100 and right 500,
    // an x1 of 0.5 gives 0.5 * 400 + 100 = 300.
    if (a.kind <= 9) {
        *x1 = Ard_device_coord(a.x1 * fw + T->left);
        *y1 = Ard_device_coord(a.y1 * fh + T->top);
        if (second) {
            *x2 = Ard_device_coord(a.x2 * fw + T->left);
            *y2 = Ard_device_coord(a.y2 * fh + T->top);
        }
        return;
    }
    AxisSettings *axis = GRWIN->axis;
    // Takes a data point into plot space by axis type, then into pixels by the units per pixel.
    // With ps_low_x 0 and x_units 0.01, a plot-space x of 2 lies about 200 pixels right of the
    // left edge. Y is subtracted from the bottom because device rows grow downward.
    auto device = [&](float x, float y, int *dx, int *dy) {
        float px = x, py = y;
        xplot_convert_1(0, axis[AXIS_X].type, x, y, &px, axis[AXIS_X].formula);
        xplot_convert_1(1, axis[AXIS_Y].type, x, y, &py, axis[AXIS_Y].formula);
        *dx = T->left + Ard_device_coord((px - T->ps_low_x) / T->x_units + 0.5f);
        *dy = T->bottom - Ard_device_coord((py - T->ps_low_y) / T->y_units + 0.5f);
    };
    device(a.x1, a.y1, x1, y1);
    *X1 = fraction(*x1 - T->left, W);
    *Y1 = fraction(*y1 - T->top, H);
    // For one-point shapes X2 and Y2 keep the stored values copied above, and x2 and y2 stay 0.
    if (second) {
        device(a.x2, a.y2, x2, y2);
        *X2 = fraction(*x2 - T->left, W);
        *Y2 = fraction(*y2 - T->top, H);
    }
}

void DrawAnnotations_CommOnPixmap(LocalWindow *T, int slot, int kind)
{
    if (!T || slot < 0 || slot >= ARD_MAXANNOT)
        return;
    GraphWindow &g = *GRWIN;
    Annotation &a = g.annot[slot];
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gra_compute_relative_annotation(windownum, T, slot, &X1, &Y1, &X2, &Y2, &x1, &y1, &x2, &y2);
    // This must follow the position computation, which reads a.kind to choose between fractions
    // and data coordinates. A slot of kind 12 becomes kind 2, so from the next drawing on it
    // follows the frame and no longer the axis limits.
    if (kind >= 10 && kind <= 19) {
        // Data coordinates fixed to the frame from now on.
        a.x1 = X1;
        a.y1 = Y1;
        a.kind = static_cast<uint8_t>(kind - 10);
        // Only these kinds have a second point to rewrite. Storing fractions for a text would
        // overwrite its size in y2.
        if (kind == 11 || kind == 12 || kind == 14 || kind == 15) {
            a.x2 = X2;
            a.y2 = Y2;
        }
    }
    DeviceInfo &dev = T->dev;
    auto segments = [&](int n, const int *segs) {
        dev.seg(dev.user, n, segs, a.width, SEG_DATA, a.style, a.color, g.smooth_line);
    };
    // The last digit is the shape and the tens tell how positions are stored, so the result is the
    // same before and after the slot is rewritten.
    switch (kind % 10) {
    case ANNOT_TEXT: {
        if (blk_chain(a.text) == 0)
            break;
        const float size = Ard_size_factor(a.y2);
        magnify = size;
        const std::vector<char> text = filtered(a.text, std::strlen(a.text) + 512);
        // The letter size comes from y2, while `size` of a text only chooses the font role: 1 for
        // the title font, anything else for the axis font.
        dev.text(dev.user, x1, y1, text.data(), JUST_LEFT_TOP, a.size == 1 ? TEXT_TITLE : TEXT_AXIS,
                 a.x2, size * my_magnify_x, size * my_magnify_y, a.color);
        reset_text_gc();
        break;
    }
    case ANNOT_BOX: {
        // Four separate sides, each starting where the last one ended, so the two stored corners
        // may be any opposite pair.
        const int s[16] = {x1, y1, x1, y2, x1, y2, x2, y2, x2, y2, x2, y1, x2, y1, x1, y1};
        segments(4, s);
        break;
    }
    case ANNOT_LINE: {
        const int s[4] = {x1, y1, x2, y2};
        segments(1, s);
        break;
    }
    case ANNOT_SYMBOL:
        dev.dot(dev.user, x1, y1, DOT_MARK, a.marker, a.color, a.size);
        break;
    case ANNOT_ARROW: {
        const int shaft[4] = {x1, y1, x2, y2};
        segments(1, shaft);
        // Both barb ends start at the tip, so a barb whose end is not moved shrinks to a point
        // there.
        int ax = x2, ay = y2, bx = x2, by = y2;
        xplot_draw_arrow(dev.border_pad, dev.border_pad, x1, y1, x2, y2, &ax, &ay, &bx, &by);
        const int barb_a[4] = {ax, ay, x2, y2};
        const int barb_b[4] = {bx, by, x2, y2};
        segments(1, barb_a);
        segments(1, barb_b);
        break;
    }
    case ANNOT_AXIS:
        if (a.size < ARD_MAXPATCH)
            DrawExtraAxis(T, g.patch[a.size], a, x1, y1, x2, y2);
        break;
    default:
        break;
    }
}

namespace {

// The highest occupied slot of the current record made for `window`,
// drawn on that window's target unless it is a legend text.
void draw_last_of(int window)
{
    const GraphWindow &g = *GRWIN;
    for (int i = ARD_MAXANNOT - 1; i >= 0; --i) {
        const Annotation &a = g.annot[i];
        if (a.kind == ARD_FREE || a.window != window)
            continue;
        // Without an attached target the current one stays in use.
        if (LocalWindow *target = Ard_window_target(window))
            gra_win_info = target;
        if (a.kind <= 99)
            DrawAnnotations_Comm(gra_win_info, i, a.kind);
        // The search stops at the first match even when that is a legend text, so lower slots are
        // not tried.
        return;
    }
}

}  // namespace

void drawlastannotation() { draw_last_of(windownum); }

void drawlastannotation2(int window)
{
    if (NODISPLAYFROMNET || !Ard_valid_window(window))
        return;
    // The window number chooses the slot and the target, but the slots searched are still those of
    // the current record.
    draw_last_of(window);
}

void drawlegendannotation(LocalWindow *T, int curve, int x, int y)
{
    if (!T)
        return;
    for (const Annotation &a : GRWIN->annot) {
        // In a legend text x1 holds a curve number and not a position. The place on the target
        // comes from the caller's x and y.
        if (a.window != windownum || a.kind == ARD_FREE || a.kind <= 100 ||
            Ard_device_coord(a.x1) != curve)
            continue;
        if (a.text && a.text[0]) {
            const float size = Ard_size_factor(a.y2);
            magnify = size;
            x = Ard_device_coord(x + T->dev.border_pad * my_magnify_x);
            const std::vector<char> text = filtered(a.text, 512);
            T->dev.text(T->dev.user, x, y, text.data(), JUST_LEFT_CENTER,
                        a.size == 1 ? TEXT_TITLE : TEXT_AXIS, a.x2, size * my_magnify_x,
                        size * my_magnify_y, a.color);
        }
        reset_text_gc();
    }
}
