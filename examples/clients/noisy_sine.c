/* Plots a noisy sine with error bars, a title and both axes through an
 * Ardeno_ob server and writes it as an EPS file.
 *
 * Build it against the installed library (with PKG_CONFIG_PATH naming
 * PREFIX/lib/pkgconfig when PREFIX is not a place pkg-config searches):
 *   cc -std=c11 noisy_sine.c $(pkg-config --cflags --libs lib_Net_Ardeno) -o noisy_sine
 * Run it:
 *   ./noisy_sine [SERVER-DIRECTORY [EPS-FILE [display]]]
 * SERVER-DIRECTORY holds Ardeno_ob; without it (or when it is empty) the
 * library takes the directory in the environment variable ARDENO_SERVER_DIR,
 * else the one Ardeno_ob was installed in. The EPS file is noisy_sine.eps
 * unless named; a file of that name is replaced. The server runs without a
 * display unless the third argument is "display", when it opens its window
 * on $DISPLAY.
 *
 * The server never writes over a file: when the name is taken it numbers
 * the new one (noisy_sine01.eps, noisy_sine02.eps, ...). It also reshapes
 * a name: blanks at either end are cut, an ending ".eps", ".ps", ".com",
 * ".tif" or ".data" is cut, then two digits that end the name, and
 * ".eps" is added (" run07.ps" is written as run.eps; inner blanks stay).
 * So the program removes the old file first, and says it wrote the file
 * only when the file of that name is there.
 */
#include <lib_Net_Ardeno.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#define NPOINTS 60

/* The noise: the next value, 0 to 999, of a fixed linear congruential
 * sequence, so that every run plots the same points. */
static int next_noise(void)
{
    static unsigned state = 12345u;
    state = state * 1103515245u + 12345u;
    return (int)((state >> 16) % 1000);
}

int main(int argc, char **argv)
{
    /* A blank directory lets the library find the server. */
    const char *dir = argc > 1 && *argv[1] ? argv[1] : " ";
    const char *eps = argc > 2 ? argv[2] : "noisy_sine.eps";
    const int display = argc > 3 && strcmp(argv[3], "display") == 0;
    int started = display ? run_ardeno(1, " ", " ", dir, "Ardeno_ob", " ", " ")
                          : run_ardeno_no_display(1, " ", " ", dir, "Ardeno_ob", " ", " ");
    if (!started)
        return 3;

    float x[NPOINTS], y[NPOINTS], err[NPOINTS];
    for (int i = 0; i < NPOINTS; ++i) {
        x[i] = (float)(i * 0.2);
        y[i] = (float)(sin(x[i]) + next_noise() / 5000.0 - 0.1);
        err[i] = (float)(0.05 + (i % 5) * 0.02);
    }
    /* Red error bars, and a blue line with marks through the points. */
    send_data_Yerror(1, -1, 1, -1, NPOINTS, x, y, err, 0, 0, 0, 1, 1, 1, 0, 14, 1, 1);
    send_title(1, -1, "Noisy sine");
    send_xaxes(1, -1, "Time (s)", "%.1f", -1, -1, 12, -1, -1, -1, 0, "");
    send_yaxes(1, -1, "Signal", "%.1f", -1, -1, 12, -1, -1, -1, 0, "");
    /* The EPS request waits until the server has drawn the plot; the exit
     * request returns once the server has ended, the file complete. */
    remove(eps);
    send_create_eps(1, -1, 2, 0, eps);
    send_exit_ardeno(1);
    FILE *written = fopen(eps, "r");
    if (!written) {
        printf("noisy_sine: %s was not written\n", eps);
        return 1;
    }
    fclose(written);
    printf("noisy_sine: wrote %s\n", eps);
    return 0;
}
