// Start-up, main loop and event pumps shared by both programs.
//
// Ard_main runs the fixed start-up order of the program, asking the build it
// is linked into (base/variant.h) for the steps where the stand-alone and the
// socket-server builds differ, then runs the main loop. This file owns the
// X application context, the application shell and the display.
#pragma once

struct _XtAppStruct;
struct _WidgetRec;
struct _XDisplay;

extern char *argv0;                  // the program path, for the updater
extern _XtAppStruct *UxAppContext;   // XtAppContext; null without display
extern _WidgetRec *UxTopLevel;       // Widget: the application shell
extern _XDisplay *display;           // Display *; never opened in headless mode
extern int screen;                   // default screen of display

// The process entry of both programs; never returns.
[[noreturn]] int Ard_main(int argc, char **argv);

// Writes the version and release date into the two manuals' "Version" line.
void Include_version_manual();
inline constexpr const char ARD_MANUAL_VERSION[] = "07.20";   // five characters
inline constexpr int ARD_RELEASE_DAY = 1, ARD_RELEASE_MONTH = 7, ARD_RELEASE_YEAR = 2025;

// Builds the hardcopy device table.
void INIT_GCC4STRARDENO();

// Dispatches every pending X event (and input, timer) and returns when none
// is pending; at once without display.
void just_a_look();
// Waits for the next X event, dispatches it and returns; at once without
// display.
void just_a_look_one();
