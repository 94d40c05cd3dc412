// Plot-setting commands: window size of command-file plots, title, frame,
// grids, margin, line joins and the per-curve styles (line, mark, point
// step, arrow heads, mask) of the current window.
//
// Each decoder receives the argument text of its line and acts on the
// current window (windownum) through the setters of the drawing engine.
// Refusals are printed on standard output and leave the window unchanged.
#pragma once

// WindowSize: width and height of the off-screen drawing area (pending when
// both exceed 50).
void Ftrdec_windowref(char *text);
// PlotTitle: title text and height factor.
void Ftrdec_title(char *text);
// Reverse: exchanges black and white (global).
void Ftrdec_reverse(char *text);
// Grid: Frame=No, Xgrid=No|Light, Ygrid=No|Light.
void Ftrdec_grid(char *text);
void Ftrdec_noframe(char *text);
void Ftrdec_nogrid(char *text);
void Ftrdec_noxgrid(char *text);
void Ftrdec_noygrid(char *text);
void Ftrdec_lightxgrid(char *text);
void Ftrdec_lightygrid(char *text);
// NoTitle / ClearTitle: the title becomes " ".
void Ftrdec_cleartitle(char *text);
// ScaleToFrame / FrameFitting: no margin around the data.
void Ftrdec_unpad(char *text);
// SmoothLineJoin: rounded joins; LineJoin Round|Sharp.
void Ftrdec_setlinejoin(char *text);
void Ftrdec_setlinejoin_new(char *text);
// Per-curve styles; the curve is numbered from 1 and must hold data.
void Ftrdec_type(char *text);            // LineStyle
void Ftrdec_symb(char *text);            // MarkStyle
void Ftrdec_plotstep(char *text);        // PlottingStep / Sampling
void Ftrdec_plotarrowsize(char *text);   // ArrowStyle
void Ftrdec_mask(char *text);            // Mask
