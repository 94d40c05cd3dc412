// The help viewer: the built-in manual in the current language, or a given
// text (the usage statistics).
#pragma once

// Shows the text in the help viewer, or the manual of the current language
// when text is null.
void Plot_help2(const char *text);
