// Line reader and lexical filters of the command language: turns the bytes
// of a command file or block into logical lines and owns the character
// source (FROMNET, DATANET).
#include "command/lexer.h"

#include <cstring>
#include <strings.h>

// Reads command text one character at a time from a memory block or a stdio file, and builds
// physical lines, then logical lines, on top of that single read call. The read position in a
// block is process-wide, so it moves on across calls and one block can be read at a time; FROMNET
// and DATANET have to be set before the first read. The filters work apart from the source, on
// zero-terminated text, and their result is never longer than their input.
int FROMNET = 0;
const char *DATANET = nullptr;

int getnewchar(std::FILE *fp)
{
    if (FROMNET) {
        if (!DATANET || *DATANET == '\0')
            return -1;
        // The cast keeps a byte of 0xFF at 255; as a signed char it would be taken for the -1 of
        // the end.
        return static_cast<unsigned char>(*DATANET++);
    }
    if (!fp)
        return -1;
    int c = getc_unlocked(fp);
    return c == EOF ? -1 : c;
}

int Ftr_get_physical_line(std::FILE *fp, std::string &line)
{
    const size_t start = line.size();
    int c;
    for (;;) {
        c = getnewchar(fp);
        if (c == -1 || c == '\n')
            break;
        line.push_back(c <= 9 ? ' ' : static_cast<char>(c));
        // A byte-order mark at the start of the line (files joined with
        // cat bring one each) is no part of it, nor are several.
        if (c == 0xBF && line.size() == start + 3 && line.compare(start, 3, "\xEF\xBB\xBF") == 0)
            line.resize(start);
        if (line.size() > kCommandLineMax)
            return kLineTooLong;
    }
    // The size test keeps back() off an empty string or an earlier joined piece. Leaving a blank
    // in place of the return lets Ftr_get_line still see a backslash written before it.
    if (line.size() > start && line.back() == '\r')
        line.back() = ' ';
    return c;
}

bool Ftr_next_word(const char *text, size_t &pos, std::string &word)
{
    word.clear();
    if (!text)
        return false;
    while (text[pos] == ' ')
        ++pos;
    if (!text[pos])
        return false;
    const size_t begin = pos;
    while (text[pos] && text[pos] != ' ')
        ++pos;
    word.assign(text + begin, pos - begin);
    return true;
}

namespace {

// Discards characters up to and including the next ">>"; false when the
// input ends first.
bool skip_to_block_end(std::FILE *fp)
{
    int prev = 0;
    for (;;) {
        int c = getnewchar(fp);
        if (c == -1)
            return false;
        if (c == '>' && prev == '>')
            return true;
        prev = c;
    }
}

}  // namespace

int Ftr_get_line(std::FILE *fp, std::string &line, int skip_blocks)
{
    line.clear();
    for (;;) {
        int c;
        for (;;) {
            size_t start = line.size();
            c = Ftr_get_physical_line(fp, line);
            if (c == kLineTooLong) {
                line.clear();
                return c;
            }
            // A backslash as the last non-blank character of this physical
            // line joins the next one at its place.
            size_t end = line.size();
            // Blanks after the backslash are dropped with it, and the stop at start keeps a blank
            // piece from looking into an earlier one. "A \" followed by "B" gives "A B".
            while (end > start && line[end - 1] == ' ')
                --end;
            if (end > start && line[end - 1] == '\\') {
                line.resize(end - 1);
                if (c == -1)
                    break;
                continue;
            }
            break;
        }
        if (skip_blocks && Ftr_is_block_header(line.c_str())) {
            if (c == -1 || !skip_to_block_end(fp))
                return -1;
            // What follows ">>" on its line becomes the next logical line, an empty one when
            // nothing follows.
            line.clear();
            continue;
        }
        return c;
    }
}

int Ftrno_blk(int *pos, const char *text)
{
    // Only a "#" in the first column is refused here; after blanks the result is still 1, and
    // Ftr_is_command_line rejects it. On 0, *pos is left unchanged.
    if (!text || text[0] == '\0' || text[0] == '#')
        return 0;
    int i = 0;
    while (text[i] == ' ')
        ++i;
    if (text[i] == '\0')
        return 0;
    if (pos)
        *pos = i;
    return 1;
}

int Ftr_is_command_line(const char *text, int *pos)
{
    int p = 0;
    if (!Ftrno_blk(&p, text) || text[p] == '#')
        return 0;
    if (pos)
        *pos = p;
    return 1;
}

int Ftr_is_block_header(const char *text)
{
    int p = 0;
    return Ftr_is_command_line(text, &p) && strncasecmp(text + p, "DATABLOCK", 9) == 0;
}

void Ftr_filter_line(char *text)
{
    if (!text)
        return;
    char *out = text;
    const char *in = text;
    while (*in) {
        // No branch writes more than it reads, so out never passes in and the text can be edited
        // in place: A [x]B "[y]" becomes A B "[y]".
        if (*in == '"') {
            *out++ = *in++;
            while (*in && *in != '"')
                *out++ = *in++;
            if (*in)
                *out++ = *in++;
        } else if (*in == '[') {
            while (*in && *in != ']')
                ++in;
            if (*in)
                ++in;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

void Ftr_filter_text(const char *src, char *dst)
{
    if (!src) {
        *dst = '\0';
        return;
    }
    const char *in = src;
    char *out = dst;
    while (*in) {
        char close = 0;
        if (*in == '"')
            close = '"';
        else if (*in == '[')
            close = ']';
        if (close) {
            ++in;
            while (*in && *in != close)
                ++in;
            if (*in)
                ++in;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

std::string Ftr_filter_text(const char *src)
{
    // The string's own terminator supplies the extra byte that the filter needs, even for an empty
    // or null source.
    std::string out(src ? std::strlen(src) : 0, '\0');
    Ftr_filter_text(src, out.data());
    out.resize(std::strlen(out.c_str()));
    return out;
}

void check_right_space(char *text)
{
    if (!text || !*text)
        return;
    size_t n = std::strlen(text);
    // Stopping at 1 leaves a single blank of an all-blank text.
    while (n > 1 && text[n - 1] == ' ')
        --n;
    text[n] = '\0';
}

void Ftr_blk_name(char *text)
{
    if (!text)
        return;
    char *out = text;
    for (const char *in = text; *in; ++in)
        if (*in != ' ' && *in != '\t')
            *out++ = *in;
    *out = '\0';
}
