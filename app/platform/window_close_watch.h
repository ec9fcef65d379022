#pragma once
// The window manager's close of a window of the program, seen before the
// toolkit's handlers. While a modal dialog runs, the toolkit's handler of
// the main window drops such a close (the window counts as disabled), so
// no close event is made and nothing else learns of it. A close aimed at
// a window outside a modal dialog's input grab is not delivered by GTK at
// all: that one is not seen either.
#include <functional>

// Calls `onClose` on the user-interface thread at every window manager's
// close that reaches a window of the program, before its handlers (which
// go on unchanged), with the closed window's native handle (as
// wxWindow::GetHandle gives it). Call once per run.
void WatchWindowManagerCloses(std::function<void(const void* window)> onClose);
