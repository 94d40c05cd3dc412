// Document and device set-up of the PostScript device: psInit fills the
// DeviceInfo and writes the head of a document (header comments, EPS
// wrapper, prolog, placement and scaling code); ps_scale, ps_grestore and
// psEnd close the parts of a rendering. Owns the device state
// (currentUserInfo), the grey table and the name used in write-error
// reports. The flags that steer a document (EPS, PLOT_SETTING, ...) belong
// to the print paths that set them.
#include "print/page_print.h"
#include "print/paper.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_text.h"
#include "print/ps_writer.h"

#include "base/message.h"
#include "base/replace_file.h"
#include "base/sysutil.h"
#include "base/version.h"
#include "draw/device.h"
#include "draw/stack_colors.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

PsUserInfo currentUserInfo{};
float ArdGrayScale[16];

namespace {

std::string output_name;      // named in the write-error report
int rotated_eps_shift = 0;     // the top of a turned EPS plot's box
int document_error = 0;        // the write error of the last document closed
off_t document_start = -1;     // where the document began in its file; -1 not a regular file
off_t page_box_at = -1;        // where an EPS page's box line lies in its file; -1 none

// The size of the stream's file when it is a regular file, else -1.
off_t regular_size(std::FILE *stream)
{
    struct stat st {};
    if (!stream || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

// Takes a document that could not be written whole out of its file: the
// file goes back to the size it had when the document began, and a file
// the document began (empty then, and still under its name) is removed.
void discard_document()
{
    std::FILE *stream = ps_out_stream();
    if (!stream || document_start < 0 || regular_size(stream) < 0)
        return;
    __fpurge(stream);   // what the stream still holds is part of the document
    struct stat open_file {}, named {};
    if (document_start == 0 && !output_name.empty() && fstat(fileno(stream), &open_file) == 0 &&
        stat(output_name.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
        named.st_ino == open_file.st_ino) {
        unlink(output_name.c_str());
        return;
    }
    if (ftruncate(fileno(stream), document_start) != 0)
        return;   // the report has named the file already
}

// The page a document states for the paper in PAPER, in points. A4 and
// Letter pages state nothing: a printer takes such a document on the
// paper it holds, as it always has.
struct Media {
    const char *name;   // one word, for the DSC comments
    int width, height;
};
std::optional<Media> stated_media()
{
    // A side of no size, or none a page can have, states nothing.
    const auto points = [](float cm) { return cm > 0 && cm < 1e5f ? std::lround(double(cm) / 2.54 * 72) : 0L; };
    const long w = points(PAPER.width), h = points(PAPER.height);
    if (w <= 0 || h <= 0 || (w == 595 && h == 842) || (w == 612 && h == 792))
        return std::nullopt;
    const char *name = "Custom";
    switch (PAPER.type) {
    case PAPER_A3: name = "A3"; break;
    case PAPER_B5: name = "B5"; break;
    case PAPER_LEGAL: name = "Legal"; break;
    default: break;
    }
    return Media{name, int(w), int(h)};
}

// The header comments that name the page of a document for another paper
// than A4 or Letter, so that a viewer shows the whole page.
void write_media_comments(const Media &m)
{
    ps_printf("%%%%BoundingBox: 0 0 %d %d\n", m.width, m.height);
    ps_printf("%%%%DocumentMedia: %s %d %d 0 () ()\n", m.name, m.width, m.height);
}

// Asks the device for the page before the prolog measures it. An
// interpreter without setpagedevice, or one that refuses the size, goes
// on with the page it has.
void write_page_setup(const Media &m)
{
    ps_put("%%BeginSetup\n[{\n");
    ps_printf("%%%%BeginFeature: *PageSize %s\n", m.name);
    ps_printf("/setpagedevice where { pop 1 dict dup /PageSize [%d %d] put setpagedevice } if\n", m.width,
              m.height);
    ps_put("%%EndFeature\n} stopped cleartomark\n%%EndSetup\n");
}

void write_header()
{
    // An EPS file is placed in another document's page and keeps to its
    // bounding box.
    const std::optional<Media> media = EPS ? std::nullopt : stated_media();
    ps_put(EPS ? "%!PS-Adobe-2.0 EPSF-2.0\n" : "%!PS-Adobe-2.0\n");
    ps_printf("%%%%Title:   Ardeno Version %s (%02d/%02d/%04d)\n", ARD_VERSION, ARD_RELEASE_MONTH, ARD_RELEASE_DAY,
              ARD_RELEASE_YEAR);
    ps_put("%%Creator: Q.E.V. Computer Team\n");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char when[64] = "\n";
    if (localtime_r(&now, &local))
        asctime_r(&local, when);
    ps_printf("%%%%CreationDate:: %s", when);
    const char *login = GETLOGIN();
    char host[129] = {0};
    if (login && gethostname(host, sizeof host - 1) == 0 && host[0])
        ps_printf("%%%%For: %s  Host: %s\n", ps_comment_text(login), ps_comment_text(host));
    if (EPS) {
        // A page's line is written over once its cells are measured.
        page_box_at = -1;
        if (PLOT_SETTING && ps_out_flush() == 0)
            page_box_at = regular_size(ps_out_stream());
        rotated_eps_shift = ps_write_bbox();
        ps_put("%%EndComments\n");
    } else if (media) {
        write_media_comments(*media);
    }
    ps_put("% Postscript Ardeno output\n"
           "% Ardeno: scientific plots of curves, surfaces, images and pages.\n"
           "% Device units are 1/1200 inch; after the scale operator below one\n"
           "% unit is one device unit, with the origin at the lower left corner.\n"
           "% Procedures: m0..m14 markers, just-string* justified texts,\n"
           "% arrow, FillShow, drawcolorimage; fonts Times-Roman-iso,\n"
           "% Times-Bold-iso and Bookman-Light-iso are ISO Latin-1 encoded.\n"
           "%\n%\n");
    if (media)
        write_page_setup(*media);
    if (EPS)
        ps_put("save mark\n"
               "200 dict begin\n"
               "/languagelevel where {pop\n"
               "languagelevel 2 ge {\n"
               "false setoverprint false setstrokeadjust\n"
               "} if } if newpath \n");
}

// One centring block of a plain single plot: the offset that centres an
// extent (points, drawn times the fit factor plot-fit) along the page's
// width or height when centring is on.
void write_centering(char axis, const char *page, float extent)
{
    char lower = axis == 'X' ? 'x' : 'y';
    ps_printf("   %c-CENTER-PLOT 1 eq { %% Center in %c\n", int(axis), int(lower));
    ps_printf("      %s %lg plot-fit mul sub 2 div\n", page, double(extent));
    ps_printf("   } { %% Don't center in %c\n", int(lower));
    ps_put("      0\n   } ifelse\n");
}

// How a plain single plot of W x H points meets the page the interpreter
// measured: plot-turn, whether it is turned, and plot-fit, the factor (at
// most 1) that brings it inside the page. A plot wider than the page is
// turned (a landscape plot always is). When the plot does not fit the page
// that way, an upright plot takes the way that shows it larger, and either
// is scaled down to the page: a plot is never cut.
void write_fit(float W, float H)
{
    if (!(W > 0 && H > 0)) {
        // A plot of no size (a drawing area too small) has nothing to fit.
        ps_put(ROTATE ? "/plot-turn true def\n" : "/plot-turn false def\n");
        ps_put("/plot-fit 1 def\n");
        return;
    }
    ps_printf("/plot-up page-width %lg div page-height %lg div 2 copy gt { exch } if pop def\n", double(W),
              double(H));
    ps_printf("/plot-turned page-height %lg div page-width %lg div 2 copy gt { exch } if pop def\n", double(W),
              double(H));
    if (ROTATE == 0) {
        ps_put("% Determine whether rotation is required\n");
        ps_printf("/plot-turn %lg page-width gt def\n", double(W));
        ps_put("plot-turn { plot-turned } { plot-up } ifelse 1 lt { /plot-turn plot-turned plot-up gt def } if\n");
    } else {
        ps_put("/plot-turn true def\n");
    }
    ps_put("/plot-fit plot-turn { plot-turned } { plot-up } ifelse dup 1 gt { pop 1 } if def\n");
}

// Placement and scaling code of one rendering.
void psScale()
{
    ps_put(EPS ? " gsave\n" : " initgraphics\n");
    ps_put("% Scaling information\n");
    if (PLOT_SETTING) {
        if (ROTATE == 0) {
            ps_printf(" %g cm %g cm translate\n", double(Paper_pos[0]), double(Paper_pos[1]));
        } else if (ROTATE == 1) {
            ps_printf(" %g cm %g cm translate\n", double(Paper_pos[0] + Paper_pos[3]), double(Paper_pos[1]));
            ps_put("   90 ro\n");
        } else {
            ps_printf(" %g cm %g cm translate\n", double(Paper_pos[0]), double(Paper_pos[1]));
            ps_put("  180 ro\n");
        }
    }
    ps_put("%\n");
    if (PLOT_SETTING)
        return;
    if (EPS) {
        if (ROTATE) {
            ps_put("   90 ro\n");
            ps_printf(" 0 %d neg translate\n", rotated_eps_shift);
        }
        return;
    }
    float W = currentUserInfo.width_points, H = currentUserInfo.height_points;
    write_fit(W, H);
    ps_put("plot-turn\n{ % Rotation required\n"
           "   90 ro\n"
           "   0 page-width neg translate\n"
           "   % Handle centering\n");
    write_centering('Y', "page-height", W);
    write_centering('X', "page-width", H);
    ps_put("   translate\n");
    ps_put("} { % No rotation - just handle centering\n");
    write_centering('X', "page-width", W);
    write_centering('Y', "page-height", H);
    ps_put("   translate\n} ifelse\n");
    ps_put("plot-fit dup scale\n");
}

// Writes the ink box of the page just ended over the box line of its
// header, in place: the line has the same width whatever the box. Returns
// 0, or the errno of a failed write. A document that is not a regular
// file (a pipe), or a page of which nothing was measured, keeps the
// header's box.
int rewrite_page_box()
{
    PsBox box;
    std::FILE *stream = ps_out_stream();
    if (!stream || page_box_at < 0 || !ps_bbox_page_ink(&box) || regular_size(stream) < page_box_at)
        return 0;
    char line[80];
    const int length = ps_format_page_box(line, box);
    const int fd = fileno(stream);
    // An appending descriptor writes at the end whatever the offset given.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_APPEND) < 0)
        return errno;
    const ssize_t put = pwrite(fd, line, size_t(length), page_box_at);
    const int error = put == length ? 0 : put < 0 ? errno : EIO;
    fcntl(fd, F_SETFL, flags);
    return error;
}

}  // namespace

int rd(double v)
{
    float f = float(v);
    return f >= 0 ? int(f + 0.5f) : int(f - 0.5f);
}

void psDefs()
{
    // A new document knows no font yet: the text writer's first text writes
    // its font line again.
    Draw_text_reset_style();
    write_header();
    ps_write_prolog();
}

void ps_device_setup(int width_um, int height_um, const char *title_font, double title_size, const char *axis_font,
                     double axis_size, DeviceInfo *dev)
{
    float f = float(width_um / 190000.0);
    float m = float(title_size / 72 * 1200);
    float a = float(axis_size / 72 * 1200);
    int area_width = rd(width_um * 0.047244094);
    int area_height = rd(height_um * 0.047244094);

    PsUserInfo &u = currentUserInfo;
    u = PsUserInfo{};
    u.width_points = float(width_um / 25400.0 * 72);
    u.height_points = float(height_um / 25400.0 * 72);
    u.last_color = -1;
    u.text_style = -1;
    u.dash = -1;
    u.line_width = -1;
    u.line_style = -1;
    u.base_width = rd(2.0833333333333335);
    u.device_height = area_height;
    u.title_font = title_font;
    u.title_yscale = rd(m * 0.9825 * f);
    u.title_xscale = rd(f * m);
    u.axis_font = axis_font;
    u.axis_yscale = rd(a * 1.176 * f);
    u.axis_xscale = rd(f * a);
    u.marker_unit = rd(f * 12);
    u.light_grey = 0;
    u.boxed_text[0] = '\0';

    if (dev)
        *dev = DeviceInfo{.flags = 0,
                          .area_width = area_width,
                          .area_height = area_height,
                          .border_pad = 138,
                          .axis_pad = 120,
                          .tick_length = rd(f * 96),
                          .legend_pad = rd(f * 96),
                          .legend_width = 30,
                          .axis_char_width = 80,
                          .axis_char_height = 120,
                          .title_char_width = 165,
                          .title_char_height = 350,
                          .max_segments = 1000,
                          .image = psImag,
                          .text = psText,
                          .seg = psSeg,
                          .dot = psDot,
                          .end = psEnd,
                          .scale = [](void *) { ps_scale(); },
                          .text_size = psText_size,
                          .user = nullptr};

    for (int i = 0; i < 16; ++i)
        ArdGrayScale[i] = float(INTENS(RGB[i].red, RGB[i].green, RGB[i].blue)) / 255.0f;
}

int psInit(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
           const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join)
{
    (void)error;
    ps_out_attach(stream);
    if (PLOT_SETTING_OPEN) {
        // A new document begins.
        ps_out_clear_error();
        document_error = 0;
        document_start = regular_size(stream);
    }
    ps_device_setup(width_um, height_um, title_font, title_size, axis_font, axis_size, dev);

    if (PLOT_SETTING_OPEN)
        psDefs();
    PLOT_SETTING_OPEN = 0;
    if (!PLOT_SETTING_CLOSE) {
        psScale();
        ps_put("%\n% Main body begins here\n%\n");
    } else if (DRAW_PAGE_ANNOT) {
        PageDrawAnnotations(join);
        if (EPS)
            Ard_page_annotations_ink(ROTATE);
    }
    return 1;
}

void ps_scale()
{
    if (!ps_out_stream())
        return;   // the PostScript device is not open: another device draws
    ps_put("% Set the scale\n");
    ps_printf("%lg %lg scale\n", double(0.06f), double(0.06f));
}

void ps_grestore()
{
    if (EPS)
        ps_put(" grestore\n");
    ps_out_flush();
}

void ps_gsave()
{
    if (EPS)
        ps_put(" gsave\n");
}

void psEnd(void *state, int copies)
{
    (void)state;
    if (EPS) {
        ps_put("end cleartomark restore\n");
    } else {
        ps_signature_and_logo();
        if (copies != 0)
            ps_printf("/#copies %d def\n", copies);
        ps_put("showpage\n");
    }
    PLOT_SETTING_OPEN = 1;
    int error = ps_out_flush();
    if (!error && EPS && PLOT_SETTING)
        error = rewrite_page_box();
    page_box_at = -1;
    if (error) {
        const std::string message =
            Ard_write_failed_text(output_name.empty() ? std::string("PostScript output") : output_name, error) + "\n";
        do_error(message.c_str());
        discard_document();
        document_error = error;
    }
    ps_out_clear_error();
}

int ps_flush() { return ps_out_flush(); }

int ps_document_error() { return document_error; }

void ps_set_document_error(int error) { document_error = error ? error : EIO; }

void ps_set_output_name(const char *name) { output_name = name ? name : ""; }
