// Text markup shared by the screen and the PostScript device.
//
// A text on a plot may carry a small markup: "$" switches to the symbol
// font, "^" raises, "_" lowers (one character, or a group in braces), a
// backslash and the letter n break the line, a doubled marker stands for
// itself, and backslash accent sequences name Latin-1 letters. Every
// drawing step converts its texts with `filtlen` into one-byte control
// codes before handing them to a device's text operation; this module owns
// that conversion, the accent table `ACC`, the small blank and dollar
// helpers and the PostScript size estimate of a marked-up text.
#pragma once

#include <cstddef>

// Control codes written by `filtlen` into a converted text.
inline constexpr char kMarkSymbol = 1;  // symbol font until the end of the group
inline constexpr char kMarkRaise = 2;   // superscript until the end of the group
inline constexpr char kMarkLower = 3;   // subscript until the end of the group
inline constexpr char kMarkEnd = 6;     // end of the innermost group
inline constexpr char kMarkBreak = '\n';

// Deepest group nesting the text writers and measurers keep track of; a
// deeper opening is reported as "Too much braces" and not recorded.
inline constexpr int kMaxGroups = 50;

// One row of the accent table. Rows 0..12 are the accent glyphs (grave …
// caron, PostScript codes 128..140), row 13 the dotless i (code 144), rows
// 14..109 the Latin-1 characters 160..255 in code order. `seq` is the
// markup sequence (null when the row has none and never matches),
// `screen` what the screen shows in its place, `glyph` the PostScript
// glyph name and `code` the character code in the re-encoded "-iso" fonts.
struct AccentEntry {
    const char *seq;
    const char *screen;
    const char *glyph;
    unsigned char code;
};
inline constexpr int kAccentCount = 110;
extern const AccentEntry ACC[kAccentCount];

// The first row whose sequence starts `text`, or null.
const AccentEntry *accent_match(const char *text);

// Converts markup into control codes in `out` and returns the estimated
// width in characters of the widest line (characters inside raised or
// lowered groups weigh 0.7), or -1 when no code 1, 2 or 3 was written;
// 0 for a null or empty text. `out` holds filtlen_out_size(strlen(text)).
int filtlen(const char *text, char *out);
inline constexpr std::size_t filtlen_out_size(std::size_t len) { return len * 3 / 2 + 4; }

// Replaces accent sequences by their screen replacements; `out` is never
// longer than the text (it needs strlen(text) + 1 bytes).
void filt_acc(const char *text, char *out);

// Length of the text; 0 when it is null, empty or made only of spaces.
int blk_chain(const char *text);
// Removes every space character in place; returns the new length (0 for null).
int blk_name(char *text);
// Copies the text without its "$" characters.
void my_strcpy(char *out, const char *text);
// Counts the characters "A" to "Z" and all others among `length` characters.
void width_count(const char *piece, int length, int *capitals, int *others);

// 1-based position of the lowest non-null pointer among n (the earlier on
// a tie), 0 when all are null.
int plus_petit(int n, const char *const *pointers);

// Size estimate of a marked-up text in PostScript, in the unit of `size`
// (the height of one line): widest line and total height. 0 x 0 for a
// null or empty text.
void my_PSTextExtents(double size, const char *text, float *width, float *height);

// Size in pixels of a marked-up text on the screen; kind 1 measures in the
// title fonts, any other kind in the axis fonts. The X screen device
// measures it (screen_text_extents of the hook record); 0 x 0 without it.
void my_XTextExtents(int kind, const char *text, int *width, int *height, double size);
