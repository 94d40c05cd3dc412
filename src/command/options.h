// Option words and keyword flags of the command language.
//
// Decoders set the defaults they need in the two process-wide tables, let
// the scanners below fill them from the argument text of a line, and read
// the results back by name. Numeric options are "word=number" (optionally
// followed by "%", a fraction of the frame); keyword flags are bare words
// anywhere on the line or yes/no options.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One numeric option. The value persists from one command to the next
// until a decoder resets it or a scan finds the word again.
struct OptionWord {
    const char *name;  // the option word with its equals sign; null for the two spare rows
    float value;       // 0.0 at start
    int percent;       // 1 when written with "%": value is then the number / 100
};

// One keyword flag.
struct OptionFlag {
    const char *name;
    int value;
};

inline constexpr int kOptionWordCount = 78;  // named rows of WORDS
inline constexpr int kOptionFlagCount = 28;

extern OptionWord WORDS[80];
extern OptionFlag FLAGS[kOptionFlagCount];

// One word of a value-word table and its code.
struct StyleWord {
    const char *word;
    int code;
};

// The colour words (a keyword flag and a value word), null-terminated, in
// the order they are tested.
extern const StyleWord kColorWords[];

// Name of the raw data type last found by Ftr_file_type ("8BIT", "FLOAT",
// ...), 22 blanks when none.
extern char nametype[23];

void Set_Word(const char *name, double value);
void Set_Word2(const char *name);
void Unset_Word2(const char *name);
float Get_Word(const char *name);
int Get_Word2(const char *name);
void Set_Flag(const char *name, int value);
int Get_Flag(const char *name);

// ---- Checked numbers ----------------------------------------------------
//
// Every number of a command line (an option word's value or a positional
// number) becomes a setting through one of the two conversions below, in
// the decoder that takes it. A number that is not finite (beyond the float
// range like 1e400, or inf, nan) is refused: the conversion returns false
// and leaves *out alone, and the decoder refuses the line with its own
// message. A finite number is clamped to what the devices can draw:

// Sides of a plot window in pixels: beyond the largest screens, while the
// per-pixel tables of a window (a float pair for every 2 x 2 pixels) stay
// below 300 MB; X itself takes at most 32767.
inline constexpr int kMaxWindowSide = 8192;
// Line thickness and mark size of a curve, in device units of the screen
// (the PostScript device draws 4 units for each); far beyond any plot, and
// 4 x 12 x this stays well inside an int.
inline constexpr int kMaxStyleSize = 1000;
// Size factors of texts (1 is the normal size).
inline constexpr float kMaxSizeFactor = 100.0f;
// Lengths and positions on paper, in centimetres (10 m): micrometre and
// 1/1200-inch device coordinates of such a page stay inside an int.
inline constexpr float kMaxPaperCm = 1000.0f;
// Copies of a print.
inline constexpr int kMaxCopies = 999;

// The number truncated toward zero and clamped to lo..hi.
bool Ftr_checked_int(double v, int lo, int hi, int *out);
// The number clamped to lo..hi.
bool Ftr_checked_real(double v, double lo, double hi, float *out);

// Finds the numeric option word in the text (outside quotes, also inside a
// longer word) and reads the first number after it into WORDS (and *out
// when given). Returns 1 when the word was found with a number start after
// it, 0 otherwise.
int get_val(const char *text, const char *word, float *out = nullptr);

// 1 when the first character after the number's characters and blanks is
// "%"; text points at the number.
int Ftr_find_pourcent(const char *text);

// Scans every option word of the text into WORDS, applies the synonyms
// (MissingValue= -> UndefValue=, LineWidth= -> Thickness=) and runs
// Ftr_file_type. Returns 1 when at least one option word was found.
int Ftr_anallineoptions(const char *text);

// Resets the keyword flags and sets them from the bare keywords and yes/no
// options of the text (quoted and bracketed parts ignored).
void Ftr_file_type(const char *text);

// The first place at or after p where the n characters of `option` start
// (case ignored) outside a double-quoted span; nullptr when there is none or
// a quote is left open before one is found.
const char *Ftr_find_unquoted(const char *p, const char *option, std::size_t n);

// The word value of an option: from the first letter after the option word
// to the next blank. Returns 1 when found.
int get_str(const char *text, const char *option, std::string &word);

// Compares the text at *pos with the whole word, case ignored; on a match
// moves *pos past the word and returns 0, else returns non-zero.
int Ard_strncasecmp(const char **pos, const char *word);

// Finds the option word and the word after it: one beginning with NO sets
// the flag to 0, one beginning with YES sets it to 1; anything else leaves it.
void Ard_get_yesno(const char *text, const char *option, const char *flag);

// ---- Words a decoder reads ------------------------------------------------
//
// While a line's decoder runs (Ftr_run_command), the scanners note the
// words of the line that it reads: an option word it looks up by name
// (get_val, get_str, Ftr_string, Ftr_quoted_after, the label-list filter)
// or reads back after the blanket scan (Get_Word, Get_Word2), a bare word
// whose flag it reads back (Get_Flag after Ftr_file_type or a yes/no
// option), and the value words and word prefixes it tests (colour, line
// and mark words, overlay words). The runner warns of an option word of the
// line that no read matches; the tests read the record. Outside a run
// nothing is noted.
//
// The word noted when a decoder takes a quoted text by its place on the
// line (a title, a file name), whatever option word stands before it.
inline constexpr const char *kQuotedTextRead = "\"";

// Starts a fresh record.
void Ftr_reads_begin();
// Ends the record and returns the words noted, as written by the decoder
// (an option word with its "=", a keyword, a prefix), case as written.
std::vector<std::string> Ftr_reads_end();
// Notes that the decoder reads the word (no-op outside a record).
void Ftr_note_read(const char *word);
// Notes that the decoder ends early on its own failure (nothing to draw, a
// file it cannot read, a line it cannot use), having said why: the words
// it did not reach were not passed over, and the runner reports none of
// them as ignored. No-op outside a record.
void Ftr_command_failed();
// Prints a decoder's error line (printf-style, on standard output) and
// notes the failure (Ftr_command_failed).
void Ftr_command_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Whether the decoder of the record last ended noted a failure.
bool Ftr_reads_failed();
// 1 when the option word of a line (a name and "=", as "Width=") is matched
// by one of the words read: the read word lies inside it, case ignored, as
// the scanners find "min=" inside "xmin=".
bool Ftr_option_read(const std::string &option, const std::vector<std::string> &reads);
