// Driving the pointer with xdotool while a tool of this process runs its
// own grab loop: the driver runs in a thread of its own, waits until the
// tool reports its grab, then takes its steps one by one, each time waiting
// until the tool has seen the step.
#pragma once

#include <gtest/gtest.h>   // before X11, whose None would hide its own

#include "base/hooks.h"
#include "support/process.h"

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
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

// Runs `tool` here while a driver moves the pointer over `window` of
// `display`: the pointer starts outside the window; once the tool has
// taken its grab, the driver runs the xdotool steps given in window
// coordinates ("move X Y", "down B", "up B", "click B"). After each step
// it sends a marker event to the grab window and waits until the grab
// loop has read it (every event of the step was read before it), or, for
// a loop that polls the pointer, until the loop has read the pointer
// twice since the step; once the tool has returned, the steps left run
// without waits.
inline RunResult drive_pointer(Display *display, const std::string &display_name, Window window,
                               const std::vector<std::string> &steps, const std::function<void()> &tool)
{
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    std::vector<std::vector<std::string>> commands;
    for (const std::string &s : steps) {
        std::istringstream in(s);
        std::string verb;
        in >> verb;
        if (verb == "move") {
            int x, y;
            in >> x >> y;
            commands.push_back({"mousemove", std::to_string(ox + x), std::to_string(oy + y)});
        } else {
            std::string b;
            in >> b;
            commands.push_back({verb == "down" ? "mousedown" : verb == "up" ? "mouseup" : "click", b});
        }
    }
    xdotool_on(display_name, {"mousemove", "0", "0"});

    GrabWatch &watch = GrabWatch::instance();
    {
        std::lock_guard<std::mutex> lock(watch.mutex);
        watch.step_atom = XInternAtom(display, "_ARDENO_POINTER_STEP", False);
        watch.window = 0;
        watch.grabbed = false;
        watch.marker = 0;
        watch.polls = 0;
        watch.done = false;
    }
    const auto saved = shell_hooks.pointer_grab_seen;
    shell_hooks.pointer_grab_seen = &GrabWatch::seen;

    RunResult result;
    result.status = 0;
    std::thread driver([&] {
        Display *own = XOpenDisplay(display_name.c_str());
        if (!own) {
            result = {1, "", "the driver cannot open " + display_name};
            return;
        }
        std::unique_lock<std::mutex> lock(watch.mutex);
        // A bound on each wait: a tool that never reports fails the run
        // instead of hanging it.
        auto wait = [&](const char *what, const auto &ready) {
            if (watch.changed.wait_for(lock, std::chrono::seconds(60), [&] { return watch.done || ready(); }))
                return true;
            result = {1, "", std::string("the pointer tool never ") + what};
            return false;
        };
        if (wait("took its grab", [&] { return watch.grabbed; })) {
            long marker = 0;
            // Every step runs, also after the tool has returned: a button
            // left held would hold up what comes next.
            for (const auto &command : commands) {
                const Window target = watch.window;
                lock.unlock();
                const RunResult r = xdotool_on(display_name, command);
                lock.lock();
                if (r.status != 0) {
                    result = r;
                    break;
                }
                if (watch.done)
                    continue;
                lock.unlock();
                XEvent ev{};
                ev.xclient.type = ClientMessage;
                ev.xclient.window = target;
                ev.xclient.message_type = watch.step_atom;
                ev.xclient.format = 32;
                ev.xclient.data.l[0] = ++marker;
                XSendEvent(own, target, False, 0, &ev);
                XSync(own, False);
                lock.lock();
                const long polls = watch.polls;
                if (!wait("saw a step", [&] { return watch.marker >= marker || watch.polls >= polls + 2; }))
                    break;
            }
        }
        lock.unlock();
        XCloseDisplay(own);
    });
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

}  // namespace ardeno_test
