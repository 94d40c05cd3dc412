// Speed of the image files: reading a 4000 x 4000 GIF and an 8-bit LZW TIFF
// against the libraries' bare line loops over the same files, and the
// colour quantiser on 4000 x 4000 against 2000 x 2000 true-colour pictures
// of the same kind.
//
//   bench_image_files [side]      (default 4000; the files go to TMPDIR)
#include "image/gif_file.h"
#include "image/quantise.h"
#include "image/tiff_file.h"
#include "bench_util.h"

#include <gif_lib.h>
#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A picture with smooth areas, edges and some noise, as a scan would have.
std::vector<unsigned char> scene(int side, unsigned seed)
{
    // The fixed seed makes the generator give the same picture on each run, so timings of
    // different runs compare the same data.
    std::mt19937 gen(seed);
    std::vector<unsigned char> px(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The bands give steps of 30 and the ramp adds 0 to 63. At side 4000 the last pixel
            // has (108 + 75) % 7 = 1, so 30 + 63 = 93. With the noise below, the largest possible
            // value is 180 + 63 + 7 = 250, which still fits in a byte.
            int v = ((x / 37 + y / 53) % 7) * 30 + (x * 64 / side);
            if (gen() % 16 == 0) v += gen() % 8;
            px[static_cast<size_t>(y) * side + x] = static_cast<unsigned char>(v & 0xff);
        }
    return px;
}

// Times open, decoding and close together, as the reader it is compared with also has to open the
// file by name. One pixel of each line goes into *sum, so the decoded data is used.
double bare_gif(const std::string &path, long *sum)
{
    auto t0 = std::chrono::steady_clock::now();
    int err = 0;
    GifFileType *g = DGifOpenFileName(path.c_str(), &err);
    GifRecordType type;
    while (DGifGetRecordType(g, &type) == GIF_OK && type != IMAGE_DESC_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType *ext;
            // An extension is a chain of data blocks. It has to be followed to its null end before
            // the next record type can be read.
            DGifGetExtension(g, &code, &ext);
            while (ext) DGifGetExtensionNext(g, &ext);
        } else if (type == TERMINATE_RECORD_TYPE) {
            break;
        }
    }
    // The descriptor must be read first: it fills in the width and height used below and leaves
    // the file at the first line of pixels.
    DGifGetImageDesc(g);
    int w = g->Image.Width, h = g->Image.Height;
    std::vector<GifPixelType> line(w);
    for (int y = 0; y < h; ++y) {
        DGifGetLine(g, line.data(), w);
        *sum += line[y % w];
    }
    DGifCloseFile(g, &err);
    return seconds_since(t0);
}

double bare_tiff(const std::string &path, long *sum)
{
    auto t0 = std::chrono::steady_clock::now();
    TIFF *t = TIFFOpen(path.c_str(), "r");
    uint32_t h = 0;
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    // The library gives the size of a decoded row in bytes, so the buffer fits whatever sample
    // layout the file has.
    std::vector<unsigned char> line(TIFFScanlineSize(t));
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are asked for in rising order because LZW data can only be decoded forwards within
        // a strip.
        TIFFReadScanline(t, line.data(), y, 0);
        *sum += line[y % line.size()];
    }
    TIFFClose(t);
    return seconds_since(t0);
}

// Only the ppmquant call is inside the clock; building the picture is not counted.
double quantise_time(int side)
{
    std::vector<unsigned char> r(static_cast<size_t>(side) * side), g(r.size()), b(r.size()), idx(r.size());
    // The same scene at any size, its grain included: positions in thousandths of the side.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            size_t i = static_cast<size_t>(y) * side + x;
            // Column 2000 of 4000 and column 1000 of 2000 both give u = 500. From side 1000
            // upwards every u and v from 0 to 999 occurs, so a larger picture has more pixels but
            // the same set of colours.
            int u = static_cast<int>(x * 1000L / side), v = static_cast<int>(y * 1000L / side);
            r[i] = static_cast<unsigned char>(u * 255 / 1000);
            g[i] = static_cast<unsigned char>(v * 255 / 1000);
            // The grain is computed from u and v instead of drawn at random, so it is identical at
            // both sizes. The unsigned products may wrap without harm.
            unsigned grain = (static_cast<unsigned>(u) * 2654435761u ^ static_cast<unsigned>(v) * 40503u) >> 13;
            // For u = v = 500 this is 250 * 13 = 3250 plus 0 to 3, and the low byte is 178 to 181.
            b[i] = static_cast<unsigned char>(((u / 4 + v / 4) * 13 + grain % 4) & 0xff);
        }
    uint16_t tr[256], tg[256], tb[256];
    auto t0 = std::chrono::steady_clock::now();
    ppmquant(side, side, 256, idx.data(), tr, tg, tb, r.data(), g.data(), b.data());
    return seconds_since(t0);
}

}  // namespace

int main(int argc, char **argv)
{
    int side = argc > 1 ? std::atoi(argv[1]) : 4000;
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, and the process id keeps simultaneous runs from sharing
    // files.
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardeno_bench_" + std::to_string(getpid());
    std::string gifPath = base + ".gif", tiffPath = base + ".tif";

    uint16_t red[256], green[256], blue[256];
    // Index i stands for the grey level i in all three tables.
    for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    std::vector<unsigned char> px = scene(side, 1);
    // The GIF writer gets its own malloc block, while px stays available for the TIFF below.
    auto *copy = static_cast<unsigned char *>(std::malloc(px.size()));
    std::copy(px.begin(), px.end(), copy);
    gifwrite(gifPath.c_str(), red, green, blue, side, side, copy, "bench");
    int depth = 8, w = side, h = side;
    tiffwrite(&depth, &w, &h, red, green, blue, px.data(), px.data(), px.data(), tiffPath.c_str(), "bench", "", "", 1);

    for (int round = 1; round <= 2; ++round) {
        long sum = 0;
        double bareGif = bare_gif(gifPath, &sum);
        auto t0 = std::chrono::steady_clock::now();
        unsigned char *pic = nullptr;
        int gw = 0, gh = 0;
        gifread(1, red, green, blue, &gw, &gh, &pic, gifPath.c_str());
        double gif = seconds_since(t0);
        // Freed after the clock has stopped, so the release is not part of the reader's time.
        std::free(pic);
        inter_mess.reset();

        double bareTif = bare_tiff(tiffPath, &sum);
        t0 = std::chrono::steady_clock::now();
        std::string message;
        pic = nullptr;
        read_tiff_file(tiffPath.c_str(), &pic, &gw, &gh, red, green, blue, message, 1);
        double tif = seconds_since(t0);
        std::free(pic);

        std::printf("round %d: GIF %dx%d: reader %.3f s, giflib line loop %.3f s (%.2fx)\n", round, side, side, gif,
                    bareGif, gif / bareGif);
        // Printing the sum keeps the results of the bare loops in use, so their reads of the line
        // buffers cannot be dropped as dead code.
        std::printf("round %d: TIFF 8-bit LZW: reader %.3f s, libtiff scanline loop %.3f s (%.2fx)  [%ld]\n", round,
                    tif, bareTif, tif / bareTif, sum);
    }
    // Half the side is a quarter of the pixels, so work proportional to the pixel count gives a
    // ratio near 4.
    double small = quantise_time(side / 2), large = quantise_time(side);
    std::printf("quantiser: %dx%d %.3f s, %dx%d %.3f s (%.2fx for 4x the pixels)\n", side / 2, side / 2, small, side,
                side, large, large / small);
    std::remove(gifPath.c_str());
    std::remove(tiffPath.c_str());
    return 0;
}
