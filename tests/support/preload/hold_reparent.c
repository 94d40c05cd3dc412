// Loaded into a window manager (LD_PRELOAD) by a test that must act while
// the manager holds the screen's redirection but has not yet put a given
// window in a frame: the manager's first XReparentWindow of the window
// named by ARDENO_HOLD_WINDOW (a number, any base) is held until the test
// lets it go. Before it is made, one byte is written to the descriptor
// ARDENO_HOLD_SAID ("held"); then one byte is read from ARDENO_HOLD_GO
// ("go on"). With ARDENO_HOLD_SHOWN set, the manager is held so a second
// time, once a map it asks for after that has made the window viewable
// (its frame shown), before it handles anything else; with
// ARDENO_HOLD_MOVED (a count) too, again after each of its first that
// many moves of the window's frame. A window made after the manager
// started is named instead by its title, ARDENO_HOLD_NAMED: the first
// window of that name the manager reparents is learnt there, not held, and
// the manager is held once a map it asks for after that has made it
// viewable (between showing a new frame and raising it, where a manager
// does that apart), then as ARDENO_HOLD_MOVED says. The calls are made
// as asked whatever the pipes do. A manager that grabbed the server for
// the framing lets it go while held (the test's clients must be able to
// act), and grabs it again before it goes on.
#define _GNU_SOURCE
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*ReparentCall)(Display *, Window, Window, int, int);
typedef int (*DisplayCall)(Display *);
typedef int (*MapCall)(Display *, Window);

// 0: the reparenting awaited; 1: the window's frame shown awaited; 2: a
// move awaited; 3: done.
static int stage, grabbed;

static void *next_call(void **call, const char *name)
{
    if (!*call)
        *call = dlsym(RTLD_NEXT, name);
    return *call;
}

static void *grab, *ungrab, *reparent, *map, *map_raised, *map_subwindows;

int XGrabServer(Display *d)
{
    grabbed = 1;
    return ((DisplayCall)next_call(&grab, "XGrabServer"))(d);
}

int XUngrabServer(Display *d)
{
    grabbed = 0;
    return ((DisplayCall)next_call(&ungrab, "XUngrabServer"))(d);
}

// The window named by its title, once learnt.
static Window learnt;

static Window held_window(void)
{
    const char *named = getenv("ARDENO_HOLD_WINDOW");
    return named && *named ? (Window)strtoul(named, NULL, 0) : learnt;
}

// Whether w is the window named by its title, learnt then.
static int learns(Display *d, Window w)
{
    const char *title = getenv("ARDENO_HOLD_NAMED");
    if (learnt || !title || !*title)
        return 0;
    char *name = NULL;
    const int same = XFetchName(d, w, &name) && name && strcmp(name, title) == 0;
    if (name)
        XFree(name);
    if (same)
        learnt = w;
    return same;
}

static int descriptor(const char *name)
{
    const char *v = getenv(name);
    return v && *v ? atoi(v) : -1;
}

// Says "held" and waits for "go on", the server let go meanwhile.
static void hold(Display *d)
{
    const int was_grabbed = grabbed;
    if (was_grabbed)
        ((DisplayCall)next_call(&ungrab, "XUngrabServer"))(d);
    // What the manager asked before is with the server first.
    XSync(d, False);
    const int said = descriptor("ARDENO_HOLD_SAID"), go = descriptor("ARDENO_HOLD_GO");
    char byte = 'h';
    while (said >= 0 && write(said, &byte, 1) < 0 && errno == EINTR) {
    }
    while (go >= 0 && read(go, &byte, 1) < 0 && errno == EINTR) {
    }
    if (was_grabbed)
        ((DisplayCall)next_call(&grab, "XGrabServer"))(d);
}

int XReparentWindow(Display *d, Window w, Window parent, int x, int y)
{
    if (stage == 0 && learns(d, w))
        stage = 1;
    else if (stage == 0 && w == held_window()) {
        stage = getenv("ARDENO_HOLD_SHOWN") ? 1 : 3;
        hold(d);
    }
    return ((ReparentCall)next_call(&reparent, "XReparentWindow"))(d, w, parent, x, y);
}

// After a map the manager asks for: the second hold, once the window is
// viewable.
static void after_map(Display *d)
{
    if (stage != 1)
        return;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, held_window(), &a) && a.map_state == IsViewable) {
        const char *moved = getenv("ARDENO_HOLD_MOVED");
        stage = moved && *moved ? 2 : 3;
        hold(d);
    }
}

typedef int (*MoveCall)(Display *, Window, int, int);
typedef int (*MoveResizeCall)(Display *, Window, int, int, unsigned, unsigned);
typedef int (*ConfigureCall)(Display *, Window, unsigned, XWindowChanges *);
static void *move, *move_resize, *configure;

// The child of the root window that holds window w.
static Window top_of(Display *d, Window w)
{
    for (;;) {
        Window root = 0, parent = 0, *children = NULL;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

// After each of the manager's first moves of the window's frame once it
// was shown: the later holds.
static void after_move(Display *d, Window w)
{
    if (stage != 2 || top_of(d, held_window()) != w)
        return;
    static int moves;
    const char *m = getenv("ARDENO_HOLD_MOVED");
    if (++moves >= atoi(m))
        stage = 3;
    hold(d);
}

int XMoveWindow(Display *d, Window w, int x, int y)
{
    const int r = ((MoveCall)next_call(&move, "XMoveWindow"))(d, w, x, y);
    after_move(d, w);
    return r;
}

int XMoveResizeWindow(Display *d, Window w, int x, int y, unsigned width, unsigned height)
{
    const int r = ((MoveResizeCall)next_call(&move_resize, "XMoveResizeWindow"))(d, w, x, y, width, height);
    after_move(d, w);
    return r;
}

int XConfigureWindow(Display *d, Window w, unsigned mask, XWindowChanges *changes)
{
    const int r = ((ConfigureCall)next_call(&configure, "XConfigureWindow"))(d, w, mask, changes);
    if (mask & (CWX | CWY))
        after_move(d, w);
    return r;
}

int XMapWindow(Display *d, Window w)
{
    const int r = ((MapCall)next_call(&map, "XMapWindow"))(d, w);
    after_map(d);
    return r;
}

int XMapRaised(Display *d, Window w)
{
    const int r = ((MapCall)next_call(&map_raised, "XMapRaised"))(d, w);
    after_map(d);
    return r;
}

int XMapSubwindows(Display *d, Window w)
{
    const int r = ((MapCall)next_call(&map_subwindows, "XMapSubwindows"))(d, w);
    after_map(d);
    return r;
}
