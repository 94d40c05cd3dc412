// The preferences file ArdenoDefaults: one "KEY value" line per setting.
// Reading applies each line through the key table kPrefKeys (program-wide
// settings and the current window's axis, title and limit settings) and then
// refreshes SETTING_PREF; writing puts every setting back in a fixed order.
// Every value is copied into its field with bounds, and numbers are read and
// written in the "C" locale whatever the user's locale is.
#include "setup/preferences.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/own_file.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "print/paper.h"
#include "print/print_mode.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// Loads the user's saved settings into the global variables and the current window, and saves them
// again. Plot_Get_Options reads the whole text first; Plot_apply_preferences cuts it into lines,
// and Plot_get_scan_line splits each into key and value and calls the matching setter. Saving runs
// the other way: preferences_text collects the live values into one string, which then replaces
// the file. GRWIN must point to a window and dirHome must be set before either direction. The key
// table and preferences_text are two separate lists, so a setting that is to be both saved and
// read needs an entry in each.
constexpr size_t kLineSize = 512;   // a line keeps at most 511 characters
// Counted from the start of the line, so leading spaces use up part of it.
constexpr size_t kKeyLimit = 40;    // the key never reaches beyond this

// Built anew at each call from dirHome, which Plot_init_vars fills.
std::string preferences_path()
{
    return std::string(dirHome) + "/.Ardeno/ArdenoDefaults";
}

// ASCII comparison without regard to case, independent of the locale.
bool same_key(const char *a, const char *b)
{
    // Folds just a to z, so the "SetSignature" that preferences_text writes matches the table's
    // "SETSIGNATURE", and bytes above 127 must be identical.
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
        // The bytes are equal here, so a zero means both strings end together; a key that is
        // merely the start of a longer name has already failed the test above.
        if (x == 0)
            return true;
    }
}

// ---- Value kinds ----------------------------------------------------------

template <size_t N> void set_text(const char *v, char (&dst)[N]) { Plot_dec_string(v, dst); }
// The value is copied first because Plot_flitG strips the double quotes in place and the line
// itself is read-only here.
template <size_t N> void set_quoted(const char *v, char (&dst)[N])
{
    Plot_dec_string(v, dst);
    Plot_flitG(dst);
}
// Text that is not a number stores 0; it does not leave the earlier setting in place.
void set_int(const char *v, int32_t &dst)
{
    int n;
    Plot_dec_1_data(v, &n);
    dst = n;
}
// Just the low eight bits are kept: 1 stays 1, while 256 becomes 0.
void set_byte(const char *v, uint8_t &dst)
{
    int n;
    Plot_dec_1_data(v, &n);
    dst = static_cast<uint8_t>(n);
}
// Goes through an int so that the text "1" stores the number 1 and not the character '1'.
void set_switch(const char *v, char &dst)
{
    int n;
    Plot_dec_1_data(v, &n);
    dst = static_cast<char>(n);
}
// As with the integers, an unreadable value stores 0, and so does an infinity or NaN.
void set_float(const char *v, float &dst) { Plot_dec_2_data(v, &dst); }

// A print command from the file only fills a command still empty, so the
// command-line options -B, -G and -C win.
template <size_t N> void set_command(const char *v, char (&dst)[N])
{
    // Once filled, the command also stays as it is through later reads of the file in the same
    // run.
    if (dst[0] == 0)
        Plot_dec_string(v, dst);
}

// The index which pairs each font name with its font_exist entry: 0 normal, 1 bold, 2 symbol, 3
// symbol bold. preferences_text uses the same numbers, and a set entry makes it write the font as
// an active line.
template <size_t N> void set_font(const char *v, char (&dst)[N], int which)
{
    Plot_dec_string(v, dst);
    font_exist[which] = 1;
}

// Opens the named file as a test and keeps the name only if that succeeds. An errno of EINVAL
// drops the name without a message; other failures are reported.
void set_logo_file(const char *v)
{
    set_quoted(v, Main_Logo_FILE);
    File f = Ard_open_input(Main_Logo_FILE);
    if (!f) {
        if (errno != EINVAL)
            std::printf("Error check the logo file  name(%s) of .Ardeno/ArdenoDefaults\n",
                        Ard_visible(Main_Logo_FILE).c_str());
        // Cleared after the message, which still needs the name. As preferences_text leaves out an
        // empty logo name, the next save drops the LOGO_FILE line.
        Main_Logo_FILE[0] = 0;
    }
}

// Looks up GRWIN at each call, so a line changes the window that is current when it is applied,
// not the one current when the table was built.
AxisSettings &xaxis() { return GRWIN->axis[AXIS_X]; }
AxisSettings &yaxis() { return GRWIN->axis[AXIS_Y]; }

// The setter is a plain function pointer, so the table's lambdas can capture nothing and reach
// their targets through globals alone. Each one receives the text after the key's separator, with
// any further padding still in front.
struct PrefKey {
    const char *name;
    void (*apply)(const char *value);
};

// The keys in reading order; the first whose name matches (without regard
// to case) applies the line.
constexpr PrefKey kPrefKeys[] = {
    {"LOGO_FILE", set_logo_file},
    {"LOGO_POSX", [](const char *v) { set_float(v, Main_Logo.x); }},
    {"LOGO_POSY", [](const char *v) { set_float(v, Main_Logo.y); }},
    {"LOGO_SCAX", [](const char *v) { set_float(v, Main_Logo.scale_x); }},
    {"LOGO_SCAY", [](const char *v) { set_float(v, Main_Logo.scale_y); }},
    {"NO_LOGO", [](const char *) { Main_Logo.on = 0; }},
    {"FRENCHMANUAL", [](const char *v) { set_int(v, frenchmanual); }},
    {"PAPER_SIZE", [](const char *v) { set_int(v, PAPER.type); }},
    {"PLOT_SIZE", [](const char *v) { set_float(v, PAPER.plot_size); }},
    {"PAPER_WIDTH", [](const char *v) { set_float(v, PAPER.custom_width); }},
    {"PAPER_HEIGHT", [](const char *v) { set_float(v, PAPER.custom_height); }},
    {"SCATT_FLAG", [](const char *v) { set_int(v, LINES_SCATT); }},
    {"BARS_FLAGX", [](const char *v) { set_int(v, BARS_FLAGX); }},
    {"BARS_FLAGY", [](const char *v) { set_int(v, BARS_FLAGY); }},
    {"HIST_FLAG", [](const char *v) { set_int(v, HIST_FLAG); }},
    {"POST_SW0", [](const char *v) { set_switch(v, post_sw[0]); }},
    {"LANDSCAPE", [](const char *v) { set_int(v, ROTATE); }},
    {"SMOOTHLINE", [](const char *v) { set_int(v, GRWIN->smooth_line); }},
    {"POST_BWSTR", [](const char *v) { set_command(v, post_bwstr); }},
    {"POST_GRSTR", [](const char *v) { set_command(v, post_grstr); }},
    {"POST_COSTR", [](const char *v) { set_command(v, post_costr); }},
    {"POST_SW1", [](const char *v) { set_switch(v, post_sw[1]); }},
    {"POST_SW2", [](const char *v) { set_switch(v, post_sw[2]); }},
    {"PLOT_POSTFILE", [](const char *v) { set_text(v, Plot_postfile); }},
    {"PLOT_EXTRACTNAME", [](const char *v) { set_text(v, Plot_extractname); }},
    {"PLOT_MODE_PRINT", [](const char *v) { set_int(v, PLOT_MODE_PRINT); }},
    {"PLOT_VALUE", [](const char *v) { set_text(v, Plot_values); }},
    {"EXT_XSTEP", [](const char *v) { set_float(v, xaxis().tick_step); }},
    {"EXT_YSTEP", [](const char *v) { set_float(v, yaxis().tick_step); }},
    {"USERXTICKS", [](const char *v) { set_int(v, xaxis().label_step); }},
    {"USERYTICKS", [](const char *v) { set_int(v, yaxis().label_step); }},
    {"EXT_XREF", [](const char *v) { set_float(v, xaxis().tick_origin); }},
    {"EXT_YREF", [](const char *v) { set_float(v, yaxis().tick_origin); }},
    {"EXT_XLF", [](const char *v) { set_int(v, xaxis().line_factor); }},
    {"EXT_YLF", [](const char *v) { set_int(v, yaxis().line_factor); }},
    {"EXT_XROT", [](const char *v) { set_float(v, xaxis().label_angle); }},
    {"EXT_YROT", [](const char *v) { set_float(v, yaxis().label_angle); }},
    {"MINX", [](const char *v) { set_float(v, GRWIN->xmin); }},
    {"MAXX", [](const char *v) { set_float(v, GRWIN->xmax); }},
    {"MINY", [](const char *v) { set_float(v, GRWIN->ymin); }},
    {"MAXY", [](const char *v) { set_float(v, GRWIN->ymax); }},
    {"TITLEX_SZ", [](const char *v) { set_float(v, GRWIN->axis_title_size[AXIS_X]); }},
    {"LABELX_SZ", [](const char *v) { set_float(v, GRWIN->label_size[AXIS_X]); }},
    {"TITLEY_SZ", [](const char *v) { set_float(v, GRWIN->axis_title_size[AXIS_Y]); }},
    {"LABELY_SZ", [](const char *v) { set_float(v, GRWIN->label_size[AXIS_Y]); }},
    {"LEGEND_SZ", [](const char *v) { set_float(v, SETTING_PREF.legend_size); }},
    {"XTITLE", [](const char *v) { set_quoted(v, GRWIN->xunits); }},
    {"YTITLE", [](const char *v) { set_quoted(v, GRWIN->yunits); }},
    {"X_FORMAT", [](const char *v) { set_text(v, xaxis().format); }},
    {"Y_FORMAT", [](const char *v) { set_text(v, yaxis().format); }},
    {"LOGXFLAG", [](const char *v) { set_int(v, xaxis().type); }},
    {"LOGYFLAG", [](const char *v) { set_int(v, yaxis().type); }},
    {"FITFRAME", [](const char *v) { set_int(v, GRWIN->fit_frame); }},
    {"NOLABX", [](const char *v) { set_byte(v, xaxis().no_label); }},
    {"NOLABY", [](const char *v) { set_byte(v, yaxis().no_label); }},
    {"GRIDFLAG", [](const char *v) { set_int(v, xaxis().grid); }},
    {"GRIDFLAGY", [](const char *v) { set_int(v, yaxis().grid); }},
    {"PREFERWIDTH", [](const char *v) { set_int(v, SETTING_PREF.line_width); }},
    {"MARK_DEF",
     [](const char *v) {
         // Marker 0 is replaced by 1. Since set_int turns unreadable text into 0, "MARK_DEF abc"
         // also ends as 1.
         set_int(v, SETTING_PREF.default_marker);
         if (SETTING_PREF.default_marker == 0)
             SETTING_PREF.default_marker = 1;
     }},
    {"MARK_SIZE", [](const char *v) { set_int(v, SETTING_PREF.marker_size); }},
    {"PLOT_TITLE", [](const char *v) { set_quoted(v, GRWIN->title); }},
    {"TITLE_SZ", [](const char *v) { set_float(v, GRWIN->title_size); }},
    {"NORMAL_FONT", [](const char *v) { set_font(v, my_normal_font, 0); }},
    {"BOLD_FONT", [](const char *v) { set_font(v, my_bold_font, 1); }},
    {"SYMB_FONT", [](const char *v) { set_font(v, my_symb_font, 2); }},
    {"SYMB_BOLD_FONT", [](const char *v) { set_font(v, my_symb_bold_font, 3); }},
    {"ALGEB_FORMULA", [](const char *v) { set_quoted(v, algeb_formula); }},
    {"AXIS_X_FORMULA", [](const char *v) { set_quoted(v, xaxis().formula); }},
    {"DOMAINX1", [](const char *v) { set_float(v, GRWIN->DOMAINX1); }},
    {"DOMAINX2", [](const char *v) { set_float(v, GRWIN->DOMAINX2); }},
    {"DOMAINXS", [](const char *v) { set_float(v, GRWIN->DOMAINXS); }},
    {"AXIS_Y_FORMULA", [](const char *v) { set_quoted(v, yaxis().formula); }},
    {"DOMAINY1", [](const char *v) { set_float(v, GRWIN->DOMAINY1); }},
    {"DOMAINY2", [](const char *v) { set_float(v, GRWIN->DOMAINY2); }},
    {"DOMAINYS", [](const char *v) { set_float(v, GRWIN->DOMAINYS); }},
    {"FIT_FORMULA", [](const char *v) { set_quoted(v, fit_formula); }},
    {"FIT_INITIAL", [](const char *v) { set_quoted(v, fit_initia); }},
    {"SETSIGNATURE", [](const char *v) { set_quoted(v, SIGNATURE); }},
    {"SIGNATURE", [](const char *v) { set_quoted(v, SIGNATURE); }},
};

// ---- Writing ----------------------------------------------------------------

// The file's lines: the key padded with spaces, then the value.
class PrefWriter {
public:
    // Grows by whole lines; a caller that uses key() directly has to add the line feed itself, as
    // the NO_LOGO line does.
    std::string out;

    // The width must exceed the key's length, since the reader needs a space or tab to find the
    // end of the key. PLOT_EXTRACTNAME has 16 characters and so gets one space at width 17; a key
    // of 17 would run into its value.
    void key(const char *k, size_t width = 17)
    {
        out += k;
        for (size_t n = std::strlen(k); n < width; ++n)
            out += ' ';
    }
    // Six significant digits without regard to locale: 0.1 is written as "0.1" and 1234567 as
    // "1.23457e+06". Digits beyond the sixth are therefore lost in a save.
    void g(const char *k, float v)
    {
        key(k);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
        out.append(buf, r.ptr);
        out += '\n';
    }
    // The longest 32-bit value, -2147483648, takes 11 characters, so the buffer has room. to_chars
    // adds no terminator, hence the append up to r.ptr.
    void d(const char *k, int v)
    {
        key(k);
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        out += '\n';
    }
    // Writes the text unquoted and unchanged, so leading spaces in it merge with the padding and
    // are dropped by Plot_dec_string on reading.
    void s(const char *k, const char *v)
    {
        key(k);
        out += v;
        out += '\n';
    }
    void q(const char *k, const char *v, size_t width = 17)
    {
        key(k, width);
        quoted(v);
        out += '\n';
    }
    // A font the user never chose is still listed, but behind a '#', which makes the reader skip
    // the line. The '#' plus a width of 16 puts the name in the same column as the active lines
    // with their width of 17.
    void font(const char *k, const char *name, int given)
    {
        if (!given) {
            out += '#';
            key(k, 16);
        } else {
            key(k);
        }
        out += name;
        out += '\n';
    }

private:
    // A double-quoted text: line feeds as backslash-n, and a backslash put
    // before each double quote not already preceded by one.
    void quoted(const char *v)
    {
        out += '"';
        for (const char *p = v; *p; ++p) {
            if (*p == '\n') {
                out += "\\n";
                continue;
            }
            // The p == v test comes first so that p[-1] is not read in front of the text when it
            // begins with a quote.
            if (*p == '"' && (p == v || p[-1] != '\\'))
                out += '\\';
            out += *p;
        }
        out += '"';
    }
};

// Takes the values from the live globals and the current window. SETTING_PREF supplies just the
// legend size, line width and marker settings, which have no counterpart copied from the window by
// init_SETTING_PREF.
std::string preferences_text()
{
    PrefWriter w;
    const GraphWindow &g = *GRWIN;
    const AxisSettings &x = g.axis[AXIS_X], &y = g.axis[AXIS_Y];

    // An empty or one-character name writes no line at all.
    if (std::strlen(Main_Logo_FILE) >= 2)
        w.s("LOGO_FILE", Main_Logo_FILE);
    w.g("LOGO_POSX", Main_Logo.x);
    w.g("LOGO_POSY", Main_Logo.y);
    w.g("LOGO_SCAX", Main_Logo.scale_x);
    w.g("LOGO_SCAY", Main_Logo.scale_y);
    // This key acts by its presence, as its setter ignores the value. With the logo on nothing is
    // written, and reading such a file leaves Main_Logo.on as it was.
    if (!Main_Logo.on) {
        w.key("NO_LOGO");
        w.out += '\n';
    }
    w.d("FRENCHMANUAL", frenchmanual);

    w.font("NORMAL_FONT", my_normal_font, font_exist[0]);
    w.font("BOLD_FONT", my_bold_font, font_exist[1]);
    w.font("SYMB_FONT", my_symb_font, font_exist[2]);
    w.font("SYMB_BOLD_FONT", my_symb_bold_font, font_exist[3]);

    w.d("PAPER_SIZE", PAPER.type);
    w.g("PLOT_SIZE", PAPER.plot_size);
    w.g("PAPER_WIDTH", PAPER.custom_width);
    w.g("PAPER_HEIGHT", PAPER.custom_height);
    w.d("SCATT_FLAG", LINES_SCATT);
    w.d("BARS_FLAGX", BARS_FLAGX);
    w.d("BARS_FLAGY", BARS_FLAGY);
    w.d("HIST_FLAG", HIST_FLAG);
    w.d("POST_SW0", post_sw[0]);
    w.d("POST_SW1", post_sw[1]);
    w.d("POST_SW2", post_sw[2]);
    w.d("SMOOTHLINE", g.smooth_line);
    w.d("LANDSCAPE", ROTATE);

    w.s("PLOT_EXTRACTNAME", Plot_extractname);
    w.d("PLOT_MODE_PRINT", PLOT_MODE_PRINT);
    w.s("PLOT_POSTFILE", Plot_postfile);
    w.s("PLOT_VALUE", Plot_values);
    w.s("POST_BWSTR", post_bwstr);
    w.s("POST_GRSTR", post_grstr);
    w.s("POST_COSTR", post_costr);

    w.g("EXT_XSTEP", x.tick_step);
    w.g("EXT_YSTEP", y.tick_step);
    w.d("USERXTICKS", x.label_step);
    w.d("USERYTICKS", y.label_step);
    w.g("EXT_XREF", x.tick_origin);
    w.g("EXT_YREF", y.tick_origin);
    w.d("EXT_XLF", x.line_factor);
    w.d("EXT_YLF", y.line_factor);
    w.g("EXT_XROT", x.label_angle);
    w.g("EXT_YROT", y.label_angle);
    w.g("MINX", g.xmin);
    w.g("MAXX", g.xmax);
    w.g("MINY", g.ymin);
    w.g("MAXY", g.ymax);
    w.g("TITLEX_SZ", g.axis_title_size[AXIS_X]);
    w.g("LABELX_SZ", g.label_size[AXIS_X]);
    w.g("TITLEY_SZ", g.axis_title_size[AXIS_Y]);
    w.g("LABELY_SZ", g.label_size[AXIS_Y]);
    w.g("LEGEND_SZ", SETTING_PREF.legend_size);

    w.q("XTITLE", g.xunits);
    w.q("YTITLE", g.yunits);
    w.s("X_FORMAT", x.format);
    w.s("Y_FORMAT", y.format);
    w.d("LOGXFLAG", x.type);
    w.d("LOGYFLAG", y.type);
    w.d("FITFRAME", g.fit_frame);
    w.d("NOLABX", x.no_label);
    w.d("NOLABY", y.no_label);
    w.d("GRIDFLAG", x.grid);
    w.d("GRIDFLAGY", y.grid);
    w.d("PREFERWIDTH", SETTING_PREF.line_width);
    w.d("MARK_DEF", SETTING_PREF.default_marker);
    w.d("MARK_SIZE", SETTING_PREF.marker_size);

    w.q("PLOT_TITLE", g.title);
    w.g("TITLE_SZ", g.title_size);
    w.q("ALGEB_FORMULA", algeb_formula);
    w.q("AXIS_X_FORMULA", x.formula);
    w.g("DOMAINX1", g.DOMAINX1);
    w.g("DOMAINX2", g.DOMAINX2);
    w.g("DOMAINXS", g.DOMAINXS);
    w.q("AXIS_Y_FORMULA", y.formula);
    w.g("DOMAINY1", g.DOMAINY1);
    w.g("DOMAINY2", g.DOMAINY2);
    w.g("DOMAINYS", g.DOMAINYS);

    // The smaller widths here change the padding alone; these keys are 11 and 12 characters long,
    // so four spaces still separate them from their values.
    w.q("FIT_FORMULA", fit_formula, 15);
    w.q("FIT_INITIAL", fit_initia, 15);
    w.q("SetSignature", SIGNATURE, 16);
    // The string is a member of w, which a plain return would copy; the move hands over its
    // buffer.
    return std::move(w.out);
}

// Writes the preferences whole or not at all; a new file gets the mode the
// umask leaves of 0666. 0 with errno set on failure.
int replace_file(const std::string &path, const std::string &data)
{
    // umask reports the current mask only while setting another, so it is set to 0 and put back at
    // once. A mask of 022 gives a new file 0666 & ~022, which is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return Ard_replace_file(path, 0666 & ~mask, data.data(), data.size()) ? 1 : 0;
}

}  // namespace

// ---- Line utilities -----------------------------------------------------

int Plot_no_blk(int *pos, const char *text)
{
    // Returns 1 with *pos at the first character that is not a space: "  MINX 3" gives 2. For a
    // null, empty or all-space text, or one starting with '#', it returns 0 and leaves *pos
    // untouched, so callers must test the result first.
    if (!text || text[0] == 0 || text[0] == '#')
        return 0;
    for (int i = 0; text[i]; ++i) {
        if (text[i] != ' ') {
            *pos = i;
            return 1;
        }
    }
    return 0;
}

// Copies without leading spaces, cut to size - 1 characters and terminated: "  abcdef" into a
// field of 4 gives "abc". Trailing spaces are kept.
void Plot_dec_string(const char *text, char *dest, size_t size)
{
    // A size of 0 has no room even for the terminator, and size - 1 below would wrap to a huge
    // count.
    if (size == 0)
        return;
    while (*text == ' ')
        ++text;
    // The text may lie inside the destination (a field cleaned in place).
    size_t n = std::strlen(text);
    if (n >= size)
        n = size - 1;
    std::memmove(dest, text, n);
    dest[n] = 0;
}

// Writes *dest in both cases, 0 on failure, so a caller that ignores the result, as the setters
// here do, never works with an uninitialised number.
int Plot_dec_1_data(const char *text, int *dest)
{
    int v = 0;
    const bool ok = scan_number(text, v).ok();
    *dest = ok ? v : 0;
    return ok ? 1 : 0;
}

// A float counts as read only when it is finite; otherwise *dest becomes 0 and the result is 0.
int Plot_dec_2_data(const char *text, float *dest)
{
    float v = 0;
    const bool ok = scan_number(text, v).ok() && std::isfinite(v);
    *dest = ok ? v : 0;
    return ok ? 1 : 0;
}

void Plot_flitG(char *text)
{
    // The write position never gets ahead of the read position, so no character is overwritten
    // before it has been read.
    char *out = text;
    for (const char *p = text; *p; ++p)
        if (*p != '"')
            *out++ = *p;
    *out = 0;
}

// ---- Reading ------------------------------------------------------------

void Plot_get_scan_line(const char *line)
{
    int start = 0;
    // Plot_no_blk rejects a '#' in the first column only; the second test catches a comment line
    // that is indented.
    if (!Plot_no_blk(&start, line) || line[start] == '#')
        return;
    size_t len = std::strlen(line);
    // A line of up to 40 characters may be scanned to its end; in a longer one the key stops
    // before column 39. The longest key is thus 40 characters, from a line that is one unbroken
    // word, which with its terminator exactly fills the 41 bytes of the buffer.
    size_t limit = len <= kKeyLimit ? len : kKeyLimit - 1;
    size_t end = static_cast<size_t>(start);
    // For "MINX 3.5" start is 0 and end stops at 4, so the key is "MINX" and the value begins at
    // column 5.
    while (end < limit && line[end] != ' ' && line[end] != '\t')
        ++end;

    char key[kKeyLimit + 1] = {};
    // In a long line with 39 or more leading spaces the scan ends where it started; the key then
    // stays empty and the line is reported as unknown.
    if (end > static_cast<size_t>(start))
        std::memcpy(key, line + start, end - static_cast<size_t>(start));
    // Exactly one separator is skipped; with nothing after the key the
    // value is the whole line.
    const char *value = end < limit ? line + end + 1 : line;

    for (const PrefKey &k : kPrefKeys) {
        if (same_key(key, k.name)) {
            k.apply(value);
            return;
        }
    }
    // An unknown key costs just its own line; the caller goes on with the next one.
    std::printf("!! UNKNOWN OPTION %s\n", Ard_visible(key).c_str());
}

// Copies one way, from the current window into SETTING_PREF, so edits made to these fields of the
// snapshot alone are overwritten at the next call. Line width, marker settings and legend size are
// left out because their keys write SETTING_PREF directly.
void init_SETTING_PREF()
{
    const GraphWindow &g = *GRWIN;
    const AxisSettings &x = g.axis[AXIS_X], &y = g.axis[AXIS_Y];
    PreferenceSnapshot &s = SETTING_PREF;
    s.x_tick_step = x.tick_step;
    s.x_tick_origin = x.tick_origin;
    s.y_tick_step = y.tick_step;
    s.y_tick_origin = y.tick_origin;
    s.x_user_ticks = x.label_step;
    s.y_user_ticks = y.label_step;
    s.x_format_flag = x.line_factor;
    s.y_format_flag = y.line_factor;
    s.x_title_size = g.axis_title_size[AXIS_X];
    s.x_label_size = g.label_size[AXIS_X];
    s.y_title_size = g.axis_title_size[AXIS_Y];
    s.y_label_size = g.label_size[AXIS_Y];
    s.x_label_angle = x.label_angle;
    s.y_label_angle = y.label_angle;
    s.domain_x1 = g.DOMAINX1;
    s.domain_x2 = g.DOMAINX2;
    s.domain_y1 = g.DOMAINY1;
    s.domain_y2 = g.DOMAINY2;
    s.domain_xs = g.DOMAINXS;
    s.domain_ys = g.DOMAINYS;
    // The texts lose their leading spaces on the way, so they can differ from the window's own
    // copies.
    Plot_dec_string(g.xunits, s.x_title);
    Plot_dec_string(x.format, s.x_format);
    Plot_dec_string(g.yunits, s.y_title);
    Plot_dec_string(y.format, s.y_format);
    Plot_dec_string(x.formula, s.x_formula);
    Plot_dec_string(y.formula, s.y_formula);
}

// Only fetches the text and changes no setting. On failure prefs.read is false, which
// Plot_apply_preferences takes as the sign to do nothing.
PreferencesText Plot_read_preferences()
{
    // The refusal of one thing in its place is said once.
    static struct stat refused {};
    const std::string path = preferences_path();
    PreferencesText prefs;
    prefs.read = Ard_read_own_file(path.c_str(), OwnFile::Preferences, prefs.text);
    if (!prefs.read) {
        // errno still belongs to the failed read here; a call put in between could replace it.
        const std::string line = Ard_own_file_refusal(path.c_str(), errno);
        struct stat st {};
        // An empty refusal text means there is nothing to say. Otherwise the file's device and
        // inode are compared with those last refused, so a different file put in its place is
        // reported again, as is a path that stat cannot examine.
        if (!line.empty() &&
            !(stat(path.c_str(), &st) == 0 && st.st_dev == refused.st_dev && st.st_ino == refused.st_ino)) {
            // Remembers just the latest refusal, using what the stat call in the condition left in
            // st.
            refused = st;
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    return prefs;
}

int Plot_apply_preferences(const PreferencesText &prefs)
{
    // Without a text the settings and SETTING_PREF both stay as they are.
    if (!prefs.read)
        return 0;
    // Lines longer than the buffer keep their first 511 characters.
    char line[kLineSize];
    size_t n = 0;
    for (const char c : prefs.text) {
        if (c == '\n') {
            // n stops at 511, the last index of the buffer, so there is room for the terminator
            // even after an overlong line, whose surplus characters are dropped up to its line
            // feed.
            line[n] = 0;
            Plot_get_scan_line(line);
            n = 0;
        } else if (n < kLineSize - 1) {
            line[n++] = c;
        }
    }
    // A last line without a line feed has not been applied by the loop yet.
    if (n > 0) {
        line[n] = 0;
        Plot_get_scan_line(line);
    }
    // Comes after the last line, since the snapshot must show the window as the whole file left
    // it.
    init_SETTING_PREF();
    return 1;
}

// Returns 1 when the file was read and applied, 0 when it could not be read.
int Plot_Get_Options() { return Plot_apply_preferences(Plot_read_preferences()); }

// ---- Writing ------------------------------------------------------------

int Plot_Get_file_write2()
{
    // The whole text is built in memory before the file is replaced. A result of 0 leaves the
    // reason in errno for the caller.
    return replace_file(preferences_path(), preferences_text());
}

void Plot_Get_file_write()
{
    if (!Plot_Get_file_write2()) {
        // Saved at once, because building the message makes further calls that may change errno.
        const int err = errno;
        std::string msg = "Unable to save the defaults in " + Ard_visible(preferences_path()) + ": " + Ard_error_text(err);
        Plot_message(msg.c_str());
    }
    // Runs after a failed save too, so SETTING_PREF matches the window whether or not the file was
    // written.
    init_SETTING_PREF();
}
