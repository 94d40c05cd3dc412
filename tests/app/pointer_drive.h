// Driving the pointer with xdotool while a tool of this process runs its
// own grab loop: the driver runs in a thread of its own, waits until the
// tool reports its grab, then takes its steps one by one, each time waiting
// until the tool has seen the step.
#pragma once

#include <gtest/gtest.h>   // before X11, whose None would hide its own

#include "base/hooks.h"
#include "support/foreign_windows.h"
#include "support/process.h"

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ardeno_test {

inline bool have_xdotool() { return run({"sh", "-c", "command -v xdotool"}).status == 0; }

inline RunResult xdotool_on(const std::string &display_name, std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    RunOptions opt;
    opt.env["DISPLAY"] = display_name;
    opt.timeout_seconds = 20;
    return run(args, opt);
}

// What the grab loops of this process report through
// shell_hooks.pointer_grab_seen while a driver runs.
struct GrabWatch {
    std::mutex mutex;
    std::condition_variable changed;
    Atom step_atom = 0;        // message type of the driver's step markers
    unsigned long window = 0;  // the window of the last grab taken
    bool grabbed = false;
    long marker = 0;           // the last step marker a grab loop read
    long polls = 0;            // passes of a polling grab loop
    bool done = false;         // the tool has returned

    // Forgets what earlier drives saw, before a new one starts.
    void restart(Atom step)
    {
        std::lock_guard<std::mutex> lock(mutex);
        step_atom = step;
        window = 0;
        grabbed = false;
        marker = 0;
        polls = 0;
        done = false;
    }
    static GrabWatch &instance()
    {
        static GrabWatch watch;
        return watch;
    }
    static void seen(int kind, unsigned long window, const void *event)
    {
        GrabWatch &w = instance();
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            if (kind == 0) {
                w.grabbed = true;
                w.window = window;
            } else if (kind == 2) {
                ++w.polls;
            } else if (event) {
                const XEvent &ev = *static_cast<const XEvent *>(event);
                if (ev.type == ClientMessage && ev.xclient.message_type == w.step_atom)
                    w.marker = ev.xclient.data.l[0];
            }
        }
        w.changed.notify_all();
    }
};

// What a driver needs to hear from the pointer tool it drives, through
// whatever channel the tool reports on. Each wait is bounded: a tool that
// never reports fails the run instead of hanging it.
class GrabReports {
public:
    virtual ~GrabReports() = default;
    // Until the tool has taken its grab (true, with the grab's window) or
    // has returned; false with the reason when neither came.
    virtual bool wait_grab(Window *window, std::string *why) = 0;
    // Passes of a polling grab loop reported so far.
    virtual long polls() = 0;
    // Until the grab loop has read step marker `marker` (every event of the
    // step was read before it), or has read the pointer twice since `polls`
    // was polls_before, or the tool has returned; false with the reason
    // when none of these came.
    virtual bool wait_step(long marker, long polls_before, std::string *why) = 0;
    // The tool has returned.
    virtual bool done() = 0;
    // Until the tool has returned (true), or no report came for a minute.
    virtual bool wait_done() = 0;
    // What the reports said so far, for a failure's message.
    virtual std::string account() { return {}; }
};

// The message type of the driver's step markers on display d.
inline Atom step_marker_atom(Display *d) { return XInternAtom(d, "_ARDENO_POINTER_STEP", False); }

// Turns steps ("move X Y", "down B", "up B", "click B", "key NAME"; X and
// Y relative to the point ox, oy of the root window) into xdotool commands.
inline std::vector<std::vector<std::string>> pointer_commands(int ox, int oy, const std::vector<std::string> &steps)
{
    std::vector<std::vector<std::string>> commands;
    for (const std::string &s : steps) {
        std::istringstream in(s);
        std::string verb;
        in >> verb;
        if (verb == "move") {
            int x, y;
            in >> x >> y;
            commands.push_back({"mousemove", std::to_string(ox + x), std::to_string(oy + y)});
        } else if (verb == "key") {
            std::string name;
            in >> name;
            commands.push_back({"key", name});
        } else {
            std::string b;
            in >> b;
            commands.push_back({verb == "down" ? "mousedown" : verb == "up" ? "mouseup" : "click", b});
        }
    }
    return commands;
}

// The driver: once the tool has taken its grab, runs the xdotool commands
// that commands_for gives for the grab's window, one by one. After each it
// sends a marker event to the grab window and waits until the tool has
// seen the step (GrabReports::wait_step); once the tool has returned, the
// commands left run without waits (a button left held would hold up what
// comes next).
inline RunResult run_pointer_steps(
    const std::string &display_name, GrabReports &reports,
    const std::function<std::vector<std::vector<std::string>>(Window grab)> &commands_for)
{
    Display *own = XOpenDisplay(display_name.c_str());
    if (!own)
        return {1, "", "the driver cannot open " + display_name};
    RunResult result;
    result.status = 0;
    const Atom step_atom = step_marker_atom(own);
    Window target = 0;
    std::string why;
    if (!reports.wait_grab(&target, &why)) {
        result = {1, "", why + "; " + reports.account()};
    } else {
        long marker = 0;
        const auto commands = commands_for(target);
        for (size_t k = 0; k < commands.size(); ++k) {
            const auto &command = commands[k];
            std::string line = "xdotool";
            for (const std::string &word : command)
                line += " " + word;
            const RunResult r = xdotool_on(display_name, command);
            if (r.status != 0) {
                result = r;
                result.err = line + (r.timed_out ? ": timed out" : ": failed") + (r.err.empty() ? "" : ": " + r.err);
                break;
            }
            if (reports.done())
                continue;
            send_client_message(own, target, step_atom, {++marker});
            XSync(own, False);
            if (!reports.wait_step(marker, reports.polls(), &why)) {
                result = {1, "",
                          why + ": step " + std::to_string(k + 1) + " of " + std::to_string(commands.size()) + " (" +
                              line + ", marker " + std::to_string(marker) + "); " + reports.account()};
                break;
            }
        }
    }
    XCloseDisplay(own);
    // A tool still waiting after the last step fails the run instead of
    // hanging it: a slow drag ends its wait for a press or a release, and
    // for a motion without and then with a button held.
    int rescues = 0;
    for (; rescues < 2 && !reports.wait_done(); ++rescues) {
        if (result.status == 0)
            result = {1, "", "the pointer tool did not return after the steps"};
        for (const std::vector<std::string> &step : std::vector<std::vector<std::string>>{
                 {"mousemove_relative", "--", "1", "1"},
                 {"mousedown", "1"},
                 {"mousemove_relative", "--", "-1", "-1"},
                 {"mouseup", "1"}})
            xdotool_on(display_name, step);
    }
    if (result.status != 0)
        result.err += "; then " + std::to_string(rescues) + " rescue drag(s): " + reports.account();
    return result;
}

// The reports of the grab loops of this process, through
// shell_hooks.pointer_grab_seen (GrabWatch), to a driver in another thread.
class WatchedGrabs : public GrabReports {
public:
    bool wait_grab(Window *window, std::string *why) override
    {
        GrabWatch &w = GrabWatch::instance();
        std::unique_lock<std::mutex> lock(w.mutex);
        if (!wait(lock, [&] { return w.grabbed; })) {
            *why = "the pointer tool never took its grab";
            return false;
        }
        *window = w.window;
        return true;
    }
    long polls() override
    {
        GrabWatch &w = GrabWatch::instance();
        std::lock_guard<std::mutex> lock(w.mutex);
        return w.polls;
    }
    bool wait_step(long marker, long polls_before, std::string *why) override
    {
        GrabWatch &w = GrabWatch::instance();
        std::unique_lock<std::mutex> lock(w.mutex);
        if (wait(lock, [&] { return w.marker >= marker || w.polls >= polls_before + 2; }))
            return true;
        *why = "the pointer tool never saw a step";
        return false;
    }
    bool done() override
    {
        GrabWatch &w = GrabWatch::instance();
        std::lock_guard<std::mutex> lock(w.mutex);
        return w.done;
    }
    bool wait_done() override
    {
        std::unique_lock<std::mutex> lock(GrabWatch::instance().mutex);
        return wait(lock, [] { return false; });
    }
    std::string account() override
    {
        GrabWatch &w = GrabWatch::instance();
        std::lock_guard<std::mutex> lock(w.mutex);
        return "last marker read " + std::to_string(w.marker) + ", " + std::to_string(w.polls) + " polls";
    }

private:
    // A bound on each wait, for a tool that never reports.
    template <class Ready>
    static bool wait(std::unique_lock<std::mutex> &lock, const Ready &ready)
    {
        GrabWatch &w = GrabWatch::instance();
        return w.changed.wait_for(lock, std::chrono::seconds(60), [&] { return w.done || ready(); });
    }
};

// Runs `tool` here while a driver moves the pointer over `window` of
// `display`: the pointer starts outside the window (at `start` of the
// window when given, without a motion the tool could see); once the tool has
// taken its grab, the driver runs the steps given in window coordinates
// (see pointer_commands and run_pointer_steps), each time waiting until
// the tool's grab loop has read the step's marker or, for a loop that polls
// the pointer, has read the pointer twice since the step.
inline RunResult drive_pointer(Display *display, const std::string &display_name, Window window,
                               const std::vector<std::string> &steps, const std::function<void()> &tool,
                               const std::pair<int, int> *start = nullptr)
{
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    const auto commands = pointer_commands(ox, oy, steps);
    if (start)
        xdotool_on(display_name, {"mousemove", std::to_string(ox + start->first), std::to_string(oy + start->second)});
    else
        xdotool_on(display_name, {"mousemove", "0", "0"});
    // The motion has reached the server before the tool takes its grab.
    XSync(display, False);

    GrabWatch &watch = GrabWatch::instance();
    watch.restart(step_marker_atom(display));
    const auto saved = shell_hooks.pointer_grab_seen;
    shell_hooks.pointer_grab_seen = &GrabWatch::seen;

    RunResult result;
    WatchedGrabs reports;
    std::thread driver([&] { result = run_pointer_steps(display_name, reports, [&](Window) { return commands; }); });
    tool();
    {
        std::lock_guard<std::mutex> lock(watch.mutex);
        watch.done = true;
    }
    watch.changed.notify_all();
    driver.join();
    shell_hooks.pointer_grab_seen = saved;
    return result;
}

// The reports of a pointer tool in another process: the "grab" packets on
// `reports` (see Ard_take_report_fd in src/server/server.h), while `finished`
// becoming readable (the tool's answer on its connection, say) tells that
// the tool has returned; the driver reads nothing from it.
class ReportedGrabs : public GrabReports {
public:
    // tool: the process that reports, when known, for what account() says
    // of it.
    ReportedGrabs(Display *display, int reports, int finished, pid_t tool = -1)
        : step_atom_(step_marker_atom(display)), reports_(reports), finished_(finished), tool_(tool)
    {
    }
    bool wait_grab(Window *window, std::string *why) override
    {
        if (!wait([&] { return grabbed_; }, why, "took its grab"))
            return false;
        *window = window_;
        return true;
    }
    long polls() override { return polls_; }
    bool wait_step(long marker, long polls_before, std::string *why) override
    {
        return wait([&] { return marker_ >= marker || polls_ >= polls_before + 2; }, why, "saw a step");
    }
    bool done() override
    {
        if (!done_) {
            pollfd p{finished_, POLLIN, 0};
            done_ = poll(&p, 1, 0) > 0;
        }
        return done_;
    }
    bool wait_done() override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            // Reports are still read, so that a tool sending them is never
            // held up by a full socket.
            pollfd p[2] = {{reports_, POLLIN, 0}, {finished_, POLLIN, 0}};
            if (left <= 0 || poll(p, 2, static_cast<int>(left)) <= 0)
                return false;
            if (p[0].revents & POLLIN)
                read_report();
            else if (p[0].revents & (POLLHUP | POLLERR))
                reports_ = -1;   // poll skips it from now on
            if (p[1].revents)
                done_ = true;
        }
        return true;
    }
    std::string account() override
    {
        return std::to_string(reports_read_) + " reports (" + std::to_string(grab_reports_) + " from the grab loop, " +
               std::to_string(polls_) + " polls), last marker read " + std::to_string(marker_) + ", last report \"" +
               last_report_ + "\"" + (done_ ? ", the tool has returned" : "") + tool_state();
    }

private:
    // Reads reports until ready() or the tool has returned; a bound on the
    // wait for the next of them, for a tool that never reports.
    template <class Ready>
    bool wait(const Ready &ready, std::string *why, const char *what)
    {
        while (!ready() && !done_) {
            pollfd p[2] = {{reports_, POLLIN, 0}, {finished_, POLLIN, 0}};
            if (poll(p, 2, 60000) <= 0) {
                *why = std::string("the pointer tool never ") + what;
                return false;
            }
            if (p[0].revents & POLLIN)
                read_report();
            else if (p[0].revents & (POLLHUP | POLLERR)) {
                *why = "the pointer tool's reports ended";
                return false;
            }
            if (p[1].revents)
                done_ = true;
        }
        return true;
    }
    // The tool process's state letter as the kernel shows it (R running,
    // S asleep, T stopped, Z ended, ...), or that it is gone.
    std::string tool_state() const
    {
        if (tool_ <= 0)
            return {};
        const ProcessState p = process_state(tool_);
        return p.state ? ", the tool process in state " + std::string(1, p.state) : ", the tool process is gone";
    }
    void read_report()
    {
        char text[128];
        const ssize_t n = recv(reports_, text, sizeof text - 1, 0);
        if (n <= 0)
            return;
        text[n] = 0;
        ++reports_read_;
        last_report_ = text;
        std::istringstream in(text);
        std::string tag;
        int kind = -1;
        unsigned long window = 0;
        long type = 0, message = 0, datum = 0;
        if (!(in >> tag) || tag != "grab")
            return;
        in >> kind >> window >> type >> message >> datum;
        ++grab_reports_;
        if (kind == 0) {
            grabbed_ = true;
            window_ = window;
        } else if (kind == 2) {
            ++polls_;
        } else if (kind == 1 && type == ClientMessage && static_cast<Atom>(message) == step_atom_) {
            marker_ = datum;
        }
    }

    Atom step_atom_;
    int reports_, finished_;
    pid_t tool_;
    bool grabbed_ = false, done_ = false;
    Window window_ = 0;
    long marker_ = 0, polls_ = 0;
    long reports_read_ = 0, grab_reports_ = 0;
    std::string last_report_;
};

}  // namespace ardeno_test
