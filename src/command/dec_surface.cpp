// The surface commands (see dec_surface.h): option words with their
// defaults, the keyword and positional forms, the trace, and the call into
// the surface reads and builders.
#include "command/dec_surface.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "command/alias.h"
#include "command/command.h"
#include "command/decoders.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/read_internal.h"
#include "command/tokens.h"
#include "draw/graph.h"
#include "read/readers.h"
#include "read/zequation.h"
#include "surface/builders.h"
#include "surface/contour_draw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Drops the plot styles left by an earlier command. The file readers call it after they have a
// file name, so a line without one leaves the styles alone.
void clear_plot_styles() { LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0; }

// Must run before Ftr_anallineoptions or read_positional, because both write over these words and
// whatever they do not write keeps the default.
void set_words(std::initializer_list<std::pair<const char *, double>> words)
{
    for (const auto &[name, value] : words)
        Set_Word(name, value);
}

// Positional numbers after the file name and one skipped word (the mode or
// type word), into the named option words; a word that is not a number
// stops the reading.
void read_positional(const char *text, size_t rest, bool skip_word, std::initializer_list<const char *> names)
{
    std::string w;
    if (skip_word)
        Ftr_next_word(text, rest, w);
    const char *p = text + rest;
    // The order of names is the order of the numbers on the line. Names behind the first word that
    // is not a number keep the defaults set by the caller.
    for (const char *name : names) {
        double v;
        ScanResult r = scan_number(p, v);
        if (!r.found())
            return;
        Set_Word(name, v);
        p = r.end;
    }
}

// Compares at every position and not only at word starts, in any case, so Mode=IRREGULAR is found
// as well as the bare word.
bool contains_word(const char *text, const char *word)
{
    const size_t n = std::strlen(word);
    for (const char *p = text; *p; ++p)
        if (strncasecmp(p, word, n) == 0) {
            Ftr_note_read(word);
            return true;
        }
    return false;
}

// Ends the trace line that the caller has left open. It reads ZCOMPUTED, so FOUND_ZCOMPUTED must
// have run for the same command.
void trace_equation_end()
{
    if (ZCOMPUTED.on && ZCOMPUTED.equation)
        std::printf("  \\\n        ZEquation= \"%s\"\n", ZCOMPUTED.equation);
    else
        std::printf("\n");
}

// nametype is a field padded with blanks by Ftrdec_readsurfacebin, and the padding is cut for the
// trace.
std::string type_word()
{
    std::string t = nametype;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

}  // namespace

// Works on global state: the readers call it for each command before the surface is built, so that
// ZCOMPUTED describes this line alone. A null text just clears it.
void FOUND_ZCOMPUTED(const char *text)
{
    ZCOMPUTED.on = 0;
    // The string is owned by ZCOMPUTED and came from the C allocator. Setting the pointer to null
    // matters because the function may return before a new equation is stored, and the next call
    // frees it again.
    std::free(ZCOMPUTED.equation);
    ZCOMPUTED.equation = nullptr;
    if (!text)
        return;
    const char *hit = nullptr;
    // Searches the whole line in any case and stops at the first match; 10 is the length of
    // "ZEQUATION=".
    for (const char *p = text; *p && !hit; ++p)
        if (strncasecmp(p, "ZEQUATION=", 10) == 0)
            hit = p + 10;
    if (!hit)
        return;
    Ftr_note_read("ZEquation=");
    while (*hit == ' ' || *hit == '\t')
        ++hit;
    std::string eq;
    if (*hit == '"') {
        const char *end = std::strchr(hit + 1, '"');
        // Without a closing quote the equation runs to the end of the line. A quoted one may
        // contain blanks, while an unquoted one ends at the first blank.
        eq.assign(hit + 1, end ? end : hit + std::strlen(hit));
    } else {
        const char *end = hit;
        while (*end && *end != ' ' && *end != '\t' && *end != '\n')
            ++end;
        eq.assign(hit, end);
    }
    // An equation of fewer than two characters is ignored: ZEquation=x leaves the switch off and
    // the pointer null.
    if (eq.size() >= 2) {
        Ard_zcomputed_store(eq.c_str());
        ZCOMPUTED.on = 1;
    }
}

// Only a missing name ends the command early. With a name whose file is not ready the options are
// still read and traced, and the build is called with a null path.
void Ftrdec_readsurface(char *text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!*text) {
        Ftr_command_error("\nERROR: ReadSurface \n");
        return;
    }
    // Tested before the file name is taken, because the irregular reader takes it itself from the
    // same text.
    if (contains_word(text, "IRREGULAR")) {
        Ftrdec_readsurfaceirg(text);
        return;
    }
    // The mode word (Mode=REGULAR as the command writer puts it) chose this
    // reader: any word but IRREGULAR reads a regular grid.
    Ftr_note_read("Mode=");
    size_t rest = 0;
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadSurface \n", "Decompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    clear_plot_styles();
    set_words({{"ncolumns=", 0}, {"nlines=", 0}, {"LinesToSkip=", 0}, {"UndefValue=", -8421},
               {"DistanceFactor=", 1}, {"zmin=", -1}, {"zmax=", -1}, {"Cutmin=", -1}, {"Cutmax=", -1}});
    // The skipped word is the mode. Cutmin= and Cutmax= have no positional place, so they can be
    // given by keyword only.
    if (!Ftr_anallineoptions(text))
        read_positional(text, rest, true,
                        {"ncolumns=", "nlines=", "LinesToSkip=", "UndefValue=", "DistanceFactor=", "zmin=", "zmax="});
    // Aliases are looked up through filename, so the file has to be ready first.
    if (ALIAS && name == NameResult::Ready)
        get_all_aliases(filename);
    FOUND_ZCOMPUTED(text);
    const int ncol = word_int("ncolumns="), nlines = word_int("nlines="), skip = word_int("LinesToSkip=");
    const float undef = Get_Word("UndefValue="), zmin = Get_Word("zmin="), zmax = Get_Word("zmax=");
    if (VERBOSE) {
        std::printf("\nReadSurface:(Regular)  %s   \n\tColumns: %d Lines: %d LinesToSkip: %d UndefValue %g Z "
                    "stretch %g %g",
                    Ard_visible(tmp_sourc).c_str(), ncol, nlines, skip, undef, zmin, zmax);
        trace_equation_end();
    }
    Ftr_flitG(filename);
    // A file that cannot be read leaves no surface, as a failed read does.
    const char *path = name == NameResult::Ready ? filename : nullptr;
    // The 0 after undef is the kind of read: the irregular reader passes 1 there and the binary
    // reader its FILETYPE. The columns 1, 2 and 3 are fixed, where the irregular reader passes its
    // own.
    Plot_Contour_Init_ValuesF2(path, ncol, nlines, skip, undef, 0, 1, 2, 3, 0, Get_Word("DistanceFactor="),
                               zmin, zmax, Get_Word("Cutmin="), Get_Word("Cutmax="));
}

// Reached from Ftrdec_readsurface when the line contains IRREGULAR. It differs in taking x, y and
// z from chosen columns.
void Ftrdec_readsurfaceirg(char *text)
{
    size_t rest = 0;
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadSurface \n", "Decompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    clear_plot_styles();
    set_words({{"ncolumns=", -1}, {"nlines=", -1}, {"LinesToSkip=", 0}, {"UndefValue=", -8421},
               {"xcolumn=", 1}, {"ycolumn=", 2}, {"zcolumn=", 3}, {"DistanceFactor=", 1}, {"zmin=", -1},
               {"zmax=", -1}, {"Cutmin=", -1}, {"Cutmax=", -1}});
    if (!Ftr_anallineoptions(text)) {
        // The positional form starts from other defaults for these two words. They are set before
        // the numbers are read, so a number on the line still replaces them.
        set_words({{"ncolumns=", 1}, {"LinesToSkip=", -1}});
        read_positional(text, rest, true,
                        {"ncolumns=", "nlines=", "LinesToSkip=", "xcolumn=", "ycolumn=", "zcolumn=", "UndefValue=",
                         "DistanceFactor=", "zmin=", "zmax="});
    }
    int ncol = word_int("ncolumns="), nlines = word_int("nlines="), skip = word_int("LinesToSkip=");
    int x = word_int("xcolumn="), y = word_int("ycolumn="), z = word_int("zcolumn=");
    // Column numbers count from 1, so zero and negative ones fall back to the usual places:
    // ycolumn=0 gives 2. A column count below 1 becomes 3, enough for x, y and z.
    if (x < 1) x = 1;
    if (y < 1) y = 2;
    if (z < 1) z = 3;
    if (ncol < 1) ncol = 3;
    if (ALIAS && name == NameResult::Ready)
        get_all_aliases(filename);
    FOUND_ZCOMPUTED(text);
    const float undef = Get_Word("UndefValue="), zmin = Get_Word("zmin="), zmax = Get_Word("zmax=");
    if (VERBOSE) {
        std::printf("\nReadSurface:(Irregular)  %s  \n\tColumns: %d Lines: %d LinesToSkip: %d Xpos: %d Ypos: %d "
                    "Zpos: %d  UndefValue %g Z stretch %g %g",
                    Ard_visible(tmp_sourc).c_str(), ncol, nlines, skip, x, y, z, undef, zmin, zmax);
        trace_equation_end();
    }
    Ftr_flitG(filename);
    // A file that cannot be read leaves no surface, as a failed read does.
    const char *path = name == NameResult::Ready ? filename : nullptr;
    Plot_Contour_Init_ValuesF2(path, ncol, nlines, skip, undef, 1, x, y, z, 0, Get_Word("DistanceFactor="),
                               zmin, zmax, Get_Word("Cutmin="), Get_Word("Cutmax="));
}

void Ftrdec_readsurfacebin(char *text)
{
    size_t rest = 0;
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadBinSurface \n", "Decompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    clear_plot_styles();
    set_words({{"ncolumns=", -1}, {"nlines=", -1}, {"UndefValue=", -8421}, {"DistanceFactor=", 1},
               {"zmin=", -1}, {"zmax=", -1}, {"Cutmin=", -1}, {"Cutmax=", -1}});
    // Reset with FILESIGN and nametype so that a line without a type does not inherit the one of
    // an earlier binary read.
    Set_Flag("FILETYPE", 0);
    Set_Flag("FILESIGN", 0);
    // Filled with blanks up to the last byte, which is left alone because type_word reads the
    // field as a terminated string.
    std::memset(nametype, ' ', sizeof nametype - 1);
    if (!Ftr_anallineoptions(text)) {
        // The type word is decoded here and then stepped over by read_positional, hence its third
        // argument of true.
        Ftr_file_type(text);
        read_positional(text, rest, true,
                        {"ncolumns=", "nlines=", "UndefValue=", "DistanceFactor=", "zmin=", "zmax="});
        // A missing or non-positive count becomes 3 in the positional form; the keyword form
        // passes its value on as it is.
        if (word_int("ncolumns=") < 1)
            Set_Word("ncolumns=", 3);
    }
    if (ALIAS && name == NameResult::Ready)
        get_all_aliases(filename);
    FOUND_ZCOMPUTED(text);
    const int kind = Get_Flag("FILETYPE");
    const int ncol = word_int("ncolumns="), nlines = word_int("nlines=");
    const float undef = Get_Word("UndefValue="), zmin = Get_Word("zmin="), zmax = Get_Word("zmax=");
    const float cmin = Get_Word("Cutmin="), cmax = Get_Word("Cutmax=");
    if (VERBOSE) {
        const std::string t = type_word();
        if (kind == 6)
            std::printf("\nReadBinSurface:  %s %s \n\t UndefValue %g ", Ard_visible(tmp_sourc).c_str(), t.c_str(),
                        undef);
        else
            std::printf("\nReadBinSurface:  %s %s \n\tColumns: %d Lines: %d  Cut values %g %g UndefValue %g Z "
                        "stretch %g %g",
                        Ard_visible(tmp_sourc).c_str(), t.c_str(), ncol, nlines, cmin, cmax, undef, zmin, zmax);
        if (ZCOMPUTED.on && ZCOMPUTED.equation)
            std::printf(" \\\n        ZEquation= \"%s\"\n", ZCOMPUTED.equation);
        else
            std::printf("\n");
    }
    Ftr_flitG(filename);
    // A file that cannot be read leaves no surface, as a failed read does.
    const char *path = name == NameResult::Ready ? filename : nullptr;
    // The fixed 0 after nlines is the count of lines to skip, for which this command has no
    // option. Kind and sign come from the flags.
    Plot_Contour_Init_ValuesF2(path, ncol, nlines, 0, undef, kind, 1, 2, 3, Get_Flag("FILESIGN"),
                               Get_Word("DistanceFactor="), zmin, zmax, cmin, cmax);
}

// Takes x and y columns and a box for building the surface, with no z column. All twelve
// positional values are optional from the right, since reading ends at the first one missing.
void Ftrdec_readcompsurface(char *text)
{
    size_t rest = 0;
    NameResult name =
        take_file_name(text, &rest, "\nERROR: ReadXYandBuildSurface \n", "Decompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    clear_plot_styles();
    set_words({{"ncolumns=", -1}, {"nlines=", -1}, {"LinesToSkip=", -1}, {"UndefValue=", kNoUndef},
               {"xcolumn=", -1}, {"ycolumn=", -1}, {"xmin=", -8421}, {"xmax=", -8421}, {"xstep=", -8421},
               {"ymin=", -8421}, {"ymax=", -8421}, {"ystep=", -8421}});
    if (!Ftr_anallineoptions(text)) {
        // No mode or type word stands behind the file name here, so nothing is skipped.
        read_positional(text, rest, false,
                        {"ncolumns=", "xcolumn=", "ycolumn=", "nlines=", "LinesToSkip=", "UndefValue=", "xmin=",
                         "xmax=", "xstep=", "ymin=", "ymax=", "ystep="});
        int x = word_int("xcolumn="), y = word_int("ycolumn=");
        // Zero is a permitted column here, but not for both axes: "0 0" becomes x = 1 and y = 0,
        // while "0 2" is kept. y is not changed, so only x is written back.
        if (x < 0) x = 0;
        if (x == 0 && y == 0) x = 1;
        Set_Word("xcolumn=", x);
    } else {
        // Columns the line does not name are X in 1 and Y in 2.
        if (word_int("xcolumn=") < 0) Set_Word("xcolumn=", 1);
        if (word_int("ycolumn=") < 0) Set_Word("ycolumn=", 2);
    }
    if (ALIAS && name == NameResult::Ready)
        get_all_aliases(filename);
    const int ncol = word_int("ncolumns="), x = word_int("xcolumn="), y = word_int("ycolumn=");
    const int nlines = word_int("nlines="), skip = word_int("LinesToSkip=");
    const float undef = Get_Word("UndefValue=");
    const float box[6] = {Get_Word("xmin="), Get_Word("xmax="), Get_Word("xstep="),
                          Get_Word("ymin="), Get_Word("ymax="), Get_Word("ystep=")};
    const int percent = Get_Flag("HISTOUNIT");
    if (VERBOSE) {
        std::printf("\nReadXYandBuildSurface:  %s  \n\tColumns: %d Xpos: %d Ypos: %d Lines: %d LinesToSkip: %d "
                    "UndefValue %g Percent %d\n",
                    Ard_visible(tmp_sourc).c_str(), ncol, x, y, nlines, skip, undef, percent);
        std::printf("        box_xmin: %g box_xmax: %g box_xstep: %g box_ymin: %g box_ymax: %g box_ystep: %g\n",
                    box[0], box[1], box[2], box[3], box[4], box[5]);
    }
    Ftr_flitG(filename);
    // Where the surface readers pass a null path, this one leaves the build out when the file is
    // not ready. ADD_NEWPLOT is set in either case.
    if (name == NameResult::Ready)
        Ftrace_drawdatacompsurF2(filename, ncol, nlines, skip, x, y, undef, box[0], box[1], box[2], box[3], box[4],
                                 box[5], percent);
    ADD_NEWPLOT = 1;
}

// Builds a surface from a curve given by number instead of from a file, so no name is taken and
// the line is read from its start.
void Ftrdec_converttosurface(char *text)
{
    clear_plot_styles();
    set_words({{"xmin=", -8421}, {"xmax=", -8421}, {"xstep=", -8421}, {"ymin=", -8421}, {"ymax=", -8421},
               {"ystep=", -8421}});
    if (!Ftr_anallineoptions(text)) {
        const char *p = text;
        int curve = 0, percent = 0;
        // Each group is read only if the one before it was found: curve, then percent, then the
        // box. "2 1 0 10 0.5" gives curve 2, percent 1, x from 0 to 10 in steps of 0.5, and leaves
        // the three y words at their defaults.
        ScanResult r = scan_number(p, curve);
        if (r.found()) {
            Set_Word("curve=", curve);
            p = r.end;
            r = scan_number(p, percent);
            if (r.found()) {
                Set_Flag("HISTOUNIT", percent);
                p = r.end;
                for (const char *name : {"xmin=", "xmax=", "xstep=", "ymin=", "ymax=", "ystep="}) {
                    double v;
                    r = scan_number(p, v);
                    if (!r.found())
                        break;
                    Set_Word(name, v);
                    p = r.end;
                }
            }
        }
    }
    const int curve = word_int("curve="), percent = Get_Flag("HISTOUNIT");
    const float box[6] = {Get_Word("xmin="), Get_Word("xmax="), Get_Word("xstep="),
                          Get_Word("ymin="), Get_Word("ymax="), Get_Word("ystep=")};
    if (VERBOSE) {
        std::printf("\nConvertToSurface:  \tCurve: %d Percent %d\n", curve, percent);
        std::printf("        box_xmin: %g box_xmax: %g box_xstep: %g box_ymin: %g box_ymax: %g box_ystep: %g\n",
                    box[0], box[1], box[2], box[3], box[4], box[5]);
    }
    Ftrace_drawdatacompsurF3(curve, box[0], box[1], box[2], box[3], box[4], box[5], percent);
    ADD_NEWPLOT = 1;
}

void Ftrdec_surfaceiso(char *text)
{
    // Labels are on unless a ContourParam or ContourDef of the plot, before
    // or after this line, switched them.
    if (GRWIN && !GRWIN->clabels_chosen)
        GRWIN->clabels_drawn = 1;
    // -8421 marks that no value was given. It is a whole number that a float holds exactly, so the
    // equality test below is reliable.
    float value = -8421;
    // The keyword is tried first, and only without it is a leading number taken as the level.
    if (!get_val(text, "value=", &value)) {
        double v;
        if (scan_number(text, v).found())
            value = static_cast<float>(v);
    }
    // Without a value the line asks for the window's set of contours and not for one level; a
    // level of exactly -8421 therefore cannot be requested.
    if (value == -8421) {
        draw_isocontours();
        return;
    }
    // Colour, line, mark and label get their defaults before Ftr_file_type scans the line, so a
    // style not named does not come from an earlier command.
    Set_Flag("COLOR", 3);
    Set_Flag("LINE", 0);
    Set_Flag("SYMB", 0);
    Set_Flag("LABEL", 1);
    Ftr_file_type(text);
    const int color = Get_Flag("COLOR"), line = Get_Flag("LINE"), mark = Get_Flag("SYMB"), label = Get_Flag("LABEL");
    if (VERBOSE)
        std::printf("\nDrawContour:  %g Color:%d Line:%d Symb:%d Label:%d\n", value, color, line, mark, label);
    draw_isocont(value, color, line, mark, label);
}
