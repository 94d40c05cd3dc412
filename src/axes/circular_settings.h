// The logic of the circular-diagram dialog, without widgets: the text form
// of the theta, radius and phi lists, the refresh of the dialog's fields
// from the current window's polar block, "Draw diagram", "Default",
// "Clear diagram" and the controls that store at once.
#pragma once

#include <string>

// The dialog's text fields and list editors.
struct CircularTexts {
    std::string center_x, center_y, radius;
    std::string delta_theta, delta_radius, delta_phi;
    std::string step_r, step_az;
    std::string height_r, height_az, label_pos;
    std::string theta_list, radius_list, phi_list;
};

// Values per list.
inline constexpr int kCircularListSize = 128;

// The text form of a list: each non-empty slot as "%g ", a line end after
// every fourth value and after a last line of one to three values; empty
// for no list or a list without values.
std::string Ard_circular_list_text(const float *list);
// Decodes a list text (modified in place) into list, whose 128 slots the
// caller has set to -8421: values in slot order; the 129th and later
// values overwrite slot 127.
void read_decode_text(char *text, float *list);

// Writes the current window's settings into the fields.
void Plot_refresh_cir(CircularTexts &t);
// "Draw diagram": reads the fields into the current window's settings,
// switches the diagram on, redraws the window and refreshes the fields.
// A radius of 0 reports "Circle radius must be filled" and returns false
// (the scalars read stay, the lists and the drawn flag are untouched,
// nothing is redrawn).
bool Plot_applycirdia(CircularTexts &t);
// "Default": the automatic centre and radius (xplot_default_circ), then a
// refresh; no redraw.
void Plot_applycirdiadef(CircularTexts &t);
// "Clear diagram": the diagram off and its steps and lists cleared, unless
// the window has nothing to draw; then a redraw.
void Plot_clearcirdia();

// Controls that store at once into the current window (no redraw).
void Plot_gridcir(int style);
void Plot_colorcirzen(int code);
void Plot_colorcirazi(int code);
void Plot_axisforir(int on);
void Plot_nolabcirzen(int on);
void Plot_nolabcirazi(int on);
void Plot_nolabcirzenupv(int on);
void Plot_nolabcirazicw(int on);
void Plot_leftsideright(int on);
