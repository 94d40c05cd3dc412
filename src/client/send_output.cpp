// Request senders for annotations on a plot window, page cells and page
// items, printed and written output, and picks.
//
// The cell and output requests wait until the server is idle before they
// write, so that a long output never runs nested inside another request;
// the output requests also wait after it, for the server's answer. The
// others write at once. A pick request only asks: the server answers
// with a frame of the same command (the box, line or point the user
// marked), which the program reads itself with read_trame on get_socket.
#include "client/request.h"

#include <cstdio>
#include <initializer_list>

namespace {


enum AnnotationKind { kLine = 0, kBox = 1, kMark = 2, kText = 3 };
enum PageItemKind { kPageText = 0, kPageBox = 1, kPageLine = 2, kPageArrow = 3, kSignature = 4 };
enum OutputKind { kPrint = 0, kPostScript = 1, kImage = 2, kEps = 3 };

void send_annotation(int client_id, int window, int kind, int color, int style, int thickness, double x_start,
                     double y_start, double x_end, double y_end, int relative)
{
    Request r(NET_ANNOTATION);
    r.i32(window);
    r.i32(kind);
    r.i32(clamp_colour(color));
    r.i32(style);
    r.i32(thickness);
    r.i32(relative);
    r.position(x_start, relative == 0);
    r.position(y_start, relative == 0);
    r.position(x_end, relative == 0);
    r.position(y_end, relative == 0);
    r.send(client_id);
}

// Field 10, the text, is there only when a text is given.
void send_page_annot(int client_id, int kind, double x_start, double y_start, double x_end, double y_end,
                     int color, int style, double thickness, int bold, double rotation, const char *text)
{
    Request r(NET_PAGEITEM);
    r.i32(kind);
    r.i32(color);
    r.i32(style);
    r.i32(bold);
    for (double v : {x_start, y_start, x_end, y_end, thickness, rotation})
        r.f32(v);
    if (text)
        r.text(text);
    r.send(client_id);
}

// Field 8 asks the server to answer the request with a frame 89 (kept in
// export_answer); a server that does not know it sends nothing.
void send_output(int client_id, int window, int logo, int kind, int orientation, const char *name, double size,
                 int type, int square)
{
    get_waiting_frame_from_plot(client_id);
    export_answer.socket = -1;
    Request r(NET_OUTPUT);
    r.i32(window);
    r.i32(logo);
    r.i32(kind);
    r.i32(orientation);
    r.text(name);
    r.f32(size);
    r.i32(type);
    r.i32(square);
    r.i32(1);
    r.send(client_id);
}

// Waits until the server has done the output request just sent, and gives
// its answer: 1 when the output was made; 0 after one line "Ardeno : CALL:
// WHY" (`none` when the server said no more), or when the connection is
// lost. A server of an older version does not answer: 1.
int output_answer(int client_id, const char *call, const char *none)
{
    get_waiting_frame_from_plot(client_id);
    const int fd = get_socket(client_id);
    if (fd < 0)
        return 0;
    if (export_answer.socket != fd || export_answer.written == 1)
        return 1;
    Ard_client_say_from_server(call, export_answer.text[0] ? export_answer.text : none);
    return 0;
}

// The longest side the server draws a PostScript plot with, in
// centimetres: it drops a request above it, telling the program nothing, so
// the library refuses such a size (and one that is not a number) itself.
constexpr double kMaxPaperCm = 1000.0;

bool paper_size_refused(const char *call, double size)
{
    if (size <= kMaxPaperCm)
        return false;
    std::fprintf(stderr, "Ardeno : %s: size %g cm refused (at most %g); nothing sent\n", call, size, kMaxPaperCm);
    return true;
}

void send_pick(int32_t command, int client_id, int window)
{
    Request r(command);
    r.i32(window);
    r.send(client_id);
}

}  // namespace

extern "C" {

void send_text(int client_id, int window, int color, double x_position, double y_position, const char *text,
               int relative)
{
    if (my_strlen(text) == 0)
        return;
    Request r(NET_TEXT_ANN);
    r.i32(window);
    r.i32(relative != 0 ? 100 : 0);
    r.i32(clamp_colour(color));
    r.position(x_position, relative == 0);
    r.position(y_position, relative == 0);
    r.text(text);
    r.send(client_id);
}

void send_text2(int client_id, int window, int color, double rotation, double size, int bold, double x_position,
                double y_position, const char *text, int relative)
{
    Request r(NET_ANNOTATION);
    r.i32(window);
    r.i32(kText);
    r.i32(color);
    r.i32(bold);
    r.i32(relative);
    r.f32(rotation);
    r.f32(size);
    r.position(x_position, relative == 0);
    r.position(y_position, relative == 0);
    r.blank_or_text(text);
    r.send(client_id);
}

void send_line(int client_id, int window, int color, int style, int thickness, double x_start, double y_start,
               double x_end, double y_end, int relative)
{
    send_annotation(client_id, window, kLine, color, style, thickness, x_start, y_start, x_end, y_end, relative);
}

void send_box(int client_id, int window, int color, int style, int thickness, double x_start, double y_start,
              double x_end, double y_end, int relative)
{
    send_annotation(client_id, window, kBox, color, style, thickness, x_start, y_start, x_end, y_end, relative);
}

void send_mark(int client_id, int window, int color, int type, int size, double x_pos, double y_pos, int relative)
{
    send_annotation(client_id, window, kMark, color, type, size, x_pos, y_pos, x_pos, y_pos, relative);
}

void send_draw_cell(int client_id, int window, double x_position, double y_position, double width, double height,
                    int type, int orientation, int fit_frame)
{
    get_waiting_frame_from_plot(client_id);
    Request r(NET_PAGECELL);
    r.i32(window);
    for (double v : {x_position, y_position, width, height})
        r.f32(v);
    r.i32(type);
    r.i32(orientation);
    r.i32(fit_frame);
    r.send(client_id);
}

void send_page_text(int client_id, double x_position, double y_position, int color, int bold, double height,
                    double rotation, const char *text)
{
    send_page_annot(client_id, kPageText, x_position, y_position, 0.0, 0.0, color, 0, height, bold, rotation, text);
}

void send_page_box(int client_id, double x_start, double y_start, double x_end, double y_end, int color, int style,
                   double thickness)
{
    send_page_annot(client_id, kPageBox, x_start, y_start, x_end, y_end, color, style, thickness, 0, 0.0, nullptr);
}

void send_page_line(int client_id, double x_start, double y_start, double x_end, double y_end, int color,
                    int style, double thickness)
{
    send_page_annot(client_id, kPageLine, x_start, y_start, x_end, y_end, color, style, thickness, 0, 0.0, nullptr);
}

void send_page_arrow(int client_id, double x_start, double y_start, double x_end, double y_end, int color,
                     int style, double thickness)
{
    send_page_annot(client_id, kPageArrow, x_start, y_start, x_end, y_end, color, style, thickness, 0, 0.0,
                    nullptr);
}

void send_signature(int client_id, const char *signature)
{
    send_page_annot(client_id, kSignature, 0.0, 0.0, 0.0, 0.0, 0, 0, 0.0, 0, 0.0, signature);
}

void send_add_logo(int client_id, double x_position, double y_position, double w_scale, double h_scale,
                   const char *file_name)
{
    Request r(NET_LOGO);
    for (double v : {x_position, y_position, w_scale, h_scale})
        r.f32(v);
    r.text(file_name);
    r.send(client_id);
}

int send_print(int client_id, int window, double size, int type, int square, int logo, int orientation,
               const char *printer_shell)
{
    // A missing or one-character spooler command takes the default.
    const bool given = printer_shell && printer_shell[0] != 0 && printer_shell[1] != 0;
    if (paper_size_refused("send_print", size))
        return 0;
    send_output(client_id, window, logo, kPrint, orientation, given ? printer_shell : "lp ", size, type, square);
    return output_answer(client_id, "send_print", "the server printed nothing");
}

int send_create_ps(int client_id, int window, double size, int type, int square, int logo, int orientation,
                   const char *file_name)
{
    if (paper_size_refused("send_create_ps", size))
        return 0;
    send_output(client_id, window, logo, kPostScript, orientation, file_name, size, type, square);
    return output_answer(client_id, "send_create_ps", "the server wrote no PostScript file");
}

int send_export(int client_id, int window, int type, const char *file_name)
{
    // The image format (0 GIF, 1 TIFF) goes in both the logo and the
    // orientation field; the server reads it from the second.
    send_output(client_id, window, type, kImage, type, file_name, 0.0, 0, 0);
    return output_answer(client_id, "send_export", "the server wrote no image");
}

int send_create_eps(int client_id, int window, int type, int orientation, const char *file_name)
{
    send_output(client_id, window, 0, kEps, orientation, file_name, 1.0, type, 0);
    return output_answer(client_id, "send_create_eps", "the server wrote no EPS file");
}

void get_box_from_plot(int client_id, int window) { send_pick(NET_GETBOX, client_id, window); }
void get_line_from_plot(int client_id, int window) { send_pick(NET_GETLINE, client_id, window); }
void get_dot_from_plot(int client_id, int window) { send_pick(NET_GETDOT, client_id, window); }

}  // extern "C"
