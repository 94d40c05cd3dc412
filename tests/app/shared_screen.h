// A screen under a window manager shared by the cases of one test program,
// for the cases that need the manager running but not started afresh
// (where windows land, what they show). Starting an Xvfb and a manager for
// every case was most of what those cases cost.
//
// A case takes the screen with a SharedScreen member of its fixture (or a
// local object made before the toolkit opens) and opens the toolkit on
// name(). The screen must be as the manager first managed it (no window of
// an earlier case left, the first desktop current, the work area as it
// was): otherwise the case fails, naming what was left, and runs on a new
// screen. When the case ends (its fixture goes), the windows the toolkit's
// connection made are destroyed, as the server destroys those of a
// program that ends, and the manager lets go of them. What still differs
// then fails the case that left it, and the next case gets a new screen.
//
// Cases share a screen only where they run in one process: the test
// programs' cases instantiated with ARDENO_ON_SHARED_SCREENS are run by
// CTest one process per screen (tests/CMakeLists.txt groups them by the
// name of their parameter, "<manager>_<size>"). A case that must see the
// manager start (before, with or after the program) makes a ManagedScreen
// of its own instead.
#pragma once

#include "toolkit_session.h"

#include "support/leak_roots.h"
#include "support/needs.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace ardeno_test {

class SharedScreen {
public:
    // `size` as "1024x768"; the screen is 24 bits deep.
    SharedScreen(const std::string &size, WindowManager manager) : screen_(size + "x24"), manager_(manager)
    {
        const ManagedScreen &s = shared_managed_screen(screen_, manager_);
        if (s.name().empty())
            return;
        if (const std::string left = s.left_over(); !left.empty()) {
            ADD_FAILURE() << "the shared " << screen_ << " screen under " << window_manager_name(manager_)
                          << " is not as it started; a new one is used:" << left;
            renew_shared_managed_screen(screen_, manager_);
        }
    }
    ~SharedScreen()
    {
        // The next case may open the toolkit anew and drop what this one
        // left reachable.
        keep_reachable();
        ManagedScreen &s = shared_managed_screen(screen_, manager_);
        if (s.name().empty())
            return;
        std::string left;
        if (display && DisplayString(display) == s.name())
            left = s.end_windows_of(display);
        else
            left = s.left_over();
        if (!left.empty()) {
            ADD_FAILURE() << "the case left the shared " << screen_ << " screen under "
                          << window_manager_name(manager_) << " changed:" << left;
            renew_shared_managed_screen(screen_, manager_);
        }
    }
    SharedScreen(const SharedScreen &) = delete;
    SharedScreen &operator=(const SharedScreen &) = delete;

    // The display name; "" when the screen could not be had (fault() says
    // why).
    const std::string &name() const { return shared_managed_screen(screen_, manager_).name(); }
    const std::string &fault() const { return shared_managed_screen(screen_, manager_).fault(); }
    WindowManager manager() const { return manager_; }

private:
    std::string screen_;
    WindowManager manager_;
};

// The parameter names of the cases on shared screens: "<manager>_<size>".
inline std::string shared_screen_name(WindowManager manager, const char *size = "1024x768")
{
    return std::string(window_manager_name(manager)) + "_" + size;
}
struct SharedScreenName {
    std::string operator()(const ::testing::TestParamInfo<WindowManager> &info) const
    {
        return shared_screen_name(info.param);
    }
    std::string operator()(const ::testing::TestParamInfo<std::tuple<WindowManager, const char *>> &info) const
    {
        return shared_screen_name(std::get<0>(info.param), std::get<1>(info.param));
    }
};

}  // namespace ardeno_test

// Instantiates `suite` for the managers (and sizes) of `values`, as
// ::testing::ValuesIn(kPlacementManagers) (the parameter a WindowManager,
// the screen 1024 x 768) or ::testing::Combine(managers, sizes) (a
// std::tuple<WindowManager, const char *>), named so that CTest runs the
// cases of one screen in one process.
#define ARDENO_ON_SHARED_SCREENS(suite, values) \
    INSTANTIATE_TEST_SUITE_P(SharedScreen, suite, values, ::ardeno_test::SharedScreenName())
