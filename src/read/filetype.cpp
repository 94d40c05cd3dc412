// File-type detection: magic numbers of the first 256 bytes, the text test
// and the description the read dialog shows for a chosen file.
#include "read/readers.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "read/byteorder.h"
#include "read/compress.h"
#include "read/lexer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Decides what kind of data a file holds and words the result for the read dialog.
// anal_file_type_label passes the path through Ard_file_read_Z, then Orb_readfilecheckgif looks
// for known signatures in the first 256 bytes; when none is found, isfileASCII samples the
// contents and separates text from raw binary. The outcome goes to the global FILE_TYPE, where 5
// comes only from that last step.
bool at(const unsigned char *b, int offset, const char *magic)
{
    return std::memcmp(b + offset, magic, std::strlen(magic)) == 0;
}

// Copies the bytes instead of casting a pointer, since the offsets used, 6 and 10, need not be
// aligned for an int32_t.
int32_t int_at(const unsigned char *b, int offset, bool swap)
{
    int32_t v;
    std::memcpy(&v, b + offset, 4);
    if (swap) swap_integer(&v);
    return v;
}

}  // namespace

void Orb_readfilecheckgif(const char *path, int *type, int *columns, int *rows)
{
    *type = -1;
    File f(Ard_open_data(path));
    if (!f) {
        Plot_message(Ard_cannot_open_text(Ard_data_name(path), errno).c_str());
        return;
    }
    unsigned char b[256];
    size_t got = std::fread(b, 1, sizeof b, f.get());
    f.reset();
    // A file under 256 bytes keeps type -1 whatever it starts with, so the tests below can count
    // on a full buffer.
    if (got < sizeof b) return;

    // Every test that matches overrides the earlier ones.
    if (at(b, 0, "MM") || at(b, 0, "II") || at(b, 128, "MM") || at(b, 128, "II")) *type = 0;
    if (at(b, 0, "GIF87a") || at(b, 0, "GIF89") || at(b, 128, "GIF87a") || at(b, 128, "GIF89")) *type = 1;
    // Bytes "II" at 0 and "JF" at 6 end as type 2, since this test runs later; 134 is the same
    // place 128 bytes further on.
    if (at(b, 6, "JF") || at(b, 134, "JF")) *type = 2;
    if (b[0] == 14) *type = 3;
    // Byte 5 is compared with this machine's own value; when they differ, both counts are
    // byte-swapped. columns and rows are written in this case only.
    if (at(b, 0, "ARD")) {
        *type = 4;
        bool swap = b[5] != test_my_computer_data_type2();
        *columns = int_at(b, 6, swap);
        *rows = int_at(b, 10, swap);
    }
}

int isstringascii(const char *buffer, long length)
{
    if (length <= 0) return 1;
    long nonText = 0;
    for (long i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(buffer[i]);
        // A UTF-8 byte-order mark (joined files bring one each) is text.
        if (c == 0xEF && length - i >= 3 && std::memcmp(buffer + i, "\xEF\xBB\xBF", 3) == 0) {
            // Together with the loop's ++i this passes all three bytes, which still count in
            // length.
            i += 2;
            continue;
        }
        if ((c < 32 || c > 126) && c != '\t' && c != '\n' && c != '\r') ++nonText;
    }
    // The division rounds down: 209 non-text bytes in 1000 give 20 and pass, 210 give 21 and fail.
    long percent = nonText * 100 / length;
    return percent <= 20 ? 1 : 0;
}

int isfileASCII(const char *path)
{
    // The text test looks at the first 2,000,000 bytes; the sample grows
    // with the bytes read, so a small file costs a small buffer.
    constexpr size_t kSample = 2000000;
    File f(Ard_open_data(path));
    if (!f) return 1;
    std::string sample;
    char piece[65536];
    while (sample.size() < kSample) {
        // The last piece is cut to end on the limit: after 30 full pieces (1,966,080 bytes) 33,920
        // remain.
        size_t got = std::fread(piece, 1, std::min(sizeof piece, kSample - sample.size()), f.get());
        if (got == 0) break;
        sample.append(piece, got);
    }
    f.reset();
    if (sample.size() < 10) return 1;
    return isstringascii(sample.data(), static_cast<long>(sample.size()));
}

int anal_file_type_label(const char *directory, const char *name, char *label, size_t labelSize)
{
    char path[ARD_PATH_LEN];
    char given[ARD_PATH_LEN];
    std::snprintf(path, sizeof path, "%s%s", directory ? directory : "", name ? name : "");
    if (label && labelSize) label[0] = 0;
    if (Ard_file_read_Z(path, sizeof path, given, sizeof given) < 0) {
        FILE_TYPE = -1;
        return 0;
    }

    int type = -1, columns = 0, rows = 0;
    Orb_readfilecheckgif(path, &type, &columns, &rows);
    char text[128];
    switch (type) {
    case 0: std::snprintf(text, sizeof text, "TIFF file (Draw surface contour, Digitalization)  "); break;
    case 1: std::snprintf(text, sizeof text, "GIF  file (Draw surface contour)                  "); break;
    case 2: std::snprintf(text, sizeof text, "JPEG file (not implemented)                       "); break;
    case 3: std::snprintf(text, sizeof text, "HDF  file (not implemented)                       "); break;
    case 4:
        std::snprintf(text, sizeof text, "Ardeno file format (%3d columns) (%6d lines)   ", columns, rows);
        break;
    // A file that could not be opened also comes here: isfileASCII answers 1 and filecolumnnb
    // gives 0 columns, so it is labelled as text.
    default: {
        if (isfileASCII(path)) {
            int skip = 0;
            filecolumnnb(path, &columns, &skip);
            if (skip > 0)
                std::snprintf(text, sizeof text, "ASCII file (%3d columns) (Skip%3d lines)          ", columns,
                              skip);
            else
                std::snprintf(text, sizeof text, "ASCII file (%3d columns)                          ", columns);
        } else {
            std::snprintf(text, sizeof text, "BINARY file                                       ");
            type = 5;
        }
        break;
    }
    }
    FILE_TYPE = type;
    if (label && labelSize) std::snprintf(label, labelSize, "%s", text);
    return 1;
}
