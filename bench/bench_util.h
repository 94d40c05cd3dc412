// Pieces the benchmarks share: a stopwatch, and window 1 printed to a
// PostScript file as the hardcopy pipeline does it.
#pragma once

#include "draw/device.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "print/hardcopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

// Seconds since t0.
inline double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Prints window 1 on an 800 x 600 screen record into `path`; returns the
// seconds taken and, when bytes is given, the file's size (-1 when it
// cannot be read). The file is removed afterwards.
inline double bench_print_window1(const std::string &path, long *bytes = nullptr)
{
    unlink(path.c_str());
    LocalWindow screen;
    screen.dev.area_width = 800;
    screen.dev.area_height = 600;
    const GraphWindow &g = GRAPH[1];
    Ard_init_window(&screen, g.xmin, g.ymin, g.xmax, g.ymax, 1);
    gra_win_info = &screen;
    const auto t0 = std::chrono::steady_clock::now();
    gra_postcript(1, 1, 18.0, path.c_str(), 2, 0);
    const double s = seconds_since(t0);
    if (bytes) {
        struct stat st{};
        *bytes = stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }
    gra_win_info = &local_win;
    unlink(path.c_str());
    return s;
}
