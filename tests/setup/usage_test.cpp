// The usage file on a temporary per-user directory: first and later runs,
// files written without a login, malformed files, the 500-run milestone and
// the statistics text.
#include <gtest/gtest.h>

#include "app/dialog_runtime.h"
#include "app/dialog_usage.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "setup/usage.h"
#include "support/process.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ardeno_test;

namespace {

// The 40 counters as the file holds them.
std::string counter_lines(const std::vector<int> &c)
{
    std::string s;
    char buf[32];
    // Ten counters go on a line, each as a blank and at least five places, so 40 counters make
    // four lines. The vector must hold at least 40 values. A larger number widens its field:
    // INT_MAX takes ten digits and still fits the buffer.
    for (int i = 0; i < 40; ++i) {
        std::snprintf(buf, sizeof buf, " %5d", c[static_cast<size_t>(i)]);
        s += buf;
        if (i % 10 == 9)
            s += '\n';
    }
    return s;
}

// The name is padded or cut to exactly eight characters, so "bob" becomes "bob" and five blanks,
// and the fields after it keep their columns. A null or empty login gives "unknown ".
std::string login8()
{
    const char *l = GETLOGIN();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%-8.8s", l && l[0] ? l : "unknown");
    return buf;
}

// Gives twelve characters: 5 March 2020 at 9 o'clock is "d05m0320_h09". tm_mon counts from 0,
// hence the + 1, and tm_year counts from 1900, so 120 % 100 gives 20.
std::string date_now()
{
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[32];
    std::snprintf(buf, sizeof buf, "d%02dm%02d%02d_h%02d", lt.tm_mday, lt.tm_mon + 1, lt.tm_year % 100, lt.tm_hour);
    return buf;
}

class Usage : public ::testing::Test {
protected:
    TempDir home;
    // Must be declared after home, because its initial value is asked from home and members are
    // initialised in order of declaration.
    std::string file = home.file(".Ardeno/.compta");
    std::string today = date_now();

    void SetUp() override
    {
        // The usage file lies inside this directory, so it has to exist before a test writes the
        // file itself.
        mkdir(home.file(".Ardeno").c_str(), 0755);
        // The path ends with a slash, as the usage file's name is appended to it.
        Ard_strlcpy(BASE.base_dir, (home.path() + "/.Ardeno/").c_str());
        for (DialogState &d : W_plotstate)
            d.use_count = 0;
        // With the dialog counts and these totals at zero, a test sets only the numbers it expects
        // to find in the file.
        COMPTA = {};
    }
    void TearDown() override { BASE.base_dir[0] = 0; }

    // The header line is expected, where "TODAY" stands for the date of the
    // run (taken when the test began, or now, in case the hour turned).
    ::testing::AssertionResult header_is(const std::string &expected) const
    {
        std::string h = header();
        // Both placeholders of one attempt get the same date. The second attempt asks the clock
        // again, so a run that crossed into the next hour still matches.
        for (const std::string &d : {today, date_now()}) {
            std::string e = expected;
            // The loop ends because a date never contains "TODAY", so each replacement leaves one
            // placeholder fewer.
            for (size_t p; (p = e.find("TODAY")) != std::string::npos;)
                e.replace(p, 5, d);
            if (e == h)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "header " << h << "expected " << expected;
    }

    // Keeps the line feed, so an expected header must end with one too. Without any line feed,
    // npos + 1 wraps to 0 and the result is empty.
    std::string header() const
    {
        std::string text = read_file(file);
        return text.substr(0, text.find('\n') + 1);
    }
    // Everything after the first line, so junk left behind the counters would show up in a
    // comparison. A text without a line feed comes back whole.
    std::string counters() const
    {
        std::string text = read_file(file);
        return text.substr(text.find('\n') + 1);
    }
};

}  // namespace

TEST_F(Usage, DialogUseCountsGoToTheirPositions)
{
    // Each dialog gets a number that names it, so the expected list shows which dialog went where:
    // 0 to 4 stay, 5 to 25 move up by two, 26 and 27 land at 29 and 28, and 29 to 37 move up by
    // one. Dialogs 28, 38 and 39 appear nowhere.
    for (int d = 0; d < 40; ++d)
        W_plotstate[d].use_count = 100 + d;
    int c[40];
    // A mark in the last slot: Set_Use must leave it alone, while it must write zeros itself to
    // slots 5 and 6, which are uninitialised here.
    c[39] = -7;
    Set_Use(c);
    std::vector<int> expect = {100, 101, 102, 103, 104, 0,   0,   105, 106, 107, 108, 109, 110, 111,
                               112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
                               127, 126, 129, 130, 131, 132, 133, 134, 135, 136, 137, -7};
    EXPECT_EQ(std::vector<int>(c, c + 40), expect);
}

TEST_F(Usage, FirstRunCreatesTheFile)
{
    W_plotstate[0].use_count = 2;
    W_plotstate[5].use_count = 1;    // title: position 7
    W_plotstate[27].use_count = 5;   // surface view: position 28
    W_plotstate[38].use_count = 9;   // 3-D view: not recorded
    // Four different values, so that a swapped pair of fields in the header would be noticed. The
    // file's order is black and white, prints, command files, colour.
    COMPTA.color = 1;
    COMPTA.bw = 2;
    COMPTA.prints = 3;
    COMPTA.comfiles = 4;
    ASSERT_EQ(ArdenoUpdateCompta(), 1);

    // The run that creates the file is stored as number 00000, so the stored number is one less
    // than the runs made. Both dates are the present one.
    EXPECT_TRUE(header_is(login8() + " TODAY TODAY 00000 0002 0003 0004 0001\n"));
    std::vector<int> c(40, 0);
    c[0] = 2;
    c[7] = 1;
    c[28] = 5;
    EXPECT_EQ(counters(), counter_lines(c));
}

TEST_F(Usage, LaterRunsAddUp)
{
    std::vector<int> stored(40);
    for (int i = 0; i < 40; ++i)
        stored[static_cast<size_t>(i)] = i;
    struct Case {
        const char *what;
        const char *head;
    } cases[] = {
        {"with a login", "alice    d05m0320_h09 d06m0320_h10 00041 0010 0020 0003 0004\n"},
        {"written without a login", "         d05m0320_h09 d06m0320_h10 00041 0010 0020 0003 0004\n"},
    };
    for (const Case &c : cases) {
        // The text after the 40 counters must be gone after the update, since the counters are
        // compared to the end of the file.
        write_file(file, c.head + counter_lines(stored) + " 7 trailing junk\n");
        // Assigned anew for each case, so both cases expect the same sums whatever the previous
        // update left in these globals.
        W_plotstate[3].use_count = 2;
        COMPTA.bw = 1;
        COMPTA.prints = 1;
        ASSERT_EQ(ArdenoUpdateCompta(), 1) << c.what;
        // The present login replaces the stored one and the last date is renewed, but the first
        // date stays. Run 41 becomes 42, 10 black and white prints become 11, and 20 prints become
        // 21. The untouched totals keep their values.
        EXPECT_TRUE(header_is(login8() + " d05m0320_h09 TODAY 00042 0011 0021 0003 0004\n")) << c.what;
        std::vector<int> sum = stored;
        // Dialog 3 is stored at position 3, which held 3 and now holds 5.
        sum[3] += 2;
        EXPECT_EQ(counters(), counter_lines(sum)) << c.what;
    }
}

TEST_F(Usage, MalformedFilesStartAgainOrSaturate)
{
    // A file whose header cannot be read counts as none: the run number starts at 00000 again with
    // today's dates.
    write_file(file, "hello\n");
    ASSERT_EQ(ArdenoUpdateCompta(), 1);
    EXPECT_TRUE(header_is(login8() + " TODAY TODAY 00000 0000 0000 0000 0000\n"));

    std::vector<int> big(40, 0);
    big[0] = INT_MAX;
    // Two troubles at once: a last date of 40 characters where 12 are normal, and numbers that are
    // already as large as an int can be.
    write_file(file, "bob      d05m0320_h09 " + std::string(40, 'd') + " 2147483647 2147483647 0 0 0\n" + counter_lines(big));
    W_plotstate[0].use_count = 3;
    COMPTA.bw = 1;
    ASSERT_EQ(ArdenoUpdateCompta(), 1);
    // The run and the black and white print would each add one to INT_MAX. The sums must stop
    // there and not wrap to a negative number, and so must counter 0 with its 3 uses.
    EXPECT_TRUE(header_is(login8() + " d05m0320_h09 TODAY 2147483647 2147483647 0000 0000 0000\n"));
    EXPECT_EQ(counters(), counter_lines(big));

    // Nowhere to write: nothing recorded.
    Ard_strlcpy(BASE.base_dir, home.file("missing/").c_str());
    // The directory "missing/" was never made, so the file cannot be created and the result is 0.
    EXPECT_EQ(ArdenoUpdateCompta(), 0);
}

// A usage file larger than one can be (2 GB of a hole, a copy gone wrong)
// is no file of the program's: the start says so in one line, and neither
// the start's check nor the exit's count rewrites it.
TEST_F(Usage, AFileLargerThanOneCanBeIsSaidAndLeftAsItIs)
{
    ASSERT_TRUE(write_content(file, FileContent::Sparse2GB));
    reset_own_peak();
    // Taken after the peak is reset, so the later difference covers just the check and the update.
    const long before = own_peak_kb();
    testing::internal::CaptureStdout();
    ArdenoCheckCompta();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Larger than such a file can be, not read: " + file + "\n");
    W_plotstate[0].use_count = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ArdenoUpdateCompta(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The peak is in kilobytes, so the limit is 64 MB. Reading the 2 GB into memory would go far
    // beyond it.
    EXPECT_LT(own_peak_kb() - before, 64 * 1024);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The size is exactly 2^31 bytes, more than an int holds, so the shift is done in off_t.
    EXPECT_EQ(st.st_size, off_t{2} << 30);
}

TEST_F(Usage, AUserWithoutALoginWritesAPlaceholder)
{
    // A user id without a password entry.
    struct NoEntry {
        // The present function is saved before the constructor's body replaces it, and the
        // destructor puts it back even when an ASSERT leaves the test early.
        decltype(Ard_password_entry) saved = Ard_password_entry;
        NoEntry() { Ard_password_entry = [](uid_t) -> const struct passwd * { return nullptr; }; }
        ~NoEntry() { Ard_password_entry = saved; }
    } no_entry;
    ASSERT_EQ(GETLOGIN(), nullptr);
    // The second run has to read back the header that the first wrote with the placeholder, which
    // the run number 00001 proves.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(ArdenoUpdateCompta(), 1) << run;
    EXPECT_TRUE(header_is("unknown  TODAY TODAY 00001 0000 0000 0000 0000\n"));
}

TEST_F(Usage, TheMilestoneComesEvery500Runs)
{
    // Counters other than zero, so a milestone, which clears them, can be told from a file left
    // alone.
    std::vector<int> stored(40, 4);
    struct Case {
        int runs;
        int after;   // 0: no milestone, the file stays as it was
    } cases[] = {{499, 0}, {500, 0}, {501, 1001}, {1001, 0}, {1500, 0}, {1501, 2001}, {2999, 3499}};
    for (const Case &c : cases) {
        char head[128];
        std::snprintf(head, sizeof head, "carol    d05m0320_h09 d06m0320_h10 %5.5d 0001 0002 0003 0004\n", c.runs);
        std::string before = head + counter_lines(stored);
        write_file(file, before);
        testing::internal::CaptureStdout();   // the statistics shown at a milestone
        ArdenoCheckCompta();
        testing::internal::GetCapturedStdout();
        if (c.after == 0) {
            EXPECT_EQ(read_file(file), before) << c.runs;
            continue;
        }
        std::snprintf(head, sizeof head, "carol    d05m0320_h09 d06m0320_h10 %5.5d 0001 0002 0003 0004\n", c.after);
        // Only the run number and the 40 counters change; login, dates and the other totals stay
        // as stored.
        EXPECT_EQ(read_file(file), head + counter_lines(std::vector<int>(40, 0))) << c.runs;
    }

    unlink(file.c_str());
    ArdenoCheckCompta();
    EXPECT_NE(access(file.c_str(), F_OK), 0);   // no file: no check, none made
}

TEST_F(Usage, StatisticsText)
{
    // Without a usage file there is no text and nothing to show.
    EXPECT_EQ(Ard_userstats_text(nullptr), "");
    EXPECT_EQ(Plot_userstats2(nullptr), 0);

    std::vector<int> c(40);
    // Each counter holds its position plus one, so a number in the printed list tells which
    // position it came from.
    for (int i = 0; i < 40; ++i)
        c[static_cast<size_t>(i)] = i + 1;
    write_file(file, "dave     d05m0320_h09 d06m0320_h10 01001 0005 0008 0006 0004\n" + counter_lines(c));

    const std::string sep = "\n*************************************\n";
    std::string text = Ard_userstats_text(nullptr);
    ASSERT_EQ(text.compare(0, sep.size(), sep), 0);
    // The stored 1001 is shown as 501, which takes back the 500 that the milestone added.
    EXPECT_NE(text.find("\n   501 connections\n     8 prints (color: 4 Black&white: 5) \n     6 .com files\n" + sep),
              std::string::npos)
        << text;
    size_t on = text.find("statistics  on  ");
    EXPECT_EQ(on, sep.size());
    EXPECT_EQ(text.find("\n\n", on), text.find("\n", on));   // the date ends with its own line feed

    // The list of dialogs is what follows the last separator.
    std::string list = text.substr(text.rfind(sep) + sep.size());
    std::istringstream in(list);
    std::string line;
    std::vector<int> shown;
    int empty = 0;
    while (std::getline(in, line)) {
        // An entry has a group name in 15 columns, a tab, a dialog name in 20 columns with " ->",
        // a tab at column 39, and the number in six places with a blank, 47 characters in all.
        size_t tab1 = line.find('\t'), tab2 = line.rfind('\t');
        if (line.empty())
            ++empty;
        else if (tab1 == 15 && tab2 == 15 + 1 + 20 + 3 && line.compare(tab2 - 3, 3, " ->") == 0 &&
                 line.size() == tab2 + 1 + 6 + 1)
            shown.push_back(std::stoi(line.substr(tab2 + 1)) - 1);
        else
            ADD_FAILURE() << "unexpected line: " << line;
    }
    EXPECT_EQ(empty, 5);
    // The list follows its own order, not that of the file. It shows 35 positions, 0 to 34 once
    // each; 35 to 39 are not listed.
    EXPECT_EQ(shown, (std::vector<int>{0, 24, 25, 27, 21, 3, 34, 15, 1, 26, 33, 28, 30, 31, 8, 9, 10, 4,
                                       5, 6, 7, 12, 11, 29, 2, 19, 17, 18, 22, 23, 16, 32, 20, 13, 14}));
    EXPECT_NE(list.find("       Files ->\t          Read files ->\t     1 \n"), std::string::npos);
    EXPECT_NE(list.find("               \t                Quit ->\t    15 \n"), std::string::npos);

    std::string head = Ard_usage_milestone_text();
    // rfind with position 0 can match at the very start alone, so this tests a prefix.
    EXPECT_EQ(head.rfind("Congratulations! You are running Ardeno more than 500 times \n"
                         "Grab this window and send it to:\n\t",
                         0),
              0u);
    const std::string tail = "\nIt will help us to improve the software";
    EXPECT_EQ(head.substr(head.size() - tail.size()), tail);
    EXPECT_EQ(Ard_userstats_text(head.c_str()).rfind(head + sep, 0), 0u);
}

TEST(UsageProgram, TheExitPathAddsEachRun)
{
    // The headless server finds no client on port 1 and leaves through its
    // exit path, which adds the run to the usage file of an existing
    // per-user directory.
    TempDir home;
    mkdir(home.file(".Ardeno").c_str(), 0755);
    RunOptions opt;
    opt.env["HOME"] = home.path();
    opt.timeout_seconds = 60;
    // The first run creates the file with number 0 and the second adds one. The number's leading
    // blank is at column 34: 8 for the login, 1 blank, 12 for a date, 1 blank and 12 for the other
    // date.
    for (const char *count : {" 00000 ", " 00001 "}) {
        RunResult r = run({server_path(), "-NODISPLAY2", "1", "127.0.0.1"}, opt);
        EXPECT_EQ(r.status, 255) << r.out;
        std::string text = read_file(home.file(".Ardeno/.compta"));
        EXPECT_EQ(text.substr(0, text.find('\n')).find(count), 34u) << text;
    }
}
