// A case that leaves a shared screen changed fails, and the next case runs
// on a new screen; a screen changed between two cases fails the second.
#include "shared_screen.h"

#include "support/foreign_windows.h"

#include <gtest/gtest-spi.h>

#include <X11/Xatom.h>

using namespace ardeno_test;

namespace {

// A work area announced on the root window of the screen named.
void announce_work_area(const std::string &name)
{
    ForeignDisplay d(name);
    ASSERT_TRUE(d);
    const long area[] = {0, 0, 640, 400};
    XChangeProperty(d.get(), DefaultRootWindow(d.get()), XInternAtom(d.get(), "_NET_WORKAREA", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char *>(area), 4);
    XSync(d.get(), False);
}

}  // namespace

TEST(SharedScreenCase, WhatACaseLeavesFailsItAndTheNextCaseRunsOnANewScreen)
{
    if (const ManagedScreen &s = shared_managed_screen("640x480x24", WindowManager::Twm); s.name().empty())
        ARDENO_MISSING("a screen under twm (" << s.fault() << ")");
    EXPECT_NONFATAL_FAILURE(
        {
            const SharedScreen taken("640x480", WindowManager::Twm);
            announce_work_area(taken.name());
        },
        "the work area");
    {
        const SharedScreen taken("640x480", WindowManager::Twm);
        ASSERT_FALSE(taken.name().empty()) << taken.fault();
        EXPECT_EQ(shared_managed_screen("640x480x24", WindowManager::Twm).left_over(), "");
    }
    // Changed while no case held it.
    announce_work_area(shared_managed_screen("640x480x24", WindowManager::Twm).name());
    EXPECT_NONFATAL_FAILURE({ const SharedScreen taken("640x480", WindowManager::Twm); }, "is not as it started");
    EXPECT_EQ(shared_managed_screen("640x480x24", WindowManager::Twm).left_over(), "");
}
