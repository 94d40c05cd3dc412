// The dispatcher: the keyword table, command words, unknown commands, alias
// substitution and the pending-clear step.
#include "command_fixture.h"

#include "command/dispatch.h"

#include <set>
#include <string>
#include <strings.h>

namespace {

std::string g_args;
int g_calls = 0;
void record_args(char *args)
{
    g_args = args;
    ++g_calls;
}

}  // namespace

using DispatchTest = CommandTest;

// Every keyword reaches its own row: none is shadowed by an earlier row,
// keywords are written in capitals and appear once.
TEST(CommandTable, EveryKeywordReachesItsRow)
{
    std::set<std::string> seen;
    for (const CommandEntry &row : Ftr_command_table()) {
        std::string k = row.keyword;
        EXPECT_TRUE(seen.insert(k).second) << k << " twice";
        for (char c : k)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << k;
        EXPECT_NE(row.decoder, nullptr) << k;
        EXPECT_EQ(Ftr_find_command(k.c_str()), &row) << k;
        // Case is ignored.
        std::string lower = k;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(Ftr_find_command(lower.c_str()), &row) << k;
        // Commands that name a program to run or a directory never get aliases.
        for (const char *kept : {"SENDTOPRINTER", "SET_HOME_DIRECTORY", "SETHOMEDIRECTORY",
                                 "SET_TMP_DIRECTORY", "SETTMPDIRECTORY"})
            if (k == kept) {
                EXPECT_TRUE(row.keep_aliases) << k;
            }
    }
    EXPECT_EQ(Ftr_find_command("READFILES"), nullptr);  // whole words only
    EXPECT_EQ(Ftr_find_command(""), nullptr);
}

TEST(CommandWord, Scanning)
{
    struct Case {
        const char *line;
        int command;
        const char *word;
        const char *args;
    } cases[] = {
        {"  ReadFile \"a[1]\" b[2]", 1, "ReadFile", " \"a[1]\" b"},
        {"SendTo[EPS]File x", 1, "SendToFile", " x"},
        // The word is taken where the first non-blank character stood.
        {"[opt] Verbose", 1, "", " Verbose"},
        {"Verbose", 1, "Verbose", ""},
        {"  # comment", 0, "", ""},
        {"   ", 0, "", ""},
    };
    for (const Case &c : cases) {
        std::string line = c.line, word;
        size_t args = 0;
        EXPECT_EQ(Ftr_scan_command(line, word, &args), c.command) << c.line;
        if (c.command) {
            EXPECT_EQ(word, c.word) << c.line;
            EXPECT_EQ(line.substr(args), c.args) << c.line;
        }
    }
    // A very long word is cut.
    std::string line(2000, 'A'), word;
    size_t args = 0;
    Ftr_scan_command(line, word, &args);
    EXPECT_EQ(word.size(), kCommandWordMax);
}

TEST_F(DispatchTest, UnknownCommandsAreReported)
{
    struct Case {
        const char *line;
        const char *out;
    } cases[] = {
        {"Frobnicate 1 2", "\n!! UNKNOWN OPTION Frobnicate\n"},
        {"CM", "\n!! UNKNOWN OPTION CM\n"},
        {"[x] Verbose", "\n!! UNKNOWN OPTION \n"},
        {"# Frobnicate", ""},
        {"SetPaper A3", ""},
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        testing::internal::CaptureStdout();
        Ftr_get_scan_line(line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.line;
    }
}

TEST_F(DispatchTest, AliasesInArgumentsOnly)
{
    write("d.txt", "@CMD Verbose\n@OPT 42\n");
    get_all_aliases(file("d.txt").c_str());
    ALIAS = 1;
    CommandEntry row{.keyword = "X", .decoder = record_args};
    std::string line = "X @OPT and @CMD";
    Ftr_run_command(row, line, 1);
    EXPECT_EQ(g_args, " 42 and Verbose");

    // A row that keeps aliases (commands to run, directories) gets its text as written.
    CommandEntry kept{.keyword = "Y", .decoder = record_args, .keep_aliases = true};
    line = "Y /home/@OPT";
    Ftr_run_command(kept, line, 1);
    EXPECT_EQ(g_args, " /home/@OPT");

    // An alias as the command word is an unknown command.
    line = "@CMD";
    testing::internal::CaptureStdout();
    Ftr_get_scan_line(line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n!! UNKNOWN OPTION @CMD\n");

    // Without SetAlias nothing is substituted.
    ALIAS = 0;
    line = "X @OPT";
    Ftr_run_command(row, line, 1);
    EXPECT_EQ(g_args, " @OPT");
}

TEST_F(DispatchTest, PendingClearRunsBeforeRowsThatAskForIt)
{
    write("d.txt", "1 2\n3 4\n");
    std::string read = "ReadFile " + file("d.txt") + " ";
    std::string line = read;
    Ftr_get_scan_line(line);
    line = read;
    Ftr_get_scan_line(line);
    EXPECT_EQ(curves(), 2);

    // Verbose does not clear; ReadFile does, once.
    ASK_FOR_CLEAR = 1;
    testing::internal::CaptureStdout();
    line = "Verbose";
    Ftr_get_scan_line(line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ASK_FOR_CLEAR, 1);
    EXPECT_EQ(curves(), 2);
    line = read;
    testing::internal::CaptureStdout();
    Ftr_get_scan_line(line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ASK_FOR_CLEAR, 0);
    EXPECT_EQ(curves(), 1);
    g_calls = 0;
}
