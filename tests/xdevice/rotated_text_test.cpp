// Rotated text: placement of the nine alignments at every multiple of 45
// degrees, plain X text when nothing is turned, magnification, lines and
// the tokenizer.
#include <gtest/gtest.h>

#include "support/xvfb.h"
#include "support/xpixels.h"

#include "xdevice/rotated_text.h"
#include "xdevice/xhandles.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Drives the rotated text calls against a 24-bit X display and judges them by pixels read back
// from a pixmap or by the corner points they report. The tokenizer test needs no display; the
// others share a fixture that owns the connection, the font and the pixel values. A drawing test
// sets the colours in a canvas's graphics context, draws, then compares ink boxes, ink counts or
// whole images. Magnification and box pad are settings that last from call to call, so the fixture
// puts them back around each test.
constexpr double kPi = 3.14159265358979323846;

struct TokCase {
    const char *text;
    const char *sep;
    std::vector<const char *> tokens;
};

TEST(MyStrtok, SplitsAsThePaintingNeedsIt)
{
    // Empty pieces are kept: two separators in a row give an empty token between them, and a final
    // separator gives an empty last one. An empty separator returns the text whole, and an empty
    // text still gives one empty token.
    const TokCase cases[] = {
        {"ab\ncd", "\n", {"ab", "cd"}},
        {"ab\n\ncd", "\n", {"ab", "", "cd"}},
        {"ab\n", "\n", {"ab", ""}},
        {"ab\ncd", "", {"ab\ncd"}},
        {"", "\n", {""}},
    };
    for (const auto &c : cases) {
        // The tokenizer takes a writable char pointer, which a string literal cannot supply, so
        // each case works on its own copy.
        std::string copy(c.text);
        std::vector<std::string> got;
        // The first call passes the buffer and later calls pass nullptr to go on from there, so
        // the tokenizer keeps its place between calls. A null result ends the loop.
        for (char *t = my_strtok(copy.data(), c.sep); t; t = my_strtok(nullptr, c.sep))
            got.emplace_back(t);
        // Must be fatal: the loop below indexes the expected tokens by the number received, and a
        // surplus token would read past their end.
        ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.tokens[i]) << c.text << " token " << i;
    }
}

class RotatedText : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so it has to cope with
    // members that were never filled.
    void SetUp() override
    {
        ARDENO_NEED_DISPLAY(name, 24);
        conn_ = std::make_unique<xtest::Connection>(name);
        ASSERT_TRUE(*conn_);
        dpy_ = conn_->get();
        font_ = ard_x::FontHandle(dpy_, XLoadQueryFont(dpy_, "-*-times-medium-r-*-*-18-*-*-*-*-*-iso8859-1"));
        ASSERT_TRUE(font_);
        white_ = WhitePixel(dpy_, DefaultScreen(dpy_));
        black_ = BlackPixel(dpy_, DefaultScreen(dpy_));
        red_ = xtest::named_pixel(dpy_, "red");
        XRotSetMagnification(1.0, 1.0);
        XRotSetBoundingBoxPad(0);
    }
    void TearDown() override
    {
        XRotSetMagnification(1.0, 1.0);
        XRotSetBoundingBoxPad(0);
        // The font has to go before the connection, since freeing it needs an open display. The
        // member order gives the same sequence on destruction.
        font_.reset();
        conn_.reset();
    }

    // Measures from the text's origin to its rightmost ink, not the advance width; the tests
    // expect the text's box to be exactly this wide.
    int rbearing(const char *s) const
    {
        int dir, asc, desc;
        XCharStruct cs{};
        XTextExtents(font_.get(), s, int(std::strlen(s)), &dir, &asc, &desc, &cs);
        return cs.rbearing;
    }
    // Uses the font's own ascent and descent, so the height is the same for every text, whether or
    // not it has tall or hanging letters.
    int line_height() const { return font_.get()->ascent + font_.get()->descent; }

    std::unique_ptr<xtest::Connection> conn_;
    Display *dpy_ = nullptr;
    ard_x::FontHandle font_;
    unsigned long white_ = 0, black_ = 0, red_ = 0;
};

// The text's box, filled in the background colour, lands where the alignment
// puts it: its centre is the anchor minus the turned hot point.
TEST_F(RotatedText, NineAlignmentsAtEveryEighthTurn)
{
    const char *text = "Hxlpq";
    const int W = rbearing(text), H = line_height();
    xtest::Canvas canvas(dpy_, 240, 240, white_);
    XSetForeground(dpy_, canvas.gc(), black_);
    // Red differs from both the white canvas and the black ink, so the filled box can be measured
    // apart from the glyphs.
    XSetBackground(dpy_, canvas.gc(), red_);
    const int x = 120, y = 120;

    std::vector<double> angles;
    for (int k = 0; k < 8; ++k)
        angles.push_back(k * kPi / 4);
    angles.push_back(-kPi / 2);
    for (double angle : angles) {
        for (int align = 1; align <= 9; ++align) {
            canvas.clear(white_);
            ASSERT_EQ(XRotDrawAlignedString(dpy_, font_.get(), angle, canvas.pixmap(), canvas.gc(), x, y, text,
                                            align, 1),
                      0);
            auto px = canvas.pixels();
            // The final true inverts the match: the box spans every pixel that is not white,
            // taking in red fill and black ink together.
            xtest::Box box = xtest::box_of(px, canvas.width(), white_, true);
            ASSERT_FALSE(box.empty()) << "angle " << angle << " align " << align;
            EXPECT_GT(xtest::box_of(px, canvas.width(), black_).count, 20) << "no ink";

            // The hot point is measured from the box centre, with y downwards negated. Alignments
            // run left, centre, right in rows of top, middle, bottom. With W = 40 and H = 20,
            // alignment 1 gives (-20, 10), so the unturned box is centred at (140, 130), right of
            // and below the anchor.
            double hx = (align - 1) % 3 == 0 ? -W / 2.0 : (align - 1) % 3 == 1 ? 0 : W / 2.0;
            double hy = align <= 3 ? H / 2.0 : align <= 6 ? 0 : -H / 2.0;
            double c = std::cos(angle), s = std::sin(angle);
            // Turns the hot point counter-clockwise on a screen whose y grows downwards. For the
            // same 40 by 20 box at a quarter turn, alignment 1 puts the centre at (130, 100): the
            // text climbs from the anchor.
            double cx = x - (hx * c - hy * s), cy = y + (hx * s + hy * c);
            // Upright extent of a turned rectangle: 40 by 20 at 45 degrees covers about 42.4
            // pixels each way.
            double bw = std::fabs(c) * W + std::fabs(s) * H, bh = std::fabs(s) * W + std::fabs(c) * H;
            SCOPED_TRACE("angle " + std::to_string(angle) + " align " + std::to_string(align));
            EXPECT_NEAR((box.x0 + box.x1) / 2.0, cx, 2.0);
            EXPECT_NEAR((box.y0 + box.y1) / 2.0, cy, 2.0);
            EXPECT_NEAR(box.width(), bw, 3.0);
            EXPECT_NEAR(box.height(), bh, 3.0);
        }
    }
}

TEST_F(RotatedText, NoAlignmentAnchorsTheBaseline)
{
    xtest::Canvas a(dpy_, 200, 80, white_), b(dpy_, 200, 80, white_);
    XSetForeground(dpy_, a.gc(), black_);
    XSetForeground(dpy_, b.gc(), black_);
    // Unturned and unmagnified: exactly the plain X text request.
    XSetFont(dpy_, b.gc(), font_.get()->fid);
    XDrawString(dpy_, b.pixmap(), b.gc(), 20, 40, "Plain text", 10);
    XRotDrawString(dpy_, font_.get(), 0.0, a.pixmap(), a.gc(), 20, 40, "Plain text");
    // Without this check two blank canvases would pass the comparison that follows.
    EXPECT_GT(xtest::box_of(b.pixels(), b.width(), black_).count, 50);
    EXPECT_EQ(a.pixels(), b.pixels());
    // Turned by a full turn is not turned.
    a.clear(white_);
    XRotDrawString(dpy_, font_.get(), 2 * kPi, a.pixmap(), a.gc(), 20, 40, "Plain text");
    EXPECT_EQ(a.pixels(), b.pixels());
}

TEST_F(RotatedText, NegativeAngleIsTheSameAnglePlusATurn)
{
    xtest::Canvas a(dpy_, 120, 160, white_), b(dpy_, 120, 160, white_);
    XSetForeground(dpy_, a.gc(), black_);
    XSetForeground(dpy_, b.gc(), black_);
    XRotDrawAlignedString(dpy_, font_.get(), -kPi / 2, a.pixmap(), a.gc(), 60, 80, "Down", 5);
    XRotDrawAlignedString(dpy_, font_.get(), 3 * kPi / 2, b.pixmap(), b.gc(), 60, 80, "Down", 5);
    // The two angles are different numbers, so exact equality shows that both are brought to the
    // same turn before the bitmap is made.
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_GT(xtest::box_of(a.pixels(), a.width(), black_).count, 20);
}

TEST_F(RotatedText, QuarterTurnKeepsTheGlyphsAndSwapsTheBox)
{
    xtest::Canvas flat(dpy_, 200, 200, white_), up(dpy_, 200, 200, white_);
    XSetForeground(dpy_, flat.gc(), black_);
    XSetForeground(dpy_, up.gc(), black_);
    XRotDrawAlignedString(dpy_, font_.get(), 0.0, flat.pixmap(), flat.gc(), 100, 100, "Ardeno", 5);
    XRotDrawAlignedString(dpy_, font_.get(), kPi / 2, up.pixmap(), up.gc(), 100, 100, "Ardeno", 5);
    xtest::Box f = xtest::box_of(flat.pixels(), 200, black_);
    xtest::Box u = xtest::box_of(up.pixels(), 200, black_);
    // A quarter turn maps the pixel grid onto itself, so the sides must swap exactly, with no
    // tolerance.
    EXPECT_EQ(u.width(), f.height());
    EXPECT_EQ(u.height(), f.width());
    EXPECT_NEAR(double(u.count), double(f.count), f.count * 0.02);
    // Counter-clockwise: the first letter ends up at the bottom.
    auto px = up.pixels();
    long low = 0, high = 0;
    for (int yy = 0; yy < 200; ++yy)
        for (int xx = 0; xx < 200; ++xx)
            if (px[size_t(yy * 200 + xx)] == black_)
                (yy > (u.y0 + u.y1) / 2 ? low : high)++;
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

TEST_F(RotatedText, MagnificationScalesTheBitmap)
{
    xtest::Canvas one(dpy_, 300, 120, white_), two(dpy_, 300, 120, white_);
    XSetForeground(dpy_, one.gc(), black_);
    XSetForeground(dpy_, two.gc(), black_);
    XRotDrawAlignedString(dpy_, font_.get(), 0.0, one.pixmap(), one.gc(), 150, 60, "Scale", 5);
    // Stays in force for every later call in this test, including the extents below.
    XRotSetMagnification(2.0, 2.0);
    XRotDrawAlignedString(dpy_, font_.get(), 0.0, two.pixmap(), two.gc(), 150, 60, "Scale", 5);
    xtest::Box a = xtest::box_of(one.pixels(), 300, black_);
    xtest::Box b = xtest::box_of(two.pixels(), 300, black_);
    EXPECT_NEAR(b.width(), 2 * a.width(), 3);
    EXPECT_NEAR(b.height(), 2 * a.height(), 3);
    // Bilinear weighting above one half keeps thin strokes thin: the ink
    // grows between two and four times.
    EXPECT_GE(b.count, 2 * a.count);
    // Four times is what plain doubling of each pixel in both directions would give.
    EXPECT_LE(b.count, 4 * a.count);
    // The centres stay on the anchor.
    EXPECT_NEAR((b.x0 + b.x1) / 2.0, (a.x0 + a.x1) / 2.0, 2);

    // Factors of 0 or less leave the previous ones in force.
    auto before = XRotTextExtents(dpy_, font_.get(), 0.0, 0, 0, "Scale", 1);
    XRotSetMagnification(0.0, -1.0);
    auto after = XRotTextExtents(dpy_, font_.get(), 0.0, 0, 0, "Scale", 1);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(before[size_t(k)].x, after[size_t(k)].x);
        EXPECT_EQ(before[size_t(k)].y, after[size_t(k)].y);
    }
    // Twice the plain width proves that the factor 2 survived, rather than falling back to 1.
    EXPECT_EQ(after[1].x - after[0].x, 2 * rbearing("Scale"));
}

TEST_F(RotatedText, LinesAndExtents)
{
    const int H = line_height(), W = rbearing("abcd");
    struct Case {
        const char *text;
        int align;
        int lines;
    };
    const Case cases[] = {
        {"abcd\ncd", 0, 1},   // no alignment: one line
        {"abcd\ncd", 1, 2},
        {"abcd\n\ncd", 1, 3},  // an empty line between
        {"abcd\n", 1, 1},      // a final new-line starts no line
    };
    for (const auto &c : cases) {
        auto box = XRotTextExtents(dpy_, font_.get(), 0.0, 50, 50, c.text, c.align);
        // Corner 0 is at the bottom left and corner 2 at the top, so the difference is negative:
        // three lines of height 20 give -60.
        EXPECT_EQ(box[2].y - box[0].y, -c.lines * H) << c.text;
        // The fifth point repeats the first, which closes the outline.
        EXPECT_EQ(box[4].x, box[0].x);
        EXPECT_EQ(box[4].y, box[0].y);
    }
    // Top-left alignment: the box starts at the anchor.
    auto box = XRotTextExtents(dpy_, font_.get(), 0.0, 50, 50, "abcd", 1);
    EXPECT_EQ(box[3].x, 50);
    EXPECT_EQ(box[3].y, 50);
    EXPECT_EQ(box[1].x, 50 + W);
    // The pad grows the box on every side; a negative pad is refused.
    EXPECT_EQ(XRotSetBoundingBoxPad(3), 3);
    // The setter returns the pad now in force, so a refused value shows up as the old 3.
    EXPECT_EQ(XRotSetBoundingBoxPad(-1), 3);
    auto padded = XRotTextExtents(dpy_, font_.get(), 0.0, 50, 50, "abcd", 1);
    EXPECT_EQ(padded[3].x, 47);
    EXPECT_EQ(padded[3].y, 47);
    EXPECT_EQ(padded[1].x, 53 + W);

    // Painted, the empty middle line of a three-line text has no ink.
    xtest::Canvas canvas(dpy_, 200, 200, white_);
    XSetForeground(dpy_, canvas.gc(), black_);
    // The factor is too close to 1 to move the rows: three lines of height 20 grow from 60 to
    // 60.06 pixels, so the unscaled H still locates them below.
    XRotSetMagnification(1.0, 1.001);  // force the bitmap path
    XRotDrawAlignedString(dpy_, font_.get(), 0.0, canvas.pixmap(), canvas.gc(), 20, 20, "abcd\n\nabcd", 1);
    auto px = canvas.pixels();
    long middle = 0;
    // Leaves out the middle line's first and last pixel rows, where a neighbour's ink might touch.
    // With H = 20 it scans rows 41 to 58.
    for (int yy = 20 + H + 1; yy < 20 + 2 * H - 1; ++yy)
        for (int xx = 0; xx < 200; ++xx)
            middle += px[size_t(yy * 200 + xx)] == black_;
    EXPECT_EQ(middle, 0);
    xtest::Box ink = xtest::box_of(px, 200, black_);
    // Ink in both the first and the third line shows that the gap is an empty line and not text
    // that failed to draw.
    EXPECT_LT(ink.y0, 20 + H);
    EXPECT_GE(ink.y1, 20 + 2 * H);
}

TEST_F(RotatedText, EmptyAndBlankTextsAreHarmless)
{
    xtest::Canvas canvas(dpy_, 50, 50, white_);
    XSetForeground(dpy_, canvas.gc(), black_);
    EXPECT_EQ(XRotDrawAlignedString(dpy_, font_.get(), 1.0, canvas.pixmap(), canvas.gc(), 25, 25, "", 5), 0);
    // A null text is accepted like an empty one: the call returns 0 and leaves no ink.
    EXPECT_EQ(XRotDrawAlignedString(dpy_, font_.get(), 1.0, canvas.pixmap(), canvas.gc(), 25, 25, nullptr, 5), 0);
    EXPECT_EQ(XRotDrawAlignedString(dpy_, font_.get(), 1.0, canvas.pixmap(), canvas.gc(), 25, 25, "   ", 5, 1), 0);
    // Waits until the server has handled every request, so an X error caused by these calls
    // arrives within this test.
    XSync(dpy_, False);
    EXPECT_EQ(xtest::box_of(canvas.pixels(), 50, black_).count, 0);
}

}  // namespace
