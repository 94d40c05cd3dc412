// The screen side of the image layer's colours: the visuals found at
// start-up, the screen record (SCREEN_DEF) and the set-up that chooses the
// visuals, makes the program's colour maps and allocates the basic colours
// (read-only shared cells in the default colour map, or TrueColor words)
// into the tables of draw/stack_colors.h.
#pragma once

#include "draw/stack_colors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <utility>
#include <vector>

// The default screen as the program uses it. own_colormap is the program's
// own map on the default visual when that is a chosen visual (made by
// StackWindowInit): a writable copy of the default map on an 8-bit
// PseudoColor visual, a map with no entry allocated on TrueColor or grey;
// else the default map itself. copy_gc is a plain copy-function context on
// the root window. All null/0 without display.
struct ScreenDef {
    Visual *visual;
    int depth;
    Colormap own_colormap;
    Colormap default_colormap;
    GC copy_gc;
};
extern ScreenDef SCREEN_DEF;

// The visuals StackWindowInit chose and the colour maps made on them.
// pseudo8, truecolor, grey: the visuals Window_Screen_Init chose (with the
// set-up's mode 1 only the default visual remains); null when not.
// truecolor_colormap (on the TrueColor visual, nothing allocated) and
// colormap_8bit (on the PseudoColor visual, every entry writable, else on
// the grey visual) are 0 when their visual is missing.
struct StackVisuals {
    Visual *pseudo8;
    Visual *truecolor;
    Visual *grey;
    Colormap truecolor_colormap;
    Colormap colormap_8bit;
};
extern StackVisuals STACK_VISUALS;

// A colour cell of the tables as the X library takes it, and back.
XColor Ard_xcolor(const ArdColor &c);
ArdColor Ard_color_cell(const XColor &c);

// The screen as the visual search sees it: its depths in order with the
// number of visuals each offers, and the server's visual list in order.
struct ScreenVisuals {
    Visual *default_visual;
    std::vector<std::pair<int, int>> depths;  // depth, visuals it offers
    std::vector<XVisualInfo> visuals;
};
ScreenVisuals ReadScreenVisuals(Display *dpy);
// Replaces what the set-up reads from the server by `list` (null: read the
// server again). For displays Xvfb cannot offer.
void SetScreenVisuals(const ScreenVisuals *list);

// The visual of wanted depth `wanted` on the screen (null when none), with
// the depth the search settled on in *depth:
// 1: the first StaticGray visual of depth 1 when the screen offers depth 1;
// 24: the first TrueColor visual of depth 24, 16, 15 or 8 when a depth above
// 8 is offered (24, else 15, else 16); otherwise, and for other wanted
// depths, the first PseudoColor visual of the depth found.
Visual *FoundVisual(const ScreenVisuals &screen, int wanted, int *depth);

struct VisualChoice {
    Visual *pseudo8, *truecolor, *grey;
    int truecolor_depth;
};
// Chooses the PseudoColor (8-bit) and TrueColor visuals, and a one-bit
// grey visual when neither remains. With mode not 0 a visual that is not
// the default one is dropped. All null: no usable visual.
VisualChoice Window_Screen_Init(const ScreenVisuals &screen, int mode);

// The visual of the program's own colour map: the chosen visual that is the
// default one (PseudoColor, TrueColor or grey), null when none is; with
// *all_writable 1 for PseudoColor (every entry writable), else 0 (no entry
// allocated).
Visual *OwnColormapVisual(const VisualChoice &c, Visual *default_visual, int *all_writable);

// Sets up the image layer on `display`: visuals, SCREEN_DEF, identity
// colour tables in COLORMAP (index k gives k, k, k and pixel k), and the
// basic colours. A basic colour that cannot be allocated takes the pixel of
// entry 0 and stays not allocated. Prints "XCreateColormap 24b" when a
// TrueColor visual is chosen; with no usable visual prints "NO WAY NO
// VISUAL!!!" and ends the program (status -1). Without display only the
// tables are set. Returns 1.
int StackWindowInit(int mode);

// Whether the default visual is the 8-bit PseudoColor, the TrueColor or
// the grey-scale visual found by StackWindowInit.
int IsDefaultPseudo();
int IsDefaultTrueColor();
int IsDefaultGrayScale();
