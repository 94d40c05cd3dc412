// The calls a lower floor makes into the floors above it.
//
// Code in base and in the engine must not include the headers of the
// shell, the dialogs or the features that sit above them, yet a few of
// their steps end in one of those: the exit path updates the usage file,
// a message is shown in the message window, a redraw opens a plot window.
// Such a step calls a hook of `shell_hooks`. Every hook has a do-nothing
// default (what a program without a shell, such as a headless test, gets);
// the two programs fill the whole record at start-up through
// Ard_install_shell_hooks (app/shell_hooks.h), as a device record is
// filled, with designated initialisers.
#pragma once

struct DeviceInfo;
struct LocalWindow;
struct PrintPaperControls;
struct PrintRequest;

struct ShellHooks {
    // ---- Program variant (base/variant.h) --------------------------------
    // 1 in the socket-server build, 0 in the stand-alone build; a program
    // without a shell is taken for the stand-alone build.
    int (*is_server_build)() = [] { return 0; };

    // ---- Exit path (base/exit.h) ----------------------------------------
    // First step: the server build tells its client that the server ends.
    void (*exit_notify)() = [] {};
    // Adds this run's counters to the usage file.
    void (*update_usage)() = [] {};
    // Removes the temporary file of a decompressed input.
    void (*remove_temporary_files)() = [] {};

    // ---- Message channel (base/message.h) --------------------------------
    // Shows the text in the message window; false when there is no window
    // to show it in (then the text goes to standard output).
    bool (*show_message)(const char *text) = [](const char *) { return false; };

    // ---- Engine and devices (src/draw) -----------------------------------
    // The X screen device (src/xdevice), which the engine draws through
    // without knowing X; the X side of the plot windows and their screen
    // pipeline.
    //
    // The X set-up of the drawing defaults (xplotsets, xplotsets2): takes
    // the shell's display as the engine's and, when there is one, its
    // visual, pixel roles, dash table, dot bitmap, cursors and X error
    // handlers.
    void (*display_defaults)() = [] {};
    // True while the engine has a display to draw on (the X set-up took an
    // open one); a program without a shell has none.
    bool (*engine_display)() = [] { return false; };
    // The graphics context screen images are put with (an X GC, handed to
    // a device's image operation); null before the first plot window is
    // opened for drawing and without a display.
    void *(*image_context)() = []() -> void * { return nullptr; };
    // The X side of a plot window's fresh drawing target: reads the X
    // window's size, names it for the window manager, fills the record with
    // the screen device drawing into it, selects its input, makes the
    // pointer tools and gives it the arrow cursor. 0 (the record as it
    // was) when there is no display or the window's attributes cannot be
    // read.
    int (*prepare_window)(unsigned long xwin, const char *title, DeviceInfo *dev) =
        [](unsigned long, const char *, DeviceInfo *) { return 0; };
    // Maps the X window (once its new target is attached).
    void (*map_window)(unsigned long xwin) = [](unsigned long) {};
    // The X half of an immediate full redraw of window w, whose fresh
    // target is already attached: opens it for drawing, stores its drawn
    // size, marks its data layer stale, runs the screen pipeline and drops
    // the Exposes queued for it.
    void (*redraw_window_now)(int window) = [](int) {};
    // Queues Exposes for the X window so that the expose handler redraws
    // it (the current target's area width is bumped first); nothing in
    // headless server mode or without a display.
    void (*queue_expose)(unsigned long xwin) = [](unsigned long) {};
    // Gives the screen device's text context the foreground pixel, and the
    // background pixel when with_background is non-zero; nothing before
    // the context is made.
    void (*screen_text_pixels)(unsigned long foreground, int with_background, unsigned long background) =
        [](unsigned long, int, unsigned long) {};
    // Copies window w's back pixmap whole onto its X window, after a
    // drawing step went into the pixmap.
    void (*show_back_pixmap)(int window) = [](int) {};
    // Size in pixels of a marked-up text in the screen fonts (kind 1 the
    // title fonts, any other the axis fonts) magnified by size (0: 1); 0 x 0
    // without fonts.
    void (*screen_text_extents)(int kind, const char *text, int *width, int *height, double size) =
        [](int, const char *, int *width, int *height, double) { *width = *height = 0; };
    // Puts window w's raster snapshot back into its back pixmap; false
    // (nothing put back) when there is no snapshot or no back pixmap.
    bool (*restore_raster_snapshot)(int window) = [](int) { return false; };
    // Takes window w's raster snapshot anew from its back pixmap (none when
    // it has no back pixmap).
    void (*take_raster_snapshot)(int window) = [](int) {};
    // Waits up to about a millisecond for input from the display when none
    // is queued (one pass of the animation's event pump).
    void (*await_display_input)() = [] {};
    // The size of the display's screen in pixels; false without a display.
    bool (*screen_size)(int *width, int *height) = [](int *, int *) { return false; };
    // Makes the pointer tools (zoom cursor and echo context) when they do
    // not exist yet; a plot window's X target asks for them when it is made.
    void (*make_pointer_tools)() = [] {};
    // Puts the paper back to its start-up size (A4), as the X drawing
    // defaults do at start-up and in a batch window.
    void (*reset_paper_size)() = [] {};
    // The widgets of plot window w (draw/screen.h: mainplotwindow), which
    // the engine reaches only through these. Shows the text in the
    // window's coordinate read-out field.
    void (*show_readout)(int window, const char *text) = [](int, const char *) {};
    // Shows in the window's file label the name of the file at path (its
    // last part), which the window's curves were read from.
    void (*name_file_read)(int window, const char *path) = [](int, const char *) {};
    // Maps again the label and the drawn buttons lying on the window's
    // drawing area, so that they stay above a picture copied onto it.
    void (*raise_window_children)(int window) = [](int) {};
    // The background pixel of the window's drawing area; false (pixel
    // untouched) when the window has none.
    bool (*window_background)(int window, unsigned long *pixel) = [](int, unsigned long *) { return false; };
    // Gives the shell of the window the size width x height (pixels).
    void (*resize_window_shell)(int window, int width, int height) = [](int, int, int) {};
    // Maps (on = 1) or unmaps (on = 0) the window's read-out field.
    void (*map_readout)(int window, int on) = [](int, int) {};
    // Maps (on = 1) or unmaps (on = 0) the window's two drawn buttons
    // (zoom and rescale), which show on the current window only.
    void (*map_controls)(int window, int on) = [](int, int) {};
    // The XOR echo context of the pointer tools (an X GC), made when it
    // does not exist yet; null without a display.
    void *(*echo_gc)() = []() -> void * { return nullptr; };
    // Draws a rubber-band echo with it: kind 0 a line, 1 a rectangle;
    // rotate != 0 first moves to the next plane mask.
    void (*draw_echo)(int kind, int rotate, unsigned long drawable, int x0, int y0, int x1, int y1) =
        [](int, int, unsigned long, int, int, int, int) {};
    // Refreshes the limit fields, and the formula-domain fields, of the
    // axis dialog when it is shown.
    void (*refresh_axis_limits)() = [] {};
    void (*refresh_axis_domain)() = [] {};
    // The reading end of the pipe the program's deferred signals are
    // written into (-1 when there is none), and what to do when it holds
    // a byte: the pointer grab loops wait on it beside the X connection.
    int (*signal_fd)() = [] { return -1; };
    void (*signal_ready)() = [] {};
    // What the pointer grab loops see, for an observer that drives them
    // (the default ignores it): kind 0 the grab on `window` was just taken;
    // kind 1 a grab loop read `event` (an XEvent) and acts on it now;
    // kind 2 a polling grab loop is about to read the pointer again.
    void (*pointer_grab_seen)(int kind, unsigned long window, const void *event) =
        [](int, unsigned long, const void *) {};
    // Hands an Expose (an XEvent) that a pointer grab loop read to the
    // toolkit, so that the exposed window is repainted while the loop runs.
    void (*dispatch_expose)(const void *event) = [](const void *) {};
    // Recomputes and draws the surface raster of window w on the target
    // (the engine's DrawImage, when its snapshot cannot be reused). The
    // default draws no raster.
    void (*draw_raster)(LocalWindow *target, int window) = [](LocalWindow *, int) {};
    // Paints the 3-D picture of window w's surface on the target (the
    // engine's DrawImage3D). The default paints none.
    void (*draw_image3d)(LocalWindow *target, int window) = [](LocalWindow *, int) {};
    // Window w's 3-D view was switched off: its grid and face curves go
    // and its 3-D related menu entries become sensitive again.
    void (*view3d_off)(int window) = [](int) {};
    // Window w's 3-D view was switched on: its 3-D related menu entries
    // become insensitive.
    void (*view3d_on)(int window) = [](int) {};

    // The pointer placements on plot window w (the X device's pointer
    // tools), in coordinate mode 0 (fractions of the plot area), 1 or 2
    // (data coordinates). Each gives 1 with its outputs written; 0, writing
    // nothing, when nothing was placed (no X window, refused grab, no
    // drawing target, another mode). The defaults place nothing. A text
    // box of width x height pixels turned by angle degrees, by its anchor:
    int (*window_place_text)(int window, int width, int height, float *x, float *y, double angle, int mode) =
        [](int, int, int, float *, float *, double, int) { return 0; };
    // A symbol, by its centre:
    int (*window_place_symbol)(int window, float *x, float *y, int mode) =
        [](int, float *, float *, int) { return 0; };
    // A line, an arrow (tail to head) and a box (top-left corner first):
    int (*window_place_line)(int window, float *x1, float *y1, float *x2, float *y2, int mode) =
        [](int, float *, float *, float *, float *, int) { return 0; };
    int (*window_place_arrow)(int window, float *x1, float *y1, float *x2, float *y2, int mode) =
        [](int, float *, float *, float *, float *, int) { return 0; };
    int (*window_place_box)(int window, float *x1, float *y1, float *x2, float *y2, int mode) =
        [](int, float *, float *, float *, float *, int) { return 0; };
    // The current window's export picture as one byte per pixel with its
    // 256-entry palette (xdevice/window_8bit.h: Ard_window_picture): 0
    // when made (*picture allocated; the caller frees it), 1 when there is
    // no export image, 2 when it could not be converted. The default makes
    // none.
    int (*window_picture)(unsigned char **picture, int *width, int *height, unsigned short *red,
                          unsigned short *green, unsigned short *blue) =
        [](unsigned char **, int *, int *, unsigned short *, unsigned short *, unsigned short *) { return 1; };

    // ---- Axis formulas (src/analysis) -------------------------------------
    // Evaluates an axis formula at (x, y) into *result: 1, or 0 when the
    // formula does not compile (result untouched). The default compiles
    // nothing, so a formula axis is drawn as a linear one.
    int (*axis_formula_calc)(const char *formula, float x, float y, float *result) =
        [](const char *, float, float, float *) { return 0; };
    // 1 when an axis formula uses both x and y.
    int (*axis_formula_uses_xy)(const char *formula) = [](const char *) { return 0; };

    // ---- Hardcopy (src/print) --------------------------------------------
    // Marks a dialog's button (a Widget, null for none) busy (on = 1) or
    // gives it back the colour remembered in `slot` (on = 0), and lets the
    // screen show it.
    void (*show_busy_button)(void *button, int slot, int on) = [](void *, int, int) {};
    // Gives the X toolbox the display, screen, foreground and background
    // pixels and font (an XFontStruct) its objects are drawn with; a plot
    // window calls it each time it is opened or redrawn.
    void (*toolbox_init)(void *display, int screen, unsigned long foreground, unsigned long background,
                         void *font) = [](void *, int, unsigned long, unsigned long, void *) {};
    // Shows a failure of the drawing or hardcopy path in the modal error
    // box and returns once the user has closed it; false when no box could
    // be shown (no display, no fonts yet): the caller then reports the
    // message as text.
    bool (*show_error_box)(const char *message) = [](const char *) { return false; };
    // A new plot (xplot_plot) ends any page print in progress: the print
    // mode's page flags go back to a single upright plot.
    void (*reset_print_mode)() = [] {};

    // ---- Analysis (src/analysis) -----------------------------------------
    // The formula history list changed: the history viewer, when it is
    // shown, shows the new list.
    void (*formula_list_changed)() = [] {};
    // Dispatches every pending X event (a long fit keeps the display and
    // its dialogs alive); never called without a display.
    void (*pump_events)() = [] {};
    // The FFT component table changed: the FFT dialog, when it is shown,
    // shows the new text.
    void (*show_fft_table)() = [] {};
    // A statistics table to show: the statistics window opens when it is
    // not shown and takes the text (never called without a display).
    void (*show_statistics)(const char *text) = [](const char *) {};

    // ---- Surfaces (src/surface) ------------------------------------------
    // 1 while the contour dialog is shown.
    int (*contour_dialog_shown)() = [] { return 0; };
    // Pops the contour dialog down when it is shown.
    void (*close_contour_dialog)() = [] {};
    // Opens the surface-geometry and contour dialogs on the current set
    // (the menu's "Contours...") and writes its default level list.
    void (*open_contour_dialogs)() = [] {};
    // Opens the surface-geometry and contour dialogs again on the current
    // set after a saved plot was restored, and shows the set's own levels
    // in the level text (no default list).
    void (*reopen_contour_dialogs)() = [] {};
    // Socket input of the server build is held (on = 1) or given back
    // (on = 0); holds nest. A contour Apply holds it while it traces, so
    // that no request replaces the set under it.
    void (*hold_socket_input)(int on) = [](int) {};
    // 1 once the colour set-up has finished (the colour cells exist or were
    // received); a program without a shell has no set-up to wait for.
    int (*colours_set)() = [] { return 1; };
    // Stores the colours of the LUT cells (COLORMAP.base at each LUT pixel)
    // into the X colour maps that hold them: the default map when the
    // cells were allocated there, the program's own map, window w's private
    // map and the colour-base map. Only on an 8-bit PseudoColor display
    // once the colours are set up.
    void (*store_lut_cells)(int window) = [](int) {};
    // The surface view window: 1 with its drawing area's width and height
    // while it is shown, else 0 (no window: the build is done blind).
    int (*surface_view_area)(int *width, int *height) = [](int *, int *) { return 0; };
    // Shows the picture of the view build just made (VIEWSURF, VIEWLEVELS,
    // histog), whose colour levels span the values lo..hi.
    void (*surface_view_show)(float lo, float hi) = [](float, float) {};
    // Frees the view's picture and clears the window when it is shown.
    void (*surface_view_drop)() = [] {};
    // A colour-scale editor, when shown, shows its fields (box 1:
    // box_editor, 0: bar_editor); the surface-geometry dialog, when shown,
    // shows its fields (geometry_panel).
    void (*scale_editor_show)(int box) = [](int) {};
    void (*geometry_fields_show)() = [] {};
    // The stretch dialog, when it is shown, shows the current window's
    // stretch in its fields, respectively redraws its histogram.
    void (*stretch_fields)() = [] {};
    void (*stretch_histogram)() = [] {};

    // ---- Data reading (src/read) -----------------------------------------
    // The column filter was analysed: when the filter dialog is shown, it
    // shows the summary in its "Analyzed filter" text and the answer is 1;
    // 0 when the dialog is not shown (the summary goes nowhere).
    int (*show_filter_summary)(const char *summary) = [](const char *) { return 0; };

    // ---- Projects (src/project) ------------------------------------------
    // The current plot window's size as width x 10000 + height; 0 without
    // a plot window.
    void (*get_window_size)(int *packed) = [](int *packed) { *packed = 0; };
    // Resizes the current plot window to a packed size (ignored under a
    // read mode or without a plot window).
    void (*set_window_size)(int packed) = [](int) {};
    // Opens the first free plot window (1 to 11) and makes it current.
    void (*open_free_window)() = [] {};
    // The paper record's custom width, custom height and plot size (cm),
    // as a project's paper file keeps them: read into v, or set from v.
    void (*get_custom_paper)(float v[3]) = [](float v[3]) {
        v[0] = 100.0f;
        v[1] = 30.0f;
        v[2] = -1.0f;
    };
    void (*set_custom_paper)(const float v[3]) = [](const float *) {};
    // A project's index differs from its plot files or cannot be read: the
    // recovery dialog opens on the project (relative to base_dir) with the
    // report of its check. Loading goes on without waiting.
    void (*open_recovery)(const char *base_dir, const char *project) = [](const char *, const char *) {};
    // The current project's plots changed (saved, replaced, deleted): the
    // page-setting dialog, when shown, lists them anew.
    void (*page_plots_changed)() = [] {};
    // Another project became the current one: the page-setting dialog,
    // when shown, shows its pages and plots.
    void (*page_project_changed)() = [] {};
    // Start-up: the page code's copy of a plot index is emptied.
    void (*reset_page_index)() = [] {};

    // ---- Pages (src/page) ------------------------------------------------
    // The paper's width and height (cm) of the paper record.
    void (*paper_size)(float *width, float *height) = [](float *width, float *height) {
        *width = 21.0f;
        *height = 29.7f;
    };
    // The save and restore dialog shows the current project's plot list anew.
    void (*saved_plot_list_changed)() = [] {};
    // The page-setting dialog, when it is built, shows what its record
    // (page/page_dialogs.h) holds now: after a change made outside its own
    // callbacks.
    void (*show_page_setting)() = [] {};
    // The page-setting dialog's preview area is cleared, then shows the
    // icon of the saved plot `plot` (relative to the base directory) when
    // it is not null and has one.
    void (*show_page_plot_icon)(const char *plot) = [](const char *) {};
    // The page-annotation dialog: show 1 counts a use, builds the dialog
    // when it is not built, opens the page view when it is not shown and
    // pops the dialog up above the others; show 0 pops it down.
    void (*page_annotation_window)(int show) = [](int) {};
    // The page-annotation dialog's widgets show page_dialogs.annotation.
    void (*page_annotation_refresh)() = [] {};
    // The page-annotation dialog was closed or destroyed: the page-setting
    // dialog, when shown, turns its "Page annotation" toggle off without
    // running the toggle's callback.
    void (*page_annotation_closed)() = [] {};

    // ---- Page view and paper (src/page, src/print) -------------------------
    // The pointer placements on the page view, in view pixels; each gives 1
    // when the user placed something, 0 when nothing was placed (no view on
    // the screen, or it went away during the gesture). The defaults place
    // nothing. A dragged rectangle, corners ordered (x1 <= x2, y1 <= y2):
    int (*page_get_box)(float *x1, float *y1, float *x2, float *y2) =
        [](float *, float *, float *, float *) { return 0; };
    // A press-drag-release line, from the press to the release:
    int (*page_get_line)(float *x1, float *y1, float *x2, float *y2) =
        [](float *, float *, float *, float *) { return 0; };
    // A text box of width x height pixels turned by angle degrees, placed
    // by its anchor: the pointer position at the release.
    int (*page_get_text_box)(int width, int height, double angle, float *x, float *y) =
        [](int, int, double, float *, float *) { return 0; };
    // Draws the current page on the page view while the view is shown
    // (what Plot_drawsettbigpage runs); the default has no view to draw.
    void (*draw_page_view)() = [] {};
    // The paper changed: the page view is redrawn when it is shown and a
    // page is current (Plot_drawsettbigpage).
    void (*redraw_page_view)() = [] {};
    // The page-setting dialog's paper menu and size labels follow paper
    // type 0..5, when that dialog exists.
    void (*page_paper_shown)(int type) = [](int) {};
    // The paper controls of the print dialog (print/paper.h) while that
    // dialog exists; null before it is built and once it is destroyed.
    const PrintPaperControls *(*print_paper_controls)() =
        []() -> const PrintPaperControls * { return nullptr; };
    // A page cell was filled from the current window: the window's curve
    // count and limits are recorded in its saved settings.
    void (*upload_settings)() = [] {};
    // The print dialog's command-file mode writes its file through the
    // command language's writer.
    void (*print_command_file)(const PrintRequest &request) = [](const PrintRequest &) {};
};

extern ShellHooks shell_hooks;
