/* The C calls that f_calls.f90 reaches through the Fortran routines, with
 * the same values in the same order, against the server PROGRAM in
 * DIRECTORY (the recording stub under the tests).
 *
 *   c_calls DIRECTORY PROGRAM display|headless
 */
#include <lib_Net_Ardeno.h>

#include <string.h>

/* Builds small fixed arrays from simple formulas, then passes them through the library's send
   calls one after another on client 1. The order of the calls is part of the expected result,
   since the stub records frames as they arrive. No return value is checked, so the program ends
   with 0 even when the start or a send fails, and a difference shows only in the recording. Too
   few arguments end it with 2 before anything starts. */
int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    /* Any third argument other than "display" takes the headless start. */
    if (strcmp(argv[3], "display") == 0)
        run_ardeno(1, " ", " ", argv[1], argv[2], " ", ":0.0");
    else
        run_ardeno_no_display(1, " ", " ", argv[1], argv[2], " ", ":0.0");

    float x[5], y[5], err[5], rho[5], theta[5], grid[6], xx[4], yy[4], zz[4];
    for (int k = 0; k < 5; ++k) {
        /* The formulas use a one-based index, as Fortran loops count: k = 0 gives x 0.5, y 0.25
           and err 0.125. These values are exact in binary, so no rounding can make the two
           programs' bytes differ. */
        const int i = k + 1;
        x[k] = (float)i * 0.5f;
        y[k] = (float)(i * i) * 0.25f;
        err[k] = (float)i * 0.125f;
        rho[k] = (float)i;
        theta[k] = (float)i * 30.0f;
    }
    /* Six values, 1.5 to 9.0, fill the 3 by 2 grid of send_datasurf; the 9.0 is also the second
       value of pix. */
    for (int k = 0; k < 6; ++k)
        grid[k] = (float)(k + 1) * 1.5f;
    int add[4], addings[8], flags[12], colors[12], styles[12], marks[12], sizes[12], widths[12];
    for (int k = 0; k < 4; ++k) {
        xx[k] = (float)(k + 1) * 0.25f;
        yy[k] = 1.0f - (float)(k + 1) * 0.125f;
        zz[k] = (float)(k + 1) * 2.0f;
        add[k] = (k + 1) % 2;
    }
    const float cont[2] = {2.0f, 4.5f}, pix[4] = {0.0f, 9.0f, 0.0f, 255.0f};
    const int color[2] = {1, 2}, style[2] = {0, 3}, mark[2] = {0, 5}, dolabel[2] = {1, 0};
    short red[256], green[256], blue[256];
    for (int k = 0; k < 256; ++k) {
        red[k] = (short)k;
        green[k] = (short)(255 - k);
        /* The remainder keeps blue within 0 to 255: k = 0 gives 7, and k = 36 gives 259 % 256 = 3. */
        blue[k] = (short)(((k + 1) * 7) % 256);
    }
    for (int k = 0; k < 8; ++k)
        addings[k] = k % 2;
    for (int k = 0; k < 12; ++k) {
        /* Cycles 1, 2, 0, while styles below runs 1 to 7, then 0, then 1 to 4. */
        flags[k] = (k + 1) % 3;
        colors[k] = k + 1;
        styles[k] = (k + 1) % 8;
        marks[k] = k + 3;
        sizes[k] = 1 + (k + 1) % 4;
        widths[k] = 1 + (k + 1) % 2;
    }
    char long_title[301];
    for (int k = 0; k < 300; ++k)
        long_title[k] = (char)('A' + k % 26);
    /* The loop fills indexes 0 to 299 only, so the terminator must be set here. */
    long_title[300] = '\0';
    static char huge_title[4097];
    /* The array is static and so starts zeroed; filling 4096 of its 4097 bytes leaves the last as
       the terminator. */
    memset(huge_title, 'x', 4096);

    send_clear_window(1, 2);
    send_animate(1, 2, 3, 4);
    send_resize(1, 2, 300, 200);
    send_scale_to_frame(1, 2, 1);
    send_add_logo(1, 1.5f, 2.5f, 0.5f, 0.75f, "logo.gif");
    send_signature(1, "Signed");
    send_title(1, -1, "Window 1");
    send_title(1, -1, long_title);
    send_title(1, -1, huge_title);
    /* A two-letter title straight after the 4096-character one, so text left over from that would
       show in this frame. */
    send_title(1, -1, "Ab");
    send_labelsize(1, -1, 2.5f, 1.0f, 1.25f, 1.5f, 1.75f);
    send_format(1, -1, 0, "Time", "Volts", "%.1f", "%.2f", 15.0f, 10.0f, 10, 1, 11, 1, 0, 1, 0.5f, 0.25f, 0, 0, 0,
                0, 0, 0, 0, 0);
    send_format(1, -1, 1, "Time", "Volts", "%.1f", "%.2f", 15.0f, 10.0f, 10, 1, 11, 1, 0, 1, 0.5f, 0.25f, -1.0f,
                9.0f, 0.0f, 2, -2.0f, 2.0f, 0.5f, 3);
    send_xaxes2(1, -1, "Time (s)", "%.1f", 1.5f, 0.0f, 12.0f, 12, 4, 2, 45.0f, 2.0f, 0.0f, 2, 0, NULL);
    send_yaxes2(1, -1, "Signal", "%.2f", 1.25f, -1.0f, 1.0f, 10, 5, 1, 0.0f, 0.5f, 0.0f, 4, 1, NULL);
    send_zaxes2(1, -1, "Depth", "%g", 1.0f, 0.0f, 100.0f, 11, 6, 3, 90.0f, 10.0f, 5.0f, 1, 2, "x*2");
    send_xaxes(1, -1, "Time", "%.1f", -1.0f, -1.0f, 12, -1.0f, -1.0f, -1, 0, NULL);
    send_yaxes(1, -1, "Signal", "%.1f", 0.0f, 2.0f, 10, 0.5f, 0.0f, 2, 1, NULL);
    send_zaxes2(1, -1, "Z", "%g", 1.0f, 0.0f, 1.0f, 12, 3, 1, 0.0f, 0.25f, 0.0f, 1, 0, NULL);
    send_data(1, -1, 1, 0, 5, x, y, 1, 0, 2, 1);
    send_data2(1, -1, 1, 0, 5, x, y, 1, 0, 2, 1, 1);
    send_data_Xerror(1, -1, 0, 1, 5, x, y, err, 0, 0, 3, 1, 2, 1, 4, 14, 2, 3);
    send_data_Yerror(1, -1, 0, 1, 5, x, y, err, 0, 0, 3, 1, 2, 1, 4, 14, 2, 3);
    send_data_arrows(1, -1, 0, 2, 5, x, y, rho, theta, 0.5f, 0.25f, 4, 0, 0, 1, 1);
    send_datasurf(1, -1, 3, 2, 0.0f, 2.0f, 0.0f, 1.0f, grid, 2, cont, color, style, mark, dolabel, add, -999.0f, 1.5f,
                  pix, 256, red, green, blue, 1, "%.2f", 0);
    send_irregulardatasurf(1, -1, 10, 8, 4, xx, yy, zz, 2, cont, color, style, mark, dolabel, add, -999.0f, 2.0f,
                           pix, 3, red, green, blue, 0, "", 1);
    send_buildsurface(1, -1, 4, xx, yy, 2, cont, color, style, mark, dolabel, add, 0.5f, pix, 0, red, green, blue, 0,
                      "%g", 0.0f, 1.0f, 0.25f, 0.0f, 1.0f, 0.25f, 1);
    send_datasurf3d(1, -1, 30.0f, 45.0f, 8421.0f, 0.5f, -0.25f, addings, 5, 1, 3);
    send_colorscale(1, -1, 0, 10.0f, 20.0f, 30.0f, 40.0f, 0, 255, 1, 3, 0, 1.5f, 0, "%.1f", "0 low 255 high");
    /* No argument carries the length 12 of these six arrays, so keep their size when changing the
       call. */
    send_drawmap(1, -1, 1, -10.0f, 10.0f, 40.0f, 50.0f, flags, colors, styles, marks, sizes, widths, "");
    send_text(1, -1, 3, 80.0f, 5.0f, "Note", 0);
    send_text2(1, -1, 16, 30.0f, 1.5f, 1, 1.0f, 2.0f, "Bold note", 1);
    send_line(1, -1, 16, 2, 3, 0.0f, 0.0f, 1.0f, 1.0f, 1);
    send_box(1, -1, 4, 1, 2, 10.0f, 10.0f, 20.0f, 20.0f, 0);
    send_mark(1, -1, 5, 7, 3, 0.5f, 0.25f, 1);
    send_page_text(1, 2.0f, 3.0f, 1, 0, 0.5f, 90.0f, "Page text");
    send_page_box(1, 1.0f, 1.0f, 5.0f, 5.0f, 2, 0, 0.1f);
    send_page_line(1, 1.0f, 2.0f, 3.0f, 4.0f, 3, 1, 0.2f);
    send_page_arrow(1, 4.0f, 3.0f, 2.0f, 1.0f, 4, 2, 0.3f);
    send_draw_cell(1, -1, 1.0f, 2.0f, 10.0f, 8.0f, 1, 0, 1);
    send_print(1, -1, 15.0f, 2, 0, 1, 0, NULL);
    send_print(1, -1, 12.5f, 1, 1, 0, 1, "lpr");
    send_create_ps(1, -1, 15.0f, 2, 0, 0, 0, "out.ps");
    send_create_eps(1, -1, 2, 0, "out.eps");
    send_export(1, -1, 1, "out.tif");
    /* The stub stops recording at the exit request, so a call whose frame must be recorded belongs
       above this line. */
    send_exit_ardeno(1);
    send_end_dialog(1);
    return 0;
}
