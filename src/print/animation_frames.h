// Animation frames: the shown curves of the current window written one by
// one as GIF pictures named from a prefix and a three-digit number
// (Frame000.gif, Frame001.gif, ...), each showing one curve with every
// point. An older frame of the same name is replaced. Runs without widgets;
// the animation dialog shows the message and redraws the window.
#pragma once

#include <cstdint>
#include <string>

// The frame prefix from the frames-name field: at most 63 bytes, a final
// ".gif" (in any case) removed.
std::string Ard_frame_prefix(const std::string &field);

// One rendered frame: a width x height picture of palette indices
// (malloc'd; gifwrite takes it over) and its 256-entry palette.
struct FramePicture {
    unsigned char *picture = nullptr;
    int width = 0, height = 0;
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
};
// Renders the current window as its curves are shown now; false, with the
// reason in *error, when no picture is made.
using FrameRenderer = bool (*)(FramePicture *out, std::string *error);
// The window's export image turned into palette indices: with the window's
// own colour table when it shows an image or a mapped surface, else with
// the program's colour table (the hook record's window_picture makes it).
bool Ard_render_frame(FramePicture *out, std::string *error);

// What an export did.
struct FrameExport {
    int written = 0;          // frames written, numbered from 0
    std::string message;      // the reason it stopped early (empty: none),
                              // then the frames on disk, or that there are none
};
// Writes one frame per shown curve of the current window, in slot order;
// stops at the first frame that cannot be rendered or written. Every curve
// gets back its shown flag and plotting step.
FrameExport Ard_write_frames(const std::string &prefix, FrameRenderer render = Ard_render_frame);

// The plotting step of the step field ("%d"): unreadable or below 1 is 1.
int Ard_plotting_step(const std::string &field);
