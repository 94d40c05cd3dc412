// PostScript text with markup: the text operation of the PostScript device
// and the centimetre-based text writer of page annotations and the
// signature, with the translation of a text into a PostScript string body.
//
// Both writers take texts in the control codes of draw/markup.h (Draw_text
// converts its raw markup itself) and turn them into font changes and
// relative moves; accent sequences become the Latin-1 characters of the
// re-encoded "-iso" fonts of the prolog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes one text at device position x, Y (Y already flipped) with the
// given font and font matrix [xscale 0 0 yscale 0 0]; the device's text
// operation psText calls it.
void psText_all(int x, int Y, const char *text, int yscale, int xscale, int just, int style, double angle,
                const char *font);

// Writes a text of raw markup at (x, y) cm of the page, after
// " initgraphics": style 0 roman, 1 bold, 2 the signature font; size in
// cm (0 or less: 0.1); alignment 0 left, 1 centre, 2 right. The writer
// remembers its font, size and style within a document.
void Draw_text(double x, double y, int style, double size, const char *text, double angle, int align);
// Forgets the writer's style, so that its next text writes its font line.
void Draw_text_reset_style();

// Size of the string body buffer chaine_PS needs for a text of len bytes.
inline constexpr std::size_t chaine_PS_size(std::size_t len) { return 4 * len + 512; }
// Copies a text in control codes into a PostScript string body; every text
// that reaches a PostScript string goes through it. Accent sequences become
// octal escapes ("\351"); each "%", "(", ")" and "\" is escaped wherever it
// stands, so the body always ends where the text ends; control characters
// other than the codes become octal escapes. Returns 1 when the text holds
// a code 1, 2, 3, 6 or 10, else 0.
int chaine_PS(const char *text, char *out);
// A text for a comment line of the document ("%%For: ..."): control
// characters become blanks, so that a line end in a name cannot start a
// line of code.
std::string ps_comment_text(std::string_view text);
// Copies the first `length` characters without the codes 1, 2, 3 and 6.
void filt_cs(const char *text, int length, char *out);
// Counts the line-break characters of a text.
void nb_lin(const char *text, int *count);
