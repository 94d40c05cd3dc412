// Texts of wide lines for the reader tests: every line of a text has
// exactly the length asked for, so the numbers fall across any position
// (2,000, 2,040, 4,096, ...), and the values each number must read as.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace reader_test {

// The number of row `row`, column `column`, in one of four forms by column
// (widths 9, 7, 8 and 7): a 7-digit fraction, a 7-digit integer, a
// negative decimal and an exponent form.
inline std::string wide_token(int row, int column)
{
    const unsigned v = (static_cast<unsigned>(row) * 7919u + static_cast<unsigned>(column) * 104729u + 12345u) %
                       10000000u;
    char b[32];
    switch (column % 4) {
    case 0: std::snprintf(b, sizeof b, "0.%07u", v); break;
    case 1: std::snprintf(b, sizeof b, "%07u", v); break;
    case 2: std::snprintf(b, sizeof b, "-%03u.%03u", v % 1000, v / 1000 % 1000); break;
    default: std::snprintf(b, sizeof b, "%04ue-3", v % 10000); break;
    }
    return b;
}

inline size_t wide_token_width(int column) { return column % 4 == 0 ? 9 : column % 4 == 2 ? 8 : 7; }

// The most columns a line of `length` characters holds with one blank
// between numbers.
inline int wide_columns_that_fit(size_t length)
{
    int columns = 0;
    size_t used = 0;
    for (;;) {
        const size_t next = used + (columns ? 1 : 0) + wide_token_width(columns);
        if (next > length) return columns;
        used = next;
        ++columns;
    }
}

struct WideText {
    std::string text;
    std::vector<std::vector<float>> values;   // [row][column]
};

// rows lines of `length` characters (line end not counted) holding
// `columns` numbers each (0: as many as fit): the blanks left over are
// spread evenly between the numbers, the remainder at the start of the line.
inline WideText wide_text(size_t length, int columns, int rows, const char *lineEnd = "\n")
{
    if (columns == 0) columns = wide_columns_that_fit(length);
    WideText w;
    size_t used = 0;
    for (int c = 0; c < columns; ++c) used += wide_token_width(c);
    const size_t gaps = static_cast<size_t>(columns - 1);
    const size_t blanks = length - used;
    const size_t gap = gaps ? blanks / gaps : 0;
    for (int r = 0; r < rows; ++r) {
        std::string line(blanks - gap * gaps, ' ');
        std::vector<float> row;
        for (int c = 0; c < columns; ++c) {
            if (c) line.append(gap, ' ');
            const std::string t = wide_token(r, c);
            line += t;
            row.push_back(static_cast<float>(std::strtod(t.c_str(), nullptr)));
        }
        w.text += line + lineEnd;
        w.values.push_back(row);
    }
    return w;
}

}  // namespace reader_test
