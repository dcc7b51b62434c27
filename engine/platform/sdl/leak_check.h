#pragma once
// Sanitizer builds check every exit for leaks. The system's D-Bus library and
// Mesa's GL drivers keep a few allocations until the process ends, by design;
// those libraries (and only those) are exempt, so a windowed dev build quits
// with status 0 and leaks of our own still show.
namespace eng {

// Mesa unloads its driver before the leak check runs, which leaves the
// driver's allocations with no library name to match. In sanitizer builds
// this keeps every loaded GL driver mapped; elsewhere it does nothing. Call
// it once a GL context exists.
void KeepGlDriversForLeakCheck();

}  // namespace eng
