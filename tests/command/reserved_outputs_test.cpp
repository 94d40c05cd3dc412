// The outputs written under a name reserved for them, without a display:
// the command language's Extract and a page of cells sent to a file, the
// data export, and the command file written for a plot. Each is written
// through the file it made, never through its name opened again, and a
// write that fails leaves no file and says the file and the reason
// (ardeno_test::check_reserved_names_taken, check_unwritable_folders).
// The program itself, run on a command file with a display and without,
// says each output it cannot write in one line and ends.
#include <gtest/gtest.h>

#include "app/extract_dialog.h"
#include "base/globals.h"
#include "base/sysutil.h"
#include "command/command_writer.h"
#include "command_writer_fixture.h"
#include "draw/windows.h"
#include "print/ps_device.h"
#include "support/reserved_outputs.h"
#include "support/unwritable_folders.h"
#include "support/xvfb.h"

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class ReservedOutputs : public WriterDirTest {
protected:
    void SetUp() override
    {
        WriterDirTest::SetUp();
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        SENDTODISP = 0;
        Main_Logo.on = 0;
        write("d.txt", "1 2\n2 3\n3 5\n4 4\n");
        ASSERT_EQ(mkdir(file("tmp").c_str(), 0755), 0);
        Ard_strlcpy(dirTmp, file("tmp").c_str(), sizeof dirTmp);
        const float x[] = {1, 2, 3, 4}, y[] = {2, 3, 5, 4};
        fill_data(0, x, y, 4, 0, CURVE_DATA);
    }
    void TearDown() override
    {
        dirTmp[0] = '\0';
        EPS = 0;
        ACTIONEX = 0;
        BOX_EXTR[0] = 0;
        WriterDirTest::TearDown();
    }

    std::vector<ardeno_test::ReservedRoad> roads()
    {
        using ardeno_test::reserved_detail::said_through_pipe;
        const std::string data = file("d.txt");
        return {
            {"Extract", "out.data",
             [this, data](const std::string &folder) {
                 return run("ReadFile \"" + data + "\"\nExtract \"" + folder + "/out\"\n");
             }},
            {"data export", "out.data",
             [](const std::string &folder) {
                 return said_through_pipe([&] {
                     Ard_set_current_window(0);
                     ACTIONEX = ARD_EXPORT_DATA;
                     BOX_EXTR[0] = 0;
                     BOX_EXTR[1] = BOX_EXTR[2] = -100;
                     BOX_EXTR[3] = BOX_EXTR[4] = 100;
                     Ard_extract_create((folder + "/out").c_str());
                 });
             }},
            {"page of cells to a file", "page.ps",
             [this, data](const std::string &folder) {
                 return run("ReadFile \"" + data + "\"\nDrawCell 2 2 8 6\nSendToFile File=\"" + folder +
                            "/page\"\n");
             }},
            {"command file", "Ardeno.com",
             [](const std::string &folder) {
                 char saved[ARD_PATH_LEN];
                 Ard_strlcpy(saved, dirUser, sizeof saved);
                 Ard_strlcpy(dirUser, (folder + "/").c_str(), sizeof dirUser);
                 const std::string cwd = std::filesystem::current_path();
                 std::string said;
                 if (chdir(folder.c_str()) == 0) {
                     said = said_through_pipe([] { Plot_toshell({}); });
                     if (chdir(cwd.c_str()) != 0)
                         said += "(cannot come back)";
                 }
                 Ard_strlcpy(dirUser, saved, sizeof dirUser);
                 return said;
             },
             false},
        };
    }

    // A plot is written whole to a fresh file of its own and then takes its
    // name: nothing is reserved under the name, only the folder is asked.
    std::vector<ardeno_test::ReservedRoad> plot_roads()
    {
        const std::string data = file("d.txt");
        return {
            {"plot to a file", "plot.ps",
             [this, data](const std::string &folder) {
                 return run("ReadFile \"" + data + "\"\nSendToFile File=\"" + folder + "/plot\"\n");
             }},
            {"EPS plot to a file", "plot.eps",
             [this, data](const std::string &folder) {
                 return run("ReadFile \"" + data + "\"\nSendToEPSFile File=\"" + folder + "/plot\"\n");
             }},
        };
    }
};

TEST_F(ReservedOutputs, ANameTakenAfterTheReservationIsLeftToItsOwner)
{
    ardeno_test::check_reserved_names_taken(roads(), dir_.path());
}

TEST_F(ReservedOutputs, AFolderThatCannotTakeTheOutputKeepsNoPartOfIt)
{
    std::vector<ardeno_test::ReservedRoad> all = roads();
    for (ardeno_test::ReservedRoad &road : plot_roads())
        all.push_back(std::move(road));
    ardeno_test::check_unwritable_folders(all, dir_.path());
}

// The program on command files whose plot, EPS plot and page of cells go
// to a full disk, a read-only folder and a missing one: with a display as
// without, it ends by itself (nothing waits for somebody at the screen)
// and says each file with its reason once; no file is left.
TEST(ProgramOutputs, CommandFileOutputsThatCannotBeWrittenAreSaidOnceAndTheRunEnds)
{
    ardeno_test::TempDir scratch, home;
    ardeno_test::make_full_and_read_only(scratch.file("full"), scratch.file("closed"));
    if (HasFatalFailure())
        return;
    const auto folders = ardeno_test::unwritable_folders(scratch.path());
    ardeno_test::write_file(home.file("d.txt"), "1 2\n2 3\n3 5\n4 4\n");
    // One command file for each kind: an EPS output makes every output of
    // its file EPS.
    std::string plot, eps, page;
    for (const auto &folder : folders) {
        plot += "ReadFile \"d.txt\"\nSendToFile File=\"" + folder.path + "/plot\"\n";
        eps += "ReadFile \"d.txt\"\nSendToEPSFile File=\"" + folder.path + "/plot\"\n";
        page += "ReadFile \"d.txt\"\nDrawCell 2 2 8 6\nSendToFile File=\"" + folder.path + "/page\"\n";
    }
    ardeno_test::write_file(home.file("plot.com"), plot);
    ardeno_test::write_file(home.file("eps.com"), eps);
    ardeno_test::write_file(home.file("page.com"), page);
    for (const bool with_display : {false, true}) {
        SCOPED_TRACE(with_display ? "with a display" : "without a display");
        std::string display;
        if (with_display) {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        ardeno_test::RunOptions opt;
        opt.cwd = home.path();
        opt.env["HOME"] = home.path();
        opt.env["TMPDIR"] = home.path();
        opt.env["DISPLAY"] = display;
        opt.timeout_seconds = 40;
        const auto r = ardeno_test::run({ardeno_test::program_path(), "plot.com", "eps.com", "page.com"}, opt);
        const std::string said = r.out + r.err;
        EXPECT_FALSE(r.timed_out) << said;
        for (const auto &folder : folders) {
            for (const char *leaf : {"plot.ps", "plot.eps", "page.ps"}) {
                SCOPED_TRACE(leaf);
                const std::string name = folder.path + "/" + leaf;
                size_t lines = 0;
                std::istringstream text(said);
                for (std::string line; std::getline(text, line);)
                    lines += line.find(name) != std::string::npos && line.find(folder.reason) != std::string::npos;
                EXPECT_EQ(lines, 1u) << said;
            }
            const std::vector<std::string> left = ardeno_test::left_in(folder.path);
            EXPECT_TRUE(left.empty()) << left.front();
        }
    }
    ardeno_test::unmount_folders(scratch.file("full"), scratch.file("closed"));
}

}  // namespace
