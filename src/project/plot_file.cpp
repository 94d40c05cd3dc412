// The saved plot file (see plot_file.h): its encoder, its decoder under the
// four read modes, and the file steps around them.
#include "project/plot_file.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/read_stack.h"
#include "base/replace_file.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "image/window_stamp.h"
#include "project/byte_codec.h"
#include "project/plot_sections.h"
#include "project/project_base.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

namespace {

constexpr int kIconSide = 150;
// Bits set in each file written. They share the first word with the curve count, which the reader
// takes as the low 16 bits, so a flag has to lie above 0xffff.
constexpr int32_t kWrittenFlags = PLOT_CURVE_TYPE | PLOT_ICON_OLD | PLOT_COLOUR_BAR |
                                  PLOT_SCALES_CURRENT | PLOT_ANNOT_FIELDS | PLOT_ICON_PALETTE |
                                  PLOT_AXIS_EXTRAS;
// The older annotation record has a fixed size: 7 leading bytes, 513 bytes of text and four floats
// from offset 520, which makes 536.
constexpr int kOldAnnotRecord = 536;
constexpr int kOldAnnotText = 513;
// Fixed sizes of the two older extra-axis records. They share their leading offsets; the version 5
// record ends before the label and title sizes at 148 and 152.
constexpr int kAxisV6 = 156;
constexpr int kAxisV5 = 92;

bool is_legend(int kind) { return kind > 100; }
// In a file the last digit of an axis annotation's kind is the version of the axis record behind
// it. Kinds above 100 are legends and are excluded whatever their last digit is.
bool is_axis_version(int kind) { return kind % 10 >= 5 && kind % 10 <= 7 && !is_legend(kind); }

// ---- Encoder ------------------------------------------------------------

// The icon: the current window's stamp, or without one the blank stamp
// (150 x 150 of index 1, palette 0-15 the basic colours).
void write_icon(ByteWriter &out)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kIconSide) * kIconSide, 1);
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
    if (!DrawWindowXStamps(pixels.data(), kIconSide, kIconSide, red, green, blue)) {
        for (int k = 0; k < 16; ++k) {
            red[k] = static_cast<uint16_t>(RGB[k].red);
            green[k] = static_cast<uint16_t>(RGB[k].green);
            blue[k] = static_cast<uint16_t>(RGB[k].blue);
        }
    }
    // Two zero words lead the icon; skip_icon passes over them together with the palette, as 8 +
    // 768 bytes.
    out.i32(0);
    out.i32(0);
    // The palette goes out as three planes, all reds, then all greens, then all blues. Each 16-bit
    // value is cut to its low 8 bits.
    uint8_t pal[3][256] = {};
    for (int i = 0; i < 256; ++i) {
        pal[0][i] = static_cast<uint8_t>(red[i]);
        pal[1][i] = static_cast<uint8_t>(green[i]);
        pal[2][i] = static_cast<uint8_t>(blue[i]);
    }
    out.raw(pal, sizeof pal);
    out.i32(kIconSide);
    out.i32(kIconSide);
    out.raw(pixels.data(), pixels.size());
}

// Packs the angle in tenths and the step into one word: 45 with step 2 gives 45002, -30 with step
// 2 gives -30002. The 0.05 rounds to the nearest tenth before the cast truncates. The step is
// subtracted for a negative angle so that both parts carry the same sign. A step of -1 at 45 gives
// 44999, which axis_patch recognises by its remainder 99; steps from -1 to 98 survive the round
// trip.
int32_t pack_angle_step(float angle, int32_t step)
{
    if (angle >= 0)
        return 100 * static_cast<int32_t>((angle + 0.05) * 10) + step;
    return 100 * static_cast<int32_t>((angle - 0.05) * 10) - step;
}

// The field order and widths must match the version 7 branch of Decoder::axis_patch, which reads
// them back one by one.
void write_axis_patch(ByteWriter &out, const ExtraAxisPatch &p)
{
    out.u8(p.side);
    // Pads the side byte to four bytes, which the reader takes as one block.
    out.zeros(3);
    out.i32(p.type);
    out.f32(p.low);
    out.f32(p.high);
    out.f32(p.tick_origin);
    out.f32(p.tick_step);
    out.i32(pack_angle_step(p.label_angle, p.label_step));
    out.i32(0);
    out.u8(p.no_label);
    out.raw(p.format, ARD_FORMAT_LEN);
    out.raw(p.formula, 64);
    out.f32(p.label_size);
    out.f32(p.title_size);
    // A negative count is written as 0, so it reads back as no free labels.
    out.i32(p.free.count > 0 ? p.free.count : 0);
    Plot_write_free_labels(out, p.free);
}

// Kind and x1 are parameters because the file may hold other values than memory: a legend stores a
// curve ordinal in x1, and an axis stores a kind that carries the record version.
void write_annotation(ByteWriter &out, const Annotation &a, uint8_t kind, float x1)
{
    const uint8_t head[7] = {kind, a.window, a.color, a.style, a.width, a.marker, a.size};
    out.raw(head, 7);
    if (a.text) {
        size_t n = std::strlen(a.text);
        // The length includes the closing NUL, so an empty text is stored as 1 and a missing one
        // as 0, and the reader can tell them apart.
        out.i32(static_cast<int32_t>(n + 1));
        out.raw(a.text, n + 1);
    } else {
        out.i32(0);
    }
    out.f32(x1);
    out.f32(a.y1);
    out.f32(a.x2);
    out.f32(a.y2);
}

// The ordinal of the legend entry's curve, -1 when it has none.
int legend_ordinal(const Annotation &a, const std::vector<int> &ordinal)
{
    // For a legend, x1 holds a curve slot as a float. Writing the range test negated also turns
    // away a NaN, which would fail both comparisons and must not become an index.
    if (!(a.x1 >= 0 && a.x1 < ARD_MAXCURVES))
        return -1;
    return ordinal[static_cast<size_t>(a.x1)];
}

void write_annotations(ByteWriter &out, const GraphWindow &g, int w, const std::vector<int> &ordinal)
{
    // The reader relies on this count to find the end of the list, so the filter here and the one
    // in the writing loop below must select the same items.
    int32_t count = 0;
    for (const Annotation &a : g.annot)
        if (a.kind != ARD_FREE && a.window == w && (!is_legend(a.kind) || legend_ordinal(a, ordinal) >= 0))
            ++count;
    out.i32(count);
    for (const Annotation &a : g.annot) {
        if (a.kind == ARD_FREE || a.window != w)
            continue;
        if (is_legend(a.kind)) {
            // Slots may differ when the file is read again, so the file names the curve by its
            // position among the written curves. The reader turns that back into a slot through
            // LAST_READ.
            int o = legend_ordinal(a, ordinal);
            if (o >= 0)
                write_annotation(out, a, a.kind, static_cast<float>(o));
        } else if (a.kind % 10 == ANNOT_AXIS) {
            // The raised last digit tells the reader which axis record follows; on reading the
            // kind goes back to ANNOT_AXIS.
            write_annotation(out, a, static_cast<uint8_t>(a.kind + 2), a.x1);
            // For an axis, size is the index of its entry in the patch table. An index beyond the
            // table falls back to entry 0, so a record still follows the annotation as the reader
            // expects.
            write_axis_patch(out, g.patch[a.size < ARD_MAXPATCH ? a.size : 0]);
        } else {
            write_annotation(out, a, a.kind, a.x1);
        }
    }
}

// Packs both coordinates in thousandths, with the signs as a code in the hundred millions: 1 for
// x, 2 for y, 3 for both. For (-0.25, 0.5) that is 250500 + 100000000 = 100250500. The rounded y
// must stay below 1000 thousandths, or it would carry into x, and x below 100000, or it would
// carry into the sign code.
int32_t legend_word(float x, float y)
{
    int32_t A = static_cast<int32_t>(std::fabs(x) * 1000 + 0.5);
    int32_t B = static_cast<int32_t>(std::fabs(y) * 1000 + 0.5);
    int32_t v = 1000 * A + B;
    if (x < 0)
        v += 100000000;
    if (y < 0)
        v += 200000000;
    return v;
}

// Two readers follow this order: window_words for a plain read and other_words for the adding,
// replacing and merging modes, which skips by byte counts. A field added or resized here has to be
// changed in both.
void write_window_words(ByteWriter &out, const GraphWindow &g)
{
    const AxisSettings &X = g.axis[AXIS_X], &Y = g.axis[AXIS_Y];
    int32_t size = 0;
    shell_hooks.get_window_size(&size);
    out.i32(size);
    // Both grids share a word: X 12 and Y 10 give 1210. The reader unpacks words above 10 this way
    // and treats 0 to 3 as codes of their own.
    out.i32(100 * X.grid + Y.grid);
    out.i32(X.type);
    // The formula text is present only for this axis type, so the type word must come first.
    if (X.type == AXIS_FORMULA)
        out.text(X.formula, ARD_FORMULA_LEN);
    out.i32(Y.type);
    if (Y.type == AXIS_FORMULA)
        out.text(Y.formula, ARD_FORMULA_LEN);
    out.i32(UserWidth);
    out.i32(UserHeight);
    out.i32(UserLocX);
    out.i32(UserLocY);
    // A stamp that tells the reader how many domain values follow: 8422 announces six, 8421 four.
    out.i32(8422);
    for (float v : {g.DOMAINX1, g.DOMAINX2, g.DOMAINY1, g.DOMAINY2, g.DOMAINXS, g.DOMAINYS})
        out.f32(v);
    out.i32(X.label_step);
    out.i32(Y.label_step);
    out.i32(g.fit_frame);
    out.i32(g.frame);
    // These two are single bytes, so the fields after them are no longer aligned to four bytes;
    // other_words accounts for them in its first skip.
    out.u8(X.no_label);
    out.u8(Y.no_label);
    for (float v : {g.xmin, g.ymin, g.xmax, g.ymax, X.drawn_low, X.drawn_high, Y.drawn_low, Y.drawn_high,
                    X.tick_origin, Y.tick_origin, X.tick_step, Y.tick_step})
        out.f32(v);
    for (int32_t v : {X.color, Y.color, X.line_factor, Y.line_factor, X.hidden, Y.hidden})
        out.i32(v);
    out.f32(X.label_angle);
    out.f32(Y.label_angle);
    // Both counts come before either set of labels, and the reader takes them in that order.
    out.i32(X.free.count > 0 ? X.free.count : 0);
    out.i32(Y.free.count > 0 ? Y.free.count : 0);
    Plot_write_free_labels(out, X.free);
    Plot_write_free_labels(out, Y.free);
    out.u8(g.legend_shown);
    out.zeros(3);
    out.i32(legend_word(g.legend_x, g.legend_y));
    // Length and spacing in thousandths: 0.05 and 0.03 give 50030. The rounded spacing has to stay
    // below 1000, or it would add to the length.
    out.i32(1000 * static_cast<int32_t>(g.legend_len * 1000 + 0.5) +
            static_cast<int32_t>(g.legend_spacing * 1000 + 0.5));
    for (float v : {g.title_size, g.axis_title_size[AXIS_X], g.label_size[AXIS_X], g.axis_title_size[AXIS_Y],
                    g.label_size[AXIS_Y]})
        out.f32(v);
}

// ---- Decoder ------------------------------------------------------------

struct Decoder {
    ByteReader &in;
    GraphWindow &g;
    int w;
    // The first word of the file: the curve count in the low 16 bits, the PLOT_ flags above.
    int32_t flags;
    // Counts the curves new_curves has stored, which is also how many leading entries of LAST_READ
    // belong to this file. Legends are checked against it; it stays 0 when merging or walking.
    int curves_read = 0;
    bool walking = false;   // reading through, the window untouched
    // True when none of the three special read modes is set; only then are the window's settings
    // taken from the file in full.
    bool plain() const { return !ADD_NEWPLOT && !REPLACE_PLOT && !MERGE_PLOT; }

    bool text(char *dst, size_t storage) { return Plot_read_text(in, dst, storage); }
    char *heap_text(int32_t n) { return Plot_read_heap_text(in, n); }
    bool free_labels(FreeLabels *f, int32_t c) { return Plot_read_free_labels(in, f, c); }

    // Bound_box holds lowest x, lowest y, highest x, highest y. It is only widened here, so the
    // ranges of several curves and several reads accumulate.
    void widen_bound_box(const float *X, const float *Y, int n)
    {
        for (int i = 0; i < n; ++i) {
            Bound_box[0] = std::min(Bound_box[0], X[i]);
            Bound_box[2] = std::max(Bound_box[2], X[i]);
            Bound_box[1] = std::min(Bound_box[1], Y[i]);
            Bound_box[3] = std::max(Bound_box[3], Y[i]);
        }
    }

    struct Styles {
        int32_t line, marker, bar, hist, color, mtype, msize, lstyle, lwidth;
        int16_t type = CURVE_DATA;
    };
    // Reads the nine style words in file order and the type where the flags announce one;
    // otherwise the type stays CURVE_DATA. Callers that drop a curve still call this to get past
    // its record.
    Styles styles()
    {
        Styles s{};
        for (int32_t *v : {&s.line, &s.marker, &s.bar, &s.hist, &s.color, &s.mtype, &s.msize, &s.lstyle, &s.lwidth})
            *v = in.i32();
        if (flags & PLOT_CURVE_TYPE)
            s.type = in.i16();
        return s;
    }

    // Point count of a record: sign gives shown; false when out of bounds.
    bool points(int32_t raw, int32_t *n, bool *shown)
    {
        *shown = raw >= 0;
        // Widened to 64 bits before the negation, because the lowest 32-bit value has no positive
        // counterpart.
        int64_t v = raw < 0 ? -static_cast<int64_t>(raw) : raw;
        // A point takes 8 bytes, a float for x and one for y. Checking the count against the bytes
        // left, for instance at most 10 points in 80 bytes, keeps a damaged count from causing a
        // huge allocation.
        if (!in.ok() || static_cast<uint64_t>(v) > in.remaining() / 8) {
            in.fail();
            return false;
        }
        *n = static_cast<int32_t>(v);
        return true;
    }

    bool curves(int count)
    {
        return MERGE_PLOT ? merge_curves(count) : new_curves(count);
    }

    // Puts each curve of the file into a free slot of the window. A curve is read completely
    // before a slot is asked for, so a truncated record takes none; curves stored before a failure
    // stay in the window.
    bool new_curves(int count)
    {
        for (int i = 0; i < count; ++i) {
            int32_t n;
            bool shown;
            if (!points(in.i32(), &n, &shown))
                return false;
            // Room for at least one point, so that an empty curve also gets real arrays and a null
            // result can only mean lack of memory.
            const size_t held = static_cast<size_t>(std::max(n, 1));
            float *X = static_cast<float *>(std::malloc(held * sizeof(float)));
            float *Y = static_cast<float *>(std::malloc(held * sizeof(float)));
            if (!X || !Y) {
                std::free(X);
                std::free(Y);
                Plot_message("Not enough memory for the saved plot");
                return false;
            }
            in.floats(X, static_cast<size_t>(n));
            in.floats(Y, static_cast<size_t>(n));
            Styles s = styles();
            if (!in.ok()) {
                std::free(X);
                std::free(Y);
                return false;
            }
            const int slot = find_plot_stack();
            if (slot < 0) {
                std::free(X);
                std::free(Y);
                Plot_message("No more plot stack space");
                return false;
            }
            // Maps the curve's position in the file to its slot. The legends of this file need it,
            // and a later merging read finds its targets here. The index fits because run has
            // limited the count to ARD_MAXCURVES.
            LAST_READ[i] = slot;
            // A type outside the known range is treated as plain data.
            const int type = s.type >= CURVE_NONE && s.type <= CURVE_VECTOR3D ? static_cast<int>(s.type) : static_cast<int>(CURVE_DATA);
            widen_bound_box(X, Y, n);
            // From here on the arrays belong to the window and must not be freed in this method.
            adopt_data(w, X, Y, n, slot, type);
            if (n == 0)
                g.curves[slot].held = 1;   // keeps the slot taken
            g.shown[slot] = shown ? 1 : 0;
            int line_off, step;
            // The word is normally the line setting plus ten times the point step: 31 means
            // setting 1, step 3. A value below 2 carries no step, so one is derived that draws
            // roughly 3000 points: 10000 points give 3.33 + 0.5, cut to 3.
            if (s.line < 2) {
                line_off = s.line;
                step = n > 3000 ? static_cast<int>(n / 3000.0 + 0.5) : 1;
            } else {
                line_off = s.line % 10;
                step = s.line / 10;
            }
            g.line_off[slot] = line_off;
            xplot_step(w, slot, step);
            xplot_barflag(w, slot, s.bar);
            xplot_barhist(w, slot, s.hist);
            xplot_color(w, slot, s.color);
            xplot_marker(w, slot, s.marker, s.mtype, s.msize);
            xplot_linestyle(w, slot, s.lstyle);
            xplot_linewidth(w, slot, s.lwidth);
            ++curves_read;
        }
        return true;
    }

    // Appends the file's points to curves already in the window and sorts the result by x. No
    // slots are taken, and the curves keep their own styles.
    bool merge_curves(int count)
    {
        int k = -1;
        for (int i = 0; i < count; ++i) {
            int32_t raw = in.i32(), n;
            bool shown;
            if (!points(raw, &n, &shown))
                return false;
            int target = -1;
            if (shown) {
                ++k;
                target = k < ARD_MAXCURVES ? LAST_READ[k] : -1;
            }
            // Without a usable target the record is still read through, points and styles, because
            // the next curve starts right behind it.
            if (!Ard_valid_slot(target) || !g.exist[target] || !g.curves[target].X) {
                in.skip(static_cast<size_t>(n) * 8);
                styles();
                if (!in.ok())
                    return false;
                continue;
            }
            const CurveData &old = g.curves[target];
            // Only the drawn points of the old curve are carried over; held points beyond them are
            // left out of the merged arrays.
            const size_t m = static_cast<size_t>(old.drawn), total = m + static_cast<size_t>(n);
            std::vector<float> X(total), Y(total);
            std::copy(old.X, old.X + m, X.begin());
            std::copy(old.Y, old.Y + m, Y.begin());
            in.floats(X.data() + m, static_cast<size_t>(n));
            in.floats(Y.data() + m, static_cast<size_t>(n));
            styles();
            if (!in.ok())
                return false;
            widen_bound_box(X.data(), Y.data(), static_cast<int>(total));
            // Sorts indices instead of points, so that x and y move together. The sort is stable,
            // so at equal x the old points stay ahead of the new: old x 1, 3 and new x 2, 3 give
            // the order 0, 2, 1, 3.
            std::vector<int> order(total);
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return X[a] < X[b]; });
            // Separate heap arrays, because replace_points takes them over and the vectors free
            // their own storage at the end of the loop.
            float *SX = static_cast<float *>(std::malloc(std::max<size_t>(total, 1) * sizeof(float)));
            float *SY = static_cast<float *>(std::malloc(std::max<size_t>(total, 1) * sizeof(float)));
            if (!SX || !SY) {
                std::free(SX);
                std::free(SY);
                Plot_message("Not enough memory for the saved plot");
                return false;
            }
            for (size_t j = 0; j < total; ++j) {
                SX[j] = X[order[j]];
                SY[j] = Y[order[j]];
            }
            replace_points(w, SX, SY, static_cast<int>(total), target);
        }
        return true;
    }

    // Assembles the bytes lowest first, whatever the machine's byte order: 16, 39, 0, 0 give
    // 10000. The top byte is made unsigned before the shift so that its high bit does not overflow
    // an int.
    static int32_t le32(const uint8_t *p)
    {
        return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    static float lef(const uint8_t *p) { return std::bit_cast<float>(le32(p)); }

    // The extra-axis record of the given version into p (null drops it).
    bool axis_patch(int version, ExtraAxisPatch *p)
    {
        // Version 7 has a variable length because of its free labels and is read field by field;
        // the older versions are fixed blocks picked apart by offset.
        if (version == 7) {
            uint8_t head[4];
            in.raw(head, 4);
            // Collected in a local record, so that a failed read leaves the patch entry as it was.
            ExtraAxisPatch r{};
            r.side = head[0];
            r.type = in.i32();
            r.low = in.f32();
            r.high = in.f32();
            r.tick_origin = in.f32();
            r.tick_step = in.f32();
            int32_t wv = in.i32();
            in.i32();
            r.no_label = in.u8();
            in.raw(r.format, ARD_FORMAT_LEN);
            // The terminator is forced, since the file's bytes may fill the whole field.
            r.format[ARD_FORMAT_LEN - 1] = 0;
            in.raw(r.formula, 64);
            r.formula[64] = 0;
            r.label_size = in.f32();
            r.title_size = in.f32();
            int32_t c = in.i32();
            if (!in.ok())
                return false;
            // Undoes pack_angle_step. 45002 gives q 450 and remainder 2, so angle 45 and step 2.
            // 44999 gives 449 and 99, which stands for step -1, so q is moved back to 450. Below
            // 100 in size the angle is 0 and the word is the step itself. The 64-bit cast keeps
            // abs valid for the lowest value.
            if (std::abs(static_cast<int64_t>(wv)) >= 100) {
                int32_t q = wv / 100, rem = wv - 100 * q;
                if (rem == 99 || rem == -99) {
                    r.label_step = -1;
                    q += wv >= 0 ? 1 : -1;
                } else {
                    r.label_step = std::abs(rem);
                }
                r.label_angle = q / 10.0f;
            } else {
                r.label_angle = 0;
                r.label_step = wv;
            }
            FreeLabels labels{};
            // The labels have to be read even when the axis is dropped; a null target reads past
            // them.
            if (!free_labels(p ? &labels : nullptr, c))
                return false;
            if (p) {
                // The old labels are cleared before the assignment overwrites their pointer, and
                // the new ones are attached after it, because r carries an empty set.
                clear_free_labels(&p->free);
                *p = r;
                p->free = labels;
            }
            return true;
        }
        uint8_t b[kAxisV6];
        // One buffer serves both versions; version 5 fills just its first 92 bytes, so the later
        // offsets may be used for version 6 alone.
        const int n = version == 6 ? kAxisV6 : kAxisV5;
        in.raw(b, static_cast<size_t>(n));
        if (!in.ok())
            return false;
        // Tested after the read, so that a dropped axis still leaves the reader at the next
        // record.
        if (!p)
            return true;
        p->side = b[0];
        p->type = le32(b + 4);
        p->low = lef(b + 8);
        p->high = lef(b + 12);
        p->tick_origin = lef(b + 16);
        p->tick_step = lef(b + 20);
        p->label_step = le32(b + 24);
        p->no_label = b[32];
        std::memcpy(p->format, b + 33, ARD_FORMAT_LEN);
        p->format[ARD_FORMAT_LEN - 1] = 0;
        p->label_angle = 0;
        if (version == 6) {
            std::memcpy(p->formula, b + 83, ARD_FORMULA_LEN);
            p->formula[ARD_FORMULA_LEN - 1] = 0;
            p->label_size = lef(b + 148);
            p->title_size = lef(b + 152);
        } else {
            p->formula[0] = 0;
        }
        return true;
    }

    bool annotations()
    {
        int32_t count = in.i32();
        // The smallest possible record: 7 leading bytes, a 4-byte length and four floats make 27,
        // or the fixed older size. A count that could not fit in the remaining bytes is refused
        // before the loop.
        const size_t least = (flags & PLOT_ANNOT_FIELDS) ? 27 : kOldAnnotRecord;
        if (!in.ok() || count < 0 || static_cast<size_t>(count) > in.remaining() / least) {
            in.fail();
            return false;
        }
        for (int i = 0; i < count; ++i) {
            Annotation a{};
            // The seven leading bytes: kind, window and five attributes.
            auto head = [&a](const uint8_t *b) {
                a.kind = b[0];
                a.window = b[1];
                a.color = b[2];
                a.style = b[3];
                a.width = b[4];
                a.marker = b[5];
                a.size = b[6];
            };
            if (flags & PLOT_ANNOT_FIELDS) {
                uint8_t b[7];
                in.raw(b, 7);
                head(b);
                int32_t L = in.i32();
                if (!in.ok() || L < 0) {
                    in.fail();
                    return false;
                }
                if (L >= 1)
                    a.text = heap_text(L);
                a.x1 = in.f32();
                a.y1 = in.f32();
                a.x2 = in.f32();
                a.y2 = in.f32();
            } else {
                uint8_t rec[kOldAnnotRecord];
                in.raw(rec, sizeof rec);
                head(rec);
                const char *t = reinterpret_cast<const char *>(rec + 7);
                // Looks at 512 bytes at most, so a text that fills its field without a NUL is
                // still bounded; the copy gets its own terminator.
                size_t L = strnlen(t, kOldAnnotText - 1);
                if (L > 0) {
                    // The older form marks a mask by a prefix in the text. "MASKabc" becomes "abc"
                    // with style 1; a text without the prefix gets style 0, replacing the style
                    // byte read above. An empty text keeps that byte.
                    const bool mask = L > 3 && std::strncmp(t, "MASK", 4) == 0;
                    const char *from = mask ? t + 4 : t;
                    const size_t n = L - static_cast<size_t>(from - t);
                    a.text = static_cast<char *>(std::malloc(n + 1));
                    std::memcpy(a.text, from, n);
                    a.text[n] = 0;
                    a.style = mask ? 1 : 0;
                }
                a.x1 = Decoder::lef(rec + 520);
                a.y1 = Decoder::lef(rec + 524);
                a.x2 = Decoder::lef(rec + 528);
                a.y2 = Decoder::lef(rec + 532);
            }
            if (!in.ok()) {
                std::free(a.text);
                return false;
            }
            // The window number in the file is the one it was saved from; the item now belongs to
            // the window being read into.
            a.window = static_cast<uint8_t>(w);
            // The first free entry, or -1 when the table is full or the file is only walked
            // through. An item without a slot is still read to its end and then dropped.
            int slot = -1;
            for (int s = 0; s < ARD_MAXANNOT && slot < 0; ++s)
                if (g.annot[s].kind == ARD_FREE && !walking)
                    slot = s;
            if (is_axis_version(a.kind)) {
                const int version = a.kind % 10;
                int patch = -1;
                // An entry is looked for only when the annotation itself has a slot, since an axis
                // needs both.
                for (int p = 0; p < ARD_MAXPATCH && patch < 0 && slot >= 0; ++p)
                    if (g.patch[p].side == ARD_FREE)
                        patch = p;
                if (!axis_patch(version, patch >= 0 ? &g.patch[patch] : nullptr)) {
                    std::free(a.text);
                    return false;
                }
                if (patch < 0)
                    slot = -1;   // table full: the axis is dropped
                a.kind = static_cast<uint8_t>(a.kind - version + ANNOT_AXIS);
                a.size = static_cast<uint8_t>(patch);
            }
            if (is_legend(a.kind)) {
                // A legend is kept only if its curve was stored by this read. Ordinal 2 becomes
                // the slot in LAST_READ[2]; an ordinal beyond the curves read, or a NaN, drops the
                // legend, as do the replacing and merging modes.
                if (REPLACE_PLOT || MERGE_PLOT || !(a.x1 >= 0 && a.x1 < curves_read))
                    slot = -1;
                else
                    a.x1 = static_cast<float>(LAST_READ[static_cast<int>(a.x1)]);
            }
            if (slot < 0) {
                std::free(a.text);
                continue;
            }
            // The slot's old text is cleared before the assignment overwrites its pointer. After
            // the assignment the window owns a.text.
            xplot_annot_text(g.annot[slot], nullptr);
            g.annot[slot] = a;
        }
        return true;
    }

    // The title is taken in each read mode. Units and number formats are stored only by a plain
    // read; otherwise a null target reads past them so that the window words are found.
    bool texts()
    {
        if (!text(g.title, ARD_TITLE_LEN))
            return false;
        const bool keep = plain();
        return text(keep ? g.xunits : nullptr, ARD_TITLE_LEN) && text(keep ? g.yunits : nullptr, ARD_TITLE_LEN) &&
               text(keep ? g.axis[AXIS_X].format : nullptr, ARD_FORMAT_LEN) &&
               text(keep ? g.axis[AXIS_Y].format : nullptr, ARD_FORMAT_LEN);
    }

    bool axis_type(AxisSettings &a) { return Plot_read_axis_type(in, a); }

    // Grid and axis types are applied in each mode. The domain is only buffered at first, because
    // the modes part after it.
    bool window_words()
    {
        AxisSettings &X = g.axis[AXIS_X], &Y = g.axis[AXIS_Y];
        const int32_t size = in.i32();
        if (in.ok() && plain())
            shell_hooks.set_window_size(size);
        const int32_t grid = in.i32();
        // Above 10 the word holds both grids, so 1210 gives X 12 and Y 10. The values 0 to 3 pick
        // a pair from the table, code 2 giving the same 12 and 10. Any other value leaves the
        // grids unchanged.
        if (grid > 10) {
            X.grid = grid / 100;
            Y.grid = grid - 100 * X.grid;
        } else if (grid >= 0 && grid <= 3) {
            static const int32_t table[4][2] = {{10, 10}, {12, 12}, {12, 10}, {10, 12}};
            X.grid = table[grid][0];
            Y.grid = table[grid][1];
        }
        if (!axis_type(X) || !axis_type(Y))
            return false;
        in.skip(16);   // the command language's user words
        const int32_t stamp = in.i32();
        float domain[6];
        // With an unknown stamp no domain values are read; the stamp word itself is used up either
        // way.
        const int ndomain = stamp == 8421 ? 4 : stamp == 8422 ? 6 : 0;
        for (int i = 0; i < ndomain; ++i)
            domain[i] = in.f32();
        if (!in.ok())
            return false;
        if (!plain())
            return other_words();
        float *dst[6] = {&g.DOMAINX1, &g.DOMAINX2, &g.DOMAINY1, &g.DOMAINY2, &g.DOMAINXS, &g.DOMAINYS};
        // Only the values present are stored, so with four of them DOMAINXS and DOMAINYS stay as
        // they were.
        for (int i = 0; i < ndomain; ++i)
            *dst[i] = domain[i];
        X.label_step = in.i32();
        Y.label_step = in.i32();
        g.fit_frame = in.i32();
        g.frame = in.i32();
        X.no_label = in.u8();
        Y.no_label = in.u8();
        for (float *v : {&g.xmin, &g.ymin, &g.xmax, &g.ymax, &X.drawn_low, &X.drawn_high, &Y.drawn_low,
                         &Y.drawn_high, &X.tick_origin, &Y.tick_origin, &X.tick_step, &Y.tick_step})
            *v = in.f32();
        if (flags & PLOT_AXIS_EXTRAS) {
            for (int32_t *v : {&X.color, &Y.color, &X.line_factor, &Y.line_factor, &X.hidden, &Y.hidden})
                *v = in.i32();
            X.label_angle = in.f32();
            Y.label_angle = in.f32();
            int32_t cx = in.i32(), cy = in.i32();
            if (!in.ok() || !free_labels(&X.free, cx) || !free_labels(&Y.free, cy))
                return false;
        } else {
            // Files without the extras have 8 bytes in this place, which are not used.
            in.skip(8);
        }
        uint8_t legend[4];
        in.raw(legend, 4);
        g.legend_shown = legend[0];
        const int32_t pos = in.i32(), size_word = in.i32();
        // Undoes legend_word: 100250500 gives code 1 and rest 250500, so 0.25 and 0.5, and code 1
        // negates x. Code 2 negates y, code 3 both.
        const int32_t code = pos / 100000000, r = pos - code * 100000000;
        g.legend_x = static_cast<float>((r / 1000) / 1000.0);
        g.legend_y = static_cast<float>((r % 1000) / 1000.0);
        if (code == 1 || code == 3)
            g.legend_x = -g.legend_x;
        if (code == 2 || code == 3)
            g.legend_y = -g.legend_y;
        g.legend_len = static_cast<float>((size_word / 1000) / 1000.0);
        g.legend_spacing = static_cast<float>((size_word % 1000) / 1000.0);
        for (float *v : {&g.title_size, &g.axis_title_size[AXIS_X], &g.label_size[AXIS_X],
                         &g.axis_title_size[AXIS_Y], &g.label_size[AXIS_Y]})
            *v = in.f32();
        // The limits just read also become the window's entries in the default tables.
        xmiDef[w] = g.xmin;
        xmaDef[w] = g.xmax;
        ymiDef[w] = g.ymin;
        ymaDef[w] = g.ymax;
        return in.ok();
    }

    // The window words of the three read modes: limits and drawn ranges
    // widen, the rest is dropped.
    bool other_words()
    {
        AxisSettings &X = g.axis[AXIS_X], &Y = g.axis[AXIS_Y];
        // Label steps, fit_frame and frame are four words, followed by the two no_label bytes: 18
        // bytes.
        in.skip(4 * 4 + 2);
        // The two groups are ordered differently: lim is low x, low y, high x, high y, while drawn
        // is low and high x, then low and high y.
        float lim[4], drawn[4];
        for (float &v : lim)
            v = in.f32();
        for (float &v : drawn)
            v = in.f32();
        if (!in.ok())
            return false;
        // The replacing mode leaves the window's limits alone and widens just the drawn ranges
        // below.
        if (ADD_NEWPLOT || MERGE_PLOT) {
            g.xmin = std::min(g.xmin, lim[0]);
            g.ymin = std::min(g.ymin, lim[1]);
            g.xmax = std::max(g.xmax, lim[2]);
            g.ymax = std::max(g.ymax, lim[3]);
        }
        X.drawn_low = std::min(X.drawn_low, drawn[0]);
        X.drawn_high = std::max(X.drawn_high, drawn[1]);
        Y.drawn_low = std::min(Y.drawn_low, drawn[2]);
        Y.drawn_high = std::max(Y.drawn_high, drawn[3]);
        if (ADD_NEWPLOT || MERGE_PLOT) {
            xmiDef[w] = std::min(xmiDef[w], g.xmin);
            ymiDef[w] = std::min(ymiDef[w], g.ymin);
            xmaDef[w] = std::max(xmaDef[w], g.xmax);
            ymaDef[w] = std::max(ymaDef[w], g.ymax);
        }
        // The tick origins and tick steps of both axes, four floats.
        in.skip(16);
        if (flags & PLOT_AXIS_EXTRAS) {
            // Six words and the two label angles; the label counts after them are needed to get
            // past the labels.
            in.skip(32);
            int32_t cx = in.i32(), cy = in.i32();
            if (!in.ok() || !free_labels(nullptr, cx) || !free_labels(nullptr, cy))
                return false;
        } else {
            in.skip(8);
        }
        // The legend's shown byte with its padding, its position word, its length word and the
        // five text sizes.
        in.skip(4 + 4 + 4 + 20);
        return in.ok();
    }

    // Passes over the icon, which no read mode uses. With the palette flag two words and 768
    // palette bytes come first; with either flag the width, height and pixels follow; with neither
    // there is no icon. The product is formed in 64 bits and checked against the bytes left, so
    // large sides cannot wrap.
    bool skip_icon()
    {
        if (flags & PLOT_ICON_PALETTE) {
            in.skip(8 + 768);
        }
        if (flags & (PLOT_ICON_PALETTE | PLOT_ICON_OLD)) {
            int64_t iw = in.i32(), ih = in.i32();
            if (!in.ok() || iw < 0 || ih < 0 || static_cast<uint64_t>(iw * ih) > in.remaining())
                return false;
            in.skip(static_cast<size_t>(iw * ih));
        }
        return in.ok();
    }

    // Reads through the icon, curves and annotations to the title, keeping
    // nothing.
    bool walk_to_title(std::string &title)
    {
        // Must be set before annotations runs: it keeps that method from finding a slot, so each
        // item is read and freed again.
        walking = true;
        const int count = flags & 0xffff;
        if (count > ARD_MAXCURVES || !skip_icon())
            return false;
        for (int i = 0; i < count; ++i) {
            int32_t n;
            bool shown;
            if (!points(in.i32(), &n, &shown))
                return false;
            in.skip(static_cast<size_t>(n) * 8);
            styles();
            if (!in.ok())
                return false;
        }
        char t[ARD_TITLE_LEN];
        if (!annotations() || !text(t, ARD_TITLE_LEN))
            return false;
        title = t[0] ? t : "Untitle";
        return true;
    }

    // Reads the parts in file order; each starts where the one before ended, so none can be left
    // out or moved. A failure returns 0 without undoing what was already stored in the window.
    int run()
    {
        const int count = flags & 0xffff;
        if (count > ARD_MAXCURVES)
            return 0;
        if (!skip_icon() || !curves(count) || !annotations() || !texts() || !window_words())
            return 0;
        // A merge ends after the window words; the surface and tail sections are not read.
        if (MERGE_PLOT) {
            Plot_read_closing(w, flags, true);
            return 1;
        }
        bool surface_kept = false;
        if ((flags & PLOT_SURFACE) && !Plot_read_surface(in, w, flags, &surface_kept))
            return 0;
        if (!Plot_read_tail(in, w, flags))
            return 0;
        Plot_read_closing(w, flags, surface_kept);
        return 1;
    }
};

}  // namespace

namespace {

// Writes the current window's plot file into out.
void encode_window(ByteWriter &out)
{
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    // Numbers the written curves in slot order: slots 0, 3 and 7 get 0, 1 and 2, the rest stay -1.
    // Curves, legends and the surface section all rely on this one numbering.
    std::vector<int> ordinal(ARD_MAXCURVES, -1);
    int count = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_just_a_curve(c, w))
            ordinal[static_cast<size_t>(c)] = count++;
    size_t points = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (ordinal[static_cast<size_t>(c)] >= 0 && g.curves[c].X && g.curves[c].Y)
            points += static_cast<size_t>(std::max(g.curves[c].drawn, 0));
    // A size estimate that saves reallocations and sets no limit: 32000 bytes leave room for the
    // icon of about 23000, and 8 bytes are counted per point. From 1048576 points on nothing is
    // reserved.
    if (points < (1u << 20))
        out.bytes.reserve(32000 + points * 8 + static_cast<size_t>(count) * 40);
    const int32_t flags = kWrittenFlags | Plot_section_flags(w);
    out.i32(count | flags);
    write_icon(out);
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (ordinal[static_cast<size_t>(c)] < 0)
            continue;
        const CurveData &d = g.curves[c];
        // No more points are written than the arrays hold, and none when either array is missing.
        const int32_t n = d.X && d.Y ? std::clamp(d.drawn, 0, d.held) : 0;
        // A masked curve is marked by a negative count, which Decoder::points turns back into the
        // magnitude and a shown state.
        out.i32(is_a_maskcurve(c, w) ? -n : n);
        out.floats(d.X, static_cast<size_t>(n));
        out.floats(d.Y, static_cast<size_t>(n));
        // Line setting and point step share a word, so the setting has to be a single digit:
        // setting 1 with step 3 gives 31.
        out.i32(g.line_off[c] + 10 * g.point_step[c]);
        for (int32_t v : {g.marker_on[c], g.error_bars[c], g.hist_style[c], g.color[c], g.marker_type[c],
                          g.marker_size[c], g.line_style[c], g.line_width[c]})
            out.i32(v);
        out.i16(g.curve_type[c]);
    }
    write_annotations(out, g, w, ordinal);
    out.text(g.title, ARD_TITLE_LEN);
    out.text(g.xunits, ARD_TITLE_LEN);
    out.text(g.yunits, ARD_TITLE_LEN);
    out.text(g.axis[AXIS_X].format, ARD_FORMAT_LEN);
    out.text(g.axis[AXIS_Y].format, ARD_FORMAT_LEN);
    write_window_words(out, g);
    if (flags & PLOT_SURFACE)
        Plot_write_surface(out, w, g, ordinal);
    Plot_write_tail(out, w, g, flags);
}

}  // namespace

std::vector<uint8_t> Plot_encode_window()
{
    ByteWriter out;
    encode_window(out);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // buffer would be copied.
    return std::move(out.bytes);
}

// Decodes straight into the current window under the read mode set in the globals. A result of 0
// can therefore leave the window partly filled.
int Plot_decode_window(const uint8_t *data, size_t size)
{
    ByteReader in(data, size);
    const int32_t flags = in.i32();
    if (!in.ok())
        return 0;
    Decoder d{in, *GRWIN, windownum, flags};
    return d.run();
}

// The decoder needs a window to refer to, but walking leaves it untouched. The outputs are set
// only when the title was reached.
int Plot_walk_to_title(const uint8_t *data, size_t size, int &curves, std::string &title)
{
    ByteReader in(data, size);
    const int32_t flags = in.i32();
    if (!in.ok())
        return 0;
    Decoder d{in, *GRWIN, windownum, flags};
    if (!d.walk_to_title(title))
        return 0;
    curves = flags & 0xffff;
    return 1;
}

int PlotGraFileOpen(const char *name, int mode)
{
    std::string path = std::string(BASE.base_dir) + name;
    if (mode == 2) {
        // Without waiting on a FIFO and only onto a regular file.
        const int fd = Ard_open_regular_fd_with(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0)
            Plot_message("COULD NOT OPEN OR WRITE");
        return fd;
    }
    return Plot_open_project_file(path);
}

int Plot_open_project_file(const std::string &path)
{
    const int fd = Ard_open_regular_fd(path.c_str());
    // EINVAL is the case reported here, as a path that is not a regular file. errno is set again
    // because building and showing the message may change it; other failures are left to the
    // caller through errno.
    if (fd < 0 && errno == EINVAL) {
        Plot_message(Ard_not_regular_text(path.c_str()).c_str());
        errno = EINVAL;
    }
    return fd;
}

bool Plot_read_whole_file(const std::string &path, OwnFile kind, std::string &text)
{
    if (Ard_read_own_file(path.c_str(), kind, text))
        return true;
    // Saved before the following calls can overwrite it, and restored at the end for callers that
    // examine the cause.
    const int err = errno;
    const std::string line = Ard_own_file_refusal(path.c_str(), err);
    if (!line.empty())
        Plot_message(line.c_str());
    errno = err;
    return false;
}

namespace {

// Writes a companion text with its NUL, or removes the file when the text
// is empty.
bool write_companion(const std::string &path, const std::string &text)
{
    // An empty text removes the file, so that commands from an earlier save are not read back with
    // the new plot. The result of unlink is ignored, since the file may not exist.
    if (text.empty()) {
        unlink(path.c_str());
        return true;
    }
    return Ard_replace_file(path, 0644, text.c_str(), text.size() + 1);
}

// The companion's text up to its first NUL; "" when it is missing.
std::string read_companion(const std::string &path)
{
    std::string text;
    if (!Plot_read_whole_file(path, OwnFile::ReadCommands, text))
        text.clear();
    // Drops the NUL that write_companion stores: a file of "abc" and its NUL is 4 bytes and yields
    // 3 characters.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The file's bytes, mapped read-only (a plain read where mapping fails).
class FileBytes {
public:
    explicit FileBytes(int fd)
    {
        struct stat st;
        if (fstat(fd, &st) != 0 || st.st_size < 0)
            return;
        size_ = static_cast<size_t>(st.st_size);
        ok_ = true;
        // An empty file counts as readable but cannot be mapped, since mmap refuses a length of 0.
        // The decoder then fails on its first word.
        if (size_ == 0)
            return;
        void *m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
            map_ = static_cast<const uint8_t *>(m);
            return;
        }
        copy_.resize(size_);
        size_t got = 0;
        while (got < size_) {
            ssize_t n = read(fd, copy_.data() + got, size_ - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        // After a short read the size shrinks to what arrived, so that the decoder does not take
        // unread zero bytes for data.
        size_ = got;
    }
    ~FileBytes()
    {
        // Unmapping needs the length used for mapping; size_ is changed later only on the path
        // that has no mapping.
        if (map_)
            munmap(const_cast<uint8_t *>(map_), size_);
    }
    // A copy would unmap the same memory a second time.
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;
    bool ok() const { return ok_; }
    const uint8_t *data() const { return map_ ? map_ : copy_.data(); }
    size_t size() const { return size_; }

private:
    const uint8_t *map_ = nullptr;
    std::vector<uint8_t> copy_;
    size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace

// Saves the current window under the given number and returns the byte count, or 0 on failure. The
// two companion texts are written before the plot file, and the first failure ends the save, so
// companions already replaced stay replaced.
int PlotGraWrite(int number)
{
    char name[128];
    // The number is padded to three digits: 7 gives a name ending in PlotFile007, to which the
    // companions add FILE and FILEC.
    std::snprintf(name, sizeof name, "%sPlotFile%3.3d", MainProjName, number);
    const std::string path = std::string(BASE.base_dir) + name;
    const ReadCommandStack &stack = FILESTACK[windownum];
    for (const auto &[suffix, text] : {std::pair{"FILE", &stack.curves}, std::pair{"FILEC", &stack.surfaces}})
        if (!write_companion(path + suffix, *text)) {
            Plot_message(Ard_save_failed_text(path + suffix, errno).c_str());
            return 0;
        }
    size_t total = 0;
    // The encoder writes to the descriptor it is handed. flush has to come last, because its
    // result tells whether the bytes got out and decides whether the replacement succeeds.
    const bool written = Ard_replace_file(path, 0644, [&](int fd) {
        ByteWriter out(fd);
        encode_window(out);
        total = out.total();
        return out.flush();
    });
    // The size is returned as an int, so a larger total is a failure as well. errno has no cause
    // to offer in that case, hence EFBIG.
    if (!written || total > INT32_MAX) {
        Plot_message(Ard_save_failed_text(path, written ? EFBIG : errno).c_str());
        return 0;
    }
    return static_cast<int>(total);
}

namespace {

// Gives the bytes of the plot file at path, mapped, to use: its result, or
// 0 when the file cannot be opened or looked at (use is not called).
template <class Use> int with_plot_bytes(const std::string &path, Use use)
{
    const int fd = Plot_open_project_file(path);
    if (fd < 0)
        return 0;
    FileBytes data(fd);
    // The descriptor can be closed at once: a mapping outlives it, and the fallback has already
    // copied the bytes.
    close(fd);
    if (!data.ok())
        return 0;
    // The bytes are valid only during this call, since FileBytes unmaps them on return; use must
    // not keep the pointer.
    return use(data.data(), data.size());
}

}  // namespace

int Plot_walk_file_to_title(const std::string &path, size_t &size, int &curves, std::string &title)
{
    return with_plot_bytes(path, [&](const uint8_t *data, size_t n) {
        // Set before the walk, so the caller learns the size even if the content turns out to be
        // malformed. It is not touched when the file cannot be opened.
        size = n;
        return Plot_walk_to_title(data, n, curves, title);
    });
}

int PlotGraRead(const char *name)
{
    const std::string path = std::string(BASE.base_dir) + name;
    ReadCommandStack &stack = FILESTACK[windownum];
    // The window's command texts are replaced before the plot file is opened, so they change even
    // if that fails. A missing companion gives an empty text.
    stack.curves = read_companion(path + "FILE");
    stack.surfaces = read_companion(path + "FILEC");
    return with_plot_bytes(path, [](const uint8_t *data, size_t n) {
        const int result = Plot_decode_window(data, n);
        // Called whatever the result, because a failed decode may already have changed the
        // window's limits.
        shell_hooks.refresh_axis_limits();
        return result;
    });
}
