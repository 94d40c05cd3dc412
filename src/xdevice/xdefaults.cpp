// The X half of the window drawing defaults (see xdefaults.h).
#include "xdevice/xdefaults.h"

#include "base/exit.h"
#include "base/globals.h"
#include "draw/defaults.h"
#include "draw/graph.h"
#include "draw/screen.h"

#include <X11/cursorfont.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Sets up the X state that the drawing code shares: display, visual, colour map, pixel roles, dash
// table, dot bitmap and cursors. xplot_Xsets runs the engine's defaults, then X_display_defaults,
// which fills these globals in dependency order, since cursors need the pixel roles and colour
// map, and the roles need the screen. A repeated set-up recomputes the roles and dashes but keeps
// existing cursors. The error handlers it installs format their reports through ux11_error and
// req_str. Two helpers stand apart from this state, one filling window attributes and one making
// text contexts.
Display *disp;
Visual *vis;
int depth;
Colormap cmap;

// seg_X hands an entry's dashes and count straight to XSetDashes, so the bytes are lengths, not
// characters.
LineStyleEntry lineStyle[8];
// "C424" becomes 12, 4, 2, 4: 12 pixels on, 4 off, 2 on, 4 off. A digit 0 would give a zero
// length, which X rejects.
const char *const defStyle[8] = {"11", "22", "33", "66", "AA", "FF", "C424", "F313"};

const unsigned char dot_bits[8] = {0x00, 0x3c, 0x7e, 0x7e, 0x7e, 0x7e, 0x3c, 0x00};
const int dot_w = 8, dot_h = 8;
// dot_X uses this as the clip mask of a filled rectangle, so only its set bits take the dot's
// colour.
Pixmap dotMap;

Cursor zoomCursor;
Cursor theCursor;

namespace {

// The display the dot bitmap was made on (it is made again on another).
Display *dot_display;

// Needs disp, cmap, normPixel and bgPixel already set. XRecolorCursor works from red, green and
// blue rather than pixel values, so both pixels are first looked up in the colour map.
Cursor make_cursor(unsigned int shape)
{
    Cursor c = XCreateFontCursor(disp, shape);
    XColor fg{}, bg{};
    fg.pixel = normPixel;
    bg.pixel = bgPixel;
    XQueryColor(disp, cmap, &fg);
    XQueryColor(disp, cmap, &bg);
    XRecolorCursor(disp, c, &fg, &bg);
    return c;
}

}  // namespace

// The conversion is done in place. On a bad character out is left partly converted, so callers
// must go by the returned count and not by the contents.
int ProcessStyle(const char *pattern, char *out, int n)
{
    if (n <= 0)
        return 0;
    std::strncpy(out, pattern ? pattern : "", size_t(n - 1));
    // strncpy writes no terminator when the pattern fills the space: with n = 11, a 12-digit
    // pattern keeps 10 digits.
    out[n - 1] = '\0';
    int count = 0;
    for (char *p = out; *p; ++p, ++count) {
        char c = *p;
        if (c >= '0' && c <= '9')
            *p = char(c - '0');
        else if (c >= 'a' && c <= 'f')
            *p = char(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            *p = char(c - 'A' + 10);
        else
            return 0;
    }
    return count;
}

// The first call is made with or without a display; only the X part returns early when there is
// none.
void xplot_Xsets(int full)
{
    Ard_paper_and_logo_defaults(full);
    X_display_defaults();
}

void X_display_defaults()
{
    // Copied before the test, so a null display also clears disp and the drawing calls that test
    // it do nothing. The other globals then keep their earlier values.
    disp = display;
    if (!disp)
        return;
    // Xlib keeps one pair of handlers for the whole process, not one per display.
    XSetErrorHandler(XErrHandler);
    XSetIOErrorHandler(XIOErrHandler);

    int scr = DefaultScreen(disp);
    vis = DefaultVisual(disp, scr);
    depth = DefaultDepth(disp, scr);
    cmap = DefaultColormap(disp, scr);
    black_pixel = BlackPixel(disp, scr);
    white_pixel = WhitePixel(disp, scr);
    bdrPixel = black_pixel;
    // From here on depth is a flag: 24 planes give 0, 1 plane gives 1. Code that needs the real
    // number of planes must ask DefaultDepth, as imag_X does.
    depth = depth <= 3 ? 1 : 0;
    for (auto &g : GRAPH)
        g.monochrome = depth;

    for (int i = 0; i < 8; ++i)
        lineStyle[i].count = ProcessStyle(defStyle[i], lineStyle[i].dashes, int(sizeof lineStyle[i].dashes));
    // Entry 0 is solid on a colour display; a monochrome one keeps its "11" dashes.
    if (!depth)
        lineStyle[0].count = 0;

    bgPixel = white_pixel;
    zeroPixel = black_pixel;
    normPixel = black_pixel;
    // The four roles were just reset to black and white, so a repeated set-up reverses fresh
    // values and not ones already reversed.
    if (reverse_video)
        for (unsigned long *pixel : {&bgPixel, &bdrPixel, &zeroPixel, &normPixel})
            ReversePixel(pixel);

    // A pixmap id means something only on the connection that made it, so a bitmap from another
    // display is not freed here.
    if (dotMap && dot_display == disp)
        XFreePixmap(disp, dotMap);
    dotMap = XCreateBitmapFromData(disp, RootWindow(disp, scr), reinterpret_cast<const char *>(dot_bits),
                                   unsigned(dot_w), unsigned(dot_h));
    dot_display = disp;

    if (!zoomCursor)
        zoomCursor = make_cursor(XC_crosshair);
    if (!theCursor)
        theCursor = make_cursor(XC_top_left_arrow);
}

// Xlib ignores the returned value; returning at all is what lets the program go on. The text
// already ends in a newline.
int XErrHandler(Display *, XErrorEvent *event)
{
    std::fprintf(stderr, "X Error: %s", ux11_error(event));
    return 0;
}

// Must not return to Xlib, which would then end the process itself.
int XIOErrHandler(Display *)
{
    std::fprintf(stderr, "Fatal X Error: the connection to the display was lost\n");
    Plot_exitquit();
}

// ---- X errors ----------------------------------------------------------

const char *req_str(int request_code)
{
    // Indexed by the core protocol's major opcode, so the order and the null gap at 120 to 126
    // must stay.
    static const char *const kNames[128] = {
        nullptr, "X_CreateWindow", "X_ChangeWindowAttributes", "X_GetWindowAttributes", "X_DestroyWindow",
        "X_DestroySubwindows", "X_ChangeSaveSet", "X_ReparentWindow", "X_MapWindow", "X_MapSubwindows",
        "X_UnmapWindow", "X_UnmapSubwindows", "X_ConfigureWindow", "X_CirculateWindow", "X_GetGeometry",
        "X_QueryTree", "X_InternAtom", "X_GetAtomName", "X_ChangeProperty", "X_DeleteProperty", "X_GetProperty",
        "X_ListProperties", "X_SetSelectionOwner", "X_GetSelectionOwner", "X_ConvertSelection", "X_SendEvent",
        "X_GrabPointer", "X_UngrabPointer", "X_GrabButton", "X_UngrabButton", "X_ChangeActivePointerGrab",
        "X_GrabKeyboard", "X_UngrabKeyboard", "X_GrabKey", "X_UngrabKey", "X_AllowEvents", "X_GrabServer",
        "X_UngrabServer", "X_QueryPointer", "X_GetMotionEvents", "X_TranslateCoords", "X_WarpPointer",
        "X_SetInputFocus", "X_GetInputFocus", "X_QueryKeymap", "X_OpenFont", "X_CloseFont", "X_QueryFont",
        "X_QueryTextExtents", "X_ListFonts", "X_ListFontsWithInfo", "X_SetFontPath", "X_GetFontPath",
        "X_CreatePixmap", "X_FreePixmap", "X_CreateGC", "X_ChangeGC", "X_CopyGC", "X_SetDashes",
        "X_SetClipRectangles", "X_FreeGC", "X_ClearArea", "X_CopyArea", "X_CopyPlane", "X_PolyPoint",
        "X_PolyLine", "X_PolySegment", "X_PolyRectangle", "X_PolyArc", "X_FillPoly", "X_PolyFillRectangle",
        "X_PolyFillArc", "X_PutImage", "X_GetImage", "X_PolyText8", "X_PolyText16", "X_ImageText8",
        "X_ImageText16", "X_CreateColormap", "X_FreeColormap", "X_CopyColormapAndFree", "X_InstallColormap",
        "X_UninstallColormap", "X_ListInstalledColormaps", "X_AllocColor", "X_AllocNamedColor",
        "X_AllocColorCells", "X_AllocColorPlanes", "X_FreeColors", "X_StoreColors", "X_StoreNamedColor",
        "X_QueryColors", "X_LookupColor", "X_CreateCursor", "X_CreateGlyphCursor", "X_FreeCursor",
        "X_RecolorCursor", "X_QueryBestSize", "X_QueryExtension", "X_ListExtensions", "X_ChangeKeyboardMapping",
        "X_GetKeyboardMapping", "X_ChangeKeyboardControl", "X_GetKeyboardControl", "X_Bell",
        "X_ChangePointerControl", "X_GetPointerControl", "X_SetScreenSaver", "X_GetScreenSaver", "X_ChangeHosts",
        "X_ListHosts", "X_SetAccessControl", "X_SetCloseDownMode", "X_KillClient", "X_RotateProperties",
        "X_ForceScreenSaver", "X_SetPointerMapping", "X_GetPointerMapping", "X_SetModifierMapping",
        "X_GetModifierMapping", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "X_NoOperation",
    };
    // The request code is a signed byte: 128 and above are negative.
    int code = static_cast<signed char>(request_code & 0xff);
    // Extension requests have opcodes from 128 up: 140 has become -116 and must be stopped before
    // it indexes the table.
    if (code <= 0 || !kNames[code])
        return "Unknown Request";
    return kNames[code];
}

// The result is overwritten by the next call and must not be freed.
char *ux11_error(XErrorEvent *event)
{
    static char err_buf[1024];
    char text[257] = "";
    XGetErrorText(event->display, event->error_code, text, 256);
    std::snprintf(err_buf, sizeof err_buf, "%s: %s\n   (minor_code=%d, resourceid=0x%x)\n",
                  req_str(event->request_code), text, int(event->minor_code), unsigned(event->resourceid));
    return err_buf;
}

// Each argument must be passed as an unsigned long, the closing 0 included (0UL), because va_arg
// reads that type. Attributes not named keep what the caller's structure held.
unsigned long ux11_fill_wattr(XSetWindowAttributes *attrs, ...)
{
    va_list ap;
    va_start(ap, attrs);
    unsigned long mask = 0;
    for (;;) {
        unsigned long key = va_arg(ap, unsigned long);
        // Only the key position ends the list, so 0 is an ordinary value, as in (CWBackPixmap,
        // None).
        if (key == 0)
            break;
        unsigned long value = va_arg(ap, unsigned long);
        switch (key) {
        case CWBackPixmap: attrs->background_pixmap = value; break;
        case CWBackPixel: attrs->background_pixel = value; break;
        case CWBorderPixmap: attrs->border_pixmap = value; break;
        case CWBorderPixel: attrs->border_pixel = value; break;
        case CWBitGravity: attrs->bit_gravity = int(value); break;
        case CWWinGravity: attrs->win_gravity = int(value); break;
        case CWBackingStore: attrs->backing_store = int(value); break;
        case CWBackingPlanes: attrs->backing_planes = value; break;
        case CWBackingPixel: attrs->backing_pixel = value; break;
        case CWOverrideRedirect: attrs->override_redirect = int(value); break;
        case CWSaveUnder: attrs->save_under = int(value); break;
        case CWEventMask: attrs->event_mask = long(value); break;
        case CWDontPropagate: attrs->do_not_propagate_mask = long(value); break;
        case CWColormap: attrs->colormap = value; break;
        case CWCursor: attrs->cursor = value; break;
        default:
            std::fprintf(stderr, "unknown field to ux11_fill_wattr: %lx\n", key);
            va_end(ap);
            std::abort();
        }
        mask |= key;
    }
    va_end(ap);
    return mask;
}

// The caller owns the context and releases it with XFreeGC. Without a font GCFont stays out of the
// mask, and the context has the server's default font.
GC Ard_text_gc(Display *dpy, Drawable drawable, unsigned long foreground, unsigned long background,
               const XFontStruct *font)
{
    XGCValues v{};
    v.foreground = foreground;
    v.background = background;
    unsigned long mask = GCForeground | GCBackground;
    if (font) {
        v.font = font->fid;
        mask |= GCFont;
    }
    return XCreateGC(dpy, drawable, mask, &v);
}
