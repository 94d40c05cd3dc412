// The surface-dressing commands: traces of the keyword and positional
// forms, the error lines of blank commands, the colour-scale records they
// fill, and the directory commands.
#include "command_fixture.h"

#include "base/globals.h"
#include "base/sysutil.h"
#include "command/dec_scales.h"
#include "surface/scale_labels.h"
#include "support/reserved_outputs.h"
#include "surface/surface_view.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Command lines are run with the trace on, and the tests compare the traced text with what the
// line stored in the current window, GRWIN: the linear scale, the boxed scale, their labels and
// the stretch range. Commands that end the program on a bad directory are run in a child process
// through EXPECT_EXIT, which checks the exit code and the message while the test program lives on.
// Directory commands that succeed run in the test process itself, so those tests save the
// directory globals and put them back.
class ScaleCommandTest : public CommandTest {
protected:
    void TearDown() override
    {
        // Both label lists of the current window are emptied before the base teardown, so that no
        // labels pass to the next test.
        clear_color_lab(windownum);
        clear_colorbox_lab(windownum);
        CommandTest::TearDown();
    }
    // Verbose has to come before the line, or the decoder would print no trace. The result holds
    // everything the run printed, which is why the tests search it rather than compare it whole.
    std::string verbose(const std::string &line) { return run("Verbose\n" + line + "\n"); }
};

TEST_F(ScaleCommandTest, BlankCommandsPrintTheirErrorLine)
{
    // The error line does not always carry the word that was typed: ContourDef reports
    // ContourAddings. 3DView with only Top is refused like a blank one, although Add3DView accepts
    // that word.
    struct Case {
        const char *line, *error;
    } cases[] = {
        {"ContourDef", "\nERROR: ContourAddings \n"},
        {"DrawColorScale", "\nERROR: DRAWLINEARCOLORSCALE \n"},
        {"DrawColorScaleLabels", "\nERROR: DrawColorScaleLabels \n"},
        {"DrawBoxColorScale", "\nERROR: DRAWBOXCOLORSCALE \n"},
        {"ContourParam", "\nERROR: ContourParam \n"},
        {"3DView", "\nERROR: 3DView \n"},
        {"3DView Top", "\nERROR: 3DView \n"},
        {"SurfaceGeometry", "\nERROR: SurfaceGeometry \n"},
    };
    for (const Case &c : cases)
        EXPECT_NE(verbose(c.line).find(c.error), std::string::npos) << c.line;
}

TEST_F(ScaleCommandTest, LinearScaleTakesPlacementAndLabels)
{
    // One percent sign, on XStart, makes all four positions percentages: 20 is traced as 20%, and
    // 80 is stored as 0.80. After List= come pairs of a value and its text, quoted or not, so 0
    // "low" 50 50 makes two labels.
    const std::string out = verbose("ColorScale XStart=10% YStart=20 XEnd=15 YEnd=80 min=0 max=255 "
                                    "CFormat=\"%.2f\" size=1.5 UpLeft List= 0 \"low\" 50 50");
    EXPECT_NE(out.find("DrawLinearContourColorScale:  10% 20% 15% 80% LUT 0 255"), std::string::npos) << out;
    EXPECT_NE(out.find("DrawLinearColorScaleLabels: NOticks: 0 UpLeft: 1 format: %.2f size: 1.5"), std::string::npos)
        << out;
    const GraphWindow &g = *GRWIN;
    EXPECT_EQ(g.bar.coord_mode, 10);
    EXPECT_FLOAT_EQ(g.bar.x1, 0.10f);
    EXPECT_FLOAT_EQ(g.bar.y2, 0.80f);
    EXPECT_EQ(g.bar_labels.shown, 1);
    ASSERT_EQ(g.bar_labels.count, 2);
    EXPECT_STREQ(g.bar_labels.texts[0], "low");
    EXPECT_EQ(g.bar_labels.values[1], 50.0f);
    // Equal x1 and x2 mark a scale that has no place; the other tests use the same sign.
    EXPECT_EQ(g.box.x1, g.box.x2) << "the linear mode places no boxed scale";
}

TEST_F(ScaleCommandTest, BoxModeSetsOnlyTheBoxedScale)
{
    // With no percent sign the positions are kept as fractions. The four list entries make two
    // labels, and the range falls back to 0 255 because min and max are not given.
    const std::string out = verbose("ColorScale Mode=Boxes XStart=0.1 YStart=0.2 XEnd=0.3 YEnd=0.9 List= 1 2 3 4");
    EXPECT_NE(out.find("DrawColorScale with Boxes:  0.1 0.2 0.3 0.9 LUT 0 255"), std::string::npos) << out;
    const GraphWindow &g = *GRWIN;
    EXPECT_EQ(g.box.coord_mode, 1);
    EXPECT_EQ(g.box_labels.count, 2);
    EXPECT_EQ(g.box_labels.shown, 1);
    EXPECT_EQ(g.bar.x1, g.bar.x2);
    EXPECT_EQ(g.bar_labels.shown, 0);
}

TEST_F(ScaleCommandTest, PositionalLabelsTakeSideFormatAndSize)
{
    // The order is side, format, size, colour, then pairs of value and text. The side word is
    // accepted in capitals.
    const std::string out = verbose("DrawColorScaleLabels UPLEFT %.3f 1.5 BLACK 0 \"a\" 1 \"b\"");
    EXPECT_NE(out.find("UpLeft: 1 format: %.3f size: 1.5 color: 3"), std::string::npos) << out;
    EXPECT_EQ(GRWIN->bar_labels.count, 2);
    EXPECT_STREQ(GRWIN->bar_labels.texts[1], "b");
}

TEST_F(ScaleCommandTest, NonFiniteNumbersRefuseTheLine)
{
    // 1e400 is beyond the range of a double, so it has no finite value. One such number refuses
    // the whole line, though the other three are good, and the scale stays without a place.
    const std::string out = verbose("DrawColorScale XStart=1e400 YStart=0 XEnd=1 YEnd=1");
    EXPECT_NE(out.find("out of range"), std::string::npos) << out;
    EXPECT_EQ(GRWIN->bar.x1, GRWIN->bar.x2);
}

TEST_F(ScaleCommandTest, PositionalContourParamGivesTheLabelCode)
{
    // BackLabW joins two arguments: the colour word decides the tens and the number before it the
    // units. BLACK after 1 gives 31, and UNDEF after the same 1 gives 11 below.
    const std::string out = verbose("ContourParam 1 2 1 BLACK 0 10 0 5 1 1 NearPixel");
    EXPECT_NE(out.find("ContourParam: LabelsOn: 1 IdealDis: 2 BackLabW: 31  xmi:0 xma:10 ymi:0 yma:5 fillx: 1 "
                       "filly: 1 *NearPixel 1"),
              std::string::npos)
        << out;
    const std::string undef = verbose("ContourParam 1 2 1 UNDEF 0 10 0 5 1 1");
    EXPECT_NE(undef.find("BackLabW: 11 "), std::string::npos) << undef;
    EXPECT_NE(undef.find("*NearPixel 0"), std::string::npos) << undef;
}

TEST_F(ScaleCommandTest, ThreeDViewPassesTwiceTheStretchAndTheDefaults)
{
    // Only the stretch is given, so all the other numbers in the trace are defaults. The trace
    // shows the stretch as it was written.
    const std::string out = verbose("3DView Stretch=1.5");
    EXPECT_NE(out.find("3DView: Up/Down: 30 Right/Left: 30 GroundLevel: 8421 Stretch: 1.5 Shift: 0 GridSize:20 "
                       "GridColor: 3 Thickness: 2"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("not available yet"), std::string::npos) << out;
    const std::string add = verbose("Add3DView Top Grid BottomCurve");
    EXPECT_NE(add.find("Add 3DView:    TOP  GRID  BOTTOMCURVE \n"), std::string::npos) << add;
}

TEST_F(ScaleCommandTest, StretchIsStoredOnlyForANonEmptyIncreasingRange)
{
    std::string out = verbose("SurfaceStretch 1 5 10 200");
    EXPECT_NE(out.find("SurfaceStretch:  1 5 10 200"), std::string::npos) << out;
    EXPECT_EQ(GRWIN->stretch_min, 1.0f);
    EXPECT_EQ(GRWIN->stretch_last, 200);
    // Each run starts from a reset window: the refused range follows a good one.
    out = verbose("SurfaceStretch 1 5 10 200\nSurfaceStretch zmin=3 zmax=3\nSurfaceStretch 4 8 9 9");
    // Of the three lines only the first is stored. The second has equal zmin and zmax, the third
    // equal last numbers, 9 and 9; had the third been taken in part, the minimum would now be 4.
    EXPECT_EQ(GRWIN->stretch_min, 1.0f);
    EXPECT_EQ(GRWIN->stretch_max, 5.0f);
    EXPECT_NE(verbose("SurfaceStretch").find("\nERROR: SURFACESTRETCH\n"), std::string::npos);
}

TEST_F(ScaleCommandTest, TmpDirectoryGetsItsSlashAndAMissingOneEndsTheRun)
{
    // The command below changes dirTmp in this process, so the old value is kept to be put back
    // before the exit check.
    const std::string saved = dirTmp;
    const std::string out = verbose("SetTmpDirectory " + dir_.path());
    EXPECT_EQ(std::string(dirTmp), dir_.path() + "/");
    EXPECT_NE(out.find("SetTmpDirectory  " + dir_.path() + "/"), std::string::npos) << out;
    std::strcpy(dirTmp, saved.c_str());
    // A single name of 400 characters is longer than Linux file systems allow, so no such folder
    // can exist.
    const std::string longer(400, 'a');
    EXPECT_EXIT(
        {
            std::string l = longer;
            Ftrdec_set_tmp_directory(l.data());
        },
        ::testing::ExitedWithCode(255), "");
}

// The regular expression that matches the text as it is.
std::string literal(const std::string &text)
{
    // Each character with a meaning in regular expressions gets a backslash: a.b becomes a\.b.
    // Without it the dot in a path or file name would match any character, and a wrong message
    // could pass.
    std::string out;
    for (char c : text) {
        if (std::strchr(".[]{}()\\*+?^$|", c))
            out += '\\';
        out += c;
    }
    return out;
}

// A directory that cannot be used ends the run with a message that names
// it as the user wrote it, with or without its final '/', and says why.
TEST_F(ScaleCommandTest, MissingDirectoryIsNamedAsWrittenWithTheCause)
{
    write("plain.txt", "not a directory\n");
    // A plain file and an overlong name make the system give two causes other than a missing
    // folder, so the test sees that the real reason is passed on.
    const std::string plain = file("plain.txt"), longer = "/" + std::string(400, 'a');
    struct Case {
        void (*decoder)(char *);
        std::string line;
        std::string message;
    } cases[] = {
        {Ftrdec_set_tmp_directory, "/no/such/directory/here",
         "set_tmp_directory error: /no/such/directory/here: No such file or directory\n"},
        {Ftrdec_set_home_directory, "/no/such/directory/here",
         "set_home_directory error: /no/such/directory/here: No such file or directory\n"},
        {Ftrdec_set_tmp_directory, "/no/such/directory/", "set_tmp_directory error: /no/such/directory/: No such "
                                                          "file or directory\n"},
        {Ftrdec_set_tmp_directory, plain, "set_tmp_directory error: " + plain + ": Not a directory\n"},
        {Ftrdec_set_home_directory, plain, "set_home_directory error: " + plain + ": Not a directory\n"},
        {Ftrdec_set_tmp_directory, longer, "set_tmp_directory error: " + longer + ": File name too long\n"},
    };
    for (const Case &c : cases) {
        // EXPECT_EXIT matches its pattern against the child's standard error only, so the child
        // first joins standard output to it. The line is copied because the decoder takes a
        // writable buffer.
        EXPECT_EXIT(
            {
                dup2(2, 1);   // the message goes to standard output
                std::string l = c.line;
                c.decoder(l.data());
            },
            ::testing::ExitedWithCode(255), literal(c.message))
            << c.line;
    }
}

// A folder that is one but takes no file (the kernel's own, a read-only
// disk) ends the run as a missing one does, from every spelling of the
// commands: a probe file made there exclusively says so, and a folder that
// takes files is left with no probe in it.
TEST_F(ScaleCommandTest, AFolderThatTakesNoFileEndsTheRun)
{
    const std::string closed = file("closed"), open = file("open");
    ASSERT_TRUE(std::filesystem::create_directory(closed));
    ASSERT_TRUE(std::filesystem::create_directory(open));
    // A read-only mount is used because root, which mounting needs, is not held back by permission
    // bits. The file system is first mounted writable and then remounted read-only; if either step
    // fails the test fails here, before any command is run.
    if (!ardeno_test::mount_small_tmpfs(closed, "size=64k") ||
        mount(nullptr, closed.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        FAIL() << "cannot mount a read-only tmpfs (" << std::strerror(errno) << "): root, CAP_SYS_ADMIN";
    // For the kernel's folders the reason after the prefix is left open, while the read-only one
    // must give its exact text. A missing folder is reported without the prefix about making a
    // file. The final slash of /sys/kernel/ must appear in the message as written.
    struct Folder {
        std::string path, cause;   // cause: a regular expression
    } folders[] = {
        {"/proc", ": cannot make a file there: .+"},
        {"/sys", ": cannot make a file there: .+"},
        {"/sys/kernel/", ": cannot make a file there: .+"},
        {closed, ": cannot make a file there: Read-only file system"},
        {file("missing"), ": No such file or directory"},
    };
    // The spellings with and without underscores must report the same lower-case command name.
    struct Spelling {
        const char *command, *said;
    } spellings[] = {
        {"Set_Tmp_Directory", "set_tmp_directory"},
        {"SetTmpDirectory", "set_tmp_directory"},
        {"Set_Home_Directory", "set_home_directory"},
        {"SetHomeDirectory", "set_home_directory"},
    };
    const std::string saved_tmp = dirTmp, saved_home = dirHome, saved_name = dirName;
    for (const Spelling &s : spellings) {
        for (const Folder &f : folders) {
            write("run.com", std::string(s.command) + " " + f.path + "\n");
            // The refused folders run in a child, so they cannot change the directory globals
            // here. The path is matched literally, but the cause is already a pattern and must not
            // be escaped.
            EXPECT_EXIT(
                {
                    dup2(2, 1);   // the message goes to standard output
                    Ftr_run_command_file(file("run.com").c_str());
                },
                ::testing::ExitedWithCode(255), std::string(s.said) + " error: " + literal(f.path) + f.cause + "\n")
                << s.command << " " << f.path;
        }
        // This run stays in the test process: it must return 1 instead of ending the program, and
        // the folder must be empty afterwards, which shows that the probe file was removed.
        write("run.com", std::string(s.command) + " " + open + "\n");
        ASSERT_EQ(Ftr_run_command_file(file("run.com").c_str()), 1);
        EXPECT_TRUE(std::filesystem::is_empty(open)) << s.command;
    }
    // The last successful runs of both commands left their folder here, each with the slash that
    // the command line did not have.
    EXPECT_EQ(std::string(dirTmp), open + "/");
    EXPECT_EQ(std::string(dirHome), open + "/");
    Ard_strlcpy(dirTmp, saved_tmp.c_str());
    Ard_strlcpy(dirHome, saved_home.c_str());
    Ard_strlcpy(dirName, saved_name.c_str());
    // A folder that is still a mount point cannot be removed, so the mount has to go before the
    // scratch folder is cleaned up.
    umount(closed.c_str());
}

}  // namespace
