// Decoders of the fit commands (Fit, Smooth, Polynomial, Spline,
// AdvancedFit) and of FitResultFormat, with the fit-result annotation.
#pragma once

#include <string>

// Fit FUNCTION=Smooth|Poly|Spline|Bezier|Advanced [FIT_RESULT_AS_ANNOTATION=Yes]
// ...: runs the method's decoder with the whole line.
void Ftrdec_fit(char *text);
void Ftrdec_smooth(char *text);
void Ftrdec_bezier(char *text);
void Ftrdec_regress(char *text);
void Ftrdec_spline(char *text);
void Ftrdec_mam(char *text);

// FitResultFormat "C format", names...: keeps the text (the print pass and
// the main pass both call it).
void Ftrdec_res_for(char *text);
// The main pass's FitResultFormat: keeps the text and traces it.
void Ftrdec_res_for_main(char *text);
// The format kept, "" for none.
const std::string &Ard_fit_result_format();

// Deletes the current window's recorded fit curves.
void Ftr_clearfits();
// Shown flags of the current window: save, show only curve number n
// (1..512), put back the saved flag of every curve hidden now.
void Ftrdec_masksave();
void Ftrdec_maskall(int n);
void Ftrdec_maskrestore();
