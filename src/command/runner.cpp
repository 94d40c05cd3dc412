// Running command files and command blocks: the run flags, the four passes
// (print, bounding box, data blocks, main), the directory pre-pass of the
// stand-alone start-up, the batch and headless entries, and the pending
// clear.
#include "command/command.h"

#include "base/exit.h"
#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "command/alias.h"
#include "command/batch_window.h"
#include "command/dec_fit.h"
#include "command/dec_output.h"
#include "command/decoders.h"
#include "command/dispatch.h"
#include "command/lexer.h"
#include "command/tokens.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "print/ps_device.h"
#include "read/compress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <strings.h>

int VERBOSE = 0;
int ALIAS = 0;
int ASK_FOR_CLEAR = 0;
int PLOT_ENDED = 0;
int CLEARDATA = 0;
int CELLEXIST = 0;
int SENDTOFLAGF = 0;
int SENDTOFLAGP = 0;
int SENDTODISP = 0;
int FORCE_BW = 0;
int XLIMIT = 0, YLIMIT = 0, ZLIMIT = 0;
int PAGE_LANDSCAPE = 0;

namespace {

// Start of the command block being run, for rewinding.
const char *g_block_start = nullptr;

void rewind_input(std::FILE *fp)
{
    if (FROMNET) {
        DATANET = g_block_start;
    } else if (fp) {
        std::rewind(fp);
        // A file in UTF-16 or UTF-32 was refused before its first pass.
        (void)Ard_skip_byte_order_mark(fp);
    }
}

// The first word of a command line as the print, bounding-box and
// directory passes see it: from the first non-blank character to the next
// blank, within the first 39 characters of the line. *rest is the index
// where the line goes on after the word.
bool pass_word(const std::string &line, std::string &word, size_t *rest)
{
    int first = 0;
    if (!Ftr_is_command_line(line.c_str(), &first))
        return false;
    size_t limit = std::min<size_t>(line.size(), 39);
    size_t end = static_cast<size_t>(first);
    while (end < limit && line[end] != ' ')
        ++end;
    word = end > static_cast<size_t>(first) ? line.substr(first, end - first) : std::string();
    *rest = end;
    return true;
}

// One entry of a pass table: a first word (compared whole, case ignored)
// and what the pass does with the rest of the line.
struct PassEntry {
    const char *word;
    void (*run)(char *rest);
};

void set_file_output(char *) { SENDTOFLAGF = 1; }
void set_paper(char *rest) { Ftrdec_paper(rest); }

// In the order of comparison; every row is compared.
const PassEntry kPrintPass[] = {
    {"VERBOSE", [](char *rest) { Ftrdec_verbose(rest); }},
    {"DRAWCELL", [](char *) { CELLEXIST = 1; CLEARDATA = 1; }},
    {"SENDTODISPLAY", [](char *rest) { Ftrdec_std(rest); }},
    {"SENDTOFILE", set_file_output},
    {"SENDTO[EPS]FILE", set_file_output},
    {"SENDTOPSFILE", set_file_output},
    {"SENDTOEPSFILE", [](char *) { EPS = 1; SENDTOFLAGF = 1; }},
    {"SENDTOPRINTER", [](char *) { SENDTOFLAGP = 1; }},
    {"INCH", [](char *) { INCH = 1; }},
    {"CM", [](char *) { INCH = 0; }},
    {"SETALIAS", [](char *) { ALIAS = 1; }},
    {"PAPERSIZE", set_paper},
    {"SETPAPER", set_paper},
    {"SETUNIT", [](char *rest) { Ftrdec_unit(rest); }},
    {"FITRESULTFORMAT", [](char *rest) { Ftrdec_res_for(rest); }},
};

// Calls f(line, first word, rest index) for every command line of the
// input, until f returns false or the input ends (or holds a line too long
// to read, which the main pass reports).
template <typename F>
void for_each_command_line(std::FILE *fp, F f)
{
    std::string line, word;
    size_t rest = 0;
    int c;
    do {
        c = Ftr_get_line(fp, line);
        if (pass_word(line, word, &rest) && !f(line, word, rest))
            return;
    } while (c >= 0);
}

// Runs every row of the table whose word equals the first word.
void run_pass_table(std::span<const PassEntry> table, std::string &line, const std::string &word, size_t rest)
{
    for (const PassEntry &e : table)
        if (strcasecmp(word.c_str(), e.word) == 0)
            e.run(line.data() + rest);
}

void clear_run_flags()
{
    ALIAS = ASK_FOR_CLEAR = CELLEXIST = PLOT_ENDED = 0;
    SENDTOFLAGF = SENDTOFLAGP = SENDTODISP = 0;
    YLIMIT = XLIMIT = ZLIMIT = 0;
    EPS = 0;
    char a4[] = " A4";
    Ftrdec_paper(a4);
}

// The four passes over the input, each from its beginning. Nobody may be
// at the screen for a command file or block: its failures are messages,
// never a modal box.
void run_passes(std::FILE *fp)
{
    const ErrorReportRoad road;
    Ftr_Get_file_read_print(fp);
    rewind_input(fp);
    Ftr_Get_file_read_bb(fp);
    rewind_input(fp);
    Ftr_Get_file_read_block(fp);
    rewind_input(fp);
    Ftr_Get_file_read(fp);
    EPS = 0;   // the print pass's flag holds for this input only
}

// Whether path opens as a command file, saying nothing when it does not.
bool opens_for_reading(const char *path) { return Ard_open_regular(path) != nullptr; }

// Options of the command line that take the next argument as their value:
// the program's own, written whole (any case), and the X toolkit's.
bool takes_value(const char *arg)
{
    for (const char *own : {"-B", "-G", "-C", "-zoom"})
        if (strcasecmp(arg, own) == 0)
            return true;
    static const char *const kToolkit[] = {
        "-background", "-bd",   "-bg",   "-bordercolor", "-borderwidth", "-bw",
        "-display",    "-fg",   "-fn",   "-font",        "-foreground",  "-geometry",
        "-name",       "-selectionTimeout", "-title",    "-xnllanguage", "-xrm", "-xtsessionID",
    };
    for (const char *t : kToolkit)
        if (std::strcmp(arg, t) == 0)
            return true;
    return false;
}

void select_window(int w) { Ard_set_current_window(w); }

}  // namespace

// ---------------------------------------------------------------------------
// Passes

void Ftr_Get_file_read_first(std::FILE *fp)
{
    struct Entry {
        const char *prefix;
        const char *keyword;  // the dispatcher row that carries it out
    };
    static const Entry kDirectoryWords[] = {
        {"SET_HOME_DIRECTORY", "SET_HOME_DIRECTORY"},
        {"SETHOMEDIRECTORY", "SETHOMEDIRECTORY"},
        {"SET_TMP_DIRECTORY", "SET_TMP_DIRECTORY"},
        {"SETTMPDIRECTORY", "SETTMPDIRECTORY"},
    };
    for_each_command_line(fp, [](std::string &line, const std::string &word, size_t rest) {
        for (const Entry &e : kDirectoryWords) {
            if (strncasecmp(word.c_str(), e.prefix, std::strlen(e.prefix)) != 0)
                continue;
            // Only the first directory command of a file counts here.
            if (const CommandEntry *row = Ftr_find_command(e.keyword))
                row->decoder(line.data() + rest);
            return false;
        }
        return true;
    });
}

void Ftr_Get_file_read_print(std::FILE *fp)
{
    clear_run_flags();
    for_each_command_line(fp, [](std::string &line, const std::string &word, size_t rest) {
        run_pass_table(kPrintPass, line, word, rest);
        if (SENDTOFLAGF || SENDTOFLAGP) {
            int landscape = 0, colour = 2;
            Ftrfind_opt_prt(line.c_str(), &landscape, &colour);
            PAGE_LANDSCAPE = landscape;
            if (colour == 0 || colour == 1)
                FORCE_BW = 1;
            if (VERBOSE && FORCE_BW)
                std::printf("OUTPUT IN GRAYSCALE!\n");
            CLEARDATA = 1;
        }
        return true;
    });
    if (!SENDTOFLAGF && !SENDTOFLAGP)
        std::printf("!!!!!! SendToFile or SendToPrinter MISSING:\n");
}

void Ftr_Get_file_read_bb(std::FILE *fp)
{
    // The bounding-box decoders of the page commands, by first word.
    static const PassEntry kBoundingBoxPass[] = {
        {"DRAWCELL", Ftrdec_bb},
        {"PAGETEXT", Ftrdec_bb_tx},
        {"PAGEBOX", Ftrdec_bb_lin},
        {"PAGELINE", Ftrdec_bb_lin},
        {"PAGEARROW", Ftrdec_bb_lin},
    };
    ps_init_limit();
    if (!EPS || !CELLEXIST)
        return;
    for_each_command_line(fp, [](std::string &line, const std::string &word, size_t rest) {
        run_pass_table(kBoundingBoxPass, line, word, rest);
        return true;
    });
}

void Ftr_Get_file_read(std::FILE *fp)
{
    std::string line;
    int c;
    do {
        c = Ftr_get_line(fp, line);
        if (c == kLineTooLong) {
            std::printf("\nERROR: a command line is longer than %zu characters: the rest of the %s is not read\n",
                        kCommandLineMax, FROMNET ? "command block" : "command file");
            break;
        }
        Ftr_get_scan_line(line);
    } while (c != -1);
}

// ---------------------------------------------------------------------------
// Runners

void ask_for_clear()
{
    if (ASK_FOR_CLEAR) {
        Ftr_cleardata();
        ASK_FOR_CLEAR = 0;
    }
}

void init_flags_paper() { clear_run_flags(); }

bool Ftr_names_command_file(int argc, char **argv, int i)
{
    if (i < 1 || i >= argc || !argv[i] || argv[i][0] == '-' || argv[i][0] == '\0')
        return false;
    return !(i >= 2 && argv[i - 1] && takes_value(argv[i - 1]));
}

void Ftr_report_unopened_arguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (Ftr_names_command_file(argc, argv, i))
            Ard_check_named(argv[i]);
}

int Ftr_run_command_file(const char *path)
{
    File fp = Ard_open_named(path);
    if (!fp)
        return 0;
    if (const TextStart start = Ard_skip_byte_order_mark(fp.get()); start != TextStart::Text) {
        std::printf("%s\n", Ard_wide_text_refusal(path, start).c_str());
        std::fflush(stdout);
        return 1;
    }
    Ftr_cleardata();
    Ftr_xplotsets2();
    run_passes(fp.get());
    fp.reset();
    Ftr_drop_unsent_page();
    Ftr_clear_alias();
    return 1;
}

void Ftrace_NoDisplay(int argc, char **argv)
{
    // A name meant as a command file says why it cannot be run; any other
    // argument (an option, its value) runs only when it opens.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (Ftr_names_command_file(argc, argv, i) || opens_for_reading(argv[i])))
            Ftr_run_command_file(argv[i]);
    ADD_NEWPLOT = 0;
}

void Ftrace_NoDisplayFirst(int argc, char **argv)
{
    Ftrace_NoDisplay0();
    for (int i = 1; i < argc; ++i) {
        File fp = Ard_open_regular(argv[i]);
        // A file in UTF-16 or UTF-32 is refused when it is run.
        if (!fp || Ard_skip_byte_order_mark(fp.get()) != TextStart::Text)
            continue;
        Ftr_Get_file_read_first(fp.get());
    }
}

void Plot_TEST_FTRACEFIRST(int argc, char **argv)
{
    if (Ard_any_argument_opens(argc, argv))
        Ftrace_NoDisplayFirst(argc, argv);
}

void Plot_TEST_FTRACE(int argc, char **argv)
{
    select_window(0);
    if (!Ard_any_argument_opens(argc, argv))
        return;
    NODISPLAY = 1;
    Ftrace_NoDisplay(argc, argv);
    if (SENDTODISP)
        Ftrdec_display();
    if (SHOW == 0) {
        Ard_remove_tmp();
        Plot_exitquit();
    }
    NODISPLAY = 0;
}

void block_command_from_net(int window, const char *text)
{
    (void)window;  // already selected by the server
    FROMNET = 1;
    CLEARDATA = 0;
    Main_Logo.on = 0;
    g_block_start = text ? text : "";
    DATANET = g_block_start;
    // A block sent as UTF-16 or UTF-32 text ends at its first NUL: its
    // mark alone tells it (FF FE then a NUL: UTF-32).
    const unsigned char *b = reinterpret_cast<const unsigned char *>(g_block_start);
    const bool wide = (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF);
    if (wide) {
        const TextStart start = b[0] == 0xFF && b[2] == 0 ? TextStart::Utf32 : TextStart::Utf16;
        std::printf("%s\n", Ard_wide_text_refusal("the command block", start).c_str());
    } else {
        run_passes(nullptr);
    }
    Ftr_clear_alias();
    FROMNET = 0;
    DATANET = nullptr;
    g_block_start = nullptr;
    xplot_redrawindow(windownum);
    if (CLEARDATA) {
        Ftr_cleardata();
        Ftr_xplotsets2();
    }
}

void Ftrace_init_from_net()
{
    select_window(0);
    NODISPLAY = 1;
    Ftrace_NoDisplay0();
    Ftr_cleardata();
    Ftr_xplotsets2();
}

void Ftrace_init_from_net2()
{
    for (int w = 0; w <= 10; ++w) {
        select_window(w);
        NODISPLAY = 1;
        Ftrace_NoDisplay0();
        Ftr_cleardata();
        Ftr_xplotsets2();
    }
    select_window(0);
    init_flags_paper();
}
