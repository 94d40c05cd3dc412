// The export dialog and "Clear window" under Xvfb: what each opening shows
// and chooses, Create and Data preview through the dialog, the window a menu acts on, and the image files (TIFF, GIF)
// of a drawn plot read back by Pillow.
#include "toolkit_session.h"

#include "analysis/fit_frame.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/extract_dialog.h"
#include "app/plot_window.h"
#include "app/preview_dialog.h"
#include "app/pointer_select.h"
#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "xdevice/window_8bit.h"
#include "draw/redraw.h"
#include "draw/stack_colors.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/reserved_outputs.h"
#include "xdevice/screen_redraw.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using namespace ardeno_test;

namespace {

namespace fs = std::filesystem;

std::string field_text()
{
    char *s = XmTextGetString(UxArdeno_extractContext->text42);
    std::string v = s ? s : "";
    XtFree(s);
    return v;
}

bool extract_viewable(Widget w)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(display, XtWindow(w), &a) && a.map_state != IsUnmapped;
}

// The system's Python, which carries the distribution's python3-pil,
// before any other python3 on the PATH.
std::string python()
{
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// True when TransformImageTo8b makes no picture of a one-pixel image.
bool no_picture_conversion()
{
    static char data[4] = {};
    XImage *image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, data, 1, 1, 32, 0);
    if (!image)
        return true;
    unsigned char *picture = nullptr;
    uint16_t r[256], g[256], b[256];
    TransformImageTo8b(image, &picture, COLORMAP.red, COLORMAP.green, COLORMAP.blue, COLORMAP.index_pixel, 0, r, g,
                       b);
    image->data = nullptr;
    XDestroyImage(image);
    const bool none = picture == nullptr;
    std::free(picture);
    return none;
}

class ExtractScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = fs::current_path();
        fs::current_path(dir_.path());
        Ard_strlcpy(Plot_extractname, "./extract");
        Ard_strlcpy(Plot_extracttif, "./drawing");
    }
    void TearDown() override
    {
        for (int n = 1; n < ARD_MAXWIN; ++n) {
            GRAPH[n].mapping.shown = GRAPH[n].mapping.attached = 0;
            if (mainplotwindow[n].top)
                clear_all_all(n);
        }
        Ard_release_redraw_state();
        fs::current_path(old_);
    }
    // Plot windows 1 and 2 (500 x 420), window 1 current.
    void open_windows()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        init_cursors();
        ASSERT_EQ(main_plot_sub(1), 1);
        ASSERT_EQ(main_plot_sub(2), 2);
        for (int n : {1, 2})
            XtVaSetValues(XtParent(mainplotwindow[n].top), XmNwidth, 500, XmNheight, 420, nullptr);
        ASSERT_TRUE(pump_until([] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, XtWindow(mainplotwindow[2].drawing_area), &a) &&
                   a.map_state == IsViewable && a.width >= 480;
        }));
        settle();
        Ard_set_current_window(1);
    }
    static void red_and_blue(int w)
    {
        const float x[] = {1, 2, 3, 4, 5}, a[] = {1, 2, 3, 4, 5}, b[] = {5, 4, 3, 2, 1};
        fill_data(w, x, a, 5, 0, CURVE_DATA);
        fill_data(w, x, b, 5, 1, CURVE_DATA);
        // Curve colour codes go through pixcolor: 0 is Red, 1 is Blue.
        xplot_color(w, 0, 0);
        xplot_color(w, 1, 1);
        xplot_limit(w, 0, 6, 0, 6);
        xplot_title(w, "Export");
        xplot_redrawindow(w);   // its drawn limits become the export zone
        settle();
    }
    TempDir dir_;
    fs::path old_;
};

TEST_F(ExtractScreen, EachOpeningShowsAndChoosesItsKind)
{
    ARDENO_OPEN_TOOLKIT(24);
    open_windows();
    // A window with nothing opens nothing.
    Plot_showextract(mainplotwindow[1].drawing_area);
    EXPECT_EQ(W_plotstate[ARD_DLG_EXTRACT].shown, 0);

    red_and_blue(1);
    Plot_showextract(mainplotwindow[1].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_EXTRACT].shown, 1);
    ASSERT_NE(UxArdeno_extractContext, nullptr);
    ArdenoExtractContext *c = UxArdeno_extractContext;
    settle();
    EXPECT_EQ(ACTIONEX, ARD_EXPORT_DATA);
    EXPECT_EQ(field_text(), "./extract");
    EXPECT_EQ(BOX_EXTR[0], 0);
    for (Widget w : {c->label5, c->text42, c->pushButton5, c->pushButton87, c->pushButton99, c->menu53})
        EXPECT_TRUE(extract_viewable(w)) << XtName(w);
    EXPECT_TRUE(XtIsSensitive(c->menu10_p1_b41));
    EXPECT_FALSE(XtIsSensitive(c->menu10_p1_b42));

    // Create new file through the dialog: the field shows the name made.
    Plot_extract();
    EXPECT_EQ(field_text(), "./extract.data");
    EXPECT_EQ(read_file("extract.data"), "1 1 5\n2 2 4\n3 3 3\n4 4 2\n5 5 1\n");
    // Data preview lists the same text in the preview window.
    Plot_datapreview();
    ASSERT_NE(UxArdeno_previewContext, nullptr);
    char *listed = XmTextGetString(UxArdeno_previewContext->w[PV_TEXT]);
    EXPECT_STREQ(listed, "1 1 5\n2 2 4\n3 3 3\n4 4 2\n5 5 1\n");
    XtFree(listed);

    Plot_showextract3(mainplotwindow[1].drawing_area);
    settle();
    EXPECT_EQ(ACTIONEX, ARD_EXPORT_TIFF);
    EXPECT_EQ(field_text(), "./drawing");
    for (Widget w : {c->label5, c->text42, c->pushButton5})
        EXPECT_TRUE(extract_viewable(w)) << XtName(w);
    for (Widget w : {c->pushButton87, c->pushButton99, c->menu53})
        EXPECT_FALSE(extract_viewable(w)) << XtName(w);
    Plot_showextract4(mainplotwindow[1].drawing_area);
    EXPECT_EQ(ACTIONEX, ARD_EXPORT_GIF);
    Plot_extractexit();
    EXPECT_EQ(W_plotstate[ARD_DLG_EXTRACT].shown, 0);

    // A mapped surface without curves: "Surface data" chosen, "Curves
    // data" insensitive, Data preview hidden.
    GRAPH[2].mapping.shown = GRAPH[2].mapping.attached = 1;
    Plot_showextract(mainplotwindow[2].drawing_area);
    settle();
    EXPECT_EQ(windownum, 2);
    EXPECT_EQ(BOX_EXTR[0], 1);
    Widget chosen = nullptr;
    XtVaGetValues(c->menu53, XmNmenuHistory, &chosen, nullptr);
    EXPECT_EQ(chosen, c->menu10_p1_b42);
    EXPECT_FALSE(XtIsSensitive(c->menu10_p1_b41));
    EXPECT_TRUE(XtIsSensitive(c->menu10_p1_b42));
    EXPECT_FALSE(extract_viewable(c->pushButton99));

    // Destroyed, the dialog is built anew with the curves kind.
    UxDestroyInterface(W_plotstate[ARD_DLG_EXTRACT].interface);
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_EXTRACT].created, 0);
    Plot_showextract(mainplotwindow[1].drawing_area);
    EXPECT_EQ(BOX_EXTR[0], 0);
    Plot_extractexit();
}

TEST_F(ExtractScreen, ClearWindowClearsTheWindowWhoseMenuWasUsed)
{
    ARDENO_OPEN_TOOLKIT(24);
    open_windows();
    for (auto &row : fit_curves)
        for (int16_t &f : row)
            f = -1;
    red_and_blue(2);
    fit_curves[2][0] = 1;
    // Window 1, current and empty, is not the one asked for.
    Plot_clearwindow(mainplotwindow[2].drawing_area);
    EXPECT_EQ(windownum, 2);
    EXPECT_EQ(get_plotwin_no(2), 0);
    EXPECT_EQ(fit_curves[2][0], -1);
}

// The plot as TIFF, then as GIF twice, at each depth: Pillow reads each
// at the rendered size with red and blue curves, black text and a white
// background, nothing else, and the login name as artist or comment.
class ExtractImages : public ExtractScreen, public ::testing::WithParamInterface<int> {};

TEST_P(ExtractImages, PlotToTiffAndGif)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(GetParam());
    if (run({python(), "-c", "import PIL"}).status != 0)
        ARDENO_MISSING("python3-pil");
    open_windows();
    ASSERT_FALSE(no_picture_conversion()) << "the window image is not turned into a picture";
    red_and_blue(1);
    XImage *image = nullptr;
    int width = 0, height = 0, background = 0;
    BuildPixmapToExport(&image, &width, &height, &background);
    ASSERT_NE(image, nullptr);
    XDestroyImage(image);

    Plot_showextract3(mainplotwindow[1].drawing_area);
    Plot_extract();
    EXPECT_EQ(field_text(), "./drawing.tif");
    Plot_showextract4(mainplotwindow[1].drawing_area);
    EXPECT_EQ(field_text(), "./drawing");
    Plot_extract();
    EXPECT_EQ(field_text(), "./drawing.gif");
    Plot_extract();
    EXPECT_EQ(field_text(), "./drawing01.gif");
    Plot_extractexit();

    const std::string script = R"(
import sys
from PIL import Image
w, h, login = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
for name in sys.argv[4:]:
    im = Image.open(name)
    meta = im.tag_v2.get(315, '') if name.endswith('.tif') else im.info.get('comment', b'').decode()
    colours = {c for _, c in im.convert('RGB').getcolors(1 << 20)}
    allowed = {(255, 0, 0), (0, 0, 255), (0, 0, 0), (255, 255, 255)}
    print(name, im.size == (w, h), meta == login, colours <= allowed,
          (255, 0, 0) in colours and (0, 0, 255) in colours and (0, 0, 0) in colours and (255, 255, 255) in colours)
)";
    const RunResult r = run({python(), "-c", script, std::to_string(width), std::to_string(height), GETLOGIN(),
                             "drawing.tif", "drawing.gif", "drawing01.gif"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "drawing.tif True True True True\ndrawing.gif True True True True\n"
                     "drawing01.gif True True True True\n");

    // A file that cannot be made or written is reported by name with the
    // reason, and not left behind.
    const struct {
        const char *name;
        int format;
    } unwritable[] = {{"missing/drawing.tif", 1}, {"missing/drawing.gif", 0}, {"full.tif", 1}, {"full.gif", 0}};
    static std::string shown;
    const auto saved = shell_hooks.show_message;
    shell_hooks.show_message = [](const char *text) {
        shown += text;
        return true;
    };
    for (const auto &[name, format] : unwritable) {
        shown.clear();
        testing::internal::CaptureStderr();
        char made[ARD_NAME_LEN];
        std::optional<StagedFile> file;
        if (Ard_image_file_name(name, format, made, sizeof made, file)) {
            // The disk is full under the file reserved.
            ASSERT_EQ(dup2(::open("/dev/full", O_WRONLY | O_CLOEXEC), file->fd()), file->fd());
            EXPECT_EQ(Ard_export_window_image(*file, format), 0) << name;
            file.reset();
            EXPECT_EQ(shown, std::string("Unable to write: ") + name + " (No space left on device)");
        } else {
            EXPECT_EQ(shown, std::string("Unable to write: ") + name + " (No such file or directory)");
        }
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(fs::exists(name)) << name;
    }

    // A name taken by another program after it was reserved is left to it.
    const auto image_road = [](const char *leaf, int kind) {
        return ardeno_test::ReservedRoad{leaf, leaf, [kind](const std::string &folder) {
                                             shown.clear();
                                             ACTIONEX = kind;
                                             testing::internal::CaptureStderr();
                                             Ard_extract_create((folder + "/drawing").c_str());
                                             testing::internal::GetCapturedStderr();
                                             return shown;
                                         }};
    };
    ardeno_test::check_reserved_names_taken({image_road("drawing.tif", ARD_EXPORT_TIFF),
                                             image_road("drawing.gif", ARD_EXPORT_GIF)},
                                            fs::current_path());
    shell_hooks.show_message = saved;
}

INSTANTIATE_TEST_SUITE_P(Depths, ExtractImages, ::testing::Values(24, 16, 8));

// The dialog exports the window it was opened on as that window holds it:
// window 2, of its own size, with its curves but never drawn after window 1
// was (GIF), and again once window 1 was drawn since (TIFF), is read back
// at window 2's drawn size with its red and blue curves.
TEST_F(ExtractScreen, ImageOfAWindowNotDrawnIsItsOwn)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (run({python(), "-c", "import PIL"}).status != 0)
        ARDENO_MISSING("python3-pil");
    open_windows();
    XtVaSetValues(XtParent(mainplotwindow[2].top), XmNwidth, 640, XmNheight, 380, nullptr);
    ASSERT_TRUE(pump_until([] {
        XWindowAttributes a{};
        return XGetWindowAttributes(display, XtWindow(mainplotwindow[2].drawing_area), &a) && a.width == 640;
    }));
    settle();
    red_and_blue(1);
    const float x[] = {1, 2, 3, 4, 5}, a[] = {1, 2, 3, 4, 5}, b[] = {5, 4, 3, 2, 1};
    fill_data(2, x, a, 5, 0, CURVE_DATA);
    fill_data(2, x, b, 5, 1, CURVE_DATA);
    xplot_color(2, 0, 0);
    xplot_color(2, 1, 1);
    xplot_limit(2, 0, 6, 0, 6);
    int width = 0, height = 0;
    ASSERT_TRUE(Ard_drawn_size(XtWindow(mainplotwindow[2].drawing_area), &width, &height));
    struct Case {
        void (*open)(Widget);
        const char *file;
    } cases[] = {{Plot_showextract4, "drawing.gif"}, {Plot_showextract3, "drawing.tif"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.open(mainplotwindow[2].drawing_area);
        Plot_extract();
        Plot_extractexit();
        const std::string script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
colours = {c for _, c in im.convert('RGB').getcolors(1 << 20)}
print(im.size[0], im.size[1], (255, 0, 0) in colours and (0, 0, 255) in colours)
)";
        const RunResult r = run({python(), "-c", script, c.file});
        EXPECT_EQ(r.out, std::to_string(width) + " " + std::to_string(height) + " True\n") << r.err;
        xplot_redrawindow(1);   // the current target is window 1's again
        settle();
    }
}

}  // namespace
