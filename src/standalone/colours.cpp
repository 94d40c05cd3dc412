// The stand-alone program's colour sampling for the colour freeze: the
// pixel values that the read dialog shows on screen are added to the
// values the colour table must avoid.
#include "app/dialog_runtime.h"
#include "app/pending_services.h"
#include "app/startup.h"
#include "app/variant.h"

#include <X11/StringDefs.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <unistd.h>

void get_colors_from_WIDGET()
{
    Widget dialog = W_plotstate[ARD_DLG_READ].interface;
    if (!display || !dialog)
        return;
    while (!XtIsRealized(dialog) || !XtWindow(dialog)) {
        just_a_look();
        if (XtIsRealized(dialog))
            break;
        sleep(1);
    }

    // Where the dialog is on screen, with a margin for a title bar above
    // and a frame on the left.
    Position root_x = 0, root_y = 0;
    XtTranslateCoords(dialog, 0, 0, &root_x, &root_y);
    Dimension width = 0, height = 0;
    XtVaGetValues(dialog, XtNwidth, &width, XtNheight, &height, nullptr);
    int x = std::max(root_x - 8, 0), y = std::max(root_y - 30, 0);
    const int w = std::min<int>(width, DisplayWidth(display, screen) - x);
    const int h = std::min<int>(height, DisplayHeight(display, screen) - y);
    if (w <= 0 || h <= 0)
        return;

    long counts[256];
    if (!Ard_count_screen_pixels(x, y, w, h, counts))
        return;
    Ard_reserve_frequent_pixels(counts, static_cast<double>(w) * h);

    // Largest share first, each pixel value moving with its share.
    const int n = INITC.reserved_count;
    int order[32];
    std::iota(order, order + n, 0);
    std::stable_sort(order, order + n,
                     [](int a, int b) { return INITC.reserved_share[a] > INITC.reserved_share[b]; });
    int pixels[32], shares[32];
    for (int i = 0; i < n; ++i) {
        pixels[i] = INITC.reserved[order[i]];
        shares[i] = INITC.reserved_share[order[i]];
    }
    std::copy(pixels, pixels + n, INITC.reserved);
    std::copy(shares, shares + n, INITC.reserved_share);
}

void Set_mainwindow_orbeta_colors() {}
