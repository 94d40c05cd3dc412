// The request senders against the recording stub server: the bytes of each
// frame as the server will decode them by position, what is refused, the
// texts that go empty, and which senders wait for the server before (and
// after) their write.
#include "client_fixture.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cstring>
#include <limits>
#include <poll.h>
#include <functional>
#include <sstream>

namespace {

using client_test::ClientTest;

// One decoded field of a frame: the type byte, the element count, and the raw bytes that followed
// them. The readers below check neither type nor length, so index k must lie below count. A read
// on an empty payload runs past the vector, which is why many tests assert the number of fields
// before they index.
struct Field {
    uint8_t type = 0;
    int32_t count = 0;
    std::vector<unsigned char> payload;

    // Reads element k as a 32-bit int in the byte order of the machine running the test. The copy
    // through memcpy avoids an unaligned or wrongly typed read from the byte vector. On a text
    // field it would return the first four characters as a number, so a wrong index shows up as an
    // odd value and not as an error.
    int32_t i(size_t k = 0) const
    {
        int32_t v;
        std::memcpy(&v, payload.data() + 4 * k, 4);
        return v;
    }
    // The 16-bit counterpart of i(): element k starts at byte 2 * k.
    int16_t s(size_t k = 0) const
    {
        int16_t v;
        std::memcpy(&v, payload.data() + 2 * k, 2);
        return v;
    }
    // A float as it crosses: (mantissa, exponent).
    std::pair<int32_t, int32_t> f(size_t k = 0) const
    {
        // A float takes eight bytes, so element k starts at 8 * k with the mantissa, and the
        // exponent follows four bytes later. The pair means mantissa times ten to the exponent:
        // 1.5 is (15000000, -7).
        int32_t m, e;
        std::memcpy(&m, payload.data() + 8 * k, 4);
        std::memcpy(&e, payload.data() + 8 * k + 4, 4);
        return {m, e};
    }
    // Keeps the closing NUL that crosses with a text, so "hi" comes back as three characters.
    // Expected strings must therefore be built with an explicit length, as in std::string("hi\0",
    // 3), since the plain literal would stop before the NUL.
    std::string text() const { return std::string(payload.begin(), payload.end()); }
};

// A whole frame, both decoded and as received. The raw bytes stay beside the fields so that a test
// can compare the frame byte for byte, while others look up fields by position.
struct Frame {
    int32_t command = 0;
    std::vector<Field> fields;
    std::vector<unsigned char> bytes;
};

// Turns hex pairs separated by white space into bytes. Leading and trailing blanks do no harm, so
// it takes both the stub's lines and the literals in the tests. A word that does not begin with a
// hex number makes std::stoi throw, so the stub's "bytes:long ..." lines must not be passed here.
std::vector<unsigned char> from_hex(const std::string &hex)
{
    std::vector<unsigned char> out;
    std::istringstream in(hex);
    for (std::string two; in >> two;)
        out.push_back(static_cast<unsigned char>(std::stoi(two, nullptr, 16)));
    return out;
}

// Splits a frame into its fields by position: a 4-byte command, a 4-byte field count, then per
// field a type byte, a 4-byte element count and the elements. The title frame of the first test
// runs 8 + (5 + 4) + (5 + 2) = 24 bytes. Malformed input is reported through EXPECT and what was
// decoded so far is returned, because ASSERT cannot be used in a function that returns a value.
Frame parse(const std::vector<unsigned char> &bytes)
{
    Frame f;
    f.bytes = bytes;
    EXPECT_GE(bytes.size(), 8u);
    // Without this return the two copies below would read past the end of a short vector.
    if (bytes.size() < 8)
        return f;
    int32_t nfield;
    std::memcpy(&f.command, bytes.data(), 4);
    std::memcpy(&nfield, bytes.data() + 4, 4);
    size_t at = 8;
    // Bytes per element, indexed by the field's type: 1 for text, 4 for an int, 8 for a float sent
    // as a pair of ints. A new wire type needs its entry here and a higher bound in the test on
    // field.type below.
    const size_t wire[] = {1, 4, 8, 2, 12, 10};
    for (int32_t k = 0; k < nfield && at + 5 <= bytes.size(); ++k) {
        Field field;
        field.type = bytes[at];
        std::memcpy(&field.count, bytes.data() + at + 1, 4);
        // An unknown type is given no payload, so the walk goes on right after its head. The
        // checks after the loop will then normally fail, since the position no longer matches the
        // frame's length.
        const size_t n = field.type < 6 ? wire[field.type] * static_cast<size_t>(field.count) : 0;
        at += 5;
        // A payload that would pass the end stops the walk before the field is stored. The field
        // count then falls short of nfield and the first check below reports it.
        if (at + n > bytes.size())
            break;
        field.payload.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
        at += n;
        f.fields.push_back(field);
    }
    // Together these two checks prove that the frame is exactly as long as its head claims: the
    // first catches a frame that ends too early, the second bytes left over after the announced
    // fields.
    EXPECT_EQ(f.fields.size(), static_cast<size_t>(nfield)) << "fields cut short";
    EXPECT_EQ(at, bytes.size()) << "bytes after the last field";
    return f;
}

// Bytes as two hex digits and a space each.
std::string hex_of(const std::vector<unsigned char> &bytes)
{
    // Each byte adds a trailing space, the last one too, so an expected literal compared with this
    // result must also end in a space. Comparing text instead of byte vectors makes a failure
    // readable as a hex dump.
    std::string out;
    for (unsigned char b : bytes) {
        // Two digits, the space and the NUL: exactly four characters.
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", b);
        out += two;
    }
    return out;
}

// The pair that the library's own net_code_float gives for v. Checks built on it show that the
// right argument reached the right field, but would not notice a change in the coding itself. That
// is pinned by the pairs and bytes written out as numbers elsewhere in the tests.
std::pair<int32_t, int32_t> coded(float v)
{
    int32_t m, e;
    net_code_float(v, &m, &e);
    return {m, e};
}

// The pairs for -1, 1 and 0 written out: 10000000 times ten to the -7 is 1, and zero has exponent
// 0 as well. They do not go through net_code_float, so they also hold the coding in place.
const std::pair<int32_t, int32_t> kMinusOne{-10000000, -7};
const std::pair<int32_t, int32_t> kOne{10000000, -7};
const std::pair<int32_t, int32_t> kZero{0, 0};

// The marker that ends what one call wrote: a redraw of window 99, and its
// bytes as recorded.
void marker(int id) { send_draw_plot(id, 99, 0); }
// Must match the stub's line for marker() exactly: command 0x11 = 17, two int fields, 0x63 = 99
// and 0. A change to the window number, to the argument 0 or to the frame layout needs the same
// change here, or record_of() will not find its end mark.
const char kMarkerLine[] = "bytes:11 00 00 00 02 00 00 00 01 01 00 00 00 63 00 00 00 01 01 00 00 00 00 00 00 00";

class ClientSenders : public ClientTest {
protected:
    // Starts a stub for kId before each test, so a test body can send at once. The ASSERT makes a
    // stub that did not start end the test here, before any sender runs without a connection.
    void SetUp() override
    {
        ClientTest::SetUp();
        ASSERT_EQ(start_stub(kId), 1);
        values("hello:", "hello:");
    }

    // Runs the call, then the marker, and returns the record lines between
    // the previous marker and this one.
    std::vector<std::string> record_of(const std::function<void()> &call)
    {
        // The marker goes down the same connection after the call, so its line follows whatever
        // the call wrote. This is how a call that writes nothing can be told from one whose frame
        // has not arrived yet.
        call();
        marker(kId);
        ++markers_;
        // The record holds the markers of earlier calls in the same test too, so the number of
        // markers to expect grows by one with each call.
        std::vector<std::string> all = lines(kMarkerLine, markers_);
        std::vector<std::string> out;
        // Starts where the previous call left off, so lines already handed out are not returned
        // twice.
        size_t k = consumed_;
        for (; k < all.size() && all[k] != kMarkerLine; ++k)
            out.push_back(all[k]);
        // Steps over the marker itself, so the next call begins with the line after it.
        consumed_ = k + 1;
        // The stub records a frame's command before its bytes, so the marker leaves a "frame:17"
        // just ahead of the line that ended the loop. One line is removed and no more: when the
        // call under test is itself send_draw_plot, its own "frame:17" and its bytes stay in the
        // result.
        if (!out.empty() && out.back() == "frame:17")
            out.pop_back();  // the marker's own command line
        return out;
    }

    // The frames the call wrote.
    std::vector<Frame> frames_of(const std::function<void()> &call)
    {
        // Looks at the "bytes:" lines alone, so queries and command lines are ignored. It suits
        // frames that the stub records in full; a frame recorded by length and digest has to be
        // read through record_of(), as the long curve is.
        std::vector<Frame> out;
        for (const std::string &l : record_of(call))
            if (l.rfind("bytes:", 0) == 0)
                out.push_back(parse(from_hex(l.substr(6))));
        return out;
    }

    // The one frame the call wrote.
    Frame frame_of(const std::function<void()> &call)
    {
        std::vector<Frame> frames = frames_of(call);
        EXPECT_EQ(frames.size(), 1u);
        // With no frame at all the failed count is reported and an empty Frame is returned, so the
        // caller's next size assertion fails in an orderly way instead of frames[0] being read out
        // of range.
        return frames.empty() ? Frame{} : frames[0];
    }

    // The queries ("Q") and frames ("F<command>") the call caused, in order.
    std::string events_of(const std::function<void()> &call)
    {
        // A sender that asks, writes command 89 and asks again gives "QF89Q". The "bytes:" lines
        // match neither prefix and are skipped, so a frame counts once, through its command line.
        std::string out;
        for (const std::string &l : record_of(call))
            if (l.rfind("request:", 0) == 0)
                out += "Q";
            else if (l.rfind("frame:", 0) == 0)
                out += "F" + l.substr(6);
        return out;
    }

    // Being a static constant, it can be used inside the tests' lambdas without a capture.
    static constexpr int kId = 7;
    // The markers sent so far and the index of the first record line not yet returned. Both count
    // from the start of the test's record, so they stay in step only if record_of() is the one to
    // send markers. The tests that call forget_record() read the record or the results by other
    // means afterwards.
    int markers_ = 0;
    size_t consumed_ = 0;
};

TEST_F(ClientSenders, TitleGoldenBytes)
{
    const Frame f = frame_of([] { send_title(kId, 1, "A"); });
    // 0F is command 15 with two fields: an int holding window 1, then a text of count 2, the
    // letter 41 and its NUL. The literal leaves out parse(), so a mistake made alike in sender and
    // parser would still show.
    EXPECT_EQ(f.bytes, from_hex("0F 00 00 00 02 00 00 00 01 01 00 00 00 01 00 00 00 00 02 00 00 00 41 00"));
}

// A curve's frame byte for byte: the codings of the awkward floats (zeros,
// NaN, infinities, subnormals, the extremes) in a frame small enough to go
// in one piece, and a frame of many pieces whose floats are arbitrary bit
// patterns, recorded by its length and digest.
TEST_F(ClientSenders, CurveGoldenBytes)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Both zeros and NaN cross as (0, 0). Infinity crosses as (34028234, 31), the same pair as
    // FLT_MAX, and minus infinity as its negative. The smallest subnormal becomes (1401298, -51).
    const float xx[6] = {0.0f, -0.0f, nan, inf, -inf, 1e-45f};
    // Digits that do not fit are cut and not rounded: 123456.789 crosses as (12345678, -2), which
    // is 123456.78. The smallest normal float becomes (-1175494, -44) with its sign.
    const float yy[6] = {FLT_MAX, -FLT_MIN, 0.1f, 123456.789f, -3.5e12f, 7.0f};
    const Frame f = frame_of([&] { send_data2(kId, 2, 1, 3, 6, xx, yy, 5, 2, 6, 3, 2); });
    // Head: window 2, curve 3, clear 1, 6 points, 3 x 100 + colour 5,
    // style 2; then the two arrays, 2 x 100 + mark 6, and 1.
    EXPECT_EQ(hex_of(f.bytes), "0C 00 00 00 0A 00 00 00 "
                               "01 01 00 00 00 02 00 00 00 01 01 00 00 00 03 00 00 00 "
                               "01 01 00 00 00 01 00 00 00 01 01 00 00 00 06 00 00 00 "
                               "01 01 00 00 00 31 01 00 00 01 01 00 00 00 02 00 00 00 "
                               "02 06 00 00 00 "
                               "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                               "CA 3A 07 02 1F 00 00 00 36 C5 F8 FD 1F 00 00 00 D2 61 15 00 CD FF FF FF "
                               "02 06 00 00 00 "
                               "CA 3A 07 02 1F 00 00 00 3A 10 EE FF D4 FF FF FF 40 42 0F 00 F9 FF FF FF "
                               "4E 61 BC 00 FE FF FF FF 42 F1 E9 FD 05 00 00 00 80 1D 2C 04 F9 FF FF FF "
                               "01 01 00 00 00 CE 00 00 00 01 01 00 00 00 01 00 00 00 ");

    // 40000 bytes of each array: one full piece and a part.
    constexpr int n = 5000;
    std::vector<float> x(n), y(n);
    // A fixed seed and unsigned arithmetic, which wraps modulo 2 to the 32, give the same bit
    // patterns on each run. The digest below depends on the seed, the constants, the shift and the
    // order in which x and y are drawn, so none of them can change without recording a new digest.
    uint32_t state = 12345;
    for (int k = 0; k < n; ++k) {
        state = state * 1664525u + 1013904223u;
        // Reinterprets the bits instead of converting the number, so the series can also contain
        // NaN, infinities and subnormals.
        x[k] = std::bit_cast<float>(state);
        state = state * 1664525u + 1013904223u;
        y[k] = std::bit_cast<float>(state ^ (state >> 11));
    }
    std::vector<std::string> record = record_of([&] { send_data2(kId, 1, 0, -1, n, x.data(), y.data(), 1, 0, 0, 1, 1); });
    // The length can be checked by hand: 8 bytes of head, eight int fields of 9 bytes, and two
    // float fields of 5 + 5000 * 8 = 40005 bytes make 8 + 72 + 80010 = 80090. The comparison
    // covers the whole record, so an extra query or frame would fail it too.
    EXPECT_EQ(record, (std::vector<std::string>{"frame:12", "bytes:long 80090 1BF40190B7C33554"}));
}

TEST_F(ClientSenders, RefusedRequestsWriteNothing)
{
    const float x[1] = {1};
    // Blank, empty and null texts, a side below 10, no points or a negative number of them, and a
    // null data array. The cases are kept as functions so that each runs between markers of its
    // own and a failure can be traced to its index.
    const std::function<void()> refused[] = {
        [] { send_title(kId, 1, "   "); },
        [] { send_title(kId, 1, ""); },
        [] { send_title(kId, 1, nullptr); },
        [] { send_resize(kId, 1, 9, 10); },
        [] { send_resize(kId, 1, 10, 9); },
        [&] { send_data2(kId, 1, 0, -1, 0, x, x, 0, 0, 0, 1, 1); },
        [&] { send_data2(kId, 1, 0, -1, 1, nullptr, x, 0, 0, 0, 1, 1); },
        [&] { send_data_Yerror(kId, 1, 0, -1, 0, x, x, x, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1); },
        [&] { send_data_arrows(kId, 1, 0, -1, -3, x, x, x, x, 1, 1, 0, 0, 0, 1, 1); },
        [] { send_text(kId, 1, 0, 1, 1, " ", 0); },
    };
    for (size_t k = 0; k < std::size(refused); ++k)
        EXPECT_TRUE(frames_of(refused[k]).empty()) << "case " << k;
    // The smallest accepted size, next to the refused 9: the limit of 10 is inclusive on both
    // sides of the window.
    const Frame f = frame_of([] { send_resize(kId, 1, 10, 10); });
    EXPECT_EQ(f.command, NET_RESIZE);
    ASSERT_EQ(f.fields.size(), 3u);
    EXPECT_EQ(f.fields[1].i(), 10);
}

TEST_F(ClientSenders, CurveFields)
{
    const float xx[2] = {1.5f, 100.0f}, yy[2] = {0.5f, -1.5f};
    const Frame f = frame_of([&] { send_data2(kId, 1, 0, -1, 2, xx, yy, 3, 0, 4, 2, 1); });
    EXPECT_EQ(f.command, NET_DATA);
    ASSERT_EQ(f.fields.size(), 10u);
    // The wire order differs from the argument order: the curve number -1 comes before the clear
    // flag 0. Width and colour share a field as 100 * 2 + 3 = 203, and mark size and mark share
    // another as 100 * 1 + 4 = 104.
    EXPECT_EQ(f.fields[0].i(), 1);
    EXPECT_EQ(f.fields[1].i(), -1);
    EXPECT_EQ(f.fields[2].i(), 0);
    EXPECT_EQ(f.fields[3].i(), 2);
    EXPECT_EQ(f.fields[4].i(), 203);
    EXPECT_EQ(f.fields[8].i(), 104);
    EXPECT_EQ(f.fields[9].i(), 1);
    ASSERT_EQ(f.fields[6].count, 2);
    ASSERT_EQ(f.fields[7].count, 2);
    // These pairs are written as numbers to show the scaling: 1.5 is 15000000 with -7, while 100
    // is 10000000 with -5. The sign sits in the mantissa, as in -15000000 for -1.5.
    EXPECT_EQ(f.fields[6].f(0), (std::pair<int32_t, int32_t>{15000000, -7}));
    EXPECT_EQ(f.fields[6].f(1), (std::pair<int32_t, int32_t>{10000000, -5}));
    EXPECT_EQ(f.fields[7].f(0), (std::pair<int32_t, int32_t>{5000000, -7}));
    EXPECT_EQ(f.fields[7].f(1), (std::pair<int32_t, int32_t>{-15000000, -7}));

    // Clamps: colours outside 0..12 (white too), styles outside 0..7 and
    // marks outside 0..15 go as 0; send_data has mark size 1.
    struct Case {
        // Values on both sides of the limits: colour 12 survives as 112 while 13 gives 100, style
        // 7 survives while 8 and -1 give 0, and mark 15 survives as 115 while 16 gives 100. The
        // hundreds stay at 1, since width and mark size are both 1 here.
        int color, style, mark, field4, field5, field8;
    } cases[] = {
        {16, 0, 0, 100, 0, 100}, {13, 0, 0, 100, 0, 100}, {-1, 0, 0, 100, 0, 100},
        {12, 8, 0, 112, 0, 100}, {0, 7, 16, 100, 7, 100}, {0, -1, 15, 100, 0, 115},
    };
    for (const Case &c : cases) {
        // Packs the three inputs into one number for the failure message: colour 12 with style 8
        // and mark 0 reads 120800.
        SCOPED_TRACE(c.color * 10000 + c.style * 100 + c.mark);
        const Frame g = frame_of([&] { send_data2(kId, 1, 0, -1, 2, xx, yy, c.color, c.style, c.mark, 1, 1); });
        ASSERT_EQ(g.fields.size(), 10u);
        EXPECT_EQ(g.fields[4].i(), c.field4);
        EXPECT_EQ(g.fields[5].i(), c.field5);
        EXPECT_EQ(g.fields[8].i(), c.field8);
    }
    // The last argument is the width, giving 100 * 4 + 1 = 401. There is no argument for the mark
    // size, so 105 shows the fixed size 1 with mark 5.
    const Frame d = frame_of([&] { send_data(kId, 1, 0, 3, 2, xx, yy, 1, 2, 5, 4); });
    ASSERT_EQ(d.fields.size(), 10u);
    EXPECT_EQ(d.fields[4].i(), 401);
    EXPECT_EQ(d.fields[8].i(), 105);
}

TEST_F(ClientSenders, ErrorBarsAndArrows)
{
    const float xx[3] = {1, 2, 3}, yy[3] = {4, 5, 6}, err[3] = {0.1f, 0.2f, 0.3f};
    for (int axis : {0, 1}) {
        // Both functions share a signature, so one call with the same arguments serves for either.
        // The last field must then be what tells the frames apart: 0 for X errors and 1 for Y
        // errors.
        const Frame f = frame_of([&] {
            (axis ? send_data_Yerror : send_data_Xerror)(kId, 2, 1, 5, 3, xx, yy, err, 4, 3, 2, 2, 3, 16, 9, 1, 1,
                                                         2);
        });
        EXPECT_EQ(f.command, NET_ERRORBARS);
        ASSERT_EQ(f.fields.size(), 15u);
        EXPECT_EQ(f.fields[1].i(), 5);
        EXPECT_EQ(f.fields[2].i(), 1);
        // Curve and bars each have a set of colour, style, mark, width and mark size. The curve's
        // 4, 3, 2, 2, 3 become 204, 3 and 302. The bars' 16, 9, 1, 1, 2 become 100, 0 and 201,
        // because colour 16 and style 9 are out of range and go as 0.
        EXPECT_EQ(f.fields[4].i(), 204);
        EXPECT_EQ(f.fields[5].i(), 100);
        EXPECT_EQ(f.fields[6].i(), 3);
        EXPECT_EQ(f.fields[7].i(), 0);
        for (int k : {8, 9, 10}) {
            EXPECT_EQ(f.fields[k].type, NET_FLOAT);
            EXPECT_EQ(f.fields[k].count, 3);
        }
        EXPECT_EQ(f.fields[10].f(2), coded(0.3f));
        EXPECT_EQ(f.fields[11].i(), 302);
        EXPECT_EQ(f.fields[12].i(), 201);
        EXPECT_EQ(f.fields[13].i(), 1);
        EXPECT_EQ(f.fields[14].i(), axis);
    }
    // The four arrays are followed by two single floats, 2.5 and 0.5, and by one set of curve
    // attributes: width 4 with colour 1 gives 401, mark size 5 with mark 3 gives 503.
    const Frame a = frame_of([&] { send_data_arrows(kId, 2, 0, -1, 3, xx, yy, err, xx, 2.5, 0.5, 1, 2, 3, 4, 5); });
    EXPECT_EQ(a.command, NET_ARROWS);
    ASSERT_EQ(a.fields.size(), 14u);
    EXPECT_EQ(a.fields[4].i(), 401);
    EXPECT_EQ(a.fields[9].count, 3);
    EXPECT_EQ(a.fields[10].f(), coded(2.5f));
    EXPECT_EQ(a.fields[11].f(), coded(0.5f));
    EXPECT_EQ(a.fields[12].i(), 503);
}

TEST_F(ClientSenders, FormatShortAndLongMode)
{
    // Runs the same arguments in both modes. The frame has 23 fields either way, so the server can
    // go on decoding by position; what changes is whether the extra arguments or placeholders fill
    // their places.
    for (int extend : {0, 1}) {
        SCOPED_TRACE(extend);
        const Frame f = frame_of([&] {
            send_format(kId, 3, extend, "X", nullptr, "%.2f", "", 1.5, 2, 10, 0, 12, 1, 0, 1, 0.25, 4, 5, 6, 7, 8,
                        9, 10, 11, 12);
        });
        EXPECT_EQ(f.command, NET_FORMAT);
        ASSERT_EQ(f.fields.size(), 23u);
        // On the wire each axis has its title and format together, whereas the call takes both
        // titles first and then both formats. Mixing up the two orders would put the second title
        // in field 2.
        EXPECT_EQ(f.fields[1].text(), std::string("X\0", 2));
        EXPECT_EQ(f.fields[2].text(), std::string("%.2f\0", 5));
        // A null title and an empty format go as an empty text.
        EXPECT_EQ(f.fields[4].text(), std::string(1, '\0'));
        EXPECT_EQ(f.fields[5].text(), std::string(1, '\0'));
        EXPECT_EQ(f.fields[3].f(), coded(1.5f));
        EXPECT_EQ(f.fields[12].f(), coded(0.25f));
        EXPECT_EQ(f.fields[20].f(), coded(4.0f));
        // In short mode the arguments 5 to 12 are dropped and -1 stands in their fields, as a
        // float or an int according to the field. The 0.25 and the 4 checked above cross in both
        // modes.
        if (extend == 0) {
            for (int k : {9, 10, 11, 17, 18, 19})
                EXPECT_EQ(f.fields[k].f(), kMinusOne) << k;
            EXPECT_EQ(f.fields[13].i(), -1);
            EXPECT_EQ(f.fields[21].i(), -1);
        } else {
            EXPECT_EQ(f.fields[9].f(), coded(5.0f));
            EXPECT_EQ(f.fields[11].f(), coded(7.0f));
            EXPECT_EQ(f.fields[13].i(), 8);
            EXPECT_EQ(f.fields[19].f(), coded(11.0f));
            EXPECT_EQ(f.fields[21].i(), 12);
        }
        EXPECT_EQ(f.fields[14].i(), 0);
        EXPECT_EQ(f.fields[16].i(), 1);
        EXPECT_EQ(f.fields[22].i(), 1);
    }
}

TEST_F(ClientSenders, AxesAndTheirTexts)
{
    const Frame y = frame_of([] { send_yaxes(kId, 2, "Volts", "%g", 0, 10, 12, 2, 0, -1, 0, nullptr); });
    EXPECT_EQ(y.command, NET_YAXIS);
    ASSERT_EQ(y.fields.size(), 15u);
    EXPECT_EQ(y.fields[1].text(), std::string("Volts\0", 6));
    // A null formula goes as one NUL.
    EXPECT_EQ(y.fields[3].text(), std::string(1, '\0'));
    // The values 1, 3 and 1 in fields 11 to 13 do not occur among the arguments, so they come from
    // send_yaxes itself. They keep the frame at the same 15 fields that send_zaxes2 fills from its
    // longer argument list.
    EXPECT_EQ(y.fields[11].f(), kOne);
    EXPECT_EQ(y.fields[12].i(), 3);
    EXPECT_EQ(y.fields[13].i(), 1);
    EXPECT_EQ(y.fields[14].f(), kZero);

    // All-blank texts go as an empty text, never as a blank the server
    // would keep the rest of an old title behind.
    const Frame z = frame_of([] {
        send_zaxes2(kId, 2, "   ", " ", 1.5, 1, 2, 11, 4, 2, 45, 0.5, 1, 3, 2, "x*2");
    });
    EXPECT_EQ(z.command, NET_ZAXIS);
    ASSERT_EQ(z.fields.size(), 15u);
    EXPECT_EQ(z.fields[1].text(), std::string(1, '\0'));
    EXPECT_EQ(z.fields[2].text(), std::string(1, '\0'));
    EXPECT_EQ(z.fields[3].text(), std::string("x*2\0", 4));
    // Arguments and fields run in different orders here: 1 lands in field 4, 0.5 in field 6, 11 in
    // field 10 and 45 in field 14. The test uses distinct values for these so that a swap is
    // noticed.
    EXPECT_EQ(z.fields[4].f(), kOne);
    EXPECT_EQ(z.fields[6].f(), coded(0.5f));
    EXPECT_EQ(z.fields[8].i(), 3);
    EXPECT_EQ(z.fields[9].i(), 2);
    EXPECT_EQ(z.fields[10].i(), 11);
    EXPECT_EQ(z.fields[14].f(), coded(45.0f));
    // Empty title, format and formula do not stop an axis request, unlike send_title, which sends
    // nothing for an empty text.
    EXPECT_EQ(frame_of([] { send_xaxes(kId, 2, "", "", 0, 1, 12, 0, 0, -1, 0, ""); }).command, NET_XAXIS);
}

TEST_F(ClientSenders, WindowControlAndEndOfDialogue)
{
    // Each case lists the command and the exact int fields that must follow it. The window number
    // comes first where there is one, and the end of the dialogue has no fields at all.
    struct Case {
        std::function<void()> call;
        int32_t command;
        std::vector<int32_t> ints;
    } cases[] = {
        {[] { send_clear_window(kId, 4); }, NET_CLEARWIN, {4}},
        {[] { send_draw_plot(kId, 4, 1); }, NET_DRAWPLOT, {4, 1}},
        {[] { send_animate(kId, 4, 50, 2); }, NET_ANIMATE, {4, 50, 2}},
        {[] { send_scale_to_frame(kId, 4, 1); }, NET_SCALEFRAME, {4, 1}},
        {[] { get_box_from_plot(kId, 4); }, NET_GETBOX, {4}},
        {[] { get_line_from_plot(kId, 4); }, NET_GETLINE, {4}},
        {[] { get_dot_from_plot(kId, -1); }, NET_GETDOT, {-1}},
        {[] { send_end_dialog(kId); }, NET_ENDDIALOG, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        const Frame f = frame_of(c.call);
        EXPECT_EQ(f.command, c.command);
        // Fatal, because the loop below indexes the fields by the expected count and would read
        // out of range in a shorter frame.
        ASSERT_EQ(f.fields.size(), c.ints.size());
        for (size_t k = 0; k < c.ints.size(); ++k)
            EXPECT_EQ(f.fields[k].i(), c.ints[k]);
    }
    const Frame l = frame_of([] { send_labelsize(kId, 1, 1, 2, 3, 4, 0.5); });
    ASSERT_EQ(l.fields.size(), 6u);
    EXPECT_EQ(l.fields[5].f(), coded(0.5f));
    // The exit request (8 bytes, no fields) is in server_alive_test.cpp:
    // it returns once the server has ended.
}

TEST_F(ClientSenders, PlotAnnotations)
{
    const Frame pct = frame_of([] { send_text(kId, 1, 16, 80, 5, "hi", 0); });
    EXPECT_EQ(pct.command, NET_TEXT_ANN);
    ASSERT_EQ(pct.fields.size(), 6u);
    // Unit 0 means percent: field 1 is 0 and the position is divided by 100, so 80 and 5 cross as
    // 0.8 and 0.05. Colour 16 is out of range here and goes as 0.
    EXPECT_EQ(pct.fields[1].i(), 0);
    EXPECT_EQ(pct.fields[2].i(), 0);
    EXPECT_EQ(pct.fields[3].f(), coded(0.8f));
    EXPECT_EQ(pct.fields[4].f(), coded(0.05f));
    EXPECT_EQ(pct.fields[5].text(), std::string("hi\0", 3));
    const Frame data = frame_of([] { send_text(kId, 1, 5, 80, 5, "hi", 1); });
    // Unit 1 means data coordinates: field 1 becomes 100, and 80 and 5 cross unscaled. Colour 5 is
    // in range and is kept.
    EXPECT_EQ(data.fields[1].i(), 100);
    EXPECT_EQ(data.fields[2].i(), 5);
    EXPECT_EQ(data.fields[3].f(), coded(80.0f));
    EXPECT_EQ(data.fields[4].f(), coded(5.0f));

    // send_text2 is never refused; a blank text goes as one NUL.
    for (const char *blank : {"", "   ", static_cast<const char *>(nullptr)}) {
        const Frame t = frame_of([&] { send_text2(kId, 1, 16, 90, 1.5, 1, 50, 20, blank, 0); });
        EXPECT_EQ(t.command, NET_ANNOTATION);
        ASSERT_EQ(t.fields.size(), 10u);
        EXPECT_EQ(t.fields[1].i(), 3);
        // Unlike send_text, send_text2 passes colour 16 on as it is. The position is still scaled
        // for unit 0: 50 arrives as 0.5.
        EXPECT_EQ(t.fields[2].i(), 16);
        EXPECT_EQ(t.fields[3].i(), 1);
        EXPECT_EQ(t.fields[5].f(), coded(90.0f));
        EXPECT_EQ(t.fields[7].f(), coded(0.5f));
        EXPECT_EQ(t.fields[9].text(), std::string(1, '\0'));
    }
    const Frame m = frame_of([] { send_mark(kId, 1, 16, 9, 3, 10, 20, 1); });
    ASSERT_EQ(m.fields.size(), 10u);
    EXPECT_EQ(m.fields[1].i(), 2);
    EXPECT_EQ(m.fields[2].i(), 0);
    EXPECT_EQ(m.fields[3].i(), 9);
    EXPECT_EQ(m.fields[4].i(), 3);
    // A mark has one point but shares the ten-field layout with its two-point relatives, so the
    // same point is sent twice, in fields 6 and 7 and again in 8 and 9. With unit 1 the 20 is not
    // divided.
    EXPECT_EQ(m.fields[6].f(), m.fields[8].f());
    EXPECT_EQ(m.fields[7].f(), m.fields[9].f());
    EXPECT_EQ(m.fields[7].f(), coded(20.0f));
    const Frame b = frame_of([] { send_box(kId, 1, 4, 2, 3, 10, 20, 30, 40, 0); });
    EXPECT_EQ(b.fields[1].i(), 1);
    // The second corner is scaled as well: for unit 0, 40 becomes 0.4.
    EXPECT_EQ(b.fields[9].f(), coded(0.4f));
    // Colour 16 is replaced by 0 for lines too.
    EXPECT_EQ(frame_of([] { send_line(kId, 1, 16, 2, 3, 1, 2, 3, 4, 1); }).fields[2].i(), 0);
}

TEST_F(ClientSenders, PageItems)
{
    // A null text leaves the text field out altogether, giving 10 fields, while an empty one sends
    // an eleventh that holds a single NUL. The server can tell "no text given" from "empty text"
    // by the count alone.
    const Frame none = frame_of([] { send_page_text(kId, 1, 2, 3, 1, 0.5, 30, nullptr); });
    EXPECT_EQ(none.command, NET_PAGEITEM);
    EXPECT_EQ(none.fields.size(), 10u);
    const Frame empty = frame_of([] { send_page_text(kId, 1, 2, 3, 1, 0.5, 30, ""); });
    ASSERT_EQ(empty.fields.size(), 11u);
    EXPECT_EQ(empty.fields[10].text(), std::string(1, '\0'));
    EXPECT_EQ(empty.fields[1].i(), 3);
    EXPECT_EQ(empty.fields[3].i(), 1);
    EXPECT_EQ(empty.fields[6].f(), kZero);
    EXPECT_EQ(empty.fields[8].f(), coded(0.5f));
    EXPECT_EQ(empty.fields[9].f(), coded(30.0f));
    const Frame arrow = frame_of([] { send_page_arrow(kId, 1, 2, 3, 4, 16, 2, 0.1); });
    ASSERT_EQ(arrow.fields.size(), 10u);
    // Field 0 tells the kinds of page item apart: 3 for an arrow, 4 for the signature below.
    // Colour 16 crosses unchanged here, in contrast to the plot annotations that turn it into 0.
    EXPECT_EQ(arrow.fields[0].i(), 3);
    EXPECT_EQ(arrow.fields[1].i(), 16);
    EXPECT_EQ(arrow.fields[7].f(), coded(4.0f));
    const Frame sig = frame_of([] { send_signature(kId, "me"); });
    ASSERT_EQ(sig.fields.size(), 11u);
    EXPECT_EQ(sig.fields[0].i(), 4);
    // A signature has just its kind and its text, so ints and floats between them are sent as
    // zeros to keep the text in field 10.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(sig.fields[k].i(), 0);
    for (int k = 4; k < 10; ++k)
        EXPECT_EQ(sig.fields[k].f(), kZero);
    EXPECT_EQ(sig.fields[10].text(), std::string("me\0", 3));
    const Frame logo = frame_of([] { send_add_logo(kId, 1, 2, 0.5, 0.5, nullptr); });
    EXPECT_EQ(logo.command, NET_LOGO);
    ASSERT_EQ(logo.fields.size(), 5u);
    // A null name still takes up its field, as one NUL; the count stays at 5, unlike for
    // send_page_text.
    EXPECT_EQ(logo.fields[4].text(), std::string(1, '\0'));
    const Frame cell = frame_of([] { send_draw_cell(kId, 2, 1, 2, 10, 8, 2, 1, 1); });
    EXPECT_EQ(cell.command, NET_PAGECELL);
    ASSERT_EQ(cell.fields.size(), 8u);
    EXPECT_EQ(cell.fields[3].f(), coded(10.0f));
    EXPECT_EQ(cell.fields[7].i(), 1);
}

TEST_F(ClientSenders, Output)
{
    // Null, empty and one-letter commands are replaced by "lp " with its trailing space, four
    // bytes with the NUL. The three-letter "lpr" further down goes through untouched.
    for (const char *shell : {static_cast<const char *>(nullptr), "", "x"}) {
        const Frame f = frame_of([&] { send_print(kId, 1, 12, 2, 1, 1, 0, shell); });
        ASSERT_EQ(f.fields.size(), 9u);
        EXPECT_EQ(f.fields[2].i(), 0);
        EXPECT_EQ(f.fields[4].text(), std::string("lp \0", 4));
    }
    const Frame lpr = frame_of([] { send_print(kId, 1, 12, 2, 1, 1, 1, "lpr"); });
    EXPECT_EQ(lpr.fields[4].text(), std::string("lpr\0", 4));
    EXPECT_EQ(lpr.fields[1].i(), 1);
    EXPECT_EQ(lpr.fields[3].i(), 1);
    EXPECT_EQ(lpr.fields[5].f(), coded(12.0f));
    EXPECT_EQ(lpr.fields[6].i(), 2);
    EXPECT_EQ(lpr.fields[7].i(), 1);

    const Frame tiff = frame_of([] { send_export(kId, 1, 1, "a.tif"); });
    EXPECT_EQ(tiff.command, NET_OUTPUT);
    ASSERT_EQ(tiff.fields.size(), 9u);
    EXPECT_EQ(tiff.fields[1].i(), 1);
    // Field 2 names the kind of output, since the requests share one command and one layout: 0 to
    // print, 1 for a PostScript file, 2 for an image and 3 for EPS. Fields without a meaning for
    // an image, such as the paper size in field 5, go as zero.
    EXPECT_EQ(tiff.fields[2].i(), 2);
    EXPECT_EQ(tiff.fields[3].i(), 1);
    EXPECT_EQ(tiff.fields[5].f(), kZero);
    EXPECT_EQ(tiff.fields[6].i(), 0);
    EXPECT_EQ(tiff.fields[7].i(), 0);

    const Frame eps = frame_of([] { send_create_eps(kId, 1, 2, 1, nullptr); });
    EXPECT_EQ(eps.fields[1].i(), 0);
    EXPECT_EQ(eps.fields[2].i(), 3);
    EXPECT_EQ(eps.fields[4].text(), std::string(1, '\0'));
    // No size is passed to send_create_eps, so the 1 in field 5 is the sender's own.
    EXPECT_EQ(eps.fields[5].f(), kOne);
    EXPECT_EQ(eps.fields[7].i(), 0);
    const Frame ps = frame_of([] { send_create_ps(kId, 1, 20, 1, 1, 0, 1, "p.ps"); });
    EXPECT_EQ(ps.fields[2].i(), 1);
    EXPECT_EQ(ps.fields[4].text(), std::string("p.ps\0", 5));
    EXPECT_EQ(ps.fields[7].i(), 1);

    // The eight fields of every output request, and a ninth: 1, answer it.
    for (const Frame *f : {&lpr, &tiff, &eps, &ps}) {
        ASSERT_EQ(f->fields.size(), 9u);
        EXPECT_EQ(f->fields[8].type, NET_INT);
        EXPECT_EQ(f->fields[8].i(), 1);
    }
}

// A PostScript size the server would drop without a word (above 1000 cm,
// or not a number) is refused by the library itself: nothing is sent and
// the program's error stream says why. 1000 cm itself goes out.
TEST_F(ClientSenders, PaperSizeAboveTheLimitIsRefusedWithAMessage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Covers a value just over the limit, a large one, infinity and NaN. NaN needs its own case
    // because comparisons such as size > 1000 are false for it, so a plain upper-bound test would
    // let it pass.
    for (double size : {1000.5, 1e7, inf, nan}) {
        SCOPED_TRACE(size);
        // Both senders write into the same capture, so the two messages are looked for by the name
        // of the call. The capture has to begin before the first call.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(frames_of([&] { send_print(kId, 1, size, 2, 0, 0, 0, "lpr"); }).empty());
        EXPECT_TRUE(frames_of([&] { send_create_ps(kId, 1, size, 2, 0, 0, 0, "big"); }).empty());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Ardeno : send_print: size "), std::string::npos) << said;
        EXPECT_NE(said.find("Ardeno : send_create_ps: size "), std::string::npos) << said;
        EXPECT_NE(said.find("refused (at most 1000); nothing sent"), std::string::npos) << said;
    }
    EXPECT_EQ(frame_of([] { send_create_ps(kId, 1, 1000, 2, 0, 0, 0, "edge"); }).fields[5].f(), coded(1000.0f));
}

// Arguments shared by the surface tests. The arrays must be at least as long as the counts passed
// with them: six values for the 3 x 2 grid or the six points, up to five contours, and 256 entries
// for a full colour table.
struct SurfaceArgs {
    float data[6] = {1, 2, 3, 4, 5, 6};
    float cont[5] = {1, 2, 3, 4, 5};
    int color[5] = {0, 1, 2, 3, 4}, style[5] = {}, mark[5] = {}, label[5] = {1, 1, 1, 1, 1};
    int add[4] = {1, 0, 1, 0};
    float pix[4] = {0, 10, 0, 255};
    short lut[256] = {};
};

TEST_F(ClientSenders, GridSurface)
{
    SurfaceArgs a;
    // Covers what changes the layout. A table of 256 sends 256 shorts per colour, while other
    // sizes send one. A format of "%", "" or null drops the last field, leaving 23. The add mode
    // is folded into the contour count as 10000 * 1 + 5 = 10005.
    struct Case {
        int nlut, nbcont, add_mode;
        const char *format;
        size_t fields;
        int32_t field8, lut_count;
    } cases[] = {
        {256, 2, 0, "%.1f", 24, 2, 256},
        {3, 2, 0, "%.1f", 24, 2, 1},
        {0, 5, 1, "%", 23, 10005, 1},
        {0, 5, 0, "", 23, 5, 1},
        {0, 5, 0, nullptr, 23, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nlut * 100 + c.nbcont * 10 + c.add_mode);
        const Frame f = frame_of([&] {
            send_datasurf(kId, 1, 3, 2, 0, 1, 0, 1, a.data, c.nbcont, a.cont, a.color, a.style, a.mark, a.label,
                          a.add, -8421, 1.5, a.pix, c.nlut, a.lut, a.lut, a.lut, 1, c.format, c.add_mode);
        });
        EXPECT_EQ(f.command, NET_DATASURF);
        ASSERT_EQ(f.fields.size(), c.fields);
        EXPECT_EQ(f.fields[7].count, 6);
        EXPECT_EQ(f.fields[8].i(), c.field8);
        // The five per-contour arrays must be as long as the number of contours, not as long as
        // the arrays in SurfaceArgs.
        for (int k = 9; k <= 13; ++k)
            EXPECT_EQ(f.fields[k].count, c.nbcont) << k;
        EXPECT_EQ(f.fields[14].count, 4);
        EXPECT_EQ(f.fields[16].f(), coded(1.5f));
        EXPECT_EQ(f.fields[18].i(), c.nlut);
        for (int k = 19; k <= 21; ++k) {
            EXPECT_EQ(f.fields[k].type, NET_SHORT);
            EXPECT_EQ(f.fields[k].count, c.lut_count);
        }
        // With a size other than 256 the single short carries the size itself, here 3, and not an
        // entry of the table.
        if (c.nlut == 3) {
            EXPECT_EQ(f.fields[19].s(), 3);
        }
        EXPECT_EQ(f.fields[22].i(), 1);
        if (c.fields == 24) {
            EXPECT_EQ(f.fields[23].text(), std::string("%.1f\0", 5));
        }
    }
    // A table of 256 without its arrays goes as no table.
    const Frame f = frame_of([&] {
        send_datasurf(kId, 1, 3, 2, 0, 1, 0, 1, a.data, 1, a.cont, a.color, a.style, a.mark, a.label, a.add, 0, 1,
                      a.pix, 256, nullptr, a.lut, a.lut, 0, "%g", 0);
    });
    ASSERT_EQ(f.fields.size(), 24u);
    // One null colour array out of three is enough: the size goes as 0 and one short stands in for
    // the table, so the positions after it do not shift.
    EXPECT_EQ(f.fields[18].i(), 0);
    EXPECT_EQ(f.fields[19].count, 1);
}

TEST_F(ClientSenders, ScatteredAndBuiltSurfaces)
{
    SurfaceArgs a;
    const Frame s = frame_of([&] {
        send_irregulardatasurf(kId, 1, 40, 30, 6, a.data, a.data, a.data, 5, a.cont, a.color, a.style, a.mark,
                               a.label, a.add, -1, 2, a.pix, 256, a.lut, a.lut, a.lut, 0, "%.2g", 1);
    });
    EXPECT_EQ(s.command, NET_IRREGSURF);
    ASSERT_EQ(s.fields.size(), 24u);
    // The width 40 crosses twice, in fields 1 and 7. Field 8 combines the add mode and the contour
    // count as in the grid request: 10000 * 1 + 5.
    EXPECT_EQ(s.fields[1].i(), 40);
    EXPECT_EQ(s.fields[2].i(), 30);
    EXPECT_EQ(s.fields[3].i(), 6);
    EXPECT_EQ(s.fields[6].count, 6);
    EXPECT_EQ(s.fields[7].i(), 40);
    EXPECT_EQ(s.fields[8].i(), 10005);
    EXPECT_EQ(s.fields[19].count, 256);

    const Frame b = frame_of([&] {
        send_buildsurface(kId, 1, 6, a.data, a.data, 5, a.cont, a.color, a.style, a.mark, a.label, a.add, 1.5,
                          a.pix, 7, a.lut, a.lut, a.lut, 1, "%", -8421, -8421, -8421, 0, 10, 1, 1);
    });
    EXPECT_EQ(b.command, NET_BUILDSURF);
    ASSERT_EQ(b.fields.size(), 28u);
    // There is no grid size in the arguments, so two zeros take its place ahead of the point count
    // 6. The table of size 7 is again reduced to one short.
    EXPECT_EQ(b.fields[1].i(), 0);
    EXPECT_EQ(b.fields[2].i(), 0);
    EXPECT_EQ(b.fields[3].i(), 6);
    EXPECT_EQ(b.fields[6].i(), 5);
    EXPECT_EQ(b.fields[7].i(), 5);
    EXPECT_EQ(b.fields[8].count, 5);
    EXPECT_EQ(b.fields[14].f(), coded(1.5f));
    EXPECT_EQ(b.fields[16].i(), 7);
    EXPECT_EQ(b.fields[17].count, 1);
    // The three limits and steps per axis cross as floats after the table, and the value -8421
    // goes through the coding like any other number.
    EXPECT_EQ(b.fields[21].f(), coded(-8421.0f));
    EXPECT_EQ(b.fields[25].f(), coded(10.0f));
    EXPECT_EQ(b.fields[27].i(), 1);
}

TEST_F(ClientSenders, ColourScaleViewAndMap)
{
    const Frame c = frame_of([] { send_colorscale(kId, 1, 1, 10, 20, 30, 40, 0, 255, 1, 3, 0, 1.0, 0, nullptr, "0 a"); });
    EXPECT_EQ(c.command, NET_COLORSCALE);
    ASSERT_EQ(c.fields.size(), 15u);
    // Field 2 as it crosses: type, count, 0.1 as (1000000, -7).
    std::vector<unsigned char> f2{c.fields[2].type};
    f2.resize(5);
    std::memcpy(f2.data() + 1, &c.fields[2].count, 4);
    f2.insert(f2.end(), c.fields[2].payload.begin(), c.fields[2].payload.end());
    EXPECT_EQ(f2, from_hex("02 01 00 00 00 40 42 0F 00 F9 FF FF FF"));
    // The unit argument 0 makes the four positions percentages, so 40 arrives as 0.4. With unit 1
    // in the second call, 10 stays 10.
    EXPECT_EQ(c.fields[5].f(), coded(0.4f));
    EXPECT_EQ(c.fields[8].type, NET_INT);
    // 1065353216 is 0x3F800000, the bit pattern of the float 1.0 carried in an int field. It is
    // not a mantissa and exponent pair, so a reader must not decode it as one.
    EXPECT_EQ(c.fields[8].i(), 1065353216);
    EXPECT_EQ(c.fields[12].i(), 0);
    EXPECT_EQ(c.fields[13].text(), std::string(1, '\0'));
    EXPECT_EQ(c.fields[14].text(), std::string("0 a\0", 4));
    const Frame units = frame_of([] { send_colorscale(kId, 1, 0, 10, 20, 30, 40, 0, 255, 1, 3, 0, 2, 1, "%g", ""); });
    EXPECT_EQ(units.fields[2].f(), coded(10.0f));

    const int addings[8] = {1, 0, 1, 1, 0, 0, 0, 0};
    const Frame v = frame_of([&] { send_datasurf3d(kId, 1, 30, 45, 8421, 0.5, 0, addings, 10, 2, 5); });
    EXPECT_EQ(v.command, NET_VIEW3D);
    ASSERT_EQ(v.fields.size(), 10u);
    EXPECT_EQ(v.fields[6].count, 8);
    // The last two arguments change places on the wire: the call ends in 2, 5, but 5 is in field 8
    // and 2 in field 9.
    EXPECT_EQ(v.fields[7].i(), 10);
    EXPECT_EQ(v.fields[8].i(), 5);
    EXPECT_EQ(v.fields[9].i(), 2);

    // Each element names its origin as 100 * array + index, so 303 can only be item 3 of
    // arrays[3]. This makes an exchange of two arrays visible, which equal contents would hide.
    int arrays[6][12];
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 12; ++j)
            arrays[k][j] = k * 100 + j;
    const Frame m = frame_of([&] {
        send_drawmap(kId, 1, 1, -180, 180, -90, 90, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                     arrays[5], nullptr);
    });
    EXPECT_EQ(m.command, NET_WORLDMAP);
    ASSERT_EQ(m.fields.size(), 13u);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(m.fields[k].count, 12);
    EXPECT_EQ(m.fields[4].i(3), 303);
    // Fields 5 and 6 are crossed over: the sixth array, with 501, precedes the fifth, with 401.
    // The other arrays keep the order of the call.
    EXPECT_EQ(m.fields[5].i(1), 501) << "widths in field 5";
    EXPECT_EQ(m.fields[6].i(1), 401) << "mark sizes in field 6";
    EXPECT_EQ(m.fields[7].f(), coded(-180.0f));
    EXPECT_EQ(m.fields[11].i(), 1);
    EXPECT_EQ(m.fields[12].text(), std::string(1, '\0'));
}

TEST_F(ClientSenders, WhichSendersWaitAndWhen)
{
    SurfaceArgs a;
    const int addings[8] = {};
    const int twelve[12] = {};
    // Expected order of queries and writes. "QF89Q" asks before the write and again after it,
    // "QF49" asks before it alone, and "F41" does not ask. The width and height 0 cases give "Q":
    // those requests are refused after the first query, so the refusal still costs a round trip.
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *events;
    } cases[] = {
        {"cell", [] { send_draw_cell(kId, 1, 1, 1, 5, 5, 2, 0, 0); }, "QF90"},
        {"print", [] { send_print(kId, 1, 10, 2, 0, 0, 0, "lp"); }, "QF89Q"},
        {"ps", [] { send_create_ps(kId, 1, 10, 2, 0, 0, 0, "a.ps"); }, "QF89Q"},
        {"export", [] { send_export(kId, 1, 0, "a.gif"); }, "QF89Q"},
        {"eps", [] { send_create_eps(kId, 1, 2, 0, "a.eps"); }, "QF89Q"},
        {"grid", [&] { send_datasurf(kId, 1, 3, 2, 0, 1, 0, 1, a.data, 0, a.cont, a.color, a.style, a.mark,
                                     a.label, a.add, 0, 1, a.pix, 0, a.lut, a.lut, a.lut, 0, "", 0); }, "QF49"},
        {"grid width 0", [&] { send_datasurf(kId, 1, 0, 2, 0, 1, 0, 1, a.data, 0, a.cont, a.color, a.style,
                                             a.mark, a.label, a.add, 0, 1, a.pix, 0, a.lut, a.lut, a.lut, 0, "",
                                             0); }, "Q"},
        {"scattered", [&] { send_irregulardatasurf(kId, 1, 4, 4, 6, a.data, a.data, a.data, 0, a.cont, a.color,
                                                   a.style, a.mark, a.label, a.add, 0, 1, a.pix, 0, a.lut, a.lut,
                                                   a.lut, 0, "", 0); }, "QF66Q"},
        {"scattered height 0", [&] { send_irregulardatasurf(kId, 1, 4, 0, 6, a.data, a.data, a.data, 0, a.cont,
                                                            a.color, a.style, a.mark, a.label, a.add, 0, 1, a.pix,
                                                            0, a.lut, a.lut, a.lut, 0, "", 0); }, "Q"},
        {"built", [&] { send_buildsurface(kId, 1, 6, a.data, a.data, 0, a.cont, a.color, a.style, a.mark, a.label,
                                          a.add, 1, a.pix, 0, a.lut, a.lut, a.lut, 0, "", 0, 1, 0.1, 0, 1, 0.1,
                                          0); }, "QF120Q"},
        {"3-D", [&] { send_datasurf3d(kId, 1, 30, 30, 8421, 1, 0, addings, 4, 1, 3); }, "QF86Q"},
        {"map", [&] { send_drawmap(kId, 1, 0, 0, 1, 0, 1, twelve, twelve, twelve, twelve, twelve, twelve, "."); },
         "QF121Q"},
        {"pick", [] { get_dot_from_plot(kId, 1); }, "F44"},
        {"colour scale", [] { send_colorscale(kId, 1, 0, 1, 1, 2, 2, 0, 255, 0, 3, 0, 1, 1, "%g", ""); }, "F67"},
        {"text", [] { send_text(kId, 1, 0, 1, 1, "t", 1); }, "F41"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(events_of(c.call), c.events) << c.name;
}

// What each output call returns and says, by the server's answer: none (a
// server of an older version) counts as made, as before; an answer that
// the output was made returns 1 silently; one that it was not returns 0
// after one line naming the call, with the server's words (or the call's
// own when the server gave none), shown as the program's own messages show
// outside text: control bytes, C1 controls (as characters and as bytes),
// marks of text direction, characters of no width and bytes that are no
// UTF-8 escaped, letters of any script kept.
TEST_F(ClientSenders, OutputCallsReturnAndSayWhatTheServerAnswers)
{
    // The four calls that act on the server's answer, reduced to one signature so that each can
    // run through the same cases. Their last member is the wording for a refusal that came without
    // words.
    struct Call {
        const char *name;
        int (*call)(int id);
        const char *none;   // the line's words for an answer without any
    } calls[] = {
        {"send_export", [](int id) { return send_export(id, 1, 0, "a"); }, "the server wrote no image"},
        {"send_create_ps", [](int id) { return send_create_ps(id, 1, 10, 2, 0, 0, 0, "a"); },
         "the server wrote no PostScript file"},
        {"send_create_eps", [](int id) { return send_create_eps(id, 1, 2, 0, "a"); },
         "the server wrote no EPS file"},
        {"send_print", [](int id) { return send_print(id, 1, 10, 2, 0, 0, 0, "lpr"); },
         "the server printed nothing"},
    };
    // Some literals are split, as in "\x9b" "2J", because a hex escape takes in as many hex digits
    // as follow it: "\x9b2J" would be read as one oversized character. Octal escapes stop after
    // three digits, so "\033[2J" needs no split.
    struct Case {
        const char *answer;   // STUB_EXPORT, null for none
        int result;
        const char *said;     // after "Ardeno : CALL: "; null for nothing
    } cases[] = {
        {nullptr, 1, nullptr},
        {"1:", 1, nullptr},
        {"0:image export needs a display; a not written", 0, "image export needs a display; a not written\n"},
        {"0:Unable to write: /full/a.ps (No space left on device)", 0,
         "Unable to write: /full/a.ps (No space left on device)\n"},
        {"0:", 0, ""},
        {"0:bad\033[2Jname", 0, "bad\\033[2Jname\n"},
        {"0:a\001b\nc\td\re\\f", 0, "a\\001b\\nc\\td\\re\\\\f\n"},
        {"0:del\177", 0, "del\\177\n"},
        {"0:c1 \xc2\x85 \xc2\x9b" "2J", 0, "c1 \\u0085 \\u009b2J\n"},
        {"0:raw \x85 \x9b" "2J \x80\x9f", 0, "raw \\x85 \\x9b2J \\x80\\x9f\n"},
        {"0:\xe2\x80\xae" "fig.gif \xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", 0,
         "\\u202efig.gif \\u202a\\u202b\\u202c\\u202d\n"},
        {"0:\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9 \xe2\x80\x8e\xe2\x80\x8f \xd8\x9c", 0,
         "\\u2066\\u2067\\u2068\\u2069 \\u200e\\u200f \\u061c\n"},
        {"0:a\xe2\x80\x8b" "b\xe2\x80\x8c" "c\xe2\x80\x8d" "d\xe2\x81\xa0" "e\xef\xbb\xbf", 0,
         "a\\u200bb\\u200cc\\u200dd\\u2060e\\ufeff\n"},
        {"0:bad \xff \xc3 \xc0\xaf \xed\xa0\x80 end\xe2\x80", 0,
         "bad \\xff \\xc3 \\xc0\\xaf \\xed\\xa0\\x80 end\\xe2\\x80\n"},
        {"0:\xc3\xa9" "crit \xc3\xa0 Besan\xc3\xa7on, \xce\xb1\xce\xb2, \xe6\x97\xa5\xe6\x9c\xac, \xf0\x9f\x93\x88", 0,
         "\xc3\xa9" "crit \xc3\xa0 Besan\xc3\xa7on, \xce\xb1\xce\xb2, \xe6\x97\xa5\xe6\x9c\xac, "
         "\xf0\x9f\x93\x88\n"},
    };
    // Each case takes a fresh client number, away from the stub that SetUp started under 7. Four
    // calls with 15 cases use 18 to 77, which stays below the 106 that stands for a client without
    // a connection. Many more cases would need that number raised.
    int id = kId + 10;
    for (const Call &call : calls) {
        SCOPED_TRACE(call.name);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.answer ? c.answer : "no answer");
            forget_record();
            // The answer is given to the stub through the environment, so it must be set before
            // start_stub. It is removed directly afterwards, or the next "no answer" case would
            // inherit it.
            if (c.answer)
                setenv("STUB_EXPORT", c.answer, 1);
            ASSERT_EQ(start_stub(++id), 1);
            unsetenv("STUB_EXPORT");
            values("hello:", "hello:");
            testing::internal::CaptureStderr();
            EXPECT_EQ(call.call(id), c.result);
            // Three outcomes: null means nothing is printed, an empty string selects the call's
            // own wording, and other text is expected after the name of the call. Non-empty texts
            // in the table already end in a newline; the call's own wording gets one here.
            const std::string expected = !c.said    ? ""
                                         : *c.said ? std::string("Ardeno : ") + call.name + ": " + c.said
                                                   : std::string("Ardeno : ") + call.name + ": " + call.none + "\n";
            EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
            EXPECT_GE(get_socket(id), 0) << "the connection stays";
            clear_client(id);
        }
        // Without a connection nothing is sent and nothing written.
        testing::internal::CaptureStderr();
        // Without a connection the result is 0 as for a refusal, but there is no message, since no
        // server has answered.
        EXPECT_EQ(call.call(kId + 99), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // The longest answer of bytes that each take an escape of four is still
    // one line, cut before an escape that would not fit whole.
    forget_record();
    // 1023 bytes that grow to four characters each make 4092, and with 22 characters of head and a
    // newline 4115. That is more than the 4096 of PIPE_BUF on Linux, so the line has to be cut
    // there.
    setenv("STUB_EXPORT", ("0:" + std::string(1023, '\x9b')).c_str(), 1);
    ASSERT_EQ(start_stub(++id), 1);
    unsetenv("STUB_EXPORT");
    values("hello:", "hello:");
    testing::internal::CaptureStderr();
    EXPECT_EQ(send_export(id, 1, 0, "a"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string head = "Ardeno : send_export: ";
    ASSERT_GT(said.size(), head.size() + 1000) << said;
    // A write of at most PIPE_BUF bytes to a pipe is not mixed with those of other processes, so a
    // message within this limit arrives as one piece.
    EXPECT_LE(said.size(), size_t{PIPE_BUF});
    EXPECT_EQ(said.substr(0, head.size()), head);
    EXPECT_EQ(said.back(), '\n');
    const std::string shown = said.substr(head.size(), said.size() - head.size() - 1);
    // Each escape is four characters, so a remainder would mean that the cut went through the
    // middle of one. The loop then checks that whole escapes are all there is.
    EXPECT_EQ(shown.size() % 4, 0u);
    for (size_t at = 0; at + 4 <= shown.size(); at += 4)
        ASSERT_EQ(shown.substr(at, 4), "\\x9b") << at;
}

TEST_F(ClientSenders, WaitingSenderWritesOnlyOnceTheServerIsIdle)
{
    // A busy server (2, then 1): the output goes only after the second
    // answer.
    forget_record();
    const int busy = kId + 1;
    // The stub answers the first query with 2 and the second with 1.
    ASSERT_EQ(start_stub(busy, nullptr, "2,1"), 1);
    values("hello:", "hello:");
    send_create_eps(busy, 1, 2, 0, "a.eps");
    // Serves as the end mark. It is sent by hand because record_of() writes its marker to kId and
    // not to this client.
    send_draw_plot(busy, 99, 0);
    std::string events;
    for (const std::string &l : lines("frame:17"))
        if (l.rfind("request:", 0) == 0)
            events += "Q";
        else if (l.rfind("frame:", 0) == 0)
            events += "F" + l.substr(6);
    // Two queries for the busy and the idle answer, then the write, the query that follows an
    // output, and the end mark. An output sent after the first answer would read "QF89".
    EXPECT_EQ(events, "QQF89QF17");
}

TEST_F(ClientSenders, AFailedWriteStopsLaterRequests)
{
    forget_record();
    const int gone = kId + 2;
    ASSERT_EQ(start_stub(gone, "close"), 1);
    values("closed", "closed");
    const float x[2] = {1, 2};
    testing::internal::CaptureStderr();
    // The first write still goes into the socket's buffer; the peer answers
    // it with a reset, which fails the next one, and from then on nothing
    // is written. After each write that went, the reset is waited for
    // (the socket reports its hang-up).
    for (int k = 0; k < 50 && get_socket(gone) >= 0; ++k) {
        const int socket = get_socket(gone);
        send_data2(gone, 1, 0, -1, 2, x, x, 0, 0, 0, 1, 1);
        if (get_socket(gone) >= 0) {
            // No events are requested, because poll reports a hang-up or an error even so. The
            // wait is limited to 30 seconds, so a reset that does not come cannot hang the test.
            pollfd p{socket, 0, 0};
            poll(&p, 1, 30000);
        }
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(get_socket(gone), -1);
    EXPECT_NE(out.find("connection of client " + std::to_string(gone) + " lost"), std::string::npos) << out;
    // Later senders, waiting or not, return at once.
    send_title(gone, 1, "t");
    // This one normally queries the server before writing, so it would be the one to block if a
    // lost connection were not noticed first.
    send_create_eps(gone, 1, 2, 0, "a.eps");
}

}  // namespace
