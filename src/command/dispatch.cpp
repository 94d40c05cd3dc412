// The command dispatcher: owns the keyword table kCommands and routes each
// main-pass line to its decoder.
#include "command/dispatch.h"

#include "command/alias.h"
#include "command/command.h"
#include "command/decoders.h"
#include "command/lexer.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

void annotation_window(char *) { xplot_init_empty_window_force(windownum); }

// Commands the print pass has already carried out.
void done_in_print_pass(char *) {}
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
void trace_setunit(char *)
{
    if (VERBOSE)
        std::printf("SetUnit\n");
}

// In the order of comparison.
constexpr CommandEntry kCommands[] = {
    {.keyword = "ANNOTATIONWINDOW", .decoder = annotation_window, .clear = true},
    {.keyword = "VERBOSE", .decoder = Ftrdec_verbose},
    {.keyword = "COLUMNFILTER", .decoder = Ftrdec_columnfilter, .clear = true},
    {.keyword = "READFILE", .decoder = Ftrdec_readfile, .clear = true},
    {.keyword = "READBINFILE", .decoder = Ftrdec_readbinfile, .clear = true},
    {.keyword = "READARROWS", .decoder = Ftrdec_readarrows, .clear = true},
    {.keyword = "SENDTODISPLAY", .decoder = done_in_print_pass},
    {.keyword = "SETPAPER", .decoder = done_in_print_pass},
    {.keyword = "PAPERSIZE", .decoder = done_in_print_pass},
    {.keyword = "SETALIAS", .decoder = trace_setalias},
    {.keyword = "INCH", .decoder = trace_inch},
    {.keyword = "SETUNIT", .decoder = trace_setunit},
};

bool matches(const CommandEntry &e, const char *word)
{
    if (e.begins)
        return strncasecmp(word, e.keyword, std::strlen(e.keyword)) == 0;
    return strcasecmp(word, e.keyword) == 0;
}

}  // namespace

std::span<const CommandEntry> Ftr_command_table() { return kCommands; }

const CommandEntry *Ftr_find_command(const char *word)
{
    for (const CommandEntry &e : kCommands)
        if (matches(e, word))
            return &e;
    return nullptr;
}

int Ftr_scan_command(std::string &line, std::string &word, size_t *args)
{
    int first = 0;
    if (!Ftr_is_command_line(line.c_str(), &first))
        return 0;
    Ftr_filter_line(line.data());
    line.resize(std::strlen(line.c_str()));

    // The word starts where the first non-blank character stood before the
    // brackets were removed.
    size_t start = std::min(static_cast<size_t>(first), line.size());
    size_t end = line.find(' ', start);
    if (end == std::string::npos)
        end = line.size();
    word = line.substr(start, std::min(end - start, kCommandWordMax));
    *args = end;
    return 1;
}

void Ftr_run_command(const CommandEntry &row, std::string &line, size_t args)
{
    args = std::min(args, line.size());
    if (ALIAS && !row.keep_aliases) {
        std::string text = line.substr(args);
        Ftr_alias_name(text);
        line.replace(args, std::string::npos, text);
    }
    if (row.clear)
        ask_for_clear();
    row.decoder(row.whole_line ? line.data() : line.data() + args);
}

void Ftr_get_scan_line(std::string &line)
{
    std::string word;
    size_t args = 0;
    if (!Ftr_scan_command(line, word, &args))
        return;
    if (const CommandEntry *row = Ftr_find_command(word.c_str()))
        Ftr_run_command(*row, line, args);
    else
        std::printf("\n!! UNKNOWN OPTION %s\n", word.c_str());
}
