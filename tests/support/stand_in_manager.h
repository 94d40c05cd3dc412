// A small window manager of the tests' own, whose every step is known:
// a child process that redirects the root window's children, announces
// itself (_NET_SUPPORTING_WM_CHECK), puts each window it maps into a plain
// frame of fixed extents with the frame's corner where the window asks to
// be (_NET_FRAME_EXTENTS set on the window, WM_STATE Normal; windows of
// one name may get a frame of other extents, as a manager gives some
// windows thinner borders than others), and can
// announce a work area smaller than the screen (_NET_WORKAREA). Windows
// already mapped when it starts are framed where they stand. It can also
// drop the first map request of each window, as a manager still starting
// loses one. It can put a frame a border's width up and left of where
// the window asks to be (twm's way), and hold each move of a framed window
// until the test lets it make it: a manager slower than the program, as
// on a loaded machine. It can frame the windows it finds at the screen's
// corner first, and move the frames to them as the test lets it.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>

namespace ardeno_test {

struct StandInOptions {
    // The first map request of each window is dropped.
    bool swallow_first_map = false;
    // The frame's extents.
    int left = 4, right = 4, top = 24, bottom = 4;
    // The windows whose WM_CLASS instance name is `other_name` get a frame
    // of these extents instead, announced on them only with
    // `other_announced`.
    std::string other_name;
    int other_left = 0, other_right = 0, other_top = 0, other_bottom = 0;
    bool other_announced = true;
    // The work area announced for the one desktop; none when its width is 0.
    int area_x = 0, area_y = 0, area_width = 0, area_height = 0;
    // A move puts the frame's corner this many pixels up and left of where
    // the window asks to be.
    int slip = 0;
    // The moves framed windows ask for are made only as the test lets
    // them (release_stand_in_moves), in the order asked.
    bool hold_moves = false;
    // With hold_moves: a change asked of a window it does not manage (a
    // client's probe for an answer) is made only once the moves asked
    // before it are made, as a manager handles requests in their order. A
    // test then waits for no such answer (window_manager_round_trip) while
    // moves are held.
    bool answers_after_moves = false;
    // The windows mapped before it came are put in frames at the screen's
    // corner, not shown, and their frames moved to where the windows stand
    // and shown only as the test lets it (place_stand_in_frames): openbox's
    // order, the window mapped inside its frame before the frame has its
    // place.
    bool corner_first = false;
};

// With corner_first: the frames at the corner go to their places and are
// shown.
void place_stand_in_frames(Display *d);

// With hold_moves: the moves of framed windows asked for so far, and those
// the manager has made (announced on the root window, after the events
// of each move).
struct StandInMoves {
    long asked = 0, made = 0;
};
StandInMoves stand_in_moves(Display *d);
// Lets the manager make the held moves up to the `made`th in all.
void release_stand_in_moves(Display *d, long made);

// The manager running on display `name` for the life of the object. The
// constructor returns once it redirects the root window, has announced
// itself and has framed the windows mapped then; running() is false (and
// fault() says why) when it could not.
class StandInManager {
public:
    explicit StandInManager(const std::string &name, const StandInOptions &options = {});
    ~StandInManager();
    StandInManager(const StandInManager &) = delete;
    StandInManager &operator=(const StandInManager &) = delete;

    bool running() const { return pid_ > 0; }
    const std::string &fault() const { return fault_; }

private:
    pid_t pid_ = -1;
    std::string fault_;
};

}  // namespace ardeno_test
