#include "launch/dde_service.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>

#include "core/settings.h"
#include "frame/main_frame.h"
#include "launch/launch_host.h"
#include "platform/local_server_watch.h"

namespace {

constexpr const char* kService = "FENWOLD";
constexpr const char* kTopicOpen = "OPEN";
constexpr const char* kTopicEcho = "WWW_URLEcho";
constexpr auto kHandOffLimit = std::chrono::milliseconds(3000);

// Pending tasks of each kind, oldest first: each task that runs serves the
// oldest one, so that the list's newest-first order does not reverse them.
template <class Task>
std::deque<Task*>& Pending() {
  static std::deque<Task*> pending;
  return pending;
}

template <class Task>
void Forget(Task* task) {
  auto& pending = Pending<Task>();
  pending.erase(std::remove(pending.begin(), pending.end(), task), pending.end());
}

// The oldest pending task of its kind, taken out of the queue (null when
// none is left).
template <class Task>
Task* TakeOldest() {
  auto& pending = Pending<Task>();
  if (pending.empty()) return nullptr;
  Task* oldest = pending.front();
  pending.pop_front();
  return oldest;
}

class CDdeServer final : public ipc::ServerHandler {
 public:
  CDdeServer() : watch_(*this) {}

  bool Start() {
    std::string problem;
    if (watch_.Start(kService, &problem) == ipc::ServerCore::StartResult::kListening) return true;
    std::cerr << "No local service " << kService << " in this copy: " << problem << "\n";
    return false;
  }
  void Stop() { watch_.Stop(); }
  bool Listening() const { return watch_.Listening(); }

  bool OnConnect(const std::string& service, const std::string& topic) override {
    return service == kService && (topic == kTopicOpen || topic == kTopicEcho);
  }

  std::string OnRequest(const std::string& topic, const std::string& item,
                        std::function<void()>* delivered) override {
    // Only "OPEN" is served; the map opens at idle time, once the client
    // has its answer.
    if (topic == kTopicOpen) *delivered = [item] { new COpenRequestTask(item); };
    return std::string();
  }

  bool OnPoke(const std::string& topic, const std::string& item) override {
    if (topic != kTopicEcho) return false;
    if (GetOption(kOptSynchronizeBrowser, kOptInt).number == 0) return true;
    if (item.find("text/html") != std::string::npos ||
        item.find("internal/parser") != std::string::npos)
      new CUrlEchoTask(item);
    return true;
  }

 private:
  CLocalServerWatch watch_;
};

std::unique_ptr<CDdeServer>& Server() {
  static std::unique_ptr<CDdeServer> server;
  return server;
}

}  // namespace

bool SendOpenToRunningInstance(const std::string& commandLine) {
  if (commandLine.empty()) return false;
  const auto deadline = ipc::Clock::now() + kHandOffLimit;
  ipc::ClientConversation conversation;
  if (conversation.Connect(kService, kTopicOpen, deadline) != ipc::Outcome::kOk) return false;
  return conversation.Request(commandLine, deadline) == ipc::Outcome::kOk;
}

int StartDdeServer() {
  if (Server() && Server()->Listening()) return 0;
  Server() = std::make_unique<CDdeServer>();
  if (Server()->Start()) return 0;
  Server().reset();
  return 1;
}

void StopDdeServer() {
  if (!Server()) return;
  Server()->Stop();
  Server().reset();
}

bool DdeServerRunning() { return Server() && Server()->Listening(); }

// ---------------------------------------------------------------------------

CUrlEchoTask::CUrlEchoTask(std::string echoText)
    : CIdleTask(kBehindFront, false), text(std::move(echoText)) {
  Pending<CUrlEchoTask>().push_back(this);
}

CUrlEchoTask::~CUrlEchoTask() { Forget(this); }

bool CUrlEchoTask::OnIdle(long) {
  if (CUrlEchoTask* oldest = TakeOldest<CUrlEchoTask>()) {
    const std::string echo = oldest->text;
    if (!echo.empty() && TheLaunchHost().echoToActiveDocument)
      TheLaunchHost().echoToActiveDocument(echo);
  }
  DeleteLater(this);
  return false;
}

COpenRequestTask::COpenRequestTask(std::string openPath)
    : CIdleTask(kBehindFront, false), path(std::move(openPath)) {
  Pending<COpenRequestTask>().push_back(this);
}

COpenRequestTask::~COpenRequestTask() { Forget(this); }

bool COpenRequestTask::OnIdle(long) {
  if (COpenRequestTask* oldest = TakeOldest<COpenRequestTask>()) {
    const std::string request = oldest->path;
    if (request.empty() || request.front() != '/') {
      std::cerr << "Open request refused, not an absolute path: " << request << "\n";
    } else {
      if (CMainFrame* frame = TheMainFrame()) {
        if (frame->IsIconized()) frame->Iconize(false);  // restored, not raised
      }
      if (TheLaunchHost().openMap) TheLaunchHost().openMap(request, false);
    }
  }
  // Queued only now: opening may run a nested loop whose idle time deletes
  // what is queued.
  DeleteLater(this);
  return false;
}
