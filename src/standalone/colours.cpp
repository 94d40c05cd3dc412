// The stand-alone program's colour sampling for the colour freeze: the
// pixel values that the read dialog shows on screen are added to the
// values the colour table must avoid.
#include "app/dialog_runtime.h"
#include "app/colour_setup.h"
#include "app/window_services.h"
#include "app/startup.h"
#include "base/variant.h"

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

    // The dialog's area on screen.
    Dimension height = 0;
    XtVaGetValues(dialog, XtNheight, &height, nullptr);
    long counts[256];
    int w = 0, h = 0;
    if (!Ard_count_pixels_around(dialog, height, counts, &w, &h))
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
