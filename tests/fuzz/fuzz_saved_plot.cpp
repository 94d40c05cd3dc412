// libFuzzer target: the saved plot file in each read mode (plain, add,
// replace, merge over a window holding one curve), the plot index text,
// and a complete saved plot (surface section, circular diagram, labelled
// colour scales, 3-D part) with the input written over it at an offset
// the input gives, so that every section is reached.
#include "base/globals.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "surface/surface_init.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> full_plot;

void release_sets()
{
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        clear_DataStructure(s);
        Tria[s].in_use = 0;
    }
    setpointer = -1;
    for (int w = 0; w < ARD_MAXWIN; ++w)
        clear_RealComputedSurface(w);
}

float *floats(std::initializer_list<float> v)
{
    float *p = static_cast<float *>(std::malloc(v.size() * sizeof(float)));
    std::copy(v.begin(), v.end(), p);
    return p;
}

// Window 0 with every section the file can hold.
void make_full_plot()
{
    const float x[4] = {0, 1, 2, 3}, y[4] = {1, 2, 0, 1};
    fill_data(0, x, y, 4, 0, CURVE_CONTOUR);
    setpointer = get_contfree();
    SurfaceData &t = Tria[setpointer];
    t.columns = 3;
    t.lines = 2;
    t.point_count = 6;
    t.x = floats({0, 0.5f, 1, 0, 0.5f, 1});
    t.y = floats({1, 1, 1, 0, 0, 0});
    t.z = floats({1, 2, 3, 4, 5, 6});
    triangulate_reg(t);
    // A scattered set holds its triangles in arrays.
    Ard_copy_triangles(t, &t.triangles, &t.neighbours);
    t.regular = 0;
    ContourSet &c = Gfx[setpointer];
    c.mode = 1;   // scattered: coordinates and triangles are stored
    c.nlevels = 1;
    c.levels[0] = ContourLevel{2, 2, 1, 1, 1, 1, 1};
    c.level_curves[0] = 0;
    xplot_update_mapping(0, t, c);
    GraphWindow &g = GRAPH[0];
    g.mapping.outline_x = floats({0, 0, 1, 1, 0});
    g.mapping.outline_y = floats({0, 1, 1, 0, 0});
    set_contourlabel(0, 0, 0, 3, "2", 1);
    g.polar.drawn = 1;
    g.polar.theta = static_cast<float *>(std::malloc(ARD_POLAR_LIST * sizeof(float)));
    std::fill(g.polar.theta, g.polar.theta + ARD_POLAR_LIST, ARD_MISSING);
    g.polar.theta[0] = 45;
    for (ColourScaleLabels *l : {&g.bar_labels, &g.box_labels}) {
        l->values = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
        l->values2 = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
        l->texts = static_cast<char **>(std::calloc(ARD_SCALE_LABELS, sizeof(char *)));
        l->count = 2;
        l->texts[0] = static_cast<char *>(std::malloc(3));
        std::memcpy(l->texts[0], "lo", 3);
    }
    VIEW3D[0].on = 1;
    g.axis[AXIS_Z].type = AXIS_FORMULA;
    std::memcpy(g.axis[AXIS_Z].formula, "x", 2);
    full_plot = Plot_encode_window();
    clear_all_all(0);
    release_sets();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    NODISPLAY = 1;
    xplot_plot();
    init_Gfx();
    Ard_set_current_window(0);
    make_full_plot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 6;
    if (mode == 4) {
        PlotIndexTable t{};
        Plot_parse_index(reinterpret_cast<const char *>(data + 1), size - 1, t);
        for (char *title : t.title)
            std::free(title);
        return 0;
    }
    clear_all_all(0);
    xplot_init_winmcurve(0);
    const float x[2] = {0, 3}, y[2] = {1, 2};
    fill_data(0, x, y, 2, 0, CURVE_DATA);
    for (int &v : LAST_READ)
        v = -1;
    LAST_READ[0] = 0;
    ADD_NEWPLOT = mode == 1;
    REPLACE_PLOT = mode == 2;
    MERGE_PLOT = mode == 3;
    if (mode == 5 && size >= 4) {
        std::vector<uint8_t> file = full_plot;
        const size_t at = (static_cast<size_t>(data[1]) << 16 | static_cast<size_t>(data[2]) << 8 | data[3]) %
                          file.size();
        const size_t n = std::min(size - 4, file.size() - at);
        std::memcpy(file.data() + at, data + 4, n);
        // A cut at the end of the input when it asks for one.
        if (data[0] & 0x80)
            file.resize(at + n);
        Plot_decode_window(file.data(), file.size());
    } else {
        Plot_decode_window(data + 1, size - 1);
    }
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    clear_all_all(0);
    release_sets();
    return 0;
}
