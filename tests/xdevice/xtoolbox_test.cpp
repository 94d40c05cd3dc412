// The X toolbox's objects on an Xvfb: frame sizes from the font's metrics,
// the text input's limits, the registry, and a button row whose selected
// button is released again.
#include <gtest/gtest.h>

#include "support/xvfb.h"

#include "xdevice/xtoolbox.h"

#include <X11/Xlib.h>

#include <cstring>

namespace {

// Record of the latest on_row call, kept at namespace scope so that the test can read what the
// callback received.
int row_calls, row_previous, row_selected;
ToolboxHandlerCode on_row(Window, int previous, int selected, void *)
{
    ++row_calls;
    row_previous = previous;
    row_selected = selected;
    return XTB_HANDLED;
}

TEST(Toolbox, ObjectsOnADisplay)
{
    ARDENO_NEED_DISPLAY(name, 24);
    Display *d = XOpenDisplay(name.c_str());
    ASSERT_NE(d, nullptr);
    XFontStruct *font = XLoadQueryFont(d, "fixed");
    ASSERT_NE(font, nullptr);
    const int s = DefaultScreen(d);
    xtb_init(d, s, BlackPixel(d, s), WhitePixel(d, s), font);
    const Window parent = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 400, 200, 0, 0, WhitePixel(d, s));
    // Line height of the font, from which the expected frame heights below are built.
    const int height = font->ascent + font->descent;

    ToolboxFrame f{};
    static int data = 7;
    xtb_bt_new(parent, "Continue", nullptr, &data, &f);
    // The first 8 is the number of characters in "Continue"; the second is the width added around
    // the text.
    EXPECT_EQ(f.width, XTextWidth(font, "Continue", 8) + 8);
    EXPECT_EQ(f.height, height + 7);
    EXPECT_EQ(xtb_lookup(9999999), nullptr);
    void *back = nullptr;
    EXPECT_EQ(xtb_bt_get(f.win, &back), 0);
    // Setting 5 reads back as 1, so the state is reduced to on or off. The null data argument
    // leaves the stored pointer alone, as the next xtb_bt_get still returns &data.
    EXPECT_EQ(xtb_bt_set(f.win, 5, nullptr), 1);
    EXPECT_EQ(xtb_bt_get(f.win, &back), 1);
    EXPECT_EQ(back, &data);
    EXPECT_EQ(xtb_bt_del(f.win, &back), 1);
    // Deleting the button has already dropped its registry entry, so there is nothing left to
    // unregister.
    EXPECT_EQ(xtb_unregister(f.win, &back), 0);

    xtb_ti_new(parent, "", 10, nullptr, nullptr, &f);
    EXPECT_EQ(f.width, 10 * XTextWidth(font, "8", 1) + 8);
    EXPECT_EQ(f.height, height + 9);
    // A size of 10 leaves room for nine characters and the terminating zero, so the tenth
    // insertion is refused.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(xtb_ti_ins(f.win, 'a' + i), 1) << i;
    EXPECT_EQ(xtb_ti_ins(f.win, 'z'), 0);
    char text[XTB_MAX_INPUT];
    xtb_ti_get(f.win, text, nullptr);
    EXPECT_STREQ(text, "abcdefghi");
    EXPECT_EQ(xtb_ti_set(f.win, "0123456789", nullptr), 0);
    EXPECT_EQ(xtb_ti_set(f.win, "x", nullptr), 1);
    EXPECT_EQ(xtb_ti_dch(f.win), 1);
    // The first deletion removed the lone "x"; on an empty text the call returns 0.
    EXPECT_EQ(xtb_ti_dch(f.win), 0);
    xtb_ti_del(f.win, nullptr);

    xtb_ti_new(parent, "", XTB_MAX_INPUT, nullptr, nullptr, &f);
    // A size equal to XTB_MAX_INPUT is refused, and the frame's window, still set from the
    // previous input, becomes 0.
    EXPECT_EQ(f.win, 0u);

    // A re-released row button calls back with equal indices.
    const char *labels[3] = {"HPGL", "Postscript", "Idraw"};
    xtb_br_new(parent, 3, labels, 1, on_row, nullptr, &f);
    EXPECT_EQ(xtb_br_get(f.win), 1);
    XSync(d, False);
    Window root_return, parent_return, *children = nullptr;
    unsigned count = 0;
    // XQueryTree lists children from bottom to top of the stacking order, so windows that were not
    // restacked appear in creation order and children[i] is the button for labels[i].
    ASSERT_TRUE(XQueryTree(d, f.win, &root_return, &parent_return, &children, &count));
    ASSERT_EQ(count, 3u);
    // The event is filled in by hand and passed straight to xtb_dispatch, so no pointer input from
    // the server is needed.
    XEvent e{};
    e.type = ButtonRelease;
    e.xany.window = children[1];
    EXPECT_EQ(xtb_dispatch(&e), XTB_HANDLED);
    EXPECT_EQ(row_calls, 1);
    EXPECT_EQ(row_previous, 1);
    EXPECT_EQ(row_selected, 1);
    e.xany.window = children[2];
    xtb_dispatch(&e);
    EXPECT_EQ(row_previous, 1);
    EXPECT_EQ(row_selected, 2);
    EXPECT_EQ(xtb_br_get(f.win), 2);
    // The child list was allocated by Xlib and belongs to the caller.
    XFree(children);
    xtb_br_del(f.win);

    XDestroyWindow(d, parent);
    XFreeFont(d, font);
    XCloseDisplay(d);
}

}  // namespace
