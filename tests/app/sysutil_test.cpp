// System utilities, bounded copies, messages and the exit path.
#include <gtest/gtest.h>

#include "base/exit.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "support/needs.h"
#include "support/process.h"

#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

// Checks small base helpers one at a time: button-state macros, bounded string copies, file size,
// login name, number formatting, messages and exit. Expected values come from fixed tables or from
// the system itself. The locale and NODISPLAY are process-wide, so the tests that change them put
// them back for later ones. In the button table the columns are not exclusive: 257 counts as left
// and as neither.
TEST(Buttons, StateWordTests)
{
    struct Case {
        unsigned state;
        int right, left, neither;
    } cases[] = {
        {0, 0, 0, 1},    {256, 0, 1, 0},  {257, 0, 1, 1},   {512, 0, 0, 1},
        {768, 0, 0, 1},  {1024, 1, 0, 0}, {1025, 1, 0, 1},  {1, 0, 1, 1},
        {1280, 1, 0, 1}, {600, 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(ISRIGHTHANDBUTTON(c.state), c.right);
        EXPECT_EQ(ISLEFTHANDBUTTON(c.state), c.left);
        EXPECT_EQ(ISNOTLEFTNOTRIGHT(c.state), c.neither);
    }
}

TEST(BoundedCopy, CutsAndTerminates)
{
    char small[5];
    // The result is the full source length, not what was stored: 7 against a 5-byte buffer means
    // only four characters and the terminator fitted.
    EXPECT_EQ(Ard_strlcpy(small, "abcdefg"), 7u);
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(Ard_strlcpy(small, "ab"), 2u);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(Ard_strlcpy(small, nullptr), 0u);
    EXPECT_STREQ(small, "");
    Ard_strlcpy(small, "ab");
    EXPECT_EQ(Ard_strlcat(small, "cdef"), 6u);
    EXPECT_STREQ(small, "abcd");
    char *copy = Ard_strdup("owned");
    EXPECT_STREQ(copy, "owned");
    std::free(copy);
    EXPECT_EQ(Ard_strdup(nullptr), nullptr);
}

TEST(FileSize, OpenAndClosedDescriptors)
{
    ardeno_test::TempDir dir;
    ardeno_test::write_file(dir.file("five"), "12345");
    int fd = open(dir.file("five").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FSTAT(fd), 5);
    close(fd);
    // Nothing opens a descriptor after the close, so the number is still invalid here.
    EXPECT_EQ(FSTAT(fd), -1);
}

TEST(LoginName, FromThePasswordEntry)
{
    const struct passwd *pw = getpwuid(getuid());
    if (!pw)
        EXPECT_EQ(GETLOGIN(), nullptr);
    else
        EXPECT_STREQ(GETLOGIN(), pw->pw_name);
}

TEST(Locale, NumbersKeepThePoint)
{
    const char *comma_locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char *found = nullptr;
    for (const char *l : comma_locales)
        if (std::setlocale(LC_ALL, l)) {
            found = l;
            break;
        }
    // The probe above changed the process locale, so INIT_LOCALES must start from "C" and take the
    // locale from LC_ALL.
    std::setlocale(LC_ALL, "C");
    if (!found)
        ARDENO_MISSING("a locale with a decimal comma");
    setenv("LC_ALL", found, 1);
    INIT_LOCALES();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", 1.5);
    unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ(buf, "1.5");
}

TEST(Message, PrintedOnStandardOutput)
{
    NODISPLAY = 1;
    testing::internal::CaptureStdout();
    Plot_message("Empty set. Read a new set!");
    Plot_message(nullptr);
    // Each message is framed as "\n " + text + " \n"; a null one prints as empty text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Empty set. Read a new set! \n\n  \n");
    NODISPLAY = 0;
}

TEST(ExitPath, EndsWithStatusMinusOne)
{
    // Runs in a child process; exit status -1 keeps its low eight bits, giving 255.
    EXPECT_EXIT(Plot_exitquit(), testing::ExitedWithCode(255), "");
}
