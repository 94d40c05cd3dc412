// Driving a dialog in process as a user does (typing into a field,
// pressing a button, reading a label) and the PostScript of plot window 1
// as the hardcopy pipeline prints it.
#pragma once

#include "toolkit_session.h"

#include "draw/redraw.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "support/process.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Label.h>
#include <Xm/MenuShell.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

namespace ardeno_test {

inline std::string text_of(Widget w)
{
    char *s = XmTextGetString(w);
    std::string v = s ? s : "";
    XtFree(s);
    return v;
}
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
