// Binary data files: the program's own binary column format (a header with
// the column and row counts and one divisor per column, then scaled 32-bit
// integers, in the writer's byte order) and raw binary records of one
// element type, optionally wrapped as one Fortran unformatted record.
//
// Every count taken from a file is checked against the bytes the file holds,
// in 64-bit arithmetic, before anything is allocated.
#include "read/readers.h"

#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/byteorder.h"
#include "read/compress.h"
#include "read/lexer.h"
#include "read/readers_internal.h"
#include "surface/finite.h"

#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An open file descriptor, closed when it goes.
struct Fd {
    int fd;
    // Takes ownership of f; a negative f from a failed open is kept as it is, and the destructor
    // then closes nothing.
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0) close(fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// Reads exactly n bytes; false on a short read.
bool read_all(int fd, void *buf, size_t n)
{
    char *p = static_cast<char *>(buf);
    while (n > 0) {
        ssize_t r = read(fd, p, n);
        // An interrupted call has moved neither p nor n, so the same read is simply repeated.
        if (r < 0 && errno == EINTR) continue;
        // A result of 0 is the end of the file; with n still above 0 that is a short read.
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// Copies the bytes out rather than casting p, because header offsets such as 6 and 10 need not be
// aligned for an int32_t.
int32_t get_i32(const unsigned char *p, bool swap)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    if (swap) swap_integer(&v);
    return v;
}

}  // namespace

// Bytes per element; 0 marks a type that cannot be read, which the raw reader refuses before it
// uses the size as a divisor.
int ard_element_size(int type)
{
    switch (type) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 4;
    default: return 0;
    }
}

// Reads in the host's byte order. isSigned matters for types 2 and 3 only: the byte 0xFF gives -1
// when signed and 255 when not.
float ard_binary_element(const unsigned char *p, int type, int isSigned)
{
    switch (type) {
    case 2:
        return isSigned ? static_cast<float>(static_cast<int8_t>(p[0])) : static_cast<float>(p[0]);
    case 3: {
        uint16_t u;
        std::memcpy(&u, p, 2);
        return isSigned ? static_cast<float>(static_cast<int16_t>(u)) : static_cast<float>(u);
    }
    case 4: {
        int32_t i;
        std::memcpy(&i, p, 4);
        // A float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
        return static_cast<float>(i);
    }
    default: {
        float f;
        std::memcpy(&f, p, 4);
        // Infinities and NaN from the file become FLT_MAX, so that curves receive finite numbers
        // only.
        return Ard_finite(f) ? f : FLT_MAX;
    }
    }
}

namespace {

void message(const char *text) { Plot_message(text); }

}  // namespace

// ---- Own binary column format ------------------------------------------

int ReadGraFileArdenoformat(int *, int *, int, int, int, int *PlotStep, double, int, const char *path, const char *)
{
    Fd f(Ard_open_data_fd(path));
    if (f.fd < 0) {
        message(Ard_cannot_open_text(Ard_data_name(path), errno).c_str());
        return 2;
    }
    unsigned char head[14];
    // A file shorter than the 14-byte header gives 0 without a message; the refusals further down
    // show one and give 2.
    if (!read_all(f.fd, head, sizeof head)) return 0;
    // Byte 5 is the writer's byte-order flag: a flag of 0 read on a little-endian host (1) means
    // that every integer must be reversed.
    const bool swap = head[5] != test_my_computer_data_type2();
    const int32_t C = get_i32(head + 6, swap);
    const int32_t R = get_i32(head + 10, swap);
    *PlotStep = 1;

    const int64_t size = FSTAT(f.fd);
    if (head[3] != '0' || C <= 0 || R <= 0 || size < 0) {
        message("Corrupted file!!!!");
        return 2;
    }
    // This limit must come before the size computation: with C and R both near 2^31, 4 R C would
    // overflow even 64 bits.
    if (C > ARD_MAXCURVES) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Too many columns in this file (%d, at most %d)", C, ARD_MAXCURVES);
        message(msg);
        return 2;
    }
    // 14 + 4 C + 4 R C bytes must be there before anything is allocated.
    const int64_t need = 14 + 4 * static_cast<int64_t>(C) + 4 * static_cast<int64_t>(R) * C;
    // For C = 3 and R = 10 the need is 14 + 12 + 120 = 146 bytes. Extra bytes at the end are
    // accepted.
    if (need > size) {
        message("Corrupted file!!!!");
        return 2;
    }

    std::vector<int32_t> divisors(static_cast<size_t>(C));
    std::vector<int32_t> values;
    try {
        values.resize(static_cast<size_t>(R) * static_cast<size_t>(C));
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 2;
    }
    // Both reads continue from byte 14, where the header read stopped, so divisors must come
    // before values.
    if (!read_all(f.fd, divisors.data(), divisors.size() * 4) || !read_all(f.fd, values.data(), values.size() * 4)) {
        message("Corrupted file!!!!");
        return 2;
    }
    if (swap) {
        for (auto &d : divisors) swap_integer(&d);
        for (auto &v : values) swap_integer(&v);
    }
    // value_at divides by these, so a single zero refuses the whole file before any curve is made.
    for (int32_t d : divisors) {
        if (d == 0) {
            message("Corrupted file!!!!");
            return 2;
        }
    }

    // Values lie row by row: with C = 3, row 2 of column 1 is entry 7. The missing mark -8421 is
    // tested on the raw integer, before scaling; a raw 1250 with divisor 100 gives 12.5.
    auto value_at = [&](int64_t r, int c) {
        int32_t v = values[static_cast<size_t>(r * C + c)];
        if (v == -8421) return ARD_MISSING;
        return Ard_to_float(static_cast<double>(v) / divisors[static_cast<size_t>(c)]);
    };
    std::vector<float> x(static_cast<size_t>(R)), y(static_cast<size_t>(R));
    // Column 0 is the X of every curve, so a file with one column makes no curve and still returns
    // 1.
    for (int64_t r = 0; r < R; ++r) x[static_cast<size_t>(r)] = value_at(r, 0);
    for (int c = 1; c < C; ++c) {
        for (int64_t r = 0; r < R; ++r) y[static_cast<size_t>(r)] = value_at(r, c);
        int slot = ard_new_slot();
        if (slot < 0) return 2;
        fill_data(windownum, x.data(), y.data(), R, slot, CURVE_DATA);
        LAST_READ[c] = slot;
        ard_style_new_curve(slot, 1, CurveStyleKind::Binary);
    }
    ard_finish_read(false);
    return 1;
}

// ---- Raw binary records -------------------------------------------------

int ReadGraFilebinformat(int *NLines, int *NColumns, int LinesToSkip, int XColumn, int YColumn, int *PlotStep,
                         double UndefValue, int, const char *path, const char *)
{
    const int ncols = *NColumns;
    if (ncols <= 0) {
        message("Fill number of columns editor!!");
        return 2;
    }
    const int esize = ard_element_size(FILEBINTYPE);
    if (esize == 0) {
        message("Choose the data type of the binary file!!");
        return 2;
    }
    // A column the records do not have is refused, not replaced by another.
    if (!ard_columns_within(path, ncols, XColumn, YColumn, 0)) return 2;
    // Three columns of type 3 make records of 6 bytes.
    const int64_t recsize = static_cast<int64_t>(ncols) * esize;
    const int step = *PlotStep < 1 ? 1 : *PlotStep;
    bool undefSet = false;
    const float undef = ard_undef_float(UndefValue, &undefSet);

    Fd f(Ard_open_data_fd(path));
    if (f.fd < 0) return 0;
    const int64_t size = FSTAT(f.fd);
    if (size < 0) return 0;

    int64_t start = 0;
    // The division drops an incomplete last record.
    int64_t records = size / recsize;
    unsigned char first[4];
    // A wrapped file starts with its payload length and has 4 marker bytes at each end. With 128
    // bytes, a first integer of 120 and 4-byte records, 30 records start at byte 4; without that
    // match there are 32 from byte 0.
    if (size >= 8 && read_all(f.fd, first, 4) && get_i32(first, false) == size - 8) {
        start = 4;
        records = (size - 8) / recsize;
    }
    const int64_t skip = LinesToSkip > 0 ? LinesToSkip : 0;
    // With 30 records and a skip of 5, no row count asked for gives 25 rows, and asking for 26 is
    // refused. Skipping past the end makes rows negative, which the next test catches.
    const int64_t rows = *NLines > 0 ? *NLines : records - skip;
    if (rows < 0 || records - skip < rows) {
        message("Check file size or Y column or lines to skip!!");
        return 2;
    }
    // ard_store_curve is given the row count as an int.
    if (rows > 0x7fffffff) {
        ard_report_memory(path);
        return 2;
    }

    ard_clear_counters();
    ard_reset_colours_unless_add();

    // The seek is absolute because the wrapper probe may have moved the file position. The checks
    // above keep the offset and the block read next within the file.
    if (lseek(f.fd, static_cast<off_t>(start + skip * recsize), SEEK_SET) < 0) {
        message("Unable to skip lines: Check file size!!");
        return 2;
    }
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(rows * recsize));
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 2;
    }
    if (!read_all(f.fd, data.data(), data.size())) {
        message("Unable to read data: Check file size!!");
        return 2;
    }

    if (YColumn < 0) YColumn = 0;
    // Without a usable X column, x is the row number counted from 0, whereas the text reader
    // counts from 1. xcol is then -1, which equals no column, so none is left out as X below.
    const bool xIsIndex = XColumn <= 0 || ncols == 1;
    const int xcol = xIsIndex ? -1 : XColumn - 1;

    std::vector<float> x, y;
    try {
        x.resize(static_cast<size_t>(rows));
        y.resize(static_cast<size_t>(rows));
    } catch (const std::bad_alloc &) {
        ard_report_memory(path);
        return 2;
    }
    auto element = [&](int64_t r, int c) {
        return ard_binary_element(&data[static_cast<size_t>(r * recsize + c * esize)], FILEBINTYPE, FILEBINSIGNE);
    };
    for (int64_t r = 0; r < rows; ++r)
        x[static_cast<size_t>(r)] = xIsIndex ? static_cast<float>(r) : element(r, xcol);

    int j = 0;
    for (int c = 0; c < ncols && j < ARD_MAXCURVES; ++c) {
        // With four columns, X 1 and Y 0, columns 2, 3 and 4 become curves j = 0, 1 and 2; with Y
        // 3 only the third does. A Y column asked for by number is kept even when it is also X.
        if (YColumn > 0 ? c != YColumn - 1 : c == xcol) continue;
        for (int64_t r = 0; r < rows; ++r) y[static_cast<size_t>(r)] = element(r, c);
        if (!ard_store_curve(static_cast<int>(rows), x.data(), y.data(), undefSet, undef, step, j)) {
            ard_report_memory(path);
            return 2;
        }
        ++j;
    }
    ard_finish_read(false);
    return 1;
}

// ---- Record-length probe ------------------------------------------------

int get_file_size(const char *path, int *reclen)
{
    *reclen = 0;
    Fd f(Ard_open_data_fd(path));
    if (f.fd < 0) return 0;
    const int64_t size = FSTAT(f.fd);
    if (size < 0) {
        message("error on stat");
        return 0;
    }
    unsigned char b[4] = {0, 0, 0, 0};
    // The result is not needed: bytes a short file lacks stay zero from the initialiser, so the
    // comparisons work on defined values.
    read_all(f.fd, b, 4);
    int32_t v, swapped, halves;
    std::memcpy(&v, b, 4);
    swapped = v;
    swap_integer(&swapped);
    halves = v;
    swap_afterdd(&halves);
    // For 128 bytes on a little-endian host, 120 is recognised as the bytes 78 00 00 00, 00 00 00
    // 78 (swapped) or 00 78 00 00 (halves). When none fits, the record length is the whole file
    // size, cut to 32 bits.
    if (size - 8 == v)
        *reclen = v;
    else if (size - 8 == swapped)
        *reclen = swapped;
    else if (size - 8 == halves)
        *reclen = halves;
    else
        *reclen = static_cast<int>(static_cast<uint32_t>(size));
    return 1;
}
