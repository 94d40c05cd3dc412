/* lib_Net_Ardeno: the C interface of the Ardeno client library.
 *
 * A C or Fortran program starts one or more plotting servers Ardeno_ob,
 * each under a client id of its choice, and sends them requests over a TCP
 * connection. Link with -l_Net_Ardeno -lm; the library needs nothing else.
 *
 * A Fortran program calls the subroutine NAME_f of a call NAME
 * (send_data2_f for send_data2; all in lower case, so send_data_yerror_f for
 * send_data_Yerror) with the same arguments: default INTEGER and REAL,
 * INTEGER*2 colour tables, CHARACTER texts (trailing blanks dropped, at most
 * 4096 characters). run_ardeno, run_ardeno_no_display and every request
 * have one but send_draw_plot and the picks (get_box_from_plot,
 * get_line_from_plot, get_dot_from_plot); these have none: init_new_client,
 * start_new_client, clear_client, init_client_structure, set_signal_handling,
 * get_socket, get_waiting_frame_from_plot, Read_socket_detection,
 * get_ardeno_color, test_my_computer_data_type_foreign, init_trame,
 * read_trame and free_trame. It needs no module file and no declaration from
 * here: gfortran links it with -l_Net_Ardeno -lm, with or without
 * -fno-underscoring or -fsecond-underscore. send_format_f takes 17 arguments
 * when extend is 0 and 25 otherwise; send_zaxes_f, which C lacks, is the
 * short form of send_zaxes2_f; sleep_f(seconds) suspends the program.
 *
 * This header is valid C11 and C++. It also holds the one definition of the
 * frame records (NetFrame, NetField) that the server program shares.
 */
#ifndef LIB_NET_ARDENO_H
#define LIB_NET_ARDENO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One typed field of a frame. In a received frame the library allocated
 * data (one block per field, elements in host order) and the frame owns it
 * until free_trame. Types: 0 text, 1 int32, 2 float, 3 int16, 4 colour
 * cell, 5 double. */
typedef struct NetField {
    uint8_t type;
    int32_t count;
    void *data;
} NetField;

/* One request or reply: a command code and up to 64 fields, of which the
 * first nfield are meaningful. */
typedef struct NetFrame {
    int32_t command;
    int32_t nfield;
    NetField field[64];
} NetFrame;

/* ---- Starting servers and the client table ---------------------------- */

/* Start a server with a display (run_ardeno) or without one
 * (run_ardeno_no_display) for client_id, and open the dialogue. Blank texts
 * take their defaults: LOGIN the user's name, SHELL "remsh", COMPUTER the
 * local host, DISPLAY the environment's DISPLAY, PATH (the server
 * program's directory) the environment's ARDENO_SERVER_DIR, else the
 * directory the programs were installed in. PROG must be given. 1 on
 * success; 0 after printing "Can't start Ardeno", with the reason on the
 * line before it. The headless server is started as PROG -NODISPLAY2 and
 * writes files only. The library's own lines, these among them, and a
 * started server's messages go to the program's standard error, never to
 * its standard output.
 * Each start takes the first free slot of the client table (the first
 * client slot 0, the next slot 1, and so on; a slot freed by clear_client is
 * taken again). The id keeps its slot after send_exit_ardeno; a start
 * under an id still taken is refused, saying which slot holds it:
 * clear_client(slot) frees it. */
int run_ardeno(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
               const char *COMPUTER, const char *DISPLAY);
int run_ardeno_no_display(int client_id, const char *LOGIN, const char *SHELL, const char *PATH,
                          const char *PROG, const char *COMPUTER, const char *DISPLAY);
/* The start without the opening frame; 1 when the server is connected. */
int init_new_client(int client_id, const char *LOGIN, const char *SHELL, const char *PATH, const char *PROG,
                    const char *COMPUTER, const char *DISPLAY);
/* The connection step of the start, every text already defaulted; host is
 * the local host name. 1 or 0. */
int start_new_client(int client_id, const char *SHELL, const char *LOGIN, const char *host, const char *PATH,
                     const char *PROG, const char *COMPUTER, const char *DISPLAY);
/* Closes the connection of table slot `slot` (0 to 255, not a client id) and
 * frees the slot, so that its client id can be started again. */
void clear_client(int slot);
/* Marks every slot free, closing nothing. */
void init_client_structure(void);
/* Installs the library's handlers of fatal signals: they print the signal,
 * close every connection and end the program with status 255. */
void set_signal_handling(void);
/* The connection of client_id, or -1 when it has none. */
int get_socket(int client_id);

/* ---- Flow control and picks -------------------------------------------- */

/* Returns once the server of client_id has nothing in progress, or at once
 * when the client has no connection (or it breaks while waiting). */
void get_waiting_frame_from_plot(int client_id);
/* Reads one frame from *socket and keeps it when it is a flow-control
 * reply. When no frame can be read the connection is closed and *socket
 * becomes -1. */
void Read_socket_detection(int *socket);
/* Colour code for the colour index 0 to 15; 3 (black) for any other. */
int get_ardeno_color(int index);

/* Reading a pick reply: read_trame(get_socket(client_id), &frame), then
 * free_trame(&frame). read_trame is nonzero on success. */
void test_my_computer_data_type_foreign(void);
void init_trame(NetFrame *frame);
int read_trame(int fd, NetFrame *frame);
void free_trame(NetFrame *frame);

/* ---- Requests ------------------------------------------------------------
 * Texts are read only; real values are passed as double and sent as float.
 * No request but the output calls (send_print, send_create_ps,
 * send_create_eps, send_export) returns a result; a refused request sends
 * nothing. Arrays are
 * sent from the caller's memory and may be reused once the call returns.
 * A null text is sent as an empty one. window is a plot window number, or
 * -1 for the server's current window. A server busy with a long request
 * reads nothing meanwhile; a call that must wait for it (a large array goes
 * in pieces, each acknowledged) waits as long as the server lives. When the
 * connection is lost (a failed write, a server that ended, a reply that
 * cannot be read) the library says so once on the error stream and closes
 * it; the client's later requests send nothing and the waits return at
 * once.
 *
 * Style codes: colours 0 to 12 red, blue, magenta, black, green, forest,
 * sienna, yellow, coral, violet, plum, cyan, turquoise; line
 * styles 0 to 7 solid, none, micro dash, small dash, dash, long dash,
 * dash-dot, line-dot; marks 0 to 15 (0 none). The curve senders send an
 * out-of-range colour, style or mark as 0, and send_text, send_line,
 * send_box and send_mark an out-of-range colour. get_ardeno_color translates
 * another numbering, colour indexes 0 to 15, into these codes: 0 black (3),
 * 1, 2 and 5 red (0), 3 green (4), 4 and 7 magenta (2), 6 blue (1), 8 to
 * 15 the codes 5 to 12. */

/* Curves and window control. None of these waits for the server.
 * send_data2: curve plot_nb (0 to 511, -1 the first free one) of nbp points;
 * send_data has mark size 1. clear: a value whose last decimal digit is not
 * 0 (clear 1) first removes every curve of the window; the window keeps its
 * texts, lines, boxes and marks, its title, its axis settings and its
 * surface (send_clear_window empties it). With clear 20 to 29 the window
 * keeps its limits; otherwise they are fitted to the new curve. Each curve
 * call sets the whole style of its slot: a curve sent into a slot that held
 * error bars, histogram bars or arrows is drawn as a plain curve. The
 * error-bar senders draw error[i] either side of each point, along X or Y,
 * in bar_color and bar_style: bar_style 1 draws each bar as a fine dashed
 * line with a bar_mark at both ends (whatever bar_mark is); any other
 * style draws it as a line in that style (0 solid), with the marks at its
 * ends when bar_mark is not 0. The curve through the points, in
 * curve_style, goes into the next free slot.
 * send_resize sends nothing below 10 x 10 pixels. The server takes a width
 * and a height each from 60 to 1024 pixels and uses 400 for one outside
 * that (and makes no window larger than the screen); a size it does not
 * take as asked it names, with the size used, in one line on its error
 * stream. The size is the window's, its menu bar included: the drawing
 * area, which is what send_export writes, is the window less the bar, 31
 * pixels high in one row: send_resize(640, 480) exports an image of 640 x 449.
 * A window narrower than about 380 pixels wraps the bar into two rows (57
 * pixels) or more (26 pixels each), and the drawing area is never less than
 * 150 x 150: send_resize(300, 300) exports 300 x 243 and
 * send_resize(100, 100) exports 150 x 150. An export whose image is not the
 * window less 31 pixels says so in one line on the server's error stream,
 * with the size written. send_title sends nothing for a blank text. The
 * axis senders: grid 10 grid, 11 halftone, 12 none; log 0
 * linear, 1 logarithmic, 2 formula (Formula), 3 time, 4 degrees; -1 for
 * min, max, step, ref and tick lets the server choose; a blank legend,
 * format or Formula is sent as an empty text. send_format with extend 0
 * lets the server choose the limits, references and ticks.
 * send_exit_ardeno ends the server and returns once it has ended, so that
 * every file it was asked for is complete; the connection is then closed
 * and the client's later requests send nothing (its id stays taken until
 * clear_client). send_end_dialog ends the dialogue and returns at once.
 *
 * There is no legend call. Draw a key with the annotation calls below: for
 * each curve a short send_line in its colour and style (send_mark for its
 * mark) and send_text beside it, in percent of the plot frame. */
void send_data2(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx, const float *yy,
                int color, int style, int mark, int thickness, int marksize);
void send_data(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx, const float *yy,
               int color, int style, int mark, int thickness);
void send_data_Xerror(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *error, int bar_color, int bar_style, int bar_mark,
                      int bar_thickness, int bar_marksize, int curve_color, int curve_style, int curve_mark_type,
                      int curve_line_thickness, int curve_mark_size);
void send_data_Yerror(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *error, int bar_color, int bar_style, int bar_mark,
                      int bar_thickness, int bar_marksize, int curve_color, int curve_style, int curve_mark_type,
                      int curve_line_thickness, int curve_mark_size);
void send_data_arrows(int client_id, int window, int clear, int plot_nb, int nbp, const float *xx,
                      const float *yy, const float *rho, const float *theta, double lenfactor, double arrowfact,
                      int color, int style, int mark, int thickness, int marksize);
void send_clear_window(int client_id, int window);
void send_draw_plot(int client_id, int window, int flag);
void send_resize(int client_id, int window, int width, int height);
void send_animate(int client_id, int window, int elapse, int plot_step);
void send_scale_to_frame(int client_id, int window, int flag);
void send_title(int client_id, int window, const char *text);
void send_labelsize(int client_id, int window, double tit, double xlab, double ylab, double xtit, double ytit);
void send_format(int client_id, int window, int extend, const char *XTitle, const char *YTitle, const char *XForm,
                 const char *YForm, double Xsize, double Ysize, int Xgrid, int Xlab, int Ygrid, int Ylab, int Xlog,
                 int Ylog, double Xstep, double Ystep, double Xmin, double Xmax, double Xref, int Xtick,
                 double Ymin, double Ymax, double Yref, int Ytick);
void send_xaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula);
void send_yaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula);
void send_zaxes2(int client_id, int window, const char *legend, const char *format, double label_size, double min,
                 double max, int grid, int color, int thickness, double rotation, double step, double ref, int tick,
                 int log, const char *Formula);
void send_xaxes(int client_id, int window, const char *legend, const char *format, double min, double max,
                int grid, double step, double ref, int tick, int log, const char *Formula);
void send_yaxes(int client_id, int window, const char *legend, const char *format, double min, double max,
                int grid, double step, double ref, int tick, int log, const char *Formula);
void send_end_dialog(int client_id);
void send_exit_ardeno(int client_id);

/* Annotations, page items, output and picks. Plot annotations are placed
 * in percent of the plot frame (relative 0): 0,0 is the frame's top-left
 * corner, x grows to the right and y downward, to 100,100 at its
 * bottom-right corner. Otherwise they are in the data units of the
 * window's axes, y growing upward with the data: relative 1 keeps them on
 * the data when the axes change; relative 2 (send_line, send_box, send_mark,
 * send_text2) keeps the place in the frame where they were first drawn.
 * Page items are in centimetres from the top-left corner of a portrait
 * page, y downward. send_text sends nothing for a blank text; send_text2
 * sends a blank text as an empty one.
 * send_draw_cell and the output calls first wait until the server is idle.
 * The output calls also wait after their request, until the server has
 * done it, and return 1 when the output was made; 0 when it was not (a
 * name that cannot be made, a folder that cannot take the file, a full
 * disk, a print command that cannot be run or fails, and for send_export
 * what is said below), after saying so in one line "Ardeno : CALL: ..." on
 * the error stream (left out when that is a pipe without room or without a
 * reader), or when the connection is lost. A failure never waits for
 * somebody at the server's screen. A server of an older version does not
 * say: the output calls then return 1.
 * The PostScript calls (send_print, send_create_ps) and send_create_eps:
 * type 0 black and white, 1 grey scale, 2 colour; orientation 0 portrait,
 * nonzero landscape (the plot turned a quarter turn; a portrait PostScript
 * plot wider than the page is turned too); size, of the PostScript calls,
 * the longer side of the plot frame in centimetres (0 or less: 15), the
 * margins for titles and labels added around it, while an EPS file always
 * has 15 cm; square 1 gives a square frame; logo 1 adds the logo of
 * send_add_logo. The server adds the extension (".ps", ".eps") and never
 * writes over a file: when the name is taken it writes the first free one of
 * NAME01 to NAME99 instead. The name written is not sent back; to know it,
 * remove an old file of the name first (the examples in examples/clients do).
 * The PostScript calls refuse a size above 1000 cm (or one that is not a
 * number): they say so on the error stream, send nothing and return 0.
 * send_print hands the PostScript file to printer_shell (default "lp "),
 * run through the shell with the file's name, and the
 * server waits for the command to end before it removes the file and
 * serves the next request: a spooler that takes its time holds up the
 * requests after it, and send_exit_ardeno returns only once it has ended.
 * send_export writes the window as an image, type 0 GIF, 1 TIFF, rendered
 * from the window on the display (a window not drawn yet is drawn first):
 * it needs a server with a display (run_ardeno); a server without one
 * (run_ardeno_no_display) writes nothing and says so on its error stream.
 * send_export returns 0 too without a display, for an empty window and
 * for a type other than 0 and 1. The pick calls only ask: the server
 * answers with a frame of the same command, box and line with four
 * floats x1, y1, x2, y2 and dot with two, x and y, which the program reads
 * with read_trame on get_socket(client_id) before any waiting request
 * (a waiting request drops a reply still unread). */
void send_text(int client_id, int window, int color, double x_position, double y_position, const char *text,
               int relative);
void send_text2(int client_id, int window, int color, double rotation, double size, int bold, double x_position,
                double y_position, const char *text, int relative);
void send_line(int client_id, int window, int color, int style, int thickness, double x_start, double y_start,
               double x_end, double y_end, int relative);
void send_box(int client_id, int window, int color, int style, int thickness, double x_start, double y_start,
              double x_end, double y_end, int relative);
void send_mark(int client_id, int window, int color, int type, int size, double x_pos, double y_pos,
               int relative);
void send_draw_cell(int client_id, int window, double x_position, double y_position, double width, double height,
                    int type, int orientation, int fit_frame);
void send_page_text(int client_id, double x_position, double y_position, int color, int bold, double height,
                    double rotation, const char *text);
void send_page_box(int client_id, double x_start, double y_start, double x_end, double y_end, int color, int style,
                   double thickness);
void send_page_line(int client_id, double x_start, double y_start, double x_end, double y_end, int color,
                    int style, double thickness);
void send_page_arrow(int client_id, double x_start, double y_start, double x_end, double y_end, int color,
                     int style, double thickness);
void send_signature(int client_id, const char *signature);
void send_add_logo(int client_id, double x_position, double y_position, double w_scale, double h_scale,
                   const char *file_name);
int send_print(int client_id, int window, double size, int type, int square, int logo, int orientation,
               const char *printer_shell);
int send_create_ps(int client_id, int window, double size, int type, int square, int logo, int orientation,
                   const char *file_name);
int send_export(int client_id, int window, int type, const char *file_name);
int send_create_eps(int client_id, int window, int type, int orientation, const char *file_name);
void get_box_from_plot(int client_id, int window);
void get_line_from_plot(int client_id, int window);
void get_dot_from_plot(int client_id, int window);

/* Surfaces, colour scales, 3-D view and maps. All but send_colorscale
 * first wait until the server is idle; send_irregulardatasurf,
 * send_buildsurface, send_datasurf3d and send_drawmap also wait after their
 * request, so they return once the server has finished it.
 *
 * The contour parameters: nbcont levels (0 to 999) in cont, and per level
 * a colour, line style, mark and dolabel (1 to label the line). add, four
 * 0/1 flags, as the server reads them: surface image, triangles, dots,
 * region outline. pix: lowest and highest data value, lowest and highest
 * colour-table level. nlut 0 keeps the table in use, 256 sends the table in
 * red, green and blue (256 values each, 0 to 255), 1 to 14 a built-in
 * table: 1 grey scale, 2 Rainbow0, 3 to 6 Rainbow1 to Rainbow4, 7 Geodesic,
 * 8 Seismic, 9 Topographic, 10 Additive, 11 CEE, 12 X11 (64 colours), 13
 * grey scale in 16 levels, 14 Rainbow0 in 16 colours. near 1 interpolates
 * the nearest pixel. Format, the label format, is sent only when it is
 * longer than one character. AddMode nonzero adds to what the window shows.
 * send_datasurf: a grid of height rows of width values, each row from xmin
 * to xmax; the first row is the top one, at ymax, the last at ymin. So the
 * value at x index i and y index j (j 0 at ymin) goes at
 * data[(height - 1 - j) * width + i]. A Fortran array z(i, j) with j growing
 * with y has its row at ymin first and comes out upside down: send it with
 * its rows reversed, z(:, height:1:-1) (gfortran passes a reversed copy).
 * send_irregulardatasurf: size scattered points resampled on a width x
 * height grid; distance is the region distance factor.
 * send_buildsurface: nbp dots counted in the boxes of the grid given by
 * xstart, xend, xstep, ystart, yend and ystep (-8421 for automatic); the
 * server reads undef as the region distance factor; resultype 1 gives
 * percentages of the dots per box, 0 the counts. The window is emptied and
 * the dots become its curve; the levels are drawn with their labels
 * (dolabel) in Format. Fewer than 10 boxes holding dots make no surface:
 * the window then shows the dots as a curve, and the server says "No
 * surface to draw (or < 10 pts)!!" on its error stream.
 * send_colorscale: mode 0 linear scale, 1 boxes; corners in percent of the
 * frame (coord 0) or data units (coord 1); min and max the stretch of the
 * colour table (0 to 255); position 0 labels down or right, 1 up or left;
 * list the pixel values each followed by a value or a label.
 * send_datasurf3d: the viewing angles in degrees, groundlevel (8421 for
 * none), stretch 0 to 1, zeroposition -1 to 1; addings3D, eight 0/1 flags:
 * Top, Bottom, Grid, Surface, TopCurve, BottomCurve, two reserved.
 * send_drawmap: the longitude and latitude box and, per map layer (12
 * entries each), whether to draw it, its colour, style, mark, mark size and
 * line width; dir the folder of the map files (empty: the server's). */
void send_datasurf(int client_id, int window, int width, int height, double xmin, double xmax, double ymin,
                   double ymax, const float *data, int nbcont, const float *cont, const int *color,
                   const int *style, const int *mark, const int *dolabel, const int *add, double undef,
                   double distance, const float *pix, int nlut, const short *red, const short *green,
                   const short *blue, int near, const char *Format, int AddMode);
void send_irregulardatasurf(int client_id, int window, int width, int height, int size, const float *xx,
                            const float *yy, const float *zz, int nbcont, const float *cont, const int *color,
                            const int *style, const int *mark, const int *dolabel, const int *add, double undef,
                            double distance, const float *pix, int nlut, const short *red, const short *green,
                            const short *blue, int near, const char *Format, int AddMode);
void send_buildsurface(int client_id, int window, int nbp, const float *xx, const float *yy, int nbcont,
                       const float *cont, const int *color, const int *style, const int *mark, const int *dolabel,
                       const int *add, double undef, const float *pix, int nlut, const short *red,
                       const short *green, const short *blue, int near, const char *Format, double xstart,
                       double xend, double xstep, double ystart, double yend, double ystep, int resultype);
void send_colorscale(int client_id, int window, int mode, double x1, double y1, double x2, double y2, int min,
                     int max, int position, int color_label, int NoTick, double size_label, int coord,
                     const char *format, const char *list);
void send_datasurf3d(int client_id, int window, double updown, double rightleft, double groundlevel,
                     double stretch, double zeroposition, const int *addings3D, int nbgrid, int thickness,
                     int color);
void send_drawmap(int client_id, int window, int clear, double xmin, double xmax, double ymin, double ymax,
                  const int *flags, const int *colors, const int *styles, const int *marks, const int *marksizes,
                  const int *widths, const char *dir);

#ifdef __cplusplus
}
#endif

#endif /* LIB_NET_ARDENO_H */
