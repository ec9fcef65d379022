#include "platform/local_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ipc {
namespace {

// The number of texts each frame type carries.
struct FrameShape {
  FrameType type;
  size_t texts;
};
constexpr FrameShape kShapes[] = {
    {FrameType::kConnect, 2}, {FrameType::kAccept, 0}, {FrameType::kRefuse, 0},
    {FrameType::kRequest, 1}, {FrameType::kData, 1},   {FrameType::kPoke, 1},
    {FrameType::kAck, 0},     {FrameType::kNack, 0},
};

std::optional<size_t> TextsOf(uint8_t type) {
  for (const FrameShape& shape : kShapes) {
    if (static_cast<uint8_t>(shape.type) == type) return shape.texts;
  }
  return std::nullopt;
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return value;
}

uint16_t GetU16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) |
                               (static_cast<uint8_t>(in[at + 1]) << 8));
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

int MakeSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Connects `fd` to `path`; 0 or the errno of the failure.
int ConnectTo(int fd, const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return ENAMETOOLONG;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return 0;
  return errno;
}

// Whether something accepts connections on `path` now.
bool Accepts(const std::string& path) {
  const int fd = MakeSocket();
  if (fd < 0) return false;
  const int error = ConnectTo(fd, path);
  ::close(fd);
  // A full backlog (EAGAIN) is a live server too.
  return error == 0 || error == EAGAIN;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string Problem(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> EncodeFrame(const Frame& frame) {
  const std::optional<size_t> texts = TextsOf(static_cast<uint8_t>(frame.type));
  if (!texts || *texts != frame.texts.size()) return std::nullopt;
  std::string body;
  body.push_back(static_cast<char>(frame.type));
  for (const std::string& text : frame.texts) {
    if (text.size() > kMaxText) return std::nullopt;
    body.push_back(static_cast<char>(text.size() & 0xFF));
    body.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    body += text;
  }
  if (body.size() + 4 > kMaxFrame) return std::nullopt;
  std::string out;
  PutU32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

FrameReader::Status FrameReader::Next(Frame& frame) {
  if (buffer_.size() < 4) return Status::kNeedMore;
  const uint32_t length = GetU32(buffer_, 0);
  if (length < 1 || length > kMaxFrame - 4) return Status::kBad;
  if (buffer_.size() < 4 + static_cast<size_t>(length)) return Status::kNeedMore;
  const std::optional<size_t> texts = TextsOf(static_cast<uint8_t>(buffer_[4]));
  if (!texts) return Status::kBad;
  Frame read;
  read.type = static_cast<FrameType>(buffer_[4]);
  size_t at = 5;
  const size_t end = 4 + length;
  for (size_t i = 0; i < *texts; ++i) {
    if (at + 2 > end) return Status::kBad;
    const uint16_t size = GetU16(buffer_, at);
    at += 2;
    if (size > kMaxText || at + size > end) return Status::kBad;
    read.texts.emplace_back(buffer_, at, size);
    at += size;
  }
  if (at != end) return Status::kBad;
  buffer_.erase(0, end);
  frame = std::move(read);
  return Status::kFrame;
}

std::string RunFolder(std::string* problem) {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    folder = runtime;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/orvale";
  } else {
    folder = "/tmp/orvale-" + std::to_string(::getuid());
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (problem) *problem = Problem("cannot make " + folder, errno);
    return std::string();
  }
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    if (problem) *problem = Problem("cannot read " + folder, errno);
    return std::string();
  }
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
      (status.st_mode & 07777) != 0700) {
    if (problem) *problem = folder + " is not a private folder of this user";
    return std::string();
  }
  return folder;
}

bool IsServiceName(const std::string& service) {
  return !service.empty() && service != "." && service != ".." &&
         service.find('/') == std::string::npos && service.find('\0') == std::string::npos;
}

std::string ServiceSocketPath(const std::string& service, std::string* problem) {
  if (!IsServiceName(service)) {
    if (problem) *problem = "\"" + service + "\" cannot name a service";
    return std::string();
  }
  const std::string folder = RunFolder(problem);
  if (folder.empty()) return std::string();
  const std::string path = folder + "/" + service;
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    if (problem) *problem = path + " is too long for a socket";
    return std::string();
  }
  return path;
}

bool PeerIsThisUser(int fd) {
  ucred credentials {};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return size == sizeof credentials && credentials.uid == ::getuid();
}

// ---------------------------------------------------------------------------

ClientConversation::~ClientConversation() { Close(); }

void ClientConversation::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Outcome ClientConversation::Connect(const std::string& service, const std::string& topic,
                                    Clock::time_point deadline, const WaitHook& hook) {
  Close();
  socketConnected_ = false;
  reader_ = FrameReader();
  const std::string path = ServiceSocketPath(service);
  if (path.empty()) return Outcome::kNoServer;
  if (!EncodeFrame({FrameType::kConnect, {service, topic}})) return Outcome::kFailed;  // never cut
  fd_ = MakeSocket();
  if (fd_ < 0) return Outcome::kFailed;
  for (;;) {
    const int error = ConnectTo(fd_, path);
    if (error == 0) break;
    if (error != EAGAIN) {  // ENOENT, ECONNREFUSED: nothing listens there
      Close();
      return Outcome::kNoServer;
    }
    // A full backlog: a live server that has not caught up yet.
    if (Clock::now() >= deadline || (hook && !hook())) {
      Close();
      return Outcome::kTimedOut;
    }
    ::poll(nullptr, 0, 20);
  }
  socketConnected_ = true;
  if (!PeerIsThisUser(fd_)) {
    Close();
    return Outcome::kFailed;
  }
  Frame answer;
  const Outcome outcome =
      Transact({FrameType::kConnect, {service, topic}}, FrameType::kAccept, FrameType::kRefuse,
               deadline, hook, &answer);
  if (outcome != Outcome::kOk) Close();
  return outcome;
}

Outcome ClientConversation::Request(const std::string& item, Clock::time_point deadline,
                                    const WaitHook& hook, std::string* data) {
  Frame answer;
  const Outcome outcome =
      Transact({FrameType::kRequest, {item}}, FrameType::kData, FrameType::kData, deadline, hook, &answer);
  if (outcome == Outcome::kOk && data) *data = answer.texts.empty() ? std::string() : answer.texts[0];
  return outcome;
}

Outcome ClientConversation::Poke(const std::string& item, Clock::time_point deadline,
                                 const WaitHook& hook) {
  Frame answer;
  return Transact({FrameType::kPoke, {item}}, FrameType::kAck, FrameType::kNack, deadline, hook,
                  &answer);
}

Outcome ClientConversation::Transact(const Frame& frame, FrameType good, FrameType bad,
                                     Clock::time_point deadline, const WaitHook& hook,
                                     Frame* answer) {
  if (fd_ < 0) return Outcome::kFailed;
  const std::optional<std::string> bytes = EncodeFrame(frame);
  if (!bytes) return Outcome::kFailed;
  if (!SendAll(fd_, *bytes)) {
    Close();
    return Outcome::kFailed;
  }
  // With a hook the wait goes in short slices, so that it can pump.
  const auto slice = std::chrono::milliseconds(hook ? 20 : 250);
  for (;;) {
    Frame read;
    switch (reader_.Next(read)) {
      case FrameReader::Status::kFrame:
        if (read.type == good) {
          *answer = std::move(read);
          return Outcome::kOk;
        }
        if (read.type == bad) return Outcome::kRefused;
        Close();
        return Outcome::kFailed;
      case FrameReader::Status::kBad:
        Close();
        return Outcome::kFailed;
      case FrameReader::Status::kNeedMore:
        break;
    }
    const auto now = Clock::now();
    if (now >= deadline) return Outcome::kTimedOut;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    pollfd watch{fd_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(std::min(left, slice).count()) + 1);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        reader_.Append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      Close();  // the server went
      return Outcome::kFailed;
    }
    if (hook && !hook()) return Outcome::kTimedOut;
  }
}

// ---------------------------------------------------------------------------

ServerCore::ServerCore(ServerHandler& handler, std::chrono::milliseconds idleLimit)
    : handler_(handler), idleLimit_(idleLimit) {}

ServerCore::~ServerCore() { Stop(); }

bool ServerCore::Bind(const std::string& path, std::string* problem) {
  sockaddr_un address;
  FillAddress(path, address);
  const int fd = MakeSocket();
  if (fd < 0) {
    if (problem) *problem = Problem("no socket", errno);
    return false;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (problem) *problem = Problem("cannot bind " + path, errno);
    ::close(fd);
    return false;
  }
  struct stat status {};
  if (::listen(fd, 16) != 0 || ::lstat(path.c_str(), &status) != 0) {
    if (problem) *problem = Problem("cannot listen on " + path, errno);
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  return true;
}

ServerCore::StartResult ServerCore::Start(const std::string& service, std::string* problem) {
  Stop();
  const std::string path = ServiceSocketPath(service, problem);
  if (path.empty()) return StartResult::kUnusable;
  // Two tries: the second after a lost race for a stale socket.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
      if (!S_ISSOCK(status.st_mode) || status.st_uid != ::getuid()) {
        if (problem) *problem = path + " is not a socket of this user";
        return StartResult::kUnusable;
      }
      if (Accepts(path)) {
        if (problem) *problem = path + " is served by another program";
        return StartResult::kLiveCopy;
      }
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        if (problem) *problem = Problem("cannot remove the stale " + path, errno);
        return StartResult::kUnusable;
      }
    }
    std::string failure;
    if (Bind(path, &failure)) {
      path_ = path;
      service_ = service;
      return StartResult::kListening;
    }
    if (problem) *problem = failure;
  }
  return StartResult::kUnusable;
}

void ServerCore::Stop() {
  while (!connections_.empty()) CloseConnection(connections_.begin()->first);
  if (listenFd_ < 0) return;
  ::close(listenFd_);
  listenFd_ = -1;
  struct stat status {};
  if (::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_)
    ::unlink(path_.c_str());
  path_.clear();
}

std::vector<int> ServerCore::ConnectionFds() const {
  std::vector<int> fds;
  for (const auto& entry : connections_) fds.push_back(entry.first);
  return fds;
}

void ServerCore::AcceptPending() {
  if (listenFd_ < 0) return;
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN: nothing more waits
    }
    if (!PeerIsThisUser(fd)) {
      ::close(fd);  // closed unread
      continue;
    }
    Connection connection;
    connection.lastFrame = Clock::now();
    connections_[fd] = std::move(connection);
  }
}

void ServerCore::ReadFrom(int fd) {
  auto found = connections_.find(fd);
  if (found == connections_.end()) return;
  for (;;) {
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {
      CloseConnection(fd);
      return;
    }
    found->second.reader.Append(buffer, static_cast<size_t>(n));
    Frame frame;
    for (;;) {
      const FrameReader::Status status = found->second.reader.Next(frame);
      if (status == FrameReader::Status::kNeedMore) break;
      if (status == FrameReader::Status::kBad || !Handle(fd, found->second, frame)) {
        CloseConnection(fd);
        return;
      }
      found->second.lastFrame = Clock::now();
    }
  }
}

bool ServerCore::Handle(int fd, Connection& connection, const Frame& frame) {
  auto answer = [fd](FrameType type, std::vector<std::string> texts) {
    const std::optional<std::string> bytes = EncodeFrame({type, std::move(texts)});
    return bytes && SendAll(fd, *bytes);
  };
  switch (frame.type) {
    case FrameType::kConnect: {
      if (connection.connected) return false;
      const bool accepted = frame.texts[0] == service_ && handler_.OnConnect(frame.texts[0], frame.texts[1]);
      if (!accepted) {
        answer(FrameType::kRefuse, {});
        return false;
      }
      connection.connected = true;
      connection.topic = frame.texts[1];
      return answer(FrameType::kAccept, {});
    }
    case FrameType::kRequest: {
      if (!connection.connected) return false;
      std::function<void()> delivered;
      std::string data = handler_.OnRequest(connection.topic, frame.texts[0], &delivered);
      if (data.size() > kMaxText) data.clear();
      // A client that left before its answer gets nothing done for it.
      pollfd watch{fd, POLLRDHUP, 0};
      if (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
      if (!answer(FrameType::kData, {data})) return false;
      if (delivered) delivered();
      return true;
    }
    case FrameType::kPoke: {
      if (!connection.connected) return false;
      const bool acked = handler_.OnPoke(connection.topic, frame.texts[0]);
      return answer(acked ? FrameType::kAck : FrameType::kNack, {});
    }
    default:
      return false;  // answers are not for a server
  }
}

void ServerCore::CloseConnection(int fd) {
  if (connections_.erase(fd)) ::close(fd);
}

std::optional<Clock::time_point> ServerCore::CloseIdle(Clock::time_point now) {
  std::vector<int> idle;
  std::optional<Clock::time_point> next;
  for (const auto& [fd, connection] : connections_) {
    const Clock::time_point due = connection.lastFrame + idleLimit_;
    if (due <= now) {
      idle.push_back(fd);
    } else if (!next || due < *next) {
      next = due;
    }
  }
  for (int fd : idle) CloseConnection(fd);
  return next;
}

}  // namespace ipc
