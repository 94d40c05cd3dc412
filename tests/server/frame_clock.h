// A clock for the frame codec that the test moves itself, with a peer whose
// bytes come at set times on it. While it is installed, every wait of the
// codec asks it: bytes already there are ready at once; else the clock runs
// on to the next scheduled step of the peer and writes its bytes (or shuts
// the peer's sending side), or, when the wait's bound comes first, runs on
// to the bound and reports that the time passed. Nothing waits on the real
// clock, so a deadline is met at the same byte on every run.
#pragma once

#include <gtest/gtest.h>

#include "netframe/net_frame.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace server_test {

class FrameClock {
public:
    struct Step {
        long at_ms;         // the peer acts at this time
        std::string bytes;  // what it sends then
        bool close = false; // then it shuts its sending side
    };

    // Installs the clock at time 0 with the peer writing on peer_fd.
    FrameClock(int peer_fd, std::vector<Step> steps) : saved_(net_frame_clock), peer_(peer_fd)
    {
        steps_.assign(steps.begin(), steps.end());
        current() = this;
        net_frame_clock = {&FrameClock::now_ms, &FrameClock::wait, saved_.wait_alive};
    }
    ~FrameClock()
    {
        net_frame_clock = saved_;
        current() = nullptr;
    }
    FrameClock(const FrameClock &) = delete;
    FrameClock &operator=(const FrameClock &) = delete;

    long now() const { return now_; }
    // Bytes the peer has not sent yet.
    size_t unsent() const
    {
        size_t n = 0;
        for (const Step &s : steps_)
            n += s.bytes.size();
        return n;
    }

    // Each byte of `bytes` as a step of its own, every_ms apart from `from`.
    static std::vector<Step> drip(const std::string &bytes, long from, long every_ms)
    {
        std::vector<Step> out;
        for (size_t i = 0; i < bytes.size(); ++i)
            out.push_back({from + static_cast<long>(i) * every_ms, bytes.substr(i, 1)});
        return out;
    }

private:
    static FrameClock *&current()
    {
        static FrameClock *clock = nullptr;
        return clock;
    }
    static long now_ms() { return current()->now_; }

    static int wait(int fd, short events, int ms)
    {
        FrameClock &c = *current();
        const long until = ms < 0 ? -1 : c.now_ + ms;  // -1: no bound
        pollfd p{fd, events, 0};
        for (;;) {
            const int ready = poll(&p, 1, 0);
            if (ready != 0)
                return ready;
            const bool scheduled = (events & POLLIN) && !c.steps_.empty();
            if (until >= 0 && (!scheduled || c.steps_.front().at_ms > until)) {
                c.now_ = std::max(c.now_, until);
                return 0;
            }
            if (!scheduled)  // nothing scheduled: what the peer does on its own (it reads, say)
                return poll(&p, 1, -1);
            const Step step = c.steps_.front();
            c.steps_.pop_front();
            c.now_ = std::max(c.now_, step.at_ms);
            if (!step.bytes.empty() &&
                send(c.peer_, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(step.bytes.size()))
                ADD_FAILURE() << "the scripted peer could not send: " << errno;
            if (step.close)
                shutdown(c.peer_, SHUT_WR);
        }
    }

    NetFrameClock saved_;
    int peer_;
    std::deque<Step> steps_;
    long now_ = 0;
};

}  // namespace server_test
