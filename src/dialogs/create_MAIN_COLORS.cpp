// Widgets of the hidden MAIN_COLORS dialog: ten text fields whose
// backgrounds come from the application's resources, so that the colour
// set-up can read the main-window colours back. Never shown.
#include "app/colour_setup.h"
#include "app/startup.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/TextF.h>
#include <X11/Shell.h>

#include <algorithm>
#include <string>

namespace {

// The floor of 1 matters because X rejects a window with zero width or height. A size of 10 at
// zoom 0.05 gives 0.5, is cut to 0 and comes back as 1, while a size of 90 at zoom 1.5 gives 135.
Dimension zoom_size(int v, float zoom) { return static_cast<Dimension>(std::max(1, static_cast<int>(v * zoom))); }
Position zoom_pos(int v, float zoom) { return static_cast<Position>(static_cast<int>(v * zoom)); }

}  // namespace

Widget create_MAIN_COLORS()
{
    // XtCalloc clears the record, so every widget slot is null until it is filled below.
    auto *c = reinterpret_cast<MainColorsContext *>(XtCalloc(1, sizeof(MainColorsContext)));
    UxMAIN_COLORSContext = c;
    Widget shell = XtVaCreatePopupShell(
        "MAIN_COLORS_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, zoom_pos(280, WIDGET_ZOOM_X), XmNy,
        zoom_pos(170, WIDGET_ZOOM_Y), XmNwidth, zoom_size(102, WIDGET_ZOOM_X), XmNheight,
        zoom_size(90, WIDGET_ZOOM_Y), XmNtitle, "MAIN_COLORS", XmNiconName, "MAIN_COLORS", nullptr);
    Widget board = XtVaCreateManagedWidget("MAIN_COLORS", xmBulletinBoardWidgetClass, shell, XmNwidth,
                                           zoom_size(102, WIDGET_ZOOM_X), XmNheight, zoom_size(90, WIDGET_ZOOM_Y),
                                           XmNunitType, XmPIXELS, nullptr);
    // Slot 0 holds the board and slots 1 to 10 the text fields. The shell is not recorded, only
    // returned.
    c->word[0] = board;
    static const int ys[10] = {0, 10, 20, 30, 40, 50, 50, 60, 70, 80};
    for (int i = 0; i < 10; ++i) {
        // Xt looks up resources by widget name, so the names COLORtext1 to COLORtext10 tie each
        // field to its colour entry. Renaming one would lose its colour.
        const std::string name = "COLORtext" + std::to_string(i + 1);
        c->word[i + 1] = XtVaCreateManagedWidget(
            name.c_str(), xmTextFieldWidgetClass, board, XmNx, zoom_pos(10, WIDGET_ZOOM_X), XmNy,
            zoom_pos(ys[i], WIDGET_ZOOM_Y), XmNwidth, zoom_size(90, WIDGET_ZOOM_X), XmNheight,
            zoom_size(10, WIDGET_ZOOM_Y), nullptr);
    }
    return shell;
}
