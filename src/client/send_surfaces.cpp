// Request senders for surfaces, colour scales, the 3-D view and world maps.
//
// All but the colour scale wait until the server is idle before they look
// at their arguments; the scattered-point surface, the surface from dots,
// the 3-D view and the map wait again after their write, so they return
// only when the server has finished. The grid, point and colour arrays go
// from the caller's memory.
//
// The contour count travels in decimal with the add mode (count + 10000)
// and the server reads the count from its last three digits, so a request
// with a negative count or with 1000 levels or more is refused, as is one
// whose point arrays are missing.
#include "client/request.h"

#include <bit>
#include <climits>
#include <initializer_list>

namespace {

bool contour_count_fits(int nbcont) { return nbcont >= 0 && nbcont < 1000; }

// The contour levels and their styles, fields 9 to 13 of requests 49 and 66
// (8 to 12 of request 120).
void contour_levels(Request &r, int nbcont, const float *cont, const int *color, const int *style, const int *mark,
                    const int *dolabel)
{
    r.floats(cont, nbcont);
    r.ints(color, nbcont);
    r.ints(style, nbcont);
    r.ints(mark, nbcont);
    r.ints(dolabel, nbcont);
}

// The label format goes last, and only when it is longer than one
// character; a null format counts as empty.
void label_format(Request &r, const char *Format)
{
    if (Format && Format[0] != 0 && Format[1] != 0)
        r.text(Format);
}

// Fields 8 to 23 of requests 49 and 66.
void surface_tail(Request &r, int nbcont, const float *cont, const int *color, const int *style, const int *mark,
                  const int *dolabel, const int *add, double undef, double distance, const float *pix, int nlut,
                  const short *red, const short *green, const short *blue, int near, const char *Format,
                  int AddMode)
{
    r.i32(AddMode != 0 ? nbcont + 10000 : nbcont);
    contour_levels(r, nbcont, cont, color, style, mark, dolabel);
    r.ints(add, 4);
    r.f32(undef);
    r.f32(distance);
    r.floats(pix, 4);
    r.colour_table(nlut, red, green, blue);
    r.i32(near);
    label_format(r, Format);
}

}  // namespace

extern "C" {

void send_datasurf(int client_id, int window, int width, int height, double xmin, double xmax, double ymin,
                   double ymax, const float *data, int nbcont, const float *cont, const int *color,
                   const int *style, const int *mark, const int *dolabel, const int *add, double undef,
                   double distance, const float *pix, int nlut, const short *red, const short *green,
                   const short *blue, int near, const char *Format, int AddMode)
{
    get_waiting_frame_from_plot(client_id);
    if (width <= 0 || height <= 0 || int64_t{width} * height > INT_MAX || !data || !contour_count_fits(nbcont))
        return;
    Request r(NET_DATASURF);
    r.i32(window);
    r.i32(width);
    r.i32(height);
    for (double v : {xmin, xmax, ymin, ymax})
        r.f32(v);
    r.floats(data, width * height);
    surface_tail(r, nbcont, cont, color, style, mark, dolabel, add, undef, distance, pix, nlut, red, green, blue,
                 near, Format, AddMode);
    r.send(client_id);
}

void send_irregulardatasurf(int client_id, int window, int width, int height, int size, const float *xx,
                            const float *yy, const float *zz, int nbcont, const float *cont, const int *color,
                            const int *style, const int *mark, const int *dolabel, const int *add, double undef,
                            double distance, const float *pix, int nlut, const short *red, const short *green,
                            const short *blue, int near, const char *Format, int AddMode)
{
    get_waiting_frame_from_plot(client_id);
    if (width <= 0 || height <= 0 || !contour_count_fits(nbcont) || (size > 0 && !(xx && yy && zz)))
        return;
    {
        Request r(NET_IRREGSURF);
        r.i32(window);
        r.i32(width);
        r.i32(height);
        r.i32(size);
        r.floats(xx, size);
        r.floats(yy, size);
        r.floats(zz, size);
        r.i32(width);  // not read by the server; keeps the tail at the fields of request 49
        surface_tail(r, nbcont, cont, color, style, mark, dolabel, add, undef, distance, pix, nlut, red, green,
                     blue, near, Format, AddMode);
        r.send(client_id);
    }
    get_waiting_frame_from_plot(client_id);
}

void send_buildsurface(int client_id, int window, int nbp, const float *xx, const float *yy, int nbcont,
                       const float *cont, const int *color, const int *style, const int *mark, const int *dolabel,
                       const int *add, double undef, const float *pix, int nlut, const short *red,
                       const short *green, const short *blue, int near, const char *Format, double xstart,
                       double xend, double xstep, double ystart, double yend, double ystep, int resultype)
{
    get_waiting_frame_from_plot(client_id);
    if (!contour_count_fits(nbcont) || (nbp > 0 && !(xx && yy)))
        return;
    {
        Request r(NET_BUILDSURF);
        r.i32(window);
        r.i32(0);
        r.i32(0);
        r.i32(nbp);
        r.floats(xx, nbp);
        r.floats(yy, nbp);
        r.i32(nbcont);
        r.i32(nbcont);
        contour_levels(r, nbcont, cont, color, style, mark, dolabel);
        r.ints(add, 4);
        r.f32(undef);  // read by the server as the region distance factor
        r.floats(pix, 4);
        r.colour_table(nlut, red, green, blue);
        r.i32(near);
        for (double v : {xstart, xend, xstep, ystart, yend, ystep})
            r.f32(v);
        r.i32(resultype);
        label_format(r, Format);
        r.send(client_id);
    }
    get_waiting_frame_from_plot(client_id);
}

void send_colorscale(int client_id, int window, int mode, double x1, double y1, double x2, double y2, int min,
                     int max, int position, int color_label, int NoTick, double size_label, int coord,
                     const char *format, const char *list)
{
    Request r(NET_COLORSCALE);
    r.i32(window);
    r.i32(mode);
    for (double v : {x1, y1, x2, y2})
        r.position(v, coord == 0);
    r.i32(min);
    r.i32(max);
    // The label size crosses as the 32 bits of its float, in an integer field.
    const float size = static_cast<float>(size_label);
    r.i32(std::bit_cast<int32_t>(size));
    r.i32(position);
    r.i32(color_label);
    r.i32(NoTick);
    r.i32(coord);
    r.text(format);
    r.text(list);
    r.send(client_id);
}

void send_datasurf3d(int client_id, int window, double updown, double rightleft, double groundlevel,
                     double stretch, double zeroposition, const int *addings3D, int nbgrid, int thickness,
                     int color)
{
    get_waiting_frame_from_plot(client_id);
    {
        Request r(NET_VIEW3D);
        r.i32(window);
        for (double v : {updown, rightleft, groundlevel, stretch, zeroposition})
            r.f32(v);
        r.ints(addings3D, 8);
        r.i32(nbgrid);
        r.i32(color);  // the colour before the thickness
        r.i32(thickness);
        r.send(client_id);
    }
    get_waiting_frame_from_plot(client_id);
}

void send_drawmap(int client_id, int window, int clear, double xmin, double xmax, double ymin, double ymax,
                  const int *flags, const int *colors, const int *styles, const int *marks, const int *marksizes,
                  const int *widths, const char *dir)
{
    get_waiting_frame_from_plot(client_id);
    {
        Request r(NET_WORLDMAP);
        r.i32(window);
        r.ints(flags, 12);
        r.ints(colors, 12);
        r.ints(styles, 12);
        r.ints(marks, 12);
        r.ints(widths, 12);  // the widths before the mark sizes
        r.ints(marksizes, 12);
        for (double v : {xmin, xmax, ymin, ymax})
            r.f32(v);
        r.i32(clear);
        r.text(dir);
        r.send(client_id);
    }
    get_waiting_frame_from_plot(client_id);
}

}  // extern "C"
