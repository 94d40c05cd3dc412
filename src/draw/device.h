// The device interface: every picture goes through a drawing target
// (LocalWindow: limits, plot area, scale) and its output device (DeviceInfo:
// drawing area, margins, character metrics and the five operations image,
// text, segment, dot, end). The X screen device and the PostScript and HPGL
// devices fill a DeviceInfo; the drawing steps only call its operations.
//
// Also here: the plot-space <-> device conversions and the colour map of
// curve colours to basic colours (pixcolor). The print flags the hardcopy
// devices read are print's (print/print_mode.h).
//
// Devices are filled with designated initialisers; an operation left out
// draws nothing, and `end` is null unless the device has one:
//   DeviceInfo dev{ .area_width = w, ..., .image = psImag, .text = psText,
//                   .seg = psSeg, .dot = psDot, .end = psEnd };
#pragma once

#include <cstdint>

// image(state, x, y, width, height, drawn width, drawn height, index data,
//       red, green, blue, X drawable, X graphics context (an opaque handle
//       the X device takes for its GC; null elsewhere), reserved, kind):
// a width x height raster of colour indices with its top-left corner at
// (x, y), covering drawn width x drawn height device units. The three
// tables hold 256 entries (0..255). The operation owns `data` (from malloc
// or Ard_alloc_block) and frees it with Ard_free_block. Callers pass ARD_MISSING as reserved; kind 1 colour scales,
// 2 surface and image rasters.
using DevImageFn = void (*)(void *state, int x, int y, int width, int height, int drawn_width,
                            int drawn_height, uint16_t *data, uint16_t *red, uint16_t *green,
                            uint16_t *blue, unsigned long drawable, void *gc, double reserved,
                            int kind);
// text(state, x, y, text in control codes, justification 0..8, style,
//      angle (degrees, counter-clockwise), width factor, height factor, colour)
using DevTextFn = void (*)(void *state, int x, int y, const char *text, int just, int style,
                           double angle, double width_factor, double height_factor, int color);
// seg(state, count, segments (x1 y1 x2 y2 each), width, style, line style, colour, join)
using DevSegFn = void (*)(void *state, int count, const int *segs, int width, int style,
                          int line_style, int color, int join);
// dot(state, x, y, style (0 pixel, 1 solid dot, 2 mark), mark type, colour, mark size)
using DevDotFn = void (*)(void *state, int x, int y, int style, int mark, int color, int size);
// end(state, copies): closes a hardcopy page.
using DevEndFn = void (*)(void *state, int copies);
// text_size(state, text in control codes, style, width factor, height
//           factor, *width, *height): the size in device units of the text
//           as `text` writes it unturned. A device that leaves it out has
//           its texts sized from its character metrics (Ard_text_box).
using DevTextSizeFn = void (*)(void *state, const char *text, int style, double width_factor,
                               double height_factor, int *width, int *height);
// scale(state): a device whose images and colour bars are placed in other
// units than the rest of the plot switches to device units here, after
// the images and colour bars.
using DevScaleFn = void (*)(void *state);

// Operations that draw nothing (defaults of a DeviceInfo).
void dev_no_image(void *, int, int, int, int, int, int, uint16_t *data, uint16_t *, uint16_t *,
                  uint16_t *, unsigned long, void *, double, int);
void dev_no_text(void *, int, int, const char *, int, int, double, double, double, int);
void dev_no_seg(void *, int, const int *, int, int, int, int, int);
void dev_no_dot(void *, int, int, int, int, int, int);
void dev_no_scale(void *);

// Text justification codes: where the anchor lies on the text's box.
enum TextJust { JUST_CENTER = 0, JUST_LEFT_CENTER = 1, JUST_LEFT_TOP = 2, JUST_CENTER_TOP = 3,
                JUST_RIGHT_TOP = 4, JUST_RIGHT_CENTER = 5, JUST_RIGHT_BOTTOM = 6,
                JUST_CENTER_BOTTOM = 7, JUST_LEFT_BOTTOM = 8 };
// Text styles.
enum TextStyle { TEXT_AXIS = 0, TEXT_TITLE = 1, TEXT_SMALL = 4, TEXT_SMALL_BOXED = 5 };

// How every device draws a text of a style at the size factors the drawing
// step passes: which of its fonts and how much larger than that font's own
// size on the device. One rule for the screen and for paper, so that a
// size the user gives (a text's, a title's, a label's height) makes the
// text as much larger on both. The devices keep their own font sizes: the
// PostScript device, for one, draws its small font at 0.75 of its axis
// font, where the screen has one axis font for both.
enum TextFont { FONT_AXIS = 0, FONT_TITLE = 1, FONT_SMALL = 2 };
struct TextFace {
    bool known = false;      // a style above; paper draws no other
    TextFont font = FONT_AXIS;
    bool boxed = false;      // on an opaque white box
    double x = 1, y = 1;     // magnification of the font's own size
};
TextFace text_face(int style, double width_factor, double height_factor);

// Segment styles: 0 frame, axes, ticks, grid (line style = lightness flag);
// 2 data lines (line style = dash pattern index).
enum SegStyle { SEG_FRAME = 0, SEG_DATA = 2 };
// Dot styles.
enum DotStyle { DOT_PIXEL = 0, DOT_SOLID = 1, DOT_MARK = 2 };

// An output device. Device units are integers growing right and down.
struct DeviceInfo {
    int32_t flags = 0;             // PostScript 0, HPGL 1
    int32_t area_width = 0;        // drawing area, device units
    int32_t area_height = 0;
    int32_t border_pad = 0;        // distance from the border; arrow-head base
    int32_t axis_pad = 0;
    int32_t tick_length = 0;       // Y-axis ticks
    int32_t legend_pad = 0;        // X-axis ticks
    int32_t legend_width = 0;
    int32_t axis_char_width = 0;   // one character of the axis font
    int32_t axis_char_height = 0;
    int32_t title_char_width = 0;  // one character of the title font
    int32_t title_char_height = 0;
    int32_t max_segments = 1000;   // most segments per seg call
    DevImageFn image = dev_no_image;
    DevTextFn text = dev_no_text;
    DevSegFn seg = dev_no_seg;
    DevDotFn dot = dev_no_dot;
    DevEndFn end = nullptr;        // null: the device has no end operation
    DevScaleFn scale = dev_no_scale;
    DevTextSizeFn text_size = nullptr;  // null: sized from the character metrics
    void *user = nullptr;          // handed back as the first argument
    bool screen = false;           // the X screen device: `user` is its drawable cell
};

// The screen's record without its operations: a drawing area of width x
// height, border pad 10, tick length 7, legend pad 7, axis characters 6 x 8,
// title characters 12 x 16, at most 1000 segments a call. The X screen
// device starts from it, and so does any device that takes the screen's place.
DeviceInfo screen_metrics(int width, int height);

// The drawable cell of a screen device (an X window or pixmap id; XIDs
// are unsigned long): the X device makes the cell (set_X), the engine
// reads it, points it at a back pixmap while drawing and frees it with the
// target. X_drawable gives 0 for a device without a cell; set_X_drawable
// changes nothing then; release_X frees the cell of a screen device and
// clears `user`.
unsigned long X_drawable(const DeviceInfo *dev);
void set_X_drawable(DeviceInfo *dev, unsigned long drawable);
void release_X(DeviceInfo *dev);

// A drawing target: its coordinate frame and its device.
struct LocalWindow {
    float low_x = 0, low_y = 0, high_x = 0, high_y = 0;  // data limits
    int32_t left = 0, top = 0;          // plot area, device units
    int32_t right = 0, bottom = 0;
    float ps_low_x = 0, ps_low_y = 0;   // the limits in plot space (log10, formula),
    float ps_high_x = 0, ps_high_y = 0; // widened by the fit frame
    float x_units = 0, y_units = 0;     // plot-space units per device unit
    DeviceInfo dev;
};

// The target for drawing without a plot window, and the current target.
extern LocalWindow local_win;
extern LocalWindow *gra_win_info;

// Device offset of a plot-space distance, rounded half up; an undefined or
// huge quotient (no scale computed yet) stays within int range.
inline int device_offset(float distance, float units)
{
    double d = static_cast<double>(distance / units) + 0.5;
    if (!(d > -1e9))
        return d != d ? 0 : -1000000000;
    if (d > 1e9)
        return 1000000000;
    return static_cast<int>(d);
}

// Plot space -> device. Values beyond the plot-space limits land on the
// plot-area border. Inline: every point of a curve goes through them.
inline int plot_to_device_x(const LocalWindow *L, float x)
{
    if (x < L->ps_low_x)
        return L->left;
    if (x > L->ps_high_x)
        return L->right;
    return L->left + device_offset(x - L->ps_low_x, L->x_units);
}
inline int plot_to_device_y(const LocalWindow *L, float y)
{
    if (y < L->ps_low_y)
        return L->bottom;
    if (y > L->ps_high_y)
        return L->top;
    return L->bottom - device_offset(y - L->ps_low_y, L->y_units);
}
// Device -> plot space (pointer read-out).
float device_to_plot_x(const LocalWindow *L, int x);
float device_to_plot_y(const LocalWindow *L, int y);

// Curve colour index (0..17) -> basic colour number; pixcolordef keeps the
// initial table from which pixcolor entries are restored.
extern int pixcolor[18];
extern const int pixcolordef[18];
