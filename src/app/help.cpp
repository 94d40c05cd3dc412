// The help viewer: loads the manual or a given text into the help window,
// the keyword search shared by the topic jumps and Find, and the Help menu's
// handlers. The window's widgets are built in src/dialogs.
#include "app/help.h"

#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/startup.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "setup/manual.h"
#include "setup/preferences.h"

#include <Xm/Display.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <optional>

int helpointer;
ArdenoHelpContext *UxArdeno_helpContext;

// ---- Search ----------------------------------------------------------------

std::string Ard_manual_joined(int french)
{
    std::string joined;
    for (int k = 0; k < 3; ++k)
        joined += Ard_manual_text(french, k);
    return joined;
}

namespace {

char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matches_at(const char *text, long p, const char *keyword, long n, bool ignore_case)
{
    if (!ignore_case)
        return std::memcmp(text + p, keyword, static_cast<size_t>(n)) == 0;
    for (long i = 0; i < n; ++i)
        if (fold(text[p + i]) != fold(keyword[i]))
            return false;
    return true;
}

// First candidate at or after `from` that matches; -1 when none.
long find_from(const char *text, long length, long from, const char *keyword, long n, bool ignore_case)
{
    for (long p = from < 0 ? 0 : from; p + n < length; ++p)
        if (matches_at(text, p, keyword, n, ignore_case))
            return p;
    return -1;
}

}  // namespace

int set_help_widget2(const char *keyword, const char *text, int *position, int *highlight, int ignore_case)
{
    if (!keyword || !text || !*keyword)
        return 0;
    const long n = static_cast<long>(std::strlen(keyword));
    const long length = static_cast<long>(std::strlen(text));
    long p = find_from(text, length, helpointer, keyword, n, ignore_case != 0);
    if (p < 0) {
        if (helpointer == 0)
            return 0;
        helpointer = 0;
        p = find_from(text, length, 0, keyword, n, ignore_case != 0);
        if (p < 0)
            return 0;
    }
    *position = static_cast<int>(p);
    *highlight = static_cast<int>(p);
    helpointer = (p + n > length - n) ? 0 : static_cast<int>(p + n);
    return 1;
}

bool Ard_help_field_line(const std::string &field, std::string *line)
{
    const size_t lf = field.find('\n');
    if (lf == std::string::npos)
        return false;
    *line = field.substr(0, lf);
    return true;
}

std::string Ard_latin1_to_locale(const std::string &text)
{
    return Ard_latin1_in_locale(text, Latin1Lacking::Mark);
}

std::optional<std::string> Ard_locale_to_latin1(const std::string &text)
{
    if (MB_CUR_MAX == 1)
        return text;
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    const char *p = text.data();
    size_t left = text.size();
    while (left > 0) {
        wchar_t c = 0;
        const size_t n = std::mbrtowc(&c, p, left, &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
            return std::nullopt;
        if (n == 0) {   // an embedded NUL: one byte
            out += '\0';
            ++p;
            --left;
            continue;
        }
        if (c < 0 || c > 0xff)
            return std::nullopt;
        out += static_cast<char>(static_cast<unsigned char>(c));
        p += n;
        left -= n;
    }
    return out;
}

// ---- The viewer ---------------------------------------------------------------

namespace {

Widget manual_widget()
{
    if (!W_plotstate[ARD_DLG_HELP].created || !UxArdeno_helpContext)
        return nullptr;
    return UxArdeno_helpContext->scrolledText2;
}

// The font set the manual is drawn with in a multibyte locale: a single
// font would draw each byte of an accented letter as a glyph of its own.
// One per display, freed when the toolkit closes the display.
struct ManualFonts {
    Display *display = nullptr;
    XFontSet set = nullptr;
    XmFontList list = nullptr;
};
ManualFonts manual_fonts;

void free_manual_fonts(Widget, XtPointer, XtPointer)
{
    if (manual_fonts.list)
        XmFontListFree(manual_fonts.list);
    if (manual_fonts.set)
        XFreeFontSet(manual_fonts.display, manual_fonts.set);
    manual_fonts = ManualFonts{};
}

XmFontList manual_font_list()
{
    if (MB_CUR_MAX == 1 || !display)
        return nullptr;
    if (manual_fonts.display == display)
        return manual_fonts.list;
    char **missing = nullptr;
    int missing_count = 0;
    char *default_string = nullptr;
    XFontSet set = XCreateFontSet(display, const_cast<char *>("-misc-fixed-medium-r-semicondensed--13-*,fixed"),
                                  &missing, &missing_count, &default_string);
    if (missing)
        XFreeStringList(missing);
    if (!set)
        return nullptr;
    manual_fonts = ManualFonts{display, set, nullptr};
    XmFontListEntry entry =
        XmFontListEntryCreate(const_cast<char *>(XmFONTLIST_DEFAULT_TAG), XmFONT_IS_FONTSET, set);
    manual_fonts.list = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    XtAddCallback(XmGetXmDisplay(display), XmNdestroyCallback, free_manual_fonts, nullptr);
    return manual_fonts.list;
}

Widget build_help()
{
    Widget form = create_Ardeno_help();
    XtVaSetValues(UxArdeno_helpContext->scrolledText2, XmNeditable, False, XmNscrollVertical, True,
                  XmNscrollHorizontal, True, XmNwordWrap, True, XmNeditMode, XmMULTI_LINE_EDIT,
                  XmNautoShowCursorPosition, True, nullptr);
    // The search field shows what the user types in the same encoding.
    if (XmFontList fonts = manual_font_list())
        for (Widget w : {UxArdeno_helpContext->scrolledText2, UxArdeno_helpContext->text69})
            XtVaSetValues(w, XmNfontList, fonts, nullptr);
    W_plotstate[ARD_DLG_HELP].shown = 0;
    return form;
}

// Searches the manual of the current language and shows a match after its
// first character in the window. The window must hold that manual: the
// positions are the manual's.
void search_and_show(const char *keyword, bool ignore_case)
{
    Widget text = manual_widget();
    if (!text || oldmanual != (frenchmanual ? 1 : 0))
        return;
    const std::string manual = Ard_manual_joined(frenchmanual);
    int position = 0, highlight = 0;
    if (!set_help_widget2(keyword, manual.c_str(), &position, &highlight, ignore_case))
        return;
    if (position <= 0)
        return;
    XmTextSetHighlight(text, 0, XmTextGetLastPosition(text), XmHIGHLIGHT_NORMAL);
    XmTextSetTopCharacter(text, position);
    XmTextSetHighlight(text, highlight, highlight + static_cast<XmTextPosition>(std::strlen(keyword)),
                       XmHIGHLIGHT_SELECTED);
}

}  // namespace

void Plot_help2(const char *text)
{
    // Without the application shell (no display, command files) there is
    // no window: a given text goes to the message report instead.
    if (!UxTopLevel || NODISPLAY) {
        if (text)
            Plot_message(text);
        return;
    }
    Ard_dialog_open(ARD_DLG_HELP, build_help);
    Widget shown = manual_widget();
    if (!shown)
        return;
    if (text) {
        XmTextSetString(shown, const_cast<char *>(text));
        oldmanual = -1;
        return;
    }
    const int language = frenchmanual ? 1 : 0;
    if (language != oldmanual) {
        oldmanual = language;
        // Positions in the widget count characters, so they stay those of
        // the Latin-1 manual that the searches use.
        const std::string manual = Ard_latin1_to_locale(Ard_manual_joined(language));
        XmTextSetString(shown, const_cast<char *>(manual.c_str()));
    }
}

void Plot_help(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    Plot_help2(nullptr);
}

void set_help_widget(Widget drawing_area, const char *keyword)
{
    Plot_help(drawing_area);
    search_and_show(keyword, false);
}

void set_help_widgetcase(const char *text)
{
    search_and_show(text, !frenchmanual);
}

namespace {

// Searches what the user typed (text of the locale in force), as Latin-1
// like the manual, at most ARD_HELP_FIND_MAX characters.
void find_typed(const std::string &typed)
{
    std::optional<std::string> what = Ard_locale_to_latin1(typed);
    if (!what)
        return;
    if (what->size() > ARD_HELP_FIND_MAX)
        what->resize(ARD_HELP_FIND_MAX);
    set_help_widgetcase(what->c_str());
}

// The search field's text; false without a help window.
bool search_field(std::string *text)
{
    if (!UxArdeno_helpContext)
        return false;
    *text = Ard_text_of(UxArdeno_helpContext->text69);
    return true;
}

}  // namespace

void Plot_helpfind()
{
    std::string what;
    if (search_field(&what))
        find_typed(what);
}

void Ard_helpchange()
{
    std::string field, line;
    if (!search_field(&field) || !Ard_help_field_line(field, &line))
        return;
    find_typed(line);
    // Setting the value calls this handler again; the text has no line
    // feed any more, so it ends there.
    XmTextSetString(UxArdeno_helpContext->text69, const_cast<char *>(line.c_str()));
}

void Plot_helpexit() { Ard_dialog_close(ARD_DLG_HELP); }

void Plot_helpdestroy()
{
    Ard_dialog_destroyed(ARD_DLG_HELP);
    oldmanual = -1;
}

// ---- The Help menu ------------------------------------------------------------

void Plot_helpAll(Widget w)
{
    Plot_help(w);
    if (Widget text = manual_widget())
        XmTextSetTopCharacter(text, 0);
}

void Plot_helpread(Widget w) { set_help_widget(w, "->READ FILES"); }
void Plot_helpsave(Widget w) { set_help_widget(w, "->SAVE&RESTORE"); }
void Plot_helprint(Widget w) { set_help_widget(w, "->PRINT PLOT"); }
void Plot_helpcont(Widget w) { set_help_widget(w, "->SURFACE&CONTOUR"); }
void Plot_helpdrawingstrec(Widget w) { set_help_widget(w, "Surface set stretch"); }
void Plot_helpsurpersp(Widget w) { set_help_widget(w, "Menu Surface perspective"); }
void Plot_helpexport(Widget w) { set_help_widget(w, "->EXPORT DATA"); }
void Plot_helpsavedef(Widget w) { set_help_widget(w, "->SAVE DEFAULTS"); }
void Plot_helpplotsettings(Widget w) { set_help_widget(w, "->PLOT_SETTING"); }
void Plot_helpplotannot(Widget w) { set_help_widget(w, "->PLOT_ANNOTATIONS"); }
void Plot_helplegensettings(Widget w) { set_help_widget(w, "->EDIT_LEGEND"); }
void Plot_helpcolorscale(Widget w) { set_help_widget(w, "->EDIT_COLOR_SCALE"); }
void Plot_helpaxissettings(Widget w) { set_help_widget(w, "->AXIS_SETTING"); }
void Plot_helppagesettings(Widget w) { set_help_widget(w, "->PAGE_SETTING"); }
void Plot_helppolaraxis(Widget w) { set_help_widget(w, "->ADD POLAR AXIS"); }
void Plot_helpmathsmooth(Widget w) { set_help_widget(w, "->SMOOTH & FIT"); }
void Plot_helpmathsformula(Widget w) { set_help_widget(w, "->FORMULA"); }
void Plot_helpmathsfft(Widget w) { set_help_widget(w, "->FFT"); }
void Plot_helpmathstat(Widget w) { set_help_widget(w, "->STATISTICS"); }
void Plot_helpmisc(Widget w) { set_help_widget(w, "->ANIMATION"); }
void Plot_helpdrawingextract(Widget w) { set_help_widget(w, "->EXTRACT VALUES"); }
void Plot_helpCOM(Widget w) { set_help_widget(w, "ARDENO.COM"); }
void Plot_helpFORTR(Widget w) { set_help_widget(w, "FORTRAN / C INTERFACE"); }
void Plot_helpWWW(Widget w) { set_help_widget(w, "CGI"); }
void Plot_helpFAQ(Widget w) { set_help_widget(w, "FAQ"); }
void Plot_helpauthors(Widget w) { set_help_widget(w, frenchmanual ? "AUTEURS" : "AUTHORS"); }

void Plot_helpFrench(Widget w)
{
    frenchmanual = frenchmanual ? 0 : 1;
    Plot_Get_file_write2();
    Plot_help(w);
}
