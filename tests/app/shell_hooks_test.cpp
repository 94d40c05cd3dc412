// The stand-alone program's start-up fills every hook of the record the
// lower floors call upward through.
#include "support/shell_hooks_check.h"

#include "page/page_base.h"
#include "print/page_print.h"

#include <gtest/gtest.h>

TEST(ShellHooks, StandaloneProgramSetsEveryHook)
{
    EXPECT_EQ(ardeno_test::hooks_left_default(), std::vector<int>{})
        << "positions in ShellHooks (base/hooks.h) of hooks the shell leaves empty";
}

TEST(ShellHooks, FillingAPageCellRecordsTheWindowSettings)
{
    EXPECT_EQ(shell_hooks.upload_settings, &upload_settings);
}
