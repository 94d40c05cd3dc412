// The export dialog's handlers, the image export shared with the server,
// the data preview and "Clear window" (see extract_dialog.h).
#include "app/extract_dialog.h"

#include "app/dialog_runtime.h"
#include "app/plot_widgets.h"
#include "app/plot_window.h"
#include "app/print_dialog.h"
#include "app/preview_dialog.h"
#include "app/read_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "xdevice/window_8bit.h"
#include "draw/markup.h"
#include "xdevice/pointer_tools.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "image/gif_file.h"
#include "image/tiff_file.h"
#include "print/extract_file.h"
#include "print/ps_device.h"
#include "xdevice/screen_redraw.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <strings.h>

// Exports what the current plot window holds, either its curve or surface points as a data file or
// its drawn picture as a TIFF or GIF image. The openers make the window current, set ACTIONEX and
// map the widgets that suit the kind; one dialog serves them all. Create runs Plot_extract,
// Plot_extractDO and Ard_extract_create, which branches on ACTIONEX. BOX_EXTR is shared state:
// slot 0 holds the data kind and slots 1 to 4 the zone. Both branches reserve a StagedFile under
// the final name first and write into it afterwards.
int ACTIONEX;
ArdenoExtractContext *UxArdeno_extractContext;

namespace {

// Longest name the export names hold.
constexpr size_t kLongestName = ARD_NAME_LEN - 1;

// Null until the dialog has been built, so the handlers test it before they touch a widget.
ArdenoExtractContext *context() { return UxArdeno_extractContext; }

void set_field(const char *text)
{
    if (context() && context()->text42)
        XmTextSetString(context()->text42, const_cast<char *>(text));
}

// Both tests read windownum, so Ard_make_current must have run before an opener asks them.
bool has_curve() { return get_plotwin_no(windownum) > 0; }
bool has_map() { return is_a_domap(windownum) != 0; }

// Removes a trailing extension (last four characters, any case); true
// when there was one.
bool cut_extension(std::string &name, const char *extension)
{
    // The size test comes first because a name under four characters would put the pointer before
    // its start. "plot.GIF" cut by ".gif" leaves "plot"; a bare ".gif" leaves an empty name, which
    // the callers must handle.
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, extension) != 0)
        return false;
    name.resize(name.size() - 4);
    return true;
}

std::string without_blanks(const char *typed)
{
    std::string s = typed ? typed : "";
    s.push_back('\0');
    blk_name(s.data());
    // blk_name works in place on a C string and cannot change the size of the std::string. Cutting
    // at the first NUL drops the one added above and whatever lies behind a shortened name;
    // otherwise size() would be too large in the length checks.
    s.resize(std::strlen(s.c_str()));
    return s;
}

// Counts the opening and builds, pops up and (the first time) sets up the
// dialog; the data kind goes back to curves when it is built anew.
void open_dialog()
{
    // Tested before the open, while the state still tells a first building from a later showing. A
    // surface choice therefore survives Close and the next opening.
    if (W_plotstate[ARD_DLG_EXTRACT].created == 0)
        BOX_EXTR[0] = 0;
    Ard_dialog_open(ARD_DLG_EXTRACT, create_Ardeno_extract);
}

// Reserves the data file (Plot_reserve_file_name), named in
// Plot_extractname.
int data_file_name(const char *typed, std::optional<StagedFile> &file)
{
    std::string base = without_blanks(typed && *typed ? typed : "./extract");
    // A second test is needed because a name made of blanks alone passes the first one and is
    // empty only now.
    if (base.empty())
        base = "./extract";
    if (base.size() > kLongestName) {
        // errno is the only reason handed back; Ard_extract_create reads it to choose between its
        // two messages.
        errno = ENAMETOOLONG;
        return 0;
    }
    // The remembered name changes here even when the reservation below then fails, and the failure
    // message quotes it.
    Ard_strlcpy(Plot_extractname, base.c_str());
    return Plot_reserve_file_name(Plot_extractname, ".data", file);
}

}  // namespace

// ---- Openers -----------------------------------------------------------------

void Plot_showextract(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (!has_curve() && !has_map())
        return;
    open_dialog();
    ArdenoExtractContext *c = context();
    set_field(Plot_extractname);
    if (c) {
        for (Widget w : {c->label5, c->text42, c->pushButton5, c->pushButton87, c->pushButton99, c->menu53})
            Ard_map_window(w, true);
        // Each data kind can be picked only when the window has such data.
        if (c->menu10_p1_b42)
            XtSetSensitive(c->menu10_p1_b42, is_a_surface(windownum) ? True : False);
        if (c->menu10_p1_b41)
            XtSetSensitive(c->menu10_p1_b41, has_curve() ? True : False);
    }
    ACTIONEX = ARD_EXPORT_DATA;
    // Without curves the kind is forced to surface, and the option menu is moved by hand to show
    // the same choice.
    if (!has_curve()) {
        if (c && c->menu53 && c->menu10_p1_b42)
            XtVaSetValues(c->menu53, XmNmenuHistory, c->menu10_p1_b42, nullptr);
        Plot_dataextra(1);
    } else if (BOX_EXTR[0] != 0) {
        // The loop above has mapped the preview button again, so a surface choice kept from an
        // earlier opening has to hide it once more.
        Plot_dataextra(1);
    }
}

namespace {

// The image openers: the kind, and the other format's extension cut off
// the remembered name.
void open_image(Widget drawing_area, int kind, const char *other_extension)
{
    ACTIONEX = kind;
    std::string name = Plot_extracttif;
    // Only the other format's extension goes: "./drawing.gif" opened for TIFF shows as
    // "./drawing", while "./drawing.tif" stays as it is. Ard_image_file_name cuts either one later
    // and adds the right one.
    cut_extension(name, other_extension);
    Ard_strlcpy(Plot_extracttif, name.c_str());
    Plot_showextractFORMAT(drawing_area);
}

}  // namespace

void Plot_showextract3(Widget drawing_area) { open_image(drawing_area, ARD_EXPORT_TIFF, ".gif"); }

void Plot_showextract4(Widget drawing_area) { open_image(drawing_area, ARD_EXPORT_GIF, ".tif"); }

void Plot_showextractFORMAT(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    if (!has_curve() && !has_map())
        return;
    open_dialog();
    set_field(Plot_extracttif);
    if (ArdenoExtractContext *c = context()) {
        for (Widget w : {c->label5, c->text42, c->pushButton5})
            Ard_map_window(w, true);
        // An image takes the whole window, so the zone, preview and data-kind widgets are hidden.
        // Plot_showextract maps them again, since the dialog is the same.
        for (Widget w : {c->pushButton99, c->pushButton87, c->menu53})
            Ard_map_window(w, false);
    }
}

void Plot_showextract2(Widget drawing_area)
{
    // Set before the call, because Plot_print is handed only the drawing area.
    PLOT_MODE_PRINT = 3;
    Plot_print(drawing_area);
}

void Plot_showextracteps(Widget drawing_area)
{
    PLOT_MODE_PRINT = 2;
    Plot_print(drawing_area);
}

// ---- Dialog handlers ---------------------------------------------------------

void Plot_dataextra(int flag)
{
    // The kind is kept as a float because it shares the array with the zone corners; readers only
    // compare it with 0.
    BOX_EXTR[0] = static_cast<float>(flag);
    if (context())
        Ard_map_window(context()->pushButton99, flag == 0);
}

void Plot_extractselectzone()
{
    xplot_zoomFL(windownum, &BOX_EXTR[1], &BOX_EXTR[2], &BOX_EXTR[3], &BOX_EXTR[4]);
}

void Plot_extract()
{
    Widget button = context() ? context()->pushButton5 : nullptr;
    set_red_button(button, 16, 1);
    Plot_extractDO();
    set_red_button(button, 16, 0);
}

void Plot_extractDO()
{
    const std::string typed = Ard_text_of(context() ? context()->text42 : nullptr);
    const int made = Ard_extract_create(typed.c_str());
    // On 0 or -1 the field keeps what was typed, so the user can correct it. A 1 says that a name
    // was made, not that the writing succeeded.
    if (made == 1) {
        set_field(ACTIONEX == ARD_EXPORT_DATA ? Plot_extractname : Plot_extracttif);
        Ard_read_list_refresh();
    }
}

void Plot_extractexit() { Ard_dialog_close(ARD_DLG_EXTRACT); }

void Plot_destroyextract() { Ard_dialog_destroyed(ARD_DLG_EXTRACT); }

void Plot_datapreview()
{
    Plot_preview2();
    const std::string text = Ard_extract_listing();
    Plot_previefildata(text.c_str());
}

void Plot_clearwindow(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    const int w = windownum;
    if (nothing_to_draw(w))
        return;
    clear_all_all(w);
    xplot_init_winmcurve(w);
    // Taken by reference so that -1 lands in the table itself.
    for (int16_t &fit : fit_curves[w])
        fit = -1;
    Ard_clear_file_label(w);
    // Without a display the data are still cleared; only the drawing is left out.
    if (!NODISPLAY)
        xplot_redrawindow(w);
}

// ---- Headless pieces -----------------------------------------------------------

int Ard_extract_create(const char *typed)
{
    const bool surface = BOX_EXTR[0] != 0;
    // The surface kind needs a surface; otherwise a curve or a map is enough. This returns before
    // any name is reserved, so nothing on disk or in the remembered names changes.
    if (surface ? !is_a_surface(windownum) : !has_curve() && !has_map())
        return -1;
    if (ACTIONEX == ARD_EXPORT_DATA) {
        std::optional<StagedFile> file;
        if (!data_file_name(typed, file)) {
            // A name too long is refused as it stands; otherwise the folder
            // refused the file, and the name and the reason are said.
            Plot_message(errno == ENAMETOOLONG ? "Unable to open file!!"
                                               : Ard_write_failed_text(Plot_extractname, errno).c_str());
            return 0;
        }
        Ard_write_extract(*file, surface);
        return 1;
    }
    // Any kind other than TIFF or data is written as GIF, format 0.
    const int format = ACTIONEX == ARD_EXPORT_TIFF ? 1 : 0;
    // A local buffer, so Plot_extracttif keeps its old name when the reservation fails.
    char name[ARD_NAME_LEN];
    std::optional<StagedFile> file;
    // No message here, as Ard_image_file_name has already shown one for each of its failures.
    if (!Ard_image_file_name(typed && *typed ? typed : "./drawing", format, name, sizeof name, file))
        return 0;
    Ard_strlcpy(Plot_extracttif, name);
    Ard_export_window_image(*file, format);
    return 1;
}

// Turns a typed name into a reserved image name in three steps: cut one image extension, remove
// blanks, add the extension of the format. "map.tif" with format 0 becomes "map" and is reserved
// with ".gif".
int Ard_image_file_name(const char *typed, int format, char *name, size_t size, std::optional<StagedFile> &file)
{
    std::string base = typed ? typed : "";
    if (base.size() > kLongestName) {
        Plot_message("Unable to open file!!");
        return 0;
    }
    // One extension at most is cut: "a.tif.gif" becomes "a.tif", because the second cut is tried
    // only when the first found nothing.
    if (!cut_extension(base, ".gif"))
        cut_extension(base, ".tif");
    base = without_blanks(base.c_str());
    if (base.empty())
        base = "./drawing";
    // Equal is refused too, since the terminating NUL needs a place in the caller's buffer. The
    // limit above is the fixed one of the export names; this one is the caller's.
    if (base.size() >= size) {
        Plot_message("Unable to open file!!");
        return 0;
    }
    Ard_strlcpy(name, base.c_str(), size);
    if (!Plot_reserve_file_name(name, size, format == 1 ? ".tif" : ".gif", file)) {
        Plot_message(errno == ENAMETOOLONG ? "Unable to open file!!" : Ard_write_failed_text(name, errno).c_str());
        return 0;
    }
    return 1;
}

// Draws the window if needed, converts its picture to 8 bits with a palette and writes it to the
// reserved file. Returns 1 only when the file was written and kept; failures are shown and, when
// `failure` is not null, also copied there.
int Ard_export_window_image(StagedFile &file, int format, std::string *failure)
{
    const std::string &path = file.name();
    // The picture is the one the window shows: one never drawn, drawn
    // before its data last changed, or not on the current target (another
    // window was drawn since; its target would lend its size and scale) is
    // drawn first.
    const int w = windownum;
    // The validity test must stay first, as w indexes the window tables in the tests after it.
    if (Ard_valid_window(w) && xplot_windows[w] &&
        (!mainplotwindow[w].back_pixmap || xplot_data_is_stale(w) || Ard_target_window(gra_win_info) != w))
        xplot_redrawindow(w);
    XImage *image = nullptr;
    int width = 0, height = 0, background = 0;
    BuildPixmapToExport(&image, &width, &height, &background);
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
    unsigned char *picture = nullptr;
    if (image) {
        GraphWindow &g = *GRWIN;
        // The palette has to come from the table the window was drawn with: the window's own lut
        // for a map, the shared COLORMAP otherwise.
        if (has_map())
            TransformImageTo8b(image, &picture, g.lut_red, g.lut_green, g.lut_blue, g.lut_pixels, background, red,
                               green, blue);
        else
            TransformImageTo8b(image, &picture, COLORMAP.red, COLORMAP.green, COLORMAP.blue, COLORMAP.index_pixel,
                               background, red, green, blue);
        // The converted picture is a separate buffer, so the X image can go at once.
        XDestroyImage(image);
    }
    // A file not kept goes with `file`, while its name names it.
    if (!picture) {
        Plot_message("Unable to create a pixmap!!");
        if (failure)
            *failure = "Unable to create a pixmap!!";
        return 0;
    }
    int err;
    if (format == 1) {
        err = tiffwrite_fd(file.fd(), path.c_str(), 8, width, height, red, green, blue, picture, picture, picture,
                           GETLOGIN(), "", "", 1);
        std::free(picture);
    } else {
        err = gifwrite_fd(file.fd(), red, green, blue, width, height, picture, GETLOGIN());
    }
    // The file is kept only after a complete write; if keeping it fails, errno becomes the error
    // reported below.
    if (err == 0 && !file.keep())
        err = errno;
    if (err) {
        const std::string message = Ard_write_failed_text(path, err);
        Plot_message(message.c_str());
        if (failure)
            *failure = message;
        return 0;
    }
    return 1;
}
