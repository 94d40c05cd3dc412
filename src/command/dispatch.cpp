// The command dispatcher: owns the keyword table kCommands and routes each
// main-pass line to its decoder.
#include "command/dispatch.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/read_stack.h"

#include "command/alias.h"
#include "command/command.h"
#include "command/dec_annot.h"
#include "command/dec_axes.h"
#include "command/dec_fit.h"
#include "command/dec_lut.h"
#include "command/dec_formula.h"
#include "command/dec_output.h"
#include "command/dec_plot.h"
#include "command/dec_stats.h"
#include "command/dec_scales.h"
#include "command/dec_surface.h"
#include "command/decoders.h"
#include "command/lexer.h"
#include "command/options.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The argument text goes unused; the window acted on is the one windownum selects when the line
// runs. Its table row sets clear, so ask_for_clear() has already run by then.
void annotation_window(char *) { xplot_init_empty_window_force(windownum); }

// Commands the print pass has already carried out.
void done_in_print_pass(char *) {}
// Changes no state: the row lets the dispatcher recognise the keyword, so the line does not end in
// the UNKNOWN OPTION message. The same holds for the two trace decoders below.
void trace_setalias(char *)
{
    if (VERBOSE)
        std::printf("SetAlias on\n");
}
void trace_inch(char *)
{
    if (VERBOSE)
        std::printf("Inch\n");
}
// Unlike the other two trace rows, the row of this one has print_pass set, so Ftr_run_command does
// not report option words on its line as ignored.
void trace_setunit(char *)
{
    if (VERBOSE)
        std::printf("SetUnit\n");
}

// In the order of comparison.
constexpr CommandEntry kCommands[] = {
    {.keyword = "ANNOTATIONWINDOW", .decoder = annotation_window, .clear = true},
    {.keyword = "VERBOSE", .decoder = Ftrdec_verbose},
    {.keyword = "WINDOWSIZE", .decoder = Ftrdec_windowref, .begins = true},
    {.keyword = "COLUMNFILTER", .decoder = Ftrdec_columnfilter, .clear = true},
    {.keyword = "READFILE", .decoder = Ftrdec_readfile, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "READBINFILE", .decoder = Ftrdec_readbinfile, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "READARROWS", .decoder = Ftrdec_readarrows, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "RESCALE", .decoder = Ftrdec_rescale, .clear = true},
    {.keyword = "PLOTTITLE", .decoder = Ftrdec_title, .clear = true},
    {.keyword = "REVERSE", .decoder = Ftrdec_reverse, .clear = true},
    {.keyword = "GRID", .decoder = Ftrdec_grid, .clear = true},
    {.keyword = "NOFRAME", .decoder = Ftrdec_noframe, .clear = true},
    {.keyword = "NOGRID", .decoder = Ftrdec_nogrid, .clear = true},
    {.keyword = "NOXGRID", .decoder = Ftrdec_noxgrid, .clear = true},
    {.keyword = "NOYGRID", .decoder = Ftrdec_noygrid, .clear = true},
    {.keyword = "LIGHTXGRID", .decoder = Ftrdec_lightxgrid, .clear = true},
    {.keyword = "LIGHTYGRID", .decoder = Ftrdec_lightygrid, .clear = true},
    {.keyword = "NOTITLE", .decoder = Ftrdec_cleartitle, .clear = true},
    {.keyword = "CLEARTITLE", .decoder = Ftrdec_cleartitle, .clear = true},
    {.keyword = "SCALETOFRAME", .decoder = Ftrdec_unpad, .clear = true},
    {.keyword = "FRAMEFITTING", .decoder = Ftrdec_unpad, .clear = true},
    {.keyword = "SMOOTHLINEJOIN", .decoder = Ftrdec_setlinejoin, .clear = true},
    {.keyword = "LINEJOIN", .decoder = Ftrdec_setlinejoin_new, .clear = true},
    {.keyword = "LINESTYLE", .decoder = Ftrdec_type, .clear = true},
    {.keyword = "MARKSTYLE", .decoder = Ftrdec_symb, .clear = true},
    {.keyword = "PLOTTINGSTEP", .decoder = Ftrdec_plotstep, .clear = true},
    {.keyword = "SAMPLING", .decoder = Ftrdec_plotstep, .clear = true},
    {.keyword = "MASK", .decoder = Ftrdec_mask, .clear = true},
    {.keyword = "ARROWSTYLE", .decoder = Ftrdec_plotarrowsize, .clear = true},
    {.keyword = "XAXIS", .decoder = Ftrdec_lognx, .clear = true, .whole_line = true},
    {.keyword = "XLOGARITHM", .decoder = Ftrdec_logx, .clear = true},
    {.keyword = "XFORMULA", .decoder = Ftrdec_logux, .clear = true},
    {.keyword = "XUSERFORMULA", .decoder = Ftrdec_logux, .clear = true},
    {.keyword = "XTIMESCALE", .decoder = Ftrdec_logtx, .clear = true},
    {.keyword = "XDEGREESCALE", .decoder = Ftrdec_logdx, .clear = true},
    {.keyword = "XTITLE", .decoder = Ftrdec_titlex, .clear = true},
    {.keyword = "NOXLABEL", .decoder = Ftrdec_nolabx, .clear = true},
    {.keyword = "XLIMITS", .decoder = Ftrdec_boundx, .clear = true},
    {.keyword = "XLABEL", .decoder = Ftrdec_labelx, .clear = true},
    {.keyword = "YAXIS", .decoder = Ftrdec_logny, .clear = true, .whole_line = true},
    {.keyword = "YLOGARITHM", .decoder = Ftrdec_logy, .clear = true},
    {.keyword = "YFORMULA", .decoder = Ftrdec_loguy, .clear = true},
    {.keyword = "YUSERFORMULA", .decoder = Ftrdec_loguy, .clear = true},
    {.keyword = "YTIMESCALE", .decoder = Ftrdec_logty, .clear = true},
    {.keyword = "YDEGREESCALE", .decoder = Ftrdec_logdy, .clear = true},
    {.keyword = "YTITLE", .decoder = Ftrdec_titley, .clear = true},
    {.keyword = "NOYLABEL", .decoder = Ftrdec_nolaby, .clear = true},
    {.keyword = "YLIMITS", .decoder = Ftrdec_boundy, .clear = true},
    {.keyword = "YLABEL", .decoder = Ftrdec_labely, .clear = true},
    {.keyword = "ZAXIS", .decoder = Ftrdec_lognz, .clear = true, .whole_line = true},
    {.keyword = "ZLOGARITHM", .decoder = Ftrdec_logz, .clear = true},
    {.keyword = "ZFORMULA", .decoder = Ftrdec_loguz, .clear = true},
    {.keyword = "ZUSERFORMULA", .decoder = Ftrdec_loguz, .clear = true},
    {.keyword = "ZTIMESCALE", .decoder = Ftrdec_logtz, .clear = true},
    {.keyword = "ZDEGREESCALE", .decoder = Ftrdec_logdz, .clear = true},
    {.keyword = "ZTITLE", .decoder = Ftrdec_titlez, .clear = true},
    {.keyword = "NOZLABEL", .decoder = Ftrdec_nolabz, .clear = true},
    {.keyword = "ZLIMITS", .decoder = Ftrdec_boundz, .clear = true},
    {.keyword = "ZLABEL", .decoder = Ftrdec_labelz, .clear = true},
    {.keyword = "POLARAXIS", .decoder = Ftrdec_circular, .clear = true},
    {.keyword = "CIRCULAR", .decoder = Ftrdec_circular, .clear = true},
    {.keyword = "ZENITHAL", .decoder = Ftrdec_zenithal, .clear = true},
    {.keyword = "RADIALAXIS", .decoder = Ftrdec_zenithal, .clear = true},
    {.keyword = "AZIMUTHAL", .decoder = Ftrdec_azimuthal, .clear = true},
    {.keyword = "AZIMUTHAXIS", .decoder = Ftrdec_azimuthal, .clear = true},
    {.keyword = "THETALIST", .decoder = Ftrdec_theta, .clear = true},
    {.keyword = "RADIUSLIST", .decoder = Ftrdec_radius, .clear = true},
    {.keyword = "PHILIST", .decoder = Ftrdec_phi, .clear = true},
    {.keyword = "PLOTTEXT", .decoder = Ftrdec_addtext, .clear = true},
    {.keyword = "PLOTLINE", .decoder = Ftrdec_addline, .clear = true},
    {.keyword = "PLOTARROW", .decoder = Ftrdec_addarr, .clear = true},
    {.keyword = "PLOTBOX", .decoder = Ftrdec_addbox, .clear = true},
    {.keyword = "PLOTMARK", .decoder = Ftrdec_addsymb, .clear = true},
    {.keyword = "PLOTAXIS", .decoder = Ftrdec_addaxs, .clear = true},
    {.keyword = "PAGETEXT", .decoder = Ftrdec_pageanno},
    {.keyword = "PAGEBOX", .decoder = Ftrdec_pagebox},
    {.keyword = "PAGELINE", .decoder = Ftrdec_pageline},
    {.keyword = "PAGEARROW", .decoder = Ftrdec_pagearr},
    {.keyword = "FIT", .decoder = Ftrdec_fit, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "POLYNOMIAL", .decoder = Ftrdec_regress, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "SMOOTH", .decoder = Ftrdec_smooth, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "SPLINE", .decoder = Ftrdec_spline, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "ADVANCEDFIT", .decoder = Ftrdec_mam, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "FITRESULTFORMAT", .decoder = Ftrdec_res_for_main},
    {.keyword = "FORMULA", .decoder = Ftrdec_formula, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "EXTRACT", .decoder = Ftrdec_extract, .clear = true},
    {.keyword = "STATISTICS", .decoder = Ftrdec_statsfile, .clear = true},
    {.keyword = "HISTOGRAM", .decoder = Ftrdec_histfile, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "ADDLOGO", .decoder = Ftrdec_plotlogo},
    {.keyword = "SENDTOFILE", .decoder = Ftrdec_plottopsfile},
    {.keyword = "SENDTOPSFILE", .decoder = Ftrdec_plottopsfile},
    {.keyword = "SENDTOEPSFILE", .decoder = Ftrdec_plottoepsfile},
    {.keyword = "SENDTOPRINTER", .decoder = Ftrdec_plottospool, .clear = true, .keep_aliases = true},
    {.keyword = "DRAWCELL", .decoder = Ftrdec_setting},
    {.keyword = "SETSIGNATURE", .decoder = Ftrdec_signature},
    {.keyword = "SIGNATURE", .decoder = Ftrdec_signature},
    {.keyword = "SENDTODISPLAY", .decoder = done_in_print_pass, .print_pass = true},
    {.keyword = "SETPAPER", .decoder = done_in_print_pass, .print_pass = true},
    {.keyword = "PAPERSIZE", .decoder = done_in_print_pass, .print_pass = true},
    {.keyword = "SETALIAS", .decoder = trace_setalias},
    {.keyword = "INCH", .decoder = trace_inch},
    {.keyword = "SETUNIT", .decoder = trace_setunit, .print_pass = true},
    {.keyword = "READSURFACE", .decoder = Ftrdec_readsurface, .clear = true, .recorded = Recorded::Surfaces},
    {.keyword = "READBINSURFACE", .decoder = Ftrdec_readsurfacebin, .clear = true, .recorded = Recorded::Surfaces},
    {.keyword = "DRAWCONTOUR", .decoder = Ftrdec_surfaceiso, .clear = true},
    {.keyword = "CONTOURLUT", .decoder = Ftrdec_surfacereadcolorscale, .clear = true},
    {.keyword = "SURFACELUT", .decoder = Ftrdec_surfacereadcolorscale, .clear = true},
    {.keyword = "READCOMPSURFACE", .decoder = Ftrdec_readcompsurface, .clear = true, .recorded = Recorded::Surfaces},
    {.keyword = "READXYANDBUILDSURFACE", .decoder = Ftrdec_readcompsurface, .clear = true, .recorded = Recorded::Surfaces},
    {.keyword = "CONVERTTOSURFACE", .decoder = Ftrdec_converttosurface, .clear = true, .recorded = Recorded::Curves},
    {.keyword = "SURFACESTRETCH", .decoder = Ftrdec_surfacestrech, .clear = true},
    {.keyword = "SURFACESTRECH", .decoder = Ftrdec_surfacestrech, .clear = true},
    {.keyword = "CONTOURADDINGS", .decoder = Ftrdec_surfaceadd, .clear = true},
    {.keyword = "ADDOBJECT", .decoder = Ftrdec_surfaceadd, .clear = true},
    {.keyword = "COLORSCALE", .decoder = Ftrdec_allcolorscale, .clear = true},
    {.keyword = "DRAWCOLORSCALE", .decoder = Ftrdec_surfacecolorsca, .clear = true},
    {.keyword = "DRAWCONTOURCOLORSCALE", .decoder = Ftrdec_surfacecolorsca, .clear = true},
    {.keyword = "DRAWCOLORSCALELABELS", .decoder = Ftrdec_surfacecolorscalabels, .clear = true},
    {.keyword = "DRAWBOXCOLORSCALE", .decoder = Ftrdec_boxcolorscale, .clear = true},
    {.keyword = "CONTOURDEF", .decoder = Ftrdec_surfacedefin, .clear = true},
    {.keyword = "ADD3DVIEW", .decoder = Ftrdec_add3dview, .clear = true},
    {.keyword = "3DVIEW", .decoder = Ftrdec_3dview, .clear = true},
    {.keyword = "SURFACEGEOMETRY", .decoder = Ftrdec_surfacegeom, .clear = true},
    {.keyword = "CONTOURPARAM", .decoder = Ftrdec_surfaceparam, .clear = true},
    {.keyword = "SET_HOME_DIRECTORY", .decoder = Ftrdec_set_home_directory, .keep_aliases = true},
    {.keyword = "SETHOMEDIRECTORY", .decoder = Ftrdec_set_home_directory, .keep_aliases = true},
    {.keyword = "SET_TMP_DIRECTORY", .decoder = Ftrdec_set_tmp_directory, .keep_aliases = true},
    {.keyword = "SETTMPDIRECTORY", .decoder = Ftrdec_set_tmp_directory, .keep_aliases = true},
};

// What Ftr_reads_end() returned for the last decoder that ran. Each run replaces it, even one that
// failed; a line stopped before its decoder (not a command, unknown word, aliases too long) leaves
// the earlier content in place.
std::vector<std::string> last_reads;

// The quoted name a line reads when it is a data block ("DATABLOCK
// name"), else "".
std::string data_block_name(const std::string &line)
{
    // Only the first quoted text of the line is looked at. For READFILE " DataBlock A" the result
    // is DataBlock A: blanks after the opening quote are dropped, and the case of the name is kept
    // although the test ignores it.
    const size_t quote = line.find('"');
    if (quote == std::string::npos)
        return {};
    size_t at = quote + 1;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (strncasecmp(line.c_str() + at, "DATABLOCK", 9) != 0)
        return {};
    // Without a closing quote the name runs to the end of the line. The npos case is kept apart
    // because end - at would otherwise be a meaningless length.
    const size_t end = line.find('"', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Keeps the line that ran in the window's read-command text of its kind;
// a surface read into a new set starts the surface text afresh. A line
// reading a data block takes the block with it (once): the block lives
// only in the file that held it.
void record_line(const CommandEntry &row, const std::string &line, bool adding)
{
    // Rows that are not recorded stop here, which is also why Ftr_run_command can pass them an
    // empty string instead of a copy of the line.
    if (row.recorded == Recorded::No)
        return;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return;
    // Trailing blanks and line ends are cut before a single newline is put back, so each stored
    // command ends in exactly one newline and the next text added starts on its own line.
    std::string text = line.substr(start);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    text += '\n';
    // windownum is read after the decoder has run. It must be checked before FILESTACK is indexed
    // below; a window outside 0 to ARD_READ_STACKS - 1 records nothing.
    const int w = windownum;
    if (w < 0 || w >= ARD_READ_STACKS)
        return;
    // Curve lines are always appended. A surface line replaces the stored text unless ADD_NEWPLOT
    // was set when the command started.
    const bool curves = row.recorded == Recorded::Curves, replace = !curves && !adding;
    if (const std::string block = data_block_name(text); !block.empty()) {
        const std::string written = Ftr_block_as_written(block);
        if (written.empty())
            return;   // no such block: the line made nothing
        // The first line of the block, newline included, identifies it in the stored text. Keeping
        // the newline in the search stops a header from matching a longer one that merely begins
        // the same way.
        const std::string header = written.substr(0, written.find('\n') + 1);
        // A reference is enough here, since the stored text is only searched and is not changed
        // until the add calls at the end.
        const std::string &kept = curves ? FILESTACK[w].curves : FILESTACK[w].surfaces;
        // The block goes in front of the command that reads it. When the surface text is about to
        // be replaced, a copy already stored there would be lost with it, so the block is added
        // again whatever the search finds.
        if (replace || kept.find(header) == std::string::npos)
            text = written + text;
    }
    if (curves)
        Ard_readstack_add(w, text.c_str());
    else
        Ard_readstack_add_surface(w, text.c_str(), replace);
}

// Digits are not name characters, so X1=3 yields no option word: the scan stops at the 1 and finds
// no equals sign there. The cast is needed because isalpha is undefined for negative char values.
bool option_name_char(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == '_'; }

// Case is ignored in both branches. A row with begins set accepts a word with further characters
// after its keyword, as WINDOWSIZE does; the other rows need the whole word to be equal.
bool matches(const CommandEntry &e, const char *word)
{
    if (e.begins)
        return strncasecmp(word, e.keyword, std::strlen(e.keyword)) == 0;
    return strcasecmp(word, e.keyword) == 0;
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const CommandEntry> Ftr_command_table() { return kCommands; }

// A linear search in which the first matching row wins. A keyword that begins with WINDOWSIZE
// would therefore have to stand before that row to be reached. An unknown word gives nullptr.
const CommandEntry *Ftr_find_command(const char *word)
{
    for (const CommandEntry &e : kCommands)
        if (matches(e, word))
            return &e;
    return nullptr;
}

// Returns 0 for a line that is not a command, with word and *args left untouched, so callers must
// test the result before using them. On 1 the line has been filtered in place and *args is an
// offset into that filtered text.
int Ftr_scan_command(std::string &line, std::string &word, size_t *args)
{
    int first = 0;
    if (!Ftr_is_command_line(line.c_str(), &first))
        return 0;
    // The filter works on the C string and may shorten it. The resize brings the length of the
    // std::string back in step, since the searches below rely on size().
    Ftr_filter_line(line.data());
    line.resize(std::strlen(line.c_str()));

    // The word starts where the first non-blank character stood before the
    // brackets were removed.
    size_t start = std::min(static_cast<size_t>(first), line.size());
    // Only a blank ends the word; a line without arguments puts end at the line's size. With "
    // GRID 1" and nothing filtered out, start is 2, end is 6, the word is GRID and the arguments
    // begin with the blank before the 1.
    size_t end = line.find(' ', start);
    if (end == std::string::npos)
        end = line.size();
    // The word is cut to kCommandWordMax characters, but *args still points past the full word, so
    // the cut part does not turn up in the argument text.
    word = line.substr(start, std::min(end - start, kCommandWordMax));
    *args = end;
    return 1;
}

// Runs one line in a fixed order: aliases, clear request, copies of what must outlast the decoder,
// the decoder itself, then recording and the check for unused option words. The line is changed in
// place, so the caller should not count on its text afterwards.
void Ftr_run_command(const CommandEntry &row, std::string &line, size_t args)
{
    // An offset beyond the end would make substr and replace throw, so it is limited to an empty
    // argument text.
    args = std::min(args, line.size());
    // Rows with keep_aliases hand their decoder the text as written. For the others only the text
    // after the command word is substituted, so an alias cannot change which command runs.
    if (ALIAS && !row.keep_aliases) {
        std::string text = line.substr(args);
        if (!Ftr_alias_name(text)) {
            std::printf("\nERROR: %s: the line would be longer than %zu characters with its aliases: not run\n",
                        row.keyword, kCommandLineMax);
            // Returning before ask_for_clear() means a refused line requests no clear and leaves
            // the recorded reads as they were.
            return;
        }
        line.replace(args, std::string::npos, text);
    }
    if (row.clear)
        ask_for_clear();
    // The decoder may change its text: the words to check are taken first.
    const std::vector<OptionWordUse> options = Ftr_option_words(line.c_str() + args);
    // The copy is taken after the aliases are replaced and before the decoder can alter the
    // buffer, so the stored command holds the substituted names.
    const std::string as_run = row.recorded == Recorded::No ? std::string() : line;
    // Taken before the decoder runs, so that record_line decides between adding and replacing on
    // the state the line started with.
    const bool adding = ADD_NEWPLOT != 0;
    // This call and Ftr_reads_end() must enclose the decoder and nothing else, so that the names
    // collected belong to this command alone.
    Ftr_reads_begin();
    // The decoder gets a writable pointer into the line, either to its start for whole_line rows
    // such as XAXIS, which then see their own keyword, or to the text after the command word.
    row.decoder(row.whole_line ? line.data() : line.data() + args);
    last_reads = Ftr_reads_end();
    // A decoder that ended early on its own failure has said why; the words
    // it did not reach were not passed over.
    if (Ftr_reads_failed())
        return;
    // Reached only when the decoder did not report a failure, so a failed read is not added to the
    // window's stored commands.
    record_line(row, as_run, adding);
    const bool quoted_read = std::find(last_reads.begin(), last_reads.end(), kQuotedTextRead) != last_reads.end();
    // A word is reported only when every test fails: the decoder did not look up the name, nor the
    // value as a word of its own, and the value is not a quoted text read by a decoder that takes
    // quoted text. The printed name includes its equals sign, as in FOO=.
    for (const OptionWordUse &o : options)
        if (!row.print_pass && !Ftr_option_read(o.option, last_reads) &&
            (o.value.empty() || !Ftr_option_read(o.value, last_reads)) && !(o.quoted && quoted_read))
            std::printf("\n!! OPTION %s IGNORED BY %s\n", o.option.c_str(), row.keyword);
}

// Collects the NAME= words outside quotes, in the order of the line. For "a=b" Lut= 3 the quoted
// part is skipped and the result is one entry, Lut= with value 3. The equals sign must follow the
// name directly, so N = 4 gives nothing.
std::vector<OptionWordUse> Ftr_option_words(const char *text)
{
    std::vector<OptionWordUse> out;
    const char *p = text;
    while (*p) {
        // Skips a quoted text whole, so that an equals sign inside a title is not taken for an
        // option. Without a closing quote the rest of the line counts as quoted and the scan ends.
        if (*p == '"') {
            const char *q = std::strchr(p + 1, '"');
            if (!q)
                break;
            p = q + 1;
            continue;
        }
        // A name starts at a letter that does not continue an earlier name or number, which keeps
        // B= from being picked out of A1B=. The test p == text comes first so that p[-1] is not
        // read before the start of the text.
        const bool starts = std::isalpha(static_cast<unsigned char>(*p)) &&
                            (p == text || !(option_name_char(p[-1]) || std::isdigit(static_cast<unsigned char>(p[-1]))));
        if (!starts) {
            ++p;
            continue;
        }
        const char *e = p;
        while (option_name_char(*e))
            ++e;
        if (*e == '=') {
            const char *v = e + 1;
            while (*v == ' ')
                ++v;
            // The value stops at a blank, a quote or the end of the line. For Title="a b" it is
            // therefore empty, and the third field records that a quote follows.
            const char *ve = v;
            while (*ve && *ve != ' ' && *ve != '"')
                ++ve;
            out.push_back({std::string(p, e + 1), std::string(v, ve), *v == '"'});
        }
        // The scan resumes at the end of the name and not of the value. A quoted value is then
        // passed over by the quote branch, and A=B=3 gives two entries: A= with B=3, and B= with
        // 3. Since a name has at least one letter, p always advances.
        p = e;
    }
    return out;
}

// Returns a reference to the shared list, not a snapshot: the next command that runs replaces its
// content, so a caller that needs it longer must copy it.
const std::vector<std::string> &Ftr_last_command_reads() { return last_reads; }

// Takes one line through scan, lookup and run. Lines that are not commands are passed over
// silently, while a command word missing from the table is printed through Ard_visible and nothing
// runs.
void Ftr_get_scan_line(std::string &line)
{
    std::string word;
    size_t args = 0;
    if (!Ftr_scan_command(line, word, &args))
        return;
    if (const CommandEntry *row = Ftr_find_command(word.c_str()))
        Ftr_run_command(*row, line, args);
    else
        std::printf("\n!! UNKNOWN OPTION %s\n", Ard_visible(word).c_str());
}
