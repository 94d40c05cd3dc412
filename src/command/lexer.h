// Line reader and lexical filters of the command language.
//
// Characters of a command file or command block become logical lines here:
// continuation backslashes join physical lines, control characters become
// blanks, carriage returns before a newline vanish, and data blocks are
// skipped. The filters that every decoder relies on (bracket removal, quote
// removal for keyword scans, trimming) live here too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The character source of the text being run. While FROMNET is 1 the text
// is a command block in memory: DATANET is the read position in it, a zero
// byte is its end. Otherwise characters come from the file given to
// getnewchar.
extern int FROMNET;
extern const char *DATANET;

// Longest logical line of a command file or block, continuation lines
// joined, and longest line after alias substitution (characters). The
// reading of a file or block stops at a longer line (Ftr_get_line returns
// kLineTooLong); a line that aliases make longer is not run.
inline constexpr size_t kCommandLineMax = 65536;
inline constexpr int kLineTooLong = -2;

// Next character of the input, 0 to 255, or -1 at the end. At the end of a
// block DATANET stays on the terminating zero, so later reads give -1 again.
int getnewchar(std::FILE *fp);

// Reads the next logical line into line (replacing its content). With
// skip_blocks, a line that opens a data block ("DATABLOCK..." as its first
// word) is skipped together with everything up to the next ">>", and the
// reading goes on with the character after ">>". Returns the last character
// read: 10 after a newline, -1 when the input ended, kLineTooLong (line
// emptied) when the logical line grew past kCommandLineMax characters: the
// input is then not to be read further.
int Ftr_get_line(std::FILE *fp, std::string &line, int skip_blocks = 1);

// Appends one physical line to line, without its newline: control
// characters up to tab become blanks, and so does a final carriage return.
// Returns 10 after a newline, -1 when the input ended, kLineTooLong when
// line grew past kCommandLineMax characters first (line then holds one
// more; the rest of the physical line is still to be read).
int Ftr_get_physical_line(std::FILE *fp, std::string &line);

// The next blank-separated word of text from pos: false (word empty) when
// only blanks are left, else word holds it and pos is just past it. A null
// text has no words.
bool Ftr_next_word(const char *text, size_t &pos, std::string &word);

// 0 when the text is empty, begins with "#" or holds only blanks; otherwise
// 1, with *pos the index of the first non-blank character.
int Ftrno_blk(int *pos, const char *text);

// 1 when the text is a command line: it has a non-blank character and its
// first non-blank character is not "#"; *pos is then that character's index.
int Ftr_is_command_line(const char *text, int *pos);

// 1 when the text is a command line whose first word begins with DATABLOCK.
int Ftr_is_block_header(const char *text);

// Removes bracketed text ("[" up to "]", or to the end) outside double
// quotes, in place. Quoted text is copied unchanged.
void Ftr_filter_line(char *text);

// Copies src into dst without its bracketed text and without its quoted text
// (quotes included). dst must hold strlen(src) + 1 bytes.
void Ftr_filter_text(const char *src, char *dst);
std::string Ftr_filter_text(const char *src);

// Removes trailing blanks in place; the first character is never removed.
void check_right_space(char *text);

// Removes every blank and tab in place.
void Ftr_blk_name(char *text);
