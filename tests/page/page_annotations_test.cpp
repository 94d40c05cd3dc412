// The page annotations of the current page, driven through the dialogs'
// record: Add and Replace with their rules for texts, heights and
// thicknesses, browsing, deleting, placements on the page view, a full
// page, and the annotation file that every stored change writes.
#include "page_fixture.h"

using namespace page_test;

namespace {

// Hands out the dialog's record by reference, so a test writes to it what a user would type and
// reads from it what the operations show back.
PageAnnotationView &annotation_view() { return page_dialogs.annotation; }

// Sets up a shape without storing it; an Add or Replace must follow. The values are texts in the
// unit INCH selects, and they stay in the editors, so a later Add or Replace without a new call
// uses them again.
void shape(int type, const char *x1, const char *y1, const char *x2, const char *y2, const char *thickness)
{
    Plot_pageType(type);
    annotation_view().x_start = x1;
    annotation_view().y_start = y1;
    annotation_view().x_end = x2;
    annotation_view().y_end = y2;
    annotation_view().thickness = thickness;
}

}  // namespace

class PageAnnotations : public PageTest {
protected:
    // Points into the page's own layout rather than at a copy, so the checks see what Add, Replace
    // and Delete did to its items.
    PageLayout *page = nullptr;
    void SetUp() override
    {
        PageTest::SetUp();
        page = &page_at(0);
    }
};

TEST_F(PageAnnotations, TextsOfBlanksOnlyStoreNothingOtherTextsAreStoredWhole)
{
    Plot_pageType(0);
    for (const char *blank : {"", " ", "     "}) {
        // Add and Replace are both tried, since Replace without a selection stores a new
        // annotation too and so needs the same check for blank texts.
        annotation_view().text = blank;
        Plot_pageannotextadd();
        Plot_pageannotextrep();
        EXPECT_EQ(Plot_getpageannonb(), 0) << '"' << blank << '"';
    }
    // A refused text must not touch the disk either: the file is still missing after six attempts.
    EXPECT_FALSE(exists(project_file("PageAnnotations")));

    // The line break is enough to make this text count as not blank, and the blanks around it are
    // kept. The height of -1 is not above 0, so 0.5 is stored instead.
    annotation_view().text = "  \n ";
    annotation_view().rotation = "30";
    annotation_view().x_start = "2";
    annotation_view().y_start = "3";
    annotation_view().text_height = "-1";
    // The callback's number is one more than the stored colour: 4 here becomes 3 in the item and
    // in the file.
    Plot_colorpage(4);
    annotation_view().bold = 1;
    Plot_pageannobold();
    Plot_pageannotextadd();
    ASSERT_EQ(pageshownext, 0);
    const PagePatchItem &it = page->item[0];
    EXPECT_EQ(it.kind, 0);
    EXPECT_STREQ(it.text, "  \n ");
    EXPECT_FLOAT_EQ(it.size, 0.5f);
    EXPECT_FLOAT_EQ(it.angle, 30);
    EXPECT_FLOAT_EQ(it.x1, 2);
    EXPECT_FLOAT_EQ(it.y1, 3);
    EXPECT_EQ(it.color, 3);
    EXPECT_EQ(it.bold, 1);
    EXPECT_EQ(annotation_view().counter, "No : 1  Total: 1");
    // The first line holds the page's index 0 and its count of 1. The 4 before the line end is the
    // length of the text, two blanks, a line break and a blank, which matters because the text
    // itself spans two lines. In the next line x1 and y1 are the first and third numbers, and the
    // rotation comes last.
    EXPECT_EQ(slurp(project_file("PageAnnotations")),
              "   0    1\n   0    3    0 0.500000 1 0 4\n2.000000 0.000000 3.000000 0.000000 30.000000\n  \n \n");
}

TEST_F(PageAnnotations, HeightsAndThicknessesInEitherUnit)
{
    struct Case {
        int inch;
        const char *typed;
        float thickness;
        float height;
    } cases[] = {
        {0, "0", 0.01f, 0.5f},  {0, "2.5", 1, 2.5f},  {1, "1", 1, 2.54f},   {0, "-3", 0.01f, 0.5f},
        {0, "0.3", 0.3f, 0.3f}, {1, "0.1", 0.254f, 0.254f}, {0, "abc", 0.01f, 0.5f}, {0, "nan", 0.01f, 0.5f},
        {0, "inf", 0.01f, 0.5f},
    };
    // The same typed text serves once as a thickness and once as a text height, as their limits
    // differ. Thickness is held between 0.01 and 1, while a height has no such upper limit: 1 inch
    // gives 2.54 as a height but 1 as a thickness. What is not a number above 0 falls back to 0.01
    // and 0.5.
    for (const Case &c : cases) {
        INCH = c.inch;
        shape(2, "1", "1", "2", "2", c.typed);
        Plot_pageannotextadd();
        ASSERT_GE(pageshownext, 0);
        EXPECT_FLOAT_EQ(page->item[pageshownext].size, c.thickness) << c.typed << " inch " << c.inch;
        Plot_pageType(0);
        annotation_view().text = "t";
        annotation_view().text_height = c.typed;
        Plot_pageannotextadd();
        EXPECT_FLOAT_EQ(page->item[pageshownext].size, c.height) << c.typed << " inch " << c.inch;
    }
    // Rotations are taken as typed; coordinates are converted, not limited.
    INCH = 1;
    // The type is still text and the text still "t" from the last case. The 100 inches become 254
    // cm, far off the paper, and are stored like that.
    annotation_view().rotation = "45";
    annotation_view().x_start = "100";
    Plot_pageannotextadd();
    EXPECT_FLOAT_EQ(page->item[pageshownext].angle, 45);
    EXPECT_FLOAT_EQ(page->item[pageshownext].x1, 254);
    // The typed "nan" and "inf" were replaced before storing, so neither word may turn up in the
    // file.
    EXPECT_EQ(slurp(project_file("PageAnnotations")).find("nan"), std::string::npos);
    EXPECT_EQ(slurp(project_file("PageAnnotations")).find("inf"), std::string::npos);
}

TEST_F(PageAnnotations, TheDialogsTypesAreStoredAsTheirKinds)
{
    // The dialog's numbering and the stored one differ: types 1 and 2 change places, and 3 stays
    // 3. Mixing them up would turn lines into boxes and boxes into lines.
    struct Case {
        int type, kind;
    } cases[] = {{1, 2}, {2, 1}, {3, 3}};
    for (const Case &c : cases) {
        // As with colours, the stored line type is one less than the callback's number, so 5 is
        // kept as 4.
        Plot_typepage(5);
        shape(c.type, "1", "2", "3", "4", "0.2");
        Plot_pageannotextadd();
        const PagePatchItem &it = page->item[pageshownext];
        EXPECT_EQ(it.kind, c.kind) << c.type;
        EXPECT_EQ(it.line, 4);
        EXPECT_FLOAT_EQ(it.x2, 3);
        EXPECT_FLOAT_EQ(it.y2, 4);
        EXPECT_EQ(it.bold, 0);
        EXPECT_EQ(it.text, nullptr);
    }
    EXPECT_FALSE(annotation_view().text_editors_shown);
    EXPECT_TRUE(annotation_view().line_editors_shown);

    // Replace without a selection adds and selects; Replace may change the
    // kind of the selected one.
    pageshownext = -1;
    shape(1, "5", "5", "6", "6", "0.1");
    Plot_pageannotextrep();
    // The loop filled slots 0 to 2, so the annotation added by this Replace goes to slot 3, the
    // first free one.
    EXPECT_EQ(pageshownext, 3);
    EXPECT_EQ(page->item[3].kind, 2);
    shape(2, "7", "7", "8", "8", "0.1");
    Plot_pageannotextrep();
    EXPECT_EQ(pageshownext, 3);
    EXPECT_EQ(page->item[3].kind, 1);
    // The second Replace writes over slot 3 instead of taking slot 4, which is why the count below
    // is 4 and not 5.
    EXPECT_FLOAT_EQ(page->item[3].x1, 7);
    EXPECT_EQ(page->item[3].text, nullptr);
    EXPECT_EQ(Plot_getpageannonb(), 4);
    // A text replaced by a box loses its text.
    Plot_pageType(0);
    annotation_view().text = "gone";
    Plot_pageannotextrep();
    EXPECT_STREQ(page->item[3].text, "gone");
    shape(3, "1", "1", "2", "2", "0.1");
    Plot_pageannotextrep();
    EXPECT_EQ(page->item[3].kind, 3);
    // The text pointer must be null after the change of kind, or the item would still carry "gone"
    // as a shape.
    EXPECT_EQ(page->item[3].text, nullptr);
}

TEST_F(PageAnnotations, BrowsingWrapsAndFillsTheEditors)
{
    // A slot number passed in places the item exactly there, which leaves gaps for browsing to
    // skip. The line's coordinates are 1 to 4 times 2.54, so they read as whole inches further
    // down.
    int slot = 3;
    gra_line_pagenew(&slot, 5, 6, 0.254, 2.54, 5.08, 7.62, 10.16);
    slot = 10;
    gra_text_pagenew(&slot, 1.27, 2.54, 0.5, 12.5, 8, 1, "ten");
    // Direction 1 goes up through the slots and 0 goes down, wrapping at the ends. The start may
    // be an empty slot or -1: from 0 downwards the search wraps and finds 10. The counter gives
    // the position among the stored annotations, so slot 10 is "No : 2".
    struct Case {
        int from, direction, to;
        const char *counter;
    } cases[] = {
        {10, 1, 3, "No : 1  Total: 2"}, {3, 0, 10, "No : 2  Total: 2"}, {10, 0, 3, "No : 1  Total: 2"},
        {3, 1, 10, "No : 2  Total: 2"}, {-1, 1, 3, "No : 1  Total: 2"}, {-1, 0, 10, "No : 2  Total: 2"},
        {0, 0, 10, "No : 2  Total: 2"}, {63, 1, 3, "No : 1  Total: 2"},
    };
    for (const Case &c : cases) {
        pageshownext = c.from;
        Plot_pageshownext(c.direction);
        EXPECT_EQ(pageshownext, c.to) << "from " << c.from << " direction " << c.direction;
        EXPECT_EQ(annotation_view().counter, c.counter) << "from " << c.from;
    }
    // The line fills the line editors and menus, in inches here.
    INCH = 1;
    pageshownext = 10;
    Plot_pageshownext(1);
    EXPECT_EQ(pageannottype, 1);
    EXPECT_EQ(annotation_view().type_menu, 1);
    EXPECT_EQ(annotation_view().colour_menu, 5);
    EXPECT_EQ(annotation_view().line_menu, 6);
    EXPECT_EQ(annotation_view().x_start, "1.0000");
    EXPECT_EQ(annotation_view().y_end, "4.0000");
    // Thickness follows the unit like the coordinates: 0.254 cm is shown as 0.1 inch.
    EXPECT_EQ(annotation_view().thickness, "0.1000");
    EXPECT_TRUE(annotation_view().line_editors_shown);
    // Add multiplies by 2.54 again.
    Plot_pageannotextadd();
    EXPECT_NEAR(page->item[pageshownext].x1, 2.54, 1e-5);
    EXPECT_NEAR(page->item[pageshownext].y2, 10.16, 1e-5);
    EXPECT_EQ(page->item[pageshownext].line, 6);
    // The text fills the text editors.
    pageshownext = 3;
    Plot_pageshownext(1);
    // The line added above took another slot, but none between 3 and 10, so the text is still the
    // next one.
    EXPECT_EQ(pageshownext, 10);
    EXPECT_EQ(pageannottype, 0);
    EXPECT_TRUE(annotation_view().text_editors_shown);
    EXPECT_EQ(annotation_view().text, "ten");
    // The angle is shown with two decimals and is not converted, whereas the height of 0.5 cm
    // becomes 0.5 / 2.54 = 0.1969 inch.
    EXPECT_EQ(annotation_view().rotation, "12.50");
    EXPECT_EQ(annotation_view().x_start, "0.5000");
    EXPECT_EQ(annotation_view().text_height, "0.1969");
    EXPECT_EQ(annotation_view().bold, 1);
    EXPECT_EQ(pageannobold, 1);
    EXPECT_EQ(pageannocolortype, 8);
}

TEST_F(PageAnnotations, DeletingOneOrAll)
{
    // Nothing to browse: "No annotation", the selection stays.
    pageshownext = 7;
    Plot_pageshownext(1);
    EXPECT_EQ(annotation_view().counter, "No annotation");
    EXPECT_EQ(pageshownext, 7);
    pageshownext = -1;
    Plot_pageclearanno();   // no selection: nothing to delete
    EXPECT_FALSE(exists(project_file("PageAnnotations")));

    Plot_pageType(0);
    annotation_view().text = "only";
    Plot_pageannotextadd();
    ASSERT_EQ(pageshownext, 0);
    Plot_pageclearanno();
    // Kind 255 marks a free slot. The selection stays at 0 because there is no other annotation to
    // move to.
    EXPECT_EQ(page->item[0].kind, 255);
    EXPECT_EQ(page->item[0].text, nullptr);
    EXPECT_EQ(annotation_view().counter, "No annotation");
    EXPECT_EQ(pageshownext, 0);
    // Deleting the last annotation does not remove the file; it is rewritten with a count of 0 for
    // the page.
    EXPECT_EQ(slurp(project_file("PageAnnotations")), "   0    0\n");
    annotation_view().text = "again";
    Plot_pageannotextadd();
    EXPECT_EQ(pageshownext, 0);

    // Delete with a next one selects it.
    annotation_view().text = "second";
    Plot_pageannotextadd();
    // Add has just selected the new slot 1, so the selection is set back to delete the first
    // annotation and see the second take its place.
    pageshownext = 0;
    Plot_pageclearanno();
    EXPECT_EQ(pageshownext, 1);
    EXPECT_EQ(annotation_view().text, "second");

    // "Delete all": cancelled, then done.
    annotation_view().created = true;
    // This call asks for confirmation and deletes nothing yet; the deletion waits for
    // DeleteAllAnnotDoit.
    Plot_pageclear();
    EXPECT_TRUE(annotation_view().confirm_shown);
    EXPECT_EQ(annotation_view().confirm_label, "Delete all page annotations!!");
    DeleteAllAnnotaCancel();
    EXPECT_FALSE(annotation_view().confirm_shown);
    EXPECT_EQ(Plot_getpageannonb(), 1);
    Plot_pageclear();
    DeleteAllAnnotDoit();
    EXPECT_FALSE(annotation_view().confirm_shown);
    EXPECT_EQ(DELETE_ANNO, 0);
    EXPECT_EQ(Plot_getpageannonb(), 0);
    // Deleting everything drops the selection to -1, unlike the single deletion above, which left
    // it at 0.
    EXPECT_EQ(pageshownext, -1);
    EXPECT_EQ(annotation_view().counter, "No annotation");
    EXPECT_EQ(slurp(project_file("PageAnnotations")), "   0    0\n");
}

TEST_F(PageAnnotations, AFullPageStoresNothingMore)
{
    // Each box gets its own slot number as x1, so a box overwritten by the refused calls would
    // show in the check below.
    for (int i = 0; i < 64; ++i) {
        int slot = -1;
        gra_box_pagenew(&slot, 0, 0, 0.1, i, 0, i + 1, 1);
        ASSERT_EQ(slot, i);
    }
    PlotWritePageAnoBase();
    const std::string before = slurp(project_file("PageAnnotations"));
    shape(2, "1", "1", "2", "2", "0.5");
    // With no selection, Replace needs a free slot just as Add does, so both must fail with the
    // same message.
    for (int replace : {0, 1}) {
        pageshownext = -1;
        testing::internal::CaptureStdout();
        Plot_pageannotAddRep(replace);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("No free page annotation slot"), std::string::npos) << replace;
        EXPECT_EQ(pageshownext, -1);
    }
    EXPECT_EQ(slurp(project_file("PageAnnotations")), before);
    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ(page->item[i].x1, i);
    // A selected one is still replaced.
    pageshownext = 20;
    // Writing over a selected slot needs no free one, so this works on a full page. It takes the
    // box still held in the editors.
    Plot_pageannotextrep();
    EXPECT_FLOAT_EQ(page->item[20].x1, 1);
    EXPECT_FLOAT_EQ(page->item[20].size, 0.5f);
}

TEST_F(PageAnnotations, PlacementsOnThePageViewFillTheEditorsThenAdd)
{
    // The last four values are the view's origin and its scale in cm per pixel. At 0.001 the pixel
    // 456 is 0.456 cm, which is cut, not rounded, to 0.45.
    Pageannot = PageViewGeometry{500, 700, 0, 0, 0.001f, 0.001f};
    // The hook stands in for the user drawing a box on the view. It returns 1 when something was
    // placed and 0 when not.
    shell_hooks.page_get_box = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = 456;
        *y1 = 1000;
        *x2 = 1239;
        *y2 = 2000;
        return 1;
    };
    // Static, because a lambda without captures can use such a variable, and the test can then
    // change the placement between calls.
    static float line[4];
    shell_hooks.page_get_line = [](float *x1, float *y1, float *x2, float *y2) {
        *x1 = line[0];
        *y1 = line[1];
        *x2 = line[2];
        *y2 = line[3];
        return 1;
    };
    shape(2, "", "", "", "", "0.2");
    Plot_pageannotextfilleditors();
    EXPECT_EQ(annotation_view().x_start, "0.45");
    EXPECT_EQ(annotation_view().x_end, "1.23");
    ASSERT_EQ(pageshownext, 0);
    EXPECT_EQ(page->item[0].kind, 1);
    EXPECT_FLOAT_EQ(page->item[0].x1, 0.45f);
    EXPECT_FLOAT_EQ(page->item[0].x2, 1.23f);
    EXPECT_FLOAT_EQ(page->item[0].y2, 2);

    // A line keeps its direction; the view's origin is taken off.
    Pageannot = PageViewGeometry{500, 700, 100, 50, 0.5f, 0.25f};
    // Start x is (140 - 100) * 0.5 = 20 and end x is (110 - 100) * 0.5 = 5. The end lies before
    // the start in both directions and must not be swapped with it.
    line[0] = 140;
    line[1] = 90;
    line[2] = 110;
    line[3] = 60;
    Plot_pageType(3);
    Plot_pageannotextfilleditors();
    EXPECT_EQ(page->item[1].kind, 3);
    EXPECT_FLOAT_EQ(page->item[1].x1, 20);
    EXPECT_FLOAT_EQ(page->item[1].y1, 10);
    EXPECT_FLOAT_EQ(page->item[1].x2, 5);
    EXPECT_FLOAT_EQ(page->item[1].y2, 2.5f);

    // A text is placed by its anchor; its box is measured in view pixels.
    static int box[2];
    static double angle;
    shell_hooks.page_get_text_box = [](int w, int h, double a, float *x, float *y) {
        // The hook notes the box size and angle it was handed, so that they can be compared with
        // the measured text below.
        box[0] = w;
        box[1] = h;
        angle = a;
        *x = 120;
        *y = 70;
        return 1;
    };
    Plot_pageType(0);
    annotation_view().text = "   ";
    Plot_pageannotextfilleditors();
    EXPECT_EQ(Plot_getpageannonb(), 2);
    annotation_view().text = "Title";
    annotation_view().text_height = "1";
    annotation_view().rotation = "90";
    Plot_pageannotextfilleditors();
    EXPECT_EQ(page->item[2].kind, 0);
    EXPECT_FLOAT_EQ(page->item[2].x1, 10);
    EXPECT_FLOAT_EQ(page->item[2].y1, 5);
    EXPECT_FLOAT_EQ(page->item[2].angle, 90);
    float w = 0, h = 0;
    my_PSTextExtents(1.0, "Title", &w, &h);
    // The text's extents at height 1 are divided by the scale of each axis and cut to whole
    // pixels. The two scales differ, so swapping the axes would show.
    EXPECT_EQ(box[0], static_cast<int>(w / 0.5f));
    EXPECT_EQ(box[1], static_cast<int>(h / 0.25f));
    EXPECT_GT(box[1], 0);
    EXPECT_DOUBLE_EQ(angle, 90);

    // Nothing placed: nothing added.
    shell_hooks.page_get_text_box = [](int, int, double, float *, float *) { return 0; };
    Plot_pageannotextfilleditors();
    // "Title" is still a valid text here, so it is the hook's 0 alone that keeps the count at 3.
    EXPECT_EQ(Plot_getpageannonb(), 3);
}
