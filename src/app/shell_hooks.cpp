// The shell's answers to the upward calls of the lower floors.
#include "app/shell_hooks.h"

#include "analysis/axis_formula_eval.h"
#include "app/analysis_dialogs.h"
#include "app/axis_dialog.h"
#include "app/colour_scale_editors.h"
#include "app/colour_setup.h"
#include "app/contour_dialog.h"
#include "app/dialog_runtime.h"
#include "app/dialog_usage.h"
#include "app/formula_dialog.h"
#include "app/message.h"
#include "app/page_annotation_dialog.h"
#include "app/page_pointer.h"
#include "app/page_setting_dialog.h"
#include "app/page_view.h"
#include "app/plot_widgets.h"
#include "app/plot_window.h"
#include "app/project_dialog.h"
#include "app/column_filter_dialog.h"
#include "app/recovery_dialog.h"
#include "app/pointer_select.h"
#include "app/print_dialog.h"
#include "app/startup.h"
#include "app/stretch_dialog.h"
#include "app/surface_geometry_dialog.h"
#include "app/surface_view_window.h"
#include "app/view3d_menu.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/variant.h"
#include "command/command_writer.h"
#include "draw/layout.h"
#include "page/page_base.h"
#include "page/page_dialogs.h"
#include "page/page_lists.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_mode.h"
#include "print/print_pipeline.h"
#include "read/compress.h"
#include "view3d/image3d.h"
#include "view3d/raster.h"
#include "xdevice/error_box.h"
#include "xdevice/pointer_tools.h"
#include "xdevice/screen_redraw.h"
#include "xdevice/screen_window.h"
#include "xdevice/window_8bit.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xdevice.h"
#include "xdevice/xtoolbox.h"

// Connects code that must not depend on the shell to the shell's own functions, by assigning one
// record of callbacks that such code calls through shell_hooks. Functions whose signatures fit are
// stored directly; lambdas without captures adapt the rest, by casting void pointers back to X
// types, dropping a result or reading a global. Those lambdas look at globals such as disp,
// imageGc, SHOW and PAPER when they are called, so the record can be installed before the display
// is open. Once the record is filled, Ard_reset_X_pos sets the starting plot geometry.
void Ard_install_shell_hooks()
{
    // Designated initialisers must follow the order in which ShellHooks declares its members, so a
    // new hook goes at its declared place and not simply at the end. The assignment replaces the
    // whole record: a member left out here falls back to its default, and a callback stored
    // earlier is lost. A test driver that wants its own pointer_grab_seen therefore has to set it
    // after this call.
    shell_hooks = ShellHooks{
        .is_server_build = Ard_is_server_build,
        .exit_notify = Ard_exit_notify,
        .update_usage = [] { ArdenoUpdateCompta(); },
        .remove_temporary_files = Ard_remove_tmp,
        .show_message = Ard_show_message_window,
        .display_defaults = X_display_defaults,
        .engine_display = [] { return disp != nullptr; },
        .image_context = []() -> void * { return imageGc; },
        .prepare_window = X_prepare_window,
        .map_window = X_map_window,
        .redraw_window_now = Ard_redraw_window_now,
        .queue_expose = [](unsigned long xwin) { XCLeararea(xwin); },
        .screen_text_pixels = X_text_pixels,
        .show_back_pixmap = X_show_back_pixmap,
        .screen_text_extents = X_text_extents,
        .restore_raster_snapshot = X_restore_raster_snapshot,
        .take_raster_snapshot = X_take_raster_snapshot,
        .await_display_input = X_await_input,
        .screen_size = X_screen_size,
        .make_pointer_tools = init_cursors,
        .reset_paper_size = Paper_reset_size,
        .show_readout = Ard_show_readout,
        .name_file_read = Ard_name_file_label,
        .raise_window_children = Ard_raise_window_children,
        .window_background = Ard_window_background,
        .resize_window_shell = Ard_resize_window_shell,
        .map_readout = Ard_map_readout,
        .map_controls = Ard_map_controls,
        .echo_gc = []() -> void * {
            // echoGC is read after init_cursors and at the time of the call, so the caller gets
            // its current value and not the one it had at installation. It travels as void *, and
            // the receiver has to cast it back to a GC.
            init_cursors();
            return echoGC;
        },
        .draw_echo = [](int kind, int rotate, unsigned long d, int x0, int y0, int x1, int y1) {
            // init_cursors comes before the test so that the first echo can already find a
            // context. If echoGC is still null afterwards, the marker is skipped without a message
            // and the caller is not told.
            init_cursors();
            if (echoGC)
                drawmarkers(kind, rotate, d, echoGC, x0, y0, x1, y1);
        },
        .refresh_axis_limits = Plot_setaxes,
        .refresh_axis_domain = Plot_set_domain,
        .signal_fd = Ard_signal_fd,
        .signal_ready = Ard_signal_ready,
        // Nothing watches the grab loops in the programs; a test driver does.
        .pointer_grab_seen = [](int, unsigned long, const void *) {},
        .dispatch_expose =
            [](const void *event) { XtDispatchEvent(static_cast<XEvent *>(const_cast<void *>(event))); },
        .draw_raster = Ard_draw_raster,
        .draw_image3d = Ard_draw_image3d,
        .view3d_off = Ard_view3d_off,
        .view3d_on = gra_unsensitive3D,
        .window_place_text = xplot_set_text,
        .window_place_symbol = xplot_set_symb,
        .window_place_line = xplot_set_line,
        .window_place_arrow = xplot_set_arr,
        .window_place_box = xplot_set_box,
        .window_picture = Ard_window_picture,
        .axis_formula_calc = Ard_axis_formula_calc,
        .axis_formula_uses_xy = Ard_axis_formula_uses_xy,
        .show_busy_button = [](void *button, int slot, int on) {
            // The button crosses the hook as void *, so the compiler cannot check it here. The
            // cast back is valid only for a pointer that started as a widget handle; slot and on
            // pass through unchanged.
            set_red_button(static_cast<_WidgetRec *>(button), slot, on);
        },
        .toolbox_init =
            [](void *display, int screen, unsigned long foreground, unsigned long background, void *font) {
                // Display and font lose their types on the way through the hook. The caller must
                // pass a real Display and a pointer to an XFontStruct, not the numeric Font id
                // that other Xlib calls take, because nothing here would catch the mistake.
                xtb_init(static_cast<Display *>(display), screen, foreground, background,
                         static_cast<XFontStruct *>(font));
            },
        .show_error_box = err_box_modal,
        .reset_print_mode = Ard_reset_print_mode,
        .formula_list_changed = Ard_formula_list_refresh,
        .pump_events = just_a_look,
        .show_fft_table = Ard_fft_show_table,
        .show_statistics = Ard_stats_show_window,
        .contour_dialog_shown = [] { return W_plotstate[ARD_DLG_CONTOUR].shown; },
        .close_contour_dialog = Ard_contour_dialog_close,
        .open_contour_dialogs = Ard_contour_dialogs_open,
        .reopen_contour_dialogs = Ard_contour_dialogs_reopen,
        .hold_socket_input = Ard_hold_socket_input,
        .colours_set = [] { return INITC.colours_set; },
        .store_lut_cells = Ard_store_lut_cells,
        .surface_view_area = Ard_surface_view_area,
        .surface_view_show = Ard_surface_view_show,
        .surface_view_drop = Ard_surface_view_drop,
        .scale_editor_show = Ard_scale_editor_show,
        .geometry_fields_show = Ard_geometry_fields_show,
        .stretch_fields = Ard_stretch_show_fields,
        .stretch_histogram = Ard_stretch_draw_histogram,
        .show_filter_summary = Ard_filter_show_summary,
        .get_window_size = get_windowWH,
        .set_window_size = set_windowWH,
        // A window already opened at start-up to show a result stays the
        // one window, as when the last project is found.
        .open_free_window =
            [] {
                // SHOW is tested at each call, not at installation. A request made while Ard_main
                // still has SHOW set opens nothing, and the same hook opens windows again after
                // Ard_main has cleared it.
                if (SHOW == 0)
                    main_plot_sub(-1);
            },
        .get_custom_paper =
            [](float v[3]) {
                // The order width, height, plot size is an agreement with set_custom_paper and
                // with the callers. The parameter is really a plain pointer, so the caller must
                // provide room for three floats.
                v[0] = PAPER.custom_width;
                v[1] = PAPER.custom_height;
                v[2] = PAPER.plot_size;
            },
        .set_custom_paper =
            [](const float v[3]) {
                // The order matches get_custom_paper, so three values read there can be written
                // back unchanged. This assigns only the custom fields; PAPER.width and
                // PAPER.height, which paper_size reports, are not assigned here, so storing a
                // custom size does not by itself change what that hook returns.
                PAPER.custom_width = v[0];
                PAPER.custom_height = v[1];
                PAPER.plot_size = v[2];
            },
        .open_recovery = Plot_databaserecovery2,
        .page_plots_changed = Plot_testpageproj,
        .page_project_changed = Plot_drawrefrselect2,
        .reset_page_index = init_page_data_base,
        .paper_size =
            [](float *width, float *height) {
                *width = PAPER.width;
                *height = PAPER.height;
            },
        .saved_plot_list_changed = Plot_Load_saveList2,
        .show_page_setting = Ard_page_setting_show,
        .show_page_plot_icon = Ard_page_plot_icon,
        .page_annotation_window = Ard_page_annotation_window,
        .page_annotation_refresh = Ard_page_annotation_show,
        .page_annotation_closed = Ard_page_setting_show,
        // The page view takes the boxes, lines and text boxes dragged in it
        // and draws the page, redrawn on every change of the paper.
        .page_get_box = Ard_page_get_box,
        .page_get_line = Ard_page_get_line,
        .page_get_text_box = Ard_page_get_text_box,
        .draw_page_view = Ard_draw_page_view,
        .redraw_page_view = Plot_drawsettbigpage,
        .page_paper_shown = Ard_page_setting_paper,
        .print_paper_controls = Ard_print_paper_controls,
        .upload_settings = upload_settings,
        .print_command_file = Plot_toshell,
    };
    // The plot geometry table starts from the program's own values.
    Ard_reset_X_pos();
}
