// Round trips of the flow-control query 220 between a client on loopback and
// a headless Ardeno_ob: the client listens, starts the server with its port,
// sends the hello, then times 1000 queries, each sent and its reply read
// before the next, as the client library's wait does. Ends the server with
// the exit request.
//
//   bench_server_round_trip [path to Ardeno_ob] [round trips]
#include "netframe/net_frame.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

bool send_command(int fd, int32_t command)
{
    NetFrame f;
    f.command = command;
    init_trame(&f);
    return send_trame(fd, &f) == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string server = argc > 1 ? argv[1] : ARDENO_OB_PROGRAM;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1000;
    test_my_computer_data_type();

    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&sa), &len) != 0) {
        std::perror("listen");
        return 1;
    }
    std::string port = std::to_string(ntohs(sa.sin_port));
    std::string opt = "-NODISPLAY2", host = "127.0.0.1";
    char *av[] = {server.data(), opt.data(), port.data(), host.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, av[0], &fa, nullptr, av, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", av[0]);
        return 1;
    }
    posix_spawn_file_actions_destroy(&fa);
    int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0 || !send_command(conn, NET_HELLO)) {
        std::perror("accept");
        kill(pid, SIGKILL);
        return 1;
    }

    NetFrame reply;
    reply.command = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!send_command(conn, NET_WAITINGFRAME) || !read_trame(conn, &reply) || reply.command != NET_WAITINGFRAME) {
            std::fprintf(stderr, "round trip %d failed\n", i);
            kill(pid, SIGKILL);
            return 1;
        }
        free_trame(&reply);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%d round trips of 220: %.3f s, %.3f ms each, %.0f per second\n", rounds, s, 1000 * s / rounds,
                rounds / s);

    send_command(conn, NET_EXIT);
    close(conn);
    close(listener);
    waitpid(pid, nullptr, 0);
}
