// Loading the screen fonts: the default patterns, a bad name in the
// preferences, neighbouring sizes, the symbol fallback, and a display
// without the needed fonts.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/xvfb.h"
#include "support/xpixels.h"

#include "app/startup.h"
#include "base/globals.h"
#include "xdevice/xfonts.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Fonts of the program's own search, taken from the 75 dpi bitmaps.
constexpr const char *kFontDir = "/usr/share/fonts/X11/75dpi";

class Fonts : public ::testing::Test {
protected:
    void open(const std::string &name)
    {
        conn_ = std::make_unique<xtest::Connection>(name);
        ASSERT_TRUE(*conn_) << name;
        display = conn_->get();
    }
    void SetUp() override
    {
        for (auto *n : {my_normal_font, my_bold_font, my_symb_font, my_symb_bold_font})
            n[0] = '\0';
        std::memset(font_exist, 0, sizeof font_exist);
    }
    void TearDown() override
    {
        if (display)
            Plot_free_fonts();
        display = nullptr;
        conn_.reset();
        server_.reset();
        SetUp();
    }
    // Runs the loading and returns what it printed.
    std::string load()
    {
        testing::internal::CaptureStdout();
        Plot_load_fonts();
        return testing::internal::GetCapturedStdout();
    }
    // A font directory holding the given files of kFontDir.
    std::string font_dir(const std::vector<std::pair<std::string, std::string>> &files)
    {
        std::string dir = tmp_.file("fonts");
        std::filesystem::create_directories(dir);
        std::string list = std::to_string(files.size()) + "\n";
        for (const auto &[file, xlfd] : files) {
            std::filesystem::copy_file(std::string(kFontDir) + "/" + file, dir + "/" + file);
            list += file + " " + xlfd + "\n";
        }
        ardeno_test::write_file(dir + "/fonts.dir", list);
        return dir;
    }

    // Starts a server of the test's own; false when none could be had.
    bool start_server(const std::string &font_path)
    {
        server_ = std::make_unique<xtest::PrivateXvfb>(font_path);
        return !server_->name().empty();
    }

    ardeno_test::TempDir tmp_;
    std::unique_ptr<xtest::PrivateXvfb> server_;  // closed after the connection
    std::unique_ptr<xtest::Connection> conn_;
};

TEST_F(Fonts, DefaultPatternsLoadQuietly)
{
    ARDENO_NEED_DISPLAY(name, 24);
    open(name);
    EXPECT_EQ(load(), "");
    EXPECT_STREQ(my_normal_font, "-*-times-medium-r-*-*-12-*-*-*-*-*-*-*");
    EXPECT_STREQ(my_bold_font, "-*-times-bold-r-*-*-18-*-*-*-*-*-*-*");
    EXPECT_STREQ(my_symb_font, "-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*");
    EXPECT_STREQ(my_symb_bold_font, "-*-symbol-*-*-*-*-18-*-*-*-*-*-*-*");
    ASSERT_TRUE(axisFont && titleFont && symbFont && symbBFont);
    EXPECT_EQ(axisFont->ascent + axisFont->descent < titleFont->ascent + titleFont->descent, true);
}

TEST_F(Fonts, BadNamesAreReportedAndReplaced)
{
    ARDENO_NEED_DISPLAY(name, 24);
    open(name);
    std::strcpy(my_normal_font, "-bogus-font-name-*");
    std::strcpy(my_bold_font, "fixed");  // a good name is kept
    std::strcpy(my_symb_font, "no-such-symbol-font");
    font_exist[0] = font_exist[1] = font_exist[2] = 1;
    std::string out = load();
    EXPECT_EQ(out,
              "Error! check the font name of NORMAL_FONT in .Ardeno/ArdenoDefaults\n"
              "Error! check the font name of SYMB_FONT in .Ardeno/ArdenoDefaults\n"
              "Using \"-*-times-medium-r-*-*-12-*-*-*-*-*-*-*\" \t as Normal Font\n"
              "      \"fixed\" \t as Bold   Font\n");
    EXPECT_EQ(font_exist[0], 0);
    EXPECT_EQ(font_exist[1], 1);
    EXPECT_EQ(font_exist[2], 0);
    EXPECT_STREQ(my_bold_font, "fixed");
    EXPECT_STREQ(my_symb_font, "-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*");
    EXPECT_TRUE(axisFont && titleFont && symbFont && symbBFont);
}

TEST_F(Fonts, NeighbouringSizesAndSymbolFallback)
{
    // Times at 10 and bold Times at 18 only, without bitmap scaling.
    std::string dir = font_dir({
        {"timR10-ISO8859-1.pcf.gz", "-adobe-times-medium-r-normal--10-100-75-75-p-54-iso8859-1"},
        {"timB18-ISO8859-1.pcf.gz", "-adobe-times-bold-r-normal--18-180-75-75-p-99-iso8859-1"},
    });
    if (!start_server(dir + ":unscaled"))
        ARDENO_MISSING("an Xvfb with its own font path");
    open(server_->name());
    std::string out = load();
    // 12 missing: 11 is tried, then 10.
    EXPECT_STREQ(my_normal_font, "-*-times-medium-r-*-*-10-*-*-*-*-*-*-*");
    EXPECT_STREQ(my_bold_font, "-*-times-bold-r-*-*-18-*-*-*-*-*-*-*");
    // No symbol font: the second pattern serves, and the bold symbol font
    // takes the same name.
    EXPECT_STRNE(my_symb_font, "-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*");
    EXPECT_STREQ(my_symb_bold_font, my_symb_font);
    EXPECT_EQ(out, std::string("Unable to load Symbol Font : \"") + my_symb_font +
                       "\" instead of \"-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*\" as small Symbol Font\n"
                       "      \"" + my_symb_bold_font +
                       "\" instead of \"-*-symbol-*-*-*-*-18-*-*-*-*-*-*-*\" as large Symbol Font\n");
    EXPECT_TRUE(axisFont && titleFont && symbFont && symbBFont);
}

TEST_F(Fonts, SizeSearchRewritesThePattern)
{
    std::string dir = font_dir({
        {"timB12-ISO8859-1.pcf.gz", "-adobe-times-bold-r-normal--12-120-75-75-p-67-iso8859-1"},
    });
    if (!start_server(dir + ":unscaled"))
        ARDENO_MISSING("an Xvfb with its own font path");
    open(server_->name());
    struct Case {
        const char *pattern;
        int large;
        int found;
        const char *after;
    };
    const Case cases[] = {
        // 19 to 34 upwards, then 17 down to 10: 12 is found on the way down.
        {"-*-times-bold-r-*-*-18-*-*-*-*-*-*-*", 1, 1, "-*-times-bold-r-*-*-12-*-*-*-*-*-*-*"},
        // Every size tried: the pattern keeps the last one, 24.
        {"-*-times-medium-r-*-*-12-*-*-*-*-*-*-*", 0, 0, "-*-times-medium-r-*-*-24-*-*-*-*-*-*-*"},
        // No size in the pattern.
        {"no-such-font", 0, 0, "no-such-font"},
    };
    for (const auto &c : cases) {
        char pattern[128];
        std::strcpy(pattern, c.pattern);
        XFontStruct *font = nullptr;
        EXPECT_EQ(find_best_font(pattern, c.large, &font), c.found) << c.pattern;
        EXPECT_STREQ(pattern, c.after);
        EXPECT_EQ(font != nullptr, c.found == 1);
        if (font)
            XFreeFont(display, font);
    }
}

TEST_F(Fonts, DisplayWithoutTheFontsEndsStartUp)
{
    // An empty font path leaves only the server's built-in fixed font: no
    // bold font and no "variable".
    std::string dir = font_dir({});
    if (!start_server(dir))
        ARDENO_MISSING("an Xvfb with its own font path");
    // The child process opens its own connection.
    EXPECT_EXIT(
        {
            display = XOpenDisplay(server_->name().c_str());
            Plot_load_fonts();
        },
        testing::ExitedWithCode(255),
                "Can't load variable font, something is wrong - quitting.");
}

}  // namespace
