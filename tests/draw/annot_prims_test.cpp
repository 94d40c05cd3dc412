// Annotation slots, extra-axis patches, page items and the one-call curve
// operations.
#include "window_fixture.h"

#include "draw/annot_prims.h"
#include "draw/contour_labels.h"
#include "draw/graph_internal.h"
#include "model/page_patch.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The tests call the drawing functions with window 1 and then read the global tables directly:
// GRAPH[1] for annotations, axis patches and curves, page_patch for page items. Slots are handed
// out in call order, so the expected indexes hold only while each test starts with empty tables.
class AnnotTest : public WindowTest {
protected:
    // Returns a reference into the live table, so a reference taken before a later call shows what
    // that call changed.
    static Annotation &slot(int i) { return GRAPH[1].annot[i]; }
    // Takes a plain function pointer, so the lambdas passed in cannot capture and must spell out
    // their arguments.
    static std::string message_of(void (*call)())
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
    // Two free labels as the list parser leaves them.
    static void set_labels(FreeLabels &f)
    {
        // The arrays are zeroed, so the second label has a null text. The old pointers are
        // overwritten without being released: call this only on a patch that holds no labels yet.
        f.count = 2;
        f.pos = static_cast<float *>(std::calloc(2, sizeof(float)));
        f.val = static_cast<float *>(std::calloc(2, sizeof(float)));
        f.text = static_cast<char **>(std::calloc(2, sizeof(char *)));
        f.text[0] = owned("a");
    }
    void TearDown() override
    {
        // page_patch is global and outlives a test. An item left behind would shift the indexes
        // that PageItems expects to start at 0, so each text is released and each kind set back to
        // ARD_FREE.
        for (PagePatchItem &p : page_patch) {
            std::free(p.text);
            p.text = nullptr;
            p.kind = ARD_FREE;
        }
        WindowTest::TearDown();
    }
};

TEST_F(AnnotTest, AddsStoreAbsoluteColoursExceptSymbolAndLegend)
{
    // Every attribute is negative here and must be stored without its sign: colour -3 as 3, width
    // -2 as 2, style -4 as 4, marker -5 as 5, size -6 as 6.
    gra_draw_line(1, -3, -2, -4, -5, -6, 0.1, 0.2, 0.3, 0.4, 0);
    gra_draw_box(1, -3, 1, 0, 0, 0, 0, 0, 1, 1, 0);
    gra_draw_arr(1, -3, 1, 0, 0, 0, 0, 0, 1, 1, 0);
    gra_draw_text(1, 0.5, 0.5, 30, 2, -3, 1, "Hello", 0);
    gra_text_legend(1, 4, 0, 1, -3, 0, "Curve four");
    gra_draw_symb(1, 0.5, 0.5, -3, 6, 5, 0);

    // The six calls above filled slots 0 to 5 in order, so the slot number tells which call is
    // checked.
    const Annotation &line = slot(0);
    EXPECT_EQ(line.kind, ANNOT_LINE);
    EXPECT_EQ(line.window, 1);
    EXPECT_EQ(line.color, 3);
    EXPECT_EQ(line.width, 2);
    EXPECT_EQ(line.style, 4);
    EXPECT_EQ(line.marker, 5);
    EXPECT_EQ(line.size, 6);
    EXPECT_FLOAT_EQ(line.x2, 0.3f);
    EXPECT_EQ(line.text, nullptr);
    EXPECT_EQ(slot(1).kind, ANNOT_BOX);
    EXPECT_EQ(slot(1).color, 3);
    EXPECT_EQ(slot(2).kind, ANNOT_ARROW);
    EXPECT_EQ(slot(2).color, 3);

    const Annotation &text = slot(3);
    EXPECT_EQ(text.kind, ANNOT_TEXT);
    EXPECT_EQ(text.color, 3);
    EXPECT_EQ(text.style, 128);
    EXPECT_EQ(text.size, 1);
    EXPECT_STREQ(text.text, "Hello");
    // The arguments 30 and 2 land in x2 and y2, the fields that hold an end point for a line. Code
    // that moves or scales end points must therefore look at the kind first.
    EXPECT_FLOAT_EQ(text.x2, 30.0f);
    EXPECT_FLOAT_EQ(text.y2, 2.0f);

    const Annotation &legend = slot(4);
    EXPECT_EQ(legend.kind, ANNOT_LEGEND);
    EXPECT_EQ(legend.color, 253);   // kept as given: the low byte of -3
    // The argument 4 is kept in x1, a float field, although for other kinds that field is a
    // position.
    EXPECT_FLOAT_EQ(legend.x1, 4.0f);
    EXPECT_STREQ(legend.text, "Curve four");

    EXPECT_EQ(slot(5).kind, ANNOT_SYMBOL);
    EXPECT_EQ(slot(5).color, 253);
    EXPECT_EQ(slot(5).marker, 6);
    EXPECT_EQ(slot(5).size, 5);
}

TEST_F(AnnotTest, ModeArgumentGivesTheKind)
{
    struct Case {
        int mode, kind;
    };
    // The last digit of the kind is the shape and the tens come from the mode: a symbol is 3, mode
    // 1 adds 20 to give 23, mode 2 adds 10 to give 13, and mode 7 adds nothing.
    for (Case c : {Case{0, 3}, Case{1, 23}, Case{2, 13}, Case{7, 3}}) {
        // Empties the table so that each mode's symbol lands in slot 0 again.
        reset_windows();
        gra_draw_symb(1, 2.5, 7.5, 1, 4, 3, c.mode);
        EXPECT_EQ(slot(0).kind, c.kind) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(slot(0).x1, 2.5f);
        EXPECT_FLOAT_EQ(slot(0).y1, 7.5f);
    }
    // The last symbol of the loop still holds slot 0, so the text and the box go to slots 1 and 2.
    // Text is shape 0 and gives 20 with mode 1; box is shape 1 and gives 11 with mode 2.
    gra_draw_text(1, 0, 0, 0, 1, 1, 0, "t", 1);
    gra_draw_box(1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 2);
    EXPECT_EQ(slot(1).kind, 20);
    EXPECT_EQ(slot(2).kind, 11);
}

TEST_F(AnnotTest, LegendTextEmptyOrNullIsNotCopied)
{
    gra_text_legend(1, 0, 0, 1, 1, 0, "");
    gra_text_legend(1, 1, 0, 1, 1, 0, nullptr);
    EXPECT_EQ(slot(0).text, nullptr);
    EXPECT_EQ(slot(1).text, nullptr);
    // The legend without a text is still stored and takes a slot; only its text pointer stays
    // null.
    EXPECT_EQ(slot(1).kind, ANNOT_LEGEND);
}

TEST_F(AnnotTest, FullTableIgnoresTheHundredAndFirst)
{
    // Each line carries its own index in x1, so a later call that overwrote any slot would show up
    // in the loop below.
    for (int i = 0; i < ARD_MAXANNOT; ++i)
        gra_draw_line(1, 1, 1, 0, 0, 0, i, 0, 0, 0, 0);
    gra_draw_text(1, 0, 0, 0, 1, 2, 0, "lost", 0);
    gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "lost", 0, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "%g", "",
                  0, 0, nullptr);
    for (int i = 0; i < ARD_MAXANNOT; ++i) {
        EXPECT_EQ(slot(i).kind, ANNOT_LINE);
        EXPECT_FLOAT_EQ(slot(i).x1, static_cast<float>(i));
    }
    for (const ExtraAxisPatch &p : GRAPH[1].patch)
        EXPECT_EQ(p.side, ARD_FREE);   // a refused axis takes no patch
}

TEST_F(AnnotTest, FreedSlotIsReused)
{
    gra_draw_line(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    gra_draw_text(1, 0, 0, 0, 1, 2, 0, "second", 0);
    gra_draw_line(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    // Slots 0 and 2 stay taken, so the gap lies in the middle and the next annotation must fill it
    // rather than go to slot 3. The freed slot held a text, and the symbol that follows must not
    // inherit its pointer.
    Ard_free_annotation(GRAPH[1], slot(1));
    gra_draw_symb(1, 0.5, 0.5, 1, 2, 3, 0);
    EXPECT_EQ(slot(1).kind, ANNOT_SYMBOL);
    EXPECT_EQ(slot(1).text, nullptr);
}

TEST_F(AnnotTest, RedrawOfAnotherShapeIsRefused)
{
    gra_draw_box(1, 2, 1, 0, 0, 0, 0.1, 0.1, 0.5, 0.5, 0);
    // The call asks for colour 4 and a text, while the box has colour 2 and none, so even a
    // partial write before the refusal would be seen.
    const std::string out = message_of([] { gra_text_redraw(1, 0, 45, 2, 4, 1, "text"); });
    EXPECT_EQ(out, "\n Not a text to redraw! \n");
    EXPECT_EQ(slot(0).kind, ANNOT_BOX);
    EXPECT_EQ(slot(0).color, 2);
    EXPECT_EQ(slot(0).text, nullptr);

    struct Case {
        void (*call)();
        const char *message;
    };
    // Slot 0 still holds the box, which is why the line, arrow and symbol calls are refused. The
    // slot index is the last argument for line, arrow and box, the second for text and symbol, and
    // the fifth for an axis.
    const Case cases[] = {
        {[] { gra_line_redraw(1, 1, 1, 0, 0, 0, 0); }, "Not a line to redraw!"},
        {[] { gra_arr_redraw(1, 1, 1, 0, 0, 0, 0); }, "Not an arrow to redraw!"},
        {[] { gra_symb_redraw(1, 0, 1, 1, 1); }, "Not a symbol to redraw!"},
        {[] { gra_box_redraw(1, 1, 1, 0, 0, 0, 5); }, "Not a box to redraw!"},     // a free slot
        {[] { gra_box_redraw(1, 1, 1, 0, 0, 0, 100); }, "Not a box to redraw!"},   // no such slot
        {[] { gra_axis_redraw(1, 1, 1, 0, 7, "t", 0, 1, 1, 0, 0, 0, 0, 0, 1, -1, -1, -1, "%g", "",
                              0, nullptr); },
         "Not an axis to redraw!"},   // a free slot: its kind 255 ends in 5 too
    };
    for (const Case &c : cases)
        EXPECT_EQ(message_of(c.call), std::string("\n ") + c.message + " \n");
}

TEST_F(AnnotTest, RedrawChangesAttributesNotPlace)
{
    gra_draw_text(1, 0.2, 0.3, 0, 1, 1, 0, "old", 1);
    // The redraw takes no mode, so the kind stays 20. Window 2 goes into the window field, yet the
    // annotation is still found and kept in window 1's table.
    gra_text_redraw(2, 0, 90, 3, -5, 1, "new");
    const Annotation &t = slot(0);
    EXPECT_EQ(t.kind, 20);
    EXPECT_EQ(t.window, 2);
    EXPECT_EQ(t.color, 5);
    EXPECT_STREQ(t.text, "new");
    EXPECT_FLOAT_EQ(t.x1, 0.2f);
    EXPECT_FLOAT_EQ(t.x2, 90.0f);
    EXPECT_FLOAT_EQ(t.y2, 3.0f);
    EXPECT_EQ(t.size, 1);

    gra_draw_arr(1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0);
    gra_arr_redraw(1, -7, -3, -2, 4, 9, 1);
    EXPECT_EQ(slot(1).color, 7);
    EXPECT_EQ(slot(1).width, 3);
    EXPECT_EQ(slot(1).style, 2);
    EXPECT_EQ(slot(1).marker, 4);
    EXPECT_EQ(slot(1).size, 9);
    EXPECT_FLOAT_EQ(slot(1).x2, 1.0f);
}

TEST_F(AnnotTest, ExtraAxisTakesAPatch)
{
    gra_draw_axis(1, -2, -1, 0, 0.1, 0.9, 0.9, 0.9, 30, "Depth", 4, 1.5, 2, 0, AXIS_LOG, -1, 1, 100,
                  -1, 0.5, 2, "%n bad", "x*2", 1, 0, nullptr);
    const Annotation &a = slot(0);
    EXPECT_EQ(a.kind, 25);
    EXPECT_EQ(a.color, 2);
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(a.marker, 1);
    // For an axis, size is the index of its entry in the patch table, not a drawing size. It is
    // the only link between the two tables checked here, and a redraw or a release has to follow
    // it.
    EXPECT_EQ(a.size, 0);
    EXPECT_STREQ(a.text, "Depth");
    const ExtraAxisPatch &p = GRAPH[1].patch[0];
    EXPECT_EQ(p.side, 4);
    EXPECT_EQ(p.type, AXIS_LOG);
    EXPECT_FLOAT_EQ(p.low, 1.0f);
    EXPECT_FLOAT_EQ(p.high, 100.0f);
    EXPECT_FLOAT_EQ(p.tick_step, 0.5f);
    EXPECT_EQ(p.label_step, 2);
    EXPECT_FLOAT_EQ(p.label_angle, 30.0f);
    EXPECT_FLOAT_EQ(p.label_size, 1.5f);
    EXPECT_STREQ(p.format, "%.1f");   // not a valid label format
    EXPECT_STREQ(p.formula, "x*2");

    // A blank title is not kept; a free-label text that yields nothing
    // keeps no arrays.
    gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "   ", 1, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "%.2e", "",
                  0, 1, "nothing here");
    EXPECT_EQ(slot(1).text, nullptr);
    EXPECT_EQ(slot(1).size, 1);
    EXPECT_STREQ(GRAPH[1].patch[1].format, "%.2e");
    EXPECT_EQ(GRAPH[1].patch[1].free.count, 0);
    EXPECT_EQ(GRAPH[1].patch[1].free.pos, nullptr);
}

TEST_F(AnnotTest, FreedPatchIsReusedAndAFullTableAddsNoAxis)
{
    // The sides 0, 1 and 2 tell the three patches apart; side 3 below then proves that patch 1 was
    // rewritten and not just left over.
    for (int i = 0; i < 3; ++i)
        gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "", i, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "", "", 0,
                      0, nullptr);
    Ard_free_annotation(GRAPH[1], slot(1));   // frees patch 1 too
    gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "", 3, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "", "", 0, 0,
                  nullptr);
    EXPECT_EQ(slot(1).size, 1);
    EXPECT_EQ(GRAPH[1].patch[1].side, 3);

    // With all 16 patches taken, a 17th axis is not stored and the 16th
    // keeps its patch and free labels.
    reset_windows();
    // These axes take one annotation slot and one patch each. The annotation table still has room,
    // so the next axis can be refused only for want of a patch.
    for (int i = 0; i < ARD_MAXPATCH; ++i)
        gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "", 4, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "", "",
                      0, 0, nullptr);
    // Labels are put on the last patch because a refused axis that wrongly fell back to it would
    // replace its side or drop these labels.
    set_labels(GRAPH[1].patch[ARD_MAXPATCH - 1].free);
    const int count = GRAPH[1].patch[ARD_MAXPATCH - 1].free.count;
    gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "", 3, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "", "", 0, 0,
                  nullptr);
    // The first free annotation slot, where the refused axis would have been stored.
    EXPECT_EQ(slot(ARD_MAXPATCH).kind, ARD_FREE);
    EXPECT_EQ(GRAPH[1].patch[ARD_MAXPATCH - 1].side, 4);
    EXPECT_EQ(GRAPH[1].patch[ARD_MAXPATCH - 1].free.count, count);
    // Without labels to lose, the comparison above would pass for nothing.
    EXPECT_GT(count, 0);
}

TEST_F(AnnotTest, AxisRedrawRewritesThePatch)
{
    gra_draw_axis(1, 1, 1, 0, 0, 0, 1, 1, 0, "Old", 0, 1, 1, 0, 0, 0, 0, 1, -1, -1, -1, "", "", 0,
                  0, nullptr);
    // The axis was drawn without free labels, so they are added by hand to give the redraw
    // something to release.
    set_labels(GRAPH[1].patch[0].free);
    gra_axis_redraw(3, -4, 2, 0, 0, "New", 1, 2, 3, 45, 1, AXIS_LINEAR, 1, 5, 6, 0, 1, 1, "%5.1f",
                    "", 1, "   ");
    const Annotation &a = slot(0);
    EXPECT_EQ(a.window, 3);
    EXPECT_EQ(a.color, 4);
    EXPECT_STREQ(a.text, "New");
    const ExtraAxisPatch &p = GRAPH[1].patch[0];
    EXPECT_EQ(p.side, 1);
    EXPECT_FLOAT_EQ(p.low, 5.0f);
    EXPECT_STREQ(p.format, "%5.1f");
    EXPECT_EQ(p.free.count, 0);   // blank free-label text: old labels released
    EXPECT_EQ(p.free.text, nullptr);
}

TEST_F(AnnotTest, PageItems)
{
    // The index is passed in and out: -1 asks for a free item, whose number is written back, and a
    // valid index reuses that item.
    int item = -1;
    gra_text_page(&item, 1, 2, 0.5, 10, 3, 1, "");
    EXPECT_EQ(item, -1);   // an empty text stores nothing
    gra_text_page(&item, 1, 2, 0.5, 10, 3, 1, "Page title");
    EXPECT_EQ(item, 0);
    EXPECT_EQ(page_patch[0].kind, 0);
    EXPECT_STREQ(page_patch[0].text, "Page title");
    EXPECT_FLOAT_EQ(page_patch[0].angle, 10.0f);

    int next = -1;
    gra_arr_page(&next, 2, 1, 0.1, 1, 1, 5, 5);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(page_patch[1].kind, 3);
    EXPECT_FLOAT_EQ(page_patch[1].size, 0.1f);

    // Reused through its index: the old text goes first.
    gra_box_page(&item, 4, 2, 0.2, 0, 0, 3, 3);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(page_patch[0].kind, 1);
    EXPECT_EQ(page_patch[0].text, nullptr);
    EXPECT_EQ(page_patch[0].line, 2);
    // The page title left an angle of 10 here; a reused item must not keep it.
    EXPECT_FLOAT_EQ(page_patch[0].angle, 0.0f);

    // One past the last valid index. It is neither used nor replaced by a free item's number.
    int beyond = ARD_PAGE_PATCHES;
    gra_line_page(&beyond, 1, 1, 1, 0, 0, 1, 1);   // ignored
    EXPECT_EQ(beyond, ARD_PAGE_PATCHES);
}

// The free-slot search serves page_patch and every page's own items: the
// first free one, -1 once all 64 are taken, and a full list stores nothing.
TEST_F(AnnotTest, FreePageItem)
{
    // Zeroed items count as taken, since kind 0 is a page text, so they must be marked ARD_FREE
    // before the search can find them.
    PagePatchItem items[ARD_PAGE_PATCHES] = {};
    for (PagePatchItem &p : items)
        p.kind = ARD_FREE;
    EXPECT_EQ(Ard_free_page_item(items), 0);
    items[0].kind = 0;
    items[1].kind = 3;
    EXPECT_EQ(Ard_free_page_item(items), 2);
    for (PagePatchItem &p : items)
        p.kind = 1;
    EXPECT_EQ(Ard_free_page_item(items), -1);
    items[63].kind = ARD_FREE;
    EXPECT_EQ(Ard_free_page_item(items), 63);
    EXPECT_EQ(Ard_free_page_item(nullptr), -1);

    for (PagePatchItem &p : page_patch)
        p.kind = 2;
    int item = -1;
    gra_box_page(&item, 1, 0, 0.1, 0, 0, 1, 1);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(Ard_free_page_item(page_patch), -1);
}

TEST_F(AnnotTest, ClearThisCurve)
{
    put_curve(1, 3, 5);
    GRAPH[1].clabel_capacity = 4;
    GRAPH[1].clabel_count = 3;
    GRAPH[1].clabels = static_cast<ContourLabel *>(std::calloc(4, sizeof(ContourLabel)));
    // Labels L0 and L2 belong to curve 3 and L1 to curve 2. Clearing curve 3 must move L1 from
    // index 1 to index 0 and blank the entries behind it.
    const int owners[3] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        GRAPH[1].clabels[i].curve = owners[i];
        GRAPH[1].clabels[i].state = 1;
        std::snprintf(GRAPH[1].clabels[i].text, ARD_CLABEL_TEXT, "L%d", i);
    }
    // Any value other than 1 would do: clearing a held curve sets the width to 1, and clearing an
    // empty slot leaves it alone.
    mainplotwindow[1].pixmap_width = 300;

    clear_this_curve(3);
    EXPECT_EQ(GRAPH[1].curves[3].held, 0);
    EXPECT_EQ(GRAPH[1].curves[3].X, nullptr);
    EXPECT_EQ(GRAPH[1].exist[3], 0);
    EXPECT_EQ(GRAPH[1].curve_type[3], CURVE_NONE);
    EXPECT_EQ(mainplotwindow[1].pixmap_width, 1);
    ASSERT_EQ(GRAPH[1].clabel_count, 1);
    EXPECT_STREQ(GRAPH[1].clabels[0].text, "L1");
    EXPECT_EQ(GRAPH[1].clabels[1].text[0], 0);
    EXPECT_EQ(GRAPH[1].clabels[1].state, 0);

    // An empty slot changes nothing but still loses its labels.
    mainplotwindow[1].pixmap_width = 300;
    clear_this_curve(2);
    EXPECT_EQ(GRAPH[1].clabel_count, 0);
    EXPECT_EQ(mainplotwindow[1].pixmap_width, 300);
    clear_this_curve(512);
    clear_this_curve(-1);
    clear_contourlabel(1);
}

TEST_F(AnnotTest, CurveStyleInOneCall)
{
    put_curve(1, 0, 3);
    // The last argument, 4, sets both the line width and the marker size. Before it come style 3,
    // marker 5, colour 7 and plotting step 2.
    cur_out_att(1, 0, 3, 5, 7, 2, 4);
    const GraphWindow &g = GRAPH[1];
    EXPECT_EQ(g.line_off[0], 0);
    EXPECT_EQ(g.line_style[0], 3);
    EXPECT_EQ(g.line_width[0], 4);
    EXPECT_EQ(g.marker_on[0], 1);
    EXPECT_EQ(g.marker_type[0], 5);
    EXPECT_EQ(g.marker_size[0], 4);
    EXPECT_EQ(g.color[0], 7);
    EXPECT_EQ(g.point_step[0], 2);
    // Style 8 switches the line off and marker 0 switches the markers off, so this curve shows
    // neither.
    cur_out_att(1, 0, 8, 0, 1, 1, 1);
    EXPECT_EQ(g.line_off[0], 1);
    EXPECT_EQ(g.marker_on[0], 0);
}

}  // namespace
