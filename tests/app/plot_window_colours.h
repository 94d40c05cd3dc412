// One plot window opened after the start-up colour set-up, and the colour
// state put back afterwards, so that the next test opens its own display
// (the toolkit itself stays, as in the other window tests).
#pragma once

#include "toolkit_session.h"

#include "app/colour_setup.h"
#include "app/plot_window.h"
#include "base/globals.h"
#include "xdevice/screen_colors.h"

#include <gtest/gtest.h>

namespace ardeno_test {

inline int open_plot_window()
{
    init_stack_test_colors();
    create_cmaps();
    testing::internal::CaptureStdout();
    Set_mainwindow_colors();
    testing::internal::GetCapturedStdout();
    SHOW = 1;
    const int n = main_plot_sub(-1);
    SHOW = 0;
    settle();
    return n;
}

inline void forget_colours()
{
    SCREEN_DEF = ScreenDef{};
    WINDOW_STACK_COLOR = StackColorVisuals{};
    STACK_VISUALS = StackVisuals{};
    COLORMAP = ColorMapTable{};
    INITC = ColourSetup{};
}

}  // namespace ardeno_test
