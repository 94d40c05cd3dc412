// The curve file of data export on window 0: when the common table is
// chosen and when blocks per curve, break rows, curves left out, and a
// write that fails.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/extract_file.h"
#include "support/process.h"

#include <string>
#include <vector>

using ardeno_test::TempDir;

namespace {

constexpr float M = ARD_MISSING;

struct Curve {
    int slot;
    std::vector<float> x, y;
};

class ExtractFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ard_set_current_window(0);
        clear_data(0);
        zone(0, 0, 100, 100);
    }
    void TearDown() override { clear_data(0); }

    static void zone(float lx, float ly, float hx, float hy)
    {
        BOX_EXTR[0] = 0;
        BOX_EXTR[1] = lx;
        BOX_EXTR[2] = ly;
        BOX_EXTR[3] = hx;
        BOX_EXTR[4] = hy;
    }
    // Fills the curves, writes the file and returns its text; *printed
    // gets the messages.
    std::string extract(const std::vector<Curve> &curves, std::string *printed = nullptr, int *result = nullptr)
    {
        clear_data(0);
        for (const Curve &c : curves)
            fill_data(0, c.x.data(), c.y.data(), static_cast<int>(c.x.size()), c.slot, CURVE_DATA);
        const std::string path = dir_.file("out.data");
        ardeno_test::write_file(path, "");
        Ard_strlcpy(Plot_extractname, path.c_str());
        testing::internal::CaptureStdout();
        const int r = Plot_extractonfile();
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = out;
        if (result)
            *result = r;
        return ardeno_test::read_file(path);
    }

    TempDir dir_;
};

TEST_F(ExtractFile, TableOrBlocks)
{
    struct Case {
        const char *what;
        std::vector<Curve> curves;
        const char *file;
    } cases[] = {
        {"a break of the reference is a row of the table",
         {{0, {1, M, 2}, {10, M, 11}}, {1, {1, M, 2}, {20, 5, 21}}},
         "1 10 20\nBreak\n2 11 21\n"},
        {"a reference point outside the zone is left out of the table",
         {{0, {1, 200, 2}, {10, 10, 11}}, {4, {1, 200, 2}, {20, 200, 21}}},
         "1 10 20\n2 11 21\n"},
        {"one point of the second curve outside the zone: blocks",
         {{0, {1, 2, 3}, {10, 11, 12}}, {1, {1, 2, 3}, {20, 500, 22}}, {2, {1, 2, 3}, {30, 31, 32}}},
         "CURVE NUMBER: 0 NUMBER OF POINTS: 3\n1 10\n2 11\n3 12\nNewCurve\n"
         "CURVE NUMBER: 1 NUMBER OF POINTS: 3\n1 20\n3 22\nNewCurve\n"
         "CURVE NUMBER: 2 NUMBER OF POINTS: 3\n1 30\n2 31\n3 32\nNewCurve\n"},
        {"different point counts: blocks, a break before the header",
         {{0, {1, 2}, {10, 11}}, {2, {-1, M, 1, 2}, {-1, M, 20, 21}}},
         "CURVE NUMBER: 0 NUMBER OF POINTS: 2\n1 10\n2 11\nNewCurve\n"
         "Break\nCURVE NUMBER: 2 NUMBER OF POINTS: 4\n1 20\n2 21\nNewCurve\n"},
        {"no reference point in the zone: blocks, an empty curve writes nothing",
         {{0, {-5, -6}, {1, 1}}, {1, {-5, -6}, {2, 2}}},
         ""},
    };
    for (const Case &k : cases) {
        int result = 0;
        EXPECT_EQ(extract(k.curves, nullptr, &result), k.file) << k.what;
        EXPECT_EQ(result, 1) << k.what;
    }
}

TEST_F(ExtractFile, CurveStartingUndefinedIsLeftOutWithOneMessage)
{
    std::string printed;
    const std::string text = extract({{0, {M, 2}, {M, 3}},
                                      {1, {1, 2}, {10, 11}},
                                      {2, {M, 5}, {M, 6}},
                                      {3, {1, 2}, {30, 31}}},
                                     &printed);
    EXPECT_EQ(text, "1 10 30\n2 11 31\n");
    EXPECT_EQ(printed, "\n Unable to extract some plot!! \n");

    // A hidden curve is not exported and not reported.
    clear_data(0);
    const float x[] = {M, 1}, y[] = {M, 1};
    fill_data(0, x, y, 2, 0, CURVE_DATA);
    GRAPH[0].shown[0] = 0;
    const std::string path = dir_.file("hidden.data");
    ardeno_test::write_file(path, "");
    Ard_strlcpy(Plot_extractname, path.c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_extractonfile(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ExtractFile, FailedWriteIsReported)
{
    std::vector<float> x(100000), y(100000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = y[i] = static_cast<float>(i % 50);
    clear_data(0);
    fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
    Ard_strlcpy(Plot_extractname, "/dev/full");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_extractonfile(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Unable to write the data file!! \n");

    Ard_strlcpy(Plot_extractname, dir_.file("missing/none.data").c_str());
    EXPECT_EQ(Plot_extractonfile(), 0);
}

}  // namespace
