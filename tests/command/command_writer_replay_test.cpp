// Written command files rebuild what was printed: a window or a page is
// built and printed here, written as a command file, and the file is run
// by the program in a fresh process that prints again; the two documents
// are the same once the date and user lines are dropped, or else render
// the same within the golden tolerance.
#include "test_paths.h"
#include "command_writer_fixture.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "analysis/curve_formula.h"
#include "analysis/fit_apply.h"
#include "analysis/fit_frame.h"
#include "command/command_writer.h"
#include "command/dec_output.h"
#include "command/dispatch.h"
#include "draw/device.h"
#include "model/page_layout.h"
#include "page/page_base.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_device.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "read/compress.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "read/surface_dialog_read.h"
#include "print/ps_fixture.h"
#include "support/ghostscript.h"
#include "surface/lut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A test builds a window or page, prints it, and passes through write_commands, replay and
// same_picture in that order; rebuilt_alike does the three in one call and adds checks on messages
// and texts. The steps hand file names to each other, and last_run_ carries the replay's output to
// the later checks. Much of the tested state is global and outlives a test, so SetUp puts it to
// known values before anything is built.
class WriterReplayTest : public WriterDirTest {
protected:
    void SetUp() override
    {
        WriterDirTest::SetUp();
        // The device table belongs to the process, not to the test, so it is filled only while
        // hard_count is still zero; a second test in the same process finds it ready.
        if (!hard_count)
            STR_hard_devices();
        // From here to FILE_TYPE the globals that steer drawing and reading are cleared. An
        // earlier test in the same process may have left an add, replace or merge mode on, and the
        // next read would then not start from the same state as the fresh program that replays the
        // file.
        Main_Logo.on = 0;
        Main_Logo_FILE[0] = '\0';
        SENDTODISP = 0;
        ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        LINES_SCATT = BARS_FLAGX = BARS_FLAGY = HIST_FLAG = 0;
        ROTETA = EXCHANGECL = 0;
        ACTION = 0;
        FILE_TYPE = -1;
        // The start table, which a batch run draws its surfaces with.
        saved_colours_set_ = shell_hooks.colours_set;
        // A lambda without captures converts to the plain function pointer that the hook holds.
        // The old pointer has to be saved before this line, because TearDown puts it back for the
        // tests that follow.
        shell_hooks.colours_set = [] { return 1; };
        drop_lut(2);
    }
    void TearDown() override
    {
        // The hook goes back first, while the scratch directory set up by the base class is still
        // in place; the base class then undoes its own part last, in the reverse order of SetUp.
        shell_hooks.colours_set = saved_colours_set_;
        WriterDirTest::TearDown();
    }

    // The line the read dialog records for a column read of `name`.
    std::string column_read(const std::string &name, int columns)
    {
        // Only the column count is set, the other fields keep the defaults of ColumnFields. The
        // line names the data through file(), the same scratch directory path that the tests use
        // for their output, so the replayed program can open it.
        ColumnFields f;
        f.columns = columns;
        return Ard_column_line(file(name).c_str(), f);
    }

    // Writes the current window's (or page's) command file and returns its name.
    std::string write_commands()
    {
        // The name of the written file is known only from the message on standard output, so the
        // capture has to surround the call. created_name then cuts out the text between the last
        // mention of dirUser and " is created".
        testing::internal::CaptureStdout();
        Plot_toshell({});
        const std::string said = testing::internal::GetCapturedStdout();
        const std::string name = created_name(said);
        // A fatal assertion cannot be used in a function that returns a value, so a missing name
        // is recorded here and returned as an empty string; callers stop on it with their own
        // ASSERT_FALSE before they try to run the file.
        EXPECT_NE(name, "") << said;
        return name;
    }

    // Runs the written file, given a send line, in a fresh program.
    void replay(const std::string &commands, const std::string &send)
    {
        // The send line is appended to the file itself and not given separately, so it comes after
        // all the lines that rebuild the picture, and a failure message that prints the file shows
        // exactly what was run.
        ardeno_test::write_file(commands, ardeno_test::read_file(commands) + send);
        ardeno_test::RunOptions opt;
        // An empty DISPLAY keeps the program from an X server. HOME and the working directory both
        // point to the scratch directory, so settings of the person running the tests do not come
        // into the replay and relative names end up beside the data.
        opt.env["DISPLAY"] = "";
        opt.env["HOME"] = dir_.path();
        opt.cwd = dir_.path();
        opt.timeout_seconds = 120;
        const auto r = ardeno_test::run({ardeno_test::program_path(), commands}, opt);
        // 128 + 9 = 137 is the usual status of a process ended by signal 9. Other statuses are not
        // judged here; what the run achieved is decided by its messages and its document. These
        // checks are not fatal, so the output is still stored below for later messages.
        EXPECT_NE(r.status, 128 + 9) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        last_run_ = r.out;
    }

    // The two documents are equal without their date lines, or render alike.
    void same_picture(const std::string &a, const std::string &b, const std::string &commands)
    {
        const std::string pa = ardeno_test::read_file(a), pb = ardeno_test::read_file(b);
        // An empty replayed document ends the comparison here, since there is nothing to render.
        // The message shows the program's output together with the command file, which are the two
        // places where the cause can be found.
        ASSERT_FALSE(pb.empty()) << last_run_ << ardeno_test::read_file(commands);
        // The text comparison comes first because it is exact and cheap: when it holds, neither
        // document is rendered. Only documents that differ in more than their dates go on to
        // Ghostscript and the pixel comparison.
        if (ardeno_test::ps_without_dates(pa) == ardeno_test::ps_without_dates(pb))
            return;
        const auto ia = ardeno_test::gs_render(a), ib = ardeno_test::gs_render(b);
        // Both results are dereferenced right below, so a document that could not be rendered has
        // to stop the function here.
        ASSERT_TRUE(ia && ib);
        const ardeno_test::ImageDiff d = ardeno_test::compare_images(*ia, *ib);
        EXPECT_TRUE(d.same_size);
        // The limit is 0.2 percent of the total: of 1,000,000 compared, up to 2,000 may differ.
        // The check is not fatal, so that control still reaches the block below, which saves the
        // pictures.
        EXPECT_LE(static_cast<double>(d.differing), 0.002 * static_cast<double>(d.total))
            << d.differing << " of " << d.total << "\n"
            << ardeno_test::read_file(commands) << last_run_;
        // HasFailure looks at the whole test so far, so an earlier complaint, such as output on
        // the error stream, also saves the pair once the texts differ. The names hold only the
        // test's name, so a later round of the same test writes over the files of an earlier one.
        if (HasFailure()) {   // left beside the build for a person to look at
            const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
            ardeno_test::write_png(*ia, std::string(ARDENO_BINARY_DIR) + "/writer_" + name + "_original.png");
            ardeno_test::write_png(*ib, std::string(ARDENO_BINARY_DIR) + "/writer_" + name + "_replayed.png");
            ardeno_test::write_file(std::string(ARDENO_BINARY_DIR) + "/writer_" + name + "_original.ps", pa);
            ardeno_test::write_file(std::string(ARDENO_BINARY_DIR) + "/writer_" + name + "_replayed.ps", pb);
        }
    }

    // The strings the page shows, in order, without the dated signature.
    static std::vector<std::string> shown_text(const std::string &ps)
    {
        // A run of Ghostscript that failed is recorded with its other output, and whatever strings
        // it gave are still returned. The signature is recognised by a fixed part of its text and
        // left out, because its date would make two good documents differ.
        const ardeno_test::ShownText t = ardeno_test::gs_shown_text(ps);
        EXPECT_TRUE(t.ran) << t.other;
        std::vector<std::string> out;
        for (const std::string &s : t.shown)
            if (s.find("Computer Team") == std::string::npos)
                out.push_back(s);
        return out;
    }

    // Writes the window's command file, runs it into `replayed` and checks
    // that it ran without a complaint and printed the page `original`
    // shows, every text included (a few small labels weigh less than the
    // picture's tolerance).
    void rebuilt_alike(const std::string &original, const std::string &replayed)
    {
        // The name is checked before the replay, as running an empty name would only hide the real
        // failure. `original` must already be printed when this is called; `replayed` is created
        // by the fresh program.
        const std::string commands = write_commands();
        ASSERT_FALSE(commands.empty());
        replay(commands, "SendToFile File=\"" + replayed + "\" Color\n");
        // These words are looked for in standard output only, as replay has already required the
        // error stream to be empty. A skipped command could leave a page that is still within the
        // picture's tolerance, so its message counts as a failure by itself.
        for (const char *complaint : {"ERROR", "nothing to draw", "IGNORED"})
            EXPECT_EQ(last_run_.find(complaint), std::string::npos) << last_run_ << ardeno_test::read_file(commands);
        same_picture(original, replayed, commands);
        // Whole lists are compared, so a text that is missing, doubled or shown in another order
        // fails even when the pixels are close enough.
        EXPECT_EQ(shown_text(replayed), shown_text(original)) << ardeno_test::read_file(commands);
    }

    // The hook found by SetUp, held until TearDown returns it.
    int (*saved_colours_set_)() = nullptr;
    // Standard output of the latest replay. Each replay overwrites it, so checks on it have to
    // come before the next one.
    std::string last_run_;
};

// One crowded window covers curve styles, axes, a circular diagram and annotations together. The
// original is printed inside this process by the last line of `build`, before the command file is
// written from the state that is left.
TEST_F(WriterReplayTest, DataWindow)
{
    write("d1.txt", "1 2 5\n2 3 4\n3 5 6\n4 4 2\n5 6 3\n6 5 4\n");
    write("d2.txt", "1 1\n2 4\n3 9\n4 16\n5 25\n6 36\n");
    const std::string reads = column_read("d1.txt", 3) + column_read("d2.txt", 2);
    // The pieces are chosen to be hard to write back: titles with double quotes inside, positions
    // both in percent of the frame and in data units, and a formula axis. There x*2 over 1 to 6
    // gives 2 to 12, which is why NewMin and NewMax have those values.
    const std::string build = reads +
                              "LineStyle Curve=1 Blue Dash Thickness=2\n"
                              "MarkStyle Curve=1 Square Size=4\n"
                              "LineStyle Curve=2 Forest LongDash\n"
                              "MarkStyle Curve=2 Fcircle Size=3\n"
                              "Sampling Curve=2 Step=2\n"
                              "Mask Curve=3\n"
                              "PlotTitle \"Two files, one masked\" Height=1.25\n"
                              "Grid Frame=Yes Xgrid=Light Ygrid=No\n"
                              "XTitle Title='the \"x\" axis' Height=1.5\n"
                              "XAxis Show=Yes Scale=Formula Formula=\"x*2\" NewMin=2 NewMax=12 Min=1 Max=6 "
                              "Delta=1 Color=Red Thickness=2\n"
                              "XLabel LabelStep=1 Reference=1 LabelHeight=1.25 CFormat=\"%.1f\" Angle=15 "
                              "List 2 \"two\" 4 \"four x\"\n"
                              "YAxis Show=Yes Scale=Logarithm Min=1 Max=100 Color=Blue\n"
                              "PolarAxis XCenter=3 YCenter=10 RadiusMax=2 Grid=Light\n"
                              "RadialAxis DeltaTheta=30 DeltaRadius=0.5 Color=Green Label=Yes LabelStep=2 "
                              "LabelHeight=1 LabelPosition=45\n"
                              "ThetaList 10 45 90\n"
                              "AzimuthAxis DeltaPhi=30 Color=Magenta Label=No\n"
                              "PlotText XStart=25% YStart=50% Color=Red Style=Bold Height=1.5 Angle=30 "
                              "Text=\"frame text\"\n"
                              "PlotText XStart=2.5 YStart=20 Text='data \"quoted\"'\n"
                              "PlotBox XStart=10% YStart=10% XEnd=20% YEnd=30% Color=Blue Style=Dash Thickness=2\n"
                              "PlotLine XStart=1.5 YStart=2 XEnd=2.5 YEnd=30 Style=LongDash\n"
                              "PlotMark XStart=40% YStart=60% Color=Green Style=Fdiamond Size=3\n"
                              "PlotMark XStart=2 YStart=5 Style=Cross Size=2\n"
                              "PlotArrow XStart=1 YStart=10 XEnd=3 YEnd=20 Color=Magenta Thickness=3\n"
                              "PlotArrow XStart=70% YStart=70% XEnd=80% YEnd=90%\n"
                              "PlotAxis Location=Right Min=0 Max=10 Delta=2 Color=Red Thickness=2 "
                              "Title=\"right axis\" TitleHeight=1.5 LabelStep=1 Reference=0 LabelHeight=0.75 "
                              "CFormat=\"%.1f\" Angle=10\n"
                              "SendToFile File=\"" + file("original.ps") + "\" Color\n";
    run(build);
    // Only the two read lines go into the window's record. Styles, axes and annotations are not in
    // it, so they have to reach the command file from the state of the window itself; putting all
    // of `build` here would make the test prove nothing about them.
    FILESTACK[0].curves = reads;
    FILESTACK[0].window = 0;
    const std::string commands = write_commands();
    ASSERT_FALSE(commands.empty());
    replay(commands, "SendToFile File=\"" + file("replayed.ps") + "\" Color\n");
    same_picture(file("original.ps"), file("replayed.ps"), commands);
}

// The same round trip for a surface, with contour levels, an object in dots and a colour scale
// whose labels are given as a list.
TEST_F(WriterReplayTest, SurfaceWindow)
{
    std::string grid;
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
            // The hill is centred between the cells, at 5.5. The four middle cells have x*x + y*y
            // = 0.5 and get 59, the corners have 60.5 and get 3, so the levels 20 and 40 both cut
            // the hill and the labels from 0 to 60 span it.
            const double x = i - 5.5, y = j - 5.5;
            grid += Ard_fmt_g(std::round(60.0 * std::exp(-(x * x + y * y) / 20.0))) + " ";
        }
        grid += "\n";
    }
    write("hill.dat", grid);
    SurfaceReadValues v;
    v.kind = 0;
    // Columns and lines have to agree with the 12 by 12 numbers written by the loops above.
    v.columns = 12;
    v.lines = 12;
    const std::string reads = Ard_surface_read_line(file("hill.dat").c_str(), v, nullptr);
    const std::string build = reads +
                              "ContourDef BackGround=White ForeGround=Black IdealDistance=2 Size=1 CFormat=\"%.0f\"\n"
                              "DrawContour Value=20 Color=Forest LineStyle=Solid Label=Yes\n"
                              "DrawContour Value=40 Color=Black LineStyle=Dash Label=Yes\n"
                              "AddObject Region Dots\n"
                              "ColorScale XStart=84% YStart=10% XEnd=90% YEnd=90% CFormat=\"%.0f\" "
                              "List= 0 \"low\" 30 \"mid\" 60 \"high\"\n"
                              "PlotTitle \"One hill\" Height=1\n"
                              "SendToFile File=\"" + file("original.ps") + "\" Color\n";
    run(build);
    // Surface reads have their own text and window number in the record, apart from the `curves`
    // and `window` that the column reads use.
    FILESTACK[0].surfaces = reads;
    FILESTACK[0].surface_window = 0;
    const std::string commands = write_commands();
    ASSERT_FALSE(commands.empty());
    replay(commands, "SendToFile File=\"" + file("replayed.ps") + "\" Color\n");
    same_picture(file("original.ps"), file("replayed.ps"), commands);
}

// A page is assembled directly in the global page tables: two plots are saved to disk, two cells
// name them, and four items and the logo are added. The page is printed here, written as commands
// and replayed, and at the end the global tables are put back.
TEST_F(WriterReplayTest, PageOfCells)
{
    init_data_base();
    Ard_strlcpy(BASE.base_dir, (dir_.path() + "/").c_str());
    // The project directory has to exist before PlotGraWrite saves plots into it. Its name and the
    // base directory both end in a slash, as the cells below name the plots with paths such as
    // P.prj/PlotFile001.
    mkdir(file("P.prj").c_str(), 0755);
    Ard_strlcpy(MainProjName, "P.prj/");
    write("d1.txt", "1 2 5\n2 3 4\n3 5 6\n4 4 2\n");
    write("d2.txt", "1 1\n2 4\n3 9\n4 16\n");
    // Two saved plots, each with its recorded reads.
    const struct {
        std::string reads, styles;
        int number;
    } plots[] = {
        {column_read("d1.txt", 3), "LineStyle Curve=2 Red Dash Thickness=2\nPlotTitle \"first\" Height=1\n", 1},
        {column_read("d2.txt", 2), "MarkStyle Curve=1 Circle Size=3\nPlotTitle \"second\" Height=1\n", 2},
    };
    for (const auto &p : plots) {
        run(p.reads + p.styles);
        // The reads are put in the record before the plot is saved, so that they can go with it.
        // The number passed to PlotGraWrite, 1 or 2, is the one that the cells refer to as
        // PlotFile001 and PlotFile002.
        FILESTACK[0].curves = p.reads;
        FILESTACK[0].window = 0;
        ASSERT_GT(PlotGraWrite(p.number), 0);
    }
    // The window and its record are emptied once both plots are saved, so that what the page shows
    // has to come from the saved plots and not from data still in memory.
    Ftr_cleardata();
    FILESTACK[0] = {};

    Ard_reset_pages();
    PageLayout &page = pagebase[0];
    page.id = 1;
    currentPageA = 0;
    // The lengths are plain inch values times 2.54: 10.16 by 7.62 is 4 by 3 inches, and the custom
    // paper of 25.4 by 30.48 is 10 by 12, in keeping with INCH = 1 below. The second cell also
    // carries a flag value, so the two cells do not take the same path.
    const struct {
        float x, y, w, h;
        const char *plot;
        int flags;
    } cells[] = {{2.54f, 3.81f, 10.16f, 7.62f, "P.prj/PlotFile001", 0},
                 {12.7f, 15.24f, 10.16f, 7.62f, "P.prj/PlotFile002", 2}};
    for (int i = 0; i < 2; ++i) {
        PageCell &c = page.cell[i];
        c.x = cells[i].x, c.y = cells[i].y, c.width = cells[i].w, c.height = cells[i].h;
        c.flags = static_cast<int16_t>(cells[i].flags);
        c.plot = strdup(cells[i].plot);
    }
    const struct {
        int kind;
        float x1, y1, x2, y2, size;
        const char *text;
    } items[] = {{0, 2.54f, 1.27f, 0, 0, 0.762f, "Page title"},
                 {1, 1.27f, 1.27f, 24.13f, 27.94f, 0.0254f, nullptr},
                 {2, 2.54f, 12.7f, 22.86f, 12.7f, 0.0508f, nullptr},
                 {3, 17.78f, 2.54f, 12.7f, 5.08f, 0.0254f, nullptr}};
    for (int i = 0; i < 4; ++i) {
        PagePatchItem &a = page.item[i];
        // Each item gets a different kind, colour and line value, so an item written with the
        // attributes of its neighbour would show. Only the first has text, and strdup is skipped
        // for the others because it may not be given a null pointer.
        a.kind = static_cast<uint8_t>(items[i].kind);
        a.color = static_cast<uint8_t>(i);
        a.line = i;
        a.size = items[i].size;
        a.x1 = items[i].x1, a.y1 = items[i].y1, a.x2 = items[i].x2, a.y2 = items[i].y2;
        a.text = items[i].text ? strdup(items[i].text) : nullptr;
    }
    page.logo_shown = 1;
    page.logo_x = 2.54f, page.logo_y = 5.08f, page.logo_xfactor = page.logo_yfactor = 1;
    PAPER.custom_width = 25.4f, PAPER.custom_height = 30.48f;
    // Plot_paper takes the paper constant plus one, here and in the clean-up. The custom width and
    // height are set before the call so that they are in place when the custom paper is chosen.
    Plot_paper(PAPER_CUSTOM + 1);
    INCH = 1;
    PRINT_FROM_PAGESET = 1;
    Ard_set_current_window(1);

    // Google Test allows one capture of standard output at a time, so this one has to end before
    // write_commands starts its own.
    testing::internal::CaptureStdout();
    // The name is given without directory or ending. The result is direct.ps in the working
    // directory, which the fixture made the scratch directory, so file("direct.ps") finds it
    // below.
    const std::string direct = Plot_todiskfile3(2, 1, "direct");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(direct, "direct.ps");
    const std::string commands = write_commands();
    ASSERT_FALSE(commands.empty());
    const std::string text = ardeno_test::read_file(commands);
    // One DrawCell for each of the two cells; this tells a cell that was never written from one
    // that was written but drawn wrongly.
    EXPECT_EQ(count_of(text, "DrawCell "), 2) << text;
    replay(commands, "SendToFile File=\"" + file("replayed.ps") + "\" Color\n");
    same_picture(file("direct.ps"), file("replayed.ps"), commands);

    INCH = 0;
    Plot_paper(PAPER_A4 + 1);
    // Texts still held by the patch table are released and the entries marked free. Items without
    // text are no special case, since free accepts a null pointer, and clearing the pointer keeps
    // the text from being released twice.
    for (PagePatchItem &p : page_patch) {
        std::free(p.text);
        p.text = nullptr;
        p.kind = ARD_FREE;
    }
    Ard_reset_pages();
    currentPageA = -1;
    init_data_base();
    Ard_set_current_window(0);
}

}  // namespace

namespace {

// The axes, the circular diagram and the annotations of a data window come
// back from the written file: one window with scales, free labels and
// extra axes, one with a circular diagram, each with annotations in frame
// fractions and in data units.
TEST_F(WriterReplayTest, AxesDiagramAndAnnotations)
{
    write("d1.txt", "1 2 5\n2 3 4\n3 5 6\n4 4 2\n5 6 3\n6 5 4\n");
    // Both rounds share these annotations. Text, marks and arrows each appear once in frame
    // percentages and once in data units, so the writer has to keep the two kinds of position
    // apart.
    const std::string annotations =
        "PlotText XStart=25% YStart=50% Color=Red Style=Bold Height=1.5 Angle=30 Text=\"frame text\"\n"
        "PlotText XStart=2.5 YStart=4 Text='data \"quoted\"'\n"
        "PlotBox XStart=10% YStart=10% XEnd=20% YEnd=30% Color=Blue Style=Dash Thickness=2\n"
        "PlotLine XStart=1.5 YStart=2 XEnd=2.5 YEnd=5 Style=LongDash\n"
        "PlotMark XStart=40% YStart=60% Color=Green Style=Fdiamond Size=3\n"
        "PlotMark XStart=2 YStart=3 Style=Cross Size=2\n"
        "PlotArrow XStart=1 YStart=2 XEnd=3 YEnd=5 Color=Magenta Thickness=3\n"
        "PlotArrow XStart=70% YStart=70% XEnd=80% YEnd=90%\n";
    const char *const settings[] = {
        "XTitle Title='the \"x\" axis' Height=1.5\n"
        "YTitle Title=\"it's y\" Height=0.75\n"
        "XAxis Show=Yes Scale=Formula Formula=\"x*2\" NewMin=1 NewMax=6 Min=1 Max=6 Color=Red "
        "Thickness=2\n"
        "XLabel LabelStep=1 Reference=1 LabelHeight=1.25 CFormat=\"%.1f\" List 2 \"two\" 4 \"four\"\n"
        "YAxis Show=Yes Scale=Logarithm Min=1 Max=10 Color=Blue\n"
        "PlotAxis Location=Right Min=0 Max=10 Delta=2 Color=Red Thickness=2 Title=\"right axis\" "
        "LabelStep=1 Reference=0 LabelHeight=0.75 CFormat=\"%.1f\"\n"
        "PlotAxis Location=Free XStart=10% YStart=90% XEnd=90% YEnd=90% Position=UpRight "
        "Min=0 Max=1 Delta=0.25 LabelStep=1 Reference=0 CFormat=\"%.2f\" List 0.5 \"half\"\n",
        "XLimits -6 6\nYLimits -6 6\n"
        "PolarAxis XCenter=0 YCenter=0 RadiusMax=5 Grid=Light\n"
        "RadialAxis DeltaTheta=30 DeltaRadius=1 Color=Green Label=Yes LabelStep=1 LabelHeight=1 "
        "LabelPosition=60\n"
        "ThetaList 10 45 90\n"
        "AzimuthAxis DeltaPhi=20 Color=Magenta Label=No LabelStep=1 LabelHeight=1 Clockwise=Yes\n",
    };
    int round = 0;
    for (const char *setting : settings) {
        SCOPED_TRACE(round);
        const std::string original = file("original" + std::to_string(round) + ".ps");
        const std::string replayed = file("replayed" + std::to_string(round) + ".ps");
        // The counter moves on before the checks, so in the rest of the body round is 1 for the
        // first window and 2 for the second.
        ++round;
        // The second window starts without the data, plot settings and recorded reads of the
        // first; a scale or extra axis left over would otherwise appear in its original too.
        Ftr_cleardata();
        Ftr_xplotsets2();
        Ard_readstack_reset();
        const std::string reads = column_read("d1.txt", 3);
        run(reads + setting + annotations + "SendToFile File=\"" + original + "\" Color\n");
        FILESTACK[0].curves = reads;
        FILESTACK[0].window = 0;
        const std::string commands = write_commands();
        ASSERT_FALSE(commands.empty());
        replay(commands, "SendToFile File=\"" + replayed + "\" Color\n");
        EXPECT_EQ(last_run_.find("ERROR"), std::string::npos) << last_run_;
        // PostScript writes strings in parentheses. Finding the text in the original makes sure
        // that the comparison below is not between two pages that both lack the annotations.
        EXPECT_NE(ardeno_test::read_file(original).find("(frame text)"), std::string::npos);
        const std::string text = ardeno_test::read_file(commands);
        // The first window must give back its free axis and the second its circular diagram. The
        // leading line break ties the command to the start of a line, and the location is expected
        // in capitals although the setting above says Free.
        EXPECT_NE(text.find(round == 1 ? "\nPlotAxis  Location=FREE" : "\nPolarAxis "), std::string::npos)
            << text;
        same_picture(original, replayed, commands);
    }
}

}  // namespace

namespace {

// Every way a window gets its data leaves the line that makes it again:
// a window built by command lines alone (read, surface, formula, fit,
// histogram) is written as a command file, and the file, run in a fresh
// program, prints the same page without a word of complaint.
TEST_F(WriterReplayTest, EveryDataRoadRebuildsThePage)
{
    write("d1.txt", "1 2 5\n2 3 4\n3 5 6\n4 4 2\n5 6 3\n6 5 4\n");
    write("e.txt", "1 2 0.3\n2 3 0.2\n3 5 0.4\n4 4 0.1\n");
    write("arrows.txt", "0 0 1 0\n1 1 1 45\n2 0 0.5 90\n3 1 1 135\n");
    // The length has to be given because the data starts with a zero byte, where a plain C string
    // would end. 24 bytes are six floats of four bytes, or three rows for the two columns that the
    // ReadBinFile road asks for.
    write("r.bin", std::string("\0\0\x80\x3f\0\0\0\x40\0\0\0\x40\0\0\x80\x40\0\0\x40\x40\0\0\x10\x41", 24));
    std::string grid, points;
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
            // The same hill is kept in two forms: a 12 by 12 table for the regular reads, and one
            // x y z line for each point for the irregular ones. The coordinates run from -5.5 to
            // 5.5, inside the limits of -6 and 6 used below.
            const double x = i - 5.5, y = j - 5.5, z = std::round(60.0 * std::exp(-(x * x + y * y) / 20.0));
            grid += Ard_fmt_g(z) + " ";
            points += Ard_fmt_g(x) + " " + Ard_fmt_g(y) + " " + Ard_fmt_g(z) + "\n";
        }
        grid += "\n";
    }
    write("hill.dat", grid);
    write("hill.xyz", points);
    write("h.txt", "1\n2\n2\n3\n3\n3\n4\n4\n5\n");

    // `road` serves as the trace label and as the plot title, where it is put between double
    // quotes, so it must not contain one itself. `commands` is all the window is built from.
    const struct {
        const char *road;
        std::string commands;
    } roads[] = {
        {"ReadFile, two files",
         "ReadFile \"" + file("d1.txt") + "\" NColumns=3 XColumn=1 YColumn=0\n"
         "ReadFile File=\"" + file("e.txt") + "\" Style=ErrorBarsY NColumns=3 XColumn=1 YColumn=2 "
         "ErrorColumn=3\nLineStyle Curve=2 Red Dash\nMarkStyle Curve=3 Square Size=3\n"},
        {"ReadFile, positional", "ReadFile \"" + file("d1.txt") + "\" ScatterPlot 3 1 3\n"},
        {"ReadBinFile", "ReadBinFile \"" + file("r.bin") + "\" Float NColumns=2 XColumn=1 YColumn=2\n"},
        {"ReadArrows", "ReadArrows \"" + file("arrows.txt") + "\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 "
                       "ThetaColumn=4 LengthFactor=0.5\n"},
        {"ReadSurface, regular",
         "ReadSurface \"" + file("hill.dat") + "\" Ncolumns=12 Nlines=12\n"
         "DrawContour Value=20 Color=Forest\nDrawContour Value=40 Color=Black LineStyle=Dash\n"},
        {"ReadSurface, labels off",
         "ReadSurface \"" + file("hill.dat") + "\" Ncolumns=12 Nlines=12\n"
         "ContourParam DistanceFactor=2 Xmin=0 Xmax=11 Ymin=0 Ymax=11 Label=No\n"
         "DrawContour Value=20\nDrawContour Value=40\n"},
        // After an earlier plot of the file with overlays, which the
        // next surface does not show.
        {"ReadSurface, irregular, after a plot with overlays",
         "ReadSurface \"" + file("hill.dat") + "\"\nAddObject Region Dots\nSendToFile File=\"" +
             file("first.ps") + "\" Color\n"
         "ReadSurface File=\"" + file("hill.xyz") + "\" Mode=Irregular Ncolumns=3 Xcolumn=1 Ycolumn=2 "
         "Zcolumn=3\nDrawContour Value=30\n"},
        {"ReadXYandBuildSurface",
         "ReadXYandBuildSurface \"" + file("hill.xyz") + "\" Xmin=-6 Xmax=6 Xstep=1 Ymin=-6 Ymax=6 Ystep=1\n"
         "DrawContour Value=1.5\n"},
        {"ConvertToSurface",
         "ReadFile \"" + file("hill.xyz") + "\" NColumns=3 XColumn=1 YColumn=2 Scatterplot\n"
         "ConvertToSurface Curve=1 Xmin=-6 Xmax=6 Xstep=2 Ymin=-6 Ymax=6 Ystep=3\nAddObject Surface\n"},
        {"ReadFile of a data block",
         "DataBlock pts <<\n1 3\n2 5\n3 4\n4 7\n>>\nReadFile \"DATABLOCK pts\" NColumns=2 XColumn=1 YColumn=2\n"
         "ReadFile \"DATABLOCK pts\" NColumns=2 XColumn=2 YColumn=1\nLineStyle Curve=2 Red\n"},
        {"ReadSurface of a data block",
         "DataBlock hill <<\n" + grid + ">>\nReadSurface \"DATABLOCK hill\" Ncolumns=12 Nlines=12\n"
         "DrawContour Value=30\n"},
        {"Formula", "Formula Formula=\"y=sin(x)\" Min=0 Max=6 Npoints=60\nLineStyle Curve=1 Blue\n"},
        {"Formula on read curves",
         "ReadFile \"" + file("d1.txt") + "\" NColumns=3 XColumn=1 YColumn=0\nFormula \"y3=y1-y2\"\n"},
        {"Fit", "ReadFile \"" + file("d1.txt") + "\" NColumns=3 XColumn=1 YColumn=2\n"
                "Polynomial Curve=1 Order=2 Npoints=40\nLineStyle Curve=2 Red\n"},
        {"Histogram", "Histogram \"" + file("h.txt") + "\" NColumns=1 YColumn=1 ClassSize=1 Bars\n"},
    };
    int round = 0;
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        // Letters, not numbers: an output name ending in two digits is
        // taken as one of a numbered series.
        const std::string tag(1, static_cast<char>('a' + round++));
        // The fifteen roads get the letters a to o. The tag is a single character counted up from
        // 'a', so a table of more than 26 roads would run past z.
        const std::string original = file("original-" + tag + ".ps"), replayed = file("replayed-" + tag + ".ps");
        Ard_readstack_reset();
        for (int16_t &c : fit_curves[0])   // as the program starts
            c = -1;
        // The record is not filled by hand here, unlike in the tests above: the commands
        // themselves must leave their lines in it, which is the thing being tested.
        run(r.commands + "PlotTitle \"" + r.road + "\"\nSendToFile File=\"" + original + "\" Color\n");
        rebuilt_alike(original, replayed);
    }
}

}  // namespace

namespace {

// The interactive roads: the read dialog's column read, the surface read
// dialog (with levels drawn after it), the formula dialog and the fit
// dialog (its Apply, Add, Replace and Clear), each printed, written as a
// command file and run in a fresh program.
TEST_F(WriterReplayTest, DialogRoadsRebuildThePage)
{
    write("d1.txt", "1 2 5\n2 3 4\n3 5 6\n4 4 2\n5 6 3\n6 5 4\n");
    std::string grid;
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i)
            grid += Ard_fmt_g(std::round(60.0 * std::exp(-((i - 5.5) * (i - 5.5) + (j - 5.5) * (j - 5.5)) / 20.0))) + " ";
        grid += "\n";
    }
    write("hill.dat", grid);
    // Goes through the two steps of the read dialog, opening the file and then drawing the
    // columns. A fatal assertion in here leaves only the lambda, and the road then goes on to its
    // next step.
    auto columns = [this](const char *name, int ycolumn) {
        char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
        std::snprintf(path, sizeof path, "%s", file(name).c_str());
        ASSERT_GE(Ard_file_read_Z(path, sizeof path, given, sizeof given), 0);
        ColumnFields f;
        f.columns = 3;
        f.ycolumn = ycolumn;
        EXPECT_EQ(Ard_draw_columns(path, given, f), ReadOutcome::Read);
    };
    // Shared by all the fit roads and overwritten by each call. It is not examined; whether a fit
    // worked is judged by the rebuilt page.
    FitApplyResult fitted;
    MERGEALL = COMPXFY = SMOOTHTYPE = 0;
    auto formula = [](const char *text, const char *from, const char *to, const char *points, const char *step) {
        FormulaApplyResult r;
        EXPECT_EQ(Ard_formula_apply(FormulaFields{text, from, to, points, step}, r), 1) << r.message;
    };
    const struct {
        const char *road;
        // Each lambda has its own type, so std::function is needed to keep them in one table. They
        // capture by reference, which holds because the table and the locals live in the same test
        // body.
        std::function<void()> act;
    } roads[] = {
        {"read dialog", [&] { columns("d1.txt", 0); }},
        {"surface read dialog",
         [&] {
             SurfaceReadFields f;
             FILETYPE = 0;
             ASSERT_EQ(Ard_surface_dialog_read(f, file("hill.dat").c_str(), file("hill.dat").c_str()),
                       SurfaceReadOutcome::Read);
             // The levels are entered as command lines after the dialog's read, so the written
             // file has to bring back both, with the read first.
             for (const char *level : {"DrawContour Value=20", "DrawContour Value=40 Color=Red"}) {
                 std::string line = level;
                 Ftr_get_scan_line(line);
             }
         }},
        {"formula dialog, a new curve", [&] { formula("y=sin(x)*x", "0", "6", "50", ""); }},
        {"formula dialog, a step", [&] { formula("y=x*x", "-2", "2", "", "0.25"); }},
        {"formula dialog on read curves",
         [&] {
             // With ycolumn 0 the three-column file gives the curves y1 and y2, which the formula
             // needs before it can make y3.
             columns("d1.txt", 0);
             formula("y3=y1*y2", "", "", "", "");
         }},
        {"fit dialog, a polynomial",
         [&] {
             columns("d1.txt", 2);
             Ard_fit_apply_poly("2", "40", "", "", "", fitted);
         }},
        {"fit dialog, a second Apply, Add, then a spline",
         [&] {
             columns("d1.txt", 2);
             Ard_fit_apply_poly("1", "20", "", "", "", fitted);
             Ard_fit_apply_poly("3", "30", "", "2", "5", fitted);   // the first fit goes
             // false is Add: the third-order fit stays as a curve of its own, so the spline that
             // follows does not take its place as the second Apply did with the first.
             Ard_fit_apply_keep(false);
             Ard_fit_apply_spline("25", "", "", "", fitted);
         }},
        {"fit dialog, smoothing that replaces its curve",
         [&] {
             columns("d1.txt", 0);
             Ard_fit_apply_smooth("3", "", "", fitted);
             // true is Replace: the smoothed curve takes the place of the one it was made from,
             // and the written file has to give the same result after reading the original data
             // again.
             Ard_fit_apply_keep(true);
         }},
        {"fit dialog, cleared fits",
         [&] {
             columns("d1.txt", 2);
             Ard_fit_apply_poly("2", "40", "", "", "", fitted);
             // After Clear the command file must not bring the polynomial back; a fit line left in
             // the record would show as an extra curve in the replay.
             Ard_fit_apply_clear();
         }},
    };
    int round = 0;
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        const std::string tag(1, static_cast<char>('a' + round++));
        Ftr_cleardata();
        Ftr_xplotsets2();
        ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        for (int16_t &c : fit_curves[0])
            c = -1;
        // The capture also covers what the dialog calls print. It is ended before rebuilt_alike,
        // which starts a capture of its own in write_commands.
        testing::internal::CaptureStdout();
        r.act();
        // Printed as a command file's SendToFile prints, as the replay is.
        const std::string original = file("original-" + tag + ".ps");
        Ftr_postprep(1, 16.0, original.c_str(), 2);
        const std::string said = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(ardeno_test::read_file(original).empty()) << said;
        rebuilt_alike(original, file("replayed-" + tag + ".ps"));
    }
}

}  // namespace
