// Stand-ins for the plot-window menu handlers whose features are not built
// yet (see the header): each makes its window current when it takes the
// drawing area, then reports the missing feature.
#include "app/menu_pending.h"

#include "app/help.h"
#include "app/plot_window.h"
#include "base/message.h"

#include <string>

void Ard_not_available(const char *feature)
{
    const std::string text = std::string(feature) + ": not available yet";
    Plot_message(text.c_str());
}

namespace {

// A handler that takes the window's drawing area works on that window.
void pending(_WidgetRec *drawing_area, const char *feature)
{
    Ard_make_current(drawing_area);
    Ard_not_available(feature);
}

void help(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    Plot_help2(nullptr);
}

}  // namespace

void Plot_drawbase(_WidgetRec *w) { pending(w, "Save & restore"); }
void Plot_databaserecovery() { Ard_not_available("Project data base recovery"); }

void Plot_print(_WidgetRec *w) { pending(w, "Print plot"); }
void Plot_showextract2(_WidgetRec *w) { pending(w, "Create a (.com) file"); }
void Plot_showextracteps(_WidgetRec *w) { pending(w, "Create a (.eps) file"); }
void Plot_showextract(_WidgetRec *w) { pending(w, "Data to file"); }
void Plot_showextract3(_WidgetRec *w) { pending(w, "Plot to tiff"); }
void Plot_showextract4(_WidgetRec *w) { pending(w, "Plot to gif"); }
void Plot_animation(_WidgetRec *w) { pending(w, "Animation"); }

void Iso_Contour_create() { Ard_not_available("Contours"); }
void Plot_computesurfacefdots() { Ard_not_available("Build a surface from X Y data"); }
void Plot_creaColorScalelin(_WidgetRec *w) { pending(w, "Linear colour scale"); }
void color_scale_labelR(_WidgetRec *w) { pending(w, "Labels of the linear colour scale"); }
void color_scale_labelClear1(_WidgetRec *w) { pending(w, "Clear the linear colour scale"); }
void Plot_creaColorScaleBox(_WidgetRec *w) { pending(w, "Colour scale with boxes"); }
void Plot_creaColorScaleBoxclear(_WidgetRec *w) { pending(w, "Clear the colour scale with boxes"); }
void Plot_colorunsetscale(_WidgetRec *w) { pending(w, "Clear all colour scales"); }
void Set_newlut(_WidgetRec *w, int n)
{
    if (n == 0)
        pending(w, "User LUT base");
    else if (n >= 1 && n <= 14)
        pending(w, "Colour tables");
}

void Plot_surfacestretch(_WidgetRec *w) { pending(w, "Surface set stretch"); }
void Plot_surface3D(_WidgetRec *w) { pending(w, "Surface perspective"); }
void Plot_surface3Dclear(_WidgetRec *w) { pending(w, "Surface perspective clear"); }

void Plot_plotsetting(_WidgetRec *w) { pending(w, "Plot setting"); }
void Plot_annot(int, _WidgetRec *w) { pending(w, "Plot annotation"); }
void Plot_crealegend(_WidgetRec *w) { pending(w, "Edit legend"); }
void Plot_axesettingX(_WidgetRec *w) { pending(w, "Axis setting"); }
void Plot_pageset(_WidgetRec *w) { pending(w, "Page setting"); }
void Plot_circular_dia() { Ard_not_available("Polar axis"); }

void Plot_fits(_WidgetRec *w) { pending(w, "Smooth & fit"); }
void Plot_formula(_WidgetRec *w) { pending(w, "Formula"); }
void Plot_fft(_WidgetRec *w) { pending(w, "FFT"); }
void Plot_statistical2() { Ard_not_available("Statistics"); }

void Plot_clearwindow(_WidgetRec *w) { pending(w, "Clear window"); }
void Plot_zoom(_WidgetRec *w) { pending(w, "Zoom"); }
void Plot_value(_WidgetRec *w) { pending(w, "Show values"); }
void Plot_clearzone(_WidgetRec *w) { pending(w, "Clear area"); }
void Plot_valuextract1(_WidgetRec *w) { pending(w, "Extract values"); }

void Plot_helpAll(_WidgetRec *w) { help(w); }
void Plot_helpread(_WidgetRec *w) { help(w); }
void Plot_helpsave(_WidgetRec *w) { help(w); }
void Plot_helprint(_WidgetRec *w) { help(w); }
void Plot_helpcont(_WidgetRec *w) { help(w); }
void Plot_helpdrawingstrec(_WidgetRec *w) { help(w); }
void Plot_helpsurpersp(_WidgetRec *w) { help(w); }
void Plot_helpexport(_WidgetRec *w) { help(w); }
void Plot_helpsavedef(_WidgetRec *w) { help(w); }
void Plot_helpplotsettings(_WidgetRec *w) { help(w); }
void Plot_helpplotannot(_WidgetRec *w) { help(w); }
void Plot_helplegensettings(_WidgetRec *w) { help(w); }
void Plot_helpcolorscale(_WidgetRec *w) { help(w); }
void Plot_helpaxissettings(_WidgetRec *w) { help(w); }
void Plot_helppagesettings(_WidgetRec *w) { help(w); }
void Plot_helppolaraxis(_WidgetRec *w) { help(w); }
void Plot_helpmathsmooth(_WidgetRec *w) { help(w); }
void Plot_helpmathsformula(_WidgetRec *w) { help(w); }
void Plot_helpmathsfft(_WidgetRec *w) { help(w); }
void Plot_helpmathstat(_WidgetRec *w) { help(w); }
void Plot_helpmisc(_WidgetRec *w) { help(w); }
void Plot_helpdrawingextract(_WidgetRec *w) { help(w); }
void Plot_helpCOM(_WidgetRec *w) { help(w); }
void Plot_helpFORTR(_WidgetRec *w) { help(w); }
void Plot_helpWWW(_WidgetRec *w) { help(w); }
void Plot_helpFAQ(_WidgetRec *w) { help(w); }
void Plot_helpauthors(_WidgetRec *w) { help(w); }
void Plot_helpFrench(_WidgetRec *w) { help(w); }
