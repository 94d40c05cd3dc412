// Contour level lists in text form (see level_lists.h). Owns StdGfx and
// NbContours.
#include "surface/level_lists.h"

#include "base/numscan.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "surface/contour_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Converts contour levels between editable text and stored values, and passes styles and labels on
// to curves. Reading splits the text at blanks, turns usable numbers into StdGfx entries and lets
// a bracket after a number override the set's default styles; NbContours counts the entries.
// Writing takes its levels from the set, not from StdGfx. Both directions share the keyword
// tables, where a word's index is its code, so reordering a table changes what stored codes mean.
ParsedLevel StdGfx[ARD_MAXLEVELS];
int NbContours = 0;

// The WAAAA entries hold places 13 to 15 so that White sits at 16. "****" ends the search, and the
// slots after it are null.
const char *const color_style[24] = {"Red",   "Blue",   "Magenta", "Black",     "Green", "Forest",
                                     "Sienna", "Yellow", "Coral",   "Violet",    "Plum",  "Cyan",
                                     "Turquoise", "WAAAA", "WAAAA", "WAAAA", "White", "****"};
const char *const line_style[16] = {"Solid", "NoLine", "MicroDash", "SmallDash", "Dash",
                                    "LongDash", "Dashdot", "LineDot", "****"};
const char *const mark_style[16] = {"NoMark", "BigDot",   "SmallDot",   "Cross",         "X",
                                    "Square", "Diamond",  "TriangleUp", "TriangleDown",  "Circle",
                                    "FSquare", "FDiamond", "FTriangleUp", "FTriangleDown", "FCircle", "****"};
const char *const do_label[2] = {"NoLabel", "Label"};

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Case-insensitive search of word in text[0..len).
long find_word(const char *text, size_t len, const char *word, size_t from)
{
    const size_t n = std::strlen(word);
    // The bound keeps the whole word inside len, so a match cannot run over the closing bracket
    // into the text behind it.
    for (size_t i = from; n <= len && i + n <= len; ++i)
        if (strncasecmp(text + i, word, n) == 0)
            return static_cast<long>(i);
    return -1;
}

// The code of the first keyword of the table (count entries) that occurs
// in the bracket text other than inside an occurrence of a longer keyword
// of the same table; -1 when none.
int match_table(const char *bracket, size_t len, const char *const *table, int count)
{
    for (int k = 0; k < count; ++k) {
        const char *word = table[k];
        if (!word || !*word || std::strcmp(word, "****") == 0)
            break;
        const size_t wl = std::strlen(word);
        // Every occurrence is tried, because the first may be part of a longer word while a later
        // one stands alone. In "Dashdot", "Dash" is found at 0 but is covered by the longer
        // keyword, so the search goes on to code 6.
        for (long p = find_word(bracket, len, word, 0); p >= 0;
             p = find_word(bracket, len, word, static_cast<size_t>(p) + 1)) {
            bool inside_longer = false;
            for (int j = 0; j < count && !inside_longer; ++j) {
                const char *other = table[j];
                if (!other || !*other || std::strcmp(other, "****") == 0)
                    break;
                const size_t ol = std::strlen(other);
                if (j == k || ol <= wl)
                    continue;
                // Occurrences of the longer keyword that cover p..p+wl.
                const size_t lo = static_cast<size_t>(p) + wl > ol ? static_cast<size_t>(p) + wl - ol : 0;
                // Only a start between lo and p can cover the short word. For "Square" at 1 in
                // "FSquare", lo is 0 and the longer word found there ends at 7, just where the
                // short one does.
                for (long q = find_word(bracket, len, other, lo); q >= 0 && q <= p;
                     q = find_word(bracket, len, other, static_cast<size_t>(q) + 1))
                    if (static_cast<size_t>(q) + ol >= static_cast<size_t>(p) + wl) {
                        inside_longer = true;
                        break;
                    }
            }
            if (!inside_longer)
                return k;
        }
    }
    return -1;
}

// Reduces a stored code into its table as the curve setters do.
int reduce_color(long long c) { return c == 16 ? 16 : static_cast<int>(std::llabs(c) % 16); }
int reduce_line(long long c) { return static_cast<int>(std::llabs(c) % 8); }
// Modulo 15 gives 0 to 14, so the end mark at index 15 is never written; -17 becomes 2, "Diamond"
// being out of reach of no code from 0 to 14.
int reduce_mark(long long c) { return static_cast<int>(std::llabs(c) % 15); }
int reduce_label(long long c) { return c != 0 ? 1 : 0; }

void put_g(std::string &out, double v)
{
    char buf[32];
    // Same digits as "%g" but independent of the locale, so the decimal point stays a point. Six
    // digits are kept: 1234567 is written as 1.23457e+06.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, r.ptr);
}

// Writes the closing bracket only; the caller has already written the opening one.
void put_keywords(std::string &out, const ContourLevel &l)
{
    out += color_style[reduce_color(l.color)];
    out += ' ';
    out += line_style[reduce_line(l.line)];
    out += ' ';
    out += mark_style[reduce_mark(l.mark)];
    out += ' ';
    out += do_label[reduce_label(l.label)];
    out += ']';
}

}  // namespace

void next_nonblk(const char *text, size_t *pos)
{
    while (text[*pos] && is_blank(text[*pos]))
        ++*pos;
}

void next_blk(const char *text, size_t *pos)
{
    while (text[*pos] && !is_blank(text[*pos]))
        ++*pos;
}

void get_color_markstyle(const char *text, int *color, int *mark, int *line, int *label, size_t *pos)
{
    const char *open = text + *pos;
    size_t len = 1;
    // Starts behind the opening bracket and stops at its end or the line's. For "[Red Dash]" len
    // becomes 9, the 8 characters between the brackets are searched, and the position moves on by
    // 10.
    while (open[len] && open[len] != ']' && open[len] != '\n')
        ++len;
    size_t search;
    if (open[len]) {
        search = len - 1;
        *pos += len + 1;
    } else {
        search = std::min<size_t>(len, 10) - 1;
    }
    const char *bracket = open + 1;
    int c = match_table(bracket, search, color_style, 24);
    int l = match_table(bracket, search, line_style, 16);
    int m = match_table(bracket, search, mark_style, 16);
    int b = match_table(bracket, search, do_label, 2);
    // A keyword that is absent leaves the caller's value alone, so a bracket may name just some of
    // the styles.
    if (c >= 0) *color = c;
    if (l >= 0) *line = l;
    if (m >= 0) *mark = m;
    if (b >= 0) *label = b;
}

int Ard_read_levels(const char *text, const ContourSet &set)
{
    // Text of one character or less returns before the count is reset, so the previous list stays
    // as it was.
    if (!text || std::strlen(text) <= 1)
        return 0;
    NbContours = 0;
    size_t pos = 0;
    while (text[pos]) {
        next_nonblk(text, &pos);
        if (!text[pos])
            break;
        // Serves as the mark for "no number": a token that scans to nothing keeps it and adds no
        // entry, and a level of exactly -8421 cannot be entered.
        double value = -8421;
        const size_t token = pos;
        size_t end = token;
        next_blk(text, &end);
        scan_number(text + token, text + end, value);
        // A default of 98 cycles through the 13 real colours by the number of entries so far: the
        // first level is Red, the second Blue, the fourteenth Red again. For line and mark 98
        // means code 0, as 99 does for the label.
        int color = set.def_color == 98 ? NbContours % 13 : set.def_color;
        int line = set.def_line == 98 ? 0 : set.def_line;
        int mark = set.def_mark == 98 ? 0 : set.def_mark;
        int label = set.def_label == 99 ? 0 : set.def_label;
        pos = end;
        next_nonblk(text, &pos);
        if (text[pos] == '[')
            get_color_markstyle(text, &color, &mark, &line, &label, &pos);
        // Tested after narrowing, since 1e39 is finite as a double but not as a float. Once the
        // table is full the rest is still scanned but not stored.
        if (NbContours >= ARD_MAXLEVELS || value == -8421 || !std::isfinite(static_cast<float>(value)))
            continue;
        ParsedLevel &e = StdGfx[NbContours++];
        e = {color, line, mark, label, static_cast<float>(value), static_cast<float>(value), 1.0f};
    }
    return 1;
}

std::string Ard_write_levels(const ContourSet &set)
{
    std::string out;
    const int n = std::clamp(set.nlevels, 0, ARD_MAXLEVELS);
    for (int i = 0; i < n; ++i) {
        const ContourLevel &l = set.levels[i];
        // Ranges are written in this pass and single levels in the next, so the order of the text
        // can differ from that of the set. Both passes use the same comparison, which puts a level
        // in exactly one of them.
        if (l.from == l.to)
            continue;
        out += "from ";
        put_g(out, l.from);
        out += " to ";
        put_g(out, l.to);
        out += " by ";
        put_g(out, l.step);
        out += "    [";
        put_keywords(out, l);
        out += '\n';
    }
    for (int i = 0; i < n; ++i) {
        const ContourLevel &l = set.levels[i];
        if (l.from != l.to)
            continue;
        out += "  ";
        put_g(out, l.from);
        out += "\t [";
        put_keywords(out, l);
        out += '\n';
    }
    if (out.size() > 1)
        out += '\n';
    return out;
}

int Update_Options()
{
    // Without a current set the negative setpointer itself is returned, so callers must not take a
    // nonzero result for success.
    if (setpointer < 0)
        return setpointer;
    if (setpointer >= ARD_MAXSETS)
        return 0;
    return Ard_read_levels(contour_panel.levels.c_str(), Gfx[setpointer]);
}

void Plot_loadtext()
{
    if (setpointer < 0 || setpointer >= ARD_MAXSETS)
        return;
    // Replaces the whole field, so edits not yet taken into the set are lost.
    contour_panel.levels = Ard_write_levels(Gfx[setpointer]);
}

void Update_curve_settings(int color, int line, int mark, int /*label*/, int curve)
{
    const int w = windownum;
    if (!Ard_valid_window(w) || !Ard_valid_slot(curve))
        return;
    xplot_color(w, curve, color);
    // Code 1 is NoLine and switches the line off; other codes keep the width the curve already
    // has.
    if (line == 1)
        xplot_line(w, curve, 0, 0, 0);
    else
        xplot_line(w, curve, 1, line, GRAPH[w].line_width[curve]);
    xplot_marker(w, curve, mark != 0, mark, 2);
}

void contour_load_labels(SurfaceData &surface, int curve, int label)
{
    for (int i = 0; i < surface.label_count && surface.spans; ++i) {
        const ContourLabelSpan &s = surface.spans[i];
        set_contourlabel(windownum, curve, s.first, s.last, s.text, label);
    }
    // The spans belong to the surface and are used up here. Clearing the pointer and the count
    // makes a second call do nothing and prevents a double free.
    std::free(surface.spans);
    surface.spans = nullptr;
    surface.label_count = 0;
}
