// The digitizer dialog's handlers (see digitizer_window.h). Owns the
// picture's canvas pixmap and image (in `digit`), the crosshair cursor and
// the help texts.
#include "app/digitizer_window.h"

#include "analysis/fits.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/help.h"
#include "app/window_services.h"
#include "app/pointer_select.h"
#include "app/read_fields.h"
#include "app/startup.h"
#include "app/surface_view_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "draw/expose.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "xdevice/pointer_tools.h"
#include "draw/screen.h"
#include "xdevice/screen_colors.h"
#include "read/readers.h"
#include "xdevice/screen_window.h"

#include <X11/Intrinsic.h>
#include <X11/cursorfont.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// Null until the dialog exists, so the handlers read it through ctx() and test the result before
// touching a widget.
ArdenoDigitizerContext *UxArdeno_digitizerContext;
// Holds 0 or 1. Plot_DigitColorSwitch flips it, and it is handed to Ard_digit_read_picture when a
// file is read, so a change shows only after the file is read again.
int COLORMODE;
// Set to 1 once Plot_digicurvemain has shown the help, so opening again does not repeat it.
// release_all puts it back to 0, so the help returns at the first opening after a close.
int domanual;

const char *const helpdigAN =
    "Ardeno digitizer: turning a curve of a picture into a curve of the plot window\n"
    "\n"
    "A - Image setting (optional)\n"
    "    The picture is the GIF or TIFF file selected in the read dialog, or an area of\n"
    "    the screen taken with \"Grab image from display\". \"Zoom\" shows the part of the\n"
    "    picture in a box dragged on it, \"UnZoom\" the whole picture again. \"US Down\"\n"
    "    and \"LS Right\" turn it upside down or left side right: do it before the axes\n"
    "    are defined. \"Switch image (BW/Color)\" shows a file in black and white or in\n"
    "    colour. \"Clear pixel area\" removes the captured points inside a dragged box.\n"
    "\n"
    "B - Definition of the axes (essential)\n"
    "    Push \"Top of Y axis\", \"Graph origin\" and \"End of X axis\" and click each of\n"
    "    these points on the picture. Tick \"X log\" or \"Y log\" for logarithmic axes.\n"
    "    Type the data values of the origin and of both axis ends in the axes scales\n"
    "    fields; by default the axes go from 1 to 100.\n"
    "\n"
    "C - Starting and stopping the capture\n"
    "    Push \"Start digitalization\", then click the points of the curve on the\n"
    "    picture, in any order: the curve is sorted by X. Push \"Stop digitalization\"\n"
    "    to make the curve in the current plot window.\n"
    "\n"
    "D - Validation\n"
    "    \"Smooth curve\" smooths and \"Resample curve\" resamples the last curve made\n"
    "    at a regular X step; \"Undo\" gives the curve back as it was made. Both act\n"
    "    only on the last curve.\n";

const char *const helpdigFR =
    "Ardeno, numeriseur : transformer une courbe d'une image en courbe de la fenetre\n"
    "\n"
    "A - Reglage de l'image (facultatif)\n"
    "    L'image est le fichier GIF ou TIFF choisi dans la fenetre de lecture, ou une\n"
    "    zone de l'ecran prise par \"Grab image from display\". \"Zoom\" montre la partie\n"
    "    de l'image dans un cadre trace a la souris, \"UnZoom\" l'image entiere. \"US Down\"\n"
    "    et \"LS Right\" la retournent de haut en bas ou de gauche a droite : a faire avant\n"
    "    de definir les axes. \"Switch image (BW/Color)\" montre un fichier en noir et\n"
    "    blanc ou en couleur. \"Clear pixel area\" efface les points saisis dans un cadre.\n"
    "\n"
    "B - Definition des axes (indispensable)\n"
    "    Appuyer sur \"Top of Y axis\", \"Graph origin\" et \"End of X axis\" et cliquer\n"
    "    chacun de ces points sur l'image. Cocher \"X log\" ou \"Y log\" pour des axes\n"
    "    logarithmiques. Taper les valeurs de l'origine et des deux bouts d'axe dans\n"
    "    les champs des echelles ; par defaut les axes vont de 1 a 100.\n"
    "\n"
    "C - Debut et fin de la saisie\n"
    "    Appuyer sur \"Start digitalization\", puis cliquer les points de la courbe sur\n"
    "    l'image, dans n'importe quel ordre : la courbe est triee en X. \"Stop\n"
    "    digitalization\" cree la courbe dans la fenetre de trace courante.\n"
    "\n"
    "D - Validation\n"
    "    \"Smooth curve\" lisse et \"Resample curve\" reechantillonne la derniere courbe\n"
    "    a pas regulier en X ; \"Undo\" redonne la courbe telle qu'elle a ete creee. Les\n"
    "    deux n'agissent que sur la derniere courbe.\n";

namespace {

void grab_the_server(Display *d, int on)
{
    // While the server is grabbed it handles no requests of other clients, so each call with 1
    // must be followed by one with 0 or the whole desktop stays frozen.
    if (on)
        XGrabServer(d);
    else
        XUngrabServer(d);
}

// Busy slots of the buttons.
constexpr int kBusy = 22;
constexpr int kSwitchBusy = 27;

// The cursor belongs to the connection in cursor_display and means nothing on another one, hence
// the comparison with display before each use.
Cursor digit_cursor;
Display *cursor_display;

ArdenoDigitizerContext *ctx() { return UxArdeno_digitizerContext; }

// Drawing needs all three: the dialog on screen, its widgets and an open display.
bool shown() { return W_plotstate[ARD_DLG_DIGITIZER].shown && ctx() && display; }

void busy(Widget w, int slot, int on)
{
    if (w)
        set_red_button(w, slot, on);
}

// A missing widget reads as an empty text, the same as a field left blank.
std::string field(Widget w) { return w ? Ard_text_of(w) : std::string(); }

bool toggle_on(Widget w) { return w && XmToggleButtonGetState(w); }

// The controls of a shown picture: log toggles, both axis panels, Start
// and Stop; the smoothing and resampling panels hidden.
void show_picture_controls()
{
    // Called once a new picture is in place. The smoothing and resampling panels stay hidden until
    // Plot_Digitstop has made a curve for them to work on.
    ArdenoDigitizerContext *c = ctx();
    if (!c)
        return;
    for (Widget w : {c->toggleButton10, c->toggleButton11, c->bulletinBoard45, c->bulletinBoard46, c->pushButton112,
                     c->pushButton73})
        Ard_map_window(w, true);
    Ard_map_window(c->bulletinBoard44, false);
    Ard_map_window(c->bulletinBoard47, false);
}

void destroy_picture()
{
    // XDestroyImage frees the pixel data together with the structure, so the data must not be
    // freed separately. Clearing the pointer makes a second call do nothing and lets the handlers
    // see that there is no picture.
    if (digit.image) {
        XDestroyImage(digit.image);
        digit.image = nullptr;
    }
}

void free_pixmap()
{
    // The id is cleared even when no display is open, because a non-zero digit.pixmap is what
    // tells Plot_digicurvemain and Plot_exposedigiwindow that a drawn picture exists.
    if (digit.pixmap && display)
        XFreePixmap(display, digit.pixmap);
    digit.pixmap = 0;
}

// What Close and destroy free.
void release_all()
{
    // digit.window is left as it is, since closing does not go through the widget's destruction;
    // Plot_digitizerdestroy clears it itself.
    free_pixmap();
    destroy_picture();
    Ard_digit_release();
    domanual = 0;
}

// The picture as the canvas of the given size would show it: pixels
// beyond the picture stay 0.
void copy_view(XImage *dest)
{
    // Zooming changes only the view corner and scale in digit. The full picture is never cut down,
    // so UnZoom needs no second read of the file.
    CopyImageToImage2(digit.image, dest, digit.viewX, digit.viewY, digit.scaleX, digit.scaleY);
}

}  // namespace

// ob_get_box_root grabs and releases the server through this pointer, so another function can take
// the place of the real grab.
void (*digit_server_grab)(Display *display, int on) = grab_the_server;

// ---- Messages and controls ----------------------------------------------------

void Plot_mestext12(const char *text)
{
    // A null text empties the message area, like an empty string.
    if (ctx() && ctx()->scrolledText12)
        XmTextSetString(ctx()->scrolledText12, const_cast<char *>(text ? text : ""));
}

void unset_digitalisation()
{
    // Used when a capture starts: the log toggles go away so the axis type cannot be changed
    // between two points, and the panels that act on the last curve go with them.
    ArdenoDigitizerContext *c = ctx();
    if (!c)
        return;
    for (Widget w : {c->pushButton44, c->toggleButton10, c->toggleButton11, c->bulletinBoard44, c->bulletinBoard47})
        Ard_map_window(w, false);
}

void set_digitalisation()
{
    // The counterpart for the end of a capture. Panels 44 and 47 are not brought back here,
    // because they depend on a curve having been made, which Plot_Digitstop checks.
    ArdenoDigitizerContext *c = ctx();
    if (!c)
        return;
    for (Widget w : {c->pushButton44, c->toggleButton10, c->toggleButton11})
        Ard_map_window(w, true);
}

// ---- Opening ------------------------------------------------------------------

void Plot_digicurvemain()
{
    // Opening resets the view and may replace the picture, which would upset a capture in
    // progress, so the request is ignored until the capture stops.
    if (TRACK.active)
        return;
    // Must be read before Ard_dialog_open, which may create the dialog and so change the flag.
    const bool was_created = W_plotstate[ARD_DLG_DIGITIZER].created;
    Widget top = Ard_dialog_open(ARD_DLG_DIGITIZER, create_Ardeno_digitizer);
    ArdenoDigitizerContext *c = ctx();
    if (!top || !c)
        return;
    // Set-up needed once for each new set of widgets. It also records the canvas window, which the
    // drawing and pointer handlers compare with and draw into.
    if (!was_created) {
        setwindowcolormap(0, top, c->drawingArea3);
        XtVaSetValues(c->scrolledText12, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                      XmNscrollVertical, True, XmNscrollHorizontal, True, XmNautoShowCursorPosition, True, nullptr);
        for (Widget w : {c->label241, c->label242, c->label243})
            Set_label(w, "         ");
        digit.window = XtWindow(c->drawingArea3);
    }
    // No pixmap means no picture has been drawn yet: the controls that need one are hidden and old
    // axis points are dropped. With a pixmap kept, the calibration survives opening the dialog
    // again.
    if (!digit.pixmap) {
        for (Widget w : {c->toggleButton10, c->toggleButton11, c->bulletinBoard44, c->bulletinBoard45,
                         c->bulletinBoard46, c->bulletinBoard47, c->pushButton112, c->pushButton73})
            Ard_map_window(w, false);
        Ard_digit_reset_calibration();
    }
    digit.viewX = digit.viewY = 0;
    digit.viewWidth = digit.imageWidth;
    digit.viewHeight = digit.imageHeight;
    // The result is not needed: without a readable file the dialog still opens, and a picture can
    // be grabbed from the screen instead.
    Try_to_read_file();
    if (!domanual) {
        Plot_help2(frenchmanual ? helpdigFR : helpdigAN);
        domanual = 1;
    }
}

int Try_to_read_file()
{
    // Returns 1 once the new picture is in place. Each failure returns 0 before destroy_picture is
    // reached, so the previous picture and its sizes stay usable.
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return 0;
    // Starting from -1 means that a kind left unset by the check is refused like an unknown one;
    // just 0 and 1 go on to the reader.
    int kind = -1, columns = 0, rows = 0;
    Orb_readfilecheckgif(path, &kind, &columns, &rows);
    if (kind != 0 && kind != 1) {
        Plot_message("Unable to read the gif/tiff file!!");
        return 0;
    }
    DigitPicture picture;
    if (!Ard_digit_read_picture(path, kind, COLORMODE, picture))
        return 0;
    Plot_mestext12(picture.remarks.c_str());
    XImage *image = nullptr;
    // The bytes in picture.pixels go away with picture at the end of this function, so the loader
    // gets its own malloc block, which can outlive it.
    if (display && SCREEN_DEF.visual) {
        const size_t n = picture.pixels.size();
        auto *data = static_cast<unsigned char *>(std::malloc(n));
        if (!data)
            return 0;
        std::memcpy(data, picture.pixels.data(), n);
        LoadDirectImage(data, nullptr, nullptr, picture.width, picture.height, nullptr, nullptr, nullptr, 0, nullptr,
                        &image, SCREEN_DEF.depth, SCREEN_DEF.visual, 0, 1);
        if (!image)
            return 0;
    }
    // The old image goes only now that the new one is complete. The sizes are set before
    // Ard_digit_unzoom, and the view is reset before drawing, so that the new picture is not shown
    // through the old zoom.
    destroy_picture();
    digit.image = image;
    digit.imageWidth = picture.width;
    digit.imageHeight = picture.height;
    Ard_digit_unzoom();
    Plot_resizedigiwindow();
    show_picture_controls();
    return 1;
}

void Plot_DigitColorSwitch()
{
    // Turns 0 into 1 and 1 into 0. The file has to be read again because the mode is applied while
    // reading; a grabbed screen area on show is therefore replaced when a file is selected and
    // readable.
    COLORMODE = 1 - COLORMODE;
    Widget b = ctx() ? ctx()->pushButton111 : nullptr;
    busy(b, kSwitchBusy, 1);
    Try_to_read_file();
    busy(b, kSwitchBusy, 0);
}

// ---- The screen box and the grab ------------------------------------------------

void ob_grab_init_cursor()
{
    if (!display)
        return;
    // Made once for each display connection and reused by later grabs.
    if (digit_cursor && cursor_display == display)
        return;
    // X colour values run from 0 to 0xffff, so this gives a full black cross with a full white
    // edge.
    digit_cursor = XCreateFontCursor(display, XC_crosshair);
    XColor black{}, white{};
    black.red = black.green = black.blue = 0;
    white.red = white.green = white.blue = 0xffff;
    XRecolorCursor(display, digit_cursor, &black, &white);
    cursor_display = display;
}

namespace {

// Waits a little for the pointer to change; a deferred signal that arrives
// meanwhile is handled (the program ends).
void pause_polling()
{
    // With no signal descriptor, poll on nothing is simply a 10 ms sleep. Otherwise the same 10 ms
    // are spent waiting on the descriptor, so a signal ends the wait early. Without this pause the
    // polling loops would keep the processor busy.
    const int sfd = shell_hooks.signal_fd();
    if (sfd < 0) {
        poll(nullptr, 0, 10);
        return;
    }
    pollfd p{sfd, POLLIN, 0};
    if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN))
        shell_hooks.signal_ready();
}

unsigned root_buttons(Window root, int *x, int *y)
{
    // The pointer mask also carries Shift, Caps Lock and other modifiers. Keeping just the five
    // button bits makes a non-zero result mean that a button is held down.
    Window r, child;
    int wx, wy;
    unsigned mask = 0;
    shell_hooks.pointer_grab_seen(2, root, nullptr);
    QUERYPointer(root, &r, &child, x, y, &wx, &wy, &mask, 1);
    return mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
}

}  // namespace

int ob_get_box_root(int *left, int *top, int *right, int *bottom)
{
    // Lets the user drag a box anywhere on the screen by polling the pointer: wait for a button,
    // follow the move with an outline, and take the box at release. Returns 1 with the box filled
    // in, or 0 without a display or when the pointer cannot be grabbed; the four outputs are not
    // to be used after a 0.
    if (!display)
        return 0;
    const int scr = DefaultScreen(display);
    const Window root = RootWindow(display, scr);
    GC root_GC = DefaultGC(display, scr);
    // Held for the whole selection. If another program drew under the outline meanwhile, inverting
    // those pixels again would no longer restore them.
    digit_server_grab(display, 1);
    // Inverting the same pixels twice gives back the original, so the outline can be erased
    // without saving what was below. IncludeInferiors lets it cross the windows lying on the root,
    // which would otherwise clip it away.
    XSetFunction(display, root_GC, GXinvert);
    XSetSubwindowMode(display, root_GC, IncludeInferiors);
    ob_grab_init_cursor();
    int result = 0;
    // Each turn is one complete drag. A box that Ard_digit_screen_box refuses starts another turn;
    // a failed pointer grab leaves the loop with result still 0.
    for (;;) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
        if (XGrabPointer(display, root, True, mask, GrabModeAsync, GrabModeAsync, root, digit_cursor, CurrentTime) !=
            GrabSuccess)
            break;
        shell_hooks.pointer_grab_seen(0, root, nullptr);
        int x0 = 0, y0 = 0;
        while (!root_buttons(root, &x0, &y0))
            pause_polling();
        int x = x0, y = y0;
        bool drawn = false;
        for (;;) {
            int nx, ny;
            const unsigned b = root_buttons(root, &nx, &ny);
            if (!b)
                break;
            // The old outline must be erased at its old corner before x and y change. Testing
            // drawn makes the first outline appear even if the pointer has not moved since the
            // press.
            if (nx != x || ny != y || !drawn) {
                if (drawn)
                    drawmarkers(1, 0, root, root_GC, x0, y0, x, y);
                x = nx;
                y = ny;
                drawmarkers(1, 1, root, root_GC, x0, y0, x, y);
                drawn = true;
            } else {
                pause_polling();
            }
        }
        XUngrabPointer(display, CurrentTime);
        // Removes the last outline while the server is still grabbed, so no inverted lines are
        // left on other programs' windows.
        if (drawn)
            drawmarkers(1, 0, root, root_GC, x0, y0, x, y);
        if (Ard_digit_screen_box(x0, y0, x, y, left, top, right, bottom)) {
            result = 1;
            break;
        }
    }
    // The default GC is shared by all code of the program that draws on this screen, so its
    // function, subwindow mode and plane mask go back to the usual values. Both loop exits pass
    // through here.
    XSetFunction(display, root_GC, GXcopy);
    XSetSubwindowMode(display, root_GC, ClipByChildren);
    XSetPlaneMask(display, root_GC, AllPlanes);
    // XSync makes the server finish the erasing before the grab ends. The later XFlush sends the
    // release itself, which could otherwise wait in the output buffer while other programs stay
    // blocked.
    XSync(display, False);
    digit_server_grab(display, 0);
    XFlush(display);
    return result;
}

void Plot_Digitgrab()
{
    if (!display)
        return;
    // Prepares the xput_gc1 that is tested and used for the copy below.
    make_xput_gc1();
    Plot_mestext12("Select a zone on the screen with the mouse");
    int left, top, right, bottom;
    if (!ob_get_box_root(&left, &top, &right, &bottom))
        return;
    // Both edge rows belong to the box, so rows 10 to 19 give a height of 10. The width comes from
    // Ard_digit_grab_width and may differ from the plain distance.
    const int w = Ard_digit_grab_width(left, right), h = bottom - top + 1;
    if (w <= 0 || h <= 0 || !xput_gc1)
        return;
    const int scr = DefaultScreen(display);
    const int depth = DefaultDepth(display, scr);
    const Window root = RootWindow(display, scr);
    Pixmap p = XCreatePixmap(display, root, static_cast<unsigned>(w), static_cast<unsigned>(h),
                             static_cast<unsigned>(depth));
    XCopyArea(display, root, p, xput_gc1, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
    // One bit for each plane: depth 24 gives 0xffffff. Depth 32 is handled apart because shifting
    // by the full width of a 32-bit long is undefined.
    const unsigned long planes = depth >= 32 ? ~0UL : (1UL << depth) - 1;
    XImage *image = XGetImage(display, p, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), planes, ZPixmap);
    XFreePixmap(display, p);
    if (!image)
        return;
    // As with a file, the previous picture is dropped only after the new image has been obtained,
    // then the view is reset and drawn.
    destroy_picture();
    digit.image = image;
    digit.imageWidth = w;
    digit.imageHeight = h;
    Ard_digit_unzoom();
    Plot_resizedigiwindow();
    show_picture_controls();
}

// ---- Canvas ---------------------------------------------------------------------

void Plot_resizedigiwindow()
{
    // Rebuilds the canvas from the picture: the canvas size is fitted, the current view is scaled
    // into a temporary image of that size, and this becomes the pixmap that is copied to the
    // window. It has to run after each change of picture, view or canvas size, because
    // Plot_exposedigiwindow only repeats the existing pixmap.
    if (!shown() || !ctx()->drawingArea3)
        return;
    make_xput_gc1();
    Dimension ww = 0, wh = 0;
    XtVaGetValues(ctx()->drawingArea3, XmNwidth, &ww, XmNheight, &wh, nullptr);
    // A canvas too narrow for one group of 4 pixels keeps the last view.
    if (!Ard_digit_fit_canvas(ww, wh))
        return;
    if (!digit.image || !xput_gc1)
        return;
    const int scr = DefaultScreen(display);
    Visual *visual = DefaultVisual(display, scr);
    const int depth = DefaultDepth(display, scr);
    const unsigned cw = static_cast<unsigned>(digit.canvasWidth), ch = static_cast<unsigned>(digit.canvasHeight);
    // Created with no pixel memory; copy_view has to supply it, which is why image->data is tested
    // afterwards.
    XImage *image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, cw, ch,
                                 BitmapPad(display), 0);
    if (!image)
        return;
    copy_view(image);
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    // The old pixmap is given up only when the new view is ready, so the earlier failures leave
    // something to repaint from.
    free_pixmap();
    digit.pixmap = XCreatePixmap(display, RootWindow(display, scr), cw, ch, static_cast<unsigned>(depth));
    XPutImage(display, digit.pixmap, xput_gc1, image, 0, 0, 0, 0, cw, ch);
    // The pixels are now in the server's pixmap, so the temporary image and its data can go.
    XDestroyImage(image);
    const Window win = XtWindow(ctx()->drawingArea3);
    if (win) {
        XCopyArea(display, digit.pixmap, win, xput_gc1, 0, 0, cw, ch, 0, 0);
        // The crosses and axis lines are drawn on the window and not into the pixmap, so they must
        // be added again after each copy.
        draw_last_track(1, -1);
    }
}

void Plot_resizedigiwindowmain()
{
    if (IS_CHECK_RESIZE)
        return;
    if (ctx() && ctx()->drawingArea3)
        CHECK_RESIZE(ctx()->drawingArea3, 0, nullptr, nullptr);
    Plot_resizedigiwindow();
}

void Plot_exposedigiwindow()
{
    // Repaints from the stored pixmap without scaling again. Since the pixmap holds the bare
    // picture, this also wipes marks that no longer apply before the current ones are drawn.
    if (!shown() || !digit.pixmap || !xput_gc1 || !ctx()->drawingArea3)
        return;
    const Window win = XtWindow(ctx()->drawingArea3);
    if (!win)
        return;
    XCopyArea(display, digit.pixmap, win, xput_gc1, 0, 0, static_cast<unsigned>(digit.canvasWidth),
              static_cast<unsigned>(digit.canvasHeight), 0, 0);
    draw_last_track(1, -1);
}

void draw_last_track(int mode, int index)
{
    // Mode 0 marks the axis click given by index (0 to 2). Mode 1 marks one captured point, or
    // with a negative index all axis points, the axis lines and all captured points. Positions are
    // kept in picture coordinates and converted here, so the marks stay on their pixels after a
    // zoom or resize.
    if (!display || !digit.window)
        return;
    Ard_make_graphG2();
    const Window w = digit.window;
    auto cross = [&](float x, float y) { draw_cross(w, ImageXToScreen(x), ImageYToScreen(y)); };
    if (mode == 0) {
        if (index >= 0 && index < 3)
            cross(TRACK.clickX[index], TRACK.clickY[index]);
        return;
    }
    if (mode != 1)
        return;
    if (index >= 0) {
        if (TRACK.pixelX && index < TRACK.count)
            cross(TRACK.pixelX[index], TRACK.pixelY[index]);
        return;
    }
    // A negative coordinate stands for an axis point not yet defined, which is skipped.
    const float xs[3] = {digit.yTopX, digit.originX, digit.xEndX};
    const float ys[3] = {digit.yTopY, digit.originY, digit.xEndY};
    int set = 0;
    for (int k = 0; k < 3; ++k)
        if (xs[k] >= 0 && ys[k] >= 0) {
            cross(xs[k], ys[k]);
            ++set;
        }
    // Both lines start at the origin, so they wait until all three points are known.
    if (set == 3) {
        const int ox = ImageXToScreen(digit.originX), oy = ImageYToScreen(digit.originY);
        ob_draw_line(w, ox, oy, ImageXToScreen(digit.yTopX), ImageYToScreen(digit.yTopY), 2, 1);
        ob_draw_line(w, ox, oy, ImageXToScreen(digit.xEndX), ImageYToScreen(digit.xEndY), 2, 1);
    }
    // The point buffers may not be allocated yet, for instance when a picture is first shown.
    if (TRACK.pixelX)
        for (int i = 0; i < TRACK.count; ++i)
            cross(TRACK.pixelX[i], TRACK.pixelY[i]);
}

// ---- Picture tools ----------------------------------------------------------------

void Plot_Digitzoom()
{
    if (!digit.image || !digit.window)
        return;
    int top, bottom, left, right;
    if (!ob_get_box(digit.window, &top, &bottom, &left, &right, nullptr))
        return;
    // A zero result means the box was not taken as a zoom, and the canvas needs no redraw.
    if (Ard_digit_zoom(top, bottom, left, right))
        Plot_resizedigiwindow();
}

void Plot_Digitunzoom()
{
    if (!digit.image)
        return;
    Ard_digit_unzoom();
    Plot_resizedigiwindow();
}

void Plot_Digitups()
{
    if (!digit.image)
        return;
    // The pixels are turned in the image itself while the axis points stay where they were, which
    // is why the help asks for this before the axes are defined. The same holds for Plot_Digitlsr.
    UpSideDownImage(digit.image);
    Plot_resizedigiwindow();
}

void Plot_Digitlsr()
{
    if (!digit.image)
        return;
    LeftSideRightImage(digit.image);
    Plot_resizedigiwindow();
}

// ---- Pointer ------------------------------------------------------------------------

void get_point2(Window window, float *x, float *y)
{
    Window root, child;
    int rx, ry, wx = 0, wy = 0;
    unsigned mask = 0;
    // Takes the pointer's position at the time of the call, not the one stored in an event, so it
    // should be called promptly after the click.
    QUERYPointer(window, &root, &child, &rx, &ry, &wx, &wy, &mask, 1);
    *x = ScreenToImageX(wx);
    *y = ScreenToImageY(wy);
}

int get_point(Widget widget, float *x, float *y)
{
    // Blocks until a mouse button is pressed in the canvas, then returns 1 with the position in
    // picture coordinates. Returns 0, leaving x and y unset, when there is no window or the
    // pointer cannot be grabbed.
    if (!display || !widget || !XtWindow(widget))
        return 0;
    const Window win = XtWindow(widget);
    Plot_mestext12("Push a mouse button to select a pixel");
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask;
    // The crosshair exists only after ob_grab_init_cursor has run for this display; otherwise 0
    // (None) keeps the window's normal cursor.
    if (XGrabPointer(display, win, True, mask, GrabModeAsync, GrabModeAsync, win,
                     digit_cursor && cursor_display == display ? digit_cursor : 0, CurrentTime) != GrabSuccess) {
        XBell(display, 0);
        return 0;
    }
    shell_hooks.pointer_grab_seen(0, win, nullptr);
    XEvent ev;
    // Release and motion events are passed over, so a button still coming up from the push on the
    // dialog does not count as the click.
    do
        Ard_next_grab_event(&ev);
    while (ev.type != ButtonPress);
    get_point2(win, x, y);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    Plot_mestext12("");
    return 1;
}

// ---- Calibration, capture, curve ------------------------------------------------------

void Plot_Digittopy(int which)
{
    // The index means 0 for the top of Y, 1 for the origin and 2 for the end of X. The buttons,
    // labels and messages here and the arrays in draw_last_track must keep this order.
    ArdenoDigitizerContext *c = ctx();
    if (!c || which < 0 || which > 2)
        return;
    Ard_digit_alloc_buffers();
    Widget buttons[3] = {c->pushButton110, c->pushButton113, c->pushButton114};
    Widget labels[3] = {c->label241, c->label242, c->label243};
    static const char *const say[3] = {"Click on the Y axes top to select Y max", "Click on the axis origin",
                                       "Click on the X axes end to select X max"};
    busy(buttons[which], kBusy, 1);
    Plot_mestext12(say[which]);
    float x, y;
    // A failed click leaves the earlier calibration and label as they were; just the button's
    // colour has to be put back.
    if (!get_point(c->drawingArea3, &x, &y)) {
        busy(buttons[which], kBusy, 0);
        return;
    }
    std::string label;
    Ard_digit_set_click(which, x, y, label);
    draw_last_track(0, which);
    busy(buttons[which], kBusy, 0);
    Set_label(labels[which], label.c_str());
}

void Plot_Digitstart()
{
    ArdenoDigitizerContext *c = ctx();
    if (!c || TRACK.active)
        return;
    Plot_exposedigiwindow();
    Widget fields[4] = {c->text140, c->text141, c->text142, c->text143};
    std::string texts[4], shown_texts[4], message;
    for (int k = 0; k < 4; ++k)
        texts[k] = field(fields[k]);
    // Ard_digit_start gets the four scale texts and both log choices and may hand back texts to
    // show. Only non-empty ones are written to the fields, so the others keep what the user typed.
    const int started =
        Ard_digit_start(texts, shown_texts, toggle_on(c->toggleButton10), toggle_on(c->toggleButton11), message);
    for (int k = 0; k < 4; ++k)
        if (!shown_texts[k].empty())
            Ard_set_text(fields[k], shown_texts[k]);
    if (!message.empty())
        Plot_mestext12(message.c_str());
    // The message above is shown even when the start is refused. The controls change only after
    // this test, so after a refusal the user can correct the fields and push Start again.
    if (!started)
        return;
    busy(c->pushButton112, kBusy, 1);
    unset_digitalisation();
    Plot_exposedigiwindow();
}

void Test_digitalization(const XEvent *event)
{
    // Meant to be offered any event: it reacts just to a button press in the canvas while a
    // capture is active, and ignores the rest.
    if (!event || !W_plotstate[ARD_DLG_DIGITIZER].shown || !TRACK.active || !digit.window)
        return;
    if (event->xany.window != digit.window || event->type != ButtonPress)
        return;
    float x, y;
    get_point2(digit.window, &x, &y);
    std::string message;
    // A negative index means there is no point to mark. Otherwise just the new cross is drawn,
    // without repainting the others.
    const int index = Ard_digit_capture(x, y, message);
    if (index >= 0)
        draw_last_track(1, index);
    if (!message.empty())
        Plot_mestext12(message.c_str());
}

void Plot_digicleararea()
{
    if (!digit.image || TRACK.count <= 0 || !digit.window)
        return;
    int top, bottom, left, right;
    if (!ob_get_box(digit.window, &top, &bottom, &left, &right, nullptr))
        return;
    // The crosses of removed points are still on the window, so the bare picture is copied back
    // and the remaining marks are drawn again.
    Ard_digit_clear_box(top, bottom, left, right);
    Plot_exposedigiwindow();
}

void Plot_Digitstop()
{
    ArdenoDigitizerContext *c = ctx();
    if (!TRACK.active)
        return;
    std::string message;
    // Two results matter here: TRACK.active tells whether the capture really ended, and made
    // whether a curve came out of it. A capture can end without a curve, in which case the
    // smoothing and resampling panels stay hidden.
    const int made = Ard_digit_stop(message);
    if (TRACK.active) {
        // The calibration must be clicked again; the capture goes on.
        Plot_mestext12(message.c_str());
        return;
    }
    set_digitalisation();
    if (c)
        busy(c->pushButton112, kBusy, 0);
    if (!message.empty())
        Plot_mestext12(message.c_str());
    if (!made)
        return;
    if (c) {
        Ard_map_window(c->bulletinBoard44, true);
        Ard_map_window(c->bulletinBoard47, true);
    }
    Plot_exposedigiwindow();
}

void Ard_digit_smooth(const std::string &text)
{
    const int n = digit.dataCount;
    if (n < 1 || !digit.dataX)
        return;
    // The order matters: the padded length depends on the smoothing window, and the buffer must
    // have that padded length, not n, before histo_smoo works in it.
    const float w = Ard_digit_smooth_window(text, n);
    const int m = Ard_fft_padded_length(w, n);
    float *y = Ard_digit_smoothing_buffer(m);
    if (!y)
        return;
    histo_smoo(digit.dataX, y, &n, &w, &m);
    Ard_digit_show_curve();
}

void Plot_digismooth()
{
    ArdenoDigitizerContext *c = ctx();
    if (!digit.image || !c)
        return;
    busy(c->pushButton108, kBusy, 1);
    Ard_digit_smooth(field(c->text133));
    busy(c->pushButton108, kBusy, 0);
}

void Plot_digismoothun()
{
    // Serves both Undo buttons: the curve goes back to the way it was made, so smoothing and
    // resampling are undone together and not step by step.
    if (!digit.image)
        return;
    Ard_digit_undo();
}

void Plot_digisampleun() { Plot_digismoothun(); }

void Plot_digisample()
{
    ArdenoDigitizerContext *c = ctx();
    if (!c)
        return;
    Widget fields[3] = {c->text138, c->text139, c->text134};
    std::string texts[3], shown_texts[3], message;
    // The fields are read in the order that Ard_digit_resample expects, and the texts it hands
    // back use the same order. Empty ones leave their field unchanged.
    for (int k = 0; k < 3; ++k)
        texts[k] = field(fields[k]);
    busy(c->pushButton109, kBusy, 1);
    Ard_digit_resample(texts, shown_texts, message);
    for (int k = 0; k < 3; ++k)
        if (!shown_texts[k].empty())
            Ard_set_text(fields[k], shown_texts[k]);
    if (!message.empty())
        Plot_mestext12(message.c_str());
    busy(c->pushButton109, kBusy, 0);
}

// ---- Closing ------------------------------------------------------------------------------

void Plot_digiexit()
{
    // Remembered before closing and releasing, which may end the capture, so that the Start button
    // does not still look busy at the next opening.
    const bool capturing = TRACK.active;
    Ard_dialog_close(ARD_DLG_DIGITIZER);
    if (capturing && ctx())
        busy(ctx()->pushButton112, kBusy, 0);
    release_all();
}

void Plot_digitizerdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_DIGITIZER);
    release_all();
    // The canvas window goes with its widget. Clearing the id makes the drawing and pointer
    // handlers return early until the dialog is created again.
    digit.window = 0;
}
