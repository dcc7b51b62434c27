#pragma once
// SIGINT and SIGTERM end a desktop run the way the close button does: the
// handler only raises a flag, and the event pump reads it between frames, so
// the quit notifications (and the save behind them) run on the main thread.
namespace eng {

// Installs the handlers with sigaction. Safe to call more than once. After the
// first signal the default action is back, so a second Ctrl+C ends a run that
// hangs on its way out.
void InstallQuitSignalHandlers();

bool QuitSignalReceived();
void ClearQuitSignal();

}  // namespace eng
