// The colour-table drawing dialog's handlers and the update step of a
// trace (see rgb_drawing.h).
#include "app/rgb_drawing.h"

#include "app/dialog_runtime.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <Xm/ToggleB.h>

#include <algorithm>
#include <cmath>

// Opens and closes the dialog through the shared dialog runtime, and turns a pointer trace into a
// table of 256 heights. Ard_lut_curves_ready tests the window and slots that a trace needs, while
// Ard_lut_apply_trace merges the trace into the stored curve and reads the table back from it.
ArdenoRGBDrawingContext *UxArdeno_RGB_drawingContext;
int RGBPLOT[3] = {-1, -1, -1};
int RGBPLOT_WINDOW = -1;

void Set_RGBDRAWING() { Ard_dialog_open(ARD_DLG_RGB_DRAWING, create_Ardeno_RGB_drawing); }

void Ard_RGBDRAWexit()
{
    if (Ard_dialog_shown(ARD_DLG_RGB_DRAWING))
        Ard_dialog_close(ARD_DLG_RGB_DRAWING);
}

void Ardeno_destroyRGBDRAW()
{
    Ard_dialog_destroyed(ARD_DLG_RGB_DRAWING);
    W_plotstate[ARD_DLG_RGB_DRAWING].interface = nullptr;
}

int Ard_rgb_drawing_lines()
{
    const DialogState &d = W_plotstate[ARD_DLG_RGB_DRAWING];
    if (!d.interface || !d.created)
        return 0;
    const auto *c = static_cast<const ArdenoRGBDrawingContext *>(UxGetContext(d.interface));
    return c && c->w[RGBD_LINES] && XmToggleButtonGetState(c->w[RGBD_LINES]) ? 1 : 0;
}

bool Ard_lut_curves_ready()
{
    if (!Ard_valid_window(RGBPLOT_WINDOW))
        return false;
    const GraphWindow &g = GRAPH[RGBPLOT_WINDOW];
    for (int slot : RGBPLOT)
        if (!this_curve_exist(RGBPLOT_WINDOW, slot) || g.curves[slot].drawn != 256 || g.curves[slot].held < 256)
            return false;
    return true;
}

void Ard_lut_apply_trace(int window, int slot, const float traced[256], int16_t out[256])
{
    if (!this_curve_exist(window, slot) || GRAPH[window].curves[slot].held < 256)
        return;
    float *Y = GRAPH[window].curves[slot].Y;
    // A negative entry leaves the old height in place, so out is complete even when the trace
    // covers part of the range.
    for (int i = 0; i < 256; ++i) {
        if (traced[i] >= 0)
            Y[i] = traced[i];
        // Heights are unsigned 16-bit values on the wire, as they came.
        const double v = std::trunc(static_cast<double>(Y[i]));
        // The clamp precedes the casts because converting an out-of-range double is undefined.
        // 70000.5 gives 65535, -3.2 gives 0, and infinity gives 0 as NaN does.
        const double height = std::isfinite(v) ? std::clamp(v, 0.0, 65535.0) : 0.0;
        // A height of 40000.7 arrives as 40000 and is stored as the int16_t -25536, the same 16
        // bits.
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(height));
    }
    xplot_data_stale(window);
}
