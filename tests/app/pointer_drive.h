// Driving the pointer with xdotool while a tool of this process runs its
// own grab loop: the driver runs as a child, waits until the grab has
// confined the pointer into the window, then takes its steps.
#pragma once

#include <gtest/gtest.h>   // before X11, whose None would hide its own

#include "support/process.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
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

// Runs `tool` here while a driver script moves the pointer over `window`
// of `display`: the pointer starts outside the window, the driver waits
// for the grab (the pointer confined into the window), then runs the
// xdotool steps given in window coordinates ("move X Y", "down B", "up B",
// "click B"), a short pause before each. When the tool has not returned
// some time after the steps (on a loaded machine the grab can come after
// the driver stopped waiting, and the steps then went to the window
// before it), the steps run again, at most a few times.
inline RunResult drive_pointer(Display *display, const std::string &display_name, Window window,
                               const std::vector<std::string> &steps, const std::function<void()> &tool)
{
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    xdotool_on(display_name, {"mousemove", "0", "0"});
    std::string script = "ox=" + std::to_string(ox) + " oy=" + std::to_string(oy) + " ww=" + std::to_string(a.width) +
                         " wh=" + std::to_string(a.height) + R"SH(
end=$((SECONDS + 30))
while [ "$SECONDS" -lt "$end" ]; do
  eval "$(xdotool getmouselocation --shell)"
  if [ "$X" -ge "$ox" ] && [ "$X" -lt $((ox + ww)) ] && [ "$Y" -ge "$oy" ] && [ "$Y" -lt $((oy + wh)) ]; then break; fi
  sleep 0.01
done
step() { sleep 0.15; "$@"; }
)SH";
    for (const std::string &s : steps) {
        std::istringstream in(s);
        std::string verb;
        in >> verb;
        if (verb == "move") {
            int x, y;
            in >> x >> y;
            script += "step xdotool mousemove " + std::to_string(ox + x) + " " + std::to_string(oy + y) + "\n";
        } else {
            std::string b;
            in >> b;
            script += "step xdotool " +
                      std::string(verb == "down" ? "mousedown" : verb == "up" ? "mouseup" : "click") + " " + b + "\n";
        }
    }
    RunResult result;
    std::atomic<bool> done{false};
    std::thread driver([&] {
        RunOptions opt;
        opt.env["DISPLAY"] = display_name;
        opt.timeout_seconds = 60;
        for (int attempt = 0; attempt < 4 && !done; ++attempt) {
            result = run({"bash", "-c", script}, opt);
            for (int k = 0; k < 400 && !done; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    tool();
    done = true;
    driver.join();
    return result;
}

}  // namespace ardeno_test
