// What a test needs from the machine: an X display, a program such as
// xdotool, a locale, a device file. On a developer's machine a test whose
// need is not met is skipped with the reason; when ARDENO_TEST_STRICT is set
// (scripts/test.sh sets it) or CI is, the test fails instead, so that a full
// run never passes with tests left out.
#pragma once

#include <gtest/gtest.h>

namespace ardeno_test {

// Whether an unmet need fails the test instead of skipping it.
bool needs_are_strict();

}  // namespace ardeno_test

// Leaves the current function because `what` (streamed) is missing: skips
// the test, or fails it when needs are strict. In a helper, the caller must
// still return (IsSkipped() || HasFatalFailure()).
#define ARDENO_MISSING(what)                                                      \
    do {                                                                          \
        if (::ardeno_test::needs_are_strict())                                    \
            FAIL() << "missing " << what << " (ARDENO_TEST_STRICT)";              \
        else                                                                      \
            GTEST_SKIP() << "missing " << what;                                   \
    } while (0)
