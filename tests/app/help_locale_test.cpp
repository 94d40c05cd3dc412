// The French manual, plain Latin-1 text, in the help window under the C
// locale, C.UTF-8, French in UTF-8 and French in Latin-1: the window holds
// the whole manual with its accented letters, a multibyte locale draws it
// through a font set (one font would draw each byte of a letter apart),
// and Help > Authors finds "AUTEURS"; a word typed in the search field is
// shown and found. Also the conversions of Latin-1 text for the locale in
// force and back, without a display.
#include "toolkit_session.h"

#include "app/help.h"
#include "app/startup.h"
#include "base/globals.h"
#include "setup/manual.h"
#include "support/needs.h"
#include "support/process.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <optional>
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

// For a terminal (-help): a letter the locale's character set lacks is
// written in ASCII, one it has in the set itself. The C locale has none
// above 127: every Latin-1 character from 0xA0 gets an ASCII spelling of its
// own letters, and the control range 0x80 to 0x9F a '?'.
TEST(HelpLocaleText, Latin1ForATerminalIsReadableInEveryLocale)
{
    struct Case {
        const char *locale;
        std::string want;
    };
    const std::string text = "trac\xe9 \xe0 \xc9t\xe9 \xabq\xbb \xdf\xe6\xb0\n";
    const Case cases[] = {
        {"C", "trace a Ete <<q>> ssaedeg\n"},
        {"POSIX", "trace a Ete <<q>> ssaedeg\n"},
        {"C.UTF-8", "trac\xc3\xa9 \xc3\xa0 \xc3\x89t\xc3\xa9 \xc2\xabq\xc2\xbb \xc3\x9f\xc3\xa6\xc2\xb0\n"},
        {"fr_FR.UTF-8", "trac\xc3\xa9 \xc3\xa0 \xc3\x89t\xc3\xa9 \xc2\xabq\xc2\xbb \xc3\x9f\xc3\xa6\xc2\xb0\n"},
        {"fr_FR.ISO-8859-1", text},
    };
    for (const Case &c : cases) {
        InLocale locale(c.locale);
        if (!locale.ok())
            ARDENO_MISSING("the locale " << c.locale << " (scripts/setup.sh makes it)");
        EXPECT_EQ(Ard_latin1_in_locale(text, Latin1Lacking::Ascii), c.want) << c.locale;
        EXPECT_EQ(Ard_latin1_in_locale("", Latin1Lacking::Ascii), "") << c.locale;
    }
    InLocale c_locale("C");
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string one = Ard_latin1_in_locale(std::string(1, static_cast<char>(b)), Latin1Lacking::Ascii);
        EXPECT_FALSE(one.empty()) << b;
        for (char k : one)
            EXPECT_TRUE(k >= 0x20 && k < 0x7f) << b;
        if (b < 0xA0) {
            EXPECT_EQ(one, "?") << b;
        }
    }
}

// The user types a French word into the search field as the locale writes
// it (what the input method inserts): the field shows its letters and Find
// finds it in the Latin-1 manual, in each locale.
TEST_P(HelpLocale, FindTakesAWordTypedInTheLocale)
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
    Widget field = UxArdeno_helpContext->text69;

    const std::string word = "pr\xe9"
                             "f\xe9rences";
    const std::string manual = Ard_manual_joined(1);
    const long found = static_cast<long>(manual.find(word));
    ASSERT_GT(found, 0);
    XmTextSetString(field, const_cast<char *>(""));
    XmTextInsert(field, 0, const_cast<char *>(Ard_latin1_to_locale(word).c_str()));
    settle();
    EXPECT_EQ(XmTextGetLastPosition(field), static_cast<XmTextPosition>(word.size()));
    if (MB_CUR_MAX > 1) {
        wchar_t *shown = XmTextGetStringWcs(field);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(std::wstring(shown) == latin1_characters(word));
        XtFree(reinterpret_cast<char *>(shown));
        // Drawn through the manual's font set, not byte by byte.
        XmFontList fonts = nullptr;
        XtVaGetValues(field, XmNfontList, &fonts, nullptr);
        XmFontContext context = nullptr;
        ASSERT_TRUE(fonts && XmFontListInitFontContext(&context, fonts));
        XmFontListEntry entry = XmFontListNextEntry(context);
        XmFontType type = XmFONT_IS_FONT;
        EXPECT_TRUE(entry && XmFontListEntryGetFont(entry, &type));
        EXPECT_EQ(type, XmFONT_IS_FONTSET);
        XmFontListFreeFontContext(context);
    }

    XtCallCallbacks(UxArdeno_helpContext->pushButton75, XmNactivateCallback, nullptr);
    settle();
    EXPECT_EQ(helpointer, found + static_cast<long>(word.size()));
    const long top = XmTextGetTopCharacter(text);
    EXPECT_TRUE(top <= found && manual.find('\n', static_cast<size_t>(top)) >= static_cast<size_t>(found))
        << top << " for " << found;

    // Return in the field searches the line typed and leaves it there.
    helpointer = 0;
    XmTextInsert(field, XmTextGetLastPosition(field), const_cast<char *>("\n"));
    settle();
    EXPECT_EQ(helpointer, found + static_cast<long>(word.size()));
    EXPECT_EQ(XmTextGetLastPosition(field), static_cast<XmTextPosition>(word.size()));
    frenchmanual = 0;
}

TEST(HelpLocaleText, TypedTextIsSearchedAsLatin1)
{
    struct Case {
        const char *locale;
        std::string typed;
        std::optional<std::string> want;
    };
    const std::string latin1 = "pr\xe9"
                               "f\xe9rences \xc0 \xff";
    const std::string utf8 = "pr\xc3\xa9"
                             "f\xc3\xa9rences \xc3\x80 \xc3\xbf";
    const Case cases[] = {
        {"C", latin1, latin1},
        {"C", "plain", "plain"},
        {"fr_FR.ISO-8859-1", latin1, latin1},
        {"fr_FR.UTF-8", utf8, latin1},
        {"C.UTF-8", utf8, latin1},
        {"fr_FR.UTF-8", "", ""},
        {"fr_FR.UTF-8", "plain", "plain"},
        // Beyond Latin-1: the euro sign, an ideograph.
        {"fr_FR.UTF-8", "5 \xe2\x82\xac", std::nullopt},
        {"fr_FR.UTF-8", "\xe6\xbc\xa2", std::nullopt},
        // Not UTF-8: a lone Latin-1 byte, a cut sequence.
        {"fr_FR.UTF-8", "pr\xe9", std::nullopt},
        {"fr_FR.UTF-8", "pr\xc3", std::nullopt},
    };
    for (const Case &c : cases) {
        InLocale locale(c.locale);
        if (!locale.ok())
            ARDENO_MISSING("the locale " << c.locale << " (scripts/setup.sh makes it)");
        EXPECT_EQ(Ard_locale_to_latin1(c.typed), c.want) << c.locale << " " << c.typed;
    }
    // What the manual shows comes back as the manual's bytes.
    for (const char *name : {"C", "C.UTF-8", "fr_FR.UTF-8", "fr_FR.ISO-8859-1"}) {
        InLocale locale(name);
        if (!locale.ok())
            ARDENO_MISSING("the locale " << name << " (scripts/setup.sh makes it)");
        std::string all;
        for (int c = 1; c < 256; ++c)
            all += static_cast<char>(c);
        EXPECT_EQ(Ard_locale_to_latin1(Ard_latin1_to_locale(all)), all) << name;
    }
}
