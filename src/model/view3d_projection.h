// The 3-D view's settings arithmetic: angle normalisation, the painter's
// drawing order, the ground level, the parallel projection fitted to an
// image and the clean-up of settings that come from files and clients.
// Pure arithmetic on View3D and the window's ComputedSurface.
#pragma once

#include "model/view3d.h"

// Degrees to radians, the only such factor of the 3-D view.
inline constexpr double CPI = 0.017453292519943295;
// Ground level "not set": the middle of the value range.
inline constexpr float kGroundMiddle = -8421.0f;

// An angle in degrees brought into -180..180 (540 -> 180, -190 -> 170);
// a non-finite angle gives 30.
float normalise_angle3D(double degrees);
// Drawing order 0..3 of normalised angles (up/down, right/left): level
// views follow the right/left quarter, upside-down views reverse its axis.
int order_from_angles3D(float up_down, float right_left);
// Writes the middle of window w's value range into *middle; when the
// range is still to be found (low == high) it is set first to the range
// of the defined values.
void get_minmax3D(int window, float *middle);
// Normalises and stores the angles, sets the ground level (-8421: the
// middle of window w's value range, else clamped into it) and the order.
void set_method3D(int window, double up_down, double right_left, double ground, View3D *v);
// Stores the angles, computes the projection terms and fits the cube
// -1..1 into the record's image width x height.
void proj_persp3D(double right_left, double up_down, View3D *v);
// Unrounded projection of a normalised point to image pixels.
void proj_trdnot(double x, double y, double z, float *column, float *row, const View3D *v);
// Rounded projection; 1 when the pixel lies in the image, else 0 (the
// coordinates are written either way, clamped to the int range).
int proj_trd(double x, double y, double z, int *column, int *row, const View3D *v);
// Brings settings read from a file, a client or a saved plot into range:
// non-finite angles 30, stretch 2, shift 0, ground -8421; grid colour
// outside 0..17 reduced like a curve colour; grid size outside 1..500 20;
// thickness 1..100.
void sanitize_view3D(View3D *v);
