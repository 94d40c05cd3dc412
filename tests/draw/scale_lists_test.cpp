// The value and label list grammar shared by colour-scale labels and free
// labels: the counting pass and the storing pass over one table of cases.
#include <gtest/gtest.h>

#include "model/scale_lists.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One list entry: a value with a label in text, or a pair of numbers with text null. Entries built
// by parse leave text null in both cases, since the labels come back in a separate vector.
struct Entry {
    float value, value2;
    const char *text;   // null: no text
};

struct Case {
    std::string text;
    std::vector<Entry> want;
};

// Parses text with room for max entries (the counting pass's count when
// max is 0) and frees the texts it made.
std::vector<Entry> parse(const std::string &text, int max, int *counted, std::vector<std::string> *texts)
{
    std::vector<char> a(text.begin(), text.end()), b;
    a.push_back(0);
    // The storing pass gets its own copy, so nothing the counting pass does to its buffer can
    // reach it.
    b = a;
    *counted = frst_anal_list_values(a.data(), counted);
    const int n = max > 0 ? max : *counted;
    // One spare slot keeps the arrays non-empty when the count is 0, as for the empty list.
    std::vector<float> v(n + 1), v2(n + 1);
    std::vector<char *> t(n + 1, nullptr);
    int count = -1;
    const int stored = anal_list_values(b.data(), v.data(), v2.data(), t.data(), &count, n);
    EXPECT_EQ(stored, count);
    std::vector<Entry> out;
    texts->clear();
    for (int i = 0; i < stored; ++i) {
        texts->push_back(t[i] ? t[i] : "<null>");
        out.push_back({v[i], v2[i], nullptr});
    }
    for (char *s : t)
        std::free(s);
    return out;
}

TEST(ScaleLists, Grammar)
{
    // A number followed by a word that is no number gets 8421 as its second value, an entry whose
    // first value is 8421 is dropped, and a lone last number is doubled: "7" gives 7 and 7. A
    // closing quote with no blank after it ends the list, so the 2 "b" stuck to "a" is lost.
    const Case cases[] = {
        {"0 \"low\" 50 \"mid\" 100 \"high\"", {{0, 0, "low"}, {50, 0, "mid"}, {100, 0, "high"}}},
        {"10 10.5 20 21", {{10, 10.5f, nullptr}, {20, 21, nullptr}}},
        {"abc 5 \"x\"", {{5, 0, "x"}}},
        {"5 abc 6 \"y\"", {{5, 8421, nullptr}, {6, 0, "y"}}},
        {"8421 \"x\" 3 \"y\"", {{3, 0, "y"}}},
        {"1 \"a\"2 \"b\"", {{1, 0, "a"}}},
        {"1 \"with blanks\" 2 \"unclosed", {{1, 0, "with blanks"}, {2, 0, "unclosed"}}},
        {"1\t\"a\"\n2\r\n\"b\"", {{1, 0, "a"}, {2, 0, "b"}}},
        {"7", {{7, 7, nullptr}}},
        {"12abc \"t\"", {{12, 0, "t"}}},
        {"inf \"x\" nan", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int counted = -1;
        std::vector<std::string> texts;
        const std::vector<Entry> got = parse(c.text, 0, &counted, &texts);
        EXPECT_EQ(counted, static_cast<int>(c.want.size()));
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].value, c.want[i].value) << i;
            if (c.want[i].text) {
                EXPECT_EQ(texts[i], c.want[i].text) << i;
            } else {
                EXPECT_EQ(texts[i], "<null>") << i;
            }
            // A labelled entry wanted with value2 0 has its second value left unchecked; pairs
            // have theirs compared.
            if (!c.want[i].text || c.want[i].value2 != 0) {
                EXPECT_EQ(got[i].value2, c.want[i].value2) << i;
            }
        }
    }
}

TEST(ScaleLists, MaxBoundsTheStoringPassOnly)
{
    // Entries run from 0 "L0" to 299 "L299"; with room for 256 the last one stored is number 255.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + " \"L" + std::to_string(i) + "\" ";
    int counted = 0;
    std::vector<std::string> texts;
    const std::vector<Entry> got = parse(text, 256, &counted, &texts);
    EXPECT_EQ(counted, 300);
    ASSERT_EQ(got.size(), 256u);
    EXPECT_EQ(got[255].value, 255);
    EXPECT_EQ(texts[255], "L255");
}

TEST(ScaleLists, LongWordsAndLabelsAreCut)
{
    const std::string label(100, 'a');
    int counted = 0;
    std::vector<std::string> texts;
    // The label of 100 letters comes back with 63. For the word of 80 digits the test looks at the
    // entry's first value, 2.
    const std::vector<Entry> got = parse("1 \"" + label + "\" 2 " + std::string(80, '3'), 0, &counted, &texts);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(texts[0], std::string(63, 'a'));
    EXPECT_EQ(got[1].value, 2);
}

TEST(ScaleLists, ReplacedTextsAreFreed)
{
    // A stored list whose texts are replaced by numbers on a second parse:
    // the leak checker sees every text freed.
    float v[2], v2[2];
    char *t[2] = {nullptr, nullptr};
    int n = 0;
    char first[] = "1 \"a\" 2 \"b\"";
    anal_list_values(first, v, v2, t, &n, 2);
    ASSERT_NE(t[1], nullptr);
    // The same arrays are filled again, now with pairs, so both slots must drop their labels.
    char second[] = "1 5 2 6";
    anal_list_values(second, v, v2, t, &n, 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t[0], nullptr);
    EXPECT_EQ(t[1], nullptr);
    EXPECT_EQ(v2[1], 6);
}

}  // namespace
