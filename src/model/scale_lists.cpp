// Value and label lists: "Z0 "label0" Z1 Z1b ...". One scanner serves both
// the counting pass and the storing pass, so the two always agree on the
// entries a text holds.
#include "model/scale_lists.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/numscan.h"

namespace {

constexpr float kNoNumber = 8421.0f;
constexpr size_t kWordMax = 63;   // words and labels keep at most 63 characters

// A word read with "%g" into a value preset to 8421; infinities and NaN
// count as no number, so every stored value is finite.
float word_value(const char *word, size_t len)
{
    float v = kNoNumber;
    if (!scan_number(word, word + len, v).ok() || !std::isfinite(v))
        return kNoNumber;
    return v;
}

// One pass over the (blanked) text. With store false nothing is written
// and max is not applied.
int scan_list(char *text, float *values, float *values2, char **texts, int max, bool store)
{
    for (char *s = text; *s; ++s)
        if (static_cast<signed char>(*s) <= 31)
            *s = ' ';
    const char *p = text;
    int i = 0;
    auto skip_blanks = [&] {
        while (*p == ' ')
            ++p;
    };
    // The next word: its start and length (cut at 63); p moves past it and
    // the one character that follows it.
    auto next_word = [&](const char **start) {
        *start = p;
        while (*p && *p != ' ')
            ++p;
        const size_t len = static_cast<size_t>(p - *start);
        if (*p)
            ++p;
        return len > kWordMax ? kWordMax : len;
    };
    for (;;) {
        if (store && i >= max)
            break;
        skip_blanks();
        if (!*p)
            break;
        const char *w = nullptr;
        const size_t len = next_word(&w);
        const float v = word_value(w, len);
        if (v == kNoNumber)
            continue;
        if (store) {
            values[i] = v;
            values2[i] = 0;
            if (texts[i]) {
                std::free(texts[i]);
                texts[i] = nullptr;
            }
        }
        skip_blanks();
        if (*p == '"') {
            const char *label = ++p;
            while (*p && *p != '"')
                ++p;
            size_t n = static_cast<size_t>(p - label);
            if (n > kWordMax)
                n = kWordMax;
            if (store) {
                texts[i] = static_cast<char *>(std::malloc(n + 1));
                if (texts[i]) {
                    std::memcpy(texts[i], label, n);
                    texts[i][n] = 0;
                }
            }
            // The scan resumes at the closing quote: that word is skipped.
        } else if (!*p) {
            if (store)
                values2[i] = v;
        } else {
            const size_t n2 = next_word(&w);
            if (store)
                values2[i] = word_value(w, n2);
        }
        ++i;
    }
    return i;
}

}  // namespace

int anal_list_values(char *text, float *values, float *values2, char **texts, int *count, int max)
{
    int n = 0;
    if (text && values && values2 && texts && max > 0)
        n = scan_list(text, values, values2, texts, max, true);
    if (count)
        *count = n;
    return n;
}

int frst_anal_list_values(char *text, int *count)
{
    const int n = text ? scan_list(text, nullptr, nullptr, nullptr, 0, false) : 0;
    if (count)
        *count = n;
    return n;
}
