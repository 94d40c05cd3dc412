// What the program linked with the shared library provides.
//
// The shared library holds every subsystem; the stand-alone program links
// src/standalone/ and the socket-server program links src/server/. Each of
// those folders defines the functions below, so shared code asks the build
// it runs in instead of testing a compile-time switch.
#pragma once

// 1 in the socket-server build (Ardeno_ob), 0 in the stand-alone build.
int Ard_is_server_build();

// The program's own name as it prints it ("Ardeno" or "Ardeno_ob").
const char *Ard_program_name();

// Initial values of the plot geometry table X_pos: reference width, left,
// right, top and bottom margins (five floats).
const float *Ard_X_pos_initial();

// First step of the exit path: the server build tells its client that the
// server ends; the stand-alone build has no client.
void Ard_exit_notify();
