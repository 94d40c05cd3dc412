/* A C user of the installed client library that plots: a noisy sine with
 * error bars, a title and both axes, written as EPS and PostScript and
 * printed through a spooler command. Without a display it also picks a
 * point (the headless server answers at once) and leaves a second pick
 * reply unread for the next waiting request to drop.
 *
 *   c_plot DIRECTORY display|headless OUTPUT-DIRECTORY SPOOLER-COMMAND
 */
#include <lib_Net_Ardeno.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#define NPOINTS 60

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const int headless = strcmp(argv[2], "display") != 0;
    int started = headless ? run_ardeno_no_display(1, " ", " ", argv[1], "Ardeno_ob", " ", ":0.0")
                           : run_ardeno(1, " ", " ", argv[1], "Ardeno_ob", " ", " ");
    if (!started)
        return 3;

    float x[NPOINTS], y[NPOINTS], err[NPOINTS];
    unsigned noise = 12345u;
    for (int i = 0; i < NPOINTS; ++i) {
        noise = noise * 1103515245u + 12345u;
        x[i] = (float)(i * 0.2);
        y[i] = (float)(sin(x[i]) + ((noise >> 16) % 1000) / 5000.0 - 0.1);
        err[i] = (float)(0.05 + (i % 5) * 0.02);
    }
    send_data_Yerror(1, -1, 1, -1, NPOINTS, x, y, err, 0, 0, 0, 1, 1, 1, 0, 14, 1, 1);
    send_title(1, -1, "Noisy sine");
    send_xaxes(1, -1, "Time (s)", "%.1f", -1, -1, 12, -1, -1, -1, 0, NULL);
    send_yaxes(1, -1, "Signal", "%.1f", -1, -1, 12, -1, -1, -1, 0, NULL);

    if (headless) {
        NetFrame pick;
        pick.command = 0;
        init_trame(&pick);
        get_dot_from_plot(1, -1);
        if (!read_trame(get_socket(1), &pick))
            return 4;
        float at[2] = {-1, -1};
        for (int k = 0; k < 2 && k < pick.nfield; ++k)
            if (pick.field[k].type == 2 && pick.field[k].count == 1)
                memcpy(&at[k], pick.field[k].data, sizeof at[k]);
        printf("c_plot: pick %d, %d fields, %g %g\n", pick.command, pick.nfield, at[0], at[1]);
        free_trame(&pick);
        get_dot_from_plot(1, -1); /* left unread */
    }

    char name[4096];
    snprintf(name, sizeof name, "%s/plot.eps", argv[3]);
    send_create_eps(1, -1, 2, 0, name);
    snprintf(name, sizeof name, "%s/plot.ps", argv[3]);
    send_create_ps(1, -1, 15.0, 2, 0, 0, 0, name);
    send_print(1, -1, 15.0, 2, 0, 0, 0, argv[4]);
    get_waiting_frame_from_plot(1);
    printf("c_plot: done, connection %s\n", get_socket(1) >= 0 ? "open" : "lost");
    fflush(stdout);
    clear_client(0);
    return 0;
}
