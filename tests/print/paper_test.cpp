// The paper table, the plot-size clamp, the paper controls of the dialogs
// (through a stand-in print dialog) and the placement of a page cell on
// the paper.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "print/paper.h"
#include "print/print_mode.h"

namespace {

// What a print dialog would show: the custom controls, their fields, the
// plot-size field and the paper menu.
struct FakeDialog {
    bool custom_shown = false;
    std::string width, height, plot_size = "15.00";
    int menu = -1;
};
// It sits at namespace scope because the control lambdas below capture nothing and reach it by
// name.
FakeDialog dlg;

// The initialisers go by position: show the custom controls, write both custom fields, read width,
// read height, write the plot size, read it, set the menu. The same-typed neighbours can be
// swapped without a compile error.
const PrintPaperControls kControls = {
    [](bool shown) { dlg.custom_shown = shown; },
    [](const std::string &w, const std::string &h) { dlg.width = w, dlg.height = h; },
    [] { return dlg.width; },
    [] { return dlg.height; },
    [](const std::string &t) { dlg.plot_size = t; },
    [] { return dlg.plot_size; },
    [](int type) { dlg.menu = type; },
};

// The print dialog exists from now on, with the controls above.
void open_dialog()
{
    // The pointer stays valid after this returns, since kControls has static storage. Tests call
    // this midway to compare the behaviour without and with a dialog.
    shell_hooks.print_paper_controls = []() -> const PrintPaperControls * { return &kControls; };
}

// The code under test works on globals, so the fixture resets them around each test, and a test
// starts on A4 without a dialog.
class Paper : public testing::Test {
  protected:
    void SetUp() override
    {
        // In order: type, width, height, custom width, custom height, plot size. The plot size of
        // -1 is out of range, which Set_Plot_size turns into 15.
        PAPER = {PAPER_A4, 21.0f, 29.7f, 100.0f, 30.0f, -1.0f};
        shell_hooks.print_paper_controls = ShellHooks{}.print_paper_controls;
        dlg = FakeDialog{};
        INCH = 0;
    }
    void TearDown() override
    {
        shell_hooks.print_paper_controls = ShellHooks{}.print_paper_controls;
        shell_hooks.page_paper_shown = ShellHooks{}.page_paper_shown;
        shell_hooks.redraw_page_view = ShellHooks{}.redraw_page_view;
        INCH = 0;
    }
};

TEST_F(Paper, TableSizes)
{
    // Codes count from one while types count from zero, so code 4 is type 3. The codes 9 and 0
    // fall back to A4.
    struct Case {
        int code;
        int type;
        float width, height;
    };
    const Case cases[] = {{1, 0, 21, 29.7f},    {2, 1, 29.7f, 42},    {3, 2, 18.21f, 25.73f},
                          {4, 3, 21.6f, 27.94f}, {5, 4, 21.6f, 35.56f}, {9, 0, 21, 29.7f}, {0, 0, 21, 29.7f}};
    for (const Case &c : cases) {
        // Spoils the size left by the previous case; the last two expect the same paper, so the
        // final one could otherwise pass on leftovers.
        PAPER.width = PAPER.height = -1;
        Plot_paper(c.code);
        EXPECT_EQ(PAPER.type, c.type) << c.code;
        EXPECT_FLOAT_EQ(PAPER.width, c.width) << c.code;
        EXPECT_FLOAT_EQ(PAPER.height, c.height) << c.code;
    }
    EXPECT_STREQ(paper_table[3].label, "US Letter");
}

TEST_F(Paper, PlotSizeClamp)
{
    struct Case {
        float size, want;
    };
    // The limit is the longer side of the paper, itself included: on 21 x 29.7 cm, 25 and 29.7
    // stay, while 30 becomes the default 15, not 29.7.
    const Case cases[] = {{-1, 15}, {25, 25}, {30, 15}, {29.7f, 29.7f}, {10, 10}};
    for (const Case &c : cases) {
        PAPER.plot_size = c.size;
        Set_Plot_size();
        EXPECT_FLOAT_EQ(PAPER.plot_size, c.want) << c.size;
    }

    open_dialog();
    PAPER.plot_size = -1;
    Set_Plot_size();
    EXPECT_EQ(dlg.plot_size, "15.00");
    // Only the shown text changes unit: 15 / 2.54 = 5.91, while the record stays at 15 cm.
    INCH = 1;
    Set_Plot_size();
    EXPECT_EQ(dlg.plot_size, "5.91");
    EXPECT_FLOAT_EQ(PAPER.plot_size, 15);
}

TEST_F(Paper, CustomPaperWithoutAndWithTheDialog)
{
    // The custom height is still 30, so a single bad side is enough to keep the whole A3 size set
    // by the next line.
    PAPER.custom_width = 0;
    Plot_paper(2);
    Plot_paper(6);
    EXPECT_EQ(PAPER.type, PAPER_CUSTOM);
    EXPECT_FLOAT_EQ(PAPER.width, 29.7f);  // kept: the custom width is not positive
    EXPECT_FLOAT_EQ(PAPER.height, 42.0f);

    open_dialog();
    Plot_paper(6);
    EXPECT_FLOAT_EQ(PAPER.width, 29.7f);  // the dialog update applies the same test
    EXPECT_FLOAT_EQ(PAPER.height, 42.0f);
    EXPECT_TRUE(dlg.custom_shown);
    // The fields show the stored custom size, 0 x 30, not the A3 size still in force.
    EXPECT_EQ(dlg.width, "0.00");
    EXPECT_EQ(dlg.height, "30.00");
    EXPECT_EQ(dlg.menu, PAPER_CUSTOM);

    Plot_paper(1);
    EXPECT_FALSE(dlg.custom_shown);
    EXPECT_EQ(dlg.menu, PAPER_A4);
}

TEST_F(Paper, PlotSizeFieldIsReadBack)
{
    open_dialog();
    // With a dialog open, Plot_paper takes the plot size from the field, leading blank allowed,
    // and writes it back with two decimals.
    dlg.plot_size = " 12.5";
    Plot_paper(1);
    EXPECT_FLOAT_EQ(PAPER.plot_size, 12.5f);
    EXPECT_EQ(dlg.plot_size, "12.50");

    dlg.plot_size = "abc";  // not a number: the setting stays
    Plot_paper(1);
    EXPECT_FLOAT_EQ(PAPER.plot_size, 12.5f);

    INCH = 1;  // the field holds inches, the record centimetres
    dlg.plot_size = "5";
    Plot_paper(1);
    EXPECT_FLOAT_EQ(PAPER.plot_size, 12.7f);
    EXPECT_EQ(dlg.plot_size, "5.00");
}

TEST_F(Paper, CustomFieldsAreRead)
{
    read_paper_custom_size();  // no dialog: nothing
    EXPECT_FLOAT_EQ(PAPER.custom_width, 100.0f);

    open_dialog();
    PAPER.type = PAPER_A4;
    dlg.width = "-5";
    dlg.height = "12";
    read_paper_custom_size();  // not the custom paper: nothing
    EXPECT_FLOAT_EQ(PAPER.custom_height, 30.0f);

    // Each field is judged alone: -5 leaves the stored 100, 12 replaces 30. Both stored sides are
    // then positive, so the paper becomes 100 x 12.
    PAPER.type = PAPER_CUSTOM;
    read_paper_custom_size();
    EXPECT_FLOAT_EQ(PAPER.custom_width, 100.0f);
    EXPECT_FLOAT_EQ(PAPER.custom_height, 12.0f);
    EXPECT_FLOAT_EQ(PAPER.width, 100.0f);
    EXPECT_FLOAT_EQ(PAPER.height, 12.0f);

    // Unlike a negative number, zero is stored as the custom width; only the paper's own size
    // refuses it.
    dlg.width = "0";
    dlg.height = "x";
    read_paper_custom_size();
    EXPECT_FLOAT_EQ(PAPER.custom_width, 0.0f);
    EXPECT_FLOAT_EQ(PAPER.custom_height, 12.0f);
    EXPECT_FLOAT_EQ(PAPER.width, 100.0f);  // a paper 0 cm wide is never taken
    EXPECT_FLOAT_EQ(PAPER.height, 12.0f);

    // The mirrored case: the good width of 20 is not taken either, because the sides are applied
    // together or not at all.
    dlg.width = "20";
    dlg.height = "0";
    read_paper_custom_size();
    EXPECT_FLOAT_EQ(PAPER.width, 100.0f);
    EXPECT_FLOAT_EQ(PAPER.height, 12.0f);
    Plot_change_widget_papersize(PAPER_CUSTOM);
    EXPECT_FLOAT_EQ(PAPER.width, 100.0f);
    EXPECT_FLOAT_EQ(PAPER.height, 12.0f);
}

TEST_F(Paper, PageHooksFollowThePaper)
{
    // Static, so that the lambdas can use them without a capture.
    static int page_type = -1, redraws = 0;
    shell_hooks.page_paper_shown = [](int type) { page_type = type; };
    shell_hooks.redraw_page_view = [] { ++redraws; };
    Plot_paper(4);
    EXPECT_EQ(page_type, PAPER_LETTER);
    EXPECT_EQ(redraws, 1);
    // This call takes a type, not a one-based code, and reports the paper without asking for a
    // redraw, so the count stays at 1.
    Plot_change_widget_papersize(PAPER_B5);
    EXPECT_EQ(page_type, PAPER_B5);
    EXPECT_EQ(redraws, 1);
}

}  // namespace

namespace {

// Places a 10 x 8 cm cell at (3, 4) cm of an A4 page.
class PagePlacement : public testing::Test {
  protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        PAPER.height = 29.7f;
        // A value Paper_set does not produce in these tests, so a missing write shows up.
        ROTATE = -1;
        place(3, 4, 10, 8);
    }
    static void place(float x, float y, float w, float h)
    {
        Paper_pos[0] = x, Paper_pos[1] = y, Paper_pos[2] = w, Paper_pos[3] = h;
    }
    static void expect_cell(float x, float y, float w, float h, const char *what)
    {
        EXPECT_NEAR(Paper_pos[0], x, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[1], y, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[2], w, 1e-4) << what;
        EXPECT_NEAR(Paper_pos[3], h, 1e-4) << what;
    }
};

TEST_F(PagePlacement, WithoutFit)
{
    // The arguments are, in order: turn the cell, fit, landscape page, measure from the paper's
    // foot. Paper_set rewrites Paper_pos in place, hence the fresh place() before each later case.
    Paper_set(0, 0, 0, 0);
    expect_cell(3, 4, 10, 8, "portrait, as it is");
    EXPECT_EQ(ROTATE, 0);

    place(-1, -2, 10, 8);
    Paper_set(0, 0, 0, 0);
    expect_cell(0, 0, 10, 8, "negative corner");

    place(3, 4, 10, 8);
    Paper_set(0, 0, 0, 1);
    expect_cell(3, 29.7f - 4 - 8, 10, 8, "from the paper's foot");

    place(3, 4, 10, 8);
    Paper_set(1, 0, 0, 0);
    expect_cell(3, 4, 8, 10, "turned cell");
    EXPECT_EQ(ROTATE, 1);

    place(3, 4, 10, 8);
    Paper_set(0, 0, 1, 1);
    // The corner's coordinates change places but the size does not, and the paper's height plays
    // no part although the last argument is 1.
    expect_cell(4, 3, 10, 8, "landscape page");
    EXPECT_EQ(ROTATE, 1);

    place(3, 4, 10, 8);
    Paper_set(1, 0, 1, 1);
    // The turned cell swaps its sides to 8 x 10, and its corner moves by those sides from (4, 3)
    // to (12, 13).
    expect_cell(4 + 8, 3 + 10, 8, 10, "turned cell on a landscape page");
    EXPECT_EQ(ROTATE, 2);
}

TEST_F(PagePlacement, FitPutsTheMarginsOutside)
{
    Paper_set(0, 1, 0, 0);
    // switch_axis has set the margins; the frame fills the cell.
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2], X3 = X_pos[3], X4 = X_pos[4];
    // X0 is the whole extent, and the margins are taken off it: with X0 = 100 and X1 = X2 = 10, a
    // 10 cm frame needs w = 100 * 10 / 80 = 12.5, and the left edge moves from 3 to 1.75.
    const float w = X0 * 10 / (X0 - X1 - X2), h = X0 * 8 / (X0 - X3 - X4);
    expect_cell(3 - w * X1 / X0, 4 - h * X3 / X0, w, h, "fit");
    EXPECT_NEAR(Paper_pos[2] * (X0 - X1 - X2) / X0, 10, 1e-4);

    place(3, 4, 10, 8);
    Paper_set(0, 1, 1, 0);
    // The margin offsets travel with their coordinates when the corner is swapped; w and h are
    // those of the first call.
    expect_cell(4 - h * X3 / X0, 3 - w * X1 / X0, w, h, "fit on a landscape page");
}

}  // namespace
