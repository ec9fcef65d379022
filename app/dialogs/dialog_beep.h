#pragma once
// The simple beep of the dialogs (a character an edit refuses): the
// toolkit's bell. Tests count them through an observer of their own.
#include <functional>

void DialogBeep();

// Installs an observer that every beep calls; answers the one before.
std::function<void()> SetDialogBeepObserver(std::function<void()> observer);
