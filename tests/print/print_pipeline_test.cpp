// Print pipeline: exclusive temporary files, the user's command with the
// file as a separate argument and its exit status, the single-plot file and
// spooler paths with their messages, and the dispatch by output mode.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/hooks.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "image/gif_file.h"
#include "print/hardcopy.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_device.h"
#include "read/compress.h"
#include "project/page_files.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "setup/preferences.h"
#include "support/capture.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "support/swapped_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using ardeno_test::captured;
using ardeno_test::Gate;
using ardeno_test::wait_for_file;

using ardeno_test::read_file;
using ardeno_test::TempDir;
using ardeno_test::write_file;

bool exists(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class PrintPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_strlcpy(dirTmp, dir_.path().c_str(), sizeof dirTmp);
        if (!hard_count)
            STR_hard_devices();   // built at start-up in the program
        ASSERT_TRUE(cwd_.enter(dir_.path()));
        NODISPLAY = 1;
        EPS = 0;
        PRINT_FROM_PAGESET = 0;
        xplot_plot();   // the start-up reset of the window records
        Ard_set_current_window(1);
    }
    void TearDown() override
    {
        clear_all_all(1);
        dirTmp[0] = '\0';
        NODISPLAY = 0;
        PLOT_MODE_PRINT = 0;
        ASSERT_TRUE(cwd_.leave());
    }
    // A curve in window 1 drawn through an off-screen target.
    void plot_something()
    {
        const float x[3] = {0, 1, 2}, y[3] = {1, 3, 2};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        xplot_limit(1, 0, 2, 0, 4);
        static LocalWindow target;
        target.dev.area_width = target.dev.area_height = 500;
        Ard_init_window(&target, 0, 0, 2, 4, 1);
        Ard_attach_window_target(1, &target);
    }
    std::string script(const std::string &name, const std::string &body)
    {
        return ardeno_test::write_script(dir_.file(name), body);
    }
    TempDir dir_;
    ardeno_test::WorkingDirectory cwd_;
};

TEST_F(PrintPipelineTest, TemporaryFilesAreNewAndNumbered)
{
    std::optional<StagedFile> a, b, c;
    ASSERT_TRUE(Ardeno_open_tmp("PR", a));
    ASSERT_TRUE(Ardeno_open_tmp("PR", b));
    ASSERT_TRUE(Ardeno_open_tmp("SE", c));
    char pid[16];
    std::snprintf(pid, sizeof pid, "%05d", static_cast<int>(getpid()));
    EXPECT_EQ(a->name(), dir_.path() + "/Ardeno" + pid + "PR");
    EXPECT_EQ(b->name(), dir_.path() + "/Ardeno" + pid + "PR01");
    EXPECT_EQ(c->name(), dir_.path() + "/Ardeno" + pid + "SE");
    EXPECT_TRUE(exists(a->name()) && exists(b->name()) && exists(c->name()));
    // Held open, and removed when done with.
    const std::string first = a->name();
    EXPECT_TRUE(a->intact());
    a.reset();
    EXPECT_FALSE(exists(first));

    Ard_strlcpy(dirTmp, (dir_.path() + "/missing").c_str(), sizeof dirTmp);
    EXPECT_FALSE(Ardeno_open_tmp("PR", a));
    EXPECT_FALSE(a);
}

TEST_F(PrintPipelineTest, UserCommandGetsTheFileAsOneArgument)
{
    const std::string rec = script("rec.sh", "printf '%s|' \"$#\" \"$@\" > \"" + dir_.file("out") + "\"\n");
    struct Case {
        const char *file, *expect;
    } cases[] = {
        {"plain.ps", "1|plain.ps|"},
        {"two words.ps", "1|two words.ps|"},
        {"a;touch pwned;.ps", "1|a;touch pwned;.ps|"},
        {"q\"uote$(id).ps", "1|q\"uote$(id).ps|"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ard_run_user_command(rec.c_str(), c.file), 0);
        EXPECT_EQ(read_file(dir_.file("out")), c.expect) << c.file;
    }
    EXPECT_FALSE(exists(dir_.file("pwned")));

    // The command text itself is the user's shell text: options stay.
    EXPECT_EQ(Ard_run_user_command((rec + " -P 'my printer'").c_str(), "f.ps"), 0);
    EXPECT_EQ(read_file(dir_.file("out")), "3|-P|my printer|f.ps|");
}

TEST_F(PrintPipelineTest, UserCommandStatus)
{
    EXPECT_EQ(Ard_run_user_command("true", "x"), 0);
    EXPECT_EQ(Ard_run_user_command("exit 4; :", "x"), 4);
    EXPECT_NE(Ard_run_user_command("no-such-command-here", "x"), 0);
    EXPECT_EQ(Ard_run_user_command("   ", "x"), -1);
    EXPECT_EQ(Ard_run_user_command(nullptr, "x"), -1);
    // In the background the call returns with the shell's status while the
    // command goes on: it waits until the test lets it go, which the test
    // can only do once the call has returned.
    Gate go(dir_.file("go"));
    ASSERT_TRUE(go.made());
    const std::string late = dir_.file("late");
    const std::string slow = script("slow.sh", "head -n 1 \"" + dir_.file("go") + "\" >/dev/null\n"
                                               "echo done > \"" + late + ".part\" && mv \"" + late + ".part\" \"" +
                                               late + "\"\n");
    EXPECT_EQ(Ard_run_user_command(slow.c_str(), "x", true), 0);
    EXPECT_FALSE(exists(late));
    ASSERT_TRUE(go.open());
    // Finished before the directory goes.
    EXPECT_TRUE(wait_for_file(late, [&] { return exists(late); })) << "the command never went on";
}

TEST_F(PrintPipelineTest, FileOutputNamesAndMessages)
{
    plot_something();
    std::string out = captured([] { EXPECT_EQ(Plot_todiskfile2(2, 1, 15, "./print.ps"), "./print.ps"); });
    EXPECT_TRUE(out.find("Current plot on file name: ./print.ps") != std::string::npos) << out;
    out = captured([] { EXPECT_EQ(Plot_todiskfile2(2, 1, 15, "./print.ps"), "./print01.ps"); });
    EXPECT_TRUE(out.find("Current plot on file name: ./print01.ps") != std::string::npos) << out;
    EXPECT_STREQ(Plot_postfile, "./print.ps");
    EXPECT_TRUE(ardeno_test::gs_valid(dir_.file("print01.ps")));

    captured([] { EXPECT_EQ(Plot_todiskfile2(0, 1, 15, "my plot"), "myplot.ps"); });
    captured([] { EXPECT_EQ(Plot_todiskfile2(0, 1, 15, "   "), "./print02.ps"); });
    captured([] { EXPECT_EQ(Plot_todiskfile2(0, 1, 15, ""), "./print03.ps"); });

    out = captured([] { EXPECT_EQ(Plot_todiskfile2(2, 1, 15, "nodir/p"), ""); });
    EXPECT_TRUE(out.find("Unable to open: nodir/p") != std::string::npos) << out;
}

// The names in a folder.
std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class StoppedPrint : public PrintPipelineTest {
protected:
    void SetUp() override
    {
        PrintPipelineTest::SetUp();
        plot_something();
        const int n = 2000000;
        std::vector<float> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(i) / n * 2;
            y[i] = static_cast<float>((i * 7919LL) % 4001) / 1000;
        }
        fill_data(1, x.data(), y.data(), n, 0, CURVE_DATA);
    }
    // Prints window 1 to the file `name` in a child and sends it `sig` as
    // soon as a part of the document is on the disk (a file of the folder
    // other than `earlier` holds something). The child's wait status.
    // `before` runs in the child first.
    int print_stopped_by(const std::string &name, int sig, const std::string &earlier,
                         const std::function<void()> &before = [] {})
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            before();
            Plot_todiskfile2(2, 1, 15, name.c_str());
            _exit(0);
        }
        auto writing = [&] {
            std::error_code ec;
            for (const auto &e : std::filesystem::directory_iterator(dir_.path(), ec)) {
                std::error_code size_ec;
                if (e.path().filename() != earlier && e.is_regular_file(size_ec) && e.file_size(size_ec) > 0 &&
                    !size_ec)
                    return true;
            }
            return false;
        };
        const bool seen = wait_for_file(dir_.file("x"), writing, 120);
        kill(child, seen ? sig : SIGKILL);
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return -1;
        EXPECT_TRUE(seen) << "no part of the document came";
        return status;
    }
};

// A plot file is written beside its name and takes the name when it is
// complete: a run killed while it writes a large plot leaves nothing but
// the empty file that reserved the name, never a part of a document.
TEST_F(StoppedPrint, KilledWriteLeavesNoPartOfTheDocument)
{
    const int status = print_stopped_by("big", SIGKILL, "");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string name = dir_.file("big.ps");
    const std::string left = exists(name) ? read_file(name) : "";
    const std::string end = "showpage\n";
    EXPECT_TRUE(left.empty() || (left.size() > end.size() && left.substr(left.size() - end.size()) == end))
        << left.size() << " bytes of a document left under its name";
}

// An interrupt, a termination or a hang-up while the document is written
// removes its fresh file and the empty file that reserved its name, also
// under a name as long as a folder entry can be, and also while a
// decompressed file waits in the temporary folder; the file the user had
// under the name asked for is untouched.
TEST_F(StoppedPrint, StoppedWriteLeavesNothingBehind)
{
    const std::string long_name(250, 'n');
    const std::string temporary = dir_.file("tmp");
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    ASSERT_EQ(ardeno_test::run({"sh", "-c", "echo 1 2 | gzip -c > \"$1\"", "sh", temporary + "/d.gz"}).status, 0);
    const std::function<void()> decompress = [&] {
        Ard_strlcpy(dirTmp, temporary.c_str(), sizeof dirTmp);
        char path[4096], given[4096];
        Ard_strlcpy(path, (temporary + "/d.gz").c_str(), sizeof path);
        if (Ard_file_read_Z(path, sizeof path, given, sizeof given) != 1)
            _exit(3);
    };
    struct Case {
        int sig;
        std::string name;
        bool decompressing;
    } const cases[] = {
        {SIGTERM, "big", false},
        {SIGHUP, "big", false},
        {SIGINT, "big", false},
        {SIGTERM, long_name, false},
        {SIGTERM, "big", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sig) + " " + c.name + (c.decompressing ? " decompressing" : ""));
        const std::string earlier = c.name + ".ps", plot = "%!PS the user's earlier plot\n";
        write_file(dir_.file(earlier), plot);
        const int status = print_stopped_by(c.name, c.sig, earlier, c.decompressing ? decompress : std::function<void()>([] {}));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
        const std::set<std::string> left = names_in(dir_.path());
        EXPECT_EQ(left, (std::set<std::string>{earlier, "tmp"}));
        EXPECT_EQ(read_file(dir_.file(earlier)), plot);
        EXPECT_EQ(names_in(temporary), std::set<std::string>{"d.gz"}) << "the decompressed file stays";
        for (const std::string &file : left)
            if (file != "tmp")
                std::filesystem::remove(dir_.file(file));
    }
}

TEST_F(PrintPipelineTest, NothingToDrawIsSilent)
{
    std::string out = captured([] {
        EXPECT_EQ(Plot_todiskfile2(2, 1, 15, "empty"), "");
        Plot_tospooler2(2, 1, 15, "true");
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(exists(dir_.file("empty.ps")));
}

TEST_F(PrintPipelineTest, SpoolerSeesTheTemporaryFileWhichIsThenRemoved)
{
    plot_something();
    const std::string spool = script("spool.sh", "echo \"$1\" > \"" + dir_.file("args") + "\"\n"
                                                 "cp \"$1\" \"" + dir_.file("copy.ps") + "\"\n");
    std::string out = captured([&] { Plot_tospooler2(2, 1, 15, spool.c_str()); });
    EXPECT_TRUE(out.find("Current plot on printer") != std::string::npos) << out;
    std::string path = read_file(dir_.file("args"));
    ASSERT_FALSE(path.empty());
    path.pop_back();
    EXPECT_EQ(path.rfind(dir_.path() + "/Ardeno", 0), 0u) << path;
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(ardeno_test::gs_valid(dir_.file("copy.ps")));

    const std::string fail = script("fail.sh", "exit 1\n");
    out = captured([&] { Plot_tospooler2(2, 1, 15, fail.c_str()); });
    EXPECT_TRUE(out.find("Print command failed") != std::string::npos) << out;
    EXPECT_TRUE(out.find("Current plot on printer") == std::string::npos) << out;
}

// A file another program renames onto the temporary file while the
// spooler command runs (the command does it here) is its own: it stays
// when the program is done with its temporary file.
TEST_F(PrintPipelineTest, AFileRenamedOntoTheTemporaryWhilePrintingStays)
{
    plot_something();
    write_file(dir_.file("theirs"), "THEIR FILE\n");
    const std::string spool = script("swap.sh", "mv \"" + dir_.file("theirs") + "\" \"$1\"\necho \"$1\" > \"" +
                                                    dir_.file("given") + "\"\n");
    captured([&] { Plot_tospooler2(2, 1, 15, spool.c_str()); });
    std::string given = read_file(dir_.file("given"));
    given.erase(given.find_last_not_of('\n') + 1);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(read_file(given), "THEIR FILE\n");
}

TEST_F(PrintPipelineTest, DialogFieldsAndModes)
{
    struct Case {
        const char *text;
        int copies;
    } copies[] = {{"3", 3}, {" 10", 10}, {"12", 1}, {"0", 1}, {"abc", 1}, {"", 1}, {"2x", 2}};
    for (const Case &c : copies)
        EXPECT_EQ(Plot_read_copies(c.text), c.copies) << c.text;

    post_sw[0] = 0, post_sw[1] = 1, post_sw[2] = 0;
    EXPECT_EQ(Plot_print_type(), 1);
    post_sw[1] = 0;
    EXPECT_EQ(Plot_print_type(), 3);
    post_sw[2] = 1;
    EXPECT_EQ(Plot_print_type(), 2);

    plot_something();
    const UsageCounters before = COMPTA;
    PrintRequest r;
    r.file = "modes";
    r.size = "20";
    PLOT_MODE_PRINT = 2;   // EPS: one copy at 15 cm, whatever the fields say
    std::string out = captured([&] { EXPECT_EQ(Plot_start_printDO(r).file, "modes.eps"); });
    EXPECT_EQ(EPS, 0);
    EXPECT_EQ(COMPTA.prints, before.prints + 1);
    EXPECT_EQ(COMPTA.color, before.color + 1);
    EXPECT_TRUE(ardeno_test::gs_valid(dir_.file("modes.eps")));

    PLOT_MODE_PRINT = 1;
    r.size = "abc";
    captured([&] { EXPECT_EQ(Plot_start_printDO(r).file, "modes.ps"); });
    EXPECT_FLOAT_EQ(PAPER.plot_size, 15.0f);

    PLOT_MODE_PRINT = 0;
    post_sw[2] = 0, post_sw[0] = 1;
    r.spooler = script("ok.sh", "true\n");
    captured([&] { Plot_start_printDO(r); });
    EXPECT_EQ(std::string(post_bwstr), r.spooler);   // remembered for its print type
    EXPECT_EQ(COMPTA.bw, before.bw + 1);
    r.spooler = "x";                                 // one character: not remembered
    captured([&] { Plot_start_printDO(r); });
    EXPECT_EQ(std::string(post_bwstr), script("ok.sh", "true\n"));

    PLOT_MODE_PRINT = 3;
    captured([&] { Plot_start_printDO(r); });
    EXPECT_EQ(PLOT_MODE_PRINT, 0);
    EXPECT_EQ(COMPTA.comfiles, before.comfiles + 1);
    post_sw[0] = 1, post_sw[1] = 0, post_sw[2] = 0;
}

}  // namespace

namespace {

// "Apply" rewrites the current project's paper file with the custom paper
// and the plot size in every output mode, whatever came of the print: a
// written file, nothing to draw, a file that cannot be created, a failed
// spooler command. Without a current project nothing is written.
TEST_F(PrintPipelineTest, ApplyRewritesTheProjectsPaperFile)
{
    const ProjectBase saved_base = BASE;
    char saved_name[sizeof MainProjName];
    std::memcpy(saved_name, MainProjName, sizeof MainProjName);
    const auto saved_get = shell_hooks.get_custom_paper;
    shell_hooks.get_custom_paper = [](float v[3]) {
        v[0] = PAPER.custom_width;
        v[1] = PAPER.custom_height;
        v[2] = PAPER.plot_size;
    };
    Ard_strlcpy(BASE.base_dir, (dir_.path() + "/").c_str(), sizeof BASE.base_dir);
    Ard_strlcpy(MainProjName, "P.prj/", sizeof MainProjName);
    ASSERT_EQ(mkdir(dir_.file("P.prj").c_str(), 0755), 0);
    const std::string paper_file = dir_.file("P.prj/PaperSize");

    struct Case {
        const char *what;
        int mode;
        bool plot;
        const char *file;
        const char *spooler;
    } cases[] = {
        {"PostScript file", 1, true, "a", ""},
        {"EPS file", 2, true, "b", ""},
        {"nothing to draw", 1, false, "c", ""},
        {"file that cannot be created", 1, true, "missing/dir/x", ""},
        {"failing spooler", 0, true, "", "false"},
        {"command file", 3, true, "", ""},
    };
    float width = 40.0f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_all_all(1);
        if (c.plot)
            plot_something();
        width += 1.5f;
        PAPER.custom_width = width;
        PAPER.custom_height = 25.0f;
        PAPER.plot_size = 12.0f;
        PLOT_MODE_PRINT = c.mode;
        PrintRequest r;
        r.file = c.file;
        r.spooler = c.spooler;
        r.size = "12";
        std::remove(paper_file.c_str());
        captured([&] { Plot_start_print(r); });
        float v[3] = {0, 0, 0};
        const std::string text = read_file(paper_file);
        Plot_parse_paper(text.data(), text.size(), v);
        EXPECT_FLOAT_EQ(v[0], width) << text;
        EXPECT_FLOAT_EQ(v[1], 25.0f) << text;
        EXPECT_FLOAT_EQ(v[2], 12.0f) << text;
    }

    MainProjName[0] = '\0';
    PLOT_MODE_PRINT = 1;
    PrintRequest r;
    r.file = "d";
    captured([&] { Plot_start_print(r); });
    EXPECT_FALSE(exists(dir_.file("PaperSize")));

    shell_hooks.get_custom_paper = saved_get;
    std::memcpy(MainProjName, saved_name, sizeof MainProjName);
    BASE = saved_base;
}

}  // namespace

// Every road that stages a fresh file beside the name it is to take, the
// temporary file of a decompression (which takes no name) and the
// temporary file a spooler command is given, with that file replaced by
// another program's file as soon as it appears
// (ardeno_test::check_swapped_roads): the other program's file is neither
// published, printed nor removed, and the failure is said.
TEST_F(PrintPipelineTest, AReplacedFreshFileIsNeitherPublishedNorRemoved)
{
    plot_something();
    Ard_strlcpy(BASE.base_dir, (dir_.path() + "/").c_str());
    MainProjName[0] = 0;
    Ard_strlcpy(dirHome, dir_.path().c_str());
    ASSERT_EQ(mkdir(dir_.file(".Ardeno").c_str(), 0755), 0);
    // The compressed file a decompression reads, outside the folders
    // watched.
    ASSERT_EQ(mkdir(dir_.file("source").c_str(), 0755), 0);
    write_file(dir_.file("source/d.txt"), "1 2\n");
    ASSERT_EQ(ardeno_test::run({"gzip", "-k", dir_.file("source/d.txt")}).status, 0);
    // The spooler command copies what it is given out of the folder.
    const std::string printed = dir_.file("source/printed");
    const std::string spool = script("source/spool.sh", "cp \"$1\" \"" + printed + "\"\n");
    const auto spooled = [printed](const std::function<void()> &print) {
        std::filesystem::remove(printed);
        print();
        return exists(printed);
    };
    const std::vector<ardeno_test::SwapRoad> roads = {
        {"print to a PostScript file", dir_.path(), dir_.file("out.ps"), false,
         [this] { return !Plot_todiskfile2(2, 1, 15, dir_.file("out").c_str()).empty(); }},
        {"print to an EPS file", dir_.path(), dir_.file("out.eps"), false,
         [this] {
             EPS = 1;
             const bool ok = !Plot_todiskfile2(2, 1, 15, dir_.file("out").c_str()).empty();
             EPS = 0;
             return ok;
         }},
        {"saved plot", dir_.path(), dir_.file("PlotFile007"), true, [] { return PlotGraWrite(7) > 0; }},
        {"plot index", dir_.path(), dir_.file("PlotMainList"), true,
         [] { return WriteMainList(BASE.index, Plot_project_dir(), false); }},
        {"page annotations", dir_.path(), dir_.file("PageAnnotations"), true,
         [] {
             PlotWritePageAnoBase();
             return false;   // said in the message window only
         }},
        {"defaults", dir_.file(".Ardeno"), dir_.file(".Ardeno/ArdenoDefaults"), true,
         [] {
             Plot_Get_file_write();
             return false;   // said in the message window only
         }},
        // The temporary file of a decompression (in dirTmp, the test's
        // folder): the data read through it, then the program done with it.
        {"decompression", dir_.path(), "", false,
         [this] {
             char path[ARD_PATH_LEN], given[ARD_PATH_LEN];
             Ard_strlcpy(path, dir_.file("source/d.txt.gz").c_str(), sizeof path);
             std::string read;
             if (Ard_file_read_Z(path, sizeof path, given, sizeof given) == 1) {
                 if (std::FILE *f = Ard_open_data(path)) {
                     char buf[64];
                     for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                         read.append(buf, n);
                     std::fclose(f);
                 }
             }
             Ard_remove_tmp();
             return read == "1 2\n";
         }},
        {"spooler, single plot", dir_.path(), "", false,
         [&] { return spooled([&] { Plot_tospooler2(2, 1, 15, spool.c_str()); }); }},
    };
    captured([&] { EXPECT_TRUE(roads.back().save()) << "left alone, the plot is printed"; });
    ardeno_test::check_swapped_roads(roads, {"Current plot on file name", "on printer"});
}

// Outputs the user names, written in place, made a FIFO: with nobody
// reading it the output fails at once (it never waits for a reader) and
// the FIFO stays a FIFO; with a reader (a program the output is streamed
// to) the reader gets the output.
TEST_F(PrintPipelineTest, AnOutputNamedAsAFifoNeverWaitsForAReader)
{
    plot_something();
    const std::string fifo = dir_.file("stream");
    struct Road {
        const char *name;
        const char *starts;   // how the output starts
        std::function<bool()> write;
    } const roads[] = {
        {"PostScript appended to the name", "%!PS",
         [&] { return !gra_postcript(1, 1, 15.0, fifo.c_str(), 2, 0).empty(); }},
        {"GIF export", "GIF8",
         [&] {
             const uint16_t grey[256] = {};
             auto *picture = static_cast<unsigned char *>(std::calloc(4, 1));
             return gifwrite(fifo.c_str(), grey, grey, grey, 2, 2, picture, "") == 0;
         }},
    };
    for (const Road &road : roads) {
        for (const bool reader : {false, true}) {
            SCOPED_TRACE(std::string(road.name) + (reader ? ", read" : ", nobody reads"));
            ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
            // The reader's end is open before the output starts.
            const int in = reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
            const ardeno_test::ChildRun got = ardeno_test::run_in_child(
                [&] {
                    if (in >= 0)
                        close(in);   // the child is no reader itself
                    return std::string(road.write() ? "written" : "failed");
                },
                false);
            EXPECT_TRUE(WIFEXITED(got.status) && WEXITSTATUS(got.status) == 0)
                << (WIFSIGNALED(got.status) && WTERMSIG(got.status) == SIGALRM ? "the output never returned"
                                                                                : "the child failed");
            EXPECT_EQ(got.text, reader ? "written" : "failed");
            if (in >= 0) {
                std::string streamed;
                char buf[4096];
                for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;)
                    streamed.append(buf, static_cast<size_t>(n));
                close(in);
                EXPECT_EQ(streamed.rfind(road.starts, 0), 0u) << streamed.substr(0, 40);
            }
            struct stat st {};
            ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            ASSERT_EQ(unlink(fifo.c_str()), 0);
        }
    }
}
