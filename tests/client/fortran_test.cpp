// The Fortran routines as a Fortran user meets them: programs compiled by
// hand with gfortran against the installed header and archive. A program
// calling every routine sends, byte for byte, the frames of a C program
// making the same C calls, whichever underscore convention it was compiled
// with; and the example programs in C and Fortran draw the same plot
// through the real server.
#include "test_paths.h"
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "support/xvfb.h"

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ardeno_test::run;
using ardeno_test::source_path;

std::vector<std::string> words_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// One field of a recorded frame: its type, count and payload as it crossed.
struct WireField {
    int type = -1;
    int32_t count = 0;
    std::string payload;
};

// The fields of a frame recorded as hex bytes ("bytes:" lines of the stub).
std::vector<WireField> fields_of(const std::string &hex)
{
    std::string bytes;
    for (const std::string &two : words_of(hex))
        bytes.push_back(static_cast<char>(std::stoi(two, nullptr, 16)));
    std::vector<WireField> out;
    int32_t nfield = 0;
    if (bytes.size() >= 8)
        std::memcpy(&nfield, bytes.data() + 4, 4);
    size_t at = 8;
    for (int32_t k = 0; k < nfield && at + 5 <= bytes.size(); ++k) {
        WireField f;
        f.type = static_cast<unsigned char>(bytes[at]);
        std::memcpy(&f.count, bytes.data() + at + 1, 4);
        const size_t n = static_cast<size_t>(net_wire_size(static_cast<signed char>(f.type))) * f.count;
        f.payload = bytes.substr(at + 5, n);
        at += 5 + n;
        out.push_back(f);
    }
    return out;
}

std::string coded(float v)
{
    int32_t m, e;
    net_code_float(v, &m, &e);
    std::string out(8, '\0');
    std::memcpy(out.data(), &m, 4);
    std::memcpy(out.data() + 4, &e, 4);
    return out;
}

std::string int_bytes(int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }

// What the stub recorded of one program's run: its start arguments (the
// port left out) and its frames, in order, as (command, hex bytes).
struct Record {
    std::vector<std::string> args;
    std::vector<std::pair<int, std::string>> frames;
    bool proved = false;  // the stub saw a launch token and the opening frame

    std::vector<std::string> frames_of(int command) const
    {
        std::vector<std::string> out;
        for (const auto &[c, hex] : frames)
            if (c == command)
                out.push_back(hex);
        return out;
    }
};

class FortranRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::string(ARDENO_FORTRAN_COMPILER), "") << "gfortran was not found when the build was set up";
        auto install = run({ARDENO_CMAKE, "--install", ARDENO_BINARY_DIR, "--prefix", prefix_.path()});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }

    // Compiles the sources into the prefix as `program`: C with the C
    // compiler, Fortran with gfortran and the extra options.
    bool build(const std::string &compiler, const std::vector<std::string> &sources, const std::string &program,
               const std::vector<std::string> &options = {})
    {
        std::vector<std::string> cc{compiler};
        cc.insert(cc.end(), options.begin(), options.end());
        for (const std::string &f : words_of(ARDENO_C_SANITIZE_FLAGS))
            cc.push_back(f);
        for (const std::string &s : sources)
            cc.push_back(source_path(s));
        for (const std::string &a : {"-I" + prefix_.file("include"), "-L" + prefix_.file("lib"),
                                     std::string("-l_Net_Ardeno"), std::string("-lm"), std::string("-o"),
                                     prefix_.file(program)})
            cc.push_back(a);
        auto built = run(cc);
        EXPECT_EQ(built.status, 0) << program << ": " << built.out << built.err;
        return built.status == 0;
    }

    // Runs the program against the recording stub and reads what the stub
    // recorded, once it has seen the connection end or the exit request.
    Record record_of(const std::string &program, const std::string &mode)
    {
        const std::string file = dir_.file(program + "_" + mode + ".record");
        unlink(file.c_str());
        ardeno_test::RunOptions opt;
        opt.env["STUB_RECORD"] = file;
        opt.env["HOME"] = dir_.path();
        opt.timeout_seconds = 60;
        const std::string stub = ARDENO_CLIENT_STUB;
        auto r = run({prefix_.file(program), stub.substr(0, stub.rfind('/')), stub.substr(stub.rfind('/') + 1), mode},
                     opt);
        EXPECT_EQ(r.status, 0) << program << ": " << r.out << r.err;
        Record rec;
        std::string text;
        EXPECT_TRUE(ardeno_test::wait_for_file(file, [&] {
            text = ardeno_test::read_file(file);
            return text.find("\neof\n") != std::string::npos || text.find("\nexit\n") != std::string::npos;
        })) << program << ": the stub never saw the connection end";
        std::istringstream lines(text);
        bool token = false, hello = false;
        for (std::string l; std::getline(lines, l);) {
            if (l.rfind("arg:", 0) == 0 && l.find_first_not_of("0123456789", 4) != std::string::npos)
                rec.args.push_back(l);
            token = token || l == "token:yes";
            hello = hello || l.rfind("hello:", 0) == 0;
            if (l.rfind("frame:", 0) == 0)
                rec.frames.emplace_back(std::stoi(l.substr(6)), "");
            else if (l.rfind("bytes:", 0) == 0 && !rec.frames.empty())
                rec.frames.back().second = l.substr(6);
        }
        rec.proved = token && hello;
        return rec;
    }

    ardeno_test::TempDir prefix_, dir_;
};

const std::vector<std::string> kCallsProgram{"tests/client/programs/f_calls.f90", "tests/client/programs/f_format.f90"};

TEST_F(FortranRoad, EveryRoutineSendsTheFramesOfItsCCall)
{
    ASSERT_TRUE(build(ARDENO_C_COMPILER, {"tests/client/programs/c_calls.c"}, "c_calls", {"-std=c11", "-Wall"}));
    ASSERT_TRUE(build(ARDENO_FORTRAN_COMPILER, kCallsProgram, "f_calls"));

    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        const Record c = record_of("c_calls", mode), f = record_of("f_calls", mode);
        ASSERT_TRUE(c.proved);
        // A blank LOGIN, SHELL and COMPUTER took the C defaults: the same
        // local start as the C program's blank texts.
        EXPECT_TRUE(f.proved);
        EXPECT_EQ(f.args, c.args);
        // The end-dialogue request after the exit finds the dialogue over.
        EXPECT_EQ(c.frames.size(), 46u);
        ASSERT_EQ(f.frames.size(), c.frames.size());
        for (size_t k = 0; k < c.frames.size(); ++k) {
            EXPECT_EQ(f.frames[k].first, c.frames[k].first) << "frame " << k;
            EXPECT_EQ(f.frames[k].second, c.frames[k].second) << "frame " << k << " (command " << c.frames[k].first
                                                              << ")";
        }
    }

    // What the C frames (and so the Fortran ones) hold.
    const Record f = record_of("f_calls", "headless");
    const auto titles = f.frames_of(NET_TITLE);
    ASSERT_EQ(titles.size(), 4u);
    const WireField window1 = fields_of(titles[0])[1];
    EXPECT_EQ(window1.count, 9);
    EXPECT_EQ(window1.payload, std::string("Window 1", 9));
    const WireField long_title = fields_of(titles[1])[1];
    ASSERT_EQ(long_title.count, 301);
    EXPECT_EQ(long_title.payload.substr(296), std::string("KLMN", 5));
    // A CHARACTER*5000 title is cut at 4096 characters; a NUL ends a text.
    EXPECT_EQ(fields_of(titles[2])[1].payload, std::string(4096, 'x') + '\0');
    EXPECT_EQ(fields_of(titles[3])[1].payload, std::string("Ab", 3));

    const auto sizes = f.frames_of(NET_LABELSIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(fields_of(sizes[0])[1].payload, coded(2.5f));

    const auto z = f.frames_of(NET_ZAXIS);
    ASSERT_EQ(z.size(), 2u);
    const auto short_z = fields_of(z[1]);
    ASSERT_EQ(short_z.size(), 15u);
    EXPECT_EQ(short_z[11].payload, coded(1.0f));
    EXPECT_EQ(short_z[12].payload, int_bytes(3));
    EXPECT_EQ(short_z[13].payload, int_bytes(1));
    EXPECT_EQ(short_z[14].payload, coded(0.0f));

    const auto curves = f.frames_of(NET_DATA);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0], curves[1]) << "send_data_f and send_data2_f with mark size 1";

    // Both forms of send_format_f carry the CHARACTER*300 X title "Time".
    const auto formats = f.frames_of(NET_FORMAT);
    ASSERT_EQ(formats.size(), 2u);
    for (const std::string &hex : formats) {
        int times = 0;
        for (const WireField &w : fields_of(hex))
            times += w.type == NET_TEXT && w.payload == std::string("Time", 5);
        EXPECT_EQ(times, 1);
    }
}

TEST_F(FortranRoad, EveryUnderscoreConventionLinksAndSendsTheSameFrames)
{
    ASSERT_TRUE(build(ARDENO_FORTRAN_COMPILER, kCallsProgram, "f_default"));
    const Record expected = record_of("f_default", "headless");
    ASSERT_TRUE(expected.proved);
    for (const char *option : {"-fno-underscoring", "-fsecond-underscore"}) {
        SCOPED_TRACE(option);
        const std::string program = std::string("f") + option;
        ASSERT_TRUE(build(ARDENO_FORTRAN_COMPILER, kCallsProgram, program, {option}));
        const Record got = record_of(program, "headless");
        EXPECT_TRUE(got.proved);
        EXPECT_EQ(got.frames, expected.frames);
    }

    // The archive holds each routine under its three names.
    auto nm = run({"nm", "-P", "--defined-only", "--extern-only", ARDENO_CLIENT_ARCHIVE});
    ASSERT_EQ(nm.status, 0) << nm.err;
    std::set<std::string> defined;
    std::istringstream lines(nm.out);
    for (std::string line; std::getline(lines, line);)
        if (auto w = words_of(line); w.size() >= 2)
            defined.insert(w[0]);
    const char *routines[] = {
        "run_ardeno_f", "run_ardeno_no_display_f", "sleep_f", "send_clear_window_f", "send_animate_f",
        "send_resize_f", "send_scale_to_frame_f", "send_add_logo_f", "send_signature_f", "send_title_f",
        "send_format_f", "send_xaxes2_f", "send_yaxes2_f", "send_zaxes2_f", "send_xaxes_f", "send_yaxes_f",
        "send_zaxes_f", "send_labelsize_f", "send_data_f", "send_data2_f", "send_data_xerror_f",
        "send_data_yerror_f", "send_data_arrows_f", "send_datasurf_f", "send_irregulardatasurf_f",
        "send_buildsurface_f", "send_datasurf3d_f", "send_colorscale_f", "send_drawmap_f", "send_text_f",
        "send_text2_f", "send_line_f", "send_box_f", "send_mark_f", "send_page_text_f", "send_page_box_f",
        "send_page_line_f", "send_page_arrow_f", "send_draw_cell_f", "send_print_f", "send_create_ps_f",
        "send_create_eps_f", "send_export_f", "send_end_dialog_f", "send_exit_ardeno_f"};
    for (const std::string name : routines)
        for (const char *suffix : {"", "_", "__"})
            EXPECT_TRUE(defined.count(name + suffix)) << name + suffix;
}

// The examples of examples/clients, built by hand as their comments say,
// against the real server without and with a display: the same picture
// from C and Fortran, and the reference one; the file they say they wrote
// is the one written, on a second run too.
TEST_F(FortranRoad, ExamplesDrawTheSamePlotInCAndFortran)
{
    ASSERT_TRUE(build(ARDENO_C_COMPILER, {"examples/clients/noisy_sine.c"}, "noisy_sine",
                      {"-std=c11", "-Wall", "-Wextra", "-Werror", "-pedantic"}));
    ASSERT_TRUE(build(ARDENO_FORTRAN_COMPILER, {"examples/clients/noisy_sine.f90"}, "noisy_sine_f", {"-Wall"}));
    const std::string server = ARDENO_OB_PROGRAM;
    const std::string server_dir = server.substr(0, server.rfind('/'));
    for (const char *mode : {"headless", "display"}) {
        SCOPED_TRACE(mode);
        ardeno_test::RunOptions opt;
        opt.env["HOME"] = dir_.path();
        opt.env["DISPLAY"] = "";
        opt.timeout_seconds = 120;
        if (std::string(mode) == "display") {
            ARDENO_NEED_DISPLAY(disp, 24);
            opt.env["DISPLAY"] = disp;
        }
        std::optional<ardeno_test::Image> pictures[2];
        for (int k = 0; k < 2; ++k) {
            const std::string program = k == 0 ? "noisy_sine" : "noisy_sine_f";
            const std::string eps = dir_.file(program + "_" + mode + ".eps");
            // The C program finds the server on its command line, the
            // Fortran one in the environment.
            std::vector<std::string> argv{prefix_.file(program), server_dir, eps, mode};
            ardeno_test::RunOptions o = opt;
            if (k == 1) {
                o.env["ARDENO_SERVER_DIR"] = server_dir;
                argv[1] = "";
            }
            // A second run names a file that is there now: it still writes
            // (and says) that name, not a numbered one.
            const int runs = std::string(mode) == "headless" ? 2 : 1;
            for (int again = 0; again < runs; ++again) {
                auto r = run(argv, o);
                EXPECT_EQ(r.status, 0) << program << ": " << r.out << r.err;
                EXPECT_NE(r.out.find("noisy_sine: wrote " + eps), std::string::npos) << r.out << r.err;
            }
            const std::string numbered = eps.substr(0, eps.size() - 4) + "01.eps";
            EXPECT_NE(access(numbered.c_str(), F_OK), 0) << numbered << " was written";
            std::string log;
            EXPECT_TRUE(ardeno_test::gs_valid(eps, &log)) << program << ": " << log;
            pictures[k] = ardeno_test::gs_render(eps, 72, true);
            ASSERT_TRUE(pictures[k]) << program;
        }
        const auto diff = ardeno_test::compare_images(*pictures[0], *pictures[1], 0);
        EXPECT_TRUE(diff.same_size);
        EXPECT_EQ(diff.differing, 0) << "the C and the Fortran example drew different pictures";
        // The plot of the client library's own C test program.
        EXPECT_EQ(ardeno_test::check_golden(*pictures[1], std::string("client_noisy_sine_") + mode), "");
    }
}

}  // namespace
