// The page-annotation dialog under Xvfb: its 69 widgets, geometry and menu
// codes, a rebuild after the window manager closes it, editors by type,
// annotations placed with "Create with mouse" (fixed placements stand for
// the page view's pointer picks), the confirmation of "Delete all", editors
// holding 100 KB, the preview of each annotation kind drawn on a window,
// and a reference picture of the dialog. Clicks go through xdotool and
// each waits on what the program shows or stores.
#include "../page/page_fixture.h"

#include "dialog_driving.h"
#include "plot_window_colours.h"
#include "pointer_drive.h"

#include "app/page_annotation_dialog.h"
#include "app/page_preview.h"
#include "app/widget_utils.h"
#include "xdevice/xfonts.h"
#include "page/page_preview.h"

#include <Xm/RowColumn.h>

#include <X11/Xatom.h>

#include <cmath>
#include <optional>
#include <source_location>

using namespace ardeno_test;
using namespace page_test;

namespace {

ArdenoPageAnnotationContext *C() { return UxArdeno_page_annotationContext; }
PageAnnotationView &view() { return page_dialogs.annotation; }

// The rows of the dialog's widget table.
const WidgetRow kRows[ARD_PAGE_ANNOTATION_WIDGETS] = {
    {"Ardeno_page_annotation", "XmBulletinBoard", -1, nullptr},
    {"label55", "XmLabel", 0, "Annotation type"},
    {"menu10_p3", "XmRowColumn", 0, nullptr},
    {"menu10_p3_b3", "XmPushButtonGadget", 2, "Text    "},
    {"menu10_p1_b11", "XmPushButtonGadget", 2, "Line"},
    {"menu10_p1_b12", "XmPushButtonGadget", 2, "Box"},
    {"menu10_p3_b4", "XmPushButtonGadget", 2, "Arrow"},
    {"menu12", "XmRowColumn", 0, nullptr},
    {"bulletinBoard33", "XmBulletinBoard", 0, nullptr},
    {"scrolledWindow8", "XmScrolledWindow", 8, nullptr},
    {"scrolledText5", "XmText", 9, nullptr},
    {"pushButton91", "XmPushButton", 8, "Clear editor"},
    {"label67", "XmLabel", 8, "Text style"},
    {"toggleButton24", "XmToggleButton", 8, "Bold"},
    {"pushButton36", "XmPushButton", 0, "Delete all annotations"},
    {"bulletinBoard3", "XmBulletinBoard", 0, nullptr},
    {"text35", "XmTextField", 15, nullptr},
    {"label59", "XmLabel", 15, "Rotation (degrees)"},
    {"text46", "XmTextField", 15, nullptr},
    {"label66", "XmLabel", 15, "Text height (cm)       "},
    {"menu6_p3", "XmRowColumn", 15, nullptr},
    {"menu6_p1_b11", "XmPushButtonGadget", 20, "Red       "},
    {"menu6_p1_b12", "XmPushButtonGadget", 20, "Blue"},
    {"menu6_p1_b13", "XmPushButtonGadget", 20, "Magenta"},
    {"menu6_p1_b14", "XmPushButtonGadget", 20, "Black"},
    {"menu6_p1_b15", "XmPushButtonGadget", 20, "Green"},
    {"menu6_p3_b6", "XmPushButtonGadget", 20, "Forest"},
    {"menu6_p3_b7", "XmPushButtonGadget", 20, "Sienna"},
    {"menu6_p3_b8", "XmPushButtonGadget", 20, "Yellow"},
    {"menu6_p3_b9", "XmPushButtonGadget", 20, "Coral"},
    {"menu6_p3_b10", "XmPushButtonGadget", 20, "Violet"},
    {"menu6_p3_b11", "XmPushButtonGadget", 20, "Plum"},
    {"menu6_p3_b12", "XmPushButtonGadget", 20, "Cyan"},
    {"menu6_p3_b13", "XmPushButtonGadget", 20, "Turquoise"},
    {"menu15", "XmRowColumn", 15, nullptr},
    {"label57", "XmLabel", 15, "Color"},
    {"text47", "XmTextField", 15, nullptr},
    {"text48", "XmTextField", 15, nullptr},
    {"text49", "XmTextField", 15, nullptr},
    {"text50", "XmTextField", 15, nullptr},
    {"text51", "XmTextField", 15, nullptr},
    {"menu4_p3", "XmRowColumn", 15, nullptr},
    {"menu4_p1_b19", "XmPushButtonGadget", 41, "Solid     "},
    {"menu4_p1_b20", "XmPushButtonGadget", 41, "No line"},
    {"menu4_p1_b21", "XmPushButtonGadget", 41, "Micro dash"},
    {"menu4_p1_b22", "XmPushButtonGadget", 41, "Small dash"},
    {"menu4_p1_b23", "XmPushButtonGadget", 41, "Dash"},
    {"menu4_p1_b24", "XmPushButtonGadget", 41, "Long dash"},
    {"menu4_p1_b25", "XmPushButtonGadget", 41, "Dash dot"},
    {"menu4_p1_b26", "XmPushButtonGadget", 41, "Line dot"},
    {"menu13", "XmRowColumn", 15, nullptr},
    {"label56", "XmLabel", 15, "Line type"},
    {"label72", "XmLabel", 15, "Line thickness(cm)       "},
    {"label58", "XmLabel", 15, "X start (cm)       "},
    {"label69", "XmLabel", 15, "Y start (cm)       "},
    {"label70", "XmLabel", 15, "X end (cm)       "},
    {"label71", "XmLabel", 15, "Y end (cm)       "},
    {"bulletinBoard49", "XmBulletinBoard", 0, nullptr},
    {"pushButton51", "XmPushButton", 57, "Add"},
    {"pushButton52", "XmPushButton", 57, "Replace"},
    {"pushButton122", "XmPushButton", 57, "Delete"},
    {"arrowButton1", "XmArrowButton", 0, nullptr},
    {"arrowButton2", "XmArrowButton", 0, nullptr},
    {"pushButton29", "XmPushButton", 0, "Close"},
    {"pushButton106", "XmPushButton", 0, "Create with mouse"},
    {"bulletinBoard50", "XmBulletinBoard", 0, nullptr},
    {"pushButton38", "XmPushButton", 65, "Do it!"},
    {"pushButton49", "XmPushButton", 65, "Cancel"},
    {"label222", "XmLabel", 65, nullptr},
};

Widget at(int position) { return (&C()->Ardeno_page_annotation)[position]; }

// Fixed placements on a page view whose paper starts at (10, 2) with 0.075
// cm per pixel: a text anchored at (110, 62), a box from (50, 40) to
// (150, 140), lines and arrows from (20, 300) to (200, 320).
constexpr PageViewGeometry kView{300, 340, 10, 2, 0.075f, 0.075f};
int placements = 0;
int text_box(int, int, double, float *x, float *y)
{
    ++placements;
    *x = 110;
    *y = 62;
    return 1;
}
int box(float *x1, float *y1, float *x2, float *y2)
{
    ++placements;
    *x1 = 50;
    *y1 = 40;
    *x2 = 150;
    *y2 = 140;
    return 1;
}
int line(float *x1, float *y1, float *x2, float *y2)
{
    ++placements;
    *x1 = 20;
    *y1 = 300;
    *x2 = 200;
    *y2 = 320;
    return 1;
}

}  // namespace

class PageAnnotationDialog : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
        placements = 0;
    }
    void TearDown() override
    {
        if (W_plotstate[ARD_DLG_PAGE_ANNOTATION].shown)
            Ard_dialog_close(ARD_DLG_PAGE_ANNOTATION);
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
        if (display) {
            settle();
            forget_colours();
        }
        hooks_.reset();
        PageTest::TearDown();
        NODISPLAY = 0;
    }

    // A display of this test alone, the shell's hooks, the colours and one
    // plot window, and page 1 current. The caller returns when the test
    // cannot go on (stopped()).
    void start(bool need_xdotool)
    {
        ARDENO_NEED_PRIVATE_DISPLAY(display_name, 24);
        name_ = display_name;
        ASSERT_TRUE(open_toolkit(name_)) << "cannot open " << name_;
        if (need_xdotool && !have_xdotool())
            ARDENO_MISSING("xdotool");
        NODISPLAY = 0;
        hooks_.emplace();
        Plot_load_fonts();
        ASSERT_EQ(open_plot_window(), 1);
        page_ = &page_at(0);
    }
    bool stopped() { return IsSkipped() || HasFatalFailure(); }

    // The page-setting toggle turned on: the dialog opens and shows.
    void open()
    {
        page_dialogs.setting.page_annotation = 1;
        Plot_pageannot();
        ASSERT_EQ(W_plotstate[ARD_DLG_PAGE_ANNOTATION].shown, 1);
        ASSERT_TRUE(pump_until([] { return window_viewable(C()->pushButton29); }));
        // The page view opens with it, over its top-left part: moved below,
        // so that clicks find the dialog whole.
        if (Widget view = W_plotstate[ARD_DLG_PAGE_VIEW].interface)
            XtVaSetValues(XtParent(view), XmNx, 0, XmNy, 650, nullptr);
        settle();
    }

    // The middle of a widget or a gadget on the screen.
    static std::pair<int, int> middle(Widget w)
    {
        Rect r = screen_rect(XtIsWidget(w) ? w : XtParent(w));
        if (!XtIsWidget(w)) {
            Position x = 0, y = 0;
            Dimension width = 0, height = 0;
            XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
            r = {r.x + x, r.y + y, width, height};
        }
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void xdotool(std::vector<std::string> args)
    {
        const RunResult res = xdotool_on(name_, std::move(args));
        ASSERT_EQ(res.status, 0) << res.err;
    }

    // Clicks the middle of a widget, then waits until done().
    void click(Widget w, const std::function<bool()> &done)
    {
        const auto [x, y] = middle(w);
        ASSERT_NO_FATAL_FAILURE(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
        ASSERT_TRUE(pump_until(done)) << XtName(w);
    }

    // Chooses an item of an option menu as a user drags: press on the menu
    // (its pane shows), move onto the item, release there.
    void choose(Widget option_menu, Widget item)
    {
        Widget pane = XtParent(item);
        const auto [bx, by] = middle(XmOptionButtonGadget(option_menu));
        ASSERT_NO_FATAL_FAILURE(xdotool({"mousemove", std::to_string(bx), std::to_string(by), "mousedown", "1"}));
        ASSERT_TRUE(pump_until([&] { return window_viewable(pane); })) << XtName(item);
        settle();
        const auto [ix, iy] = middle(item);
        ASSERT_NO_FATAL_FAILURE(xdotool({"mousemove", std::to_string(ix), std::to_string(iy)}));
        ASSERT_NO_FATAL_FAILURE(xdotool({"mouseup", "1"}));
        // A release soon after the press is a click, which leaves the pane
        // posted: the item is then clicked. The toolkit tells a click from
        // a drag, and a new click from the end of the last one, by the
        // times between them: the pane is given a second to go, which also
        // keeps the item's click well apart from the release.
        if (!pump_until([&] { return !window_viewable(pane); }, 1000)) {
            ASSERT_NO_FATAL_FAILURE(xdotool({"click", "1"}));
        }
        ASSERT_TRUE(pump_until([&] { return !window_viewable(pane) && menu_history(option_menu) == item; }))
            << XtName(item);
    }

    std::string name_;
    std::optional<ShellHooksInstalled> hooks_;
    PageLayout *page_ = nullptr;
};

TEST_F(PageAnnotationDialog, WidgetsGeometryMenuCodesAndRebuildAfterTheWindowManagerClosedIt)
{
    start(false);
    if (stopped())
        return;
    ASSERT_NO_FATAL_FAILURE(open());
    // The counter reads "Annotation type" until the opening shows the page's.
    WidgetRow rows[ARD_PAGE_ANNOTATION_WIDGETS];
    std::copy(kRows, kRows + ARD_PAGE_ANNOTATION_WIDGETS, rows);
    rows[1].label = "No annotation";
    expect_widget_tree(rows, ARD_PAGE_ANNOTATION_WIDGETS, at);
    expect_shell(C()->Ardeno_page_annotation, "Ardeno_page_annotation", 456, 376, 250, 143);
    EXPECT_EQ(text_of(C()->text46), "0.5");
    EXPECT_EQ(text_of(C()->text51), "0.01");
    for (Widget w : {C()->text35, C()->text47, C()->text48, C()->text49, C()->text50})
        EXPECT_EQ(text_of(w), "") << XtName(w);
    EXPECT_EQ(menu_history(C()->menu12), C()->type[0]);
    EXPECT_EQ(menu_history(C()->menu15), C()->colour[0]);
    EXPECT_EQ(menu_history(C()->menu13), C()->line[0]);

    // Each menu item passes its code; the menus follow the choice.
    for (int t = 0; t < 4; ++t) {
        press(C()->type[t]);
        EXPECT_EQ(pageannottype, t);
        EXPECT_EQ(menu_history(C()->menu12), C()->type[t]);
    }
    for (int k = 0; k < 13; ++k) {
        press(C()->colour[k]);
        EXPECT_EQ(pageannocolortype, k) << "colour item " << k;
        EXPECT_EQ(menu_history(C()->menu15), C()->colour[k]);
    }
    for (int k = 0; k < 8; ++k) {
        press(C()->line[k]);
        EXPECT_EQ(pageannolinetype, k) << "line item " << k;
    }
    press(C()->type[0]);

    // The window manager's close destroys it; the next opening builds it
    // again, with no selection and type Text.
    Widget shell = XtParent(C()->Ardeno_page_annotation);
    send_client_message(display, XtWindow(shell), XInternAtom(display, "WM_PROTOCOLS", False),
                        {long(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime});
    ASSERT_TRUE(pump_until([] { return W_plotstate[ARD_DLG_PAGE_ANNOTATION].created == 0; }));
    EXPECT_FALSE(view().created);
    EXPECT_FALSE(view().shown);
    EXPECT_EQ(page_dialogs.setting.page_annotation, 0);

    // At 50 % every geometry is halved.
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 0.5f;
    ASSERT_NO_FATAL_FAILURE(open());
    expect_shell(C()->Ardeno_page_annotation, "Ardeno_page_annotation", 228, 188, 125, 71);
    Dimension w = 0, h = 0;
    Position y = 0;
    XtVaGetValues(C()->pushButton29, XmNy, &y, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(y, 172);
    EXPECT_EQ(w, 222);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(label_of(C()->label55), "No annotation");
    EXPECT_EQ(menu_history(C()->menu12), C()->type[0]);
}

TEST_F(PageAnnotationDialog, OpeningWithoutAPageOrWithTheToggleOffOpensNothing)
{
    start(false);
    if (stopped())
        return;
    currentPageA = -1;
    page_dialogs.setting.page_annotation = 1;
    Plot_pageannot();
    EXPECT_EQ(page_dialogs.setting.page_annotation, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_ANNOTATION].created, 0);
    currentPageA = 0;
    ASSERT_NO_FATAL_FAILURE(open());
    // Turning the toggle off takes the dialog down; "Close" does too and
    // turns the toggle off.
    page_dialogs.setting.page_annotation = 0;
    Plot_pageannot();
    EXPECT_EQ(W_plotstate[ARD_DLG_PAGE_ANNOTATION].shown, 0);
    ASSERT_NO_FATAL_FAILURE(open());
    click(C()->pushButton29, [] { return !W_plotstate[ARD_DLG_PAGE_ANNOTATION].shown; });
    EXPECT_FALSE(view().shown);
    EXPECT_EQ(page_dialogs.setting.page_annotation, 0);
    EXPECT_TRUE(pump_until([] { return !window_viewable(C()->Ardeno_page_annotation); }));
}

TEST_F(PageAnnotationDialog, TypesShowTheirEditorsAndMousePlacedAnnotationsAreStored)
{
    start(true);
    if (stopped())
        return;
    // The view's scale is the test's own: the view draws nothing here.
    shell_hooks.draw_page_view = [] {};
    Pageannot = kView;
    shell_hooks.page_get_text_box = text_box;
    shell_hooks.page_get_box = box;
    shell_hooks.page_get_line = line;
    ASSERT_NO_FATAL_FAILURE(open());
    ArdenoPageAnnotationContext *c = C();

    // A page without annotations: "No annotation", type Text, text group shown.
    EXPECT_EQ(label_of(c->label55), "No annotation");
    EXPECT_EQ(menu_history(c->menu12), c->type[0]);
    const auto shows = [](std::initializer_list<Widget> ws, bool on,
                          std::source_location where = std::source_location::current()) {
        SCOPED_TRACE(testing::Message() << "line " << where.line());
        for (Widget w : ws)
            EXPECT_EQ(window_viewable(w), on) << XtName(w) << (on ? " shown" : " hidden");
    };
    shows({c->text35, c->bulletinBoard33, c->scrolledText5, c->text46}, true);
    shows({c->menu13, c->text51, c->text49, c->text50}, false);
    shows({c->label59, c->label66, c->label56, c->label72, c->label70, c->label71, c->text47, c->text48}, true);
    shows({c->bulletinBoard50}, false);

    // Box hides the text editors and shows the line ones; Text brings the
    // text back as it was.
    type(c->scrolledText5, "Kept while hidden");
    ASSERT_NO_FATAL_FAILURE(choose(c->menu12, c->type[2]));
    EXPECT_EQ(pageannottype, 2);
    shows({c->text35, c->bulletinBoard33, c->text46}, false);
    shows({c->menu13, c->text51, c->text49, c->text50, c->text47, c->text48}, true);
    shows({c->label59, c->label66}, true);
    ASSERT_NO_FATAL_FAILURE(choose(c->menu12, c->type[0]));
    shows({c->text35, c->bulletinBoard33, c->text46}, true);
    shows({c->menu13, c->text51, c->text49, c->text50}, false);
    EXPECT_EQ(text_of(c->scrolledText5), "Kept while hidden");

    // A text, a box, a line and an arrow placed with "Create with mouse".
    type(c->scrolledText5, "Title");
    ASSERT_NO_FATAL_FAILURE(choose(c->menu15, c->colour[1]));
    click(c->pushButton106, [] { return Plot_getpageannonb() == 1; });
    const int types[3] = {2, 1, 3};
    for (int n = 0; n < 3; ++n) {
        ASSERT_NO_FATAL_FAILURE(choose(c->menu12, c->type[types[n]]));
        click(c->pushButton106, [n] { return Plot_getpageannonb() == n + 2; });
    }
    EXPECT_EQ(placements, 4);
    EXPECT_EQ(label_of(c->label55), "No : 4  Total: 4");
    const uint8_t kinds[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page_->item[i].kind, kinds[i]) << i;
    EXPECT_STREQ(page_->item[0].text, "Title");
    EXPECT_EQ(page_->item[0].color, 1);
    EXPECT_NEAR(page_->item[0].x1, 7.5, 0.011);
    EXPECT_NEAR(page_->item[0].y1, 4.5, 0.011);
    EXPECT_NEAR(page_->item[1].x1, 3.0, 0.011);
    EXPECT_NEAR(page_->item[1].y2, 10.35, 0.011);
    EXPECT_NEAR(page_->item[3].x2, 14.25, 0.011);
    EXPECT_EQ(text_of(c->text49), "14.25");

    // The annotation file holds all four: read back into an empty page.
    const std::string file = slurp(project_file("PageAnnotations"));
    EXPECT_EQ(file, Plot_format_pageano());
    for (PagePatchItem &it : page_->item) {
        std::free(it.text);
        it = PagePatchItem{};
        it.kind = 255;
    }
    ASSERT_EQ(Plot_parse_pageano(file.data(), file.size(), 1), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page_->item[i].kind, kinds[i]) << i;
    EXPECT_STREQ(page_->item[0].text, "Title");

    // "Delete all annotations", then "Cancel": all four stay.
    click(c->pushButton36, [c] { return window_viewable(c->bulletinBoard50); });
    EXPECT_EQ(label_of(c->label222), "Delete all page annotations!!");
    shows({c->pushButton29, c->pushButton36, c->pushButton106, c->bulletinBoard49, c->bulletinBoard3,
           c->arrowButton1, c->arrowButton2},
          false);
    shows({c->menu12, c->label55}, true);
    click(c->pushButton49, [c] { return !window_viewable(c->bulletinBoard50); });
    shows({c->pushButton29, c->pushButton36, c->pushButton106, c->bulletinBoard49, c->bulletinBoard3,
           c->arrowButton1, c->arrowButton2},
          true);
    EXPECT_EQ(Plot_getpageannonb(), 4);
    EXPECT_EQ(slurp(project_file("PageAnnotations")), file);

    // Then "Do it!": none left.
    click(c->pushButton36, [c] { return window_viewable(c->bulletinBoard50); });
    click(c->pushButton38, [] { return Plot_getpageannonb() == 0; });
    EXPECT_EQ(label_of(c->label55), "No annotation");
    EXPECT_TRUE(pump_until([c] { return !window_viewable(c->bulletinBoard50) && window_viewable(c->pushButton29); }));
    EXPECT_EQ(DELETE_ANNO, 0);
    EXPECT_EQ(slurp(project_file("PageAnnotations")), Plot_format_pageano());
}

TEST_F(PageAnnotationDialog, EditorsHoldingAHundredKilobytesAndANaNAngle)
{
    start(false);
    if (stopped())
        return;
    // The view's scale is the test's own: the view draws nothing here.
    shell_hooks.draw_page_view = [] {};
    Pageannot = kView;
    shell_hooks.page_get_text_box = text_box;
    shell_hooks.page_get_box = box;
    shell_hooks.page_get_line = line;
    ASSERT_NO_FATAL_FAILURE(open());
    ArdenoPageAnnotationContext *c = C();
    std::string big(100 * 1024, '7');
    for (size_t i = 80; i < big.size(); i += 81)
        big[i] = '\n';
    std::string digits(100 * 1024, '9');
    for (Widget w : {c->text35, c->text46, c->text47, c->text48, c->text49, c->text50, c->text51})
        type(w, digits);
    type(c->scrolledText5, big);
    for (int t = 0; t < 4; ++t) {
        press(c->type[t]);
        press(c->pushButton51);
        press(c->pushButton52);
        press(c->pushButton106);
        press(c->arrowButton1);
        press(c->arrowButton2);
        settle();
    }
    EXPECT_GE(Plot_getpageannonb(), 4);
    EXPECT_EQ(slurp(project_file("PageAnnotations")).find("nan"), std::string::npos);
    // The text came back whole when browsing reached it.
    press(c->type[0]);
    int text_slot = -1;
    for (int i = 0; i < 64 && text_slot < 0; ++i)
        if (page_->item[i].kind == 0)
            text_slot = i;
    ASSERT_GE(text_slot, 0);
    EXPECT_EQ(std::string(page_->item[text_slot].text), big);

    // A rotation that reads as NaN counts as 0.
    type(c->text35, "nan");
    type(c->text46, "0.5");
    type(c->text47, "1");
    type(c->text48, "1");
    pageshownext = -1;
    press(c->pushButton51);
    ASSERT_GE(pageshownext, 0);
    EXPECT_EQ(page_->item[pageshownext].angle, 0.0f);
}

// The preview drawn on a window of the page view's size: each kind where
// the arithmetic puts it, in its colour and width, the selection in
// Magenta, and Black with width 1 left in the context.
class PagePreviewScreen : public PageAnnotationDialog {
protected:
    Window window_ = 0;
    static constexpr int W = 300, H = 400;
    static constexpr int OX = 10, OY = 2;
    static constexpr double S = 0.0625;   // cm per pixel

    bool open_window()
    {
        start(false);
        if (stopped())
            return false;
        // The background in Forest, so that White boxes show.
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, W, H, 0, graphic_colors[0].pixel,
                                      graphic_colors[8].pixel);
        XMapRaised(display, window_);
        XSelectInput(display, window_, ExposureMask);
        XSync(display, False);
        EXPECT_TRUE(pump_until([this] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, window_, &a) && a.map_state == IsViewable;
        }));
        XClearWindow(display, window_);
        XSync(display, False);
        return !HasFailure();
    }
    void TearDown() override
    {
        if (window_ && display)
            XDestroyWindow(display, window_);
        PageAnnotationDialog::TearDown();
    }

    // Draws the page's annotations and reads the window's pixels.
    std::vector<unsigned long> draw()
    {
        XClearWindow(display, window_);
        Plot_drawpageanno(window_, OX, OY, S, S);
        XSync(display, False);
        std::vector<unsigned long> px(size_t(W) * H);
        XImage *img = XGetImage(display, window_, 0, 0, W, H, AllPlanes, ZPixmap);
        if (!img)
            return {};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                px[size_t(y) * W + x] = XGetPixel(img, x, y);
        XDestroyImage(img);
        return px;
    }
    static unsigned long pixel(int graphic) { return graphic_colors[graphic].pixel; }
    static int count(const std::vector<unsigned long> &px, unsigned long p, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += px[size_t(y) * W + x] == p;
        return n;
    }
    static unsigned long at(const std::vector<unsigned long> &px, int x, int y) { return px[size_t(y) * W + x]; }
    void expect_context_reset()
    {
        XGCValues v{};
        ASSERT_TRUE(XGetGCValues(display, graphG2, GCLineWidth | GCForeground, &v));
        EXPECT_LE(v.line_width, 1);
        EXPECT_EQ(v.foreground, pixel(0));
    }
};

TEST_F(PagePreviewScreen, BoxesAndLinesInTheirColourAndWidthTheSelectionInMagenta)
{
    if (!open_window())
        return;
    int slot = -1;
    Plot_pageType(2);
    // A box thinner than a pixel, drawn from its second corner.
    gra_box_pagenew(&slot, 1, 0, 0.01, 6, 5, 2, 2);
    std::vector<unsigned long> px = draw();
    ASSERT_FALSE(px.empty());
    const unsigned long blue = pixel(Ard_preview_colour(1));
    const int left = OX + 32, top = OY + 32, right = OX + 96, bottom = OY + 80;
    EXPECT_EQ(count(px, blue, left + 20, top - 5, left + 21, top + 5), 1) << "one pixel wide";
    EXPECT_EQ(at(px, right, bottom), blue);
    EXPECT_EQ(at(px, left, bottom), blue);
    EXPECT_EQ(count(px, blue, 0, 0, W, H), 2 * (right - left) + 2 * (bottom - top));
    expect_context_reset();

    // A line 0.25 cm thick is 4 pixels wide; after it the width is 1 again.
    slot = -1;
    gra_line_pagenew(&slot, 4, 0, 0.25, 2, 15, 12, 15);
    px = draw();
    const unsigned long green = pixel(Ard_preview_colour(4));
    EXPECT_EQ(count(px, green, OX + 100, OY + 230, OX + 101, OY + 250), 4);
    expect_context_reset();

    // The selected one in Magenta.
    pageshownext = 0;
    px = draw();
    EXPECT_EQ(count(px, blue, 0, 0, W, H), 0);
    EXPECT_EQ(at(px, right, bottom), pixel(4));
    expect_context_reset();
}

TEST_F(PagePreviewScreen, TextsLieOnABoxOfTheirPaperSizeOrStandAsFilledBoxes)
{
    if (!open_window())
        return;
    float w = 0, h = 0;
    my_PSTextExtents(1.0, "Hello", &w, &h);
    const int tw = int(w / float(S)), th = int(h / float(S));
    ASSERT_GT(tw, 4);
    ASSERT_GT(th, 4);
    int slot = -1;
    gra_text_pagenew(&slot, 2, 3, 1.0, 0, 3, 0, "Hello");   // Black letters
    std::vector<unsigned long> px = draw();
    const int x = OX + 32, y = OY + 48;
    const unsigned long white = pixel(1), forest = pixel(8), black = pixel(Ard_preview_colour(3));
    const int whites = count(px, white, x, y, x + tw, y + th), blacks = count(px, black, x, y, x + tw, y + th);
    EXPECT_EQ(whites + blacks, tw * th) << "only the box and its letters";
    EXPECT_GT(blacks, 0);
    EXPECT_GT(whites, blacks);
    EXPECT_EQ(count(px, forest, 0, 0, W, H), W * H - tw * th) << "nothing beside the box";
    expect_context_reset();

    // At 90 degrees: a filled box standing up from the anchor.
    page_->item[slot].angle = 90;
    px = draw();
    EXPECT_EQ(count(px, black, x + 1, y - tw + 1, x + th - 1, y - 1), (th - 2) * (tw - 2));
    EXPECT_EQ(count(px, black, 0, y + 1, W, H), 0);
    EXPECT_EQ(count(px, white, 0, 0, W, H), 0);

    // A NaN angle draws the box folded onto its anchor; a text whose box
    // is under one pixel is not drawn.
    page_->item[slot].angle = NAN;
    px = draw();
    EXPECT_LE(count(px, black, 0, 0, W, H), 1);
    page_->item[slot].angle = 0;
    page_->item[slot].size = 0.001f;
    px = draw();
    EXPECT_EQ(count(px, forest, 0, 0, W, H), W * H);
    expect_context_reset();
}

TEST_F(PagePreviewScreen, TextsOfAnyLengthAndBoxesFarBeyondTheWindow)
{
    if (!open_window())
        return;
    // One line of 100 KB, many short lines, a box stretching far past the
    // window on every side: the visible part only is made.
    std::string one_line(100 * 1024, 'W');
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "row\n";
    int slot = -1;
    gra_text_pagenew(&slot, 1, 1, 0.5, 0, 1, 0, one_line.c_str());
    slot = -1;
    gra_text_pagenew(&slot, 0.5, -500, 3.0, 0, 2, 0, lines.c_str());
    std::vector<unsigned long> px = draw();
    ASSERT_FALSE(px.empty());
    EXPECT_GT(count(px, pixel(1), 0, 0, W, H), 1000) << "their boxes show";
    expect_context_reset();

    // draw_text_on_window itself: a line over 1023 characters is drawn
    // whole; its end shows when the box is wide enough.
    const std::string long_line(3000, 'M');
    XClearWindow(display, window_);
    draw_text_on_window(window_, 0, 0, W, 20, 1, 1, 1, 0, 0, long_line.c_str());
    XSync(display, False);
    XImage *img = XGetImage(display, window_, W - 10, 0, 10, 20, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    int ink = 0;
    for (int yy = 0; yy < 20; ++yy)
        for (int xx = 0; xx < 10; ++xx)
            ink += XGetPixel(img, xx, yy) == pixel(0);
    XDestroyImage(img);
    EXPECT_GT(ink, 0) << "the last characters are drawn";
}

TEST_F(PageAnnotationDialog, LooksAsItsReference)
{
    start(false);
    if (stopped())
        return;
    int slot = -1;
    gra_text_pagenew(&slot, 2.5, 4, 0.8, 0, 1, 1, "Page title");
    slot = -1;
    gra_box_pagenew(&slot, 2, 3, 0.05, 1, 1, 20, 28);
    ASSERT_NO_FATAL_FAILURE(open());
    const Image shot = grab_dialog(C()->Ardeno_page_annotation);
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "page_annotation_dialog"), "");
}
