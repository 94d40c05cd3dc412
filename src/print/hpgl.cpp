// The HPGL device of hard_devices entry 0: writes HP-GL pen-plotter
// commands for a pen plotter of 0.025 mm units whose plot window spans
// 10000 x 7200 units. Every coordinate is written offset by 80 in X and as
// 7520 - y in Y. The device keeps one state of its own (fonts' sizes and
// the stream) for the document being written.
//
// Arguments outside the plotter's tables (colours above 7, text styles
// other than 0 and 1, unknown markers) are reported once per document on
// standard output and drawn with a fallback: colour modulo 8, small text
// styles as axis text, markers modulo 8, unknown line and dot styles as
// the frame's line and a plain dot.
#include "print/ps_device.h"
#include "print/ps_internal.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kOffsetX = 80;
constexpr int kTopY = 7520;

constexpr int kPen[8] = {3, 4, 5, 6, 7, 8, 2, 1};
constexpr int kLineType[8] = {0, 4, 5, 6, 2, 4, 5, 6};   // 0: solid
constexpr const char *kMarker[8] = {"L", "K", "M", "O", "G", "F", "E", "A"};
constexpr const char *kLabelOrigin[9] = {"LO5;", "LO2;", "LO3;", "LO6;", "LO9;", "LO8;", "LO7;", "LO4;", "LO1;"};

// The reports of arguments outside the tables, each made once a document.
enum Report { BadTextStyle, BadJust, BadLineStyle, BadLineColour, BadDash, BadDotColour, BadMarker,
              BadDotStyle, ReportCount };
constexpr const char *kReport[ReportCount] = {
    "bad text style %d in hpglText\n",        "bad justification type %d in hpglText\n",
    "unknown style %d in hpglLine\n",         "out of range line color %d in hpglLine\n",
    "out of range line style %d in hpglLine\n", "unknown color %d in hpglDot\n",
    "unknown marker type %d in hpglDot\n",    "unknown marker style %d in hpglDot\n",
};

struct HpglState {
    float axis_width_cm = 0, axis_height_cm = 0;
    float title_width_cm = 0, title_height_cm = 0;
    std::FILE *out = nullptr;
    bool reported[ReportCount] = {};
};

HpglState state;

void put(const char *text) { std::fputs(text, state.out); }

void put_int(int v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::fwrite(buf, 1, size_t(r.ptr - buf), state.out);
}

// "%f": six decimals, in the "C" form.
void put_fixed(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    std::fwrite(buf, 1, size_t(r.ptr - buf), state.out);
}

// "PA<x>,<y>;" in plotter coordinates.
void put_point(int x, int y)
{
    put("PA");
    put_int(x + kOffsetX);
    put(",");
    put_int(kTopY - y);
    put(";");
}

void put_pen(int pen)
{
    put("SP");
    put_int(pen);
    put(";");
}

void report(Report which, int value)
{
    if (state.reported[which])
        return;
    state.reported[which] = true;
    std::printf(kReport[which], value);
    std::fflush(stdout);
}

// A colour index reduced into the pen table.
int pen_of(int colour, Report which)
{
    if (colour >= 0 && colour <= 7)
        return kPen[colour];
    report(which, colour);
    return kPen[((colour % 8) + 8) % 8];
}

void hpglText(void *, int x, int y, const char *text, int just, int style, double, double width_factor,
              double height_factor, int)
{
    const TextFace face = text_face(style, width_factor, height_factor);
    if (style != TEXT_AXIS && style != TEXT_TITLE) {
        report(BadTextStyle, style);
        style = TEXT_AXIS;
    }
    if (just < 0 || just > 8) {
        report(BadJust, just);
        just = JUST_CENTER;
    }
    put("PU;");
    put_pen(1);
    put_point(x, y);
    put("SI");
    put_fixed((style == TEXT_TITLE ? state.title_width_cm : state.axis_width_cm) * face.x);
    put(",");
    put_fixed((style == TEXT_TITLE ? state.title_height_cm : state.axis_height_cm) * face.y);
    put(";");
    put(kLabelOrigin[just]);
    put("\n");
    // The label ends at the first ETX: control characters of the text
    // (its markup) are left out so that none ends it early.
    put("LB");
    for (const char *p = text ? text : ""; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20)
            std::fputc(*p, state.out);
    put("\003;");
}

// The four corners of a band `width` units wide around a segment.
void band(const int *s, int width)
{
    const double dx = s[2] - s[0], dy = s[3] - s[1];
    const double length = std::hypot(dx, dy);
    const double half = width / 2.0;
    const double nx = length > 0 ? -dy / length * half : 0.0;
    const double ny = length > 0 ? dx / length * half : half;
    const int ox = static_cast<int>(std::lround(nx)), oy = static_cast<int>(std::lround(ny));
    put("PU;");
    put_point(s[0] + ox, s[1] + oy);
    put("PM0;");
    put("PD,");
    put_point(s[2] + ox, s[3] + oy);
    put_point(s[2] - ox, s[3] - oy);
    put_point(s[0] - ox, s[1] - oy);
    put("\n");
    put("PM2;FP;EP;");
}

void hpglSeg(void *, int count, const int *segs, int width, int style, int dash, int colour, int)
{
    if (style < 0 || style > 2) {
        report(BadLineStyle, style);
        style = 0;
    }
    if (style == 2) {
        put_pen(pen_of(colour, BadLineColour));
        if (dash < 0 || dash > 7) {
            report(BadDash, dash);
            dash = dash < 0 ? 0 : dash % 8;
        }
        put("LT");
        if (kLineType[dash])
            put_int(kLineType[dash]);
        put(";");
    } else {
        put_pen(style == 0 ? 1 : 2);
        put("LT;");
    }
    for (int i = 0; i < count; ++i) {
        const int *s = segs + 4 * i;
        if (width > 1) {
            band(s, width);
            continue;
        }
        // A chain of connected segments is drawn with the pen down.
        if (i == 0 || s[0] != s[-2] || s[1] != s[-1]) {
            put("PU;");
            put_point(s[0], s[1]);
            put("\n");
        }
        put("PD;");
        put_point(s[2], s[3]);
        put("\n");
    }
    put("PU;");
}

void hpglDot(void *, int x, int y, int style, int mark, int colour, int)
{
    put("PU;");
    put_point(x, y);
    put("\n");
    put_pen(pen_of(colour, BadDotColour));
    if (style < 0 || style > 2) {
        report(BadDotStyle, style);
        style = DOT_PIXEL;
    }
    switch (style) {
    case DOT_PIXEL:
        put("PD;PU;\n");
        break;
    case DOT_SOLID:
        put("LT;PM0;CI40;PM2;FT;EP;\n");
        break;
    default:
        if (mark < 0 || mark > 7) {
            report(BadMarker, mark);
            mark = ((mark % 8) + 8) % 8;
        }
        put("LT;CS5;LO4;SI0.15;SM");
        put(kMarker[mark]);
        put(";PR0,0;SM;CS;\n");
        break;
    }
}

void hpglEnd(void *, int)
{
    put("SP;PG;IN;\n");
    if (std::fflush(state.out) != 0 || std::ferror(state.out))
        do_error("Unable to write the HPGL output\n");
}

int char_units(double size, double factor) { return static_cast<int>(size * 1016.0 * factor / 72.0); }

}  // namespace

int hpglInit(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
             const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join)
{
    (void)title_font, (void)axis_font, (void)error, (void)join;   // the plotter has its own font
    if (!stream || !dev)
        return 0;
    state = HpglState{};
    state.out = stream;
    state.axis_width_cm = static_cast<float>(axis_size * 0.666 * 2.54 / 72.0);
    state.axis_height_cm = static_cast<float>(axis_size * 2.54 / 72.0);
    state.title_width_cm = static_cast<float>(title_size * 0.666 * 2.54 / 72.0);
    state.title_height_cm = static_cast<float>(title_size * 2.54 / 72.0);
    const int axis_width = char_units(axis_size, 1.5);
    *dev = DeviceInfo{.flags = 1,
                      .area_width = width_um < 250025 ? width_um / 25 : 10000,
                      .area_height = height_um < 180025 ? height_um / 25 : 7200,
                      .border_pad = 200,
                      .axis_pad = axis_width,
                      .tick_length = 250,
                      .legend_pad = 250,
                      .legend_width = 50,
                      .axis_char_width = axis_width,
                      .axis_char_height = char_units(axis_size, 0.666),
                      .title_char_width = char_units(title_size, 1.5),
                      .title_char_height = char_units(title_size, 0.666),
                      .max_segments = 1000000,
                      .image = dev_no_image,
                      .text = hpglText,
                      .seg = hpglSeg,
                      .dot = hpglDot,
                      .end = hpglEnd,
                      .user = &state};
    put("PG;IN;\n");
    put("DI1,0;\n");
    put("IW");
    put_int(kOffsetX);
    put(",");
    put_int(320);
    put(",");
    put_int(10000 + kOffsetX);
    put(",");
    put_int(kTopY);
    put(";\n");
    return 1;
}
