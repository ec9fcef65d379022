#pragma once
// The tree's beep (a second expansion while one is being filled): the
// toolkit's bell. Tests observe it through an observer of their own.
#include <functional>

// Sounds a beep of `hertz` for `milliseconds` (the bell has one sound).
void TreeBeep(unsigned hertz, unsigned milliseconds);

using BeepObserver = std::function<void(unsigned hertz, unsigned milliseconds)>;
// Installs an observer that every beep calls; answers the one before.
BeepObserver SetBeepObserverForTesting(BeepObserver observer);
