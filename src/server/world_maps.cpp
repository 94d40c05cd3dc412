// World maps: the outline layers a client asks for with request 121, each a
// file of the program's own binary matrix format (longitude and latitude as
// integers over per-column divisors), clipped to a longitude and latitude
// box and added to the current window as one curve per layer.
//
// A layer file is read field by field in the byte order its header names,
// and every count is checked against the file's size before anything is
// allocated.
#include "server/requests.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kLayers = 8;
// The position in this table is the layer number: entry k goes with flags[k], colors[k] and the
// caller's other arrays, so reordering the names changes which flag loads which file.
constexpr const char *kLayerFiles[kLayers] = {
    "ARWORLD_MAP",        "ARBOUNDARIES_MAP",   "ARRIVERS_MAP_RANK1",   "ARRIVERS_MAP_RANK2",
    "ARRIVERS_MAP_RANK3", "ARRIVERS_MAP_RANK4", "ARRIVERS_MAP_RANK567", "ARRIVERS_MAP_RANK8",
};
constexpr float kBreak = -8421.0f;
// The marker as the raw integer in the file, compared before any division; kBreak is the form
// stored in the curve.
constexpr int32_t kBreakValue = -8421;
// Three tag bytes, a version character at 3, the byte order at 5, then the column count at 6 and
// the row count at 10, four bytes each.
constexpr long kHeader = 14;

// Builds the value from single bytes, so the host's own byte order does not matter: 00 00 01 02
// gives 258 when little is false.
int32_t load_i32(const unsigned char *b, bool little)
{
    const uint32_t v = little ? (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24)
                              : (uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24);
    return static_cast<int32_t>(v);
}

// The points of one layer: longitudes and latitudes, a break marker
// (-8421, -8421) before each run of points inside the box.
struct Layer {
    std::vector<float> x, y;
};

// Skip is silent, for a file that does not open or has another header; Corrupted makes the caller
// print a message. Neither adds a curve.
enum class ReadResult { Ok, Skip, Corrupted };

// Reads the layer file at path into out, clipped to the box.
ReadResult read_layer(const char *path, double xmin, double xmax, double ymin, double ymax, Layer &out)
{
    File f = Ard_open_input(path);
    if (!f)
        return ReadResult::Skip;
    unsigned char h[kHeader];
    if (std::fread(h, 1, kHeader, f.get()) != kHeader || std::memcmp(h, "ARD", 3) != 0 || h[3] != '0')
        return ReadResult::Skip;
    const bool little = h[5] == 1;
    const int32_t columns = load_i32(h + 6, little);
    const int32_t rows = load_i32(h + 10, little);
    struct stat st{};
    if (fstat(fileno(f.get()), &st) != 0)
        return ReadResult::Corrupted;
    const long long body = static_cast<long long>(st.st_size) - kHeader;
    // One row of divisors precedes the data rows. With 2 columns and a body of 88 bytes, (88 - 8)
    // / 8 allows at most 10 rows. Testing columns first keeps the division away from zero.
    if (columns < 2 || rows < 0 || body < 4LL * columns ||
        static_cast<long long>(rows) > (body - 4LL * columns) / (4LL * columns))
        return ReadResult::Corrupted;

    // One buffer serves every row; columns after the second are read to stay in step but not used.
    std::vector<unsigned char> row(4 * static_cast<size_t>(columns));
    if (std::fread(row.data(), 1, row.size(), f.get()) != row.size())
        return ReadResult::Corrupted;
    const int32_t div_x = load_i32(row.data(), little), div_y = load_i32(row.data() + 4, little);
    if (div_x == 0 || div_y == 0)
        return ReadResult::Corrupted;

    // Worst case: every row is a run of its own, a marker and a point, plus the leading marker.
    out.x.reserve(2 * static_cast<size_t>(rows) + 1);
    out.y.reserve(out.x.capacity());
    out.x.push_back(kBreak);
    out.y.push_back(kBreak);
    bool run = false;
    for (int32_t r = 0; r < rows; ++r) {
        if (std::fread(row.data(), 1, row.size(), f.get()) != row.size())
            return ReadResult::Corrupted;
        const int32_t vx = load_i32(row.data(), little);
        // Only the longitude column is tested for the marker.
        if (vx == kBreakValue) {
            run = false;
            continue;
        }
        const double lon = static_cast<double>(vx) / div_x;
        const double lat = static_cast<double>(load_i32(row.data() + 4, little)) / div_y;
        // The box edges count as inside. A point outside ends the run, so no line joins the points
        // on either side of the gap.
        if (lon < xmin || lon > xmax || lat < ymin || lat > ymax) {
            run = false;
            continue;
        }
        if (!run) {
            out.x.push_back(kBreak);
            out.y.push_back(kBreak);
            run = true;
        }
        out.x.push_back(static_cast<float>(lon));
        out.y.push_back(static_cast<float>(lat));
    }
    // One break marker where several follow one another.
    size_t kept = 1;
    // Compacts in place; kept never passes i, so no unread point is overwritten. With B a marker,
    // B B p q B r becomes B p q B r. The leading marker makes kept - 1 valid from the start.
    for (size_t i = 1; i < out.x.size(); ++i) {
        const bool brk = out.x[i] == kBreak && out.y[i] == kBreak;
        const bool prev = out.x[kept - 1] == kBreak && out.y[kept - 1] == kBreak;
        if (brk && prev)
            continue;
        out.x[kept] = out.x[i];
        out.y[kept] = out.y[i];
        ++kept;
    }
    out.x.resize(kept);
    out.y.resize(kept);
    return ReadResult::Ok;
}

}  // namespace

// Returns 1 when a curve was added, otherwise 0. The file is read completely before a slot is
// picked, so a bad file leaves the window untouched.
int Orb_drop_world_map_accur(const char *dir, const char *file_name, int color, int style, int mark,
                             int width, int marksize, double xmin, double xmax, double ymin,
                             double ymax)
{
    char path[4096];
    // A dir that is null, empty or a single character is ignored and the file name is used alone.
    const int n = dir && std::strlen(dir) > 1 ? std::snprintf(path, sizeof path, "%s/%s", dir, file_name)
                                              : std::snprintf(path, sizeof path, "%s", file_name);
    // snprintf returns the length it needed, so a result of 4096 or more means the path was cut
    // off.
    if (n < 0 || static_cast<size_t>(n) >= sizeof path)
        return 0;
    // One empty range is enough to replace both by the whole world.
    if (xmin == xmax || ymin == ymax) {
        xmin = -180;
        xmax = 180;
        ymin = -90;
        ymax = 90;
    }
    Layer layer;
    switch (read_layer(path, xmin, xmax, ymin, ymax, layer)) {
    case ReadResult::Skip:
        return 0;
    case ReadResult::Corrupted:
        std::printf("%s: Corrupted file!!!!\n", Ard_visible(file_name).c_str());
        return 0;
    case ReadResult::Ok:
        break;
    }

    const int w = windownum;
    const int c = find_plot_stack();
    if (c < 0) {
        std::printf("No more plot stack space\n");
        return 0;
    }
    if (width < 1)
        width = 1;
    // Clears the bar settings and point step that an earlier curve may have left in this slot.
    plain_slot(w, c);
    xplot_linewidth(w, c, width);
    xplot_color(w, c, color);
    // Style 1 draws markers without a line, even when mark is 0.
    if (style == 1) {
        xplot_line(w, c, 0, 1, width);
        xplot_marker(w, c, 1, mark, marksize);
        xplot_step(w, c, 1);
    } else {
        xplot_line(w, c, 1, style, width);
        xplot_marker(w, c, mark != 0 ? 1 : 0, mark, marksize);
    }
    fill_data(w, layer.x.data(), layer.y.data(), static_cast<int>(layer.x.size()), c, CURVE_DATA);
    const GraphWindow &g = GRAPH[w];
    // Only degenerate limits are replaced, so a window that already has a range keeps it and later
    // layers do not widen it.
    if (g.xmin == g.xmax || g.ymin == g.ymax)
        compute_plot_limits(w, c);
    xplot_redrawindow(w);
    return 1;
}

void Plot_drawWorldMaps(const int32_t *flags, double xmin, double xmax, double ymin, double ymax,
                        const int32_t *colors, const int32_t *styles, const int32_t *marks,
                        const int32_t *widths, const int32_t *marksizes, const char *dir)
{
    // The result is ignored, so a layer that fails does not stop the next ones. Each layer drawn
    // takes its own curve slot.
    for (int k = 0; k < kLayers; ++k)
        if (flags[k])
            Orb_drop_world_map_accur(dir, kLayerFiles[k], colors[k], styles[k], marks[k], widths[k], marksizes[k],
                                     xmin, xmax, ymin, ymax);
}
