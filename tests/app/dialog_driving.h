// Driving a dialog in process as a user does (typing into a field,
// pressing a button, reading a label), the PostScript of plot window 1
// as the hardcopy pipeline prints it, and a dialog's picture as shown.
#pragma once

#include "toolkit_session.h"
#include "window_grab.h"

#include "app/annot_dialog.h"
#include "app/colour_setup.h"
#include "app/message.h"
#include "app/plot_window.h"
#include "app/shell_hooks.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "xdevice/xfonts.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/process.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Label.h>
#include <Xm/MenuShell.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

namespace ardeno_test {

inline void type(Widget w, const std::string &v) { XmTextSetString(w, const_cast<char *>(v.c_str())); }
inline void press(Widget w) { XtCallCallbacks(w, XmNactivateCallback, nullptr); }
inline void toggle(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, True); }

// The item an option menu shows.
inline Widget menu_history(Widget option_menu)
{
    Widget w = nullptr;
    XtVaGetValues(option_menu, XmNmenuHistory, &w, nullptr);
    return w;
}

// A label's text, its line breaks left out.
inline std::string label_of(Widget w)
{
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    std::string v;
    if (char *t = s ? static_cast<char *>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                          XmOUTPUT_ALL))
                    : nullptr) {
        v = t;
        XtFree(t);
    }
    if (s)
        XmStringFree(s);
    return v;
}

// The text of the message box, "" when none was opened.
inline std::string message_shown()
{
    return UxArdeno_messContext ? label_of(UxArdeno_messContext->label63) : "";
}

// One widget of a dialog's tree: its name, class, the position of its
// parent (-1: the shell; a pane's parent is read through its menu shell)
// and its label (null: not checked; line breaks left out).
struct WidgetRow {
    const char *name, *cls;
    int parent;
    const char *label;
};

// Checks the widgets at positions 0 .. count - 1, given by `at`, against
// the rows.
inline void expect_widget_tree(const WidgetRow *rows, int count, const std::function<Widget(int)> &at)
{
    auto pos_of = [&](Widget w) {
        for (int p = 0; p < count; ++p)
            if (at(p) == w)
                return p;
        return -2;
    };
    for (int p = 0; p < count; ++p) {
        Widget w = at(p);
        ASSERT_NE(w, nullptr) << p;
        EXPECT_STREQ(XtName(w), rows[p].name) << p;
        EXPECT_STREQ(XtClass(w)->core_class.class_name, rows[p].cls) << p;
        Widget parent = XtParent(w);
        if (XmIsMenuShell(parent))
            parent = XtParent(parent);
        EXPECT_EQ(p == 0 ? -1 : pos_of(parent), rows[p].parent) << p;
        if (rows[p].label) {
            std::string one_line = rows[p].label;
            std::erase(one_line, '\n');
            EXPECT_EQ(label_of(w), one_line) << p;
        }
    }
}

// The dialog's board is width x height and its shell, titled `title`,
// stands at (x, y).
inline void expect_shell(Widget board, const char *title, int width, int height, int x, int y)
{
    Widget shell = XtParent(board);
    char *t = nullptr;
    XtVaGetValues(shell, XtNtitle, &t, nullptr);
    EXPECT_STREQ(t, title);
    Dimension w = 0, h = 0;
    XtVaGetValues(board, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    Position px = -1, py = -1;
    XtVaGetValues(shell, XmNx, &px, XmNy, &py, nullptr);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y);
}

// The shell's hooks installed for the life of the object, then those
// found before put back.
class ShellHooksInstalled {
public:
    ShellHooksInstalled() { Ard_install_shell_hooks(); }
    ~ShellHooksInstalled() { shell_hooks = saved_; }
    ShellHooksInstalled(const ShellHooksInstalled &) = delete;
    ShellHooksInstalled &operator=(const ShellHooksInstalled &) = delete;

private:
    ShellHooks saved_ = shell_hooks;
};

// Plot window 1 opened with the fonts and colours of start-up and made
// the current window.
inline void open_window1()
{
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
}

// The shell of a dialog's board once it is shown, with the text cursors of
// its editors hidden (they blink).
inline Image grab_dialog(Widget board)
{
    const std::function<void(Widget)> hide_cursors = [&](Widget w) {
        if (XmIsText(w) || XmIsTextField(w))
            XtVaSetValues(w, XmNcursorPositionVisible, False, nullptr);
        if (!XtIsComposite(w))
            return;
        WidgetList kids = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
        for (Cardinal i = 0; i < n; ++i)
            hide_cursors(kids[i]);
    };
    hide_cursors(board);
    Widget shell = XtParent(board);
    if (!pump_until([&] { return window_viewable(shell); }))
        return Image{};
    settle();
    return grab_window(shell);
}

// One annotation of each kind added through the annotation dialog: a red
// text, a blue filled square of size 4, a green dashed line 3 thick, a black
// box, a magenta arrow and a red extra axis from 0 to 100 on the right with
// the title given. Where each goes is the pointer's (annot_placement).
inline void add_every_annotation_kind(ArdenoPlotAnnotationContext *c, const std::string &text,
                                      const std::string &axis_title)
{
    type(c->scrolledText4, text);
    press(c->colour[0]);
    press(c->pushButton33);
    press(c->type[1]);
    press(c->filled[0]);
    press(c->colour[1]);
    type(c->text45, "4");
    press(c->pushButton33);
    press(c->type[2]);
    press(c->line[4]);
    press(c->colour[4]);
    type(c->text43, "3");
    press(c->pushButton33);
    press(c->type[3]);
    press(c->colour[3]);
    press(c->pushButton33);
    press(c->type[4]);
    press(c->colour[2]);
    press(c->pushButton33);
    press(c->type[5]);
    press(c->position[0]);
    press(c->axis_colour[0]);
    type(c->text102, "0");
    type(c->text103, "100");
    type(c->text107, axis_title);
    press(c->pushButton33);
}

// Window 1 as it stands, drawn at once, then printed through its own
// drawing target into the directory; the document's text.
inline std::string window1_postscript(const TempDir &dir)
{
    const std::string path = dir.file("window1.ps");
    std::remove(path.c_str());
    STR_hard_devices();
    settle();
    xplot_redrawindow(1);
    gra_postcript(1, 1, 18.0, path.c_str(), 2, 1);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace ardeno_test
