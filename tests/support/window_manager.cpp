// Starts twm, openbox, fluxbox or icewm on an Xvfb of its own and waits for it by its
// frames.
#include "support/window_manager.h"

#include "support/foreign_windows.h"
#include "support/process.h"
#include "test_paths.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

extern char **environ;

namespace ardeno_test {
namespace {

// Every window framed with a title bar, dialogs too; the position a
// program gives is kept (twm would otherwise let the user place each new
// window with the pointer); no server grab while it works.
constexpr const char *kTwmrc = "NoGrabServer\n"
                               "DecorateTransients\n"
                               "UsePPosition \"on\"\n";

// openbox's own defaults (theme, placement that keeps a program's
// position, one desktop); an empty file keeps the system's rc.xml out.
constexpr const char *kOpenboxRc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                   "  <desktops><number>1</number></desktops>\n"
                                   "</openbox_config>\n";

// fluxbox's settings: its toolbar across the bottom, always on top and
// never hidden, so that the work area ends above it; its other files
// (keys, menus, styles) are looked for in the directory given as HOME.
// The toolbar shows the desktop's name only: a list of the windows there
// has fluxbox lay out and draw a button for every window anew each time
// it frames one, several times the work of the framing itself.
constexpr const char *kFluxboxInit = "session.configVersion: 13\n"
                                     "session.screen0.workspaces: 1\n"
                                     "session.screen0.toolbar.visible: true\n"
                                     "session.screen0.toolbar.placement: BottomCenter\n"
                                     "session.screen0.toolbar.widthPercent: 100\n"
                                     "session.screen0.toolbar.layer: Dock\n"
                                     "session.screen0.toolbar.autoHide: false\n"
                                     "session.screen0.toolbar.maxOver: false\n"
                                     "session.screen0.toolbar.tools: workspacename\n";

// icewm's preferences: its taskbar along the bottom, never hidden, so that
// the work area ends above it; one desktop; none of the taskbar's monitors
// (clock, mail, load), which redraw on a timer of their own.
constexpr const char *kIcewmPreferences = "ShowTaskBar=1\n"
                                          "TaskBarAtTop=0\n"
                                          "TaskBarAutoHide=0\n"
                                          "WorkspaceNames=\" 1 \"\n"
                                          "TaskBarShowWorkspaces=0\n"
                                          "TaskBarShowClock=0\n"
                                          "TaskBarShowMailboxStatus=0\n"
                                          "TaskBarShowCPUStatus=0\n"
                                          "TaskBarShowNetStatus=0\n"
                                          "TaskBarShowMEMStatus=0\n"
                                          "TaskBarShowAPMStatus=0\n";

// The environment of the manager: this one with its display set and, for
// settings, caches and data of its own, the XDG directories (and, for
// fluxbox, which knows no other, HOME; for icewm, ICEWM_PRIVCFG) moved to
// `dir`. fluxbox and icewm also find no programs (PATH is `dir` too):
// fluxbox would run one to set a wallpaper, which says on the screen that
// it found no tool for it and outlives it.
std::vector<std::string> manager_environment(const std::string &display, const std::string &dir, bool home)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (name != "DISPLAY" && name != "XDG_CONFIG_HOME" && name != "XDG_CACHE_HOME" &&
            name != "XDG_DATA_HOME" && name != "XDG_CONFIG_DIRS" && name != "ICEWM_PRIVCFG" &&
            !(home && (name == "HOME" || name == "PATH")))
            env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("ICEWM_PRIVCFG=" + dir);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS"})
        env.push_back(std::string(name) + "=" + dir);
    if (home) {
        env.push_back("HOME=" + dir);
        env.push_back("PATH=" + dir);
    }
    return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> p;
    for (std::string &s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Maps a 1 x 1 window at the top left corner of d's screen and waits until
// the manager has reparented it: returns the window it was put in (the
// manager's); 0 when the process behind `ended` (a pidfd, or -1) ends
// first or nothing comes for a minute, the guard against a manager that
// never answers. The window is destroyed again.
Window framed_probe(Display *d, int ended)
{
    const Window root = DefaultRootWindow(d);
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(d, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.width = hints.height = 1;
    XSetWMNormalHints(d, probe, &hints);
    XMapWindow(d, probe);
    XFlush(d);
    Window framed = 0;
    for (;;) {
        XEvent e;
        while (!framed && XCheckTypedWindowEvent(d, probe, ReparentNotify, &e))
            framed = e.xreparent.parent != root ? e.xreparent.parent : 0;
        if (framed)
            break;
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {ended, POLLIN, 0}};
        if (poll(fds, ended >= 0 ? 2 : 1, 60000) <= 0 || (fds[0].revents & (POLLERR | POLLHUP)) ||
            fds[1].revents != 0)
            break;
        XEventsQueued(d, QueuedAfterReading);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    // Nothing of the probe is left for the caller's event loop.
    XEvent e;
    while (XCheckWindowEvent(d, probe, StructureNotifyMask, &e)) {
    }
    return framed;
}

// The values of a property of the root window of type `type` and format
// 32; none when it is not set so.
std::vector<unsigned long> root_values(Display *d, const char *name, Atom type)
{
    std::vector<unsigned long> v;
    Atom got = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 4096, False, type, &got, &format,
                           &n, &after, &data) == Success &&
        got == type && format == 32)
        v.assign(reinterpret_cast<const unsigned long *>(data), reinterpret_cast<const unsigned long *>(data) + n);
    if (data)
        XFree(data);
    return v;
}

// The windows of other clients at w and below it, down to `depth` levels,
// that the manager manages (a frame holds its client two or three levels
// down); not below a managed one. (icewm gives its taskbar a state of its
// own now and then.)
void managed_under(Display *d, Window w, int depth, std::vector<unsigned long> &found, XID manager_base,
                   XID id_mask)
{
    if ((w & ~id_mask) != manager_base && wm_state(d, w) >= 0) {
        found.push_back(w);
        return;
    }
    if (depth > 0)
        for (Window k : child_windows(d, w))
            managed_under(d, k, depth - 1, found, manager_base, id_mask);
}

// The windows the manager lists as its clients (_NET_CLIENT_LIST), those
// that still exist: fluxbox may keep a window destroyed at once (the frame
// probe) in the list until it next changes it.
std::vector<unsigned long> listed_clients(Display *d)
{
    std::vector<unsigned long> listed = root_values(d, "_NET_CLIENT_LIST", XA_WINDOW);
    std::erase_if(listed, [d](unsigned long w) {
        XWindowAttributes a{};
        return !XGetWindowAttributes(d, w, &a);
    });
    return listed;
}

ManagedScreen::State state_of(Display *d, XID manager_base, XID id_mask)
{
    ManagedScreen::State s;
    // Motif's drag window: made for the first toolkit on the screen, for
    // every later one (it outlives its maker), off the screen.
    const std::vector<unsigned long> drag = root_values(d, "_MOTIF_DRAG_WINDOW", XA_WINDOW);
    for (Window w : child_windows(d, DefaultRootWindow(d))) {
        if (std::find(drag.begin(), drag.end(), w) != drag.end())
            continue;
        XWindowAttributes a{};
        if ((w & ~id_mask) != manager_base && XGetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped)
            s.shown.push_back(w);
        managed_under(d, w, 3, s.managed, manager_base, id_mask);
    }
    s.client_list = listed_clients(d);
    s.desktop = root_values(d, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    s.area = root_values(d, "_NET_WORKAREA", XA_CARDINAL);
    for (auto *v : {&s.shown, &s.managed, &s.client_list})
        std::sort(v->begin(), v->end());
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &s.pointer_x, &s.pointer_y, &wx, &wy, &mask);
    return s;
}

// A window as a failure message names it: its number, and the name of it
// or of the first named window in it (a frame's client).
std::string window_called(Display *d, Window w)
{
    char number[32];
    std::snprintf(number, sizeof number, "0x%lx", w);
    std::string name;
    const std::function<bool(Window, int)> find = [&](Window at, int depth) {
        char *title = nullptr;
        if (XFetchName(d, at, &title) && title)
            name = title;
        if (title)
            XFree(title);
        if (!name.empty())
            return true;
        if (depth > 0)
            for (Window k : child_windows(d, at))
                if (find(k, depth - 1))
                    return true;
        return false;
    };
    find(w, 3);
    return std::string(number) + (name.empty() ? "" : " \"" + name + "\"");
}

std::string numbers(const std::vector<unsigned long> &v)
{
    std::string s = "{";
    for (unsigned long x : v)
        s += (s.size() > 1 ? " " : "") + std::to_string(x);
    return s + "}";
}

// What differs between the state first noted and now, one line each.
std::string differences(Display *d, const ManagedScreen::State &first, const ManagedScreen::State &now)
{
    std::string out;
    auto windows = [&](const char *what, const std::vector<unsigned long> &was, const std::vector<unsigned long> &is) {
        std::vector<unsigned long> added, gone;
        std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(added));
        std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(gone));
        for (unsigned long w : added)
            out += std::string("\n  ") + what + " now: " + window_called(d, w);
        for (unsigned long w : gone)
            out += std::string("\n  ") + what + " no longer: " + window_called(d, w);
    };
    windows("shown on the root window", first.shown, now.shown);
    windows("managed", first.managed, now.managed);
    if (now.client_list != first.client_list)
        out += "\n  the manager's list of clients " + numbers(now.client_list) + ", was " + numbers(first.client_list);
    if (now.desktop != first.desktop)
        out += "\n  the current desktop " + numbers(now.desktop) + ", was " + numbers(first.desktop);
    if (now.area != first.area)
        out += "\n  the work area " + numbers(now.area) + ", was " + numbers(first.area);
    return out;
}

// Until the manager has settled after its start, the root window's
// property changes waking the wait: it lists no window of another client's
// that exists (the frame probe let go), and fluxbox announces the work
// area its toolbar leaves (icewm announces its own only once it shows a
// window: left_over() takes it when it comes). "" once it has; what it
// announces when that does not come within a minute.
std::string settled_after_start(Display *d, WindowManager manager, XID manager_base, XID id_mask)
{
    if (manager == WindowManager::Twm)
        return "";
    const bool panel = manager == WindowManager::Fluxbox;
    std::vector<unsigned long> area, clients;
    const bool settled = until_root_settles(d, [&] {
        area = root_values(d, "_NET_WORKAREA", XA_CARDINAL);
        clients = listed_clients(d);
        const bool others = std::any_of(clients.begin(), clients.end(),
                                        [&](unsigned long w) { return (w & ~id_mask) != manager_base; });
        return !others && (!panel || (area.size() >= 4 &&
                                      area[3] < static_cast<unsigned long>(DisplayHeight(d, DefaultScreen(d)))));
    });
    return settled ? "" : "work area " + numbers(area) + ", clients " + numbers(clients);
}

}  // namespace

const char *window_manager_name(WindowManager manager)
{
    switch (manager) {
    case WindowManager::Openbox:
        return "openbox";
    case WindowManager::Fluxbox:
        return "fluxbox";
    case WindowManager::Icewm:
        return "icewm";
    case WindowManager::Twm:
        break;
    }
    return "twm";
}

ManagedScreen::ManagedScreen(const std::string &screen, WindowManager manager, bool start)
    : manager_(manager)
{
    xvfb_ = launch_xvfb(screen);
    if (xvfb_.pid < 0) {
        fault_ = "Xvfb " + screen + " did not start";
        return;
    }
    name_ = xvfb_.name;
    if (start)
        start_manager();
}

bool ManagedScreen::start_manager()
{
    if (name_.empty() || wm_ > 0)
        return !name_.empty();
    const std::string wm = window_manager_name(manager_);
    const bool fluxbox = manager_ == WindowManager::Fluxbox, icewm = manager_ == WindowManager::Icewm;
    const std::string rc = dir_.file(manager_ == WindowManager::Openbox ? "rc.xml"
                                     : fluxbox                          ? "init"
                                     : icewm                            ? "preferences"
                                                                        : "twmrc");
    write_file(rc, manager_ == WindowManager::Openbox ? kOpenboxRc
                   : fluxbox                          ? kFluxboxInit
                   : icewm                            ? kIcewmPreferences
                                                      : kTwmrc);
    // The manager's warnings (twm's fonts of charsets it lacks) go nowhere.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args =
        manager_ == WindowManager::Openbox ? std::vector<std::string>{"openbox", "--sm-disable", "--config-file", rc}
        : fluxbox ? std::vector<std::string>{"fluxbox", "-display", xvfb_.name, "-rc", rc}
        : icewm   ? std::vector<std::string>{"icewm", "--display=" + xvfb_.name, "--config=" + rc}
                  : std::vector<std::string>{"twm", "-display", xvfb_.name, "-f", rc};
    std::vector<std::string> env = manager_environment(xvfb_.name, dir_.path(), fluxbox || icewm);
    // Held inside its first frame of hold_window_, or at the map of the
    // window titled hold_title_: the manager's ends of the two pipes are
    // the only descriptors of them it gets.
    int said[2] = {-1, -1}, go[2] = {-1, -1};
    const bool holding = hold_window_ || !hold_title_.empty();
    if (holding) {
        if (pipe2(said, O_CLOEXEC) != 0 || pipe2(go, O_CLOEXEC) != 0) {
            for (int fd : {said[0], said[1], go[0], go[1]})
                if (fd >= 0)
                    close(fd);
            posix_spawn_file_actions_destroy(&files);
            return fail("no pipes to hold " + wm);
        }
        // Duplicated onto fixed numbers in the child, without close-on-exec.
        posix_spawn_file_actions_adddup2(&files, said[1], 3);
        posix_spawn_file_actions_adddup2(&files, go[0], 4);
        env.push_back("LD_PRELOAD=" ARDENO_HOLD_REPARENT);
        if (hold_window_)
            env.push_back("ARDENO_HOLD_WINDOW=" + std::to_string(hold_window_));
        else
            env.push_back("ARDENO_HOLD_NAMED=" + hold_title_);
        env.push_back("ARDENO_HOLD_SAID=3");
        env.push_back("ARDENO_HOLD_GO=4");
        if (hold_window_ && holds_ > 1)
            env.push_back("ARDENO_HOLD_SHOWN=1");
        const int moves = hold_window_ ? holds_ - 2 : holds_ - 1;
        if (moves > 0)
            env.push_back("ARDENO_HOLD_MOVED=" + std::to_string(moves));
    }
    const std::vector<char *> argv = pointers(args), envp = pointers(env);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, wm.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (holding) {
        close(said[1]);
        close(go[0]);
        held_said_ = said[0];
        held_go_ = go[1];
    }
    if (spawned != 0)
        return fail(wm + " could not be started");
    wm_ = pid;
    if (!hold_window_)
        return await_first_frame();
    return await_hold();
}

bool ManagedScreen::await_hold()
{
    const std::string wm = window_manager_name(manager_);
    // Until the manager says it is held, or ends.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, wm_, 0));
    pollfd fds[2] = {{held_said_, POLLIN, 0}, {ended, POLLIN, 0}};
    char byte = 0;
    const bool held = poll(fds, ended >= 0 ? 2 : 1, 60000) > 0 && (fds[0].revents & POLLIN) &&
                      read(held_said_, &byte, 1) == 1;
    if (ended >= 0)
        close(ended);
    return held || fail(wm + " never came to " +
                        (hold_window_ ? "frame window " + std::to_string(hold_window_) : "show " + hold_title_));
}

void ManagedScreen::hold_at_frame_of(Window w, int holds)
{
    hold_window_ = w;
    holds_ = holds;
}

void ManagedScreen::hold_at_map_of(const std::string &title, int holds)
{
    hold_title_ = title;
    holds_ = holds;
}

bool ManagedScreen::held() { return held_said_ >= 0 ? await_hold() : fail("no manager to hold"); }

bool ManagedScreen::let_go()
{
    if (held_go_ < 0)
        return !name_.empty();
    const char byte = 'g';
    const bool sent = write(held_go_, &byte, 1) == 1;
    if (sent && --holds_ > 0)
        return await_hold();
    close(held_go_);
    close(held_said_);
    held_go_ = held_said_ = -1;
    return sent ? await_first_frame() : fail("the held manager could not be let go");
}

bool ManagedScreen::await_first_frame()
{
    const std::string wm = window_manager_name(manager_);
    Display *d = XOpenDisplay(xvfb_.name.c_str());
    if (!d)
        return fail("cannot open " + xvfb_.name);
    // The manager frames the windows it finds mapped when it starts, and
    // those mapped after: either way the probe is reparented once it runs.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, wm_, 0));
    const Window frame = framed_probe(d, ended);
    const bool framed = frame != 0;
    // Where the manager and the server were, before the manager is ended.
    const std::string where = framed ? "" : stacks_of({wm_, xvfb_.pid});
    // The manager's own windows (its panels, and what it shows or hides
    // there as it likes) are told by the number of the frame it made.
    const XID mask = reinterpret_cast<_XPrivDisplay>(d)->private4;
    manager_windows_ = frame & ~mask;
    id_mask_ = mask;
    if (ended >= 0)
        close(ended);
    XCloseDisplay(d);
    if (!framed)
        return fail(wm + " did not manage " + xvfb_.name + "; " + wm + " and Xvfb were:\n" + where);
    return true;
}

ManagedScreen::~ManagedScreen() { stop(); }

bool ManagedScreen::fail(const std::string &why)
{
    fault_ = why;
    name_.clear();
    stop();
    return false;
}

void ManagedScreen::stop()
{
    for (int *fd : {&held_said_, &held_go_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    // A manager is killed outright: fluxbox may sleep through a SIGTERM.
    if (wm_ > 0) {
        kill(wm_, SIGKILL);
        waitpid(wm_, nullptr, 0);
        wm_ = -1;
    }
    stop_xvfb(xvfb_.pid, xvfb_.name);
    xvfb_.pid = -1;
}

std::string ManagedScreen::left_over() const
{
    if (name_.empty())
        return "\n  no screen: " + fault_;
    ForeignDisplay d(name_);
    if (!d)
        return "\n  cannot open " + name_;
    const Window root = DefaultRootWindow(d.get());
    if (noted_)
        XWarpPointer(d.get(), None, root, 0, 0, 0, 0, first_.pointer_x, first_.pointer_y);
    else if (const std::string s = settled_after_start(d.get(), manager_, manager_windows_, id_mask_); !s.empty())
        return "\n  " + std::string(window_manager_name(manager_)) + " did not settle after its start: " + s;
    // Until the manager has handled what came before (the end of a
    // client's windows, say), as long as something still differs.
    std::string faults;
    for (int round = 0; round < 8; ++round) {
        if (!window_manager_round_trip(d.get()))
            return "\n  " + std::string(window_manager_name(manager_)) + " does not answer";
        const State now = state_of(d.get(), manager_windows_, id_mask_);
        if (!noted_) {
            first_ = now;
            noted_ = true;
        }
        // icewm's work area, announced only after the state was noted.
        if (first_.area.empty() && manager_ == WindowManager::Icewm)
            first_.area = now.area;
        faults = differences(d.get(), first_, now);
        if (faults.empty())
            break;
    }
    return faults;
}

std::string ManagedScreen::end_windows_of(Display *client) const
{
    if (name_.empty())
        return "\n  no screen: " + fault_;
    // The numbers of the client's resources: its base and the bits below
    // it (Xlib keeps both in the display record).
    const XID base = reinterpret_cast<_XPrivDisplay>(client)->private3,
              mask = reinterpret_cast<_XPrivDisplay>(client)->private4;
    {
        ForeignDisplay d(name_);
        if (!d)
            return "\n  cannot open " + name_;
        // The client's windows on the root window, and those a frame
        // holds (two or three levels down).
        const std::function<void(Window, int)> end = [&](Window w, int depth) {
            if ((w & ~mask) == base) {
                XDestroyWindow(d.get(), w);
                return;
            }
            if (depth > 0)
                for (Window k : child_windows(d.get(), w))
                    end(k, depth - 1);
        };
        for (Window w : child_windows(d.get(), DefaultRootWindow(d.get())))
            end(w, 3);
        XSync(d.get(), False);
    }
    return left_over();
}

namespace {

std::map<std::pair<std::string, WindowManager>, std::unique_ptr<ManagedScreen>> &shared_screens()
{
    static std::map<std::pair<std::string, WindowManager>, std::unique_ptr<ManagedScreen>> screens;
    return screens;
}

}  // namespace

ManagedScreen &shared_managed_screen(const std::string &screen, WindowManager manager)
{
    std::unique_ptr<ManagedScreen> &s = shared_screens()[{screen, manager}];
    if (!s)
        s = std::make_unique<ManagedScreen>(screen, manager);
    return *s;
}

void renew_shared_managed_screen(const std::string &screen, WindowManager manager)
{
    shared_screens().erase({screen, manager});
}

bool window_manager_round_trip(Display *d)
{
    const Window root = DefaultRootWindow(d);
    XWindowAttributes held{};
    if (!XGetWindowAttributes(d, root, &held) || !(held.all_event_masks & SubstructureRedirectMask))
        return false;
    // A window the manager does not manage (it is never mapped) asked to
    // grow by a pixel: the manager gets the request and makes the change
    // itself, and the server tells of it only then. The change is real
    // (no answer comes for a request that changes nothing).
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window probe = XCreateWindow(d, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
    XWindowChanges grown{};
    grown.width = 2;
    XConfigureWindow(d, probe, CWWidth, &grown);
    XFlush(d);
    bool answered = false;
    for (;;) {
        XEvent e;
        if ((answered = XCheckTypedWindowEvent(d, probe, ConfigureNotify, &e)))
            break;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        if (poll(&fd, 1, 60000) <= 0 || (fd.revents & (POLLERR | POLLHUP)))
            break;
        XEventsQueued(d, QueuedAfterReading);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    XEvent e;
    while (XCheckWindowEvent(d, probe, StructureNotifyMask, &e)) {
    }
    return answered;
}

bool until_root_settles(Display *d, const std::function<bool()> &settled, int bound_ms)
{
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, PropertyChangeMask);
    bool done = false;
    for (;;) {
        XSync(d, False);
        XEvent e;
        while (XCheckTypedWindowEvent(d, root, PropertyNotify, &e)) {
        }
        if ((done = settled()))
            break;
        // A change read in with the answers settled() waited for is in the
        // queue, no longer on the connection: the connection would stay
        // silent.
        if (XCheckTypedWindowEvent(d, root, PropertyNotify, &e))
            continue;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        if (poll(&fd, 1, bound_ms) <= 0 || (fd.revents & (POLLERR | POLLHUP)))
            break;
    }
    XSelectInput(d, root, NoEventMask);
    return done;
}

std::vector<Window> child_windows(Display *d, Window w)
{
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    std::vector<Window> all;
    if (XQueryTree(d, w, &root, &parent, &kids, &n) && kids)
        all.assign(kids, kids + n);
    if (kids)
        XFree(kids);
    return all;
}

long wm_state(Display *d, Window w)
{
    const Atom state = XInternAtom(d, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    long value = -1;
    if (XGetWindowProperty(d, w, state, 0, 1, False, state, &type, &format, &n, &after, &data) == Success &&
        type == state && format == 32 && n == 1)
        value = reinterpret_cast<const long *>(data)[0];
    if (data)
        XFree(data);
    return value;
}

ScreenArea announced_work_area(Display *d)
{
    auto cardinals = [d](const char *name) {
        std::vector<long> v;
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 64, False, XA_CARDINAL,
                               &type, &format, &n, &after, &data) == Success &&
            type == XA_CARDINAL && format == 32)
            v.assign(reinterpret_cast<const long *>(data), reinterpret_cast<const long *>(data) + n);
        if (data)
            XFree(data);
        return v;
    };
    const std::vector<long> area = cardinals("_NET_WORKAREA"), desktop = cardinals("_NET_CURRENT_DESKTOP");
    const size_t at = 4 * static_cast<size_t>(desktop.empty() ? 0 : desktop[0]);
    if (area.size() >= at + 4)
        return {static_cast<int>(area[at]), static_cast<int>(area[at + 1]), static_cast<int>(area[at + 2]),
                static_cast<int>(area[at + 3])};
    return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

ManagerHold::ManagerHold(pid_t manager, std::vector<Display *> clients) : manager_(manager), clients_(std::move(clients))
{
    // Served through any grab before the manager stops, so that one it
    // takes up to the stop holds none of them.
    for (Display *d : clients_) {
        XTestGrabControl(d, True);
        XSync(d, False);
    }
    kill(manager_, SIGSTOP);
}

ManagerHold::~ManagerHold()
{
    // What the clients asked meanwhile reaches the server before the
    // manager goes on.
    for (Display *d : clients_)
        XSync(d, False);
    kill(manager_, SIGCONT);
    for (Display *d : clients_) {
        XTestGrabControl(d, False);
        XFlush(d);
    }
}

}  // namespace ardeno_test
