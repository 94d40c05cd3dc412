// The page dialogs' record and the page view's geometry (see page_dialogs.h).
#include "page/page_dialogs.h"

#include "base/numscan.h"

#include <cmath>

// Defines the shared dialog record and page view geometry, and turns view pixels and typed text
// into numbers the page operations use.
PageDialogs page_dialogs;
PageViewGeometry Pageannot;

float Ard_page_view_cm(float pixel, float origin, float cm_per_pixel)
{
    // A pixel left of or above the paper comes out negative: -0.019 becomes -0.01.
    const double cm = static_cast<double>(cm_per_pixel) * (static_cast<double>(pixel) - origin);
    return static_cast<float>(std::trunc(cm * 100.0) / 100.0);
}

bool Ard_read_editor(const std::string &text, float &value)
{
    float v = 0.0f;
    if (!scan_number(text.c_str(), v).found() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
