/* A C user of the installed client library that sends one grid surface per
 * colour table named on its command line (built-in numbers 1 to 14, or 256
 * for a table of its own, red rising and blue falling) and writes each
 * window as an EPS file. The grid rises from 0 on its left edge to 255 on
 * its right, so each column of the surface image shows one level.
 *
 *   c_lut DIRECTORY display|headless OUTPUT-DIRECTORY TABLE...
 *
 * The file of table N is OUTPUT-DIRECTORY/lut-N-image.eps.
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define GRID_W 64
#define GRID_H 8

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const int headless = strcmp(argv[2], "display") != 0;
    int started = headless ? run_ardeno_no_display(1, " ", " ", argv[1], "Ardeno_ob", " ", ":0.0")
                           : run_ardeno(1, " ", " ", argv[1], "Ardeno_ob", " ", " ");
    if (!started)
        return 3;

    static float grid[GRID_W * GRID_H];
    static short red[256], green[256], blue[256];
    for (int k = 0; k < GRID_W * GRID_H; ++k)
        grid[k] = (float)(k % GRID_W) * 255.0f / (GRID_W - 1);
    for (int k = 0; k < 256; ++k) {
        red[k] = (short)k;
        green[k] = 0;
        blue[k] = (short)(255 - k);
    }
    const float pix[4] = {0, 255, 0, 255};
    const int image[4] = {1, 0, 0, 0};

    for (int a = 4; a < argc; ++a) {
        const int window = a - 3, nlut = atoi(argv[a]);
        send_datasurf(1, window, GRID_W, GRID_H, 0, GRID_W, 0, GRID_H, grid, 0, NULL, NULL, NULL, NULL, NULL, image,
                      -8421, 1, pix, nlut, red, green, blue, 0, "", 0);
        char name[4096];
        snprintf(name, sizeof name, "%s/lut-%s-image.eps", argv[3], argv[a]);
        send_create_eps(1, window, 2, 0, name);
    }

    get_waiting_frame_from_plot(1);
    printf("c_lut: done, connection %s\n", get_socket(1) >= 0 ? "open" : "lost");
    fflush(stdout);
    clear_client(0);
    return 0;
}
