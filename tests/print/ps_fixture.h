// Shared set-up of the PostScript device tests: resets the print flags,
// writes documents into a temporary directory through the device, and
// checks every written file with ghostscript when the fixture ends.
#pragma once

#include <gtest/gtest.h>

#include "support/ghostscript.h"
#include "support/process.h"

#include "draw/device.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Sizes of the usual test plot: 19 cm by 15 cm.
inline constexpr int kWidthUm = 190000;
inline constexpr int kHeightUm = 150000;

inline void reset_print_flags()
{
    EPS = 0;
    TYPE_PS = 2;
    ROTATE = 0;
    SQUARE = 0;
    PLOT_SETTING = 0;
    PLOT_SETTING_OPEN = 1;
    PLOT_SETTING_CLOSE = 0;
    DRAW_PAGE_ANNOT = 0;
    for (float &v : Paper_pos)
        v = 0;
    for (int i = 0; i < 18; ++i)
        pixcolor[i] = pixcolordef[i];
    ps_set_output_name(nullptr);
    ps_init_limit();
}

class PsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        STR_hard_devices();
        reset_print_flags();
    }
    void TearDown() override
    {
        for (const std::string &p : written_) {
            std::string log;
            EXPECT_TRUE(ardeno_test::gs_valid(p, &log)) << p << "\n" << log;
        }
        reset_print_flags();
    }

    std::string path(const std::string &name) { return dir_.file(name); }

    // Opens `name` for appending (as the hardcopy path does), runs
    // psInit on it, then `body` and the closing calls of one rendering:
    // ps_grestore, and psEnd unless a page cell is being written (the
    // closing pass of a page calls psEnd without drawing).
    std::string render(const std::string &name, const std::function<void(DeviceInfo &)> &body = {},
                       int copies = 1, int width_um = kWidthUm, int height_um = kHeightUm)
    {
        std::string p = path(name);
        std::FILE *f = std::fopen(p.c_str(), "a+");
        EXPECT_NE(f, nullptr);
        if (!f)
            return p;
        const HardcopyDevice &d = hard_devices[HARD_PS];
        char error[512] = "";
        dev_ = DeviceInfo{};
        EXPECT_EQ(d.init(f, width_um, height_um, d.title_font, d.title_size, d.axis_font, d.axis_size, &dev_,
                         error, 0),
                  1);
        if (PLOT_SETTING_CLOSE) {
            dev_.end(dev_.user, copies);
        } else {
            if (body)
                body(dev_);
            ps_grestore();
            if (!PLOT_SETTING)
                dev_.end(dev_.user, copies);
        }
        std::fclose(f);
        remember(p);
        return p;
    }

    // Files checked with ghostscript at the end of the test.
    void remember(const std::string &p)
    {
        for (const std::string &q : written_)
            if (q == p)
                return;
        written_.push_back(p);
    }

    ardeno_test::TempDir dir_;
    DeviceInfo dev_;
    std::vector<std::string> written_;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// What a plain single plot drew: the part of the document after
// "% Main body begins here" (and its "%") and before the page end.
inline std::string body_of(const std::string &doc)
{
    const std::string mark = "% Main body begins here\n%\n";
    size_t at = doc.rfind(mark);
    if (at == std::string::npos)
        return std::string();
    at += mark.size();
    // The page end begins with the signature and logo, the copies or "showpage".
    size_t end = std::min({doc.find(" initgraphics\n/cm { 28.35 mul } def\n", at), doc.find("/#copies", at),
                           doc.find("showpage\n", at)});
    return doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
