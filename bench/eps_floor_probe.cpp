// Untimed set-up of the EPS floor (bench/eps_floor.cpp): runs a command file
// through the program's own start-up and command runner, as Ardeno does,
// and records what the floor needs to write the same file: the device
// mapping of the plot area when the first data segments are drawn, the
// batch size of the PostScript device, and the bytes of the EPS file before
// and after the path of the data curve.
//
//   bench_eps_floor_probe <command file> <EPS file it writes> <output prefix>
//
// writes <prefix>.map (one "name value" line each), <prefix>.head and
// <prefix>.tail. The command file must draw one curve with a plain line.
#include "app/startup.h"
#include "base/sysutil.h"
#include "base/variant.h"
#include "draw/device.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_writer.h"
#include "setup/init_vars.h"
#include "setup/preferences.h"
#include "setup/updater.h"
#include "whole_file.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HardcopyInitFn real_init = nullptr;
DeviceInfo *print_dev = nullptr;
decltype(DeviceInfo::seg) real_seg = nullptr;
LocalWindow mapping;
bool have_mapping = false;
long path_from = -1, path_to = -1;   // file offsets around the data segments
std::string eps_path, prefix;

// The drawing target that owns the print device (the device record is a
// member of the target the hardcopy draws).
const LocalWindow *target_of(const DeviceInfo *dev)
{
    return reinterpret_cast<const LocalWindow *>(reinterpret_cast<const char *>(dev) - offsetof(LocalWindow, dev));
}

long stream_offset()
{
    ps_out_flush();
    return std::ftell(ps_out_stream());
}

void record_seg(void *state, int count, const int *segs, int width, int style, int line_style, int color, int join)
{
    const bool data = style == SEG_DATA;
    if (data && !have_mapping) {
        mapping = *target_of(print_dev);
        have_mapping = true;
        path_from = stream_offset();
    }
    real_seg(state, count, segs, width, style, line_style, color, join);
    if (data)
        path_to = stream_offset();
}

int record_init(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
                const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join)
{
    const int ok = real_init(stream, width_um, height_um, title_font, title_size, axis_font, axis_size, dev, error,
                             join);
    print_dev = dev;
    real_seg = dev->seg;
    dev->seg = record_seg;
    return ok;
}

void put(std::FILE *f, const char *name, double v)
{
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, v).ptr = 0;
    std::fprintf(f, "%s %s\n", name, text);
}

bool write_bytes(const std::string &path, const std::string &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Runs when the command runner ends the process.
void write_results()
{
    if (!have_mapping || path_from < 0 || path_to < path_from) {
        std::fprintf(stderr, "probe: no data curve was drawn\n");
        std::_Exit(1);
    }
    const std::string eps = read_whole_file(eps_path);
    // The state lines (colour, width, dash) come first; the path starts at
    // the first line that opens one.
    const size_t start = eps.find("\nn ", static_cast<size_t>(path_from) - 1);
    if (eps.size() < static_cast<size_t>(path_to) || start == std::string::npos ||
        start + 1 >= static_cast<size_t>(path_to)) {
        std::fprintf(stderr, "probe: %s does not hold the data path\n", eps_path.c_str());
        std::_Exit(1);
    }
    std::FILE *m = std::fopen((prefix + ".map").c_str(), "w");
    if (!m) {
        std::perror((prefix + ".map").c_str());
        std::_Exit(1);
    }
    put(m, "left", mapping.left);
    put(m, "right", mapping.right);
    put(m, "top", mapping.top);
    put(m, "bottom", mapping.bottom);
    put(m, "ps_low_x", mapping.ps_low_x);
    put(m, "ps_high_x", mapping.ps_high_x);
    put(m, "ps_low_y", mapping.ps_low_y);
    put(m, "ps_high_y", mapping.ps_high_y);
    put(m, "x_units", mapping.x_units);
    put(m, "y_units", mapping.y_units);
    put(m, "device_height", currentUserInfo.device_height);
    put(m, "batch", mapping.dev.max_segments > 0 ? mapping.dev.max_segments : 1000);
    std::fclose(m);
    if (!write_bytes(prefix + ".head", eps.substr(0, start + 1)) ||
        !write_bytes(prefix + ".tail", eps.substr(static_cast<size_t>(path_to)))) {
        std::fprintf(stderr, "probe: cannot write %s.head/.tail\n", prefix.c_str());
        std::_Exit(1);
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <command file> <EPS file it writes> <output prefix>\n", argv[0]);
        return 2;
    }
    eps_path = argv[2];
    prefix = argv[3];
    std::remove(eps_path.c_str());
    char *run[] = {argv[0], argv[1], nullptr};
    INIT_LOCALES();
    INIT_GCC4STRARDENO();
    argv0 = argv[0];
    Include_version_manual();
    Ard_variant_prepass(2, run);
    Plot_init_vars();
    Plot_Get_Options();
    real_init = hard_devices[HARD_PS].init;
    hard_devices[HARD_PS].init = record_init;
    std::atexit(write_results);
    Ard_variant_batch(2, run);
    write_results();
}
