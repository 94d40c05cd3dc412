/* A C user of the installed client library that sends the three surface
 * requests to a headless server: a grid with three labelled levels and a
 * table of 256, scattered points with their mesh, and a cloud of points
 * counted per box as percentages; each window is written as PostScript.
 *
 *   c_surface DIRECTORY headless OUTPUT-DIRECTORY
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>

#define GRID_W 12
#define GRID_H 10
#define NSCATTER 200
#define NCLOUD 1000

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    if (!run_ardeno_no_display(1, " ", " ", argv[1], "Ardeno_ob", " ", ":0.0"))
        return 3;

    static float grid[GRID_W * GRID_H], x[NCLOUD], y[NCLOUD], z[NCLOUD];
    static short red[256], green[256], blue[256];
    const float cont[3] = {4, 8, 12}, pix[4] = {0, 20, 0.4f, 254.6f};
    const int color[3] = {2, 3, 4}, style[3] = {0, 1, 2}, mark[3] = {0, 0, 0}, label[3] = {1, 0, 0};
    const int image[4] = {1, 0, 0, 0}, mesh[4] = {0, 1, 0, 0};
    for (int k = 0; k < GRID_W * GRID_H; ++k)
        grid[k] = (float)(k % GRID_W + k / GRID_W);
    for (int k = 0; k < 256; ++k) {
        red[k] = (short)(k * 256);
        green[k] = (short)((255 - k) * 128);
        blue[k] = 0;
    }
    for (int k = 0; k < NCLOUD; ++k) {
        x[k] = (float)((k * 37) % 101) / 10.0f;
        y[k] = (float)((k * 59) % 103) / 10.0f;
        z[k] = x[k] + y[k];
    }
    char name[4096];

    send_datasurf(1, 1, GRID_W, GRID_H, 0, 12, 0, 10, grid, 3, cont, color, style, mark, label, image, -8421, 1,
                  pix, 256, red, green, blue, 0, "%.1f", 0);
    snprintf(name, sizeof name, "%s/grid.ps", argv[3]);
    send_create_ps(1, 1, 15.0, 2, 0, 0, 0, name);

    send_irregulardatasurf(1, 2, 10, 10, NSCATTER, x, y, z, 3, cont, color, style, mark, label, mesh, -8421, 1,
                           pix, 2, red, green, blue, 0, "", 0);
    snprintf(name, sizeof name, "%s/scattered.ps", argv[3]);
    send_create_ps(1, 2, 15.0, 2, 0, 0, 0, name);

    const float levels[2] = {0.1f, 0.2f};
    send_buildsurface(1, 3, NCLOUD, x, y, 2, levels, color, style, mark, mark, image, -8421, pix, 2, red, green,
                      blue, 0, "", -8421, -8421, -8421, -8421, -8421, -8421, 1);
    snprintf(name, sizeof name, "%s/density.ps", argv[3]);
    send_create_ps(1, 3, 15.0, 2, 0, 0, 0, name);

    get_waiting_frame_from_plot(1);
    printf("c_surface: done, connection %s\n", get_socket(1) >= 0 ? "open" : "lost");
    fflush(stdout);
    clear_client(0);
    return 0;
}
