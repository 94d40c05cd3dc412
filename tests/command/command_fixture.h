// Shared set-up of the command-language tests: a clean run state on window
// 0, a scratch directory, and running a command text with its standard
// output captured.
#pragma once

#include <gtest/gtest.h>

#include "command/alias.h"
#include "command/batch_window.h"
#include "command/command.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "support/process.h"

#include <cstdlib>
#include <string>

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VERBOSE = 0;
        ALIAS = 0;
        ASK_FOR_CLEAR = 0;
        Ftr_clear_alias();
        Ard_set_current_window(0);
        Ftr_cleardata();
        Ftr_xplotsets2();
    }
    void TearDown() override
    {
        VERBOSE = 0;
        ALIAS = 0;
        Ftr_clear_alias();
        Ftr_cleardata();
    }

    std::string file(const std::string &name) const { return dir_.file(name); }
    void write(const std::string &name, const std::string &text) const
    {
        ardeno_test::write_file(dir_.file(name), text);
    }

    // Runs the text as a command file; returns what it printed.
    std::string run(const std::string &text)
    {
        write("run.com", text);
        testing::internal::CaptureStdout();
        int opened = Ftr_run_command_file(dir_.file("run.com").c_str());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(opened, 1);
        return out;
    }

    // Number of curves in window 0.
    static int curves() { return get_plotwin_no(0); }

    ardeno_test::TempDir dir_;
};

// Runs the stand-alone program on the command file in the directory,
// without display, killed after 60 seconds at most.
inline ardeno_test::RunResult run_batch(const std::string &dir, const std::string &command_file)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = "";
    opt.env["TMPDIR"] = dir + "/tmp";
    opt.env["HOME"] = dir;
    opt.cwd = dir;
    opt.timeout_seconds = 60;
    ardeno_test::run({"mkdir", "-p", dir + "/tmp"});
    return ardeno_test::run({ardeno_test::program_path(), command_file}, opt);
}

// 1 when text holds part.
inline bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}
