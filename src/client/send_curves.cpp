// Request senders for curves, axes, titles and window control. None of them
// waits for the server but the exit request, which returns once the server
// has ended; each writes one frame in the field order the server decodes
// by position.
//
// The curve senders clamp what the server cannot draw: a colour outside 0
// to 12, a line style outside 0 to 7 and a mark outside 0 to 15 become 0,
// and they refuse a curve without points. Thickness and mark size travel
// packed with the colour and the mark (thickness x 100 + colour, size x 100
// + mark).
#include "client/request.h"

#include <initializer_list>

namespace {

// A value out of range falls back to 0, not to the nearest limit: 7 stays 7, but 8 and -1 both
// give 0.
int clamp_style(int style) { return style >= 0 && style <= 7 ? style : 0; }
// Works like clamp_style with a wider range: 15 passes, 16 gives 0. The result has at most two
// digits, which pack relies on to keep the mark apart from the size.
int clamp_mark(int mark) { return mark >= 0 && mark <= 15 ? mark : 0; }

// Wraps like the 32-bit field it fills rather than overflow.
int32_t pack(int factor, int code) { return static_cast<int32_t>(int64_t{factor} * 100 + code); }

// The common head of the three curve requests: window, curve number, clear
// flag and point count.
void curve_head(Request &r, int window, int clear, int plot_nb, int nbp)
{
    // The curve number goes before the clear flag, although the parameters come the other way
    // round. All four are plain integers, so the compiler would not notice a swap here or at a
    // call.
    r.i32(window);
    r.i32(plot_nb);
    r.i32(clear);
    r.i32(nbp);
}

// Shared body of send_data_Xerror and send_data_Yerror, which pass the same arguments apart from
// axis. Note that axis sits between plot_nb and nbp here, a place the public functions do not
// have.
void send_data_error(int client_id, int window, int clear, int plot_nb, int axis, int nbp, const float *xx,
                     const float *yy, const float *error, int bar_color, int bar_style, int bar_mark,
                     int bar_thickness, int bar_marksize, int curve_color, int curve_style, int curve_mark_type,
                     int curve_line_thickness, int curve_mark_size)
{
    // The test stands before the request is built, so a refused curve puts nothing on the wire,
    // and the caller gets no sign of it. The three arrays are each sent with nbp values, so each
    // must hold at least that many.
    if (nbp <= 0 || !xx || !yy || !error)
        return;
    Request r(NET_ERRORBARS);
    curve_head(r, window, clear, plot_nb, nbp);
    // The colour is clamped before it is packed, so it cannot spill into the hundreds that carry
    // the thickness. Thickness 2 with colour 3 gives 203; with colour 15 the colour becomes 0 and
    // the field is 200.
    r.i32(pack(bar_thickness, clamp_colour(bar_color)));
    r.i32(pack(curve_line_thickness, clamp_colour(curve_color)));
    // The styles travel unpacked, one field each, the bars' before the curve's as with the colours
    // above.
    r.i32(clamp_style(bar_style));
    r.i32(clamp_style(curve_style));
    r.floats(xx, nbp);
    r.floats(yy, nbp);
    r.floats(error, nbp);
    // The marks follow the arrays instead of standing beside the colours and styles. Size 2 with
    // mark 4 gives 204.
    r.i32(pack(bar_marksize, clamp_mark(bar_mark)));
    r.i32(pack(curve_mark_size, clamp_mark(curve_mark_type)));
    r.i32(1);
    // The one field that tells the two kinds of error bar apart: 0 from send_data_Xerror, 1 from
    // send_data_Yerror. It comes last, after the constant that ends the other curve frames.
    r.i32(axis);
    r.send(client_id);
}

// Requests 45, 46 and 94 differ only in their command.
void send_axis(int32_t command, int client_id, int window, const char *legend, const char *format,
               double label_size, double min, double max, int grid, int color, int thickness, double rotation,
               double step, double ref, int tick, int log, const char *Formula)
{
    Request r(command);
    r.i32(window);
    r.blank_or_text(legend);
    r.blank_or_text(format);
    // Formula is the last parameter but the third text of the frame, so the three texts stand
    // together before the numbers.
    r.blank_or_text(Formula);
    r.f32(min);
    r.f32(max);
    // From here the order leaves that of the parameters: step, ref, tick and log go ahead of grid
    // and label_size.
    r.f32(step);
    r.f32(ref);
    r.i32(tick);
    r.i32(log);
    r.i32(grid);
    r.f32(label_size);
    // Colour and thickness are two separate fields here, not one packed value as in the curve
    // requests.
    r.i32(color);
    r.i32(thickness);
    r.f32(rotation);
    r.send(client_id);
}

// A request whose fields are all integers given by value.
void send_ints(int32_t command, int client_id, std::initializer_list<int> values)
{
    Request r(command);
    // The fields go out in the order of the braces at the call, so that list is the layout of the
    // frame. An empty list gives a request without fields.
    for (int v : values)
        r.i32(v);
    r.send(client_id);
}

}  // namespace

extern "C" {

void send_data2(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx, const float *yy,
                int color, int style, int mark, int thickness, int marksize)
{
    if (nbp <= 0 || !xx || !yy)
        return;
    Request r(NET_DATA);
    curve_head(r, window, clear, plot_nb, nbp);
    // Packed as in the error-bar request, but there is only one colour and one style, so the
    // arrays start two fields earlier.
    r.i32(pack(thickness, clamp_colour(color)));
    r.i32(clamp_style(style));
    r.floats(xx, nbp);
    r.floats(yy, nbp);
    r.i32(pack(marksize, clamp_mark(mark)));
    r.i32(1);
    r.send(client_id);
}

void send_data(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx, const float *yy,
               int color, int style, int mark, int thickness)
{
    // The shorter form fixes the mark size at 1, so mark 4 travels as 104.
    send_data2(client_id, window, clear, plot_nb, nbp, xx, yy, color, style, mark, thickness, 1);
}

void send_data_Xerror(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *error, int bar_color, int bar_style, int bar_mark,
                      int bar_thickness, int bar_marksize, int curve_color, int curve_style, int curve_mark_type,
                      int curve_line_thickness, int curve_mark_size)
{
    send_data_error(client_id, window, clear, plot_nb, 0, nbp, xx, yy, error, bar_color, bar_style, bar_mark,
                    bar_thickness, bar_marksize, curve_color, curve_style, curve_mark_type, curve_line_thickness,
                    curve_mark_size);
}

void send_data_Yerror(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *error, int bar_color, int bar_style, int bar_mark,
                      int bar_thickness, int bar_marksize, int curve_color, int curve_style, int curve_mark_type,
                      int curve_line_thickness, int curve_mark_size)
{
    send_data_error(client_id, window, clear, plot_nb, 1, nbp, xx, yy, error, bar_color, bar_style, bar_mark,
                    bar_thickness, bar_marksize, curve_color, curve_style, curve_mark_type, curve_line_thickness,
                    curve_mark_size);
}

void send_data_arrows(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *rho, const float *theta, double lenfactor, double arrowfact,
                      int color, int style, int mark, int thickness, int marksize)
{
    // An arrow needs a value from all four arrays, so one missing array drops the whole request.
    if (nbp <= 0 || !xx || !yy || !rho || !theta)
        return;
    Request r(NET_ARROWS);
    curve_head(r, window, clear, plot_nb, nbp);
    r.i32(pack(thickness, clamp_colour(color)));
    r.i32(clamp_style(style));
    r.floats(xx, nbp);
    r.floats(yy, nbp);
    r.floats(rho, nbp);
    r.floats(theta, nbp);
    // The two factors apply to the request as a whole and are sent once, between the arrays and
    // the packed mark.
    r.f32(lenfactor);
    r.f32(arrowfact);
    r.i32(pack(marksize, clamp_mark(mark)));
    r.i32(1);
    r.send(client_id);
}

void send_clear_window(int client_id, int window) { send_ints(NET_CLEARWIN, client_id, {window}); }

void send_draw_plot(int client_id, int window, int flag) { send_ints(NET_DRAWPLOT, client_id, {window, flag}); }

void send_resize(int client_id, int window, int width, int height)
{
    // Both sides must be at least 10: 10 by 10 is sent, 9 by 500 is dropped without a word to the
    // caller.
    if (width <= 9 || height <= 9)
        return;
    send_ints(NET_RESIZE, client_id, {window, width, height});
}

void send_animate(int client_id, int window, int elapse, int plot_step)
{
    send_ints(NET_ANIMATE, client_id, {window, elapse, plot_step});
}

void send_scale_to_frame(int client_id, int window, int flag)
{
    send_ints(NET_SCALEFRAME, client_id, {window, flag});
}

void send_title(int client_id, int window, const char *text)
{
    // A text of length 0 sends no frame, so this call cannot be used to blank a title.
    if (my_strlen(text) == 0)
        return;
    Request r(NET_TITLE);
    r.i32(window);
    r.text(text);
    r.send(client_id);
}

void send_labelsize(int client_id, int window, double tit, double xlab, double ylab, double xtit, double ytit)
{
    Request r(NET_LABELSIZE);
    r.i32(window);
    // The list sets the field order. All five are doubles, so two swapped names would still
    // compile and give the wrong sizes.
    for (double v : {tit, xlab, ylab, xtit, ytit})
        r.f32(v);
    r.send(client_id);
}

void send_format(int client_id, int window, int extend, const char *XTitle, const char *YTitle, const char *XForm,
                 const char *YForm, double Xsize, double Ysize, int Xgrid, int Xlab, int Ygrid, int Ylab, int Xlog,
                 int Ylog, double Xstep, double Ystep, double Xmin, double Xmax, double Xref, int Xtick,
                 double Ymin, double Ymax, double Yref, int Ytick)
{
    // Short mode lets the server choose the limits, references and ticks.
    if (extend == 0) {
        // This overwrites the function's own copies, so whatever the caller passed for these is
        // ignored when extend is 0. Sizes, grids, label and log flags and steps still travel as
        // given. The frame does not carry extend itself: a caller in long mode who passes -1 for
        // all of these sends the same bytes.
        Xmin = Xmax = Xref = Ymin = Ymax = Yref = -1.0;
        Xtick = Ytick = -1;
    }
    Request r(NET_FORMAT);
    r.i32(window);
    r.text(XTitle);
    r.text(XForm);
    r.f32(Xsize);
    r.text(YTitle);
    r.text(YForm);
    r.f32(Ysize);
    // The X numbers form one block of eight fields, and the Y block below repeats the same order.
    // A change to one block must be made in the other, and in the server's decoding.
    r.i32(Xgrid);
    r.i32(Xlog);
    r.f32(Xmin);
    r.f32(Xmax);
    r.f32(Xref);
    r.f32(Xstep);
    r.i32(Xtick);
    r.i32(Xlab);
    r.i32(Ygrid);
    r.i32(Ylog);
    r.f32(Ymin);
    r.f32(Ymax);
    r.f32(Yref);
    r.f32(Ystep);
    r.i32(Ytick);
    r.i32(Ylab);
    r.send(client_id);
}

void send_xaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula)
{
    // The three long axis functions differ only in the command they hand to send_axis.
    send_axis(NET_XAXIS, client_id, window, legend, format, label_size, min, max, grid, color, thickness, rotation,
              step, ref, tick, log, Formula);
}

void send_yaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula)
{
    send_axis(NET_YAXIS, client_id, window, legend, format, label_size, min, max, grid, color, thickness, rotation,
              step, ref, tick, log, Formula);
}

void send_zaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula)
{
    send_axis(NET_ZAXIS, client_id, window, legend, format, label_size, min, max, grid, color, thickness, rotation,
              step, ref, tick, log, Formula);
}

void send_xaxes(int client_id, int window, const char *legend, const char *format, double min, double max,
                int grid, double step, double ref, int tick, int log, const char *Formula)
{
    // The short form fills in label size 1.0, colour 3, thickness 1 and rotation 0.0; send_yaxes
    // uses the same values.
    send_xaxes2(client_id, window, legend, format, 1.0, min, max, grid, 3, 1, 0.0, step, ref, tick, log, Formula);
}

void send_yaxes(int client_id, int window, const char *legend, const char *format, double min, double max,
                int grid, double step, double ref, int tick, int log, const char *Formula)
{
    send_yaxes2(client_id, window, legend, format, 1.0, min, max, grid, 3, 1, 0.0, step, ref, tick, log, Formula);
}

void send_end_dialog(int client_id) { send_ints(NET_ENDDIALOG, client_id, {}); }

// Returns once the server has ended, so that every file it was asked to
// write is whole when the program goes on (or ends).
void send_exit_ardeno(int client_id)
{
    // The request must go out before the wait below, which would otherwise wait for an end that
    // nobody has asked for.
    send_ints(NET_EXIT, client_id, {});
    Ard_client_await_end(client_id);
}

}  // extern "C"
