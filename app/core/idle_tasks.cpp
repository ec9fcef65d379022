#include "core/idle_tasks.h"

#include <algorithm>

namespace {

CHookNode* messageHooks = nullptr;
CHookNode* idleTasks = nullptr;
CDeferredDeleteTask* deferredDelete = nullptr;

// Objects queued when there was no deferred-delete task: deleted with the
// hook lists at exit (windows among them need the toolkit, which is gone
// by the time static objects are destroyed).
std::vector<std::unique_ptr<wxObject>>& Orphans() {
  static std::vector<std::unique_ptr<wxObject>> orphans;
  return orphans;
}

}  // namespace

CHookNode** MessageHookList() { return &messageHooks; }
CHookNode** IdleTaskList() { return &idleTasks; }

CHookNode::CHookNode(CHookNode** list, int mode) : list_(list), mode_(mode) {
  CHookNode** link = list_;
  switch (mode_) {
    case kBack:
      while (*link) link = &(*link)->next_;
      break;
    case kBehindFront:
      while (*link && (*link)->mode_ == kFront) link = &(*link)->next_;
      break;
    default:
      break;  // the front
  }
  next_ = *link;
  *link = this;
}

CHookNode::~CHookNode() {
  for (CHookNode** link = list_; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

CMessageHook::CMessageHook(wxEventType message)
    : CHookNode(MessageHookList(), kBehindFront), message_(message) {}

CIdleTask::CIdleTask(int mode, bool flagged) : CHookNode(IdleTaskList(), mode), flagged_(flagged) {}

bool DispatchMessageHooks(wxEvent& event) {
  for (CHookNode* node = messageHooks; node; node = node->Next()) {
    auto* hook = static_cast<CMessageHook*>(node);
    if ((hook->Message() == 0 || hook->Message() == event.GetEventType()) && hook->Handle(event))
      return true;
  }
  return false;
}

bool RunIdleTasks(long count, bool flaggedOnly) {
  bool more = false;
  // A task never deletes itself while it runs, so the node is still there
  // after its call; nodes that the deferred-delete task deletes unlink
  // themselves, so `Next` is read afresh after every call.
  for (CHookNode* node = idleTasks; node; node = node->Next()) {
    auto* task = static_cast<CIdleTask*>(node);
    if (flaggedOnly && !task->Flagged()) continue;
    if (task->OnIdle(count)) more = true;
  }
  return more;
}

void DeleteHookList(CHookNode** list) {
  while (*list) delete *list;  // each unlinks itself
}

CDeferredDeleteTask::CDeferredDeleteTask() : CIdleTask(kBack, true) {
  if (!deferredDelete) deferredDelete = this;
}

CDeferredDeleteTask::~CDeferredDeleteTask() {
  Flush();
  if (deferredDelete == this) deferredDelete = nullptr;
}

bool CDeferredDeleteTask::OnIdle(long) {
  Flush();
  return false;
}

void CDeferredDeleteTask::Queue(wxObject* object) {
  // Queued twice would be deleted twice.
  if (object && std::find(queue_.begin(), queue_.end(), object) == queue_.end())
    queue_.push_back(object);
}

void CDeferredDeleteTask::Flush() {
  // Objects may queue more as they go; those go in the same flush.
  while (!queue_.empty()) {
    wxObject* object = queue_.front();
    queue_.erase(queue_.begin());
    delete object;
  }
}

CDeferredDeleteTask* CDeferredDeleteTask::Instance() { return deferredDelete; }

void DeleteLater(wxObject* object) {
  if (!object) return;
  if (deferredDelete) {
    deferredDelete->Queue(object);
  } else {
    Orphans().emplace_back(object);
  }
}

void DeleteHookLists() {
  if (deferredDelete) deferredDelete->Flush();
  Orphans().clear();
  DeleteHookList(MessageHookList());
  DeleteHookList(IdleTaskList());
}
