// The sibling image program's exchange in process, without a display: the
// test holds one end of a socket pair as the sibling and the server code the
// other as its connection. Start-up frames 11 and 18, later frames 18 and
// 19 through the dispatcher, the plot image and colour tables sent back,
// and the update step of a trace.
#include <gtest/gtest.h>

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/rgb_drawing.h"
#include "base/globals.h"
#include "base/variant.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "netframe/net_frame.h"
#include "server/server.h"
#include "server/sibling.h"
#include "sibling_frames.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace server_test;

namespace {

template <class Cell>  // ArdColor of the tables, XColor of the basic colours
bool same_cell(const Cell &x, const NetColorCell &c)
{
    return x.pixel == c.pixel && x.red == c.red && x.green == c.green && x.blue == c.blue &&
           static_cast<uint8_t>(x.flags) == c.flags;
}

int lines_with(const std::string &out, const std::string &what)
{
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
        ++n;
    return n;
}

// Bytes waiting on fd (without reading them).
bool has_input(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

class Sibling : public ::testing::Test {
protected:
    void SetUp() override
    {
        NODISPLAYFROMNET = 1;
        NODISPLAYFROMNET2 = 0;
        XTSETSENSITIVE = 0;
        NET_COLORS = NetColours{};
        INITC = ColourSetup{};
        StackWindowInit(1);
        Orb_load_extra_color2();
        for (int w = 0; w < 12; ++w)
            clear_all_all(w);
        xplot_plot();
        Ard_set_current_window(0);
        RGBPLOT_WINDOW = -1;
        test_my_computer_data_type();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv_), 0);
        main_socket = sv_[0];
    }
    void TearDown() override
    {
        if (main_socket >= 0)
            close_socket(0);
        close(sv_[1]);
        for (int w = 0; w < 12; ++w)
            clear_all_all(w);
        NODISPLAYFROMNET = 0;
        XTSETSENSITIVE = 0;
    }
    int peer() const { return sv_[1]; }
    void send(int32_t command, const Fields &f = Fields()) { ASSERT_TRUE(send_frame(peer(), command, f)); }
    // Hands a frame to the dispatcher as the frame loop does.
    static void dispatch(int32_t command, const Fields &fields)
    {
        NetFrame f;
        f.command = command;
        init_trame(&f);
        for (const NetField &x : std::vector<NetField>(fields))
            f.field[f.nfield++] = x;
        NB_WAITINGFRAME = 1;
        anal_network_stream(&f);
        EXPECT_EQ(NB_WAITINGFRAME, 0);
    }
    // The sibling's start-up: frames 11 and 18, read and installed.
    void start_as_sibling(bool tables = true)
    {
        send(NET_COLORCELLS, sibling_cells_frame(200));
        send(NET_COLORTABLES, sibling_tables_frame(tables));
        Get_mainwindow_orbeta_colors();
        Set_mainwindow_orbeta_colors();
    }
    // Frame 19 with red k, green 255 - k and blue 40000 at every point.
    static void send_curves()
    {
        dispatch(NET_LUTCURVES, sibling_curves_frame(sibling_table(1, 0), sibling_table(-1, 255),
                                                     std::vector<int16_t>(256, static_cast<int16_t>(40000))));
    }

    int sv_[2] = {-1, -1};
};

TEST_F(Sibling, StartUpFramesInstallTheSiblingsColours)
{
    start_as_sibling();
    EXPECT_EQ(XTSETSENSITIVE, 1);
    EXPECT_EQ(INITC.colours_set, 1);
    EXPECT_EQ(INITC.lut_allocated, 0);
    EXPECT_EQ(COLORMAP.lut_count, 200);
    const auto cells = sibling_cells(256, 0);
    const auto basic = sibling_cells(16, 1, 200);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(COLORMAP.lut_pixel[k], k + 3) << k;
        EXPECT_EQ(COLORMAP.index_pixel[k], 255 - k) << k;
        EXPECT_TRUE(same_cell(COLORMAP.base[k], cells[static_cast<size_t>(k)])) << k;
        EXPECT_EQ(COLORMAP.red[k], k) << k;
        EXPECT_EQ(COLORMAP.green[k], 255 - k) << k;
        EXPECT_EQ(COLORMAP.blue[k], k / 2) << k;
    }
    for (int j = 0; j < 16; ++j) {
        EXPECT_TRUE(same_cell(graphic_colors[j], basic[static_cast<size_t>(j)])) << j;
        EXPECT_EQ(RGB[j].pixel, 200u + static_cast<unsigned>(j)) << j;
    }
    // Both frames were taken: nothing is left for the dispatcher.
    EXPECT_FALSE(has_input(main_socket));
}

// A first frame that is not a good frame 11 is consumed and the program
// keeps its own colours; the frame after it is left for the dispatcher.
TEST_F(Sibling, OtherFirstFramesLeaveTheProgramsOwnColours)
{
    struct Case {
        const char *what;
        int32_t command;
        Fields fields;
    };
    const Case cases[] = {
        {"hello", NET_HELLO, Fields()},
        {"11 without fields", NET_COLORCELLS, Fields()},
        {"11 with two fields", NET_COLORCELLS, Fields().i(256).ints({1, 2})},
        {"11 with text pixels", NET_COLORCELLS, Fields().i(256).t("abc").bytes({1, 2})},
        {"11 with integer pixel bytes", NET_COLORCELLS, Fields().i(256).ints({1, 2}).ints({1, 2})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        XTSETSENSITIVE = 0;
        INITC = ColourSetup{};
        StackWindowInit(1);
        const ColorMapTable before = COLORMAP;
        send(c.command, c.fields);
        send(NET_WAITINGFRAME);
        Get_mainwindow_orbeta_colors();
        Set_mainwindow_orbeta_colors();
        EXPECT_EQ(XTSETSENSITIVE, 0);
        EXPECT_EQ(INITC.colours_set, 1);
        EXPECT_EQ(std::memcmp(COLORMAP.base, before.base, sizeof before.base), 0);
        EXPECT_EQ(std::memcmp(COLORMAP.index_pixel, before.index_pixel, sizeof before.index_pixel), 0);
        NetFrame next;
        next.command = 0;
        ASSERT_TRUE(read_trame(main_socket, &next));
        EXPECT_EQ(next.command, NET_WAITINGFRAME);
        free_trame(&next);
    }
}

TEST_F(Sibling, StartUpRefusesASecondFrameThatIsNotGoodColourTables)
{
    struct Case {
        const char *what;
        int32_t command;
        Fields fields;
    };
    const Case cases[] = {
        {"hello", NET_HELLO, Fields()},
        {"a curve request", NET_DATA, Fields().i(1)},
        {"18 with two fields", NET_COLORTABLES, Fields().i(1).cells(sibling_cells(4))},
        {"18 with five fields", NET_COLORTABLES,
         Fields().i(1).cells(sibling_cells(4)).cells(sibling_cells(4)).shorts({1}).shorts({1})},
        {"18 with integer cells", NET_COLORTABLES, Fields().i(1).ints({1, 2}).cells(sibling_cells(4))},
        {"18 with integer tables", NET_COLORTABLES,
         Fields().i(1).cells(sibling_cells(4)).cells(sibling_cells(4)).shorts({1}).ints({1}).shorts({1}).shorts({1})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NET_COLORS = NetColours{};
        send(NET_COLORCELLS, sibling_cells_frame());
        send(c.command, c.fields);
        EXPECT_EQ(Ard_read_sibling_colours(main_socket), ARD_START_WRONG_SECOND);
        EXPECT_EQ(NET_COLORS.cell_count, 0);
    }
    // The sibling went away after its first frame.
    send(NET_COLORCELLS, sibling_cells_frame());
    shutdown(peer(), SHUT_WR);
    EXPECT_EQ(Ard_read_sibling_colours(main_socket), ARD_START_WRONG_SECOND);
}

// Lists longer than their records are cut; shorter ones fill only what
// they hold; table values above 255 are the table's highest.
TEST_F(Sibling, ListsAreCutToTheirRecords)
{
    const std::vector<int16_t> big(300, 1000);
    send(NET_COLORCELLS, sibling_cells_frame(100000, 300, 10));
    send(NET_COLORTABLES, Fields().i(1).cells(sibling_cells(300)).cells(sibling_cells(20, 1, 200)).shorts({0})
                              .shorts(big).shorts(sibling_table(1, 0, 10)).shorts(big));
    Get_mainwindow_orbeta_colors();
    EXPECT_EQ(NET_COLORS.pixel_count, 256);
    EXPECT_EQ(NET_COLORS.pixel_byte_count, 10);
    EXPECT_EQ(NET_COLORS.cell_count, 256);
    EXPECT_EQ(NET_COLORS.basic_count, 16);
    Set_mainwindow_orbeta_colors();
    EXPECT_EQ(COLORMAP.lut_count, 256);
    EXPECT_EQ(COLORMAP.lut_pixel[255], 258);
    EXPECT_EQ(COLORMAP.index_pixel[9], 246);
    EXPECT_EQ(COLORMAP.index_pixel[10], 10);  // not sent: as it was
    EXPECT_EQ(COLORMAP.red[255], 255);
    EXPECT_EQ(COLORMAP.green[9], 9);
    EXPECT_EQ(COLORMAP.green[10], 10);  // not sent: as it was
}

TEST_F(Sibling, LaterColourTablesChangeCellsAndOnlyWithTablesTheMapping)
{
    start_as_sibling();
    std::fill(std::begin(GRAPH[0].lut_red), std::end(GRAPH[0].lut_red), uint16_t(7));
    const unsigned long red_pixel = RGB[2].pixel;

    dispatch(NET_COLORTABLES, sibling_tables_frame(false, 5));
    const auto cells = sibling_cells(256, 5);
    const auto basic = sibling_cells(16, 6, 200);
    EXPECT_TRUE(same_cell(COLORMAP.base[17], cells[17]));
    EXPECT_TRUE(same_cell(graphic_colors[3], basic[3]));
    EXPECT_EQ(COLORMAP.red[3], 3);   // start-up tables kept
    EXPECT_EQ(COLORMAP.green[3], 252);
    EXPECT_EQ(GRAPH[0].lut_red[3], 7);
    EXPECT_EQ(RGB[2].pixel, red_pixel);

    // Tables of the sibling: red k, green k, blue 255 - k here.
    Fields f;
    f.i(2).cells(sibling_cells(256, 9)).cells(sibling_cells(16, 10, 200)).shorts({0}).shorts(sibling_table(1, 0))
        .shorts(sibling_table(1, 0)).shorts(sibling_table(-1, 255));
    dispatch(NET_COLORTABLES, f);
    EXPECT_TRUE(same_cell(COLORMAP.base[17], sibling_cells(256, 9)[17]));
    for (int k : {0, 3, 255}) {
        EXPECT_EQ(COLORMAP.green[k], k);
        EXPECT_EQ(COLORMAP.blue[k], 255 - k);
        EXPECT_EQ(GRAPH[0].lut_red[k], k);
        EXPECT_EQ(GRAPH[0].lut_green[k], k);
        EXPECT_EQ(GRAPH[0].lut_blue[k], 255 - k);
    }
    EXPECT_EQ(RGB[2].pixel, red_pixel);
}

TEST_F(Sibling, CurvesBuildTheLutWindowWithoutADialog)
{
    // Something in the window before: it goes.
    const float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    fill_data(0, x, y, 3, 40, CURVE_DATA);
    xplot_title(0, "old");
    send_curves();

    const int w = windownum;
    EXPECT_EQ(RGBPLOT_WINDOW, w);
    const GraphWindow &g = GRAPH[w];
    EXPECT_EQ(get_plotwin_no(w), 3);
    EXPECT_FALSE(this_curve_exist(w, 40));
    EXPECT_STREQ(g.title, "Build LUT");
    EXPECT_STREQ(g.xunits, "Pixel value");
    EXPECT_STREQ(g.yunits, "Intensity");
    EXPECT_STREQ(g.axis[AXIS_X].format, "%.0f");
    EXPECT_STREQ(g.axis[AXIS_Y].format, "%.0f");
    EXPECT_EQ(g.xmin, 0);
    EXPECT_EQ(g.xmax, 256);
    EXPECT_EQ(g.ymin, 0);
    EXPECT_EQ(g.ymax, 256);
    EXPECT_EQ(xmiDef[w], 0);
    EXPECT_EQ(xmaDef[w], 256);
    EXPECT_EQ(ymiDef[w], 0);
    EXPECT_EQ(ymaDef[w], 256);
    const int colours[3] = {0, 4, 1};
    for (int k = 0; k < 3; ++k) {
        const int c = RGBPLOT[k];
        ASSERT_TRUE(this_curve_exist(w, c)) << k;
        EXPECT_EQ(g.curves[c].drawn, 256);
        EXPECT_EQ(g.color[c], colours[k]);
        EXPECT_EQ(g.line_off[c], 0);
        EXPECT_EQ(g.line_style[c], 0);
        EXPECT_EQ(g.line_width[c], 3);
        EXPECT_EQ(g.curves[c].X[200], 200);
    }
    EXPECT_EQ(g.curves[RGBPLOT[0]].Y[200], 200);
    EXPECT_EQ(g.curves[RGBPLOT[1]].Y[200], 55);
    // Heights are unsigned: 40000 stays 40000.
    EXPECT_EQ(g.curves[RGBPLOT[2]].Y[0], 40000);
    EXPECT_TRUE(Ard_lut_curves_ready());
    EXPECT_EQ(W_plotstate[ARD_DLG_RGB_DRAWING].created, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_RGB_DRAWING].shown, 0);
}

TEST_F(Sibling, MalformedFramesAreIgnoredWithOneLine)
{
    start_as_sibling();
    const ColorMapTable before = COLORMAP;
    struct Case {
        const char *what;
        int32_t command;
        Fields fields;
    };
    const auto cells = sibling_cells(8, 3);
    const auto t = sibling_table(1, 0);
    const Case cases[] = {
        {"18 with two fields", NET_COLORTABLES, Fields().i(1).cells(cells)},
        {"18 with four fields", NET_COLORTABLES, Fields().i(1).cells(cells).cells(cells).shorts(t)},
        {"18 with six fields", NET_COLORTABLES,
         Fields().i(1).cells(cells).cells(cells).shorts(t).shorts(t).shorts(t)},
        {"18 with text cells", NET_COLORTABLES, Fields().i(1).t("cells").cells(cells)},
        {"18 with float tables", NET_COLORTABLES,
         Fields().i(1).cells(cells).cells(cells).shorts(t).shorts(t).floats({1}).shorts(t)},
        {"19 with 255 values", NET_LUTCURVES, sibling_curves_frame(t, t, sibling_table(1, 0, 255))},
        {"19 with two fields", NET_LUTCURVES, Fields().shorts(t).shorts(t)},
        {"19 with integer curves", NET_LUTCURVES, Fields().shorts(t).ints({1, 2}).shorts(t)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        dispatch(c.command, c.fields);
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(lines_with(out, "ignored"), 1) << out;
        EXPECT_EQ(lines_with(out, "\n"), 1) << out;
        EXPECT_EQ(std::memcmp(COLORMAP.base, before.base, sizeof before.base), 0);
        EXPECT_EQ(std::memcmp(COLORMAP.red, before.red, sizeof before.red), 0);
        EXPECT_EQ(get_plotwin_no(windownum), 0);
    }
}

TEST(PlotImage, CropKeepsAMarginAroundTheDrawing)
{
    struct Case {
        const char *what;
        int width, height;
        int top, bottom, left, right;  // drawn area, inclusive; top < 0: none
        PlotImageCrop expect;
    };
    const Case cases[] = {
        {"drawing from row 10, column 20 to row 200", 400, 300, 10, 200, 20, 250, {7, 206, 17}},
        {"white background only", 400, 300, -1, 0, 0, 0, {0, 300, 0}},
        {"drawing at the edges", 50, 40, 1, 39, 0, 49, {0, 40, 0}},
        {"one pixel", 50, 40, 20, 20, 30, 30, {17, 26, 27}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> image(static_cast<size_t>(c.width * c.height), 1);
        for (int y = std::max(c.top, 0); c.top >= 0 && y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x)
                image[static_cast<size_t>(y * c.width + x)] = 2;
        const PlotImageCrop got = Ard_crop_plot_image(image.data(), c.width, c.height);
        EXPECT_EQ(got.top, c.expect.top);
        EXPECT_EQ(got.bottom, c.expect.bottom);
        EXPECT_EQ(got.left, c.expect.left);
    }
}

// The palette of a converted image is relabelled by basic colour, in the
// order of the basic colours, each claiming its nearest palette entry
// unless an earlier one did.
TEST(PlotImage, RelabellingToBasicColours)
{
    uint16_t r[256], g[256], b[256];
    std::fill(r, r + 256, 128);
    std::fill(g, g + 256, 128);
    std::fill(b, b + 256, 128);
    auto entry = [&](int j, int red, int green, int blue) {
        r[j] = static_cast<uint16_t>(red);
        g[j] = static_cast<uint16_t>(green);
        b[j] = static_cast<uint16_t>(blue);
    };
    entry(0, 255, 255, 255);  // white
    entry(1, 0, 0, 0);        // black
    entry(2, 254, 1, 2);      // red, within the distance taken at once
    entry(6, 80, 159, 105);   // forest
    // Green (3) comes first to the forest entry 6, its nearest, and takes
    // it; forest (8) finds it taken. Magenta (4) takes the first grey entry,
    // 3. Nothing claims 4 or 5, which stay; above 15 is white.
    std::vector<unsigned char> pixels = {0, 1, 2, 3, 4, 5, 6, 15, 16, 200};
    Ard_relabel_to_basic(pixels.data(), pixels.size(), r, g, b);
    EXPECT_EQ(pixels, (std::vector<unsigned char>{1, 0, 2, 4, 4, 5, 3, 15, 1, 1}));
}

TEST_F(Sibling, PlotImageFrameCarriesTheCroppedImage)
{
    const int width = 60, height = 50;
    std::vector<unsigned char> image(static_cast<size_t>(width * height), 1);
    for (int y = 20; y <= 30; ++y)
        for (int x = 10; x <= 40; ++x)
            image[static_cast<size_t>(y * width + x)] = static_cast<unsigned char>((x + y) % 16);
    ASSERT_TRUE(Ard_send_plot_image(image.data(), width, height));
    ReceivedFrame f;
    ASSERT_TRUE(receive_whole(peer(), &f));
    EXPECT_EQ(f.command, NET_PLOTIMAGE);
    ASSERT_EQ(f.types, (std::vector<uint8_t>{NET_INT, NET_INT, NET_TEXT}));
    EXPECT_EQ(f.ints[0], std::vector<int32_t>{53});   // columns 7..59
    EXPECT_EQ(f.ints[1], std::vector<int32_t>{19});   // rows 17..35
    ASSERT_EQ(f.bytes[2].size(), 53u * 19u);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 53; ++x)
            ASSERT_EQ(f.bytes[2][static_cast<size_t>(y * 53 + x)],
                      image[static_cast<size_t>((y + 17) * width + x + 7)])
                << x << "," << y;
}

TEST_F(Sibling, ColourTableFrameHoldsOneChannelOrAllThree)
{
    const auto red = sibling_table(1, 0), green = sibling_table(-1, 255), blue = sibling_table(2, 1);
    ReceivedFrame f;
    ASSERT_TRUE(Plot_LUT_send(2, blue.data(), nullptr, nullptr));
    ASSERT_TRUE(receive_whole(peer(), &f));
    EXPECT_EQ(f.command, NET_LUT);
    ASSERT_EQ(f.types, (std::vector<uint8_t>{NET_INT, NET_SHORT}));
    EXPECT_EQ(f.ints[0], std::vector<int32_t>{2});
    EXPECT_EQ(f.shorts[1], blue);

    ASSERT_TRUE(Plot_LUT_send(3, red.data(), green.data(), blue.data()));
    ASSERT_TRUE(receive_whole(peer(), &f));
    ASSERT_EQ(f.types, (std::vector<uint8_t>{NET_INT, NET_SHORT, NET_SHORT, NET_SHORT}));
    EXPECT_EQ(f.ints[0], std::vector<int32_t>{3});
    EXPECT_EQ(f.shorts[1], red);
    EXPECT_EQ(f.shorts[2], green);
    EXPECT_EQ(f.shorts[3], blue);
}

// After the peer's end of dialogue has closed the connection, its
// descriptor number may be reused: nothing is written there, and the user
// is told.
TEST_F(Sibling, NothingIsWrittenOnceTheConnectionIsClosed)
{
    start_as_sibling();
    send_curves();
    ASSERT_TRUE(Ard_lut_curves_ready());
    const int old = main_socket;
    close_socket(0);
    EXPECT_EQ(main_socket, -1);
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
    ASSERT_EQ(p[0], old);  // the lowest free number comes back
    const auto table = sibling_table(1, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Plot_LUT_send(0, table.data(), nullptr, nullptr));
    const unsigned char image[4] = {0, 1, 2, 3};
    EXPECT_FALSE(Ard_send_plot_image(image, 2, 2));
    Plot_valueSendtoOrbeta();
    Plot_LUT_draw_red();
    Plot_LUT_draw_grey();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines_with(out, "No sibling program is connected"), 3) << out;
    EXPECT_FALSE(has_input(p[1]));
    char c;
    EXPECT_EQ(recv(peer(), &c, 1, MSG_DONTWAIT), 0);  // the end of the stream, nothing before it
    close(p[0]);
    close(p[1]);
}

TEST_F(Sibling, TracingActsOnlyWhereTheCurvesAre)
{
    start_as_sibling();
    send_curves();
    const int w = RGBPLOT_WINDOW;
    // Another window current: the curves are still where they were.
    Ard_set_current_window(3);
    EXPECT_TRUE(Ard_lut_curves_ready());
    // Gone from their window: the tracing tells and sends nothing.
    clear_data(w);
    EXPECT_FALSE(Ard_lut_curves_ready());
    testing::internal::CaptureStdout();
    Plot_LUT_draw_blue();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines_with(out, "No colour-table curves"), 1) << out;
    EXPECT_FALSE(has_input(peer()));
    // Curves of another length in the same slots do not count either.
    send_curves();
    const float x[3] = {0, 1, 2};
    fill_data(RGBPLOT_WINDOW, x, x, 3, RGBPLOT[1], CURVE_DATA);
    EXPECT_FALSE(Ard_lut_curves_ready());
}

TEST_F(Sibling, TraceUpdateStep)
{
    send_curves();
    const int w = RGBPLOT_WINDOW;
    float traced[256];
    std::fill(traced, traced + 256, -1.0f);
    for (int i = 100; i <= 150; ++i)
        traced[i] = 200.7f;
    traced[0] = 0;
    int16_t out[256];
    Ard_lut_apply_trace(w, RGBPLOT[0], traced, out);
    const float *Y = GRAPH[w].curves[RGBPLOT[0]].Y;
    EXPECT_EQ(Y[100], 200.7f);
    EXPECT_EQ(Y[150], 200.7f);
    EXPECT_EQ(out[100], 200);
    EXPECT_EQ(out[150], 200);
    EXPECT_EQ(Y[0], 0);
    EXPECT_EQ(Y[99], 99);
    EXPECT_EQ(out[99], 99);
    EXPECT_EQ(out[151], 151);
    // Heights above 32767 go back as the 16-bit words they came as.
    Ard_lut_apply_trace(w, RGBPLOT[2], traced, out);
    EXPECT_EQ(static_cast<uint16_t>(out[99]), 40000);
    EXPECT_EQ(out[120], 200);
}

}  // namespace
