// Saving, restoring, replacing and deleting plots of a project on disk.
#include "project_fixture.h"

#include "analysis/formula_history.h"
#include "annotate/curve_settings.h"
#include "base/input_file.h"
#include "base/replace_file.h"
#include "model/page_layout.h"
#include "project/page_files.h"
#include "project/saved_plots.h"
#include "read/colfilter.h"
#include "read/dirlist.h"
#include "read/zequation.h"
#include "setup/preferences.h"
#include "setup/usage.h"
#include "support/needs.h"
#include "support/process.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace project_test;

class SavedPlots : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        put_curve(0, {1, 2}, {3, 4});
        Ard_strlcpy(GRAPH[0].title, "first");
    }
    void put(int i, int number)
    {
        BASE.index.number[i] = static_cast<int16_t>(number);
        BASE.index.title[i] = strdup("old");
    }
};

TEST_F(SavedPlots, NumbersFollowTheHighestAndFreedOnesReturn)
{
    put(0, 0);
    put(1, 1);
    put(2, 5);
    Ard_readstack_add(0, "ReadFile=a.dat\n");
    FILESTACK[0].surfaces = "surface line\n";
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 3);
    EXPECT_EQ(BASE.index.number[3], 6);
    EXPECT_STREQ(BASE.index.title[3], "first");
    const std::string plot = project_file("PlotFile006");
    EXPECT_EQ(BASE.index.size[3], static_cast<int>(slurp(plot).size()));
    EXPECT_EQ(slurp(plot + "FILE"), FILESTACK[0].curves + std::string(1, '\0'));
    EXPECT_EQ(slurp(plot + "FILEC"), std::string("surface line\n") + '\0');
    struct stat st;
    ASSERT_EQ(stat(plot.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_NE(slurp(project_file("PlotMainList")).find("   6 "), std::string::npos);

    Plot_deletesaved(3);
    EXPECT_FALSE(exists(plot));
    EXPECT_FALSE(exists(plot + "FILE"));
    EXPECT_FALSE(exists(plot + "FILEC"));
    // Saving without read commands leaves no stale companions behind.
    Ard_readstack_clear(0);
    FILESTACK[0].surfaces.clear();
    std::ofstream(plot + "FILE") << "stale";
    ASSERT_GE(Plot_savedraw2(nullptr, 0), 0);
    EXPECT_TRUE(exists(plot));
    EXPECT_FALSE(exists(plot + "FILE"));
}

// A plot written again over a file its owner has made private, or has
// linked to another place, keeps the file's mode and the link: the file
// the link names gets the new plot.
TEST_F(SavedPlots, RewrittenPlotKeepsItsModeAndLink)
{
    const std::string plot = project_file("PlotFile007");
    ASSERT_GT(PlotGraWrite(7), 0);
    const std::string first = slurp(plot);
    ASSERT_EQ(chmod(plot.c_str(), 0600), 0);
    ASSERT_EQ(rename(plot.c_str(), (plot + ".kept").c_str()), 0);
    ASSERT_EQ(symlink("PlotFile007.kept", plot.c_str()), 0);

    Ard_strlcpy(GRAPH[0].title, "second");
    ASSERT_GT(PlotGraWrite(7), 0);
    struct stat st;
    ASSERT_EQ(lstat(plot.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(plot.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string second = slurp(plot + ".kept");
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("second"), std::string::npos);
}

// The files of a project saved through links to a device node (a name
// pointed at /dev/null to switch it off) and to a FIFO that nobody reads:
// the device takes the save and stays a device, the FIFO is refused at
// once and stays a FIFO, and the links stay.
TEST_F(SavedPlots, SavesThroughLinksToADeviceOrAFifoLeaveThemAsTheyAre)
{
    char curves[512];
    ASSERT_TRUE(Ard_curve_settings_path(curves, sizeof curves));
    Ard_readstack_add(0, "ReadFile=a.dat\n");
    struct Case {
        const char *name;
        std::string path;
        std::function<bool()> save;
    } const cases[] = {
        {"plot file", project_file("PlotFile007"), [] { return PlotGraWrite(7) > 0; }},
        {"its companion", project_file("PlotFile007FILE"), [] { return PlotGraWrite(7) > 0; }},
        {"project index", project_file("PlotMainList"),
         [] { return WriteMainList(BASE.index, Plot_project_dir(), false); }},
        {"curve settings", curves, [] { return write_curve_type_base() == 1; }},
    };
    for (const Case &c : cases) {
        for (const mode_t type : {S_IFCHR, S_IFIFO}) {
            SCOPED_TRACE(std::string(c.name) + (type == S_IFCHR ? " on a device" : " on a FIFO"));
            const std::string node = base + "node";
            if (type == S_IFIFO)
                ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
            else if (!ardeno_test::make_null_device(node))
                ARDENO_MISSING("the right to make device nodes (mknod: " << std::strerror(errno) << ")");
            unlink(c.path.c_str());  // written by an earlier save
            ASSERT_EQ(symlink(node.c_str(), c.path.c_str()), 0);
            testing::internal::CaptureStdout();
            const bool saved = c.save();
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(saved, type == S_IFCHR);
            struct stat st {};
            ASSERT_EQ(lstat(node.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, type);
            ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            ASSERT_EQ(unlink(c.path.c_str()), 0);
            ASSERT_EQ(unlink(node.c_str()), 0);
        }
    }
}

TEST_F(SavedPlots, TitlesBuffersAndLinks)
{
    GRAPH[0].title[0] = 0;
    char name[64] = "junk";
    const int entry = Plot_savedraw2(name, sizeof name);
    ASSERT_EQ(entry, 0);
    EXPECT_STREQ(BASE.index.title[0], "Untitle");
    EXPECT_STREQ(name, "MyFirst.prj/PlotFile000");
    EXPECT_EQ(BASE.index.links[0], 1);
    EXPECT_NE(std::string(BASE.lines[0]).find("lks: 1"), std::string::npos);
}

TEST_F(SavedPlots, EmptyWindowsAndBadEntriesDoNothing)
{
    clear_all_all(0);
    xplot_init_winmcurve(0);
    EXPECT_EQ(Plot_savedraw2(nullptr, 0), -1);
    EXPECT_FALSE(exists(project_file("PlotMainList")));
    EXPECT_EQ(Plot_drawsaveselectDO(-1), 0);
    EXPECT_EQ(Plot_drawsaveselectDO(0), 0);
    EXPECT_EQ(Plot_replacedrawDO(-1), 0);
    Plot_deletesaved(-1);
    Plot_deletesaved(0);
    EXPECT_FALSE(exists(project_file("PlotMainList")));
}

TEST_F(SavedPlots, RestoreReplaceAndDeleteAll)
{
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 1);
    BASE.index.links[0] = 2;
    // Replace entry 0 with a changed window: number and links stay.
    put_curve(1, {7}, {8});
    Ard_strlcpy(GRAPH[0].title, "second");
    ASSERT_EQ(Plot_replacedrawDO(0), 1);
    EXPECT_EQ(BASE.index.number[0], 0);
    EXPECT_EQ(BASE.index.links[0], 2);
    EXPECT_STREQ(BASE.index.title[0], "second");
    // A plain restore into a full window clears it first.
    ASSERT_EQ(Plot_drawsaveselectDO(0), 1);
    EXPECT_EQ(get_plotwin_no(0), 2);
    EXPECT_STREQ(GRAPH[0].title, "second");
    PlotWritePageAnoBase();
    ASSERT_EQ(PlotGraReadTab(1), 1);
    EXPECT_EQ(BASE.index.links[0], 2);

    Plot_readdeletealldoit();
    EXPECT_EQ(slurp(project_file("PlotMainList")), "NbPlotFiles:    0\n");
    for (const char *f : {"PlotFile000", "PlotFile001"})
        EXPECT_FALSE(exists(project_file(f)));
}

TEST_F(SavedPlots, AMissingOrDamagedPlotIsReported)
{
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
    std::ofstream(project_file("PlotFile000"), std::ios::trunc) << "short";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_drawsaveselectDO(0), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("UNLOADABLE SAVED PLOT"), std::string::npos);
}

TEST_F(SavedPlots, AFailedReplacementKeepsTheOldPlot)
{
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
    const std::string before = slurp(project_file("PlotFile000"));
    const int size = BASE.index.size[0];
    // A directory where the companion goes: nothing can be renamed onto it.
    mkdir(project_file("PlotFile000FILE").c_str(), 0755);
    std::ofstream(project_file("PlotFile000FILE/x")) << "x";
    Ard_readstack_add(0, "ReadFile=b.dat\n");
    put_curve(1, {7}, {8});
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_replacedrawDO(0), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(Ard_save_failed_text(project_file("PlotFile000FILE"), EISDIR)), std::string::npos) << out;
    EXPECT_EQ(slurp(project_file("PlotFile000")), before);
    EXPECT_EQ(BASE.index.size[0], size);
}

namespace {

// What the message window is given, in order, while the object lives.
class MessageLog {
public:
    MessageLog()
    {
        log_ = &said;
        NODISPLAY = 0;
        shell_hooks.show_message = [](const char *text) {
            log_->push_back(text);
            return true;
        };
    }
    ~MessageLog()
    {
        shell_hooks.show_message = ShellHooks{}.show_message;
        NODISPLAY = 1;
        log_ = nullptr;
    }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;
    std::vector<std::string> said;

private:
    static inline std::vector<std::string> *log_ = nullptr;
};

std::vector<std::string> listed_lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < BASE.display_lines; ++i)
        lines.emplace_back(BASE.lines[i] ? BASE.lines[i] : "");
    return lines;
}

// The list a start of the program shows: the index read again from disk.
std::vector<std::string> lines_at_next_start()
{
    Plot_resetsavetable();
    PlotGraReadTab(1);
    return listed_lines();
}

}  // namespace

// The project's index or a plot file made a FIFO: opening the project and
// saving into it say so in the message window, naming the file, once, and
// print nothing of it on standard output; nothing waits for the FIFO.
TEST_F(SavedPlots, AProjectFileThatIsNoFileIsSaidInTheMessageWindow)
{
    Ard_strlcpy(GRAPH[0].title, "first");
    ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
    const std::string index = project_file("PlotMainList"), plot = project_file("PlotFile000");
    struct Case {
        const char *name;
        std::string fifo;
        std::function<void()> road;
        std::string said;   // what the one line about the FIFO holds
    } const cases[] = {
        {"open, index", index, [] { PlotGraReadTab(1); }, Ard_not_regular_text(index.c_str())},
        {"save, index", index, [] { Plot_savedraw2(nullptr, 0); }, Ard_save_failed_text(index, ENXIO)},
        {"open, plot file", plot, [] { PlotGraReadTab(1); }, Ard_not_regular_text(plot.c_str())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kept = slurp(c.fifo);
        ASSERT_EQ(unlink(c.fifo.c_str()), 0);
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0644), 0);
        std::vector<std::string> said;
        std::string out;
        {
            MessageLog log;
            testing::internal::CaptureStdout();
            c.road();
            out = testing::internal::GetCapturedStdout();
            said = log.said;
        }
        EXPECT_EQ(out.find("Not a regular file"), std::string::npos) << out;
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [&](const std::string &m) { return m.find(c.fifo) != std::string::npos; }),
                  1)
            << testing::PrintToString(said);
        EXPECT_NE(std::find(said.begin(), said.end(), c.said), said.end()) << testing::PrintToString(said);
        ASSERT_EQ(unlink(c.fifo.c_str()), 0);
        std::ofstream(c.fifo, std::ios::binary) << kept;
    }
}

// Every file a save writes, linked to /dev/full (a disk that fills): the
// message window is told which file and why, and what the Save & restore
// list shows afterwards is what the next start shows: a plot whose index
// entry could not be written is not listed, a deletion that could not be
// written keeps the plot and its files.
TEST_F(SavedPlots, EverySaveOntoAFullDiskIsReportedAndListedAsTheNextStartShows)
{
    if (access("/dev/full", W_OK) != 0)
        ARDENO_MISSING("/dev/full (" << std::strerror(errno) << ")");
    char curves[512];
    ASSERT_TRUE(Ard_curve_settings_path(curves, sizeof curves));
    struct Case {
        const char *name;
        std::string file;  // the file that cannot be written
        std::function<void()> save;
    } const cases[] = {
        {"save, index", project_file("PlotMainList"), [] { Plot_savedraw2(nullptr, 0); }},
        {"save, plot", project_file("PlotFile001"), [] { Plot_savedraw2(nullptr, 0); }},
        {"replace, index", project_file("PlotMainList"),
         [] {
             Ard_strlcpy(GRAPH[0].title, "second");
             Plot_replacedrawDO(0);
         }},
        {"delete, index", project_file("PlotMainList"), [] { Plot_deletesaved(0); }},
        {"delete all, index", project_file("PlotMainList"), [] { Plot_readdeletealldoit(); }},
        {"page settings", project_file("PageSetting"), [] { PlotWritePagesetBase(); }},
        {"paper size", project_file("PaperSize"), [] { PlotWritePagesetBase(); }},
        {"page annotations", project_file("PageAnnotations"),
         [] {
             pagebase[0].id = 1;  // a page, so that there is something to write
             PlotWritePageAnoBase();
             pagebase[0].id = 0;
         }},
        {"curve settings", curves, [] { write_curve_type_base(); }},
    };
    const std::string reason = std::strerror(ENOSPC);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ard_strlcpy(GRAPH[0].title, "first");
        Plot_resetsavetable();
        for (const char *f : {"PlotMainList", "PlotFile000", "PlotFile001"})
            unlink(project_file(f).c_str());
        ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
        PlotWritePagesetBase();
        PlotWritePageAnoBase();
        ASSERT_EQ(write_curve_type_base(), 1);
        // The disk keeps what it held before the save.
        const bool existed = exists(c.file);
        const std::string kept = slurp(c.file);
        unlink(c.file.c_str());
        ASSERT_EQ(symlink("/dev/full", c.file.c_str()), 0);
        std::vector<std::string> shown;
        {
            MessageLog log;
            c.save();
            shown = listed_lines();
            std::string found;
            for (const std::string &m : log.said)
                if (m.find(c.file) != std::string::npos && m.find(reason) != std::string::npos)
                    found = m;
            EXPECT_FALSE(found.empty()) << "said: " << testing::PrintToString(log.said);
        }
        ASSERT_EQ(unlink(c.file.c_str()), 0);
        if (existed)
            std::ofstream(c.file, std::ios::binary) << kept;
        EXPECT_EQ(shown, lines_at_next_start());
        EXPECT_EQ(BASE.display_lines, 1);
        EXPECT_TRUE(exists(project_file("PlotFile000")));
    }
}

namespace {

// What a save run in a child process gave: how the child ended, what the
// message window was given and how many lines the plot list showed after.
struct ChildSave {
    int status = -1;
    std::vector<std::string> said;
    int listed = -1;
};

// Runs save in a child process (ardeno_test::run_in_child).
ChildSave save_in_child(const std::function<void()> &save, bool unprivileged)
{
    const ardeno_test::ChildRun run = ardeno_test::run_in_child(
        [&] {
            std::string record;
            MessageLog log;
            save();
            record = std::to_string(BASE.display_lines) + '\0';
            for (const std::string &m : log.said)
                record += m + '\0';
            return record;
        },
        unprivileged);
    ChildSave result;
    result.status = run.status;
    const std::string &got = run.text;
    for (size_t at = 0; at < got.size();) {
        const size_t end = got.find('\0', at);
        const std::string field = got.substr(at, end - at);
        if (result.listed < 0)
            result.listed = std::atoi(field.c_str());
        else
            result.said.push_back(field);
        at = end == std::string::npos ? got.size() : end + 1;
    }
    return result;
}

// The entries of a folder: each name with its content, or its kind.
std::map<std::string, std::string> folder_content(const std::string &dir)
{
    std::map<std::string, std::string> content;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename();
        struct stat st {};
        lstat(e.path().c_str(), &st);
        content[name] = S_ISREG(st.st_mode)    ? slurp(e.path())
                        : S_ISFIFO(st.st_mode) ? "<fifo>"
                        : S_ISDIR(st.st_mode)  ? "<folder>"
                                               : "<other>";
    }
    return content;
}

}  // namespace

// Every road that saves into the project folder or the per-user folder,
// on a folder the user cannot write, with the file it writes made a FIFO
// that nobody reads, and with that file made a folder: the save returns
// (it never waits on the FIFO), the message window says which file and
// why, the folder holds what it held before (no empty file left, no
// part), and the plot list shows what it showed.
TEST_F(SavedPlots, EveryFailedSaveIsSaidAndLeavesTheFolderAsItWas)
{
    const std::string project = project_file("");
    const std::string own = base + ".Ardeno/";
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    Ard_strlcpy(dirHome, base.substr(0, base.size() - 1).c_str());
    // A normal user must reach the folders to be refused by their mode.
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    struct Road {
        const char *name;
        std::string folder, file;
        std::function<void()> save;
    } const roads[] = {
        {"save, index", project, project_file("PlotMainList"), [] { Plot_savedraw2(nullptr, 0); }},
        {"save, plot file", project, project_file("PlotFile001"), [] { Plot_savedraw2(nullptr, 0); }},
        {"save for a page cell", project, project_file("PlotMainList"),
         [] {
             char cell[64];
             Plot_savedraw2(cell, sizeof cell);
         }},
        {"replace", project, project_file("PlotMainList"),
         [] {
             Ard_strlcpy(GRAPH[0].title, "second");
             Plot_replacedrawDO(0);
         }},
        {"delete", project, project_file("PlotMainList"), [] { Plot_deletesaved(0); }},
        {"delete all", project, project_file("PlotMainList"), [] { Plot_readdeletealldoit(); }},
        {"page settings", project, project_file("PageSetting"), [] { PlotWritePagesetBase(); }},
        {"page annotations", project, project_file("PageAnnotations"),
         [] {
             pagebase[0].id = 1;
             PlotWritePageAnoBase();
         }},
        {"defaults", own, own + "ArdenoDefaults", [] { Plot_Get_file_write(); }},
    };
    enum Kind { Unwritable, Fifo, Folder };
    struct Condition {
        const char *name;
        Kind kind;
        int err;
    } const conditions[] = {
        {"a folder the user cannot write", Unwritable, EACCES},
        {"a FIFO nobody reads", Fifo, ENXIO},
        {"a folder in place of the file", Folder, EISDIR},
    };
    for (const Road &road : roads) {
        for (const Condition &c : conditions) {
            SCOPED_TRACE(std::string(road.name) + " on " + c.name);
            Plot_resetsavetable();
            for (const std::string &dir : {project, own})
                for (const auto &[name, kind] : folder_content(dir))
                    std::filesystem::remove_all(dir + name);
            Ard_strlcpy(GRAPH[0].title, "first");
            ASSERT_EQ(Plot_savedraw2(nullptr, 0), 0);
            PlotWritePagesetBase();
            PlotWritePageAnoBase();
            ASSERT_EQ(Plot_Get_file_write2(), 1);
            if (c.kind == Unwritable) {
                ASSERT_EQ(chmod(road.folder.c_str(), 0555), 0);
            } else {
                unlink(road.file.c_str());
                if (c.kind == Fifo)
                    ASSERT_EQ(mkfifo(road.file.c_str(), 0644), 0);
                else
                    ASSERT_EQ(mkdir((road.file).c_str(), 0755) || mkdir((road.file + "/x").c_str(), 0755), 0);
            }
            const std::map<std::string, std::string> before = folder_content(road.folder);
            const ChildSave got = save_in_child(road.save, c.kind == Unwritable);
            chmod(road.folder.c_str(), 0755);
            ASSERT_TRUE(WIFEXITED(got.status) && WEXITSTATUS(got.status) == 0)
                << (WIFSIGNALED(got.status) && WTERMSIG(got.status) == SIGALRM ? "the save never returned"
                                                                                : "the child failed");
            const std::string named = c.kind == Unwritable ? road.folder : road.file;
            std::string found;
            for (const std::string &m : got.said)
                if (m.find(named) != std::string::npos && m.find(std::strerror(c.err)) != std::string::npos)
                    found = m;
            EXPECT_FALSE(found.empty()) << "said: " << testing::PrintToString(got.said);
            EXPECT_EQ(folder_content(road.folder), before);
            EXPECT_EQ(got.listed, 1);
        }
    }
}

// The other files the program keeps in the per-user folder, each made a
// FIFO that nobody reads: the save returns at once (it never waits for a
// reader) and the FIFO stays what it is.
TEST_F(SavedPlots, TheOtherFilesOfThePerUserFolderNeverWaitOnAFifo)
{
    Ard_strlcpy(dirHome, base.substr(0, base.size() - 1).c_str());
    ASSERT_EQ(mkdir((base + ".Ardeno").c_str(), 0755), 0);
    struct Case {
        const char *name;
        std::string file;
        std::function<void()> save;
    } const cases[] = {
        {"last project", base + ".MyLastProject", [] { Plot_drawrefrselectSEL("MyFirst"); }},
        {"surface formula", base + "ZAlgebra",
         [] {
             Ard_zcomputed_store("z=x*y");
             save_ZCOMPUTED();
         }},
        {"formula list", base + "FormulaList",
         [] {
             char formula[] = "y=x*x*x";
             Plot_write_Formlis_list(formula);
         }},
        {"column filter", base + "ColumnFilter",
         [] {
             clear_CFILTERstack();
             CFILTER.rules = strdup("1 <= C1 <= 2");
             Ard_CDRFSave();
         }},
        {"last folder", base + ".Ardeno/LastDir", [] { ARD_write_maindir(); }},
        {"usage", base + ".compta",
         [] {
             const int run[ARD_USAGE_COUNTERS] = {};
             Ard_usage_add_run(run);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mkfifo(c.file.c_str(), 0644), 0);
        const ChildSave got = save_in_child(c.save, false);
        EXPECT_TRUE(WIFEXITED(got.status) && WEXITSTATUS(got.status) == 0)
            << (WIFSIGNALED(got.status) && WTERMSIG(got.status) == SIGALRM ? "the save never returned"
                                                                            : "the child failed");
        struct stat st {};
        ASSERT_EQ(lstat(c.file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(unlink(c.file.c_str()), 0);
    }
}
