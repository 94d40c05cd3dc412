// Markup conversion, accent replacement, blank helpers and the PostScript
// size estimate of marked-up texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/markup.h"

namespace {

// Pairs what filtlen returns with the text it writes, so that a table row can check both from one
// call.
struct Converted {
    int result;
    std::string out;
};

// The buffer is filled with Z instead of zeros, so the returned string ends only where filtlen
// itself has put a terminator.
Converted convert(const std::string &text)
{
    std::vector<char> out(filtlen_out_size(text.size()) + 8, 'Z');
    const int r = filtlen(text.c_str(), out.data());
    return {r, std::string(out.data())};
}

// Builds the code bytes from integers, because a hex escape in a literal would swallow a following
// digit: the 2 after the raise code in "a^2" would become part of the escape.
std::string S(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

TEST(Filtlen, ConvertsMarkupIntoCodes)
{
    struct Case {
        const char *text;
        std::string out;
        int result;
    };
    // Code 1 opens a $ group, 2 a raised one, 3 a lowered one, and 6 closes each of them. The
    // result is the length of the widest line with raised and lowered characters counted as 0.7,
    // cut to an integer: "10^{-3}" gives 2 + 2 x 0.7 = 3.4, so 3. Longer texts that end up without
    // codes give -1, while a single character gives 1 and an empty text 0.
    const Case cases[] = {
        {"a^2", "a" + S({2}) + "2" + S({6}), 1},
        {"10^{-3}", "10" + S({2}) + "-3" + S({6}), 3},
        {"$a", S({1}) + "a" + S({6}), 1},
        {"$$", "$", -1},
        {"x$$y", "x$y", -1},
        {"a^^b__c", "a^b_c", -1},
        {"H_2O", "H" + S({3}) + "2" + S({6}) + "O", 2},
        {"${abc}d", S({1}) + "abc" + S({6}) + "d", 4},
        {"a^{2}_{i}", "a" + S({2}) + "2" + S({6, 3}) + "i" + S({6}), 2},
        {"}a", "}a", -1},
        {"a}^{b}}", "a}" + S({2}) + "b" + S({6}) + "}", 3},
        {"a\\\\b", "a\\b", -1},
        {"one\\ntwo", "one\ntwo", -1},
        {"one\ntwo", "one\ntwo", -1},
        {"widest\\nx^2", "widest\nx" + S({2}) + "2" + S({6}), 6},
        {"caf\\'e", "caf\\'e", -1},
        {"\\$x", "\\$x", -1},
        {"a", "a", 1},
        {"$", "$", 1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const Converted got = convert(c.text);
        EXPECT_EQ(got.out, c.out) << c.text;
        EXPECT_EQ(got.result, c.result) << c.text;
    }
    // The buffer starts with a letter, so the check below passes only if a null text still gets a
    // terminator written.
    char out[4] = "x";
    EXPECT_EQ(filtlen(nullptr, out), 0);
    EXPECT_EQ(out[0], '\0');
}

TEST(Filtlen, MarkerAtTheEndStopsAtTheTerminator)
{
    // The converted text ends right after the opening code; nothing beyond
    // the text's terminator is read (the sanitizer checks that).
    for (const char *text : {"ab^", "ab_", "ab$", "ab\\"}) {
        const std::string t = text;
        // A heap copy without a spare byte, so that reading even one position past the terminator
        // leaves the allocation.
        std::vector<char> exact(t.begin(), t.end());
        exact.push_back('\0');
        std::vector<char> out(filtlen_out_size(t.size()));
        filtlen(exact.data(), out.data());
        // Only the first two characters are compared here, since the third differs: an opening
        // code for the three markers, the backslash itself for the last text.
        EXPECT_EQ(std::string(out.data()).substr(0, 2), "ab") << text;
        EXPECT_EQ(std::string(out.data()).size(), 3u) << text;
    }
    EXPECT_EQ(convert("ab^").out, "ab" + S({2}));
    EXPECT_EQ(convert("ab\\").out, "ab\\");
}

TEST(Filtlen, DeepNestingIsConverted)
{
    std::string text;
    for (int i = 0; i < 300; ++i) text += "^{";
    text += "x";
    for (int i = 0; i < 300; ++i) text += "}";
    const Converted got = convert(text);
    // 300 opening codes, the letter and 300 closing codes make 601 bytes; the braces themselves
    // leave no trace.
    EXPECT_EQ(got.out.size(), 601u);
    EXPECT_EQ(got.result, 0);  // one character at weight 0.7
}

TEST(FiltAcc, ReplacesAccentSequencesByBaseLetters)
{
    struct Case {
        const char *text, *screen;
    };
    // Unknown sequences and a lone backslash at the end pass through unchanged, as the row with \q
    // shows.
    const Case cases[] = {
        {"\\`e", "e"},          {"\\`y", "y"},         {"\\'Y", "Y"},
        {"caf\\'e cr\\`eme", "cafe creme"},            {"\\AE\\ae\\ss", "AEaeB"},
        {"\\times\\div\\pm", "x-+"},                   {"\\Thorn\\thorn\\P", "Ppq"},
        {"\\i\\o\\O\\S", "ioOS"},                      {"\\copyright\\circledR", "cR"},
        {"\\pounds\\yen", "LY"},                       {"\\Eth\\eth", "Dd"},
        {"\\q and \\", "\\q and \\"},                  {"\\~n\\\"u\\^o\\cC", "nuoC"},
    };
    for (const Case &c : cases) {
        // The output gets no more room than the text and its terminator, so a replacement must not
        // be longer than the sequence it stands for.
        std::vector<char> out(std::string(c.text).size() + 1);
        filt_acc(c.text, out.data());
        EXPECT_STREQ(out.data(), c.screen) << c.text;
    }
}

TEST(AccentTable, CodesFollowLatin1)
{
    ASSERT_STREQ(ACC[0].glyph, "grave");
    ASSERT_STREQ(ACC[12].glyph, "caron");
    ASSERT_STREQ(ACC[13].glyph, "dotlessi");
    EXPECT_EQ(ACC[13].code, 0220);
    // From entry 14 on the code follows from the index, so inserting or reordering entries breaks
    // the table: entry 14 has code 160, and entry 27 has 173, which is the endash checked next.
    for (int i = 14; i < kAccentCount; ++i) EXPECT_EQ(ACC[i].code, 160 + i - 14) << i;
    EXPECT_STREQ(ACC[14 + 173 - 160].glyph, "endash");
    struct Case {
        const char *seq;
        int code;
    };
    const Case cases[] = {{"\\`e", 232}, {"\\`y", 253}, {"\\'e", 233}, {"\\'Y", 221}, {"\\\"y", 255},
                          {"\\AA", 197}, {"\\ss", 223}, {"\\i", 0220}, {"\\P", 182},  {"\\~N", 209}};
    for (const Case &c : cases) {
        const AccentEntry *e = accent_match(c.seq);
        ASSERT_NE(e, nullptr) << c.seq;
        EXPECT_EQ(e->code, c.code) << c.seq;
    }
    // A known accent before a letter it has no entry for finds nothing, and neither does a letter
    // without a backslash.
    EXPECT_EQ(accent_match("\\`x"), nullptr);
    EXPECT_EQ(accent_match("e"), nullptr);
}

TEST(BlankHelpers, LengthsAndRemoval)
{
    // Only a text made up of spaces counts as empty. A tab is a character, and once there is one,
    // the spaces around it count too.
    EXPECT_EQ(blk_chain(nullptr), 0);
    EXPECT_EQ(blk_chain(""), 0);
    EXPECT_EQ(blk_chain("   "), 0);
    EXPECT_EQ(blk_chain("\t"), 1);
    EXPECT_EQ(blk_chain(" a "), 3);

    // An array and not a pointer to a literal, because blk_name removes the spaces in place.
    char name[] = " a b  c ";
    EXPECT_EQ(blk_name(name), 3);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(blk_name(nullptr), 0);

    char out[16];
    // Each $ is dropped, even a doubled one, whereas filtlen turns $$ into a single $.
    my_strcpy(out, "$a$$b$");
    EXPECT_STREQ(out, "ab");

    int caps, others;
    // The space falls under the others, which are b, the space and d.
    width_count("AbC d", 5, &caps, &others);
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(others, 3);
}

TEST(PlusPetit, LowestPointer)
{
    const char text[] = "abcdef";
    const char *none[] = {nullptr, nullptr};
    EXPECT_EQ(plus_petit(2, none), 0);
    // The answer is a position counted from 1, leaving 0 for "no pointer at all". Null entries are
    // skipped but still counted, and the first of two equal pointers wins: the lowest stands at
    // positions 3 and 4, giving 3.
    const char *a[] = {nullptr, text + 3, text + 1, text + 1};
    EXPECT_EQ(plus_petit(4, a), 3);
    const char *b[] = {text + 2};
    EXPECT_EQ(plus_petit(1, b), 1);
}

TEST(PSTextExtents, WidthsAndHeights)
{
    struct Case {
        const char *text;
        float width, height;
    };
    const Case cases[] = {
        {"AB", 140.0f, 100.0f},                  // 2 capitals x 0.7
        {"ab", 100.0f, 100.0f},                  // 2 others x 0.5
        {"a^2", 50.0f + 30.0f, 100.0f},          // raised part at 0.6 of the size
        {"a^{2}_{i}", 50.0f + 30.0f, 100.0f},    // the 2 stacks over the i
        {"$a", 50.0f, 100.0f},                   // the symbol font changes nothing
        {"ab\\nABC", 210.0f, 200.0f},            // widest line, two lines
        {"a\\n\\nb", 50.0f, 300.0f},             // an empty line counts
        {"\\'eA", 120.0f, 100.0f},               // accents measured as their letter
        {"", 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        // Negative starting values show that the call stores both results even when they are zero.
        float w = -1, h = -1;
        my_PSTextExtents(100.0, c.text, &w, &h);
        EXPECT_NEAR(w, c.width, 1e-3) << c.text;
        EXPECT_NEAR(h, c.height, 1e-3) << c.text;
    }
    float w = -1, h = -1;
    my_PSTextExtents(100.0, nullptr, &w, &h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST(PSTextExtents, TooManyGroupsAreReportedNotOverrun)
{
    std::string text;
    for (int i = 0; i < 60; ++i) text += "${";
    text += "x";
    for (int i = 0; i < 60; ++i) text += "}";
    // Capturing has to start before the call, as the message about the braces goes to standard
    // output.
    testing::internal::CaptureStdout();
    float w, h;
    my_PSTextExtents(10.0, text.c_str(), &w, &h);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Too much braces"), std::string::npos);
    // The estimate still comes out as for a plain x: 0.5 x 10 wide and one line of 10 high.
    EXPECT_NEAR(w, 5.0f, 1e-4);
    EXPECT_NEAR(h, 10.0f, 1e-4);
}

}  // namespace
