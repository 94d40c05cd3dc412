// The help viewer (dialog state 18): the built-in manual of the chosen
// language, or another long text (the usage statistics, the digitizer's
// instructions), in a window with a search field. The Help menu opens it on
// the whole manual or jumps to a topic by searching the manual for the
// topic's keyword. The search itself (set_help_widget2) and the handling of
// the search field's text run without widgets.
#pragma once

#include <optional>
#include <string>

struct _WidgetRec;

// Where the next search in the joined manual starts; shared by the topic
// jumps and Find, kept for the whole run.
extern int helpointer;

// The longest search text Find takes; a longer one is cut.
inline constexpr int ARD_HELP_FIND_MAX = 1023;

// ---- Search (no widgets) --------------------------------------------------
// The three texts of the French (french 1) or English manual, joined.
std::string Ard_manual_joined(int french);
// Looks for keyword in text from helpointer, wrapping once to the start.
// Only positions p with p + n < L are candidates (n the keyword's length, L
// the text's); a helpointer beyond the last candidate finds nothing from
// there. On a match at p: 1, *position and *highlight get p, helpointer
// becomes p + n, or 0 when p + n exceeds L - n. Else 0 and the outputs are
// left alone. ignore_case compares ASCII letters without regard to case; an
// empty keyword finds nothing.
int set_help_widget2(const char *keyword, const char *text, int *position, int *highlight, int ignore_case);
// The search field's text when it holds a line feed (the user pressed
// Return): the part before the first one, and true. False otherwise.
bool Ard_help_field_line(const std::string &field, std::string *line);

// Latin-1 text (the manual) written in the encoding of the locale in force,
// as the text widgets take it: each letter above 127 becomes that
// character's bytes; where the locale has no such character, a single-byte
// locale keeps the byte and a multibyte one puts '?'.
std::string Ard_latin1_to_locale(const std::string &text);
// The other way, for what the user types: text in the encoding of the
// locale in force written in Latin-1, the manual's encoding. A single-byte
// locale's bytes are kept as they are; in a multibyte locale each character
// becomes its Latin-1 byte. Nullopt when a character lies beyond Latin-1 or
// a byte sequence is not one of the locale's characters: such a text
// cannot occur in the manual.
std::optional<std::string> Ard_locale_to_latin1(const std::string &text);

// ---- The viewer -------------------------------------------------------------
// Shows the help window: with a text that text, with null the manual of the
// current language (loaded only when the window does not hold it already,
// so reopening keeps the scroll position). Brings the window to the front.
// Without the application shell a text goes to Plot_message instead.
void Plot_help2(const char *text);
// Makes the drawing area's plot window current, then Plot_help2(null).
void Plot_help(_WidgetRec *drawing_area);
// Topic jump: Plot_help, then a case-sensitive search of keyword in the
// manual; a match after the first character is scrolled to the top of the
// window and highlighted. No match: nothing changes.
void set_help_widget(_WidgetRec *drawing_area, const char *keyword);
// The search of Find: as a topic jump on the shown manual, ignoring case in
// the English manual and comparing exactly in the French one.
void set_help_widgetcase(const char *text);
// Find: searches the search field's text (at most ARD_HELP_FIND_MAX
// characters).
void Plot_helpfind();
// The search field changed: on a line feed, searches the text before it and
// puts that text back into the field.
void Ard_helpchange();
// Close: hides the window.
void Plot_helpexit();
// Destroy handler: the next opening builds the window and loads the manual.
void Plot_helpdestroy();

// ---- The Help menu (each takes the plot window's drawing area) -----------
void Plot_helpAll(_WidgetRec *drawing_area);            // "All": the manual from its start
void Plot_helpread(_WidgetRec *drawing_area);           // "Read file..."
void Plot_helpsave(_WidgetRec *drawing_area);           // "Save & restore..."
void Plot_helprint(_WidgetRec *drawing_area);           // "Print plot..."
void Plot_helpcont(_WidgetRec *drawing_area);           // "  Contour..."
void Plot_helpdrawingstrec(_WidgetRec *drawing_area);   // "  Surface set stretch..."
void Plot_helpsurpersp(_WidgetRec *drawing_area);       // "  Surface perspective..."
void Plot_helpexport(_WidgetRec *drawing_area);         // "Export data..."
void Plot_helpsavedef(_WidgetRec *drawing_area);        // "Save defaults"
void Plot_helpplotsettings(_WidgetRec *drawing_area);   // "Plot setting..."
void Plot_helpplotannot(_WidgetRec *drawing_area);      // "Plot annotation..."
void Plot_helplegensettings(_WidgetRec *drawing_area);  // "Edit legend..."
void Plot_helpcolorscale(_WidgetRec *drawing_area);     // "Edit color scale..."
void Plot_helpaxissettings(_WidgetRec *drawing_area);   // "Axis setting..."
void Plot_helppagesettings(_WidgetRec *drawing_area);   // "Page setting..."
void Plot_helppolaraxis(_WidgetRec *drawing_area);      // "Add polar axis..."
void Plot_helpmathsmooth(_WidgetRec *drawing_area);     // "Smooth & fit..."
void Plot_helpmathsformula(_WidgetRec *drawing_area);   // "Formula..."
void Plot_helpmathsfft(_WidgetRec *drawing_area);       // "FFT..."
void Plot_helpmathstat(_WidgetRec *drawing_area);       // "Statistics..."
void Plot_helpmisc(_WidgetRec *drawing_area);           // "Animation..."
void Plot_helpdrawingextract(_WidgetRec *drawing_area); // "Extract values..."
void Plot_helpCOM(_WidgetRec *drawing_area);            // "Command file"
void Plot_helpFORTR(_WidgetRec *drawing_area);          // "FORTRAN, C Interface"
void Plot_helpWWW(_WidgetRec *drawing_area);            // "WWW (CGI)"
void Plot_helpFAQ(_WidgetRec *drawing_area);            // "FAQ"
void Plot_helpauthors(_WidgetRec *drawing_area);        // "Authors"
// "French/English manual": switches the language, rewrites the
// preferences file and shows the manual in the new language.
void Plot_helpFrench(_WidgetRec *drawing_area);

// Widget handles of the help window, in creation order.
struct ArdenoHelpContext {
    _WidgetRec *Ardeno_help;       // 0 form, the top widget
    _WidgetRec *pushButton48;      // 1 Close
    _WidgetRec *pushButton75;      // 2 Find
    _WidgetRec *text69;            // 3 search field
    _WidgetRec *scrolledWindow4;   // 4
    _WidgetRec *scrolledText2;     // 5 the manual
};
extern ArdenoHelpContext *UxArdeno_helpContext;
// Builds the help window and returns its form (src/dialogs).
_WidgetRec *create_Ardeno_help();
