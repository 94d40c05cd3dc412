// The saved plot file's later sections: the surface section (regular grid,
// scattered set, labels without surface, older layouts), the circular
// diagram, the colour scales, the 3-D part, the annotation window, merge
// mode and damaged sections.
#include "project_fixture.h"

#include "draw/contour_labels.h"
#include "draw/default_limits.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "project/plot_sections.h"
#include "surface/scale_labels.h"
#include "surface/surface_init.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <cstring>

using namespace project_test;

namespace {


// Checks the later blocks of a saved plot by building window 0 in the global tables, encoding it
// with Plot_encode_window, clearing the window and decoding the bytes again. Layout tests also
// compare the bytes with a section assembled by hand, or patch single words to imitate older and
// damaged files. The tables (GRAPH, Tria, Gfx, VIEW3D) and setpointer, the current surface set,
// are shared by all these steps. Anything needed for a later comparison must therefore be copied
// or encoded before clear_window, and flags such as MERGE_PLOT must be put back afterwards.
int32_t word_at(const std::vector<uint8_t> &b, size_t at)
{
    // The top byte is widened to unsigned before the shift, because shifting a byte of 128 or more
    // by 24 would not fit a signed int.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Overwrites four bytes in place, lowest byte first, so later offsets stay valid. The word must
// lie wholly inside the buffer. For example, -5 becomes FB FF FF FF.
void put_word(std::vector<uint8_t> &b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Gives the offset of the first match, or npos when there is none; callers check for npos before
// using the offset.
size_t find(const std::vector<uint8_t> &hay, const std::vector<uint8_t> &needle)
{
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

// Copies n elements so that gtest can compare and print them. A null pointer gives an empty
// vector, so a missing array fails the comparison instead of being read.
template <class T>
std::vector<T> array(const T *p, int n)
{
    return p ? std::vector<T>(p, p + n) : std::vector<T>{};
}

// Tail of a window without polar diagram, scale labels or 3-D view.
constexpr size_t kPlainTail = 2 * (3 * 4 + 4 * 4 + 4) + 4;

}  // namespace

// Starts each test with the surface sets released, no current set, and the per-window 3-D and
// surface state reset, since all of it is global and would otherwise carry over from the test
// before.
class PlotSections : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        release_sets();
        init_Gfx();
        // No set is current yet, so an index seen later was chosen by the test or by the decoder.
        setpointer = -1;
        for (int w = 0; w < ARD_MAXWIN; ++w) {
            VIEW3D[w] = View3D{};
            clear_RealComputedSurface(w);
            // Cleared so that a 1 seen after decoding shows that the surface was finished.
            SEND_DONE[w] = 0;
        }
    }
    void TearDown() override
    {
        // The sets go first, while the base fixture is still up.
        release_sets();
        ProjectTest::TearDown();
    }
    static void release_sets()
    {
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            clear_DataStructure(s);
            Plot_clearVIEWSURF_free(s);
        }
    }
    static void Plot_clearVIEWSURF_free(int s)
    {
        // The struct is reset after the free, so a repeated call only frees a null pointer.
        std::free(VIEWDATA[s].values);
        VIEWDATA[s] = SurfaceViewImage{};
    }

    // Window 0 shows a 3 x 2 regular grid of set 0 with two contour curves
    // (slots 0 and 2), two levels, overlays and contour labels.
    void make_grid_window()
    {
        // The code below addresses Tria[0] and Gfx[0] directly, which holds only if the free set
        // found is number 0.
        setpointer = get_contfree();
        ASSERT_EQ(setpointer, 0);
        SurfaceData &t = Tria[0];
        t.columns = 3;
        t.lines = 2;
        t.point_count = 6;
        t.z = static_cast<float *>(std::malloc(6 * sizeof(float)));
        // The coordinates start as zeros; the saved section carries only z for a regular grid, and
        // the positions come from the triangulation.
        t.x = static_cast<float *>(std::calloc(6, sizeof(float)));
        t.y = static_cast<float *>(std::calloc(6, sizeof(float)));
        for (int i = 0; i < 6; ++i)
            t.z[i] = static_cast<float>(i + 1);
        t.regdist = 1.0f;
        t.aspect = 1.5f;
        t.xmin = 10;
        t.xmax = 30;
        t.ymin = -1;
        t.ymax = 1;
        t.zmin = 1;
        t.zmax = 6;
        // A 3 x 2 grid has two cells, each cut into two triangles, hence the 4 triangles expected
        // later.
        ASSERT_EQ(triangulate_reg(t), 1);
        ContourSet &c = Gfx[0];
        c.mode = 0;
        c.nlevels = 2;
        // The first level is the single value 1.5, the second runs from 2 to 5 in steps of 1.5, so
        // both kinds pass through the file.
        c.levels[0] = ContourLevel{1.5f, 1.5f, 1.0f, 2, 0, 98, 1};
        c.levels[1] = ContourLevel{2, 5, 1.5f, 98, 98, 98, 99};
        c.xmin = 10;
        c.xmax = 30;
        c.ymin = -1;
        c.ymax = 1;
        c.zmin = 1;
        c.zmax = 6;
        // Slot 1 stays empty on purpose: the file refers to curves by their order, so slot 2
        // becomes curve 1 there.
        put_curve(0, {1, 2, 3}, {1, 2, 3});
        put_curve(2, {4, 5, 6, 7}, {4, 5, 6, 7});
        GRAPH[0].curve_type[0] = GRAPH[0].curve_type[2] = CURVE_CONTOUR;
        // The levels use the curves in reverse order, so a decoder that simply numbered them 0, 1
        // would be caught.
        c.level_curves[0] = 2;
        c.level_curves[1] = 0;
        c.window = 0;
        // Copies the set into the window's mapping, so the set and its contour data must be
        // complete by now.
        xplot_update_mapping(0, t, c);
        GraphWindow &g = GRAPH[0];
        // Four flags, then four curve slots. Slot 300 names no curve and is expected in the file
        // as -1, like the unused second entry.
        g.addings = ContourAddings{{1, 0, 1, 0}, {2, -1, 300, 0}};
        set_contourlabel(0, 2, 0, 2, "1.5", 1);
        set_contourlabel(0, 5, 0, 1, "x", 0);   // slot 5 holds no curve
        std::free(g.clabel_format);
        g.clabel_format = strdup("%.2f");
        g.clabel_height = 1.5f;
        g.clabels_drawn = 1;
        g.clabel_background = 21;
        g.clabel_scale = 2.0f;
        for (int i = 0; i < ARD_LUT_SIZE; ++i) {
            // Bit 8 is set in every red entry to show that only the low byte is stored: entry 7
            // holds 0x107 and comes back as 7.
            g.lut_red[i] = static_cast<uint16_t>(i | 0x100);
            g.lut_green[i] = static_cast<uint16_t>(255 - i);
            g.lut_blue[i] = static_cast<uint16_t>(i / 2);
        }
        g.stretch_min = 2;
        g.stretch_max = 5;
        g.stretch_first = 3;
        g.stretch_last = 200;
        g.mapping.nearpix = 1;
        g.mapping.shown = 1;
    }

    // The surface section make_grid_window gives, in the current layout,
    // with the label format stored as given (format: 2 current, 1 a
    // length word of at most 999, 0 none) and the colour-bar fields of
    // older files (old_bar).
    static std::vector<uint8_t> grid_section(int format, bool old_bar)
    {
        // Most values are literals, but the undefined value and the colour table are read from the
        // live window and set, so these must hold the grid's state when this is called.
        const GraphWindow &g = GRAPH[0];
        const ContourSet &c = Gfx[0];
        Expect e;
        // The overlay flags, then their curves by file order: slot 2 gives 1, the empty and the
        // impossible slot give -1, slot 0 gives 0.
        for (int32_t v : {1, 0, 1, 0, 1, -1, -1, 0})
            e.i32(v);
        for (int32_t v : {2, 98, 98, 98, 99, 0})
            e.i32(v);
        for (float v : {c.undefined, 10.0f, 30.0f, -1.0f, 1.0f, 1.0f, 6.0f, 1.0f, 1.0f, 1.0f})
            e.f32(v);
        if (format == 2) {
            // The current format's length word is 1000 plus the length with its end zero: "%.2f"
            // takes 5 bytes, giving 1005. The label height follows the text.
            e.i32(1005);
            e.b.insert(e.b.end(), {'%', '.', '2', 'f', 0});
            e.f32(1.5f);
        } else if (format == 1) {
            // The older form has the plain length 5 and no height after it.
            e.text("%.2f");
        }
        e.f32(1.5f);
        e.f32(1.5f);
        e.f32(1.0f);
        // The last word is the level's curve by file order: slot 2 is the second curve stored, so
        // 1.
        for (int32_t v : {2, 0, 98, 1, 1})
            e.i32(v);
        e.f32(2);
        e.f32(5);
        e.f32(1.5f);
        for (int32_t v : {98, 98, 98, 99, 0})
            e.i32(v);
        // The label block: count, drawn flag, background and scale, then four words and a text for
        // each label.
        e.i32(2);
        e.i32(1);
        e.i32(21);
        e.f32(2.0f);
        for (int32_t v : {1, 0, 2, 1})
            e.i32(v);
        e.text("1.5");
        // Slot 5 holds no curve, so the label's reference is stored as -1.
        for (int32_t v : {-1, 0, 1, 0})
            e.i32(v);
        e.text("x");
        e.i32(1);
        if (old_bar)
            for (float v : {0.1f, 0.2f, 0.3f, 0.9f})
                e.f32(v);
        e.f32(2);
        e.f32(5);
        e.i32(3);
        e.i32(200);
        // Older files pack the bar's colours into one word: 4 in bits 8 to 15 is the first colour,
        // and the last colour sits from bit 16.
        if (old_bar)
            e.i32(256 * 4 + 65536 * 0);   // Max 0 reads as 255
        // One byte per entry, all reds, then greens, then blues: 768 bytes. The cast drops the
        // high bits.
        for (const uint16_t *t : {g.lut_red, g.lut_green, g.lut_blue})
            for (int i = 0; i < ARD_LUT_SIZE; ++i)
                e.u8(static_cast<uint8_t>(t[i]));
        e.i32(256);
        e.i32(1);
        // Columns, lines, the outline count, then further on the triangle and point counts. The
        // outline count is negative because the window has no outline arrays.
        for (int32_t v : {3, 2, -5, 0, 4, 6, 0})
            e.i32(v);
        for (float v : {1.0f, 1.5f, 0.0f, 10.0f, 30.0f, -1.0f, 1.0f, 1.0f, 6.0f})
            e.f32(v);
        for (int i = 0; i < 6; ++i)
            e.f32(static_cast<float>(i + 1));
        return e.b;
    }

    // Empties window 0 and sets LAST_READ to -1, so a curve number found there after decoding was
    // put there by the decoder.
    void clear_window()
    {
        clear_all_all(0);
        xplot_init_winmcurve(0);
        for (int &r : LAST_READ)
            r = -1;
    }
};

// Compares the section byte for byte, then checks what decoding rebuilds from it: geometry, curve
// references, labels and colours.
TEST_F(PlotSections, RegularGridStoresItsZValuesAndComesBackWhole)
{
    make_grid_window();
    const std::vector<uint8_t> bytes = Plot_encode_window();
    EXPECT_EQ(word_at(bytes, 0), 0x03FB0000 + 2);
    // Saving kept the outline rule: no outline arrays, the count negated.
    EXPECT_EQ(GRAPH[0].mapping.outline_count, -5);
    const std::vector<uint8_t> section = grid_section(2, false);
    const size_t at = find(bytes, section);
    ASSERT_NE(at, std::string::npos);
    // Fixes where the section ends: only 68 bytes may follow, two colour scale blocks of 32 bytes
    // and the 4-byte 3-D flag.
    EXPECT_EQ(bytes.size(), at + section.size() + kPlainTail);

    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    const int s = setpointer;
    ASSERT_EQ(s, 0);
    const SurfaceData &t = Tria[s];
    EXPECT_EQ(t.in_use, 1);
    EXPECT_EQ(t.triangle_count, 4);
    // Rebuilt from columns and lines alone: the three columns spread over 0 to 1, giving 0, 0.5
    // and 1, and the first line lies at y = 1.
    EXPECT_EQ(array(t.x, 6), (std::vector<float>{0, 0.5f, 1, 0, 0.5f, 1}));
    EXPECT_EQ(array(t.y, 6), (std::vector<float>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(array(t.z, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The stored -5 comes back as 5, and for a grid the outline itself is rebuilt as a closed
    // rectangle, its last point repeating the first.
    EXPECT_EQ(t.outline_count, 5);
    EXPECT_EQ(array(t.outline_x, 5), (std::vector<float>{0, 0, 1, 1, 0}));
    EXPECT_EQ(array(t.outline_y, 5), (std::vector<float>{0, 1, 1, 0, 0}));
    const GraphWindow &g = GRAPH[0];
    EXPECT_EQ(g.mapping.attached, 1);
    EXPECT_EQ(g.mapping.triangle_count, 4);
    EXPECT_EQ(array(g.mapping.x, 6), array(t.x, 6));
    EXPECT_NE(g.mapping.x, t.x);   // the window has its own copies
    EXPECT_EQ(array(g.mapping.triangles, 12), array(t.triangles, 12));
    EXPECT_EQ(g.mapping.outline_count, 5);

    // Levels and overlays point at the curves as restored.
    EXPECT_EQ(Gfx[s].nlevels, 2);
    EXPECT_EQ(Gfx[s].window, 0);
    // Level 0 pointed at slot 2, the second curve in the file, so it must now name whatever slot
    // the second curve read was given.
    EXPECT_EQ(Gfx[s].level_curves[0], LAST_READ[1]);
    EXPECT_EQ(Gfx[s].level_curves[1], LAST_READ[0]);
    EXPECT_EQ(g.contour.level_curves[0], LAST_READ[1]);
    EXPECT_FLOAT_EQ(Gfx[s].levels[1].step, 1.5f);
    EXPECT_EQ(contour_adding[0].curves[0], LAST_READ[1]);
    // The impossible slot 300 was stored as -1 and stays without a curve.
    EXPECT_EQ(contour_adding[0].curves[2], -1);
    EXPECT_EQ(contour_adding[0].curves[3], LAST_READ[0]);
    EXPECT_EQ(g.addings.flags[2], 1);
    EXPECT_FLOAT_EQ(xmiDef[0], 10);
    EXPECT_FLOAT_EQ(ymaDef[0], 1);

    // Labels: a reference with no curve goes to the first curve read.
    ASSERT_EQ(g.clabel_count, 2);
    EXPECT_EQ(g.clabels[0].curve, LAST_READ[1]);
    EXPECT_STREQ(g.clabels[0].text, "1.5");
    EXPECT_EQ(g.clabels[1].curve, LAST_READ[0]);
    EXPECT_STREQ(g.clabels[1].text, "x");
    EXPECT_STREQ(g.clabel_format, "%.2f");
    EXPECT_FLOAT_EQ(g.clabel_height, 1.5f);
    EXPECT_EQ(g.clabel_background, 21);
    EXPECT_FLOAT_EQ(g.clabel_scale, 2.0f);

    // LUT entries keep their low 8 bits; stretch and mapping words return.
    EXPECT_EQ(g.lut_red[7], 7);
    EXPECT_EQ(g.lut_red[255], 255);
    EXPECT_EQ(g.lut_green[0], 255);
    EXPECT_FLOAT_EQ(g.stretch_max, 5);
    EXPECT_EQ(g.stretch_last, 200);
    EXPECT_EQ(g.mapping.nearpix, 1);
    EXPECT_EQ(NEAR_PIXEL[s], 1);
    EXPECT_EQ(SEND_DONE[0], 1);
}

// Turns a current file into older ones by clearing layout bits in its first word and swapping in a
// section of the older shape. What an older file doesn't hold must keep the window's own value.
TEST_F(PlotSections, OlderLayoutsOfTheSurfaceSection)
{
    make_grid_window();
    const std::vector<uint8_t> bytes = Plot_encode_window();
    const std::vector<uint8_t> current = grid_section(2, false);
    const size_t at = find(bytes, current);
    ASSERT_NE(at, std::string::npos);
    // The old colour bar (no 0x400000): shown 1, no labels, colour 5.
    Expect old_tail;
    old_tail.i32(1);
    old_tail.i32(0);
    // Read back as position 1 and colour 5.
    old_tail.i32(105);

    // Each case names the bits to clear, the section shape that goes with them, and the format and
    // height expected after decoding.
    struct Case {
        const char *what;
        int32_t drop_bits;
        int format;
        bool old_bar;
        const char *format_after;
        float height_after;
    } cases[] = {
        {"no label format", PLOT_CLABEL_FORMAT, 0, false, "%.3g", 1.0f},
        {"format length word at most 999", 0, 1, false, "%.2f", 1.0f},
        {"no current scales", PLOT_SCALES_CURRENT, 2, true, "%.2f", 1.5f},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> file(bytes.begin(), bytes.begin() + static_cast<long>(at));
        // Only the chosen bits change; the bits and the section's shape have to match, since the
        // reader picks the layout from the bits.
        put_word(file, 0, word_at(file, 0) & ~c.drop_bits);
        // From the second case on, this reads the window as the previous case restored it. The
        // bytes still agree because only the low byte of each colour entry is written.
        const std::vector<uint8_t> section = grid_section(c.format, c.old_bar);
        file.insert(file.end(), section.begin(), section.end());
        // The old layout ends with its three bar words. The current scale blocks and the 3-D flag
        // are left off, so the file says nothing about the view.
        if (c.old_bar)
            file.insert(file.end(), old_tail.b.begin(), old_tail.b.end());
        else
            file.insert(file.end(), bytes.begin() + static_cast<long>(at + current.size()), bytes.end());
        clear_window();
        // Values unlike those in the file, so that kept and restored settings can be told apart:
        // "%.3g" and 1.0 against "%.2f" and 1.5.
        std::free(GRAPH[0].clabel_format);
        GRAPH[0].clabel_format = strdup("%.3g");
        GRAPH[0].clabel_height = 1.0f;
        // Switched on beforehand: a current file's stored 0 must turn it off, while an old file
        // must leave it on.
        VIEW3D[0].on = 1;
        ASSERT_EQ(decode(file), 1) << c.what;
        const GraphWindow &g = GRAPH[0];
        EXPECT_STREQ(g.clabel_format, c.format_after) << c.what;
        EXPECT_FLOAT_EQ(g.clabel_height, c.height_after) << c.what;
        EXPECT_EQ(Tria[setpointer].triangle_count, 4) << c.what;
        EXPECT_EQ(g.clabel_count, 2) << c.what;
        if (c.old_bar) {
            EXPECT_FLOAT_EQ(g.bar.y2, 0.9f);
            EXPECT_EQ(g.bar.first_color, 4);
            EXPECT_EQ(g.bar.last_color, 255);
            EXPECT_EQ(g.bar_labels.shown, 1);
            EXPECT_EQ(g.bar_labels.color_label, 5);
            EXPECT_EQ(g.bar_labels.position, 1);
            EXPECT_EQ(VIEW3D[0].on, 1) << "the 3-D view stays as the caller left it";
        } else {
            EXPECT_EQ(VIEW3D[0].on, 0) << c.what;
        }
        // The old-bar case leaves the view on, so it is switched off here for whatever runs next.
        VIEW3D[0].on = 0;
    }
}

// A unit square cut into two triangles. Unlike a grid, its points, triangles and neighbours can't
// be derived from a size, so they must all come back from the file.
TEST_F(PlotSections, ScatteredSetKeepsItsTrianglesAndOutlineRule)
{
    setpointer = get_contfree();
    SurfaceData &t = Tria[setpointer];
    t.point_count = 4;
    // 16 bytes hold four floats; the index arrays below take 24 bytes for six 32-bit values.
    t.x = static_cast<float *>(std::malloc(16));
    t.y = static_cast<float *>(std::malloc(16));
    t.z = static_cast<float *>(std::malloc(16));
    const float X[4] = {0, 1, 1, 0}, Y[4] = {0, 0, 1, 1}, Z[4] = {1, 2, 3, 4};
    std::memcpy(t.x, X, 16);
    std::memcpy(t.y, Y, 16);
    std::memcpy(t.z, Z, 16);
    t.triangle_count = 2;
    // Each triangle names the other once as its neighbour; -1 marks a side without one.
    const int32_t tri[6] = {0, 1, 2, 0, 2, 3}, nb[6] = {-1, 1, -1, 0, -1, -1};
    t.triangles = static_cast<int32_t *>(std::malloc(24));
    t.neighbours = static_cast<int32_t *>(std::malloc(24));
    std::memcpy(t.triangles, tri, 24);
    std::memcpy(t.neighbours, nb, 24);
    // One byte covers both triangles, and its value 2 must return unchanged.
    t.excluded = static_cast<uint8_t *>(std::calloc(1, 1));
    t.excluded[0] = 2;
    t.outline_count = 4;
    Gfx[setpointer].mode = 1;
    xplot_update_mapping(0, t, Gfx[setpointer]);   // copies no outline

    // Without outline arrays: the count is stored negated, none come back.
    std::vector<uint8_t> bytes = Plot_encode_window();
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    const int s = setpointer;
    // The count is positive again, but the arrays stay null: for a scattered set no outline is
    // made up, as it is for a grid.
    EXPECT_EQ(Tria[s].outline_count, 4);
    EXPECT_EQ(Tria[s].outline_x, nullptr);
    EXPECT_EQ(GRAPH[0].mapping.outline_count, 4);
    EXPECT_EQ(GRAPH[0].mapping.outline_x, nullptr);
    EXPECT_EQ(array(Tria[s].triangles, 6), std::vector<int32_t>(tri, tri + 6));
    EXPECT_EQ(array(Tria[s].neighbours, 6), std::vector<int32_t>(nb, nb + 6));
    EXPECT_EQ(array(Tria[s].x, 4), std::vector<float>(X, X + 4));
    EXPECT_EQ(array(Tria[s].y, 4), std::vector<float>(Y, Y + 4));
    ASSERT_NE(Tria[s].excluded, nullptr);
    EXPECT_EQ(Tria[s].excluded[0], 2);

    // With them: they come back to the window and the set.
    SurfaceMapping &m = GRAPH[0].mapping;
    // The checks above found these pointers null, so assigning them loses no memory.
    m.outline_x = static_cast<float *>(std::malloc(16));
    m.outline_y = static_cast<float *>(std::malloc(16));
    std::memcpy(m.outline_x, X, 16);
    std::memcpy(m.outline_y, Y, 16);
    // The outline is taken from the window's mapping, and decoding must give it to the set as
    // well.
    bytes = Plot_encode_window();
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_EQ(array(Tria[setpointer].outline_x, 4), std::vector<float>(X, X + 4));
    EXPECT_EQ(array(GRAPH[0].mapping.outline_y, 4), std::vector<float>(Y, Y + 4));
}

// Covers a surface section that holds only levels and labels, and how the decoder picks its set: a
// plain restore, adding with one set taken, and adding with none left.
TEST_F(PlotSections, LabelsWithoutSurfaceAndTheChoiceOfSet)
{
    put_curve(0, {1, 2, 3, 4}, {1, 2, 3, 4});
    set_contourlabel(0, 0, 1, 3, "7", 1);
    Gfx[0].nlevels = 1;
    GRAPH[0].contour = Gfx[0];
    GRAPH[0].contour.nlevels = 1;
    GRAPH[0].contour.levels[0] = ContourLevel{7, 7, 1, 1, 1, 1, 1};
    GRAPH[0].contour.level_curves[0] = 0;
    const std::vector<uint8_t> bytes = Plot_encode_window();
    // The labels alone are enough for the surface bit to be set, though no grid or triangles
    // exist.
    EXPECT_EQ(word_at(bytes, 0) & (PLOT_SURFACE | PLOT_CLABEL_FORMAT), PLOT_SURFACE | PLOT_CLABEL_FORMAT);

    // A plain restore claims a set and leaves it not in use.
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    ASSERT_EQ(setpointer, 0);
    EXPECT_EQ(Tria[0].in_use, 0);
    EXPECT_EQ(GRAPH[0].mapping.attached, 0);
    EXPECT_EQ(Gfx[0].nlevels, 1);
    EXPECT_FLOAT_EQ(Gfx[0].levels[0].from, 7);
    EXPECT_EQ(GRAPH[0].clabel_count, 1);
    EXPECT_EQ(GRAPH[0].clabels[0].last, 3);

    // Adding claims a free set; with all five in use the section is
    // dropped with a message and the rest of the file is still read.
    Tria[0].in_use = 1;
    // Set 0 was marked in use just before, so adding has to take set 1.
    ADD_NEWPLOT = 1;
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_EQ(setpointer, 1);
    EXPECT_EQ(Gfx[1].window, 0);
    // (Filled after the window's clear, which gives back the sets only the
    // window held.)
    clear_window();
    // Leaves no free set, so the section can't be placed anywhere.
    for (int s = 0; s < ARD_MAXSETS; ++s)
        Tria[s].in_use = 1;
    GRAPH[0].box_labels.shown = 0;
    SEND_DONE[0] = 0;
    // The patched word lies in a block after the surface section. Seeing it restored proves that
    // the dropped section was still read to its proper end.
    std::vector<uint8_t> shown_box = bytes;
    put_word(shown_box, shown_box.size() - 4 - (3 * 4 + 4 * 4 + 4), 1);   // the boxed scale's shown word
    testing::internal::CaptureStdout();
    EXPECT_EQ(decode(shown_box), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Allowed contour sets nb is full. delete one"),
              std::string::npos);
    // The current set, the labels and SEND_DONE keep their earlier state, as nothing of the
    // section was taken over.
    EXPECT_EQ(setpointer, 1);
    EXPECT_EQ(GRAPH[0].clabel_count, 0);
    EXPECT_EQ(GRAPH[0].box_labels.shown, 1);
    EXPECT_EQ(SEND_DONE[0], 0);
    // The flag is global and would make later decodes add instead of restore.
    ADD_NEWPLOT = 0;
}

TEST_F(PlotSections, PolarDiagramListsComeBackPacked)
{
    put_curve(0, {1, 2}, {1, 2});
    PolarSettings &p = GRAPH[0].polar;
    p.drawn = 1;
    p.orientation = 11;
    p.step_r = 3;
    p.radius = 4.5f;
    p.delta_phi = 0.25f;
    p.theta = static_cast<float *>(std::malloc(ARD_POLAR_LIST * sizeof(float)));
    // Unused places must hold ARD_MISSING, as malloc leaves the memory undefined and each place is
    // tested when saving.
    std::fill(p.theta, p.theta + ARD_POLAR_LIST, ARD_MISSING);
    p.theta[0] = 10;
    p.theta[5] = 20;
    p.theta[9] = 30;
    std::vector<uint8_t> bytes = Plot_encode_window();
    EXPECT_TRUE(word_at(bytes, 0) & PLOT_POLAR);
    // The list is stored as a count and the values in use, so slots 0, 5 and 9 become 3, 10, 20,
    // 30. The two null lists are stored as a count of 0.
    Expect lists;
    lists.f32(0.25f);   // delta phi, then the three lists
    lists.i32(3);
    for (float v : {10.0f, 20.0f, 30.0f})
        lists.f32(v);
    lists.i32(0);
    lists.i32(0);
    EXPECT_NE(find(bytes, lists.b), std::string::npos);
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    const PolarSettings &q = GRAPH[0].polar;
    EXPECT_EQ(q.drawn, 1);
    EXPECT_EQ(q.orientation, 11);
    EXPECT_EQ(q.step_r, 3);
    EXPECT_FLOAT_EQ(q.radius, 4.5f);
    ASSERT_NE(q.theta, nullptr);
    // The gaps are gone: the values fill places 0 to 2 and the rest of the full-length list is
    // marked missing.
    EXPECT_EQ(array(q.theta, 4), (std::vector<float>{10, 20, 30, ARD_MISSING}));
    EXPECT_EQ(std::count(q.theta, q.theta + ARD_POLAR_LIST, ARD_MISSING), ARD_POLAR_LIST - 3);
    EXPECT_EQ(q.radius_list, nullptr);

    // An undrawn diagram writes no block and reads back undrawn.
    GRAPH[0].polar.drawn = 0;
    bytes = Plot_encode_window();
    EXPECT_FALSE(word_at(bytes, 0) & PLOT_POLAR);
    // Set to the opposite first, so the 0 checked below can only come from the decoder.
    GRAPH[0].polar.drawn = 1;
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_EQ(GRAPH[0].polar.drawn, 0);
}

// The box scale goes through the file with full labels, the bar scale without any, and the bar's
// old labels in the receiving window must vanish.
TEST_F(PlotSections, ColourScaleLabelsRoundTrip)
{
    put_curve(0, {1, 2}, {1, 2});
    GraphWindow &g = GRAPH[0];
    ColourScaleLabels &b = g.box_labels;
    // The arrays have their full capacity although only four entries are used; calloc leaves the
    // third text null.
    b.values = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
    b.values2 = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
    b.texts = static_cast<char **>(std::calloc(ARD_SCALE_LABELS, sizeof(char *)));
    const int count = 4;
    for (int i = 0; i < count; ++i) {
        b.values[i] = 0.5f * static_cast<float>(i + 1);
        b.values2[i] = static_cast<float>(i);
    }
    b.count = count;
    b.texts[0] = strdup("low");
    b.texts[1] = strdup("");   // an empty text and a missing one are stored alike
    b.texts[3] = strdup("high");
    Ard_scale_set_format(&g.box_labels, "%.1f");
    g.box_labels.shown = 1;
    g.box_labels.size_label = 1.25f;
    g.box_labels.range_min = -1;
    g.box_labels.range_max = 9;
    g.box_labels.color_label = 4;
    g.box_labels.position = 1;
    g.box = ColourScalePlacement{0.1f, 0.2f, 0.3f, 0.4f, 5, 250, 10, 1};
    // Copied now, because the clearing below takes the window's labels away before the comparison.
    const std::vector<float> values = array(g.box_labels.values, count);
    // The bar has no labels: fields 1-8 only.
    g.bar_labels.shown = 1;
    g.bar_labels.size_label = 3.0f;

    const std::vector<uint8_t> bytes = Plot_encode_window();
    clear_window();
    // The window read into has bar labels of its own: they go.
    g.bar_labels.values = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
    g.bar_labels.count = 1;
    Ard_scale_set_format(&g.bar_labels, "%g");
    ASSERT_EQ(decode(bytes), 1);
    const ColourScaleLabels &l = g.box_labels;
    ASSERT_EQ(l.count, count);
    EXPECT_EQ(array(l.values, count), values);
    EXPECT_EQ(array(l.values2, count), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_STREQ(l.texts[0], "low");
    EXPECT_EQ(l.texts[1], nullptr);
    EXPECT_EQ(l.texts[2], nullptr);
    EXPECT_STREQ(l.texts[3], "high");
    EXPECT_STREQ(l.format, "%.1f");
    EXPECT_FLOAT_EQ(l.size_label, 1.25f);
    EXPECT_FLOAT_EQ(l.range_max, 9);
    EXPECT_EQ(l.color_label, 4);
    EXPECT_EQ(l.position, 1);
    EXPECT_EQ(g.box.first_color, 5);
    EXPECT_EQ(g.box.last_color, 250);
    EXPECT_EQ(g.box.NoTick, 1);
    EXPECT_FLOAT_EQ(g.box.y2, 0.4f);
    // The corners come back as what the file holds, fractions of the plot
    // area, and are not taken for data units at the next drawing.
    EXPECT_EQ(g.box.coord_mode, 10);
    EXPECT_EQ(g.bar_labels.shown, 1);
    EXPECT_EQ(g.bar_labels.count, 0);
    EXPECT_EQ(g.bar_labels.format, nullptr);
    // With no labels the size isn't stored, so neither the 3.0 set above nor any other old value
    // returns, but the default 1.
    EXPECT_FLOAT_EQ(g.bar_labels.size_label, 1.0f);
}

// Gives the view, its computed surface and the Z axis distinct values, so that two swapped fields
// would show up.
TEST_F(PlotSections, ThreeDViewRoundTripsEveryField)
{
    make_grid_window();
    GraphWindow &g = GRAPH[0];
    View3D &v = VIEW3D[0];
    v.on = 1;
    v.order = 2;
    v.image_width = 640;
    v.image_height = 480;
    for (int i = 0; i < 8; ++i)
        v.adding[i] = static_cast<uint8_t>(i % 2);
    v.ground = ARD_MISSING;
    v.shift = 0.5f;
    v.stretch = 2.0f;
    v.up_down = 30;
    v.right_left = -45;
    for (int i = 0; i < 6; ++i)
        v.proj[i] = 0.1 * (i + 1) + 1e-12;
    v.scale_x = 1.5f;
    v.scale_y = 2.5f;
    v.offset_x = 3;
    v.offset_y = 4;
    v.grid_color = 7;
    v.grid_size = 12;
    v.grid_thickness = 3;
    ComputedSurface &c = RealComputedSurface[0];
    c = ComputedSurface{40, 30, 1, 6, 2, 5, 10, -1, 30, 1, nullptr};
    // 1200 values for the 40 x 30 surface; they are not expected back from the file.
    c.values = static_cast<float *>(std::calloc(1200, sizeof(float)));
    AxisSettings &Z = g.axis[AXIS_Z];
    Ard_strlcpy(g.zunits, "height");
    Ard_strlcpy(Z.format, "%.2e");
    Z.type = AXIS_FORMULA;
    Ard_strlcpy(Z.formula, "x*2");
    Z.grid = 12;
    Z.label_step = 2;
    Z.no_label = 1;
    Z.drawn_low = 0.5f;
    Z.drawn_high = 7;
    Z.tick_origin = 1;
    Z.tick_step = 0.5f;
    Z.color = 5;
    Z.line_factor = 2;
    Z.hidden = 1;
    Z.label_angle = 30;
    Z.free.count = 2;
    Z.free.pos = static_cast<float *>(std::malloc(2 * sizeof(float)));
    Z.free.val = static_cast<float *>(std::malloc(2 * sizeof(float)));
    Z.free.text = static_cast<char **>(std::calloc(2, sizeof(char *)));
    Z.free.pos[0] = 1;
    Z.free.pos[1] = 2;
    Z.free.val[0] = Z.free.val[1] = 0;
    Z.free.text[0] = strdup("one");
    g.zmin = -3;
    g.zmax = 9;
    // v and c refer to the global entries, which are about to be reset, so the expected values are
    // copied here. The copy in cs shares the values pointer and serves only for comparing the
    // plain fields.
    const View3D saved = v;
    const ComputedSurface cs = c;

    const std::vector<uint8_t> bytes = Plot_encode_window();
    clear_window();
    v = View3D{};
    ASSERT_EQ(decode(bytes), 1);
    const View3D &r = VIEW3D[0];
    EXPECT_EQ(r.on, saved.on);
    EXPECT_EQ(r.order, saved.order);
    EXPECT_EQ(r.image_width, saved.image_width);
    EXPECT_EQ(r.image_height, saved.image_height);
    EXPECT_EQ(std::memcmp(r.adding, saved.adding, sizeof r.adding), 0);
    for (auto f : {&View3D::ground, &View3D::shift, &View3D::stretch, &View3D::up_down, &View3D::right_left,
                   &View3D::scale_x, &View3D::scale_y, &View3D::offset_x, &View3D::offset_y})
        EXPECT_EQ(r.*f, saved.*f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.proj[i], saved.proj[i]);   // doubles, to the last bit
    EXPECT_EQ(r.grid_color, saved.grid_color);
    EXPECT_EQ(r.grid_size, saved.grid_size);
    EXPECT_EQ(r.grid_thickness, saved.grid_thickness);
    EXPECT_EQ(c.columns, cs.columns);
    EXPECT_EQ(c.rows, cs.rows);
    for (auto f : {&ComputedSurface::mapped_low, &ComputedSurface::mapped_high, &ComputedSurface::value_low,
                   &ComputedSurface::value_high, &ComputedSurface::x_low, &ComputedSurface::x_high,
                   &ComputedSurface::y_low, &ComputedSurface::y_high})
        EXPECT_FLOAT_EQ(c.*f, cs.*f);
    EXPECT_EQ(c.values, nullptr);   // recomputed at the next drawing
    EXPECT_STREQ(g.zunits, "height");
    EXPECT_STREQ(Z.format, "%.2e");
    EXPECT_EQ(Z.type, AXIS_FORMULA);
    EXPECT_STREQ(Z.formula, "x*2");
    EXPECT_EQ(Z.grid, 12);
    EXPECT_EQ(Z.label_step, 2);
    EXPECT_EQ(Z.no_label, 1);
    EXPECT_FLOAT_EQ(Z.drawn_high, 7);
    EXPECT_FLOAT_EQ(Z.tick_step, 0.5f);
    EXPECT_EQ(Z.color, 5);
    EXPECT_EQ(Z.line_factor, 2);
    EXPECT_EQ(Z.hidden, 1);
    EXPECT_FLOAT_EQ(Z.label_angle, 30);
    ASSERT_EQ(Z.free.count, 2);
    EXPECT_STREQ(Z.free.text[0], "one");
    EXPECT_EQ(Z.free.text[1], nullptr);
    EXPECT_FLOAT_EQ(g.zmin, -3);
    EXPECT_FLOAT_EQ(g.zmax, 9);
    // The surface steps kept the view on (the surface was restored too).
    EXPECT_EQ(Tria[setpointer].triangle_count, 4);

    // A thickness of 0 reads as 2; a view that is off stores its flag only.
    v.grid_thickness = 0;
    // Reuses the restored window as the source, so the second trip also encodes what the first one
    // decoded.
    std::vector<uint8_t> thin = Plot_encode_window();
    clear_window();
    ASSERT_EQ(decode(thin), 1);
    EXPECT_EQ(VIEW3D[0].grid_thickness, 2);
    VIEW3D[0].on = 0;
    const std::vector<uint8_t> off = Plot_encode_window();
    // With the view off, its block is a single zero word at the very end of the file.
    EXPECT_EQ(word_at(off, off.size() - 4), 0);
    clear_window();
    // On before decoding, so the stored flag has to switch it off.
    VIEW3D[0].on = 1;
    ASSERT_EQ(decode(off), 1);
    EXPECT_EQ(VIEW3D[0].on, 0);
}

// The 3-D related menu entries follow a restored view: a plot whose view
// was on greys them once its surface is back; one without a view, restored
// over a window whose view is on, makes them sensitive again.
TEST_F(PlotSections, RestoredThreeDViewGreysItsControls)
{
    // Static, so that the hooks below can use it without capturing anything.
    static std::string calls;
    shell_hooks.view3d_on = [](int w) { calls += "on" + std::to_string(w) + ";"; };
    shell_hooks.view3d_off = [](int w) { calls += "off" + std::to_string(w) + ";"; };
    make_grid_window();
    VIEW3D[0].on = 1;
    const std::vector<uint8_t> with_view = Plot_encode_window();
    VIEW3D[0].on = 0;
    const std::vector<uint8_t> without_view = Plot_encode_window();

    clear_window();
    // Emptied after the window is cleared, so only calls made by the decoder are counted;
    // comparing the whole string also rules out a repeated call.
    calls.clear();
    ASSERT_EQ(decode(with_view), 1);
    EXPECT_EQ(VIEW3D[0].on, 1);
    EXPECT_EQ(calls, "on0;");

    clear_window();
    VIEW3D[0].on = 1;
    calls.clear();
    ASSERT_EQ(decode(without_view), 1);
    EXPECT_EQ(VIEW3D[0].on, 0);
    EXPECT_EQ(calls, "off0;");
}

// One word packs four axis settings. For -312 the sign means hidden, the units digit is type 2,
// the tens digit 1 is colour 0 (one less than the digit), and the hundreds digit gives thickness
// 3. In 21 the tens digit 2 is colour 1.
TEST_F(PlotSections, AxisTypeWords)
{
    struct Case {
        int32_t word;
        int type, hidden, thickness, color;
    } cases[] = {
        {0, 0, 0, 1, 3}, {4, 4, 0, 1, 3}, {-312, 2, 1, 3, 0}, {21, 1, 0, 1, 1}, {-1, 1, 1, 1, 3},
    };
    for (const Case &c : cases) {
        Expect e;
        e.i32(c.word);
        // A formula axis has its text right after the word, so the reader needs both.
        if (c.type == AXIS_FORMULA)
            e.text("x+1");
        AxisSettings a{};
        // Preset because a zero digit keeps the axis's own value: the words 0, 4 and -1 must leave
        // thickness 1 and colour 3.
        a.line_factor = 1;
        a.color = 3;
        ByteReader in(e.b.data(), e.b.size());
        ASSERT_TRUE(Plot_read_axis_type(in, a)) << c.word;
        EXPECT_EQ(a.type, c.type) << c.word;
        EXPECT_EQ(a.hidden, c.hidden) << c.word;
        EXPECT_EQ(a.line_factor, c.thickness) << c.word;
        EXPECT_EQ(a.color, c.color) << c.word;
    }
}

// First a window with nothing but an annotation, then a full file read in merge mode, where the
// surface, labels and polar diagram must not reach the window.
TEST_F(PlotSections, AnnotationWindowAndMergeMode)
{
    put_annotation(ANNOT_TEXT, "only text", 0.5f, 0.5f);
    // A falling ramp, to show that the colour table is saved even for a window without curves or a
    // surface.
    for (int i = 0; i < ARD_LUT_SIZE; ++i)
        GRAPH[0].lut_blue[i] = static_cast<uint16_t>(255 - i);
    std::vector<uint8_t> bytes = Plot_encode_window();
    EXPECT_TRUE(word_at(bytes, 0) & PLOT_ANNOT_WINDOW);
    clear_window();
    ASSERT_EQ(decode(bytes), 1);
    EXPECT_FLOAT_EQ(GRAPH[0].xmin, 0);
    EXPECT_FLOAT_EQ(GRAPH[0].xmax, 1);
    EXPECT_FLOAT_EQ(GRAPH[0].ymax, 1);
    EXPECT_EQ(GRAPH[0].lut_blue[0], 255);
    EXPECT_EQ(GRAPH[0].lut_blue[255], 0);

    // Merging reads none of the later blocks but still finishes a surface.
    clear_window();
    make_grid_window();
    // Gives the file a polar block that merging has to ignore.
    GRAPH[0].polar.drawn = 1;
    bytes = Plot_encode_window();
    clear_window();
    // Counted after the clearing, so that a set claimed by the merge would show as a difference.
    const int sets = get_contsetnb();
    put_curve(0, {0, 1}, {0, 1});
    // Both curves of the file are directed to slot 0, the one curve the window has.
    LAST_READ[0] = 0;
    LAST_READ[1] = 0;
    MERGE_PLOT = 1;
    ASSERT_EQ(decode(bytes), 1);
    // Put back at once, since later decodes would otherwise merge too.
    MERGE_PLOT = 0;
    EXPECT_EQ(get_contsetnb(), sets);
    EXPECT_EQ(GRAPH[0].polar.drawn, 0);
    EXPECT_EQ(GRAPH[0].clabel_count, 0);
    EXPECT_EQ(SEND_DONE[0], 1);
}

TEST_F(PlotSections, DamagedSectionsGiveZeroAndChangeNothingOfTheSurface)
{
    make_grid_window();
    // The polar diagram and the 3-D view are switched on so that their blocks are in the file as
    // well and can be damaged or cut.
    GRAPH[0].polar.drawn = 1;
    VIEW3D[0].on = 1;
    const std::vector<uint8_t> good = Plot_encode_window();
    const size_t at = find(good, grid_section(2, false));
    ASSERT_NE(at, std::string::npos);
    // Offsets of the level count, the format word, the label count, the
    // surface data and the theta list count.
    const size_t levels = at + 32, format = at + 96, labels = format + 13 + 2 * 32;
    // After the 16-byte label header come the labels: 16 bytes of words plus 8 for "1.5" with its
    // length word and end zero make 24, and "x" makes 22. The 768 bytes are the colour table.
    const size_t data = labels + 16 + 24 + 22 + 4 + 16 + 768 + 8;
    // Skips the grid's seven counts, nine floats and six z values, then the fixed part of the
    // polar block before its first list.
    const size_t polar = data + 4 * 7 + 9 * 4 + 6 * 4 + 11 * 4 + 9 * 4;
    // Each case replaces a single word. Among them, 5 points contradict the 3 x 2 grid, and
    // 0x10000000 points would need 1 GiB for z alone, far more than the file holds.
    struct Case {
        const char *what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"201 levels", levels, 201},
        {"negative level count", levels, -1},
        {"label count past the end", labels, 1000000},
        {"grid of one column", data, 1},
        {"points not columns x rows", data + 20, 5},
        {"point count past the end", data + 20, 0x10000000},
        {"label format past the end", format, 1000 + 0x7fffff},
        {"polar list of 129", polar, 129},
        {"polar list count negative", polar, -2},
    };
    for (const Case &c : cases) {
        // A fresh copy each time, so that just one word is wrong.
        std::vector<uint8_t> b = good;
        put_word(b, c.at, c.value);
        clear_window();
        const int32_t in_use = Tria[setpointer].in_use;
        EXPECT_EQ(decode(b), 0) << c.what;
        // A refused file must not leave the set claimed or released.
        EXPECT_EQ(Tria[setpointer].in_use, in_use) << c.what;
    }
    // A cut anywhere gives 0, never a crash.
    for (size_t cut = at; cut < good.size(); cut += 7) {
        // Steps of 7 don't keep to the 4-byte words, so cuts fall inside values as well as between
        // them.
        clear_window();
        EXPECT_EQ(Plot_decode_window(good.data(), cut), 0) << cut;
    }
    clear_window();
    // The whole file must still load after all the refusals, which shows that they used up nothing
    // it needs.
    EXPECT_EQ(decode(good), 1);
}
