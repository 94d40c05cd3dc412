// The program-wide report of errors, warnings and results.
#pragma once

// Without display prints "\n %s \n" on standard output; with a display
// shows the text in the message window (until that window exists it
// prints as well). Never waits for the user.
void Plot_message(const char *text);
