// Where dialogs open and what they show: the placement rule as a table;
// every dialog opened on a 1024 x 768 screen and found wholly on it, with
// each label wide enough for its text, no control character shown and no
// two shown siblings over each other; windows opened from a dialog beside
// it, and where they cannot be, no title bar, menu bar, Close or the
// control used under them; plot windows opened one after another each
// with its title bar and menu bar in view and its number in its title; and
// the zoom and rescale buttons of the current plot window kept mapped.
#include "every_dialog.h"
#include "shared_screen.h"

#include "model/surface_sets.h"
#include "page/page_annotations.h"
#include "page/page_dialogs.h"
#include "read/lexer.h"
#include "project/project_base.h"
#include "base/sysutil.h"
#include "support/window_manager.h"

#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace ardeno_test;

namespace {

// ---- The placement rule ------------------------------------------------

struct PlaceCase {
    const char *what;
    ShellBox box;
    std::vector<ShellBox> beside;
    std::vector<ShellBox> plots;
    ShellBox expected;
    int screen_width = 1024, screen_height = 768;
};

TEST(ShellPlace, OnTheScreenClearOfTheDialogInUseAndOffThePlotWindows)
{
    // The read dialog as designed and the plot window as it opens.
    const ShellBox read{0, 660, 900, 640}, plot{554, 67, 580, 600};
    const PlaceCase cases[] = {
        {"on the screen: kept", {10, 20, 300, 200}, {}, {}, {10, 20, 300, 200}},
        {"below the bottom edge: moved up", {0, 660, 900, 640}, {}, {}, {0, 128, 900, 640}},
        {"past the right edge: moved left", {900, 10, 300, 200}, {}, {}, {724, 10, 300, 200}},
        {"above and left of the screen: moved in", {-50, -20, 300, 200}, {}, {}, {0, 0, 300, 200}},
        {"larger than the screen: cut to it", {299, 44, 900, 795}, {}, {}, {124, 0, 900, 768}},
        {"wider and taller than the screen", {5, 5, 2000, 2000}, {}, {}, {0, 0, 1024, 768}},
        {"clear of the other: kept", {600, 10, 200, 200}, {{0, 0, 300, 300}}, {}, {600, 10, 200, 200}},
        {"over the other: right of it", {100, 100, 200, 200}, {{50, 50, 300, 300}}, {}, {350, 100, 200, 200}},
        {"no room on the right: left of it", {700, 100, 200, 200}, {{600, 50, 424, 300}}, {}, {400, 100, 200, 200}},
        {"no room beside: below it", {100, 100, 600, 200}, {{200, 0, 600, 300}}, {}, {100, 300, 600, 200}},
        {"no room beside or below: above it", {100, 600, 600, 200}, {{200, 400, 600, 368}}, {},
         {100, 200, 600, 200}},
        {"no clear place: the least covered", {0, 0, 1000, 700}, {{10, 10, 1000, 700}}, {}, {24, 68, 1000, 700}},
        {"on the screen over a plot window: kept", {600, 100, 300, 200}, {}, {plot}, {600, 100, 300, 200}},
        {"moved on: off the plot window where there is room", read, {}, {plot}, {1134, 560, 900, 640}, 2100, 1200},
        {"moved on: as designed where that is clear", read, {}, {plot}, read, 1920, 1300},
        {"no room for both: the least covered", read, {}, {plot}, {0, 384, 900, 640}, 1280, 1024},
        {"over the dialog in use: beside it, off the plot window", {100, 100, 300, 200}, {{0, 0, 500, 400}},
         {{500, 0, 524, 768}}, {100, 400, 300, 200}},
        {"off the dialog in use before the plot windows", {100, 100, 600, 200}, {{0, 0, 500, 400}},
         {{0, 400, 1024, 368}}, {100, 400, 600, 200}},
        {"room between two plot windows", {0, 700, 300, 300}, {}, {{0, 0, 400, 768}, {700, 0, 324, 768}},
         {400, 468, 300, 300}},
        // Windows opened by one action: each clear of all before it.
        {"clear of the dialog in use, over another opened with it: beside the dialog", {0, 0, 300, 300},
         {{400, 0, 300, 300}, {0, 0, 300, 200}}, {}, {700, 0, 300, 300}},
        {"right of the first taken by the second: left of the first", {500, 100, 200, 200},
         {{300, 0, 300, 400}, {600, 0, 424, 400}}, {}, {100, 100, 200, 200}},
        {"no room clear of both: least of both together", {0, 0, 600, 500},
         {{0, 0, 600, 500}, {600, 0, 424, 768}}, {}, {0, 268, 600, 500}},
    };
    for (const PlaceCase &c : cases) {
        const ShellBox got = Ard_shell_place(c.box, c.screen_width, c.screen_height, c.beside, c.plots);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

// Where no place is clear of the windows beside, the one placed leaves
// their title bars, menu bars, Close buttons and the control just used in
// view where the screen has such a place.
TEST(ShellPlace, WhereNoPlaceIsClearTitleBarsMenusAndCloseStayInView)
{
    struct Case {
        const char *what;
        ShellBox box;
        std::vector<ShellBox> beside, shown;
        ShellBox expected;
    };
    // A plot window framed by twm at 1024 x 768: title bar, menu entries.
    const ShellBox plot{432, 67, 584, 609};
    const std::vector<ShellBox> plot_parts{{432, 67, 584, 27}, {439, 99, 390, 21}};
    // The page setting dialog and the page view at 1024 x 768; the title
    // bars, the "Page annotation" toggle used, the Close buttons.
    const ShellBox setting{306, 42, 614, 624}, view{0, 0, 306, 394};
    const std::vector<ShellBox> page_parts{
        {306, 42, 614, 27}, {316, 574, 150, 30}, {316, 619, 590, 32}, {0, 0, 306, 27}, {0, 362, 306, 32}};
    const Case cases[] = {
        {"a second plot window: below the first one's menu bar", plot, {plot}, plot_parts, {0, 159, 584, 609}},
        {"the page annotation: over neither Close nor the toggle", {0, 367, 458, 401}, {setting, view}, page_parts,
         {566, 218, 458, 401}},
        {"nothing to keep in view: the least covered", {0, 367, 458, 401}, {setting, view}, {}, {0, 367, 458, 401}},
    };
    auto meet = [](const ShellBox &a, const ShellBox &b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const Case &c : cases) {
        const ShellBox got = Ard_shell_place(c.box, 1024, 768, c.beside, {}, c.shown);
        EXPECT_TRUE(same(got, c.expected)) << c.what << where(got);
        for (const ShellBox &part : c.shown)
            EXPECT_FALSE(meet(got, part)) << c.what << where(got) << " over" << where(part);
    }
}

// A dialog that fits where it was made stays there only where it covers
// no plot window's title bar or menu titles; else it goes where it covers
// none, where the screen has such a place, over as little of the plot
// windows as can be; where it has none, over as little of them as can be.
TEST(ShellPlace, ADialogLeavesThePlotWindowsBarsInSightWhereThereIsRoom)
{
    struct Case {
        const char *what;
        ShellBox box;
        std::vector<ShellBox> plots, bars;
        ShellBox expected;
        int screen_width = 1024, screen_height = 768;
    };
    // Plot window 1 framed by icewm at both sizes: frame, title bar, menu
    // titles.
    const ShellBox small{432, 67, 584, 609}, large{554, 67, 580, 600};
    const std::vector<ShellBox> small_bars{{432, 67, 584, 27}, {439, 99, 390, 21}},
        large_bars{{554, 67, 580, 27}, {561, 99, 390, 21}};
    // Two columns of plot windows whose title bars reach the bottom: no
    // place clear of them.
    const std::vector<ShellBox> columns{{0, 0, 512, 768}, {512, 0, 512, 768}},
        column_bars{{0, 0, 512, 500}, {512, 268, 512, 500}};
    const Case cases[] = {
        {"over the title bar, no room left of it: off the bars, least over the window", {552, 0, 472, 400}, {small}, small_bars,
         {0, 368, 472, 400}},
        {"over the title bar, room left of it: there", {552, 0, 472, 400}, {large}, large_bars, {82, 0, 472, 400},
         1280, 1024},
        {"over the menu titles only: off them, below the plot window", {169, 10, 500, 300}, {small}, small_bars,
         {0, 468, 500, 300}},
        {"over the plot window, clear of its bars: kept", {500, 200, 300, 200}, {small}, small_bars,
         {500, 200, 300, 200}},
        {"no place clear of the bars: over as little of them as can be", {100, 300, 300, 300}, columns,
         column_bars, {100, 468, 300, 300}},
    };
    for (const Case &c : cases) {
        const ShellBox got = Ard_shell_place(c.box, c.screen_width, c.screen_height, {}, c.plots, {}, c.bars);
        EXPECT_TRUE(same(got, c.expected)) << c.what << where(got);
    }
}

// Windows opened by one action: the later one clear of those before it,
// which move to make room where the screen has it; the dialog in use
// never moves.
TEST(GroupPlace, WindowsOpenedTogetherStandApartWhereTheScreenHasRoom)
{
    struct Case {
        const char *what;
        ShellBox box;
        std::vector<ShellBox> fixed, movable;
        ShellBox expected;
        std::vector<ShellBox> moved;
        int screen_width = 1024, screen_height = 768;
    };
    // The page-setting dialog and its page view, framed, at 1024 x 768.
    const ShellBox setting{181, 42, 614, 624}, view{131, 0, 306, 394};
    const Case cases[] = {
        {"room beside the first: it stays", {300, 300, 200, 200}, {}, {{0, 0, 250, 250}}, {300, 300, 200, 200},
         {{0, 0, 250, 250}}},
        {"no room beside the first where it is: it moves", view, {}, {setting}, {0, 0, 306, 394},
         {{306, 42, 614, 624}}},
        {"the dialog in use stays, the window opened with it moves", {0, 0, 300, 768}, {{0, 0, 500, 768}},
         {{600, 0, 200, 768}}, {500, 0, 300, 768}, {{800, 0, 200, 768}}},
        {"no room at all: the least covered, nothing moves", {0, 0, 1000, 700}, {}, {{10, 10, 1000, 700}},
         {24, 68, 1000, 700}, {{10, 10, 1000, 700}}},
        {"three windows: the third finds room where the second moves", {0, 0, 421, 386}, {},
         {{470, 330, 251, 361}, {205, 89, 510, 314}}, {0, 0, 421, 386}, {{470, 330, 251, 361}, {421, 16, 510, 314}}},
        {"nothing opened before: as alone", {900, 10, 300, 200}, {}, {}, {724, 10, 300, 200}, {}},
    };
    for (const Case &c : cases) {
        const GroupPlace got = Ard_group_place(c.box, c.screen_width, c.screen_height, c.fixed, c.movable);
        EXPECT_TRUE(same(got.box, c.expected)) << c.what << where(got.box);
        ASSERT_EQ(got.moved.size(), c.moved.size()) << c.what;
        for (size_t i = 0; i < c.moved.size(); ++i)
            EXPECT_TRUE(same(got.moved[i], c.moved[i])) << c.what << " " << i << where(got.moved[i]);
    }
}

// A twm frame: borders of 2 and a title bar of 25 above the window.
constexpr FrameExtents kTwm{2, 2, 27, 2};

TEST(FramePlace, ExtentsAnnouncedOrMeasured)
{
    struct Announced {
        const char *what;
        std::vector<long> values;
        bool ok;
        FrameExtents expected;
    };
    const Announced announced[] = {
        {"left, right, top, bottom", {1, 2, 30, 4}, true, {1, 2, 30, 4}},
        {"none at all: a window without decorations", {0, 0, 0, 0}, true, {}},
        {"the largest believed", {200, 0, 200, 0}, true, {200, 0, 200, 0}},
        {"too few values", {1, 2, 30}, false, {}},
        {"too many values", {1, 2, 30, 4, 5}, false, {}},
        {"none", {}, false, {}},
        {"a negative side", {1, -2, 30, 4}, false, {}},
        {"a side past belief", {1, 2, 201, 4}, false, {}},
        {"a side that would not fit an int", {1, 2, 1L << 40, 4}, false, {}},
    };
    for (const Announced &c : announced) {
        FrameExtents e{-1, -1, -1, -1};
        ASSERT_EQ(Ard_frame_extents_announced(c.values, &e), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(e.left, c.expected.left) << c.what;
            EXPECT_EQ(e.right, c.expected.right) << c.what;
            EXPECT_EQ(e.top, c.expected.top) << c.what;
            EXPECT_EQ(e.bottom, c.expected.bottom) << c.what;
        }
    }

    struct Measured {
        const char *what;
        ShellBox frame, shell;
        bool ok;
        FrameExtents expected;
    };
    const Measured measured[] = {
        {"a twm frame", {100, 200, 304, 179}, {102, 227, 300, 150}, true, kTwm},
        {"no frame: the window itself", {5, 6, 300, 150}, {5, 6, 300, 150}, true, {}},
        {"a frame off the screen's corner", {-4, -30, 304, 179}, {-2, -3, 300, 150}, true, kTwm},
        {"the window out of its frame", {100, 200, 304, 179}, {90, 227, 300, 150}, false, {}},
        {"a frame smaller than the window", {100, 200, 200, 100}, {102, 227, 300, 150}, false, {}},
        {"a side past belief", {0, 0, 1000, 1000}, {2, 300, 300, 150}, false, {}},
    };
    for (const Measured &c : measured) {
        FrameExtents e{-1, -1, -1, -1};
        ASSERT_EQ(Ard_frame_extents_measured(c.frame, c.shell, &e), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(e.left, c.expected.left) << c.what;
            EXPECT_EQ(e.right, c.expected.right) << c.what;
            EXPECT_EQ(e.top, c.expected.top) << c.what;
            EXPECT_EQ(e.bottom, c.expected.bottom) << c.what;
        }
    }
}

// A shell is placed by its frame: the frame opens where the shell asks to
// be and is larger by the extents; the frame's place gives what the shell
// asks for.
TEST(FramePlace, TheFrameIsWhollyOnTheScreenNotTheWindowAlone)
{
    struct Case {
        const char *what;
        ShellBox shell;
        FrameExtents extents;
        int screen_width, screen_height;
        ShellBox asked;   // what the shell asks for once placed
    };
    const Case cases[] = {
        {"the read dialog at 1280 x 1024 under twm: up by its frame", {0, 660, 900, 640}, kTwm, 1280, 1024,
         {0, 1024 - 640 - 29, 900, 640}},
        {"a dialog at the bottom edge under twm: up by its frame", {67, 478, 379, 290}, kTwm, 1024, 768,
         {67, 768 - 290 - 29, 379, 290}},
        {"a dialog at the right edge under twm: left by its borders", {724, 10, 300, 200}, kTwm, 1024, 768,
         {720, 10, 300, 200}},
        {"no manager: the window alone", {67, 478, 379, 290}, {}, 1024, 768, {67, 478, 379, 290}},
        {"a frame on the screen: kept", {10, 20, 300, 200}, kTwm, 1024, 768, {10, 20, 300, 200}},
        {"a dialog taller than the screen with its frame: cut to fit", {100, 0, 300, 760}, kTwm, 1024, 768,
         {100, 0, 300, 768 - 29}},
        {"extents larger than the screen: the smallest window", {0, 0, 300, 200}, {0, 0, 500, 500}, 1024, 768,
         {0, 0, 300, 1}},
    };
    for (const Case &c : cases) {
        const ShellBox frame = Ard_frame_of(c.shell, c.extents);
        const ShellBox to = Ard_shell_place(frame, c.screen_width, c.screen_height, {});
        EXPECT_TRUE(to.x >= 0 && to.y >= 0 && to.x + to.width <= c.screen_width &&
                    to.y + to.height <= c.screen_height)
            << c.what;
        const ShellBox asked = Ard_shell_for_frame(to, c.extents);
        EXPECT_EQ(asked.x, c.asked.x) << c.what;
        EXPECT_EQ(asked.y, c.asked.y) << c.what;
        EXPECT_EQ(asked.width, c.asked.width) << c.what;
        EXPECT_EQ(asked.height, c.asked.height) << c.what;
    }
}

// ---- Every dialog --------------------------------------------------------

// A widget's own area in its parent, its border left out: a border or a
// shadow line over a neighbour hides nothing.
ShellBox box_of(Widget w)
{
    const int b = XtIsWidget(w) ? w->core.border_width : 0;
    return {w->core.x + b, w->core.y + b, w->core.width, w->core.height};
}

bool cross(const ShellBox &a, const ShellBox &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// More than a line of pixels of each over the other.
constexpr int kSlack = 2;
bool cover(const ShellBox &a, const ShellBox &b)
{
    return cross({a.x + kSlack, a.y + kSlack, a.width - 2 * kSlack, a.height - 2 * kSlack}, b);
}

// What is wrong with a shown label: a line wider (its trailing blanks left
// out) than the room inside its margins, or a control character, which a
// label draws as a glyph.
std::string label_fault(Widget w)
{
    XmString s = nullptr;
    XmRenderTable fonts = nullptr;
    unsigned char type = XmSTRING;
    Dimension margin_width = 0, margin_left = 0, margin_right = 0, shadow = 0, highlight = 0, width = 0;
    XtVaGetValues(w, XmNlabelType, &type, XmNlabelString, &s, XmNrenderTable, &fonts, XmNmarginWidth, &margin_width,
                  XmNmarginLeft, &margin_left, XmNmarginRight, &margin_right, XmNshadowThickness, &shadow,
                  XmNhighlightThickness, &highlight, XmNwidth, &width, nullptr);
    if (type != XmSTRING || !s)
        return "";
    const int room = width - 2 * (margin_width + shadow + highlight) - margin_left - margin_right;
    std::string fault;
    XmStringContext context = nullptr;
    if (XmStringInitContext(&context, s)) {
        std::string line, tag;
        auto end_line = [&] {
            std::string shown = line;
            while (!shown.empty() && shown.back() == ' ')
                shown.pop_back();
            XmString one = XmStringCreate(const_cast<char *>(shown.c_str()), const_cast<char *>(tag.c_str()));
            const int need = XmStringWidth(fonts, one);
            XmStringFree(one);
            if (fault.empty() && need > room)
                fault = "text \"" + shown + "\" needs " + std::to_string(need) + " px, has " + std::to_string(room);
            line.clear();
        };
        char *text = nullptr;
        XmStringCharSet charset = nullptr;
        XmStringDirection direction{};
        Boolean separator = False;
        while (XmStringGetNextSegment(context, &text, &charset, &direction, &separator)) {
            const std::string t = text ? text : "";
            tag = charset ? charset : "";
            XtFree(text);
            XtFree(charset);
            for (char ch : t)
                if (static_cast<unsigned char>(ch) < 0x20 && fault.empty())
                    fault = "shows a control character in \"" + t + "\"";
            line += t;
            if (separator)
                end_line();
        }
        if (!line.empty())
            end_line();
        XmStringFreeContext(context);
    }
    XmStringFree(s);
    return fault;
}

// Containers whose children are placed by hand.
bool placed_by_hand(Widget w) { return XmIsBulletinBoard(w) || XmIsForm(w); }

// Every fault of the shown widgets under w.
void layout_faults(Widget w, std::vector<std::string> &faults)
{
    if ((XmIsLabel(w) || XmIsLabelGadget(w)) && viewable(w))
        if (std::string f = label_fault(w); !f.empty())
            faults.push_back(path_of(w) + ": " + f);
    std::vector<Widget> shown;
    for (Widget k : children_of(w))
        if (XtIsRectObj(k) && XtIsManaged(k) && viewable(k))
            shown.push_back(k);
    if (placed_by_hand(w)) {
        for (size_t i = 0; i < shown.size(); ++i) {
            const ShellBox a = box_of(shown[i]);
            if (a.x < -kSlack || a.y < -kSlack || a.x + a.width > w->core.width + kSlack ||
                a.y + a.height > w->core.height + kSlack)
                faults.push_back(path_of(shown[i]) + where(a) + ": cut by the edge of " + XtName(w) +
                                 where({0, 0, w->core.width, w->core.height}));
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (cover(a, box_of(shown[j])))
                    faults.push_back(path_of(shown[i]) + where(a) + " and " + XtName(shown[j]) +
                                     where(box_of(shown[j])) + " overlap");
        }
    }
    for (Widget k : children_of(w))
        layout_faults(k, faults);
}

}  // namespace

TEST_F(EveryDialog, OpensWhollyOnA1024By768Screen)
{
    const std::string name = small_screen();
    if (name.empty())
        ARDENO_MISSING("a 1024x768 Xvfb");
    ASSERT_NO_FATAL_FAILURE(open_all(name));
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    for (const Opening &o : kOpenings) {
        Widget shell = dialog_shell(o.index);
        if (!shell || !XtIsRealized(shell))
            continue;
        const ShellBox b = on_root(shell);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= width && b.y + b.height <= height)
            << o.name << " at " << b.x << "," << b.y << " " << b.width << "x" << b.height;
    }
    // The plot window too.
    const ShellBox p = on_root(XtParent(mainplotwindow[1].top));
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= width && p.y + p.height <= height);
}

TEST_F(EveryDialog, LabelsShowTheirWholeTextAndShownSiblingsDoNotOverlap)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_all(name));
    for (const Opening &o : kOpenings) {
        Widget top = W_plotstate[o.index].interface;
        if (!top)
            continue;
        std::vector<std::string> faults;
        layout_faults(top, faults);
        std::ostringstream all;
        for (const std::string &f : faults)
            all << "\n  " << f;
        EXPECT_TRUE(faults.empty()) << o.name << ":" << all.str();
    }
}

// ---- Windows opened from a dialog -----------------------------------------

namespace {

ShellBox shell_box_of(int index) { return on_root(dialog_shell(index)); }

}  // namespace

TEST_F(EveryDialog, TheFormulaListOpensBesideTheFormulaDialog)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    Plot_formula(area1());
    settle();
    ASSERT_TRUE(pump_until([] {
        return viewable(dialog_shell(ARD_DLG_FORMULA)) && viewable(dialog_shell(ARD_DLG_FORMULA_LIST));
    }));
    const ShellBox dialog = shell_box_of(ARD_DLG_FORMULA), list = shell_box_of(ARD_DLG_FORMULA_LIST);
    EXPECT_FALSE(cross(dialog, list)) << "list at " << list.x << "," << list.y << " " << list.width << "x"
                                      << list.height << ", dialog at " << dialog.x << "," << dialog.y << " "
                                      << dialog.width << "x" << dialog.height;
}

TEST_F(EveryDialog, TheSurfaceViewOpensBesideTheComputeSurfaceDialog)
{
    ARDENO_NEED_PRIVATE_DISPLAY(name, 24);
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    scattered_points();
    xplot_redrawindow(1);
    settle();
    Plot_computesurfacefdots();
    settle();
    ASSERT_TRUE(pump_until([] { return viewable(dialog_shell(ARD_DLG_COMPUTE_SURFACE)); }));
    // Apply, as the user presses it.
    press(UxArdeno_compute_surfaceContext->w[CS_APPLY]);
    ASSERT_TRUE(pump_until([] { return viewable(dialog_shell(ARD_DLG_SURFACE_VIEW)); }));
    const ShellBox dialog = shell_box_of(ARD_DLG_COMPUTE_SURFACE), view = shell_box_of(ARD_DLG_SURFACE_VIEW);
    EXPECT_FALSE(cross(dialog, view)) << "view at " << view.x << "," << view.y << " " << view.width << "x"
                                      << view.height << ", dialog at " << dialog.x << "," << dialog.y << " "
                                      << dialog.width << "x" << dialog.height;
}

// ---- Under a window manager ------------------------------------------------

namespace {

void push_buttons(Widget w, std::vector<Widget> &found)
{
    if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && XtIsManaged(w) && viewable(w))
        found.push_back(w);
    for (Widget k : children_of(w))
        if (XtIsRectObj(k))
            push_buttons(k, found);
}

// Whether some of rectangle r is left out of the rectangles of `over`.
bool shows_a_part(const ShellBox &r, const std::vector<ShellBox> &over)
{
    std::vector<int> xs{r.x, r.x + r.width}, ys{r.y, r.y + r.height};
    for (const ShellBox &o : over) {
        xs.insert(xs.end(), {std::clamp(o.x, r.x, r.x + r.width), std::clamp(o.x + o.width, r.x, r.x + r.width)});
        ys.insert(ys.end(), {std::clamp(o.y, r.y, r.y + r.height), std::clamp(o.y + o.height, r.y, r.y + r.height)});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Each cell between those edges is covered wholly or not at all.
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1])
                continue;
            const ShellBox cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (std::none_of(over.begin(), over.end(), [&](const ShellBox &o) {
                    return o.x <= cell.x && cell.x + cell.width <= o.x + o.width && o.y <= cell.y &&
                           cell.y + cell.height <= o.y + o.height;
                }))
                return true;
        }
    return false;
}

// Whether a frame of `size`'s size fits in the work area wholly beside
// (above, below, left or right of) rectangle b.
bool room_clear_of(const ShellBox &size, const ShellBox &b)
{
    const ScreenArea a = announced_work_area(display);
    return size.height <= a.y + a.height - (b.y + b.height) || size.height <= b.y - a.y ||
           size.width <= a.x + a.width - (b.x + b.width) || size.width <= b.x - a.x;
}

// What is wrong with the windows one action opened, `lead` being the one
// the user works in next: two of them over each other where the work area
// has room to show them apart (the other beside the lead where it stands);
// where it has not, the lead under another, or a button of the other
// wholly under the windows stacked above it.
std::vector<std::string> together_faults(const std::vector<Widget> &together, Widget lead)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < together.size(); ++i)
        for (size_t j = i + 1; j < together.size(); ++j) {
            Widget a = together[i], b = together[j];
            const ShellBox fa = frame_of(a), fb = frame_of(b);
            if (!cover(fa, fb))
                continue;
            const std::string pair = std::string(XtName(a)) + where(fa) + " and " + XtName(b) + where(fb);
            // Room: the lead stays where it is (the dialog in use never
            // moves) and the other finds a place beside it in the work
            // area; two others, side by side or one above the other.
            const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
            const bool room = a == lead   ? room_clear_of(fb, fa)
                              : b == lead ? room_clear_of(fa, fb)
                                          : fa.width + fb.width <= width || fa.height + fb.height <= height;
            if (room)
                faults.push_back(pair + " over each other with room to stand apart");
            Widget upper = stack_place(a) > stack_place(b) ? a : b;
            // Under the other only where on top it would hide that one's
            // title bar.
            const ShellBox upper_title{frame_of(upper).x, frame_of(upper).y, frame_of(upper).width / 2,
                                       on_root(upper).y - frame_of(upper).y};
            if ((a == lead || b == lead) && upper != lead && !cover(upper_title, frame_of(lead)))
                faults.push_back(pair + ": " + XtName(lead) + " is under");
        }
    for (Widget s : together) {
        std::vector<ShellBox> above;
        for (Widget t : together)
            if (t != s && stack_place(t) > stack_place(s))
                above.push_back(frame_of(t));
        std::vector<Widget> buttons;
        push_buttons(s, buttons);
        for (Widget b : buttons)
            if (!shows_a_part(root_box(b), above))
                faults.push_back(path_of(b) + where(root_box(b)) + " under the windows opened with it");
    }
    return faults;
}

// A button's label.
std::string label_text(Widget w)
{
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    if (!s)
        return "";
    char *t = static_cast<char *>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    XmStringFree(s);
    std::string text = t ? t : "";
    XtFree(t);
    return text;
}

void menu_bars(Widget w, std::vector<Widget> &found)
{
    unsigned char type = 0;
    if (XmIsRowColumn(w) && XtIsManaged(w) && (XtVaGetValues(w, XmNrowColumnType, &type, nullptr), type == XmMENU_BAR))
        found.push_back(w);
    for (Widget k : children_of(w))
        if (XtIsRectObj(k))
            menu_bars(k, found);
}

// What a window over a shown shell must leave in view: the title bar of its
// frame (the left half, where its title is), the entries of its menu bar, its Close buttons, and `control` (the
// control the user just used) when the shell holds it; on the root window,
// each with its name.
std::vector<std::pair<std::string, ShellBox>> parts_to_show(Widget s, Widget control)
{
    std::vector<std::pair<std::string, ShellBox>> parts;
    const ShellBox frame = frame_of(s), own = on_root(s);
    // The title bar's left half, where its title shows.
    if (own.y > frame.y)
        parts.push_back({"the title bar", {frame.x, frame.y, frame.width / 2, own.y - frame.y}});
    std::vector<Widget> bars;
    menu_bars(s, bars);
    for (Widget bar : bars)
        for (Widget entry : children_of(bar))
            if (XtIsManaged(entry))
                parts.push_back({path_of(entry), root_box(entry)});
    std::vector<Widget> buttons;
    push_buttons(s, buttons);
    for (Widget b : buttons)
        if (label_text(b) == "Close")
            parts.push_back({path_of(b), root_box(b)});
    if (control && XtIsWidget(XtParent(control)) && viewable(control) && GetTrueToplevel(control) == s)
        parts.push_back({path_of(control) + " (used)", root_box(control)});
    return parts;
}

// The parts of the windows opened together (and the dialog used) that a
// window stacked above them covers.
std::vector<std::string> hidden_faults(const std::vector<Widget> &together, Widget control)
{
    std::vector<std::string> faults;
    for (Widget s : together)
        for (const auto &[name, part] : parts_to_show(s, control))
            for (Widget t : together)
                if (t != s && stack_place(t) > stack_place(s) && cover(part, frame_of(t)))
                    faults.push_back(std::string(XtName(s)) + ": " + name + where(part) + " under " + XtName(t) +
                                     where(frame_of(t)));
    return faults;
}

// Whether a shell is a plot window's; a dialog's the program shows.
bool is_plot_shell(Widget s)
{
    for (int n = 1; n < ARD_MAXWIN; ++n)
        if (mainplotwindow[n].top && XtParent(mainplotwindow[n].top) == s)
            return true;
    return false;
}
bool shown_dialog(Widget s)
{
    for (int i = 0; i < ARD_DLG_COUNT; ++i)
        if (W_plotstate[i].shown && dialog_shell(i) == s)
            return true;
    return false;
}

// A window manager and a screen size ("1024x768").
using ManagerAndScreen = std::tuple<WindowManager, const char *>;

class UnderAWindowManager : public EveryDialog, public ::testing::WithParamInterface<ManagerAndScreen> {
protected:
    // The program on a screen of the size tested under the manager, with
    // window 1 showing scattered points.
    void open_managed()
    {
        if (managed_.name().empty())
            ARDENO_MISSING("a " << std::get<1>(GetParam()) << " screen under "
                                << window_manager_name(std::get<0>(GetParam())) << " (" << managed_.fault() << ")");
        ASSERT_NO_FATAL_FAILURE(open_on(managed_.name()));
        scattered_points();
        xplot_redrawindow(1);
        ASSERT_TRUE(settle_under_manager());
    }
    // Runs `action` as a callback of `from` runs (the entries of the plot
    // window's menus, the buttons of the dialogs), and returns the shells
    // it showed: those not shown before and those shown again (popped
    // down and up: twm makes a new frame for each mapping).
    std::vector<Widget> run(const std::function<void()> &action, Widget from)
    {
        std::map<Widget, Window> before;
        for (Widget s : shown_shells())
            before[s] = top_window_of(s);
        {
            const ArdDialogInUse in_use(from);
            action();
        }
        // Until the manager has mapped every shell shown (icewm may map a
        // window a while after it has handled the request; the maps wake
        // the loop).
        pump_until(
            [] {
                for (Widget s : program_shells())
                    if (!viewable(s) && (is_plot_shell(s) || shown_dialog(s)))
                        return false;
                return true;
            },
            20000);
        // The size each shell has once the manager has handled every
        // request of the action, before the program has read any of its
        // answers: what the program laid out. (The toolkit's own record
        // of a shell's size may lag behind a resize asked for while the
        // manager was still framing the window: the surface view, fitted
        // to its picture as it opens, under openbox on a loaded machine.)
        EXPECT_TRUE(window_manager_round_trip(display)) << "the manager does not answer";
        laid_out_.clear();
        for (Widget s : program_shells())
            laid_out_[s] = on_root(s);
        EXPECT_TRUE(settle_under_manager()) << "the frames do not come to rest";
        std::vector<Widget> opened;
        for (Widget s : shown_shells())
            if (const auto it = before.find(s); it == before.end() || it->second != top_window_of(s))
                opened.push_back(s);
        return opened;
    }
    // Wholly inside the work area the manager announces (the screen
    // where it announces none: a panel's rows are not the windows').
    bool on_screen(const ShellBox &b) const
    {
        const ScreenArea a = announced_work_area(display);
        return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width && b.y + b.height <= a.y + a.height;
    }

    // What the last run() left each shell's size at before the manager
    // answered.
    std::map<Widget, ShellBox> laid_out_;
    SharedScreen managed_{std::get<1>(GetParam()), std::get<0>(GetParam())};
};

}  // namespace

// The windows shown at start and every dialog opened from the plot
// window's menus in turn, all of them twice: its frame, and the frame of
// every window opened with it, wholly on the screen; each of those windows
// shown in its frame at the size the program gave it, the same at both
// openings (a frame takes nothing off it); those windows apart where the
// screen has room, else the dialog asked for on top and none of the
// others' buttons hidden.
TEST_P(UnderAWindowManager, EveryDialogFramedOnTheScreenClearOfWhatOpensWithIt)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    // The plot window, and the read dialog that opens with it.
    for (Widget s : shown_shells())
        EXPECT_TRUE(on_screen(frame_of(s))) << XtName(s) << where(frame_of(s));
    std::map<Widget, ShellBox> first_size;
    for (int round = 1; round <= 2; ++round)
        for (const Opening &o : kOpenings) {
            SCOPED_TRACE(std::string(o.name) + (round == 1 ? ", first opening" : ", second opening"));
            std::vector<Widget> opened = run(o.open, area1());
            // A toggle (the advanced fit) closes when shown: a second
            // press opens it again.
            if (round == 2 && !viewable(dialog_shell(o.index)))
                opened = run(o.open, area1());
            EXPECT_TRUE(viewable(dialog_shell(o.index))) << "did not open";
            for (Widget s : opened) {
                EXPECT_TRUE(on_screen(frame_of(s))) << XtName(s) << where(frame_of(s));
                const ShellBox shown = on_root(s), own = laid_out_[s];
                EXPECT_TRUE(shown.width == own.width && shown.height == own.height)
                    << XtName(s) << where(shown) << " in its frame, laid out" << where(own);
                if (const auto [at, added] = first_size.try_emplace(s, shown); !added) {
                    EXPECT_TRUE(shown.width == at->second.width && shown.height == at->second.height)
                        << XtName(s) << where(shown) << ", at its first opening" << where(at->second);
                }
            }
            const std::vector<std::string> faults = together_faults(opened, dialog_shell(o.index));
            EXPECT_TRUE(faults.empty()) << joined(faults);
            const std::vector<std::string> hidden = hidden_faults(opened, nullptr);
            EXPECT_TRUE(hidden.empty()) << joined(hidden);
        }
}

// A dialog shown again is moved to its place while it is not mapped: the
// manager owes no answer for a window it does not manage, so the program
// does not wait for one (the toolkit would wait its whole time-out, here
// made long enough to see).
TEST_P(UnderAWindowManager, ADialogShownAgainOpensWithoutWaitingForTheManager)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    constexpr int kWait = 20000;
    // Opened, the time-out of every shell made long, and timed.
    auto open = [&](const Opening &o) {
        for (int i = 0; i < ARD_DLG_COUNT; ++i)
            if (Widget s = dialog_shell(i))
                XtVaSetValues(s, XtNwmTimeout, kWait, nullptr);
        const auto start = std::chrono::steady_clock::now();
        run(o.open, area1());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(viewable(dialog_shell(o.index)));
        EXPECT_LT(took, std::chrono::milliseconds(kWait / 2))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    };
    // The read dialog is made with the plot window and shown later.
    for (const int index : std::initializer_list<int>{ARD_DLG_READ, ARD_DLG_PRINT}) {
        const Opening &o = *std::find_if(std::begin(kOpenings), std::end(kOpenings),
                                         [&](const Opening &k) { return k.index == index; });
        SCOPED_TRACE(o.name);
        open(o);
        Ard_dialog_close(index);
        ASSERT_TRUE(settle_under_manager());
        ASSERT_FALSE(viewable(dialog_shell(index)));
        open(o);
    }
}

// Windows that one action of the user opens beside the dialog it comes
// from, or beside the window it makes: apart where the screen has room,
// else the one asked for on top and no button of the others wholly
// hidden.
TEST_P(UnderAWindowManager, WindowsOfOneActionDoNotHideOneAnother)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    // Windows that cannot all stand apart on the screen (wider and taller
    // together than it) may cover one another, the lead on top; with
    // `crowded`, some of a button of theirs may be covered too.
    auto expect_apart = [&](const char *what, std::vector<Widget> together, Widget lead, bool crowded = false) {
        SCOPED_TRACE(what);
        int width = 0, height = 0;
        for (Widget s : together) {
            EXPECT_TRUE(on_screen(frame_of(s))) << XtName(s) << where(frame_of(s));
            width += frame_of(s).width;
            height += frame_of(s).height;
        }
        const bool room = width <= DisplayWidth(display, screen) || height <= DisplayHeight(display, screen);
        std::vector<std::string> faults = together_faults(together, lead);
        if (!room)
            std::erase_if(faults, [&](const std::string &f) {
                return f.ends_with("with room to stand apart") ||
                       (crowded && f.ends_with("under the windows opened with it"));
            });
        EXPECT_TRUE(faults.empty()) << joined(faults);
    };
    // Where they cannot stand apart, no title bar, menu bar, Close or the
    // control used under a window above it.
    auto expect_in_view = [&](const char *what, const std::vector<Widget> &together, Widget control) {
        SCOPED_TRACE(what);
        const std::vector<std::string> faults = hidden_faults(together, control);
        EXPECT_TRUE(faults.empty()) << joined(faults);
    };
    // Page annotation, asked for in the page setting dialog: beside it and
    // beside the page view that opened with it.
    run([] { Plot_pageset(area1()); }, area1());
    Widget setting = dialog_shell(ARD_DLG_PAGE_SETTING);
    ASSERT_TRUE(viewable(setting) && viewable(dialog_shell(ARD_DLG_PAGE_VIEW)));
    Widget annotation_toggle = UxArdeno_page_settingContext->w[PS_ANNOTATION];
    run(
        [] {
            page_dialogs.setting.page_annotation = 1;
            Plot_pageannot();
        },
        annotation_toggle);
    ASSERT_TRUE(viewable(dialog_shell(ARD_DLG_PAGE_ANNOTATION)));
    expect_in_view("page annotation",
                   {setting, dialog_shell(ARD_DLG_PAGE_VIEW), dialog_shell(ARD_DLG_PAGE_ANNOTATION)},
                   annotation_toggle);
    // At 1024 x 768 the three leave no place that covers none of the page
    // setting dialog's buttons.
    expect_apart("page annotation",
                 {setting, dialog_shell(ARD_DLG_PAGE_VIEW), dialog_shell(ARD_DLG_PAGE_ANNOTATION)},
                 dialog_shell(ARD_DLG_PAGE_ANNOTATION), true);
    EXPECT_FALSE(same(frame_of(dialog_shell(ARD_DLG_PAGE_VIEW)), frame_of(dialog_shell(ARD_DLG_PAGE_ANNOTATION))));
    EXPECT_NE(frame_of(dialog_shell(ARD_DLG_PAGE_VIEW)).y, frame_of(dialog_shell(ARD_DLG_PAGE_ANNOTATION)).y)
        << "the page annotation on the page view";
    for (int index : {ARD_DLG_PAGE_ANNOTATION, ARD_DLG_PAGE_SETTING, ARD_DLG_PAGE_VIEW})
        Ard_dialog_close(index);

    // The read warning panel, after a read with skipped lines in the read
    // dialog: it reports on the read, so it is not under the dialog.
    Widget read = dialog_shell(ARD_DLG_READ);
    run([] { Plot_Externaccess(area1()); }, area1());
    ASSERT_TRUE(viewable(read));
    run(
        [] {
            SKIP = 1;
            std::snprintf(FIRST_LINE, sizeof FIRST_LINE, "%s", "x y z 1 2 3");
            Plot_SetWarnPanel();
            SKIP = 0;
        },
        UxArdeno_readContext->w[RD_APPLY]);
    ASSERT_TRUE(viewable(dialog_shell(ARD_DLG_WARNING)));
    expect_apart("read warning", {read, dialog_shell(ARD_DLG_WARNING)}, dialog_shell(ARD_DLG_WARNING));
    expect_in_view("read warning", {read, dialog_shell(ARD_DLG_WARNING)}, UxArdeno_readContext->w[RD_APPLY]);
    Ard_dialog_close(ARD_DLG_WARNING);
    Ard_dialog_close(ARD_DLG_READ);

    // The advanced fit from the Smooth dialog: the fit formula dialog and
    // the formula list that opens with it.
    run([] { Plot_fits(area1()); }, area1());
    Widget smooth = dialog_shell(ARD_DLG_SMOOTH);
    ASSERT_TRUE(viewable(smooth));
    run(Plot_MAM, UxArdeno_smoothContext->menu1_p4_b4);
    ASSERT_TRUE(viewable(dialog_shell(ARD_DLG_MAM)) && viewable(dialog_shell(ARD_DLG_FORMULA_LIST)));
    expect_apart("advanced fit", {smooth, dialog_shell(ARD_DLG_MAM), dialog_shell(ARD_DLG_FORMULA_LIST)},
                 dialog_shell(ARD_DLG_MAM));
    expect_in_view("advanced fit", {smooth, dialog_shell(ARD_DLG_MAM), dialog_shell(ARD_DLG_FORMULA_LIST)}, nullptr);
    for (int index : {ARD_DLG_FORMULA_LIST, ARD_DLG_MAM, ARD_DLG_SMOOTH})
        Ard_dialog_close(index);

    // Misc > New window: the new plot window does not hide the current
    // one's title bar and menu bar (they cascade).
    run(Plot_newwindow, area1());
    ASSERT_TRUE(mainplotwindow[2].top && viewable(XtParent(mainplotwindow[2].top)));
    Widget first = XtParent(mainplotwindow[1].top), second = XtParent(mainplotwindow[2].top);
    EXPECT_TRUE(on_screen(frame_of(second))) << where(frame_of(second));
    expect_in_view("a new window", {first, second}, nullptr);
    // A third: the three cascade, each title bar and menu bar in view; each
    // title names its window.
    run(Plot_newwindow, mainplotwindow[2].drawing_area);
    ASSERT_TRUE(mainplotwindow[3].top && viewable(XtParent(mainplotwindow[3].top)));
    Widget third = XtParent(mainplotwindow[3].top);
    EXPECT_TRUE(on_screen(frame_of(third))) << where(frame_of(third));
    expect_in_view("new windows", {first, second, third}, nullptr);
    for (int n = 1; n <= 3; ++n) {
        char *title = nullptr;
        XtVaGetValues(XtParent(mainplotwindow[n].top), XmNtitle, &title, nullptr);
        EXPECT_TRUE(title && std::string(title).ends_with(" " + std::to_string(n))) << (title ? title : "no title");
    }
}

// Apply of the compute-surface dialog opens the surface view: apart from
// the dialog where the screen has room, else under it.
TEST_P(UnderAWindowManager, TheSurfaceViewOpensClearOfTheComputeSurfaceDialog)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    std::vector<Widget> opened = run(Plot_computesurfacefdots, area1());
    ASSERT_TRUE(viewable(dialog_shell(ARD_DLG_COMPUTE_SURFACE)));
    Widget apply = UxArdeno_compute_surfaceContext->w[CS_APPLY];
    opened = run([apply] { XtCallCallbacks(apply, XmNactivateCallback, nullptr); }, apply);
    ASSERT_TRUE(viewable(dialog_shell(ARD_DLG_SURFACE_VIEW)));
    opened.push_back(dialog_shell(ARD_DLG_COMPUTE_SURFACE));
    for (Widget s : opened)
        EXPECT_TRUE(on_screen(frame_of(s))) << XtName(s) << where(frame_of(s));
    const std::vector<std::string> faults = together_faults(opened, dialog_shell(ARD_DLG_COMPUTE_SURFACE));
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

namespace {

// The title bar of a shown shell's frame and the entries of its menu bar,
// on the root window.
std::vector<ShellBox> bars_of(Widget shell)
{
    std::vector<ShellBox> bars;
    const ShellBox frame = frame_of(shell), own = on_root(shell);
    if (own.y > frame.y)
        bars.push_back({frame.x, frame.y, frame.width, own.y - frame.y});
    std::vector<Widget> menus;
    menu_bars(shell, menus);
    for (Widget bar : menus)
        for (Widget entry : children_of(bar))
            if (XtIsManaged(entry))
                bars.push_back(root_box(entry));
    return bars;
}

// The rectangle around all of `boxes` (none: an empty one).
ShellBox around(const std::vector<ShellBox> &boxes)
{
    if (boxes.empty())
        return {};
    int x0 = boxes[0].x, y0 = boxes[0].y, x1 = x0, y1 = y0;
    for (const ShellBox &b : boxes) {
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}


}  // namespace

// At start-up the read dialog opens with the plot window: the plot
// window's title bar and menu bar stay in view.
TEST_P(UnderAWindowManager, AtStartUpThePlotWindowsTitleBarAndMenuBarStayInView)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    Widget read = dialog_shell(ARD_DLG_READ), plot = XtParent(mainplotwindow[1].top);
    ASSERT_TRUE(read && viewable(read));
    EXPECT_TRUE(on_screen(frame_of(plot))) << where(frame_of(plot));
    EXPECT_TRUE(on_screen(frame_of(read))) << where(frame_of(read));
    for (const ShellBox &bar : bars_of(plot))
        EXPECT_FALSE(cross(bar, frame_of(read))) << "the read dialog" << where(frame_of(read)) << " over"
                                                 << where(bar) << " of the plot window" << where(frame_of(plot));
}

// A message shown as the program starts, before plot window 1: the plot
// window opens under it, its text in view.
TEST_P(UnderAWindowManager, AMessageShownAtStartStaysAboveThePlotWindow)
{
    if (managed_.name().empty())
        ARDENO_MISSING("a screen under " << window_manager_name(managed_.manager()) << " (" << managed_.fault() << ")");
    ASSERT_TRUE(open_toolkit(managed_.name())) << managed_.name();
    Ard_install_shell_hooks();
    Plot_message("A message of the start-up, shown before any plot window");
    Widget message = dialog_shell(ARD_DLG_MESSAGE);
    ASSERT_TRUE(pump_until([message] { return message && viewable(message); }));
    ASSERT_NO_FATAL_FAILURE(open_window1());
    scattered_points();
    xplot_redrawindow(1);
    ASSERT_TRUE(settle_under_manager());
    Widget plot = XtParent(mainplotwindow[1].top);
    ASSERT_TRUE(viewable(plot) && viewable(message));
    const ShellBox text = root_box(UxArdeno_messContext->label63);
    EXPECT_FALSE(stack_place(plot) > stack_place(message) && cross(text, frame_of(plot)))
        << "the message" << where(text) << " under plot window 1" << where(frame_of(plot));
}

// Every dialog opened from the plot window's menus, alone, at both sizes:
// it covers none of the plot window's title bar and menu titles wherever
// the work area has room for it beside them, with the frames the manager
// really makes, whether it fits where it was made or must move from there
// (at 1024 x 768 the read, save & restore, recovery and page setting
// dialogs pass the work area's edges).
class UnderAWindowManagerOnASmallScreen : public UnderAWindowManager {};

TEST_P(UnderAWindowManager, DialogsOpenClearOfThePlotWindowsTitleBarAndMenuBar)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    Ard_dialog_close(ARD_DLG_READ);
    ASSERT_TRUE(settle_under_manager());
    Widget plot = XtParent(mainplotwindow[1].top);
    for (const Opening &o : kOpenings) {
        SCOPED_TRACE(o.name);
        const std::vector<Widget> opened = run(o.open, area1());
        const std::vector<ShellBox> bars = bars_of(plot);
        for (Widget s : opened) {
            // Windows opened together stand clear of one another first.
            if (opened.size() > 1 || s == plot || !room_clear_of(frame_of(s), around(bars)))
                continue;
            for (const ShellBox &bar : bars)
                EXPECT_FALSE(cross(bar, frame_of(s)))
                    << XtName(s) << where(frame_of(s)) << " over" << where(bar) << " of the plot window";
        }
        for (int i = 0; i < ARD_DLG_COUNT; ++i)
            if (W_plotstate[i].shown)
                Ard_dialog_close(i);
        ASSERT_TRUE(settle_under_manager());
    }
}

// Misc > New window three times: each new plot window a step down and
// right of the one opened before it (the depth of its title bar and menu
// bar), inside the work area, and never over that one's title bar and
// menu bar where the work area has room for it beside them. Where the work
// area cannot hold six windows in one cascade, a column holds three, each
// a step down from the one before and right of it by at most a step (the
// second column must stand right of the first's titles): the fourth starts
// a new one; each is over none of the earlier windows' titles, the fourth
// even when a fourth step would still fit (the first window at the top).
TEST_P(UnderAWindowManager, NewPlotWindowsCascade)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    Ard_dialog_close(ARD_DLG_READ);
    ASSERT_TRUE(settle_under_manager());
    const ScreenArea a = announced_work_area(display);
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        Widget previous = XtParent(mainplotwindow[n - 1].top);
        const ShellBox before = frame_of(previous);
        const std::vector<ShellBox> bars = bars_of(previous);
        run(Plot_newwindow, mainplotwindow[n - 1].drawing_area);
        ASSERT_TRUE(mainplotwindow[n].top && viewable(XtParent(mainplotwindow[n].top)));
        const ShellBox now = frame_of(XtParent(mainplotwindow[n].top));
        EXPECT_TRUE(on_screen(now)) << where(now);
        const int step = around(bars).y + around(bars).height - before.y;
        if (a.height < 5 * step + now.height) {
            // Where the earlier windows stand now (the first may have
            // moved to the left edge for the second).
            for (int k = 1; k < n; ++k)
                for (const auto &[name, part] : readable_parts(mainplotwindow[k].top))
                    EXPECT_FALSE(cross(part, now)) << where(now) << " over " << name << where(part) << " of window " << k;
            if (n < 4) {
                const ShellBox was = frame_of(previous);
                EXPECT_TRUE(std::abs(now.y - (was.y + step)) <= 2 && now.x >= was.x - 2 && now.x <= was.x + step + 2)
                    << where(now) << " after" << where(was) << ", step " << step;
            }
            continue;
        }
        if (before.x + step + now.width <= a.x + a.width && before.y + step + now.height <= a.y + a.height) {
            EXPECT_TRUE(std::abs(now.x - (before.x + step)) <= 2 && std::abs(now.y - (before.y + step)) <= 2)
                << where(now) << " after" << where(before) << ", step " << step;
        }
        if (room_clear_of(now, around(bars))) {
            for (const ShellBox &bar : bars)
                EXPECT_FALSE(cross(bar, now)) << where(now) << " over" << where(bar) << " of" << where(before);
        }
    }
}

// Misc > New window three times at 1024 x 768: the fourth plot window
// finds no place clear of the third's whole title bar (two frames side by
// side are wider than the screen, and one below the third passes the
// bottom), but it leaves the third's menu titles in view, and its title
// bar above them, where its title is written.
TEST_P(UnderAWindowManagerOnASmallScreen, TheFourthPlotWindowLeavesTheThirdsTitleAndMenusInView)
{
    ASSERT_NO_FATAL_FAILURE(open_managed());
    Ard_dialog_close(ARD_DLG_READ);
    ASSERT_TRUE(settle_under_manager());
    for (int n = 2; n <= 4; ++n) {
        run(Plot_newwindow, mainplotwindow[n - 1].drawing_area);
        ASSERT_TRUE(mainplotwindow[n].top && viewable(XtParent(mainplotwindow[n].top))) << "window " << n;
    }
    Widget third = XtParent(mainplotwindow[3].top);
    const ShellBox fourth = frame_of(XtParent(mainplotwindow[4].top)), frame = frame_of(third);
    const auto parts = readable_parts(mainplotwindow[3].top);
    ASSERT_EQ(std::count_if(parts.begin(), parts.end(), [](const auto &p) { return p.first != "title"; }), 6);
    ASSERT_EQ(parts.back().first, "title") << "no title bar";
    for (const auto &[name, part] : parts)
        EXPECT_FALSE(cross(part, fourth)) << "the fourth" << where(fourth) << " over " << name << where(part)
                                          << " of the third" << where(frame);
}

// The project recovery the loader opens at start-up, before the plot
// window and the read dialog: it stays on top of both, on the screen.
TEST_P(UnderAWindowManager, TheRecoveryOpenedAtStartUpStaysOnTop)
{
    if (managed_.name().empty())
        ARDENO_MISSING("a " << std::get<1>(GetParam()) << " screen under "
                            << window_manager_name(std::get<0>(GetParam())) << " (" << managed_.fault() << ")");
    ASSERT_TRUE(open_toolkit(managed_.name()));
    Ard_install_shell_hooks();
    Plot_load_fonts();
    init_stack_test_colors();
    shell_hooks.open_recovery(BASE.base_dir, "Lost.prj/");
    Widget recovery = dialog_shell(ARD_DLG_RECOVERY);
    ASSERT_TRUE(recovery);
    ASSERT_EQ(main_plot_sub(1), 1);
    Ard_set_current_window(1);
    ASSERT_TRUE(settle_under_manager());
    Widget plot = XtParent(mainplotwindow[1].top), read = dialog_shell(ARD_DLG_READ);
    ASSERT_TRUE(viewable(recovery) && viewable(plot) && read && viewable(read));
    EXPECT_TRUE(on_screen(frame_of(recovery))) << where(frame_of(recovery));
    for (Widget w : {plot, read})
        EXPECT_GT(stack_place(recovery), stack_place(w)) << XtName(w) << " over the recovery dialog";
    // The read dialog, put high to stand clear of it, still leaves the
    // plot window's title bar and menu bar in view.
    for (const ShellBox &bar : bars_of(plot))
        EXPECT_FALSE(cross(bar, frame_of(read))) << "the read dialog" << where(frame_of(read)) << " over"
                                                 << where(bar) << " of the plot window" << where(frame_of(plot));
}

// A dialog popped up while a client holds the root window's redirection
// (a manager that goes before it handles the map request) stays an
// unmapped child of the root window; once a manager comes, it is shown.
TEST_F(EveryDialog, AShellWhoseMapRequestWasLostIsShownWhenAManagerComes)
{
    ManagedScreen later("1024x768x24", WindowManager::Openbox, false);
    if (later.name().empty())
        ARDENO_MISSING("a 1024x768 screen (" << later.fault() << ")");
    ASSERT_NO_FATAL_FAILURE(open_on(later.name()));
    settle();
    ASSERT_TRUE(pump_until([] { return viewable(XtParent(mainplotwindow[1].top)); }));
    Display *gone = XOpenDisplay(later.name().c_str());
    ASSERT_TRUE(gone);
    XSelectInput(gone, DefaultRootWindow(gone), SubstructureRedirectMask);
    XSync(gone, False);
    Ard_dialog_open(ARD_DLG_STRETCH, create_Ardeno_set_stretch);
    XSync(display, False);
    XSync(gone, False);   // the map request has reached it
    XCloseDisplay(gone);
    settle();
    Widget dialog = dialog_shell(ARD_DLG_STRETCH);
    ASSERT_TRUE(dialog && XtIsRealized(dialog));
    EXPECT_FALSE(viewable(dialog)) << "mapped without a manager";
    ASSERT_TRUE(later.start_manager()) << later.fault();
    // Until the manager has handled what it was asked, and the program
    // what it announced.
    for (int i = 0; i < 8 && !viewable(dialog); ++i) {
        ASSERT_TRUE(window_manager_round_trip(display));
        settle();
    }
    EXPECT_TRUE(viewable(dialog));
    EXPECT_TRUE(viewable(XtParent(mainplotwindow[1].top)));
}

// Whether a window opened by an action has a button over the dialog in
// use is judged where the window will stand, not where the server has it
// while the manager has not yet put it in its frame (at the frame's corner,
// a title bar's height higher).
TEST_F(EveryDialog, AButtonIsLookedForWhereItsWindowWillStand)
{
    const std::string name = small_screen();
    if (name.empty())
        ARDENO_MISSING("a 1024x768 Xvfb");
    ASSERT_NO_FATAL_FAILURE(open_on(name));
    Plot_Formlis_list();
    settle();
    Widget list = dialog_shell(ARD_DLG_FORMULA_LIST);
    ASSERT_TRUE(list && viewable(list));
    const ShellBox now = on_root(list), close = root_box(UxArdeno_formula_listContext->pushButton125);
    const int lower = now.height + 20;
    EXPECT_TRUE(Ard_button_within(list, now, close));
    EXPECT_FALSE(Ard_button_within(list, {now.x, now.y + lower, now.width, now.height}, close))
        << "a button seen where the window is now";
    EXPECT_TRUE(Ard_button_within(list, {now.x, now.y + lower, now.width, now.height},
                                  {close.x, close.y + lower, close.width, close.height}));
    EXPECT_FALSE(Ard_button_within(list, now, {now.x + now.width, now.y, 50, now.height}))
        << "nothing right of the window";
}

ARDENO_ON_SHARED_SCREENS(UnderAWindowManagerOnASmallScreen,
                         ::testing::Combine(::testing::ValuesIn(kPlacementManagers), ::testing::Values("1024x768")));
ARDENO_ON_SHARED_SCREENS(UnderAWindowManager, ::testing::Combine(::testing::ValuesIn(kPlacementManagers),
                                                                 ::testing::Values("1024x768", "1280x1024")));

// ---- The drawn buttons of the current window -------------------------------

namespace {

int map_state(Widget w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    return a.map_state;
}

bool buttons_shown(int n)
{
    return map_state(mainplotwindow[n].zoom_button) == IsViewable &&
           map_state(mainplotwindow[n].rescale_button) == IsViewable;
}

bool buttons_hidden(int n)
{
    return map_state(mainplotwindow[n].zoom_button) == IsUnmapped &&
           map_state(mainplotwindow[n].rescale_button) == IsUnmapped;
}

}  // namespace

using DrawnButtons = InTemporaryHome;

TEST_F(DrawnButtons, ShowOnTheCurrentWindowOnly)
{
    ARDENO_OPEN_TOOLKIT(24);
    Ard_install_shell_hooks();
    ASSERT_NO_FATAL_FAILURE(open_window1());
    ASSERT_TRUE(pump_until([] { return buttons_shown(1); }));

    // Save & restore on the only window keeps them.
    Plot_drawbase(area1());
    settle();
    EXPECT_TRUE(buttons_shown(1)) << "after Save & restore";

    // A second window takes them; making the first current brings them back.
    ASSERT_EQ(main_plot_sub(2), 2);
    ASSERT_TRUE(pump_until([] { return buttons_shown(2); }));
    EXPECT_TRUE(buttons_hidden(1));
    set_windownum(xplot_windows[1]);
    settle();
    EXPECT_TRUE(buttons_shown(1));
    EXPECT_TRUE(buttons_hidden(2));
    // Current again: nothing changes.
    set_windownum(xplot_windows[1]);
    settle();
    EXPECT_TRUE(buttons_shown(1));
    set_windownum(xplot_windows[2]);
    settle();
    EXPECT_TRUE(buttons_shown(2));
    EXPECT_TRUE(buttons_hidden(1));
}
