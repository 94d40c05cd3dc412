// Fresh and temporary files of the program replaced by another program's
// file as soon as they appear (base/staged_file.h): the roads that make
// them, each run swapped, swapped then terminated, and terminated alone.
#pragma once

#include <gtest/gtest.h>

#include "base/staged_file.h"
#include "support/capture.h"
#include "support/process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace ardeno_test {

// A road that makes a fresh or temporary file in `folder`.
struct SwapRoad {
    const char *name;
    std::string folder;       // where the fresh file appears
    std::string final_name;   // empty: it takes no name
    bool replaces;            // a file is there already
    std::function<bool()> save;   // true: the road says it succeeded
};

// Another program that can write the folder: as soon as a fresh file of
// the program appears, it renames its own file onto that name, and with
// `signal_after` the program is then told to terminate.
struct OtherProgram {
    static inline std::string theirs;  // its file, before the rename
    static inline std::string taken;   // the name it renamed it onto
    static inline bool swap = false, signal_after = false;
    static void act(const char *fresh)
    {
        if (!taken.empty())
            return;   // the first fresh file only
        taken = fresh;
        if (swap && std::rename(theirs.c_str(), fresh) != 0)
            _exit(5);
        if (signal_after)
            raise(SIGTERM);
    }
};

namespace swapped_detail {

inline std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

inline std::string content(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace swapped_detail

// Runs every road with its fresh file replaced by another program's file
// as soon as it appears, with and without a termination afterwards, and
// terminated without the swap: the other program's file stays where it put
// it, untouched, also when the program is done with its temporary file;
// nothing is written under the final name (a file already there keeps its
// content); the road reports the failure, says the file was replaced, and
// says no success (`successes`: texts said only on success); and a
// termination leaves no fresh file of the program behind.
inline void check_swapped_roads(const std::vector<SwapRoad> &roads, const std::vector<std::string> &successes)
{
    using swapped_detail::names_in;
    enum Kind { Swapped, SwappedThenSignal, Signal };
    for (const SwapRoad &road : roads) {
        for (const Kind kind : {Swapped, SwappedThenSignal, Signal}) {
            SCOPED_TRACE(std::string(road.name) + (kind == Swapped             ? ", swapped"
                                                   : kind == SwappedThenSignal ? ", swapped, then a termination"
                                                                               : ", a termination"));
            const std::string old = "OLD CONTENT\n", theirs = "THEIR FILE\n";
            if (road.replaces)
                swapped_detail::put(road.final_name, old);
            OtherProgram::theirs = road.folder + "/theirs";
            swapped_detail::put(OtherProgram::theirs, theirs);
            OtherProgram::taken.clear();
            OtherProgram::swap = kind != Signal;
            OtherProgram::signal_after = kind != Swapped;
            const std::string &folder = road.folder;
            const std::set<std::string> before = names_in(folder);
            Ard_watch_staged_files(OtherProgram::act);
            std::string said;
            bool saved = false;
            if (kind == Swapped) {
                said = captured([&] { saved = road.save(); });
            } else {
                std::fflush(nullptr);
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    road.save();
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
            }
            Ard_watch_staged_files(nullptr);
            std::set<std::string> expected = before;
            if (kind != Signal) {
                // In the child, the name came after the fork: the parent
                // learns it from the folder.
                for (const std::string &n : names_in(folder))
                    if (!before.count(n))
                        OtherProgram::taken = folder + "/" + n;
                expected.erase("theirs");
                if (OtherProgram::taken.empty()) {
                    ADD_FAILURE() << "the other program's file is gone";
                } else {
                    EXPECT_EQ(swapped_detail::content(OtherProgram::taken), theirs)
                        << "the other program's file was changed";
                    expected.insert(std::filesystem::path(OtherProgram::taken).filename());
                }
            }
            EXPECT_EQ(names_in(folder), expected);
            if (road.replaces) {
                EXPECT_EQ(swapped_detail::content(road.final_name), old);
            } else if (!road.final_name.empty()) {
                struct stat st {};
                EXPECT_NE(stat(road.final_name.c_str(), &st), 0) << "written under " << road.final_name;
            }
            if (kind == Swapped) {
                EXPECT_FALSE(saved);
                EXPECT_NE(said.find("replaced by another program"), std::string::npos) << said;
                for (const std::string &s : successes)
                    EXPECT_EQ(said.find(s), std::string::npos) << said;
            }
            for (const std::string &n : names_in(folder))
                if (!before.count(n) || n == "theirs")
                    std::filesystem::remove(folder + "/" + n);
        }
    }
}

}  // namespace ardeno_test
