// Names that are not regular files, given wherever a user names a file to
// read: every reader refuses a FIFO, a device that never ends, a directory
// and the files the kernel makes up (proc and sysfs, which say they are
// regular files of no size; /proc/self/pagemap then gives some 256 GB) with
// the one refusal, at once, and leaves no partial output. A FIFO without a
// writer would block a plain open, so each case finishing at all shows that
// nothing waits for it.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/sysutil.h"
#include "image/digitizer.h"
#include "print/ps_device.h"
#include "project/plot_file.h"
#include "setup/preferences.h"
#include "support/capture.h"
#include "support/needs.h"
#include "surface/lut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The output file a case's command file ends with.
constexpr const char *kOut = "out.ps";

class InputNamesTest : public CommandTest {
public:
    using CommandTest::file;
    using CommandTest::write;

protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        ASSERT_TRUE(cwd_.enter(dir_.path()));
        ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
        ASSERT_EQ(mkdir(file("folder").c_str(), 0700), 0);
        write("d.txt", "1 2\n2 3\n3 5\n4 4\n");
        saved_home_ = dirHome;
        Main_Logo.on = 0;
        Main_Logo_FILE[0] = 0;
    }
    void TearDown() override
    {
        Main_Logo.on = 0;
        Main_Logo_FILE[0] = 0;
        Ard_strlcpy(dirHome, saved_home_.c_str());
        ASSERT_TRUE(cwd_.leave());
        CommandTest::TearDown();
    }
    ardeno_test::WorkingDirectory cwd_;
    std::string saved_home_;
};

// A way a user names a file to read; go reads `name` that way and returns
// the name the printed refusal must give ("" when the road hands the
// refusal back and checks it itself).
struct Road {
    const char *what;
    std::function<std::string(InputNamesTest &, const std::string &name)> go;
};

// A command file: the command on the name (where %s stands), then an output.
Road command(const char *what, const char *line)
{
    return {what, [line](InputNamesTest &t, const std::string &name) {
                std::string text = line;
                text.replace(text.find("%s"), 2, name);
                t.write("case.com", text + "\nSendToFile File=\"out\" Color\n");
                Ftr_run_command_file(t.file("case.com").c_str());
                return name;
            }};
}

const std::vector<Road> &roads()
{
    static const std::vector<Road> kRoads{
        command("column data", "ReadFile \"%s\""),
        command("binary data", "ReadBinFile \"%s\" Float 2 1 2"),
        command("text grid with its size", "ReadSurface \"%s\" REGULAR 4 4"),
        command("text grid sized from the file", "ReadSurface \"%s\" REGULAR"),
        command("X Y Z rows", "ReadSurface \"%s\" IRREGULAR"),
        command("binary grid", "ReadBinSurface \"%s\" Float 4 4"),
        command("TIFF or GIF grid", "ReadBinSurface \"%s\" TIFFGIF"),
        command("points for a built surface", "ReadXYandBuildSurface \"%s\""),
        command("colour table", "SurfaceLUT File=\"%s\""),
        command("logo", "AddLogo \"%s\" 1 1 1 1\nReadFile \"d.txt\""),
        {"colour table check",
         [](InputNamesTest &, const std::string &name) {
             char text[ARD_LUT_TEXT];
             EXPECT_LT(Ard_lut_file(name.c_str(), text, sizeof text), 0);
             EXPECT_EQ(std::string(text), "ERROR: Not a regular file: " + name);
             return std::string();
         }},
        {"digitizer TIFF picture",
         [](InputNamesTest &, const std::string &name) {
             DigitPicture p;
             EXPECT_EQ(Ard_digit_read_picture(name.c_str(), 0, 0, p), 0);
             return name;
         }},
        {"digitizer GIF picture",
         [](InputNamesTest &, const std::string &name) {
             DigitPicture p;
             EXPECT_EQ(Ard_digit_read_picture(name.c_str(), 1, 0, p), 0);
             return name;
         }},
        {"plot or project file",
         [](InputNamesTest &, const std::string &name) {
             std::string text;
             EXPECT_FALSE(Plot_read_whole_file(name, OwnFile::PlotIndex, text));
             EXPECT_TRUE(text.empty());
             return name;
         }},
        {"preferences file",
         [](InputNamesTest &t, const std::string &name) {
             // The preferences of a home whose file is a link to the name.
             const std::string home = t.file("home");
             mkdir(home.c_str(), 0700);
             mkdir((home + "/.Ardeno").c_str(), 0700);
             const std::string prefs = home + "/.Ardeno/ArdenoDefaults";
             unlink(prefs.c_str());
             EXPECT_EQ(symlink(name.c_str(), prefs.c_str()), 0);
             Ard_strlcpy(dirHome, home.c_str());
             EXPECT_EQ(Plot_Get_Options(), 0);
             return prefs;
         }},
    };
    return kRoads;
}

TEST_F(InputNamesTest, EveryReaderRefusesWhatIsNotARegularFile)
{
    // A proc file without end, a short one, and a sysfs file.
    const char *kernel_files[] = {"/proc/self/pagemap", "/proc/self/status", "/sys/devices/system/cpu/online"};
    for (const char *device : {"/dev/zero", "/dev/urandom"})
        if (access(device, R_OK) != 0)
            ARDENO_MISSING(device);
    for (const char *made : kernel_files)
        if (access(made, R_OK) != 0)
            ARDENO_MISSING(made);
    const std::string names[] = {file("fifo"), "/dev/zero", "/dev/urandom", file("folder"),
                                 kernel_files[0], kernel_files[1], kernel_files[2]};
    for (const Road &road : roads()) {
        for (const std::string &name : names) {
            SCOPED_TRACE(std::string(road.what) + " on " + name);
            std::remove(kOut);
            Ftr_cleardata();
            std::string named;
            const std::string out = ardeno_test::captured([&] { named = road.go(*this, name); });
            // Printed as a line, or through the message channel's padding.
            const std::string refusal = "ERROR: Not a regular file: " + named;
            if (!named.empty()) {
                EXPECT_TRUE(has(out, refusal + "\n") || has(out, refusal + " \n")) << out;
            }
            EXPECT_EQ(Main_Logo_FILE[0], '\0');
            // Nothing read: no page, or (the logo) the page without the file.
            struct stat st {};
            if (stat(kOut, &st) == 0) {
                EXPECT_LT(st.st_size, 1 << 20);
            }
        }
    }
}

}  // namespace
