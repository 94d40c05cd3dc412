// Fit results table, the fit-result format and the fit-result annotation.
#include "analysis/fit_result.h"

#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/setters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Keeps the fit results in one global table, turns them into text by a user's format and places
// that text as an annotation. set_FIT_RES empties the table and builds the names;
// Ard_fit_result_store then has to fill it from index 0 upwards, since each call ends the table
// after its own entry. Ard_fit_format_split looks its words up among those names, so they must be
// built first, and the indices it yields let Ard_fit_format_apply pick the values of each entry.
// Ard_fit_result_annotation does not read the table: it remembers the last text it wrote, so that
// a later one can join it.
FitResult FIT_RES[kFitResults];

namespace {

constexpr size_t kAnnotationMax = 32000;
constexpr size_t kFormatMax = 1023;
// Caps FitFormat::args in the split, and so the array v that the apply step indexes with it.
constexpr size_t kMaxArgs = 22;

// The result names of the table, "std", "cor" and the coefficients.
char **names_of_table() { return FIT_RES[0].names; }
// The list is two longer than entry 0's count, for "std" and "cor": a fit of 3 coefficients has 5
// names.
int name_count() { return FIT_RES[0].names ? FIT_RES[0].count + 2 : 0; }

}  // namespace

void clear_FIT_RES()
{
    for (int i = 0; i < kFitResults; ++i) {
        FitResult &f = FIT_RES[i];
        std::free(f.values);
        f.values = nullptr;
        if (f.names) {
            for (int k = 0; k < f.count + 2; ++k)
                std::free(f.names[k]);
            std::free(f.names);
            f.names = nullptr;
        }
        // The count is read before it is reset, because 0 marks the end. The ending entry has its
        // values freed as well, since the test comes after the frees.
        const bool last = f.count == 0;
        f.count = 0;
        if (last)
            break;
    }
}

int set_FIT_RES(int count, const char *const *names)
{
    clear_FIT_RES();
    if (count < 0)
        count = 0;
    // Zeroed, so a name whose strdup fails stays null; the readers of the list skip null names.
    char **list = static_cast<char **>(std::calloc(static_cast<size_t>(count) + 2, sizeof(char *)));
    if (!list)
        return count + 2;
    list[0] = strdup("std");
    list[1] = strdup("cor");
    for (int k = 0; k < count; ++k) {
        if (names && names[k]) {
            const char *s = names[k];
            size_t n = std::strlen(s);
            // The search starts at the second character, so a leading blank cannot cut the name to
            // nothing: " a b" becomes " a".
            const char *blank = n > 1 ? std::strchr(s + 1, ' ') : nullptr;
            if (blank)
                n = static_cast<size_t>(blank - s);
            list[k + 2] = strndup(s, n);
        } else {
            char tmp[16];
            std::snprintf(tmp, sizeof tmp, "c%d", k);
            list[k + 2] = strdup(tmp);
        }
    }
    FIT_RES[0].names = list;
    FIT_RES[0].count = count;   // the name list's length until entry 0 is written
    return count + 2;
}

bool Ard_fit_result_store(int index, int count, const float *values, float std_dev, float cor)
{
    if (index < 0 || index >= kFitResults)
        return false;
    FitResult &f = FIT_RES[index];
    std::free(f.values);
    // At least one float is requested, so a null pointer means failure even when count is 0.
    f.values = static_cast<float *>(std::malloc(sizeof(float) * (count > 0 ? count : 1)));
    if (!f.values) {
        f.count = 0;
        return false;
    }
    std::memcpy(f.values, values, sizeof(float) * count);
    f.count = count;
    f.std_dev = std_dev;
    f.correlation = cor;
    // The last entry has no successor to mark; readers stop at kFitResults instead.
    if (index + 1 < kFitResults) {
        std::free(FIT_RES[index + 1].values);
        FIT_RES[index + 1].values = nullptr;
        FIT_RES[index + 1].count = 0;
    }
    return true;
}

namespace {

// Checks the C format: %% and floating conversions only, none wider or
// more precise than kFormatNumberMax. Returns the number of conversions,
// -1 with the offending conversion in *bad.
int count_conversions(const std::string &f, std::string *bad)
{
    int n = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        const size_t start = i++;
        if (i < f.size() && f[i] == '%')
            continue;
        while (i < f.size() && std::strchr("-+ #0", f[i]))
            ++i;
        // A width or precision; digits beyond the bound stop counting.
        auto number = [&] {
            int v = 0;
            // Clamped to one above the bound at every digit: a long run of digits cannot overflow
            // the int and still compares as too large.
            for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
                v = std::min(v * 10 + (f[i] - '0'), kFormatNumberMax + 1);
            return v;
        };
        bool bounded = number() <= kFormatNumberMax;
        if (i < f.size() && f[i] == '.') {
            ++i;
            // number() stands first so that the precision's digits are consumed even when the
            // width was already too large; otherwise i would stop on a digit and the reported
            // conversion would be cut short.
            bounded = number() <= kFormatNumberMax && bounded;
        }
        if (i < f.size() && f[i] == 'l')
            ++i;
        // A '*', an 'L' or a second 'l' ends up here and is refused, so each accepted conversion
        // takes exactly one double. A '%' at the very end is reported as it stands.
        if (i >= f.size() || !std::strchr("fFeEgGaA", f[i]) || !bounded) {
            *bad = f.substr(start, i - start + (i < f.size() ? 1 : 0));
            return -1;
        }
        ++n;
    }
    return n;
}

// The message of a format with fewer result names after it than
// conversions: what the line lacks, and the names this fit has.
std::string missing_names(const std::string &format, int conversions, size_t names)
{
    auto counted = [](size_t n, const char *word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    std::string known;
    char **list = names_of_table();
    for (int k = 0; k < name_count(); ++k)
        if (list[k])
            known += std::string(known.empty() ? "" : " ") + list[k];
    if (known.empty())
        known = "std cor and the coefficients (c0 c1 ... or the equation's parameters)";
    return "FitResultFormat: \"" + format + "\" has " + counted(static_cast<size_t>(conversions), "conversion") +
           " but " + counted(names, "result name") +
           " after it: write after the format one result name for each conversion, among " + known;
}

// The checked format with its conversions filled from v in turn; a value
// that is not defined (NaN: a deviation without a degree of freedom, a
// correlation with a constant) is written "undefined".
std::string format_values(const std::string &f, const double *v)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // count_conversions has accepted the format, so a conversion letter is certain to follow
        // and the search stops on it.
        size_t end = i + 1;
        while (end < f.size() && !std::strchr("fFeEgGaA", f[end]))
            ++end;
        const std::string spec = f.substr(i, end - i + 1);
        i = end;
        // Stays within v: the split allows no more conversions than args, and args holds at most
        // kMaxArgs.
        const double value = v[next++];
        if (std::isnan(value)) {
            out += "undefined";
            continue;
        }
        // One floating conversion, its width and precision bounded.
        char piece[1024];   // %.100f of 1e308 takes 410
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int n = std::snprintf(piece, sizeof piece, spec.c_str(), value);
#pragma GCC diagnostic pop
        // snprintf returns the length the whole text would have had, so the copy is capped at what
        // piece really holds.
        if (n > 0)
            out.append(piece, std::min(static_cast<size_t>(n), sizeof piece - 1));
    }
    return out;
}

}  // namespace

bool Ard_fit_format_split(const char *text, FitFormat &out, std::string *error)
{
    out = FitFormat{};
    const size_t len = std::strlen(text);
    size_t open = std::string::npos;
    if (len && text[0] == '"')
        open = 0;
    else
        for (size_t i = 1; i < len; ++i)
            if (text[i] == '"' && text[i - 1] != '\\') {
                open = i;
                break;
            }
    if (open == std::string::npos) {
        *error = std::string("ERROR: missing\" : ") + text;
        return false;
    }
    // The closing quote and the names must lie within the kFormatMax bytes after the opening
    // quote; text beyond them is not seen.
    std::string copy(text + open + 1, std::min(len - open - 1, kFormatMax));
    size_t close = std::string::npos;
    for (size_t i = 1; i < copy.size(); ++i)
        if (copy[i] == '"' && copy[i - 1] != '\\') {
            close = i;
            break;
        }
    // The scan above looks back one character and so begins at 1; a quote at index 0, an empty
    // format, is taken when no later one was found.
    if (close == std::string::npos && !copy.empty() && copy[0] == '"')
        close = 0;
    if (close == std::string::npos) {
        *error = "ERROR: missing\" : " + copy;
        return false;
    }
    std::string format;
    for (size_t i = 0; i < close; ++i) {
        // Drops the backslash of an escaped quote, and the quote itself is added on the next turn;
        // other backslashes are kept.
        if (copy[i] == '\\' && i + 1 < close && copy[i + 1] == '"')
            continue;
        format += copy[i];
    }
    std::string rest = copy.substr(close + 1);
    for (char &c : rest)
        if (c == ',')
            c = ' ';
    const int names = name_count();
    char **list = names_of_table();
    size_t p = 0;
    while (p < rest.size()) {
        while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t' || rest[p] == '\n'))
            ++p;
        size_t q = p;
        while (q < rest.size() && rest[q] != ' ' && rest[q] != '\t' && rest[q] != '\n')
            ++q;
        // Words that match no name are passed over without an error of their own. With the names
        // std cor c0 c1, the words "STD, c1" give args 0 and 3, as case is ignored.
        if (q > p && out.args.size() < kMaxArgs) {
            const std::string word = rest.substr(p, q - p);
            for (int k = 0; k < names; ++k)
                if (list[k] && word.size() == std::strlen(list[k]) && strcasecmp(word.c_str(), list[k]) == 0) {
                    out.args.push_back(k);
                    break;
                }
        }
        p = q;
    }
    std::string bad;
    const int conversions = count_conversions(format, &bad);
    if (conversions < 0) {
        *error = "FitResultFormat: only floating conversions (%f %e %g %a) and %% are allowed, not \"" +
                 bad + "\"";
        return false;
    }
    // Surplus names are accepted and their values go unused; only a shortage is refused.
    if (static_cast<size_t>(conversions) > out.args.size()) {
        *error = missing_names(format, conversions, out.args.size());
        return false;
    }
    out.format = format;
    return true;
}

std::string Ard_fit_format_apply(const FitFormat &format)
{
    std::string text;
    if (format.args.empty())
        return text;
    // One format serves the whole table: the indices in args are resolved afresh against each
    // entry.
    for (int i = 0; i < kFitResults && FIT_RES[i].count > 0; ++i) {
        const FitResult &f = FIT_RES[i];
        // Zeroed, so a coefficient index beyond this entry's count prints as 0.
        double v[kMaxArgs] = {};
        for (size_t a = 0; a < format.args.size(); ++a) {
            const int k = format.args[a];
            if (k == 0)
                v[a] = f.std_dev;
            else if (k == 1)
                v[a] = f.correlation;
            else if (k - 2 < f.count && f.values)
                v[a] = f.values[k - 2];
        }
        const std::string line = format_values(format.format, v);
        // With 31990 bytes written and a line of 20, room is 10: the line is cut there, no newline
        // is added and the loop ends at exactly 32000.
        const size_t room = kAnnotationMax - std::min(kAnnotationMax, text.size());
        text.append(line, 0, std::min({line.size(), kAnnotationMax, room}));
        if (text.size() < kAnnotationMax)
            text += '\n';
        if (text.size() >= kAnnotationMax)
            break;
    }
    return text;
}

namespace {

// The text the last fit result went into: its window and slot, the place
// it was asked at, and the text as written, so that a later result can
// tell whether it still stands there unchanged.
struct ResultText {
    int window = -1;
    int slot = -1;
    double x = 0, y = 0;
    int mode = -1;
    std::string text;
};
// Lives across calls and covers one text only; with slot at -1 nothing can be joined.
ResultText last_result;

// The slot of last_result when it still holds the text written there.
Annotation *last_result_slot()
{
    const ResultText &r = last_result;
    if (r.window != windownum || r.slot < 0 || r.slot >= ARD_MAXANNOT)
        return nullptr;
    Annotation &a = GRWIN->annot[r.slot];
    // The slot may have been freed, reused or edited since, so kind, window and the full text must
    // all still agree; the window is compared by its low 8 bits.
    if (a.kind == ARD_FREE || a.kind > 99 || a.kind % 10 != ANNOT_TEXT || a.window != (r.window & 0xff) ||
        !a.text || r.text != a.text)
        return nullptr;
    return &a;
}

}  // namespace

void Ard_fit_result_annotation(double x, double y, double angle, double height, int colour, int bold,
                               const char *text, int mode, bool own_place)
{
    const std::string add = text ? text : "";
    ResultText &r = last_result;
    // The coordinates are compared exactly: a join needs the very same x, y and mode as the text
    // before, and then angle, height, colour and bold are ignored.
    if (!own_place && r.x == x && r.y == y && r.mode == mode) {
        if (Annotation *a = last_result_slot()) {
            std::string joined = r.text;
            // Applied formats normally end in a newline already; one is added only where the text
            // lacks it, so no blank line appears between results.
            if (!joined.empty() && joined.back() != '\n')
                joined += '\n';
            joined += add;
            xplot_annot_text(*a, joined.c_str());
            r.text = std::move(joined);
            return;
        }
    }
    int slot = -1;
    // Notes the first free slot before drawing, to find the new annotation afterwards; the check
    // after the call confirms that this slot was really filled.
    for (int i = 0; i < ARD_MAXANNOT && slot < 0; ++i)
        if (GRWIN->annot[i].kind == ARD_FREE)
            slot = i;
    gra_draw_text(windownum, x, y, angle, height, colour, bold, add.c_str(), mode);
    // Forgotten first, so that if no slot was filled the next result starts a new text. What is
    // remembered is the slot's own text, the one last_result_slot compares with.
    r = ResultText{};
    if (slot >= 0 && GRWIN->annot[slot].kind != ARD_FREE && GRWIN->annot[slot].text)
        r = ResultText{windownum, slot, x, y, mode, GRWIN->annot[slot].text};
}
