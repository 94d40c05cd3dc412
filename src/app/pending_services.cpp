// Stand-ins for services of subsystems not built yet (see the header).
#include "app/pending_services.h"

#include "app/dialog_runtime.h"
#include "app/menu_pending.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "image/stack_colors.h"

#include <Xm/Xm.h>

int ANIM_STOP;
void AnimatePlot(int) {}

void Plot_listreadinit() {}

void Plot_init_labels() {}
void init_lutbase() {}
void init_data_base() {}
void read_curve_type_base() {}


void Test_digitalization(const _XEvent *) {}
void Test_mainplot_Motion(const _XEvent *) {}


void Plot_Externaccess(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    Ard_dialog_open(ARD_DLG_READ, create_Ardeno_read);
}
void Plot_UpdateArdeno() { Ard_not_available("Update Ardeno"); }
void Plot_valueSendtoOrbeta() {}

void Plot_drop_image(unsigned long) {}
void Plot_drop_pixmap(unsigned long xwin)
{
    if (display && xwin)
        XClearWindow(display, xwin);
}
void Plot_announlight() {}

int IS_CHECK_RESIZE;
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
int ANIMATION;
