// GIF reading and writing (see gif_file.h). The whole input file is held in
// memory and read field by field, little-endian; reads past its end see
// zeros, so a truncated file ends every loop instead of running off.
#include "image/gif_file.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/replace_file.h"
#include "image/image_notes.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Holds the description of the last picture read_image decoded, and each later one replaces it. A
// call with mode 0 returns before the text is built and leaves the old one in place.
std::unique_ptr<char[]> inter_mess;

// Stands in when a file has no global colour table. gifread repeats the 16 entries over all 256
// indexes, so pixel value 17 shows entry 1, which is 0, 0, 128.
const unsigned char EGApalette[16][3] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0},     {128, 0, 128},
    {128, 128, 0},   {200, 200, 200}, {100, 100, 100}, {100, 100, 255}, {100, 255, 100}, {100, 255, 255},
    {255, 100, 100}, {255, 100, 255}, {255, 255, 100}, {255, 255, 255},
};

namespace {

// Pictures come from calloc here and cross the interface as raw pointers, so they must be released
// with free, not delete.
struct FreeDeleter {
    void operator()(void *p) const noexcept { std::free(p); }
};
using Picture = std::unique_ptr<unsigned char, FreeDeleter>;

// Upper bound of the pixels one byte of LZW data can give: a code has at
// least one bit and stands for at most 4096 pixels.
constexpr unsigned long long kPixelsPerDataByte = 8ull * 4096;

// The file in memory and the read position.
class GifBytes {
public:
    explicit GifBytes(std::vector<unsigned char> bytes) : b_(std::move(bytes)) {}
    size_t size() const { return b_.size(); }
    const unsigned char *data() const { return b_.data(); }
    // Returning 0 past the end is what stops the parsing loops: a zero reads as an empty
    // sub-block, and as a block type that gifread's loop leaves on.
    unsigned byte_at(size_t pos) const { return pos < b_.size() ? b_[pos] : 0; }
    bool at(size_t pos, const char *mark) const
    {
        size_t n = std::strlen(mark);
        // The test of pos comes first because the subtraction is unsigned and would wrap to a huge
        // length for a position past the end.
        return pos <= b_.size() && b_.size() - pos >= n && std::memcmp(b_.data() + pos, mark, n) == 0;
    }
    // The position moves on even past the end, so pos can exceed size(). Code that subtracts
    // positions has to clamp first, as read_image does with dataEnd.
    unsigned u8() { return byte_at(pos++); }
    unsigned u16()
    {
        // The low byte is read in its own statement because C++ does not fix the order in which
        // the two operands of | are evaluated. Bytes 0x40, 0x01 give 0x140, which is 320.
        unsigned lo = u8();
        return lo | u8() << 8;
    }
    void skip(size_t n) { pos += n; }
    // Skips data sub-blocks up to the zero-length one (or the end of the file).
    void skip_blocks()
    {
        for (;;) {
            unsigned n = u8();
            if (n == 0) return;
            pos += n;
        }
    }
    size_t pos = 0;

private:
    std::vector<unsigned char> b_;
};

struct Screen {
    bool gif89 = false;
    bool hasColormap = false;
    int bitsPerPixel = 0;
    unsigned bitMask = 0;
};

// What giflib reads to decode one image: a made-up header and image
// descriptor of the image's size, without colour tables or interlace, then
// the file from the image's code-size byte on. Colour tables, interlace
// placement and the masking of pixels stay with the reader.
struct LzwFeed {
    // 22 bytes are 6 of signature, 7 of screen descriptor and 9 of image descriptor. The 0x2C that
    // would introduce the image is left out, because DGifGetImageDesc expects it to have been
    // consumed already.
    unsigned char head[22];
    size_t headPos = 0;
    // Borrowed from the GifBytes buffer, which must outlive the decoder.
    const unsigned char *file = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// giflib's read callback. It serves the made-up header first and then the file, and one request
// may span both. At the end of the file it returns fewer bytes than asked, which giflib turns into
// an error.
int feed_read(GifFileType *gif, GifByteType *buf, int n)
{
    auto *f = static_cast<LzwFeed *>(gif->UserData);
    int k = 0;
    while (k < n && f->headPos < sizeof f->head) buf[k++] = f->head[f->headPos++];
    size_t left = f->pos < f->size ? f->size - f->pos : 0;
    size_t take = std::min(left, static_cast<size_t>(n - k));
    if (take) {
        std::memcpy(buf + k, f->file + f->pos, take);
        f->pos += take;
        k += static_cast<int>(take);
    }
    return k;
}

void put_le16(unsigned char *p, unsigned v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
}

struct GifCloser {
    void operator()(GifFileType *g) const noexcept
    {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};

// The destination rows of an interlaced image, in the order its rows come.
std::vector<int> interlace_rows(int height)
{
    // For height 10 the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. Each row occurs
    // once, so the list has exactly height entries and decode_image can index it by the row count.
    std::vector<int> rows;
    rows.reserve(height);
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

// Decodes the LZW data starting at the code-size byte `codeStart` into the
// picture; false when the data ended before the last pixel.
bool decode_image(const GifBytes &in, size_t codeStart, int width, int height, bool interlaced,
                  unsigned bitMask, unsigned char *picture)
{
    LzwFeed feed;
    unsigned char *h = feed.head;
    std::memcpy(h, "GIF89a", 6);
    put_le16(h + 6, width);
    put_le16(h + 8, height);
    // Zero flags tell giflib that no global colour table follows. The zero at h[21] likewise means
    // no local table and no interlace, so the next byte giflib reads is the code size at
    // codeStart.
    h[10] = h[11] = h[12] = 0;
    put_le16(h + 13, 0);
    put_le16(h + 15, 0);
    put_le16(h + 17, width);
    put_le16(h + 19, height);
    h[21] = 0;
    feed.file = in.data();
    feed.size = in.size();
    feed.pos = codeStart;

    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&feed, feed_read, &err));
    if (!gif || DGifGetImageDesc(gif.get()) == GIF_ERROR) return false;

    std::vector<int> order;
    if (interlaced) order = interlace_rows(height);
    std::vector<GifPixelType> line(width);
    for (int r = 0; r < height; ++r) {
        // Clearing the line makes pixels that a failed read did not reach come out as 0 instead of
        // repeating the row before.
        std::fill(line.begin(), line.end(), 0);
        int ok = DGifGetLine(gif.get(), line.data(), width);
        int dest = interlaced ? order[r] : r;
        unsigned char *out = picture + static_cast<size_t>(dest) * width;
        // The row is stored before the result is tested, so the decoded part of a broken row is
        // kept. Rows after it keep the zeros from calloc.
        for (int x = 0; x < width; ++x) out[x] = line[x] & bitMask;
        if (ok == GIF_ERROR) return false;
    }
    return true;
}

enum class ImageResult { Taken, NotTaken, Refused };

// Reads the image whose descriptor starts at in.pos (just after 0x2C).
// Taken: the picture is the caller's. NotTaken: the image is skipped and
// the block loop goes on. in.pos ends after the image's data.
ImageResult read_image(int mode, GifBytes &in, const Screen &screen, int *width, int *height, uint16_t *red,
                       uint16_t *green, uint16_t *blue, unsigned char **picture, const char *path)
{
    in.u16();  // left offset
    in.u16();  // top offset
    int w = static_cast<int>(in.u16());
    int h = static_cast<int>(in.u16());
    *width = w;
    *height = h;
    // Mode 0 asks for the size only: picture is not set, and in.pos stays inside the descriptor,
    // so gifread must leave its loop at once.
    if (mode == 0) return ImageResult::Taken;

    unsigned flags = in.u8();
    bool interlaced = flags & 0x40;
    if (flags & 0x80) {
        // Between 2 and 256 entries, written over the start of the palette gifread has already
        // filled. The caller's three arrays therefore need room for 256 values.
        int n = 1 << ((flags & 7) + 1);
        for (int i = 0; i < n; ++i) {
            red[i] = in.u8();
            green[i] = in.u8();
            blue[i] = in.u8();
        }
    } else if (!screen.hasColormap) {
        PRINTF("%s:  %s", path, "No colormap in this GIF file.  Assuming EGA colors.");
    }

    // Remembered because the walk below moves in.pos past the data, while decode_image starts
    // again from this byte.
    size_t codeStart = in.pos;
    unsigned codeSize = in.u8();
    // The data sub-blocks, up to the zero-length one.
    bool truncated = false;
    // Walking the sub-blocks before decoding puts in.pos behind the image however the decoding
    // ends, and gives the data length for the size check below.
    for (;;) {
        if (in.pos >= in.size()) {
            PRINTF("%s:  %s", path, "This GIF file seems to be truncated.  Winging it.");
            truncated = true;
            break;
        }
        unsigned n = in.u8();
        if (n == 0) break;
        in.skip(n);
    }
    // Tested only after the walk, so that the block loop can carry on with the next block when
    // this image is rejected.
    if (codeSize > 8) {
        PRINTF("%s:  bad LZW code size %u in GIF file", path, codeSize);
        return ImageResult::NotTaken;
    }

    // Widened before multiplying: 65535 by 65535 is 4294836225, more than an int holds.
    unsigned long long pixels = static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
    // A colour map running past the end leaves no data at all.
    const size_t dataEnd = std::min(in.pos, in.size());
    unsigned long long dataBytes = dataEnd > codeStart ? dataEnd - codeStart : 0;
    Picture pic;
    // Limits the allocation by what the data could produce. With 100 data bytes at most 3276800
    // pixels are accepted, so a tiny file that claims 65535 by 65535 allocates nothing. An image
    // of zero pixels still gets one byte, which keeps the pointer non-null.
    if (pixels <= dataBytes * kPixelsPerDataByte)
        pic.reset(static_cast<unsigned char *>(std::calloc(std::max<unsigned long long>(pixels, 1), 1)));
    if (!pic) {
        PRINTF("couldn't malloc 'picptr'");
        return ImageResult::NotTaken;
    }

    // Decoding runs before truncated is looked at, which only keeps the message from appearing
    // twice. A picture that breaks off is still taken, with zeros for the missing pixels.
    if (pixels > 0 && !decode_image(in, codeStart, w, h, interlaced, screen.bitMask, pic.get()) && !truncated)
        PRINTF("%s:  %s", path, "This GIF file seems to be truncated.  Winging it.");

    *picture = pic.release();
    auto text = std::make_unique<char[]>(1024);
    // The byte count is the size of the whole file, not of this image's data.
    std::snprintf(text.get(), 1024, "GIF%s, %d bits per pixel, %sinterlaced.  (%d bytes)\n width = %d height = %d",
                  screen.gif89 ? "89" : "87", screen.bitsPerPixel, interlaced ? "" : "non-",
                  static_cast<int>(in.size()), w, h);
    inter_mess = std::move(text);
    return ImageResult::Taken;
}

// Skips an image after the first: descriptor, local colour table, code
// size and data sub-blocks.
void skip_image(GifBytes &in)
{
    in.skip(8);
    unsigned flags = in.u8();
    // Three bytes per entry: flags 0x87 give 3 << 8, which is 768 bytes.
    if (flags & 0x80) in.skip(3u << ((flags & 7) + 1));
    in.u8();
    while (in.pos < in.size()) {
        unsigned n = in.u8();
        if (n == 0) break;
        in.skip(n);
    }
}

// Reads the whole file into bytes and prints the reason when it cannot, except for an open that
// fails with EINVAL, which returns false without a message here. An empty file loads successfully
// and is then turned down by gifread's signature test.
bool load_file(const char *path, std::vector<unsigned char> &bytes)
{
    File f = Ard_open_input(path);
    if (!f) {
        if (errno != EINVAL) PRINTF("can't open file");
        return false;
    }
    if (std::fseek(f.get(), 0, SEEK_END) != 0) {
        PRINTF("GIF data read failed");
        return false;
    }
    long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) {
        PRINTF("GIF data read failed");
        return false;
    }
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc &) {
        PRINTF("not enough memory to read gif file");
        return false;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        PRINTF("GIF data read failed");
        return false;
    }
    return true;
}

}  // namespace

// Finds the signature, reads the screen descriptor, fills the palette, then walks the blocks until
// a picture is taken and the file ends. Returns 1 with *picture owned by the caller, to be
// released with free, or 0 after a failure. The palette, width and height may already have been
// written when 0 is returned.
int gifread(int mode, uint16_t *red, uint16_t *green, uint16_t *blue, int *width, int *height,
            unsigned char **picture, const char *path)
{
    std::vector<unsigned char> bytes;
    if (!load_file(path, bytes)) return 0;
    GifBytes in(std::move(bytes));

    Screen screen;
    if (in.at(0, "GIF87a") || in.at(0, "GIF89a")) {
        in.pos = 0;
    } else if (in.at(128, "GIF87a") || in.at(128, "GIF89a")) {
        // The signature may also sit behind 128 leading bytes. Everything after it is read
        // relative to this position.
        in.pos = 128;
    } else {
        PRINTF("not a GIF file");
        return 0;
    }
    screen.gif89 = in.at(in.pos, "GIF89a");
    in.skip(6);

    in.u16();  // screen width
    in.u16();  // screen height
    unsigned flags = in.u8();
    screen.hasColormap = flags & 0x80;
    screen.bitsPerPixel = (flags & 7) + 1;
    // Both the mask for pixel values and the last index of the global colour table: 4 bits give
    // 15, so 16 entries are read below and the rest of the caller's arrays stays as it was.
    screen.bitMask = (1u << screen.bitsPerPixel) - 1;
    in.u8();  // background
    unsigned aspect = in.u8();
    if (aspect != 0 && !screen.gif89) {
        PRINTF("corrupt GIF file (screen descriptor)");
        return 0;
    }
    if (screen.hasColormap) {
        for (unsigned i = 0; i <= screen.bitMask; ++i) {
            red[i] = in.u8();
            green[i] = in.u8();
            blue[i] = in.u8();
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            red[i] = EGApalette[i % 16][0];
            green[i] = EGApalette[i % 16][1];
            blue[i] = EGApalette[i % 16][2];
        }
    }

    bool taken = false;
    // Extensions are skipped, the first usable image is taken and later ones are passed over. An
    // image that read_image did not take leaves taken false, so the next one gets its chance.
    for (;;) {
        size_t offset = in.pos;
        unsigned block = in.u8();
        if (block == 0x21) {
            unsigned label = in.u8();
            switch (label) {
            case 0x52: {
                unsigned n = in.u8();
                in.skip(n == 2 ? 2 : n);
                in.skip_blocks();
                break;
            }
            case 0xFE: in.skip_blocks(); break;
            case 0x01: {
                PRINTF("%s:  %s", path, "PlainText extension found in GIF file.  Ignored.");
                unsigned n = in.u8();
                // Skips at least 12 bytes even when the stored length is smaller; the text
                // sub-blocks follow.
                in.skip(std::max(n, 12u));
                in.skip_blocks();
                break;
            }
            case 0xF9:
                PRINTF("%s:  %s", path, "Graphic Control Extension in GIF file.  Ignored.");
                in.skip_blocks();
                break;
            case 0xFF: in.skip_blocks(); break;
            default:
                PRINTF("%s:  Unknown extension 0x%02x in GIF file.  Ignored.", path, label);
                in.skip_blocks();
                break;
            }
        } else if (block == 0x2C) {
            if (taken) {
                skip_image(in);
            } else if (read_image(mode, in, screen, width, height, red, green, blue, picture, path) ==
                       ImageResult::Taken) {
                taken = true;
                // This break leaves the block loop, since it is not inside the switch.
                if (mode == 0) break;
            }
        } else if (block == 0x3B) {
            break;
        } else {
            // The block byte has already been consumed, so this ends the loop both past the end
            // and when an unknown byte was the file's last.
            if (in.pos >= in.size()) break;
            // Unknown bytes after a taken picture end the reading with success; before one they
            // make the whole read fail.
            if (taken) break;
            PRINTF("Unknown block type (0x%02x) at offset 0x%x", block, static_cast<unsigned>(offset));
            return 0;
        }
    }
    if (!taken) {
        PRINTF("no image data found in GIF file");
        return 0;
    }
    return 1;
}

// ---- Writing -------------------------------------------------------------

namespace {

struct GifSink {
    std::FILE *file;
    int error = 0;   // the first failed write's errno
};

// giflib's write callback. After the first failure it refuses further output, so the error that
// gets reported is the original one, not a consequence of it.
int sink_write(GifFileType *gif, const GifByteType *buf, int n)
{
    auto *s = static_cast<GifSink *>(gif->UserData);
    // Cleared so that an old errno is not mistaken for the cause of a short write. If fwrite sets
    // none, EIO is recorded.
    errno = 0;
    if (s->error || std::fwrite(buf, 1, static_cast<size_t>(n), s->file) != static_cast<size_t>(n)) {
        if (!s->error)
            s->error = errno ? errno : EIO;
        return 0;
    }
    return n;
}

struct MapFreer {
    void operator()(ColorMapObject *m) const noexcept { GifFreeMapObject(m); }
};

// Writes everything after the open; false when giflib or a write failed.
bool write_stream(GifSink &sink, const uint16_t *red, const uint16_t *green, const uint16_t *blue, int width,
                  int height, unsigned char *picture, const char *comment)
{
    int err = 0;
    GifFileType *gif = EGifOpen(&sink, sink_write, &err);
    if (!gif) return false;
    // From here on a failed step only clears ok and the later steps are skipped. No step returns
    // early, because EGifCloseFile at the end must run to release giflib's state.
    bool ok = true;
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        // Only the low byte of each 16-bit entry is written, so the palette is expected in 0 ..
        // 255; 300 would come out as 44.
        colours[i].Red = red[i] & 0xff;
        colours[i].Green = green[i] & 0xff;
        colours[i].Blue = blue[i] & 0xff;
    }
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(256, colours));
    bool commented = comment && comment[0];
    // True selects GIF89a, the version that has comment extensions. Without a comment the file is
    // written as GIF87a.
    EGifSetGifVersion(gif, commented);
    ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) != GIF_ERROR;
    if (ok && commented) ok = EGifPutComment(gif, comment) != GIF_ERROR;
    if (ok) ok = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int r = 0; ok && r < height; ++r)
        ok = EGifPutLine(gif, picture + static_cast<size_t>(r) * width, width) != GIF_ERROR;
    // Writes the trailer (when all went well) and releases giflib's state.
    if (EGifCloseFile(gif, &err) == GIF_ERROR) ok = false;
    return ok;
}

}  // namespace

// Writes the picture to an open descriptor and returns 0 or an errno value. It takes over the
// picture, which must come from malloc or calloc, and frees it on every return, including those
// for bad arguments.
int gifwrite_fd(int fd, const uint16_t *red, const uint16_t *green, const uint16_t *blue, int width, int height,
                unsigned char *picture, const char *comment)
{
    Picture owned(picture);
    // GIF stores width and height in 16 bits, which sets the upper limit.
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || !picture) return EINVAL;
    // The stream gets a duplicate, so closing it leaves fd open for the caller. The two share one
    // file offset, so fd stands behind the written data afterwards.
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    File f(own >= 0 ? fdopen(own, "w") : nullptr);
    if (!f) {
        // Saved before close, which may change errno.
        const int err = errno ? errno : EBADF;
        if (own >= 0) close(own);
        return err;
    }
    GifSink sink{f.get()};
    const bool ok = write_stream(sink, red, green, blue, width, height, owned.get(), comment);
    errno = 0;
    // stdio buffers the output, so a full disk may show up only here or at the close. Both are
    // checked, and an earlier error is kept.
    if (std::fflush(f.get()) != 0 && !sink.error) sink.error = errno ? errno : EIO;
    if (!close_file(f) && !sink.error) sink.error = errno ? errno : EIO;
    // giflib can fail without a failed write, for example when the colour map could not be made.
    // This keeps such a failure from returning 0.
    if (!ok && !sink.error) sink.error = EIO;
    return sink.error;
}

// Like gifwrite_fd, takes over the picture and frees it on every path. Returns 0 on success, 1
// when the file could not be opened and -1 for bad arguments or a failed write.
int gifwrite(const char *path, const uint16_t *red, const uint16_t *green, const uint16_t *blue, int width,
             int height, unsigned char *picture, const char *comment)
{
    Picture owned(picture);
    // Checked here as well as in gifwrite_fd, so that bad arguments are turned down before the
    // output file is opened with O_TRUNC.
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || !picture) return -1;
    const int fd = Ard_open_output_fd(path, O_TRUNC);
    if (fd < 0) {
        std::fputs("WriteGIF: file not open for writing\n", stderr);
        return 1;
    }
    // release() hands the picture on; gifwrite_fd frees it even when it fails, so it must not stay
    // in owned.
    const int err = gifwrite_fd(fd, red, green, blue, width, height, owned.release(), comment);
    // close comes first in the condition so that it runs even after a failed write; its own
    // failure also counts as an error.
    return close(fd) == 0 && err == 0 ? 0 : -1;
}
