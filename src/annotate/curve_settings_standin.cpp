// Stand-in for the frozen curve styles: there is no curve-settings file
// yet, so a curve keeps the style it has.
#include "annotate/curve_settings.h"

// STAND-IN(annotate): gives the curve the frozen style of its curve number.
void setup_userfixsetting(int) {}
