/* A C user of the installed client library: starts the server, waits until
 * it is idle and ends the dialogue by clearing its slot.
 *
 *   c_user DIRECTORY display|headless
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    int started = strcmp(argv[2], "display") == 0
                      ? run_ardeno(1, " ", " ", argv[1], "Ardeno_ob", " ", " ")
                      : run_ardeno_no_display(1, " ", " ", argv[1], "Ardeno_ob", " ", ":0.0");
    if (!started)
        return 3;
    get_waiting_frame_from_plot(1);
    printf("c_user: server idle, colour %d\n", get_ardeno_color(6));
    fflush(stdout);
    clear_client(0);
    return get_socket(1) == -1 ? 0 : 4;
}
