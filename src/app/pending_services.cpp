// Stand-ins for services of subsystems not built yet (see the header); each
// carries a STAND-IN marker and a line in src/base/STANDINS.md.
#include "app/pending_services.h"

#include "app/dialog_runtime.h"
#include "app/menu_pending.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"

#include <Xm/Xm.h>

// STAND-IN(print): 1 stops the running curve animation (the animation
// dialog's Stop and Exit set it).
int ANIM_STOP;
// STAND-IN(draw): draws the current 2-D window's curves progressively with
// the given step until done or ANIM_STOP.
void AnimatePlot(int) {}

// STAND-IN(surface): empties the list of LUT directories.
void init_lutbase() {}


// STAND-IN(image): adds the point under a button press to the digitised
// curve while the digitizer tracks points.
void Test_digitalization(const _XEvent *) {}

// STAND-IN(server): sends the current window's image to the sibling program
// (the stand-alone program's own stays empty).
void Plot_valueSendtoOrbeta() {}

// STAND-IN(image): prepares, once, the background picture of empty plot
// windows.
void Plot_drop_image(unsigned long) {}
// STAND-IN(image): copies the background picture into an empty plot window.
void Plot_drop_pixmap(unsigned long xwin)
{
    if (display && xwin)
        XClearWindow(display, xwin);
}

// STAND-IN(image): 1 while CHECK_RESIZE waits for the pointer buttons.
int IS_CHECK_RESIZE;
// STAND-IN(image): dispatches X events until no pointer button is held, then
// gives the widget's size.
void CHECK_RESIZE(Widget widget, unsigned long, int *width, int *height)
{
    IS_CHECK_RESIZE = 1;
    if (widget && (width || height)) {
        Dimension w = 0, h = 0;
        XtVaGetValues(widget, XmNwidth, &w, XmNheight, &h, nullptr);
        if (width)
            *width = w;
        if (height)
            *height = h;
    }
    IS_CHECK_RESIZE = 0;
}
// STAND-IN(draw): 1 while a curve animation runs.
int ANIMATION;
