// The later sections of the saved plot file (see plot_sections.h).
//
// The surface section is parsed whole into a local record, checked, and
// only then handed to the window and a surface set, so a damaged section
// changes nothing. The tail blocks are read straight into the window.
#include "project/plot_sections.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/dup_array.h"
#include "base/sysutil.h"
#include "draw/contour_labels.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/view3d.h"
#include "project/plot_file.h"
#include "surface/color_scale_editor.h"
#include "surface/contour_panel.h"
#include "surface/lut.h"
#include "surface/scale_labels.h"
#include "surface/surface_init.h"
#include "surface/surface_view.h"
#include "surface/triangulate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kScaleFormat = 64;   // a colour scale's format buffer
// Added to the stored length of the label format to say that the label height follows the text. A
// length word below it comes from the form without a height.
constexpr int kFormatWordBase = 1000;

// The curve-reference range of the surface section.
bool in_curve_range(int32_t v) { return v >= 0 && v < ARD_MAXCURVES; }

// A saved ordinal back to the slot that received that curve.
int32_t slot_of(int32_t v) { return in_curve_range(v) ? LAST_READ[v] : -1; }

// The ordinal a slot was saved under, -1 for no curve.
int32_t ordinal_of(int32_t slot, const std::vector<int> &ordinal)
{
    // The slot is checked before it is used as an index; a curve reference that names no slot is
    // saved as -1 and comes back as -1 through slot_of.
    return Ard_valid_slot(slot) ? ordinal[static_cast<size_t>(slot)] : -1;
}

using ::dup_array;

// Hands a vector to the pointer form, giving a heap copy that outlives the vector. The using
// declaration above is needed, since this overload would otherwise hide the global one.
template <class T>
T *dup_array(const std::vector<T> &v)
{
    return dup_array(v.data(), static_cast<long long>(v.size()));
}

// n floats from p, zeros where the array is missing.
void floats_or_zeros(ByteWriter &out, const float *p, int32_t n)
{
    // The element count is already in the file when this runs, so a missing array must still take
    // up its 4 * n bytes or the reader would lose its place.
    if (n <= 0)
        return;
    if (p)
        out.floats(p, static_cast<size_t>(n));
    else
        out.zeros(4 * static_cast<size_t>(n));
}

// The count is 64-bit because callers pass three times a triangle count, which can exceed 32 bits.
void ints_or_zeros(ByteWriter &out, const int32_t *p, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        out.i32(p ? p[i] : 0);
}

int32_t pack16(int32_t low, int32_t high)
{
    // Done in unsigned arithmetic so that negative or large halves wrap instead of overflowing.
    // pack16(3, 2) gives 131075, which read_3d splits again with % and / by 65536.
    return static_cast<int32_t>(static_cast<uint32_t>(low) + 65536u * static_cast<uint32_t>(high));
}

// A text field of at most `storage` bytes, NUL included.
void write_text(ByteWriter &out, const char *s, size_t storage) { out.text(s ? s : "", storage); }

}  // namespace

// ---- Shared field readers and writers ----------------------------------

bool Plot_read_text(ByteReader &in, char *dst, size_t storage)
{
    const int32_t n = in.i32();
    // The stored length includes the terminator, so 1 is an empty text and 0 is damage. It is
    // checked against the destination and the bytes left before anything is copied.
    if (!in.ok() || n < 1 || static_cast<size_t>(n) > storage || static_cast<size_t>(n) > in.remaining()) {
        in.fail();
        return false;
    }
    if (dst) {
        in.raw(dst, static_cast<size_t>(n));
        // The terminator is set here whatever the last byte in the file was, so dst is a proper
        // string.
        dst[n - 1] = 0;
    } else {
        in.skip(static_cast<size_t>(n));
    }
    return in.ok();
}

char *Plot_read_heap_text(ByteReader &in, int32_t n)
{
    // The caller has read n itself and owns the returned text. Each null return also marks the
    // reader as failed, so callers need only test in.ok().
    if (n < 1 || static_cast<size_t>(n) > in.remaining()) {
        in.fail();
        return nullptr;
    }
    char *t = static_cast<char *>(std::malloc(static_cast<size_t>(n) + 1));
    if (!t) {
        in.fail();
        return nullptr;
    }
    in.raw(t, static_cast<size_t>(n));
    t[n] = 0;
    return t;
}

bool Plot_read_free_labels(ByteReader &in, FreeLabels *f, int32_t c)
{
    if (c < 1)
        return true;
    // A label takes at least 12 bytes, two floats and a length word. Testing the count this way
    // bounds the vectors before they are allocated.
    if (static_cast<size_t>(c) > in.remaining() / 12) {
        in.fail();
        return false;
    }
    std::vector<float> pos(static_cast<size_t>(c)), val(static_cast<size_t>(c));
    in.floats(pos.data(), pos.size());
    in.floats(val.data(), val.size());
    std::vector<char *> texts(static_cast<size_t>(c), nullptr);
    for (auto &t : texts) {
        const int32_t n = in.i32();
        if (in.ok() && n >= 2)
            t = Plot_read_heap_text(in, n);
        else if (n < 0)
            in.fail();
        if (!in.ok())
            break;
    }
    // With a null f the block is read past and dropped. The vector holds bare pointers, so the
    // texts have to be freed by hand on this path.
    if (!in.ok() || !f) {
        for (char *t : texts)
            std::free(t);
        return in.ok();
    }
    // The old labels go only after the whole block has been read, so a damaged block leaves them
    // in place.
    clear_free_labels(f);
    f->count = c;
    f->pos = dup_array(pos);
    f->val = dup_array(val);
    f->text = dup_array(texts);
    if (!f->pos || !f->val || !f->text) {
        for (char *t : texts)
            std::free(t);
        // The texts were just freed through the vector. The array is dropped and nulled before
        // clear_free_labels so that it does not free the same texts again.
        std::free(f->text);
        f->text = nullptr;
        clear_free_labels(f);
        in.fail();
        return false;
    }
    return true;
}

void Plot_write_free_labels(ByteWriter &out, const FreeLabels &f)
{
    // The count itself is not written here: the caller puts it just before, as write_3d does, and
    // writes 0 for a negative one.
    if (f.count <= 0)
        return;
    floats_or_zeros(out, f.pos, f.count);
    floats_or_zeros(out, f.val, f.count);
    for (int i = 0; i < f.count; ++i) {
        const char *t = f.text ? f.text[i] : nullptr;
        if (t) {
            const size_t n = std::strlen(t);
            out.i32(static_cast<int32_t>(n + 1));
            out.raw(t, n + 1);
        } else {
            out.i32(1);
        }
    }
}

bool Plot_read_axis_type(ByteReader &in, AxisSettings &a)
{
    // Held in 64 bits so that negating the lowest 32-bit value does not overflow.
    int64_t t = in.i32();
    // One number can carry four settings. For -1234 the sign sets hidden, 12 becomes line_factor,
    // the tens digit 3 gives colour 2, and 4 is the type. A plain 0 to 9 leaves hidden,
    // line_factor and color as they were.
    if (t > 9 || t < 0) {
        if (t < 0) {
            a.hidden = 1;
            t = -t;
        }
        if (t > 99) {
            a.line_factor = static_cast<int32_t>(t / 100);
            t %= 100;
        }
        if (t > 9) {
            a.color = static_cast<int32_t>(t / 10 - 1);
            t %= 10;
        }
    }
    a.type = static_cast<int32_t>(t);
    // Emptied for all types, so a formula from the previous plot does not linger. The formula text
    // follows in the file only for AXIS_FORMULA.
    a.formula[0] = 0;
    if (t == AXIS_FORMULA)
        return Plot_read_text(in, a.formula, ARD_FORMULA_LEN);
    return in.ok();
}

// ---- Writing ------------------------------------------------------------

int32_t Plot_section_flags(int w)
{
    const GraphWindow &g = GRAPH[w];
    int32_t flags = 0;
    // Contour labels alone are enough for a surface section. The format bit goes with it because
    // Plot_write_surface puts out the format without asking.
    if (g.clabels || is_a_surface(w))
        flags |= PLOT_SURFACE | PLOT_CLABEL_FORMAT;
    if (g.polar.drawn)
        flags |= PLOT_POLAR;
    if (get_emptywin(w) == 0 && nothing_to_draw(w) == 0)
        flags |= PLOT_ANNOT_WINDOW;
    return flags;
}

namespace {

void write_lut(ByteWriter &out, const GraphWindow &g)
{
    // Only the low byte of each 16-bit entry is kept, table after table, which is the layout
    // read_lut and parse_surface take in as one block.
    for (const uint16_t *t : {g.lut_red, g.lut_green, g.lut_blue})
        for (int i = 0; i < ARD_LUT_SIZE; ++i)
            out.u8(static_cast<uint8_t>(t[i] & 255));
}

void write_surface_data(ByteWriter &out, GraphWindow &g)
{
    SurfaceMapping &m = g.mapping;
    // A count without coordinates is turned negative, which tells parse_surface_data that no
    // outline points follow; the size is recovered with abs. This changes the live window too, not
    // only the file.
    if (m.outline_count > 0 && (!m.outline_x || !m.outline_y)) {
        std::free(m.outline_x);
        std::free(m.outline_y);
        m.outline_x = m.outline_y = nullptr;
        m.outline_count = -m.outline_count;
    }
    // The same clamped counts are written and used to size the arrays, so the reader finds exactly
    // the elements announced.
    const int32_t points = std::max(m.point_count, 0), tris = std::max(m.triangle_count, 0);
    out.i32(m.columns);
    out.i32(m.rows);
    out.i32(m.outline_count);
    out.i32(m.traced_count);
    out.i32(tris);
    out.i32(points);
    out.i32(m.label_count);
    for (float v : {m.regdist, m.aspect, m.edge_scale, m.xmin, m.xmax, m.ymin, m.ymax, m.zmin, m.zmax})
        out.f32(v);
    floats_or_zeros(out, m.z, points);
    // In mode 0 the points form a regular grid, and apply_surface_data rebuilds coordinates and
    // triangles from columns and rows. The reader stops at the same place.
    if (g.contour.mode == 0)
        return;
    floats_or_zeros(out, m.x, points);
    floats_or_zeros(out, m.y, points);
    ints_or_zeros(out, m.triangles, 3 * static_cast<int64_t>(tris));
    ints_or_zeros(out, m.neighbours, 3 * static_cast<int64_t>(tris));
    // 0 to 7 triangles give 1 byte and 8 give 2. parse_surface_data uses the same formula, so both
    // must change together.
    const size_t visited = (static_cast<size_t>(tris) + 8) / 8;
    if (m.valid)
        out.raw(m.valid, visited);
    else
        out.zeros(visited);
    if (m.outline_count > 0) {
        out.floats(m.outline_x, static_cast<size_t>(m.outline_count));
        out.floats(m.outline_y, static_cast<size_t>(m.outline_count));
    }
}

}  // namespace

// Writes the fields in the exact order parse_surface reads them. Curve slots become ordinals here,
// because the curves may land in other slots when the plot is read back.
void Plot_write_surface(ByteWriter &out, int w, GraphWindow &g, const std::vector<int> &ordinal)
{
    (void)w;
    for (int32_t f : g.addings.flags)
        out.i32(f);
    for (int32_t c : g.addings.curves)
        out.i32(ordinal_of(c, ordinal));
    const ContourSet &s = g.contour;
    const int32_t levels = std::clamp(s.nlevels, 0, ARD_MAXLEVELS);
    for (int32_t v : {levels, s.def_color, s.def_line, s.def_mark, s.def_label, s.mode})
        out.i32(v);
    for (float v : {s.undefined, s.xmin, s.xmax, s.ymin, s.ymax, s.zmin, s.zmax, s.xzoom, s.yzoom, s.zzoom})
        out.f32(v);
    const char *format = g.clabel_format ? g.clabel_format : "";
    const size_t n = std::strlen(format);
    // A format of 4 characters is stored as 4 + 1 + 1000 = 1005, and a missing one as an empty
    // text, 1001.
    out.i32(static_cast<int32_t>(n + 1 + kFormatWordBase));
    out.raw(format, n + 1);
    out.f32(g.clabel_height);
    for (int i = 0; i < levels; ++i) {
        const ContourLevel &l = s.levels[i];
        out.f32(l.from);
        out.f32(l.to);
        out.f32(l.step);
        for (int32_t v : {l.color, l.line, l.mark, l.label})
            out.i32(v);
        out.i32(ordinal_of(s.level_curves[i], ordinal));
    }
    // Without a label array the count is 0, but the three label settings after it are still
    // written, as the reader expects them in any case.
    const int32_t labels = g.clabels ? std::clamp(g.clabel_count, 0, g.clabel_capacity) : 0;
    out.i32(labels);
    out.i32(g.clabels_drawn);
    out.i32(g.clabel_background);
    out.f32(g.clabel_scale);
    for (int i = 0; i < labels; ++i) {
        const ContourLabel &l = g.clabels[i];
        out.i32(ordinal_of(l.curve, ordinal));
        out.i32(l.first);
        out.i32(l.last);
        out.i32(l.state);
        // The text is measured within its field and the terminator is written separately, so the
        // stored length k + 1 is right even for a text that fills the field.
        const size_t k = strnlen(l.text, ARD_CLABEL_TEXT - 1);
        out.i32(static_cast<int32_t>(k + 1));
        out.raw(l.text, k);
        out.u8(0);
    }
    // parse_surface looks for scale corners after this word, and a colour word after the stretch
    // values, unless PLOT_SCALES_CURRENT is set. Neither is written here, so the header has to
    // carry that bit.
    out.i32(g.mapping.shown);
    out.f32(g.stretch_min);
    out.f32(g.stretch_max);
    out.i32(g.stretch_first);
    out.i32(g.stretch_last);
    write_lut(out, g);
    // The value sits above the low byte: 3 is stored as 768, and apply_surface divides by 256 to
    // get 3 back.
    out.i32(static_cast<int32_t>(256u * static_cast<uint32_t>(g.mapping.nearpix)));
    out.i32(g.mapping.attached);
    if (g.mapping.attached)
        write_surface_data(out, g);
}

namespace {

void write_scale(ByteWriter &out, const ColourScaleLabels &l, const ColourScalePlacement &p)
{
    // Both value tables are needed for a label, so if either is missing the scale is saved with no
    // labels.
    const int32_t count = l.values && l.values2 ? std::clamp(l.count, 0, ARD_SCALE_LABELS) : 0;
    out.i32(l.shown);
    out.i32(count);
    // Position 2 with colour 15 is stored as 215, and read_scale takes it apart with / and % by
    // 100.
    out.i32(l.color_label + 100 * l.position);
    out.f32(p.x1);
    out.f32(p.y1);
    out.f32(p.x2);
    out.f32(p.y2);
    // The first colour lies in bits 8-15 and the last one above them: 16 and 200 give 4096 +
    // 13107200 = 13111296.
    out.i32(256 * (p.first_color & 255) + 65536 * (p.last_color & 255));
    // The scale ends here without labels; read_scale stops at the same point.
    if (count == 0)
        return;
    out.f32(l.size_label);
    out.f32(l.range_min);
    out.f32(l.range_max);
    out.i32(p.NoTick);
    write_text(out, l.format, kScaleFormat);
    out.floats(l.values, static_cast<size_t>(count));
    out.floats(l.values2, static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char *t = l.texts ? l.texts[i] : nullptr;
        const size_t n = t ? std::strlen(t) : 0;
        // A label without text is stored as the length 1 with no byte after it, and read_scale
        // takes text bytes only for lengths above 1.
        out.i32(static_cast<int32_t>(n + 1));
        if (n > 0)
            out.raw(t, n + 1);
    }
}

void write_polar_list(ByteWriter &out, const float *list)
{
    int32_t count = 0;
    // Slots holding ARD_MISSING are unused. Only the others are counted and written, so gaps close
    // up and the values come back from the front of the list.
    for (int i = 0; list && i < ARD_POLAR_LIST; ++i)
        count += list[i] != ARD_MISSING;
    out.i32(count);
    for (int i = 0; list && i < ARD_POLAR_LIST; ++i)
        if (list[i] != ARD_MISSING)
            out.f32(list[i]);
}

void write_3d(ByteWriter &out, int w, const GraphWindow &g, int32_t flags)
{
    const View3D &v = VIEW3D[w];
    out.i32(v.on);
    // A window without a 3-D view stores this one word, and read_3d stops there too.
    if (!v.on)
        return;
    const ComputedSurface &c = RealComputedSurface[w];
    out.i32(c.columns);
    out.i32(c.rows);
    for (float f : {c.mapped_low, c.mapped_high, c.value_low, c.value_high, c.x_low, c.x_high, c.y_low, c.y_high})
        out.f32(f);
    const AxisSettings &Z = g.axis[AXIS_Z];
    write_text(out, g.zunits, ARD_TITLE_LEN);
    write_text(out, Z.format, ARD_FORMAT_LEN);
    out.i32(Z.grid);
    out.i32(Z.type);
    if (Z.type == AXIS_FORMULA)
        write_text(out, Z.formula, ARD_FORMULA_LEN);
    // Three unused floats, the 12 bytes that read_3d skips. They hold the place of the fields
    // after them.
    for (int i = 0; i < 3; ++i)
        out.f32(0.0f);
    out.i32(Z.label_step);
    out.u8(Z.no_label);
    for (float f : {Z.drawn_low, Z.drawn_high, Z.tick_origin, Z.tick_step, g.zmin, g.zmax})
        out.f32(f);
    // These fields are there only under the header bit, so the flags given here must be the ones
    // written to the header.
    if (flags & PLOT_AXIS_EXTRAS) {
        out.i32(Z.color);
        out.i32(Z.line_factor);
        out.i32(Z.hidden);
        out.f32(Z.label_angle);
        out.i32(Z.free.count > 0 ? Z.free.count : 0);
        Plot_write_free_labels(out, Z.free);
    }
    out.i32(pack16(v.order, v.grid_thickness));
    out.i32(pack16(v.image_width, v.grid_color));
    out.i32(pack16(v.image_height, v.grid_size));
    out.raw(v.adding, sizeof v.adding);
    for (float f : {v.ground, v.shift, v.stretch, v.up_down, v.right_left})
        out.f32(f);
    for (double d : v.proj)
        out.f64(d);
    for (float f : {v.scale_x, v.scale_y, v.offset_x, v.offset_y})
        out.f32(f);
}

}  // namespace

// The two scales and the 3-D part are written whatever the flags say, while Plot_read_tail takes
// them only with PLOT_COLOUR_BAR, PLOT_SCALES_CURRENT and PLOT_ICON_PALETTE. The header therefore
// needs all three bits for the tail to be read in full.
void Plot_write_tail(ByteWriter &out, int w, const GraphWindow &g, int32_t flags)
{
    if (flags & PLOT_POLAR) {
        const PolarSettings &p = g.polar;
        for (int32_t v : {p.drawn, p.grid, p.no_label_r, p.no_label_az, p.color_r, p.color_az, p.follow_axes,
                          p.step_r, p.step_az, p.orientation, p.upper_view})
            out.i32(v);
        for (float v : {p.height_r, p.height_az, p.label_pos, p.center_x, p.center_y, p.radius, p.delta_theta,
                        p.delta_radius, p.delta_phi})
            out.f32(v);
        write_polar_list(out, p.theta);
        write_polar_list(out, p.radius_list);
        write_polar_list(out, p.phi);
    }
    if (flags & PLOT_ANNOT_WINDOW)
        write_lut(out, g);
    write_scale(out, g.bar_labels, g.bar);
    write_scale(out, g.box_labels, g.box);
    write_3d(out, w, g, flags);
}

// ---- Reading: the surface section ---------------------------------------

namespace {

// ref is the curve's saved ordinal, not a slot; apply_surface looks the slot up in LAST_READ.
struct SavedLabel {
    int32_t ref, first, last, state;
    std::string text;
};

// The surface section as read, before it is handed to the window.
struct SurfaceSection {
    ContourAddings addings{};
    ContourSet set{};
    // When this stays false, the window keeps its own label format and height.
    bool has_format = false;
    std::string format;
    float height = 1.0f;
    int32_t drawn = 0, background = 0;
    float distance = 1.0f;
    std::vector<SavedLabel> labels;
    int32_t mapping_mode = 0;
    // Set when the section itself carries the colour bar's corners and colour word, which is the
    // case without PLOT_SCALES_CURRENT.
    bool old_bar = false;
    float bar[4] = {};
    int32_t bar_word = 0;
    float stretch_min = 0, stretch_max = 0;
    int32_t stretch_first = 0, stretch_last = 0;
    uint8_t lut[3][ARD_LUT_SIZE] = {};
    int32_t map_word = 0;
    int32_t in_use = 0;
    // Counts as stored. outline may be negative, meaning that many points whose coordinates were
    // not saved.
    int32_t nx = 0, ny = 0, outline = 0, traced = 0, tris = 0, points = 0, nspans = 0;
    float regdist = 0, aspect = 0, spacing = 0;
    float box[6] = {};
    std::vector<float> z, x, y, ox, oy;
    std::vector<int32_t> triangles, neighbours;
    std::vector<uint8_t> visited;
};

// Marks the reader as failed and gives false, so that a check can do both in its return statement.
bool fail(ByteReader &in)
{
    in.fail();
    return false;
}

// n values of T (4 bytes each) after checking them against what remains.
bool read_floats(ByteReader &in, std::vector<float> &v, int64_t n)
{
    // The bytes left are divided instead of n being multiplied, so the test cannot overflow, and
    // it comes before the resize so that a damaged count cannot ask for a huge vector.
    if (n < 0 || static_cast<uint64_t>(n) > in.remaining() / 4)
        return fail(in);
    v.resize(static_cast<size_t>(n));
    in.floats(v.data(), v.size());
    return in.ok();
}

bool read_ints(ByteReader &in, std::vector<int32_t> &v, int64_t n)
{
    if (n < 0 || static_cast<uint64_t>(n) > in.remaining() / 4)
        return fail(in);
    v.resize(static_cast<size_t>(n));
    for (int32_t &k : v)
        k = in.i32();
    return in.ok();
}

bool parse_surface_data(ByteReader &in, SurfaceSection &s)
{
    s.nx = in.i32();
    s.ny = in.i32();
    s.outline = in.i32();
    s.traced = in.i32();
    s.tris = in.i32();
    s.points = in.i32();
    s.nspans = in.i32();
    s.regdist = in.f32();
    s.aspect = in.f32();
    s.spacing = in.f32();
    for (float &v : s.box)
        v = in.f32();
    // The lowest 32-bit outline count is refused because apply_surface_data takes its absolute
    // value, which would not fit.
    if (!in.ok() || s.points < 0 || s.tris < 0 || s.outline == INT32_MIN)
        return fail(in);
    if (!read_floats(in, s.z, s.points))
        return false;
    // A grid needs two columns and two rows at least, since the rebuild divides by columns - 1 and
    // rows - 1. The product is taken in 64 bits: 3 columns and 4 rows must come with 12 points.
    if (s.set.mode == 0) {
        // Coordinates and triangles are rebuilt from the grid.
        if (s.nx < 2 || s.ny < 2 || static_cast<int64_t>(s.nx) * s.ny != s.points)
            return fail(in);
        return true;
    }
    if (!read_floats(in, s.x, s.points) || !read_floats(in, s.y, s.points) ||
        !read_ints(in, s.triangles, 3 * static_cast<int64_t>(s.tris)) ||
        !read_ints(in, s.neighbours, 3 * static_cast<int64_t>(s.tris)))
        return false;
    // Corners are indices into the point arrays, so each must name a stored point before the
    // surface is handed on.
    for (int32_t v : s.triangles)
        if (v < 0 || v >= s.points)
            return fail(in);
    // Besides triangle indices, -1 is accepted here.
    for (int32_t v : s.neighbours)
        if (v < -1 || v >= s.tris)
            return fail(in);
    const size_t visited = (static_cast<size_t>(s.tris) + 8) / 8;
    if (visited > in.remaining())
        return fail(in);
    s.visited.resize(visited);
    in.raw(s.visited.data(), visited);
    if (s.outline > 0 && (!read_floats(in, s.ox, s.outline) || !read_floats(in, s.oy, s.outline)))
        return false;
    return in.ok();
}

bool parse_surface(ByteReader &in, int32_t flags, SurfaceSection &s)
{
    for (int32_t &f : s.addings.flags)
        f = in.i32();
    // Saved ordinals become slots at once through LAST_READ, so the curves must have been read
    // before this section.
    for (int32_t &c : s.addings.curves)
        c = slot_of(in.i32());
    ContourSet &c = s.set;
    // Only the first nlevels entries are filled from the file. The rest must be -1, as the zeros
    // from initialisation would point to slot 0.
    for (int i = 0; i < ARD_MAXLEVELS; ++i)
        c.level_curves[i] = -1;
    for (int32_t *v : {&c.nlevels, &c.def_color, &c.def_line, &c.def_mark, &c.def_label, &c.mode})
        *v = in.i32();
    for (float *v : {&c.undefined, &c.xmin, &c.xmax, &c.ymin, &c.ymax, &c.zmin, &c.zmax, &c.xzoom, &c.yzoom,
                     &c.zzoom})
        *v = in.f32();
    // Checked before the level loop, which uses the count as its bound on a fixed array.
    if (!in.ok() || c.nlevels < 0 || c.nlevels > ARD_MAXLEVELS)
        return fail(in);
    if (flags & PLOT_CLABEL_FORMAT) {
        const int32_t L = in.i32();
        // 1005 means 5 bytes of text with a height after it; 5 means the same text with no height,
        // which is then 1. A word of 1000 leaves length 0 and is refused.
        const int32_t n = L > kFormatWordBase - 1 ? L - kFormatWordBase : L;
        if (!in.ok() || n < 1 || static_cast<size_t>(n) > in.remaining())
            return fail(in);
        s.has_format = true;
        s.format.resize(static_cast<size_t>(n));
        in.raw(s.format.data(), s.format.size());
        // Cuts the text at its first NUL, so the string's size no longer counts the stored
        // terminator.
        s.format.resize(strnlen(s.format.c_str(), s.format.size()));
        s.height = L > kFormatWordBase - 1 ? in.f32() : 1.0f;
    }
    for (int i = 0; i < c.nlevels; ++i) {
        ContourLevel &l = c.levels[i];
        l.from = in.f32();
        l.to = in.f32();
        l.step = in.f32();
        for (int32_t *v : {&l.color, &l.line, &l.mark, &l.label})
            *v = in.i32();
        c.level_curves[i] = slot_of(in.i32());
    }
    const int32_t count = in.i32();
    s.drawn = in.i32();
    s.background = in.i32();
    s.distance = in.f32();
    // A label takes at least five words, 20 bytes, which bounds the count before the vector is
    // sized.
    if (!in.ok() || count < 0 || static_cast<size_t>(count) > in.remaining() / 20)
        return fail(in);
    s.labels.resize(static_cast<size_t>(count));
    for (SavedLabel &l : s.labels) {
        const int32_t ref = in.i32();
        // An ordinal out of range becomes 0 and not -1, because apply_surface uses ref directly as
        // an index into LAST_READ.
        l.ref = in_curve_range(ref) ? ref : 0;
        l.first = in.i32();
        l.last = in.i32();
        l.state = in.i32();
        const int32_t n = in.i32();
        if (!in.ok() || n < 0 || static_cast<size_t>(n) > in.remaining())
            return fail(in);
        l.text.resize(static_cast<size_t>(n));
        in.raw(l.text.data(), l.text.size());
        l.text.resize(strnlen(l.text.c_str(), l.text.size()));
    }
    s.mapping_mode = in.i32();
    if (!(flags & PLOT_SCALES_CURRENT)) {
        s.old_bar = true;
        for (float &v : s.bar)
            v = in.f32();
    }
    s.stretch_min = in.f32();
    s.stretch_max = in.f32();
    s.stretch_first = in.i32();
    s.stretch_last = in.i32();
    // In the form with its own bar, the colour word comes after the stretch values, apart from the
    // corners read above.
    if (s.old_bar)
        s.bar_word = in.i32();
    in.raw(s.lut, sizeof s.lut);
    s.map_word = in.i32();
    s.in_use = in.i32();
    if (!in.ok())
        return false;
    // With the word 0 the section ends here and the window gets contours and labels but no surface
    // data.
    return s.in_use == 0 || parse_surface_data(in, s);
}

// The file keeps a scale's corners as fractions of the plot area, which
// its coordinate state must say, or the next drawing takes them for data
// units.
void set_scale_corners(ColourScalePlacement &p, float x1, float y1, float x2, float y2)
{
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.coord_mode = 10;
}

void decode_scale_word(ColourScalePlacement &p, int32_t m)
{
    // For 13111296 this gives 16 and 200. A last colour of 0 or less becomes 255, so the word 0
    // stands for the whole range from 0 to 255.
    const int32_t lo = (m / 256) % 256, hi = m / 65536;
    p.first_color = lo < 0 ? 0 : lo;
    p.last_color = hi <= 0 ? 255 : hi;
}

// The set gets the section's surface; the window gets its own copies.
void apply_surface_data(SurfaceSection &s, int set, GraphWindow &g)
{
    // The arrays are duplicated twice, once for the set and once more for the window below,
    // because each of the two keeps and frees its own.
    SurfaceData &t = Tria[set];
    t.in_use = 1;
    t.columns = s.nx;
    t.lines = s.ny;
    t.outline_count = std::abs(s.outline);
    t.triangle_count = s.tris;
    t.point_count = s.points;
    // The traced points and label spans are not stored: traced again.
    t.traced_count = 0;
    t.label_count = 0;
    t.regdist = s.regdist;
    t.aspect = s.aspect;
    t.threshold = s.spacing;
    float *box[6] = {&t.xmin, &t.xmax, &t.ymin, &t.ymax, &t.zmin, &t.zmax};
    for (int i = 0; i < 6; ++i)
        *box[i] = s.box[i];
    t.z = dup_array(s.z);
    if (s.set.mode == 0) {
        const size_t n = static_cast<size_t>(s.points);
        s.x.resize(n);
        s.y.resize(n);
        const int64_t nx = s.nx, ny = s.ny;
        // Points run along the rows, x from 0 to 1 and y from 1 down to 0. In a grid of 3 by 3,
        // point 5 has i = 2 and j = 1, which gives x = 1 and y = 0.5.
        for (size_t k = 0; k < n; ++k) {
            const int64_t i = static_cast<int64_t>(k) % nx, j = static_cast<int64_t>(k) / nx;
            s.x[k] = static_cast<float>(static_cast<double>(i) / static_cast<double>(nx - 1));
            s.y[k] = static_cast<float>(static_cast<double>(ny - 1 - j) / static_cast<double>(ny - 1));
        }
        t.x = dup_array(s.x);
        t.y = dup_array(s.y);
        // Cleared before triangulate_reg runs. The window's outline and triangle counts are taken
        // from the set after that call, not from the file.
        t.outline_count = 0;
        triangulate_reg(t);
    } else {
        t.x = dup_array(s.x);
        t.y = dup_array(s.y);
        t.regular = 0;
        t.triangles = dup_array(s.triangles);
        t.neighbours = dup_array(s.neighbours);
        t.excluded = dup_array(s.visited);
        if (s.outline > 0) {
            t.outline_x = dup_array(s.ox);
            t.outline_y = dup_array(s.oy);
        }
    }
    if (!t.z || !t.x || !t.y || (t.triangle_count > 0 && !SetTriangles(t).has_neighbours()))
        Plot_message("Not enough memory for the saved surface");

    SurfaceMapping &m = g.mapping;
    m.attached = 1;
    m.columns = s.nx;
    m.rows = s.ny;
    // With stored triangles the file's count is used, with the sign that marked missing
    // coordinates removed.
    m.outline_count = s.set.mode == 0 ? t.outline_count : std::abs(s.outline);
    m.traced_count = s.traced;
    m.triangle_count = t.triangle_count;
    m.point_count = s.points;
    m.label_count = s.nspans;
    m.regdist = s.regdist;
    m.aspect = s.aspect;
    m.edge_scale = s.spacing;
    float *mbox[6] = {&m.xmin, &m.xmax, &m.ymin, &m.ymax, &m.zmin, &m.zmax};
    for (int i = 0; i < 6; ++i)
        *mbox[i] = s.box[i];
    m.z = dup_array(t.z, t.point_count);
    copy_mapping_triangulation(m, t);
    // The outline is copied only when both coordinate arrays exist; otherwise the window has the
    // count alone.
    if (t.outline_x && t.outline_y) {
        m.outline_x = dup_array(t.outline_x, t.outline_count);
        m.outline_y = dup_array(t.outline_y, t.outline_count);
    }
}

// Runs only on a section that parsed without error, so nothing here can stop halfway on bad input.
// The set is filled first and then copied to the window.
void apply_surface(SurfaceSection &s, int w, int set)
{
    GraphWindow &g = GRAPH[w];
    contour_adding[w] = s.addings;
    g.addings = s.addings;

    clear_GfxStructure(set);
    ContourSet &c = Gfx[set];
    const int32_t levels = s.set.nlevels;
    c.nlevels = levels;
    c.def_color = s.set.def_color;
    c.def_line = s.set.def_line;
    c.def_mark = s.set.def_mark;
    c.def_label = s.set.def_label;
    c.mode = s.set.mode;
    c.undefined = s.set.undefined;
    c.xmin = s.set.xmin;
    c.xmax = s.set.xmax;
    c.ymin = s.set.ymin;
    c.ymax = s.set.ymax;
    c.zmin = s.set.zmin;
    c.zmax = s.set.zmax;
    c.xzoom = s.set.xzoom;
    c.yzoom = s.set.yzoom;
    c.zzoom = s.set.zzoom;
    for (int i = 0; i < levels; ++i) {
        c.levels[i] = s.set.levels[i];
        c.level_curves[i] = s.set.level_curves[i];
    }
    // Set before the copy below, so that the set and the window's contour record name the same
    // window.
    c.window = w;
    g.contour = c;
    xmiDef[w] = c.xmin;
    xmaDef[w] = c.xmax;
    ymiDef[w] = c.ymin;
    ymaDef[w] = c.ymax;

    if (s.has_format) {
        xplot_clabel_format(w, s.format.c_str());
        g.clabel_height = s.height;
    }
    g.clabels_drawn = s.drawn;
    g.clabel_background = s.background;
    g.clabel_scale = s.distance;
    for (const SavedLabel &l : s.labels) {
        const int curve = LAST_READ[l.ref];
        // With 10 points held, a stored last of 15 becomes 9; a curve with no points gives 0.
        // Without a valid curve there is no length to compare with, and the value is passed on
        // unchanged.
        int last = l.last;
        // A span past the curve's end would walk points that do not exist.
        if (Ard_valid_slot(curve))
            last = std::min(last, std::max(g.curves[curve].held - 1, 0));
        set_contourlabel(w, curve, l.first, last, l.text.c_str(), l.state);
    }

    // Done before the mapping fields below are filled, so the old surface is gone when the new
    // values go in.
    destroy_mapping(w);
    g.mapping.shown = s.mapping_mode;
    if (s.old_bar) {
        set_scale_corners(g.bar, s.bar[0], s.bar[1], s.bar[2], s.bar[3]);
        decode_scale_word(g.bar, s.bar_word);
    }
    g.stretch_min = s.stretch_min;
    g.stretch_max = s.stretch_max;
    g.stretch_first = s.stretch_first;
    g.stretch_last = s.stretch_last;
    uint16_t *lut[3] = {g.lut_red, g.lut_green, g.lut_blue};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < ARD_LUT_SIZE; ++i)
            lut[k][i] = s.lut[k][i];
    g.mapping.nearpix = s.map_word / 256;
    NEAR_PIXEL[set] = g.mapping.nearpix;
    // Both marks are cleared first and set again by apply_surface_data, so a section without
    // surface data leaves neither the window nor the set claiming a surface.
    g.mapping.attached = 0;
    Tria[set].in_use = 0;
    if (s.in_use)
        apply_surface_data(s, set, g);
}

}  // namespace

bool Plot_read_surface(ByteReader &in, int w, int32_t flags, bool *kept)
{
    *kept = false;
    SurfaceSection s;
    // Nothing has been touched when this fails: no set is claimed and the current one is not
    // cleared.
    if (!parse_surface(in, flags, s))
        return false;
    int set = setpointer;
    // A new plot needs a set of its own, as does a window system with no current one; otherwise
    // the current set is cleared and used again.
    if (ADD_NEWPLOT || set < 0 || set >= ARD_MAXSETS) {
        set = Ard_claim_set();
        // With no set to be had the surface is dropped, yet the result is true: the section's
        // bytes are consumed and the tail can still be read. kept stays false to tell the caller.
        if (set < 0)
            return true;
        setpointer = set;
    } else {
        Plot_clearVIEWSURF(set);
    }
    clear_DataStructure(set);
    apply_surface(s, w, set);
    *kept = true;
    return true;
}

// ---- Reading: the tail --------------------------------------------------

namespace {

bool read_polar_list(ByteReader &in, float *&list)
{
    const int32_t c = in.i32();
    if (!in.ok() || c < 0 || c > ARD_POLAR_LIST || static_cast<size_t>(c) > in.remaining() / 4)
        return fail(in);
    // An empty list leaves the window's present list unchanged.
    if (c == 0)
        return true;
    if (!list) {
        list = static_cast<float *>(std::malloc(ARD_POLAR_LIST * sizeof(float)));
        if (!list)
            return fail(in);
    }
    // Slots beyond the stored values must read as unused, including any left over from a longer
    // list.
    std::fill(list, list + ARD_POLAR_LIST, ARD_MISSING);
    in.floats(list, static_cast<size_t>(c));
    return in.ok();
}

bool read_polar(ByteReader &in, PolarSettings &p)
{
    for (int32_t *v : {&p.drawn, &p.grid, &p.no_label_r, &p.no_label_az, &p.color_r, &p.color_az,
                       &p.follow_axes, &p.step_r, &p.step_az, &p.orientation, &p.upper_view})
        *v = in.i32();
    for (float *v : {&p.height_r, &p.height_az, &p.label_pos, &p.center_x, &p.center_y, &p.radius,
                     &p.delta_theta, &p.delta_radius, &p.delta_phi})
        *v = in.f32();
    // The three lists follow each other in the file, and the && chain stops at the first damaged
    // one.
    return in.ok() && read_polar_list(in, p.theta) && read_polar_list(in, p.radius_list) &&
           read_polar_list(in, p.phi);
}

bool read_lut(ByteReader &in, GraphWindow &g)
{
    // Read into a local copy first, so a short file leaves the window's tables as they were.
    uint8_t lut[3][ARD_LUT_SIZE];
    in.raw(lut, sizeof lut);
    if (!in.ok())
        return false;
    uint16_t *dst[3] = {g.lut_red, g.lut_green, g.lut_blue};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < ARD_LUT_SIZE; ++i)
            dst[k][i] = lut[k][i];
    return true;
}

// Frees what a reset left in a list that had no value table.
void drop_scale_arrays(ColourScaleLabels &l)
{
    // The whole capacity is walked, not count, since the array has ARD_SCALE_LABELS slots with
    // null in the unused ones, and free accepts null.
    if (l.texts)
        for (int i = 0; i < ARD_SCALE_LABELS; ++i)
            std::free(l.texts[i]);
    std::free(l.texts);
    std::free(l.values);
    std::free(l.values2);
    l.texts = nullptr;
    l.values = l.values2 = nullptr;
}

// Without current the file has no corners, colour word, tick setting or label texts; the placement
// then keeps what it had.
bool read_scale(ByteReader &in, ColourScaleLabels &l, ColourScalePlacement &p, bool current)
{
    const int32_t shown = in.i32(), count = in.i32(), v = in.i32();
    if (!in.ok() || count < 0 || count > ARD_SCALE_LABELS)
        return fail(in);
    l.shown = shown;
    l.position = v / 100;
    l.color_label = v % 100;
    if (current) {
        // Separate declarators are evaluated from left to right, which keeps the file order.
        // Passing the four reads straight as arguments to set_scale_corners would not guarantee
        // it.
        const float x1 = in.f32(), y1 = in.f32(), x2 = in.f32(), y2 = in.f32();
        set_scale_corners(p, x1, y1, x2, y2);
        decode_scale_word(p, in.i32());
    }
    if (!in.ok())
        return false;
    if (count == 0)
        return true;
    const float size = in.f32(), low = in.f32(), high = in.f32();
    const int32_t no_tick = current ? in.i32() : p.NoTick;
    char format[kScaleFormat];
    if (!Plot_read_text(in, format, sizeof format))
        return false;
    // Each label has two floats, 8 bytes.
    if (static_cast<size_t>(count) > in.remaining() / 8)
        return fail(in);
    // All three arrays get the full capacity and start as zeros, so slots past count hold 0 or
    // null and drop_scale_arrays can walk them all.
    auto *values = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
    auto *values2 = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
    auto **texts = static_cast<char **>(std::calloc(ARD_SCALE_LABELS, sizeof(char *)));
    if (!values || !values2 || !texts) {
        std::free(values);
        std::free(values2);
        std::free(texts);
        return fail(in);
    }
    in.floats(values, static_cast<size_t>(count));
    in.floats(values2, static_cast<size_t>(count));
    for (int i = 0; current && i < count && in.ok(); ++i) {
        const int32_t n = in.i32();
        if (n > 1)
            texts[i] = Plot_read_heap_text(in, n);
        else if (n < 0)
            in.fail();
    }
    // The list takes the arrays even when the texts were cut short, so
    // that the resets free them.
    drop_scale_arrays(l);
    l.values = values;
    l.values2 = values2;
    l.texts = texts;
    l.count = count;
    l.size_label = size;
    l.range_min = low;
    l.range_max = high;
    p.NoTick = no_tick;
    Ard_scale_set_format(&l, format);
    return in.ok();
}

bool read_3d(ByteReader &in, int w, GraphWindow &g, int32_t flags)
{
    View3D &v = VIEW3D[w];
    v.on = in.i32();
    // The word is already in the window at this point; the fields below are also read straight
    // into it, so a short file leaves those read so far.
    if (!in.ok())
        return false;
    if (!v.on)
        return true;
    ComputedSurface &c = RealComputedSurface[w];
    c.columns = in.i32();
    c.rows = in.i32();
    for (float *f : {&c.mapped_low, &c.mapped_high, &c.value_low, &c.value_high, &c.x_low, &c.x_high, &c.y_low,
                     &c.y_high})
        *f = in.f32();
    // The computed values are not in the file, and the old ones belong to the former size, so they
    // are released.
    Ard_free_block(c.values);
    c.values = nullptr;
    AxisSettings &Z = g.axis[AXIS_Z];
    if (!Plot_read_text(in, g.zunits, ARD_TITLE_LEN) || !Plot_read_text(in, Z.format, ARD_FORMAT_LEN))
        return false;
    Z.grid = in.i32();
    // Also reads the formula text when the type calls for one, matching the order in write_3d.
    if (!Plot_read_axis_type(in, Z))
        return false;
    in.skip(12);
    Z.label_step = in.i32();
    Z.no_label = in.u8();
    for (float *f : {&Z.drawn_low, &Z.drawn_high, &Z.tick_origin, &Z.tick_step, &g.zmin, &g.zmax})
        *f = in.f32();
    if (flags & PLOT_AXIS_EXTRAS) {
        Z.color = in.i32();
        Z.line_factor = in.i32();
        Z.hidden = in.i32();
        Z.label_angle = in.f32();
        const int32_t m = in.i32();
        if (!in.ok() || m < 0 || !Plot_read_free_labels(in, &Z.free, m))
            return fail(in);
    }
    const int32_t w34 = in.i32(), w35 = in.i32(), w36 = in.i32();
    v.order = w34 % 65536;
    // 131075 gives order 3 and thickness 2. A thickness of 0 or less in the upper half is replaced
    // by 2.
    v.grid_thickness = w34 / 65536 > 0 ? w34 / 65536 : 2;
    v.image_width = w35 % 65536;
    v.grid_color = w35 / 65536;
    v.image_height = w36 % 65536;
    v.grid_size = w36 / 65536;
    in.raw(v.adding, sizeof v.adding);
    for (float *f : {&v.ground, &v.shift, &v.stretch, &v.up_down, &v.right_left})
        *f = in.f32();
    for (double &d : v.proj)
        d = in.f64();
    for (float *f : {&v.scale_x, &v.scale_y, &v.offset_x, &v.offset_y})
        *f = in.f32();
    return in.ok();
}

}  // namespace

bool Plot_read_tail(ByteReader &in, int w, int32_t flags)
{
    GraphWindow &g = GRAPH[w];
    if (flags & PLOT_POLAR) {
        if (!read_polar(in, g.polar))
            return false;
    } else {
        // A plot saved without a diagram must switch off the one the window showed before.
        g.polar.drawn = 0;
    }
    if ((flags & PLOT_ANNOT_WINDOW) && !read_lut(in, g))
        return false;
    // Both scales are cleared before reading, so labels of the previous plot do not survive when
    // the file has none.
    clear_color_lab(w);
    clear_colorbox_lab(w);
    const bool current = flags & PLOT_SCALES_CURRENT;
    if ((flags & PLOT_COLOUR_BAR) && !read_scale(in, g.bar_labels, g.bar, current))
        return false;
    // Without PLOT_SCALES_CURRENT the tail ends here: there is no second scale and no 3-D part.
    if (!current)
        return true;
    if (!read_scale(in, g.box_labels, g.box, true))
        return false;
    // The previous 3-D view is taken down while its state still stands, before read_3d overwrites
    // it.
    if (VIEW3D[w].on) {
        gra_clear3D(w);
        Ard_free_block(RealComputedSurface[w].values);
        RealComputedSurface[w].values = nullptr;
    }
    if (flags & PLOT_ICON_PALETTE)
        return read_3d(in, w, g, flags);
    return true;
}

// ---- Closing steps -----------------------------------------------------

void Plot_read_closing(int w, int32_t flags, bool surface_kept)
{
    GraphWindow &g = GRAPH[w];
    if (flags & PLOT_COLOUR_BAR)
        draw_labels_panel2();
    // Uses the colour tables that Plot_read_tail restored, so the closing steps have to come after
    // the tail.
    if (flags & PLOT_ANNOT_WINDOW) {
        xplot_init_empty_window_force(w);
        load_lut_on_window_sht(w, g.lut_red, g.lut_green, g.lut_blue);
    }
    if (!(flags & PLOT_SURFACE) || !surface_kept)
        return;
    // The 3-D view is switched off while the contours are rebuilt. Its switch and value range are
    // kept aside here and put back afterwards, so the rebuild cannot change the restored range.
    const int on = VIEW3D[w].on;
    const float low = RealComputedSurface[w].value_low, high = RealComputedSurface[w].value_high;
    VIEW3D[w].on = 0;
    load_lut_on_window_sht(w, g.lut_red, g.lut_green, g.lut_blue);
    // The contour dialogs show the restored levels, or the overview image
    // of the set is rebuilt unseen; the window holds the surface.
    Rebuild_isocontfromSave();
    if (on) {
        VIEW3D[w].on = on;
        RealComputedSurface[w].value_low = low;
        RealComputedSurface[w].value_high = high;
        // The 3-D view is on again: its related menu entries are greyed.
        shell_hooks.view3d_on(w);
    }
    // Comes last, when the colour tables, contour levels and 3-D state are all in place.
    xplot_force_mapping(w);
}
