// Token and value decoders of the command language: value words, text extractors, number and position lists, mode and print words,
// and the viewer command of SendToDisplay. Owns GHOSTVIEW and GHOSTBACK.
#include "command/tokens.h"

#include "base/message.h"
#include "base/numscan.h"
#include "command/alias.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <utility>

// The null word ends the scan in table_code, so it must stay last. Words are compared whole there,
// so DASH does not match DASHDOT and the order is free.
const StyleWord kLineWords[] = {
    {"SOLID", 0}, {"NOLINE", 1},  {"MICRODASH", 2}, {"SMALLDASH", 3}, {"DASH", 4},
    {"LONGDASH", 5}, {"DASHDOT", 6}, {"LINEDOT", 7}, {nullptr, -1},
};

// The single letter X is a mark word too: standing alone in a style text it selects mark 4.
const StyleWord kMarkWords[] = {
    {"NOMARK", 0},       {"BIGDOT", 1},       {"SMALLDOT", 2},     {"CROSS", 3},
    {"X", 4},            {"SQUARE", 5},       {"DIAMOND", 6},      {"TRIANGLEUP", 7},
    {"TRIANGLEDOWN", 8}, {"CIRCLE", 9},       {"FSQUARE", 10},     {"FDIAMOND", 11},
    {"FTRIANGLEUP", 12}, {"FTRIANGLEDOWN", 13}, {"FCIRCLE", 14},   {nullptr, -1},
};

// Holds 63 characters and the terminator; Ftrdec_std checks the length before it copies.
char GHOSTVIEW[64] = "gs ";
int GHOSTBACK = 0;

// ---------------------------------------------------------------------------
// Value words

namespace {

// The first entry that equals the whole word wins and is reported to Ftr_note_read in the table's
// spelling. A null or unknown word gives -1, and *code is overwritten with that -1 too.
int table_code(const StyleWord *table, const char *word, int *code)
{
    int c = -1;
    if (word)
        for (const StyleWord *w = table; w->word; ++w)
            if (strcasecmp(w->word, word) == 0) {
                c = w->code;
                Ftr_note_read(w->word);
                break;
            }
    if (code)
        *code = c;
    return c;
}

// Whether the text at p begins with word, case ignored.
bool begins_with(const char *p, const char *word)
{
    // Compares only the length of word, so POLY also accepts POLYNOMIAL. A shorter text at p
    // differs at its terminator, and the comparison stops there.
    return strncasecmp(p, word, std::strlen(word)) == 0;
}

}  // namespace

int Ftrdec_colorstyle(const char *word, int *code) { return table_code(kColorWords, word, code); }
int Ftrdec_linestyle(const char *word, int *code) { return table_code(kLineWords, word, code); }
int Ftrdec_symbstyle(const char *word, int *code) { return table_code(kMarkWords, word, code); }

// Changes text in place. The switch to display comes before the null test, so a null text still
// sets SENDTODISP, clears GHOSTBACK and leaves GHOSTVIEW as it was.
int Ftrdec_std(char *text)
{
    SENDTODISP = 1;
    GHOSTBACK = 0;
    if (!text)
        return 0;
    // The first ampersand asks for background running. It is blanked before the command is read so
    // that it cannot become part of the word: "gv&" yields the command "gv" with GHOSTBACK 1.
    if (char *amp = std::strchr(text, '&')) {
        *amp = ' ';
        GHOSTBACK = 1;
    }
    std::string word;
    // A COMMAND option takes precedence; without one the first word of the text is the command.
    if (!get_str(text, "COMMAND", word)) {
        size_t pos = 0;
        Ftr_next_word(text, pos, word);
    }
    // The strict comparison leaves room for the terminator that size() + 1 copies. A word of 64
    // characters or more is reported, and an empty one ignored; both keep the previous command.
    if (!word.empty() && word.size() < sizeof GHOSTVIEW) {
        std::memcpy(GHOSTVIEW, word.c_str(), word.size() + 1);
    } else if (!word.empty()) {
        std::printf("SendToDisplay: command too long: %s\n", Ard_visible(word).c_str());
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Style, mode and print words

void Ftr_analoptions(const char *text, int *number, size_t *rest)
{
    // -1 means that no word of the kind was seen yet; it lets the first colour, line and mark word
    // win, while for BOLD against STAND or PLAIN the last one counts.
    int colour = -1, line = -1, mark = -1, bold = 0;
    size_t r = 0, pos = 0;
    std::string s, last;
    while (Ftr_next_word(text, pos, s)) {
        last = s;
        int c;
        bool known = false;
        if (Ftrdec_colorstyle(s.c_str(), &c) >= 0) {
            if (colour < 0)
                colour = c;
            known = true;
        } else if (Ftrdec_linestyle(s.c_str(), &c) >= 0) {
            if (line < 0)
                line = c;
            known = true;
        } else if (Ftrdec_symbstyle(s.c_str(), &c) >= 0) {
            if (mark < 0)
                mark = c;
            known = true;
        } else if (strcasecmp(s.c_str(), "BOLD") == 0) {
            Ftr_note_read("BOLD");
            bold = 1;
            known = true;
        } else if (strcasecmp(s.c_str(), "STAND") == 0 || strcasecmp(s.c_str(), "PLAIN") == 0) {
            bold = 0;
            known = true;
        }
        // Unknown words do not move the rest index, but a later known word moves it past them.
        if (known)
            r = pos;
    }
    int n = -1;
    // Only the last word is tried as the number, even if it was a style word. A failed scan sets n
    // back to -1, whatever the scanner left in it.
    if (!last.empty() && !scan_number(last.c_str(), n).found())
        n = -1;
    if (number)
        *number = n;
    if (rest)
        *rest = r;
    Set_Flag("COLOR", colour < 0 ? 0 : colour);
    Set_Flag("LINE", line < 0 ? 0 : line);
    Set_Flag("SYMB", mark < 0 ? 1 : mark);
    Set_Flag("BOLD", bold);
}

void Ftr_anal_col(const char *text, int *colour, int *number, size_t *rest)
{
    int c = -1, n = -1;
    // Without a colour word the rest index stays at the end of the text.
    size_t pos = 0, r = text ? std::strlen(text) : 0;
    std::string w;
    bool found = false;
    while (Ftr_next_word(text, pos, w)) {
        if (Ftrdec_colorstyle(w.c_str(), &c) >= 0) {
            found = true;
            break;
        }
    }
    if (found) {
        // The word after the colour is consumed even when it is not a number; *number is then -1
        // and the rest starts beyond that word.
        if (Ftr_next_word(text, pos, w)) {
            if (!scan_number(w.c_str(), n).found())
                n = -1;
        }
        while (text[pos] == ' ')
            ++pos;
        r = pos;
    } else {
        c = -1;
        // The search above has used up pos, so the scan starts again from the beginning: without a
        // colour, the first word may still be the number.
        size_t p0 = 0;
        if (Ftr_next_word(text, p0, w) && !scan_number(w.c_str(), n).found())
            n = -1;
    }
    if (colour)
        *colour = c;
    if (number)
        *number = n;
    if (rest)
        *rest = r;
}

void Ftr_anal_label_col(const char *text)
{
    // Both flags are reset first so that an earlier line leaves no trace. An unknown colour word
    // also stores -1, so callers cannot tell it from an absent option.
    Set_Flag("BACK", -1);
    Set_Flag("FORE", -1);
    std::string w;
    if (get_str(text, "BACKGROUND", w))
        Set_Flag("BACK", Ftrdec_colorstyle(w.c_str()));
    if (get_str(text, "FOREGROUND", w))
        Set_Flag("FORE", Ftrdec_colorstyle(w.c_str()));
}

void Ftr_str_function(const char *text)
{
    // Code 0 is both the preset and SMOOTH, so a missing or unknown method ends as SMOOTH.
    Set_Flag("FUNC", 0);
    Set_Flag("FIT_RESULT_AS_ANNOTATION", 0);
    std::string copy = Ftr_filter_text(text);
    std::string f;
    if (get_str(copy.c_str(), "FUNCTION", f)) {
        static const StyleWord kMethods[] = {
            {"SMOOTH", 0}, {"POLY", 1}, {"SPLINE", 2}, {"BEZIER", 3}, {"ADVANCED", 4}, {nullptr, 0},
        };
        // Methods are matched by their beginning: POLYNOMIAL selects POLY, code 1.
        for (const StyleWord *m = kMethods; m->word; ++m)
            if (begins_with(f.c_str(), m->word)) {
                Set_Flag("FUNC", m->code);
                break;
            }
    }
    Ard_get_yesno(copy.c_str(), "FIT_RESULT_AS_ANNOTATION", "FIT_RESULT_AS_ANNOTATION");
}

namespace {

// One word for position_words, with the place and the number it stores there; several entries may
// share one output.
struct PositionWord {
    const char *word;
    int *out;
    int value;
};

// At every position of the text without its quoted and bracketed parts
// (also inside longer words), each word that begins there stores its value
// (null outputs are skipped); so the last word in the text wins.
std::string position_words(const char *text, std::initializer_list<PositionWord> words)
{
    std::string copy = Ftr_filter_text(text);
    // The scan moves one character at a time and does not stop at a match. With REPLACE storing 1
    // and ADD storing 0 in the same output, "REPLACE ADD" ends with 0 and "ADD REPLACE" with 1.
    for (const char *p = copy.c_str(); *p; ++p)
        for (const PositionWord &w : words)
            if (w.out && begins_with(p, w.word)) {
                *w.out = w.value;
                Ftr_note_read(w.word);
            }
    // The filtered text is handed back so that Ftr_decod_mode can look up its option in the same
    // copy.
    return copy;
}

}  // namespace

// The outputs are not preset, so callers must initialise them: a mode that the text does not name
// keeps its old value.
void Ftr_decod_mode(const char *text, int *merge, int *replace, int *exchange)
{
    std::string copy = position_words(
        text, {{"MERGE", merge, 1}, {"REPLACE", replace, 1}, {"ADD", replace, 0}, {"INVERTXY", exchange, 1}});
    std::string v;
    // VARIABLE with the value Y acts like INVERTXY; other values leave *exchange alone, and do not
    // clear it.
    if (get_str(copy.c_str(), "VARIABLE", v) && strcasecmp(v.c_str(), "Y") == 0 && exchange)
        *exchange = 1;
}

void Ftrfind_opt_prt(const char *text, int *landscape, int *colour)
{
    // Working on locals gives every output a defined value, unlike Ftr_decod_mode, and lets words
    // be noted as read even when the caller passes a null output.
    int l = 0, c = 2;
    position_words(text, {{"LANDSCAPE", &l, 1}, {"BLACK&WHITE", &c, 0}, {"GRAYSCALE", &c, 1}, {"COLOR", &c, 2}});
    if (landscape)
        *landscape = l;
    if (colour)
        *colour = c;
}

void Ftrfind_opt_cell(const char *text, int *landscape, int *fit, int *colour)
{
    // FITFRAME and SCALETOFRAME are synonyms. COLOR is not in the list; colour mode 2 comes from
    // the preset.
    int l = 0, f = 0, c = 2;
    position_words(text, {{"LANDSCAPE", &l, 1}, {"FITFRAME", &f, 1}, {"SCALETOFRAME", &f, 1},
                          {"BLACK&WHITE", &c, 0}, {"GRAYSCALE", &c, 1}});
    if (landscape)
        *landscape = l;
    if (fit)
        *fit = f;
    if (colour)
        *colour = c;
}

namespace {

// Word by word: the first of the prefixes that a word begins with sets its
// output to 1; outputs start at 0 (null outputs are skipped).
void word_prefix_flags(const char *text, std::initializer_list<std::pair<const char *, int *>> prefixes)
{
    for (const auto &p : prefixes)
        if (p.second)
            *p.second = 0;
    size_t pos = 0;
    std::string w;
    while (Ftr_next_word(text, pos, w))
        for (const auto &p : prefixes)
            if (begins_with(w.c_str(), p.first)) {
                // A null output still uses up the word, so it cannot fall through to a shorter
                // prefix further down the list.
                if (p.second)
                    *p.second = 1;
                Ftr_note_read(p.first);
                break;
            }
}

}  // namespace

void Ftrfind_opt_3d(const char *text, int *top, int *bottom, int *grid, int *surface,
                    int *topcurve, int *bottomcurve)
{
    // The longer words must come before their own beginnings: the first matching prefix wins, so
    // with TOP ahead of TOPCURVE the word TOPCURVE would set top instead of topcurve.
    word_prefix_flags(text, {{"GRID", grid}, {"SURFACE", surface}, {"TOPCURVE", topcurve},
                             {"TOP", top}, {"BOTTOMCURVE", bottomcurve}, {"BOTTOM", bottom}});
}

void Ftrfind_opt_surf(const char *text, int *region, int *surface, int *dots, int *triangles)
{
    // Matching by prefix also accepts longer forms such as DOTS and TRIANGLES.
    word_prefix_flags(text, {{"REGION", region}, {"SURFACE", surface}, {"DOT", dots}, {"TRIANGLE", triangles}});
}

// ---------------------------------------------------------------------------
// Text extractors

namespace {

// The value of a "file" option whose word begins at i. Returns true when
// the value has its end character (a closing quote, or a blank or quote after
// an unquoted name); with accept_end, a value that runs to the end of the
// text is taken as written. On failure *equals is the index of the "=" that
// was tried (the text length when there is none): a later "file" word before
// it would try the same value again.
bool file_option_at(const char *text, size_t i, std::string &name, size_t *rest, bool accept_end,
                    size_t *equals)
{
    // The caller has matched four letters at i, so i + 4 is at most the terminator. The equals
    // sign may stand further on, which lets "filename = x" work as well.
    const char *p = std::strchr(text + i + 4, '=');
    if (!p) {
        *equals = std::strlen(text);
        return false;
    }
    *equals = static_cast<size_t>(p - text);
    ++p;
    while (*p == ' ')
        ++p;
    if (*p == '"') {
        ++p;
        // Blanks just inside the opening quote do not belong to the name; those before the closing
        // one are left to check_right_space.
        while (*p == ' ')
            ++p;
        const char *q = std::strchr(p, '"');
        if (!q && !accept_end)
            return false;
        if (!q)
            q = p + std::strlen(p);
        std::string v(p, q);
        check_right_space(v.data());
        // check_right_space works on the raw characters, so the string's size is brought back in
        // line with the first terminator.
        v.resize(std::strlen(v.c_str()));
        name = v;
        // The index steps over the closing quote, but never over the terminator when the value ran
        // to the end.
        if (rest)
            *rest = static_cast<size_t>((*q ? q + 1 : q) - text);
        return true;
    }
    const char *q = p;
    while (*q && *q != ' ' && *q != '"')
        ++q;
    // When the end is accepted, "file=" with nothing behind it succeeds with an empty name.
    if (!*q && !accept_end) {
        // Every later value would run to the end as well.
        *equals = std::strlen(text);
        return false;
    }
    name.assign(p, q);
    if (rest)
        *rest = static_cast<size_t>((*q ? q + 1 : q) - text);
    return true;
}

int find_label(const char *text, std::string &label, bool single_too)
{
    label.clear();
    if (!text || !*text)
        return 0;
    const char *p = text;
    while (*p && *p != '"' && !(single_too && *p == '\''))
        ++p;
    // A text without an opening quote still returns 1, with an empty label; callers must test the
    // label itself.
    if (!*p)
        return 1;
    Ftr_note_read(kQuotedTextRead);
    // Only the character that opened the label closes it, so a single-quoted label may contain
    // double quotes. An unclosed label runs to the end of the text.
    char close = *p++;
    while (*p && *p != close) {
        // Taking both characters at once keeps an escaped double quote from closing the label. A
        // backslash before a single quote has no such effect: that quote still closes a
        // single-quoted label.
        if (p[0] == '\\' && p[1] == '"') {
            label += "\\\"";
            p += 2;
        } else if (p[0] == '\\' && p[1] == 'n') {
            label += '\n';
            p += 2;
        } else {
            label += *p++;
        }
    }
    return 1;
}

}  // namespace

int Ftrfind_filename(const char *text, std::string &name, size_t *rest)
{
    name.clear();
    int first = 0;
    if (!text || !Ftrno_blk(&first, text))
        return 0;
    size_t len = std::strlen(text);
    size_t r = 0, tried = 0;  // "file" words before tried have no value to give
    bool found = false;
    // The scan goes character by character, so the earliest complete quoted text or usable file
    // option wins. In file="a b.dat" the option begins first, giving the name a b.dat and rest
    // index 14.
    for (size_t i = static_cast<size_t>(first); i < len && !found; ++i) {
        while (text[i] == ' ')
            ++i;
        if (i >= len)
            break;
        if (text[i] == '"') {
            const char *q = std::strchr(text + i + 1, '"');
            // A quote without a partner is passed over and the scan goes on behind it.
            if (q) {
                name.assign(text + i + 1, q);
                r = static_cast<size_t>(q + 1 - text);
                found = true;
                Ftr_note_read(kQuotedTextRead);
            }
        } else if (i + 4 > tried && strncasecmp(text + i, "file", 4) == 0) {
            found = file_option_at(text, i, name, &r, false, &tried);
            if (found)
                Ftr_note_read("file");
        }
    }
    // Fallback to the first word, with any quotes dropped from it: "run.dat 3" gives run.dat and
    // rest index 8, while "run.dat" alone returns 0.
    if (!found) {
        const char *p = text + first;
        const char *q = std::strchr(p, ' ');
        if (!q)
            return 0;
        name.clear();
        for (const char *c = p; c < q; ++c)
            if (*c != '"')
                name += *c;
        r = static_cast<size_t>(q + 1 - text);
    }
    // Receives the name and the rest index by reference and may change both, so *rest is stored
    // only afterwards.
    check_block_file(name, text, &r);
    if (rest)
        *rest = r;
    return 1;
}

int Ftrfind_file(const char *text, std::string &name)
{
    name.clear();
    int first = 0;
    if (!text || !Ftrno_blk(&first, text))
        return 0;
    // The first "file" decides: if it has no usable value the search ends with 0 and later ones
    // are not tried. A value that runs to the end of the text is accepted here, unlike in
    // Ftrfind_filename.
    for (const char *p = text; *p; ++p)
        if (strncasecmp(p, "file", 4) == 0) {
            size_t equals = 0;
            if (!file_option_at(text, static_cast<size_t>(p - text), name, nullptr, true, &equals))
                return 0;
            Ftr_note_read("file");
            return 1;
        }
    return 0;
}

int Ftrfind_label(const char *text, std::string &label) { return find_label(text, label, false); }
int Ftrfind_label_bis(const char *text, std::string &label) { return find_label(text, label, true); }

int Ftrfind_str(const char *text, std::string &out, size_t *index)
{
    out.clear();
    if (index)
        *index = 0;
    if (!text || !*text)
        return 0;
    const char *p = std::strchr(text, '"');
    if (!p)
        return 1;
    const char *q = std::strchr(p + 1, '"');
    // Without a closing quote the value runs to the end and *index becomes the text length. With
    // one, ab "cd" e gives cd and index 7.
    if (!q)
        q = p + std::strlen(p);
    out.assign(p + 1, q);
    Ftr_note_read(kQuotedTextRead);
    if (index)
        *index = static_cast<size_t>((*q ? q + 1 : q) - text);
    return 1;
}

void Ftr_title_height(const char *text, std::string &title, float *height)
{
    Set_Word("height=", 1);
    title.clear();
    if (get_val(text, "Height=")) {
        Ftrfind_label_bis(text, title);
        *height = Get_Word("height=");
        return;
    }
    // Without a height option the text is split at the first digit or point outside quotes. For
    // "Run 7" 0.4, with the quotes in the text, the letters end at index 7, the title is Run 7 and
    // the height is scanned from index 8.
    std::string letters;
    int last = -1;
    Ftrfind_letters(text, letters, &last);
    Ftrfind_label(letters.c_str(), title);
    *height = -1.0f;
    if (last + 1 < static_cast<int>(std::strlen(text)))
        scan_number(text + last + 1, *height);
}

void Ftrfind_letters(const char *text, std::string &out, int *index)
{
    out.clear();
    if (index)
        *index = -1;
    if (!text || !*text)
        return;
    size_t i = 0;
    while (text[i] == ' ')
        ++i;
    bool quoted = false;
    for (; text[i]; ++i) {
        char c = text[i];
        // The quote characters are copied along with the rest, because Ftr_title_height searches
        // the result for its quoted title.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && ((c >= '0' && c <= '9') || c == '.'))
            break;
        out += c;
    }
    // i is at the stopping character or the terminator, so *index + 1 is where a following number
    // starts.
    if (index)
        *index = static_cast<int>(i) - 1;
}

int Ftr_string(const char *text, const char *option, std::string &value)
{
    value.clear();
    if (!text || !option)
        return 0;
    size_t n = std::strlen(option);
    for (const char *p = text; *p; ++p) {
        // The option is matched at any position, also inside longer words, and its first
        // occurrence decides: without a complete quoted text somewhere after it the result is 0.
        if (strncasecmp(p, option, n) != 0)
            continue;
        const char *q = p + n;
        while (*q == ' ' || *q == '=')
            ++q;
        q = std::strchr(q, '"');
        if (!q)
            return 0;
        const char *e = std::strchr(q + 1, '"');
        if (!e)
            return 0;
        value.assign(q + 1, e);
        Ftr_note_read(option);
        return 1;
    }
    return 0;
}

int Ftr_quoted_after(const char *text, const char *word, std::string &value)
{
    value.clear();
    if (!text || !word)
        return 0;
    const size_t n = std::strlen(word);
    // The search resumes one character past an occurrence that has no quoted value, so in formula
    // off formula "x+1" the second one supplies x+1.
    for (const char *p = Ftr_find_unquoted(text, word, n); p; p = Ftr_find_unquoted(p + 1, word, n)) {
        const char *q = p + n;
        while (*q == ' ' || *q == '\t' || *q == '=')
            ++q;
        if (*q != '"')
            continue;
        const char *e = std::strchr(q + 1, '"');
        // An unclosed value runs to the end of the text and still counts as found, whereas
        // Ftr_string rejects it.
        if (!e)
            e = q + 1 + std::strlen(q + 1);
        value.assign(q + 1, e);
        Ftr_note_read(word);
        return 1;
    }
    return 0;
}

int Ftr_formula_text(const char *text, std::string &formula)
{
    return Ftr_quoted_after(text, "formula", formula);
}

void Ftr_flitG(char *text)
{
    if (!text)
        return;
    // Compacts in place: out never gets ahead of in, so no character is overwritten before it has
    // been read.
    char *out = text;
    for (const char *in = text; *in; ++in)
        if (*in != '"')
            *out++ = *in;
    *out = '\0';
}

void printf_text_filtr(const char *text)
{
    std::string s = "\"";
    // A null text prints as an empty pair of quotes. Quotes inside the text are printed unchanged.
    for (const char *p = text ? text : ""; *p; ++p) {
        if (*p == '\n')
            s += "\\n";
        else
            s += *p;
    }
    s += '"';
    std::fputs(s.c_str(), stdout);
}

// ---------------------------------------------------------------------------
// Number lists

int Ftr_decode_text(const char *text, int n, float *values)
{
    int count = 0;
    size_t pos = 0;
    std::string w;
    while (count < n && Ftr_next_word(text, pos, w)) {
        float v;
        // The substitute keeps later numbers in their places: "1 x 3" stores 1, -8421, 3 and
        // returns 3. Entries of values beyond the returned count are not touched.
        if (!scan_number(w.c_str(), v).found())
            v = -8421.0f;
        values[count++] = v;
    }
    return count;
}

int Ftr_find_pos(const char *text, int n, float *a, float *b, float *c, float *d)
{
    float *outs[4] = {a, b, c, d};
    const char *p = text ? text : "";
    int percent = 0;
    for (int i = 0; i < n; ++i) {
        while (*p == ' ')
            ++p;
        const char *q = p;
        // A percent sign ends a value just as a blank does, so "50%20" holds two values, 0.5 and
        // 20.
        while (*q && *q != ' ' && *q != '%')
            ++q;
        // Set anew for each value: "25% 0.5" stores 0.25 and 0.5 but returns 0, because the last
        // value has no percent sign.
        percent = *q == '%';
        std::string s(p, q);
        float v;
        if (!scan_number(s.c_str(), v).found())
            v = -1.0f;
        if (percent) {
            v /= 100.0f;
            ++q;
        }
        // Values past the fourth are still parsed, and the last of them determines the returned
        // flag.
        if (i < 4 && outs[i])
            *outs[i] = v;
        p = q;
    }
    return percent;
}

int FTrFiltre_option(const char **pos, std::string &out, const char *end, int kind,
                     const char *option)
{
    size_t n = std::strlen(option);
    const char *p = *pos;
    // The length test keeps the comparison inside the text up to end. Without a match neither *pos
    // nor out changes, so the caller can try its next option.
    if (static_cast<size_t>(end - p) < n || strncasecmp(p, option, n) != 0)
        return 0;
    p += n;
    switch (kind) {
    case 0:  // quoted value
        while (p < end && *p != '"')
            ++p;
        if (p < end)
            ++p;
        while (p < end && *p != '"')
            ++p;
        if (p < end)
            ++p;
        break;
    case 1:  // numeric value
        // In ASCII the range from + to 9 covers the signs, the point and the digits, besides the
        // comma and the slash. For "size=0.4 a" the equals sign is skipped, then 0.4 and its
        // blank, leaving "a".
        while (p < end && !(*p >= '+' && *p <= '9'))
            ++p;
        while (p < end && *p != ' ')
            ++p;
        if (p < end)
            ++p;
        break;
    default:  // word value
        // No equals sign is required: whatever stands before the next letter is skipped, then the
        // word up to its blank.
        while (p < end && !std::isalpha(static_cast<unsigned char>(*p)))
            ++p;
        while (p < end && *p != ' ')
            ++p;
        if (p < end)
            ++p;
        break;
    }
    out += ' ';
    *pos = p;
    return 1;
}

std::string Ftrfind_digit_collab(const char *text)
{
    struct Option {
        int kind;
        const char *word;
    };
    // The first match wins, so longer names must precede their own beginnings: TitleHeight before
    // Title, LabelStep and LabelHeight before Label. Otherwise the value would be skipped by the
    // rule of the wrong kind.
    static const Option kOptions[] = {
        {0, "cformat"}, {0, "format"}, {1, "size"}, {2, "notick"}, {2, "tick"},
        {2, "position"}, {2, "mode"}, {2, "color"}, {1, "XStart"}, {1, "YStart"},
        {1, "XEnd"}, {1, "YEnd"}, {1, "min"}, {1, "max"}, {1, "LabelStep"},
        {1, "Reference"}, {1, "LabelHeight"}, {1, "Angle"}, {2, "Location"}, {2, "scale"},
        {1, "delta"}, {1, "Thickness"}, {1, "TitleHeight"}, {0, "Title"}, {2, "Label"},
    };
    std::string out;
    if (!text)
        return out;
    const char *p = text;
    const char *end = text + std::strlen(text);
    while (p < end) {
        bool skipped = false;
        // Options are tried at each position reached, not just at word starts. After a match the
        // loop starts over, since another option may follow directly.
        for (const Option &o : kOptions)
            if (FTrFiltre_option(&p, out, end, o.kind, o.word)) {
                skipped = true;
                break;
            }
        if (skipped)
            continue;
        // Only the keyword is dropped here; its value stays, as it is the label list itself. The
        // test of the fifth character keeps words such as "listing" intact.
        if (strncasecmp(p, "list", 4) == 0 && (p[4] == ' ' || p[4] == '=')) {
            Ftr_note_read("List");
            p += 4;
            while (*p == ' ' || *p == '=')
                ++p;
            out += ' ';
            continue;
        }
        out += *p++;
    }
    return out;
}
