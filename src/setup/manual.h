// The built-in manual: three texts in French and three in English, shown by
// the help viewer and printed by -help. Start-up writes the version and the
// release date into the "Version" line of the first text of each language.
//
// The texts are kept in UTF-8 in src/setup/manual/ and converted to Latin-1 at
// build time: plain text with line feeds, no tabs, lines of at most 110
// characters.
#pragma once

#include <string>
#include <string_view>

// Text k (0 to 2) of the French (french 1) or English (french 0) manual.
const char *Ard_manual_text(int french, int k);
// The same text, writable (for the version line). size receives its length.
char *Ard_manual_text_writable(int french, int k, int *size);

// How a Latin-1 character that the locale's character set lacks is written.
enum class Latin1Lacking {
    // A single-byte locale keeps the byte, a multibyte one puts '?': one
    // character for one, as a text widget's positions need.
    Mark,
    // Its nearest ASCII spelling (e for e acute, ss for sharp s, << for
    // the opening guillemet), so that a terminal shows readable text.
    Ascii,
};
// Latin-1 text in the character set of the locale in force (LC_CTYPE): each
// character above 127 that the set holds is written in it (two bytes in
// UTF-8, the byte itself in Latin-1); the others as `lacking` says. In the
// C locale (ASCII) no character above 127 is held.
std::string Ard_latin1_in_locale(std::string_view text, Latin1Lacking lacking);
