// A user's program plotting through the client library against a headless
// Ardeno_ob, beside the stand-alone program doing the same job.
//
// For each point count: start the server, send the points as one curve
// (send_data2), ask for an EPS file (send_create_eps) and wait until the
// server is idle again, timed from the start; the server's peak resident
// size is read once the points are stored and again before it is told to
// exit. The columns: the start, the
// write of the points, the server's work on them after that write, the EPS
// request until the server is idle again, and the whole. Then the stand-alone program
// reads the same points from a two-column text file and writes the EPS, as
// bench/batch_plot.sh does. Beside the wall times, the CPU seconds (user +
// system) of each road: the client's and the server's together, the
// server's alone, and the stand-alone program's; on a loaded machine they
// tell more than the wall. Last, the Fortran client (client_push.f90)
// sends the same points through send_data2_f; its send time is given beside
// the C client's, with their ratio.
//
//   bench_client_plot [point counts...]      (default 100000 1000000 10000000)
#include "lib_Net_Ardeno.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The local port of the client's connection: the one the server was told.
int listening_port(int fd)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
        return -1;
    return ntohs(a.sin_port);
}

// Peak resident size (VmHWM, bytes) and CPU seconds so far (user + system)
// of the Ardeno_ob started on this port; -1 when not found.
struct ServerFigures {
    long peak = -1;
    double cpu = -1;
};

ServerFigures server_figures(int port)
{
    ServerFigures out;
    DIR *proc = opendir("/proc");
    if (!proc)
        return out;
    const std::string port_text = std::to_string(port);
    while (dirent *e = readdir(proc)) {
        const std::string pid = e->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmd("/proc/" + pid + "/cmdline");
        std::string all((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
        std::vector<std::string> argv;
        std::istringstream words(all);
        for (std::string w; std::getline(words, w, '\0');)
            argv.push_back(w);
        if (argv.size() < 4 || argv[0].find("Ardeno_ob") == std::string::npos || argv[2] != port_text)
            continue;
        std::ifstream status("/proc/" + pid + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                out.peak = std::atol(line.c_str() + 6) * 1024;
        // The time on a processor, in nanoseconds, as the scheduler counts
        // it: the first field of schedstat. (stat's user and system times
        // come in whole clock ticks, too coarse for a run of 0.05 s.)
        std::ifstream sched("/proc/" + pid + "/schedstat");
        double ns = -1;
        if (sched >> ns)
            out.cpu = ns / 1e9;
    }
    closedir(proc);
    return out;
}

double own_cpu(int who)
{
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct ClientRun {
    double start = 0, data = 0, busy = 0, eps = 0, total = 0;
    long data_peak = -1, peak = -1;
    double cpu = 0;         // the client's and the server's, user + system
    double server_cpu = 0;  // the server's part of it
};

bool client_run(const std::string &dir, const std::vector<float> &x, const std::vector<float> &y,
                const std::string &eps, ClientRun &r)
{
    unlink(eps.c_str());
    const double cpu0 = own_cpu(RUSAGE_SELF);
    const auto t0 = Clock::now();
    if (!run_ardeno_no_display(1, " ", " ", dir.c_str(), "Ardeno_ob", " ", ":0.0"))
        return false;
    r.start = seconds_since(t0);
    send_data2(1, -1, 1, -1, static_cast<int>(x.size()), x.data(), y.data(), 1, 0, 0, 1, 1);
    r.data = seconds_since(t0) - r.start;
    // The output request's own wait first: the time the server still spends
    // on the points after the library has written them.
    get_waiting_frame_from_plot(1);
    r.busy = seconds_since(t0) - r.start - r.data;
    r.data_peak = server_figures(listening_port(get_socket(1))).peak;
    send_create_eps(1, -1, 2, 0, eps.c_str());
    get_waiting_frame_from_plot(1);
    r.total = seconds_since(t0);
    r.eps = r.total - r.start - r.data - r.busy;
    struct stat st{};
    const bool written = stat(eps.c_str(), &st) == 0 && st.st_size > 0;
    const ServerFigures server = server_figures(listening_port(get_socket(1)));
    r.peak = server.peak;
    r.server_cpu = server.cpu;
    r.cpu = own_cpu(RUSAGE_SELF) - cpu0 + server.cpu;
    send_exit_ardeno(1);
    clear_client(0);
    return written;
}

// The stand-alone run's wall seconds (-1 when it wrote no EPS) and its CPU
// seconds in *cpu.
double standalone_run(const std::string &work, const std::vector<float> &x, const std::vector<float> &y, double *cpu)
{
    const std::string data = work + "/d.txt", com = work + "/b.com", eps = work + "/b.eps";
    {
        FILE *f = std::fopen(data.c_str(), "w");
        if (!f)
            return -1;
        for (size_t i = 0; i < x.size(); ++i)
            std::fprintf(f, "%d %.6f\n", static_cast<int>(x[i]), y[i]);
        std::fclose(f);
        std::ofstream c(com);
        c << "ReadFile \"" << data << "\" NColumns=2 XColumn=1 YColumn=2 NLines=" << x.size() << "\n"
          << "SendToEPSFile File=\"" << eps << "\"\n";
    }
    unlink(eps.c_str());
    const std::string line = "cd '" + work + "' && DISPLAY= '" ARDENO_PROGRAM "' '" + com + "' > run.log 2>&1";
    const double cpu0 = own_cpu(RUSAGE_CHILDREN);
    const auto t0 = Clock::now();
    // The program's exit status says nothing here (it ends through its
    // exit path); the file tells.
    if (std::system(line.c_str()) == -1)
        return -1;
    const double t = seconds_since(t0);
    *cpu = own_cpu(RUSAGE_CHILDREN) - cpu0;
    struct stat st{};
    return stat(eps.c_str(), &st) == 0 && st.st_size > 0 ? t : -1;
}

// The send time the Fortran client measured around send_data2_f, or -1.
double fortran_send(const std::string &dir, long n, const std::string &eps)
{
    unlink(eps.c_str());
    const std::string line =
        "'" ARDENO_FORTRAN_CLIENT "' '" + dir + "' " + std::to_string(n) + " '" + eps + "' 2>&1";
    FILE *p = popen(line.c_str(), "r");
    if (!p)
        return -1;
    double t = -1;
    char text[512];
    while (std::fgets(text, sizeof text, p))
        if (std::strncmp(text, "send ", 5) == 0)
            t = std::strtod(text + 5, nullptr);
    pclose(p);
    struct stat st{};
    return stat(eps.c_str(), &st) == 0 && st.st_size > 0 ? t : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000, 10000000};
    const std::string server = ARDENO_OB_PROGRAM;
    const std::string dir = server.substr(0, server.rfind('/'));
    char work_template[] = "/tmp/ardeno_client_plot_XXXXXX";
    const char *work = mkdtemp(work_template);
    if (!work)
        return 1;

    // B/point: the server's peak resident size over the points; added
    // B/point: its growth from the previous count over the points added;
    // both once the points are stored (data) and after the EPS (server).
    // f send s: the Fortran client's push of the same points.
    std::printf("%10s %8s %8s %8s %8s %8s %12s %7s %10s %10s %10s %7s %12s %8s %12s %8s %8s %9s %7s\n", "points",
                "start s", "send s", "busy s", "eps s", "client s", "stand-alone", "ratio", "client cpu",
                "server cpu", "alone cpu", "ratio", "data peak", "added", "server peak", "B/point", "added",
                "f send s", "f/C");
    long last_n = 0, last_peak = 0, last_data_peak = 0;
    for (long n : sizes) {
        std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = static_cast<float>(i);
            y[static_cast<size_t>(i)] = static_cast<float>(std::sin(i * 0.001) + (i % 7) * 0.01);
        }
        ClientRun c;
        if (!client_run(dir, x, y, std::string(work) + "/c.eps", c)) {
            std::fprintf(stderr, "no EPS from the client run of %ld points\n", n);
            return 1;
        }
        double alone_cpu = 0;
        const double alone = standalone_run(work, x, y, &alone_cpu);
        auto growth = [&](long peak, long last) {
            return last_n > 0 && n > last_n && peak > 0 && last > 0
                       ? static_cast<double>(peak - last) / static_cast<double>(n - last_n)
                       : 0.0;
        };
        const double f_send = fortran_send(dir, n, std::string(work) + "/f.eps");
        if (f_send < 0) {
            std::fprintf(stderr, "no EPS from the Fortran client run of %ld points\n", n);
            return 1;
        }
        std::printf("%10ld %8.3f %8.3f %8.3f %8.3f %8.3f %12.3f %7.2f %10.3f %10.3f %10.3f %7.2f %12ld %8.1f %12ld "
                    "%8.1f %8.1f %9.3f %7.2f\n",
                    n, c.start, c.data, c.busy, c.eps, c.total, alone, alone > 0 ? c.total / alone : 0.0, c.cpu,
                    c.server_cpu, alone_cpu, alone_cpu > 0 ? c.cpu / alone_cpu : 0.0, c.data_peak,
                    growth(c.data_peak, last_data_peak), c.peak, c.peak > 0 ? static_cast<double>(c.peak) / n : 0.0,
                    growth(c.peak, last_peak), f_send, c.data > 0 ? f_send / c.data : 0.0);
        last_n = n;
        last_peak = c.peak;
        last_data_peak = c.data_peak;
        std::fflush(stdout);
    }
    std::system(("rm -rf '" + std::string(work) + "'").c_str());
}
