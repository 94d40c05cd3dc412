// Contour level lists: the reader's tokens, brackets and keyword tables,
// its limits, and the writer's text read back.
#include "model/surface_sets.h"
#include "surface/level_lists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

ContourSet automatic_set()
{
    ContourSet s{};
    s.def_color = s.def_line = s.def_mark = 98;
    s.def_label = 99;
    return s;
}

struct Codes {
    int color, line, mark, label;
};

Codes codes(int i) { return {StdGfx[i].color, StdGfx[i].line, StdGfx[i].mark, StdGfx[i].label}; }

}  // namespace

TEST(LevelLists, AutomaticStylesCycleThroughThirteenColours)
{
    std::string text;
    for (int i = 1; i <= 14; ++i)
        text += std::to_string(i) + " ";
    ASSERT_EQ(Ard_read_levels(text.c_str(), automatic_set()), 1);
    ASSERT_EQ(NbContours, 14);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StdGfx[i].from, i + 1.0f);
        EXPECT_EQ(StdGfx[i].to, i + 1.0f);
        EXPECT_EQ(StdGfx[i].step, 1.0f);
        EXPECT_EQ(codes(i).color, i) << "Red, Blue, Magenta";
        EXPECT_EQ(codes(i).line, 0);
        EXPECT_EQ(codes(i).mark, 0);
        EXPECT_EQ(codes(i).label, 0);
    }
    EXPECT_EQ(codes(13).color, 0) << "the 14th is Red again";

    // Chosen defaults are taken as they are.
    ContourSet chosen = automatic_set();
    chosen.def_color = 5;
    chosen.def_line = 2;
    chosen.def_mark = 3;
    chosen.def_label = 1;
    ASSERT_EQ(Ard_read_levels("7 8", chosen), 1);
    EXPECT_EQ(codes(1).color, 5);
    EXPECT_EQ(codes(1).line, 2);
    EXPECT_EQ(codes(1).mark, 3);
    EXPECT_EQ(codes(1).label, 1);
}

TEST(LevelLists, BracketKeywords)
{
    const struct {
        const char *text;
        Codes want;
    } cases[] = {
        {"1 [Dash red]", {0, 4, 0, 0}},
        {"1 [LongDash]", {0, 5, 0, 0}},
        {"1 [Dashdot]", {0, 6, 0, 0}},
        {"1 [FCircle]", {0, 0, 14, 0}},
        {"1 [FSquare Circle]", {0, 0, 9, 0}},  // table order: Circle first
        {"1 [FSquare]", {0, 0, 10, 0}},
        {"1 [Square]", {0, 0, 5, 0}},
        {"1 [nolabel]", {0, 0, 0, 0}},
        {"1 [LABEL]", {0, 0, 0, 1}},
        {"1 [Label Forest NoLine X]", {5, 1, 4, 1}},
        {"1 [White MicroDash]", {16, 2, 0, 0}},
        {"1[Blue]", {0, 0, 0, 0}},          // no blank: one token, default styles
        {"[Blue] 1", {0, 0, 0, 0}},         // a bracket before the number is ignored
        {"1 [Blue] [Green]", {1, 0, 0, 0}}, // only the first bracket counts
        {"1 [Blue\nGreen]", {1, 0, 0, 0}},  // the bracket ends at the newline
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Ard_read_levels(c.text, automatic_set()), 1);
        ASSERT_GE(NbContours, 1);
        const Codes got = codes(0);
        EXPECT_EQ(got.color, c.want.color);
        EXPECT_EQ(got.line, c.want.line);
        EXPECT_EQ(got.mark, c.want.mark);
        EXPECT_EQ(got.label, c.want.label);
    }
}

TEST(LevelLists, UnclosedBracketIsSearchedOverTenCharacters)
{
    // "[Blue Dash" is searched; Green lies beyond it. The rest is then read
    // token by token, so 2 is a level of its own.
    ASSERT_EQ(Ard_read_levels("1 [Blue Dash Green 2", automatic_set()), 1);
    ASSERT_EQ(NbContours, 2);
    EXPECT_EQ(codes(0).color, 1);
    EXPECT_EQ(codes(0).line, 4);
    EXPECT_EQ(StdGfx[1].from, 2.0f);
    EXPECT_EQ(codes(1).color, 1) << "ordinal 1: Blue";
}

TEST(LevelLists, DroppedValuesAndShortTexts)
{
    ASSERT_EQ(Ard_read_levels("1 -8421 nan inf word 3", automatic_set()), 1);
    ASSERT_EQ(NbContours, 2);
    EXPECT_EQ(StdGfx[0].from, 1.0f);
    EXPECT_EQ(StdGfx[1].from, 3.0f);

    std::string many;
    for (int i = 0; i < 205; ++i)
        many += std::to_string(i) + "\n";
    ASSERT_EQ(Ard_read_levels(many.c_str(), automatic_set()), 1);
    EXPECT_EQ(NbContours, ARD_MAXLEVELS);
    EXPECT_EQ(StdGfx[ARD_MAXLEVELS - 1].from, 199.0f);

    // A text of one character is not read: the list stays.
    EXPECT_EQ(Ard_read_levels("5", automatic_set()), 0);
    EXPECT_EQ(NbContours, ARD_MAXLEVELS);
    EXPECT_EQ(Ard_read_levels(nullptr, automatic_set()), 0);
    ASSERT_EQ(Ard_read_levels("5 ", automatic_set()), 1);
    EXPECT_EQ(NbContours, 1);
}

TEST(LevelLists, WriterForms)
{
    ContourSet s = automatic_set();
    s.nlevels = 1;
    s.levels[0] = {2.5f, 2.5f, 1.0f, 0, 0, 0, 1};
    EXPECT_EQ(Ard_write_levels(s), "  2.5\t [Red Solid NoMark Label]\n\n");

    // Ranges come first; codes outside the tables are reduced as the curve
    // setters reduce them.
    s.nlevels = 2;
    s.levels[1] = {1, 10, 1, 99, -9, 30, 5};
    EXPECT_EQ(Ard_write_levels(s), "from 1 to 10 by 1    [Black NoLine NoMark Label]\n"
                                   "  2.5\t [Red Solid NoMark Label]\n\n");
    s.nlevels = 0;
    EXPECT_EQ(Ard_write_levels(s), "");
}

TEST(LevelLists, WrittenListsReadBack)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> mant(-99999, 99999), expo(-8, 8), code(0, 200);
    ContourSet s = automatic_set();
    s.nlevels = ARD_MAXLEVELS;
    for (int i = 0; i < ARD_MAXLEVELS; ++i) {
        // Values "%g" prints exactly: five significant digits.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%de%d", mant(rng), expo(rng));
        const float v = std::stof(buf);
        // Colours 13 to 15 share one filler keyword.
        const int colour = code(rng) % 14;
        s.levels[i] = {v, v, 1.0f, colour == 13 ? 16 : colour, code(rng) % 8, code(rng) % 15, code(rng) % 2};
    }
    // Long values: all 200 levels are written, whatever the text length.
    s.levels[0].from = s.levels[0].to = -1.23457e+38f;
    const std::string text = Ard_write_levels(s);
    ASSERT_EQ(Ard_read_levels(text.c_str(), automatic_set()), 1);
    ASSERT_EQ(NbContours, ARD_MAXLEVELS);
    for (int i = 0; i < ARD_MAXLEVELS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StdGfx[i].from, s.levels[i].from);
        EXPECT_EQ(codes(i).color, s.levels[i].color);
        EXPECT_EQ(codes(i).line, s.levels[i].line);
        EXPECT_EQ(codes(i).mark, s.levels[i].mark);
        EXPECT_EQ(codes(i).label, s.levels[i].label);
    }
}
