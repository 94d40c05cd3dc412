// For test programs that run several cases in one process: what a case
// left reachable when it ended is not reported as leaked when a later case
// drops it (opening the toolkit anew replaces the records of the last
// display: its graphics contexts, fonts, widgets). Run alone, a case's
// process ends with those records still reachable, and the leak checker
// reports only what the case itself lost; keep_reachable() gives the cases
// of a shared process the same measure.
#pragma once

namespace ardeno_test {

// Copies the writable data of every loaded object (the globals of the
// program and of its libraries) to memory the leak checker scans as a
// root to the end of the process. Does nothing without the address
// sanitizer.
void keep_reachable();

}  // namespace ardeno_test
