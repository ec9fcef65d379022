/*
 * Calls the one installed observer, if any, before ringing the bell; installing an empty function
 * removes it.
 */
#include "dialogs/dialog_beep.h"

#include <wx/utils.h>

namespace {
std::function<void()> observer;
}  // namespace

void DialogBeep() {
  if (observer) observer();
  wxBell();
}

std::function<void()> SetDialogBeepObserver(std::function<void()> next) {
  std::function<void()> previous = std::move(observer);
  observer = std::move(next);
  return previous;
}
