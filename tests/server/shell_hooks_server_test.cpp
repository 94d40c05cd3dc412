// The socket-server program's start-up fills every hook of the record the
// lower floors call upward through.
#include "support/shell_hooks_check.h"

#include <gtest/gtest.h>

TEST(ShellHooks, ServerProgramSetsEveryHook)
{
    EXPECT_EQ(ardeno_test::hooks_left_default(), std::vector<int>{})
        << "positions in ShellHooks (base/hooks.h) of hooks the shell leaves empty";
}
