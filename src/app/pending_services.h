// Services of subsystems that are not built yet, which start-up, the main
// loop and the exit path call in their places.
//
// Each is a stand-in with the least behaviour that keeps the program honest
// (a documented no-op, or the neutral answer). When a subsystem brings the
// real service, it declares it in its own header, includes that header where
// this one is included, and deletes the stand-in here and in
// pending_services.cpp (the linker reports the duplicate otherwise).
#pragma once

union _XEvent;

// Animation state (printing) and the curve animation (drawing engine).
// Stand-in AnimatePlot draws nothing.
extern int ANIM_STOP;
void AnimatePlot(int step);

// Read-dialog state. Stand-in: nothing.
void Plot_listreadinit();

// Command language: headless server preparation of window 0 (and 0 to 10
// with -NODISPLAY2). Stand-ins: NODISPLAY set and window 0 made current.
void Ftrace_init_from_net();
void Ftrace_init_from_net2();

// Image layer and per-window plot settings (colour set-up). Stand-in: the
// basic colours of the image layer's stand-in set-up, then the per-window
// plot settings (Plot_init_vars2).
void init_stack_test_colors();
// Colour maps (colour set-up), shared label strings (global settings), LUT
// list (surfaces), project base (projects), curve-settings file (curve
// styles). Stand-ins: nothing.
void create_cmaps();
void Plot_init_labels();
void init_lutbase();
void init_data_base();
void read_curve_type_base();

// Opens plot window n, or the first free one for n < 0 (plot-window
// lifecycle). Stand-in: no window; returns -1.
int main_plot_sub(int n);
// Shown flag of dialog state index (generated-dialog runtime). Stand-in: 0.
int Ard_dialog_shown(int index);

// Event hooks of the main loop: digitizer and plot-window pointer tracking.
// Stand-ins: they look at nothing.
void Test_digitalization(const _XEvent *event);
void Test_mainplot_Motion(const _XEvent *event);
