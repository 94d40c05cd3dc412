// Decoders of the surface-dressing commands (see dec_scales.h). Each one
// sets its option defaults, reads the keyword or the positional form and
// hands plain values to the window's setters. Numbers that are not finite
// refuse the line; label formats are stored as given and checked where
// they are drawn.
#include "command/dec_scales.h"

#include "base/exit.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/colour_scales.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "model/surface_sets.h"
#include "read/dirlist.h"
#include "surface/contour_draw.h"
#include "surface/lut.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"
#include "view3d/view3d_entry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Applied after any percent division, so a coordinate of 150% is tested here as 1.5 and not as
// 150.
constexpr float kCoordLimit = 1e30f;   // positions of a scale, data units or fractions

// A null pointer counts as blank just as an empty string does, because the loop tests the pointer
// before the character.
bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

// Stores the default of each option word by name. It has to run before Ftr_anallineoptions reads
// the line; called afterwards it would put the defaults back over the values given by the user.
void set_words(std::initializer_list<std::pair<const char *, double>> words)
{
    for (const auto &[name, value] : words)
        Set_Word(name, value);
}

// The result is false in every case, so a checking function can report and fail in one statement
// with return refuse(command).
bool refuse(const char *command)
{
    Ftr_command_error("\nERROR: %s: a number is out of range\n", command);
    return false;
}

// The blank-separated words of text.
std::vector<std::string> words_of(const char *text)
{
    // The vector is what lets the positional forms address a word by its index, and a text without
    // words gives an empty one. The callers therefore compare each index with size() first.
    std::vector<std::string> out;
    size_t pos = 0;
    std::string w;
    while (Ftr_next_word(text, pos, w))
        out.push_back(w);
    return out;
}

// The word read as a number; false when it is none.
bool number_of(const std::string &w, double &v) { return scan_number(w.c_str(), v).found(); }

// Placement of a scale: four coordinates, the colour indexes and whether
// the coordinates are percentages of the frame.
struct Placement {
    // The coordinates are kept as fractions when percent is set: 10% is held as 0.1, and
    // trace_placement multiplies by 100 again to print it.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int first = 0, last = 255;
    int percent = 0;
};

// A negative index means that none was given and yields the fallback. With the fallbacks used
// below, -1 for the first index becomes 0 and -1 for the last becomes 255; other values must pass
// the 0 to 255 check.
bool checked_index(double v, int fallback, int *out)
{
    if (v < 0) {
        *out = fallback;
        return true;
    }
    return Ftr_checked_int(v, 0, 255, out);
}

// Keyword form: the option words; positional form: the first six numbers.
// *used is the number of words the positional form took.
bool read_placement(const char *text, bool keyword, const char *command, Placement &p, size_t *used)
{
    // The two -1 entries matter in the positional form, where a line may stop after the
    // coordinates; checked_index then turns them into 0 and 255. The keyword form overwrites all
    // six entries from the option words.
    double v[6] = {0, 0, 0, 0, -1, -1};
    *used = 0;
    if (keyword) {
        static const char *const kNames[6] = {"XStart=", "YStart=", "XEnd=", "YEnd=", "min=", "max="};
        for (int i = 0; i < 6; ++i)
            v[i] = Get_Word(kNames[i]);
        // The percent mark of XStart= holds for all four coordinates.
        p.percent = Get_Word2("XStart=");
        // A coordinate that carries its own percent mark is left as Get_Word gave it, and one
        // without is divided here. With XStart=10% and YStart=20, YStart becomes 0.2. Index 0 is
        // left out because its mark is what opened this loop.
        for (int i = 1; p.percent && i < 4; ++i)
            if (!Get_Word2(kNames[i]))
                v[i] /= 100.0;
    } else {
        const std::vector<std::string> w = words_of(text);
        // Reading ends at the first word that is not a number, so in "10 20 90 25 BLACK" four
        // words are used and both colour indexes keep their -1.
        for (size_t i = 0; i < 6 && i < w.size(); ++i) {
            double x;
            if (!number_of(w[i], x))
                break;
            v[i] = x;
            *used = i + 1;
        }
        float a, b, c, d;
        // Ftr_find_pos is asked only when four numbers were read, and only its return value is
        // kept; a to d are there to satisfy the call. In this form the mark makes all four
        // coordinates percentages, so 10 becomes 0.1.
        p.percent = *used >= 4 ? Ftr_find_pos(text, 4, &a, &b, &c, &d) : 0;
        if (p.percent)
            for (int i = 0; i < 4; ++i)
                v[i] /= 100.0;
    }
    // The chain stops at the first value that fails, which can leave p partly filled. The callers
    // give up on false without using p.
    if (!Ftr_checked_real(v[0], -kCoordLimit, kCoordLimit, &p.x1) ||
        !Ftr_checked_real(v[1], -kCoordLimit, kCoordLimit, &p.y1) ||
        !Ftr_checked_real(v[2], -kCoordLimit, kCoordLimit, &p.x2) ||
        !Ftr_checked_real(v[3], -kCoordLimit, kCoordLimit, &p.y2) || !checked_index(v[4], 0, &p.first) ||
        !checked_index(v[5], 255, &p.last))
        return refuse(command);
    return true;
}

// The list part of a positional line: after the last colour or style
// word, or the whole line.
std::string positional_list(const char *text)
{
    // The number reported by Ftr_analoptions is not used here; the offset in rest is what splits
    // the line.
    int number;
    size_t rest = 0;
    Ftr_analoptions(text, &number, &rest);
    // The list is the rest of the line, conventionally after List=.
    Ftr_note_read("List=");
    // An offset beyond the terminator falls back to 0, which returns the whole line and keeps the
    // pointer inside the text.
    return std::string(text + (rest <= std::strlen(text) ? rest : 0));
}

std::string quoted_format(const char *text)
{
    // Format= is looked up only when CFormat= is not found, so CFormat= wins if both are given.
    // With neither, the result is empty and the caller decides on a default.
    std::string f;
    if (!Ftr_string(text, "CFormat=", f))
        Ftr_string(text, "Format=", f);
    return f;
}

// The label part of a colour-scale line. Keyword form: the quoted
// CFormat= (or Format=), size=, the colour flag and the list left once the
// options are taken out. Positional form, from word `first`: the side word
// (always one word when side_word is set, else only a leading UPLEFT),
// the format and the size; the list follows the last colour word. An
// empty positional format becomes "%.1f".
struct LabelOptions {
    // The size of 1 holds when a positional line ends before its size word. The colour is replaced
    // from the COLOR flag in both forms.
    std::string format, list;
    double size = 1;
    int color = 3;
};

// Besides its result this function leaves the side in the SIDE flag, where fill_labels picks it
// up, so it must run before fill_labels. For a box line `first` is the word count reported by
// read_placement; for a plain label line it is 0.
LabelOptions read_label_options(const char *text, bool keyword, size_t first, bool side_word)
{
    LabelOptions o;
    if (keyword) {
        o.format = quoted_format(text);
        o.list = Ftrfind_digit_collab(text);
        o.size = Get_Word("size=");
        o.color = Get_Flag("COLOR");
        // The keyword form returns the format as found, possibly empty; the "%.1f" default at the
        // end of the function applies to the positional form.
        return o;
    }
    const std::vector<std::string> w = words_of(text);
    size_t i = first;
    // Only the first six letters are compared, in any case, so a longer word that begins with
    // UPLEFT counts as well.
    const bool upleft = i < w.size() && strncasecmp(w[i].c_str(), "UPLEFT", 6) == 0;
    if (upleft)
        Set_Flag("SIDE", 1);
    // With side_word set, the word at this place is passed over whatever it says. Take "10 20 90
    // 25 0 255 UPLEFT %.2f 1.5" with first = 6: word 6 is the side, word 7 the format and word 8
    // the size 1.5.
    if (i < w.size() && (upleft || side_word))
        ++i;
    if (i < w.size())
        o.format = w[i++];
    // A word that is not a number sets the size back to 1, so the result does not depend on what
    // the failed scan left in it.
    if (i < w.size() && !number_of(w[i], o.size))
        o.size = 1;
    // The side is saved around positional_list, because that scans the whole line for options and
    // must not change the side settled above. COLOR is read after the scan on purpose, so that a
    // colour word found by it counts.
    const int side = Get_Flag("SIDE");
    o.list = positional_list(text);
    Set_Flag("SIDE", side);
    o.color = Get_Flag("COLOR");
    Ftr_flitG(o.format.data());
    // Ftr_flitG edits the characters in place and cannot change the string's length. Cutting at
    // the first terminator makes size() and empty() agree with the text that is left.
    o.format.resize(std::strlen(o.format.c_str()));
    if (o.format.empty())
        o.format = "%.1f";
    return o;
}

void trace_placement(const char *what, const Placement &p)
{
    if (p.percent)
        std::printf("\n%s:  %g%% %g%% %g%% %g%% LUT %d %d\n", what, p.x1 * 100.0, p.y1 * 100.0, p.x2 * 100.0,
                    p.y2 * 100.0, p.first, p.last);
    else
        std::printf("\n%s:  %g %g %g %g LUT %d %d\n", what, p.x1, p.y1, p.x2, p.y2, p.first, p.last);
}

// Fills a label record: list, side, size, colour, format, range, shown.
void fill_labels(ColourScaleLabels &l, std::string list, const std::string &format, float size, int color)
{
    // Plot_annalzlvalues takes a writable, terminated buffer, so the list is copied instead of
    // passing the string's own constant data.
    std::vector<char> buf(list.begin(), list.end());
    buf.push_back('\0');
    Plot_annalzlvalues(&l, buf.data());
    // The side is not a parameter: it comes from the SIDE flag as read_label_options left it.
    l.position = Get_Flag("SIDE");
    l.size_label = size;
    l.color_label = color;
    Ard_scale_set_format(&l, format.c_str());
    // The range is copied from the window's mapping as it stands when the line runs, so a stretch
    // meant to show in this record has to come earlier.
    l.range_min = GRWIN->mapping.zmin;
    l.range_max = GRWIN->mapping.zmax;
    l.shown = 1;
}

// Zero is inside the range passed to the check and a negative size is outside it. On failure the
// message is already printed, so the caller just returns.
bool read_size(const char *command, double v, float *out)
{
    if (!Ftr_checked_real(v, 0.0, kMaxSizeFactor, out))
        return refuse(command);
    return true;
}

// The label code of ContourDef and ContourParam from BACKGROUND= and
// FOREGROUND=: background white 1; foreground undefined 1, white 2, black 3.
int label_code_from_words(const char *text)
{
    // This scan has to come first, since the BACK and FORE flags read next are its result.
    Ftr_anal_label_col(text);
    const int back = Get_Flag("BACK"), fore = Get_Flag("FORE");
    // The units digit is the background and the tens digit the foreground, so the two add without
    // mixing: BACK 16 with FORE 3 gives 1 + 30 = 31, and any other background with FORE 99 gives
    // 10.
    int code = back == 16 ? 1 : 0;
    if (fore == 99)
        code += 10;
    else if (fore == 16)
        code += 20;
    else if (fore == 3)
        code += 30;
    return code;
}

// Why a directory cannot be used: the system's text for the error of
// opening it, or for a name too long for the path field.
std::string directory_fault(const std::string &dir)
{
    if (dir.size() + 1 >= static_cast<size_t>(ARD_PATH_LEN))
        return std::strerror(ENAMETOOLONG);
    // errno is cleared so that an older error is not reported for this directory; if opendir fails
    // and still leaves it at 0, the text of ENOENT is used.
    errno = 0;
    if (DIR *d = opendir((dir + "/.").c_str())) {
        closedir(d);
        return std::strerror(ENAMETOOLONG);   // only the whole path is too long
    }
    return std::strerror(errno ? errno : ENOENT);
}

// Checks the name, adds the final '/', tries to make a file there, and only then copies the path
// into the global fields. A refused directory therefore does not reach dirHome, dirName or dirTmp.
void set_directory(const char *text, bool home)
{
    const char *name = home ? "set_home_directory" : "set_tmp_directory";
    size_t pos = 0;
    std::string dir;
    Ftr_next_word(text, pos, dir);
    // A missing name is reported and the line dropped while the run goes on; an unusable directory
    // further down goes to Plot_exitquit instead.
    if (dir.empty()) {
        std::printf("%s error: no directory given\n", name);
        return;
    }
    // The message names the directory as written; the final '/' is added
    // once it is known to be one, and must still fit the path field.
    const bool slash = dir.back() != '/';
    const std::string text_dir = dir;
    // The bool adds 1 when a '/' is still to be appended, and >= leaves room for the terminator.
    // In a 340-byte field, 338 characters without a slash just fit: 339 with it and 340 with the
    // terminator.
    if (dir.size() + slash >= static_cast<size_t>(ARD_PATH_LEN) || !IsDirectory(dir.c_str(), ".")) {
        std::printf("%s error: %s: %s\n", name, Ard_visible(dir).c_str(), directory_fault(dir).c_str());
        // Flushed so that the reason is written out before the exit path starts.
        std::fflush(stdout);
        Plot_exitquit();
    }
    if (slash)
        dir += '/';
    // A folder the program cannot make its files in (/proc, /sys, a
    // read-only disk) is as unusable: a probe made there exclusively under
    // a name of its own, removed at once, says so.
    if (const StagedFile probe(dir); !probe.made()) {
        std::printf("%s error: %s: cannot make a file there: %s\n", name, Ard_visible(text_dir).c_str(),
                    std::strerror(errno));
        std::fflush(stdout);
        Plot_exitquit();
    }
    if (home) {
        if (VERBOSE)
            std::printf("SetHomeDirectory  %s\n", Ard_visible(dir).c_str());
        // The home directory fills two fields, dirHome and dirName, while the temporary one fills
        // dirTmp alone. The copies end in '/', so a file name can be appended directly.
        Ard_strlcpy(dirHome, dir.c_str());
        Ard_strlcpy(dirName, dir.c_str());
    } else {
        if (VERBOSE)
            std::printf("SetTmpDirectory  %s\n", Ard_visible(dir).c_str());
        Ard_strlcpy(dirTmp, dir.c_str());
    }
}

}  // namespace

// The stretch is applied only to a real range, with zmin and zmax different and last above first.
// Other values that pass the checks change nothing and show up in the trace alone.
void Ftrdec_surfacestrech(char *text)
{
    // Only an empty line is an error here. A line of blanks goes on, and returns without a message
    // once it is not in keyword form.
    if (!*text) {
        Ftr_command_error("\nERROR: SURFACESTRETCH\n");
        return;
    }
    set_words({{"zmin=", 0}, {"zmax=", 0}, {"firstlevel=", 0}, {"lastlevel=", 255}});
    // The same defaults as the option words above, because the positional form fills v directly.
    // "10 50" thus means z from 10 to 50 over the levels 0 to 255.
    double v[4] = {0, 0, 0, 255};
    if (Ftr_anallineoptions(text)) {
        v[0] = Get_Word("zmin=");
        v[1] = Get_Word("zmax=");
        v[2] = Get_Word("firstlevel=");
        v[3] = Get_Word("lastlevel=");
    } else {
        if (blank(text))
            return;
        const std::vector<std::string> w = words_of(text);
        for (size_t i = 0; i < 4 && i < w.size(); ++i)
            if (!number_of(w[i], v[i]))
                break;
    }
    float zmin, zmax;
    int first, last;
    // The limit of 3.4e38 lies just inside the range of a float, so an accepted value converts
    // without overflowing.
    if (!Ftr_checked_real(v[0], -3.4e38, 3.4e38, &zmin) || !Ftr_checked_real(v[1], -3.4e38, 3.4e38, &zmax) ||
        !Ftr_checked_int(v[2], 0, 255, &first) || !Ftr_checked_int(v[3], 0, 255, &last)) {
        refuse("SurfaceStretch");
        return;
    }
    // The test is for inequality only, so a zmax below zmin is accepted. The default line, with
    // zmin and zmax both 0, leaves the mapping as it was.
    if (zmax != zmin && last > first) {
        set_mapping_strech(windownum, zmin, zmax, first, last);
        Plot_surface_rebuilt_lut(zmin, zmax);
        set_mapping_color(windownum, 2, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
        xplot_force_mapping(windownum);
    }
    if (VERBOSE)
        std::printf("\nSurfaceStretch:  %g %g %d %d\n", zmin, zmax, first, last);
}

// The four flags are stored whole from locals that start at 0, so a line replaces the window's
// earlier choice and does not add to it. contour_draw_addings takes no arguments, which is why the
// flags are stored before it is called.
void Ftrdec_surfaceadd(char *text)
{
    int r = 0, s = 0, d = 0, t = 0;
    Ftrfind_opt_surf(text, &r, &s, &d, &t);
    ContourAddings &a = contour_adding[windownum];
    a.flags[0] = r;
    a.flags[1] = s;
    a.flags[2] = d;
    a.flags[3] = t;
    if (VERBOSE) {
        std::printf("\nAddObject:   ");
        if (r)
            std::printf(" REGION ");
        if (s)
            std::printf(" SURFACE ");
        if (d)
            std::printf(" DOTS ");
        if (t)
            std::printf(" TRIANGLES ");
        std::printf("\n");
    }
    contour_draw_addings();
}

// Splits one line between the decoders below: Mode=BOX goes to the box scale, and anything else to
// the linear scale and then to its labels.
void Ftrdec_allcolorscale(char *text)
{
    // The flag outlives a command, so it is reset here; otherwise a box line would turn later
    // lines without a mode into box scales.
    Set_Flag("SCALEMODE", 0);
    std::string mode;
    // "Mode=" is tried before the bare word, and three letters decide in any case, so box and
    // BOXES both match.
    if ((get_str(text, "Mode=", mode) || get_str(text, "Mode", mode)) && strncasecmp(mode.c_str(), "BOX", 3) == 0)
        Set_Flag("SCALEMODE", 1);
    std::string copy = text;
    if (Get_Flag("SCALEMODE") == 1) {
        Ftrdec_boxcolorscale(copy.data());
        return;
    }
    Ftrdec_surfacecolorsca(copy.data());
    // The decoders take a writable buffer, so the labels start from a fresh copy and not from what
    // the scale decoder may have left. They are decoded even when the scale line was refused.
    copy = text;
    Ftrdec_surfacecolorscalabels(copy.data());
}

void Ftrdec_surfacecolorsca(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: DRAWLINEARCOLORSCALE \n");
        return;
    }
    set_words({{"XStart=", 0}, {"YStart=", 0}, {"XEnd=", 0}, {"YEnd=", 0}, {"min=", 0}, {"max=", 255}});
    // Cleared before the line is read, because read_placement takes this mark as the percent
    // switch of the whole placement, and one left by an earlier command would rescale plain
    // coordinates.
    Unset_Word2("XStart=");
    const bool keyword = Ftr_anallineoptions(text);
    Placement p;
    size_t used;
    if (!read_placement(text, keyword, "DrawColorScale", p, &used))
        return;
    if (VERBOSE)
        trace_placement("DrawLinearContourColorScale", p);
    // The coordinates go out as fractions when p.percent is set, so the flag must travel with
    // them.
    xplot_rainbow_silent(windownum, p.x1, p.y1, p.x2, p.y2, p.first, p.last, p.percent);
}

// Fills the window's bar_labels record and the tick switch of its bar without drawing the scale
// itself. Size and format are settled first, so a refused size leaves the record as it was.
void Ftrdec_surfacecolorscalabels(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: DrawColorScaleLabels \n");
        return;
    }
    Set_Word("size=", 1);
    LabelOptions o = read_label_options(text, Ftr_anallineoptions(text), 0, false);
    // Needed for the keyword form, which can come back without a format; the positional form has
    // its default already.
    if (o.format.empty())
        o.format = "%.1f";
    float fsize;
    if (!read_size("DrawColorScaleLabels", o.size, &fsize))
        return;
    ColourScaleLabels &l = GRWIN->bar_labels;
    fill_labels(l, o.list, o.format, fsize, o.color);
    GRWIN->bar.NoTick = Get_Flag("NOTICK");
    if (VERBOSE)
        std::printf("\nDrawLinearColorScaleLabels: NOticks: %d UpLeft: %d format: %s size: %g color: %d\n",
                    GRWIN->bar.NoTick, l.position, l.format ? l.format : "", l.size_label, l.color_label);
}

// Unlike the linear scale, one line carries both placement and labels here. The label record and
// the tick switch are set only after both numeric checks, and before the drawing call at the end.
void Ftrdec_boxcolorscale(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: DRAWBOXCOLORSCALE \n");
        return;
    }
    set_words({{"XStart=", 0}, {"YStart=", 0}, {"XEnd=", 0}, {"YEnd=", 0}, {"min=", 0}, {"max=", 255}, {"size=", 1}});
    Unset_Word2("XStart=");
    const bool keyword = Ftr_anallineoptions(text);
    Placement p;
    size_t used;
    if (!read_placement(text, keyword, "DrawBoxColorScale", p, &used))
        return;
    // The count of words taken by the placement tells where the side word stands: after four
    // coordinates and two indexes it is word 6, counting from 0.
    const LabelOptions o = read_label_options(text, keyword, used, true);
    float fsize;
    if (!read_size("DrawBoxColorScale", o.size, &fsize))
        return;
    fill_labels(GRWIN->box_labels, o.list, o.format, fsize, o.color);
    GRWIN->box.NoTick = Get_Flag("NOTICK");
    if (VERBOSE)
        trace_placement("DrawColorScale with Boxes", p);
    xplot_rainbow_silent_box(windownum, p.x1, p.y1, p.x2, p.y2, p.first, p.last, p.percent);
}

// Smoothing and labelling come from flags, and the distance and size from option words. Format and
// label code are looked up in the keyword form only, so the other form passes code 0 and no
// format.
void Ftrdec_surfacedefin(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: ContourAddings \n");
        return;
    }
    set_words({{"IdealDistance=", 1}, {"size=", 1}});
    std::string format;
    int code = 0;
    const bool keyword = Ftr_anallineoptions(text);
    if (keyword) {
        format = quoted_format(text);
        if (format.empty())
            format = "%.1f";
        code = label_code_from_words(text);
    }
    float distance, size;
    if (!Ftr_checked_real(Get_Word("IdealDistance="), 0.0, 1e6, &distance) ||
        !Ftr_checked_real(Get_Word("size="), 0.0, kMaxSizeFactor, &size)) {
        refuse("ContourDef");
        return;
    }
    const int smooth = Get_Flag("SMOOTH"), label = Get_Flag("LABEL");
    if (VERBOSE)
        std::printf("\nContourDef: Smooth %d DistanceFactor: %g BackLabW: %d  Format:%s size= %g \n", smooth, distance,
                    code, format.c_str(), size);
    // A null format tells the callee that the line was not in keyword form; a keyword line passes
    // at least "%.1f".
    contour_draw_addings_defin(label, smooth, distance, code, size, keyword ? format.c_str() : nullptr);
}

void Ftrdec_add3dview(char *text)
{
    int on[6] = {};
    Ftrfind_opt_3d(text, &on[0], &on[1], &on[2], &on[3], &on[4], &on[5]);
    // Six of the eight entries are used and the last two stay 0. The order of kNames must follow
    // the argument order of Ftrfind_opt_3d, since one index serves both.
    uint8_t adding[8] = {};
    static const char *const kNames[6] = {" TOP ", " BOTTOM ", " GRID ", " SURFACE ", " TOPCURVE ", " BOTTOMCURVE "};
    for (int i = 0; i < 6; ++i)
        adding[i] = on[i] ? 1 : 0;
    if (VERBOSE) {
        std::printf("\nAdd 3DView:   ");
        for (int i = 0; i < 6; ++i)
            if (adding[i])
                std::printf("%s", kNames[i]);
        std::printf("\n");
    }
    contour_draw_add3d(adding);
}

// Only the keyword form is accepted. The numbers are checked in one chain, so a single bad value
// refuses the line before any of them reaches the view.
void Ftrdec_3dview(char *text)
{
    set_words({{"Up/Down=", 30}, {"Right/Left=", 30}, {"GroundLevel=", 8421}, {"Stretch=", 1}, {"Shift=", 0},
               {"GridSize=", 20}, {"thickness=", 2}});
    if (blank(text) || !Ftr_anallineoptions(text)) {
        Ftr_command_error("\nERROR: 3DView \n");
        return;
    }
    float ud, rl, ground, stretch, shift;
    int grid, thickness;
    if (!Ftr_checked_real(Get_Word("Up/Down="), -1e6, 1e6, &ud) ||
        !Ftr_checked_real(Get_Word("Right/Left="), -1e6, 1e6, &rl) ||
        !Ftr_checked_real(Get_Word("GroundLevel="), -3.4e38, 3.4e38, &ground) ||
        !Ftr_checked_real(Get_Word("Stretch="), -1e6, 1e6, &stretch) ||
        !Ftr_checked_real(Get_Word("Shift="), -3.4e38, 3.4e38, &shift) ||
        !Ftr_checked_int(Get_Word("GridSize="), 0, 10000, &grid) ||
        !Ftr_checked_int(Get_Word("thickness="), 0, kMaxStyleSize, &thickness)) {
        refuse("3DView");
        return;
    }
    const int color = Get_Flag("COLOR");
    if (VERBOSE)
        std::printf("\n3DView: Up/Down: %g Right/Left: %g GroundLevel: %g Stretch: %g Shift: %g GridSize:%d "
                    "GridColor: %d Thickness: %d\n",
                    ud, rl, ground, stretch, shift, grid, color, thickness);
    // The stretch is doubled on its way out: Stretch=1 arrives as 2, while the trace above prints
    // the 1 that was written.
    init_3D_from_Ftrace(windownum, ud, rl, ground, shift, 2.0 * stretch, grid, thickness, color, nullptr);
}

void Ftrdec_surfacegeom(char *text)
{
    set_words({{"xmin=", -8421}, {"xmax=", -8421}, {"ymin=", -8421}, {"ymax=", -8421}, {"DistanceFactor=", 1},
               {"XYRatio=", 1}});
    if (blank(text) || !Ftr_anallineoptions(text)) {
        Ftr_command_error("\nERROR: SurfaceGeometry \n");
        return;
    }
    float v[6];
    // This order fixes the meaning of v: 0 is the distance, 1 the ratio and 2 to 5 the limits. The
    // trace and the final call rely on it, so a change here must be made there too.
    const char *names[6] = {"DistanceFactor=", "XYRatio=", "xmin=", "xmax=", "ymin=", "ymax="};
    for (int i = 0; i < 6; ++i)
        if (!Ftr_checked_real(Get_Word(names[i]), -3.4e38, 3.4e38, &v[i])) {
            refuse("SurfaceGeometry");
            return;
        }
    const int nearest = Get_Flag("NEARPIXEL");
    if (VERBOSE)
        std::printf("\nSurfaceGeometry: RegionDistance:%g X/Y Ratio: %g  xmi:%g xma:%g ymi:%g yma:%g *NearPixel %d\n",
                    v[0], v[1], v[2], v[3], v[4], v[5], nearest);
    contour_draw_addings_geometry(v[0], v[1], v[2], v[3], v[4], v[5], nearest);
}

// Both forms end in the same array v, label code and two flags, so the checks, the trace and the
// final call exist once.
void Ftrdec_surfaceparam(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: ContourParam \n");
        return;
    }
    set_words({{"DistanceFactor=", 1}, {"xmin=", 0}, {"xmax=", 1}, {"ymin=", 0}, {"ymax=", 1},
               {"xsamplingfactor=", 1}, {"ysamplingfactor=", 1}});
    double v[7];
    int code = 0;
    if (Ftr_anallineoptions(text)) {
        const char *names[7] = {"DistanceFactor=", "xmin=", "xmax=", "ymin=", "ymax=", "xsamplingfactor=",
                                "ysamplingfactor="};
        for (int i = 0; i < 7; ++i)
            v[i] = Get_Word(names[i]);
        code = label_code_from_words(text);
    } else {
        const std::vector<std::string> w = words_of(text);
        double label = 0, back = 0;
        // Repeats the option-word defaults in the order of names above, for words the positional
        // line does not reach.
        double d[7] = {1, 0, 1, 0, 1, 1, 1};
        int fore = 0;
        // A word beyond the end of the line leaves its target at the default.
        auto num = [&](size_t i, double &out) {
            if (i < w.size())
                number_of(w[i], out);
        };
        num(0, label);
        num(1, d[0]);
        num(2, back);
        if (w.size() > 3) {
            if (strcasecmp(w[3].c_str(), "UNDEF") == 0)
                fore = 1;
            else if (strcasecmp(w[3].c_str(), "WHITE") == 0)
                fore = 2;
            else if (strcasecmp(w[3].c_str(), "BLACK") == 0)
                fore = 3;
        }
        // Words 4 to 9 fill d[1] to d[6]; word 1 has already filled d[0], and word 3 is the
        // foreground name. In "1 2 1 BLACK 0 10 0 5 1 1 NearPixel" the x limits are 0 and 10 and
        // the y limits 0 and 5.
        for (size_t i = 1; i < 7; ++i)
            num(3 + i, d[i]);
        int ilabel, iback;
        // Holding the background to 0 to 9 keeps it inside the units digit of the code; a larger
        // number would run into the foreground's tens.
        if (!Ftr_checked_int(label, -1000, 1000, &ilabel) || !Ftr_checked_int(back, 0, 9, &iback)) {
            refuse("ContourParam");
            return;
        }
        // Stored as flags because both forms read them back with Get_Flag further down.
        Set_Flag("LABEL", ilabel);
        Set_Flag("NEARPIXEL", w.size() > 10 && strcasecmp(w[10].c_str(), "NearPixel") == 0 ? 1 : 0);
        // The same layout as label_code_from_words builds: background 1 with BLACK gives 1 + 10 *
        // 3 = 31.
        code = iback + 10 * fore;
        for (int i = 0; i < 7; ++i)
            v[i] = d[i];
    }
    float f[7];
    for (int i = 0; i < 7; ++i)
        if (!Ftr_checked_real(v[i], -3.4e38, 3.4e38, &f[i])) {
            refuse("ContourParam");
            return;
        }
    const int label = Get_Flag("LABEL"), nearest = Get_Flag("NEARPIXEL");
    if (VERBOSE)
        std::printf("\nContourParam: LabelsOn: %d IdealDis: %g BackLabW: %d  xmi:%g xma:%g ymi:%g yma:%g fillx: %g "
                    "filly: %g *NearPixel %d\n",
                    label, f[0], code, f[1], f[2], f[3], f[4], f[5], f[6], nearest);
    contour_draw_addings_params(label, f[0], code, f[1], f[2], f[3], f[4], f[5], f[6], nearest);
}

void Ftrdec_set_home_directory(char *text) { set_directory(text, true); }
void Ftrdec_set_tmp_directory(char *text) { set_directory(text, false); }
