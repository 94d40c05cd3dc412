// The data files of data export on window 0: when the common table is
// chosen and when blocks per curve, break rows, curves left out, a write
// that fails; the preview listing and its bound; the surface file.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/extract_file.h"
#include "base/staged_file.h"
#include "support/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

using ardeno_test::TempDir;

namespace {

constexpr float M = ARD_MISSING;

// Writes through a descriptor open on path, as on the file reserved for
// the output; the result of write(fd, path).
template <class Write>
int through_fd(const std::string &path, Write write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int r = write(fd, path.c_str());
    ::close(fd);
    return r;
}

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
        testing::internal::CaptureStdout();
        const int r = through_fd(path, Plot_extractonfile);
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
    testing::internal::CaptureStdout();
    EXPECT_EQ(through_fd(path, Plot_extractonfile), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ExtractFile, FailedWriteIsReported)
{
    std::vector<float> x(100000), y(100000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = y[i] = static_cast<float>(i % 50);
    clear_data(0);
    fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), 0, CURVE_DATA);
    testing::internal::CaptureStdout();
    EXPECT_EQ(through_fd("/dev/full", Plot_extractonfile), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Unable to write: /dev/full (No space left on device) \n");

    // A file reserved for it and not written whole does not stay.
    {
        StagedFile file(dir_.file("cut"), ".data", StagedFile::Numbered{});
        ASSERT_TRUE(file.made());
        ASSERT_EQ(dup2(::open("/dev/full", O_WRONLY | O_CLOEXEC), file.fd()), file.fd());
        testing::internal::CaptureStdout();
        EXPECT_EQ(Ard_write_extract(file, false), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\n Unable to write: " + dir_.file("cut.data") + " (No space left on device) \n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("cut.data")));
}

}  // namespace

namespace {

// The preview listing is the file's text, bounded: cut at a line end with
// the closing line, never at or over its byte limit.
class ExtractListing : public ExtractFile {
protected:
    std::string listing(const std::vector<Curve> &curves)
    {
        clear_data(0);
        for (const Curve &c : curves)
            fill_data(0, c.x.data(), c.y.data(), static_cast<int>(c.x.size()), c.slot, CURVE_DATA);
        return Ard_extract_listing();
    }
};

std::vector<float> ramp(int n, float from = 0)
{
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = from + static_cast<float>(i) * 0.001f;
    return v;
}

TEST_F(ExtractListing, SmallListingsMatchTheFileLineForLine)
{
    const std::vector<std::vector<Curve>> sets = {
        {{0, {1, M, 2}, {10, M, 11}}, {1, {1, M, 2}, {20, 5, 21}}, {2, {1, M, 2}, {30, 5, 31}}},
        {{0, {1, 2, 3}, {10, 11, 12}}, {1, {1, 2, 3}, {20, 500, 22}}},
        {{0, {M, 2}, {M, 3}}, {1, {1, 2}, {10, 11}}},
    };
    for (const auto &set : sets) {
        std::string file_msg;
        const std::string file = extract(set, &file_msg);
        testing::internal::CaptureStdout();
        const std::string text = listing(set);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), file_msg);
        EXPECT_EQ(text, file);
    }
}

TEST_F(ExtractListing, LongListingsAreCutAtALineEndBelowTheLimit)
{
    // Table lines of about 20 characters; a 512-curve table with lines of
    // several thousand characters; blocks of one curve each far larger
    // than the room left; many small blocks.
    std::vector<Curve> wide;
    const std::vector<float> wx = ramp(20, 1);
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        wide.push_back({s, wx, ramp(20, 1 + s * 0.01f)});
    std::vector<Curve> small_blocks;
    for (int s = 0; s < 400; ++s)
        small_blocks.push_back({s, ramp(5, 1 + s * 0.1f), ramp(5, 1)});
    struct Case {
        const char *what;
        std::vector<Curve> curves;
    } cases[] = {
        {"table", {{0, ramp(5000, 1), ramp(5000, 2)}, {1, ramp(5000, 1), ramp(5000, 3)}}},
        {"wide table", wide},
        {"one big block", {{0, ramp(5000, 1), ramp(5000, 2)}, {1, ramp(10, 50), ramp(10, 2)}}},
        {"many small blocks", small_blocks},
    };
    zone(0, 0, 100, 100);
    for (const Case &k : cases) {
        const std::string text = listing(k.curves);
        EXPECT_LE(text.size(), ARD_LISTING_BYTES - 1) << k.what;
        const std::string cut = kArdListingCut;
        ASSERT_GE(text.size(), cut.size()) << k.what;
        EXPECT_EQ(text.substr(text.size() - cut.size()), cut) << k.what;
        EXPECT_EQ(text.find(cut), text.size() - cut.size()) << k.what;
        // What comes before the closing line is the file's text up to a
        // line end.
        const std::string body = text.substr(0, text.size() - cut.size());
        ASSERT_FALSE(body.empty()) << k.what;
        EXPECT_EQ(body.back(), '\n') << k.what;
        const std::string file = extract(k.curves);
        EXPECT_GT(file.size(), body.size()) << k.what;
        EXPECT_EQ(file.compare(0, body.size(), body), 0) << k.what;
        // Cut no earlier than a further line would have overflowed.
        const size_t next = file.find('\n', body.size()) + 1;
        EXPECT_TRUE(body.size() > ARD_LISTING_SOFT || next + cut.size() >= ARD_LISTING_BYTES) << k.what;
    }
}

class SurfaceFile : public ExtractFile {
protected:
    void TearDown() override
    {
        SurfaceMapping &m = GRAPH[0].mapping;
        std::free(m.x);
        std::free(m.y);
        std::free(m.z);
        m.x = m.y = m.z = nullptr;
        m.point_count = 0;
        ExtractFile::TearDown();
    }
    // A 3 x 3 grid on 0..1 mapped to X 10..20, Y -1..1, Z = 100 + i.
    void grid()
    {
        SurfaceMapping &m = GRAPH[0].mapping;
        m.point_count = 9;
        m.x = static_cast<float *>(std::malloc(9 * sizeof(float)));
        m.y = static_cast<float *>(std::malloc(9 * sizeof(float)));
        m.z = static_cast<float *>(std::malloc(9 * sizeof(float)));
        for (int i = 0; i < 9; ++i) {
            m.x[i] = (i % 3) * 0.5f;
            m.y[i] = (i / 3) * 0.5f;
            m.z[i] = 100.0f + i;
        }
        m.xmin = 10, m.xmax = 20, m.ymin = -1, m.ymax = 1;
    }
    std::string write(int *result, std::string *printed)
    {
        const std::string path = dir_.file("surface.data");
        ardeno_test::write_file(path, "");
        testing::internal::CaptureStdout();
        *result = through_fd(path, Plot_extractsurfaceonfile);
        *printed = testing::internal::GetCapturedStdout();
        return ardeno_test::read_file(path);
    }
};

TEST_F(SurfaceFile, PointsInTheZoneWithTheirCountWhenSomeFellOutside)
{
    grid();
    int r = 0;
    std::string printed;
    zone(0, -5, 100, 5);
    EXPECT_EQ(write(&r, &printed), "10 -1 100\n15 -1 101\n20 -1 102\n10 0 103\n15 0 104\n20 0 105\n"
                                   "10 1 106\n15 1 107\n20 1 108\n");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(printed, "");

    zone(12, -1, 20, 0);   // bounds included
    EXPECT_EQ(write(&r, &printed), "15 -1 101\n20 -1 102\n15 0 104\n20 0 105\n");
    EXPECT_EQ(printed, "\n Surface extracted points: 4 \n");

    GRAPH[0].mapping.x[4] = std::nanf("");
    zone(0, -5, 100, 5);
    const std::string text = write(&r, &printed);
    EXPECT_EQ(text.find("104"), std::string::npos);
    EXPECT_EQ(printed, "\n Surface extracted points: 8 \n");
}

TEST_F(SurfaceFile, RegularGridWithoutPositionsGivesTheReadersPositions)
{
    // A regular grid's mapping may hold its values alone: the points then
    // stand where the grid readers put them, row 0 on top.
    SurfaceMapping &m = GRAPH[0].mapping;
    GRAPH[0].contour.mode = 0;
    m.columns = 3;
    m.rows = 2;
    m.point_count = 6;
    m.z = static_cast<float *>(std::malloc(6 * sizeof(float)));
    for (int i = 0; i < 6; ++i)
        m.z[i] = 100.0f + i;
    m.xmin = 10, m.xmax = 20, m.ymin = -1, m.ymax = 1;
    int r = 0;
    std::string printed;
    zone(0, -5, 100, 5);
    EXPECT_EQ(write(&r, &printed), "10 1 100\n15 1 101\n20 1 102\n10 -1 103\n15 -1 104\n20 -1 105\n");
    EXPECT_EQ(r, 1);
    // Values that do not fill the grid have no positions to give.
    m.point_count = 5;
    EXPECT_EQ(write(&r, &printed), "");
    EXPECT_EQ(r, 0);
    m.columns = m.rows = 0;
}

TEST_F(SurfaceFile, NoSurfaceOrNoFileWritesNothing)
{
    int r = 1;
    std::string printed;
    EXPECT_EQ(write(&r, &printed), "");
    EXPECT_EQ(r, 0);
    // The file reserved for a surface that has no points does not stay.
    {
        StagedFile file(dir_.file("none"), ".data", StagedFile::Numbered{});
        ASSERT_TRUE(file.made());
        EXPECT_EQ(Ard_write_extract(file, true), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("none.data")));
}

}  // namespace
