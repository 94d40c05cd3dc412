// What the print dialog shows per output mode and "Use page setting", the
// page toggle's answers, the print-type switches and the proposed file.
#include <gtest/gtest.h>

#include "support/process.h"

#include "base/globals.h"
#include "print/print_dialog_logic.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls the print dialog's decisions directly, with no dialog open: modes, positions and toggle
// states go in as plain arguments, and the answers come back as a filled struct, a pointer or a
// file name. The toggle and type functions also change the globals PRINT_FROM_PAGESET and post_sw,
// so the tests check those beside the answers. Order matters inside a test, since several calls
// start from the state the previous one left.
TEST(PrintDialogLogic, VisibilityPerModeAndPageSetting)
{
    struct Case {
        int mode;
        bool page;
        bool file, spooler, paper, single;
    };
    // Rows come in pairs, page setting off then on. Only modes 0 and 1 differ within a pair: mode
    // 1 keeps file and paper but loses the single plot once the page setting is on.
    const Case cases[] = {
        {0, false, false, true, true, true},   {0, true, false, true, true, false},
        {1, false, true, false, true, true},   {1, true, true, false, true, false},
        {2, false, true, false, false, false}, {2, true, true, false, false, false},
        {3, false, false, false, true, false}, {3, true, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " page " << c.page);
        PrintVisibility v{};
        ASSERT_TRUE(Ard_print_visibility(c.mode, c.page, &v));
        EXPECT_EQ(v.file, c.file);
        EXPECT_EQ(v.spooler, c.spooler);
        EXPECT_EQ(v.paper, c.paper);
        EXPECT_EQ(v.single_plot, c.single);
    }
    PrintVisibility v{};
    EXPECT_FALSE(Ard_print_visibility(4, false, &v));
    EXPECT_FALSE(Ard_print_visibility(-1, false, &v));
}

TEST(PrintDialogLogic, PageToggle)
{
    // Without a page the toggle springs back off.
    PRINT_FROM_PAGESET = 1;
    // Starting from 1 makes the reset to 0 visible.
    PageToggle t = Ard_print_page_toggle(true, false, 1);
    EXPECT_TRUE(t.changed && t.toggle_off);
    EXPECT_EQ(PRINT_FROM_PAGESET, 0);
    EXPECT_TRUE(t.landscape_touched && t.landscape_shown && t.single_touched && t.single_shown);
    // The flag is already 0 here, yet the toggle must still be sent back off.
    t = Ard_print_page_toggle(true, false, 2);
    EXPECT_TRUE(t.toggle_off);
    EXPECT_FALSE(t.landscape_touched || t.single_touched);

    // With a page: nothing when the toggle agrees, else it is followed.
    PRINT_FROM_PAGESET = 0;
    EXPECT_FALSE(Ard_print_page_toggle(false, true, 0).changed);
    t = Ard_print_page_toggle(true, true, 0);
    EXPECT_EQ(PRINT_FROM_PAGESET, 1);
    EXPECT_TRUE(t.changed && !t.toggle_off && !t.landscape_shown && !t.single_shown);
    t = Ard_print_page_toggle(false, true, 1);
    EXPECT_EQ(PRINT_FROM_PAGESET, 0);
    EXPECT_TRUE(t.landscape_shown && t.single_shown);
    // The previous call left 0, which would agree with an off toggle and change nothing.
    PRINT_FROM_PAGESET = 1;
    t = Ard_print_page_toggle(false, true, 3);
    EXPECT_TRUE(t.landscape_shown);
    EXPECT_FALSE(t.single_shown);
    PRINT_FROM_PAGESET = 0;
}

TEST(PrintDialogLogic, PrintTypeSwitchesAndTheirCommands)
{
    std::strcpy(post_bwstr, "lpr -Pbw");
    std::strcpy(post_grstr, "lpr -Pgrey");
    std::strcpy(post_costr, "lpr -Pcolour");
    const char *expected[3] = {post_bwstr, post_grstr, post_costr};
    for (int position = 1; position <= 3; ++position) {
        // Both sides are char pointers, so this compares addresses: the answer must be the global
        // buffer itself, not an equal copy.
        EXPECT_EQ(Ard_print_type_select(position), expected[position - 1]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(post_sw[i], i == position - 1 ? 1 : 0);
    }
    EXPECT_EQ(Ard_print_type_select(0), nullptr);
    EXPECT_EQ(Ard_print_type_select(4), nullptr);
    // The refused positions 0 and 4 leave the switches alone, so position 3 from the loop is still
    // set.
    EXPECT_EQ(post_sw[2], 1);
    Ard_print_type_select(1);
}

TEST(PrintDialogLogic, ProposedFileCreatesNothing)
{
    ardeno_test::TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // "./print" is relative, so files in the starting directory could otherwise alter the proposed
    // number.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    std::strcpy(Plot_postfile, "./print");
    EXPECT_EQ(Ard_print_proposed_file(2), "./print.eps");
    EXPECT_EQ(Ard_print_proposed_file(1), "./print.ps");
    struct stat st;
    EXPECT_NE(stat("print.eps", &st), 0);
    ardeno_test::write_file("print.eps", "x");
    // Only the taken name moves on: print.eps exists, so 01 is added, while print.ps is still
    // free.
    EXPECT_EQ(Ard_print_proposed_file(2), "./print01.eps");
    EXPECT_EQ(Ard_print_proposed_file(0), "./print.ps");
    ASSERT_EQ(chdir(here), 0);
}

}  // namespace
