// Ardeno_ob against a test client: the client listens on loopback, starts the
// server with its port, accepts the server's connection, sends the hello and
// then requests; the server answers the flow-control query, ends on the
// client's requests, on a client that goes away or breaks the stream, and
// (with a display) on a fatal signal, always through its exit path.
#include <gtest/gtest.h>

#include "netframe/net_frame.h"
#include "app/place_internal.h"
#include "app/pointer_drive.h"
#include "support/ghostscript.h"
#include "support/needs.h"
#include "support/process.h"
#include "support/reserved_outputs.h"
#include "support/unwritable_folders.h"
#include "support/xvfb.h"
#include "server_run.h"
#include "sibling_frames.h"

#include <algorithm>
#include <clocale>
#include <optional>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

using namespace server_test;

namespace {

std::string native_header(int32_t command, int32_t nfield)
{
    std::string s(8, '\0');
    std::memcpy(s.data(), &command, 4);
    std::memcpy(s.data() + 4, &nfield, 4);
    return s;
}

}  // namespace

TEST(HeadlessServer, AnswersFlowControlAndEndsOnExitRequest)
{
    ServerRun s({"-NODISPLAY2", "PORT", "127.0.0.1"});
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    EXPECT_EQ(waiting_frames(s), 1);

    // Codes the server does not handle are ignored and still counted down.
    for (int32_t code : {int32_t(NET_HELLO), int32_t(NET_COLORCELLS), int32_t(NET_PLOTIMAGE), 13, 99999})
        ASSERT_TRUE(s.send(code));
    EXPECT_EQ(waiting_frames(s), 1);

    // A frame big enough to travel in acknowledged pieces.
    std::vector<float> xs(100000, 2.5f);
    int32_t window = 1;
    ASSERT_TRUE(s.send(NET_DATA, {NetField{NET_INT, 1, &window}, NetField{NET_FLOAT, 100000, xs.data()}}));
    EXPECT_EQ(waiting_frames(s), 1);

    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
    EXPECT_NE(s.output().find(" -NODISPLAY2 \n"), std::string::npos) << s.output();
}

TEST(HeadlessServer, EndDialogueEndsServerWithoutPlotWindows)
{
    ServerRun s({"-nodisplay2", "PORT", "127.0.0.1"});
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    ASSERT_TRUE(s.send(NET_ENDDIALOG));
    expect_orderly_end(s);
}

TEST(HeadlessServer, ClientGoneOrBrokenStreamEndsServer)
{
    struct Case {
        const char *name;
        std::string bytes;  // sent after the hello
        bool close_after;   // the client then goes away
        bool end_frame;     // the server still tells the client it ends
    };
    int32_t big = 1 << 30;
    std::string huge(5, '\0');
    huge[0] = NET_DOUBLE;
    std::memcpy(huge.data() + 1, &big, 4);
    const Case cases[] = {
        {"client closes", "", true, false},
        {"client closes mid-frame", native_header(NET_DATA, 2) + std::string("\x01\x01\x00", 3), true, false},
        {"false count, client closes", native_header(NET_DATA, 1) + huge + "abc", true, false},
        {"unknown field type", native_header(NET_DATA, 1) + std::string("\x07\x01\x00\x00\x00", 5), false, true},
        {"too many fields", native_header(NET_DATA, 65), false, true},
        {"negative element count", native_header(NET_DATA, 1) + std::string("\x01\xff\xff\xff\xff", 5), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServerRun s({"-NODISPLAY2", "PORT", "127.0.0.1"});
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        if (!c.bytes.empty()) {
            ASSERT_TRUE(s.send_raw(c.bytes));
        }
        if (c.close_after)
            s.close_connection();
        if (c.end_frame)
            expect_orderly_end(s);
        else
            EXPECT_EQ(s.wait_exit(), 255) << s.output();
        EXPECT_NE(s.output().find("Ardeno_ob : connection to the client ended"), std::string::npos) << s.output();
    }
}

TEST(HeadlessServer, FailedConnectionEndsServer)
{
    // Nothing listens on port 1: the server says so and leaves.
    ardeno_test::RunOptions opt;
    opt.env["HOME"] = "/nonexistent";
    opt.timeout_seconds = 60;
    auto r = ardeno_test::run({ardeno_test::server_path(), "-NODISPLAY2", "1", "127.0.0.1", "-B"}, opt);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("Missing parameter -B\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bind connect error\n"), std::string::npos) << r.out;

    auto unknown = ardeno_test::run({ardeno_test::server_path(), "-NODISPLAY2", "10001", "no-such-host.invalid"}, opt);
    EXPECT_EQ(unknown.status, 255);
    EXPECT_NE(unknown.out.find("Computer doesn't exist no-such-host.invalid\n"), std::string::npos) << unknown.out;
}

TEST(DisplayServer, FatalSignalsSendEndFrameAndExit)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    struct Case {
        int sig;
        const char *line;
    } cases[] = {
        {SIGINT, "Ardeno_ob : EXIT 0 - (SIGINT) interrupt, generated from term special char\n\n"},
        {SIGHUP, "Ardeno_ob : EXIT 0 - (SIGHUP) hangup, generated when terminal disconnects\n\n"},
        {SIGSEGV, "Ardeno_ob : EXIT 0 - (SIGSEGV) segmentation violation\n\n"},
        {SIGFPE, "Ardeno_ob : EXIT 0 - (SIGFPE) floating point exception\n\n"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.sig);
        ServerRun s({"PORT", "127.0.0.1"}, disp);
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        // The reply comes from the main loop: the handlers are in place.
        EXPECT_EQ(waiting_frames(s), 1);
        s.signal(c.sig);
        expect_orderly_end(s);
        EXPECT_NE(s.output().find(c.line), std::string::npos) << s.output();
    }
}

TEST(DisplayServer, EndsOnExitRequestOrWhenClientGoes)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    for (bool client_goes : {false, true}) {
        SCOPED_TRACE(client_goes ? "client goes" : "exit request");
        ServerRun s({"PORT", "127.0.0.1"}, disp);
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_HELLO));
        EXPECT_EQ(waiting_frames(s), 1);
        if (client_goes) {
            s.close_connection();
            EXPECT_EQ(s.wait_exit(), 255) << s.output();
        } else {
            ASSERT_TRUE(s.send(NET_EXIT));
            expect_orderly_end(s);
        }
    }
}

// The manual that -help prints is what the user asked for, not a message:
// it comes whole through a pipe read only once it is full, however far
// behind the reader is (messages on such a stream are dropped instead).
TEST(ServerOptions, HelpComesWholeThroughAPipeReadLate)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    ASSERT_GT(fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
    const std::string program = ardeno_test::server_path();
    const char *argv[] = {program.c_str(), "-NODISPLAY2", "1", "localhost", "-help", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(spawned, 0);
    // Until the program waits in a write on the full pipe, or has ended
    // (having written what it would): only then does the reading start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            break;
        std::ifstream in(wchan);
        std::string where;
        if (std::getline(in, where) && where.find("pipe_write") != std::string::npos)
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "neither a full pipe nor an end";
        std::this_thread::yield();
    }
    std::string out;
    char buf[8192];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;)
        if (n > 0)
            out.append(buf, n);
        else if (errno != EINTR)
            break;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    const size_t fr = out.find("NOM\n"), en = out.find(std::string(21, '\n') + "NAME\n");
    EXPECT_NE(fr, std::string::npos);
    EXPECT_NE(en, std::string::npos) << out.size() << " bytes came";
    EXPECT_EQ(out.find("dropped"), std::string::npos);
}

// A manual that could not be written whole (a full disk) is not ended in
// silence: the status stays the one of -help and standard error gets one
// line naming the reason.
TEST(ServerOptions, HelpOntoAFullDiskSaysSoOnStandardError)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        ARDENO_MISSING("/dev/full (" << std::strerror(errno) << ")");
    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    for (const std::string &program : {ardeno_test::server_path(), ardeno_test::program_path()}) {
        SCOPED_TRACE(program);
        const char *argv[] = {program.c_str(), "-help", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, full, 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
        std::string said;
        char buf[4096];
        int ready = 0;
        ASSERT_EQ(ioctl(err[0], FIONREAD, &ready), 0);
        while (ready > 0) {
            const ssize_t n = read(err[0], buf, std::min<size_t>(sizeof buf, static_cast<size_t>(ready)));
            ASSERT_GT(n, 0);
            said.append(buf, static_cast<size_t>(n));
            ready -= static_cast<int>(n);
        }
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("manual"), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(ENOSPC)), std::string::npos) << said;
    }
    close(err[0]);
    close(err[1]);
    close(full);
}

TEST(ServerOptions, HelpPrintsBothManualsAndExits)
{
    struct {
        std::string program;
        const char *arg;
    } cases[] = {{ardeno_test::server_path(), "-help"}, {ardeno_test::server_path(), "-HELP"},
                 {ardeno_test::program_path(), "-help"}};
    for (auto &[program, arg] : cases) {
        auto r = ardeno_test::run({program, "-NODISPLAY2", "1", "localhost", arg});
        EXPECT_EQ(r.status, 255);
        size_t fr = r.out.find("NOM\n"), en = r.out.find("NAME\n");
        ASSERT_NE(fr, std::string::npos) << r.out;
        ASSERT_NE(en, std::string::npos) << r.out;
        EXPECT_LT(fr, en);
        EXPECT_NE(r.out.find(std::string(21, '\n') + "NAME\n"), std::string::npos);
        EXPECT_NE(r.out.find("Version  07.20  01/07/2025"), std::string::npos);  // day/month/year
        EXPECT_NE(r.out.find("Version  07.20  07/01/2025"), std::string::npos);  // month/day/year
        EXPECT_EQ(r.out.find("Bind connect error"), std::string::npos) << "help must come first";
    }
}

namespace {

// The text as code points when it is well-formed UTF-8: no stray
// continuation byte, no cut sequence, no overlong form, no surrogate, none
// beyond U+10FFFF. Nullopt otherwise.
std::optional<std::u32string> strict_utf8(const std::string &bytes)
{
    std::u32string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || bytes.size() - i <= static_cast<size_t>(more))
            return std::nullopt;
        char32_t c = more == 0 ? b : more == 1 ? (b & 0x1Fu) : more == 2 ? (b & 0x0Fu) : (b & 0x07u);
        for (int k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (t & 0x3Fu);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += static_cast<size_t>(more) + 1;
    }
    return out;
}

bool have_locale(const char *name)
{
    locale_t l = newlocale(LC_ALL_MASK, name, nullptr);
    if (l)
        freelocale(l);
    return l != nullptr;
}

}  // namespace

// -help writes the Latin-1 manual in the character set of the user's
// locale: well-formed UTF-8 holding the same letters in a UTF-8 locale, the
// Latin-1 bytes themselves in a Latin-1 locale, and in the C locale (ASCII)
// each accented letter as its plain one, never a byte above 127.
TEST(ServerOptions, HelpIsWrittenInTheCharacterSetOfTheLocale)
{
    auto help = [](const std::string &program, const char *locale) {
        ardeno_test::RunOptions opt;
        opt.env["LC_ALL"] = locale;
        opt.env["LANG"] = locale;
        auto r = ardeno_test::run({program, "-help"}, opt);
        EXPECT_EQ(r.status, 255) << locale;
        return r.out;
    };
    for (const char *locale : {"fr_FR.ISO-8859-1", "C.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "C", "POSIX"})
        if (!have_locale(locale))
            ARDENO_MISSING("the locale " << locale << " (scripts/setup.sh makes it)");
    for (const std::string &program : {ardeno_test::server_path(), ardeno_test::program_path()}) {
        SCOPED_TRACE(program);
        const std::string latin1 = help(program, "fr_FR.ISO-8859-1");
        ASSERT_NE(latin1.find("NOM\n"), std::string::npos) << latin1.substr(0, 200);
        // The Latin-1 manual itself: "é" is the byte E9.
        ASSERT_NE(latin1.find("\xe9"), std::string::npos);
        EXPECT_NE(latin1.find("d\xe9" "crit"), std::string::npos);

        for (const char *locale : {"C.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}) {
            SCOPED_TRACE(locale);
            const std::string out = help(program, locale);
            const std::optional<std::u32string> text = strict_utf8(out);
            ASSERT_TRUE(text) << "not UTF-8";
            std::u32string letters;
            for (const char c : latin1)
                letters += static_cast<char32_t>(static_cast<unsigned char>(c));
            EXPECT_TRUE(*text == letters) << "other letters than the manual's";
            EXPECT_NE(out.find("d\xc3\xa9" "crit"), std::string::npos);
        }
        // ASCII: the manual's accented letters without their accents, its
        // quotes « and » as << and >>.
        std::string plain;
        for (const char c : latin1) {
            switch (static_cast<unsigned char>(c)) {
            case 0xE0: plain += 'a'; break;
            case 0xE7: plain += 'c'; break;
            case 0xE8: case 0xE9: case 0xEA: plain += 'e'; break;
            case 0xC0: plain += 'A'; break;
            case 0xC9: case 0xCA: plain += 'E'; break;
            case 0xEE: plain += 'i'; break;
            case 0xF4: plain += 'o'; break;
            case 0xD4: plain += 'O'; break;
            case 0xF9: plain += 'u'; break;
            case 0xAB: plain += "<<"; break;
            case 0xBB: plain += ">>"; break;
            default: plain += c; break;
            }
        }
        for (const char *locale : {"C", "POSIX"}) {
            SCOPED_TRACE(locale);
            const std::string out = help(program, locale);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                << "a byte above 127";
            EXPECT_TRUE(out == plain) << "other text than the manual's without its accents";
            EXPECT_NE(out.find("decrit"), std::string::npos);
        }
    }
}

// ---- Requests over the socket ---------------------------------------------------

namespace {

// A data curve of three points into the window.
Fields curve(int window, float scale = 1)
{
    return Fields().i(window).i(-1).i(0).i(3).i(203).i(0)
        .floats({1, 2, 3}).floats({1 * scale, 4 * scale, 2 * scale}).i(0).i(1);
}

// Output request 89.
Fields output(int window, int logo, int kind, const std::string &name, float size = 10, int type = 2)
{
    return Fields().i(window).i(logo).i(kind).i(0).t(name).f(size).i(type).i(0);
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// A headless server in its own directory, hello sent.
struct Headless {
    ardeno_test::TempDir dir;
    ServerRun s{{"-NODISPLAY2", "PORT", "127.0.0.1"}, "", dir.path()};
    bool start() { return s.accept_server() && s.send(NET_HELLO); }
    // Every request before it has been handled once the query is answered.
    void sync() { EXPECT_EQ(waiting_frames(s), 1) << s.output(); }
    std::string end()
    {
        EXPECT_TRUE(s.send(NET_EXIT));
        s.wait_exit();
        return s.output();
    }
};

}  // namespace

TEST(HeadlessServer, OutputRequestsWriteFiles)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));

    // PostScript files: a taken name gets the next number.
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, "plot")));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, "plot")));
    // EPS at 15 cm whatever the request's size.
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 3, "small", 1)));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 3, "large", 40)));
    // A directory that does not exist.
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, h.dir.file("no/such/dir/p"))));
    h.sync();
    for (const char *name : {"plot.ps", "plot01.ps"}) {
        SCOPED_TRACE(name);
        std::string log;
        EXPECT_TRUE(ardeno_test::gs_valid(h.dir.file(name), &log)) << log;
    }
    const auto small = ardeno_test::gs_bbox_eps(h.dir.file("small.eps"));
    const auto large = ardeno_test::gs_bbox_eps(h.dir.file("large.eps"));
    ASSERT_TRUE(small && large);
    EXPECT_NEAR(small->urx - small->llx, large->urx - large->llx, 1);
    EXPECT_NEAR(small->ury - small->lly, large->ury - large->lly, 1);
    const double cm = std::max(small->urx - small->llx, small->ury - small->lly) / 72 * 2.54;
    EXPECT_GT(cm, 14);   // the plot at 15 cm, with its labels around it
    EXPECT_LT(cm, 19);

    const std::string out = h.end();
    EXPECT_NE(out.find("Unable to open/create: " + h.dir.file("no/such/dir/p.ps")), std::string::npos) << out;
}

// The server's PostScript outputs, a plot, an EPS plot and a page of
// cells, into folders that cannot take them: nothing of them is left, and
// the server says the file and the reason in one line.
TEST(HeadlessServer, OutputsThatCannotBeWrittenLeaveNothingAndSayWhyOnce)
{
    ardeno_test::TempDir scratch;
    auto road = [](const char *name, const char *leaf, int kind, bool page) {
        return ardeno_test::ReservedRoad{name, leaf, [kind, page, leaf](const std::string &folder) {
                                             Headless h;
                                             if (!h.start())
                                                 return "(no server) " + h.s.output();
                                             h.s.send(NET_DATA, curve(1));
                                             if (page)
                                                 h.s.send(NET_PAGECELL,
                                                          Fields().i(1).f(1).f(2).f(9).f(8).i(2).i(0).i(0));
                                             const std::string stem(leaf, std::strchr(leaf, '.'));
                                             h.s.send(NET_OUTPUT, output(1, 0, kind, folder + "/" + stem));
                                             h.sync();
                                             return h.end();
                                         }};
    };
    ardeno_test::check_unwritable_folders({road("plot", "plot.ps", 1, false), road("EPS plot", "plot.eps", 3, false),
                                           road("page of cells", "page.ps", 1, true)},
                                          scratch.path());
}

// Request 89 kind 2 with the image format in field 3.
static Fields image_export(int window, int format, const std::string &name)
{
    return Fields().i(window).i(0).i(2).i(format).t(name).f(10).i(2).i(0);
}

TEST(HeadlessServer, ImageExportWritesNothingWithoutADisplay)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, image_export(1, 0, "pic")));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, image_export(1, 1, "pic")));
    h.sync();
    EXPECT_FALSE(exists(h.dir.file("pic.gif")));
    EXPECT_FALSE(exists(h.dir.file("pic.tif")));
    const std::string out = h.end();
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
    // Said once per request, so that the program's user knows.
    const std::string said = "Ardeno_ob : image export needs a display; pic not written\n";
    const size_t first = out.find(said);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(said, first + 1), std::string::npos) << out;
}

TEST(DisplayServer, ImageExportWritesGifAndTiff)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    ardeno_test::TempDir dir;
    ServerRun s({"PORT", "127.0.0.1"}, disp, dir.path());
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    ASSERT_TRUE(s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(1).i(0)));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    ASSERT_TRUE(s.send(NET_OUTPUT, image_export(1, 0, "drawing")));
    ASSERT_TRUE(s.send(NET_OUTPUT, image_export(1, 0, "drawing.GIF")));
    ASSERT_TRUE(s.send(NET_OUTPUT, image_export(1, 1, "pic.TIF")));
    ASSERT_TRUE(s.send(NET_OUTPUT, image_export(1, 2, "other")));
    ASSERT_TRUE(s.send(NET_OUTPUT, image_export(1, 1, dir.file("no/such/dir/p"))));
    EXPECT_EQ(waiting_frames(s), 1) << s.output();
    auto head = [&](const std::string &name, size_t n) {
        return ardeno_test::read_file(dir.file(name)).substr(0, n);
    };
    EXPECT_EQ(head("drawing.gif", 6).substr(0, 4), "GIF8") << s.output();
    EXPECT_EQ(head("drawing01.gif", 4), "GIF8");
    const std::string tif = head("pic.tif", 4);
    EXPECT_TRUE(tif == std::string("II*\0", 4) || tif == std::string("MM\0*", 4)) << s.output();
    EXPECT_FALSE(exists(dir.file("pic.TIF.tif")));
    EXPECT_FALSE(exists(dir.file("other")));
    EXPECT_FALSE(exists(dir.file("other.gif")));
    EXPECT_FALSE(exists(dir.file("other.tif")));
    ASSERT_TRUE(s.send(NET_EXIT));
    s.wait_exit();
    EXPECT_FALSE(exists(dir.file("no/such/dir/p.tif")));
    EXPECT_EQ(s.output().find("Unable to write"), std::string::npos) << s.output();
}

// The answer to an image export that asks for one (field 8 set to 1): a
// frame 89 with 1 or 0 and what was not written, once; an export that
// does not ask (as older clients send it) gets none, only the replies to
// the queries after it. A window never drawn exports as well.
struct ExportAnswerCase {
    int window, format;
    const char *name;   // in the run's folder
    bool ask;
    int written;        // the answer's field 0; -1 for no answer
    const char *text;   // the answer's field 1, the folder's path left out
};

// What the server answered to an output request: the frames 89 read
// while it was queried until nothing else was in progress (one query may
// be served while an export opens its window), and the last one's fields.
struct OutputAnswer {
    bool served = false;   // every query answered
    int answers = 0;
    int32_t written = -1;
    std::string text;
};

static OutputAnswer output_answer(ServerRun &s, const Fields &request)
{
    OutputAnswer a;
    EXPECT_TRUE(s.send(NET_OUTPUT, request));
    int in_progress = 0;
    do {
        if (!s.send(NET_WAITINGFRAME)) {
            ADD_FAILURE() << "the query did not go out";
            return a;
        }
        for (int32_t command = 0; command != NET_WAITINGFRAME;) {
            if (!s.receive_with(&command, [&](const NetFrame &f) {
                    if (f.command == NET_WAITINGFRAME && f.nfield == 1)
                        std::memcpy(&in_progress, f.field[0].data, 4);
                    if (f.command != NET_OUTPUT)
                        return;
                    ++a.answers;
                    if (f.nfield == 2 && f.field[0].type == NET_INT && f.field[1].type == NET_TEXT) {
                        std::memcpy(&a.written, f.field[0].data, 4);
                        const auto *chars = static_cast<const char *>(f.field[1].data);
                        a.text.assign(chars, strnlen(chars, static_cast<size_t>(f.field[1].count)));
                    }
                })) {
                ADD_FAILURE() << "no reply to the query: the server is held";
                return a;
            }
        }
    } while (in_progress > 1);
    a.served = true;
    return a;
}

static void expect_export_answers(ServerRun &s, const ardeno_test::TempDir &dir,
                                  const std::vector<ExportAnswerCase> &cases)
{
    for (const ExportAnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fields request = image_export(c.window, c.format, dir.file(c.name));
        if (c.ask)
            request.i(1);
        OutputAnswer a = output_answer(s, request);
        ASSERT_TRUE(a.served);
        EXPECT_EQ(a.answers, c.written < 0 ? 0 : 1);
        if (c.written < 0)
            continue;
        EXPECT_EQ(a.written, c.written);
        const std::string folder = dir.path() + "/";
        for (size_t at; (at = a.text.find(folder)) != std::string::npos;)
            a.text.erase(at, folder.size());
        EXPECT_EQ(a.text, c.text);
    }
}

TEST(HeadlessServer, ImageExportAnswersWhenAsked)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));
    expect_export_answers(h.s, h.dir, {
        {1, 0, "pic", true, 0, "image export needs a display; pic not written"},
        {1, 1, "pic", true, 0, "image export needs a display; pic not written"},
        {1, 0, "pic", false, -1, ""},
    });
    h.end();
}

TEST(DisplayServer, ImageExportAnswersWhenAsked)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    ardeno_test::TempDir dir;
    ServerRun s({"PORT", "127.0.0.1"}, disp, dir.path());
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    ASSERT_TRUE(s.send(NET_DATA, curve(1)));   // never drawn
    expect_export_answers(s, dir, {
        {1, 0, "fresh", true, 1, ""},
        {1, 1, "fresh", true, 1, ""},
        {1, 0, "quiet", false, -1, ""},
        {1, 2, "other", true, 0, "image format 2 is neither GIF (0) nor TIFF (1); other not written"},
        {2, 0, "empty", true, 0, "window 2 holds nothing to export; empty not written"},
        {1, 1, "no/such/dir/p", true, 0, "no file can be made for no/such/dir/p; not written"},
    });
    for (const char *name : {"fresh.gif", "fresh.tif", "quiet.gif"})
        EXPECT_TRUE(exists(dir.file(name))) << name;
    for (const char *name : {"other", "other.gif", "other.tif", "empty.gif"})
        EXPECT_FALSE(exists(dir.file(name))) << name;
    ASSERT_TRUE(s.send(NET_EXIT));
    s.wait_exit();
}

// PostScript outputs that cannot be written, a plot, an EPS plot and a
// page of cells into a full disk, a read-only folder and a missing one,
// and a command block that writes there: with a display on the server's
// side, where nobody may be at the screen, and without. An output that
// asks (field 8 set to 1) is answered at once with 0 and, in one line, the
// file and the reason; one that does not ask (as older clients send it)
// gets no answer, and the server goes on serving after each of them.
// The folders are made before the server starts, so that it sees them.
static void expect_failed_outputs_answered(ServerRun &s, const std::string &scratch)
{
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    ASSERT_TRUE(s.send(NET_DATA, curve(1)));
    struct Output {
        const char *what;
        int kind;
        bool page;
        const char *leaf;
    } outputs[] = {
        {"plot", 1, false, "plot.ps"},
        {"EPS plot", 3, false, "plot.eps"},
        {"page of cells", 1, true, "page.ps"},
    };
    for (const auto &folder : ardeno_test::unwritable_folders(scratch)) {
        SCOPED_TRACE(folder.path);
        for (const Output &o : outputs) {
            SCOPED_TRACE(o.what);
            const std::string stem(o.leaf, std::strchr(o.leaf, '.'));
            for (const bool ask : {true, false}) {
                SCOPED_TRACE(ask ? "asked" : "not asked");
                if (o.page) {
                    ASSERT_TRUE(s.send(NET_PAGECELL, Fields().i(1).f(1).f(2).f(9).f(8).i(2).i(0).i(0)));
                }
                Fields request = output(1, 0, o.kind, folder.path + "/" + stem);
                if (ask)
                    request.i(1);
                const OutputAnswer a = output_answer(s, request);
                ASSERT_TRUE(a.served);
                EXPECT_EQ(a.answers, ask ? 1 : 0);
                if (!ask)
                    continue;
                EXPECT_EQ(a.written, 0);
                EXPECT_NE(a.text.find(folder.path + "/" + o.leaf), std::string::npos) << a.text;
                EXPECT_NE(a.text.find(folder.reason), std::string::npos) << a.text;
                EXPECT_EQ(a.text.find('\n'), std::string::npos) << a.text;
            }
        }
        for (const char *command : {"SendToFile", "SendToEPSFile"}) {
            SCOPED_TRACE(command);
            ASSERT_TRUE(s.send(NET_COMMANDBLOCK,
                               Fields().i(1).t(std::string(command) + " File=\"" + folder.path + "/block\"\n")));
            ASSERT_EQ(waiting_frames(s), 1) << "the server is held after the command block";
        }
        const std::vector<std::string> left = ardeno_test::left_in(folder.path);
        EXPECT_TRUE(left.empty()) << left.front();
    }
    ASSERT_TRUE(s.send(NET_EXIT));
    s.wait_exit();
}

TEST(HeadlessServer, FailedOutputsAnswerAtOnce)
{
    ardeno_test::TempDir scratch;
    ardeno_test::make_full_and_read_only(scratch.file("full"), scratch.file("closed"));
    if (HasFatalFailure())
        return;
    {
        Headless h;
        expect_failed_outputs_answered(h.s, scratch.path());
    }
    ardeno_test::unmount_folders(scratch.file("full"), scratch.file("closed"));
}

TEST(DisplayServer, FailedOutputsAnswerAtOnce)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    ardeno_test::TempDir dir, scratch;
    ardeno_test::make_full_and_read_only(scratch.file("full"), scratch.file("closed"));
    if (HasFatalFailure())
        return;
    {
        ServerRun s({"PORT", "127.0.0.1"}, disp, dir.path());
        expect_failed_outputs_answered(s, scratch.path());
    }
    ardeno_test::unmount_folders(scratch.file("full"), scratch.file("closed"));
}

TEST(HeadlessServer, PrintRunsSpoolerOnTemporaryFile)
{
    Headless h;
    ardeno_test::write_file(h.dir.file("capture.sh"), "cp \"$1\" captured.ps\necho \"$1\" > captured.name\n");
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 0, "sh " + h.dir.file("capture.sh"))));
    h.sync();
    const std::string printed = ardeno_test::read_file(h.dir.file("captured.ps"));
    EXPECT_EQ(printed.rfind("%!PS", 0), 0u) << printed.substr(0, 40);
    std::string name = ardeno_test::read_file(h.dir.file("captured.name"));
    name.erase(name.find_last_not_of('\n') + 1);
    EXPECT_NE(name.find("ArdenoTempPr"), std::string::npos) << name;
    EXPECT_FALSE(exists(h.dir.file(name))) << name;
    EXPECT_FALSE(exists(name)) << name;
    h.end();
}

// A print whose temporary file cannot be written (the server's folder a
// full disk or read-only) is answered at once with 0 and the reason, with
// a display as without; the spooler command is not run, and a command that
// fails, or one too long to be taken, is answered with 0 too.
TEST(DisplayServer, FailedPrintAnswersAtOnce)
{
    ARDENO_NEED_DISPLAY(disp, 24);
    ardeno_test::TempDir scratch, scripts;
    ardeno_test::make_full_and_read_only(scratch.file("full"), scratch.file("closed"));
    if (HasFatalFailure())
        return;
    ardeno_test::write_file(scripts.file("capture.sh"), "cp \"$1\" '" + scripts.file("captured.ps") + "'\n");
    ardeno_test::write_file(scripts.file("fails.sh"), "exit 3\n");
    struct Case {
        std::string folder, command;
        int written;
        const char *said;
    } cases[] = {
        {scratch.file("full"), "sh " + scripts.file("capture.sh"), 0, "No space left on device"},
        {scratch.file("closed"), "sh " + scripts.file("capture.sh"), 0, "Read-only file system"},
        {scripts.path(), "sh " + scripts.file("fails.sh"), 0, "Print command failed"},
        {scripts.path(), "sh " + scripts.file("capture.sh") + std::string(1100, ' '), 0,
         "print command longer than 1023 bytes; nothing printed"},
        {scripts.path(), "sh " + scripts.file("capture.sh"), 1, ""},
    };
    for (const std::string &display : {std::string(), disp}) {
        SCOPED_TRACE(display.empty() ? "headless" : "display");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.folder + ": " + c.command);
            unlink(scripts.file("captured.ps").c_str());
            ServerRun s(display.empty() ? std::vector<std::string>{"-NODISPLAY2", "PORT", "127.0.0.1"}
                                        : std::vector<std::string>{"PORT", "127.0.0.1"},
                        display, c.folder);
            ASSERT_TRUE(s.accept_server()) << s.output();
            ASSERT_TRUE(s.send(NET_HELLO));
            ASSERT_TRUE(s.send(NET_DATA, curve(1)));
            const OutputAnswer a = output_answer(s, output(1, 0, 0, c.command).i(1));
            ASSERT_TRUE(a.served);
            EXPECT_EQ(a.answers, 1);
            EXPECT_EQ(a.written, c.written);
            EXPECT_NE(a.text.find(c.said), std::string::npos) << a.text;
            EXPECT_EQ(exists(scripts.file("captured.ps")), c.written == 1 && c.command.find("capture") != std::string::npos);
            for (const std::string &left : ardeno_test::left_in(c.folder))
                EXPECT_EQ(left.find("ArdenoTempPr"), std::string::npos) << left;
            ASSERT_TRUE(s.send(NET_EXIT));
            s.wait_exit();
        }
    }
    ardeno_test::unmount_folders(scratch.file("full"), scratch.file("closed"));
}

TEST(HeadlessServer, CommandBlockRuns)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(h.s.send(NET_COMMANDBLOCK, Fields().i(1).t("PlotTitle \"From the block\"\nSendToFile \"blk\"\n")));
    h.sync();
    const auto shown = ardeno_test::gs_shown_text(h.dir.file("blk.ps"));
    ASSERT_TRUE(shown.ran) << shown.other << h.s.output();
    bool found = false;
    for (const std::string &t : shown.shown)
        found = found || t.find("From the block") != std::string::npos;
    EXPECT_TRUE(found);
    h.end();
}

TEST(HeadlessServer, PageOfCellsWithTextAndLogo)
{
    Headless h;
    // A small EPS logo: a filled square.
    ardeno_test::write_file(h.dir.file("logo.eps"),
                            "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 40\n"
                            "0 0 moveto 40 0 lineto 40 40 lineto 0 40 lineto closepath fill\n");
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(h.s.send(NET_DATA, curve(2, -1)));
    ASSERT_TRUE(h.s.send(NET_PAGECELL, Fields().i(1).f(1).f(2).f(9).f(8).i(2).i(0).i(0)));
    ASSERT_TRUE(h.s.send(NET_PAGECELL, Fields().i(2).f(11).f(2).f(9).f(8).i(2).i(0).i(0)));
    ASSERT_TRUE(h.s.send(NET_PAGEITEM,
                         Fields().i(0).i(1).i(0).i(1).f(3).f(14).f(0).f(0).f(1).f(0).t("Two cells")));
    ASSERT_TRUE(h.s.send(NET_PAGEITEM, Fields().i(1).i(2).i(0).i(0).f(1).f(16).f(20).f(20).f(0.1f).f(0)));
    ASSERT_TRUE(h.s.send(NET_LOGO, Fields().f(15).f(24).f(1).f(1).t(h.dir.file("logo.eps"))));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 1, 1, "page")));
    h.sync();
    const std::string page = h.dir.file("page.ps");
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(page, &log)) << log << h.s.output();
    EXPECT_EQ(ardeno_test::read_file(page).find("%%Page: 2"), std::string::npos);
    const auto img = ardeno_test::gs_render(page, 36);
    ASSERT_TRUE(img);
    const std::string diff = ardeno_test::check_golden(*img, "server_page");
    EXPECT_EQ(diff, "");
    h.end();
}

TEST(HeadlessServer, PicksAnswerAtOnceWithoutDisplay)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    for (auto [code, n] : {std::pair{NET_GETBOX, 4}, std::pair{NET_GETLINE, 4}, std::pair{NET_GETDOT, 2}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(h.s.send(code, Fields().i(1)));
        int32_t command = 0;
        std::vector<float> values;
        ASSERT_TRUE(h.s.receive_floats(&command, &values));
        EXPECT_EQ(command, code);
        EXPECT_EQ(values, std::vector<float>(static_cast<size_t>(n), 0.0f));
    }
    h.sync();
    h.end();
}

TEST(HeadlessServer, MalformedRequestsAreIgnored)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    // A curve without its marker word, a text whose text is a number, an
    // output without its name.
    ASSERT_TRUE(h.s.send(NET_DATA, Fields().i(1).i(-1).i(0).i(2).i(3).i(0).floats({1, 2}).floats({1, 2})));
    ASSERT_TRUE(h.s.send(NET_TEXT_ANN, Fields().i(1).i(0).i(2).f(0.5f).f(0.5f).i(7)));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, Fields().i(1).i(0).i(1).i(0)));
    h.sync();
    const std::string out = h.end();
    for (const char *line : {"request 12 (data curve) ignored", "request 41 (text) ignored",
                             "request 89 (output) ignored"})
        EXPECT_NE(out.find(line), std::string::npos) << out;
}

TEST(HeadlessServer, WorldMapInEitherByteOrder)
{
    Headless h;
    std::string ps[2];
    for (int little : {1, 0}) {
        // Two polylines with a break, divisor 100, three columns.
        std::string s = "ARD0";
        s += '\0';
        s += static_cast<char>(little);
        auto put = [&](int32_t v) {
            const uint32_t u = static_cast<uint32_t>(v);
            for (int k = 0; k < 4; ++k)
                s += static_cast<char>(little ? (u >> (8 * k)) & 0xff : (u >> (8 * (3 - k))) & 0xff);
        };
        const std::vector<std::pair<int32_t, int32_t>> rows{
            {-1000, -500}, {500, 1500}, {2000, 1000}, {-8421, 0}, {-4000, 3000}, {-3000, 4500}};
        for (int32_t v : {3, static_cast<int32_t>(rows.size()), 100, 100, 1})
            put(v);
        for (auto [x, y] : rows) {
            put(x);
            put(y);
            put(0);
        }
        const std::string sub = h.dir.file(little ? "le" : "be");
        ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
        ardeno_test::write_file(sub + "/ARWORLD_MAP", s);
    }
    ASSERT_TRUE(h.start()) << h.s.output();
    std::vector<int32_t> flags(12, 0), styles(12, 0), zeros(12, 0), widths(12, 2);
    flags[0] = 1;
    for (int little : {1, 0}) {
        ASSERT_TRUE(h.s.send(NET_WORLDMAP, Fields().i(1).ints(flags).ints(zeros).ints(styles).ints(zeros)
                                               .ints(widths).ints(zeros).f(-50).f(50).f(-20).f(40).i(1)
                                               .t(h.dir.file(little ? "le" : "be"))));
        ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, little ? "le" : "be")));
    }
    h.sync();
    // The drawing itself, from the main body to the date line.
    auto body = [&](const char *name) {
        const std::string ps = ardeno_test::read_file(h.dir.file(name));
        const size_t from = ps.find("% Main body begins here"), to = ps.rfind(" initgraphics");
        return from != std::string::npos && to != std::string::npos && to > from ? ps.substr(from, to - from)
                                                                                 : std::string();
    };
    const std::string le = body("le.ps"), be = body("be.ps");
    EXPECT_NE(le.find("setrgbcolor"), std::string::npos) << h.s.output();
    EXPECT_EQ(le, be);
    h.end();
}

namespace {

// The shells of that name (a pattern), and the plot windows' shells, on
// the display as xdotool lists them. Tests
// that count them use a display of their own: other tests open plot windows
// on the shared one.
std::vector<std::string> shells_named(const std::string &disp, const std::string &pattern)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = disp;
    const auto r = ardeno_test::run({"xdotool", "search", "--onlyvisible", "--name", pattern}, opt);
    std::vector<std::string> ids;
    std::istringstream in(r.out);
    for (std::string id; in >> id;)
        ids.push_back(id);
    return ids;
}
std::vector<std::string> plot_shells(const std::string &disp) { return shells_named(disp, "^Ardeno_plot_window [0-9]+$"); }

// Width and height of a window, from xdotool.
std::pair<int, int> window_size(const std::string &disp, const std::string &id)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = disp;
    const auto r = ardeno_test::run({"xdotool", "getwindowgeometry", "--shell", id}, opt);
    int w = -1, h = -1;
    const size_t at_w = r.out.find("WIDTH="), at_h = r.out.find("HEIGHT=");
    if (at_w != std::string::npos && at_h != std::string::npos) {
        w = std::atoi(r.out.c_str() + at_w + 6);
        h = std::atoi(r.out.c_str() + at_h + 7);
    }
    return {w, h};
}

}  // namespace

TEST(DisplayServer, RequestOpensItsWindowAndResizesIt)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, 24);
    ServerRun s({"PORT", "127.0.0.1"}, disp, "", true);
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    const size_t before = plot_shells(disp).size();

    ASSERT_TRUE(s.send(NET_DATA, curve(3)));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    std::vector<std::string> shells;
    when_idle(s, [&] { return (shells = plot_shells(disp)).size() > before; });
    ASSERT_EQ(shells.size(), before + 1) << s.output();
    // A second request for window 3 opens nothing more.
    ASSERT_TRUE(s.send(NET_DATA, curve(3)));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    EXPECT_EQ(plot_shells(disp).size(), before + 1);

    const std::string id = shells.back();
    ASSERT_TRUE(s.send(NET_RESIZE, Fields().i(3).i(500).i(300)));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    std::pair<int, int> size;
    when_idle(s, [&] { return (size = window_size(disp, id)) == std::pair{500, 300}; });
    EXPECT_EQ(size, (std::pair{500, 300}));
    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
}

namespace {

// Window 1 of server run s drawn, its axes fixed at 0..10 on both sides,
// and the pointer at the root window's top left corner, for a pick.
void draw_window_for_a_pick(ServerRun &s, const std::string &disp)
{
    ASSERT_TRUE(s.accept_server()) << s.output();
    ASSERT_TRUE(s.send(NET_HELLO));
    for (int32_t code : {NET_XAXIS, NET_YAXIS})
        ASSERT_TRUE(s.send(code, Fields().i(1).t("").t("").t("").f(0).f(10).f(-1).f(-1).i(-1).i(0).i(10).f(1)));
    ASSERT_TRUE(s.send(NET_DATA, curve(1)));
    ASSERT_TRUE(s.send(NET_DRAWPLOT, Fields().i(1).i(0)));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    ASSERT_EQ(ardeno_test::xdotool_on(disp, {"mousemove", "0", "0"}).status, 0);
}

// A pick's answer v for a drag from beyond the drawing area's top left
// corner to beyond its bottom right one: beyond the plot area's 0..10 on
// every side.
void expect_whole_area(const std::vector<float> &v)
{
    ASSERT_EQ(v.size(), 4u);
    EXPECT_LT(v[0], 0) << v[0];
    EXPECT_GT(v[1], 10) << v[1];
    EXPECT_GT(v[2], 10) << v[2];
    EXPECT_LT(v[3], 0) << v[3];
}

}  // namespace

TEST(DisplayServer, BoxPickAnswersInDataUnits)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, 24);
    ServerRun s({"PORT", "127.0.0.1"}, disp, "", true);
    draw_window_for_a_pick(s, disp);
    if (HasFatalFailure())
        return;
    std::unique_ptr<Display, decltype(&XCloseDisplay)> d(XOpenDisplay(disp.c_str()), &XCloseDisplay);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(s.send(NET_GETBOX, Fields().i(1)));
    // The grab brings the pointer into the drawing area; a first move with
    // the button up, then the drag from beyond the area's top left corner to
    // beyond its bottom right one, which the grab keeps at its corners. The
    // server reports its grab and the events it reads; its answer on the
    // connection tells that the pick has ended.
    ardeno_test::ReportedGrabs reports(d.get(), s.reports(), s.connection(), s.pid());
    const auto drag = ardeno_test::run_pointer_steps(disp, reports, [&](Window grab) {
        int ox = 0, oy = 0;
        Window child;
        XTranslateCoordinates(d.get(), grab, DefaultRootWindow(d.get()), 0, 0, &ox, &oy, &child);
        return ardeno_test::pointer_commands(
            0, 0,
            {"move " + std::to_string(ox + 5) + " " + std::to_string(oy + 5), "move 0 0", "down 1", "move 3000 3000", "up 1"});
    });
    EXPECT_EQ(drag.status, 0) << drag.err;
    int32_t command = 0;
    std::vector<float> v;
    ASSERT_TRUE(s.receive_floats(&command, &v)) << drag.out << drag.err << s.output();
    EXPECT_EQ(command, NET_GETBOX);
    expect_whole_area(v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_LT(v[0], -0.1f);
    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
}

// A box or line pick asked for while a button is held waits for it to be
// let go, and meanwhile serves what else comes; the window resized then (a
// manager's drag ending, say, or another client) still leaves the pick its
// own events: every step after the resize reaches it, and it answers for
// the drag that follows.
TEST(DisplayServer, PickKeepsItsEventsWhenTheWindowIsResizedMeanwhile)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, 24);
    for (const int32_t code : {NET_GETBOX, NET_GETLINE}) {
        SCOPED_TRACE(code == NET_GETBOX ? "box" : "line");
        ServerRun s({"PORT", "127.0.0.1"}, disp, "", true);
        draw_window_for_a_pick(s, disp);
        if (HasFatalFailure())
            return;
        std::unique_ptr<Display, decltype(&XCloseDisplay)> d(XOpenDisplay(disp.c_str()), &XCloseDisplay);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(ardeno_test::xdotool_on(disp, {"mousedown", "1"}).status, 0);
        ASSERT_TRUE(s.send(code, Fields().i(1)));
        ardeno_test::ReportedGrabs reports(d.get(), s.reports(), s.connection(), s.pid());
        const auto drag = ardeno_test::run_pointer_steps(disp, reports, [&](Window grab) {
            // The resize reaches the server before any step: the pick
            // still waits for the button held to be let go.
            const Window shell = place::top_window(d.get(), grab);
            XWindowAttributes a{};
            XGetWindowAttributes(d.get(), shell, &a);
            XResizeWindow(d.get(), shell, static_cast<unsigned>(a.width + 40), static_cast<unsigned>(a.height + 30));
            XSync(d.get(), False);
            int ox = 0, oy = 0;
            Window child;
            XTranslateCoordinates(d.get(), grab, DefaultRootWindow(d.get()), 0, 0, &ox, &oy, &child);
            return ardeno_test::pointer_commands(0, 0,
                                                 {"move " + std::to_string(ox + 5) + " " + std::to_string(oy + 5),
                                                  "up 1", "move 0 0", "down 1", "move 3000 3000", "up 1"});
        });
        EXPECT_EQ(drag.status, 0) << drag.err;
        int32_t command = 0;
        std::vector<float> v;
        ASSERT_TRUE(s.receive_floats(&command, &v)) << drag.out << drag.err << s.output();
        EXPECT_EQ(command, code);
        expect_whole_area(v);
        ASSERT_TRUE(s.send(NET_EXIT));
        expect_orderly_end(s);
    }
}

namespace {

int32_t float_bits(float v)
{
    int32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What a printed plot shows, apart from where the page puts it (the two
// programs lay out the page each with its own table, a plot area a unit or
// two apart): every image with its size in cells, colour table and pixels,
// then every text with its justification, in the order drawn.
std::string ps_content(const std::string &path)
{
    std::istringstream in(ardeno_test::read_file(path));
    std::string out, line;
    bool image = false;
    while (std::getline(in, line)) {
        if (line == "% Information from the image:")
            image = true;
        if (image) {
            const bool placed = (line.size() >= 10 && line.compare(line.size() - 10, 10, " translate") == 0) ||
                                (line.size() >= 6 && line.compare(line.size() - 6, 6, " scale") == 0);
            if (!placed)
                out += line + "\n";
            if (line.rfind("grestore", 0) == 0)
                image = false;
            continue;
        }
        const size_t end = line.rfind(") ");
        if (line.rfind("(", 0) == 0 && end != std::string::npos && line.size() > 12 &&
            line.compare(line.size() - 12, 12, " just-string") == 0) {
            std::istringstream rest(line.substr(end + 2));
            std::string x, y, code;
            rest >> x >> y >> code;
            out += line.substr(0, end + 1) + " " + code + "\n";
        }
    }
    return out;
}

// The levels, styles, overlays, undefined value, distance, stretch, table
// and near flag shared by requests 49 and 66 (fields 8 to 22): three levels
// from 4 by 4, the surface image, the built-in table 2.
Fields &surface_dressing(Fields &f, std::vector<int32_t> overlays)
{
    return f.i(3).floats({4, 8, 12}).ints({2, 3, 4}).ints({0, 1, 2}).ints({0, 0, 0}).ints({1, 0, 0})
        .ints(overlays).f(-8421).f(1).floats({0, 20, 0, 255}).i(2).shorts({2}).shorts({2}).shorts({2}).i(0);
}

}  // namespace

// A surface dressed over the socket: a colour bar with its labels and a
// boxed scale (request 67, placed in fractions of the plot area), the bar
// moved by request 50, then printed by request 89. The same surface
// dressed by the stand-alone program's commands prints the same images
// and texts.
TEST(HeadlessServer, ColourScaleRequestsPrintAsTheirCommands)
{
    const std::string surface = "ReadSurface \"hills.dat\" REGULAR\nContourAddings Surface\nSurfaceStretch 0 60 0 255\n";

    ardeno_test::TempDir cmd;
    ardeno_test::write_file(cmd.file("hills.dat"), ardeno_test::read_file(ardeno_test::source_path("examples/hills.dat")));
    ardeno_test::write_file(
        cmd.file("dress.com"),
        surface +
            "ColorScale XStart=70% YStart=10% XEnd=76% YEnd=90% CFormat=\"%.2f\" Size=1.5 List= 0 \"zero\" 20 40 60\n"
            "ColorScale Mode=Boxes XStart=10% YStart=3% XEnd=55% YEnd=9% List= 10 \"low\" 30 \"mid\" 50 \"high\"\n"
            "DrawColorScale XStart=84% YStart=10% XEnd=90% YEnd=90%\n"
            "SendToFile File=\"dressed.ps\" Color\n");
    ardeno_test::RunOptions opt;
    opt.cwd = cmd.path();
    opt.env["DISPLAY"] = "";
    opt.env["HOME"] = cmd.path();
    const auto r = ardeno_test::run({ardeno_test::program_path(), "dress.com"}, opt);
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    const std::string by_commands = ps_content(cmd.file("dressed.ps"));
    ASSERT_NE(by_commands, "") << r.out << r.err;

    Headless h;
    ardeno_test::write_file(h.dir.file("hills.dat"), ardeno_test::read_file(ardeno_test::source_path("examples/hills.dat")));
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_COMMANDBLOCK, Fields().i(1).t(surface)));
    // Window, mode, corners, first and last level, label size as float
    // bits, side, label colour, no-tick flag, coordinate flag (0: fractions
    // of the plot area), format, list.
    ASSERT_TRUE(h.s.send(NET_COLORSCALE, Fields().i(1).i(0).f(0.70f).f(0.10f).f(0.76f).f(0.90f).i(0).i(255)
                                             .i(float_bits(1.5f)).i(0).i(3).i(0).i(0)
                                             .t("%.2f").t("0 \"zero\" 20 40 60")));
    ASSERT_TRUE(h.s.send(NET_COLORSCALE, Fields().i(1).i(1).f(0.10f).f(0.03f).f(0.55f).f(0.09f).i(0).i(255)
                                             .i(float_bits(1.0f)).i(0).i(3).i(0).i(0)
                                             .t("").t("10 \"low\" 30 \"mid\" 50 \"high\"")));
    ASSERT_TRUE(h.s.send(NET_COLORBAR, Fields().i(1).f(0.84f).f(0.10f).f(0.90f).f(0.90f)));
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, "dressed", 16)));
    h.sync();
    const std::string by_requests = ps_content(h.dir.file("dressed.ps"));
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(h.dir.file("dressed.ps"), &log)) << log;
    const std::string out = h.end();
    EXPECT_EQ(out.find("ignored"), std::string::npos) << out;
    // The raster, the bar and the boxes, in the start colour table.
    size_t images = 0;
    for (size_t at = by_requests.find("%  width = "); at != std::string::npos; at = by_requests.find("%  width = ", at + 1))
        ++images;
    EXPECT_EQ(images, 3u);
    EXPECT_NE(by_requests.find("050505 0a0a0a"), std::string::npos);
    for (const char *label : {"(zero) 1", "(40.00) 1", "(low) 3", "(high) 3"})
        EXPECT_NE(by_requests.find(label), std::string::npos) << label;
    EXPECT_EQ(by_requests, by_commands);
}

TEST(HeadlessServer, SurfaceRequestsDrawAndReplyNothing)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();

    // 49: a 12 x 10 grid, z = column + line.
    std::vector<float> grid;
    for (int k = 0; k < 120; ++k) grid.push_back(static_cast<float>(k % 12 + k / 12));
    Fields grid49 = Fields().i(1).i(12).i(10).f(0).f(12).f(0).f(10).floats(grid);
    ASSERT_TRUE(h.s.send(NET_DATASURF, surface_dressing(grid49, {1, 0, 0, 0}).t("%.1f")));
    h.sync();   // no reply came first: the query is answered with 1
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(1, 0, 1, "grid")));

    // 66: scattered points, the mesh.
    std::vector<float> x, y, z;
    for (int k = 0; k < 200; ++k) {
        x.push_back(static_cast<float>((k * 37) % 101) / 10.0f);
        y.push_back(static_cast<float>((k * 59) % 103) / 10.0f);
        z.push_back(x.back() + y.back());
    }
    Fields scattered = Fields().i(2).i(10).i(10).i(200).floats(x).floats(y).floats(z).i(0);
    ASSERT_TRUE(h.s.send(NET_IRREGSURF, surface_dressing(scattered, {0, 1, 0, 0})));
    h.sync();
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(2, 0, 1, "scattered")));

    // 120: the points counted per box, as percentages.
    std::vector<float> px, py;
    for (int k = 0; k < 1000; ++k) {
        px.push_back(static_cast<float>((k * 37) % 101) / 10.0f);
        py.push_back(static_cast<float>((k * 59) % 103) / 10.0f);
    }
    Fields density = Fields().i(3).i(0).i(0).i(1000).floats(px).floats(py).i(0).i(2).floats({0.1f, 0.2f})
        .ints({1, 2}).ints({0, 0}).ints({0, 0}).ints({0, 0}).ints({1, 0, 0, 0}).f(1).floats({0, 1, 0, 255}).i(2)
        .shorts({2}).shorts({2}).shorts({2}).i(0);
    for (int k = 0; k < 6; ++k) density.f(-8421);
    density.i(1);
    ASSERT_TRUE(h.s.send(NET_BUILDSURF, density));
    h.sync();
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(3, 0, 1, "density")));
    h.sync();

    for (const char *name : {"grid.ps", "scattered.ps", "density.ps"}) {
        SCOPED_TRACE(name);
        std::string log;
        EXPECT_TRUE(ardeno_test::gs_valid(h.dir.file(name), &log)) << log;
        std::ifstream in(h.dir.file(name));
        const std::string ps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The surface image is drawn where the overlays ask for it.
        const bool image = std::string(name) != "scattered.ps";
        EXPECT_EQ(ps.find("\ndrawcolorimage\n") != std::string::npos, image);
    }
    const std::string out = h.end();
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
}

// ---- The sibling image program ------------------------------------------------------

namespace {

// Frames 11 and 18 as the sibling program starts with them.
void start_as_sibling(ServerRun &s)
{
    ASSERT_TRUE(s.send(NET_COLORCELLS, sibling_cells_frame()));
    ASSERT_TRUE(s.send(NET_COLORTABLES, sibling_tables_frame(true)));
}

}  // namespace

TEST(HeadlessServer, SiblingStartsWithItsColoursAndEndsOnExit)
{
    ServerRun s({"-NODISPLAY", "PORT", "127.0.0.1"});
    ASSERT_TRUE(s.accept_server()) << s.output();
    start_as_sibling(s);
    EXPECT_EQ(waiting_frames(s), 1) << s.output();
    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
    EXPECT_EQ(s.output().find("Unexpected"), std::string::npos) << s.output();
}

// A first frame 11 not followed by the colour tables ends the server at
// once, without the end frame.
TEST(HeadlessServer, SiblingWithoutColourTablesEndsTheServer)
{
    struct Case {
        const char *what;
        int32_t command;
        Fields fields;
    };
    const Case cases[] = {
        {"hello", NET_HELLO, Fields()},
        {"18 with five fields", NET_COLORTABLES,
         Fields().i(1).cells(sibling_cells(4)).cells(sibling_cells(4)).shorts({1}).shorts({1})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ServerRun s({"-NODISPLAY", "PORT", "127.0.0.1"});
        ASSERT_TRUE(s.accept_server()) << s.output();
        ASSERT_TRUE(s.send(NET_COLORCELLS, sibling_cells_frame()));
        ASSERT_TRUE(s.send(c.command, c.fields));
        EXPECT_TRUE(s.connection_closed());  // closed with nothing sent
        EXPECT_EQ(s.wait_exit(), 255);
        EXPECT_NE(s.output().find("Ardeno_ob Unexpected datatype !!\n"), std::string::npos) << s.output();
    }
}

// Without the colour exchange at start-up, 18 and 19 still reach the
// dispatcher: the colour-table curves are drawn in their window.
TEST(HeadlessServer, SiblingFramesThroughTheDispatcher)
{
    Headless h;
    ASSERT_TRUE(h.start()) << h.s.output();
    ASSERT_TRUE(h.s.send(NET_COLORTABLES, sibling_tables_frame(true)));
    ASSERT_TRUE(h.s.send(NET_LUTCURVES, sibling_curves_frame(sibling_table(1, 0), sibling_table(-1, 255),
                                                             sibling_table(0, 128))));
    h.sync();
    ASSERT_TRUE(h.s.send(NET_OUTPUT, output(-1, 0, 1, "lut")));
    h.sync();
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(h.dir.file("lut.ps"), &log)) << log;
    const std::string ps = ardeno_test::read_file(h.dir.file("lut.ps"));
    for (const char *text : {"(Build LUT)", "(Pixel value)", "(Intensity)"})
        EXPECT_NE(ps.find(text), std::string::npos) << text;
    const std::string out = h.end();
    EXPECT_EQ(out.find("ignored"), std::string::npos) << out;
}

namespace {

// A display server started by the sibling program: its colours, then its
// curves open the drawing dialog, whose colour map (the program's own) on
// an 8-bit screen holds the sibling's cells.
void sibling_dialog_on(int depth)
{
    ARDENO_NEED_PRIVATE_DISPLAY(disp, depth);
    ServerRun s({"PORT", "127.0.0.1"}, disp, "", true);
    ASSERT_TRUE(s.accept_server()) << s.output();
    start_as_sibling(s);
    ASSERT_TRUE(s.send(NET_LUTCURVES, sibling_curves_frame(sibling_table(1, 0), sibling_table(-1, 255),
                                                           sibling_table(0, 128))));
    EXPECT_EQ(frames_after_catching_up(s), 1);
    std::vector<std::string> ids;
    when_idle(s, [&] { return !(ids = shells_named(disp, "^Ardeno_RGB_drawing$")).empty(); });
    ASSERT_EQ(ids.size(), 1u) << s.output();
    if (depth == 8) {
        Display *dpy = XOpenDisplay(disp.c_str());
        ASSERT_NE(dpy, nullptr);
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(dpy, static_cast<Window>(std::stoul(ids[0])), &a));
        XColor got[256];
        for (int k = 0; k < 256; ++k)
            got[k].pixel = static_cast<unsigned long>(k);
        XQueryColors(dpy, a.colormap, got, 256);
        XCloseDisplay(dpy);
        const auto cells = sibling_cells(256);
        int same = 0;
        for (int k = 0; k < 256; ++k)
            same += got[k].red >> 8 == cells[static_cast<size_t>(k)].red >> 8 &&
                    got[k].green >> 8 == cells[static_cast<size_t>(k)].green >> 8 &&
                    got[k].blue >> 8 == cells[static_cast<size_t>(k)].blue >> 8;
        EXPECT_EQ(same, 256);
    }
    ASSERT_TRUE(s.send(NET_EXIT));
    expect_orderly_end(s);
}

}  // namespace

TEST(DisplayServer, SiblingCurvesOpenTheDrawingDialog) { sibling_dialog_on(24); }
TEST(DisplayServer, SiblingCellsInTheProgramsColourMapOnEightBits) { sibling_dialog_on(8); }
