// The modal error box of the drawing and hardcopy path (do_error, declared
// in print/ps_device.h, shows it through the hook record): its lines, its
// layout, and its steps on a display, which err_box_modal runs as one modal
// loop and the tests run one by one.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// The lines a message shows as: split at each new line (two in a row give
// an empty line, a final one adds no line, text after the last one is a
// line too).
std::vector<std::string> err_box_lines(const char *message);

// A rectangle of the box, inside its window.
struct ErrBoxFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the title, the lines and the Continue button stand, from their
// frame sizes: the box is 6 wider than the widest of them, the title and
// the button centred, the lines 3 from the left edge; the window is
// width x height inside its 2-pixel border.
struct ErrBoxLayout {
    int width = 0, height = 0;
    ErrBoxFrame title;
    std::vector<ErrBoxFrame> lines;
    ErrBoxFrame button;
};
ErrBoxLayout err_box_layout(int title_width, int title_height, const std::vector<ErrBoxFrame> &line_sizes,
                            int button_width, int button_height);

// One error box on the engine's display (disp), with the title and axis
// fonts of the plot windows.
struct ErrorBox;
// Builds the box for `message` with `title`, centred on the screen, above
// other windows, and maps it. Null without display or fonts.
ErrorBox *err_box_open(const char *message, const char *title);
// Handles one event: 2 once Continue has been pressed (released on it),
// 1 for an event of the box, 0 for any other (dropped by the modal loop).
int err_box_event(ErrorBox *box, XEvent *event);
// Destroys the box and frees it.
void err_box_close(ErrorBox *box);
// The box's window, the Continue button's window and the layout in force.
Window err_box_window(const ErrorBox *box);
Window err_box_button(const ErrorBox *box);
const ErrBoxLayout &err_box_geometry(const ErrorBox *box);

// Shows `message` in a box titled "ArDeno Error" and returns true once
// Continue has been pressed; false, showing nothing, without display (or
// with NODISPLAY set) or fonts.
bool err_box_modal(const char *message);
