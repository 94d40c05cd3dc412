// Binary, transposed, arrow and standard-input reads. The binary fixtures
// come from the small generator below, written field by field.
#include "reader_fixture.h"

#include "read/byteorder.h"
#include "read/readers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace reader_test;
using ardeno_test::write_file;

namespace {

// Bytes of fixture files.
struct Bytes {
    std::string data;
    // Appends the four bytes of v, highest first when big is set: 256 gives 00 00 01 00 big and 00
    // 01 00 00 little. The mask with 0xff keeps one byte per step, so negative values come out in
    // two's complement.
    void i32(int32_t v, bool big)
    {
        for (int k = 0; k < 4; ++k) data += static_cast<char>(big ? (v >> (24 - 8 * k)) & 0xff : (v >> (8 * k)) & 0xff);
    }
    // Appends v exactly as it lies in memory, so in the byte order of the machine running the
    // test. T has to be a plain number type, because its bytes are copied without conversion.
    template <typename T>
    void host(T v)
    {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        data.append(b, sizeof v);
    }
};

// The own binary column format: header, divisors, then rows of values.
std::string own_file(bool big, const std::vector<int32_t> &divisors, const std::vector<std::vector<int32_t>> &rows,
                     size_t padTo = 0, int64_t claimRows = -1)
{
    // Six bytes of tag and byte order, two counts of four bytes, then the divisors: with three
    // columns the first row starts at 6 + 8 + 12 = 26.
    Bytes b;
    b.data = "ARD0";
    b.data += '\0';
    b.data += big ? '\0' : '\1';
    b.i32(static_cast<int32_t>(divisors.size()), big);
    // A claimed count replaces the real one, to build headers that do not match their rows. Since
    // -1 stands for the real count it cannot itself be claimed; the negative case uses -5.
    b.i32(claimRows != -1 ? static_cast<int32_t>(claimRows) : static_cast<int32_t>(rows.size()), big);
    for (int32_t d : divisors) b.i32(d, big);
    for (const auto &r : rows)
        for (int32_t v : r) b.i32(v, big);
    if (b.data.size() < padTo) b.data.resize(padTo, '\0');
    return b.data;
}

// Detects the type first and hands it to the reader through the global FILE_TYPE, so the two steps
// must stay in this order. Column 1 is X, and YColumn 0 asks for the others as curves.
int read_detected(const std::string &path, std::string *out = nullptr)
{
    int type = -1, c = 0, r = 0;
    Orb_readfilecheckgif(path.c_str(), &type, &c, &r);
    FILE_TYPE = type;
    int lines = 0, columns = 0, step = 0;
    testing::internal::CaptureStdout();
    int result = ReadGraFile(&lines, &columns, 0, 1, 0, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return result;
}

// One raw read with its settings and results. Set the fields first, then call run; raw data has no
// header to take the column count from. lines and columns go to the reader by address, so use a
// new object for a new read.
struct RawRead {
    int lines = 0, columns = 0, skip = 0, xcol = 1, ycol = 0, step = 1;
    double undef = ARD_NO_UNDEF;
    std::string out;
    int result = -1;
    RawRead &run(const std::string &path, int type, int isSigned, bool transposed = false)
    {
        FILE_TYPE = 5;
        FILEBINTYPE = type;
        FILEBINSIGNE = isSigned;
        testing::internal::CaptureStdout();
        result = transposed ? ReadGraFileExchange(&lines, &columns, skip, xcol, ycol, &step, undef, 0, path.c_str(), nullptr)
                            : ReadGraFile(&lines, &columns, skip, xcol, ycol, &step, undef, 0, path.c_str(), nullptr);
        out = testing::internal::GetCapturedStdout();
        return *this;
    }
};

}  // namespace

// The same content is written in each byte order and has to read alike. It takes 14 + 12 + 24 = 50
// bytes; the padding to 256 shows that the row count, not the end of the file, stops the read.
TEST_F(ReaderTest, OwnFormatInBothByteOrders)
{
    for (bool big : {true, false}) {
        reset_read_state();
        std::string path = dir.file(big ? "big.ard" : "little.ard");
        write_file(path, own_file(big, {1, 1, 2}, {{1, 10, 7}, {2, -8421, -8421}}, 256));
        ASSERT_EQ(read_detected(path), 1) << big;
        EXPECT_EQ(FILE_TYPE, 4);
        ASSERT_EQ(curve_count(), 2);
        // -8421 marks a missing value and becomes M. The divisor 2 of the third column does not
        // hide the mark, while the 7 there becomes 7 / 2 = 3.5.
        EXPECT_EQ(curve(0), (Points{{1, 10}, {2, M}}));
        EXPECT_EQ(curve(1), (Points{{1, 3.5f}, {2, M}}));
        EXPECT_EQ(LAST_READ[0], -1);
        EXPECT_EQ(LAST_READ[1], 0);
        EXPECT_EQ(LAST_READ[2], 1);
    }
}

TEST_F(ReaderTest, OwnFormatRefusesBadHeaders)
{
    // The first case claims 1,000,000 rows of 8 bytes in a file of 30. In the second, 0x7fffffff
    // rows of 8 bytes make 17,179,869,176, which cut to 32 bits would be -8. The last case also
    // lacks its one claimed row, yet the column message is expected.
    struct Case {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"more rows than the file holds", own_file(false, {1, 1}, {{1, 2}}, 0, 1000000), "Corrupted file!!!!"},
        {"rows that overflow 32 bits", own_file(false, {1, 1}, {{1, 2}}, 0, 0x7fffffff), "Corrupted file!!!!"},
        {"no rows", own_file(false, {1, 1}, {}, 0, 0), "Corrupted file!!!!"},
        {"negative rows", own_file(false, {1, 1}, {{1, 2}}, 0, -5LL), "Corrupted file!!!!"},
        {"zero divisor", own_file(false, {1, 0}, {{1, 2}}), "Corrupted file!!!!"},
        {"too many columns", own_file(false, std::vector<int32_t>(600, 1), {}, 0, 1), "Too many columns"},
    };
    for (const auto &c : cases) {
        reset_read_state();
        std::string path = dir.file("bad.ard");
        write_file(path, c.bytes);
        FILE_TYPE = 4;
        int lines = 0, columns = 0, step = 0;
        testing::internal::CaptureStdout();
        int result = ReadGraFile(&lines, &columns, 0, 1, 0, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 2) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(curve_count(), 0) << c.name;
    }
    // A header cut short reads nothing, silently.
    write_file(dir.file("short.ard"), "ARD0\0\1");
    FILE_TYPE = 4;
    int lines = 0, columns = 0, step = 0;
    EXPECT_EQ(ReadGraFile(&lines, &columns, 0, 1, 0, &step, ARD_NO_UNDEF, 0, dir.file("short.ard").c_str(), nullptr), 0);
}

TEST_F(ReaderTest, RawRecordsOfEveryElementType)
{
    // The bytes ff and 80 read as 255 and 128 unsigned but as -1 and -128 signed. The 32-bit case
    // stays signed even with isSigned 0, and NaN comes back as 3.4028235e38, the largest float.
    struct Case {
        const char *name;
        int type, isSigned;
        std::string bytes;  // two records of two elements
        Points want;
    } cases[] = {
        {"unsigned 8-bit", 2, 0, "\x01\xff\x02\x80", {{1, 255}, {2, 128}}},
        {"signed 8-bit", 2, 1, "\x01\xff\x02\x80", {{1, -1}, {2, -128}}},
        {"unsigned 16-bit", 3, 0, "", {{1, 65535}, {2, 7}}},
        {"signed 16-bit", 3, 1, "", {{1, -1}, {2, 7}}},
        {"signed 32-bit", 4, 0, "", {{1, -100000}, {2, 7}}},
        {"float with NaN", 5, 0, "", {{1, 3.4028235e38f}, {2, 0.5f}}},
    };
    for (auto &c : cases) {
        Bytes b;
        if (c.type == 3) {
            b.host<uint16_t>(1), b.host<uint16_t>(0xffff), b.host<uint16_t>(2), b.host<uint16_t>(7);
            c.bytes = b.data;
        } else if (c.type == 4) {
            b.host<int32_t>(1), b.host<int32_t>(-100000), b.host<int32_t>(2), b.host<int32_t>(7);
            c.bytes = b.data;
        } else if (c.type == 5) {
            b.host<float>(1), b.host<float>(std::nanf("")), b.host<float>(2), b.host<float>(0.5f);
            c.bytes = b.data;
        }
        reset_read_state();
        std::string path = dir.file("raw.bin");
        write_file(path, c.bytes);
        RawRead r;
        r.columns = 2;
        r.run(path, c.type, c.isSigned);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(curve(0), c.want) << c.name;
    }
}

TEST_F(ReaderTest, RawRecordsSizesAndMessages)
{
    // 100 records of three 16-bit values, skipping 10 of them.
    Bytes b;
    // Values count up from 0 through the file, so a value tells its place: record 10, the first
    // after the skip, begins with 10 * 3 = 30.
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 3; ++c) b.host<uint16_t>(static_cast<uint16_t>(r * 3 + c));
    std::string path = dir.file("hundred.bin");
    write_file(path, b.data);
    RawRead r;
    r.columns = 3;
    r.skip = 10;
    r.run(path, 3, 0);
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0).size(), 90u);
    EXPECT_EQ(curve(0)[0], std::make_pair(30.0f, 31.0f));

    // More rows than remain, no column count, no element type.
    struct Case {
        // The first case skips 60 of the 100 records and asks for 50 where 40 are left. Types 0
        // and 6 lie just outside the 2 to 5 read above.
        int lines, columns, skip, type;
        const char *message;
    } cases[] = {
        {50, 3, 60, 3, "Check file size or Y column or lines to skip!!"},
        {0, 0, 0, 3, "Fill number of columns editor!!"},
        {0, 3, 0, 0, "Choose the data type of the binary file!!"},
        {0, 3, 0, 6, "Choose the data type of the binary file!!"},
    };
    for (const auto &c : cases) {
        reset_read_state();
        RawRead bad;
        bad.lines = c.lines;
        bad.columns = c.columns;
        bad.skip = c.skip;
        bad.run(path, c.type, 0);
        EXPECT_EQ(bad.result, 2) << c.message;
        EXPECT_NE(bad.out.find(c.message), std::string::npos) << bad.out;
        EXPECT_EQ(curve_count(), 0);
    }
    // A column the records do not have is refused, not replaced.
    reset_read_state();
    RawRead beyond;
    beyond.columns = 3;
    beyond.ycol = 5;
    beyond.run(path, 3, 0);
    EXPECT_EQ(beyond.result, 2);
    EXPECT_EQ(beyond.out, "\n ERROR: YColumn=5 is beyond the 3 columns of " + path + ": nothing is read \n");
    EXPECT_EQ(curve_count(), 0);

    // One Fortran record: 400 bytes of 50 rows of 2 floats, the length
    // before and after.
    Bytes f;
    // The two lengths bring the file to 408 bytes. Read as data they would give 51 rows with the
    // values moved by one float, so 50 points and (7, 49) show that they are left out.
    f.host<int32_t>(400);
    for (int i = 0; i < 50; ++i) f.host<float>(static_cast<float>(i)), f.host<float>(static_cast<float>(i * i));
    f.host<int32_t>(400);
    ASSERT_EQ(f.data.size(), 408u);
    reset_read_state();
    write_file(dir.file("fortran.bin"), f.data);
    RawRead fr;
    fr.columns = 2;
    fr.run(dir.file("fortran.bin"), 5, 0);
    ASSERT_EQ(curve(0).size(), 50u);
    EXPECT_EQ(curve(0)[7], std::make_pair(7.0f, 49.0f));

    int reclen = 0;
    EXPECT_EQ(get_file_size(dir.file("fortran.bin").c_str(), &reclen), 1);
    EXPECT_EQ(reclen, 400);
    std::string swapped = f.data;
    // Reverses the four bytes of the leading length, 90 01 00 00 to 00 00 01 90 on a little-endian
    // machine. The length 400 has to be found in the foreign order too.
    std::swap(swapped[0], swapped[3]);
    std::swap(swapped[1], swapped[2]);
    write_file(dir.file("swapped.bin"), swapped);
    EXPECT_EQ(get_file_size(dir.file("swapped.bin").c_str(), &reclen), 1);
    EXPECT_EQ(reclen, 400);
    EXPECT_EQ(get_file_size(path.c_str(), &reclen), 1);
    EXPECT_EQ(reclen, 600);
    // A file that cannot be found also clears reclen, which still holds 600 from the call before.
    EXPECT_EQ(get_file_size(dir.file("absent").c_str(), &reclen), 0);
    EXPECT_EQ(reclen, 0);
}

TEST_F(ReaderTest, TransposedText)
{
    const char *text = "1 2 3 4 5\n10 20 30 40 50\n7 8 9\n";
    // Each line of text is a curve here, so skip drops leading numbers of a line, while xline and
    // yline count lines from 1. The third line has three numbers against five X values; the gap is
    // filled with M.
    struct Case {
        const char *name;
        int skip, xline, yline, lines;
        std::vector<Points> want;
    } cases[] = {
        {"X from the first line", 0, 1, 0, 0, {{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, {{1, 7}, {2, 8}, {3, 9}, {4, M}, {5, M}}}},
        {"columns skipped", 1, 1, 0, 0, {{{2, 20}, {3, 30}, {4, 40}, {5, 50}}, {{2, 8}, {3, 9}, {4, M}, {5, M}}}},
        {"X is the point index", 0, 0, 2, 0, {{{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}}}},
        {"fewer points", 0, 0, 2, 3, {{{0, 10}, {1, 20}, {2, 30}}}},
        // No line can give more points than it has numbers.
        {"more points than a line holds", 1, 0, 2, 100000000, {{{0, 20}, {1, 30}, {2, 40}, {3, 50}}}},
    };
    for (const auto &c : cases) {
        reset_read_state();
        // lines goes in as the wanted number of points and comes back as the number read:
        // 100000000 returns as 4, the five numbers less the one skipped.
        int lines = c.lines, columns = 0, step = 1;
        ASSERT_EQ(ReadGraFileExchange(&lines, &columns, c.skip, c.xline, c.yline, &step, ARD_NO_UNDEF, 0, "", text), 1)
            << c.name;
        ASSERT_EQ(curve_count(), (int)c.want.size()) << c.name;
        for (size_t k = 0; k < c.want.size(); ++k) EXPECT_EQ(curve((int)k), c.want[k]) << c.name;
        EXPECT_EQ(lines, (int)c.want[0].size()) << c.name;
    }

    // Error bars need the Y line and the error line.
    reset_read_state();
    BARS_FLAGY = 1;
    int lines = 0, columns = 0, step = 1;
    ASSERT_EQ(ReadGraFileExchange(&lines, &columns, 0, 1, 2, &step, ARD_NO_UNDEF, 3, "", "1 2 3\n10 20 30\n1 1 2\n"), 1);
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0).size(), 6u);
    reset_read_state();
    BARS_FLAGY = 1;
    columns = 0;
    ASSERT_EQ(ReadGraFileExchange(&lines, &columns, 0, 1, 0, &step, ARD_NO_UNDEF, 0, "", "1 2 3\n10 20 30\n"), 1);
    EXPECT_EQ(BARS_FLAGY, 0);
    EXPECT_EQ(curve(0), (Points{{1, 10}, {2, 20}, {3, 30}}));
}

TEST_F(ReaderTest, TransposedRawRecords)
{
    // Record r holds r * 100 + c, so 309 is element 9 of record 3. The four records give four
    // curves, record 0 included, though xcol is 1.
    Bytes b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c) b.host<int16_t>(static_cast<int16_t>(r * 100 + c));
    std::string path = dir.file("records.bin");
    write_file(path, b.data);
    RawRead r;
    r.columns = 10;
    r.run(path, 3, 1, true);
    ASSERT_EQ(curve_count(), 4);
    EXPECT_EQ(curve(0)[3], std::make_pair(3.0f, 3.0f));
    EXPECT_EQ(curve(3)[9], std::make_pair(9.0f, 309.0f));

    // Points beyond a record are not read from the next one.
    reset_read_state();
    RawRead clamp;
    clamp.columns = 10;
    clamp.lines = 50;
    clamp.ycol = 2;
    clamp.run(path, 3, 1, true);
    EXPECT_EQ(curve(0).size(), 10u);

    reset_read_state();
    RawRead bad;
    bad.columns = 10;
    // X is chosen among the four records here, not among the ten columns, so 9 is out of range.
    bad.xcol = 9;
    bad.run(path, 3, 1, true);
    EXPECT_EQ(bad.result, 2);
    EXPECT_NE(bad.out.find("Bad X line value!!"), std::string::npos);
}

TEST_F(ReaderTest, ArrowFiles)
{
    // A row becomes two points: its position, then its vector as components, not as an end point.
    // The row at (1, 1) with length 2 and angle 90 gives (0, 2), where the tip would be (1, 3).
    const char *text = "x y rho theta\n0 0 1 0\n1 1 2 90\nBREAK\n2 2 1 180\n";
    int lines = 0, columns = 0;
    ASSERT_EQ(ReadGraFileArrows(&lines, &columns, 0, 1, 2, 3, 4, 1.5, 0.5, 1, "", text), 1);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(lines, 8);  // two points per row, the pen-up row included
    EXPECT_EQ(GRAPH[0].curve_type[0], CURVE_VECTOR);
    Points got = curve(0);
    // One point more than the 8 counted in lines: point 0 carries the two numbers passed in the
    // call, 1.5 and 0.5, and the arrows start at point 1.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0], std::make_pair(1.5f, 0.5f));
    EXPECT_EQ(got[1], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(got[2], std::make_pair(1.0f, 0.0f));
    EXPECT_NEAR(got[4].first, 0, 1e-6);
    EXPECT_NEAR(got[4].second, 2, 1e-6);  // 90 degrees
    EXPECT_EQ(got[5], std::make_pair(M, M));
    EXPECT_EQ(got[6], std::make_pair(M, M));
    EXPECT_NEAR(got[8].first, -1, 1e-6);
    EXPECT_EQ(LAST_READ[0], 0);

    // Columns outside the row: nothing.
    reset_read_state();
    columns = 4;
    EXPECT_EQ(ReadGraFileArrows(&lines, &columns, 0, 1, 2, 3, 5, 1, 1, 1, "", text), 0);
    EXPECT_EQ(curve_count(), 0);

    // Add mode: colours go on, the line style starts again.
    reset_read_state();
    nccsty = 5;
    nccol = 3;
    ADD_NEWPLOT = 1;
    columns = 0;
    ReadGraFileArrows(&lines, &columns, 0, 1, 2, 3, 4, 1, 1, 1, "", "0 0 1 1\n");
    EXPECT_EQ(GRAPH[0].color[0], 3);
    EXPECT_EQ(GRAPH[0].line_style[0], 0);
}

TEST_F(ReaderTest, StandardInput)
{
    std::string two;
    for (int i = 1; i <= 10; ++i) two += std::to_string(i) + " " + std::to_string(i * i) + "\n";
    std::string path = dir.file("stdin.txt");
    write_file(path, "# piped\n" + two);
    SHOW = 0;
    // An open file stands in for the pipe. The caller keeps the stream: the reader must leave it
    // open, or the fclose below would close it twice.
    std::FILE *f = std::fopen(path.c_str(), "r");
    Plot_get_file_from_stream(f);
    std::fclose(f);
    EXPECT_EQ(SHOW, 1);
    ASSERT_EQ(curve_count(), 1);
    EXPECT_EQ(curve(0).size(), 10u);
    EXPECT_EQ(curve(0)[9], std::make_pair(10.0f, 100.0f));
    EXPECT_EQ(SKIP, 1);

    reset_read_state();
    write_file(path, "5\n6\nNEWCURVE\n7\n");
    f = std::fopen(path.c_str(), "r");
    Plot_get_file_from_stream(f);
    std::fclose(f);
    ASSERT_EQ(curve_count(), 2);
    EXPECT_EQ(curve(0), (Points{{1, 5}, {2, 6}}));
    EXPECT_EQ(curve(1), (Points{{1, 7}}));
    EXPECT_EQ(GRAPH[0].color[1], 1);

    // Empty input: nothing, and SHOW stays.
    reset_read_state();
    SHOW = 0;
    write_file(path, "");
    f = std::fopen(path.c_str(), "r");
    Plot_get_file_from_stream(f);
    std::fclose(f);
    EXPECT_EQ(SHOW, 0);
    EXPECT_EQ(curve_count(), 0);
}

TEST_F(ReaderTest, RawRecordsSkippedBeyondTheFile)
{
    // One record of one byte is there and two are skipped, so the remainder is 1 - 2 = -1. It has
    // to be refused, not taken as a large unsigned count.
    write_file(dir.file("one.bin"), "\x01");
    RawRead r;
    r.columns = 1;
    r.skip = 2;
    r.run(dir.file("one.bin"), 2, 0);
    EXPECT_EQ(r.result, 2);
    EXPECT_NE(r.out.find("Check file size or Y column or lines to skip!!"), std::string::npos);
}
