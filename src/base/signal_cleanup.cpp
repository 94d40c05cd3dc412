// The one handler of the signals that end the process at once and the
// table of cleanups it runs (see signal_cleanup.h).
#include "base/signal_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kMaxCleanups = 8;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only outside the handler: an entry is filled before the count
// that makes it seen grows.
Ard_signal_cleanup g_cleanups[kMaxCleanups] = {};
volatile sig_atomic_t g_count = 0;

void on_signal(int sig)
{
    const int saved = errno;
    for (int i = 0; i < g_count; ++i)
        g_cleanups[i]();
    errno = saved;
    raise(sig);  // the handler was reset on entry: this one ends the process
}

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESETHAND;
    // No second of these signals runs the cleanups while the first does.
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaddset(&sa.sa_mask, sig);
    for (int sig : kSignals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        sigaction(sig, &sa, nullptr);
    }
}

}  // namespace

bool Ard_clean_up_on_signal(Ard_signal_cleanup cleanup)
{
    install();
    for (int i = 0; i < g_count; ++i)
        if (g_cleanups[i] == cleanup)
            return true;
    if (g_count == kMaxCleanups)
        return false;
    g_cleanups[g_count] = cleanup;
    std::atomic_signal_fence(std::memory_order_release);
    g_count = g_count + 1;
    return true;
}
