// The cleanups run when an interrupt, a termination or a hang-up ends the
// process, each once, before the signal ends it as it would have; a signal
// the program handles itself or ignores keeps its own action. Each case
// runs in a child of its own, as the handler is installed once a process.
#include <gtest/gtest.h>

#include "base/signal_cleanup.h"
#include "support/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

using ardeno_test::TempDir;

namespace {

char g_first[4096], g_second[4096];

void remove_first() { unlink(g_first); }
// Counts its runs in a file: one more byte each time.
void mark_second()
{
    const int fd = open(g_second, O_WRONLY | O_APPEND);
    if (fd >= 0) {
        if (write(fd, "x", 1) != 1) {
        }
        close(fd);
    }
}

void own_handler(int) { _exit(7); }

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(SignalCleanup, RunsOnceBeforeTheSignalEndsTheProcessAndKeepsTheProgramsOwnActions)
{
    struct Case {
        const char *name;
        int sig;
        void (*before)(int sig);  // the action the program set first, if any
        bool cleaned;
        int status;  // of the child: 128 + signal when it ends by one
    } const cases[] = {
        {"termination", SIGTERM, nullptr, true, 128 + SIGTERM},
        {"interrupt", SIGINT, nullptr, true, 128 + SIGINT},
        {"hang-up", SIGHUP, nullptr, true, 128 + SIGHUP},
        {"hang-up the program handles", SIGHUP, [](int sig) { signal(sig, own_handler); }, false, 7},
        {"interrupt the program ignores", SIGINT, [](int sig) { signal(sig, SIG_IGN); }, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::snprintf(g_first, sizeof g_first, "%s", dir.file("first").c_str());
        std::snprintf(g_second, sizeof g_second, "%s", dir.file("second").c_str());
        ardeno_test::write_file(g_first, "");
        ardeno_test::write_file(g_second, "");
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.before)
                c.before(c.sig);
            if (!Ard_clean_up_on_signal(remove_first) || !Ard_clean_up_on_signal(mark_second) ||
                !Ard_clean_up_on_signal(remove_first))
                _exit(3);
            raise(c.sig);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), c.status);
        EXPECT_EQ(!exists(g_first), c.cleaned);
        EXPECT_EQ(ardeno_test::read_file(g_second), c.cleaned ? "x" : "");
    }
}

}  // namespace
