// Loading the four screen fonts by name or by pattern search.
#include "xdevice/xfonts.h"

#include "base/exit.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/screen.h"

#include <cstdio>
#include <cstring>
#include <iterator>

// All four are null until Plot_load_fonts runs and again after Plot_free_fonts. Each holds its own
// loaded structure, even where two come from the same font name, so each is freed once.
XFontStruct *axisFont;
XFontStruct *titleFont;
XFontStruct *symbFont;
XFontStruct *symbBFont;

namespace {

// large picks which size digits find_best_font may replace in the pattern: "18" when it is 1, "12"
// when it is 0.
struct FontPattern {
    const char *pattern;
    int large;
};

// Ordered from the wanted family to anything usable, as the first that loads wins. "variable" has
// no size digits, so it gets a single try.
constexpr FontPattern kNormalPatterns[] = {
    {"-*-times-medium-r-*-*-12-*-*-*-*-*-*-*", 0},
    {"-*-*-medium-r-*-*-12-*-*-*-*-*-*-*", 0},
    {"variable", 0},
};
constexpr FontPattern kBoldPatterns[] = {
    {"-*-times-bold-r-*-*-18-*-*-*-*-*-*-*", 1},
    {"-*-*-bold-r-*-*-18-*-*-*-*-*-*-*", 1},
    {"variable", 0},
};
constexpr FontPattern kSymbolPatterns[] = {
    {"-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*", 0},
    {"-*-*-medium-r-*-*-12-*-*-*-*-*-*-*", 0},
    {"variable", 0},
};
constexpr const char *kSymbolBold = "-*-symbol-*-*-*-*-18-*-*-*-*-*-*-*";

// Cuts a longer name to 127 characters and always terminates it. It also gives find_best_font a
// writable copy, since the patterns themselves are constants.
void copy_name(char (&dst)[128], const char *src)
{
    std::snprintf(dst, sizeof dst, "%s", src);
}

// Tries the patterns in order; the one that loaded becomes the name in use.
// Returns the index of that pattern; a display with none ends the program.
template <size_t N>
int search_font(const FontPattern (&patterns)[N], XFontStruct **font, char (&name)[128])
{
    char pattern[128] = "";
    for (size_t i = 0; i < N; ++i) {
        copy_name(pattern, patterns[i].pattern);
        if (find_best_font(pattern, patterns[i].large, font)) {
            // find_best_font has edited the pattern in place, so the name stored is the one that
            // loaded: if size 12 fails and 11 loads, it reads "-11-".
            copy_name(name, pattern);
            return int(i);
        }
    }
    std::fprintf(stderr, "Can't load %s font, ", Ard_visible(pattern).c_str());
    std::fprintf(stderr, "something is wrong - quitting.\n");
    Plot_exitquit();
}

}  // namespace

int find_best_font(char *pattern, int large, XFontStruct **font)
{
    Display *dpy = display;
    *font = XLoadQueryFont(dpy, pattern);
    if (*font)
        return 1;
    // Points into the caller's buffer, so the digits written below change the pattern itself. A
    // name without the digits fails after the one try above.
    char *size = std::strstr(pattern, large ? "18" : "12");
    if (!size)
        return 0;
    static constexpr int kSmall[] = {11, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    static constexpr int kLarge[] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                     17, 16, 15, 14, 13, 12, 11, 10};
    auto try_sizes = [&](const int *sizes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // Every size in both tables has two digits, so the name keeps its length: 13 is
            // written as '1' and '3'.
            size[0] = char('0' + sizes[i] / 10);
            size[1] = char('0' + sizes[i] % 10);
            *font = XLoadQueryFont(dpy, pattern);
            if (*font)
                return 1;
        }
        return 0;
    };
    return large ? try_sizes(kLarge, std::size(kLarge)) : try_sizes(kSmall, std::size(kSmall));
}

// Tries the preference names first, then searches for each font still lacking. The symbol font
// must be settled before the bold symbol font, which may fall back on its name.
void Plot_load_fonts()
{
    Display *dpy = display;
    static const char *const kKeys[4] = {"NORMAL_FONT", "BOLD_FONT", "SYMB_FONT", "SYMB_BOLD_FONT"};
    char(*names[4])[128] = {&my_normal_font, &my_bold_font, &my_symb_font, &my_symb_bold_font};
    XFontStruct **fonts[4] = {&axisFont, &titleFont, &symbFont, &symbBFont};

    // Fonts the preferences name.
    bool by_name[4] = {};
    bool named_text_font_failed = false;
    for (int i = 0; i < 4; ++i) {
        *fonts[i] = nullptr;
        if (!font_exist[i])
            continue;
        *fonts[i] = XLoadQueryFont(dpy, *names[i]);
        if (*fonts[i]) {
            by_name[i] = true;
        } else {
            std::printf("Error! check the font name of %s in .Ardeno/ArdenoDefaults\n", kKeys[i]);
            // From here on the font counts as not given, and the search below supplies both the
            // font and its name.
            font_exist[i] = 0;
            if (i < 2)
                named_text_font_failed = true;
        }
    }

    if (!by_name[0])
        search_font(kNormalPatterns, &axisFont, my_normal_font);
    if (!by_name[1])
        search_font(kBoldPatterns, &titleFont, my_bold_font);
    bool symbol_fell_back = false;
    // Index 0 is the real symbol pattern at whatever size loaded; a higher index means an ordinary
    // text font stands in for it.
    if (!by_name[2])
        symbol_fell_back = search_font(kSymbolPatterns, &symbFont, my_symb_font) > 0;
    if (!by_name[3]) {
        char pattern[128];
        copy_name(pattern, kSymbolBold);
        if (find_best_font(pattern, 1, &symbBFont)) {
            copy_name(my_symb_bold_font, pattern);
        } else {
            // Loads the small symbol font a second time instead of sharing the pointer, because
            // Plot_free_fonts frees each of the four separately.
            symbBFont = XLoadQueryFont(dpy, my_symb_font);
            copy_name(my_symb_bold_font, my_symb_font);
        }
    }

    if (named_text_font_failed) {
        std::printf("Using \"%s\" \t as Normal Font\n", my_normal_font);
        std::printf("      \"%s\" \t as Bold   Font\n", my_bold_font);
    }
    if (symbol_fell_back) {
        std::printf("Unable to load Symbol Font : \"%s\" instead of \"%s\" as small Symbol Font\n", my_symb_font,
                    "-*-symbol-*-*-*-*-12-*-*-*-*-*-*-*");
        std::printf("      \"%s\" instead of \"%s\" as large Symbol Font\n", my_symb_bold_font, kSymbolBold);
    }
}

void Plot_free_fonts()
{
    Display *dpy = display;
    XFontStruct **fonts[4] = {&axisFont, &titleFont, &symbFont, &symbBFont};
    // The pointers are cleared even without a display, so a second call finds nothing to free.
    for (auto f : fonts) {
        if (*f && dpy)
            XFreeFont(dpy, *f);
        *f = nullptr;
    }
}
