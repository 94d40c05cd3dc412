// The size of a text grid taken from the file when the command gives none:
// columns from the first line after the header, lines from the count of
// every token that starts a number. The counts below are those of a token
// read by the number scanner, so a quicker count that judges a token
// otherwise than the scanner does shows here.
#include "reader_fixture.h"

#include "base/numscan.h"
#include "read/surface_files.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace reader_test;
using ardeno_test::write_file;

TEST_F(ReaderTest, GridSizeCountsWhatTheScannerReads)
{
    const std::string form_feeds_399(399, '\f'), form_feeds_400(400, '\f');
    struct Case {
        const char *what;
        std::string text;
        int skip;
        int columns;   // 0: taken from the first line too
        int want_columns, want_lines;
    };
    const Case cases[] = {
        // Lines of a grid as people write them.
        {"comment and text lines", "# grid\n1 2 3\ntext line here\n4 5 6\n", 0, 3, 3, 2},
        {"blank lines", "\n\n1 2\n\n\n3 4\n\n", 0, 2, 2, 2},
        {"short and long lines run on", "1 2 3\n4 5\n6 7 8 9\n", 0, 3, 3, 3},
        {"a rest short of a line is dropped", "1 2 3\n4 5 6\n7 8\n", 0, 3, 3, 2},
        {"Windows line ends", "1 2\r\n3 4\r\n5 6\r\n", 0, 2, 2, 3},
        {"no line end at the end", "1 2\n3 4", 0, 2, 2, 2},
        {"tabs and runs of blanks", "\t 1\t\t2   3 \n  4\t5 6\t\n", 0, 3, 3, 2},
        // Number forms.
        {"exponents, signs, points", "1e5 -.5 +3 1E-2 5. .5 -0 +.25 1.0e+03\n", 0, 1, 1, 9},
        {"not a number, infinities", "nan inf -inf NaN INF Infinity nan(1) +nan -nan infx\n", 0, 1, 1, 10},
        {"beyond the float range", "1e999 -1e999 1e-999 1e38 3.5e38\n", 0, 1, 1, 5},
        {"a decimal comma: the number before it", "1,5 2,5\n3,5 4,5\n", 0, 2, 2, 2},
        // Tokens a quick look could judge otherwise than the scanner: a
        // number that runs into junk counts once, a sign or a point alone
        // or in the wrong place does not.
        {"junk after a number", "1-2 3.5.6 1e 1e+ 0x1A 12abc 1;2;3 1* 7)\n", 0, 1, 1, 9},
        {"signs and points alone", "- + -- ++ +- -+ . .. -. +. .e1 e5 -e +-5 ++5 -+5 (1) *1 [1,2]\n", 0, 1, 1, 0},
        {"signs and points before digits", "-5 +5 -.5 +.5 .5 -0.\n", 0, 1, 1, 6},
        {"words that start like numbers", "i in -in na -na nan- inf\n", 0, 1, 1, 2},
        // Characters the scanner skips before a number, within a token.
        {"form feed and vertical tab", "\f5 \v-.5 \f+3 \f \v- \f.\n", 0, 1, 1, 3},
        {"a number within the first 400 characters", form_feeds_399 + "5 1 2\n", 0, 1, 1, 3},
        {"a number beyond the first 400 characters", form_feeds_400 + "5 1 2\n", 0, 1, 1, 2},
        {"a NUL ends a token's number", std::string("\0" "5 1\0" "2 -\0" "3 \f\0" "4 .\0" "5\n", 19), 0, 1, 1, 1},
        // The header.
        {"header lines skipped", "header a\nheader 2\n1 2\n3 4\n", 2, 2, 2, 2},
        {"header not skipped", "header a\nheader 2\n1 2\n3 4\n", 0, 2, 2, 2},
        {"CR and LF each end a header line", "h\r\n1 2\r\n3 4\r\n", 3, 2, 2, 1},
        {"header of more lines than the file", "1 2\n3 4\n", 5, 2, 2, 0},
        // Columns from the first line: tokens that read whole.
        {"columns from the first line", "1 2 x 3\n4 5 6\n7 8 9\n", 0, 0, 3, 3},
        {"columns after the header", "title\n-1 +2 .5 4e1\n1 2 3 4\n", 1, 0, 4, 2},
        {"columns of a comma line: none", "1,5 2,5 3,5\n4,5 5,5 6,5\n", 0, 0, 0, 0},
        {"columns of a line of one number: none", "1\n2\n3\n", 0, 0, 0, 0},
        {"columns of CR LF lines", "1 2\r\n3 4\r\n", 0, 0, 2, 2},
    };
    for (const Case &k : cases) {
        const std::string path = dir.file("size.txt");
        write_file(path, k.text);
        int columns = k.columns, lines = -1;
        if (k.columns == 0)
            Iso_Calculate_nxny(path.c_str(), &columns, &lines, k.skip);
        else
            Iso_Calculate_ny(path.c_str(), k.columns, &lines, k.skip);
        EXPECT_EQ(columns, k.want_columns) << k.what;
        EXPECT_EQ(lines, k.want_lines) << k.what;
    }
}

TEST_F(ReaderTest, GridLineCountMatchesATokenByTokenCount)
{
    // Texts of a few hundred kB, so that tokens fall across every place
    // where the count splits its input: tokens of every kind above, long
    // ones, NULs, runs of blanks, no line end at the end. The count
    // equals one made token by token with the scanner.
    const char *const pieces[] = {"1", "-0.25", "10.5000", "1e5", "+3", ".5", "3.5.6", "1-2", "-", "+", ".",
                                  "-.", "abc", "nan", "-inf", "Inf", "in", "\f7", "\v.", "1,5", "x9", "+-1",
                                  "*", "#1", "0x1A", "\f", "\v-", "\f+"};
    auto reference = [](const std::string &text) {
        long count = 0;
        size_t at = 0;
        while (at < text.size()) {
            const size_t stop = std::min(text.find_first_of(" \t\r\n", at), text.size());
            if (stop > at) {
                const std::string token = text.substr(at, std::min<size_t>(stop - at, 400));
                const size_t n = std::min(token.size(), std::strlen(token.c_str()));
                double v;
                count += scan_number(token.data(), token.data() + n, v).found();
            }
            at = stop + 1;
        }
        return count;
    };
    std::mt19937 random(20261216);
    for (int round = 0; round < 6; ++round) {
        std::string text;
        while (text.size() < 300000) {
            const unsigned kind = random() % 40;
            if (kind == 0)   // a long token, beyond 400 characters or not
                text += std::string(random() % 500, random() % 2 ? '\f' : '7') + "5";
            else if (kind == 1)
                text += std::string(random() % 70 + 1, '9');
            else if (kind == 2)
                text += std::string("4\0", 2) + pieces[random() % std::size(pieces)];
            else if (kind == 3)
                text += std::string(1, '\0') + pieces[random() % std::size(pieces)];
            else
                text += pieces[random() % std::size(pieces)];
            if (round == 5 && text.size() >= 300000)
                break;   // no blank after the last token
            for (unsigned b = random() % 3 + 1; b > 0; --b)
                text += " \t\r\n"[random() % 4];
        }
        const std::string path = dir.file("tokens.txt");
        write_file(path, text);
        const long want = reference(text);
        for (int columns : {1, 7}) {
            int lines = -1;
            Iso_Calculate_ny(path.c_str(), columns, &lines, 0);
            EXPECT_EQ(lines, want / columns) << "round " << round;
        }
    }
}
