// The dialog runtime: geometry scale, context association and callbacks,
// pop-up and pop-down of either kind of shell, and the common opening
// steps; the message, quit and plot-window builders' scaled geometry.
#include "toolkit_session.h"

#include "app/dialog_runtime.h"
#include "app/message.h"
#include "app/plot_window.h"
#include "app/quit.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>

using namespace ardeno_test;

namespace {

// Sets both global zoom factors for one scope. The destructor puts them back to 1.0, not to their
// earlier values, so guards must follow one another and not nest.
struct ZoomGuard {
    ZoomGuard(float x, float y)
    {
        WIDGET_ZOOM_X = x;
        WIDGET_ZOOM_Y = y;
    }
    ~ZoomGuard() { WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f; }
};

struct Geometry {
    int x, y, width, height;
};

// XtVaGetValues writes through untyped pointers with the resource's own size, so the locals must
// be exactly Position and Dimension. They are widened to int only on return.
Geometry geometry(Widget w)
{
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XtNx, &x, XtNy, &y, XtNwidth, &width, XtNheight, &height, nullptr);
    return {x, y, width, height};
}

// Uses EXPECT rather than ASSERT, so one run reports each wrong number together with the widget's
// name.
void expect_geometry(Widget w, Geometry want)
{
    Geometry got = geometry(w);
    EXPECT_EQ(got.x, want.x) << XtName(w);
    EXPECT_EQ(got.y, want.y) << XtName(w);
    EXPECT_EQ(got.width, want.width) << XtName(w);
    EXPECT_EQ(got.height, want.height) << XtName(w);
}

// A handler that records which context was current when it ran.
void *seen_context;
struct TestContext {
    Widget top;
};
// Stands for a dialog's current-context global. Ux_callback swaps it around the handler, which is
// why record_context reads it and takes no argument.
TestContext *UxTestContext;
void record_context() { seen_context = UxTestContext; }

Widget handled;
void note_handled(Widget w) { handled = w; }

}  // namespace

// Sizes and positions start from the same product and differ only below 1. At 0.5, a design value
// of 67 gives 33.5 and so 33 for both, while -9 gives -4.5: position -4, cut toward zero and not
// down to -5, but size 1.
TEST(DialogZoom, SizesAreTruncatedAndAtLeastOnePixelPositionsUnbounded)
{
    struct Case {
        float zoom;
        int design;
        int size, position;
    };
    const Case cases[] = {
        {1.0f, 580, 580, 580}, {0.5f, 580, 290, 290}, {0.5f, 18, 9, 9},    {0.5f, 1, 1, 0},
        {0.5f, 0, 1, 0},       {0.5f, 67, 33, 33},    {0.5f, -9, 1, -4},   {0.3f, 2, 1, 0},
        {1.5f, 7, 10, 10},     {2.0f, 438, 876, 876}, {0.25f, 554, 138, 138},
    };
    for (const Case &c : cases) {
        ZoomGuard zoom(c.zoom, c.zoom);
        EXPECT_EQ(Ard_zoom_width(c.design), c.size) << c.zoom << " " << c.design;
        EXPECT_EQ(Ard_zoom_height(c.design), c.size) << c.zoom << " " << c.design;
        EXPECT_EQ(Ard_zoom_x(c.design), c.position) << c.zoom << " " << c.design;
        EXPECT_EQ(Ard_zoom_y(c.design), c.position) << c.zoom << " " << c.design;
    }
    // Unequal factors show up a mix-up of the axes: width and x must follow the first (100 gives
    // 50), height and y the second (100 gives 200).
    ZoomGuard apart(0.5f, 2.0f);
    EXPECT_EQ(Ard_zoom_width(100), 50);
    EXPECT_EQ(Ard_zoom_height(100), 200);
    EXPECT_EQ(Ard_zoom_x(100), 50);
    EXPECT_EQ(Ard_zoom_y(100), 200);
}

// Calls that return a status answer -1 for a null widget and lookups answer null. No toolkit is
// opened here, so the refusal has to come before the widget is used.
TEST(DialogRuntime, NullWidgetsAreRefused)
{
    EXPECT_EQ(UxPopupInterface(nullptr, XtGrabNone), -1);
    EXPECT_EQ(UxPopdownInterface(nullptr), -1);
    EXPECT_EQ(UxDestroyInterface(nullptr), -1);
    EXPECT_EQ(UxPutContext(nullptr, &seen_context), -1);
    EXPECT_EQ(UxGetContext(nullptr), nullptr);
    EXPECT_EQ(GetTrueToplevel(nullptr), nullptr);
    // An index outside the dialogs reads as "not shown", so callers get 0 here and not the -1 of
    // the calls above.
    EXPECT_EQ(Ard_dialog_shown(-1), 0);
    EXPECT_EQ(Ard_dialog_shown(40), 0);
}

TEST(DialogRuntime, ContextFollowsTheWidgetAndGoesWithIt)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaCreatePopupShell("t_shell", topLevelShellWidgetClass, UxTopLevel, nullptr);
    Widget board = XtVaCreateManagedWidget("t", xmBulletinBoardWidgetClass, shell, nullptr);
    Widget other = XtVaCreateManagedWidget("u", xmPushButtonWidgetClass, board, nullptr);
    // Only the addresses of these two matter: they are compared and their contents are not read.
    TestContext mine{board}, outer{nullptr};
    EXPECT_EQ(UxGetContext(board), nullptr);
    ASSERT_EQ(UxPutContext(board, &mine), 0);
    ASSERT_EQ(UxPutContext(other, &outer), 0);
    EXPECT_EQ(UxGetContext(board), &mine);

    // A callback makes the widget's context current and restores the old one.
    UxTestContext = &outer;
    Ux_callback(UxTestContext, board, record_context);
    EXPECT_EQ(seen_context, &mine);
    EXPECT_EQ(UxTestContext, &outer);

    // The destroyed widget is never read again: the lookup goes through the
    // display of the shell, which lives on.
    Display *display = XtDisplay(shell);
    // Xt destroys children along with their parent, so "other" goes too, and both lookups below
    // must come back empty although only the board is named.
    XtDestroyWidget(board);
    settle();
    EXPECT_EQ(UxGetContext(display, board), nullptr);
    EXPECT_EQ(UxGetContext(display, other), nullptr);
    EXPECT_EQ(GetTrueToplevel(shell), shell);
}

TEST(DialogRuntime, TopLevelAndDialogShellsPopUpAndDown)
{
    ARDENO_OPEN_TOOLKIT(24);
    // A top-level shell is popped; a dialog shell's first child is managed,
    // a gadget as well as a widget.
    Widget top_shell = XtVaCreatePopupShell("a_shell", topLevelShellWidgetClass, UxTopLevel, XtNwidth, 50,
                                            XtNheight, 50, nullptr);
    Widget top = XtVaCreateManagedWidget("a", xmBulletinBoardWidgetClass, top_shell, nullptr);
    Widget dialog_shell = XmCreateDialogShell(UxTopLevel, const_cast<char *>("b_shell"), nullptr, 0);
    // Created unmanaged, because managing this child is what pops up a dialog shell; a managed one
    // would leave the pop-up nothing to prove.
    Widget in_dialog = XtVaCreateWidget("b", xmBulletinBoardWidgetClass, dialog_shell, nullptr);

    EXPECT_EQ(GetTrueToplevel(top), top_shell);
    EXPECT_EQ(UxPopupInterface(top, XtGrabNone), 0);
    EXPECT_EQ(UxPopupInterface(in_dialog, XtGrabNone), 0);
    settle();
    EXPECT_TRUE(XtIsRealized(top_shell));
    EXPECT_TRUE(XtIsManaged(in_dialog));

    EXPECT_EQ(UxPopdownInterface(top), 0);
    EXPECT_EQ(UxPopdownInterface(in_dialog), 0);
    settle();
    EXPECT_FALSE(XtIsManaged(in_dialog));

    EXPECT_EQ(UxDestroyInterface(top), 0);
    settle();
}

TEST(DialogRuntime, FirstRectangleChildIsAGadgetOrAWidget)
{
    ARDENO_OPEN_TOOLKIT(24);
    Widget shell = XtVaCreatePopupShell("d_shell", topLevelShellWidgetClass, UxTopLevel, nullptr);
    Widget holder = XtVaCreateWidget("d", xmBulletinBoardWidgetClass, shell, nullptr);
    // With no child to hand over the answer is -1.
    EXPECT_EQ(handle_dialog_child(holder, note_handled), -1);
    // The gadget is created before the push button. A search that looked only for windowed widgets
    // would skip it and hand over "w" instead.
    Widget gadget = XtVaCreateWidget("g", xmLabelGadgetClass, holder, nullptr);
    XtVaCreateWidget("w", xmPushButtonWidgetClass, holder, nullptr);
    EXPECT_EQ(handle_dialog_child(holder, note_handled), 0);
    EXPECT_EQ(handled, gadget);
    EXPECT_EQ(handle_dialog_child(shell, note_handled), 0);
    EXPECT_EQ(handled, holder);
}

TEST(DialogRuntime, OpeningCountsUsesAndBuildsOnce)
{
    ARDENO_OPEN_TOOLKIT(24);
    // A reference to the shared table entry, so each check below reads what the calls have just
    // changed. The count must be zero here for the first opening to make it 1.
    DialogState &d = W_plotstate[ARD_DLG_QUIT];
    Plot_quitcreate();
    Widget first = d.interface;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d.created, 1);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.use_count, 1);

    // Opening a shown dialog pops it down and up again and counts a use.
    Plot_quitcreate();
    EXPECT_EQ(d.interface, first);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.use_count, 2);

    // Closing hides the dialog but keeps it built: shown drops to 0 and created stays 1.
    Plot_quitok();
    EXPECT_EQ(d.shown, 0);
    EXPECT_EQ(d.created, 1);

    // After a destroy the next opening builds a fresh instance.
    UxDestroyInterface(first);
    settle();
    EXPECT_EQ(d.created, 0);
    EXPECT_EQ(d.shown, 0);
    Plot_quitcreate();
    EXPECT_EQ(d.created, 1);
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.use_count, 3);
    // Looked up from the new interface widget, which proves that the rebuilt instance has a
    // context of its own.
    auto *c = static_cast<ArdenoQuitContext *>(UxGetContext(d.interface));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Ardeno_quit, d.interface);
    EXPECT_STREQ(XtName(c->pushButton53), "pushButton53");
    EXPECT_STREQ(XtName(c->pushButton81), "pushButton81");
}

TEST(DialogBuilders, GeometryScalesWithTheDialogZoom)
{
    ARDENO_OPEN_TOOLKIT(24);
    // Must stand before the builders run, since they scale the geometry while creating the
    // widgets. Because of truncation an expected 33 would fit a design value of 66 or 67.
    ZoomGuard zoom(0.5f, 0.5f);

    Widget mess = create_Ardeno_mess();
    auto *m = static_cast<ArdenoMessContext *>(UxGetContext(mess));
    ASSERT_NE(m, nullptr);
    // The dialog's place on the screen belongs to its shell, hence the parent; the widgets inside
    // are measured relative to their own parents.
    expect_geometry(XtParent(mess), {288, 59, 219, 55});
    expect_geometry(m->label63, {5, 20, 210, 20});
    expect_geometry(m->pushButton67, {13, 40, 190, 12});
    expect_geometry(m->label80, {10, 0, 200, 10});

    Widget quit = create_Ardeno_quit();
    auto *q = static_cast<ArdenoQuitContext *>(UxGetContext(quit));
    ASSERT_NE(q, nullptr);
    expect_geometry(XtParent(quit), {139, 21, 86, 52});
    expect_geometry(q->pushButton53, {3, 29, 77, 20});
    expect_geometry(q->pushButton81, {5, 5, 77, 20});

    Widget plot = create_Ardeno_plot_window();
    auto *p = static_cast<ArdenoPlotWindowContext *>(UxGetContext(plot));
    ASSERT_NE(p, nullptr);
    expect_geometry(XtParent(plot), {277, 33, 290, 290});
    expect_geometry(p->word[PW_DRAWN_BUTTON1], {0, 0, 9, 9});
    expect_geometry(p->word[PW_DRAWN_BUTTON2], {4, 14, 9, 9});
    expect_geometry(p->word[PW_TEXT6], {16, 13, 98, 15});
    expect_geometry(p->word[PW_LABEL268], {201, 4, 56, 6});
    // Only the size is checked here. 1 x 1 is the smallest size the zoom functions give, so the
    // pane's parent must not shrink to zero, which Xt does not accept for a window.
    Dimension w = 0, h = 0;
    XtVaGetValues(XtParent(p->word[PW_FILES_PANE]), XtNwidth, &w, XtNheight, &h, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}
