#pragma once
// A local-protocol server watched from the GLib default main context: its
// listening socket and every conversation get an fd watch there, and one
// timer closes idle conversations. The toolkit's event loop runs that
// context, also inside modal dialogs and nested yields, so the server
// answers whenever the user-interface thread handles events, and never
// blocks it.
#include <memory>
#include <string>

#include "platform/local_socket.h"

class CLocalServerWatch {
 public:
  explicit CLocalServerWatch(ipc::ServerHandler& handler);
  ~CLocalServerWatch();
  CLocalServerWatch(const CLocalServerWatch&) = delete;
  CLocalServerWatch& operator=(const CLocalServerWatch&) = delete;

  ipc::ServerCore::StartResult Start(const std::string& service, std::string* problem = nullptr);
  void Stop();
  bool Listening() const;
  const std::string& SocketPath() const;

 private:
  struct Watches;
  ipc::ServerCore core_;
  std::unique_ptr<Watches> watches_;
};
