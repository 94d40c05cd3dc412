// Start-up, main loop and event pumps shared by both programs.
//
// Ard_main runs the fixed start-up order of the program, asking the build it
// is linked into (base/variant.h) for the steps where the stand-alone and the
// socket-server builds differ, then runs the main loop. This file owns the
// X application context, the application shell and the display.
#pragma once

#include "base/version.h"
#include "draw/screen.h"

struct _XtAppStruct;
struct _WidgetRec;

extern _XtAppStruct *UxAppContext;   // XtAppContext; null without display
extern _WidgetRec *UxTopLevel;       // Widget: the application shell

// The process entry of both programs; never returns.
[[noreturn]] int Ard_main(int argc, char **argv);

// Writes the version and release date into the two manuals' "Version" line.
void Include_version_manual();

// The X resource "zoom" of this program, applied unless -zoom changed the zoom.
void get_more_defaults();

// Builds the hardcopy device table.
void INIT_GCC4STRARDENO();

// One turn of the main loop: waits for the next X event (running the
// timers and inputs that fall due meanwhile), dispatches it, then runs the
// timers and inputs already due. True when the turn ends at the loop's
// idle point, nothing left pending; false when an X event waits.
bool Ard_main_loop_turn();

// From now on the event loops of the toolkit send the reports that wait
// for room in a test driver's socket (xdevice/driver_report.h) as soon as
// it has room, whatever they wait for meanwhile. Start-up calls it once
// the toolkit is open.
void Ard_watch_waiting_reports();

// Dispatches every pending X event (and input, timer) and returns when none
// is pending; at once without display.
void just_a_look();
// Waits for the next X event, dispatches it and returns; at once without
// display.
void just_a_look_one();
