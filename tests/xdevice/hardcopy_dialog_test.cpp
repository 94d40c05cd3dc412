// The hardcopy options dialog on an Xvfb: the checks of Ok in their order
// with the dialog kept open, the device and disposition rows moving the
// fields to and from the device table, the keys of its inputs, HP-GL and
// PostScript written through it, and its modal loop closed by Cancel
// (with xdotool).
#include "draw/engine_fixture.h"

#include "base/globals.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "print/ps_device.h"
#include "xdevice/hardcopy_dialog.h"
#include "support/engine_display.h"
#include "support/ghostscript.h"
#include "support/xvfb.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class HardcopyDialog : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        STR_hard_devices();
        xplot_limit(1, 0, 10, 0, 100);
        const float x[4] = {0, 3, 6, 10};
        const float y[4] = {10, 80, 30, 90};
        fill_data(1, x, y, 4, 0, CURVE_DATA);
        xplot_title(1, "Through the dialog");
        target_ = std::make_unique<Target>(600, 400, 1);
    }
    void TearDown() override
    {
        if (display) {
            ho_dialog_destroy();
            ardeno_test::close_engine_display();
        }
        NODISPLAY = saved_nodisplay_;
        EngineTest::TearDown();
    }
    bool open()
    {
        set_up();
        return !IsSkipped() && !HasFatalFailure();
    }
    // On a display of its own: xdotool clicks Cancel by its place on the
    // screen, where the windows of tests running beside it on a shared
    // display could lie over the dialog and take the click.
    void set_up()
    {
        ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
        name_ = name;
        ardeno_test::open_engine_display(name);
        if (HasFatalFailure())
            return;
        const int scr = DefaultScreen(disp);
        xtb_init(disp, scr, normPixel, bgPixel, axisFont);
    }

    // The buttons of a row, left to right.
    std::vector<Window> buttons(Window row)
    {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        std::vector<Window> out;
        if (XQueryTree(disp, row, &root, &parent, &children, &n)) {
            out.assign(children, children + n);
            XFree(children);
        }
        return out;
    }
    ToolboxHandlerCode release(Window w)
    {
        XEvent e{};
        e.type = ButtonRelease;
        e.xbutton.window = w;
        e.xbutton.display = disp;
        return ho_dialog_event(&e);
    }
    // Ok, with the error report on standard output: what it reported.
    std::string ok(ToolboxHandlerCode expected)
    {
        NODISPLAY = 1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(release(ho_ok_button()), expected);
        NODISPLAY = saved_nodisplay_;
        return testing::internal::GetCapturedStdout();
    }
    static std::string text(Window field)
    {
        char t[XTB_MAX_INPUT];
        xtb_ti_get(field, t, nullptr);
        return t;
    }
    ToolboxHandlerCode key(Window field, KeySym sym, unsigned state = 0)
    {
        XEvent e{};
        e.type = KeyPress;
        e.xkey.display = disp;
        e.xkey.window = field;
        e.xkey.keycode = XKeysymToKeycode(disp, sym);
        e.xkey.state = state;
        return ho_dialog_event(&e);
    }
    bool mapped()
    {
        XWindowAttributes a;
        return XGetWindowAttributes(disp, window_, &a) && a.map_state == IsViewable;
    }

    std::unique_ptr<Target> target_;
    ardeno_test::TempDir dir_;
    std::string name_;
    int saved_nodisplay_ = NODISPLAY;
    Window window_ = 0;
};

}  // namespace

// The dialog is built once a process: one test walks it from its first
// opening to its modal loop.
TEST_F(HardcopyDialog, OkChecksInOrderAndPrintsThroughTheChosenDevice)
{
    if (!open())
        return;
    const int scr = DefaultScreen(disp);
    const Window parent = XCreateSimpleWindow(disp, RootWindow(disp, scr), 100, 50, 600, 400, 0, 0, bgPixel);
    XMapWindow(disp, parent);
    XSync(disp, False);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ho_dialog_open(parent, "plot1", &target_->L));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XCreate window from drawlib (make_dialog)\n");
    HardcopyOptions *o = ho_options();
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->plot_name, "plot1");
    window_ = make_dialog("plot1", &target_->L).win;
    XSync(disp, False);
    EXPECT_TRUE(mapped());
    // Centred over the parent window.
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(disp, window_, &a));
    EXPECT_EQ(a.x, 100 + 300 - (a.width + 4) / 2);
    EXPECT_EQ(a.y, 50 + 200 - (a.height + 4) / 2);
    char *title = nullptr;
    ASSERT_TRUE(XFetchName(disp, window_, &title));
    EXPECT_STREQ(title, "Hardcopy Dialog");
    XFree(title);

    const std::vector<Window> devices = buttons(o->device_row);
    const std::vector<Window> dispositions = buttons(o->disposition_row);
    ASSERT_EQ(devices.size(), 2u);
    ASSERT_EQ(dispositions.size(), 2u);
    EXPECT_EQ(xtb_br_get(o->device_row), -1);
    EXPECT_EQ(xtb_br_get(o->disposition_row), -1);

    // Each check in its order; the dialog stays open.
    EXPECT_NE(ok(XTB_HANDLED).find("Must specify an output device\n"), std::string::npos);
    release(devices[HARD_HPGL]);
    EXPECT_EQ(text(o->max_dimension), "27.5");
    EXPECT_EQ(text(o->title_size), "14");
    EXPECT_EQ(text(o->axis_size), "12");
    EXPECT_EQ(text(o->name), "");
    EXPECT_NE(ok(XTB_HANDLED).find("Must specify `To File' or `To Device'\n"), std::string::npos);
    release(dispositions[HO_TO_FILE]);
    EXPECT_EQ(text(o->name), "vellum.hpgl");
    xtb_ti_set(o->max_dimension, "wide", nullptr);
    xtb_ti_set(o->title_size, "", nullptr);
    xtb_ti_set(o->axis_size, "0", nullptr);
    EXPECT_NE(ok(XTB_HANDLED).find("Bad maximum dimension\n"), std::string::npos);
    xtb_ti_set(o->max_dimension, "inf", nullptr);
    EXPECT_NE(ok(XTB_HANDLED).find("Bad maximum dimension\n"), std::string::npos);
    xtb_ti_set(o->max_dimension, "15", nullptr);
    EXPECT_NE(ok(XTB_HANDLED).find("Bad title font size\n"), std::string::npos);
    xtb_ti_set(o->title_size, "-3", nullptr);
    EXPECT_NE(ok(XTB_HANDLED).find("Bad title font size\n"), std::string::npos);
    xtb_ti_set(o->title_size, "14", nullptr);
    EXPECT_NE(ok(XTB_HANDLED).find("Bad axis font size\n"), std::string::npos);
    xtb_ti_set(o->axis_size, "12", nullptr);
    XSync(disp, False);
    EXPECT_TRUE(mapped());

    // Keys: typed characters are appended, backspace drops one, control-U
    // empties the field.
    xtb_ti_set(o->name, "", nullptr);
    EXPECT_EQ(key(o->name, XK_a), XTB_HANDLED);
    key(o->name, XK_b);
    EXPECT_EQ(text(o->name), "ab");
    key(o->name, XK_BackSpace);
    EXPECT_EQ(text(o->name), "a");
    key(o->name, XK_u, ControlMask);
    EXPECT_EQ(text(o->name), "");

    // "To File" on HPGL writes HP-GL and ends the dialog.
    const std::string hpgl = dir_.file("plot.hpgl");
    ASSERT_EQ(xtb_ti_set(o->name, hpgl.c_str(), nullptr), 1);
    EXPECT_EQ(ok(XTB_STOP), "");
    std::string out = ardeno_test::read_file(hpgl);
    EXPECT_EQ(out.rfind("PG;IN;\nDI1,0;\n", 0), 0u) << out.substr(0, 60);
    ASSERT_GE(out.size(), 10u);
    EXPECT_EQ(out.substr(out.size() - 10), "SP;PG;IN;\n");
    EXPECT_NE(out.find("LBThrough the dialog\003;"), std::string::npos);
    // The whole window went through the HP-GL device alone: no PostScript
    // comment, operator or scale line.
    for (const char *ps : {"\n%", "%!", " scale\n", " moveto", " lineto", "stroke", "setrgbcolor", "showpage"})
        EXPECT_EQ(out.find(ps), std::string::npos) << ps;
    ho_dialog_close();

    // Another device: the fields go back into the HPGL entry, the
    // PostScript entry's come up.
    release(devices[HARD_PS]);
    EXPECT_FLOAT_EQ(hard_devices[HARD_HPGL].max_size, 15.0f);
    EXPECT_EQ(std::string(hard_devices[HARD_HPGL].default_file), hpgl.substr(0, 24));
    EXPECT_EQ(text(o->name), "vellum.ps");
    EXPECT_EQ(text(o->title_family), "Times-Bold-iso");
    EXPECT_EQ(text(o->title_size), "17.1");
    // The disposition moves the name between the entry's file and printer.
    release(dispositions[HO_TO_DEVICE]);
    EXPECT_EQ(text(o->name), "lp");
    release(dispositions[HO_TO_FILE]);
    EXPECT_EQ(text(o->name), "vellum.ps");
    const std::string ps = dir_.file("plot.ps");
    ASSERT_EQ(xtb_ti_set(o->name, ps.c_str(), nullptr), 1);
    EXPECT_EQ(ok(XTB_STOP), "");
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(ps, &log)) << log;
    EXPECT_EQ(ardeno_test::read_file(ps).rfind("%!PS-Adobe", 0), 0u);

    // The modal loop: xdotool presses Cancel while the dialog shows.
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(disp, ho_cancel_button(), DefaultRootWindow(disp), 5, 5, &x, &y, &child);
    ho_dialog_close();
    XSync(disp, False);
    ASSERT_TRUE(ardeno_test::click_while_shown(name_, "Hardcopy Dialog", x, y));
    ho_dialog(parent, "plot1", &target_->L);
    XSync(disp, False);
    EXPECT_FALSE(mapped());
    // Destroyed, the dialog is built anew at its next opening.
    ho_dialog_destroy();
    EXPECT_EQ(ho_options(), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_NE(make_dialog("plot1", &target_->L).win, window_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XCreate window from drawlib (make_dialog)\n");
    XDestroyWindow(disp, parent);
    XSync(disp, False);
}
