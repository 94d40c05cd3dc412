// The one file a reader target writes each input to before reading it back,
// and the directory of the run's own that holds it, made in $TMPDIR (fuzzing
// jobs run side by side) and removed with what it holds when the run ends.
//
// The directory's name is the first the fuzz build's mkdtemp gives
// (fixed_world.cpp), the same on every run, and a fixed run's TMPDIR is a
// relative name of its own folder (scripts/fuzz_fixed_run.sh): the path a
// reader gets is measured, searched and compared, and libFuzzer learns
// from what the target compares, so a name that changed with the run (a
// folder drawn at random, a process number grown from four digits to
// five) would change the inputs a fixed run tries.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string fuzz_scratch_dir(const char *kind)
{
    static std::string *dir = nullptr;
    static std::filesystem::path *whole = nullptr;
    if (!dir) {
        const char *tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardeno_fuzz_" + kind + "_XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        dir = new std::string(templ);
        // Removed by its whole name: a target may change its working folder.
        whole = new std::filesystem::path(std::filesystem::absolute(templ));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*whole, ec);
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
