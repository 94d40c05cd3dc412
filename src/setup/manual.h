// The built-in manual: three texts in French and three in English, shown by
// the help viewer and printed by -help. Start-up writes the version and the
// release date into the "Version" line of the first text of each language.
//
// The texts are kept in UTF-8 in src/setup/manual/ and converted to Latin-1 at
// build time: plain text with line feeds, no tabs, lines of at most 110
// characters.
#pragma once

// Text k (0 to 2) of the French (french 1) or English (french 0) manual.
const char *Ard_manual_text(int french, int k);
// The same text, writable (for the version line). size receives its length.
char *Ard_manual_text_writable(int french, int k, int *size);
