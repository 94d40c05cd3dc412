// What the program linked with the shared libraries provides.
//
// The libraries hold every subsystem; the stand-alone program links
// src/standalone/ and the socket-server program links src/server/. Each of
// those folders defines the functions below, so shared code asks the build
// it runs in instead of testing a compile-time switch. Only the shell and
// the programs call them directly; the floors below the shell reach
// Ard_is_server_build and Ard_exit_notify through shell_hooks
// (base/hooks.h), so that they link without a program variant.
#pragma once

// 1 in the socket-server build (Ardeno_ob), 0 in the stand-alone build.
int Ard_is_server_build();

// The program's own name as it prints it ("Ardeno" or "Ardeno_ob").
const char *Ard_program_name();

// First step of the exit path: the server build tells its client that the
// server ends; the stand-alone build has no client.
void Ard_exit_notify();

// The server build holds its client's socket input (on = 1: frames wait in
// the socket) or gives one hold back (on = 0); holds nest. Nothing in the
// stand-alone build.
void Ard_hold_socket_input(int on);

// ---- Start-up steps where the builds differ (app/startup.cpp) ----------
// Before the global defaults: the stand-alone build's pre-pass over the
// command files on the command line.
void Ard_variant_prepass(int argc, char **argv);
// Taken when -NODISPLAY or -NODISPLAY2 is given: the server build's headless
// start-up and polling loop, which never returns; nothing in the stand-alone
// build.
void NoDisplayMode(int argc, char **argv);
// After the preferences: the stand-alone build's batch run of the command
// files on the command line (which ends the process unless -show is given).
void Ard_variant_batch(int argc, char **argv);
// Once the image layer exists: the server build connects back to its client
// and installs its signal handlers.
void Ard_variant_connect(int argc, char **argv);
// After the second reading of the preferences: the stand-alone build reads
// column data piped on standard input.
void Ard_variant_input();
// After the colour maps: the server build takes its client's first frame;
// the stand-alone build opens the window of a result to show.
void Ard_variant_before_project();
// The last project was reopened: the stand-alone build may open its first
// plot window.
void Ard_variant_project_found();
// The reading end of the deferred-signal pipe of the server build (-1 in
// the stand-alone build, and before the handlers are installed), and its
// handling once it holds a byte: the signal's exit path.
int Ard_signal_fd();
void Ard_signal_ready();
// Main loop, when no event is pending: the server build runs a client's
// animation request; both builds then send the idle report to a driver
// that asked for reports (xdevice/driver_report.h).
void Ard_variant_idle();

// ---- Colours ------------------------------------------------------------
// Colour freeze: adds to INITC's avoided pixels the values that cover more
// than 0.2 % of a sampled screen area, then sorts the list by share. The
// stand-alone build samples the read dialog (src/standalone/colours.cpp).
void get_colors_from_WIDGET();
// The server build's colours for a new plot window: the sibling program's
// when it sent them, else Set_mainwindow_colors. The stand-alone build has
// no sibling program and never calls it (an empty function there).
void Set_mainwindow_orbeta_colors();
