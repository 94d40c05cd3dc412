// The library as a C program outside the project sees it: the archive needs
// no C++ runtime, and C programs built by hand against the installed header
// and archive start the real Ardeno_ob, headless and with a display, wait
// for it, plot, write and print, pick, and end it.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/process.h"
#include "support/unwritable_folders.h"
#include "support/xvfb.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::set<std::string> symbols(const std::vector<std::string> &nm_args)
{
    std::vector<std::string> argv{"nm"};
    argv.insert(argv.end(), nm_args.begin(), nm_args.end());
    auto r = ardeno_test::run(argv);
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type;
        if (words >> name >> type)
            out.insert(name);
    }
    return out;
}

TEST(ClientArchive, NeedsNoCppRuntimeAndExportsPlainNames)
{
    const std::string archive = ARDENO_CLIENT_ARCHIVE;
    EXPECT_EQ(archive.substr(archive.rfind('/') + 1), "lib_Net_Ardeno.a");
    const std::set<std::string> defined = symbols({"-P", "--defined-only", "--extern-only", archive});
    const std::set<std::string> api{"run_ardeno", "run_ardeno_no_display", "init_new_client", "start_new_client",
        "clear_client", "init_client_structure", "set_signal_handling", "get_socket",
        "get_waiting_frame_from_plot", "Read_socket_detection", "get_ardeno_color",
        "test_my_computer_data_type_foreign", "init_trame", "read_trame", "free_trame",
        "send_trame", "send_data2", "send_data", "send_data_Xerror", "send_data_Yerror",
        "send_data_arrows", "send_clear_window", "send_draw_plot", "send_resize",
        "send_animate", "send_scale_to_frame", "send_title", "send_labelsize", "send_format",
        "send_xaxes2", "send_yaxes2", "send_zaxes2", "send_xaxes", "send_yaxes",
        "send_end_dialog", "send_exit_ardeno", "send_text", "send_text2", "send_line",
        "send_box", "send_mark", "send_draw_cell", "send_page_text", "send_page_box",
        "send_page_line", "send_page_arrow", "send_signature", "send_add_logo", "send_print",
        "send_create_ps", "send_export", "send_create_eps", "get_box_from_plot",
        "get_line_from_plot", "get_dot_from_plot", "send_datasurf", "send_irregulardatasurf",
        "send_buildsurface", "send_colorscale", "send_datasurf3d", "send_drawmap"};
    for (const std::string &name : api)
        EXPECT_TRUE(defined.count(name)) << name << " is not exported under its C name";
    for (const char *internal : {"CheckSignal", "launch_client", "send_data_error", "send_annotation",
                                 "send_page_annot", "send_output"})
        EXPECT_FALSE(defined.count(internal)) << internal;

    // Nothing else is global: every other name of the archive is its own,
    // so that it cannot meet a name of the user's program.
    for (const std::string &name : defined) {
        const bool fortran = std::regex_match(name, std::regex("[a-z0-9_]+_f(_|__)?"));
        EXPECT_TRUE(api.count(name) || fortran)
            << name << " is exported";
    }

    // What the archive needs from outside: the C library, the maths library
    // and (in a sanitizer build) the sanitizers' run-time, never C++'s.
    for (const std::string &name : symbols({"-P", "--undefined-only", archive})) {
        if (defined.count(name) || name.rfind("__asan", 0) == 0 || name.rfind("__ubsan", 0) == 0)
            continue;
        const bool cpp = name.rfind("_Z", 0) == 0 || name.rfind("__cxa", 0) == 0 || name.rfind("__gxx", 0) == 0 ||
                         name.rfind("_Unwind", 0) == 0;
        EXPECT_FALSE(cpp) << name;
    }
}

class CProgram : public ::testing::Test {
protected:
    // Installs the library into a fresh prefix and builds the C program
    // (tests/client/programs/<program>.c) against it; false after a failure.
    bool build(const std::string &program = "c_user")
    {
        auto install = ardeno_test::run({ARDENO_CMAKE, "--install", ARDENO_BINARY_DIR, "--prefix", prefix_.path()});
        EXPECT_EQ(install.status, 0) << install.out << install.err;
        std::vector<std::string> cc{ARDENO_C_COMPILER, "-std=c11", "-Wall", "-Wextra", "-Werror", "-pedantic"};
        std::istringstream flags(ARDENO_C_SANITIZE_FLAGS);
        for (std::string f; flags >> f;)
            cc.push_back(f);
        for (const std::string &a :
             {ardeno_test::source_path("tests/client/programs/" + program + ".c"), "-I" + prefix_.file("include"),
              "-L" + prefix_.file("lib"), std::string("-l_Net_Ardeno"), std::string("-lm"), std::string("-o"),
              prefix_.file(program)})
            cc.push_back(a);
        auto built = ardeno_test::run(cc);
        EXPECT_EQ(built.status, 0) << built.out << built.err;
        return install.status == 0 && built.status == 0;
    }

    // Runs the program; it returns once the server it started has ended too
    // (the server shares its output).
    ardeno_test::RunResult run(const std::string &mode, const std::string &display,
                               const std::string &program = "c_user", const std::vector<std::string> &more = {},
                               int timeout_seconds = 120)
    {
        ardeno_test::RunOptions opt;
        opt.env["HOME"] = home_.path();
        opt.env["DISPLAY"] = display;
        opt.timeout_seconds = timeout_seconds;
        const std::string server = ARDENO_OB_PROGRAM;
        std::vector<std::string> argv{prefix_.file(program), server.substr(0, server.rfind('/')), mode};
        argv.insert(argv.end(), more.begin(), more.end());
        return ardeno_test::run(argv, opt);
    }

    ardeno_test::TempDir prefix_, home_;
};

TEST_F(CProgram, StartsWaitsForAndEndsTheRealServer)
{
    ASSERT_TRUE(build());
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        std::string display;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        auto r = run(mode, display);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The program's standard output holds its own words alone, as when
        // it is redirected to a results file; the server speaks on the
        // program's standard error.
        EXPECT_EQ(r.out, "c_user: server idle, colour 1\n") << r.err;
        EXPECT_NE(r.err.find("Ardeno_ob : connection to the client ended"), std::string::npos) << r.err;
        if (std::string(mode) == "headless") {
            EXPECT_NE(r.err.find(" -NODISPLAY2 "), std::string::npos) << r.err;
        }
    }

    // A program that closed its standard output, error or both still
    // starts the server, and its output stays its own.
    const std::string server = ARDENO_OB_PROGRAM;
    for (const char *closing : {">&-", "2>&-", ">&- 2>&-"}) {
        SCOPED_TRACE(closing);
        ardeno_test::RunOptions opt;
        opt.env["HOME"] = home_.path();
        opt.timeout_seconds = 120;
        auto r = ardeno_test::run({"/bin/sh", "-c", std::string("exec \"$0\" \"$@\" ") + closing,
                                   prefix_.file("c_user"), server.substr(0, server.rfind('/')), "headless"},
                                  opt);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        if (std::string(closing) == "2>&-") {
            EXPECT_EQ(r.out, "c_user: server idle, colour 1\n");
        }
    }
}

// A program with globals of its own named like the library's insides
// links, keeps its values and reaches its own functions.
TEST_F(CProgram, OwnGlobalsNamedLikeTheLibrarysInsidesStayTheProgramsOwn)
{
    ASSERT_TRUE(build("c_own_names"));
    auto r = ardeno_test::run({prefix_.file("c_own_names")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("c_own_names: own names kept\n"), std::string::npos) << r.out << r.err;
}

// A noisy sine with error bars, a title and both axes, written as EPS and
// PostScript and printed through a capture script, headless and under
// Xvfb. The EPS renders as the reference picture; the headless run also
// reads a pick reply, and a pick reply left unread does not hold up the
// output requests after it.
TEST_F(CProgram, PlotsWritesAndPrintsThroughTheRealServer)
{
    ASSERT_TRUE(build("c_plot"));
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        std::string display;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        ardeno_test::TempDir out;
        const std::string capture = out.file("capture.sh");
        {
            std::ofstream script(capture);
            script << "#!/bin/sh\ncat \"$1\" > '" << out.file("printed.ps") << "'\n";
        }
        chmod(capture.c_str(), 0700);
        auto r = run(mode, display, "c_plot", {out.path(), capture});
        const std::string all = r.out + r.err;
        EXPECT_EQ(r.status, 0) << all;
        EXPECT_NE(all.find("c_plot: done, connection open\n"), std::string::npos) << all;
        if (std::string(mode) == "headless") {
            EXPECT_NE(all.find("c_plot: pick 44, 2 fields, 0 0\n"), std::string::npos) << all;
        }
        for (const char *name : {"plot.eps", "plot.ps", "printed.ps"}) {
            std::string log;
            EXPECT_TRUE(ardeno_test::gs_valid(out.file(name), &log)) << name << ": " << log;
        }
        EXPECT_EQ(ardeno_test::read_file(out.file("printed.ps")).rfind("%!PS", 0), 0u);
        auto img = ardeno_test::gs_render(out.file("plot.eps"), 72, true);
        ASSERT_TRUE(img);
        // The window of a display has its own size, so each run has its picture.
        const std::string diff = ardeno_test::check_golden(*img, std::string("client_noisy_sine_") + mode);
        EXPECT_EQ(diff, "") << diff;
    }
}

}  // namespace

namespace {

// The three surface senders against the real headless server: every
// request is served (none replies, so the flow control finds the server
// idle afterwards) and each window writes valid PostScript with the surface
// image where the overlays ask for it.
TEST_F(CProgram, SurfaceSendersReachTheRealServer)
{
    ASSERT_TRUE(build("c_surface"));
    ardeno_test::TempDir out;
    auto r = run("headless", "", "c_surface", {out.path()});
    const std::string all = r.out + r.err;
    EXPECT_EQ(r.status, 0) << all;
    EXPECT_NE(all.find("c_surface: done, connection open\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("refused"), std::string::npos) << all;
    EXPECT_EQ(all.find("not available"), std::string::npos) << all;
    for (const char *name : {"grid.ps", "scattered.ps", "density.ps"}) {
        SCOPED_TRACE(name);
        std::string log;
        EXPECT_TRUE(ardeno_test::gs_valid(out.file(name), &log)) << log;
        const bool image = std::string(name) != "scattered.ps";
        EXPECT_EQ(ardeno_test::read_file(out.file(name)).find("\ndrawcolorimage\n") != std::string::npos, image);
    }
}

}  // namespace

namespace {

// Grid surfaces sent with a built-in colour table (palette numbers 1 and 3:
// the grey ramp and the first rainbow) and with a table of the client's
// own, headless and with a display: each picture shows the table's
// colours at its low, middle and high levels, not black.
TEST_F(CProgram, ColourTablesOfSurfacesShowTheirColours)
{
    ASSERT_TRUE(build("c_lut"));
    struct Table {
        const char *number;
        std::vector<std::array<uint8_t, 3>> colours;   // entries 64, 128 and 192
    } tables[] = {
        {"1", {{64, 64, 64}, {128, 128, 128}, {192, 192, 192}}},
        {"3", {{0, 159, 255}, {0, 255, 62}, {226, 255, 0}}},
        {"256", {{64, 0, 191}, {128, 0, 127}, {192, 0, 63}}},
    };
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        std::string display;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        ardeno_test::TempDir out;
        std::vector<std::string> args{out.path()};
        for (const Table &t : tables)
            args.push_back(t.number);
        auto r = run(mode, display, "c_lut", args);
        const std::string all = r.out + r.err;
        EXPECT_EQ(r.status, 0) << all;
        EXPECT_NE(all.find("c_lut: done, connection open\n"), std::string::npos) << all;
        for (const Table &t : tables) {
            SCOPED_TRACE(t.number);
            const std::string eps = out.file(std::string("lut-") + t.number + "-image.eps");
            auto img = ardeno_test::gs_render(eps, 72, true);
            ASSERT_TRUE(img) << eps;
            for (const auto &c : t.colours)
                EXPECT_GT(ardeno_test::pixels_near(*img, c[0], c[1], c[2]), 20)
                    << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
        }
    }
}

}  // namespace

namespace {

// The width and height of a GIF file (its logical screen), 0 0 when it is none.
std::pair<int, int> gif_size(const std::string &path)
{
    const std::string gif = ardeno_test::read_file(path);
    if (gif.size() < 10 || gif.compare(0, 3, "GIF") != 0)
        return {0, 0};
    auto u16 = [&](size_t at) { return static_cast<unsigned char>(gif[at]) | static_cast<unsigned char>(gif[at + 1]) << 8; };
    return {u16(6), u16(8)};
}

// send_resize through the real server with a display: a size the server
// does not take is said in one line naming the size asked and the size
// used; a size it takes is not. The exported image is the drawing area,
// the window less its menu bar: 31 pixels in one row; a window narrower
// than about 380 pixels wraps the bar into two rows (57 pixels) or more
// (26 pixels each), and the area is at least 150 x 150. An image that is
// not the window less 31 pixels is said in one line with its size. (The
// small windows come first: a window opens at the size of the last one,
// and one shrunk far below it is not always shrunk in time.)
TEST_F(CProgram, ResizeSaysTheSizeItUsesAndTheExportIsTheDrawingArea)
{
    ARDENO_NEED_DISPLAY(display, 24);
    ASSERT_TRUE(build("c_resize"));
    struct Case {
        int width, height;      // asked
        int used_w, used_h;     // the window's size
        bool said;
        int image_w, image_h;   // the drawing area
    } cases[] = {
        {100, 100, 100, 100, false, 150, 150},   // the least area
        {200, 180, 200, 180, false, 200, 150},   // two rows, the least height
        {170, 400, 170, 400, false, 170, 317},   // three rows
        {300, 300, 300, 300, false, 300, 243},   // two rows
        {640, 480, 640, 480, false, 640, 449},
        {1200, 900, 400, 900, true, 400, 869},
        {500, 59, 500, 400, true, 500, 369},
        {1024, 300, 1024, 300, false, 1024, 269},
        {1025, 200, 400, 200, true, 400, 169},
    };
    ardeno_test::TempDir out;
    std::vector<std::string> args{out.path()};
    for (const Case &c : cases)
        args.push_back(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto r = run("display", display, "c_resize", args);
    const std::string all = r.out + r.err;
    EXPECT_EQ(r.status, 0) << all;
    EXPECT_NE(all.find("c_resize: done, connection open\n"), std::string::npos) << all;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(args[k + 1]);
        const std::string window = "Ardeno_ob : window " + std::to_string(k + 1) + ": ";
        const std::string line = window + "size " + args[k + 1] + " asked, " + std::to_string(c.used_w) + "x" +
                                 std::to_string(c.used_h) + " used";
        EXPECT_EQ(r.err.find(line) != std::string::npos, c.said) << all;   // on the error stream
        const std::string image = out.file("size-" + args[k + 1] + "-image.gif");
        const auto [w, h] = gif_size(image);
        EXPECT_EQ(w, c.image_w);
        EXPECT_EQ(h, c.image_h);
        // The size line: the size written, the size less one row and the
        // window's size.
        const std::string size = window + "image of " + std::to_string(w) + "x" + std::to_string(h) + " written to " +
                                 image + ", not " + std::to_string(c.used_w) + "x" + std::to_string(c.used_h - 31) +
                                 " (the " + std::to_string(c.used_w) + "x" + std::to_string(c.used_h) +
                                 " window less a menu bar of one row)";
        const bool other = c.image_w != c.used_w || c.image_h != c.used_h - 31;
        EXPECT_EQ(all.find(size) != std::string::npos, other) << size << "\n" << all;
        EXPECT_EQ(all.find(window + "image of ") != std::string::npos, other) << all;
    }
    // One line for each size not taken, none for the others.
    size_t lines = 0;
    for (size_t at = all.find(" asked, "); at != std::string::npos; at = all.find(" asked, ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << all;

    // The header and the manual (its UTF-8 source) give the bounds, the
    // size of the exported drawing area and the size line.
    const struct {
        const char *file;
        std::vector<std::string> says;
    } texts[] = {
        {"src/netframe/lib_Net_Ardeno.h",
         {"each from 60 to 1024 pixels and uses 400", "exports an image of 640 x 449", "into two rows (57",
          "send_resize(300, 300) exports 300 x 243", "send_resize(100, 100) exports 150 x 150",
          "says so in one line on the server's error stream"}},
        {"src/setup/manual/manual_en2.txt",
         {"each from 60 to 1024; one outside becomes", "of 640 x 449", "into two rows, 57 pixels",
          "300 x 300 exports 300 x 243, 100 x 100 exports 150 x 150", "says so in one line with its size"}},
        {"src/setup/manual/manual_fr2.txt",
         {"chacune de 60 \xc3\xa0 1024 ; une valeur", "image de 640 x 449", "sur deux rang\xc3\xa9"
          "es, 57 pixels", "300 x 300 exporte 300 x 243, 100 x 100 exporte 150 x 150",
          "le dit en une ligne avec sa taille"}},
    };
    for (const auto &t : texts) {
        const std::string text = ardeno_test::read_file(ardeno_test::source_path(t.file));
        for (const std::string &s : t.says)
            EXPECT_NE(text.find(s), std::string::npos) << t.file << ": " << s;
    }
}

}  // namespace

namespace {

// What Pillow (the system's python3-pil) reads of each image file: one
// line per file, "NAME WIDTH HEIGHT RED BLACK WHITE" with the number of
// pure red, black and white pixels; "NAME none" for a file it cannot read
// or that does not exist.
std::map<std::string, std::string> read_images(const std::vector<std::string> &paths)
{
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string script = R"(
import os, sys
from PIL import Image
for name in sys.argv[1:]:
    try:
        im = Image.open(name).convert('RGB')
    except Exception:
        print(os.path.basename(name), 'none')
        continue
    count = dict((c, n) for n, c in im.getcolors(1 << 24))
    print(os.path.basename(name), im.size[0], im.size[1],
          *[count.get(c, 0) for c in ((255, 0, 0), (0, 0, 0), (255, 255, 255))])
)";
    std::vector<std::string> argv{python, "-c", script};
    argv.insert(argv.end(), paths.begin(), paths.end());
    const ardeno_test::RunResult r = ardeno_test::run(argv);
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        out[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    return out;
}

// The name c_export gives the image of a case "FORMAT:HOW:WINDOW":
// "wWINDOW-FORMAT-HOW", without the extension.
std::string export_name(const std::string &c)
{
    const size_t first = c.find(':'), second = c.rfind(':');
    return "w" + c.substr(second + 1) + "-" + c.substr(0, first) + "-" + c.substr(first + 1, second - first - 1);
}

// The image a client asks for with send_export is the window it names as
// that window holds it, whether the client drew it first or never did:
// GIF and TIFF, on every window number, and a window never drawn after
// windows that were (whose target it must not borrow) as well as before
// any. Each server sees every window number once, so that "never drawn"
// holds. Window W is (500 + 20 W) x (300 + 10 W), its drawing area 31
// pixels less high; the picture holds the red curve on white with black
// axes and text. send_export returns 1 and says nothing.
TEST_F(CProgram, ExportWritesTheWindowDrawnOrNot)
{
    ARDENO_NEED_DISPLAY(display, 24);
    if (ardeno_test::run({access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3", "-c",
                          "import PIL"}).status != 0)
        ARDENO_MISSING("python3-pil");
    ASSERT_TRUE(build("c_export"));
    const std::vector<std::vector<std::string>> runs = {
        {"gif:fresh:1", "gif:drawn:2", "tif:fresh:3", "tif:drawn:4", "gif:drawn:5", "gif:fresh:6", "tif:drawn:7",
         "tif:fresh:8", "gif:fresh:9", "tif:drawn:10", "tif:fresh:11"},
        {"tif:fresh:1", "tif:drawn:2", "gif:fresh:3", "gif:drawn:4", "tif:drawn:5", "tif:fresh:6", "gif:drawn:7",
         "gif:fresh:8", "tif:fresh:9", "gif:drawn:10", "gif:fresh:11"},
    };
    for (const std::vector<std::string> &cases : runs) {
        ardeno_test::TempDir out;
        std::vector<std::string> args{out.path()};
        args.insert(args.end(), cases.begin(), cases.end());
        auto r = run("display", display, "c_export", args);
        const std::string all = r.out + r.err;
        EXPECT_EQ(r.status, 0) << all;
        EXPECT_NE(all.find("c_export: done\n"), std::string::npos) << all;
        EXPECT_EQ(all.find("send_export"), std::string::npos) << all;
        std::vector<std::string> files;
        for (const std::string &c : cases)
            files.push_back(out.file(export_name(c) + "." + c.substr(0, 3)));
        const auto read = read_images(files);
        for (size_t k = 0; k < cases.size(); ++k) {
            const std::string &c = cases[k];
            SCOPED_TRACE(c);
            const int window = std::stoi(c.substr(c.rfind(':') + 1));
            EXPECT_NE(all.find("c_export: " + c + " -> 1\n"), std::string::npos) << all;
            const std::string base = files[k].substr(files[k].rfind('/') + 1);
            std::istringstream seen(read.count(base) ? read.at(base) : "none");
            int width = 0, height = 0;
            long red = 0, black = 0, white = 0;
            if (!(seen >> width >> height >> red >> black >> white)) {
                ADD_FAILURE() << base << ": " << seen.str();
                continue;
            }
            EXPECT_EQ(width, 500 + 20 * window);
            EXPECT_EQ(height, 300 + 10 * window - 31);
            EXPECT_GT(red, 200) << "the curve";
            EXPECT_GT(black, 200) << "the axes and text";
            EXPECT_GT(white, long(width) * height / 2) << "the background";
        }
    }
}

// An export that cannot be made is a failure the program sees: send_export
// returns 0 and the library says why in one line, naming what was not
// written, and no file is left behind: without a display (GIF and TIFF,
// drawn or not), from an empty window, into a folder that does not exist,
// in a format that is neither GIF nor TIFF.
TEST_F(CProgram, ExportThatCannotBeMadeFailsWithOneLine)
{
    ASSERT_TRUE(build("c_export"));
    struct Case {
        const char *mode;
        const char *what;
        const char *reason;   // in the library's line
    } cases[] = {
        {"headless", "gif:drawn:1", "image export needs a display"},
        {"headless", "tif:fresh:2", "image export needs a display"},
        {"display", "gif:empty:1", "holds nothing to export"},
        {"display", "tif:empty:2", "holds nothing to export"},
        {"display", "gif:missing:3", "no file can be made"},
        {"display", "tif:missing:4", "no file can be made"},
        {"display", "bad:drawn:5", "format 2 is neither GIF (0) nor TIFF (1)"},
    };
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        std::string display;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        ardeno_test::TempDir out;
        std::vector<std::string> args{out.path()};
        for (const Case &c : cases)
            if (std::string(c.mode) == mode)
                args.push_back(c.what);
        auto r = run(mode, display, "c_export", args);
        const std::string all = r.out + r.err;
        EXPECT_EQ(r.status, 0) << all;
        EXPECT_NE(all.find("c_export: done\n"), std::string::npos) << all;
        size_t said = 0;
        for (const Case &c : cases) {
            if (std::string(c.mode) != mode)
                continue;
            SCOPED_TRACE(c.what);
            EXPECT_NE(all.find(std::string("c_export: ") + c.what + " -> 0\n"), std::string::npos) << all;
            const std::string name = export_name(c.what);
            // The line: the reason and the name asked for.
            bool found = false;
            std::istringstream lines(r.err);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("Ardeno : send_export: ", 0) == 0 && line.find(c.reason) != std::string::npos &&
                    line.find(name) != std::string::npos)
                    found = true;
            EXPECT_TRUE(found) << r.err;
            ++said;
        }
        size_t lines = 0;
        for (size_t at = r.err.find("Ardeno : send_export: "); at != std::string::npos;
             at = r.err.find("Ardeno : send_export: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, said) << r.err;
        // Nothing left behind, under any name.
        std::vector<std::string> left;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(out.path()))
            left.push_back(entry.path().string());
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// An output into a folder that cannot take it is a failure the program
// sees at once, with a display on the server's side or without: each call
// returns 0 after one line of the library naming the call, the file and the
// reason, no file is left behind, and the program ends within its time
// (nothing waits for somebody at the server's screen). Images need a
// display: headless, they fail for that reason first.
TEST_F(CProgram, OutputIntoAFolderThatCannotTakeItFailsWithOneLine)
{
    ASSERT_TRUE(build("c_outputs"));
    ardeno_test::TempDir scratch;
    ardeno_test::make_full_and_read_only(scratch.file("full"), scratch.file("closed"));
    if (HasFatalFailure())
        return;
    const auto folders = ardeno_test::unwritable_folders(scratch.path());
    struct Kind {
        const char *kind;
        const char *call;
        const char *file;   // as the library's line names it
    } kinds[] = {
        {"ps", "send_create_ps", "out-ps.ps"},
        {"eps", "send_create_eps", "out-eps.eps"},
        {"gif", "send_export", "out-gif"},
        {"tif", "send_export", "out-tif"},
    };
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        std::string display;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            display = disp;
        }
        std::vector<std::string> args;
        for (const auto &folder : folders)
            for (const Kind &k : kinds)
                args.push_back(std::string(k.kind) + ":" + folder.path);
        const auto r = run(mode, display, "c_outputs", args, 40);
        const std::string all = r.out + r.err;
        EXPECT_FALSE(r.timed_out) << "the program waits for the server: " << all;
        EXPECT_EQ(r.status, 0) << all;
        EXPECT_NE(r.out.find("c_outputs: done\n"), std::string::npos) << all;
        std::vector<std::string> library_lines;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Ardeno : ", 0) == 0)
                library_lines.push_back(line);
        for (const auto &folder : folders) {
            for (const Kind &k : kinds) {
                const std::string c = std::string(k.kind) + ":" + folder.path;
                SCOPED_TRACE(c);
                EXPECT_NE(r.out.find("c_outputs: " + c + " -> 0\n"), std::string::npos) << all;
                const bool image = k.kind[0] == 'g' || k.kind[0] == 't';
                const std::string reason =
                    !image ? folder.reason : std::string(mode) == "headless" ? "needs a display" : "";
                const std::string name = folder.path + "/" + k.file;
                size_t found = 0;
                for (const std::string &line : library_lines)
                    if (line.rfind(std::string("Ardeno : ") + k.call + ": ", 0) == 0 &&
                        line.find(name) != std::string::npos && line.find(reason) != std::string::npos)
                        ++found;
                EXPECT_EQ(found, 1u) << "one line with the name and the reason: " << r.err;
            }
            const std::vector<std::string> left = ardeno_test::left_in(folder.path);
            EXPECT_TRUE(left.empty()) << left.front();
        }
        EXPECT_EQ(library_lines.size(), folders.size() * std::size(kinds)) << r.err;
    }
    ardeno_test::unmount_folders(scratch.file("full"), scratch.file("closed"));
}
}  // namespace
