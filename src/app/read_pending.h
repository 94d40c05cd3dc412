// Services of other subsystems that the read dialog hands its actions to
// or refreshes after a read, while those subsystems are not built. Each is
// a stand-in with the least honest behaviour: an action reports "<feature>:
// not available yet", the refresh or close of a dialog that does not exist
// yet does nothing. The owner declares the real one in its own header,
// includes it in app/read_dialog.cpp and deletes the stand-in here, in
// read_pending.cpp and in src/base/STANDINS.md.
#pragma once

// Dialogs a read closes or refreshes.
void Ard_RGBDRAWexit();            // RGB drawing dialog (socket server)
