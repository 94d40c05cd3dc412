// The command dispatcher: the table of command keywords and the main-pass
// handling of one logical line.
//
// Every command is one row of kCommands, in the order of comparison. A row
// matches a command word equal to its keyword (case ignored), or, for the
// rows marked `begins`, any word that begins with it; the first matching
// row runs. Later features add their rows to the table at their place.
#pragma once

#include <span>
#include <string>
#include <vector>

// A command decoder: receives the argument text of its line (the text from
// the blank that ends the command word), which it may change in place.
using CommandDecoder = void (*)(char *args);

// Which of the window's read-command texts (base/read_stack.h) a row's
// line goes to once it has run, so that a command file written from the
// window makes its data again.
enum class Recorded : unsigned char {
    No,
    Curves,     // a read, formula or fit that makes curves
    Surfaces,   // a surface read; a new set's line replaces the text
};

struct CommandEntry {
    const char *keyword;         // in capitals
    CommandDecoder decoder;
    bool clear = false;          // the pending-clear step runs first
    bool begins = false;         // matches any command word beginning with keyword
    bool whole_line = false;     // the decoder receives the whole line, command word included
    bool keep_aliases = false;   // aliases are never substituted: the text names
                                 // a command to run or a directory
    bool print_pass = false;     // the print pass reads the options; the main
                                 // pass leaves them, unreported
    Recorded recorded = Recorded::No;
};

// The table, in the order of comparison.
std::span<const CommandEntry> Ftr_command_table();

// The row that a command word runs, null when none.
const CommandEntry *Ftr_find_command(const char *word);

// Longest command word kept; a longer word is cut (it can then only match a
// `begins` row).
inline constexpr size_t kCommandWordMax = 511;

// Splits a main-pass line: 0 when it is not a command line; otherwise
// removes its bracketed text (in place) and gives the command word and the
// index where the argument text starts (the blank that ends the word).
int Ftr_scan_command(std::string &line, std::string &word, size_t *args);

// Runs one row for a line whose argument text starts at args: aliases are
// substituted in the argument text (when on, and unless the row keeps
// them), the pending-clear step runs when the row asks for it, then the
// decoder. An option word of the argument text (a name of letters and "="
// outside quotes) that the decoder read neither by its name nor by the
// word after it (options whose value is a keyword of the flag scan, as
// Color=Red), nor, for a quoted value, a quoted text by its place (as
// File="x" of the output commands), is reported on one line, "\n!! OPTION %s IGNORED BY %s\n",
// and the run goes on; rows whose options the print pass reads are not
// checked, nor the line of a decoder that ended early on its own failure
// (Ftr_command_failed).
void Ftr_run_command(const CommandEntry &row, std::string &line, size_t args);

// The option words of a text that the report above looks at: each word
// outside double quotes that starts with a letter, goes on with letters,
// "/" or "_" and ends at an "=", as written with its "=", and the word
// after it (up to the next blank or quote, blanks after the "=" skipped).
struct OptionWordUse {
    std::string option;
    std::string value;
    bool quoted = false;   // the value is a quoted text
};
std::vector<OptionWordUse> Ftr_option_words(const char *text);

// The words that the last decoder run by Ftr_run_command read (the record
// of command/options.h).
const std::vector<std::string> &Ftr_last_command_reads();

// Handles one logical line of the main pass: skips comments and blank
// lines, removes bracketed text, substitutes aliases (when on) in the
// argument text, and runs the row of the command word, or prints
// "\n!! UNKNOWN OPTION %s\n" (the word as Ard_visible shows it). The line
// is changed in place.
void Ftr_get_scan_line(std::string &line);
