// A server that is busy is not a dead one: while it builds a surface it
// reads nothing, and the library waits for its acknowledgement as long as
// the server lives, however short the frame time-out; a server that ends
// meanwhile loses the connection, told once. The exit request returns only
// once the server has ended, so that the files it wrote are whole.
#include "client_fixture.h"

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <thread>

namespace {

using client_test::ClientTest;

// The frame codec's clock with time running ahead: every bounded wait finds
// its time already passed and sees only what has come; a wait that lasts
// as long as the server lives first calls on_alive, once.
class TimeRunsAhead {
public:
    explicit TimeRunsAhead(std::function<void()> on_alive) : saved_(net_frame_clock)
    {
        current() = this;
        on_alive_ = std::move(on_alive);
        net_frame_clock = {saved_.now_ms, &TimeRunsAhead::wait, &TimeRunsAhead::wait_alive};
    }
    ~TimeRunsAhead()
    {
        net_frame_clock = saved_;
        current() = nullptr;
    }
    TimeRunsAhead(const TimeRunsAhead &) = delete;
    TimeRunsAhead &operator=(const TimeRunsAhead &) = delete;

private:
    static TimeRunsAhead *&current()
    {
        static TimeRunsAhead *clock = nullptr;
        return clock;
    }
    static int wait(int fd, short events, int ms)
    {
        pollfd p{fd, events, 0};
        return poll(&p, 1, ms < 0 ? -1 : 0);
    }
    static int wait_alive(int fd, int watch)
    {
        TimeRunsAhead &c = *current();
        if (c.on_alive_) {
            auto once = std::move(c.on_alive_);
            c.on_alive_ = nullptr;
            once();
        }
        return c.saved_.wait_alive(fd, watch);
    }

    NetFrameClock saved_;
    std::function<void()> on_alive_;
};

class ClientServerAlive : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        gate_path_ = dir_.file("gate");
        setenv("STUB_GATE", gate_path_.c_str(), 1);
        saved_timeout_ = net_frame_timeout_ms;
        net_frame_timeout_ms = 1;
    }
    void TearDown() override
    {
        net_frame_timeout_ms = saved_timeout_;
        unsetenv("STUB_GATE");
        ClientTest::TearDown();
    }

    int slot_of(int id) const
    {
        for (int i = 0; i < NB_CLIENT; ++i)
            if (client[i].used == 1 && client[i].client_id == id)
                return i;
        return -1;
    }

    // A curve of 20,000 points: its payloads go in acknowledged pieces.
    static void send_long_curve(int id)
    {
        std::vector<float> x(20000), y(20000);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = static_cast<float>(i);
            y[i] = static_cast<float>(i % 7);
        }
        send_data(id, -1, 1, -1, static_cast<int>(x.size()), x.data(), y.data(), 1, 0, 0, 1);
    }

    std::string gate_path_;
    int saved_timeout_ = 0;
};

TEST_F(ClientServerAlive, BusyServerIsWaitedForAsLongAsItLives)
{
    ardeno_test::Gate gate(gate_path_);
    ASSERT_TRUE(gate.made());
    ASSERT_EQ(start_stub(70, "busy"), 1);
    values("busy", "busy");
    {
        // The stub is let go only once the library waits for it, with
        // every deadline long past.
        TimeRunsAhead clock([&] { gate.open(); });
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        send_long_curve(70);
        const std::string told = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "");
    }
    EXPECT_GE(get_socket(70), 0) << "the connection was dropped";
    const std::vector<std::string> bytes = values("bytes:", "bytes:");
    ASSERT_EQ(bytes.size(), 1u);
    ASSERT_EQ(bytes[0].rfind("long ", 0), 0u) << bytes[0];
    EXPECT_GT(std::stol(bytes[0].substr(5)), 2 * 20000 * 8) << "the curve did not arrive whole";
}

TEST_F(ClientServerAlive, ServerThatEndsWhileAwaitedLosesTheConnectionOnce)
{
    ardeno_test::Gate gate(gate_path_);  // lets the stub go when the test ends
    ASSERT_TRUE(gate.made());
    ASSERT_EQ(start_stub(71, "busy"), 1);
    values("busy", "busy");
    // The server's end of the watched pipe stands in the test's hands: the
    // stub keeps its connection open and silent, and "ends" once the
    // library waits for it.
    const int slot = slot_of(71);
    ASSERT_GE(slot, 0);
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(client[slot].watch);
    client[slot].watch = ends[0];
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        TimeRunsAhead clock([&] {
            close(ends[1]);
            ends[1] = -1;
        });
        send_long_curve(71);
    }
    if (ends[1] >= 0)
        close(ends[1]);
    // The calls after it send nothing and say nothing more.
    send_title(71, -1, "after");
    get_waiting_frame_from_plot(71);
    send_create_eps(71, -1, 2, 0, "never.eps");
    send_exit_ardeno(71);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Ardeno : connection of client 71 lost (the peer has ended)\n");
    EXPECT_EQ(get_socket(71), -1);
}

TEST_F(ClientServerAlive, ExitReturnsOnceTheServerHasEnded)
{
    ardeno_test::Gate gate(gate_path_);
    ASSERT_TRUE(gate.made());
    ASSERT_EQ(start_stub(72, "slow-exit"), 1);
    values("hello:", "hello:");
    // The stub ends its connection on the exit request and then lives on
    // until the helper lets it go.
    std::atomic<bool> let_go{false};
    std::thread helper([&] {
        ardeno_test::wait_for_file(record_, [&] {
            return ardeno_test::read_file(record_).find("\nclosed\n") != std::string::npos;
        });
        let_go = true;
        gate.open();
    });
    testing::internal::CaptureStderr();
    send_exit_ardeno(72);
    const bool returned_after_let_go = let_go;
    const std::string record = ardeno_test::read_file(record_);
    helper.join();
    EXPECT_TRUE(returned_after_let_go) << "returned while the server still ran";
    EXPECT_NE(record.find("\nending\nexit\n"), std::string::npos) << record;
    // The exit request itself: 8 bytes, no fields.
    EXPECT_NE(record.find("\nframe:112\nbytes:70 00 00 00 00 00 00 00\n"), std::string::npos) << record;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The dialogue is over: nothing more is sent, and the id stays taken.
    EXPECT_EQ(get_socket(72), -1);
    EXPECT_GE(slot_of(72), 0);
}

}  // namespace
