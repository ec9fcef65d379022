#pragma once
// Idle tasks, message hooks and deferred deletion.
//
// Both kinds of object are nodes of one of two global lists, which own
// them: the message-hook list (every event of the main frame's windows is
// offered to the hooks before anything else, from the application's event
// filter) and the idle-task list (run at idle time: all tasks from the
// application's idle handler, only the flagged ones while a modal dialog
// runs). A node links itself into its list when it is made, by its
// insertion mode, and unlinks itself when it is destroyed:
//   0 at the front, 1 at the back, 2 behind the leading run of mode-0 nodes.
// No mode-0 node is ever made, so mode-2 nodes go to the front and each
// list runs newest first, with the deferred-delete task, made first with
// mode 1, last.
//
// A node never deletes itself while it runs: it calls DeleteLater, and the
// deferred-delete task, last in the idle list, deletes it at the end of the
// same idle pass.
#include <wx/event.h>
#include <wx/object.h>

#include <memory>
#include <vector>

class CHookNode : public wxObject {
 public:
  enum Mode : int { kFront = 0, kBack = 1, kBehindFront = 2 };

  CHookNode(CHookNode** list, int mode);
  ~CHookNode() override;
  CHookNode(const CHookNode&) = delete;
  CHookNode& operator=(const CHookNode&) = delete;

  CHookNode* Next() const { return next_; }
  int InsertionMode() const { return mode_; }

 private:
  CHookNode* next_ = nullptr;
  CHookNode** list_;
  int mode_;
};

// The heads of the two lists.
CHookNode** MessageHookList();
CHookNode** IdleTaskList();

// Sees events before their window does. `message` is a wx event type; 0
// sees every event.
class CMessageHook : public CHookNode {
 public:
  explicit CMessageHook(wxEventType message);
  wxEventType Message() const { return message_; }
  // True when the event is consumed (its window does not get it).
  virtual bool Handle(wxEvent& event) = 0;

 private:
  wxEventType message_;
};

class CIdleTask : public CHookNode {
 public:
  CIdleTask(int mode, bool flagged);
  bool Flagged() const { return flagged_; }
  // True when the task wants more idle time.
  virtual bool OnIdle(long count) = 0;

 private:
  bool flagged_;
};

// Offers `event` to each hook whose message is 0 or the event's type, from
// the front; true when one consumed it.
bool DispatchMessageHooks(wxEvent& event);
// Runs every idle task (only the flagged ones with `flaggedOnly`) from the
// front; true when any of them wants more idle time.
bool RunIdleTasks(long count, bool flaggedOnly);
// Deletes every node of `list`.
void DeleteHookList(CHookNode** list);

// Deletes the queued objects, in the order they were queued, when it runs
// and when it is destroyed. One exists, made by the application object.
class CDeferredDeleteTask final : public CIdleTask {
 public:
  CDeferredDeleteTask();
  ~CDeferredDeleteTask() override;
  bool OnIdle(long count) override;
  void Queue(wxObject* object);
  // Deletes what is queued now.
  void Flush();
  static CDeferredDeleteTask* Instance();

 private:
  std::vector<wxObject*> queue_;  // owned until deleted
};

// Queues `object` for deletion at the end of the next idle pass. Without a
// deferred-delete task (no application), it is kept until the program ends.
void DeleteLater(wxObject* object);

// What the application does at exit, before wx deletes its own objects:
// empties the deferred queue once, then deletes every message hook and
// every idle task (the deferred-delete task too). Every object is deleted
// exactly once, also an idle task that had queued itself.
void DeleteHookLists();
