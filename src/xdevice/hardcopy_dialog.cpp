// The hardcopy options dialog, built from the X toolbox: its layout, the
// device and disposition rows that move the fields to and from the
// device table, the checks of Ok, and its modal loop.
#include "xdevice/hardcopy_dialog.h"

#include "print/hardcopy.h"

#include "base/numscan.h"
#include "base/sysutil.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The settings the dialog starts from; nothing sets them, so no device and
// no disposition is preselected.
constexpr const char *kDefaultDevice = "";
constexpr const char *kDefaultDisposition = "";
constexpr const char *kDefaultName = "";

// The order must match HO_TO_DEVICE (0) and HO_TO_FILE (1): the index the disposition row reports
// is compared with those constants directly.
const char *const kDispositions[2] = {"To Device", "To File"};

// One static record for the whole dialog. Its address is handed to the toolbox as the data of the
// rows, inputs and buttons, so ho_dialog_destroy resets it in place instead of replacing it.
HardcopyOptions options{};
// The outer size of the dialog, its 2-pixel border included on each side; code that needs the
// inner size takes 4 off.
ToolboxFrame dialog{};
ToolboxFrame ok_button{};
ToolboxFrame cancel_button{};
// True from the end of make_dialog until ho_dialog_destroy. The open, close and accessor functions
// test it before they rely on the windows.
bool built = false;

// "%lg" in the "C" locale.
void format_g(char (&out)[32], double v)
{
    // One byte is held back for the terminator, which to_chars does not write. Six significant
    // digits also hide the float's rounding: 21.6f widens to about 21.6000004 and still shows as
    // "21.6".
    const auto r = std::to_chars(out, out + sizeof out - 1, v, std::chars_format::general, 6);
    *r.ptr = 0;
}

// Sizes (cm or points) beyond this are no plot.
constexpr double kLargestSize = 1e4;

// A field read as "%g" would: a number at its start. Sizes must also be
// above zero and finite, or nothing is drawn at all.
bool read_size(Window field, float &value)
{
    // On failure `value` is left untouched, which is how take_fields keeps the old size. The range
    // test is written as a negated "inside" so that a NaN, for which both comparisons are false,
    // is refused as well. 10000 passes, 0 and 10001 do not.
    char text[XTB_MAX_INPUT];
    xtb_ti_get(field, text, nullptr);
    double v = 0;
    if (!scan_number(text, v).ok() || !(v > 0 && v <= kLargestSize))
        return false;
    value = static_cast<float>(v);
    return true;
}

void read_text(Window field, char *dst, size_t size)
{
    char text[XTB_MAX_INPUT];
    xtb_ti_get(field, text, nullptr);
    Ard_strlcpy(dst, text, size);
}

// A row with nothing selected stands at -1, so this test comes before each use of a row's answer
// as an index into hard_devices.
bool valid_device(int i) { return i >= 0 && i < hard_count; }

// The name field goes to the device's printer or file, by disposition.
void take_name(HardcopyDevice &d, int disposition)
{
    // With neither disposition chosen there is no place the name belongs to, and nothing is
    // stored.
    if (disposition == HO_TO_DEVICE)
        read_text(options.name, d.default_printer, 25);
    else if (disposition == HO_TO_FILE)
        read_text(options.name, d.default_file, 25);
}

// The counterpart of take_name: one input field stands for two stored names, and the disposition
// decides which one is seen. Without a disposition the field is emptied.
void show_name(const HardcopyDevice &d, int disposition)
{
    const char *name = disposition == HO_TO_DEVICE ? d.default_printer
                       : disposition == HO_TO_FILE ? d.default_file
                                                   : "";
    xtb_ti_set(options.name, name, nullptr);
}

// The fields back into a device entry; a number that does not read is
// reported and the old value kept.
void take_fields(HardcopyDevice &d)
{
    take_name(d, xtb_br_get(options.disposition_row));
    if (!read_size(options.max_dimension, d.max_size))
        do_error("Warning: can't read maximum dimension");
    if (!read_size(options.title_size, d.title_size))
        do_error("Warning: can't read title font size");
    if (!read_size(options.axis_size, d.axis_size))
        do_error("Warning: can't read axis font size");
    read_text(options.title_family, d.title_font, 25);
    read_text(options.axis_family, d.axis_font, 25);
}

void show_fields(const HardcopyDevice &d)
{
    // Reads the disposition row and writes the inputs, so make_dialog has to create both rows and
    // all the inputs before it calls dev_fun for the first time.
    show_name(d, xtb_br_get(options.disposition_row));
    char number[32];
    format_g(number, d.max_size);
    xtb_ti_set(options.max_dimension, number, nullptr);
    format_g(number, d.title_size);
    xtb_ti_set(options.title_size, number, nullptr);
    format_g(number, d.axis_size);
    xtb_ti_set(options.axis_size, number, nullptr);
    xtb_ti_set(options.title_family, d.title_font, nullptr);
    xtb_ti_set(options.axis_family, d.axis_font, nullptr);
}

// Called when the device row changes. Both devices share the same input fields, so the previous
// device's edits must be stored before the selected device's values overwrite them. A previous of
// -1, as make_dialog passes, stores nothing and just fills the fields.
ToolboxHandlerCode dev_fun(Window, int previous, int selected, void *)
{
    if (previous == selected)
        return XTB_HANDLED;
    if (valid_device(previous))
        take_fields(hard_devices[previous]);
    if (valid_device(selected))
        show_fields(hard_devices[selected]);
    return XTB_HANDLED;
}

// Called when the disposition row changes. Of all the fields only the name depends on the
// disposition, so the sizes and fonts stay as typed. The name is stored under the previous
// disposition before the selected one's name replaces it. Without a device there is no entry to
// swap names with, and the field keeps its text.
ToolboxHandlerCode fd_fun(Window, int previous, int selected, void *)
{
    const int device = xtb_br_get(options.device_row);
    if (!valid_device(device) || previous == selected)
        return XTB_HANDLED;
    take_name(hard_devices[device], previous);
    show_name(hard_devices[device], selected);
    return XTB_HANDLED;
}

// A flash of a button: on, then off.
void flash(Window button)
{
    xtb_bt_set(button, 1, nullptr);
    xtb_bt_set(button, 0, nullptr);
}

// The first field that does not hold, as its error message; null when all do.
const char *check_fields(float &max_size, float &title_size, float &axis_size)
{
    // The checks run in the order of the dialog and stop at the first failure, so the user gets
    // one message at a time. The three sizes are all filled in only when null is returned.
    if (!valid_device(xtb_br_get(options.device_row)))
        return "Must specify an output device\n";
    const int disposition = xtb_br_get(options.disposition_row);
    if (disposition != HO_TO_DEVICE && disposition != HO_TO_FILE)
        return "Must specify `To File' or `To Device'\n";
    if (!read_size(options.max_dimension, max_size))
        return "Bad maximum dimension\n";
    if (!read_size(options.title_size, title_size))
        return "Bad title font size\n";
    if (!read_size(options.axis_size, axis_size))
        return "Bad axis font size\n";
    return nullptr;
}

// The button stays reversed while the checks and the printing run. A failed check answers
// XTB_HANDLED, which keeps the modal loop going so that the user can correct the field; XTB_STOP
// after printing ends it.
ToolboxHandlerCode ok_fun(Window win, int, void *)
{
    xtb_bt_set(win, 1, nullptr);
    float max_size = 0, title_size = 0, axis_size = 0;
    if (const char *bad = check_fields(max_size, title_size, axis_size)) {
        do_error(bad);
        xtb_bt_set(win, 0, nullptr);
        return XTB_HANDLED;
    }
    // check_fields has just accepted both rows, so the index is in range and a disposition other
    // than HO_TO_DEVICE can only be HO_TO_FILE. The entry supplies the init and spool strings;
    // names, sizes and fonts come from the fields, and Ok does not write them back to the entry.
    const HardcopyDevice &d = hard_devices[xtb_br_get(options.device_row)];
    const bool to_device = xtb_br_get(options.disposition_row) == HO_TO_DEVICE;
    // Read straight from the inputs into full-size buffers, because the copies in a device entry
    // are limited to a size of 25 while the name input takes 35 characters.
    char name[XTB_MAX_INPUT], title_family[XTB_MAX_INPUT], axis_family[XTB_MAX_INPUT];
    xtb_ti_get(options.name, name, nullptr);
    xtb_ti_get(options.title_family, title_family, nullptr);
    xtb_ti_get(options.axis_family, axis_family, nullptr);
    // Without a target given at opening, the window in gra_win_info is printed.
    LocalWindow *target = options.target ? options.target : gra_win_info;
    // A null spool format goes with printing to a file; `name` is then the file's name instead of
    // the printer's.
    do_hardcopy(target, d.init, to_device ? d.spool_format : nullptr, name, max_size, title_family, title_size,
                axis_family, axis_size, 1, 2);
    xtb_bt_set(win, 0, nullptr);
    return XTB_STOP;
}

ToolboxHandlerCode can_fun(Window win, int, void *)
{
    flash(win);
    return XTB_STOP;
}

// Keys of the text inputs: backspace and delete drop a character,
// control-U and control-X empty the field, printable characters are
// appended; the bell for anything else and for an edit the input refuses.
ToolboxHandlerCode df_fun(Window win, int ch, char *, void *)
{
    // An edit counts as done when the toolbox answers 1. A refused one, such as a character the
    // field will not take, rings the bell, but the key is still reported as handled.
    bool done = true;
    if (ch == 8 || ch == 127)
        done = xtb_ti_dch(win) == 1;
    else if (ch == 21 || ch == 24)
        done = xtb_ti_set(win, "", nullptr) == 1;
    else if (ch >= 32 && ch <= 126)
        done = xtb_ti_ins(win, ch) == 1;
    else
        done = false;
    if (!done)
        XBell(disp, 0);
    return XTB_HANDLED;
}

// The index of `name` among the labels, -1 when none.
int index_of(const char *name, const char *const *labels, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(labels[i], name) == 0)
            return i;
    return -1;
}

// Recorded beside each frame because every kind of toolbox object has its own delete call in
// ho_dialog_destroy.
enum class Kind { Label, Input, Row, Button, Blank };

// The dialog's objects, kept with their kinds until ho_dialog_destroy; the
// layout nodes live only while the dialog is placed.
struct Builder {
    Window parent = 0;
    Cursor cursor = 0;
    // make_dialog uses 23 of the 40 slots: 12 labels, 6 inputs, 2 rows, 2 buttons and the rule.
    // add does not test for room, so raise both array sizes together before the objects outgrow
    // them.
    ToolboxFrame frames[40];
    Kind kinds[40];
    int count = 0;
    int widest = 0;

    // Stores a copy and returns its address, which goes into the layout node. The array never
    // moves, so the places the layout works out land in the same frames that xtb_mv_frames reads
    // later.
    ToolboxFrame *add(const ToolboxFrame &f, Kind kind)
    {
        frames[count] = f;
        kinds[count] = kind;
        widest = std::max(widest, f.width);
        return &frames[count++];
    }
    ToolboxNode *label(const char *text, XFontStruct *font)
    {
        ToolboxFrame f{};
        xtb_to_new(parent, text, font, &f);
        return xtb_w(add(f, Kind::Label));
    }
    // Hands the new window back through `win`, normally a member of options, so that the handlers
    // can find the field again.
    ToolboxNode *input(int length, Window &win)
    {
        ToolboxFrame f{};
        xtb_ti_new(parent, "", length, df_fun, &options, &f);
        win = f.win;
        return xtb_w(add(f, Kind::Input));
    }
};
Builder objects;

}  // namespace

ToolboxFrame make_dialog(const char *plot_name, LocalWindow *target)
{
    // Set before the early return: a dialog that is already built still takes the new name and
    // target at each opening.
    Ard_strlcpy(options.plot_name, plot_name ? plot_name : "");
    options.target = target;
    if (built || !disp || !titleFont || !axisFont)
        return dialog;
    std::printf("XCreate window from drawlib (make_dialog)\n");
    std::fflush(stdout);

    const int scr = DefaultScreen(disp);
    XSetWindowAttributes wa{};
    wa.background_pixel = bgPixel;
    wa.border_pixel = bdrPixel;
    wa.override_redirect = True;
    wa.save_under = True;
    wa.colormap = cmap ? cmap : DefaultColormap(disp, scr);
    // Created 1 by 1 and left unmapped, because its size is known only after the layout has run;
    // XResizeWindow sets it below.
    const Window win =
        XCreateWindow(disp, RootWindow(disp, scr), 0, 0, 1, 1, 2, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWSaveUnder | CWColormap, &wa);
    XStoreName(disp, win, "Hardcopy Dialog");
    const Cursor cursor = XCreateFontCursor(disp, XC_dotbox);
    // XRecolorCursor wants RGB values and not pixels, so the two pixels are looked up in the
    // window's colormap first.
    XColor fg{}, bg{};
    fg.pixel = normPixel;
    bg.pixel = bgPixel;
    XQueryColor(disp, wa.colormap, &fg);
    XQueryColor(disp, wa.colormap, &bg);
    XRecolorCursor(disp, cursor, &fg, &bg);
    XDefineCursor(disp, win, cursor);

    Builder &b = objects;
    b = Builder{};
    b.parent = win;
    b.cursor = cursor;

    const char *names[2] = {hard_devices[0].name ? hard_devices[0].name : "",
                            hard_devices[1].name ? hard_devices[1].name : ""};
    // `names` holds two labels, so the row shows at most two devices even when hard_count is
    // larger.
    const int devices = std::clamp(hard_count, 0, 2);
    ToolboxFrame f{};
    // The order of creation does not decide what appears where; the tree built for `root` does.
    // `f` is reused for each object because add keeps its own copy.
    xtb_br_new(win, devices, names, index_of(kDefaultDevice, names, devices), dev_fun, &options, &f);
    options.device_row = f.win;
    ToolboxNode *device_row = xtb_w(b.add(f, Kind::Row));
    const char *dispositions[2] = {kDispositions[0], kDispositions[1]};
    xtb_br_new(win, 2, dispositions, index_of(kDefaultDisposition, kDispositions, 2), fd_fun, &options, &f);
    options.disposition_row = f.win;
    ToolboxNode *disposition_row = xtb_w(b.add(f, Kind::Row));

    ToolboxNode *title = b.label("Hardcopy Options", titleFont);
    ToolboxNode *device_label = b.label("Output device:", axisFont);
    ToolboxNode *disposition_label = b.label("Disposition:", axisFont);
    ToolboxNode *name_label = b.label("File or Device Name:", axisFont);
    ToolboxNode *name = b.input(35, options.name);
    ToolboxNode *optional = b.label("Optional Parameters", titleFont);
    ToolboxNode *dim_label = b.label("Maximum Dimension (cm):", axisFont);
    ToolboxNode *dim = b.input(10, options.max_dimension);
    // Pads the list with nulls to the four places passed on. The first null ends the node list, so
    // two nodes give a row of two, and with four the final nullptr ends it. More than four would
    // overrun `c`.
    auto row = [](std::initializer_list<ToolboxNode *> n) {
        ToolboxNode *c[4] = {nullptr, nullptr, nullptr, nullptr};
        std::copy(n.begin(), n.end(), c);
        return xtb_hort(XTB_CENTER, 2, 4, c[0], c[1], c[2], c[3], nullptr);
    };
    // A font's row alone in a left-justified group: family and size.
    auto font_row = [&](Window &family, Window &size) {
        ToolboxNode *family_label = b.label("Family:", axisFont);
        ToolboxNode *family_input = b.input(25, family);
        ToolboxNode *size_label = b.label("Size (pnts):", axisFont);
        ToolboxNode *size_input = b.input(10, size);
        return xtb_vert(XTB_LEFT, 2, 4, row({family_label, family_input, size_label, size_input}), nullptr);
    };
    ToolboxNode *tf_title = b.label("Title Font", axisFont);
    ToolboxNode *tf_row = font_row(options.title_family, options.title_size);
    ToolboxNode *af_title = b.label("Axis Font", axisFont);
    ToolboxNode *af_row = font_row(options.axis_family, options.axis_size);
    // add copies this frame, and the layout places the copy, so ok_button is read back from
    // b.frames once the frames have been moved.
    xtb_bt_new(win, "  Ok  ", ok_fun, &options, &ok_button);
    ToolboxNode *ok = xtb_w(b.add(ok_button, Kind::Button));
    xtb_bt_new(win, "Cancel", can_fun, &options, &cancel_button);
    ToolboxNode *cancel = xtb_w(b.add(cancel_button, Kind::Button));

    // The rule under the first block: as wide as the widest object - 10.
    xtb_bk_new(win, static_cast<unsigned>(std::max(b.widest - 10, 1)), 1, &f);
    ToolboxNode *rule = xtb_w(b.add(f, Kind::Blank));

    // The fields show the preselected device and disposition.
    dev_fun(options.device_row, -1, xtb_br_get(options.device_row), &options);
    // With no device selected, the dev_fun call has nothing to show, so the name field gets its
    // default here.
    if (!valid_device(xtb_br_get(options.device_row)))
        xtb_ti_set(options.name, kDefaultName, nullptr);

    ToolboxNode *root = xtb_vert(
        XTB_CENTER, 2, 4, title,
        xtb_vert(XTB_LEFT, 2, 4, row({device_label, device_row}), row({disposition_label, disposition_row}),
                 row({name_label, name}), nullptr),
        rule, optional, xtb_vert(XTB_LEFT, 2, 4, row({dim_label, dim}), nullptr), tf_title, tf_row, af_title,
        af_row, row({ok, cancel}), nullptr);
    int width = 0, height = 0;
    // Works out the total size and each frame's place. The tree can be freed straight after, since
    // the places live in b.frames, from which xtb_mv_frames then moves the windows.
    xtb_fmt_do(root, &width, &height);
    xtb_fmt_free(root);
    xtb_mv_frames(b.count, b.frames);
    // The buttons' frames carry their places.
    ok_button = *std::find_if(b.frames, b.frames + b.count,
                              [](const ToolboxFrame &x) { return x.win == ok_button.win; });
    cancel_button = *std::find_if(b.frames, b.frames + b.count,
                                  [](const ToolboxFrame &x) { return x.win == cancel_button.win; });

    XResizeWindow(disp, win, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSizeHints hints{};
    hints.flags = PSize;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(disp, win, &hints);
    xtb_register(win, nullptr, &options);
    // The 4 is the 2-pixel border on both sides: a layout 300 wide gives a frame 304 wide.
    dialog = {win, 0, 0, width + 4, height + 4};
    built = true;
    return dialog;
}

bool ho_dialog_open(Window parent, const char *plot_name, LocalWindow *target)
{
    if (!disp)
        return false;
    // The returned frame does not tell whether there is a dialog, as it is all zero when the fonts
    // are not loaded; `built` does.
    make_dialog(plot_name, target);
    if (!built)
        return false;
    // Centred over the parent window.
    int x = 0, y = 0;
    if (parent) {
        XWindowAttributes a;
        Window child;
        // The attributes give a position relative to the parent's own parent, which may be a
        // window manager's frame, so the origin is translated to root coordinates. For a parent at
        // x 100, 800 wide, and a dialog 404 wide, x becomes 100 + 400 - 202 = 298. Without a
        // parent the dialog goes to the screen's top left corner.
        if (XGetWindowAttributes(disp, parent, &a) &&
            XTranslateCoordinates(disp, parent, DefaultRootWindow(disp), 0, 0, &x, &y, &child)) {
            x += a.width / 2 - dialog.width / 2;
            y += a.height / 2 - dialog.height / 2;
        }
    }
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = dialog.width - 4;
    hints.height = dialog.height - 4;
    XSetWMNormalHints(disp, dialog.win, &hints);
    XMoveWindow(disp, dialog.win, x, y);
    XMapRaised(disp, dialog.win);
    XFlush(disp);
    return true;
}

ToolboxHandlerCode ho_dialog_event(XEvent *event) { return event ? xtb_dispatch(event) : XTB_NOTHANDLED; }

void ho_dialog_close()
{
    // Only unmaps: the objects and the text in the fields stay for the next opening.
    if (!built || !disp)
        return;
    XUnmapWindow(disp, dialog.win);
    XFlush(disp);
}

void ho_dialog(Window parent, const char *plot_name, LocalWindow *target)
{
    if (!ho_dialog_open(parent, plot_name, target))
        return;
    // The modal loop: events of other windows are taken and dropped.
    XEvent ev;
    while (true) {
        XNextEvent(disp, &ev);
        if (ho_dialog_event(&ev) == XTB_STOP)
            break;
    }
    ho_dialog_close();
}

void ho_dialog_destroy()
{
    if (!built)
        return;
    // The toolbox objects go first, while their windows still exist; XDestroyWindow on the dialog
    // takes all its child windows with it.
    for (int i = 0; i < objects.count; ++i) {
        const Window w = objects.frames[i].win;
        switch (objects.kinds[i]) {
        case Kind::Label: xtb_to_del(w); break;
        case Kind::Input: xtb_ti_del(w, nullptr); break;
        case Kind::Row: xtb_br_del(w); break;
        case Kind::Button: xtb_bt_del(w, nullptr); break;
        case Kind::Blank: xtb_bk_del(w); break;
        }
    }
    void *data = nullptr;
    xtb_unregister(dialog.win, &data);
    if (disp) {
        XDestroyWindow(disp, dialog.win);
        XFreeCursor(disp, objects.cursor);
        XFlush(disp);
    }
    // Clears the old window ids and the target, so that the next make_dialog starts afresh and the
    // accessors answer null or 0 until then.
    objects = Builder{};
    options = HardcopyOptions{};
    dialog = ok_button = cancel_button = ToolboxFrame{};
    built = false;
}

HardcopyOptions *ho_options() { return built ? &options : nullptr; }
Window ho_ok_button() { return built ? ok_button.win : 0; }
Window ho_cancel_button() { return built ? cancel_button.win : 0; }
