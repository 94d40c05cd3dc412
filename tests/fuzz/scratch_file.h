// The one file a reader target writes each input to before reading it back,
// and the directory of the run's own that holds it, made in $TMPDIR (fuzzing
// jobs run side by side) and removed with what it holds when the run ends.
//
// Their names have the same length on every run, and end the same: the
// path a reader gets is measured, searched and compared, and libFuzzer
// learns from what the target compares, so a name that changed with the
// run (a process number grows from four digits to five) would change the
// inputs a fixed run tries.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

inline std::string fuzz_scratch_path(const char *kind)
{
    // Kept for the whole run (never destroyed).
    static const std::string *path = new std::string(fuzz_scratch_dir(kind) + "/input");
    return *path;
}
