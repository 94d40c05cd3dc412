// Start-up values of the global settings.
#include <gtest/gtest.h>

#include "analysis/fit_result.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "project/project_base.h"
#include "setup/init_vars.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// With both strings empty, the next Plot_init_vars has to derive them, dirName from the working
// directory and dirHome from HOME. A string that is already filled would be kept.
void forget_dirs()
{
    dirName[0] = 0;
    dirHome[0] = 0;
}

}  // namespace

TEST(GlobalSettings, StartUpValues)
{
    forget_dirs();
    const char *old_home = std::getenv("HOME");
    // Copied into a string of its own, because the setenv below may invalidate the pointer that
    // getenv returned.
    std::string saved = old_home ? old_home : "";
    setenv("HOME", "/home/someone", 1);
    // These values differ from the start-up ones, so the checks for -1 and for window 1 below pass
    // only if Plot_init_vars resets them.
    fit_curves[3][7] = 5;
    LAST_READ[9] = 2;
    Ard_set_current_window(6);

    Plot_init_vars();
    setenv("HOME", saved.c_str(), 1);

    EXPECT_EQ(windownum, 1);
    EXPECT_EQ(GRWIN, &GRAPH[1]);
    EXPECT_STREQ(GRAPH[1].title, "Ardeno");
    EXPECT_EQ(fit_curves[3][7], -1);
    EXPECT_EQ(LAST_READ[9], -1);
    EXPECT_EQ(FIT_RES[0].count, 0);
    EXPECT_STREQ(Plot_extractname, "./extract");
    EXPECT_STREQ(Plot_extracttif, "./drawing");
    EXPECT_STREQ(Plot_postfile, "./print");
    EXPECT_STREQ(Plot_values, "./values");
    EXPECT_EQ(plot_legendcolor, 3);
    EXPECT_EQ(plotshownext, -1);
    EXPECT_EQ(post_sw[0], 1);
    EXPECT_EQ(post_sw[1], 0);

    char cwd[ARD_PATH_LEN];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // dirName carries a closing slash, which getcwd does not give: /work becomes /work/.
    EXPECT_EQ(std::string(dirName), std::string(cwd) + "/");
    EXPECT_STREQ(dirUser, dirName);
    EXPECT_STREQ(dirHome, "/home/someone");
    EXPECT_STREQ(BASE.base_dir, "/home/someone/.Ardeno/");
    EXPECT_STREQ(SETTING_PREF.x_title, "X");
    EXPECT_STREQ(SETTING_PREF.y_title, "Y");
    EXPECT_STREQ(GRAPH[0].clabel_format, "%.3g");
    EXPECT_EQ(WIDGET_ZOOM, 100);
    EXPECT_STREQ(SIGNATURE, "(Q.E.V. Computer Team)");
}

TEST(GlobalSettings, PresetDirectoriesStay)
{
    std::strcpy(dirName, "/preset/work/");
    std::strcpy(dirHome, "/preset/home");
    Plot_init_vars();
    EXPECT_STREQ(dirName, "/preset/work/");
    EXPECT_STREQ(dirUser, "/preset/work/");
    EXPECT_STREQ(dirHome, "/preset/home");
    EXPECT_STREQ(BASE.base_dir, "/preset/home/.Ardeno/");
    // The globals outlive the test, so the presets are cleared for whichever test runs next in
    // this process.
    forget_dirs();
}

TEST(GlobalSettings, WindowDefaultsOnceTheDisplayExists)
{
    Plot_init_vars();
    SHOW = 1;   // -show: the records stay as built
    Plot_init_vars2();
    EXPECT_STREQ(GRAPH[1].title, "Ardeno");
    SHOW = 0;
    // Set away from the defaults, so that -1 and the empty formula below can only come from the
    // second call.
    GRAPH[1].axis[AXIS_X].tick_origin = 4;
    std::strcpy(GRAPH[1].axis[AXIS_Y].formula, "x*x");
    Plot_init_vars2();
    EXPECT_STREQ(GRAPH[1].title, "Plot");
    EXPECT_EQ(GRAPH[1].xmin, 0.0f);
    EXPECT_EQ(GRAPH[1].xmax, 0.0f);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].tick_origin, -1.0f);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].tick_step, -1.0f);
    EXPECT_STREQ(GRAPH[1].axis[AXIS_Y].formula, "");
    EXPECT_EQ(GRAPH[2].annot[0].kind, ARD_FREE);
}

TEST(GlobalSettings, UnreadableWorkingDirectoryLeavesThroughTheExitPath)
{
    // The block runs in a child process, so its change of directory does not reach the other
    // tests. Once the current directory is removed, getcwd fails. Code 3 marks a failed
    // preparation and cannot pass for the expected 255; "pwd" is looked for in the child's stderr.
    EXPECT_EXIT(
        {
            char tmpl[] = "/tmp/ardeno_gone_XXXXXX";
            if (!mkdtemp(tmpl) || chdir(tmpl) != 0 || rmdir(tmpl) != 0)
                std::_Exit(3);
            dirName[0] = 0;
            Plot_init_vars();
        },
        testing::ExitedWithCode(255), "pwd");
}
