/* A C user of the installed client library that exports plot windows as
 * images and prints what each send_export returned.
 *
 *   c_export DIRECTORY display|headless OUTPUT-DIRECTORY CASE...
 *
 * Each CASE is FORMAT:HOW:WINDOW. FORMAT gif (type 0), tif (type 1) or bad
 * (type 2). HOW: drawn (a red curve sent, the window sized and drawn, then
 * exported), fresh (the same, never drawn), empty (nothing sent, the window
 * never drawn) or missing (as drawn, into a folder that does not exist).
 * Window W is sized (500 + 20 W) x (300 + 10 W); the image is named
 * wWINDOW-FORMAT-HOW in the output folder (in OUTPUT-DIRECTORY/missing for
 * missing), a name that does not end in digits. Each case prints "c_export: CASE -> RESULT".
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const int display = strcmp(argv[2], "display") == 0;
    if (!(display ? run_ardeno : run_ardeno_no_display)(1, " ", " ", argv[1], "Ardeno_ob", " ", " "))
        return 3;
    const float x[4] = {0, 1, 2, 3}, y[4] = {1, 3, 2, 4};
    for (int k = 4; k < argc; ++k) {
        char format[8], how[8];
        int window = 0;
        if (sscanf(argv[k], "%7[a-z]:%7[a-z]:%d", format, how, &window) != 3)
            return 4;
        const int type = strcmp(format, "gif") == 0 ? 0 : strcmp(format, "tif") == 0 ? 1 : 2;
        if (strcmp(how, "empty") != 0) {
            send_data(1, window, 1, -1, 4, x, y, 0, 0, 0, 2);
            send_resize(1, window, 500 + 20 * window, 300 + 10 * window);
        }
        if (strcmp(how, "drawn") == 0 || strcmp(how, "missing") == 0)
            send_draw_plot(1, window, 1);
        char name[4096];
        snprintf(name, sizeof name, "%s%s/w%d-%s-%s", argv[3], strcmp(how, "missing") == 0 ? "/missing" : "",
                 window, format, how);
        const int result = send_export(1, window, type, name);
        printf("c_export: %s -> %d\n", argv[k], result);
        fflush(stdout);
    }
    send_exit_ardeno(1);
    printf("c_export: done\n");
    return 0;
}
