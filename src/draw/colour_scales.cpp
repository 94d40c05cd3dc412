// Colour scales: placement setters and the four drawing steps. A scale
// placed in data units is turned into fractions of the plot area at its
// first drawing, so that it keeps its place on the window when the axes
// change later. Labels are formatted only through Format_valid and the
// checked formatter; a refused format draws "%.1f".
#include "draw/colour_scales.h"

#include "base/hooks.h"
#include "draw/axis_formula.h"
#include "draw/draw_steps.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/view3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

void clear_rainbow(int window)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    g.bar_labels.shown = 0;
    g.box_labels.shown = 0;
    // Both draw paths take x1 equal to x2 as "no scale placed", so zeroed corners are enough to
    // remove a scale. Its colour indexes and NoTick keep their values.
    for (ColourScalePlacement *p : {&g.bar, &g.box}) {
        p->x1 = p->y1 = p->x2 = p->y2 = 0.0f;
        p->coord_mode = 0;
    }
    xplot_data_stale(window);
}

namespace {

constexpr int kFrameColor = 16;   // frames and box outlines
// Handed to the device with each image. The pixels are levels 0..255, so none can equal this
// negative number.
constexpr double kUndefined = -8421.0;

// Indexes xplot_windows without a check, so callers validate w first.
void clear_area(int w) { shell_hooks.queue_expose(xplot_windows[w]); }

// Stores the corners and colour indexes as given, without ordering or limiting them; the drawing
// steps deal with a negative first index or an empty run. Mode 10 tells resolve that the corners
// are already fractions, mode 1 that they still need converting.
void store(ColourScalePlacement &p, double x1, double y1, double x2, double y2, int first, int last,
           int relative)
{
    p.x1 = static_cast<float>(x1);
    p.y1 = static_cast<float>(y1);
    p.x2 = static_cast<float>(x2);
    p.y2 = static_cast<float>(y2);
    p.first_color = first;
    p.last_color = last;
    p.coord_mode = relative ? 10 : 1;
}

// The member pointer selects the bar or the boxed scale, so both share one path. The silent form
// returns before the window is marked or exposed, leaving the redraw to the caller.
void place(int w, ColourScalePlacement GraphWindow::*which, double x1, double y1, double x2, double y2,
           int first, int last, int relative, bool silent)
{
    if (!Ard_valid_window(w))
        return;
    store(GRAPH[w].*which, x1, y1, x2, y2, first, last, relative);
    if (silent)
        return;
    xplot_data_stale(w);
    if (!nothing_to_draw(w))
        clear_area(w);
}

void drag(int w, ColourScalePlacement GraphWindow::*which)
{
    if (!Ard_valid_window(w))
        return;
    xplot_init_empty_window(w);
    float x1, y1, x2, y2;
    // The placement is written only after the drag has been accepted, so a refusal leaves the old
    // corners, mode and colours as they were.
    if (!shell_hooks.window_place_box(w, &x1, &y1, &x2, &y2, 0))
        return;
    ColourScalePlacement &p = GRAPH[w].*which;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    xplot_data_stale(w);
    p.coord_mode = 10;
    p.first_color = 0;
    p.last_color = 255;
    clear_area(w);
}

// Takes the labels and the placement of the same scale as a pair of member pointers. With nothing
// to draw on the window it returns before changing either of them.
void clear_one(int w, ColourScaleLabels GraphWindow::*labels, ColourScalePlacement GraphWindow::*which)
{
    if (!Ard_valid_window(w) || nothing_to_draw(w))
        return;
    GraphWindow &g = GRAPH[w];
    (g.*labels).shown = 0;
    ColourScalePlacement &p = g.*which;
    if (p.x1 != p.y1) {
        p.x1 = p.y1 = p.x2 = p.y2 = 0.0f;
        p.coord_mode = 0;
        xplot_data_stale(w);
        clear_area(w);
    }
}

// Device rectangle of a placed scale: top left (X1, Y1), second corner
// (X2, Y2), width W, height H and W4 (W rounded down to a multiple of 4).
struct Rect {
    int X1, Y1, X2, Y2, W, H, W4;
};

// Converts a placement in data units into fractions of the plot area.
void resolve(LocalWindow *T, const GraphWindow &g, ColourScalePlacement &p)
{
    // Mode 10 is set at the end, so the conversion runs once per placement: the label step finds
    // the fractions that the colour step wrote, and a later change of the axes no longer moves the
    // scale.
    if (p.coord_mode > 9)
        return;
    const AxisSettings &ax = g.axis[AXIS_X];
    const AxisSettings &ay = g.axis[AXIS_Y];
    // The conversion gets local copies, so it cannot alter the window's own formulas through this
    // argument.
    char fx[ARD_FORMULA_LEN], fy[ARD_FORMULA_LEN];
    std::memcpy(fx, ax.formula, sizeof fx);
    std::memcpy(fy, ay.formula, sizeof fy);
    float px[2], py[2];
    const float xs[2] = {p.x1, p.x2}, ys[2] = {p.y1, p.y2};
    const double width = T->right - T->left, height = T->bottom - T->top;
    for (int i = 0; i < 2; ++i) {
        float X, Y;
        xplot_convert_1(0, ax.type, xs[i], ys[i], &X, fx);
        xplot_convert_1(1, ay.type, xs[i], ys[i], &Y, fy);
        // Offset in device units from the low end of the axis; the 0.5 makes the later truncation
        // round. With ps_low_x 0 and x_units 0.5, X = 10 gives 20.5 and so 20 units. A zero unit
        // gives offset 0 instead of a division by zero.
        const double dx = T->x_units != 0 ? (X - T->ps_low_x) / T->x_units + 0.5 : 0.0;
        const double dy = T->y_units != 0 ? (Y - T->ps_low_y) / T->y_units + 0.5 : 0.0;
        // A cast to int is undefined for NaN and for values out of range, hence the finite test
        // and the limits. In the next line y is subtracted from the bottom, because device y grows
        // downwards.
        px[i] = static_cast<float>(T->left + static_cast<int>(std::isfinite(dx) ? std::clamp(dx, -1e8, 1e8) : 0.0));
        py[i] = static_cast<float>(T->bottom - static_cast<int>(std::isfinite(dy) ? std::clamp(dy, -1e8, 1e8) : 0.0));
    }
    // The corners may come in either order and an axis may run backwards. Sorting makes the first
    // corner the top left one, which the drawing steps use as the image's origin.
    if (px[0] > px[1])
        std::swap(px[0], px[1]);
    if (py[0] > py[1])
        std::swap(py[0], py[1]);
    // With left 100 and right 500, a corner at 200 becomes 0.25. An empty plot area gives 0
    // instead of dividing by zero.
    p.x1 = width > 0 ? static_cast<float>((px[0] - T->left) / width) : 0.0f;
    p.x2 = width > 0 ? static_cast<float>((px[1] - T->left) / width) : 0.0f;
    p.y1 = height > 0 ? static_cast<float>((py[0] - T->top) / height) : 0.0f;
    p.y2 = height > 0 ? static_cast<float>((py[1] - T->top) / height) : 0.0f;
    p.coord_mode = 10;
}

// Inverse of the fractions made in resolve: 0.25 between 100 and 500 gives 200. A result that is
// not finite falls back to lo, and the limits keep the cast to int defined.
int device_pos(float frac, int lo, int hi)
{
    const float v = static_cast<float>(hi - lo) * frac + static_cast<float>(lo);
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e8f, 1e8f)) : lo;
}

// Every drawing step gets its rectangle here, so colours, outlines and labels agree. The placement
// is taken by non-const reference because resolve may rewrite it on the first call. W and H are
// absolute values, but the corners themselves are not reordered.
Rect rect_of(LocalWindow *T, int w, ColourScalePlacement &p)
{
    resolve(T, GRAPH[w], p);
    Rect r{};
    r.X1 = device_pos(p.x1, T->left, T->right);
    r.Y1 = device_pos(p.y1, T->top, T->bottom);
    r.X2 = device_pos(p.x2, T->left, T->right);
    r.Y2 = device_pos(p.y2, T->top, T->bottom);
    r.W = std::abs(r.X2 - r.X1);
    r.H = std::abs(r.Y2 - r.Y1);
    r.W4 = r.W / 4 * 4;
    return r;
}

// Limits a computed level to the colour table before it is narrowed to 16 bits, where a negative
// number would wrap to a large one.
int level(long v) { return static_cast<int>(std::clamp(v, 0L, 255L)); }

// Null for an empty size as well as for failed memory, so callers need only the one test before
// filling the image. They hand the block to send_image and do not touch it afterwards.
uint16_t *new_image(long cols, long rows)
{
    if (cols < 1 || rows < 1)
        return nullptr;
    return static_cast<uint16_t *>(std::malloc(sizeof(uint16_t) * cols * rows));
}

// cols by rows is the size of the pixel array, dw by dh the size it takes on the device. The two
// differ on paper, where one cell covers several device units. The colours come from the window's
// own tables.
void send_image(LocalWindow *T, int w, int x, int y, int cols, int rows, int dw, int dh, uint16_t *img,
                unsigned long drawable)
{
    GraphWindow &g = GRAPH[w];
    T->dev.image(T->dev.user, x, y, cols, rows, dw, dh, img, g.lut_red, g.lut_green, g.lut_blue, drawable,
                 shell_hooks.image_context(), kUndefined, 1);
}

// Draws label k with its own text if it has one, else with values2[k] formatted. The callers have
// checked that texts and values2 exist and that k is below the count.
void draw_label(LocalWindow *T, const ColourScaleLabels &l, int k, const char *format, int x, int y,
                int just, float m)
{
    char buf[64];
    const char *text = l.texts[k];
    if (!text || !*text) {
        // A false return means the format was refused; the plain format then fills the buffer, so
        // buf is not read unset.
        if (!Ard_format_label(buf, sizeof buf, format, l.values2[k]))
            Ard_format_label(buf, sizeof buf, "%.1f", l.values2[k]);
        text = buf;
    }
    // Kept as a named local because the device call reads its c_str(), which must outlive the
    // call.
    FilteredText ft(text);
    T->dev.text(T->dev.user, x, y, ft.c_str(), just, TEXT_SMALL, 0.0, m * my_magnify_x, m * my_magnify_y,
                l.color_label);
}

// Geometry of the boxed scale: image size, box count along the scale and
// whether it stands vertically.
struct BoxGeometry {
    bool vertical;
    int cols, rows;   // image size (cells on paper)
    int box;          // cells per box along the scale
    int cell;         // device units per cell
};

// Shared by the box and label steps, which must pass the same v or the outlines will not fit the
// boxes. v must be at least 1; box_drawable ensures that by requiring a count of 1 or more.
BoxGeometry box_geometry(const Rect &r, int v)
{
    BoxGeometry b{};
    b.cell = Ard_image_cell(r.W4, r.H);
    // On paper sizes are counted in cells, on the screen in device units. The scale stands upright
    // only when it is higher than wide; a square one lies flat.
    if (HARDCOPY) {
        b.cols = r.W4 / b.cell;
        b.rows = r.H / b.cell;
        b.vertical = b.cols < b.rows;
    } else {
        b.cols = r.W4;
        b.rows = r.H;
        b.vertical = r.W4 < r.H;
    }
    int &along = b.vertical ? b.rows : b.cols;
    // Trims the long side to a whole number of equal boxes: 100 units for 7 boxes become 98, with
    // 14 units each. With more boxes than units, box is 0, and both callers stop on that.
    along = along / v * v;
    b.box = along / v;
    return b;
}

// Whether the window's stretch spreads its range over levels of its own,
// which the scales then show; a stretch onto no rising run of levels
// paints one colour, and its scales keep the whole table.
bool stretch_levels(const GraphWindow &g)
{
    return g.stretch_min != g.stretch_max && g.stretch_last > g.stretch_first;
}

// The boxes are built from the label list, so without shown labels and values there is nothing to
// colour. The label step needs texts and values2 as well and tests those itself.
bool box_drawable(const GraphWindow &g)
{
    const ColourScaleLabels &l = g.box_labels;
    return l.shown && l.count >= 1 && l.values && g.box.x1 != g.box.x2;
}

}  // namespace

void Ard_scale_label_format(const ColourScaleLabels &l, char (&out)[64])
{
    // The default goes in first, so each early return leaves a usable format in out.
    std::strcpy(out, "%.1f");
    // A format of 64 characters or more is kept as typed but never used.
    if (!l.format || std::strlen(l.format) >= sizeof out)
        return;
    char f[64];
    size_t n = 0;
    // Quotes are dropped before the check, so "%.2f" typed with its quotes is judged and used as
    // %.2f. The length test above counted the quotes too, so the result fits.
    for (const char *s = l.format; *s && n < sizeof f - 1; ++s)
        if (*s != '"')
            f[n++] = *s;
    f[n] = 0;
    if (Format_valid(f))
        std::memcpy(out, f, sizeof f);
}

void Ard_scale_value_range(int w, float *low, float *high)
{
    const GraphWindow &g = GRAPH[w];
    const ComputedSurface &c = RealComputedSurface[w];
    // The ends are tested for being different, not for rising, so low may be above high. Each
    // branch hands back ends that differ, which the divisions by high - low elsewhere rely on.
    if (g.stretch_min != g.stretch_max) {
        *low = g.stretch_min;
        *high = g.stretch_max;
    } else if (c.mapped_low != c.mapped_high) {
        *low = c.mapped_low;
        *high = c.mapped_high;
    } else if (g.mapping.zmin != g.mapping.zmax) {
        *low = g.mapping.zmin;
        *high = g.mapping.zmax;
    } else {
        *low = 0.0f;
        *high = 256.0f;
    }
}

ScaleMapping Ard_scale_mapping(int w)
{
    const GraphWindow &g = GRAPH[w];
    float lo, hi;
    Ard_scale_value_range(w, &lo, &hi);
    // Starts from the whole table; only a stretch onto rising levels narrows it. A stretch of
    // 0..100 onto levels 50..150 puts the value 25 at 50 + 25 * 100 / 100 = 75.
    ScaleMapping m{lo, hi, 0, 255};
    if (stretch_levels(g)) {
        m.first = std::clamp(g.stretch_first, 0, 255);
        m.last = std::clamp(g.stretch_last, 0, 255);
    }
    return m;
}

void xplot_drawrainbow(int w) { drag(w, &GraphWindow::bar); }
void xplot_drawrainbowbox(int w) { drag(w, &GraphWindow::box); }

void xplot_rainbow(int w, double x1, double y1, double x2, double y2, int first, int last, int relative)
{
    place(w, &GraphWindow::bar, x1, y1, x2, y2, first, last, relative, false);
}
void xplot_rainbow_silent(int w, double x1, double y1, double x2, double y2, int first, int last, int relative)
{
    place(w, &GraphWindow::bar, x1, y1, x2, y2, first, last, relative, true);
}
void xplot_rainbow_box(int w, double x1, double y1, double x2, double y2, int first, int last, int relative)
{
    place(w, &GraphWindow::box, x1, y1, x2, y2, first, last, relative, false);
}
void xplot_rainbow_silent_box(int w, double x1, double y1, double x2, double y2, int first, int last,
                              int relative)
{
    place(w, &GraphWindow::box, x1, y1, x2, y2, first, last, relative, true);
}

void xplot_clear_rainbow(int w) { clear_one(w, &GraphWindow::bar_labels, &GraphWindow::bar); }
void xplot_clear_rainbow_box(int w) { clear_one(w, &GraphWindow::box_labels, &GraphWindow::box); }

void xplot_unsetcolor_scale_label(int w)
{
    if (!Ard_valid_window(w) || nothing_to_draw(w))
        return;
    // The bar's placement stays, so DrawRainbow still paints the colours. DrawRainbowLabels stops
    // on this flag, which takes the ticks and the frame away together with the labels.
    GRAPH[w].bar_labels.shown = 0;
    xplot_redrawindow(w);
}

void xplot_unsetcolor_scale_labelbox(int w)
{
    if (!Ard_valid_window(w) || nothing_to_draw(w))
        return;
    // box_drawable tests this flag, so the boxes disappear too. Their placement is kept, and
    // setting the flag again brings them back in the same place.
    GRAPH[w].box_labels.shown = 0;
    xplot_redrawindow(w);
}

void xplot_unsetcolorallcolor_scale(int w)
{
    if (!Ard_valid_window(w) || nothing_to_draw(w))
        return;
    GraphWindow &g = GRAPH[w];
    g.bar_labels.shown = 0;
    g.box_labels.shown = 0;
    // With x1 equal to y1, xplot_clear_rainbow would neither mark the window nor expose it, so
    // both are done here; otherwise that call does them. The boxed scale keeps its placement, but
    // with its flag off it is not drawn.
    if (g.bar.x1 == g.bar.y1) {
        xplot_data_stale(w);
        clear_area(w);
    } else {
        xplot_clear_rainbow(w);
    }
}

void DrawRainbow(LocalWindow *T, int w, unsigned long drawable)
{
    if (!T || !Ard_valid_window(w))
        return;
    ColourScalePlacement &p = GRAPH[w].bar;
    if (p.x1 == p.x2)
        return;
    const Rect r = rect_of(T, w, p);
    // n is the number of levels spread along the bar. A run that is empty, reversed or only one
    // step long counts as the full 256. DrawRainbowLabels repeats this rule and must stay in step
    // with it.
    long n = static_cast<long>(p.last_color) - p.first_color;
    if (n <= 1)
        n = 256;
    const long f = p.first_color < 0 ? 0 : p.first_color;
    // Below 4 units W4 would be 0 and the image would have no columns.
    if (r.W < 4 || r.H < 4)
        return;
    if (HARDCOPY) {
        const int cell = Ard_image_cell(r.W4, r.H);
        const long cols = r.W4 / cell, rows = r.H / cell;
        uint16_t *img = new_image(cols, rows);
        if (!img)
            return;
        // A standing bar has its highest level in the top row, a lying one its lowest level at the
        // left. With f 0, n 256 and 512 rows, row 0 gets level 255 and row 511 gets 255 - 255 = 0.
        for (long y = 0; y < rows; ++y)
            for (long x = 0; x < cols; ++x)
                img[y * cols + x] = static_cast<uint16_t>(
                    cols < rows ? level((n - 1) - y * n / rows + f) : level(x * n / cols + f));
        send_image(T, w, r.X1, r.Y1, static_cast<int>(cols), static_cast<int>(rows), r.W4, r.H, img, drawable);
        return;
    }
    const long cols = r.W4, rows = r.H;
    uint16_t *img = new_image(cols, rows);
    if (!img)
        return;
    // Same levels as on paper, with one pixel per device unit instead of one per cell.
    for (long y = 0; y < rows; ++y)
        for (long x = 0; x < cols; ++x)
            img[y * cols + x] =
                static_cast<uint16_t>(rows > cols ? level(f + n - y * n / rows - 1) : level(x * n / cols + f));
    send_image(T, w, r.X1, r.Y1, static_cast<int>(cols), static_cast<int>(rows), r.W4, r.H, img, drawable);
}

// Fills each box with the single colour of its value, unlike the continuous run of DrawRainbow.
// Outlines and texts are left to DrawRainbowBoxLabels.
void DrawRainbowBox(LocalWindow *T, int w, unsigned long drawable)
{
    if (!T || !Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    if (!box_drawable(g))
        return;
    const ColourScaleLabels &l = g.box_labels;
    const Rect r = rect_of(T, w, g.box);
    if (r.W < 4 || r.H < 4)
        return;
    const int v = std::min(l.count, ARD_SCALE_LABELS);
    const ScaleMapping map = Ard_scale_mapping(w);
    const double lo = map.low, hi = map.high;
    long f = g.box.first_color < 0 ? 0 : g.box.first_color;
    // Here n is the distance from the first level to the last, not a count of levels, so the
    // fallback is 255 - f rather than 256.
    long n = std::min(g.box.last_color, 255) - f;
    if (n <= 1)
        n = 255 - f;
    if (stretch_levels(g)) {
        // A box shows its value in the colour the raster gives it.
        f = map.first;
        n = map.last - map.first;
    }
    // For levels 0..255 over values 0..100 the scale is 2.55, and the value 50 gets 127.5 + 0.5 =
    // 128. When lo is above hi both factors are negative, so the product still rises from 0 to n.
    const double scale = static_cast<double>(n) / (hi - lo);
    // A range given high to low still clamps between its two ends.
    const double vmin = std::min(lo, hi), vmax = std::max(lo, hi);
    const BoxGeometry b = box_geometry(r, v);
    // A box of 0 would be a divisor in the loop below.
    if (b.box < 1 || b.cols < 1 || b.rows < 1)
        return;
    uint16_t *img = new_image(b.cols, b.rows);
    if (!img)
        return;
    for (int y = 0; y < b.rows; ++y)
        for (int x = 0; x < b.cols; ++x) {
            // Box 0 is at the bottom of a standing scale and at the left of a lying one. With 5
            // boxes of 20 rows, row 0 belongs to box 4 and row 99 to box 0. The trimmed length
            // keeps k within 0..v-1.
            const int k = b.vertical ? v - 1 - y / b.box : x / b.box;
            const double val = std::clamp(static_cast<double>(l.values[k]), vmin, vmax);
            const double idx = (val - lo) * scale + 0.5 + f;
            // A NaN value passes through the clamp and is caught here, giving level 0. The limits
            // come before the cast to long, which is undefined for numbers too large for it.
            img[static_cast<long>(y) * b.cols + x] =
                static_cast<uint16_t>(level(std::isfinite(idx) ? static_cast<long>(std::clamp(idx, -1.0, 1e6)) : 0));
        }
    // The drawn size is computed from the trimmed cell counts, not from r, so that the image ends
    // where the outlines of DrawRainbowBoxLabels end.
    if (HARDCOPY)
        send_image(T, w, r.X1, r.Y1, b.cols, b.rows, b.cell * b.cols, b.cell * b.rows, img, drawable);
    else
        send_image(T, w, r.X1, r.Y1, b.cols, b.rows, b.cols, b.rows, img, drawable);
}

void DrawRainbowBoxLabels(LocalWindow *T, int w)
{
    if (!T || !Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    const ColourScaleLabels &l = g.box_labels;
    if (!box_drawable(g) || !l.texts || !l.values2)
        return;
    const Rect r = rect_of(T, w, g.box);
    if (r.W < 4 || r.H < 4)
        return;
    const int v = std::min(l.count, ARD_SCALE_LABELS);
    char format[64];
    Ard_scale_label_format(l, format);
    const float m = l.size_label > 0 ? l.size_label : 1.0f;
    // Not a local variable: the value remains set after this step.
    magnify = m;
    BoxGeometry b = box_geometry(r, v);
    int W4 = b.cols, H = b.rows, box = b.box;
    // Turns the cell counts back into device units, since lines and texts are placed in those.
    if (HARDCOPY) {
        W4 *= b.cell;
        H *= b.cell;
        box *= b.cell;
    }
    if (box < 1)
        return;
    const int X1 = r.X1, Y1 = r.Y1;
    if (!g.box.NoTick) {
        for (int k = 0; k < v; ++k) {
            int x0 = X1, y0 = Y1, x1 = X1 + W4, y1 = Y1 + H;
            if (b.vertical) {
                y0 = Y1 + (v - k - 1) * box;
                y1 = y0 + box;
            } else {
                x0 = X1 + k * box;
                x1 = x0 + box;
            }
            // Four segments of two end points each, going once round the box.
            const int segs[16] = {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0};
            T->dev.seg(T->dev.user, 4, segs, 3, SEG_DATA, 0, kFrameColor, g.smooth_line);
        }
    }
    // Each label is centred on its box and stands a tenth of the scale's thickness, times the
    // label size, away from it: 4 units for a thickness of 40 at size 1. A non-zero position
    // selects the left or upper side, zero the right or lower one.
    for (int k = 0; k < v; ++k) {
        if (b.vertical) {
            const int y = static_cast<int>((v - k - 1) * static_cast<double>(box) + box / 2.0 + Y1);
            if (l.position)
                draw_label(T, l, k, format, static_cast<int>(X1 - 0.1 * m * W4), y, JUST_RIGHT_CENTER, m);
            else
                draw_label(T, l, k, format, static_cast<int>(X1 + W4 + 0.1 * m * W4), y, JUST_LEFT_CENTER, m);
        } else {
            const int x = static_cast<int>(k * static_cast<double>(box) + box / 2.0 + X1);
            if (l.position)
                draw_label(T, l, k, format, x, static_cast<int>(Y1 - 0.1 * m * H), JUST_CENTER_BOTTOM, m);
            else
                draw_label(T, l, k, format, x, static_cast<int>(Y1 + H + 0.1 * m * H), JUST_CENTER_TOP, m);
        }
    }
}

void DrawRainbowLabels(LocalWindow *T, int w)
{
    if (!T || !Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    const ColourScaleLabels &l = g.bar_labels;
    ColourScalePlacement &p = g.bar;
    if (l.count < 1 || !l.shown || p.x1 == p.x2 || !l.texts || !l.values || !l.values2)
        return;
    const Rect r = rect_of(T, w, p);
    if (r.H < 4)
        return;
    // The bar shows level floor(f + t n) at the fraction t of its length
    // (as DrawRainbow draws it), the raster a value at its level rounded:
    // a label stands in the middle of the band of its value's level.
    const ScaleMapping map = Ard_scale_mapping(w);
    // The same first level and count as in DrawRainbow; if they differed, the labels would slide
    // away from their colours.
    const long f = p.first_color < 0 ? 0 : p.first_color;
    const long n = p.last_color - p.first_color > 1 ? p.last_color - p.first_color : 256;
    // The added 0.5 aims at the middle of the level's band. With f 0, n 256 and values 0..255, the
    // value 51 gives 51.5 / 256, which on a bar 256 long is 51.5, halfway through band 51.
    auto fraction = [&](double value) { return (map.level(value) + 0.5 - f) / n; };
    char format[64];
    Ard_scale_label_format(l, format);
    const float m = l.size_label;
    magnify = m;
    int W = r.W, H = r.H, W4 = r.W4;
    if (HARDCOPY) {
        W = W / 10 * 10;
        H = H / 10 * 10;
    }
    const int X1 = r.X1, Y1 = r.Y1, Y2 = r.Y2;
    const int v = std::min(l.count, ARD_SCALE_LABELS);
    const bool horizontal = H < W;
    // Measured along the bar as drawn: W4 across, the whole H up.
    const double length = horizontal ? r.W4 : r.H;
    // A label may lie up to one percent past the end, so 202 is the limit on a length of 200.
    const double extent = 1.01 * length;
    for (int k = 0; k < v; ++k) {
        const double D = fraction(l.values[k]) * length;
        // Values off the bar are left out, not moved to its ends. Written as a negated condition
        // so that NaN, for which every comparison is false, is skipped too.
        if (!(D >= 0 && D < extent))
            continue;
        if (horizontal) {
            const int x = static_cast<int>(X1 + D);
            if (l.position)
                draw_label(T, l, k, format, x, static_cast<int>(Y1 - 0.1 * m * H), JUST_CENTER_BOTTOM, m);
            else
                draw_label(T, l, k, format, x, static_cast<int>(Y1 + H + 0.1 * m * H), JUST_CENTER_TOP, m);
            if (!p.NoTick) {
                const int seg[4] = {x, Y1, x, Y1 + H};
                T->dev.seg(T->dev.user, 1, seg, 1, SEG_DATA, 0, l.color_label, g.smooth_line);
            }
        } else {
            // Counted upwards from the second corner, because DrawRainbow puts the low levels at
            // the bottom.
            const int y = static_cast<int>(Y2 - D);
            if (l.position)
                draw_label(T, l, k, format, static_cast<int>(X1 - 0.1 * m * W), y, JUST_RIGHT_CENTER, m);
            else
                draw_label(T, l, k, format, static_cast<int>(X1 + W + 0.1 * m * W), y, JUST_LEFT_CENTER, m);
            if (!p.NoTick) {
                const int seg[4] = {X1, y, X1 + W4, y};
                T->dev.seg(T->dev.user, 1, seg, 1, SEG_DATA, 0, l.color_label, g.smooth_line);
            }
        }
    }
    // Drawn after the ticks, so the frame lies over their ends. NoTick turns off both.
    if (!p.NoTick) {
        const int segs[16] = {X1, Y1, X1, Y1 + H, X1, Y1 + H, X1 + W, Y1 + H,
                              X1 + W, Y1 + H, X1 + W, Y1, X1 + W, Y1, X1, Y1};
        T->dev.seg(T->dev.user, 4, segs, 3, SEG_DATA, 0, kFrameColor, g.smooth_line);
    }
}
