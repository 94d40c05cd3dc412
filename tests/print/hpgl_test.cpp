// The HPGL device as golden texts: the head and end of a document, the
// device record, pens, line types, markers, label origins, chains of
// segments and filled bands, and the fallbacks for what lies outside the
// plotter's tables.
#include <gtest/gtest.h>

#include "draw/device.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// What the device writes on a temporary file: the head written by
// hpglInit, and what `body` draws after it.
struct HpglRun {
    std::string head, body;
    DeviceInfo dev;
};

HpglRun run_hpgl(const std::function<void(DeviceInfo &)> &body, int width_um = 190000, int height_um = 150000)
{
    HpglRun r;
    std::FILE *f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f)
        return r;
    char error[512] = "";
    EXPECT_EQ(hpglInit(f, width_um, height_um, "1", 14.0, "1", 12.0, &r.dev, error, 0), 1);
    std::fflush(f);
    const long head_end = std::ftell(f);
    if (body)
        body(r.dev);
    std::fflush(f);
    const long end = std::ftell(f);
    std::string all(size_t(end), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(all.data(), 1, all.size(), f), all.size());
    std::fclose(f);
    r.head = all.substr(0, size_t(head_end));
    r.body = all.substr(size_t(head_end));
    return r;
}

}  // namespace

TEST(Hpgl, DocumentHeadRecordAndEnd)
{
    const HpglRun r = run_hpgl([](DeviceInfo &d) { d.end(d.user, 1); });
    EXPECT_EQ(r.head, "PG;IN;\nDI1,0;\nIW80,320,10080,7520;\n");
    EXPECT_EQ(r.body, "SP;PG;IN;\n");
    EXPECT_EQ(r.dev.flags, 1);
    EXPECT_EQ(r.dev.area_width, 7600);   // 190000 um / 25
    EXPECT_EQ(r.dev.area_height, 6000);
    EXPECT_EQ(r.dev.border_pad, 200);
    EXPECT_EQ(r.dev.axis_pad, 254);      // (int)(12 * 1016 * 1.5 / 72)
    EXPECT_EQ(r.dev.axis_char_width, 254);
    EXPECT_EQ(r.dev.axis_char_height, 112);   // (int)(12 * 1016 * 0.666 / 72)
    EXPECT_EQ(r.dev.title_char_width, 296);
    EXPECT_EQ(r.dev.title_char_height, 131);
    EXPECT_EQ(r.dev.tick_length, 250);
    EXPECT_EQ(r.dev.legend_pad, 250);
    EXPECT_EQ(r.dev.legend_width, 50);
    EXPECT_EQ(r.dev.max_segments, 1000000);
    // A plot larger than the plotter's window is drawn on all of it.
    const HpglRun big = run_hpgl({}, 250025, 180025);
    EXPECT_EQ(big.dev.area_width, 10000);
    EXPECT_EQ(big.dev.area_height, 7200);
    EXPECT_EQ(run_hpgl({}, 250000, 180000).dev.area_width, 10000);
}

TEST(Hpgl, PensLineTypesAndMarkers)
{
    const int pens[8] = {3, 4, 5, 6, 7, 8, 2, 1};
    const char *line_types[8] = {"LT;", "LT4;", "LT5;", "LT6;", "LT2;", "LT4;", "LT5;", "LT6;"};
    const char *markers[8] = {"L", "K", "M", "O", "G", "F", "E", "A"};
    const int seg[4] = {0, 0, 10, 20};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const HpglRun line = run_hpgl([&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, SEG_DATA, i, i, 0); });
        EXPECT_EQ(line.body, "SP" + std::to_string(pens[i]) + ";" + line_types[i] +
                                 "PU;PA80,7520;\nPD;PA90,7500;\nPU;");
        const HpglRun mark = run_hpgl([&](DeviceInfo &d) { d.dot(d.user, 100, 200, DOT_MARK, i, i, 1); });
        EXPECT_EQ(mark.body, "PU;PA180,7320;\nSP" + std::to_string(pens[i]) + ";LT;CS5;LO4;SI0.15;SM" +
                                 markers[i] + ";PR0,0;SM;CS;\n");
    }
    // Frame lines take pen 1, style 1 pen 2, both solid.
    EXPECT_EQ(run_hpgl([&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, SEG_FRAME, 1, 5, 0); }).body,
              "SP1;LT;PU;PA80,7520;\nPD;PA90,7500;\nPU;");
    EXPECT_EQ(run_hpgl([&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, 1, 0, 5, 0); }).body.substr(0, 8), "SP2;LT;P");
    EXPECT_EQ(run_hpgl([](DeviceInfo &d) { d.dot(d.user, 0, 0, DOT_PIXEL, 0, 7, 1); }).body, "PU;PA80,7520;\nSP1;PD;PU;\n");
    EXPECT_EQ(run_hpgl([](DeviceInfo &d) { d.dot(d.user, 0, 0, DOT_SOLID, 0, 0, 1); }).body,
              "PU;PA80,7520;\nSP3;LT;PM0;CI40;PM2;FT;EP;\n");
}

TEST(Hpgl, TextsCarryTheirLabelOriginAndSize)
{
    const char *origins[9] = {"LO5;", "LO2;", "LO3;", "LO6;", "LO9;", "LO8;", "LO7;", "LO4;", "LO1;"};
    for (int just = 0; just <= 8; ++just) {
        SCOPED_TRACE(just);
        const HpglRun r =
            run_hpgl([&](DeviceInfo &d) { d.text(d.user, 100, 200, "Time (s)", just, TEXT_AXIS, 0, 1, 1, 0); });
        // Axis text: 12 pt is 0.282 cm wide and 0.423 cm high.
        EXPECT_EQ(r.body, std::string("PU;SP1;PA180,7320;SI0.281940,0.423333;") + origins[just] + "\nLBTime (s)\003;");
    }
    const HpglRun title = run_hpgl([](DeviceInfo &d) { d.text(d.user, 0, 0, "T", 0, TEXT_TITLE, 0, 1, 1, 0); });
    EXPECT_EQ(title.body, "PU;SP1;PA80,7520;SI0.328930,0.493889;LO5;\nLBT\003;");
    // A text's size factors enlarge it, in either font and along each way.
    const struct {
        int style;
        double width_factor, height_factor;
        const char *size;
    } sized[] = {
        {TEXT_AXIS, 3, 3, "SI0.845820,1.270000;"},
        {TEXT_TITLE, 2, 2, "SI0.657860,0.987778;"},
        {TEXT_AXIS, 0.5, 2, "SI0.140970,0.846667;"},
    };
    for (const auto &c : sized) {
        const HpglRun r = run_hpgl([&](DeviceInfo &d) {
            d.text(d.user, 0, 0, "T", 0, c.style, 0, c.width_factor, c.height_factor, 0);
        });
        EXPECT_EQ(r.body, std::string("PU;SP1;PA80,7520;") + c.size + "LO5;\nLBT\003;") << c.style;
    }
    // Markup codes of a text never end its label early.
    const HpglRun coded = run_hpgl([](DeviceInfo &d) { d.text(d.user, 0, 0, "a\003b\001c", 0, TEXT_AXIS, 0, 1, 1, 0); });
    EXPECT_NE(coded.body.find("LBabc\003;"), std::string::npos) << coded.body;
}

TEST(Hpgl, ConnectedSegmentsMakeOneChainAndWideOnesABand)
{
    const int chain[12] = {0, 0, 10, 0, 10, 0, 10, 10, 50, 50, 60, 60};
    EXPECT_EQ(run_hpgl([&](DeviceInfo &d) { d.seg(d.user, 3, chain, 1, SEG_DATA, 0, 0, 0); }).body,
              "SP3;LT;PU;PA80,7520;\nPD;PA90,7520;\nPD;PA90,7510;\nPU;PA130,7470;\nPD;PA140,7460;\nPU;");
    // A band 4 units wide around a horizontal segment, its corners written
    // as plain integers.
    const int wide[4] = {0, 100, 100, 100};
    const std::string band = run_hpgl([&](DeviceInfo &d) { d.seg(d.user, 1, wide, 4, SEG_DATA, 0, 0, 0); }).body;
    EXPECT_EQ(band, "SP3;LT;PU;PA80,7418;PM0;PD,PA180,7418;PA180,7422;PA80,7422;\nPM2;FP;EP;PU;");
    EXPECT_EQ(band.find("%D"), std::string::npos);
}

// What the engine may pass beyond the plotter's tables is drawn with a
// fallback and reported once a document on standard output; the process
// goes on.
TEST(Hpgl, ArgumentsOutsideTheTablesFallBackAndAreReportedOnce)
{
    struct Case {
        const char *what;
        std::function<void(DeviceInfo &)> draw;
        const char *expect;    // in the output
        const char *message;   // on standard output
    };
    const int seg[4] = {0, 0, 10, 20};
    const Case cases[] = {
        {"colour 12 as 4", [&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, SEG_DATA, 0, 12, 0); }, "SP7;LT;",
         "out of range line color 12 in hpglLine\n"},
        {"dash 9", [&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, SEG_DATA, 9, 0, 0); }, "SP3;LT4;",
         "out of range line style 9 in hpglLine\n"},
        {"line style 3", [&](DeviceInfo &d) { d.seg(d.user, 1, seg, 1, 3, 0, 0, 0); }, "SP1;LT;",
         "unknown style 3 in hpglLine\n"},
        {"text style 4 as axis text", [](DeviceInfo &d) { d.text(d.user, 0, 0, "x", 0, TEXT_SMALL, 0, 1, 1, 0); },
         "SI0.281940,0.423333;", "bad text style 4 in hpglText\n"},
        {"text style 5", [](DeviceInfo &d) { d.text(d.user, 0, 0, "x", 0, TEXT_SMALL_BOXED, 0, 1, 1, 0); },
         "SI0.281940,0.423333;", "bad text style 5 in hpglText\n"},
        {"justification 9", [](DeviceInfo &d) { d.text(d.user, 0, 0, "x", 9, TEXT_AXIS, 0, 1, 1, 0); }, "LO5;",
         "bad justification type 9 in hpglText\n"},
        {"dot colour 16", [](DeviceInfo &d) { d.dot(d.user, 0, 0, DOT_PIXEL, 0, 16, 1); }, "SP3;PD;PU;",
         "unknown color 16 in hpglDot\n"},
        {"marker 14", [](DeviceInfo &d) { d.dot(d.user, 0, 0, DOT_MARK, 14, 0, 1); }, "SME;",
         "unknown marker type 14 in hpglDot\n"},
        {"dot style 7", [](DeviceInfo &d) { d.dot(d.user, 0, 0, 7, 0, 0, 1); }, "SP3;PD;PU;",
         "unknown marker style 7 in hpglDot\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        const HpglRun r = run_hpgl([&](DeviceInfo &d) {
            c.draw(d);
            c.draw(d);
            d.end(d.user, 1);
        });
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.message);
        EXPECT_NE(r.body.find(c.expect), std::string::npos) << r.body;
        EXPECT_EQ(r.body.substr(r.body.size() - 10), "SP;PG;IN;\n");
    }
}
