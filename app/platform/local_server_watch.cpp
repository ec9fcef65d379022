#include "platform/local_server_watch.h"

#include <glib-unix.h>
#include <glib.h>

#include <map>

struct CLocalServerWatch::Watches {
  explicit Watches(ipc::ServerCore& server) : core(server) {}
  ~Watches() { Clear(); }

  // Brings the watches in line with the server's descriptors.
  void Sync() {
    const int listen = core.ListenFd();
    if (listen != listenFd) {
      if (listenSource) g_source_remove(listenSource);
      listenSource = 0;
      listenFd = listen;
      if (listen >= 0) listenSource = g_unix_fd_add(listen, G_IO_IN, &Watches::OnListen, this);
    }
    std::map<int, guint> kept;
    for (int fd : core.ConnectionFds()) {
      auto found = sources.find(fd);
      if (found != sources.end()) {
        kept[fd] = found->second;
        sources.erase(found);
      } else {
        kept[fd] = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                 &Watches::OnConnection, this);
      }
    }
    for (const auto& gone : sources) g_source_remove(gone.second);
    sources = std::move(kept);
    ArmTimer(core.CloseIdle(ipc::Clock::now()));
  }

  void ArmTimer(std::optional<ipc::Clock::time_point> due) {
    if (timerSource) g_source_remove(timerSource);
    timerSource = 0;
    if (!due) return;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(*due - ipc::Clock::now()).count();
    timerSource = g_timeout_add(static_cast<guint>(wait > 0 ? wait + 1 : 1), &Watches::OnTimer, this);
  }

  void Clear() {
    if (listenSource) g_source_remove(listenSource);
    if (timerSource) g_source_remove(timerSource);
    for (const auto& entry : sources) g_source_remove(entry.second);
    listenSource = timerSource = 0;
    listenFd = -1;
    sources.clear();
  }

  static gboolean OnListen(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<Watches*>(data);
    self->core.AcceptPending();
    self->Sync();
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnConnection(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<Watches*>(data);
    // The server may close this conversation: its source then goes in Sync,
    // which GLib allows from inside the source's own callback.
    self->core.ReadFrom(fd);
    self->Sync();
    return G_SOURCE_CONTINUE;
  }

  static gboolean OnTimer(gpointer data) {
    auto* self = static_cast<Watches*>(data);
    self->timerSource = 0;  // this source ends with G_SOURCE_REMOVE
    self->Sync();
    return G_SOURCE_REMOVE;
  }

  ipc::ServerCore& core;
  int listenFd = -1;
  guint listenSource = 0;
  guint timerSource = 0;
  std::map<int, guint> sources;
};

CLocalServerWatch::CLocalServerWatch(ipc::ServerHandler& handler)
    : core_(handler), watches_(std::make_unique<Watches>(core_)) {}

CLocalServerWatch::~CLocalServerWatch() { Stop(); }

ipc::ServerCore::StartResult CLocalServerWatch::Start(const std::string& service,
                                                      std::string* problem) {
  watches_->Clear();
  const ipc::ServerCore::StartResult result = core_.Start(service, problem);
  watches_->Sync();
  return result;
}

void CLocalServerWatch::Stop() {
  watches_->Clear();
  core_.Stop();
}

bool CLocalServerWatch::Listening() const { return core_.Listening(); }

const std::string& CLocalServerWatch::SocketPath() const { return core_.SocketPath(); }
