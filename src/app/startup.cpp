// Start-up order, the main loop, the event pumps and the manual's version
// line.
//
// Both programs run Ard_main. The order is fixed: locale, device table,
// program path, version text, first option pass, global defaults and
// preferences, then either the headless server (which never comes back) or
// the X toolkit and everything that needs the display, and the main loop.
// Where the two builds differ, Ard_main calls the hooks of base/variant.h.
#include "app/startup.h"

#include "annotate/curve_settings.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/digitizer_window.h"
#include "base/message.h"
#include "setup/init_vars.h"
#include "setup/manual.h"
#include "setup/options.h"
#include "app/lut_base.h"
#include "app/window_services.h"
#include "app/pointer_hover.h"
#include "read/dirlist.h"
#include "setup/preferences.h"
#include "setup/updater.h"
#include "app/dialog_usage.h"
#include "app/project_dialog.h"
#include "app/widget_utils.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "base/variant.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/driver_report.h"
#include "xdevice/xfonts.h"
#include "print/paper.h"
#include "print/ps_device.h"
#include "project/project_base.h"

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

XtAppContext UxAppContext;
Widget UxTopLevel;

namespace {

// Index of dialog state of the project dialog.
constexpr int kProjectDialog = 3;

// Writes `text` over the characters of t at position `at`, when they fit.
void put_text(char *t, int size, int at, const char *text)
{
    int n = static_cast<int>(std::strlen(text));
    if (at >= 0 && at + n <= size)
        std::memcpy(t + at, text, static_cast<size_t>(n));
}

// X toolkit start: application context, display, application shell placed
// at 0,0 with the size of the screen. A display that cannot be opened ends
// the process with status -1.
void open_toolkit(int *argc, char **argv)
{
    const std::string app_class = std::string(Ard_program_name()) + ".ad";
    XtToolkitInitialize();
    UxAppContext = XtCreateApplicationContext();
    display = XtOpenDisplay(UxAppContext, nullptr, Ard_program_name(), app_class.c_str(), nullptr, 0, argc,
                            argv);
    if (!display) {
        const char *name = std::getenv("DISPLAY");
        std::printf("%s : cannot open the display %s\n", Ard_program_name(),
                    name ? Ard_visible(name).c_str() : "(DISPLAY not set)");
        std::fflush(stdout);
        std::exit(-1);
    }
    screen = DefaultScreen(display);
    UxTopLevel = XtVaAppCreateShell(Ard_program_name(), app_class.c_str(), applicationShellWidgetClass, display,
                                    nullptr);
}

void size_shell()
{
    XtVaSetValues(UxTopLevel, XtNx, 0, XtNy, 0, XtNwidth, DisplayWidth(display, screen), XtNheight,
                  DisplayHeight(display, screen), nullptr);
}

XtInputId waiting_reports_input = 0;

void send_waiting_reports(XtPointer, int *, XtInputId *)
{
    Ard_send_waiting_reports();
    if (Ard_report_waiting_fd() < 0 && waiting_reports_input) {
        XtRemoveInput(waiting_reports_input);
        waiting_reports_input = 0;
    }
}

// Watches the report socket for room while reports wait.
void watch_waiting_reports()
{
    const int fd = Ard_report_waiting_fd();
    if (fd >= 0 && !waiting_reports_input && UxAppContext)
        waiting_reports_input = XtAppAddInput(UxAppContext, fd, reinterpret_cast<XtPointer>(XtInputWriteMask),
                                              send_waiting_reports, nullptr);
}

[[noreturn]] void main_loop()
{
    for (;;)
        if (Ard_main_loop_turn())
            Ard_variant_idle();
}

}  // namespace

void Ard_watch_waiting_reports()
{
    Ard_when_reports_wait(watch_waiting_reports);
    watch_waiting_reports();
}

bool Ard_main_loop_turn()
{
    XEvent event;
    XtAppNextEvent(UxAppContext, &event);
    XtDispatchEvent(&event);
    XEvent copy = event;
    Test_digitalization(&copy);
    copy = event;
    Test_mainplot_Motion(&copy);
    // The timers, inputs and signals already due run now: left to the next
    // XtAppNextEvent, they would run there and it would then wait for an
    // X event before the loop came back to its idle point.
    for (;;) {
        const XtInputMask due = XtAppPending(UxAppContext);
        if (due == 0)
            return true;
        if (due & XtIMXEvent)
            return false;
        XtAppProcessEvent(UxAppContext, due);
    }
}

void Include_version_manual()
{
    char english[11], french[11];
    std::snprintf(english, sizeof english, "%02d/%02d/%04d", ARD_RELEASE_MONTH, ARD_RELEASE_DAY, ARD_RELEASE_YEAR);
    std::snprintf(french, sizeof french, "%02d/%02d/%04d", ARD_RELEASE_DAY, ARD_RELEASE_MONTH, ARD_RELEASE_YEAR);
    for (int fr = 0; fr <= 1; ++fr) {
        int size = 0;
        char *t = Ard_manual_text_writable(fr, 0, &size);
        if (!t)
            continue;
        const char *at = std::strstr(t, "Version");
        if (!at)
            continue;
        int p = static_cast<int>(at - t) + 7 + 2;
        if (p + 5 + 2 + 10 > size)   // the line is too short to hold them
            continue;
        put_text(t, size, p, ARD_MANUAL_VERSION);
        put_text(t, size, p + 7, fr ? french : english);
    }
}

void get_more_defaults()
{
    if (!display)
        return;
    const char *v = XGetDefault(display, Ard_program_name(), "zoom");
    if (!v)
        return;
    int n = 8421;
    const char *s = v;
    while (*s == ' ' || *s == '\t')
        ++s;
    if (*s == '-' || *s == '+' || std::isdigit(static_cast<unsigned char>(*s)))
        if (std::isdigit(static_cast<unsigned char>(s[*s == '-' || *s == '+'])))
            scan_number(s, n);   // beyond the int range: the nearest end
    if (n != 8421 && n != 100 && WIDGET_ZOOM == 100)
        Ard_set_zoom(n);
}

void INIT_GCC4STRARDENO() { STR_hard_devices(); }

void just_a_look()
{
    if (!UxAppContext)
        return;
    while (XtAppPending(UxAppContext))
        XtAppProcessEvent(UxAppContext, XtIMAll);
}

void just_a_look_one()
{
    if (!UxAppContext)
        return;
    XEvent event;
    XtAppNextEvent(UxAppContext, &event);
    XtDispatchEvent(&event);
}

int Ard_main(int argc, char **argv)
{
    INIT_LOCALES();
    INIT_GCC4STRARDENO();
    argv0 = argv[0];
    Include_version_manual();
    get_plot_param_help(argc, argv);
    Ard_variant_prepass(argc, argv);
    Plot_init_vars();
    // The preferences are read once; the start applies them again after
    // the options and the display have set what they override.
    const PreferencesText prefs = Plot_read_preferences();
    Plot_apply_preferences(prefs);
    if (NODISPLAYFROMNET)
        NoDisplayMode(argc, argv);
    Ard_variant_batch(argc, argv);

    if (SHOW) {
        if (get_plotwin_no(windownum) == 0 && nothing_to_draw(windownum))
            SHOW = 0;
        if (SHOW)
            Copy_GRAPH(0, 1);
    }
    LASTSHOW = SHOW;

    open_toolkit(&argc, argv);
    Ard_watch_waiting_reports();
    Plot_load_fonts();
    size_shell();
    get_plot_param(argc, argv);
    get_more_defaults();
    init_stack_test_colors();
    Ard_variant_connect(argc, argv);
    if (LASTSHOW == 0)
        Plot_apply_preferences(prefs);
    Ard_variant_input();

    init_data_base();
    Plot_listreadinit();
    Plot_init_labels();
    init_lutbase();
    create_cmaps();
    Ard_variant_before_project();

    if (create_ARDENO_directory())
        Ard_variant_project_found();
    else
        while (Ard_dialog_shown(kProjectDialog))
            just_a_look_one();
    // A window opened to show a result is drawn from here on like any other
    // (its Exposes are not drawn while SHOW is set).
    if (SHOW) {
        SHOW = 0;
        if (windownum >= 1 && windownum < 12 && xplot_windows[windownum])
            xplot_redrawindow(windownum);
    }
    if (NODISPLAY == 0)
        ArdenoCheckCompta();
    read_curve_type_base();
    if (LASTSHOW == 0)
        Plot_apply_preferences(prefs);
    Plot_paper(PAPER.type + 1);
    main_loop();
}
