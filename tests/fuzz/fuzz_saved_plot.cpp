// libFuzzer target: the saved plot file in each read mode (plain, add,
// replace, merge over a window holding one curve) and the plot index text.
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "project/plot_file.h"
#include "project/plot_index.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    NODISPLAY = 1;
    xplot_plot();
    Ard_set_current_window(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 5;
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
    Plot_decode_window(data + 1, size - 1);
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    clear_all_all(0);
    return 0;
}
