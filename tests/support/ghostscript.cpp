// Ghostscript checks and reference-image comparison.
#include "test_paths.h"
#include "support/ghostscript.h"

#include "support/process.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <zlib.h>

namespace ardeno_test {

// Lets two PostScript texts be compared though they were made at different times or by different
// users: each line holding one of the three marks is dropped whole, and the others are kept byte
// for byte.
std::string ps_without_dates(const std::string &text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The line feed belongs to its line. A last line without one ends at the end of the text,
        // so the loop always moves on and stops.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find("CreationDate") == std::string::npos && line.find("%%For:") == std::string::npos &&
            line.find("Computer Team)") == std::string::npos)
            out += line;
        at = end;
    }
    return out;
}

// The nullpage device runs the whole program but draws nothing. Both conditions are needed: exit
// status 0 and no "Error" on the error stream. The log may be null; otherwise it gets both
// streams, also on success.
bool gs_valid(const std::string &ps_path, std::string *log)
{
    RunResult r = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", ps_path});
    if (log)
        *log = r.out + r.err;
    return r.status == 0 && r.err.find("Error") == std::string::npos;
}

// Ghostscript runs the definition before the file, so each show prints its string between the
// markers and paints nothing. A file that defines its own show would not be caught. What lies
// outside the markers is collected in other, together with the error stream.
ShownText gs_shown_text(const std::string &ps_path)
{
    // Each string between two marker lines; the markers hold bytes no
    // shown text of the tests holds.
    RunResult r = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "-c",
                       "/show { (\n\001SHOWN\002\n) print print (\n\001END\002\n) print } bind def", "-f",
                       ps_path});
    ShownText t;
    t.ran = r.status == 0 && r.err.find("Error") == std::string::npos;
    const std::string open = "\n\001SHOWN\002\n", close = "\n\001END\002\n";
    size_t at = 0;
    while (true) {
        const size_t begin = r.out.find(open, at);
        if (begin == std::string::npos)
            break;
        const size_t end = r.out.find(close, begin + open.size());
        // An opening marker without its end stops the search. The rest, marker included, then goes
        // to other below, so no output is lost.
        if (end == std::string::npos)
            break;
        t.other += r.out.substr(at, begin - at);
        t.shown.push_back(r.out.substr(begin + open.size(), end - begin - open.size()));
        at = end + close.size();
    }
    t.other += r.out.substr(at) + r.err;
    return t;
}

namespace {

// The bbox device writes to the error stream. The first box found is used, thus that of the first
// page, and the shift is taken off all four sides. A failed run, no box or fewer than four numbers
// gives no result.
std::optional<BBox> bbox_of(const RunResult &r, double shift)
{
    if (r.status != 0)
        return std::nullopt;
    auto pos = r.err.find("%%HiResBoundingBox:");
    if (pos == std::string::npos)
        return std::nullopt;
    BBox b;
    // In a scanf format two percent signs match one, so four are needed for the two that begin the
    // line.
    if (std::sscanf(r.err.c_str() + pos, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &b.llx, &b.lly, &b.urx, &b.ury) != 4)
        return std::nullopt;
    b.llx -= shift;
    b.lly -= shift;
    b.urx -= shift;
    b.ury -= shift;
    return b;
}

}  // namespace

// Gives -1 when Ghostscript fails or reports an error, which keeps a failure apart from a file
// with 0 pages.
int gs_pages(const std::string &ps_path, std::string *log)
{
    // The bbox device reports each page's box as it ends.
    RunResult r = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", ps_path});
    if (log)
        *log = r.out + r.err;
    if (r.status != 0 || (r.out + r.err).find("Error") != std::string::npos)
        return -1;
    int pages = 0;
    // The device also writes a "%%HiResBoundingBox:" line for a page. That does not contain the
    // text searched for, so each page counts once.
    for (size_t at = r.err.find("%%BoundingBox:"); at != std::string::npos; at = r.err.find("%%BoundingBox:", at + 1))
        ++pages;
    return pages;
}

std::optional<BBox> gs_bbox(const std::string &ps_path)
{
    return bbox_of(run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", ps_path}), 0);
}

std::optional<BBox> gs_bbox_eps(const std::string &eps_path)
{
    // An EPS drawing may reach below or left of the origin, where the page would cut it off. Moved
    // by 2000 on a page of 6000, all from -2000 to 4000 is seen: an edge at -10 is reported at
    // 1990 and returned as -10. The number must equal the one in the translate command.
    constexpr double kShift = 2000;
    return bbox_of(run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", "-dDEVICEWIDTHPOINTS=6000",
                        "-dDEVICEHEIGHTPOINTS=6000", "-dFIXEDMEDIA", "-c", "2000 2000 translate", "-f", eps_path}),
                   kShift);
}

namespace {

std::optional<Image> parse_ppm(const std::string &data)
{
    // Header: "P6", width, height, maxval, separated by white space, with
    // '#' comments to the end of a line; one white-space byte before the pixels.
    size_t pos = 0;
    // Skips white space and comments in any mixture, then reads digits. Gives -1 if there is no
    // digit, which the size check below refuses.
    auto token = [&]() -> long {
        for (;;) {
            while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
                ++pos;
            if (pos < data.size() && data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        long v = 0;
        size_t start = pos;
        while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos])))
            v = v * 10 + (data[pos++] - '0');
        return pos == start ? -1 : v;
    };
    if (data.compare(0, 2, "P6") != 0)
        return std::nullopt;
    pos = 2;
    Image img;
    // The three calls run from left to right, as each declarator is complete before the next, so
    // the values come in the order of the header.
    long w = token(), h = token(), maxval = token();
    // The upper limits also keep the sizes within int and the byte count below, at most 3e10,
    // within a 64-bit size_t.
    if (w <= 0 || h <= 0 || maxval != 255 || w > 100000 || h > 100000)
        return std::nullopt;
    img.width = int(w);
    img.height = int(h);
    size_t need = size_t(w) * size_t(h) * 3;
    // Exactly one byte is skipped here. Skipping all white space would eat pixels whose value
    // happens to be that of a blank or line feed.
    size_t off = pos + 1;
    // Too few pixels refuse the picture, while bytes after the last pixel are ignored.
    if (data.size() < off + need)
        return std::nullopt;
    img.rgb.assign(data.begin() + off, data.begin() + off + need);
    return img;
}

// Writes the form that parse_ppm reads, with 255 as the largest value.
std::string ppm_bytes(const Image &img)
{
    std::string s = "P6\n" + std::to_string(img.width) + " " + std::to_string(img.height) + "\n255\n";
    s.append(reinterpret_cast<const char *>(img.rgb.data()), img.rgb.size());
    return s;
}

}  // namespace

namespace {

// Renders the first page at `dpi` with the options given before the file.
std::optional<Image> render_page(const std::string &ps_path, int dpi, const std::vector<std::string> &options)
{
    TempDir dir;
    std::string out = dir.file("page.ppm");
    // One alpha bit for text and graphics turns smoothing off, so edges are hard and a pixel has
    // the drawn colour or not.
    std::vector<std::string> argv{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                  "-r" + std::to_string(dpi), "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                                  "-sOutputFile=" + out};
    // The options must stand before the file, because Ghostscript handles its arguments in order.
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(ps_path);
    RunResult r = run(argv);
    if (r.status != 0)
        return std::nullopt;
    return parse_ppm(read_file(out));
}

}  // namespace

std::optional<Image> gs_render(const std::string &ps_path, int dpi, bool eps)
{
    return render_page(ps_path, dpi, eps ? std::vector<std::string>{"-dEPSCrop"} : std::vector<std::string>{});
}

// FIXEDMEDIA keeps the given paper size even if the file asks for another.
std::optional<Image> gs_render_on_paper(const std::string &ps_path, int width_points, int height_points, int dpi)
{
    return render_page(ps_path, dpi,
                       {"-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=" + std::to_string(width_points),
                        "-dDEVICEHEIGHTPOINTS=" + std::to_string(height_points)});
}

// Renders the page without its text and reports each string with the place where its middle would
// be. The texts come from the standard output and the picture from the output file of the same
// run. Any error gives no result.
std::optional<TextlessPage> gs_render_placing_text(const std::string &ps_path, int dpi)
{
    TempDir dir;
    const std::string out = dir.file("page.ppm");
    // The middle of the glyph outlines (pathbbox of charpath) in device
    // space, then the string, between marker lines.
    const char *show = "/show { dup gsave currentpoint newpath moveto dup false charpath flattenpath pathbbox "
                       "3 -1 roll add 2 div 3 1 roll add 2 div exch transform "
                       "(\n\001AT ) print exch 20 string cvs print ( ) print 20 string cvs print (\n) print "
                       "print (\n\001END\002\n) print grestore stringwidth rmoveto } bind def";
    RunResult r = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r" + std::to_string(dpi),
                       "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-sOutputFile=" + out, "-c", show, "-f",
                       ps_path});
    if (r.status != 0 || r.err.find("Error") != std::string::npos)
        return std::nullopt;
    auto img = parse_ppm(read_file(out));
    if (!img)
        return std::nullopt;
    TextlessPage page{*img, {}};
    const std::string open = "\n\001AT ", close = "\n\001END\002\n";
    for (size_t at = r.out.find(open); at != std::string::npos; at = r.out.find(open, at + 1)) {
        // The coordinates end at this line feed and the string begins after it. The string may
        // hold line feeds itself, so its end is found by the marker and not by the next line.
        const size_t line = r.out.find('\n', at + open.size());
        const size_t end = r.out.find(close, at + open.size());
        if (line == std::string::npos || end == std::string::npos || end < line)
            break;
        PlacedText t;
        // An entry whose coordinates cannot be read is left out, and the search goes on with the
        // next.
        if (std::sscanf(r.out.c_str() + at + open.size(), "%lf %lf", &t.x, &t.y) != 2)
            continue;
        t.text = r.out.substr(line + 1, end - line - 1);
        page.texts.push_back(t);
    }
    return page;
}

bool write_png(const Image &img, const std::string &path)
{
    // PNG stores numbers with the highest byte first: 258 becomes 00 00 01 02.
    auto be32 = [](std::string &s, uint32_t v) {
        for (int i = 3; i >= 0; --i)
            s.push_back(char((v >> (8 * i)) & 0xff));
    };
    // The length counts the data alone, but the checksum covers the type and the data, which is
    // why both are joined in body first.
    auto chunk = [&](std::string &out, const char *type, const std::string &data) {
        be32(out, uint32_t(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
    };
    std::string raw;
    raw.reserve(size_t(img.height) * (img.width * 3 + 1));
    for (int y = 0; y < img.height; ++y) {
        // Each row starts with a filter byte; 0 means the bytes follow unchanged. A row two pixels
        // wide thus takes 7 bytes.
        raw.push_back(0);
        raw.append(reinterpret_cast<const char *>(img.at(0, y)), size_t(img.width) * 3);
    }
    // Holds the room available before compress and the length used after it, so z must be cut to
    // it before it becomes a chunk.
    uLongf zlen = compressBound(uLong(raw.size()));
    std::string z(zlen, '\0');
    if (compress(reinterpret_cast<Bytef *>(z.data()), &zlen, reinterpret_cast<const Bytef *>(raw.data()),
                 uLong(raw.size())) != Z_OK)
        return false;
    z.resize(zlen);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, uint32_t(img.width));
    be32(ihdr, uint32_t(img.height));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The values mean 8 bits a channel, RGB, and the standard compression, filter and row order.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    write_file(path, png);
    return true;
}

std::optional<Image> read_ppm_gz(const std::string &path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string data;
    char buf[65536];
    int n;
    // gzread gives 0 at the end and a negative number on an error. Data cut short by an error is
    // then refused by parse_ppm, as pixels are missing.
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        data.append(buf, n);
    gzclose(f);
    return parse_ppm(data);
}

bool write_ppm_gz(const Image &img, const std::string &path)
{
    gzFile f = gzopen(path.c_str(), "wb9");
    if (!f)
        return false;
    std::string s = ppm_bytes(img);
    bool ok = gzwrite(f, s.data(), unsigned(s.size())) == int(s.size());
    // gzclose writes what is still buffered, so its result counts too. It stands first so that the
    // file is closed even when the write failed.
    return gzclose(f) == Z_OK && ok;
}

// A pixel differs when any one channel is off by more than tol: with tol 2, (10,10,10) and
// (10,12,13) differ by 3 and count once. The largest difference is kept even when it is within
// tol. Pictures of different size are not compared at all.
ImageDiff compare_images(const Image &a, const Image &b, int tol)
{
    ImageDiff d;
    d.same_size = a.width == b.width && a.height == b.height;
    if (!d.same_size)
        return d;
    d.total = long(a.width) * a.height;
    for (long i = 0; i < d.total; ++i) {
        const uint8_t *p = &a.rgb[i * 3], *q = &b.rgb[i * 3];
        const int most = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
        d.largest = std::max(d.largest, most);
        if (most > tol)
            ++d.differing;
    }
    return d;
}

// Shows differing pixels in red over a pale grey copy of the reference. If the pictures hold
// different amounts of data, the loop does not start and the reference comes back as it is.
Image difference_picture(const Image &got, const Image &want, int tol)
{
    Image out = want;
    const long total = long(want.width) * want.height;
    for (long i = 0; i < total && got.rgb.size() == want.rgb.size(); ++i) {
        const uint8_t *p = &got.rgb[i * 3], *q = &want.rgb[i * 3];
        uint8_t *o = &out.rgb[i * 3];
        if (std::abs(p[0] - q[0]) > tol || std::abs(p[1] - q[1]) > tol || std::abs(p[2] - q[2]) > tol) {
            o[0] = 255;
            o[1] = o[2] = 0;
        } else {
            // Weighs red, green and blue by 3, 6 and 1 and squeezes the result into 192 to 255:
            // black becomes 192 and white 192 + 63 = 255, so the red stands out.
            const auto grey = uint8_t(192 + (q[0] * 3 + q[1] * 6 + q[2]) / 10 / 4);
            o[0] = o[1] = o[2] = grey;
        }
    }
    return out;
}

// An empty result means the picture is accepted; otherwise the text says why not. The rendered
// picture is written first, so it is there to look at whatever the outcome.
std::string compare_with_reference(const Image &img, const std::string &ref, const std::string &out_stem,
                                   long allowed)
{
    write_png(img, out_stem + ".png");
    const std::string diff_path = out_stem + ".diff.png";
    std::error_code ignored;
    // A difference picture from an earlier run would otherwise remain beside a comparison that now
    // succeeds. That there is none is no error.
    std::filesystem::remove(diff_path, ignored);
    auto want = read_ppm_gz(ref);
    if (!want)
        return "no reference picture " + ref + " (run with ARDENO_UPDATE_GOLDEN=1 to make it)";
    const ImageDiff d = compare_images(img, *want);
    if (!d.same_size)
        return "size " + std::to_string(img.width) + "x" + std::to_string(img.height) + " differs from the reference " +
               std::to_string(want->width) + "x" + std::to_string(want->height);
    // Done before the tolerance is applied, so comparisons that pass are recorded as well.
    if (const char *measure = std::getenv("ARDENO_GOLDEN_MEASURE"); measure && *measure) {
        // One line per comparison, for setting the tolerances.
        if (std::FILE *f = std::fopen(measure, "a")) {
            std::fprintf(f, "%s %ld %d\n", std::filesystem::path(out_stem).filename().c_str(), d.differing,
                         d.largest);
            std::fclose(f);
        }
    }
    if (d.differing <= allowed)
        return "";
    const bool written = write_png(difference_picture(img, *want), diff_path);
    return std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels differ from " + ref +
           " (at most " + std::to_string(allowed) + " may), the largest difference of a channel is " +
           std::to_string(d.largest) + "; " +
           (written ? "the difference is shown in red in " + diff_path : "cannot write " + diff_path);
}

// Gives the number of pixels that may differ. A name not in the table gets 0, and if a name is
// there twice the later line holds. The caller must look at problem before using the result.
long golden_tolerance(const std::string &name, std::string *problem)
{
    const std::string table = source_path("tests/golden/tolerances.txt");
    std::FILE *f = std::fopen(table.c_str(), "r");
    if (!f) {
        *problem = "cannot read " + table;
        return 0;
    }
    long allowed = 0;
    char line[256];
    for (int number = 1; std::fgets(line, sizeof line, f); ++number) {
        std::string s(line);
        // Cuts a comment off; without a '#' the whole line is kept.
        s = s.substr(0, s.find('#'));
        char entry[200];
        long pixels = 0;
        char rest = 0;
        if (s.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        // The last conversion finds anything after the number: "page 12" gives 2 and is good,
        // while "page 12 x" and "page 1.5" give 3 and are refused. A bad line stops the reading,
        // even if it concerns another picture.
        if (std::sscanf(s.c_str(), "%199s %ld %c", entry, &pixels, &rest) != 2 || pixels < 0) {
            *problem = table + ":" + std::to_string(number) + ": not \"name pixels\": " + s;
            break;
        }
        if (name == entry)
            allowed = pixels;
    }
    std::fclose(f);
    return allowed;
}

std::string check_golden(const Image &img, const std::string &name)
{
    const std::string out_dir = std::string(ARDENO_BINARY_DIR) + "/golden-out";
    std::filesystem::create_directories(out_dir);
    std::string ref = source_path("tests/golden/" + name + ".ppm.gz");
    const char *update = std::getenv("ARDENO_UPDATE_GOLDEN");
    // In this mode the reference is replaced by the present picture and nothing is compared, so
    // the check succeeds if the file can be written.
    if (update && *update == '1') {
        write_png(img, out_dir + "/" + name + ".png");
        std::filesystem::create_directories(source_path("tests/golden"));
        return write_ppm_gz(img, ref) ? "" : "cannot write " + ref;
    }
    std::string problem;
    const long allowed = golden_tolerance(name, &problem);
    if (!problem.empty())
        return problem;
    return compare_with_reference(img, ref, out_dir + "/" + name, allowed);
}

// One dark channel is enough: pure red (255,0,0) counts as ink at any threshold above 0, and white
// does not up to 255.
long ink_pixels(const Image &img, int threshold)
{
    long n = 0;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        if (img.rgb[i] < threshold || img.rgb[i + 1] < threshold || img.rgb[i + 2] < threshold)
            ++n;
    return n;
}

// All three channels must be within the tolerance, each by itself: for a red of 200 and a
// tolerance of 10, values from 190 to 210 pass.
long pixels_near(const Image &img, int r, int g, int b, int tolerance)
{
    long n = 0;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        if (std::abs(img.rgb[i] - r) <= tolerance && std::abs(img.rgb[i + 1] - g) <= tolerance &&
            std::abs(img.rgb[i + 2] - b) <= tolerance)
            ++n;
    return n;
}

}  // namespace ardeno_test
