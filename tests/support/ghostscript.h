// Checking PostScript with ghostscript: validity, bounding boxes and
// rendered pictures compared with stored references.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ardeno_test {

// The text of a PostScript file without the lines that change from run to
// run: the creation date, the user and host, and the signature with its date.
std::string ps_without_dates(const std::string &text);

// Runs the file through ghostscript's null device; true when it exits 0.
// On failure, *log gets what ghostscript printed.
bool gs_valid(const std::string &ps_path, std::string *log = nullptr);

// What ghostscript does with a file (-dSAFER) when `show` is replaced by a
// procedure that prints its string: the strings the file shows, in order,
// and everything else the file printed (which a file of ours never does).
struct ShownText {
    bool ran = false;               // exited 0 without an error
    std::vector<std::string> shown;
    std::string other;              // standard output outside the shown strings, and errors
};
ShownText gs_shown_text(const std::string &ps_path);

// The number of pages ghostscript prints of the file; -1 when it fails
// (an exit status other than 0, or an error reported). On failure, *log
// gets what ghostscript printed.
int gs_pages(const std::string &ps_path, std::string *log = nullptr);

struct BBox {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};
// The bounding box of what the file paints (gs -sDEVICE=bbox), in points.
std::optional<BBox> gs_bbox(const std::string &ps_path);
// The same for an EPS file wherever its marks lie: the drawing is moved
// into a large page first, so that marks left of or below the origin count
// (gs_bbox stops at the page's edges).
std::optional<BBox> gs_bbox_eps(const std::string &eps_path);

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Renders the first page at the given resolution (dpi).
std::optional<Image> gs_render(const std::string &ps_path, int dpi = 72, bool eps = false);
// Renders the first page on a page of the given size (points) that the
// document cannot change, as a printer holding that paper does.
std::optional<Image> gs_render_on_paper(const std::string &ps_path, int width_points, int height_points, int dpi);

// A page rendered without its texts, and where each string it shows
// stands: the middle of the string's glyph outlines, in pixels of the
// picture (x to the right, y down from the top row).
struct PlacedText {
    std::string text;
    double x = 0, y = 0;
};
struct TextlessPage {
    Image image;
    std::vector<PlacedText> texts;
};
// Renders the first page at the given resolution (dpi) with `show`
// replaced by a procedure that draws nothing, records the string and its
// place, and moves the current point past it as `show` does.
std::optional<TextlessPage> gs_render_placing_text(const std::string &ps_path, int dpi = 72);

// Writes a PNG of the picture through ghostscript-free code (for a person to look at).
bool write_png(const Image &img, const std::string &path);

// Reads and writes the reference format (binary PPM, gzip-compressed).
std::optional<Image> read_ppm_gz(const std::string &path);
bool write_ppm_gz(const Image &img, const std::string &path);

// Pixels whose channels differ by more than `channel_tolerance`, and the
// largest difference of a channel anywhere.
struct ImageDiff {
    bool same_size = false;
    long differing = 0;
    long total = 0;
    int largest = 0;
};
ImageDiff compare_images(const Image &a, const Image &b, int channel_tolerance = 16);

// The picture of where two pictures of one size differ: the pixels that
// compare_images counts in pure red over a faded grey copy of `want`.
Image difference_picture(const Image &got, const Image &want, int channel_tolerance = 16);

// Compares the picture with the reference `ref` (a .ppm.gz): passes when the
// sizes match and at most `allowed` pixels differ. The picture is written
// to <out_stem>.png; on a failure the difference picture is written beside
// it as <out_stem>.diff.png and the text names the count, the largest
// difference and that file. Returns a failure text, or "".
std::string compare_with_reference(const Image &img, const std::string &ref, const std::string &out_stem,
                                   long allowed);

// The pixels a reference may differ by, from tests/golden/tolerances.txt
// (0 for a reference the table does not name). On a table it cannot read,
// or a malformed line, the problem is put in *problem.
long golden_tolerance(const std::string &name, std::string *problem);

// Compares the picture with tests/golden/<name>.ppm.gz under the tolerance
// of golden_tolerance, leaving <name>.png (and on a failure <name>.diff.png)
// in golden-out of the build for a person to look at. With
// ARDENO_UPDATE_GOLDEN=1 in the environment the reference is (re)written
// instead. Returns a failure text, or "".
std::string check_golden(const Image &img, const std::string &name);

// Counts pixels that are not (near) white: a quick "something was drawn" test.
long ink_pixels(const Image &img, int threshold = 200);
// Counts pixels within `tolerance` of (r, g, b) in every channel.
long pixels_near(const Image &img, int r, int g, int b, int tolerance = 12);

}  // namespace ardeno_test
