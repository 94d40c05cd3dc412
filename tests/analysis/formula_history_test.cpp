// The formula history: recording rules and the FormulaList file.
#include <gtest/gtest.h>

#include "analysis/formula_history.h"
#include "project/project_base.h"
#include "support/process.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Gives each test its own temporary directory and an empty list. FORMULALIST and BASE are globals,
// so without this reset a test would start from the lines and the directory that the one before it
// left.
class FormulaHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORMULALIST[0] = 0;
        std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir_.path().c_str());
    }
    static void record(const std::string &f)
    {
        char text[4200];
        std::snprintf(text, sizeof text, "%s", f.c_str());
        Plot_write_Formlis_list(text);
    }
    std::string file() const
    {
        std::ifstream in(dir_.file("FormulaList"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ardeno_test::TempDir dir_;
};

TEST_F(FormulaHistoryTest, RecordsWholeLinesOnce)
{
    record("Y = X1 * 2");
    EXPECT_STREQ(FORMULALIST, "Y=X1*2\n");
    // Blanks are dropped but the case is kept, and the comparison ignores case: this formula
    // matches the stored "Y=X1*2" and adds nothing.
    record("y=x1*2");
    record("x1+1");
    record("x1");
    record("ab");
    record(" a b ");
    EXPECT_STREQ(FORMULALIST, "Y=X1*2\nx1+1\n");
    record("x1=1");
    EXPECT_STREQ(FORMULALIST, "Y=X1*2\nx1+1\nx1=1\n");
    EXPECT_EQ(file(), FORMULALIST);
}

TEST_F(FormulaHistoryTest, OldestLinesGoPast4000Characters)
{
    // 500 lines of 9 characters make 4500, too many to keep. 444 lines take 3996 and one more
    // would make 4005, so the first 56 drop out and the list begins at 1000 + 56.
    for (int i = 0; i < 500; ++i)
        record("y=x*" + std::to_string(1000 + i));   // 9 characters a line with its newline
    const std::string list = FORMULALIST;
    EXPECT_LE(list.size(), 4001u);
    EXPECT_EQ(list.substr(list.size() - 9), "y=x*1499\n");
    EXPECT_EQ(list.find("y=x*1000\n"), std::string::npos);
    EXPECT_EQ(list.size(), 444u * 9);   // 444 lines + 8 would pass 4000
    EXPECT_EQ(list.substr(0, 9), "y=x*1056\n");
    EXPECT_EQ(file(), list);
}

TEST_F(FormulaHistoryTest, FileIsLoadedBeforeTheFirstRecording)
{
    {
        std::ofstream out(dir_.file("FormulaList"));
        out << "y=sin(x)\nz=log(z)\n";
    }
    // Equal but for case to a line that so far stands only in the file, so it is skipped only if
    // the file was read first.
    record("Y=SIN(X)");
    record("y=cos(x)");
    EXPECT_EQ(file(), "y=sin(x)\nz=log(z)\ny=cos(x)\n");

    // A directory that cannot take the file: the list still records.
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/missing/", dir_.path().c_str());
    record("y=tan(x)");
    EXPECT_NE(std::strstr(FORMULALIST, "y=tan(x)\n"), nullptr);
}

}  // namespace
