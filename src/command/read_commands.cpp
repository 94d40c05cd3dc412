// The data-reading commands ReadFile, ReadBinFile, ReadArrows and
// ColumnFilter, and the read entries between them and the readers. Owns the
// name buffers filename and tmp_sourc.
#include "command/decoders.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "command/alias.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/read_internal.h"
#include "command/tokens.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/compress.h"
#include "read/readers.h"
#include "read/stats_files.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

// Turns the text of a read command into curves. A decoder takes the file name into filename (the
// file to open) and tmp_sourc (the name to show), sets defaults in the option words and flags, and
// lets the line overwrite them in keyword or positional form. It then reads the words back as
// numbers and hands them to a read entry or directly to a reader. The style globals, EXCHANGECL
// and the two buffers are shared by the commands, so they must be set for the current command
// before its reader runs.
char filename[kReadNameLen];
char tmp_sourc[kReadNameLen];

int word_int(const char *name)
{
    // The check's result is ignored: a refused value leaves this 0, which callers cannot tell from
    // an option given as 0.
    int v = 0;
    Ftr_checked_int(Get_Word(name), INT_MIN, INT_MAX, &v);
    return v;
}

NameResult take_read_name(const std::string &name, const char *error, const char *decompress)
{
    // Tested before either buffer is written, so a name that is too long leaves the previous names
    // in place. A name of exactly kReadNameLen characters is refused too, because the closing NUL
    // needs a place.
    if (name.size() >= kReadNameLen) {
        Ftr_command_error("%sFile name too long (%zu characters)\n", error, name.size());
        return NameResult::Missing;
    }
    // Both buffers get the name before the file is checked, so a caller that goes on after
    // Unreadable can still show it.
    Ard_strlcpy(filename, name.c_str());
    Ard_strlcpy(tmp_sourc, name.c_str());
    // A file that cannot be read is named, with the reason, and nothing is
    // read; the command has no other effect.
    if (!Ard_check_named(filename)) {
        Ftr_command_failed();
        return NameResult::Unreadable;
    }
    // Both buffers are handed over and may come back different; differing names are what tells the
    // trace that a decompressed file is in use. The decompress text is a printf format and must
    // take exactly two strings, the given name first.
    int z = Ard_file_read_Z(filename, sizeof filename, tmp_sourc, sizeof tmp_sourc);
    if (VERBOSE && std::strcmp(filename, tmp_sourc) != 0)
        std::printf(decompress, Ard_visible(tmp_sourc).c_str(), Ard_visible(filename).c_str());
    if (z < 0)
        Ftr_command_failed();
    return z < 0 ? NameResult::Unreadable : NameResult::Ready;
}

// Finds the name in the line and leaves the rest to take_read_name. Here error is printed as it
// stands, without a format of its own; take_read_name puts it in front of its own message.
NameResult take_file_name(const char *text, size_t *rest, const char *error, const char *decompress)
{
    std::string name;
    if (!Ftrfind_filename(text, name, rest)) {
        Ftr_command_error("%s", error);
        return NameResult::Missing;
    }
    return take_read_name(name, error, decompress);
}

void clear_style_globals()
{
    // Needed before each line is decoded, because set_style_globals and the word scans only switch
    // these on, apart from ROTETA. Without it, one ScatterPlot would also mark the files read
    // after it.
    LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
    ROTETA = EXCHANGECL = 0;
}

namespace {

// Keyword form: the first word ExchangeLinesColumns after the name.
void find_exchange(const char *text, size_t start)
{
    std::string w;
    while (Ftr_next_word(text, start, w))
        if (strcasecmp(w.c_str(), "ExchangeLinesColumns") == 0) {
            EXCHANGECL = 1;
            Ftr_note_read("ExchangeLinesColumns");
            return;
        }
}

// Reads up to n integers and then, when undef is given, one float, one
// after another from text; a word that is not a number stops the reading.
void read_numbers(const char *text, int *const *ints, int n, float *undef)
{
    // Numbers not reached keep the caller's defaults. From "3 1 x 2" the first two integers become
    // 3 and 1, and the 2 is never looked at.
    const char *p = text;
    for (int i = 0; i < n; ++i) {
        ScanResult r = scan_number(p, *ints[i]);
        if (!r.found())
            return;
        p = r.end;
    }
    // Reached only when all n integers were found, so a positional line cannot give the undefined
    // value without giving every number before it.
    float v;
    if (undef && scan_number(p, v).found())
        *undef = v;
}

// Stores the numbers of a positional form into the option words, with its
// column rules: a negative X column is 0; no column at all makes X column 1.
void store_positional(int ncol, int xcol, int ycol, int ecol, int nlines, int skip, float undef)
{
    // The order of the two rules matters: X column -1 with Y column 0 first becomes 0 and 0, and
    // then X column 1. With Y column 2 the same -1 stays 0.
    if (xcol < 0)
        xcol = 0;
    if (xcol == 0 && ycol == 0)
        xcol = 1;
    // The positional form ends in the same option words as the keyword form, so the decoders read
    // their values back in one way for both. ReadStep= has no positional place and keeps its
    // default.
    Set_Word("NColumns=", ncol);
    Set_Word("NLines=", nlines);
    Set_Word("LinesToSkip=", skip);
    Set_Word("UndefValue=", undef);
    Set_Word("XColumn=", xcol);
    Set_Word("YColumn=", ycol);
    Set_Word("ErrorColumn=", ecol);
}

// Style globals from the flag FILEMODE, polar data from the flag ROTETA.
void set_style_globals()
{
    // Switches on at most one global and clears none of the others, so clear_style_globals must
    // have run first. Mode 0, a plain line plot, leaves all four at 0.
    switch (Get_Flag("FILEMODE")) {
    case 1: LINES_SCATT = 1; break;
    case 2: BARS_FLAGX = 1; break;
    case 3: BARS_FLAGY = 1; break;
    case 4: HIST_FLAG = 1; break;
    default: break;
    }
    ROTETA = Get_Flag("ROTETA");
}


void trace_found_curves(const char *first, const char *limits)
{
    // The limits are those of the current window, so this belongs after the read. The first format
    // must take one int and the second four floating-point values.
    int w = windownum;
    std::printf(first, get_plotwin_no(w));
    std::printf(limits, xmiDef[w], xmaDef[w], ymiDef[w], ymaDef[w]);
}

const char *style_name(int mode)
{
    // The index is the FILEMODE value, so the order must match the cases of set_style_globals. A
    // mode outside 0 to 4 is shown as a line plot.
    static const char *const kNames[] = {"LinePlot", "Scatterplot", "ErrorbarsX", "ErrorbarsY", "StepPlot"};
    return mode >= 0 && mode <= 4 ? kNames[mode] : kNames[0];
}

// Entry checks shared by the read entries: 1 when the read may go on. The
// file itself went through the open check when its name was taken
// (take_file_name): only a regular file is read.
// A read that made curves (the reader's result 1) names its file, as the
// command gives it, in the window's file label.
void name_file_read(int result)
{
    if (result == 1)
        shell_hooks.name_file_read(windownum, tmp_sourc);
}

int read_entry_checks(int nlines, int ncolumns)
{
    // Zero passes, since it is what the decoders send for a count the line does not give.
    if (nlines < 0 || ncolumns < 0) {
        Ftr_command_error("ERROR: line nb or columns nb < 0\n");
        return 0;
    }
    return 1;
}

// The column or transposed reader on the file, with a plot step of 1 (the
// reader never chooses one); its result.
int read_columns(const std::string &file, int ncolumns, int nlines, int skip, int xcolumn, int ycolumn,
                 int errcolumn, double undef)
{
    int step = 1;
    float u = static_cast<float>(undef);
    // EXCHANGECL picks the reader, so the decoder must have settled it by now. The counts and the
    // step go by address, but they are this function's own copies, and the caller's numbers stay
    // as they were.
    auto reader = EXCHANGECL ? ReadGraFileExchange : ReadGraFile;
    return reader(&nlines, &ncolumns, skip, xcolumn, ycolumn, &step, u, errcolumn, file.c_str(), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Read entries

void Ftrace_drawdata(const char *path, int ncolumns, int nlines, int skip, int xcolumn,
                     int ycolumn, int errcolumn, double undef)
{
    std::string file = path ? path : "";
    if (!read_entry_checks(nlines, ncolumns))
        return;
    int type = -1, cols = 0, rows = 0;
    // The type is found from the file itself and put into FILE_TYPE before the reader is called;
    // -1 stands if the probe sets nothing.
    Orb_readfilecheckgif(file.c_str(), &type, &cols, &rows);
    FILE_TYPE = type;
    const int read = read_columns(file, ncolumns, nlines, skip, xcolumn, ycolumn, errcolumn, undef);
    name_file_read(read);
    if (read == 1 && VERBOSE)
        trace_found_curves("\n\tFound %d curves:", "  Xmin: %g Xmax %g // Ymin  %g Ymax %g\n\n");
}

void Ftrace_drawdatastats(const char *path, int ncolumns, int nlines, int skip, int xcolumn, int ycolumn,
                          double undef)
{
    std::string file = path ? path : "";
    if (!read_entry_checks(nlines, ncolumns))
        return;
    // Unlike the two drawing entries, this one sets no FILE_TYPE, ignores EXCHANGECL, passes undef
    // on as a double and leaves the window's file label alone.
    ReadGraFilestats(&nlines, &ncolumns, skip, xcolumn, ycolumn, undef, file.c_str(), nullptr);
}

void Ftrace_drawdatabin(const char *path, int ncolumns, int nlines, int skip, int xcolumn,
                        int ycolumn, int errcolumn, double undef, int type, int sign)
{
    std::string file = path ? path : "";
    // The accepted codes are those of the type table in Ftrdec_readbinfile. The test comes before
    // the FILE globals are changed, so a refused command leaves them as they were.
    if (type < 2 || type > 5) {
        // Without an element type the raw reader has no element size.
        Ftr_command_error("ERROR: ReadBinFile data type\n");
        return;
    }
    if (!read_entry_checks(nlines, ncolumns))
        return;
    // The type is fixed here and not probed from the file. It is a separate code from FILEBINTYPE,
    // where 5 is the Float of the type table.
    FILE_TYPE = 5;
    FILEBINTYPE = type;
    FILEBINSIGNE = sign;
    const int read = read_columns(file, ncolumns, nlines, skip, xcolumn, ycolumn, errcolumn, undef);
    name_file_read(read);
    if (read == 1 && VERBOSE)
        trace_found_curves("\n\tFound %d curves:\n", "\tXmin: %g Xmax %g // Ymin  %g Ymax %g\n");
}

// ---------------------------------------------------------------------------
// Decoders

void Ftrdec_readfile(char *text)
{
    size_t rest = 0;
    // Only a missing name ends the command here, before any setting is changed. After Unreadable
    // the line is still decoded and traced and ADD_NEWPLOT is set; just the alias scan and the
    // read are left out.
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadFile \n", "\nDecompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    clear_style_globals();
    // Defaults must be in place before the line is parsed, because the keyword form changes only
    // what the line names.
    Set_Flag("ROTETA", 0);
    Set_Flag("FILEMODE", 0);
    Set_Word("NColumns=", 0);
    Set_Word("NLines=", 0);
    Set_Word("LinesToSkip=", 0);
    Set_Word("UndefValue=", kNoUndef);
    Set_Word("XColumn=", 0);
    Set_Word("YColumn=", 0);
    Set_Word("ErrorColumn=", 0);
    Set_Word("ReadStep=", 1);

    // A nonzero result means that the line used keyword options. The search for
    // ExchangeLinesColumns starts at rest, behind the file name, so a file of that name does not
    // switch it on.
    if (Ftr_anallineoptions(text)) {
        find_exchange(text, rest);
    } else {
        std::string w;
        // end walks over every word, while numbers moves only past recognised ones. The numbers
        // are therefore taken from behind the last keyword: "ScatterPlot 3 1 2" gives 3 columns, X
        // column 1 and Y column 2, but "3 1 2 ScatterPlot" gives no numbers, and store_positional
        // then makes X column 1.
        size_t end = rest, numbers = rest;
        static const struct {
            const char *word;
            int mode;
        } kStyles[] = {{"ScatterPlot", 1}, {"ErrorBarsX", 2}, {"ErrorBarsY", 3}, {"Stepplot", 4}};
        while (Ftr_next_word(text, end, w)) {
            bool known = false;
            for (const auto &s : kStyles)
                if (strcasecmp(w.c_str(), s.word) == 0) {
                    // With several style words on the line, the last one wins.
                    Set_Flag("FILEMODE", s.mode);
                    known = true;
                }
            if (strcasecmp(w.c_str(), "ROTETA") == 0 || strcasecmp(w.c_str(), "RHOTHETA") == 0 ||
                strcasecmp(w.c_str(), "Polar") == 0) {
                Set_Flag("ROTETA", 1);
                known = true;
            }
            if (strcasecmp(w.c_str(), "ExchangeLinesColumns") == 0) {
                EXCHANGECL = 1;
                known = true;
            }
            if (known)
                Ftr_note_read(w.c_str());
            if (known)
                numbers = end;
        }
        int ncol = 0, xcol = 0, ycol = 0, ecol = 0, nlines = 0, skip = 0;
        float undef = static_cast<float>(kNoUndef);
        int mode = Get_Flag("FILEMODE");
        // The error-bar styles have one more number, the error column, in fourth place.
        // "ErrorBarsY 4 1 2 3 100 1" reads error column 3, 100 lines and 1 line to skip; under
        // ScatterPlot the same numbers would give 3 lines and 100 to skip.
        if (mode == 2 || mode == 3) {
            int *const ints[] = {&ncol, &xcol, &ycol, &ecol, &nlines, &skip};
            read_numbers(text + numbers, ints, 6, &undef);
        } else {
            int *const ints[] = {&ncol, &xcol, &ycol, &nlines, &skip};
            read_numbers(text + numbers, ints, 5, &undef);
        }
        store_positional(ncol, xcol, ycol, ecol, nlines, skip, undef);
    }
    int mode = Get_Flag("FILEMODE");
    set_style_globals();

    // The aliases come from the file's contents, so this waits for a name that is Ready.
    if (ALIAS && name == NameResult::Ready)
        get_all_aliases(filename);

    int ncol = word_int("NColumns="), nlines = word_int("NLines="), skip = word_int("LinesToSkip=");
    int xcol = word_int("XColumn="), ycol = word_int("YColumn="), ecol = word_int("ErrorColumn=");
    float undef = Get_Word("UndefValue=");
    if (VERBOSE) {
        std::printf("\nReadFile:  \"%s\" %s ", Ard_visible(tmp_sourc).c_str(), style_name(mode));
        if (EXCHANGECL)
            std::printf(" ExchangeLinesColumns ");
        std::printf(ROTETA ? " Polar     " : " Cartesian ");
        std::printf(" \n\tColumns: %d Xpos: %d Ypos: %d ", ncol, xcol, ycol);
        if (mode == 2 || mode == 3)
            std::printf(" Errpos: %d ", ecol);
        std::printf(" NLines: %d LinesToSkip: %d UndefValue %g\n", nlines, skip, undef);
    }
    Ftr_flitG(filename);
    // Set before the read starts. The other decoders here do not touch READSTEP.
    READSTEP = word_int("ReadStep=");
    if (name == NameResult::Ready)
        Ftrace_drawdata(filename, ncol, nlines, skip, xcol, ycol, ecol, undef);
    // Set even when the file could not be read.
    ADD_NEWPLOT = 1;
}

void Ftrdec_readbinfile(char *text)
{
    // Done before the name is taken, so here even a command without a file name resets the styles;
    // Ftrdec_readfile resets them only after it has a name.
    clear_style_globals();
    size_t rest = 0;
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadBinFile \n", "Decompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    Set_Flag("ROTETA", 0);
    // 0 is not an accepted element type: a line that names none is refused later by
    // Ftrace_drawdatabin, with its own message.
    Set_Flag("FILETYPE", 0);
    Set_Flag("FILESIGN", 0);
    Set_Flag("FILEMODE", 0);
    for (const char *w : {"NColumns=", "NLines=", "LinesToSkip=", "XColumn=", "YColumn=", "ErrorColumn="})
        Set_Word(w, 0);
    Set_Word("UndefValue=", kNoUndef);

    if (Ftr_anallineoptions(text)) {
        find_exchange(text, rest);
    } else {
        static const struct {
            const char *word;
            int type, sign;
            const char *name;
        } kTypes[] = {
            {"Float", 5, 0, "FLOAT"},   {"8bit", 2, 0, "8BIT"},   {"8bitsigned", 2, 1, "8BITSIGNED"},
            {"16bit", 3, 0, "16BIT"},   {"16bitsigned", 3, 1, "16BITSIGNED"},
            {"Integer", 4, 0, "INTEGER"},
        };
        // The signed and unsigned forms of a size share a type and differ only in sign. Words are
        // compared whole, so 8bitsigned does not also match 8bit. If several types are given, the
        // last one counts.
        int type = 0, sign = 0;
        std::string w;
        size_t end = rest, after_types = rest, after_style = rest;
        while (Ftr_next_word(text, end, w)) {
            if (strcasecmp(w.c_str(), "ExchangeLinesColumns") == 0) {
                EXCHANGECL = 1;
                after_types = end;
                Ftr_note_read(w.c_str());
            }
            for (const auto &t : kTypes)
                if (strcasecmp(w.c_str(), t.word) == 0) {
                    Ftr_note_read(t.word);
                    type = t.type;
                    sign = t.sign;
                    Ard_strlcpy(nametype, t.name);
                    after_types = end;
                }
        }
        // The second scan starts again from the file name's end, so ScatterPlot may stand before
        // or after the type word.
        end = rest;
        while (Ftr_next_word(text, end, w))
            if (strcasecmp(w.c_str(), "ScatterPlot") == 0) {
                Set_Flag("FILEMODE", 1);
                Ftr_note_read("ScatterPlot");
                after_style = end;
            }
        int ncol = 0, xcol = 0, ycol = 0, nlines = 0, skip = 0;
        float undef = static_cast<float>(kNoUndef);
        int *const ints[] = {&ncol, &xcol, &ycol, &nlines, &skip};
        // The numbers start behind whichever keyword comes last. In "ScatterPlot 16bit 2 1 2" that
        // is after_types, and in "16bit ScatterPlot 2 1 2" it is after_style; both give 2 columns,
        // X column 1 and Y column 2. There is no place for an error column, so 0 is stored for it.
        read_numbers(text + std::max(after_types, after_style), ints, 5, &undef);
        store_positional(ncol, xcol, ycol, 0, nlines, skip, undef);
        // Stored only for the positional form; in the keyword form the flags keep what option
        // parsing left in them.
        Set_Flag("FILETYPE", type);
        Set_Flag("FILESIGN", sign);
    }
    set_style_globals();

    int ncol = word_int("NColumns="), nlines = word_int("NLines="), skip = word_int("LinesToSkip=");
    int xcol = word_int("XColumn="), ycol = word_int("YColumn="), ecol = word_int("ErrorColumn=");
    float undef = Get_Word("UndefValue=");
    if (VERBOSE) {
        std::string type_word = nametype;
        while (!type_word.empty() && type_word.back() == ' ')
            type_word.pop_back();
        std::printf("\nReadBinFile:  %s %s %s %s  Columns: %d Xpos: %d Ypos: %d Lines: %d "
                    "LinesToSkip: %d UndefValue %g\n",
                    Ard_visible(tmp_sourc).c_str(), EXCHANGECL ? "ExchangeLinesColumns" : "",
                    Ard_visible(type_word).c_str(),
                    Get_Flag("FILEMODE") == 1 ? "Scatterplot" : "", ncol, xcol, ycol, nlines, skip, undef);
    }
    Ftr_flitG(filename);
    if (name == NameResult::Ready)
        Ftrace_drawdatabin(filename, ncol, nlines, skip, xcol, ycol, ecol, undef, Get_Flag("FILETYPE"),
                           Get_Flag("FILESIGN"));
    ADD_NEWPLOT = 1;
}

void Ftrdec_readarrows(char *text)
{
    size_t rest = 0;
    NameResult name = take_file_name(text, &rest, "\nERROR: ReadFile \n", "\nDecompress %s in %s\n");
    if (name == NameResult::Missing)
        return;
    // This command has no positional form: numbers without an option name are not picked up here,
    // and the parser's result is not looked at.
    for (const char *w : {"NColumns=", "NLines=", "LinesToSkip=", "XColumn=", "YColumn=", "RhoColumn=", "ThetaColumn="})
        Set_Word(w, 0);
    // The two factors start at 1, not 0, so a line that leaves them out does not scale by zero.
    Set_Word("LengthFactor=", 1);
    Set_Word("ArrowFactor=", 1);
    Ftr_anallineoptions(text);

    int ncol = word_int("NColumns="), nlines = word_int("NLines="), skip = word_int("LinesToSkip=");
    int xcol = word_int("XColumn="), ycol = word_int("YColumn=");
    int rho = word_int("RhoColumn="), theta = word_int("ThetaColumn=");
    float lf = Get_Word("LengthFactor="), af = Get_Word("ArrowFactor=");
    if (VERBOSE) {
        std::printf("\nReadArrows:  %s  ", Ard_visible(tmp_sourc).c_str());
        std::printf(" \n\tColumns: %d Xpos: %d Ypos: %d RhoPos: %d ThetaPos:%d", ncol, xcol, ycol, rho, theta);
        std::printf(" NLines: %d LinesToSkip: %d LenFactor: %g ArrFactor %g\n", nlines, skip, lf, af);
    }
    Ftr_flitG(filename);
    // The reader gets the addresses of nlines and ncol and may change them, but the trace above
    // has already shown the values as asked for. The file label is set only if the result is 1.
    if (name == NameResult::Ready)
        name_file_read(ReadGraFileArrows(&nlines, &ncol, skip, xcol, ycol, rho, theta, lf, af, 1, filename, nullptr));
    ADD_NEWPLOT = 1;
    if (VERBOSE)
        trace_found_curves("\n\tFound %d curves:", "  Xmin: %g Xmax %g // Ymin  %g Ymax %g\n\n");
}

void Ftrdec_columnfilter(char *text)
{
    // A result of 0 is only reported; the command still goes on to the trace line.
    if (CDFR_Ftrace2(text) == 0)
        std::printf("Column filter error\n");
    if (VERBOSE)
        std::printf("ColumnFilter: %s\n", Ard_visible(text ? text : "").c_str());
}
