// The file name of "Extract values...": blanks, the fallback name, the
// numbered variants, what is remembered, and the name that cannot be made.
#include <gtest/gtest.h>

#include "app/pointer_menu.h"
#include "base/globals.h"
#include "base/staged_file.h"
#include "base/sysutil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test runs Ard_value_file in its own new temporary directory and checks the name it hands
// back and the base left in the global Plot_values. The relative names land there because SetUp
// makes it the current directory. Files made by earlier calls in a test stay, so the order of
// calls decides the number a later one gets.
class ValueFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/ardeno_values_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = fs::current_path();
        fs::current_path(dir_);
        Ard_strlcpy(Plot_values, "./values");
    }
    void TearDown() override
    {
        // Step out first, so that the process is not left in a deleted directory.
        fs::current_path(old_);
        fs::remove_all(dir_);
        Ard_strlcpy(Plot_values, "./values");
    }
    std::string make(const char *typed)
    {
        char name[4096] = {};
        std::optional<StagedFile> file;
        // keep() is reached only after success; a failure of either gives "(none)".
        return Ard_value_file(typed, name, sizeof name, file) && file->keep() ? name : "(none)";
    }
    fs::path dir_, old_;
};

TEST_F(ValueFile, NamesAreMadeInTurnAndTheBaseIsRemembered)
{
    EXPECT_EQ(make("./values"), "./values.data");
    EXPECT_EQ(make("./values"), "./values01.data");
    EXPECT_STREQ(Plot_values, "./values");
    EXPECT_TRUE(fs::exists("values.data"));
    EXPECT_TRUE(fs::exists("values01.data"));
    // Blank input falls back to the remembered "./values"; plain and 01 are taken, hence 02.
    EXPECT_EQ(make(""), "./values02.data");
    EXPECT_EQ(make(" \t "), "./values03.data");
    EXPECT_EQ(make(nullptr), "./values04.data");
    EXPECT_EQ(make(" my file "), "myfile.data");
    EXPECT_STREQ(Plot_values, "myfile");
}

TEST_F(ValueFile, ALongNameMakesItsFileButIsNotRemembered)
{
    const std::string longname(40, 'v');
    EXPECT_EQ(make(longname.c_str()), longname + ".data");
    EXPECT_TRUE(fs::exists(longname + ".data"));
    EXPECT_STREQ(Plot_values, "./values");
    // 31 characters are still remembered, 40 are not.
    const std::string fits(31, 'w');
    EXPECT_EQ(make(fits.c_str()), fits + ".data");
    EXPECT_EQ(std::string(Plot_values), fits);
}

TEST_F(ValueFile, NoFreeVariantMakesNothing)
{
    std::FILE *f = std::fopen("values.data", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // With values.data this occupies 100 names, 01 to 99 included.
    for (int k = 1; k <= 99; ++k) {
        char n[32];
        std::snprintf(n, sizeof n, "values%02d.data", k);
        f = std::fopen(n, "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_EQ(make("./values"), "(none)");
}

}  // namespace
