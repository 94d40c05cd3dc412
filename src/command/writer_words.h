// Words and quoted texts of the command-file writer: the tables that turn a
// stored code into a word of the command language, and the two ways a text
// is put between quotes.
//
// Every table is read through writer_word, which answers kNoWord for a code
// outside the table or an empty entry: a word that no decoder recognises, so
// the option it stands in keeps its default when the file is run.
#pragma once

#include "surface/level_lists.h"   // color_style, line_style, mark_style

#include <cstddef>
#include <string>

// A word that no value decoder of the language recognises.
inline constexpr const char *kNoWord = "Default";

extern const char *const PRINT_TYPE[3];
extern const char *const COLOR_TYPE[18];
extern const char *const LINE_TYPE[8];
extern const char *const SYMB_TYPE[16];
extern const char *const CARA_TYPE[2];
// The label flag of a contour level as an option (the level lists of the
// contour dialog have their own do_label words).
extern const char *const do_label_option[2];
extern const char *const do_adding[5];
extern const char *const do_adding_3D[6];
extern const char *const label_style[3];
extern const char *const inter_style[2];

// The word of `code` in a table of n entries; kNoWord when the code is
// outside it or its entry is empty.
const char *writer_word(const char *const *table, std::size_t n, int code);
template <std::size_t N>
const char *writer_word(const char *const (&table)[N], int code)
{
    return writer_word(table, N, code);
}

// Appends the text between double quotes: each new-line as backslash and
// "n", each double quote not already after a backslash preceded by one. A
// null text gives two double quotes.
void print_text_filtr(std::string &out, const char *text);

// Appends the text between single quotes when it holds a double quote that
// no backslash escapes, else between double quotes; new-lines become
// backslash and "n", nothing else changes. A null text gives two double
// quotes.
void print_text_filtr_bis(std::string &out, const char *text);

// Whether the label readers of the language give back `text` (null: the
// empty text) from what print_text_filtr_bis writes, once the line reader
// has filtered the line.
bool quoted_label_reads_back(const char *text);

// Whether a text written as "\"%s\"" comes back whole from a decoder that
// reads up to the next double quote (file names, formulas, label formats,
// the signature): no double quote and no line end in it.
bool plain_quote_reads_back(const char *text);

// Appends printf-style text (numbers in the "C" form the program writes).
void writer_printf(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
