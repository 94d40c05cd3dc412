/* A C user of the installed client library that sizes its windows: for each
 * WIDTHxHEIGHT given, a curve in its own window, that window resized and
 * exported as a GIF named size-WIDTHxHEIGHT-image.gif.
 *
 *   c_resize DIRECTORY display OUTPUT-DIRECTORY WIDTHxHEIGHT...
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    if (!run_ardeno(1, " ", " ", argv[1], "Ardeno_ob", " ", " "))
        return 3;
    const float x[3] = {0, 1, 2}, y[3] = {1, 3, 2};
    for (int k = 4; k < argc && k - 3 <= 11; ++k) {
        int width = 0, height = 0;
        if (sscanf(argv[k], "%dx%d", &width, &height) != 2)
            return 4;
        const int window = k - 3;
        send_data(1, window, 1, -1, 3, x, y, 1, 0, 0, 1);
        send_resize(1, window, width, height);
        send_draw_plot(1, window, 1);
        char name[4096];
        snprintf(name, sizeof name, "%s/size-%dx%d-image.gif", argv[3], width, height);
        send_export(1, window, 0, name);
        get_waiting_frame_from_plot(1);
    }
    printf("c_resize: done, connection %s\n", get_socket(1) >= 0 ? "open" : "lost");
    fflush(stdout);
    clear_client(0);
    return 0;
}
