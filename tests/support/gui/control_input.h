#pragma once
// What the user does to a dialog's controls, for the in-process tests:
// the control's value changes and the event the toolkit sends for that
// change follows, so the dialog's handlers run as for the user's input.
// Call from the test thread.
#include <atomic>
#include <string_view>

#include "core/idle_tasks.h"

class wxWindow;
class CODCheckBoxListBox;

namespace gui {

// Selects the entry `text` (UTF-8) of a choice, as a pick in its
// drop-down list does. Fails the test and answers false when `choice` is
// no choice or has no such entry.
bool Choose(wxWindow* choice, std::string_view text);
// Sets a check box to `on` and sends its event (nothing when it is none).
void Tick(wxWindow* checkBox, bool on);
// Toggles entry `index` of a check list by a click on its check cell.
void ClickCheckCell(CODCheckBoxListBox* list, int index);

// An idle task that counts its runs, to see which idle tasks a loop runs.
class CountingTask final : public CIdleTask {
 public:
  explicit CountingTask(bool flagged) : CIdleTask(kBehindFront, flagged) {}
  bool OnIdle(long) override {
    ++runs;
    return false;
  }
  std::atomic<int> runs{0};
};

}  // namespace gui
