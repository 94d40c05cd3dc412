// The program's set-up on its own, without a toolkit: start-up values,
// both passes over the command line, the per-user directory with its
// preference and usage files, and where the updater is told the program
// lives (headless.links_no_toolkit checks what this program loads).
#include "base/globals.h"
#include "base/sysutil.h"
#include "project/project_base.h"
#include "setup/init_vars.h"
#include "setup/options.h"
#include "setup/preferences.h"
#include "setup/updater.h"
#include "setup/usage.h"
#include "setup/userdir.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Headless, SetUpOfAProgramWithoutShell)
{
    ardeno_test::TempDir home;
    testing::internal::CaptureStdout();   // accepted options are echoed
    Plot_init_vars();
    std::vector<std::string> args = {"Ardeno", "-zoom", "80", "-B", "lp -d office"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    get_plot_param_help(static_cast<int>(args.size()), argv.data());
    get_plot_param(static_cast<int>(args.size()), argv.data());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(WIDGET_ZOOM, 80);
    EXPECT_STREQ(post_bwstr, "lp -d office");

    Ard_strlcpy(dirHome, home.path().c_str());
    EXPECT_EQ(Ard_enter_user_directory(), 0);   // a new directory: no last project
    EXPECT_EQ(std::string(BASE.base_dir), home.file(".Ardeno/"));
    ASSERT_EQ(Plot_Get_file_write2(), 1);
    EXPECT_EQ(Plot_Get_Options(), 1);

    const int run[ARD_USAGE_COUNTERS] = {3};
    ASSERT_EQ(Ard_usage_add_run(run), 1);
    EXPECT_NE(Ard_userstats_text(nullptr).find("Read files ->\t     3 \n"), std::string::npos);

    char directory[256];
    Ard_updater_directory("./Ardeno", directory);
    EXPECT_STREQ(directory, ".");
    dirHome[0] = 0;
    BASE.base_dir[0] = 0;
}

}  // namespace
