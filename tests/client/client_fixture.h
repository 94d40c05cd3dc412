// Shared fixture of the client library's tests: the library starts the stub
// server (tests/client/programs/client_stub.cpp) in this process, and the
// stub's record file tells what it saw.
#pragma once

#include "test_paths.h"
#include <gtest/gtest.h>

#include "client/client.h"
#include "support/process.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace client_test {

inline std::string dir_of(const std::string &path) { return path.substr(0, path.rfind('/')); }
inline std::string base_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

inline std::string local_host()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record_ = dir_.file("record");
        setenv("STUB_RECORD", record_.c_str(), 1);
        unsetenv("STUB_MODE");
        unsetenv("STUB_ANSWERS");
        saved_display_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        unsetenv("DISPLAY");
        ardeno_launch_wait_ms = 30000;
        ardeno_token_wait_ms = 5000;
        init_new_client(-1, " ", " ", " ", " ", " ", " ");  // first use of the library; refused
    }

    void TearDown() override
    {
        for (int i = 0; i < NB_CLIENT; ++i)
            clear_client(i);
        unsetenv("STUB_RECORD");
        unsetenv("STUB_MODE");
        unsetenv("STUB_ANSWERS");
        if (!saved_display_.empty())
            setenv("DISPLAY", saved_display_.c_str(), 1);
        ardeno_launch_wait_ms = 60000;
        ardeno_token_wait_ms = 5000;
    }

    // Starts the stub headless under the id, with the given environment of
    // the stub (STUB_MODE, STUB_ANSWERS).
    int start_stub(int id, const char *mode = nullptr, const char *answers = nullptr)
    {
        if (mode)
            setenv("STUB_MODE", mode, 1);
        if (answers)
            setenv("STUB_ANSWERS", answers, 1);
        const std::string stub = ARDENO_CLIENT_STUB;
        int r = run_ardeno_no_display(id, " ", " ", dir_of(stub).c_str(), base_of(stub).c_str(), " ", ":0.0");
        unsetenv("STUB_MODE");
        unsetenv("STUB_ANSWERS");
        return r;
    }

    // The record's lines, once `times` of them start with `until` (looked
    // at again each time the stub writes it; 60 s at most).
    std::vector<std::string> lines(const std::string &until = "", int times = 1)
    {
        std::vector<std::string> out;
        const auto enough = [&] {
            out.clear();
            const std::string text = ardeno_test::read_file(record_);
            size_t at = 0;
            int found = until.empty() ? times : 0;
            while (at < text.size()) {
                size_t end = text.find('\n', at);
                if (end == std::string::npos)
                    break;
                out.push_back(text.substr(at, end - at));
                found += !until.empty() && out.back().rfind(until, 0) == 0;
                at = end + 1;
            }
            return found >= times;
        };
        if (!ardeno_test::wait_for_file(record_, enough))
            ADD_FAILURE() << "no \"" << until << "\" line in the record";
        return out;
    }

    // The text after `prefix` of every line that has it.
    std::vector<std::string> values(const std::string &prefix, const std::string &until = "", int times = 1)
    {
        std::vector<std::string> out;
        for (const std::string &l : lines(until, times))
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l.substr(prefix.size()));
        return out;
    }

    void forget_record() { unlink(record_.c_str()); }

    ardeno_test::TempDir dir_;
    std::string record_;
    std::string saved_display_;
};

}  // namespace client_test
