// The plot window's 3-D view entries: the greying of a window's 3-D
// related menu entries while its 3-D view is on, and "Surface perpective
// clear".
#pragma once

struct _WidgetRec;

// The five 3-D related entries of window w made insensitive / sensitive;
// nothing for a window whose entries were never made.
void gra_unsensitive3D(int window);
void gra_sensitive3D(int window);
// Window w's 3-D view was switched off: its grid and face curves go, its
// entries become sensitive and a shown axis dialog is refreshed.
void Ard_view3d_off(int window);
// "Surface perspective..." (drawing area) and the surface geometry
// dialog's "Show perspective panel" (null: the current window): opens the
// 3-D view dialog on the window's surface, mapping the current set into
// the window first when it shows none (a surface showing only its
// contours shows none); stays closed without a surface.
void Plot_surface3D(_WidgetRec *drawing_area);
// "    Surface perpective clear": the window's 3-D view off, its image
// made again from the surface (the kept one is the 3-D picture), a redraw,
// and a shown axis dialog adapted to the window in 2-D.
void Plot_surface3Dclear(_WidgetRec *drawing_area);
