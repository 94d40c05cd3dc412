// TIFF reading and writing (see tiff_file.h). A file behind a 128-byte
// leading header is read in place: libtiff sees the file from byte 128 on
// through client procedures, so no copy is ever made. No libtiff error or
// warning handler is installed.
#include "image/tiff_file.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/output_stream.h"
#include "base/replace_file.h"
#include "image/image_notes.h"
#include "image/quantise.h"

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Buffers come from malloc, and read_tiff_file hands one out as a raw pointer, so they must be
// released with free and not with delete.
struct FreeDeleter {
    void operator()(void *p) const noexcept { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeDeleter>;

// The largest width or height the reader takes.
constexpr uint32_t kMaxSide = 32767;

// ---- libtiff over a file read from an offset ------------------------------

struct Source {
    // Borrowed from the File in TiffInput; nothing here closes it.
    int fd = -1;
    toff_t base = 0;  // where the TIFF data begins in the file
    toff_t size = 0;  // bytes from base to the end of the file
    // The reading position counted from base. It is kept here because pread neither uses nor moves
    // the descriptor's own offset.
    toff_t pos = 0;
};

// Gives at most what is left of the file: with size 1000 and pos 900, a request for 200 bytes
// yields 100, taken from file offset base + 900. The test against size must come before the
// subtraction, since toff_t is unsigned and size - pos would wrap round to a huge count.
tmsize_t source_read(thandle_t h, void *buf, tmsize_t n)
{
    auto *s = static_cast<Source *>(h);
    if (n <= 0 || s->pos >= s->size) return 0;
    size_t want = static_cast<size_t>(std::min<toff_t>(static_cast<toff_t>(n), s->size - s->pos));
    ssize_t got = pread(s->fd, buf, want, static_cast<off_t>(s->base + s->pos));
    if (got < 0) return -1;
    s->pos += static_cast<toff_t>(got);
    return got;
}

// The input is open for reading only, so a write through it is refused.
tmsize_t source_write(thandle_t, void *, tmsize_t) { return -1; }

// Moves pos without touching the file. A negative offset arrives as a large unsigned number and
// comes out right through wrap-around in the addition. A position past the end is accepted here;
// source_read then returns 0 bytes.
toff_t source_seek(thandle_t h, toff_t off, int whence)
{
    auto *s = static_cast<Source *>(h);
    switch (whence) {
    case SEEK_SET: s->pos = off; break;
    case SEEK_CUR: s->pos += off; break;
    case SEEK_END: s->pos = s->size + off; break;
    default: return static_cast<toff_t>(-1);
    }
    return s->pos;
}

// Leaves the descriptor open when libtiff closes its handle, because the File in TiffInput owns
// it.
int source_close(thandle_t) { return 0; }
// Counts from base, not from the start of the file, so that it agrees with the offsets source_seek
// and source_read use.
toff_t source_size(thandle_t h) { return static_cast<Source *>(h)->size; }
// Returning 0 tells libtiff that the file cannot be mapped into memory, so the data comes through
// the read procedure. The writer passes this pair as well.
int source_map(thandle_t, void **, toff_t *) { return 0; }
void source_unmap(thandle_t, void *, toff_t) {}

struct TiffCloser {
    void operator()(TIFF *t) const noexcept { TIFFClose(t); }
};

// An open TIFF file for reading; the TIFF handle goes before the file.
struct TiffInput {
    File file;
    Source source;
    std::unique_ptr<TIFF, TiffCloser> tif;
    TiffInput() = default;
    // libtiff holds the address of source as its client handle, so the object must stay where it
    // is. Deleting the copy operations also leaves it without move operations.
    TiffInput(const TiffInput &) = delete;
    TiffInput &operator=(const TiffInput &) = delete;
    ~TiffInput() { tif.reset(); }
};

// Finds where the TIFF data starts, opens the file again, describes the part from there to the end
// in in.source and opens libtiff on that. On false the caller must not use in.tif; what was opened
// so far is closed by the destructor of in.
bool open_input(const char *path, TiffInput &in)
{
    long offset = 0;
    // The check fails both for a file that does not open and for one under 256 bytes; access tells
    // the two apart for the message.
    if (!Orb_readfilechecktif(path, &offset)) {
        TIFerror(access(path, R_OK) == 0 ? "%s: shorter than 256 bytes, not a picture\n" : "%s: can't open the file\n",
                 path);
        return false;
    }
    in.file = Ard_open_input(path);
    if (!in.file) {
        TIFerror("%s: can't open the file\n", path);
        return false;
    }
    struct stat st;
    // The file was opened anew, so its size is checked against the offset. A smaller size would
    // make the difference below wrap in the unsigned toff_t.
    if (fstat(fileno(in.file.get()), &st) != 0 || st.st_size < offset) return false;
    in.source.fd = fileno(in.file.get());
    in.source.base = static_cast<toff_t>(offset);
    in.source.size = static_cast<toff_t>(st.st_size - offset);
    // The "m" in the mode turns off memory mapping. The path serves libtiff only as a name for
    // messages; the bytes come through the procedures and in.source, which must outlive the
    // handle.
    in.tif.reset(TIFFClientOpen(path, "rm", &in.source, source_read, source_write, source_seek, source_close,
                                source_size, source_map, source_unmap));
    if (!in.tif) TIFerror("%s: not a TIFF file that can be read\n", path);
    return in.tif != nullptr;
}

// ---- Header ---------------------------------------------------------------

struct Header {
    uint32_t width = 0, height = 0;
    // photometric is 0xFFFF when the file has no such tag.
    uint16_t bits = 0, samples = 0, photometric = 0;
    // 1 for two-level, 8 for grey or palette, 24 for RGB. read_tiff_file chooses its way of
    // reading by it.
    int depth = 0;
    int entries = 0;                // 2^bits
    unsigned char table[256][3]{};  // the image's own colour table
};

// Decides whether the picture can be read and fills h. Every refusal says its reason through
// TIFerror and returns false, with h perhaps half filled. The tests build on each other: bits is
// known to be 1 to 8 before it is used to size the table.
bool read_header(TIFF *tif, const char *path, Header &h)
{
    uint16_t planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &h.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &h.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Samples are unsigned integers (or untyped): a signed or floating
    // sample read as a byte would be another picture.
    if (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_VOID) {
        TIFerror("%s: can't handle %s samples\n", path,
                 format == SAMPLEFORMAT_INT      ? "signed integer"
                 : format == SAMPLEFORMAT_IEEEFP ? "floating-point"
                                                 : "complex");
        return false;
    }
    // Which compression schemes can be decoded depends on how the libtiff in use was built, so
    // libtiff is asked instead of a fixed list.
    if (!TIFFIsCODECConfigured(compression)) {
        TIFerror("%s: can't handle compression scheme %u\n", path, static_cast<unsigned>(compression));
        return false;
    }
    // The colour table has 256 entries and a pixel is kept in one byte, so 8 bits is the most that
    // fits; 1 << bits below relies on this.
    if (h.bits > 8) {
        TIFerror("%s: can't handle more than 8-bits per sample\n", path);
        return false;
    }
    if (h.bits < 1) {
        TIFerror("%s: bad bits/sample: %d\n", path, h.bits);
        return false;
    }
    if (h.samples == 1)
        h.depth = h.bits == 1 ? 1 : 8;
    else if (h.samples == 3 || h.samples == 4)
        h.depth = 24;
    else {
        TIFerror("%s: only handle 1-channel gray scale or 3-channel color\n", path);
        return false;
    }
    // With separate planes a scanline would hold one component only, while the pixel loop expects
    // the samples of a pixel side by side.
    if (h.samples > 1 && planar != PLANARCONFIG_CONTIG) {
        TIFerror("%s: can't handle separate image planes\n", path);
        return false;
    }
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &h.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h.height);
    // The limit also keeps later arithmetic in range: 32767 * 32767 = 1073676289 still fits an
    // int, and both sides can be cast to int.
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) {
        TIFerror("%s: image size %u x %u out of range\n", path, h.width, h.height);
        return false;
    }
    // A missing tag gets a value that matches no known kind. A one-sample image of 1 bit is still
    // accepted by the two-level branch below; deeper ones end in the default case of the switch.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &h.photometric)) h.photometric = 0xFFFF;
    h.entries = 1 << h.bits;

    // Samples of one pixel: RGB needs three (a fourth is skipped), grey and
    // palette one.
    if (h.photometric == PHOTOMETRIC_RGB ? h.samples < 3
                                          : (h.photometric <= PHOTOMETRIC_PALETTE && h.samples != 1)) {
        TIFerror("%s: only handle 1-channel gray scale or 3-channel color\n", path);
        return false;
    }
    // Must stand before the two-level branch, which would otherwise take a 1-bit mask for a
    // picture.
    if (h.photometric == PHOTOMETRIC_MASK) {
        TIFerror("%s: Don't know how to handle PHOTOMETRIC_MASK\n", path);
        return false;
    }
    // Two-level pictures keep their raw bits 0 and 1, whether the file says min-is-white,
    // min-is-black or palette. read_tiff_file later decides by majority which of the two becomes
    // 255.
    if (h.entries == 2 && h.photometric != PHOTOMETRIC_RGB) {
        for (int i = 0; i < 2; ++i) h.table[i][0] = h.table[i][1] = h.table[i][2] = static_cast<unsigned char>(i);
        h.depth = 1;
        return true;
    }
    switch (h.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        for (int i = 0; i < h.entries; ++i) {
            // A grey ramp over the entries, rounded down and turned round for min-is-white. With 4
            // bits, entry 8 gets 255 * 8 / 16 = 127, or 255 - 127 = 128 when min is white.
            int v = 255 * i / h.entries;
            if (h.photometric == PHOTOMETRIC_MINISWHITE) v = 255 - v;
            h.table[i][0] = h.table[i][1] = h.table[i][2] = static_cast<unsigned char>(v);
        }
        h.depth = 8;
        break;
    case PHOTOMETRIC_RGB:
        if (h.bits != 8) {
            TIFerror("%s: bad bits/sample: %d\n", path, h.bits);
            return false;
        }
        // RGB pixels carry their own values, so the table is just the identity; read_tiff_file
        // replaces it by the quantised one.
        for (int i = 0; i < h.entries; ++i) h.table[i][0] = h.table[i][1] = h.table[i][2] = static_cast<unsigned char>(i);
        h.depth = 24;
        break;
    case PHOTOMETRIC_PALETTE: {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        // The three arrays belong to libtiff and have 2^bits values each, so they are copied out
        // here and read no further than entries. Dividing by 257 takes 16-bit values to bytes:
        // 65535 becomes 255. Without a colour map the table keeps its zeros.
        if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) && r && g && b)
            for (int i = 0; i < h.entries; ++i) {
                h.table[i][0] = static_cast<unsigned char>(r[i] / 257);
                h.table[i][1] = static_cast<unsigned char>(g[i] / 257);
                h.table[i][2] = static_cast<unsigned char>(b[i] / 257);
            }
        h.depth = 8;
        break;
    }
    default: TIFerror("%s: unknown photometric (cmap): %d\n", path, h.photometric); return false;
    }
    return true;
}

// ---- Rows of strips or tiles ---------------------------------------------

// The image's rows one by one, each packed as a scanline, whichever way the
// file lays them out: in strips a scanline is read at a time; in tiles the
// band of tiles across the image that holds the row is read and its rows
// joined. Tiles of pixels smaller than a byte must start on a byte, as the
// TIFF rule (tile widths in multiples of 16) has them.
class RowSource {
public:
    // False, with the message said, when the rows cannot be read.
    bool start(TIFF *tif, const char *path)
    {
        tif_ = tif;
        path_ = path;
        // The packed length of one image row, padding bits included. It is the same measure for
        // strips and tiles, so callers need not know the layout.
        rowBytes_ = TIFFScanlineSize(tif);
        tiled_ = TIFFIsTiled(tif) != 0;
        try {
            if (rowBytes_ > 0) line_.resize(static_cast<size_t>(rowBytes_));
            if (tiled_ && !start_tiles()) return false;
        } catch (const std::bad_alloc &) {
            // Brings a failed allocation to the same state as a scanline size of zero or less: an
            // empty line_, which the test below reports.
            line_.clear();
        }
        if (line_.empty()) {
            TIFerror("%s: can't allocate memory for scanline buffer...\n", path);
            return false;
        }
        return true;
    }
    // Lets tiff_read_nosample check that a row holds all the bytes it is going to take.
    tmsize_t size() const { return rowBytes_; }
    // Row r, or null (the message said) when it does not read.
    const unsigned char *row(uint32_t r)
    {
        if (!tiled_) {
            if (TIFFReadScanline(tif_, line_.data(), r, 0) >= 0) return line_.data();
        } else {
            // The first row of the band that holds r: with tiles 64 rows long, row 130 gives top =
            // 128 and is row 2 of the band.
            const uint32_t top = r / tileLength_ * tileLength_;
            // A band stays decoded until another is needed, so a caller who goes through the rows
            // in order decodes each tile once. The pointer returned is good only until the next
            // call of row.
            if (top == bandTop_ || read_band(top))
                return band_.data() + static_cast<size_t>(r - top) * static_cast<size_t>(rowBytes_);
        }
        TIFerror("%s: bad data read on line: %d\n", path_, static_cast<int>(r));
        return nullptr;
    }

private:
    // Tiles wider or longer than the largest picture taken are refused;
    // of a tile only the rows of the picture are decoded, so that neither
    // buffer is larger than the picture's own rows.
    bool start_tiles()
    {
        uint16_t bits = 1, samples = 1;
        TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &width_);
        TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &height_);
        TIFFGetFieldDefaulted(tif_, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tileWidth_);
        TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tileLength_);
        tileRowBytes_ = TIFFTileRowSize(tif_);
        // The last test demands that a row of a tile fills whole bytes, because read_band joins
        // tiles with memcpy. A 1-bit tile 16 wide passes (16 bits), one 12 wide does not. The side
        // limits come first and also keep the sums in read_band small.
        if (tileWidth_ < 1 || tileLength_ < 1 || tileWidth_ > kMaxSide + 1 || tileLength_ > kMaxSide + 1 ||
            tileRowBytes_ < 1 || static_cast<unsigned long long>(tileWidth_) * bits * samples % 8 != 0) {
            TIFerror("%s: bad tile size: %u x %u\n", path_, tileWidth_, tileLength_);
            return false;
        }
        // A tile may be longer than the picture; rows below the picture are not stored. For a
        // picture 100 rows high and tiles of 256 rows both buffers hold 100 rows.
        const size_t rows = std::min(tileLength_, height_);
        tile_.resize(rows * static_cast<size_t>(tileRowBytes_));
        band_.resize(rows * static_cast<size_t>(rowBytes_));
        return true;
    }
    // The rows from top on, as many as a tile holds.
    bool read_band(uint32_t top)
    {
        // Marks the band as invalid while it is being overwritten. If a tile fails half way, a
        // later call for the same band reads it again instead of using mixed rows.
        bandTop_ = UINT32_MAX;
        // The last band may be shorter: with height 100 and tiles of 64 rows, top = 64 leaves 36
        // rows.
        const uint32_t rows = std::min(tileLength_, height_ - top);
        const size_t rowBytes = static_cast<size_t>(rowBytes_), tileRow = static_cast<size_t>(tileRowBytes_);
        for (uint32_t x = 0, k = 0; x < width_; x += tileWidth_, ++k) {
            const tmsize_t want = static_cast<tmsize_t>(rows * tileRow);
            // Asking for fewer bytes than a tile has makes libtiff decode only its first rows. A
            // short count and the error value -1 both fall below want and fail the band.
            if (TIFFReadEncodedTile(tif_, TIFFComputeTile(tif_, x, top, 0, 0), tile_.data(), want) < want)
                return false;
            // Tile k starts k * tileRow bytes into the row, and the last one is cut at the row's
            // end. For 8-bit grey 100 wide with tiles 64 wide, tile 1 starts at byte 64 and gives
            // 36 of its 64 bytes; the other 28 are padding.
            const size_t from = k * tileRow, n = std::min(tileRow, rowBytes - from);
            for (uint32_t i = 0; i < rows; ++i)
                std::memcpy(band_.data() + i * rowBytes + from, tile_.data() + i * tileRow, n);
        }
        bandTop_ = top;
        return true;
    }

    TIFF *tif_ = nullptr;
    const char *path_ = "";
    tmsize_t rowBytes_ = 0;
    bool tiled_ = false;
    uint32_t width_ = 0, height_ = 0, tileWidth_ = 0, tileLength_ = 0;
    tmsize_t tileRowBytes_ = 0;
    // The top row of the band now in band_. UINT32_MAX means none; it cannot be a real row, as the
    // height is at most 32767.
    uint32_t bandTop_ = UINT32_MAX;
    std::vector<unsigned char> line_, tile_, band_;
};

// ---- Pixels ---------------------------------------------------------------

// Reads the image into the planes of W x H bytes (the image clamped to
// that size, the rest zero); false on a bad row.
bool tiff_read_nosample(RowSource &rows_in, const Header &h, unsigned char *p1, unsigned char *p2,
                        unsigned char *p3, int W, int H, const char *path)
{
    bool rgb = h.photometric == PHOTOMETRIC_RGB;
    // The planes may be smaller or larger than the image: a larger image is cut at the right and
    // bottom, a smaller one is padded with zeros below.
    int w = std::min<int>(static_cast<int>(h.width), W);
    int rows = std::min<int>(static_cast<int>(h.height), H);
    // With 3, 5, 6 or 7 bits a pixel could straddle two bytes, which the unpacking below does not
    // handle.
    if (!rgb && h.bits != 1 && h.bits != 2 && h.bits != 4 && h.bits != 8) {
        TIFerror("%s: bad bits/sample: %d\n", path, h.bits);
        return false;
    }
    // The bytes a row of w pixels takes from the scanline.
    long long need = rgb ? static_cast<long long>(w) * h.samples : (static_cast<long long>(w) * h.bits + 7) / 8;
    // Keeps the loops from running past the scanline. Ten RGB pixels with a fourth sample need 40
    // bytes; ten 1-bit pixels need (10 + 7) / 8 = 2.
    if (need > rows_in.size()) {
        TIFerror("%s: bad data read on line: %d\n", path, 0);
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        const unsigned char *scanline = rows_in.row(static_cast<uint32_t>(r));
        if (!scanline) return false;
        size_t at = static_cast<size_t>(r) * W;
        if (rgb) {
            const unsigned char *s = scanline;
            // Steps by the samples of the file, so that a fourth sample is passed over and the
            // next pixel starts at its red value.
            for (int x = 0; x < w; ++x, s += h.samples) {
                p1[at + x] = s[0];
                p2[at + x] = s[1];
                p3[at + x] = s[2];
            }
            std::memset(p1 + at + w, 0, W - w);
            std::memset(p2 + at + w, 0, W - w);
            std::memset(p3 + at + w, 0, W - w);
        } else {
            // Grey, palette and two-level pictures go to the first plane alone. That is why
            // read_tiff_file can pass one buffer for all three.
            unsigned char *out = p1 + at;
            if (h.bits == 8) {
                std::memcpy(out, scanline, w);
            } else {
                int perByte = 8 / h.bits;
                unsigned mask = (1u << h.bits) - 1;
                for (int x = 0; x < w; ++x) {
                    // The leftmost pixel sits in the highest bits. With 2 bits there are 4 pixels
                    // to a byte: x = 5 is the second pixel of byte 1, shift = 8 - 2 * 2 = 4, and
                    // the mask 3 leaves its two bits.
                    int shift = 8 - h.bits * (x % perByte + 1);
                    out[x] = static_cast<unsigned char>((scanline[x / perByte] >> shift) & mask);
                }
            }
            std::memset(out + w, 0, W - w);
        }
    }
    size_t rest = static_cast<size_t>(H - rows) * W;
    size_t from = static_cast<size_t>(rows) * W;
    std::memset(p1 + from, 0, rest);
    if (rgb) {
        std::memset(p2 + from, 0, rest);
        std::memset(p3 + from, 0, rest);
    }
    return true;
}

}  // namespace

// Returns 1 when the first 256 bytes can be read, which says nothing of whether they are a
// picture; *offset is then 0 or 128. The file is closed again on return, so callers open it for
// themselves.
int Orb_readfilechecktif(const char *path, long *offset)
{
    *offset = 0;
    File f = Ard_open_input(path);
    if (!f) return 0;
    unsigned char b[256];
    // The marks are looked for up to 128 bytes further on, so the buffer must reach past byte 135.
    // A shorter file is refused whole.
    if (std::fread(b, 1, sizeof b, f.get()) != sizeof b) return 0;
    auto at = [&](size_t pos, const char *mark) { return std::memcmp(b + pos, mark, std::strlen(mark)) == 0; };
    // Each test that finds its mark overrides the earlier ones.
    struct Mark {
        const char *text;
        // Where the mark stands when there is no leading header; it is looked for there first and
        // then 128 bytes on.
        size_t first;
    };
    static const Mark marks[] = {{"MM", 0}, {"GIF87a", 0}, {"GIF89", 0}, {"JF", 6}};
    for (const Mark &m : marks) {
        if (at(m.first, m.text))
            *offset = 0;
        else if (at(m.first + 128, m.text))
            *offset = 128;
    }
    return 1;
}

// Mode 0 gives the size, the depth and the description. Mode 1 also fills the table and the
// planes; *width and *height then go in as the size of the planes. The only sign of failure is
// *width = -1, so a caller has to test it after each call.
void tiffread(int mode, uint16_t *red, uint16_t *green, uint16_t *blue, int *width, int *height, int *depth,
              unsigned char *plane1, unsigned char *plane2, unsigned char *plane3, const char *path,
              std::string &message)
{
    // Saved at the start, because *width is also the place where a failure is reported.
    int targetWidth = *width, targetHeight = *height;
    TiffInput in;
    if (!open_input(path, in)) {
        *width = -1;
        return;
    }
    TIFF *tif = in.tif.get();
    TIFFPrint_head(tif, message);
    Header h;
    if (!read_header(tif, path, h)) {
        *width = -1;
        return;
    }
    *depth = h.depth;
    if (mode == 0) {
        *width = static_cast<int>(h.width);
        *height = static_cast<int>(h.height);
        return;
    }
    RowSource rows;
    if (!rows.start(tif, path)) {
        *width = -1;
        return;
    }
    // Only the 2^bits entries the image can use are written; a 4-bit image sets 16 and leaves the
    // other 240 as the caller had them.
    for (int i = 0; i < h.entries; ++i) {
        red[i] = h.table[i][0];
        green[i] = h.table[i][1];
        blue[i] = h.table[i][2];
    }
    if (targetWidth < 1 || targetHeight < 1 ||
        !tiff_read_nosample(rows, h, plane1, plane2, plane3, targetWidth, targetHeight, path))
        *width = -1;
}

// Reads the file twice through tiffread: once for size and depth, so that the buffers can be
// allocated, then for the pixels. On success the caller owns *picture and releases it with free.
// On failure it returns 0 and leaves *picture, *width and *height alone, while the colour tables
// and the message may have changed.
int read_tiff_file(const char *path, unsigned char **picture, int *width, int *height, uint16_t *red,
                   uint16_t *green, uint16_t *blue, std::string &message, int keepColours)
{
    message.clear();
    int w = 0, h = 0, depth = 0;
    tiffread(0, red, green, blue, &w, &h, &depth, nullptr, nullptr, nullptr, path, message);
    // Gives all 256 entries a defined value before the second read, which sets only those the
    // image has.
    for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    // Catches a failed first read, which leaves w at -1, before the sizes are turned into unsigned
    // numbers.
    if (w <= 0 || h <= 0) return 0;

    size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The pixels take the first w * h bytes, rows without gaps; nothing here writes to the 8 * h
    // bytes beyond them.
    Buffer pic(static_cast<unsigned char *>(std::malloc((static_cast<size_t>(w) + 8) * static_cast<size_t>(h))));
    if (!pic) {
        TIFerror("%s: can't allocate memory for the picture\n", path);
        return 0;
    }
    // True colour is read into three planes that live only in this block; ppmquant turns them into
    // indices in pic and overwrites the colour tables.
    if (depth == 24) {
        Buffer planes[3];
        for (Buffer &p : planes) {
            p.reset(static_cast<unsigned char *>(std::malloc(size)));
            if (!p) {
                TIFerror("%s: can't allocate memory for the picture\n", path);
                return 0;
            }
        }
        tiffread(1, red, green, blue, &w, &h, &depth, planes[0].get(), planes[1].get(), planes[2].get(), path,
                 message);
        if (w <= 0) return 0;
        if (ppmquant(w, h, 256, pic.get(), red, green, blue, planes[0].get(), planes[1].get(), planes[2].get()) != 0)
            return 0;
    } else {
        tiffread(1, red, green, blue, &w, &h, &depth, pic.get(), pic.get(), pic.get(), path, message);
        if (w <= 0) return 0;
    }
    *width = w;
    *height = h;

    unsigned char *p = pic.get();
    // The largest pixel value that occurs. The picture has at least one pixel here, so there is an
    // element to point to.
    int m = *std::max_element(p, p + size);
    if (m == 1) {
        // A two-level picture: the majority level becomes 255.
        size_t set = static_cast<size_t>(std::count_if(p, p + size, [](unsigned char v) { return v != 0; }));
        // With 100 pixels, 70 ones make the ones 255; 30 ones make the zeros 255. An even split
        // counts for the zeros. This branch goes by the pixel values alone and applies whatever
        // keepColours says.
        bool onesWin = set > size / 2;
        for (size_t i = 0; i < size; ++i) p[i] = (p[i] != 0) == onesWin ? 255 : 0;
        for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    } else if (keepColours == 0) {
        // Entries brighter than 0.8 of the brightest entry below the
        // largest pixel value become 255, the others 0.
        int top = -1;
        // Entry m itself is left out of the maximum but is still classified below. If the
        // brightest component before it is 200, t is 160, and an entry must exceed 160 in red,
        // green and blue alike to become 255.
        for (int i = 0; i < m; ++i) top = std::max({top, int(red[i]), int(green[i]), int(blue[i])});
        double t = 0.8 * top;
        unsigned char level[256];
        for (int i = 0; i < 256; ++i) level[i] = red[i] > t && green[i] > t && blue[i] > t ? 255 : 0;
        for (size_t i = 0; i < size; ++i) p[i] = level[p[i]];
        // The pixels are now grey values themselves, so the table becomes the identity.
        for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    }
    *picture = pic.release();
    return 1;
}

// ---- Directory description ----------------------------------------------

namespace {

void append(std::string &text, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Formats through a fixed buffer: one call adds at most 255 characters, and longer text is cut.
// Pieces of unknown length are better added with += directly.
void append(std::string &text, const char *format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

struct Name {
    unsigned value;
    const char *text;
};

// The texts in names bring their own line end. A value without a name is printed as a number: 7 in
// a list that lacks it gives "7 (0x7)".
template <size_t N> void named_line(std::string &text, const char *label, unsigned v, const Name (&names)[N])
{
    text += label;
    for (const Name &n : names)
        if (n.value == v) {
            text += n.text;
            return;
        }
    append(text, "%u (0x%x)\n", v, v);
}

}  // namespace

// Replaces text by one line for each known tag the current directory has. TIFFGetField returns 0
// for a tag that is not set, and its line is then left out. The tag reads share a few variables,
// so each value must be used before the next read.
void TIFFPrint_head(TIFF *tif, std::string &text)
{
    text.clear();
    uint32_t u32 = 0, u32b = 0;
    uint16_t u16 = 0;
    float f1 = 0, f2 = 0;
    if (TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &u32)) {
        text += "  Subfile Type:";
        // The first flag follows a blank, later ones a slash: type 3 gives "reduced-resolution
        // image/multi-page document (3 = 0x3)".
        const char *sep = " ";
        if (u32 & FILETYPE_REDUCEDIMAGE) {
            append(text, "%sreduced-resolution image", sep);
            sep = "/";
        }
        if (u32 & FILETYPE_PAGE) {
            append(text, "%smulti-page document", sep);
            sep = "/";
        }
        if (u32 & FILETYPE_MASK) append(text, "%stransparency mask", sep);
        append(text, " (%u = 0x%x)\n", u32, u32);
    }
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &u32) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &u32b))
        append(text, "  Image Width: %u Image Length: %u\n", u32, u32b);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &f1)) {
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &f2);
        append(text, "  Resolution: %g, %g", f1, f2);
        if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &u16)) {
            switch (u16) {
            case RESUNIT_NONE: text += " (unitless)"; break;
            case RESUNIT_INCH: text += " pixels/inch"; break;
            case RESUNIT_CENTIMETER: text += " pixels/cm"; break;
            default: append(text, " (unit %u = 0x%x)", u16, u16); break;
            }
        }
        text += "\n";
    }
    if (TIFFGetField(tif, TIFFTAG_XPOSITION, &f1)) {
        // f2 may still hold the vertical resolution; without the reset it would be printed as the
        // position of a file that has no YPOSITION.
        f2 = 0;
        TIFFGetField(tif, TIFFTAG_YPOSITION, &f2);
        append(text, "  Position: %g, %g\n", f1, f2);
    }
    if (TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &u16)) append(text, "  Bits/Sample: %u\n", u16);
    if (TIFFGetField(tif, TIFFTAG_COMPRESSION, &u16)) {
        if (u16 == 32771)
            append(text, "  Compression Scheme: CCITT modified Huffman encoding %s\n", "w/ word alignment");
        else
            named_line(text, "  Compression Scheme: ", u16,
                       {{1, "none\n"},
                        {2, "CCITT modified Huffman encoding\n"},
                        {3, "CCITT Group 3 facsimile encoding\n"},
                        {4, "CCITT Group 4 facsimile encoding\n"},
                        {5, "Lempel-Ziv & Welch encoding\n"},
                        {32766, "NeXT 2-bit encoding\n"},
                        {32773, "Macintosh PackBits encoding\n"},
                        {32809, "ThunderScan 4-bit encoding\n"}});
    }
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &u16))
        named_line(text, "  Photometric Interpretation: ", u16,
                   {{0, "min-is-white\n"},
                    {1, "min-is-black\n"},
                    {2, "RGB color\n"},
                    {3, "palette color (RGB from colormap)\n"},
                    {4, "transparency mask\n"}});
    if (TIFFGetField(tif, TIFFTAG_THRESHHOLDING, &u16))
        named_line(text, "  Thresholding: ", u16,
                   {{1, "bilevel art scan\n"}, {2, "halftone or dithered scan\n"}, {3, "error diffused\n"}});
    if (TIFFGetField(tif, TIFFTAG_FILLORDER, &u16))
        named_line(text, "  FillOrder: ", u16, {{1, "msb-to-lsb\n"}, {2, "lsb-to-msb\n"}});
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &u16))
        named_line(text, "  Orientation: ", u16,
                   {{1, "row 0 top, col 0 lhs\n"},
                    {2, "row 0 top, col 0 rhs\n"},
                    {3, "row 0 bottom, col 0 rhs\n"},
                    {4, "row 0 bottom, col 0 lhs\n"},
                    {5, "row 0 lhs, col 0 top\n"},
                    {6, "row 0 rhs, col 0 top\n"},
                    {7, "row 0 rhs, col 0 bottom\n"},
                    {8, "row 0 lhs, col 0 bottom\n"}});
    if (TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &u16)) append(text, "  Samples/Pixel: %u\n", u16);
    if (TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &u32)) {
        // The largest 32-bit value is the TIFF default and means that the whole image is one
        // strip.
        if (u32 == 0xFFFFFFFFu)
            text += "  Rows/Strip: (infinite)\n";
        else
            append(text, "  Rows/Strip: %u\n", u32);
    }
    if (TIFFGetField(tif, TIFFTAG_MINSAMPLEVALUE, &u16)) append(text, "  Min Sample Value: %u\n", u16);
    if (TIFFGetField(tif, TIFFTAG_MAXSAMPLEVALUE, &u16)) append(text, "  Max Sample Value: %u\n", u16);
    if (TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &u16))
        named_line(text, "  Planar Configuration: ", u16, {{1, "single image plane\n"}, {2, "separate image planes\n"}});
}

// ---- Writing --------------------------------------------------------------

namespace {

// The output a TIFF is written to: a descriptor the caller holds, and the
// first error of a write.
struct Sink {
    int fd;
    // 0 until a write fails, then the errno of that first failure. Closing the handle reports
    // nothing, so tiffwrite_fd learns of late failures from here.
    int error = 0;
};

tmsize_t sink_read(thandle_t h, void *buf, tmsize_t n)
{
    const ssize_t r = read(static_cast<Sink *>(h)->fd, buf, static_cast<size_t>(n));
    return r < 0 ? -1 : r;
}

tmsize_t sink_write(thandle_t h, void *buf, tmsize_t n)
{
    auto *s = static_cast<Sink *>(h);
    errno = 0;
    // After one failure all further writes are refused at once, so libtiff cannot go on past a gap
    // and the first reason is kept. errno is cleared beforehand so that a failure that sets none
    // is recorded as EIO and not as some older error.
    if (s->error || !Ard_write_whole(s->fd, static_cast<const char *>(buf), static_cast<size_t>(n))) {
        if (!s->error)
            s->error = errno ? errno : EIO;
        return -1;
    }
    return n;
}

// Positions count from the start of the file behind the descriptor, whatever its offset was when
// the caller passed it in.
toff_t sink_seek(thandle_t h, toff_t off, int whence)
{
    const off_t at = lseek(static_cast<Sink *>(h)->fd, static_cast<off_t>(off), whence);
    return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}

int sink_close(thandle_t) { return 0; }   // the descriptor is the caller's

toff_t sink_size(thandle_t h)
{
    struct stat st {};
    return fstat(static_cast<Sink *>(h)->fd, &st) == 0 ? static_cast<toff_t>(st.st_size) : 0;
}

// The refusals made before anything is written: 0, or EINVAL (said
// through TIFerror).
int refused(const char *name, int depth, int w, int h)
{
    if (depth != 1 && depth != 8 && depth != 24) {
        // Depth 32 would declare four samples a pixel that the planes do
        // not have: refused like any other depth.
        TIFerror("%s: bogus depth: %d\n", name, depth);
        return EINVAL;
    }
    if (w < 1 || h < 1) {
        TIFerror("%s: bad size: %d x %d\n", name, w, h);
        return EINVAL;
    }
    return 0;
}

}  // namespace

int tiffwrite_fd(int fd, const char *name, int depth, int w, int h, const uint16_t *red, const uint16_t *green,
                 const uint16_t *blue, const unsigned char *plane1, const unsigned char *plane2,
                 const unsigned char *plane3, const char *artist, const char *documentName, const char *description,
                 int lzw)
{
    // Stands before TIFFClientOpen, so a refused call leaves the caller's descriptor untouched.
    if (const int err = refused(name, depth, w, h))
        return err;
    const uint16_t samples = depth == 24 ? 3 : 1, bits = depth == 1 ? 1 : 8;
    const uint16_t photometric = depth == 1 ? PHOTOMETRIC_MINISBLACK : depth == 8 ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB;
    // Declared before the handle and so destroyed after it: closing the handle still writes
    // through the sink.
    Sink sink{fd};
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpen(name, "w", &sink, sink_read, sink_write, sink_seek,
                                                         sink_close, sink_size, source_map, source_unmap));
    if (!tif) {
        TIFerror("%s: error opening TIFF file %s", "tiffwrite", name);
        return sink.error ? sink.error : EIO;
    }
    TIFF *t = tif.get();
    // The row length in bytes, rounded up to an even number and never below 2, so the division is
    // always possible. Strips aim at 8192 bytes: 101 pixels of depth 8 give 102 bytes and 80 rows
    // a strip; 4000 pixels of depth 24 give 12000 bytes, and the maximum keeps one row.
    long long rowBytes = ((static_cast<long long>(w) * depth + 15) / 8) & ~1LL;
    uint32_t rowsPerStrip = static_cast<uint32_t>(std::max(1LL, 8192 / rowBytes));
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_DOCUMENTNAME, documentName ? documentName : "");
    TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, description ? description : "");
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_SOFTWARE, "Morbeta");
    TIFFSetField(t, TIFFTAG_ARTIST, artist ? artist : "");
    if (depth == 8) {
        std::vector<uint16_t> r(256), g(256), b(256);
        for (int i = 0; i < 256; ++i) {
            // The low byte times 257 fills the 16 bits a TIFF colour map has: 255 becomes 65535.
            // read_header divides by 257, so the bytes come back unchanged. libtiff copies the
            // arrays, so they may end with this block.
            r[i] = static_cast<uint16_t>((red[i] & 0xff) * 257);
            g[i] = static_cast<uint16_t>((green[i] & 0xff) * 257);
            b[i] = static_cast<uint16_t>((blue[i] & 0xff) * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }

    bool ok = true;
    std::vector<unsigned char> row(depth == 24 ? static_cast<size_t>(w) * 3 : static_cast<size_t>(w));
    for (int r = 0; r < h; ++r) {
        size_t at = static_cast<size_t>(r) * w;
        if (depth == 24) {
            for (int x = 0; x < w; ++x) {
                // Joins the planes into the red, green, blue order of a contiguous scanline: pixel
                // 2 goes to bytes 6, 7 and 8.
                row[3 * x] = plane1[at + x];
                row[3 * x + 1] = plane2[at + x];
                row[3 * x + 2] = plane3[at + x];
            }
        } else {
            std::memcpy(row.data(), plane1 + at, static_cast<size_t>(w));
        }
        if (TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(r), 0) < 0) {
            std::fprintf(stderr, "failed a scanline write (%d)\n", r);
            ok = false;
            break;
        }
    }
    TIFFFlushData(t);
    if (!TIFFFlush(t)) ok = false;
    // Closing may still write, and TIFFClose returns no result. The handle must therefore be gone
    // before sink.error is looked at, or a failure in the last write would pass as success.
    tif.reset();
    if (ok && !sink.error)
        return 0;
    // A failure in libtiff without a failed write has no errno, so EIO stands for it.
    return sink.error ? sink.error : EIO;
}

// Opens the path and leaves the work to tiffwrite_fd. Success leaves *width as it was; a failure
// sets it to -1, and the reason returned by tiffwrite_fd is not passed on.
void tiffwrite(const int *depth, int *width, const int *height, const uint16_t *red, const uint16_t *green,
               const uint16_t *blue, const unsigned char *plane1, const unsigned char *plane2,
               const unsigned char *plane3, const char *path, const char *artist, const char *documentName,
               const char *description, int lzw)
{
    // Checked here as well as in tiffwrite_fd, because the open below truncates: a bad depth or
    // size must not cost the caller an existing file.
    if (refused(path, *depth, *width, *height)) {
        *width = -1;
        return;
    }
    const int fd = Ard_open_output_fd(path, O_TRUNC);
    if (fd < 0) {
        TIFerror("%s: error opening TIFF file %s", "tiffwrite", path);
        *width = -1;
        return;
    }
    const int err = tiffwrite_fd(fd, path, *depth, *width, *height, red, green, blue, plane1, plane2, plane3, artist,
                                 documentName, description, lzw);
    // close stands first so that it runs even after a failed write. Its own result counts too,
    // since some write errors show only when the file is closed.
    if (close(fd) != 0 || err)
        *width = -1;
}
