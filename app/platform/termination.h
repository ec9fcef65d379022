#pragma once
// Ending the program tidily when the session ends or the user interrupts
// it: SIGTERM (a logout, a shutdown), SIGINT (Ctrl+C in a terminal) and
// SIGHUP (its terminal gone). A GLib signal source wakes the event loop,
// so the work below runs on the user-interface thread, at its next event,
// also inside a modal dialog or a busy state's pump.
//
// On a signal: a running operation is stopped as its Stop or Cancel
// button stops it (the busy state's continue flag); a modal dialog still
// open is cancelled, innermost first; once neither is left, the program
// ends as File Exit ends it, but without save prompts (the map windows
// close unsaved), so the exit work runs in full: the watchdog stops, the
// recent files and options are kept, the local service ends, the engine
// removes its temp folder and helper copies, the settings are written.
// The program's exit status is then 128 + the signal's number. A second
// signal while this goes on changes nothing.
#include <functional>

class wxDialog;

// Installs the three signal sources (once per run).
void InstallTerminationSignals();
// The signal that is ending the program, or 0.
int TerminationSignal();
// The exit status for a program whose main loop answered `status`.
int ExitStatusAfterSignals(int status);

// The program's part in the tidy end, given by the application object:
// the innermost modal dialog that runs, and the exit without prompts.
struct TerminationHost {
  std::function<wxDialog*()> innermostDialog;
  std::function<void()> exitWithoutPrompts;
};
void SetTerminationHost(TerminationHost host);

// Starts the tidy end as a signal does (also for tests).
void BeginTerminationFor(int signalNumber);
