// The 3-D view entries of the plot window (see view3d_menu.h).
#include "app/view3d_menu.h"
#include "app/dialog_runtime.h"

#include "app/axis_dialog.h"
#include "app/plot_window.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "view3d/image3d.h"

#include <Xm/Xm.h>

namespace {

void set_sensitive(int w, Boolean on)
{
    if (!Ard_valid_window(w) || !mainplotwindow3D[w][0])
        return;
    for (Widget item : mainplotwindow3D[w])
        if (item)
            XtSetSensitive(item, on);
}

}  // namespace

void gra_unsensitive3D(int w)
{
    set_sensitive(w, False);
    Plot_axesettingsensitive();
}

void gra_sensitive3D(int w)
{
    set_sensitive(w, True);
    Plot_axesettingsensitive();
}

void Ard_view3d_off(int w)
{
    clear_grid3d(w);
    gra_sensitive3D(w);
}

void Plot_surface3Dclear(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    const int w = windownum;
    gra_clear3D(w);
    // The kept image is the 3-D picture: the flat one is made again.
    xplot_force_mapping(w);
    xplot_redrawindow(w);
    Plot_axesettingsensitive();
}
