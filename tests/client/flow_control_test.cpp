// The flow-control wait against the stub server: how many queries it sends
// for the answers it gets, the pick reply it drops, and that it ends (and
// the client's later requests write nothing) when the server goes away or
// breaks the stream. Also the colour translation table.
#include "client_fixture.h"

#include <cstdlib>

namespace {

using client_test::ClientTest;

class ClientFlowControl : public ClientTest {};

TEST_F(ClientFlowControl, WaitAsksUntilTheServerIsIdle)
{
    struct Case {
        const char *mode, *answers;
        size_t requests;
    } cases[] = {
        {nullptr, "1", 1},     // idle at once: one query
        {nullptr, "2,1", 2},   // busy, then idle: asked again a second later
        {"pick", "1", 1},      // a pending pick reply is read and dropped
        {nullptr, "0", 1},     // below 1 counts as idle
    };
    int id = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers + std::string(c.mode ? c.mode : ""));
        forget_record();
        ASSERT_EQ(start_stub(id, c.mode, c.answers), 1);
        get_waiting_frame_from_plot(id);
        EXPECT_EQ(RECEIVE_FROM_NET[1], NET_WAITINGFRAME);
        EXPECT_LE(RECEIVE_FROM_NET[0], 1);
        const std::vector<std::string> requests = values("request:", "request:", static_cast<int>(c.requests));
        ASSERT_EQ(requests.size(), c.requests);
        if (c.requests == 2) {
            EXPECT_GE(std::atol(requests[1].c_str()) - std::atol(requests[0].c_str()), 900)
                << "no pause between the queries";
        }
        EXPECT_GE(get_socket(id), 0) << "the connection stays";
        ++id;
    }
}

TEST_F(ClientFlowControl, WaitEndsWhenTheConnectionIsGoneOrBroken)
{
    struct Case {
        const char *mode;
        const char *reason;
    } cases[] = {
        {"close", ""},  // end of stream or reset, as the timing falls
        {"malformed", "unknown field type"},
        {"short-reply", "flow-control reply without its count"},
    };
    int id = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        forget_record();
        ASSERT_EQ(start_stub(id, c.mode), 1);
        values("hello:", "hello:");
        testing::internal::CaptureStderr();
        get_waiting_frame_from_plot(id);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find("connection of client " + std::to_string(id) + " lost (" + c.reason), std::string::npos)
            << out;
        // Later requests to that client write nothing and do not block.
        EXPECT_EQ(get_socket(id), -1);
        stream.command = NET_DRAWPLOT;
        stream.nfield = 0;
        EXPECT_EQ(send_trame(get_socket(id), &stream), 0);
        get_waiting_frame_from_plot(id);
        // The slot keeps the id until it is cleared.
        testing::internal::CaptureStdout();
        EXPECT_EQ(start_stub(id), 0);
        testing::internal::GetCapturedStdout();
        ++id;
    }
}

TEST_F(ClientFlowControl, UnknownClientReturnsAtOnce)
{
    RECEIVE_FROM_NET[0] = 5;
    get_waiting_frame_from_plot(12345);
    EXPECT_EQ(RECEIVE_FROM_NET[0], 5) << "nothing was asked";
    int fd = -1;
    Read_socket_detection(&fd);
    Read_socket_detection(nullptr);
}

TEST(ClientColours, TranslationTable)
{
    const int expected[16] = {3, 0, 0, 4, 2, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(get_ardeno_color(i), expected[i]) << i;
    for (int outside : {-1, 16, 1000})
        EXPECT_EQ(get_ardeno_color(outside), 3) << outside;
}

}  // namespace
