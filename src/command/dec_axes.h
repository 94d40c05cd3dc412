// Decoders of the axis commands (scale type, limits, title, labels and
// free labels of the X, Y and Z axes) and of the polar-axis commands
// (frame, radial and azimuthal axes, the theta, radius and phi lists).
#pragma once

#include <string>

// The free-label list of an axis label line: the text with every known
// option and its value taken out and the word LIST replaced by a blank.
std::string Ftr_label_list(const char *text);

// XAxis, YAxis, ZAxis: the whole line, command word included.
void Ftrdec_lognx(char *line);
void Ftrdec_logny(char *line);
void Ftrdec_lognz(char *line);
// XLogarithm, XTimeScale, XDegreeScale and their twins.
void Ftrdec_logx(char *text);
void Ftrdec_logy(char *text);
void Ftrdec_logz(char *text);
void Ftrdec_logtx(char *text);
void Ftrdec_logty(char *text);
void Ftrdec_logtz(char *text);
void Ftrdec_logdx(char *text);
void Ftrdec_logdy(char *text);
void Ftrdec_logdz(char *text);
// XFormula (XUserFormula) and its twins.
void Ftrdec_logux(char *text);
void Ftrdec_loguy(char *text);
void Ftrdec_loguz(char *text);
// XTitle and its twins.
void Ftrdec_titlex(char *text);
void Ftrdec_titley(char *text);
void Ftrdec_titlez(char *text);
// NoXLabel and its twins.
void Ftrdec_nolabx(char *text);
void Ftrdec_nolaby(char *text);
void Ftrdec_nolabz(char *text);
// XLimits and its twins.
void Ftrdec_boundx(char *text);
void Ftrdec_boundy(char *text);
void Ftrdec_boundz(char *text);
// XLabel and its twins.
void Ftrdec_labelx(char *text);
void Ftrdec_labely(char *text);
void Ftrdec_labelz(char *text);

// PolarAxis (Circular), RadialAxis (Zenithal), AzimuthAxis (Azimuthal).
void Ftrdec_circular(char *text);
void Ftrdec_zenithal(char *text);
void Ftrdec_azimuthal(char *text);
// ThetaList, RadiusList, PhiList: at most 128 numbers each.
void Ftrdec_theta(char *text);
void Ftrdec_radius(char *text);
void Ftrdec_phi(char *text);
