// The French manual, plain Latin-1 text, in the help window under the C
// locale, C.UTF-8, French in UTF-8 and French in Latin-1: the window holds
// the whole manual with its accented letters, a multibyte locale draws it
// through a font set (one font would draw each byte of a letter apart),
// and Help > Authors finds "AUTEURS". Also the conversion of Latin-1 text
// for the locale in force, without a display.
#include "toolkit_session.h"

#include "app/help.h"
#include "app/startup.h"
#include "base/globals.h"
#include "support/needs.h"
#include "support/process.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <sys/stat.h>

using namespace ardeno_test;

namespace {

constexpr int kHelpAll = 81, kHelpAuthors = 119;

// The locale of one test, the C locale again afterwards.
class InLocale {
public:
    explicit InLocale(const char *name) : ok_(std::setlocale(LC_ALL, name) != nullptr)
    {
        std::setlocale(LC_NUMERIC, "C");
    }
    ~InLocale() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Each byte of a Latin-1 text as the character it stands for.
std::wstring latin1_characters(const std::string &text)
{
    std::wstring out;
    for (unsigned char c : text)
        out += static_cast<wchar_t>(c);
    return out;
}

void press_word(int word)
{
    auto *c = static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[1].top));
    XtCallCallbacks(c->word[word], XmNactivateCallback, nullptr);
    settle();
}

class HelpLocale : public testing::TestWithParam<const char *> {};

}  // namespace

TEST_P(HelpLocale, TheFrenchManualIsShownWholeWithItsAccents)
{
    InLocale locale(GetParam());
    if (!locale.ok())
        ARDENO_MISSING("the locale " << GetParam() << " (scripts/setup.sh makes it)");
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(-1), 1);
    SHOW = 0;
    settle();
    std::snprintf(dirHome, sizeof dirHome, "%s", home.path().c_str());
    mkdir((home.path() + "/.Ardeno").c_str(), 0755);
    frenchmanual = 1;
    oldmanual = -1;
    helpointer = 0;

    press_word(kHelpAll);
    ASSERT_EQ(W_plotstate[ARD_DLG_HELP].shown, 1);
    Widget text = UxArdeno_helpContext->scrolledText2;
    const std::string manual = Ard_manual_joined(1);
    ASSERT_NE(manual.find('\xe9'), std::string::npos);   // the manual has accents to show
    EXPECT_EQ(XmTextGetLastPosition(text), static_cast<XmTextPosition>(manual.size()));
    if (MB_CUR_MAX > 1) {
        wchar_t *shown = XmTextGetStringWcs(text);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(std::wstring(shown) == latin1_characters(manual));
        XtFree(reinterpret_cast<char *>(shown));
        // Drawn through a font set.
        XmFontList fonts = nullptr;
        XtVaGetValues(text, XmNfontList, &fonts, nullptr);
        XmFontContext context = nullptr;
        ASSERT_TRUE(fonts && XmFontListInitFontContext(&context, fonts));
        XmFontListEntry entry = XmFontListNextEntry(context);
        XmFontType type = XmFONT_IS_FONT;
        EXPECT_TRUE(entry && XmFontListEntryGetFont(entry, &type));
        EXPECT_EQ(type, XmFONT_IS_FONTSET);
        XmFontListFreeFontContext(context);
    } else {
        char *shown = XmTextGetString(text);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(std::string(shown) == manual);
        XtFree(shown);
    }

    press_word(kHelpAuthors);
    const long authors = static_cast<long>(manual.find("AUTEURS"));
    ASSERT_GT(authors, 0);
    const long top = XmTextGetTopCharacter(text);
    EXPECT_TRUE(top <= authors && manual.find('\n', static_cast<size_t>(top)) >= static_cast<size_t>(authors))
        << top << " for " << authors;
    EXPECT_EQ(helpointer, authors + 7);
    frenchmanual = 0;
}

INSTANTIATE_TEST_SUITE_P(Locales, HelpLocale,
                         testing::Values("C", "C.UTF-8", "fr_FR.UTF-8", "fr_FR.ISO-8859-1"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name;
                             for (const char *p = info.param; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(HelpLocaleText, Latin1TextIsWrittenInTheLocalesEncoding)
{
    struct Case {
        const char *locale;
        std::string want;
    };
    const std::string text = "trac\xe9 \xe0 \xc9t\xe9\n\xff";
    const Case cases[] = {
        {"C", text},
        {"C.UTF-8", "trac\xc3\xa9 \xc3\xa0 \xc3\x89t\xc3\xa9\n\xc3\xbf"},
        {"fr_FR.UTF-8", "trac\xc3\xa9 \xc3\xa0 \xc3\x89t\xc3\xa9\n\xc3\xbf"},
        {"fr_FR.ISO-8859-1", text},
    };
    for (const Case &c : cases) {
        InLocale locale(c.locale);
        if (!locale.ok())
            ARDENO_MISSING("the locale " << c.locale << " (scripts/setup.sh makes it)");
        EXPECT_EQ(Ard_latin1_to_locale(text), c.want) << c.locale;
        EXPECT_EQ(Ard_latin1_to_locale(""), "") << c.locale;
    }
}
