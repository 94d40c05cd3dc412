// The built-in manual and the help viewer's search, without a display: the
// texts' form (Latin-1, no tab, short lines), the topic keywords where the
// Help menu looks for them, the coverage of the commands, options, client
// calls and menu items, the example command file, and the search rules of
// set_help_widget2.
#include "menu_table.h"

#include "app/help.h"
#include "app/startup.h"
#include "base/globals.h"
#include "command/dispatch.h"
#include "setup/manual.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

int count(const std::string &text, const std::string &word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The part of the joined manual from the line that starts `from` to the
// line that starts `to` (or the end).
std::string section(const std::string &manual, const std::string &from, const std::string &to)
{
    const size_t a = manual.find("\n" + from);
    EXPECT_NE(a, std::string::npos) << from;
    if (a == std::string::npos)
        return "";
    const size_t b = manual.find("\n" + to, a + 1);
    return manual.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Words of a text in capitals (letters, digits, "_" and "/" hold together).
std::set<std::string> words(const std::string &text)
{
    std::set<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/') {
            w += c;
        } else if (!w.empty()) {
            out.insert(upper(w));
            w.clear();
        }
    }
    return out;
}

const char *lang(int french) { return french ? "French" : "English"; }

}  // namespace

TEST(Manual, EveryTextIsLatin1PlainTextWithShortLines)
{
    for (int french = 0; french <= 1; ++french)
        for (int k = 0; k < 3; ++k) {
            const std::string t = Ard_manual_text(french, k);
            SCOPED_TRACE(std::string(lang(french)) + " text " + std::to_string(k + 1));
            EXPECT_GT(t.size(), 5000u);
            size_t line = 0, longest = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                ASSERT_NE(c, '\t') << "at " << i;
                ASSERT_NE(c, '\r') << "at " << i;
                ASSERT_FALSE(c < 0x20 && c != '\n') << "control character at " << i;
                ASSERT_FALSE(c >= 0x7F && c < 0xA0) << "no Latin-1 character at " << i;
                // A UTF-8 sequence left unconverted reads as two Latin-1 letters.
                if (c >= 0xC2 && c <= 0xDF && i + 1 < t.size()) {
                    ASSERT_FALSE((static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80) << "UTF-8 at " << i;
                }
                line = c == '\n' ? 0 : line + 1;
                longest = std::max(longest, line);
            }
            EXPECT_LE(longest, 110u);
        }
    // The French manual has its accents, as single Latin-1 bytes.
    EXPECT_NE(Ard_manual_joined(1).find("\xe9"), std::string::npos);
}

TEST(Manual, FirstTextsStartWithTheNameAndAVersionLineWithRoom)
{
    for (int french = 0; french <= 1; ++french) {
        const std::string t = Ard_manual_text(french, 0);
        EXPECT_EQ(t.rfind(french ? "NOM\n" : "NAME\n", 0), 0u) << lang(french);
        const size_t v = t.find("Version");
        ASSERT_NE(v, std::string::npos);
        EXPECT_EQ(t[v - 1], '\n');
        // Start-up writes two blanks, the version, two blanks and the date.
        const size_t end = t.find('\n', v);
        EXPECT_GE(end - v - 7, 19u) << lang(french);
    }
}

TEST(Manual, EveryTopicKeywordStandsWhereTheHelpMenuLooks)
{
    struct Keyword {
        const char *word;
        int text;    // 0 to 2
        int times;   // in the joined manual; 0: several
    };
    const Keyword keywords[] = {
        {"->READ FILES", 0, 1},        {"->SAVE&RESTORE", 0, 1},
        {"->PRINT PLOT", 0, 1},        {"->SURFACE&CONTOUR", 0, 1},
        {"Surface set stretch", 0, 1}, {"Menu Surface perspective", 0, 2},
        {"->EXPORT DATA", 0, 1},       {"->SAVE DEFAULTS", 0, 1},
        {"->PLOT_SETTING", 0, 1},      {"->PLOT_ANNOTATIONS", 0, 1},
        {"->EDIT_LEGEND", 0, 1},       {"->EDIT_COLOR_SCALE", 0, 1},
        {"->AXIS_SETTING", 0, 1},      {"->PAGE_SETTING", 0, 1},
        {"->ADD POLAR AXIS", 0, 1},    {"->SMOOTH & FIT", 0, 1},
        {"->FORMULA", 0, 1},           {"->FFT", 0, 1},
        {"->STATISTICS", 0, 1},        {"->ANIMATION", 0, 1},
        {"->EXTRACT VALUES", 0, 1},    {"ARDENO.COM", 0, 1},
        {"FORTRAN / C INTERFACE", 1, 1}, {"CGI", 2, 0},
        {"FAQ", 2, 1},
    };
    for (int french = 0; french <= 1; ++french) {
        const std::string manual = Ard_manual_joined(french);
        std::vector<Keyword> all(std::begin(keywords), std::end(keywords));
        all.push_back({french ? "AUTEURS" : "AUTHORS", 2, 1});
        for (const Keyword &k : all) {
            SCOPED_TRACE(std::string(lang(french)) + " " + k.word);
            const int n = count(manual, k.word);
            if (k.times)
                EXPECT_EQ(n, k.times);
            else
                EXPECT_GE(n, 2);
            // The first occurrence is in the text the keyword belongs to.
            const size_t first = manual.find(k.word);
            const size_t start = k.text == 0 ? 0 : std::string(Ard_manual_text(french, 0)).size() +
                                                       (k.text == 2 ? std::string(Ard_manual_text(french, 1)).size() : 0);
            const size_t end = start + std::string(Ard_manual_text(french, k.text)).size();
            EXPECT_TRUE(first >= start && first < end) << first;
        }
    }
}

TEST(Manual, BothManualsNameEveryCommandOptionAndClientCall)
{
    const std::string header = read_file(source_path("src/netframe/lib_Net_Ardeno.h"));
    // Every declaration of a call starts a line with its result type.
    std::set<std::string> calls;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);)
        for (const char *type : {"void ", "int "})
            if (line.rfind(type, 0) == 0) {
                const size_t name = line.find_first_not_of(' ', std::strlen(type));
                const size_t paren = line.find('(', name);
                if (paren != std::string::npos)
                    calls.insert(line.substr(name, paren - name));
            }
    ASSERT_GT(calls.size(), 50u);
    const char *options[] = {"-help", "-show", "-inch", "-NODISPLAY2", "-NODISPLAY",
                             "-B", "-G", "-C", "-Nomem", "-zoom"};

    for (int french = 0; french <= 1; ++french) {
        SCOPED_TRACE(lang(french));
        const std::string manual = Ard_manual_joined(french);
        const std::set<std::string> chapter2 = words(section(manual, "2.  ", "3.  "));
        for (const CommandEntry &e : Ftr_command_table())
            EXPECT_TRUE(chapter2.count(e.keyword)) << e.keyword;
        const std::string opts = section(manual, "OPTIONS", french ? "FONCTIONS" : "MAIN FEATURES");
        for (const char *o : options)
            EXPECT_NE(opts.find(std::string("\n     ") + o + " "), std::string::npos) << o;
        const std::string chapter3 = section(manual, "3.  ", "4.  ");
        for (const std::string &call : calls)
            EXPECT_NE(chapter3.find(call + "("), std::string::npos) << call;
    }
}

TEST(Manual, ChapterOneDescribesEveryMenuItem)
{
    // Two Help items name keywords that must first be found in the third
    // text; their sections are there.
    const std::set<std::string> elsewhere = {"FAQ", "WWW (CGI)"};
    for (int french = 0; french <= 1; ++french) {
        SCOPED_TRACE(lang(french));
        const std::string chapter1 = upper(section(Ard_manual_joined(french), "1.  ", "2.  "));
        int items = 0;
        for (const ExpectedWidget &w : expected_plot_window()) {
            if (!w.label || std::string(w.widget_class) == "XmRowColumn" || w.word < 2 || w.word > 125)
                continue;
            std::string label = w.label;
            label.erase(0, label.find_first_not_of(' '));
            if (elsewhere.count(label))
                continue;
            if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0)
                label.resize(label.size() - 3);
            ++items;
            EXPECT_NE(chapter1.find(upper(label)), std::string::npos) << w.word << " " << w.label;
        }
        EXPECT_GT(items, 100);
    }
}

TEST(Manual, TheExampleCommandFileIsTheOneOfTheExamples)
{
    const std::string demo = read_file(source_path("examples/demo.com"));
    ASSERT_FALSE(demo.empty());
    for (int french = 0; french <= 1; ++french)
        EXPECT_NE(section(Ard_manual_joined(french), "2.  ", "3.  ").find(demo), std::string::npos)
            << lang(french);
}

// The Fortran program printed in a manual text: the lines, indented by six
// blanks, from the first one that opens the program's block to "end
// program", with the indent removed.
std::string printed_fortran_program(const std::string &text)
{
    const std::string indent(6, ' ');
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    size_t end = 0;
    while (end < lines.size() && lines[end].rfind(indent + "end program", 0) != 0)
        ++end;
    if (end == lines.size())
        return "";
    // Back over the block's lines (indented or empty) to the prose before it.
    size_t start = end;
    while (start > 0 && (lines[start - 1].empty() || lines[start - 1].rfind(indent, 0) == 0))
        --start;
    while (lines[start].empty())
        ++start;
    std::string program;
    for (size_t k = start; k <= end; ++k)
        program += (lines[k].empty() ? "" : lines[k].substr(indent.size())) + "\n";
    return program;
}

TEST(Manual, TheFortranExampleIsTheClientExampleProgram)
{
    const std::string example = read_file(source_path("examples/clients/noisy_sine.f90"));
    ASSERT_FALSE(example.empty());
    for (int french = 0; french <= 1; ++french) {
        int found = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string printed = printed_fortran_program(Ard_manual_text(french, k));
            if (printed.empty())
                continue;
            ++found;
            EXPECT_EQ(printed, example) << lang(french) << " text " << k + 1;
        }
        EXPECT_EQ(found, 1) << lang(french);
    }
}

// ---- Search ------------------------------------------------------------------

TEST(HelpSearch, CandidatesWrapAndThePointerMoves)
{
    struct Case {
        const char *text, *keyword;
        int pointer_before, ignore_case;
        int found, position, pointer_after;
    };
    // "abcKEYdefKEYgh": L 14, n 3, candidates p + 3 < 14.
    const Case cases[] = {
        {"abcKEYdefKEYgh", "KEY", 0, 0, 1, 3, 6},     // first match; pointer after it
        {"abcKEYdefKEYgh", "KEY", 6, 0, 1, 9, 0},     // 9 + 3 = 12 > 14 - 3: pointer back to 0
        {"abcKEYdefKEYgh", "KEY", 10, 0, 1, 3, 6},    // nothing from 10: wraps once
        {"abcKEYdefKEYgh", "KEY", 500, 0, 1, 3, 6},   // beyond the text: wraps
        {"abcdefKEY", "KEY", 0, 0, 0, -1, 0},         // 6 + 3 = 9 is not < 9: no candidate
        {"abcdefKEYx", "KEY", 0, 0, 1, 6, 0},         // the last candidate
        {"abcdefgh", "KEY", 4, 0, 0, -1, 0},          // wrapped and failed: pointer 0
        {"abcdefgh", "KEY", 0, 0, 0, -1, 0},
        {"abcKeYdef", "key", 0, 1, 1, 3, 6},          // case ignored
        {"abcKeYdef", "key", 0, 0, 0, -1, 0},         // exact
        {"KEYabcdef", "KEY", 0, 0, 1, 0, 3},          // at the first character (the viewer shows nothing)
        {"abcdef", "", 0, 0, 0, -1, 0},               // an empty search finds nothing
    };
    for (const Case &k : cases) {
        helpointer = k.pointer_before;
        int position = -1, highlight = -1;
        const int found = set_help_widget2(k.keyword, k.text, &position, &highlight, k.ignore_case);
        SCOPED_TRACE(std::string(k.text) + " / " + k.keyword + " from " + std::to_string(k.pointer_before));
        EXPECT_EQ(found, k.found);
        EXPECT_EQ(position, k.position);
        EXPECT_EQ(highlight, k.position);
        EXPECT_EQ(helpointer, k.pointer_after);
    }
    helpointer = 0;
}

TEST(HelpSearch, SurfacePerspectiveCyclesThroughItsTwoOccurrences)
{
    for (int french = 0; french <= 1; ++french) {
        const std::string manual = Ard_manual_joined(french);
        const int first = static_cast<int>(manual.find("Menu Surface perspective"));
        const int second = static_cast<int>(manual.find("Menu Surface perspective", first + 1));
        helpointer = 0;
        int seen[3], h;
        for (int &p : seen)
            ASSERT_EQ(set_help_widget2("Menu Surface perspective", manual.c_str(), &p, &h, 0), 1);
        EXPECT_EQ(seen[0], first);
        EXPECT_EQ(seen[1], second);
        EXPECT_EQ(seen[2], first);
    }
    helpointer = 0;
}

TEST(HelpSearch, TheFieldIsSearchedUpToItsFirstLineFeed)
{
    struct Case {
        const char *field;
        bool has_line;
        const char *line;
    };
    const Case cases[] = {{"surface\n", true, "surface"}, {"surface", false, ""}, {"a b\nc\n", true, "a b"},
                          {"\n", true, ""}};
    for (const Case &k : cases) {
        std::string line;
        EXPECT_EQ(Ard_help_field_line(k.field, &line), k.has_line) << k.field;
        EXPECT_EQ(line, k.line) << k.field;
    }
}

TEST(HelpViewer, WithoutTheApplicationShellATextGoesToTheMessageReport)
{
    _WidgetRec *saved = UxTopLevel;
    UxTopLevel = nullptr;
    testing::internal::CaptureStdout();
    Plot_help2("Statistics of this user");
    Plot_help2(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    UxTopLevel = saved;
    EXPECT_EQ(out, "\n Statistics of this user \n");
    EXPECT_EQ(W_plotstate[ARD_DLG_HELP].created, 0);
}
