// Output commands of the command language (SendToFile, SendToEPSFile,
// SendToPrinter, SendToDisplay, DrawCell, AddLogo, SetSignature), the page
// annotations that dress a page of cells (PageText, PageBox, PageLine,
// PageArrow) with the bounding-box decoders of an EPS page, the socket
// server's output entries, and the off-screen drawing target they render
// through.
//
// Output names come from Plot_test_file_name, so an existing file is never
// overwritten. The user's printer and viewer commands run through the
// shell with the PostScript file passed as a separate argument
// (Ard_run_user_command); their exit status is checked.
#include "command/dec_output.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/output_stream.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "command/batch_window.h"
#include "command/command.h"
#include "command/lexer.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/annot_prims.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "model/page_patch.h"
#include "print/hardcopy.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_annot.h"
#include "print/ps_device.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <unistd.h>

char post_filename[352];
char post_printer[704];
char text_set[704];
int WINDOW_RESIZE[12][2] = {{640, 640}, {640, 640}, {640, 640}, {640, 640}, {640, 640}, {640, 640},
                            {640, 640}, {640, 640}, {640, 640}, {640, 640}, {640, 640}, {640, 640}};

namespace {

// The page file named text_set while a page of cells is collected: held
// open, written through its descriptor, removed when reset (see
// Ardeno_open_tmp).
std::optional<StagedFile> g_page;

// Copies what the descriptor `from` reads, from its start, to `to`.
bool copy_held(int from, int to)
{
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(from, buf, sizeof buf, at);
        if (n == 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !Ard_write_whole(to, buf, static_cast<size_t>(n)))
            return false;
        at += n;
    }
}

// Moves the page collected into `to`, a file of the program's own held
// open under that name (the file reserved for the page, or a temporary
// file for the printer), through its descriptor: `to` is never opened by
// its name, which may name another file by now. 0 on success; -1 with
// errno set (ENOENT when no such file is held, ARD_STAGED_TAKEN when
// text_set names another program's file by now). The page file is gone
// either way.
int move_page(const char *to)
{
    const int into = Ard_staged_descriptor(to);
    if (!g_page || into < 0 || !g_page->intact()) {
        const int err = g_page && into >= 0 ? ARD_STAGED_TAKEN : ENOENT;
        g_page.reset();
        errno = err;
        return -1;
    }
    const bool moved = copy_held(g_page->held(), into);
    const int err = errno;
    g_page.reset();
    errno = err;
    return moved ? 0 : -1;
}

}  // namespace

namespace {

// Lengths of the command file in centimetres.
float to_cm(float v) { return INCH ? v * 2.54f : v; }

bool blank(const char *text)
{
    int first = 0;
    return !text || !Ftrno_blk(&first, text);
}

// The next blank-delimited word at *p ("%s"); false at the end of the text.
bool scan_word(const char **p, std::string &word)
{
    size_t used = 0;
    if (!Ftr_next_word(*p, used, word))
        return false;
    *p += used;
    return true;
}

bool scan_float_at(const char **p, float *v)
{
    ScanResult r = scan_number(*p, *v);
    *p = r.end;
    return r.found();
}

bool scan_int_at(const char **p, int *v)
{
    ScanResult r = scan_number(*p, *v);
    *p = r.end;
    return r.found();
}

// Lengths and positions on paper: false when one is not finite, else each
// clamped to the paper bounds.
bool checked_lengths(float *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!Ftr_checked_real(v[i], -kMaxPaperCm, kMaxPaperCm, &v[i]))
            return false;
    return true;
}

// Up to n numbers from *p in turn ("%f %f ..."): reading stops at the first
// that does not read, which and all after it take `missing`.
void scan_floats(const char **p, float *v, int n, float missing)
{
    int i = 0;
    while (i < n && scan_float_at(p, &v[i]))
        ++i;
    for (; i < n; ++i)
        v[i] = missing;
}

// The four values of a cell or page-item line: the option words (preset to
// `preset`) when the line holds an option word, else four numbers from its
// start, those missing taking `missing`.
void read_four(const char *text, const std::array<const char *, 4> &words, float preset, float missing, float v[4])
{
    for (const char *w : words)
        Set_Word(w, preset);
    if (Ftr_anallineoptions(text)) {
        for (int i = 0; i < 4; ++i)
            v[i] = Get_Word(words[i]);
    } else {
        const char *p = text;
        scan_floats(&p, v, 4, missing);
    }
}

constexpr std::array<const char *, 4> kCellWords{"XStart=", "YStart=", "width=", "height="};

void remove_quotes(std::string &s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); }

// What the send commands read from their line.
struct SendOptions {
    std::string name;   // the first quoted string, or the positional name word
    float size = 16.0f; // cm
    int copies = 1;
    int type = 2;       // print type: 0 black and white, 1 grey, 2 colour
    int landscape = 0;
    bool ok = true;     // false when size or copies is not a finite number
};

// Steps shared by SendToFile and SendToPrinter: defaults, the first quoted
// string, the option or positional form, the print options.
SendOptions read_send_options(const char *text)
{
    SendOptions o;
    Set_Word("size=", 16);
    Set_Word("copies=", 1);
    Set_Flag("SQUARE", 0);
    Ftrfind_label(text, o.name);

    if (!Ftr_anallineoptions(text)) {
        // Positional: after the last print word "%s %g %d", else "%d %d %s %g %d".
        const char *after = nullptr;
        const char *p = text;
        std::string word;
        while (scan_word(&p, word))
            for (const char *w : {"LANDSCAPE", "BLACK&WHITE", "GRAYSCALE", "COLOR"})
                if (strcasecmp(word.c_str(), w) == 0)
                    after = p;
        float size = 16.0f;
        int copies = 1;
        const char *q = after ? after : text;
        bool go = true;
        if (!after) {
            int ignored;
            go = scan_int_at(&q, &ignored) && scan_int_at(&q, &ignored);
        }
        if (go && scan_word(&q, word)) {
            o.name = word;
            if (scan_float_at(&q, &size))
                scan_int_at(&q, &copies);
        }
        Set_Word("size=", size);
        Set_Word("copies=", copies);
    }
    Ftrfind_opt_prt(text, &o.landscape, &o.type);
    ROTATE = o.landscape;
    remove_quotes(o.name);
    o.ok = Ftr_checked_int(Get_Word("copies="), 1, kMaxCopies, &o.copies) &&
           Ftr_checked_real(to_cm(Get_Word("size=")), 0, kMaxPaperCm, &o.size);
    SQUARE = Get_Flag("SQUARE");
    return o;
}

// The EPS flag during one output command. A page keeps the kind its
// cells were begun in (the print pass sets the flag for a file that sends
// something to an EPS file); a single plot takes the command's own kind.
// The flag in force before comes back afterwards.
class OutputKind {
public:
    explicit OutputKind(int single_plot_eps) : saved_(EPS)
    {
        if (!PLOT_SETTING)
            EPS = single_plot_eps;
    }
    ~OutputKind() { EPS = saved_; }
    OutputKind(const OutputKind &) = delete;
    OutputKind &operator=(const OutputKind &) = delete;

private:
    int saved_;
};

void end_output()
{
    DRAW_PAGE_ANNOT = 0;
    ROTATE = 0;
    ASK_FOR_CLEAR = PLOT_ENDED = 1;
}

// The closing pass of the page being collected into text_set; false when
// the page could not be written whole (reported, and text_set removed).
bool close_page(int copies, int type)
{
    PLOT_SETTING_CLOSE = 1;
    Ftr_postprep(copies, Paper_pos[2], text_set, type);
    PLOT_SETTING = 0;
    PLOT_SETTING_CLOSE = 0;
    return ps_document_error() == 0;
}

// The page orientation of a command file, as its send line gives it.
int page_landscape() { return PAGE_LANDSCAPE; }

// ---- Page annotations ----------------------------------------------------

// False, with the report, when the 64 page annotations are all in use.
bool free_page_item()
{
    if (Ard_free_page_item(page_patch) >= 0)
        return true;
    Plot_message("No free page annotation slot");
    return false;
}

// One command of the box family: its name (for the error lines), its trace
// and its primitive.
struct PageShape {
    const char *name;
    const char *trace;
    void (*add)(int *item, int colour, int line_style, double thickness, double x1, double y1, double x2,
                double y2);
};

constexpr PageShape kPageBox{"PageBox",
                             "\nPageBox:  %.4f %.4f %.4f %.4f Color: %d LineStyle: %d Thickness: %.4f \n",
                             gra_box_page};
constexpr PageShape kPageLine{"PageLine",
                              "\nPageLine: %.4f %.4f %.4f %.4f Color: %d LineStyle: %d Thickness: %.4f \n",
                              gra_line_page};
constexpr PageShape kPageArrow{"PageArrow",
                               "\nPageArrow: %.4f %.4f %.4f %.4f Color: %d  LineStyle: %d Thickness: %.4f \n",
                               gra_arr_page};

void page_shape(const char *text, const PageShape &c)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: %s \n", c.name);
        return;
    }
    float v[4];
    Set_Word("thickness=", 0.1);
    read_four(text, {"XStart=", "YStart=", "XEnd=", "YEnd="}, -1, -1, v);
    float thickness = Get_Word("thickness=");
    if (!Ftr_anallineoptions(text)) {
        // The thickness follows the last style word, else starts the line.
        size_t rest = 0;
        Ftr_analoptions(text, nullptr, &rest);
        Ftr_file_type(text);
        const char *p = text + std::min(rest, std::strlen(text));
        thickness = 0.1f;
        scan_float_at(&p, &thickness);
    }
    if (!(thickness > 0) && !std::isnan(thickness))
        thickness = 0.1f;
    float t[1] = {thickness};
    if (!checked_lengths(v, 4) || !checked_lengths(t, 1)) {
        Ftr_command_error("\nERROR: %s \n", c.name);
        return;
    }
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) {
        Ftr_command_error("\nERROR: %s X Y\n", c.name);
        return;
    }
    const int colour = Get_Flag("COLOR"), line = Get_Flag("LINE");
    if (VERBOSE)
        std::printf(c.trace, v[0], v[1], v[2], v[3], colour, line, t[0]);
    if (!free_page_item())
        return;
    int item = -1;
    c.add(&item, colour, line, to_cm(t[0]), to_cm(v[0]), to_cm(v[1]), to_cm(v[2]), to_cm(v[3]));
}

}  // namespace

// ---------------------------------------------------------------------------
// Off-screen drawing

void Ftr_init_local_win()
{
    const int w = Ard_valid_window(windownum) ? windownum : 0;
    int width = WINDOW_RESIZE[w][0], height = WINDOW_RESIZE[w][1];
    if (!PLOT_SETTING && WindowSizeRef[0] == 0) {
        width = WindowSizeRef[1];
        height = WindowSizeRef[2];
    }
    Ard_local_target(w, width, height);
}

std::string Ftr_postprep(int copies, double size, const char *file, int type, bool new_name)
{
    Ftr_init_local_win();
    return gra_postcript(windownum, copies, size, file, type, 0, new_name);
}

void Ftr_tospooler(int copies, double size, int type)
{
    // Made at once under the first free name, held open and written
    // through its descriptor; removed when done.
    StagedFile temporary("ArdenoTempPr", ".ps", StagedFile::Numbered{});
    if (!temporary.made()) {
        std::printf("Unable to open: %s\n", Ard_visible("ArdenoTempPr.ps").c_str());
        return;
    }
    post_filename[0] = '\0';
    if (Ftr_postprep(std::min(copies, 10), size, temporary.name().c_str(), type).empty())
        return;   // reported; nothing goes to the printer
    const int status = Ard_run_on_temporary(post_printer, temporary);
    if (status == ARD_COMMAND_NOT_RUN) {
        std::printf("%s\n", Ard_command_not_run_text(temporary).c_str());
        return;
    }
    Ard_strlcpy(post_filename, temporary.name().c_str());
    if (SENDTODISP)
        temporary.published();   // the viewer shows it after the run
    if (status != 0)
        std::printf("Print command failed: %s\n", Ard_visible(post_printer).c_str());
}

void Ftr_drop_unsent_page()
{
    if (!PLOT_SETTING)
        return;
    std::printf("DrawCell without a later SendToFile or SendToPrinter: the page is not written\n");
    g_page.reset();
    PLOT_SETTING = PLOT_SETTING_CLOSE = 0;
    PLOT_SETTING_OPEN = 1;   // the next output begins a document
    ROTATE = 0;
}

void Ftr_tosetting(float x, float y, float width, float height, int type, int landscape, int fit)
{
    if (!PLOT_SETTING) {
        if (!Ardeno_open_tmp("SE", g_page) ||
            Ard_strlcpy(text_set, g_page->name().c_str(), sizeof text_set) >= sizeof text_set) {
            g_page.reset();
            std::printf("Unable to open temporary file\n");
            return;
        }
        PLOT_SETTING = 1;
    }
    Paper_pos[0] = x;
    Paper_pos[1] = y;
    Paper_pos[2] = width;
    Paper_pos[3] = height;
    Paper_set(landscape, fit, page_landscape(), 1);
    Ftr_postprep(1, width, text_set, type);
    ROTATE = 0;
}

// ---------------------------------------------------------------------------
// Decoders

namespace {

// An output command with nothing to draw writes nothing and says why on
// the error stream; true when there is something to send.
bool something_to_send(const char *command)
{
    if (Ftr_graph_sett())
        return true;
    std::fprintf(stderr, "%s: nothing to draw in the current window (no curve, surface or annotation): "
                         "nothing written\n", command);
    Ftr_command_failed();
    return false;
}

}  // namespace

void Ftrdec_plottofile(char *text)
{
    if (!something_to_send(EPS ? "SendToEPSFile" : "SendToFile"))
        return;
    const SendOptions o = read_send_options(text ? text : "");
    if (!o.ok) {
        Ftr_command_error(EPS ? "\nERROR: SendToEPSFile \n" : "\nERROR: SendToFile \n");
        end_output();
        return;
    }

    // The output name: the File= value, else the name found on the line.
    std::string file;
    if (!Ftrfind_file(text, file) || file.find_first_not_of(' ') == std::string::npos)
        file = o.name;
    if (file.find_first_not_of(' ') == std::string::npos)
        file = "./print";
    char name[4096];
    Ard_strlcpy(name, file.c_str());
    // post_filename names this command's output once it is written (the
    // viewer shows it after the run).
    // A page is collected first and moved to a name made for it; a plot is
    // written whole and takes a name free then (see gra_postcript).
    std::optional<StagedFile> reserved;
    const int created = PLOT_SETTING ? Plot_reserve_file_name(name, EPS ? ".eps" : ".ps", reserved)
                                     : Plot_test_file_name(name, EPS ? ".eps" : ".ps", 2);
    post_filename[0] = '\0';
    if (!created)
        std::printf("%s\n", Ard_cannot_open_text(name, errno).c_str());
    if (VERBOSE)
        std::printf(EPS ? "\nSendToEPSFile: \"%s\"" : "\nSendToFile: \"%s\"", Ard_visible(name).c_str());

    DRAW_PAGE_ANNOT = 1;
    if (PLOT_SETTING) {
        if (VERBOSE)
            std::printf(" PrintType: %d    Copies: %d\n", o.type, o.copies);
        const bool written = close_page(o.copies, o.type);
        if (created && written && move_page(name) == 0 && reserved->keep()) {
            Ard_strlcpy(post_filename, name);
        } else {
            // The page goes nowhere: no temporary file and no part of it
            // stay (the file reserved goes with `reserved`).
            if (created && written)
                std::printf("%s\n", Ard_write_failed_text(name, errno).c_str());
            g_page.reset();
        }
    } else {
        if (VERBOSE)
            std::printf(" PrintType: %d  Landscape: %d  Size: %.4f  SquareFrame:%d    Copies: %d\n", o.type,
                        ROTATE, o.size, SQUARE, o.copies);
        if (created) {
            const std::string written = Ftr_postprep(o.copies, o.size, name, o.type, true);
            if (!written.empty())
                Ard_strlcpy(post_filename, written.c_str());
        }
    }
    end_output();
}

void Ftrdec_plottopsfile(char *text)
{
    // EPS may still be on from the print pass (the file also holds a
    // SendToEPSFile); a single plot sent with SendToFile is plain PostScript.
    OutputKind plain(0);
    Ftrdec_plottofile(text);
}

void Ftrdec_plottoepsfile(char *text)
{
    OutputKind eps(1);
    Ftrdec_plottofile(text);
}

void Ftrdec_plottospool(char *text)
{
    if (!something_to_send("SendToPrinter"))
        return;
    // The printer takes plain PostScript whatever the print pass set.
    OutputKind plain(0);
    const SendOptions o = read_send_options(text ? text : "");
    if (!o.ok) {
        Ftr_command_error("\nERROR: SendToPrinter \n");
        end_output();
        return;
    }
    Ard_strlcpy(post_printer, o.name.c_str());
    DRAW_PAGE_ANNOT = 1;
    if (PLOT_SETTING) {
        if (VERBOSE)
            std::printf("\nnSendToPrinter: Shell: %s PrintType: %d  Copies: %d\n", Ard_visible(post_printer).c_str(),
                        o.type, o.copies);
        const bool written = close_page(o.copies, o.type);
        post_filename[0] = '\0';
        if (written && g_page) {
            if (VERBOSE)
                std::printf("%s %s\n", Ard_visible(post_printer).c_str(), Ard_visible(text_set).c_str());
            const int status = Ard_run_on_temporary(post_printer, *g_page);
            if (status == ARD_COMMAND_NOT_RUN) {
                std::printf("%s\n", Ard_command_not_run_text(*g_page).c_str());
            } else {
                Ard_strlcpy(post_filename, text_set);
                if (SENDTODISP)
                    g_page->published();   // the viewer shows it after the run
                if (status != 0)
                    std::printf("Print command failed: %s\n", Ard_visible(post_printer).c_str());
            }
        }
        g_page.reset();
    } else {
        if (VERBOSE)
            std::printf("\nnSendToPrinter: Shell: %s PrintType: %d  Landscape: %d Size: %.4f SquareFrame: %d "
                        "Copies: %d\n",
                        Ard_visible(post_printer).c_str(), o.type, ROTATE, o.size, SQUARE, o.copies);
        Ftr_tospooler(o.copies, o.size, o.type);
    }
    end_output();
}

void Ftrdec_setting(char *text)
{
    if (nothing_to_draw(windownum)) {
        Ftr_command_failed();
        return;
    }
    XLIMIT = YLIMIT = ZLIMIT = 0;
    float v[4];
    read_four(text, kCellWords, 0, 0, v);
    if (!checked_lengths(v, 4)) {
        Ftr_command_error("\nERROR: DrawCell \n");
        return;
    }
    int landscape = 0, fit = 0, type = 2;
    Ftrfind_opt_cell(text, &landscape, &fit, &type);
    if (VERBOSE)
        std::printf("\nDrawCell: X: %.4f Y: %.4f Width: %.4f Height: %.4f", v[0], v[1], v[2], v[3]);
    for (float &f : v)
        f = to_cm(f);
    if (FORCE_BW)
        type = 1;
    if (VERBOSE) {
        if (landscape)
            std::printf("  LANDSCAPE  ");
        if (fit)
            std::printf("  FITFRAME  ");
        std::printf(type == 1 ? " GrayScale\n" : type == 2 ? " Color\n" : " Black & White\n");
        std::printf("==========================================================\n");
    }
    Ftr_tosetting(v[0], v[1], v[2], v[3], type, landscape, fit);
    ASK_FOR_CLEAR = PLOT_ENDED = 1;
}

void Ftrdec_plotlogo(char *text)
{
    Main_Logo.on = 1;
    if (blank(text)) {
        std::printf("\nERROR: ADDLOGO\n");
        return;
    }
    Set_Word("XStart=", 0);
    Set_Word("YStart=", 0);
    Set_Word("xscale=", 0);
    Set_Word("yscale=", 0);
    std::string file;
    Ftrfind_label(text, file);
    if (!Ftr_anallineoptions(text)) {
        // "%s %g %g %g %g": file, X, Y, X scale, Y scale
        float v[4] = {-1, -1, -1, -1};
        const char *p = text;
        std::string word;
        if (scan_word(&p, word)) {
            file = word;
            scan_floats(&p, v, 4, -1);
        }
        if (v[0] >= 0 && v[3] < 0) {
            // No file name: the numbers start the line.
            file.clear();
            const char *q = text;
            scan_floats(&q, v, 4, -1);
        }
        Set_Word("XStart=", v[0]);
        Set_Word("YStart=", v[1]);
        Set_Word("xscale=", v[2]);
        Set_Word("yscale=", v[3]);
    }
    remove_quotes(file);
    if (file.size() > 1) {
        // A file that cannot be the logo is named with the reason; the logo
        // stays on without a file.
        if (Ard_check_logo_name(file, "\nERROR: ADDLOGO\n"))
            Ard_strlcpy(Main_Logo_FILE, file.c_str());
        else
            Main_Logo_FILE[0] = '\0';
    }
    float v[4] = {Get_Word("XStart="), Get_Word("YStart="), Get_Word("xscale="), Get_Word("yscale=")};
    if (!checked_lengths(v, 4)) {
        std::printf("\nERROR: ADDLOGO\n");
        return;
    }
    const float x = v[0], y = v[1], sx = v[2], sy = v[3];
    if (x >= 0)
        Main_Logo.x = to_cm(x);
    if (y >= 0)
        Main_Logo.y = to_cm(y);
    if (sx > 0)
        Main_Logo.scale_x = sx;
    if (sy > 0)
        Main_Logo.scale_y = sy;
    if (VERBOSE)
        std::printf("\nMain_Logo %s %.3f %.3f :: %.3f %.3f\n", Ard_visible(Main_Logo_FILE).c_str(),
                    INCH ? Main_Logo.x / 2.54 : Main_Logo.x, INCH ? Main_Logo.y / 2.54 : Main_Logo.y, Main_Logo.scale_x, Main_Logo.scale_y);
}

void Ftrdec_signature(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: nSetSignature \n");
        return;
    }
    std::string letters, label;
    int last = -1;
    Ftrfind_letters(text, letters, &last);
    std::string quoted;
    size_t index = 0;
    Ftrfind_str(letters.c_str(), quoted, &index);
    Ard_strlcpy(SIGNATURE, quoted.c_str());
    if (VERBOSE)
        std::printf("\nSetSignature: %s\n", SIGNATURE);
}

// ---------------------------------------------------------------------------
// Page annotations

void Ftrdec_pageanno(char *text)
{
    if (blank(text)) {
        Ftr_command_error("\nERROR: PageText \n");
        return;
    }
    Set_Word("XStart=", 0);
    Set_Word("YStart=", 0);
    Set_Word("height=", 1);
    Set_Word("angle=", 0);
    std::string label;
    Ftrfind_label_bis(text, label);
    if (label.empty())
        return;
    if (!Ftr_anallineoptions(text)) {
        float xy[2];
        const char *p = text;
        scan_floats(&p, xy, 2, -1);
        if (!(xy[0] >= 0) || !(xy[1] >= 0)) {
            Ftr_command_error("\nERROR: PageText X Y\n");
            return;
        }
        Set_Word("XStart=", xy[0]);
        Set_Word("YStart=", xy[1]);
        // Height and angle follow the last style word, else start the line.
        size_t rest = 0;
        Ftr_analoptions(text, nullptr, &rest);
        Ftr_file_type(text);
        const char *q = text + std::min(rest, std::strlen(text));
        float height = 1, angle = 0;
        if (scan_float_at(&q, &height))
            scan_float_at(&q, &angle);
        Set_Word("height=", height);
        Set_Word("angle=", angle);
    }
    float v[3] = {Get_Word("XStart="), Get_Word("YStart="), Get_Word("height=")};
    float angle = 0;
    if (!checked_lengths(v, 3) || !Ftr_checked_real(Get_Word("angle="), -36000.0, 36000.0, &angle)) {
        Ftr_command_error("\nERROR: PageText \n");
        return;
    }
    const int colour = Get_Flag("COLOR"), bold = Get_Flag("BOLD");
    if (VERBOSE) {
        std::printf("\nPageText: X: %.4f Y: %.4f Color: %d Bold: %d Height: %.4f Angle: %.2f : ", v[0], v[1],
                    colour, bold, v[2], angle);
        printf_text_filtr(label.c_str());
        std::printf("\n");
    }
    if (!free_page_item())
        return;
    int item = -1;
    gra_text_page(&item, to_cm(v[0]), to_cm(v[1]), to_cm(v[2]), angle, colour, bold, label.c_str());
}

void Ftrdec_pagebox(char *text) { page_shape(text ? text : "", kPageBox); }
void Ftrdec_pageline(char *text) { page_shape(text ? text : "", kPageLine); }
void Ftrdec_pagearr(char *text) { page_shape(text ? text : "", kPageArrow); }

// ---------------------------------------------------------------------------
// Bounding-box pass of an EPS page of cells

void Ftrdec_bb(char *text)
{
    float v[4];
    read_four(text, kCellWords, -1, 0, v);
    if (!checked_lengths(v, 4))
        return;   // refused in the main pass
    int landscape = 0, fit = 0, type = 2;
    Ftrfind_opt_cell(text, &landscape, &fit, &type);
    const int page = page_landscape();
    float y = v[1];
    if (!page)
        y = (INCH ? PAPER.height / 2.54f : PAPER.height) - v[3] - v[1];
    psLimit_pageset(v[0], y, v[2], v[3], page, landscape, fit);
}

void Ftrdec_bb_tx(char *text)
{
    DRAW_PAGE_ANNOT = 1;
    Set_Word("XStart=", 0);
    Set_Word("YStart=", 0);
    Set_Word("height=", 1);
    Set_Word("angle=", 0);
    if (!std::strchr(text, '"'))
        return;
    float x, y, height, chars;
    std::string label;
    Ftrfind_label(text, label);
    chars = static_cast<float>(label.size());
    if (Ftr_anallineoptions(text)) {
        x = Get_Word("XStart=");
        y = Get_Word("YStart=");
        height = Get_Word("height=");
    } else {
        const char *p = text;
        if (!scan_float_at(&p, &x) || !scan_float_at(&p, &y) || x < 0 || y < 0)
            return;
        // Height and angle follow the last style word, or are the first
        // two numbers of the line when it has none (as the page text reads
        // them when it is drawn).
        size_t rest = 0;
        Ftr_analoptions(text, nullptr, &rest);
        const char *q = text + rest;
        height = 1;
        float angle = 0;
        if (scan_float_at(&q, &height))
            scan_float_at(&q, &angle);
    }
    float xyh[3] = {x, y, height};
    if (!checked_lengths(xyh, 3))
        return;
    x = xyh[0];
    y = xyh[1];
    height = xyh[2];
    const float end = x + height * chars * 0.6f;
    const float paper_h = INCH ? PAPER.height / 2.54f : PAPER.height;
    if (page_landscape())
        psLimit_pageannot(x, y, end, height);
    else
        psLimit_pageannot(x, paper_h - y, end, paper_h - y - height);
}

void Ftrdec_bb_lin(char *text)
{
    DRAW_PAGE_ANNOT = 1;
    float v[4];
    read_four(text, {"XStart=", "YStart=", "XEnd=", "YEnd="}, -1, -1, v);
    if (!checked_lengths(v, 4))
        return;
    for (float f : v)
        if (f < 0)
            return;
    if (!page_landscape()) {
        const float paper_h = INCH ? PAPER.height / 2.54f : PAPER.height;
        v[1] = paper_h - v[1];
        v[3] = paper_h - v[3];
    }
    psLimit_pageannot(v[0], v[1], v[2], v[3]);
}

// ---------------------------------------------------------------------------
// Viewer after the run

void Ftrdec_display()
{
    if (!SENDTODISP)
        return;
    const bool background = GHOSTBACK != 0;
    bool remove_after = !background;
    if (SENDTOFLAGF) {
        remove_after = false;   // the user's file stays
    } else if (!SENDTOFLAGP) {
        post_filename[0] = '\0';
        char options[] = "Color \"ArdenoTempGS\"  size=16.0 copies=1";
        Ftrdec_plottofile(options);
    }
    if (!post_filename[0])
        return;
    // The file shown is removed afterwards only while its name still
    // names it: another program may have put a file of its own there.
    struct stat shown {};
    const bool known = lstat(post_filename, &shown) == 0 && S_ISREG(shown.st_mode);
    if (Ard_run_user_command(GHOSTVIEW, post_filename, background) != 0)
        std::printf("Viewer command failed: %s\n", Ard_visible(GHOSTVIEW).c_str());
    struct stat now {};
    if (remove_after && known && lstat(post_filename, &now) == 0 && now.st_dev == shown.st_dev &&
        now.st_ino == shown.st_ino)
        std::remove(post_filename);
}

// ---------------------------------------------------------------------------
// Socket-server entries

void Ftrdec_settingfromnet(int window, double x, double y, double width, double height, int type, int landscape,
                           int fit)
{
    if (!Ard_valid_window(window) || nothing_to_draw(window))
        return;
    const int previous = windownum;
    Ard_set_current_window(window);
    Ftr_tosetting(Ard_to_float(x), Ard_to_float(y), Ard_to_float(width), Ard_to_float(height), type, landscape,
                  fit);
    ASK_FOR_CLEAR = 1;
    ask_for_clear();
    Ard_set_current_window(previous);
}

int Ftr_postprepfromnet(int window, int copies, double size, const char *path, int type, std::string *written)
{
    // The client's name, with a leading "~" expanded once: the file tried,
    // written and moved to is that one.
    char expanded[4096];
    if (!path || !tildeExpand(expanded, sizeof expanded, path))
        return -1;
    // A name reserved for a page is the page's as it stands.
    if (Ard_staged_descriptor(path) >= 0 && Ard_strlcpy(expanded, path, sizeof expanded) >= sizeof expanded)
        return -1;
    if (written)
        *written = expanded;
    if (!PLOT_SETTING) {
        if (!Ard_valid_window(window))
            return -1;
        const std::string taken = gra_postcript(window, copies, size, expanded, type, 0, true);
        if (written)
            *written = taken;
        return taken.empty() ? -1 : 0;
    }
    PLOT_SETTING_CLOSE = 1;
    DRAW_PAGE_ANNOT = 1;
    gra_postcript(window, copies, size, text_set, type, 0);
    PLOT_SETTING = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    if (ps_document_error()) {
        g_page.reset();
        return -1;
    }
    // A name the caller has not reserved is reserved here: the name itself
    // when nothing has it, else its first free numbered variant.
    std::optional<StagedFile> own;
    if (Ard_staged_descriptor(expanded) < 0) {
        own.emplace(expanded, "", StagedFile::Numbered{});
        if (!own->made()) {
            g_page.reset();
            return -1;
        }
        if (written)
            *written = own->name();
    }
    if (move_page(own ? own->name().c_str() : expanded) != 0)
        return -1;
    return own && !own->keep() ? -1 : 0;
}
