// Name tables and text quoting of the command-file writer.
#include "command/writer_words.h"

#include "command/lexer.h"
#include "command/tokens.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Turns stored codes into words of the command language and puts texts between quotes, appending
// to a string the caller owns. A code is the index into its table, so moving an entry changes the
// word written for it. Of the two read-back tests, one runs the real line filter and label reader
// over a sample line, the other looks for the characters that would cut a plain quoted text short.
const char *const PRINT_TYPE[3] = {"Black&White", "GrayScale", "Color"};

// Sienna, Yellow and Coral stand at 6 to 8 and again at 13 to 15, so these words do not tell which
// code was stored.
const char *const COLOR_TYPE[18] = {
    "Red",    "Blue",   "Magenta", "Black",  "Green", "Forest", "Sienna", "Yellow", "Coral",
    "Violet", "Plum",   "Cyan",    "Turquoise", "Sienna", "Yellow", "Coral", "White", "Transp",
};

const char *const LINE_TYPE[8] = {"Solid", "NoLine",   "MicroDash", "SmallDash",
                                  "Dash",  "LongDash", "DashDot",   "LineDot"};

// The last entry is empty, so code 15 passes the range test of writer_word and still gives
// kNoWord.
const char *const SYMB_TYPE[16] = {
    "NoMark", "BigDot",  "SmallDot", "Cross",  "X",       "Square",      "Diamond",       "TriangleUp",
    "TriangleDown", "Circle", "Fsquare", "Fdiamond", "FtriangleUp", "FtriangleDown", "Fcircle", "",
};

const char *const CARA_TYPE[2] = {"Plain", "Bold"};
const char *const do_label_option[2] = {"Label=No", "Label=Yes"};
// Entry 0 is a blank, not an empty string, so writer_word returns it as it stands.
const char *const do_adding[5] = {" ", "Region", "Surface", "Dots", "Triangles"};
const char *const do_adding_3D[6] = {"Top", "Bottom", "Grid", "Surface", "TopCurve", "BottomCurve"};
const char *const label_style[3] = {"Undef", "White", "Black"};
const char *const inter_style[2] = {"NearestPixelInterpolation=No", "NearestPixelInterpolation=Yes"};

const char *writer_word(const char *const *table, std::size_t n, int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= n || !table[code] || !table[code][0])
        return kNoWord;
    return table[code];
}

void print_text_filtr(std::string &out, const char *text)
{
    out += '"';
    if (text) {
        char prev = 0;
        for (const char *p = text; *p; prev = *p++) {
            if (*p == '\n') {
                out += "\\n";
            } else {
                // The test looks at the source character just before: a"b gains a backslash, a\"b
                // stays as it is.
                if (*p == '"' && prev != '\\')
                    out += '\\';
                out += *p;
            }
        }
    }
    out += '"';
}

namespace {

// The delimiter print_text_filtr_bis puts around the text.
char bis_delimiter(const char *text)
{
    for (const char *p = text; *p; ++p) {
        if (*p == '\\') {
            // A text ending in a backslash stops here; without the break the loop's own step would
            // go past the terminator.
            if (!*++p)
                break;
        } else if (*p == '"') {
            return '\'';
        }
    }
    return '"';
}

}  // namespace

void print_text_filtr_bis(std::string &out, const char *text)
{
    if (!text) {
        out += "\"\"";
        return;
    }
    char delim = bis_delimiter(text);
    out += delim;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            out += "\\n";
        else
            out += *p;
    }
    out += delim;
}

bool quoted_label_reads_back(const char *text)
{
    // The literal as a field between other options, through the same
    // filter and reader as a command line.
    std::string line = " Title=";
    print_text_filtr_bis(line, text);
    line += " Height=1.00";
    Ftr_filter_line(line.data());
    // The filter works in place on the buffer, so the length is taken again from the terminator.
    line.resize(std::strlen(line.c_str()));
    std::string back;
    Ftrfind_label_bis(line.c_str(), back);
    return back == (text ? text : "");
}

bool plain_quote_reads_back(const char *text)
{
    return !text || (!std::strchr(text, '"') && !std::strchr(text, '\n'));
}

void writer_printf(std::string &out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    char small[512];
    va_list again;
    // The first formatting pass uses up args, so the second pass for long texts needs its own
    // copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // 511 characters still fit, 512 do not, because the terminator takes a byte.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
    } else if (n > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
}
