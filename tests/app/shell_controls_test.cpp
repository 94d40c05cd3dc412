// Every control of every shown window within reach: each dialog opened in
// turn on a 1024 x 768 screen, with no window manager and under twm, and
// the widget tree of every shown shell walked against the part of it the
// shell shows. A control (a button, a text field, a toggle, a scale, a
// list, a scroll bar...) wholly outside that part, or cut by its edge, is
// one the user cannot reach; one whose text runs into its shadow, one the
// user cannot read. The shell itself is no larger than the screen. The
// work area of a scrolled window stands apart: what it holds is reached
// by scrolling.
#include "every_dialog.h"
#include "shared_screen.h"

#include <X11/IntrinsicP.h>
#include <Xm/Gadget.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Primitive.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// What a user presses, types into, toggles, drags or picks from: every
// primitive widget and gadget but plain labels and separators.
bool is_control(Widget w)
{
    const WidgetClass c = XtClass(w);
    if (c == xmLabelWidgetClass || c == xmLabelGadgetClass || c == xmSeparatorWidgetClass ||
        c == xmSeparatorGadgetClass)
        return false;
    return XmIsPrimitive(w) || XmIsGadget(w);
}

ShellBox meet(const ShellBox &a, const ShellBox &b)
{
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

bool inside(const ShellBox &a, const ShellBox &room)
{
    return a.x >= room.x && a.y >= room.y && a.x + a.width <= room.x + room.width &&
           a.y + a.height <= room.y + room.height;
}

// Whether w is the work area of a scrolled window that scrolls it (its
// parent the clip window of an automatic scrolled window).
bool scrolled_work_area(Widget w)
{
    Widget clip = XtParent(w);
    Widget scrolled = clip ? XtParent(clip) : nullptr;
    if (!scrolled || !XmIsScrolledWindow(scrolled))
        return false;
    unsigned char policy = XmAPPLICATION_DEFINED;
    Widget clip_window = nullptr;
    XtVaGetValues(scrolled, XmNscrollingPolicy, &policy, XmNclipWindow, &clip_window, nullptr);
    return policy == XmAUTOMATIC && clip_window == clip;
}

// How much of its text a control's label cannot show for want of height:
// the text's height beyond the room inside its shadow and highlight (the
// blank margins may go); 0 when it has room or shows no text.
int text_cut(Widget w)
{
    if (!XmIsLabel(w) && !XmIsLabelGadget(w))
        return 0;
    XmString s = nullptr;
    XmRenderTable fonts = nullptr;
    unsigned char type = XmSTRING;
    Dimension margin_top = 0, margin_bottom = 0, shadow = 0, highlight = 0, height = 0;
    XtVaGetValues(w, XmNlabelType, &type, XmNlabelString, &s, XmNrenderTable, &fonts, XmNmarginTop, &margin_top,
                  XmNmarginBottom, &margin_bottom, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight,
                  XmNheight, &height, nullptr);
    int cut = 0;
    if (type == XmSTRING && s && !XmStringEmpty(s)) {
        const int room = height - 2 * (shadow + highlight) - margin_top - margin_bottom;
        cut = std::max(0, XmStringHeight(fonts, s) - room);
    }
    XmStringFree(s);
    return cut;
}

// The faults of the shown children of w, whose window's inside starts at
// `origin` in the shell and of which `room` is shown (both in the shell's
// coordinates).
void control_faults(Widget w, int origin_x, int origin_y, const ShellBox &room, std::set<std::string> &faults)
{
    for (Widget k : children_of(w)) {
        if (!XtIsRectObj(k) || !XtIsManaged(k) || !viewable(k))
            continue;
        const int border = XtIsWidget(k) ? k->core.border_width : 0;
        const ShellBox box{origin_x + k->core.x + border, origin_y + k->core.y + border, k->core.width,
                           k->core.height};
        if (is_control(k) && !inside(box, room))
            faults.insert(path_of(k) + where(box) + " not wholly in the shown part" + where(room));
        if (const int cut = is_control(k) ? text_cut(k) : 0; cut > 0)
            faults.insert(path_of(k) + where(box) + ": " + std::to_string(cut) + " px of its text cut");
        if (XtIsWidget(k))
            control_faults(k, box.x, box.y, scrolled_work_area(k) ? box : meet(box, room), faults);
    }
}

// The size of the shell's window as shown.
ShellBox shown_size(Widget shell)
{
    XWindowAttributes a{};
    XGetWindowAttributes(display, XtWindow(shell), &a);
    return {0, 0, a.width, a.height};
}

// Every fault of the shown shells: a control out of reach, a shell (with
// its frame) larger than the screen.
void shown_shell_faults(std::set<std::string> &faults)
{
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    for (Widget shell : shown_shells()) {
        const ShellBox size = shown_size(shell), frame = frame_of(shell);
        if (frame.width > width || frame.height > height)
            faults.insert(std::string(XtName(shell)) + where(frame) + " larger than the screen");
        control_faults(shell, 0, 0, size, faults);
    }
}

class ShellControls : public EveryDialog {
protected:
    // Opens every dialog in turn, `settled` after each, and checks the
    // shown shells after each opening: a dialog found whole may be cut
    // once another opens.
    void expect_every_control_within_reach(const std::function<bool()> &settled)
    {
        scattered_points();
        xplot_redrawindow(1);
        ASSERT_TRUE(settled());
        std::set<std::string> faults;
        shown_shell_faults(faults);
        for (const Opening &o : kOpenings) {
            o.open();
            ASSERT_TRUE(settled()) << o.name;
            EXPECT_TRUE(viewable(dialog_shell(o.index))) << o.name << " did not open";
            shown_shell_faults(faults);
        }
        EXPECT_TRUE(faults.empty()) << joined(std::vector<std::string>(faults.begin(), faults.end()));
    }
};

}  // namespace

TEST_F(ShellControls, EveryControlWithinItsShellWithoutAWindowManager)
{
    const std::string name = small_screen();
    if (name.empty())
        ARDENO_MISSING("a 1024x768 Xvfb");
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    ASSERT_EQ(DisplayWidth(display, screen), 1024);
    ASSERT_EQ(DisplayHeight(display, screen), 768);
    expect_every_control_within_reach([] {
        settle();
        return true;
    });
}

// Under each window manager: twm, and openbox, which announces its frame.
class ShellControlsUnderAManager : public ShellControls, public ::testing::WithParamInterface<WindowManager> {};

TEST_P(ShellControlsUnderAManager, EveryControlWithinItsShell)
{
    const SharedScreen managed("1024x768", GetParam());
    if (managed.name().empty())
        ARDENO_MISSING("a 1024x768 screen under " << window_manager_name(GetParam()) << " (" << managed.fault()
                                                  << ")");
    ASSERT_NO_FATAL_FAILURE(open_on(managed.name()));
    expect_every_control_within_reach(settle_under_manager);
}

ARDENO_ON_SHARED_SCREENS(ShellControlsUnderAManager, ::testing::ValuesIn(kWindowManagers));
