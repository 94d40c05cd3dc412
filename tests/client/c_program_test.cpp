// The library as a C program outside the project sees it: the archive needs
// no C++ runtime, and a C program built by hand against the installed header
// and archive starts the real Ardeno_ob, headless and with a display, waits
// for it and ends it.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/xvfb.h"

#include <set>
#include <sstream>
#include <string>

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
    for (const char *name : {"run_ardeno", "run_ardeno_no_display", "init_new_client", "start_new_client",
                             "clear_client", "init_client_structure", "set_signal_handling", "get_socket",
                             "get_waiting_frame_from_plot", "Read_socket_detection", "get_ardeno_color",
                             "test_my_computer_data_type_foreign", "init_trame", "read_trame", "free_trame",
                             "send_trame"})
        EXPECT_TRUE(defined.count(name)) << name << " is not exported under its C name";
    for (const char *internal : {"CheckSignal", "launch_client"})
        EXPECT_FALSE(defined.count(internal)) << internal;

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
    // against it; false after a failure.
    bool build()
    {
        auto install = ardeno_test::run({ARDENO_CMAKE, "--install", ARDENO_BINARY_DIR, "--prefix", prefix_.path()});
        EXPECT_EQ(install.status, 0) << install.out << install.err;
        std::vector<std::string> cc{ARDENO_C_COMPILER, "-std=c11", "-Wall", "-Wextra", "-Werror", "-pedantic"};
        std::istringstream flags(ARDENO_C_SANITIZE_FLAGS);
        for (std::string f; flags >> f;)
            cc.push_back(f);
        for (const std::string &a :
             {ardeno_test::source_path("tests/client/programs/c_user.c"), "-I" + prefix_.file("include"),
              "-L" + prefix_.file("lib"), std::string("-l_Net_Ardeno"), std::string("-lm"), std::string("-o"),
              prefix_.file("c_user")})
            cc.push_back(a);
        auto built = ardeno_test::run(cc);
        EXPECT_EQ(built.status, 0) << built.out << built.err;
        return install.status == 0 && built.status == 0;
    }

    // Runs the program; it returns once the server it started has ended too
    // (the server shares its output).
    ardeno_test::RunResult run(const std::string &mode, const std::string &display)
    {
        ardeno_test::RunOptions opt;
        opt.env["HOME"] = home_.path();
        opt.env["DISPLAY"] = display;
        opt.timeout_seconds = 120;
        const std::string server = ARDENO_OB_PROGRAM;
        return ardeno_test::run({prefix_.file("c_user"), server.substr(0, server.rfind('/')), mode}, opt);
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
        const std::string all = r.out + r.err;
        EXPECT_NE(all.find("c_user: server idle, colour 1\n"), std::string::npos) << all;
        EXPECT_NE(all.find("Ardeno_ob : connection to the client ended"), std::string::npos) << all;
        EXPECT_EQ(all.find("Can't start Ardeno"), std::string::npos) << all;
    }
}

}  // namespace
