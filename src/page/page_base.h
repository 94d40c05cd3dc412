// The page code's working copy of the current project's plot index.
#pragma once

// Copies the current project's plot index into the page code's working copy
// and names it after the current window's project. Stand-in until the pages
// are built: copies nothing.
void Load_BASELOC();
