// File-type detection and compressed input.
#include "reader_fixture.h"

#include "base/globals.h"
#include "read/byteorder.h"
#include "read/compress.h"
#include "read/readers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace reader_test;
using ardeno_test::read_file;
using ardeno_test::run;
using ardeno_test::write_file;

namespace {

// The default of 300 bytes puts a header above the 256 bytes that the type check needs.
std::string padded(std::string head, size_t size = 300)
{
    head.resize(size, 'x');
    return head;
}

// An own-format header with its byte-order flag; counts in that order.
std::string own_header(bool bigEndian, int32_t columns, int32_t rows)
{
    // The header takes 14 bytes: four letters, a zero, the order flag and two counts of four
    // bytes. A count of 1000 is stored as 00 00 03 E8 in big-endian order and as E8 03 00 00 in
    // the other.
    std::string h = "ARD0";
    h += '\0';
    h += bigEndian ? '\0' : '\1';
    for (int32_t v : {columns, rows})
        for (int k = 0; k < 4; ++k)
            h += static_cast<char>(bigEndian ? (v >> (24 - 8 * k)) & 0xff : (v >> (8 * k)) & 0xff);
    return h;
}

}  // namespace

TEST_F(ReaderTest, MagicNumbers)
{
    // Columns and rows are filled in for the own format alone and stay 0 elsewhere; type -1 means
    // that nothing was recognised. The short own-format case has 14 + 100 = 114 bytes, below 256,
    // and is therefore not recognised despite its correct start.
    struct Case {
        const char *name;
        std::string bytes;
        int type, columns, rows;
    } cases[] = {
        {"TIFF big-endian", padded("MM\0*"), 0, 0, 0},
        {"TIFF after a 128-byte prefix", padded(std::string(128, ' ') + "II*"), 0, 0, 0},
        {"GIF89a", padded("GIF89a"), 1, 0, 0},
        {"GIF87a after 128 bytes", padded(std::string(128, ' ') + "GIF87a"), 1, 0, 0},
        {"JPEG", padded(std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)), 2, 0, 0},
        {"HDF", padded("\x0e\x03\x13\x01"), 3, 0, 0},
        {"own format, this byte order", padded(own_header(!test_my_computer_data_type2(), 3, 7)), 4, 3, 7},
        {"own format, other byte order", padded(own_header(test_my_computer_data_type2(), 5, 1000)), 4, 5, 1000},
        {"own format shorter than 256 bytes", own_header(false, 3, 7) + std::string(100, 'x'), -1, 0, 0},
        {"text", padded("1 2 3\n"), -1, 0, 0},
    };
    for (const auto &c : cases) {
        std::string path = dir.file("magic");
        write_file(path, c.bytes);
        // No case expects 99, so a call that leaves the type unset fails the comparison.
        int type = 99, columns = 0, rows = 0;
        Orb_readfilecheckgif(path.c_str(), &type, &columns, &rows);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(columns, c.columns) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    testing::internal::CaptureStdout();
    // The type starts at 5 to show that a file that cannot be opened sets it to -1 and does not
    // leave the old value.
    int type = 5, columns = 0, rows = 0;
    Orb_readfilecheckgif(dir.file("absent").c_str(), &type, &columns, &rows);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(type, -1);
    EXPECT_NE(out.find("ERROR: Cannot open " + dir.file("absent") + ": No such file or directory"), std::string::npos);
}

TEST_F(ReaderTest, TextTest)
{
    // Latin-1 letters among ASCII: 20 per cent is still text, 30 is not.
    std::string twenty, thirty;
    // One letter in five gives 20 of 100 and three in ten give 30, which puts the two strings on
    // either side of the limit.
    for (int i = 0; i < 100; ++i) {
        twenty += i % 5 == 0 ? '\xe9' : 'a';
        thirty += i % 10 < 3 ? '\xe9' : 'a';
    }
    EXPECT_EQ(isstringascii(twenty.data(), (long)twenty.size()), 1);
    EXPECT_EQ(isstringascii(thirty.data(), (long)thirty.size()), 0);
    // Tab, carriage return and line feed count as text although they are control characters.
    EXPECT_EQ(isstringascii("1\t2\r\n", 5), 1);

    write_file(dir.file("latin"), thirty);
    EXPECT_EQ(isfileASCII(dir.file("latin").c_str()), 0);
    write_file(dir.file("tiny"), "\x01\x02\x03");
    EXPECT_EQ(isfileASCII(dir.file("tiny").c_str()), 1);  // fewer than 10 bytes
    // A missing file also counts as text, so a result of 1 does not prove that the file exists.
    EXPECT_EQ(isfileASCII(dir.file("absent").c_str()), 1);
    // Only the first 2,000,000 bytes are looked at.
    write_file(dir.file("text then binary"), std::string(2000000, 'a') + std::string(1000000, '\x01'));
    // A third of the whole file is binary, which would be too much, but that part begins after the
    // bytes looked at.
    EXPECT_EQ(isfileASCII(dir.file("text then binary").c_str()), 1);
    // Of the first 2,000,000 bytes 500,000 are binary, which is 25 per cent and over the limit.
    write_file(dir.file("binary quarter"), std::string(1500000, 'a') + std::string(1000000, '\x01'));
    EXPECT_EQ(isfileASCII(dir.file("binary quarter").c_str()), 0);
}

TEST_F(ReaderTest, DescriptionOfAChosenFile)
{
    // The labels are padded with blanks to one width, and the comparison includes those blanks. In
    // b.txt the line "- -" holds no number, so it is reported as one line to skip.
    struct Case {
        const char *name;
        std::string bytes;
        int type;
        std::string label;
    } cases[] = {
        {"a.txt", "1 2 3\n4 5 6\n7 8 9\n", -1, "ASCII file (  3 columns)                          "},
        {"b.txt", "- -\n1 2\n3 4\n5 6\n", -1, "ASCII file (  2 columns) (Skip  1 lines)          "},
        {"c.bin", std::string(300, '\x01'), 5, "BINARY file                                       "},
        {"d.ard", padded(own_header(false, 3, 2)), 4, "Ardeno file format (  3 columns) (     2 lines)   "},
        {"e.gif", padded("GIF89a"), 1, "GIF  file (Draw surface contour)                  "},
    };
    for (const auto &c : cases) {
        write_file(dir.file(c.name), c.bytes);
        char label[128];
        ASSERT_EQ(anal_file_type_label((dir.path() + "/").c_str(), c.name, label, sizeof label), 1) << c.name;
        // The call returns 1 for each of these files; the type itself is left in the global
        // FILE_TYPE, with -1 for text and 5 for binary.
        EXPECT_EQ(FILE_TYPE, c.type) << c.name;
        EXPECT_EQ(std::string(label), c.label) << c.name;
    }
}

TEST_F(ReaderTest, CompressedFilesReadLikeThePlainFile)
{
    const std::string text = "x y\n1 10\n2 20\n3 30\n";
    write_file(dir.file("plain.txt"), text);
    // Made with the system's compressors, file names passed as arguments.
    ASSERT_EQ(run({"sh", "-c", "gzip -c \"$1\" > \"$1.gz\"", "sh", dir.file("plain.txt")}).status, 0);
    // This is gzip data under a .Z name, which must be unpacked as well as true compress output.
    ASSERT_EQ(run({"sh", "-c", "gzip -c \"$1\" > \"$2\"", "sh", dir.file("plain.txt"), dir.file("GZIP.Z")}).status, 0);
    ASSERT_EQ(run({"sh", "-c", "bzip2 -c \"$1\" > \"$1.bz2\"", "sh", dir.file("plain.txt")}).status, 0);
    ASSERT_EQ(run({"sh", "-c", "compress -c \"$1\" > \"$1.Z\"", "sh", dir.file("plain.txt")}).status, 0);
    // Changing into the directory first stores the bare file name in the archive, without the
    // path.
    ASSERT_EQ(run({"sh", "-c", "cd \"$1\" && zip -q plain.zip plain.txt", "sh", dir.path()}).status, 0);

    char saved[sizeof dirTmp];
    // dirTmp is global, so its old content is kept and put back at the end. Until then the
    // unpacked files go into the test's own directory, where they can be counted.
    std::memcpy(saved, dirTmp, sizeof saved);
    std::snprintf(dirTmp, sizeof dirTmp, "%s", dir.path().c_str());

    for (const char *name : {"plain.txt.gz", "GZIP.Z", "plain.txt.bz2", "plain.txt.Z", "plain.zip"}) {
        char path[ARD_PATH_LEN], given[ARD_PATH_LEN];
        std::snprintf(path, sizeof path, "%s", dir.file(name).c_str());
        // On success the call returns 1, puts the name of the unpacked file into path and the name
        // it was given into given.
        ASSERT_EQ(Ard_file_read_Z(path, sizeof path, given, sizeof given), 1) << name;
        EXPECT_EQ(std::string(given), dir.file(name));
        // A result of 0 from rfind with start 0 means that the path begins with this text; the
        // process number is part of the name.
        EXPECT_EQ(std::string(path).rfind(dir.path() + "/ARDENO" + std::to_string(getpid()), 0), 0u) << path;
        EXPECT_EQ(read_file(path), text) << name;
        struct stat st;
        ASSERT_EQ(stat(path, &st), 0);
        // The unpacked copy can be read and written by its owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_STREQ(Ard_tmp_name(), path);

        // Curves of the file before must go first, or curve(0) could still show their points and
        // hide a failed read.
        reset_read_state();
        TextRead r;
        r.columns = 0;
        r.run_file(path);
        EXPECT_EQ(curve(0), (Points{{1, 10}, {2, 20}, {3, 30}})) << name;
    }

    // One temporary file at a time; removed by Ard_remove_tmp.
    std::string last = Ard_tmp_name();
    // The name was copied into a string beforehand because Ard_tmp_name returns null after the
    // removal.
    Ard_remove_tmp();
    EXPECT_EQ(Ard_tmp_name(), nullptr);
    EXPECT_NE(access(last.c_str(), F_OK), 0);
    int files = 0;
    // The count printed by grep is compared, not the exit status, since grep reports failure when
    // it finds no match. Five files were unpacked and none may be left.
    for (const auto &entry : {std::string("ARDENO")})
        if (run({"sh", "-c", "ls \"$1\" | grep -c '^" + entry + "'", "sh", dir.path()}).out != "0\n") ++files;
    EXPECT_EQ(files, 0);

    std::memcpy(dirTmp, saved, sizeof saved);
}

TEST_F(ReaderTest, NamesAndFailedDecompression)
{
    char saved[sizeof dirTmp];
    std::memcpy(saved, dirTmp, sizeof saved);
    std::snprintf(dirTmp, sizeof dirTmp, "%s", dir.path().c_str());

    // Not compressed by name: the path stays.
    for (const char *name : {"gz", "z", "data.txt", "a.gzip"}) {
        char path[ARD_PATH_LEN], given[ARD_PATH_LEN];
        std::snprintf(path, sizeof path, "%s", name);
        // A result of 0 means not compressed, which differs from the -1 of a failed attempt.
        // Neither a bare "gz" or "z" without a dot nor the ending .gzip counts as a compressed
        // name.
        EXPECT_EQ(Ard_file_read_Z(path, sizeof path, given, sizeof given), 0) << name;
        EXPECT_STREQ(path, name);
    }

    // A truncated stream, an archive that is none and a missing file are
    // reported; the path stays.
    ASSERT_EQ(run({"sh", "-c", "seq 1 1000 | bzip2 -c | head -c 200 > \"$1\"", "sh", dir.file("bad.bz2")}).status, 0);
    // The name says zip but the content does not, so the failure shows only when unpacking is
    // tried.
    write_file(dir.file("bad.zip"), "this is not a zip");
    for (const char *name : {"bad.bz2", "bad.zip", "missing.gz"}) {
        char path[ARD_PATH_LEN], given[ARD_PATH_LEN];
        std::snprintf(path, sizeof path, "%s", dir.file(name).c_str());
        testing::internal::CaptureStdout();
        EXPECT_EQ(Ard_file_read_Z(path, sizeof path, given, sizeof given), -1) << name;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Could not decompress " + dir.file(name)), std::string::npos) << out;
        EXPECT_EQ(std::string(path), dir.file(name));
        // After a failure no temporary file is on record, so a caller cannot pick up a partial
        // result.
        EXPECT_EQ(Ard_tmp_name(), nullptr);
    }

    // A file name with shell characters stays a file name.
    std::string odd = dir.file("a b;touch PWNED.gz");
    // The doubled backslash reaches printf as \n, so the packed text is "1 2" and a line end. The
    // name holds blanks and a semicolon and must arrive as a single argument.
    ASSERT_EQ(run({"sh", "-c", "printf '1 2\\n' | gzip -c > \"$1\"", "sh", odd}).status, 0);
    char path[ARD_PATH_LEN], given[ARD_PATH_LEN];
    std::snprintf(path, sizeof path, "%s", odd.c_str());
    EXPECT_EQ(Ard_file_read_Z(path, sizeof path, given, sizeof given), 1);
    EXPECT_EQ(read_file(path), "1 2\n");
    EXPECT_NE(access("PWNED", F_OK), 0);
    Ard_remove_tmp();

    // The temporary directory: dirTmp, else TMPDIR, else /tmp.
    EXPECT_EQ(std::string(Ard_tmp_dir()), dir.path());
    // With dirTmp empty the environment is consulted; as long as it is set, it wins.
    dirTmp[0] = 0;
    const char *env = std::getenv("TMPDIR");
    // The value is copied because the pointer from getenv may no longer be valid after setenv; env
    // itself is only tested for null later.
    std::string keep = env ? env : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_STREQ(Ard_tmp_dir(), "/var/tmp");
    unsetenv("TMPDIR");
    EXPECT_STREQ(Ard_tmp_dir(), "/tmp");
    // If TMPDIR was not set at the start, the unsetenv above has already restored that state.
    if (env) setenv("TMPDIR", keep.c_str(), 1);

    std::memcpy(dirTmp, saved, sizeof saved);
}
