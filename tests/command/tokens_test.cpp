// Token and value decoders: numbers, value words, file names, labels, word
// and text options, number and position lists, mode and print words.
#include <gtest/gtest.h>

#include "command/options.h"
#include "command/tokens.h"

#include <string>

// Each kind of style word has its own decoder with its own codes. The lookups ignore case, and -1
// means the word is not in that table, so Red, a colour, is -1 as a line style. Undef is a known
// word with code 99, which keeps it apart from the -1 of an unknown one.
TEST(ValueWords, Tables)
{
    EXPECT_EQ(Ftrdec_colorstyle("red"), 0);
    EXPECT_EQ(Ftrdec_colorstyle("Turquoise"), 12);
    EXPECT_EQ(Ftrdec_colorstyle("WHITE"), 16);
    EXPECT_EQ(Ftrdec_colorstyle("Undef"), 99);
    EXPECT_EQ(Ftrdec_colorstyle("redish"), -1);  // whole words only
    EXPECT_EQ(Ftrdec_linestyle("LongDash"), 5);
    EXPECT_EQ(Ftrdec_linestyle("Red"), -1);
    int code = 0;
    EXPECT_EQ(Ftrdec_symbstyle("x", &code), 4);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(Ftrdec_symbstyle("FCircle"), 14);
}

TEST(FileName, Extraction)
{
    struct Case {
        const char *text;
        // Where this is 0, the name and rest columns are only fillers: the loop checks them just
        // for texts in which a name is found.
        int found;
        const char *name;
        // After a quoted name the rest starts right behind the closing quote, so the blank stays:
        // " NColumns=2". After a bare name the blank that ends it is consumed too: "NLines=3".
        const char *rest;  // the text from the rest position on
    } cases[] = {
        {" File=\"my data.txt\" NColumns=2", 1, "my data.txt", " NColumns=2"},
        // Blanks after the opening quote and before the closing one go in the file= form.
        {" File=\" a.txt  \" x", 1, "a.txt", " x"},
        {" FILE = b.txt NLines=3", 1, "b.txt", "NLines=3"},
        {" MyFile=c.txt ", 1, "c.txt", ""},
        {" FileName=\"d.txt\"", 1, "d.txt", ""},
        // A quoted name alone keeps its inner and outer blanks.
        {" \" e f.txt \" 3 1 2", 1, " e f.txt ", " 3 1 2"},
        // The first quoted string wins, even before the file option.
        {" Title=\"A title\" File=\"g.txt\"", 1, "A title", " File=\"g.txt\""},
        // A bare first word needs a blank after it.
        {" h.txt 2 1 2", 1, "h.txt", "2 1 2"},
        {" h.txt", 0, "", ""},
        {" File=i.txt", 0, "", ""},
        {" i.txt ", 1, "i.txt", ""},
        {" \"j.txt", 0, "", ""},
        {" \"j.txt ", 1, "j.txt", ""},
        {"", 0, "", ""},
        {"   ", 0, "", ""},
        {"#x.txt ", 0, "", ""},
    };
    for (const Case &c : cases) {
        std::string name;
        size_t rest = 0;
        EXPECT_EQ(Ftrfind_filename(c.text, name, &rest), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(name, c.name) << c.text;
            EXPECT_STREQ(c.text + rest, c.rest) << c.text;
        }
    }
}

TEST(FileName, OutputFileOption)
{
    std::string name;
    EXPECT_EQ(Ftrfind_file(" Landscape File=\"out.ps\" copies=2", name), 1);
    EXPECT_EQ(name, "out.ps");
    // A name that ends the line is taken as written.
    EXPECT_EQ(Ftrfind_file(" file=out2.ps", name), 1);
    EXPECT_EQ(name, "out2.ps");
    // Unlike Ftrfind_filename, this one needs the file option: a quoted name alone is not found.
    EXPECT_EQ(Ftrfind_file(" \"out.ps\"", name), 0);
    EXPECT_EQ(Ftrfind_file("  ", name), 0);
}

TEST(Labels, Escapes)
{
    struct Case {
        const char *text;
        // The result is 0 only for the empty text. A text without a quote still gives 1, with an
        // empty label, so a caller cannot take 1 to mean that a label was there.
        int result;
        const char *label;
        // True runs Ftrfind_label_bis, which also accepts single quotes. The label then ends at
        // the same kind of quote that opened it, so the apostrophe in "it's" does not cut it
        // short.
        bool bis;
    } cases[] = {
        {" \"Title\" height=2", 1, "Title", false},
        {" \"say \\\"hi\\\"\"", 1, "say \\\"hi\\\"", false},
        {" \"two\\nlines\"", 1, "two\nlines", false},
        {" \"unclosed", 1, "unclosed", false},
        {" no quote", 1, "", false},
        {"", 0, "", false},
        {" 'single' \"double\"", 1, "single", true},
        {" 'single' \"double\"", 1, "double", false},
        {" \"it's\"", 1, "it's", true},
    };
    for (const Case &c : cases) {
        // Filled beforehand, so that the cases expecting an empty label show that the call clears
        // the old text.
        std::string label = "junk";
        int r = c.bis ? Ftrfind_label_bis(c.text, label) : Ftrfind_label(c.text, label);
        EXPECT_EQ(r, c.result) << c.text;
        EXPECT_EQ(label, c.label) << c.text;
    }
}

TEST(TextOptions, StrLettersString)
{
    std::string out;
    size_t index = 0;
    EXPECT_EQ(Ftrfind_str(" File=\"a\\b.txt\" x", out, &index), 1);
    EXPECT_EQ(out, "a\\b.txt");
    // Index 15 is the blank just past the closing quote, which stands at 14.
    EXPECT_EQ(index, 15u);
    EXPECT_EQ(Ftrfind_str("", out, &index), 0);

    int last = 0;
    // The text is taken from the first non-blank up to the first number outside quotes, so the 2.0
    // in the quoted part does not end it. Position 16 is the blank before 12.
    Ftrfind_letters("  \"Sig 2.0\" Bold 12 x", out, &last);
    EXPECT_EQ(out, "\"Sig 2.0\" Bold ");
    EXPECT_EQ(last, 16);

    EXPECT_EQ(Ftr_string(" format = \"%.2f\" x", "FORMAT", out), 1);
    EXPECT_EQ(out, "%.2f");
    // An unclosed quote fails here and empties the output, whereas Ftrfind_label accepts an
    // unclosed label.
    EXPECT_EQ(Ftr_string(" format=\"%.2f", "FORMAT", out), 0);
    EXPECT_EQ(out, "");

    std::string q = "\"a\"b\"";
    // The quotes are removed in place through the raw buffer, so the string object still has its
    // old size of 5. That is why the result is compared as a C string.
    Ftr_flitG(q.data());
    EXPECT_STREQ(q.c_str(), "ab");

    testing::internal::CaptureStdout();
    printf_text_filtr("a\nb");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"a\\nb\"");
}

TEST(NumberLists, DecodeText)
{
    float v[5] = {0, 0, 0, 0, 0};
    // A word that is no number still takes its slot and is counted: "two" puts -8421 in v[1], and
    // 3.5 stays the third value.
    EXPECT_EQ(Ftr_decode_text(" 1 two 3.5", 5, v), 3);
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v[1], -8421.0f);
    EXPECT_FLOAT_EQ(v[2], 3.5f);
    EXPECT_EQ(Ftr_decode_text(" 1 2 3", 2, v), 2);
    EXPECT_EQ(Ftr_decode_text("", 2, v), 0);
}

TEST(NumberLists, Positions)
{
    struct Case {
        const char *text;
        // Number of values asked for. Those the text does not supply come back as -1, as the last
        // two do for "1 2" with 4 asked. Percentages are stored as fractions, 10% as 0.1, even
        // when the result is 0.
        int n;
        int percent;
        float a, b, c, d;
    } cases[] = {
        {"10% 20% 30% 40%", 4, 1, 0.1f, 0.2f, 0.3f, 0.4f},
        {"1 2 3 4", 4, 0, 1, 2, 3, 4},
        // Only the last value decides the result.
        {"10% 20% 3 4", 4, 0, 0.1f, 0.2f, 3, 4},
        {"1 2", 4, 0, 1, 2, -1, -1},
        {"50%x 2", 2, 0, 0.5f, -1, 0, 0},
    };
    for (const Case &c : cases) {
        float a = 0, b = 0, cc = 0, d = 0;
        EXPECT_EQ(Ftr_find_pos(c.text, c.n, &a, &b, &cc, &d), c.percent) << c.text;
        EXPECT_FLOAT_EQ(a, c.a) << c.text;
        EXPECT_FLOAT_EQ(b, c.b) << c.text;
        EXPECT_FLOAT_EQ(cc, c.c) << c.text;
        EXPECT_FLOAT_EQ(d, c.d) << c.text;
    }
    // A "%" after a blank is not a percentage of the value before it.
    float a = 0, b = 0;
    EXPECT_EQ(Ftr_find_pos("50 % 7", 1, &a, &b, nullptr, nullptr), 0);
    EXPECT_FLOAT_EQ(a, 50);
}

TEST(StyleWords, PositionalOptions)
{
    int number = 0;
    size_t rest = 0;
    const char *text = " 2 Blue Dash Red Bold 3";
    // The results are left in shared flags that the next decoder call overwrites, so they are read
    // straight after each call. COLOR stays 1 although Red, code 0, follows Blue. The number
    // returned is the 3 after the style words, not the leading 2, and the rest position is at the
    // blank before it.
    Ftr_analoptions(text, &number, &rest);
    EXPECT_EQ(Get_Flag("COLOR"), 1);
    EXPECT_EQ(Get_Flag("LINE"), 4);
    EXPECT_EQ(Get_Flag("SYMB"), 1);
    EXPECT_EQ(Get_Flag("BOLD"), 1);
    EXPECT_EQ(number, 3);
    EXPECT_STREQ(text + rest, " 3");

    // Without a style word the leading 4 is not taken as the number: number is -1 and rest goes
    // back to 0, leaving the whole text to the caller.
    Ftr_analoptions(" 4 x-label", &number, &rest);
    EXPECT_EQ(Get_Flag("COLOR"), 0);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(rest, 0u);

    int colour = 0;
    const char *axis = " Right Green 5  rest";
    // Here the rest position lies behind the number and the blanks after it, while Ftr_analoptions
    // stops before the number. A missing colour gives -1, but the number is still read.
    Ftr_anal_col(axis, &colour, &number, &rest);
    EXPECT_EQ(colour, 4);
    EXPECT_EQ(number, 5);
    EXPECT_STREQ(axis + rest, "rest");
    Ftr_anal_col(" 7 rest", &colour, &number, &rest);
    EXPECT_EQ(colour, -1);
    EXPECT_EQ(number, 7);

    Ftr_anal_label_col(" Background=White Foreground=Blue");
    EXPECT_EQ(Get_Flag("BACK"), 16);
    EXPECT_EQ(Get_Flag("FORE"), 1);
    // Without a Background option the flag becomes -1; the 16 of the call before must not linger.
    Ftr_anal_label_col(" nothing");
    EXPECT_EQ(Get_Flag("BACK"), -1);
}

TEST(ModeWords, FitModesAndPrint)
{
    Ftr_str_function(" Function=Spline Fit_Result_As_Annotation=Yes");
    EXPECT_EQ(Get_Flag("FUNC"), 2);
    EXPECT_EQ(Get_Flag("FIT_RESULT_AS_ANNOTATION"), 1);
    // The annotation option is absent this time, so its flag must fall from 1 back to 0.
    Ftr_str_function(" \"Function=Bezier\"");
    EXPECT_EQ(Get_Flag("FUNC"), 0);
    EXPECT_EQ(Get_Flag("FIT_RESULT_AS_ANNOTATION"), 0);

    int merge = 0, replace = 0, exchange = 0;
    Ftr_decod_mode(" Replace Add Merge Variable=Y", &merge, &replace, &exchange);
    EXPECT_EQ(merge, 1);
    EXPECT_EQ(replace, 0);  // the last of Replace and Add wins
    EXPECT_EQ(exchange, 1);

    int landscape = 0, mode = 0, fit = 0;
    // The quoted "Color" does not override GrayScale. The mode is 1 here, 2 when the text has no
    // mode word, and 0 for Black&White.
    Ftrfind_opt_prt(" Landscape GrayScale \"Color\"", &landscape, &mode);
    EXPECT_EQ(landscape, 1);
    EXPECT_EQ(mode, 1);
    Ftrfind_opt_prt(" x", &landscape, &mode);
    EXPECT_EQ(landscape, 0);
    EXPECT_EQ(mode, 2);
    Ftrfind_opt_cell(" ScaleToFrame Black&White", &landscape, &fit, &mode);
    EXPECT_EQ(fit, 1);
    EXPECT_EQ(mode, 0);

    // Left uninitialised on purpose of the check: the call has to write all six, also those not
    // named in the text, or the sum below is meaningless. A sum of 3 with tc, g and b at 1 also
    // shows that TopCurve does not count as Top.
    int t, b, g, s, tc, bc;
    Ftrfind_opt_3d(" TopCurve Grids Bottom", &t, &b, &g, &s, &tc, &bc);
    EXPECT_EQ(t + b + g + s + tc + bc, 3);
    EXPECT_EQ(tc, 1);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 1);
    int r, d, tr;
    Ftrfind_opt_surf(" Regions Dots", &r, &s, &d, &tr);
    EXPECT_EQ(r + s + d + tr, 2);
}

TEST(LabelList, NonListOptionsRemoved)
{
    // An option goes together with its value, so the 2 of size=2 cannot pass for a label position.
    // The blanks between the options remain, which is why the results start with blanks.
    EXPECT_EQ(Ftrfind_digit_collab("format=\"%g\" size=2 list= 1 \"a\" 2 \"b\""),
              "    1 \"a\" 2 \"b\"");
    EXPECT_EQ(Ftrfind_digit_collab("Color=Red LabelStep=2 0 \"z\""), "  0 \"z\"");
}
