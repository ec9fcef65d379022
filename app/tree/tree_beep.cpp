/*
 * Reports each beep to one shared observer, if set, then rings the bell.
 */
#include "tree/tree_beep.h"

#include <wx/utils.h>

namespace {
BeepObserver observer;
}  // namespace

void TreeBeep(unsigned hertz, unsigned milliseconds) {
  if (observer) observer(hertz, milliseconds);
  wxBell();
}

BeepObserver SetBeepObserverForTesting(BeepObserver next) {
  BeepObserver previous = std::move(observer);
  // An empty `next` ends the observing.
  observer = std::move(next);
  return previous;
}
