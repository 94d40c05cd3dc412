// The text writers of the PostScript device (see ps_text.h). They write
// through the device's buffered writer and share its state: the colour,
// the text style and the boxed-text memory of currentUserInfo.
#include "print/ps_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "draw/markup.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The next of the codes 1, 2, 3, 6 (and line breaks when `breaks`) in
// [p, end), or end.
const char *next_code(const char *p, const char *end, bool breaks)
{
    const char *found[5] = {};
    const char codes[5] = {kMarkSymbol, kMarkRaise, kMarkLower, kMarkEnd, '\n'};
    const int n = breaks ? 5 : 4;
    for (int i = 0; i < n; ++i) found[i] = static_cast<const char *>(std::memchr(p, codes[i], end - p));
    const int k = plus_petit(n, found);
    return k ? found[k - 1] : end;
}

// The smallest font scale a raised or lowered group shrinks to, in device
// units: a deeper script keeps the size of the one around it (a font
// scaled to 0 would stop the page).
constexpr int kSmallestScript = 4;
constexpr double kSmallestScriptCm = kSmallestScript * 2.54 / 1200;

// Open groups of one text: at most kMaxGroups recorded, each with whether
// it shrank the font, and the group opened last. A group beyond the record
// is reported and changes nothing, and neither does its end.
struct Groups {
    char kind[kMaxGroups];
    bool shrunk[kMaxGroups];
    int depth = 0;
    int unrecorded = 0;  // groups open beyond the record
    char last = 0;

    // False when the group is beyond the record.
    bool open(char code)
    {
        last = code;
        if (unrecorded == 0 && depth < kMaxGroups) {
            kind[depth] = code;
            shrunk[depth++] = false;
            return true;
        }
        std::fputs("Too much braces\n", stdout);
        ++unrecorded;
        return false;
    }
    void mark_shrunk() { shrunk[depth - 1] = true; }
    // The kind of the innermost group, taken off; 0 when none is open or
    // it was not recorded. *was_shrunk tells whether it shrank the font.
    char close(bool *was_shrunk)
    {
        *was_shrunk = false;
        if (unrecorded > 0) {
            --unrecorded;
            return 0;
        }
        if (depth == 0) return 0;
        --depth;
        *was_shrunk = shrunk[depth];
        return kind[depth];
    }
    // A group end followed directly by the opposite script: the next group
    // stands under or over the segment just shown.
    bool stacks(char next) const
    {
        return (next == kMarkLower && last == kMarkRaise) || (next == kMarkRaise && last == kMarkLower);
    }
};

std::unique_ptr<char[]> translate(const char *text, int *coded)
{
    std::unique_ptr<char[]> out(new char[chaine_PS_size(std::strlen(text))]);
    *coded = chaine_PS(text, out.get());
    return out;
}

void font_line(const char *font, int xscale, int yscale)
{
    ps_printf("/%s ff [%d 0 0 %d 0 0] mf sf\n", font, xscale, yscale);
}

// The next character of a string body (chaine_PS's escapes undone), from
// *p below end.
unsigned char body_char(const char **p, const char *end)
{
    const char *q = *p;
    unsigned char c = static_cast<unsigned char>(*q++);
    if (c == '\\' && q < end) {
        if (*q >= '0' && *q <= '7') {
            c = 0;
            for (int i = 0; i < 3 && q < end && *q >= '0' && *q <= '7'; ++i)
                c = static_cast<unsigned char>(c * 8 + (*q++ - '0'));
        } else {
            c = static_cast<unsigned char>(*q++);
        }
    }
    *p = q;
    return c;
}

// A string body shown in a font at [xscale 0 0 yscale]: its advance and
// the lowest and highest ink about its baseline, device units.
struct Run {
    double width = 0, bottom = 0, top = 0;
    bool inked = false;
};

Run measure_body(const char *p, const char *end, const char *font, int xscale, int yscale)
{
    Run r;
    while (p < end) {
        const GlyphMetrics &g = ps_glyph_metrics(font, body_char(&p, end));
        r.width += g.width * xscale / 1000.0;
        if (g.top > g.bottom) {
            const double b = g.bottom * yscale / 1000.0, t = g.top * yscale / 1000.0;
            r.bottom = r.inked ? std::min(r.bottom, b) : b;
            r.top = r.inked ? std::max(r.top, t) : t;
            r.inked = true;
        }
    }
    return r;
}

// What a measured text inks, in its own frame (device units, Y up, the
// anchor at the origin), and where the pen stands.
struct Ink {
    double x = 0, y = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;

    void add(double l, double b, double r, double t)
    {
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::min(bottom, b) : b;
        top = any ? std::max(top, t) : t;
        any = true;
    }
    // Shows a run at the pen and moves the pen past it.
    void show(const Run &r)
    {
        if (r.inked) add(x, y + r.bottom, x + r.width, y + r.top);
        x += r.width;
    }
};

// One line of a text with codes, from the current point: written, or, with
// `ink`, only measured (the pen moves as the written line would move it).
struct LineWriter {
    const char *font;
    int style;
    int xscale;
    int Xc, Yc;
    const char *cur_font;
    Groups groups;
    Ink *ink = nullptr;
    int font_x = Xc, font_y = Yc;  // the font matrix in force

    void walk(const char *p, const char *end)
    {
        while (true) {
            const char *q = next_code(p, end, false);
            if (q > p) {
                if (ink) ink->show(measure_body(p, q, cur_font, font_x, font_y));
                else ps_printf("(%.*s) show \n", static_cast<int>(q - p), p);
            }
            if (q >= end) return;
            act(*q, q + 1 < end ? q[1] : '\0', p, q);
            p = q + 1;
        }
    }

    void use_font(const char *name, int x, int y)
    {
        cur_font = name;
        font_x = x;
        font_y = y;
        if (!ink) font_line(name, x, y);
    }
    void move_up(int dy)
    {
        if (ink) ink->y += dy;
        else ps_printf(" 0 %d r \n", dy);
    }

    void act(char code, char next, const char *seg, const char *seg_end)
    {
        PsUserInfo &u = currentUserInfo;
        switch (code) {
        case kMarkSymbol:
            if (!groups.open(code)) break;
            if (!ink) u.text_style = 2;
            use_font("Symbol", Xc, static_cast<int>(Yc * 0.94));
            break;
        case kMarkRaise:
        case kMarkLower: {
            if (!groups.open(code)) break;
            if (!ink) u.text_style = 3;
            move_up(code == kMarkRaise ? static_cast<int>(Yc / 2.5) : static_cast<int>(-Yc * 0.25));
            const int y = static_cast<int>(Yc * 0.65), x = static_cast<int>(Xc * 0.6);
            if (y < kSmallestScript || x < kSmallestScript) break;
            groups.mark_shrunk();
            Yc = y;
            Xc = x;
            use_font(cur_font, Xc, Yc);
            break;
        }
        case kMarkEnd: {
            if (groups.stacks(next)) {
                if (ink) ink->x -= measure_body(seg, seg_end, cur_font, font_x, font_y).width;
                else ps_printf("(%.*s) right neg 0 r  \n", static_cast<int>(seg_end - seg), seg);
            }
            bool shrunk;
            const char kind = groups.close(&shrunk);
            if (kind == kMarkRaise || kind == kMarkLower) {
                if (shrunk) {
                    Yc = static_cast<int>(Yc * 1.5384615);
                    Xc = static_cast<int>(Xc * 1.6666667);
                    use_font(cur_font, Xc, Yc);
                }
                move_up(kind == kMarkRaise ? -static_cast<int>(Yc / 2.5) : static_cast<int>(Yc * 0.25));
            } else if (kind == kMarkSymbol) {
                if (!ink) u.text_style = style;
                use_font(font, xscale, Yc);
            }
            break;
        }
        default:
            break;
        }
    }
};

// State of Draw_text, forgotten at the start of each document.
const char *dt_family = "Times-Roman-iso";
const char *dt_font = "Times-Roman-iso";
double dt_size = -1.0;
int dt_style = -1;

void dt_font_line() { ps_printf(" /%s ff %lg cm sc sf\n", dt_font, dt_size); }

const char *const kAlignOps[3] = {"ls", "cs", "rs"};

}  // namespace

int chaine_PS(const char *text, char *out)
{
    int coded = 0;
    auto octal = [&out](unsigned char v) {
        *out++ = '\\';
        *out++ = static_cast<char>('0' + ((v >> 6) & 7));
        *out++ = static_cast<char>('0' + ((v >> 3) & 7));
        *out++ = static_cast<char>('0' + (v & 7));
    };
    while (*text) {
        if (const AccentEntry *e = accent_match(text)) {
            octal(e->code);
            text += std::strlen(e->seq);
            continue;
        }
        const char c = *text++;
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == kMarkSymbol || c == kMarkRaise || c == kMarkLower || c == kMarkEnd || c == '\n') {
            *out++ = c;
            coded = 1;
        } else if (c == '%' || c == '(' || c == ')' || c == '\\') {
            // Each one on its own, whatever precedes it: a backslash never
            // takes the next character with it.
            *out++ = '\\';
            *out++ = c;
        } else if (u < 0x20 || u == 0x7f) {
            // Other control characters as octal escapes: a raw one may end
            // a print job (Control-D) or a line on the way to the printer.
            octal(u);
        } else {
            *out++ = c;
        }
    }
    *out = '\0';
    return coded;
}

std::string ps_comment_text(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
    }
    return out;
}

void filt_cs(const char *text, int length, char *out)
{
    for (int i = 0; i < length && text[i]; ++i) {
        const char c = text[i];
        if (c != kMarkSymbol && c != kMarkRaise && c != kMarkLower && c != kMarkEnd) *out++ = c;
    }
    *out = '\0';
}

void nb_lin(const char *text, int *count)
{
    int n = 0;
    for (; text && *text; ++text) n += *text == '\n';
    *count = n;
}

namespace {

// The font and font scales of a text style at its size factors, by the
// engine's text rule: the device's title, axis or small font (0.75 of the
// axis scales) magnified by the factors; false for a style the device
// does not write.
bool style_font(int style, double width_factor, double height_factor, const char **font, int *X, int *Y)
{
    const PsUserInfo &u = currentUserInfo;
    const TextFace face = text_face(style, width_factor, height_factor);
    if (!face.known) return false;
    switch (face.font) {
    case FONT_TITLE:
        *font = u.title_font;
        *X = rd(u.title_xscale * face.x);
        *Y = rd(u.title_yscale * face.y);
        break;
    case FONT_AXIS:
        *font = u.axis_font;
        *X = rd(u.axis_xscale * face.x);
        *Y = rd(u.axis_yscale * face.y);
        break;
    case FONT_SMALL:
        *font = u.axis_font;
        *X = rd(u.axis_xscale * face.x * 0.75);
        *Y = rd(u.axis_yscale * face.y * 0.75);
        break;
    }
    if (!*font) *font = "Times-Roman-iso";
    if (*X == 0) *X = 1;
    if (*Y == 0) *Y = 1;
    return true;
}

// Offsets of a justification code: the share of the string width taken
// off the anchor's x, and the glyph "0" measure ("lower", "upper" or their
// middle) taken off its y.
double just_x(int just, double width)
{
    static constexpr double kShare[9] = {0.5, 0, 0, 0.5, 1, 1, 1, 0.5, 0};
    return just >= 0 && just <= 8 ? kShare[just] * width : 0;
}

double just_y(int just, const char *font, int yscale)
{
    const GlyphMetrics &zero = ps_glyph_metrics(font, '0');
    const double lower = zero.bottom * yscale / 1000.0, upper = zero.top * yscale / 1000.0;
    if (just >= 6 && just <= 8) return lower;
    if (just >= 2 && just <= 4) return upper;
    return just >= 0 && just <= 8 ? (lower + upper) / 2 : 0;
}

}  // namespace

void psText(void *, int x, int y, const char *text, int just, int style, double angle, double width_factor,
            double height_factor, int color)
{
    ps_color_step(color);
    const char *font;
    int X, Y;
    if (!style_font(style, width_factor, height_factor, &font, &X, &Y) || !text) return;
    psText_all(x, currentUserInfo.device_height - y, text, Y, X, just, style, angle, font);
}

PsTextExtent psText_extent(int x, int y, const char *text, int just, int style, double angle,
                           double width_factor, double height_factor)
{
    const char *font;
    int X, Y;
    PsTextExtent e;
    if (!text || !style_font(style, width_factor, height_factor, &font, &X, &Y)) return e;
    int coded;
    const std::unique_ptr<char[]> str = translate(text, &coded);

    // In the text's frame, as psText_all places it: the anchor at the
    // origin, lines going down by the font height.
    Ink ink;
    double top_line = 0;
    if (angle != 0 && (style == TEXT_AXIS || style == TEXT_TITLE) && just >= 6 && just <= 8) top_line = Y;
    const double y_just = just_y(just, font, Y);
    const char *p = str.get();
    const char *const end = p + std::strlen(p);
    if (!coded) {
        const Run r = measure_body(p, end, font, X, Y);
        if (style == TEXT_SMALL_BOXED && r.inked) {
            // FillShow's white box: the text's advance from the anchor,
            // half the height of its ink below and above.
            const double half = (r.top - r.bottom) / 2;
            ink.add(0, top_line - half, r.width, top_line + half);
        }
        ink.x = -just_x(just, r.width);
        ink.y = top_line - y_just;
        ink.show(r);
    } else {
        int n;
        nb_lin(str.get(), &n);
        if (just >= 6 && just <= 8) top_line += static_cast<double>(Y) * n;
        else if (just == 0 || just == 1 || just == 5) top_line += 0.5 * Y * n;
        LineWriter w{font, style, X, X, Y, font, {}};
        w.ink = &ink;
        std::unique_ptr<char[]> measure(new char[end - p + 1]);
        for (double line = top_line;; line -= Y) {
            const char *eol = static_cast<const char *>(std::memchr(p, '\n', end - p));
            if (!eol) eol = end;
            filt_cs(p, static_cast<int>(eol - p), measure.get());
            const char *m = measure.get();
            ink.x = -just_x(just, measure_body(m, m + std::strlen(m), font, X, Y).width);
            ink.y = line - y_just;
            w.walk(p, eol);
            if (eol >= end) break;
            p = eol + 1;
        }
    }
    if (!ink.any) return e;

    // The frame's corners turned by the angle about the anchor, then in
    // device units with Y growing downwards.
    const double a = angle * kPi / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double Y0 = currentUserInfo.device_height - y;
    double l = 0, r = 0, b = 0, t = 0;
    bool first = true;
    for (double fx : {ink.left, ink.right}) {
        for (double fy : {ink.bottom, ink.top}) {
            const double wx = x + fx * ca - fy * sa, wy = Y0 + fx * sa + fy * ca;
            l = first ? wx : std::min(l, wx);
            r = first ? wx : std::max(r, wx);
            b = first ? wy : std::min(b, wy);
            t = first ? wy : std::max(t, wy);
            first = false;
        }
    }
    const double H = currentUserInfo.device_height;
    e.left = static_cast<int>(std::floor(l));
    e.right = static_cast<int>(std::ceil(r));
    e.top = static_cast<int>(std::floor(H - t));
    e.bottom = static_cast<int>(std::ceil(H - b));
    e.inked = true;
    return e;
}

void psText_size(void *, const char *text, int style, double width_factor, double height_factor, int *width,
                 int *height)
{
    const PsTextExtent e = psText_extent(0, 0, text, JUST_LEFT_BOTTOM, style, 0.0, width_factor, height_factor);
    *width = e.inked ? e.right - e.left : 0;
    *height = e.inked ? e.bottom - e.top : 0;
}

void psText_all(int x, int Y, const char *text, int yscale, int xscale, int just, int style, double angle,
                const char *font)
{
    // The size memo outlives documents; psInit's reset of the text style
    // forces the first font line of each document anyway.
    static int size_memo = -1;
    PsUserInfo &u = currentUserInfo;
    if (style != u.text_style || yscale != size_memo) {
        font_line(font, xscale, yscale);
        ps_printf("%d choose-font\n", yscale);
        size_memo = yscale;
        u.text_style = style;
        u.boxed_text[0] = '\0';
    }

    int coded;
    const std::unique_ptr<char[]> str = translate(text, &coded);

    // Boxed texts measure their white box on `str`; it is defined for any
    // length, and the memory skips a definition only for a repeated text.
    if (style == TEXT_SMALL || style == TEXT_SMALL_BOXED) {
        if (std::strcmp(text, u.boxed_text) != 0 || std::strlen(text) >= sizeof u.boxed_text) {
            ps_printf("/strundef /str (%s) def \n", str.get());
            if (std::strlen(text) < sizeof u.boxed_text) std::strcpy(u.boxed_text, text);
            else u.boxed_text[0] = '\0';
        }
    }

    const double a = angle * kPi / 180.0;
    const double c = yscale * std::cos(a);
    const double s = yscale * std::sin(a);
    int X0 = x, Y0 = Y;
    if (angle != 0 && (style == TEXT_AXIS || style == TEXT_TITLE) && just >= 6 && just <= 8) {
        Y0 = static_cast<int>(Y0 + c);
        X0 = static_cast<int>(X0 - s);
    }

    if (!coded) {
        if (style == TEXT_SMALL_BOXED) {
            ps_printf("   %d  %d  m  ", X0, Y0);
            if (angle != 0) ps_printf("   %lg ro\n", angle);
            ps_put(" FillShow\n");
            if (angle != 0) ps_printf("   %lg ro\n", -angle);
            ps_color_rewrite();
        }
        if (angle == 0) {
            ps_printf("(%s) %d %d %d just-string\n", str.get(), X0, Y0, just);
        } else {
            ps_printf("   %d  %d  m\n", X0, Y0);
            ps_printf("   %lg ro\n", angle);
            ps_printf("(%s) %d %d %d just-string-rmove\n", str.get(), 0, 0, just);
            ps_printf("   %lg ro\n", -angle);
        }
        return;
    }

    int n;
    nb_lin(str.get(), &n);
    if (n > 0) {
        if (just >= 6 && just <= 8) {
            Y0 = static_cast<int>(Y0 + c * n);
            X0 = static_cast<int>(X0 - s * n);
        } else if (just == 0 || just == 1 || just == 5) {
            Y0 = static_cast<int>(Y0 + 0.5 * c * n);
            X0 = static_cast<int>(X0 - 0.5 * s * n);
        }
    }

    LineWriter w{font, style, xscale, xscale, yscale, font, {}};
    const std::size_t len = std::strlen(str.get());
    std::unique_ptr<char[]> measure(new char[len + 1]);
    const char *p = str.get();
    const char *const end = p + len;
    while (true) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', end - p));
        if (!eol) eol = end;
        filt_cs(p, static_cast<int>(eol - p), measure.get());
        if (angle != 0) {
            ps_printf("   %d  %d  m\n", X0, Y0);
            ps_printf("   %lg ro\n", angle);
            ps_printf("(%s) %d %d %d just-string-rcent\n", measure.get(), 0, 0, just);
        } else {
            ps_printf("(%s) %d %d %d just-string-cent\n", measure.get(), X0, Y0, just);
        }
        w.walk(p, eol);
        Y0 = static_cast<int>(Y0 - c);
        X0 = static_cast<int>(X0 + s);
        if (angle != 0) ps_printf("   %lg ro\n", -angle);
        if (eol >= end) break;
        p = eol + 1;
    }
}

void Draw_text_reset_style() { dt_style = -1; }

void Draw_text(double x, double y, int style, double size, const char *text, double angle, int align)
{
    if (size <= 0) size = 0.1;
    if (style != dt_style || size != dt_size) {
        if (style == 0) dt_family = "Times-Roman-iso";
        else if (style == 1) dt_family = "Times-Bold-iso";
        else if (style == 2) dt_family = "Bookman-Light-iso";
        dt_font = dt_family;
        dt_style = style;
        dt_size = size;
        dt_font_line();
    }
    if (!text) return;
    if (align < 0 || align > 2) align = 0;

    const std::size_t len = std::strlen(text);
    std::unique_ptr<char[]> coded(new char[filtlen_out_size(len)]);
    filtlen(text, coded.get());
    int has_codes;
    const std::unique_ptr<char[]> str = translate(coded.get(), &has_codes);

    if (!has_codes) {
        ps_printf(" %lg cm %lg cm m\n", x, y);
        if (angle != 0) ps_printf("   %lg ro\n", angle);
        ps_printf("(%s) %s \n", str.get(), kAlignOps[align]);
        if (angle != 0) ps_printf("   %lg ro\n", -angle);
        return;
    }

    const double a = angle * kPi / 180.0;
    Groups groups;
    bool line_open = false;
    const char *p = str.get();
    const char *const end = p + std::strlen(p);
    while (p < end) {
        if (!line_open) {
            ps_printf(" %lg cm %lg cm m\n", x, y);
            if (angle != 0) ps_printf("   %lg ro\n", angle);
            line_open = true;
        }
        const char *q = next_code(p, end, true);
        if (q > p) ps_printf("(%.*s) %s \n", static_cast<int>(q - p), p, kAlignOps[align]);
        if (q >= end) break;
        const char code = *q;
        const char next = q + 1 < end ? q[1] : '\0';
        if (code != '\n') align = 0;
        switch (code) {
        case '\n':
            y -= size * std::cos(a);
            x += size * std::sin(a);
            if (angle != 0) ps_printf("   %lg ro\n", -angle);
            line_open = false;
            break;
        case kMarkSymbol:
            if (!groups.open(code)) break;
            dt_font = "Symbol";
            dt_style = 2;
            dt_font_line();
            break;
        case kMarkRaise:
        case kMarkLower:
            if (!groups.open(code)) break;
            dt_style = 3;
            ps_printf(" 0 cm %lg cm r \n", code == kMarkRaise ? dt_size / 2.5 : -0.25 * dt_size);
            if (dt_size * 0.65 < kSmallestScriptCm) break;
            groups.mark_shrunk();
            dt_size *= 0.65;
            dt_font_line();
            break;
        case kMarkEnd: {
            if (groups.stacks(next)) ps_printf("(%.*s) right neg 0 r  \n", static_cast<int>(q - p), p);
            bool shrunk;
            const char kind = groups.close(&shrunk);
            if (kind == kMarkRaise || kind == kMarkLower) {
                if (shrunk) dt_size *= 1.5384615;
                ps_printf(" 0 cm %lg cm r\n", kind == kMarkRaise ? -dt_size / 2.5 : 0.25 * dt_size);
                if (shrunk) dt_font_line();
            } else if (kind == kMarkSymbol) {
                dt_font = dt_family;
                dt_font_line();
                dt_style = style;
            }
            break;
        }
        default:
            break;
        }
        p = q + 1;
    }
    if (angle != 0 && line_open) ps_printf("   %lg ro\n", -angle);
}
