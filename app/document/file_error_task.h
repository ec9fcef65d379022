#pragma once
// The message of a map file that could not be read, shown once the failed
// open has unwound: a one-shot idle task (inserted behind the front, not
// flagged) that, at the first idle time, leaves the idle list and then
// shows its text in a "File Error" box with the exclamation icon, owned by
// the main window. (wx sends idle events while a message box is up, so the
// task is out of the list before its box shows.)
#include "core/idle_tasks.h"

class CFileErrorTask final : public CIdleTask {
 public:
  // `stringId`: "Can't Open Map File." or "Cant read Map file.  Wrong version.".
  explicit CFileErrorTask(int stringId);
  bool OnIdle(long count) override;

  // The text of the message box.
  static void ShowFileError(int stringId);

 private:
  int stringId_;
  bool done_ = false;
};
