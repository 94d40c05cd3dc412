// The request dispatcher: handles one frame read from the client.
//
// One table names every request the server carries out, with the fields
// it reads (server/requests.h: net_fields_match) and its handler. A frame
// whose fields do not hold what its request reads, or whose counts, slots
// or names do not fit, is ignored with one line naming the request; codes
// the table does not hold are ignored silently. Every path counts the frame
// down in NB_WAITINGFRAME.
#include "server/server.h"

#include "app/plot_window.h"
#include "app/shell_calls.h"
#include "base/exit.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "command/command.h"
#include "command/dec_output.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/animation.h"
#include "draw/annot_prims.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/print_pipeline.h"
#include "print/ps_annot.h"
#include "print/ps_device.h"
#include "server/requests.h"

#include <Xm/Xm.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The text buffer the annotation and page requests share, with room for
// the two quotes a signature may get.
char g_text[4096];

// The request's window, selected.
int select_window(const NetFrame *f)
{
    int w = net_int(f, 0);
    anal_window_no(&w);
    return w;
}

// Copies a received text into dst; false when it does not fit.
bool copy_name(const NetFrame *f, int index, char *dst, std::size_t size)
{
    const auto *text = static_cast<const char *>(f->field[index].data);
    const std::size_t length = strnlen(text, static_cast<std::size_t>(f->field[index].count));
    net_copy_text(f, index, dst, size);
    return length < size;
}

// ---- Window control ------------------------------------------------------

bool clear_window(const NetFrame *f)
{
    const int w = select_window(f);
    if (get_plotwin_no(w) > 0) {
        clear_all_all(w);
        xplot_init_winmcurve(w);
        for (int16_t &fit : fit_curves[w])
            fit = -1;
        GraphWindow &g = GRAPH[w];
        g.xmin = g.xmax = g.ymin = g.ymax = 3.4028235e38f;
    }
    xplot_clear(w);
    return true;
}

bool redraw_window(const NetFrame *f)
{
    const int w = select_window(f);
    if (get_plotwin_no(w) > 0)
        xplot_redrawindow(w);
    return true;
}

// 47: a width or height outside 60..1024 becomes 400, and a window on the
// display is no larger than the screen. A size not taken as asked is said
// in one line with the size used.
bool resize_window(const NetFrame *f)
{
    const int asked_width = net_int(f, 1), asked_height = net_int(f, 2);
    auto checked = [](int v) { return v < 60 || v > 1024 ? 400 : v; };
    WINDOW_WIDTH = checked(asked_width);
    WINDOW_HEIGHT = checked(asked_height);
    const int w = select_window(f);
    WINDOW_RESIZE[w][0] = WINDOW_WIDTH;
    WINDOW_RESIZE[w][1] = WINDOW_HEIGHT - 31;
    int width = WINDOW_WIDTH, height = WINDOW_HEIGHT;
    if (!NODISPLAYFROMNET && mainplotwindow[w].created && mainplotwindow[w].top) {
        Ard_clamp_window_size(&width, &height);
        XtVaSetValues(XtParent(mainplotwindow[w].top), XmNwidth, static_cast<Dimension>(width), XmNheight,
                      static_cast<Dimension>(height), nullptr);
    }
    if (width != asked_width || height != asked_height)
        std::fprintf(stderr,
                     "Ardeno_ob : window %d: size %dx%d asked, %dx%d used (width and height each 60 to 1024 pixels, "
                     "400 otherwise, and no larger than the screen)\n",
                     w, asked_width, asked_height, width, height);
    Ard_net_note_window_size(w, width, height);
    return true;
}

// 48: only stored; the main loop starts the animation when idle. The pause
// is kept within what a count of passes can hold; a plotting step below 1
// is 1.
bool animate(const NetFrame *f)
{
    const int w = select_window(f);
    const int elapse = net_int(f, 1);
    ANIM_ELAPSE = elapse < 0 ? 0 : elapse > INT_MAX / 20 ? INT_MAX / 20 * 20 : elapse * 20;
    SEND_ANIMATE[w] = 1;
    STEPANIM = std::max(net_int(f, 2), 1);
    return true;
}

bool new_window(const NetFrame *)
{
    main_plot_sub(-1);
    return true;
}

bool label_sizes(const NetFrame *f)
{
    const int w = select_window(f);
    for (int k = 0; k < 5; ++k)
        implicit_size[w][k] = net_float(f, k + 1);
    GraphWindow &g = GRAPH[w];
    g.title_size = implicit_size[w][0];
    g.label_size[AXIS_X] = implicit_size[w][1];
    g.label_size[AXIS_Y] = implicit_size[w][2];
    g.axis_title_size[AXIS_X] = implicit_size[w][3];
    g.axis_title_size[AXIS_Y] = implicit_size[w][4];
    return true;
}

bool scale_to_frame(const NetFrame *f)
{
    const int w = select_window(f);
    GRAPH[w].fit_frame = net_int(f, 1) == 0 ? 1 : 0;
    if (get_emptywin(w))
        xplot_redrawindow(w);
    return true;
}

// ---- Annotations on a window -------------------------------------------------

// 40: the fields mapped onto the extra axis by meaning; the request has
// no label angle, formula or free labels.
bool extra_axis(const NetFrame *f)
{
    const int w = select_window(f);
    char title[ARD_TITLE_LEN];
    net_copy_text(f, 8, g_text, sizeof g_text);
    net_copy_text(f, 20, title, sizeof title);
    gra_draw_axis(w, net_int(f, 1), net_int(f, 2), net_int(f, 3), net_float(f, 4), net_float(f, 5),
                  net_float(f, 6), net_float(f, 7), 0.0, title, net_int(f, 9), net_float(f, 10),
                  net_float(f, 11), net_int(f, 12), net_int(f, 13), net_int(f, 14), net_float(f, 15),
                  net_float(f, 16), net_float(f, 17), net_float(f, 18), net_int(f, 19), g_text, "", 0, 0,
                  "");
    if (get_plotwin_no(w) > 0)
        xplot_redrawindow(w);
    return true;
}

bool text_annotation(const NetFrame *f)
{
    const int w = select_window(f);
    const int mode = net_int(f, 1);
    if (mode % 100 != 0)
        clear_append(w);
    net_copy_text(f, 5, g_text, sizeof g_text);
    gra_draw_text(w, net_float(f, 3), net_float(f, 4), 0.0, 1.0, net_int(f, 2), 0, g_text, mode / 100);
    drawlastannotation2(w);
    return true;
}

// 88: kind 0 line, 1 box, 2 mark, 3 text; other kinds add nothing.
bool annotation(const NetFrame *f)
{
    const int kind = net_int(f, 1);
    const char *fields = kind == 0 || kind == 1 ? "iiiiiiffff" : kind == 2 ? "iiiiiiff" : kind == 3 ? "iiiiifffft" : "iii";
    if (!net_fields_match(f, fields))
        return false;
    const int w = select_window(f);
    const int colour = net_int(f, 2);
    switch (kind) {
    case 0:
    case 1:
        (kind == 0 ? gra_draw_line : gra_draw_box)(w, colour, net_int(f, 4), net_int(f, 3), 0, 0, net_float(f, 6),
                                                   net_float(f, 7), net_float(f, 8), net_float(f, 9),
                                                   net_int(f, 5));
        break;
    case 2:
        gra_draw_symb(w, net_float(f, 6), net_float(f, 7), colour, net_int(f, 3), net_int(f, 4), net_int(f, 5));
        break;
    case 3:
        net_copy_text(f, 9, g_text, sizeof g_text);
        gra_draw_text(w, net_float(f, 7), net_float(f, 8), net_float(f, 5), net_float(f, 6), colour,
                      net_int(f, 3), g_text, net_int(f, 4));
        break;
    default:
        break;
    }
    drawlastannotation2(w);
    return true;
}

// ---- Picks -----------------------------------------------------------------------

// The pointer position px, py (window pixels) as fractions of the current
// window's plot area from its left and top edges.
void plot_fraction(int px, int py, float *fx, float *fy)
{
    const LocalWindow *L = Ard_window_target(windownum);
    *fx = *fy = 0;
    if (!L || L->right == L->left || L->bottom == L->top)
        return;
    *fx = static_cast<float>(px - L->left) / static_cast<float>(L->right - L->left);
    *fy = static_cast<float>(py - L->top) / static_cast<float>(L->bottom - L->top);
}

// Lets the user drag a box (42), a line (43) or click a point (44) in the
// window, with the pointer grabbed. False without a display or when the
// grab fails.
bool pick(int code, int w, float v[4])
{
    if (NODISPLAYFROMNET || !xplot_windows[w])
        return false;
    const Window xwin = xplot_windows[w];
    int a = 0, b = 0, c = 0, d = 0;
    const int got = code == NET_GETBOX ? ob_get_box(xwin, &a, &b, &c, &d, nullptr)
                                       : ob_get_line(xwin, &a, &b, &c, &d, nullptr);
    if (!got)
        return false;
    // Box: y low, y high, x low, x high; line: y start, y end, x start, x end.
    plot_fraction(c, a, &v[0], &v[1]);
    plot_fraction(d, b, &v[2], &v[3]);
    convertRLUS(&v[0], &v[1], &v[2], &v[3]);
    return true;
}

// Picks answer with their own code at once, with zeros when there is
// nothing to pick from, so the client never waits in vain.
bool pick_request(const NetFrame *f, int code)
{
    int w = f->nfield > 0 && f->field[0].type == NET_INT && f->field[0].count > 0 ? net_int(f, 0) : -1;
    anal_window_no(&w);
    float v[4] = {0, 0, 0, 0};
    pick(code, w, v);
    init_trame(&param);
    param.command = code;
    param.nfield = code == NET_GETDOT ? 2 : 4;
    for (int k = 0; k < param.nfield; ++k)
        param.field[k] = NetField{NET_FLOAT, 1, &v[k]};
    send_trame(0, &param);
    init_trame(&param);
    return true;
}

bool pick_box(const NetFrame *f) { return pick_request(f, NET_GETBOX); }
bool pick_line(const NetFrame *f) { return pick_request(f, NET_GETLINE); }
bool pick_dot(const NetFrame *f) { return pick_request(f, NET_GETDOT); }

// Reply 220: the number of frames in progress, this query included.
bool reply_waiting_frames(const NetFrame *)
{
    int32_t count = NB_WAITINGFRAME;
    init_trame(&param);
    param.command = NET_WAITINGFRAME;
    param.nfield = 1;
    param.field[0] = NetField{NET_INT, 1, &count};
    send_trame(0, &param);
    init_trame(&param);
    return true;
}

// ---- Page requests ---------------------------------------------------------------

bool page_cell(const NetFrame *f)
{
    const int w = select_window(f);
    Ftrdec_settingfromnet(w, net_float(f, 1), net_float(f, 2), net_float(f, 3), net_float(f, 4), net_int(f, 5),
                          net_int(f, 6), net_int(f, 7));
    return true;
}

// 91: kind 0 text, 1 box, 2 line, 3 arrow, 4 signature. The text and the
// signature carry field 10; the shapes may leave it out.
bool page_item(const NetFrame *f)
{
    const int kind = net_int(f, 0);
    if ((kind == 0 || kind == 4) && !net_fields_match(f, "t", 10))
        return false;
    int item = -1;
    const int colour = net_int(f, 1), style = net_int(f, 2);
    const double x1 = net_float(f, 4), y1 = net_float(f, 5), x2 = net_float(f, 6), y2 = net_float(f, 7);
    const double size = net_float(f, 8);
    switch (kind) {
    case 0:
        net_copy_text(f, 10, g_text, sizeof g_text);
        gra_text_page(&item, x1, y1, size, net_float(f, 9), colour, net_int(f, 3), g_text);
        break;
    case 1:
        gra_box_page(&item, colour, style, size, x1, y1, x2, y2);
        break;
    case 2:
        gra_line_page(&item, colour, style, size, x1, y1, x2, y2);
        break;
    case 3:
        gra_arr_page(&item, colour, style, size, x1, y1, x2, y2);
        break;
    case 4: {
        // A bare text is quoted, so that the quoted string is the whole
        // text; a text already quoted keeps its quotes.
        net_copy_text(f, 10, g_text, sizeof g_text - 2);
        if (std::count(g_text, g_text + std::strlen(g_text), '"') <= 1) {
            const std::string bare = g_text;
            std::snprintf(g_text, sizeof g_text, "\"%s\"", bare.c_str());
        }
        std::string label;
        if (Ftrfind_label(g_text, label))
            Ard_strlcpy(SIGNATURE, label.c_str());
        break;
    }
    default:
        break;
    }
    return true;
}

// 93: a logo file name that does not fit is refused and leaves the logo as
// it was; a file that cannot be read is named with the reason (the page
// comes out without the logo, and says so again).
bool logo(const NetFrame *f)
{
    char name[sizeof Main_Logo_FILE];
    if (!copy_name(f, 4, name, sizeof name)) {
        const auto *text = static_cast<const char *>(f->field[4].data);
        Ard_check_logo_name(std::string(text, strnlen(text, static_cast<std::size_t>(f->field[4].count))),
                            "ERROR: send_add_logo: ");
        return true;
    }
    if (name[0])
        Ard_check_logo_name(name, "");
    Main_Logo.x = net_float(f, 0);
    Main_Logo.y = net_float(f, 1);
    if (net_float(f, 2) > 0)
        Main_Logo.scale_x = net_float(f, 2);
    if (net_float(f, 3) > 0)
        Main_Logo.scale_y = net_float(f, 3);
    Ard_strlcpy(Main_Logo_FILE, name);
    return true;
}

// ---- Output ------------------------------------------------------------------------

// The messages of a failed output in one line: each line trimmed, the
// empty ones left out.
std::string one_line(const std::string &said)
{
    std::string line;
    size_t at = 0;
    while (at < said.size()) {
        size_t end = said.find('\n', at);
        if (end == std::string::npos)
            end = said.size();
        const size_t first = said.find_first_not_of(" \t", at);
        if (first < end) {
            const size_t last = said.find_last_not_of(" \t", end - 1);
            if (!line.empty())
                line += ' ';
            line.append(said, first, last + 1 - first);
        }
        at = end + 1;
    }
    return line;
}

// Says a failure of an output on the server's output and gives it back.
std::string said_failure(const std::string &text)
{
    std::printf("%s\n", text.c_str());
    return text;
}

// A print through `command` (kind 0), a PostScript (1) or EPS (3) output:
// "" once made, else what was not made and why. The failures of the
// writing itself are those the device said (do_error), kept by the road.
std::string postscript_output(const NetFrame *f, int kind, const char *command)
{
    char name[1024];
    if (kind == 0) {
        Ard_strlcpy(name, "ArdenoTempPr");
    } else if (!copy_name(f, 4, name, sizeof name)) {
        const int err = errno;
        return said_failure("Unable to open/create: " + Ard_visible(name) + " (" + Ard_error_text(err) + ")");
    }
    Main_Logo.on = net_int(f, 1);
    const int w = select_window(f);
    ROTATE = net_int(f, 3);
    // A page is collected first and moved to a name made for it; a plot is
    // written whole and takes a name free then (see gra_postcript).
    const bool page = PLOT_SETTING != 0;
    // A plot or a page for the printer goes into a temporary file made at
    // once, held open and written through its descriptor, removed when done.
    std::optional<StagedFile> temporary;
    if (kind == 0) {
        temporary.emplace(name, ".ps", StagedFile::Numbered{});
        if (!temporary->made() || Ard_strlcpy(name, temporary->name().c_str(), sizeof name) >= sizeof name) {
            const int err = errno;
            return said_failure("Unable to open/create: " + Ard_visible(name) + ".ps (" + Ard_error_text(err) +
                                ")");
        }
    }
    // The name made for a page, held open: the page goes in through its
    // descriptor.
    std::optional<StagedFile> reserved;
    if (kind != 0 && !(page ? Plot_reserve_file_name(name, kind == 3 ? ".eps" : ".ps", reserved)
                            : Plot_test_file_name(name, kind == 3 ? ".eps" : ".ps", 2))) {
        const int err = errno;
        return said_failure("Unable to open/create: " + Ard_visible(name) + " (" + Ard_error_text(err) + ")");
    }
    const double size = kind == 3 ? 15.0 : net_float(f, 5) > 0 ? net_float(f, 5) : 15.0;
    SQUARE = kind == 3 ? 0 : net_int(f, 7);
    if (NODISPLAYFROMNET2)
        Ftr_init_local_win();
    // EPS for this output only; a page keeps the kind its cells began in.
    const int eps = EPS;
    if (!PLOT_SETTING)
        EPS = kind == 3 ? 1 : 0;
    std::string taken;
    const ErrorReportRoad road;
    const int written = Ftr_postprepfromnet(w, 1, size, name, net_int(f, 6), &taken);
    EPS = eps;
    // A page not written whole leaves nothing under the name made for it
    // (the file goes with `reserved`), and is said here; a plot's failure
    // was said where the plot was written.
    if (written != 0 || (reserved && !reserved->keep())) {
        const int err = errno;
        if (page)
            return said_failure(Ard_write_failed_text(name, err));
        const std::string said = one_line(road.said());
        return said.empty() ? "window " + std::to_string(w) + ": " + Ard_visible(name) + " not written" : said;
    }
    if (!temporary)
        return {};
    const int status = Ard_run_on_temporary(command, *temporary);
    if (status == ARD_COMMAND_NOT_RUN)
        return said_failure(Ard_command_not_run_text(*temporary));
    if (status != 0)
        return said_failure("Print command failed: " + Ard_visible(command));
    return {};
}

// 89: kind 0 print through the client's spooler command, 1 PostScript
// file, 2 image export, 3 EPS file at 15 cm. A client that puts 1 in field
// 8 is answered with a frame 89 (Ard_net_answer_output); older clients send
// 8 fields and get no answer.
bool output(const NetFrame *f)
{
    const int kind = net_int(f, 2);
    if (kind < 0 || kind > 3)
        return true;
    if (kind == 2)
        return Ard_net_image_export(f);
    const bool answered = net_fields_match(f, "i", 8) && net_int(f, 8) == 1;
    if (kind != 3 && net_float(f, 5) > kMaxPaperCm) {
        if (answered) {
            char refused[128];
            std::snprintf(refused, sizeof refused, "size %g cm refused (at most %g); nothing written",
                          static_cast<double>(net_float(f, 5)), static_cast<double>(kMaxPaperCm));
            Ard_net_answer_output(false, refused);
        }
        return false;
    }
    char command[1024] = "";
    if (kind == 0 && !copy_name(f, 4, command, sizeof command)) {
        if (answered)
            Ard_net_answer_output(false, "print command longer than " + std::to_string(sizeof command - 1) +
                                             " bytes; nothing printed");
        return false;
    }
    const std::string failure = postscript_output(f, kind, command);
    if (answered)
        Ard_net_answer_output(failure.empty(), failure);
    return true;
}

// ---- Surfaces, colour scales, world maps ----------------------------------------

bool world_map(const NetFrame *f)
{
    for (int k = 1; k <= 6; ++k)
        if (net_count(f, k) < 8)
            return false;
    char dir[4096];
    if (!copy_name(f, 12, dir, sizeof dir))
        return true;
    const int w = select_window(f);
    if (net_int(f, 11))
        clear_all_all(w);
    Plot_drawWorldMaps(net_ints(f, 1), net_float(f, 7), net_float(f, 8), net_float(f, 9), net_float(f, 10),
                       net_ints(f, 2), net_ints(f, 3), net_ints(f, 4), net_ints(f, 5), net_ints(f, 6), dir);
    return true;
}

bool command_block(const NetFrame *f)
{
    const int w = select_window(f);
    block_command_from_net(w, static_cast<const char *>(f->field[1].data));
    return true;
}

// ---- Ending ------------------------------------------------------------------------

// 102 ends the dialogue, and the program too when no plot window remains;
// 112 always ends the program. An ending program sends its end frame 102
// before the connection closes.
bool end_dialogue(const NetFrame *)
{
    if (nr_windownum() == 0)
        Plot_exitquit();
    Ard_close_client();
    return true;
}

bool exit_program(const NetFrame *)
{
    Plot_exitquit();
    return true;
}

// ---- The table ---------------------------------------------------------------------

// The curve, axis and title requests, applied by anal_window_noSTRANGE.
template <int Kind>
bool window_request(const NetFrame *f)
{
    int w = net_int(f, 0);
    return anal_window_noSTRANGE(&w, Kind, f);
}

struct Request {
    int32_t code;
    const char *name;
    const char *fields;   // what net_fields_match checks before the handler runs
    bool (*handler)(const NetFrame *);
};

constexpr Request kRequests[] = {
    {NET_DATA, "data curve", "i", window_request<WREQ_DATA>},
    {NET_CLEARWIN, "clear window", "i", clear_window},
    {NET_TITLE, "window title", "i", window_request<WREQ_TITLE>},
    {NET_FORMAT, "X and Y axes", "i", window_request<WREQ_AXES>},
    {NET_DRAWPLOT, "redraw window", "i", redraw_window},
    {NET_COLORTABLES, "colour tables", "", Ard_net_colour_tables},
    {NET_LUTCURVES, "colour-table curves", "", Ard_net_lut_curves},
    {NET_EXTRAAXIS, "extra axis", "iiiiffffti" "ffiiiffffit", extra_axis},
    {NET_TEXT_ANN, "text", "iiifft", text_annotation},
    {NET_GETBOX, "box pick", "", pick_box},
    {NET_GETLINE, "line pick", "", pick_line},
    {NET_GETDOT, "point pick", "", pick_dot},
    {NET_XAXIS, "X axis", "i", window_request<WREQ_XAXIS>},
    {NET_YAXIS, "Y axis", "i", window_request<WREQ_YAXIS>},
    {NET_RESIZE, "window size", "iii", resize_window},
    {NET_ANIMATE, "animation", "iii", animate},
    {NET_DATASURF, "grid surface", "", Ard_net_grid_surface},
    {NET_COLORBAR, "colour bar", "iffff", Ard_net_colour_bar},
    {NET_NEWWINDOW, "new window", "", new_window},
    {NET_APPEND, "appended points", "i", window_request<WREQ_APPEND>},
    {NET_LABELSIZE, "label sizes", "ifffff", label_sizes},
    {NET_IRREGSURF, "scattered surface", "", Ard_net_scattered_surface},
    {NET_COLORSCALE, "colour scale", "iiffffiiiiiiitt", Ard_net_colour_scale},
    {NET_BARS, "bar curve", "i", window_request<WREQ_BARS>},
    {NET_VIEW3D, "3-D view", "ifffffiiii", Ard_net_view3d},
    {NET_ERRORBARS, "error bars", "i", window_request<WREQ_ERRORBARS>},
    {NET_ANNOTATION, "annotation", "iii", annotation},
    {NET_OUTPUT, "output", "iiiitfii", output},
    {NET_PAGECELL, "page cell", "iffffiii", page_cell},
    {NET_PAGEITEM, "page item", "iiiiffffff", page_item},
    {NET_SCALEFRAME, "scale to frame", "ii", scale_to_frame},
    {NET_LOGO, "logo", "fffft", logo},
    {NET_ZAXIS, "Z axis", "i", window_request<WREQ_ZAXIS>},
    {NET_ARROWS, "arrow field", "i", window_request<WREQ_ARROWS>},
    {NET_ENDDIALOG, "end of dialogue", "", end_dialogue},
    {NET_EXIT, "exit", "", exit_program},
    {NET_BUILDSURF, "surface from points", "", Ard_net_build_surface},
    {NET_WORLDMAP, "world map", "iiiiiiiffffit", world_map},
    {NET_COMMANDBLOCK, "command block", "it", command_block},
    {NET_WAITINGFRAME, "flow control", "", reply_waiting_frames},
};

const Request *find_request(int32_t code)
{
    for (const Request &r : kRequests)
        if (r.code == code)
            return &r;
    return nullptr;
}

}  // namespace

const char *Ard_net_request_name(int32_t code)
{
    const Request *r = find_request(code);
    return r ? r->name : nullptr;
}

void anal_network_stream(NetFrame *frame)
{
    if (const Request *r = find_request(frame->command)) {
        // Nobody may be at the screen for a client's request: a failure is
        // never left waiting in a modal box.
        const ErrorReportRoad road;
        if (!net_fields_match(frame, r->fields) || !r->handler(frame))
            std::printf("Ardeno_ob : request %d (%s) ignored: fields missing, mistyped or out of range\n",
                        static_cast<int>(r->code), r->name);
    }
    --NB_WAITINGFRAME;
}
