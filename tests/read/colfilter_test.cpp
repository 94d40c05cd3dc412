// The column data filter: the row test, the rule language, the command-file
// form and the rule file of the per-user directory.
#include <gtest/gtest.h>

#include "project/project_base.h"
#include "read/colfilter.h"
#include "support/process.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace ardeno_test;

namespace {

using Cond = std::tuple<int, float, float>;  // column from 0, low, high

std::vector<Cond> conditions()
{
    std::vector<Cond> out;
    for (int i = 0; i < CFILTER.count; ++i) out.emplace_back(CFILTER.column[i], CFILTER.low[i], CFILTER.high[i]);
    return out;
}

// Fills the table directly, without the rule parser. The size is not checked here, so conds has to
// fit the arrays of CFILTER.
void set_conditions(const std::vector<Cond> &conds)
{
    clear_CFILTERstack();
    for (size_t i = 0; i < conds.size(); ++i) {
        CFILTER.column[i] = std::get<0>(conds[i]);
        CFILTER.low[i] = std::get<1>(conds[i]);
        CFILTER.high[i] = std::get<2>(conds[i]);
    }
    CFILTER.count = static_cast<int>(conds.size());
}

// Decodes text into CFILTER and returns what was stored; the answer of the call itself is dropped.
// It also leaves the filter switched on.
std::vector<Cond> parse(const std::string &text)
{
    CDFR_Ftrace2(text.c_str());
    return conditions();
}

std::string printed()
{
    std::FILE *f = std::tmpfile();
    CDFR_print_filter(f);
    std::string out;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

// The filter lives in globals, which outlast a test. The destructor resets them even when a failed
// ASSERT leaves the test early, so the next test starts without conditions.
struct FilterOff {
    ~FilterOff()
    {
        SET_COLUMN_FILTER = 0;
        clear_CFILTERstack();
    }
};

}  // namespace

TEST(RowTest, OrWithinAColumnAndAcrossColumns)
{
    FilterOff off;
    set_conditions({{1, 1, 5}, {1, 7, 9}, {3, 0, 1}});
    const float nan = std::nanf("");
    // A row must lie in one interval of column 2 and, where it has a column 4, in the interval of
    // that one too. 6 falls between 1 to 5 and 7 to 9 and is refused.
    struct Case {
        std::vector<float> row;
        int kept;
    } cases[] = {
        {{0, 1, 0, 0}, 1},        // bounds pass
        {{0, 5, 0, 1}, 1},
        {{0, 8, 0, 0.5f}, 1},     // second interval of column 2
        {{0, 6, 0, 0.5f}, 0},     // between the intervals
        {{0, 3, 0, 2}, 0},        // column 4 fails
        {{0, 3, 0}, 1},           // column 4 absent: not tested
        {{0}, 1},
        {{0, nan, 0, 0}, 0},      // not a number fails
    };
    for (const auto &c : cases) {
        SET_COLUMN_FILTER = 0;
        EXPECT_EQ(CDFR_FILTER((int)c.row.size(), c.row.data()), 1);
        SET_COLUMN_FILTER = 1;
        EXPECT_EQ(CDFR_FILTER((int)c.row.size(), c.row.data()), c.kept) << c.row.size() << " " << c.row[1];
    }

    set_conditions({{0, 5, 1}});  // lower bound above the upper one
    float row[] = {3};
    EXPECT_EQ(CDFR_FILTER(1, row), 0);
    set_conditions({});
    EXPECT_EQ(CDFR_FILTER(1, row), 1);
}

TEST(RuleText, ParsesToConditions)
{
    FilterOff off;
    std::vector<Cond> col2 = {{1, 1, 5}};
    // Columns are written from 1 and stored from 0: C10 becomes 9. A comment goes together with
    // its line end, so the 5 before it and the 2 after it join to 52. A faulty condition empties
    // the result, while an incomplete last one costs just itself.
    struct Case {
        const char *text;
        std::vector<Cond> want;
    } cases[] = {
        {"1 <= C2 <= 5", col2},
        {"1 < C2 < 5", col2},
        {"1<=C2<=5", col2},
        {"1 <= c2 <= 5", col2},
        {"1 <= 2 <= 5", col2},
        {"1 <= X2 <= 5", col2},
        {"\"1 <= C2 <= 5\"", col2},
        {"1\t<=\tC2\r\n<= 5\n", col2},
        {"# only a comment\n1 <= C2 <= 5 # and another", col2},
        {"1 <= C2 <= 5  7 <= C2 <= 9  0 <= C4 <= 1", {{1, 1, 5}, {1, 7, 9}, {3, 0, 1}}},
        {"-1.5e2 <= C10 <= 2.5E-1", {{9, -150.0f, 0.25f}}},
        {"1 <= C1 <= 5 2 <= C2", {{0, 1, 5}}},          // incomplete last condition dropped
        {"1 <= C1 <= 5#c\n2", {{0, 1, 52}}},            // the comment takes its line end
        {"1 <= C0 <= 5", {}},
        {"a <= C1 <= 5", {}},
        {"1 >= C1 >= 5", {}},
        {"1 <= CC1 <= 5", {}},
        {"1 <= C1 <= 5 x <= C2 <= 3", {}},              // an error discards all
        {"1 <= C1 <= 5 x <= C2", {}},
        {"3.4028235e38 <= C1 <= 5", {}},                // the preset value is no number
        {"# nothing\n# at all\n", {}},
    };
    for (const auto &c : cases) EXPECT_EQ(parse(c.text), c.want) << c.text;
}

TEST(RuleText, KeepsAtMost511Conditions)
{
    FilterOff off;
    std::string text;
    // Condition i runs from i to i + 1, so the last one kept, at index 510, is 511 to 512.
    for (int i = 1; i <= 600; ++i) text += std::to_string(i) + " <= C1 <= " + std::to_string(i + 1) + "\n";
    auto got = parse(text);
    ASSERT_EQ(got.size(), 511u);
    EXPECT_EQ(got[510], Cond(0, 511, 512));

    // Conditions past the limit are dropped but still checked: a fault there empties the table as
    // well.
    text += "1 <= C0 <= 2\n";  // an error in condition 601
    EXPECT_TRUE(parse(text).empty());
}

TEST(RuleText, CommandResults)
{
    FilterOff off;
    // Switched off first, to show that decoding turns the filter on even for an empty text.
    SET_COLUMN_FILTER = 0;
    EXPECT_EQ(CDFR_Ftrace2(""), 0);
    EXPECT_EQ(SET_COLUMN_FILTER, 1);

    // Without the dialog a faulty text still answers 1 and keeps every row.
    EXPECT_EQ(CDFR_Ftrace2("a <= C1 <= 5"), 1);
    EXPECT_EQ(CFILTER.count, 0);
    EXPECT_STREQ(CFILTER.rules, "a <= C1 <= 5");
    float row[] = {100};
    EXPECT_EQ(CDFR_FILTER(1, row), 1);
}

TEST(RuleText, WritesTheCommandLineAndReadsItBack)
{
    FilterOff off;
    SET_COLUMN_FILTER = 1;
    set_conditions({{0, 0, 10}, {0, 20, 30}, {2, -1, 1}});
    EXPECT_EQ(printed(), "ColumnFilter \"     0 <= C1 <= 10     20 <= C1 <= 30\\\n     -1 <= C3 <= 1\"\n");

    // Values that strain the text form: exponents, seven digits, high columns and a lower bound
    // above the upper one. They must come back equal, not just near.
    set_conditions({{0, 0, 10}, {1, 1e6f, 0.1234567f}, {511, -2.5e-7f, 3}, {600, 1, 2}});
    std::string line = printed();
    ASSERT_EQ(line.rfind("ColumnFilter ", 0), 0u);
    // The command reader joins continued lines before the decoder sees them.
    std::string joined = line.substr(13);
    for (size_t p; (p = joined.find("\\\n")) != std::string::npos;) joined.erase(p, 2);
    // Copied before parsing, which overwrites the table.
    auto want = conditions();
    EXPECT_EQ(parse(joined), want);

    SET_COLUMN_FILTER = 0;
    EXPECT_EQ(printed(), "");
    SET_COLUMN_FILTER = 1;
    set_conditions({});
    EXPECT_EQ(printed(), "");
}

TEST(RuleText, Summary)
{
    FilterOff off;
    set_conditions({});
    EXPECT_EQ(CDFR_summary(), "Check Error!!\n");
    // Given out of column order: the summary sorts by column, starts a new Set for each and
    // numbers columns from 1 with two digits. Index 700 gets no line.
    set_conditions({{3, 0, 1}, {1, 1, 5}, {1, 7.5f, 9}, {700, 1, 2}});
    std::string want =
        "#Rules:\n# An OR is performed when\n#   intervals are on the same column.\n"
        "# A  AND is performed between\n#     different columns\n"
        "Set: 1 <= C02 <= 5\n     7.5 <= C02 <= 9\nSet: 0 <= C04 <= 1\n";
    EXPECT_EQ(CDFR_summary(), want);
}

TEST(RuleFile, SavedInThePerUserDirectory)
{
    FilterOff off;
    TempDir dir;
    // The whole buffer is saved and put back at the end, since BASE outlasts this test.
    char saved[sizeof BASE.base_dir];
    std::memcpy(saved, BASE.base_dir, sizeof saved);
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());

    // The file holds the rule text itself, comment included, not the decoded conditions.
    const char *text = "# keep the band\n1 <= C2 <= 5";
    CDFR_Ftrace2(text);
    Ard_CDRFSave();
    EXPECT_EQ(read_file(dir.file("ColumnFilter")), text);

    clear_CFILTERstack();
    Ard_CDRFSave();  // no text: the file stays
    EXPECT_EQ(read_file(dir.file("ColumnFilter")), text);

    Ard_CDRFLoad();
    ASSERT_NE(CFILTER.rules, nullptr);
    EXPECT_STREQ(CFILTER.rules, text);

    // An empty file clears the text loaded before, and a missing one leaves it null as well.
    write_file(dir.file("ColumnFilter"), "");
    Ard_CDRFLoad();
    EXPECT_EQ(CFILTER.rules, nullptr);
    std::remove(dir.file("ColumnFilter").c_str());
    Ard_CDRFLoad();
    EXPECT_EQ(CFILTER.rules, nullptr);

    std::memcpy(BASE.base_dir, saved, sizeof saved);
}
