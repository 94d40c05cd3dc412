// Data export without a display: the data and image file names made in
// turn, long names refused, the Create action's window test, the data
// kinds, a plot that cannot be rendered, the two print modes, the preview
// listing, "Clear window" and the fit-curve entries it frees.
#include <gtest/gtest.h>

#include "analysis/fit_frame.h"
#include "app/extract_dialog.h"
#include "base/globals.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/extract_file.h"
#include "support/process.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ExtractDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ardeno_extract_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = fs::current_path();
        fs::current_path(dir_);
        Ard_strlcpy(Plot_extractname, "./extract");
        Ard_strlcpy(Plot_extracttif, "./drawing");
        Ard_set_current_window(1);
        clear_all_all(1);
        BOX_EXTR[0] = 0;
        BOX_EXTR[1] = BOX_EXTR[2] = -100;
        BOX_EXTR[3] = BOX_EXTR[4] = 100;
    }
    void TearDown() override
    {
        clear_all_all(1);
        fs::current_path(old_);
        fs::remove_all(dir_);
        Ard_strlcpy(Plot_extractname, "./extract");
        Ard_strlcpy(Plot_extracttif, "./drawing");
        ACTIONEX = 0;
        BOX_EXTR[0] = 0;
    }
    static void curves()
    {
        const float x[] = {1, 2, 3}, a[] = {10, 11, 12}, b[] = {20, 21, 22}, c[] = {30, 31, 32};
        fill_data(1, x, a, 3, 0, CURVE_DATA);
        fill_data(1, x, b, 3, 1, CURVE_DATA);
        fill_data(1, x, c, 3, 2, CURVE_DATA);
    }
    // Runs the Create action; *printed gets the messages.
    static int create(const char *typed, std::string *printed = nullptr)
    {
        testing::internal::CaptureStdout();
        const int r = Ard_extract_create(typed);
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = out;
        return r;
    }
    fs::path dir_, old_;
};

TEST_F(ExtractDialog, DataFilesAreMadeInTurnAndHoldTheCurves)
{
    curves();
    ACTIONEX = ARD_EXPORT_DATA;
    EXPECT_EQ(create(nullptr), 1);
    EXPECT_STREQ(Plot_extractname, "./extract.data");
    EXPECT_EQ(ardeno_test::read_file("extract.data"), "1 10 20 30\n2 11 21 31\n3 12 22 32\n");
    // The field then shows the name just made, which gives the next one.
    EXPECT_EQ(create(Plot_extractname), 1);
    EXPECT_STREQ(Plot_extractname, "./extract01.data");
    EXPECT_EQ(create(""), 1);
    EXPECT_STREQ(Plot_extractname, "./extract02.data");
    EXPECT_EQ(create(" my data "), 1);
    EXPECT_STREQ(Plot_extractname, "mydata.data");
    EXPECT_EQ(create("   "), 1);
    EXPECT_STREQ(Plot_extractname, "./extract03.data");

    // A zone dragged over the first two X values limits the next file.
    BOX_EXTR[1] = 0, BOX_EXTR[2] = 0, BOX_EXTR[3] = 2.5f, BOX_EXTR[4] = 100;
    EXPECT_EQ(create("./extract"), 1);
    EXPECT_EQ(ardeno_test::read_file("extract04.data"), "1 10 20 30\n2 11 21 31\n");
}

TEST_F(ExtractDialog, NamesThatCannotBeMadeAreRefused)
{
    curves();
    ACTIONEX = ARD_EXPORT_DATA;
    std::string printed;
    const std::string longest(351, 'n');
    const std::string too_long(352, 'n');
    EXPECT_EQ(create(too_long.c_str(), &printed), 0);
    EXPECT_EQ(printed, "\n Unable to open file!! \n");
    EXPECT_STREQ(Plot_extractname, "./extract");
    // 351 characters fit the name but not with ".data" added.
    EXPECT_EQ(create(longest.c_str(), &printed), 0);
    EXPECT_EQ(printed, "\n Unable to open file!! \n");
    EXPECT_EQ(create("./no/such/dir/x", &printed), 0);
    EXPECT_EQ(printed, "\n Unable to write: ./no/such/dir/x.data (No such file or directory) \n");

    for (int format : {0, 1}) {
        char name[ARD_NAME_LEN];
        std::optional<StagedFile> file;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Ard_image_file_name(too_long.c_str(), format, name, sizeof name, file), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Unable to open file!! \n");
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ExtractDialog, ImageNamesKeepOneExtension)
{
    struct Case {
        const char *typed;
        int format;
        const char *made;
    } cases[] = {
        {"./drawing", 1, "./drawing.tif"},
        {"./drawing.tif", 0, "./drawing.gif"},
        {"drawing.gif", 0, "drawing01.gif"},
        {"pic.TIF", 1, "pic.tif"},
        {" my pic.Gif", 0, "mypic.gif"},
        {"", 1, "./drawing01.tif"},
        {" ", 0, "./drawing02.gif"},
        {"two.tif.gif", 1, "two.tif"},   // one extension cut, the name test drops the other
    };
    for (const Case &k : cases) {
        char name[ARD_NAME_LEN];
        std::optional<StagedFile> file;
        ASSERT_EQ(Ard_image_file_name(k.typed, k.format, name, sizeof name, file), 1) << k.typed;
        ASSERT_TRUE(file->keep());
        EXPECT_STREQ(name, k.made) << k.typed;
        EXPECT_TRUE(fs::exists(name)) << k.typed;
    }
}

TEST_F(ExtractDialog, APlotThatCannotBeRenderedLeavesNoFile)
{
    curves();
    for (int kind : {ARD_EXPORT_TIFF, ARD_EXPORT_GIF}) {
        ACTIONEX = kind;
        std::string printed;
        EXPECT_EQ(create("./drawing", &printed), 1);
        EXPECT_EQ(printed, "\n Unable to create a pixmap!! \n");
        EXPECT_STREQ(Plot_extracttif, kind == ARD_EXPORT_TIFF ? "./drawing.tif" : "./drawing.gif");
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ExtractDialog, TheCreateActionNeedsSomethingOfTheChosenKind)
{
    ACTIONEX = ARD_EXPORT_DATA;
    EXPECT_EQ(create(nullptr), -1);   // empty window
    curves();
    BOX_EXTR[0] = 1;                  // surface kind without a surface
    EXPECT_EQ(create(nullptr), -1);
    ACTIONEX = ARD_EXPORT_TIFF;       // the data kind decides for images too
    EXPECT_EQ(create(nullptr), -1);
    EXPECT_TRUE(fs::is_empty(dir_));
    Plot_dataextra(0);
    EXPECT_EQ(BOX_EXTR[0], 0);
    Plot_dataextra(1);
    EXPECT_EQ(BOX_EXTR[0], 1);
}

TEST_F(ExtractDialog, PrintEntriesSetTheirMode)
{
    // Without a display the print dialog does not open; the mode is set first.
    const int saved = PLOT_MODE_PRINT;
    testing::internal::CaptureStdout();
    Plot_showextract2(nullptr);
    EXPECT_EQ(PLOT_MODE_PRINT, 3);
    Plot_showextracteps(nullptr);
    EXPECT_EQ(PLOT_MODE_PRINT, 2);
    testing::internal::GetCapturedStdout();
    PLOT_MODE_PRINT = saved;
}

TEST_F(ExtractDialog, ClearWindowEmptiesTheWindowAndItsFitEntries)
{
    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    curves();
    fit_curves[1][0] = 0;
    fit_curves[1][1] = 1;
    fit_curves[1][2] = 2;
    fit_curves[2][0] = 5;
    EXPECT_EQ(get_fit_stack(), 3);
    Plot_clearwindow(nullptr);
    EXPECT_EQ(get_plotwin_no(1), 0);
    EXPECT_NE(nothing_to_draw(1), 0);
    EXPECT_EQ(get_fit_stack(), 0);
    EXPECT_EQ(fit_curves[2][0], 5);   // other windows keep theirs
    fit_curves[2][0] = -1;

    // An empty window is left as it is.
    fit_curves[1][0] = 7;
    Plot_clearwindow(nullptr);
    EXPECT_EQ(fit_curves[1][0], 7);
    fit_curves[1][0] = -1;
}

}  // namespace
