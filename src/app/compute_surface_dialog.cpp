// The compute-surface dialog's handlers: opening (from the menu without a
// file, from the read dialog with its file), the build with the fields
// copied into compute_surface_panel and shown back, the percent toggle,
// Close and destroy.
#include "app/compute_surface_dialog.h"

#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/read_fields.h"
#include "app/widget_utils.h"
#include "draw/graph.h"
#include "read/compute_surface.h"
#include "read/read_panel.h"
#include "surface/point_grid.h"

#include <Xm/ToggleB.h>

#include <cfloat>
#include <string>

ArdenoComputeSurfaceContext *UxArdeno_compute_surfaceContext;

namespace {

// The dialog of the last opening; null once destroyed.
ArdenoComputeSurfaceContext *shown_dialog;

Widget field(int pos) { return shown_dialog ? shown_dialog->w[pos] : nullptr; }
Widget read_field(int pos) { return UxArdeno_readContext ? UxArdeno_readContext->w[pos] : nullptr; }

void set_label(Widget w, const std::string &text)
{
    if (w)
        Set_label(w, text.c_str());
}

// The panel into the widgets.
void show_panel()
{
    const ComputeSurfacePanel &p = compute_surface_panel;
    Ard_set_text(field(CS_XMIN), p.xmin);
    Ard_set_text(field(CS_YMIN), p.ymin);
    Ard_set_text(field(CS_XMAX), p.xmax);
    Ard_set_text(field(CS_YMAX), p.ymax);
    Ard_set_text(field(CS_XSTEP), p.xstep);
    Ard_set_text(field(CS_YSTEP), p.ystep);
    set_label(field(CS_COUNT), p.count);
}

}  // namespace

void Plot_computesurfacefdots()
{
    filenameCSURF.clear();
    Plot_surfacefdots();
}

void Plot_computeSurface()
{
    // Long enough for any path the system opens.
    char path[4096], given[4096];
    if (Ard_comp_file(path, sizeof path, given, sizeof given)) {
        filenameCSURF = path;
        tmp_sourceCSURF = given;
    }
    Plot_surfacefdots();
}

void Plot_surfacefdots()
{
    DialogState &d = W_plotstate[ARD_DLG_COMPUTE_SURFACE];
    const bool first = d.created == 0;
    if (d.shown && d.created) {
        d.use_count += 1;   // already shown: it stays as it is
    } else {
        Ard_dialog_open(ARD_DLG_COMPUTE_SURFACE, create_Ardeno_compute_surface);
        shown_dialog = UxArdeno_compute_surfaceContext;
    }
    if (first) {
        RESULTYPE = 1;
        if (Widget t = field(CS_PERCENT))
            XmToggleButtonSetState(t, True, False);
    }
    Plot_computeSurfacestart();
}

void Plot_computeSurfacestart()
{
    ComputeSurfacePanel &p = compute_surface_panel;
    p.freeze = field(CS_FREEZE) && XmToggleButtonGetState(field(CS_FREEZE));
    p.xmin = Ard_text_of(field(CS_XMIN));
    p.ymin = Ard_text_of(field(CS_YMIN));
    p.xmax = Ard_text_of(field(CS_XMAX));
    p.ymax = Ard_text_of(field(CS_YMAX));
    p.xstep = Ard_text_of(field(CS_XSTEP));
    p.ystep = Ard_text_of(field(CS_YSTEP));

    ColumnFields f;
    const bool withFile = !filenameCSURF.empty();
    if (withFile) {
        f.lines = Ard_field_int(Ard_text_of(read_field(RD_NLINES)).c_str(), 0);
        f.columns = Ard_field_int(Ard_text_of(read_field(RD_NCOLUMNS)).c_str(), 0);
        f.skip = Ard_field_int(Ard_text_of(read_field(RD_SKIP)).c_str(), 0);
        f.xcolumn = Ard_field_int(Ard_text_of(read_field(RD_XCOLUMN)).c_str(), 1);
        f.ycolumn = Ard_field_int(Ard_text_of(read_field(RD_YCOLUMN)).c_str(), 0);
        f.undef = Ard_field_real(Ard_text_of(read_field(RD_UNDEF)).c_str(), FLT_MAX);
    }
    // The read dialog's Apply is busy while a build runs.
    const bool readShown = Ard_dialog_shown(ARD_DLG_READ) && read_field(RD_APPLY);
    if (readShown)
        set_red_button(read_field(RD_APPLY), 0, 1);
    const int window = windownum;
    Ard_compute_surface_build(&f);
    // The build clears the window or its set and draws nothing.
    Ard_show_window_changes(window);
    if (readShown)
        set_red_button(read_field(RD_APPLY), 0, 0);
    show_panel();
    if (withFile && Ard_dialog_shown(ARD_DLG_READ))
        Ard_set_text(read_field(RD_NCOLUMNS), std::to_string(f.columns));
}

void Plot_applycompsurf()
{
    Widget apply = field(CS_APPLY);
    set_red_button(apply, ARD_DLG_COMPUTE_SURFACE, 1);
    Plot_computeSurfacestart();
    set_red_button(apply, ARD_DLG_COMPUTE_SURFACE, 0);
}

void Plot_surfacetype()
{
    Widget t = field(CS_PERCENT);
    RESULTYPE = t && XmToggleButtonGetState(t) ? 1 : 0;
}

void Plot_quitcompsurf()
{
    Ard_dialog_close(ARD_DLG_COMPUTE_SURFACE);
    filenameCSURF.clear();
}

void Plot_compsurfdestroy()
{
    shown_dialog = nullptr;
    Ard_dialog_destroyed(ARD_DLG_COMPUTE_SURFACE);
    filenameCSURF.clear();
}

void Ard_compute_surface_refresh(const float box[6], int total)
{
    if (!Ard_dialog_shown(ARD_DLG_COMPUTE_SURFACE))
        return;
    Ard_compute_surface_show(box, total);
    show_panel();
}
