// Token and value decoders shared by the command decoders (numbers are read
// with the scanner of base/numscan.h): colour, line-style and mark words, file names, quoted
// labels, word and text options, number and position lists, mode and print
// words, paper and unit words, and the viewer command.
//
// All of them work on the argument text of one command line and change
// nothing but their outputs, except where an entry says it sets keyword
// flags or globals.
#pragma once

#include "command/options.h"

#include <cstddef>
#include <string>

// Null-terminated tables of value words (StyleWord, with kColorWords in
// command/options.h), in the order they are tested.
extern const StyleWord kLineWords[];
extern const StyleWord kMarkWords[];

// Viewer command of the PostScript output ("gs " by default) and whether it
// runs in the background.
extern char GHOSTVIEW[64];
extern int GHOSTBACK;

// Value words (whole word, case ignored): the code, -1 when the word is not
// one of the table. The code is also stored in *code when given.
int Ftrdec_colorstyle(const char *word, int *code = nullptr);
int Ftrdec_linestyle(const char *word, int *code = nullptr);
int Ftrdec_symbstyle(const char *word, int *code = nullptr);

// SetUnit: a first word CM sets centimetres, INCH inches; others change nothing.
int Ftrdec_unit(char *text);
// SetPaper / PaperSize: paper type and size from the first word and the
// width= and height= options. Returns 0.
int Ftrdec_paper(char *text);
// SendToDisplay (print pass): viewer command and background switch; sets SENDTODISP.
int Ftrdec_std(char *text);

// Style words of a positional line: colour, line style, mark, bold into the
// flags COLOR, LINE, SYMB, BOLD; *number is the last word as an integer (-1
// when it is not one); *rest the index past the last recognised word.
void Ftr_analoptions(const char *text, int *number, size_t *rest);
// The first colour word of the text and the integer word after it.
void Ftr_anal_col(const char *text, int *colour, int *number, size_t *rest);
// Flags BACK and FORE from the words after BACKGROUND and FOREGROUND (-1 when absent).
void Ftr_anal_label_col(const char *text);
// Fit method (flag FUNC) and FIT_RESULT_AS_ANNOTATION of a Fit line.
void Ftr_str_function(const char *text);
// Read and fit modes: sets only the outputs that its words name.
void Ftr_decod_mode(const char *text, int *merge, int *replace, int *exchange);
// Print options: landscape and colour mode (0 black and white, 1 grey, 2 colour).
void Ftrfind_opt_prt(const char *text, int *landscape, int *colour);
void Ftrfind_opt_cell(const char *text, int *landscape, int *fit, int *colour);
void Ftrfind_opt_3d(const char *text, int *top, int *bottom, int *grid, int *surface,
                    int *topcurve, int *bottomcurve);
void Ftrfind_opt_surf(const char *text, int *region, int *surface, int *dots, int *triangles);

// The file name of a reading command: a quoted name, a file= option or the
// first word (which needs a blank after it), whichever the rules find
// first. Data-block names are replaced by the block's file. *rest receives
// the index where the rest of the line starts. Returns 1 when a name was found.
int Ftrfind_filename(const char *text, std::string &name, size_t *rest);
// The value of a file= option only. Returns 1 when found.
int Ftrfind_file(const char *text, std::string &name);
// The text between the first double quote and the next, with the escapes
// backslash-quote (kept as both characters) and backslash-n (a newline).
// Returns 0 only for an empty text.
int Ftrfind_label(const char *text, std::string &label);
// As Ftrfind_label, but the first double or single quote opens the label.
int Ftrfind_label_bis(const char *text, std::string &label);
// The text between the first double quote and the next, without escapes;
// *index is past the closing quote. Returns 0 only for an empty text.
int Ftrfind_str(const char *text, std::string &out, size_t *index);
// From the first non-blank character up to the first digit or "." outside
// quotes; *index is that of the last character copied (the index before
// the first non-blank character when nothing was copied).
void Ftrfind_letters(const char *text, std::string &out, int *index);
// The title and height of a title line (Height= preset to 1 here): with
// a Height= option, the first text between quotes (double or single) and
// that option's value; otherwise the first double-quoted text before the
// first digit or point outside quotes and the number after it (-1 when
// there is none).
void Ftr_title_height(const char *text, std::string &title, float *height);
// The quoted value of a text option. Returns 1 when a complete quoted value was found.
int Ftr_string(const char *text, const char *option, std::string &value);
// The formula of a formula scale: the quoted text after the first
// occurrence of the word "formula" (case ignored, outside quotes) that a
// double quote follows once blanks and equals signs are skipped; empty
// when there is none. Returns 1 when found.
int Ftr_formula_text(const char *text, std::string &formula);
// The same for any word (case ignored): the double-quoted text after its
// first occurrence outside quotes that a double quote follows once blanks
// and equals signs are skipped.
int Ftr_quoted_after(const char *text, const char *word, std::string &value);
// Removes every double-quote character in place.
void Ftr_flitG(char *text);
// Prints the text between double quotes, each newline as backslash-n.
void printf_text_filtr(const char *text);

// Reads at most n blank-separated numbers; a word that is not a number gives
// -8421.0. Returns the count of values stored.
int Ftr_decode_text(const char *text, int n, float *values);
// Positions of a positional annotation command: n values, the first four
// into a, b, c, d; a value followed directly by "%" is a fraction.
// Returns the percentage flag of the last value read.
int Ftr_find_pos(const char *text, int n, float *a, float *b, float *c, float *d);
// The text without its non-list options: what remains is a label list.
std::string Ftrfind_digit_collab(const char *text);
// One step of Ftrfind_digit_collab: skips the option at *pos with its value
// (by the rule of kind 0 quoted, 1 numeric, 2 word), writes one blank.
int FTrFiltre_option(const char **pos, std::string &out, const char *end, int kind,
                     const char *option);
