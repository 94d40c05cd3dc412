// The print dialog and the animation dialog under Xvfb: their widget
// trees, what opens them, the mode-dependent controls, Apply into files,
// and the animation started, stopped and written as frames.
#include "dialog_driving.h"
#include "toolkit_session.h"

#include "app/animation_dialog.h"
#include "app/colour_setup.h"
#include "app/print_dialog.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/animation.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "xdevice/xfonts.h"
#include "print/animation_frames.h"
#include "print/ps_device.h"
#include "support/process.h"

#include <Xm/ScrollBar.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

using namespace ardeno_test;

namespace {


bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs in a directory of its own.
class InDirectory {
public:
    InDirectory()
    {
        if (!getcwd(here_, sizeof here_))
            here_[0] = 0;
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
    }
    ~InDirectory() { EXPECT_EQ(chdir(here_), 0); }
    TempDir dir;

private:
    char here_[4096];
};

class Dialogs : public testing::Test {
protected:
    void SetUp() override { saved_ = shell_hooks; }
    void TearDown() override
    {
        clear_all_all(1);
        shell_hooks = saved_;
        ANIMATION = 0;
        ANIM_STOP = 0;
    }
    void open_window()
    {
        Plot_load_fonts();
        init_stack_test_colors();
        STR_hard_devices();
        ASSERT_EQ(main_plot_sub(1), 1);
        Ard_set_current_window(1);
        shell_hooks.pump_events = just_a_look;
    }
    static void curves(int count)
    {
        for (int s = 0; s < count; ++s) {
            const float x[] = {0, 1, 2}, y[] = {0, 1.0f + s, 4};
            fill_data(1, x, y, 3, s, CURVE_DATA);
        }
        xplot_limit(1, 0, 2, 0, 10);
    }
    ShellHooks saved_;
};

TEST_F(Dialogs, PrintDialogTreeModesAndApply)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    InDirectory in;
    std::strcpy(Plot_postfile, "./print");
    std::strcpy(post_grstr, "lpr -Pgrey");

    // An empty window and no page: nothing opens, and one line says why.
    static std::vector<std::string> said;
    said.clear();
    shell_hooks.show_message = [](const char *text) {
        said.emplace_back(text);
        return true;
    };
    Plot_print(nullptr);
    EXPECT_EQ(W_plotstate[1].created, 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Nothing to print"), std::string::npos) << said[0];
    EXPECT_EQ(said[0].find('\n'), std::string::npos) << said[0];
    said.clear();

    curves(1);
    xplot_redrawindow(1);   // as the program draws data it is given
    PLOT_MODE_PRINT = 2;   // as "Create a (.eps) file..." sets it
    Plot_print(nullptr);
    ASSERT_EQ(W_plotstate[1].shown, 1);
    EXPECT_TRUE(said.empty()) << said.front();
    auto *c = static_cast<ArdenoPrintContext *>(UxGetContext(W_plotstate[1].interface));
    ASSERT_NE(c, nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *RC = "XmRowColumn";
    const WidgetRow rows[44] = {
        {"Ardeno_print", BB, -1, nullptr},   {"bulletinBoard10", BB, 0, nullptr},
        {"text13", TF, 1, nullptr},          {"text14", TF, 1, nullptr},
        {"label20", LB, 1, "Number of copies"}, {"label21", LB, 1, nullptr},
        {"menu3_p1", RC, 1, nullptr},        {"menu3_p1_b1", PB, 6, "Black & White"},
        {"menu3_p1_b2", PB, 6, "Gray scale"}, {"menu3_p1_b3", PB, 6, "Color"},
        {"menu3", RC, 1, nullptr},           {"label123", LB, 1, "Print type"},
        {"toggleButton35", TB, 1, "Square frame"}, {"bulletinBoard7", BB, 0, nullptr},
        {"text15", TF, 13, nullptr},         {"text16", TF, 13, nullptr},
        {"label22", LB, 13, "Spooler shell"}, {"label23", LB, 13, "PostScript file"},
        {"menu3_p3", RC, 13, nullptr},       {"menu3_p1_b7", PB, 18, "Send to printer"},
        {"menu3_p2_b1", PB, 18, "Save as PostScript file"},
        {"menu3_p1_b8", PB, 18, "Save as Encapsulated PostScript file"},
        {"menu3_p1_b9", PB, 18, "Save settings as command file"}, {"menu18", RC, 13, nullptr},
        {"toggleButton21", TB, 0, "Round  Line Join"}, {"toggleButton22", TB, 0, "Landscape"},
        {"pushButton45", PB, 0, "Close"},    {"label19", LB, 0, "PostScript options"},
        {"toggleButton27", TB, 0, "Use page setting"}, {"menu3_p2", RC, 0, nullptr},
        {"menu3_p1_b4", PB, 29, "A4"},       {"menu3_p2_b5", PB, 29, "A3"},
        {"menu3_p1_b5", PB, 29, "B5"},       {"menu3_p1_b6", PB, 29, "US Letter"},
        {"menu3_p2_b4", PB, 29, "US Legal"}, {"menu3_p2_b6", PB, 29, "Custom"},
        {"menu11", RC, 0, nullptr},          {"pushButton25", PB, 0, "Apply"},
        {"toggleButton19", TB, 0, "No logo"}, {"text70", TF, 0, nullptr},
        {"text71", TF, 0, nullptr},          {"label107", LB, 0, "Cm"},
        {"label108", LB, 0, "Width "},       {"label114", LB, 0, "Height "},
    };
    Widget *first = &c->Ardeno_print;
    expect_widget_tree(rows, 44, [&](int p) { return first[p]; });

    // EPS mode: a proposed name, nothing created; the single-plot controls
    // and the paper menu hidden.
    EXPECT_EQ(text_of(c->text16), "./print.eps");
    EXPECT_FALSE(exists("print.eps"));
    EXPECT_FALSE(mapped_when_managed(c->menu11));
    EXPECT_FALSE(mapped_when_managed(c->text13));
    EXPECT_FALSE(mapped_when_managed(c->toggleButton35));
    EXPECT_TRUE(mapped_when_managed(c->text16));
    EXPECT_FALSE(mapped_when_managed(c->text15));

    // Printer mode shows the spooler; "Gray scale" its command.
    press(c->menu3_p1_b7);
    EXPECT_EQ(PLOT_MODE_PRINT, 0);
    EXPECT_TRUE(mapped_when_managed(c->text15) && mapped_when_managed(c->menu11) && mapped_when_managed(c->text13));
    EXPECT_FALSE(mapped_when_managed(c->text16));
    press(c->menu3_p1_b2);
    EXPECT_EQ(text_of(c->text15), "lpr -Pgrey");
    EXPECT_EQ(post_sw[1], 1);

    // "Use page setting" without a page springs back off.
    toggle(c->toggleButton27, true);
    EXPECT_FALSE(XmToggleButtonGetState(c->toggleButton27));
    EXPECT_EQ(PRINT_FROM_PAGESET, 0);

    // Apply in PostScript-file mode writes print.ps, then print01.ps.
    press(c->menu3_p2_b1);
    type(c->text16, "./print");
    press(c->pushButton25);
    EXPECT_TRUE(exists("print.ps")) << (said.empty() ? "" : said.back());
    EXPECT_NE(ardeno_test::read_file("print.ps").find("showpage"), std::string::npos);
    EXPECT_EQ(text_of(c->text16), "./print.ps");
    press(c->pushButton25);
    EXPECT_TRUE(exists("print01.ps"));
    EXPECT_EQ(text_of(c->text16), "./print01.ps");

    press(c->pushButton45);
    EXPECT_EQ(W_plotstate[1].shown, 0);
    PLOT_MODE_PRINT = 0;
}

// Watches a running animation from the event pump it runs between its
// steps: how many curves each look finds shown, the frames in the order
// they come (a frame: one curve shown alone, another than at the look
// before), the looks each frame lasts, and Stop at the end of the pause of
// the frame numbered stop_after.
struct AnimationWatch {
    size_t stop_after = 0;
    int most_shown = -1;
    int last = -1;
    std::vector<int> frames;       // the slot each frame showed
    std::vector<int> frame_looks;  // how many looks each frame lasted
    int looks_after_stop = 0;
    bool stopped = false;
};
AnimationWatch watch;
void watch_frames()
{
    int shown = 0, slot = -1;
    for (int s = 0; s < 3; ++s)
        if (GRAPH[1].shown[s]) {
            ++shown;
            slot = s;
        }
    watch.most_shown = std::max(watch.most_shown, shown);
    if (watch.stopped) {
        ++watch.looks_after_stop;
    } else if (shown == 1 && slot == watch.last) {
        ++watch.frame_looks.back();
    } else if (shown == 1) {
        watch.frames.push_back(slot);
        watch.frame_looks.push_back(1);
    }
    watch.last = shown == 1 ? slot : -1;
    if (!watch.stopped && watch.frames.size() == watch.stop_after && watch.frame_looks.back() > ANIM_ELAPSE) {
        watch.stopped = true;
        Plot_stop_anim();
    }
    just_a_look();
}

TEST_F(Dialogs, AnimationStartStopAndFrames)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    InDirectory in;

    Plot_animation(nullptr);   // no curve: nothing opens
    EXPECT_EQ(W_plotstate[ARD_DLG_ANIMATION].created, 0);

    curves(1);
    Plot_animation(nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANIMATION].shown, 1);
    auto *c = static_cast<ArdenoAnimationContext *>(UxGetContext(W_plotstate[ARD_DLG_ANIMATION].interface));
    ASSERT_NE(c, nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton";
    const WidgetRow rows[12] = {
        {"Ardeno_animation", BB, -1, nullptr}, {"pushButton26", PB, 0, "Close"},
        {"pushButton35", PB, 0, "Start"},      {"text100", TF, 0, nullptr},
        {"label163", LB, 0, "Plotting step"},  {"pushButton98", PB, 0, "Stop"},
        {"scrollBar1", "XmScrollBar", 0, nullptr}, {"label165", LB, 0, "Slow down"},
        {"bulletinBoard73", BB, 0, nullptr},   {"pushButton142", PB, 8, "Create frames as gif files"},
        {"text202", TF, 8, nullptr},           {"label308", LB, 8, "Frames name"},
    };
    Widget *first = &c->Ardeno_animation;
    expect_widget_tree(rows, 12, [&](int p) { return first[p]; });
    EXPECT_EQ(text_of(c->text100), "4");
    EXPECT_EQ(text_of(c->text202), "Frame");
    EXPECT_FALSE(mapped_when_managed(c->scrollBar1));

    XmScrollBarSetValues(c->scrollBar1, 10, 10, 1, 10, True);
    EXPECT_EQ(ANIM_ELAPSE, 200);

    // One curve: Start returns at once, the dialog idle again.
    press(c->pushButton35);
    EXPECT_EQ(ANIMATION, 0);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard73));
    EXPECT_FALSE(mapped_when_managed(c->scrollBar1));

    // Three curves: one shown at a time until Stop, then all of them.
    curves(3);
    XmScrollBarSetValues(c->scrollBar1, 1, 10, 1, 10, True);
    watch = AnimationWatch{};
    watch.stop_after = 7;
    shell_hooks.pump_events = watch_frames;
    press(c->pushButton35);
    shell_hooks.pump_events = just_a_look;
    EXPECT_TRUE(watch.stopped);
    EXPECT_EQ(watch.most_shown, 1);
    EXPECT_EQ(watch.frames, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // Each frame stays for the pause the slider sets; after Stop the curves
    // left in the cycle are painted over without their pauses.
    for (int looks : watch.frame_looks)
        EXPECT_GT(looks, ANIM_ELAPSE);
    EXPECT_LT(watch.looks_after_stop, ANIM_ELAPSE);
    EXPECT_EQ(GRAPH[1].shown[0] + GRAPH[1].shown[1] + GRAPH[1].shown[2], 3);
    EXPECT_EQ(ANIMATION, 0);

    // Frames: one picture per shown curve.
    type(c->text202, "movie.GIF");
    press(c->pushButton142);
    EXPECT_TRUE(mapped_when_managed(c->scrollBar1));
    EXPECT_EQ(ANIMATION, 0);
    EXPECT_EQ(GRAPH[1].shown[0] + GRAPH[1].shown[1] + GRAPH[1].shown[2], 3);
    const FrameExport probe = Ard_write_frames("probe");
    ASSERT_GT(probe.written, 0) << "the window image is not turned into a picture: " << probe.message;
    for (const char *name : {"movie000.gif", "movie001.gif", "movie002.gif"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_FALSE(exists("movie003.gif"));
}

}  // namespace
