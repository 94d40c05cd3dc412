// Segments and marks of the PostScript device: the colour step shared by
// every operation, psSeg with its line widths, dash patterns, light grey
// grid lines and the path writer, and psDot with its dots and markers.
// Everything written is remembered in the device state and written again
// only when it changes.
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

#include "draw/device.h"
#include "draw/stack_colors.h"

#include <charconv>
#include <cstring>

namespace {

// Writes the colour `color` and remembers it, whatever was in force.
void write_color(int color)
{
    currentUserInfo.last_color = color;
    ps_color_rewrite();
}

// Appends " x y" (or "x y" without the blank) and the operator text, with
// one check for room.
template <std::size_t N>
inline void put_point(bool lead_blank, int x, int y, const char (&op)[N])
{
    static_assert(N <= 8);
    PsOutCursor &k = ps_out_cursor;
    if (k.limit - k.pos < 64)
        ps_out_make_room(64);
    char *p = k.pos;
    *p = ' ';
    p += lead_blank ? 1 : 0;
    p = ps_format_int(p, x);
    *p++ = ' ';
    p = ps_format_int(p, y);
    std::memcpy(p, op, N - 1);
    k.pos = p + (N - 1);
}

}  // namespace

int ps_basic_color(int color)
{
    int basic = (color >= 0 && color < 18) ? pixcolor[color] : 0;
    return (basic >= 0 && basic < 16) ? basic : 0;
}

void ps_color_rewrite()
{
    const int basic = ps_basic_color(currentUserInfo.last_color);
    if (TYPE_PS == 1) {
        ps_printf("%.2f setgray\n", double(ArdGrayScale[basic]));
    } else {
        const BasicColor &c = RGB[basic];
        ps_printf("  %.3f %.3f %.3f setrgbcolor\n", double(float(c.red) / 255.0f), double(float(c.green) / 255.0f),
                  double(float(c.blue) / 255.0f));
    }
}

void ps_color_step(int color)
{
    PsUserInfo &u = currentUserInfo;
    if (u.light_grey) {
        // The grey of a light grid line replaced the colour in force.
        u.light_grey = 0;
        write_color(color);
        return;
    }
    if (color != u.last_color)
        write_color(color);
}

void ps_write_path(int count, const int *segs, int device_height)
{
    ps_put("n ");
    put_point(true, segs[0], device_height - segs[1], " m ");
    put_point(true, segs[2], device_height - segs[3], " l ");
    int items = 2;
    for (int k = 1; k < count; ++k) {
        const int *s = segs + 4 * k;
        if (s[0] != s[-2] || s[1] != s[-1]) {
            put_point(false, s[0], device_height - s[1], " m ");
            if (++items > 4) {
                ps_put_char('\n');
                items = 0;
            }
        }
        put_point(false, s[2], device_height - s[3], " l ");
        if (++items > 4) {
            ps_put_char('\n');
            items = 0;
        }
    }
    ps_put("s\n");
}

int ps_line_width(int style, int width)
{
    if (width < 1)
        width = 1;
    switch (style) {
    case 1: return 4;
    case 2: return 4 * width;
    case 3: return 16;
    case 4: return 2;
    default: return 2 * width;   // 0, and any style the engine does not use
    }
}

int ps_dot_radius(int style, int *mark, int size)
{
    if (style == 2) {
        if (*mark == 1)
            style = 1;
        else if (*mark == 2)
            style = 0;
    }
    const PsUserInfo &u = currentUserInfo;
    switch (style) {
    case 0:
        *mark = 1;
        return 4 * u.base_width;
    case 1:
        *mark = 1;
        return 12 * u.base_width;
    case 2:
        if (*mark < 0 || *mark > 14)   // the markers m0..m14 of the prolog
            return -1;
        return size * u.marker_unit;
    default:
        return -1;
    }
}

void psSeg(void *state, int count, const int *segs, int width, int style, int line_style, int color,
           int join)
{
    (void)state;
    if (count <= 0 || !segs)
        return;
    PsUserInfo &u = currentUserInfo;

    // A light line (styles other than 2 with the light flag 1) is drawn in
    // ".7 setgray" over the colour, which stays remembered.
    bool light = style != 2 && line_style == 1;
    bool write_light = false;
    if (!light) {
        ps_color_step(color);
    } else {
        if (color != u.last_color) {
            write_color(color);
            write_light = true;
        }
        if (!u.light_grey)
            write_light = true;
    }

    const int line_width = ps_line_width(style, width);
    if (style != u.line_style || line_width != u.line_width) {
        if (style != 2) {
            ps_put("[] 0 setdash  ");
            u.dash = -1;
        }
        ps_printf("%d setlinewidth  ", line_width);
        // PostScript's joins: 0 miter (sharp), 1 round, 2 bevel.
        ps_printf("   %d setlinejoin\n", join ? 1 : 0);
        u.line_style = style;
        u.line_width = line_width;
    }

    if (style == 2) {
        if (line_style != u.dash) {
            double unit = double(float(line_style * 0.020833333333333332 * 1200));
            switch (line_style) {
            case 0: ps_put("[] 0 setdash\n"); break;
            case 1:
            case 4: ps_printf("[%lg] 0 setdash\n", unit); break;
            case 2: ps_printf("[%lg] 0 setdash\n", unit * 0.5); break;
            case 3: ps_printf("[%lg] 0 setdash\n", unit * 0.75); break;
            case 5: ps_printf("[%lg] 0 setdash\n", unit * 1.3); break;
            case 6: ps_printf("[%lg %lg %lg %lg] 0 setdash\n", unit, unit * 0.25, unit * 0.125, unit * 0.25); break;
            case 7: ps_printf("[%lg %lg %lg %lg] 0 setdash\n", 2 * unit, unit * 0.25, unit * 0.125, unit * 0.25); break;
            default: break;
            }
            u.dash = line_style;
        }
    } else if (write_light) {
        ps_put(".7 setgray\n");
        u.light_grey = 1;
    }

    ps_write_path(count, segs, u.device_height);
}

void psDot(void *state, int x, int y, int style, int mark, int color, int size)
{
    (void)state;
    PsUserInfo &u = currentUserInfo;
    ps_color_step(color);
    if (u.dash != -1) {
        ps_put("[] 0 setdash ");
        u.dash = -1;
    }
    if (u.line_width != 4 * u.base_width) {
        u.line_width = 4 * u.base_width;
        ps_printf("%d setlinewidth ", u.line_width);
    }
    // "x Y size mN": one line a point, written without a format and with
    // one check for room (four numbers of at most 24 characters each).
    const int radius = ps_dot_radius(style, &mark, size);
    if (radius < 0)
        return;
    PsOutCursor &k = ps_out_cursor;
    if (k.limit - k.pos < 128)
        ps_out_make_room(128);
    char *p = ps_format_int(k.pos, x);
    *p++ = ' ';
    p = ps_format_int(p, long(u.device_height) - y);
    *p++ = ' ';
    p = ps_format_int(p, radius);
    std::memcpy(p, " m", 2);
    p = ps_format_int(p + 2, mark);
    *p++ = '\n';
    k.pos = p;
}
