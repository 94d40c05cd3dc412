/* A user's program whose own globals bear the names that the library uses
 * inside itself (its tables, the codec's state and helpers). It must link
 * against the library, keep its own values and reach its own functions,
 * while the library's calls still work.
 *
 *   c_own_names
 * Prints "c_own_names: own names kept" and ends with 0, else names what
 * changed and ends with 1.
 */
#include <lib_Net_Ardeno.h>

#include <stdio.h>

int client = 101;
int stream = 102;
int rep = 103;
int ACK = 104;
int main_socket = 105;
int server_name = 106;
int net_frame_timeout_ms = 107;
int KILLMEPOS = 108;
int RECEIVE_FROM_NET = 109;
int ardeno_launch_wait_ms = 110;
int ardeno_token_wait_ms = 111;
int net_last_error = 112;
int net_timeout_s = 113;
int net_timeout_us = 114;
int NET_MAXFIELD = 115;

/* Functions of the program's own, each giving its own number. */
#define OWN(name, number) \
    int name(void) { return number; }
OWN(WRITE, 201)
OWN(read_int, 202)
OWN(read_command, 203)
OWN(read_stream, 204)
OWN(my_strlen, 205)
OWN(close_socket, 206)
OWN(get_ip, 207)
OWN(swap_integer, 208)
OWN(socket_readable, 209)
OWN(set_malloc_error, 210)
OWN(test_my_computer_data_type, 211)
OWN(net_error_text, 212)

int main(void)
{
    int *const globals[] = {&client, &stream, &rep, &ACK, &main_socket, &server_name, &net_frame_timeout_ms,
                            &KILLMEPOS, &RECEIVE_FROM_NET, &ardeno_launch_wait_ms, &ardeno_token_wait_ms,
                            &net_last_error, &net_timeout_s, &net_timeout_us, &NET_MAXFIELD};
    int (*const calls[])(void) = {WRITE, read_int, read_command, read_stream, my_strlen, close_socket, get_ip,
                                  swap_integer, socket_readable, set_malloc_error, test_my_computer_data_type,
                                  net_error_text};
    int ok = 1;

    /* The library at work: a start refused for want of a path (its first
     * use sets up the table), no connection for the client, requests and
     * a wait that find none. */
    init_client_structure();
    if (run_ardeno(1, " ", " ", " ", "prog", " ", " ") != 0 || get_socket(1) != -1) {
        printf("c_own_names: the library misbehaved\n");
        ok = 0;
    }
    send_title(1, -1, "title");
    get_waiting_frame_from_plot(1);

    for (int i = 0; i < (int)(sizeof globals / sizeof globals[0]); ++i)
        if (*globals[i] != 101 + i) {
            printf("c_own_names: global %d changed to %d\n", i, *globals[i]);
            ok = 0;
        }
    for (int i = 0; i < (int)(sizeof calls / sizeof calls[0]); ++i)
        if (calls[i]() != 201 + i) {
            printf("c_own_names: call %d reached the library\n", i);
            ok = 0;
        }
    if (ok)
        printf("c_own_names: own names kept\n");
    return ok ? 0 : 1;
}
