// The text writers of the PostScript device (see ps_text.h). They write
// through the device's buffered writer and share its state: the colour,
// the text style and the boxed-text memory of currentUserInfo.
#include "print/ps_text.h"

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

// Open groups of one text: at most kMaxGroups recorded, and the group
// opened last.
struct Groups {
    char kind[kMaxGroups];
    int depth = 0;
    char last = 0;

    void open(char code)
    {
        last = code;
        if (depth < kMaxGroups) kind[depth++] = code;
        else std::fputs("Too much braces\n", stdout);
    }
    // The kind of the innermost group, taken off; 0 when none is open.
    char close() { return depth > 0 ? kind[--depth] : 0; }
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

// One line of a text with codes, from the current point.
struct LineWriter {
    const char *font;
    int style;
    int xscale;
    int Xc, Yc;
    const char *cur_font;
    Groups groups;

    void walk(const char *p, const char *end)
    {
        while (true) {
            const char *q = next_code(p, end, false);
            if (q > p) ps_printf("(%.*s) show \n", static_cast<int>(q - p), p);
            if (q >= end) return;
            act(*q, q + 1 < end ? q[1] : '\0', p, q);
            p = q + 1;
        }
    }

    void act(char code, char next, const char *seg, const char *seg_end)
    {
        PsUserInfo &u = currentUserInfo;
        switch (code) {
        case kMarkSymbol:
            groups.open(code);
            u.text_style = 2;
            cur_font = "Symbol";
            font_line(cur_font, Xc, static_cast<int>(Yc * 0.94));
            break;
        case kMarkRaise:
        case kMarkLower:
            groups.open(code);
            u.text_style = 3;
            ps_printf(" 0 %d r \n", code == kMarkRaise ? static_cast<int>(Yc / 2.5) : static_cast<int>(-Yc * 0.25));
            Yc = static_cast<int>(Yc * 0.65);
            Xc = static_cast<int>(Xc * 0.6);
            font_line(cur_font, Xc, Yc);
            break;
        case kMarkEnd: {
            if (groups.stacks(next))
                ps_printf("(%.*s) right neg 0 r  \n", static_cast<int>(seg_end - seg), seg);
            const char kind = groups.close();
            if (kind == kMarkRaise || kind == kMarkLower) {
                Yc = static_cast<int>(Yc * 1.5384615);
                Xc = static_cast<int>(Xc * 1.6666667);
                font_line(cur_font, Xc, Yc);
                ps_printf(" 0 %d r \n", kind == kMarkRaise ? -static_cast<int>(Yc / 2.5) : static_cast<int>(Yc * 0.25));
            } else if (kind == kMarkSymbol) {
                u.text_style = style;
                cur_font = font;
                font_line(font, xscale, Yc);
            }
            break;
        }
        default:
            break;
        }
    }
};

// State of Draw_text, kept across documents.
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

void psText(void *, int x, int y, const char *text, int just, int style, double angle, double width_factor,
            double, int color)
{
    ps_color_step(color);
    const PsUserInfo &u = currentUserInfo;
    const char *font;
    int X, Y;
    switch (style) {
    case TEXT_TITLE:
        font = u.title_font;
        X = rd(u.title_xscale * width_factor);
        Y = rd(u.title_yscale * width_factor);
        break;
    case TEXT_AXIS:
        font = u.axis_font;
        X = u.axis_xscale;
        Y = u.axis_yscale;
        break;
    case TEXT_SMALL:
    case TEXT_SMALL_BOXED:
        font = u.axis_font;
        X = rd(u.axis_xscale * width_factor * 0.75);
        Y = rd(u.axis_yscale * width_factor * 0.75);
        break;
    default:
        return;
    }
    if (!text) return;
    if (X == 0) X = 1;
    if (Y == 0) Y = 1;
    psText_all(x, u.device_height - y, text, Y, X, just, style, angle, font ? font : "Times-Roman-iso");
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
            groups.open(code);
            dt_font = "Symbol";
            dt_style = 2;
            dt_font_line();
            break;
        case kMarkRaise:
        case kMarkLower:
            groups.open(code);
            dt_style = 3;
            ps_printf(" 0 cm %lg cm r \n", code == kMarkRaise ? dt_size / 2.5 : -0.25 * dt_size);
            dt_size *= 0.65;
            dt_font_line();
            break;
        case kMarkEnd: {
            if (groups.stacks(next)) ps_printf("(%.*s) right neg 0 r  \n", static_cast<int>(q - p), p);
            const char kind = groups.close();
            if (kind == kMarkRaise || kind == kMarkLower) {
                dt_size *= 1.5384615;
                ps_printf(" 0 cm %lg cm r\n", kind == kMarkRaise ? -dt_size / 2.5 : 0.25 * dt_size);
                dt_font_line();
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
