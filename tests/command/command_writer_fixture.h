// Command-file writer tests run headless in a scratch start-up directory:
// the program's directory (dirUser) and the working directory are the
// test's own, read commands and page switch are cleared; both are put
// back afterwards.
#pragma once

#include "command_fixture.h"

#include "draw/device.h"

#include "base/globals.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "print/paper.h"
#include "print/print_mode.h"
#include "print/print_pipeline.h"

#include <unistd.h>

#include <string>

class WriterDirTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        NODISPLAY = 1;
        ASSERT_TRUE(cwd_.enter(dir_.path()));
        Ard_strlcpy(saved_dir_, dirUser, sizeof saved_dir_);
        Ard_strlcpy(dirUser, (dir_.path() + "/").c_str(), sizeof dirUser);
        Ard_readstack_reset();
        PRINT_FROM_PAGESET = 0;
        INCH = 0;
        ROTATE = SQUARE = 0;
    }
    void TearDown() override
    {
        Ard_readstack_reset();
        INCH = 0;
        PRINT_FROM_PAGESET = 0;
        Ard_strlcpy(dirUser, saved_dir_, sizeof dirUser);
        ASSERT_TRUE(cwd_.leave());
        CommandTest::TearDown();
    }

    // The file that the writer's message names, "" when none is announced.
    static std::string created_name(const std::string &said)
    {
        const size_t end = said.rfind(" is created");
        const size_t start = end == std::string::npos ? end : said.rfind(dirUser, end);
        if (end == std::string::npos || start == std::string::npos)
            return {};
        return said.substr(start, end - start);
    }

private:
    ardeno_test::WorkingDirectory cwd_;
    char saved_dir_[ARD_PATH_LEN] = {};
};
