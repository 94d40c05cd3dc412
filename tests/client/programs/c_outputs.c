/* A C user of the installed client library that writes window 1 as
 * PostScript, EPS, GIF and TIFF into folders it is given and prints what
 * each call returned.
 *
 *   c_outputs DIRECTORY display|headless CASE...
 *
 * Each CASE is KIND:FOLDER, KIND one of ps, eps, gif, tif: the file is
 * FOLDER/out-KIND (the server adds .ps or .eps to the first two). Each case
 * prints "c_outputs: CASE -> RESULT".
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const int display = strcmp(argv[2], "display") == 0;
    if (!(display ? run_ardeno : run_ardeno_no_display)(1, " ", " ", argv[1], "Ardeno_ob", " ", " "))
        return 3;
    const float x[4] = {0, 1, 2, 3}, y[4] = {1, 3, 2, 4};
    send_data(1, 1, 1, -1, 4, x, y, 0, 0, 0, 2);
    send_title(1, 1, "Outputs");
    send_draw_plot(1, 1, 1);
    for (int k = 3; k < argc; ++k) {
        const char *colon = strchr(argv[k], ':');
        if (!colon)
            return 4;
        const size_t length = (size_t)(colon - argv[k]);
        char kind[8] = "";
        if (length >= sizeof kind)
            return 4;
        memcpy(kind, argv[k], length);
        char name[4096];
        snprintf(name, sizeof name, "%s/out-%s", colon + 1, kind);
        int result = -1;
        if (strcmp(kind, "ps") == 0)
            result = send_create_ps(1, 1, 15.0, 2, 0, 0, 0, name);
        else if (strcmp(kind, "eps") == 0)
            result = send_create_eps(1, 1, 2, 0, name);
        else if (strcmp(kind, "gif") == 0)
            result = send_export(1, 1, 0, name);
        else if (strcmp(kind, "tif") == 0)
            result = send_export(1, 1, 1, name);
        else
            return 4;
        printf("c_outputs: %s -> %d\n", argv[k], result);
        fflush(stdout);
    }
    send_exit_ardeno(1);
    printf("c_outputs: done\n");
    return 0;
}
