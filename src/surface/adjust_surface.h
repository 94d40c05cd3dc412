// Putting the current set's surface into the current window when a view of
// it is asked for and the window shows none yet.
#pragma once

// Shows the current set's surface as the current window's image, makes the
// set's extent the window's limits and hands the window's overlay words to
// the engine. Nothing when no set is current or its slot is not in use.
void Plot_addjustsurface();
