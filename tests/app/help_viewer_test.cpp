// The help window under Xvfb: opened from a plot window's Help menu, topic
// jumps that cycle through their keyword, Find and Return in the search
// field (typed with xdotool), the language switch and its preferences file,
// other texts, Close and a destroyed window; and "Update Ardeno" from the
// Files menu.
#include "stdout_file.h"
#include "toolkit_session.h"

#include "app/help.h"
#include "app/startup.h"
#include "base/globals.h"
#include "setup/updater.h"
#include "support/process.h"

#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace ardeno_test;

namespace {

constexpr int kViewerHelpAll = 81, kHelpRead = 85, kHelpSurfacePerspective = 90, kHelpFrench = 121;
constexpr int kUpdate = 24;

void press_menu_word(int window, int word)
{
    auto *c = static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[window].top));
    XtCallCallbacks(c->word[word], XmNactivateCallback, nullptr);
    settle();
}

Widget manual_text() { return UxArdeno_helpContext->scrolledText2; }
long top() { return XmTextGetTopCharacter(manual_text()); }

// Whether position p of `text` is on the window's top line: the top
// character is the start of the (wrapped) line that holds p.
bool on_top_line(const std::string &text, long p)
{
    const long t = top();
    return p >= 0 && t <= p && p - t < 120 && text.find('\n', t) >= static_cast<size_t>(p);
}

std::string shown_text()
{
    char *s = XmTextGetString(manual_text());
    std::string out = s ? s : "";
    XtFree(s);
    return out;
}

std::string field()
{
    char *s = XmTextGetString(UxArdeno_helpContext->text69);
    std::string out = s ? s : "";
    XtFree(s);
    return out;
}

bool viewer_mapped(Widget w)
{
    XWindowAttributes a{};
    return XtIsRealized(w) && XGetWindowAttributes(display, XtWindow(w), &a) && a.map_state == IsViewable;
}

// One plot window, the English manual, no search yet.
void start(const std::string &home)
{
    SHOW = 1;
    ASSERT_EQ(main_plot_sub(-1), 1);
    SHOW = 0;
    settle();
    frenchmanual = 0;
    oldmanual = -1;
    helpointer = 0;
    std::snprintf(dirHome, sizeof dirHome, "%s", home.c_str());
    mkdir((home + "/.Ardeno").c_str(), 0755);
}

}  // namespace

TEST(HelpViewer, AllOpensTheManualAtItsFirstCharacter)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    start(home.path());
    press_menu_word(1, kViewerHelpAll);
    ASSERT_EQ(W_plotstate[ARD_DLG_HELP].shown, 1);
    Widget shell = XtParent(UxArdeno_helpContext->Ardeno_help);
    String title = nullptr;
    Dimension width = 0, height = 0;
    XtVaGetValues(shell, XmNtitle, &title, XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_STREQ(title, "Ardeno_help");
    EXPECT_STREQ(XtName(shell), "Ardeno_help_shell");
    EXPECT_EQ(width, 563);
    EXPECT_EQ(height, 662);
    EXPECT_TRUE(pump_until([&] { return viewer_mapped(shell); }));
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(shown_text(), Ard_manual_joined(0));
    Boolean editable = True;
    XtVaGetValues(manual_text(), XmNeditable, &editable, nullptr);
    EXPECT_FALSE(editable);
}

TEST(HelpViewer, ATopicChosenThreeTimesCyclesThroughItsKeyword)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    start(home.path());
    const std::string manual = Ard_manual_joined(0);
    const long first = static_cast<long>(manual.find("Menu Surface perspective"));
    const long second = static_cast<long>(manual.find("Menu Surface perspective", first + 1));
    ASSERT_GT(second, first);
    for (long expected : {first, second, first}) {
        press_menu_word(1, kHelpSurfacePerspective);
        EXPECT_TRUE(on_top_line(manual, expected)) << top() << " for " << expected;
    }
    // "All" goes back to the start and keeps where the searches stand.
    const int pointer = helpointer;
    press_menu_word(1, kViewerHelpAll);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(helpointer, pointer);
}

TEST(HelpViewer, FindIgnoresCaseInEnglishOnlyAndReturnSearchesTheTypedWord)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (run({"sh", "-c", "command -v xdotool"}).status != 0)
        ARDENO_MISSING("xdotool");
    TempDir home;
    start(home.path());
    press_menu_word(1, kViewerHelpAll);
    Widget shell = XtParent(UxArdeno_helpContext->Ardeno_help);
    ASSERT_TRUE(pump_until([&] { return viewer_mapped(shell); }));

    // Typed into the field with Return: searched, and the line feed goes.
    Widget f = UxArdeno_helpContext->text69;
    Position x = 0, y = 0;
    XtTranslateCoords(f, 10, 10, &x, &y);
    RunOptions opt;
    opt.env["DISPLAY"] = DisplayString(display);
    ASSERT_EQ(run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, opt).status, 0);
    settle();
    ASSERT_EQ(run({"xdotool", "type", "--delay", "20", "unknown option"}, opt).status, 0);
    ASSERT_EQ(run({"xdotool", "key", "Return"}, opt).status, 0);
    const std::string lower = [] {
        std::string s = Ard_manual_joined(0);
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    const long expected = static_cast<long>(lower.find("unknown option"));
    ASSERT_EQ(Ard_manual_joined(0).compare(expected, 14, "UNKNOWN OPTION"), 0);
    EXPECT_TRUE(pump_until([&] { return on_top_line(Ard_manual_joined(0), expected); })) << top() << " " << field();
    EXPECT_TRUE(pump_until([&] { return field() == "unknown option"; })) << field();

    // The same word in French is written in capitals only: not found.
    frenchmanual = 1;
    press_menu_word(1, kViewerHelpAll);
    helpointer = 0;
    XmTextSetString(f, const_cast<char *>("unknown option"));
    XtCallCallbacks(UxArdeno_helpContext->pushButton75, XmNactivateCallback, nullptr);
    settle();
    EXPECT_EQ(top(), 0);
    // A search text longer than Find takes is cut, and finds nothing here.
    XmTextSetString(f, const_cast<char *>(std::string(3000, 'Z').c_str()));
    XtCallCallbacks(UxArdeno_helpContext->pushButton75, XmNactivateCallback, nullptr);
    settle();
    EXPECT_EQ(top(), 0);
    XmTextSetString(f, const_cast<char *>("UNKNOWN OPTION"));
    XtCallCallbacks(UxArdeno_helpContext->pushButton75, XmNactivateCallback, nullptr);
    settle();
    EXPECT_TRUE(on_top_line(Ard_manual_joined(1), static_cast<long>(Ard_manual_joined(1).find("UNKNOWN OPTION"))));
    frenchmanual = 0;
}

TEST(HelpViewer, TheLanguageSwitchIsSavedAndTopicsFindTheirKeywordAfterwards)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    start(home.path());
    const std::string en = Ard_manual_joined(0), fr = Ard_manual_joined(1);
    press_menu_word(1, kViewerHelpAll);
    press_menu_word(1, kHelpFrench);
    EXPECT_EQ(frenchmanual, 1);
    EXPECT_EQ(shown_text(), fr);
    EXPECT_NE(read_file(home.file(".Ardeno/ArdenoDefaults")).find("FRENCHMANUAL     1\n"), std::string::npos);

    // A search that stops beyond the end of the shorter English manual.
    const char *last = "REMERCIEMENTS";
    XmTextSetString(UxArdeno_helpContext->text69, const_cast<char *>(last));
    XtCallCallbacks(UxArdeno_helpContext->pushButton75, XmNactivateCallback, nullptr);
    settle();
    EXPECT_TRUE(on_top_line(fr, static_cast<long>(fr.find(last))));
    ASSERT_GT(helpointer, static_cast<int>(en.size()));

    press_menu_word(1, kHelpFrench);
    EXPECT_EQ(frenchmanual, 0);
    EXPECT_EQ(shown_text(), en);
    EXPECT_NE(read_file(home.file(".Ardeno/ArdenoDefaults")).find("FRENCHMANUAL     0\n"), std::string::npos);
    press_menu_word(1, kHelpRead);
    EXPECT_TRUE(on_top_line(en, static_cast<long>(en.find("->READ FILES"))));
}

TEST(HelpViewer, AnotherTextGivesWayToTheManualCloseHidesAndADestroyedWindowIsRebuilt)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    start(home.path());
    Plot_help2("Statistics of this user");
    EXPECT_EQ(shown_text(), "Statistics of this user");
    EXPECT_EQ(oldmanual, -1);
    press_menu_word(1, kViewerHelpAll);
    EXPECT_EQ(shown_text(), Ard_manual_joined(0));

    Widget shell = XtParent(UxArdeno_helpContext->Ardeno_help);
    ASSERT_TRUE(pump_until([&] { return viewer_mapped(shell); }));
    XtCallCallbacks(UxArdeno_helpContext->pushButton48, XmNactivateCallback, nullptr);
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_HELP].shown, 0);
    EXPECT_TRUE(pump_until([&] { return !viewer_mapped(shell); }));
    // Reopened, it is the same window with the same text.
    press_menu_word(1, kViewerHelpAll);
    EXPECT_EQ(XtParent(UxArdeno_helpContext->Ardeno_help), shell);

    XtDestroyWidget(shell);
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_HELP].created, 0);
    EXPECT_EQ(oldmanual, -1);
    press_menu_word(1, kViewerHelpAll);
    EXPECT_EQ(W_plotstate[ARD_DLG_HELP].created, 1);
    EXPECT_EQ(shown_text(), Ard_manual_joined(0));
}

TEST(HelpViewer, UpdateArdenoInTheFilesMenuRunsTheUpdater)
{
    ARDENO_OPEN_TOOLKIT(24);
    TempDir home;
    start(home.path());
    static char program[] = "./Ardeno";
    char *saved_argv0 = argv0;
    argv0 = program;
    const std::string captured = home.file("stdout");
    StdoutToFile out(captured);
    ASSERT_TRUE(out.ok());
    press_menu_word(1, kUpdate);
    out.restore();
    argv0 = saved_argv0;
    const std::string line = "ARDENO updater: the program in . is updated through the system's package manager.\n";
    // The updater runs apart from the program: its line is waited for in
    // the file, not in the toolkit.
    EXPECT_TRUE(wait_for_file(captured, [&] { return read_file(captured) == line; })) << read_file(captured);
}
