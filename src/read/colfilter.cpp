// The column data filter: the row test, the rule-language parser, the
// command-file writer and the rule file of the per-user directory.
//
// Rule text: conditions "low <= Cn <= high", five tokens each, "#" starting a
// comment that runs to the end of its line. The parser normalises a working
// copy (comments out, "=" and quotes out, "<" made a token of its own) and
// reads it token by token; numbers are read in the "C" locale.
#include "read/colfilter.h"

#include "base/file.h"
#include "base/hooks.h"
#include "base/own_file.h"
#include "base/numscan.h"
#include "base/replace_file.h"
#include "project/project_base.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

ColumnFilterRules CFILTER = {0, nullptr, nullptr, nullptr, nullptr};
int SET_COLUMN_FILTER = 0;

namespace {

// Columns a row can have; conditions beyond them are never tested.
constexpr int kRowColumns = 512;

void ensure_arrays()
{
    if (!CFILTER.low) clear_CFILTERstack();
}

}  // namespace

void clear_CFILTERstack()
{
    std::free(CFILTER.low);
    std::free(CFILTER.high);
    std::free(CFILTER.column);
    std::free(CFILTER.rules);
    CFILTER.rules = nullptr;
    CFILTER.count = 0;
    CFILTER.low = static_cast<float *>(std::calloc(CDFR_CAPACITY, sizeof(float)));
    CFILTER.high = static_cast<float *>(std::calloc(CDFR_CAPACITY, sizeof(float)));
    CFILTER.column = static_cast<int *>(std::calloc(CDFR_CAPACITY, sizeof(int)));
    if (!CFILTER.low || !CFILTER.high || !CFILTER.column) {
        std::free(CFILTER.low);
        std::free(CFILTER.high);
        std::free(CFILTER.column);
        CFILTER.low = CFILTER.high = nullptr;
        CFILTER.column = nullptr;
    }
}

int CDFR_FILTER(int n, const float *values)
{
    if (!SET_COLUMN_FILTER || CFILTER.count <= 0 || !CFILTER.column) return 1;
    if (n > kRowColumns) n = kRowColumns;
    // tested[c] / passed[c]: column c has a condition / one of them holds.
    // Only the entries touched are reset afterwards.
    static unsigned char tested[kRowColumns];
    static unsigned char passed[kRowColumns];
    const int count = CFILTER.count;
    for (int i = 0; i < count; ++i) {
        int c = CFILTER.column[i];
        if (c < 0 || c >= n) continue;
        tested[c] = 1;
        float v = values[c];
        if (CFILTER.low[i] <= v && v <= CFILTER.high[i]) passed[c] = 1;
    }
    int keep = 1;
    for (int i = 0; i < count; ++i) {
        int c = CFILTER.column[i];
        if (c < 0 || c >= n) continue;
        if (tested[c] && !passed[c]) keep = 0;
        tested[c] = passed[c] = 0;
    }
    return keep;
}

namespace {

// Working copy of a rule text: comments removed, "=" and quotes dropped,
// every "<" but a leading one surrounded by blanks.
std::string normalise(const char *text)
{
    std::string noComment;
    for (const char *p = text; *p; ++p) {
        if (*p == '#') {
            while (*p && *p != '\n') ++p;
            if (!*p) break;
            continue;  // the line end goes with the comment
        }
        noComment += *p;
    }
    std::string out;
    out.reserve(noComment.size() * 3 + 2);
    for (size_t i = 0; i < noComment.size(); ++i) {
        char c = noComment[i];
        if (c == '=' || c == '"') continue;
        if (c == '<' && !out.empty()) {
            out += " < ";
            continue;
        }
        out += c;
    }
    out += ' ';
    return out;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// "%g" into a float preset to the largest float: false when the token holds
// no number or holds that very value.
bool read_bound(const std::string &tok, float *value)
{
    float v = FLT_MAX;
    if (!scan_number(tok.data(), tok.data() + tok.size(), v).found() || v == FLT_MAX) return false;
    *value = v;
    return true;
}

// The column token: a first character that is not a digit is passed over,
// the rest is a decimal integer of 1 or more.
bool read_column(const std::string &tok, int *column)
{
    const char *p = tok.data();
    const char *end = p + tok.size();
    if (!(*p >= '0' && *p <= '9')) ++p;
    int v = 0;
    if (!scan_number(p, end, v).ok() || v < 1) return false;
    *column = v;
    return true;
}

// Parses text into CFILTER's arrays; the count is 0 after an error.
void parse_rules(const char *text)
{
    std::string work = normalise(text);
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < work.size()) {
        while (i < work.size() && is_space(work[i])) ++i;
        size_t start = i;
        while (i < work.size() && !is_space(work[i])) ++i;
        if (i > start) tokens.emplace_back(work, start, i - start);
    }

    // Tokens are checked as they come: a bad token is an error even in a
    // condition the text does not complete; a text that ends inside a
    // condition drops that condition only.
    int count = 0;
    float low = 0, high = 0;
    int column = 0;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const std::string &tok = tokens[t];
        bool ok;
        switch (t % 5) {
        case 0: ok = read_bound(tok, &low); break;
        case 2: ok = read_column(tok, &column); break;
        case 4: ok = read_bound(tok, &high); break;
        default: ok = tok[0] == '<'; break;
        }
        if (!ok) {
            CFILTER.count = 0;
            return;
        }
        if (t % 5 == 4 && count < CDFR_MAX_RULES) {
            CFILTER.column[count] = column - 1;
            CFILTER.low[count] = low;
            CFILTER.high[count] = high;
            ++count;
        }
    }
    CFILTER.count = count;
}

// "%g" in the "C" locale; more digits when six would not give the value back.
std::string format_bound(float v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
    float back = 0;
    if (!scan_number(buf, r.ptr, back).ok() || back != v) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 9);
    }
    return std::string(buf, r.ptr);
}

std::string two_digits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2.2d", n);
    return buf;
}

std::string rule_file_path()
{
    if (!BASE.base_dir[0]) return std::string();
    return std::string(BASE.base_dir) + "ColumnFilter";
}

}  // namespace

int Ard_CDRFAnal()
{
    ensure_arrays();
    if (!CFILTER.rules || !CFILTER.rules[0] || !CFILTER.low) {
        CFILTER.count = 0;
        return 0;
    }
    parse_rules(CFILTER.rules);
    // The filter dialog, when shown, lists the summary in its "Analyzed filter".
    if (shell_hooks.show_filter_summary(CDFR_summary().c_str())) return CFILTER.count > 0 ? 1 : 0;
    return 1;
}

int CDFR_Ftrace2(const char *text)
{
    SET_COLUMN_FILTER = 1;
    clear_CFILTERstack();
    if (text) CFILTER.rules = strdup(text);
    return Ard_CDRFAnal();
}

std::string CDFR_summary()
{
    if (CFILTER.count <= 0 || !CFILTER.column) return "Check Error!!\n";
    std::string s =
        "#Rules:\n# An OR is performed when\n#   intervals are on the same column.\n"
        "# A  AND is performed between\n#     different columns\n";
    for (int col = 0; col < CDFR_CAPACITY; ++col) {
        bool first = true;
        for (int i = 0; i < CFILTER.count; ++i) {
            if (CFILTER.column[i] != col) continue;
            s += first ? "Set: " : "     ";
            s += format_bound(CFILTER.low[i]) + " <= C" + two_digits(col + 1) + " <= " +
                 format_bound(CFILTER.high[i]) + "\n";
            first = false;
        }
    }
    return s;
}

void CDFR_print_filter(std::FILE *out)
{
    if (!out || SET_COLUMN_FILTER != 1 || CFILTER.count <= 0 || !CFILTER.column) return;
    std::string s = "ColumnFilter \"";
    for (int i = 0; i < CFILTER.count; ++i) {
        s += "     " + format_bound(CFILTER.low[i]) + " <= C" + std::to_string(CFILTER.column[i] + 1) +
             " <= " + format_bound(CFILTER.high[i]);
        if (i % 2 == 1 && i + 1 < CFILTER.count) s += "\\\n";
    }
    s += "\"\n";
    std::fwrite(s.data(), 1, s.size(), out);
}

void Ard_CDRFSave()
{
    if (!CFILTER.rules || !CFILTER.rules[0]) return;
    std::string path = rule_file_path();
    if (path.empty()) return;
    Ard_replace_file(path, 0644, CFILTER.rules, std::strlen(CFILTER.rules));
}

void Ard_CDRFLoad()
{
    clear_CFILTERstack();
    std::string path = rule_file_path();
    if (path.empty()) return;
    std::string read;
    if (!Ard_read_own_input(path.c_str(), OwnFile::ColumnFilter, read) || read.empty()) return;
    char *text = static_cast<char *>(std::malloc(read.size() + 1));
    if (!text) return;
    std::memcpy(text, read.data(), read.size());
    text[read.size()] = 0;
    CFILTER.rules = text;
}
