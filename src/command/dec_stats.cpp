// Statistics and Histogram: the command-language entries of the statistics
// of a data file's columns and of the histograms of its columns.
#include "command/dec_stats.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "command/command.h"
#include "command/decoders.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/read_internal.h"
#include "command/tokens.h"
#include "read/compress.h"
#include "read/readers.h"
#include "read/stats_files.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// A null text counts as blank, so the entries can test the line before touching it.
bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// The first quoted string of the line into filename (decompressed when its
// name asks for it) and tmp_sourc; *rest is past its closing quote.
bool take_quoted_file(const char *text, size_t *rest, const char *error)
{
    // Succeeds only when take_read_name answers Ready, so the two commands go on with a usable
    // name in filename and otherwise stop. An empty pair of quotes is refused like a missing name.
    std::string name;
    *rest = 0;
    if (!Ftrfind_str(text, name, rest) || name.empty()) {
        Ftr_command_error("%s", error);
        return false;
    }
    return take_read_name(name, error, "Decompress %s in %s\n") == NameResult::Ready;
}

// Reads up to n numbers one after another from *p (moved past them); a
// word that is not a number stops. Returns how many were read.
template <class T>
int read_in_turn(const char **p, T *const *out, int n)
{
    // out lists the targets in the order of the words on the line. At the first failure *p stays
    // before the offending word, and the targets from there on are not counted as read; callers
    // give them defaults beforehand.
    for (int i = 0; i < n; ++i) {
        const ScanResult r = scan_number(*p, *out[i]);
        if (!r.found())
            return i;
        *p = r.end;
    }
    return n;
}

// A flag word of the line (any case) followed, after "=" or a blank, by
// its value (Cumulative=Yes, Cumulative No): Yes when the value begins
// with "YES". A word given without Yes or No after it is taken as No and
// reported, so that a bare `Cumulative` is not dropped without a word.
bool yes_after(const char *text, const char *word)
{
    const size_t n = std::strlen(word);
    std::string w;
    size_t at = 0;
    while (Ftr_next_word(text, at, w)) {
        // The word must end where the option name ends or go on with '=', so a longer word that
        // merely starts with the name is not taken.
        if (strncasecmp(w.c_str(), word, n) != 0 || (w.size() > n && w[n] != '='))
            continue;
        Ftr_note_read(word);
        std::string value = w.substr(n);
        if (!value.empty() && value[0] == '=')
            value.erase(0, 1);
        // Up to two further words are fetched so that blanks around '=' do not matter. For
        // "Cumulative = Yes" the first fetch gives "=", which is erased to nothing, and the second
        // gives "Yes".
        if (value.empty() && !Ftr_next_word(text, at, value))
            value.clear();
        if (!value.empty() && value[0] == '=')
            value.erase(0, 1);
        if (value.empty() && !Ftr_next_word(text, at, value))
            value.clear();
        if (strncasecmp(value.c_str(), "YES", 3) == 0)
            return true;
        if (strncasecmp(value.c_str(), "NO", 2) != 0)
            std::printf("\n!! OPTION %s IGNORED BY Histogram: write %s=Yes or %s=No\n", w.substr(0, n).c_str(),
                        w.substr(0, n).c_str(), w.substr(0, n).c_str());
        // The first occurrence settles the answer; a repeated option later on the line is not
        // looked at.
        return false;
    }
    return false;
}

}  // namespace

// Both forms leave their values in the option words, which are then read back once for the trace
// and the call. The file name has to come first, since the positional numbers start at the offset
// behind its closing quote.
void Ftrdec_statsfile(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: Statistics \n");
        return;
    }
    size_t rest = 0;
    if (!take_quoted_file(text, &rest, "\nERROR: Statistics \n"))
        return;
    // Defaults come before Ftr_anallineoptions, which would otherwise have its values overwritten.
    Set_Word("Ncolumns=", -1);
    Set_Word("Nlines=", -1);
    Set_Word("LinesToSkip=", 0);
    Set_Word("UndefValue=", kNoUndef);
    Set_Word("xcolumn=", 1);
    Set_Word("ycolumn=", 0);
    if (!Ftr_anallineoptions(text)) {
        // The positional form has defaults of its own: an omitted LinesToSkip= is -1 here, against
        // 0 in the keyword form.
        int ncol = -1, xcol = -1, ycol = -1, nlines = -1, skip = -1;
        float undef = static_cast<float>(kNoUndef);
        int *const ints[] = {&ncol, &xcol, &ycol, &nlines, &skip};
        const char *p = text + rest;
        float *const reals[] = {&undef};
        // The undefined value is read only after all five integers. Behind the name, "4 1 2 100 0
        // -999" means 4 columns, x in 1, y in 2, 100 lines, none skipped, and -999 as undefined.
        if (read_in_turn(&p, ints, 5) == 5)
            read_in_turn(&p, reals, 1);
        // A missing, zero or negative x column becomes 1 in the positional form.
        if (xcol < 1)
            xcol = 1;
        Set_Word("Ncolumns=", ncol);
        Set_Word("xcolumn=", xcol);
        Set_Word("ycolumn=", ycol);
        Set_Word("Nlines=", nlines);
        Set_Word("LinesToSkip=", skip);
        Set_Word("UndefValue=", undef);
    }
    const int ncol = word_int("Ncolumns="), nlines = word_int("Nlines="), skip = word_int("LinesToSkip=");
    const int xcol = word_int("xcolumn="), ycol = word_int("ycolumn=");
    const double undef = Get_Word("UndefValue=");
    // The trace prints tmp_sourc, the name as given, since filename may point to a decompressed
    // copy.
    if (VERBOSE)
        std::printf("\nStatistics:  %s   \n\tColumns: %d Xpos: %d Ypos: %d Lines: %d LinesToSkip: %d UndefValue: %g\n",
                    Ard_visible(tmp_sourc).c_str(), ncol, xcol, ycol, nlines, skip, undef);
    Ftr_flitG(filename);
    Ftrace_drawdatastats(filename, ncol, nlines, skip, xcol, ycol, undef);
}

// Reads the line into option words and flags, copies them to locals and passes these to
// ReadGraFilefill. The keyword form may set the read step; the positional form has no place for it
// and keeps the default of 1.
void Ftrdec_histfile(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: Histogram \n");
        return;
    }
    size_t rest = 0;
    if (!take_quoted_file(text, &rest, "\nERROR: Histogram \n"))
        return;
    Set_Word("Ncolumns=", -1);
    Set_Word("Nlines=", -1);
    Set_Word("LinesToSkip=", 0);
    Set_Word("UndefValue=", kNoUndef);
    Set_Word("ycolumn=", 0);
    Set_Word("Xmin=", -1);
    Set_Word("Xmax=", -1);
    Set_Word("classsize=", 0);
    Set_Word("ReadStep=", 1);
    // The three flags are reset so that an earlier histogram's type, cumulation or unit does not
    // carry over.
    Set_Flag("HISTOTYPE", 1);
    Set_Flag("HISTOMODE", 0);
    Set_Flag("HISTOUNIT", 0);
    if (Ftr_anallineoptions(text)) {
        if (yes_after(text, "CUMULATIVE"))
            Set_Flag("HISTOMODE", 1);
        if (yes_after(text, "YPERCENT"))
            Set_Flag("HISTOUNIT", 1);
    } else {
        int style = 1, mode = 0, unit = 0;
        bool any = false;
        size_t afterWords = rest, at = rest;
        std::string w;
        // The whole remainder is searched, numbers included, and unknown words are passed over. If
        // several style words occur the last one wins, and afterWords ends up behind the last
        // known word.
        while (Ftr_next_word(text, at, w)) {
            bool known = true;
            if (strcasecmp(w.c_str(), "CUMULATIVE") == 0)
                mode = 1;
            else if (strcasecmp(w.c_str(), "YPERCENT") == 0)
                unit = 1;
            else if (strcasecmp(w.c_str(), "STEPS") == 0)
                style = 1;
            else if (strcasecmp(w.c_str(), "BARS") == 0)
                style = 2;
            else if (strcasecmp(w.c_str(), "BARSWITHGAP") == 0)
                style = 3;
            else
                known = false;
            if (known) {
                any = true;
                afterWords = at;
            }
        }
        int ncol = -1, ycol = -1, nlines = -1, skip = -1;
        float xmin = -1, xmax = -1, cls = 0, undef = static_cast<float>(kNoUndef);
        int *const ints[] = {&ncol, &ycol, &nlines, &skip};
        float *const reals[] = {&xmin, &xmax, &cls, &undef};
        const char *p = text + rest;
        // With style words on the line three reals stand before them and the undefined value after
        // them; without such words it is simply the fourth real.
        if (read_in_turn(&p, ints, 4) == 4)
            read_in_turn(&p, reals, any ? 3 : 4);
        if (any) {
            const char *q = text + afterWords;
            // reals + 3 is the undefined value. In "3 2 100 0 0 50 5 BARS CUMULATIVE -999" the
            // range is 0 to 50, the class 5, the style 2, and -999 is read from behind CUMULATIVE.
            read_in_turn(&q, reals + 3, 1);
        }
        Set_Word("Ncolumns=", ncol);
        Set_Word("ycolumn=", ycol);
        Set_Word("Nlines=", nlines);
        Set_Word("LinesToSkip=", skip);
        Set_Word("Xmin=", xmin);
        Set_Word("Xmax=", xmax);
        Set_Word("classsize=", cls);
        Set_Word("UndefValue=", undef);
        Set_Flag("HISTOTYPE", style);
        Set_Flag("HISTOMODE", mode);
        Set_Flag("HISTOUNIT", unit);
    }
    // ncol, nlines and the three reals below are not const because ReadGraFilefill receives their
    // addresses.
    int ncol = word_int("Ncolumns="), nlines = word_int("Nlines=");
    const int skip = word_int("LinesToSkip="), ycol = word_int("ycolumn=");
    const double undef = Get_Word("UndefValue=");
    float xmin = Get_Word("Xmin="), xmax = Get_Word("Xmax="), cls = Get_Word("classsize=");
    const int mode = Get_Flag("HISTOMODE"), unit = Get_Flag("HISTOUNIT"), style = Get_Flag("HISTOTYPE");
    if (VERBOSE)
        std::printf("\nHistogram:  %s   \n\tColumns: %d Ypos: %d Lines: %d LinesToSkip: %d UndefValue: %g min: %g "
                    "max: %g class: %g cumulative: %d Ypercent: %d type: %d\n",
                    Ard_visible(tmp_sourc).c_str(), ncol, ycol, nlines, skip, undef, xmin, xmax, cls, mode, unit,
                    style);
    Ftr_flitG(filename);
    // READSTEP is a global and no argument of the read, so it is set before the call; a line
    // refused just below has changed it already.
    READSTEP = word_int("ReadStep=");
    // The default of -1 ends here, so a line that gives no column count is refused, while 0
    // passes.
    if (ncol < 0) {
        Ftr_command_error("ERROR: line nb or columns nb < 0\n");
        return;
    }
    // Infinite or undefined limits and class sizes are stopped before the read uses them.
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(cls)) {
        Ftr_command_error("\nERROR: Histogram \n");
        return;
    }
    ReadGraFilefill(&nlines, &ncol, skip, ycol, undef, filename, nullptr, &xmin, &xmax, &cls, 0, mode, unit,
                    style);
}
