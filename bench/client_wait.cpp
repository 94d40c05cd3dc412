// The client library against a headless Ardeno_ob: the time of one start
// (port, launch, the server's proof, the opening frame) and of the
// flow-control wait on an idle server, which costs one query and one reply.
//
//   bench_client_wait [directory of Ardeno_ob] [waits]
#include "lib_Net_Ardeno.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    const std::string server = ARDENO_OB_PROGRAM;
    const std::string dir = argc > 1 ? argv[1] : server.substr(0, server.rfind('/'));
    const int waits = argc > 2 ? std::atoi(argv[2]) : 1000;
    using clock = std::chrono::steady_clock;

    auto t0 = clock::now();
    if (!run_ardeno_no_display(1, " ", " ", dir.c_str(), "Ardeno_ob", " ", ":0.0"))
        return 1;
    auto t1 = clock::now();
    for (int i = 0; i < waits; ++i)
        get_waiting_frame_from_plot(1);
    auto t2 = clock::now();
    if (get_socket(1) < 0) {
        std::fprintf(stderr, "the connection broke\n");
        return 1;
    }
    const double start = std::chrono::duration<double>(t1 - t0).count();
    const double wait = std::chrono::duration<double>(t2 - t1).count();
    std::printf("start: %.3f s; %d waits on an idle server: %.3f s, %.3f ms each\n", start, waits, wait,
                1000 * wait / waits);
    clear_client(0);
}
