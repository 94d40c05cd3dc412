// Option words and keyword flags: get_val, the whole-line scan and the
// keyword-flag scan.
#include <gtest/gtest.h>

#include "command/options.h"

#include <cmath>
#include <string>

TEST(OptionWords, TableShape)
{
    EXPECT_STREQ(WORDS[0].name, "curve=");
    EXPECT_STREQ(WORDS[kOptionWordCount - 1].name, "ReadStep=");
    EXPECT_EQ(WORDS[78].name, nullptr);
    EXPECT_EQ(WORDS[79].name, nullptr);
    for (int i = 0; i < kOptionWordCount; ++i) {
        std::string n = WORDS[i].name;
        EXPECT_EQ(n.back(), '=') << n;
    }
}

TEST(OptionWords, GetVal)
{
    struct Case {
        const char *text;
        const char *word;
        int found;
        float value;
        int percent;
    } cases[] = {
        {"XStart=50% YStart=1", "XStart=", 1, 0.5f, 1},
        {"XStart=50 %", "XStart=", 1, 0.5f, 1},
        {"XStart=50", "XStart=", 1, 50, 0},
        {"XStart=-.5", "XStart=", 1, -0.5f, 0},
        {"xstart=1e2%", "XStart=", 1, 100, 0},  // no percent after an exponent
        // The number is looked for past the words that follow.
        {"Curve= SOLID Thickness=2", "curve=", 1, 2, 0},
        // The option word matches inside a longer word; the first place wins.
        {"LabelHeight=3 Height=2", "height=", 1, 3, 0},
        {"Height=2 LabelHeight=3", "height=", 1, 2, 0},
        {"RadiusMax=7", "max=", 1, 7, 0},
        {"classsize=4", "size=", 1, 4, 0},
        // Quoted text is never searched.
        {"Title=\"Height=9\" Height=4", "height=", 1, 4, 0},
        {"Title=\"a \\\" Height=9\" Height=4", "height=", 1, 4, 0},
        // "+" does not start a number; no number start means not found.
        {"Curve=+", "curve=", 0, 0, 0},
        {"Curve=", "curve=", 0, 0, 0},
        {"", "curve=", 0, 0, 0},
    };
    for (const Case &c : cases) {
        Set_Word(c.word, 0);
        Unset_Word2(c.word);
        EXPECT_EQ(get_val(c.text, c.word), c.found) << c.text;
        EXPECT_FLOAT_EQ(Get_Word(c.word), c.value) << c.text;
        EXPECT_EQ(Get_Word2(c.word), c.percent) << c.text;
    }
    // A lone "-" is found but stores nothing.
    Set_Word("curve=", 5);
    EXPECT_EQ(get_val("Curve=- x", "curve="), 1);
    EXPECT_FLOAT_EQ(Get_Word("curve="), 5);
}

TEST(OptionWords, WordValue)
{
    std::string out;
    EXPECT_EQ(get_str(" Function=Polynomial order=2", "FUNCTION", out), 1);
    EXPECT_EQ(out, "Polynomial");
    // Quoted text is skipped; a quoted value keeps its closing quote.
    EXPECT_EQ(get_str(" \"Command=x\" Command=\"gv -q\"", "COMMAND", out), 1);
    EXPECT_EQ(out, "gv");
    EXPECT_EQ(get_str(" Command=\"gv\"", "COMMAND", out), 1);
    EXPECT_EQ(out, "gv\"");
    EXPECT_EQ(get_str(" Command= 12", "COMMAND", out), 0);
}

TEST(OptionWords, PercentTest)
{
    EXPECT_EQ(Ftr_find_pourcent("50%"), 1);
    EXPECT_EQ(Ftr_find_pourcent("50  %"), 1);
    EXPECT_EQ(Ftr_find_pourcent("5e2%"), 0);  // not after an exponent letter
    EXPECT_EQ(Ftr_find_pourcent("50 x%"), 0);
}

TEST(OptionWords, WholeLineScanAndSynonyms)
{
    Set_Word("UndefValue=", 0);
    Set_Word("thickness=", 0);
    Set_Word("ncolumns=", 17);
    EXPECT_EQ(Ftr_anallineoptions("MissingValue=-999 LineWidth=3"), 1);
    EXPECT_FLOAT_EQ(Get_Word("UndefValue="), -999);
    EXPECT_FLOAT_EQ(Get_Word("MissingValue="), -999);
    EXPECT_FLOAT_EQ(Get_Word("Thickness="), 3);
    // Words not on the line keep their values.
    EXPECT_FLOAT_EQ(Get_Word("NColumns="), 17);
    EXPECT_EQ(Ftr_anallineoptions(" data.txt ScatterPlot 1 2"), 0);
}

TEST(OptionWords, UnknownNames)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(Get_Word("nosuch="), 0);
    EXPECT_EQ(Get_Flag("NOSUCH"), 0);
    Set_Word("nosuch=", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Get_Word Unknown word: nosuch=\nGet_Flag Unknown word: NOSUCH\n"
              "Set_Word Unknown word: nosuch=\n");
}

TEST(KeywordFlags, FileTypeScan)
{
    struct Case {
        const char *text;
        const char *flag;
        int value;
    } cases[] = {
        {"Red", "COLOR", 0},
        {"black", "COLOR", 3},
        {"", "COLOR", 3},
        // WHITE is the last colour word found in BLACK&WHITE.
        {"BLACK&WHITE", "COLOR", 16},
        {"LongDash", "LINE", 5},
        {"Dash", "LINE", 4},
        {"SmallDash", "LINE", 3},
        // "X " needs a blank after it.
        {"Red X", "SYMB", 0},
        {"Red X Size=2", "SYMB", 4},
        {"FSquare", "SYMB", 10},
        // The match moves past the whole word: BARS inside ErrorBarsY is not seen.
        {"Style=ErrorBarsY", "FILEMODE", 3},
        {"Style=ErrorBarsY", "HISTOTYPE", 0},
        {"Bars", "HISTOTYPE", 2},
        {"BarsWithGap", "HISTOTYPE", 3},
        {"DataType=16bitsigned", "FILETYPE", 3},
        {"DataType=16bitsigned", "FILESIGN", 1},
        {"DataType=16bit", "FILETYPE", 0},  // 16BIT needs a blank after it
        {"DataType=16bit ", "FILETYPE", 3},
        {"DataType=8bit", "FILETYPE", 2},
        {"TIFFGIF", "FILETYPE", 6},
        {"Mode=Polar", "ROTETA", 1},
        {"Logarithm", "AXISTYPE", 1},
        {"UserFormula", "AXISTYPE", 2},
        // The option word TICK is found inside NOTICK, and YES follows.
        {"NOTICK=YES", "NOTICK", 1},
        {"Label=NO", "LABEL", 0},
        {"NoLabel", "LABEL", 0},
        {"SquareFrame=YES", "SQUARE", 1},
        {"Show=No", "SHOW", 0},
        // Words in quotes or brackets are not keywords.
        {"\"Red\" [Blue]", "COLOR", 3},
        {"Left", "POSIT", 3},
        {"Left", "SIDE", 1},
        {"Right", "SIDE", 0},
        {"Bold", "BOLD", 1},
    };
    for (const Case &c : cases) {
        Set_Flag("NOTICK", 0);
        Ftr_file_type(c.text);
        EXPECT_EQ(Get_Flag(c.flag), c.value) << c.text << " " << c.flag;
    }
}

TEST(KeywordFlags, ResetAndNameType)
{
    Set_Flag("ROTETA", 1);
    Set_Flag("SMOOTH", 1);
    Ftr_file_type("DataType=Float Red");
    EXPECT_STREQ(nametype, "FLOAT");
    EXPECT_EQ(Get_Flag("COLOR"), 0);
    Ftr_file_type("nothing");
    EXPECT_EQ(std::string(nametype), std::string(22, ' '));
    EXPECT_EQ(Get_Flag("COLOR"), 3);
    EXPECT_EQ(Get_Flag("FILETYPE"), 0);
    // ROTETA and SMOOTH are not reset by a scan.
    EXPECT_EQ(Get_Flag("ROTETA"), 1);
    EXPECT_EQ(Get_Flag("SMOOTH"), 1);
    Set_Flag("ROTETA", 0);
    Set_Flag("SMOOTH", 0);
}

TEST(KeywordFlags, YesNo)
{
    Set_Flag("CLOCKWISE", 5);
    Ard_get_yesno("Clockwise=maybe", "CLOCKWISE", "CLOCKWISE");
    EXPECT_EQ(Get_Flag("CLOCKWISE"), 5);
    Ard_get_yesno("Clockwise = yes", "CLOCKWISE", "CLOCKWISE");
    EXPECT_EQ(Get_Flag("CLOCKWISE"), 1);
    Ard_get_yesno("clockwise=No", "CLOCKWISE", "CLOCKWISE");
    EXPECT_EQ(Get_Flag("CLOCKWISE"), 0);

    const char *text = "LongDash";
    const char *pos = text;
    EXPECT_EQ(Ard_strncasecmp(&pos, "LONG"), 0);
    EXPECT_STREQ(pos, "Dash");
    EXPECT_NE(Ard_strncasecmp(&pos, "LONG"), 0);
    EXPECT_STREQ(pos, "Dash");
}
