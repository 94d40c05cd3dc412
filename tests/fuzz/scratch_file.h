// The one file a reader target writes each input to before reading it back:
// named after the process (fuzzing jobs run side by side), in $TMPDIR, and
// removed when the fuzzing run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string fuzz_scratch_path(const char *kind)
{
    // Kept for the whole run (never destroyed), so the exit handler can read it.
    static std::string *path = nullptr;
    if (!path) {
        const char *dir = std::getenv("TMPDIR");
        path = new std::string(std::string(dir && *dir ? dir : "/tmp") + "/ardeno_fuzz_" + kind + "_" +
                               std::to_string(getpid()));
        std::atexit([] { unlink(path->c_str()); });
    }
    return *path;
}

// A directory of the run's own, in $TMPDIR, removed with what it holds when
// the fuzzing run ends.
inline std::string fuzz_scratch_dir(const char *kind)
{
    static std::string *dir = nullptr;
    if (!dir) {
        const char *tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardeno_fuzz_" + kind + "_XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        dir = new std::string(templ);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
    }
    return *dir;
}
