// Aliases and data blocks: collection from data files, substitution, the
// block pass and block files.
#include "command_fixture.h"

#include "command/alias.h"
#include "command/lexer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string alias_value(const char *name)
{
    for (int i = 0; i < nbalias; ++i)
        if (alias[i].name == name)
            return alias[i].value;
    return "<none>";
}

// Runs the block pass over an in-memory text.
void block_pass(const char *text)
{
    FROMNET = 1;
    DATANET = text;
    Ftr_Get_file_read_block(nullptr);
    FROMNET = 0;
    DATANET = nullptr;
}

}  // namespace

using AliasTest = CommandTest;

TEST_F(AliasTest, CollectedFromDataFile)
{
    write("d.txt",
          "@TITLE My title\n"
          "1 2\n"
          "@A 1 @B two words \n"
          "@X@Y 3\n"          // a second "@" restarts the name
          "@ lone\n"          // "@" alone is no name
          "@NOEND\n"          // a name without a value is dropped
          "@a again\r\n");    // names compare without case; a CR is no part of the value
    get_all_aliases(file("d.txt").c_str());
    EXPECT_EQ(nbalias, 4);
    EXPECT_EQ(alias_value("@TITLE"), "My title");
    EXPECT_EQ(alias_value("@A"), "again ");
    EXPECT_EQ(alias_value("@B"), "two words ");
    EXPECT_EQ(alias_value("@Y"), "3");
}

TEST_F(AliasTest, Substitution)
{
    write("d.txt", "@A short\n@AB long\n");
    get_all_aliases(file("d.txt").c_str());
    struct Case {
        const char *in, *out;
    } cases[] = {
        {" Title=\"@AB\"", " Title=\"long\""},     // quotes are not special
        {" @ABC @A @Z", " longC short @Z"},         // longest name first; unknown stays
        {" @ab", " long"},
        {" no alias", " no alias"},
    };
    for (const Case &c : cases) {
        std::string s = c.in;
        Ftr_alias_name(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
    // A later definition replaces the value.
    write("e.txt", "@A newer\n");
    get_all_aliases(file("e.txt").c_str());
    std::string s = "@A";
    Ftr_alias_name(s);
    EXPECT_EQ(s, "newer");
}

TEST_F(AliasTest, SubstitutionIsBoundedByTheLineLimit)
{
    write("d.txt", "@BIG " + std::string(2000, 'v') + "\n1 2\n");
    get_all_aliases(file("d.txt").c_str());
    std::string fits, beyond;
    for (int i = 0; i < 30; ++i) fits += " @BIG";     // 60,000 characters
    for (int i = 0; i < 40; ++i) beyond += " @BIG";   // 80,000 characters
    std::string s = fits;
    EXPECT_TRUE(Ftr_alias_name(s));
    EXPECT_EQ(s.size(), 30u * 2001u);
    s = beyond;
    EXPECT_FALSE(Ftr_alias_name(s));
    EXPECT_EQ(s, beyond);

    // Such a line is reported and not run; the run goes on.
    std::string out = run("SetAlias\nReadFile \"" + file("d.txt") + "\"\nPlotTitle \"" + beyond +
                          "\"\nPlotTitle \"after\"\n");
    EXPECT_TRUE(has(out, "\nERROR: PLOTTITLE: the line would be longer than 65536 characters with its aliases: "
                         "not run\n"))
        << out.substr(0, 300);
    EXPECT_STREQ(GRAPH[0].title, "after");
}

TEST_F(AliasTest, LongBlockLinesAreCopiedWhole)
{
    // A data line longer than a command line is copied in pieces; the end
    // mark is found even across two pieces.
    const std::string numbers = [] {
        std::string t;
        while (t.size() < 3 * kCommandLineMax) t += "12345 ";
        return t;
    }();
    const std::string before_mark(kCommandLineMax, 'a');
    const std::string text = "DataBlock long <<\n" + numbers + "\n1 2\n>>\n"
                             "DataBlock split <<\n" + before_mark + ">>tail\n";
    block_pass(text.c_str());
    ASSERT_EQ(nbblock, 2);
    EXPECT_EQ(ardeno_test::read_file(alias[0].path), numbers + "\n1 2\n  \n");
    EXPECT_EQ(ardeno_test::read_file(alias[1].path), before_mark + "  tail\n");
}

TEST_F(AliasTest, MissingFileDoesNotEndTheRun)
{
    testing::internal::CaptureStdout();
    get_all_aliases(file("nosuch.txt").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(nbalias, 0);
}

TEST_F(AliasTest, VerboseTrace)
{
    write("d.txt", "@T x\n");
    VERBOSE = 1;
    testing::internal::CaptureStdout();
    get_all_aliases(file("d.txt").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GET_ALL_ALIASES " + file("d.txt") + "\n\tALIAS System on: 1\n\t\tALIAS   0: @T \t: x\n");
}

TEST_F(AliasTest, BlockPassWritesPrivateFiles)
{
    block_pass("Verbose\n"
               "DataBlock b1 <<\n1 2\n3\t4\r\n>> tail\n"
               "DataBlock ../../evil <<\n5 6\n>>\n"
               "DataBlock b1 <<\n7 8\n>>\n");
    ASSERT_EQ(nbblock, 3);
    EXPECT_EQ(alias[0].block, "b1");
    EXPECT_EQ(ardeno_test::read_file(alias[0].path), "1 2\n3 4 \n   tail\n");
    // The name is a key only: it never becomes part of the path.
    EXPECT_EQ(alias[1].block, "../../evil");
    EXPECT_EQ(alias[1].path.find("evil"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(alias[1].path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string dir = alias[1].path.substr(0, alias[1].path.rfind('/'));
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Reading commands name a block as "DATABLOCK name"; the first of two wins.
    std::string name = "DATABLOCK B1";
    check_block_file(name, nullptr, nullptr);
    EXPECT_EQ(name, alias[0].path);
    name = "DATABLOCK nosuch";
    check_block_file(name, nullptr, nullptr);
    EXPECT_EQ(name, "DATABLOCK nosuch");

    std::string first = alias[0].path;
    Ftr_clear_alias();
    EXPECT_EQ(nbblock, 0);
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(dir));
}

TEST_F(AliasTest, BlockHeaders)
{
    testing::internal::CaptureStdout();
    block_pass("DataBlock\n1\n>>\n"       // no name: reported, skipped
               "DATABLOCKxyz\n2\n>>\n"    // the name starts at the 11th character
               "  DataBlock last <<\n3\n"); // no ">>": the block runs to the end
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DataBlock name error!!\n");
    ASSERT_EQ(nbblock, 2);
    EXPECT_EQ(alias[0].block, "yz");
    EXPECT_EQ(alias[1].block, "last");
    EXPECT_EQ(ardeno_test::read_file(alias[1].path), "3\n");
}
