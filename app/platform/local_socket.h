#pragma once
// The program's local protocol: conversations between programs of one user
// over Unix stream sockets, one socket per service.
//
// Service S listens on the socket <run>/S. <run> is $XDG_RUNTIME_DIR/orvale,
// else /tmp/orvale-<uid>; it is made with mode 0700 and used only when it is
// a folder (not a link) of this user with mode 0700.
//
// A connection is one conversation: CONNECT (service, topic) is answered
// ACCEPT or REFUSE; then come transactions: REQUEST (item) answered DATA,
// POKE (item) answered ACK or NACK. A frame is a little-endian u32 length
// of what follows, a type byte, then the frame's texts, each a
// little-endian u16 length and its bytes. A text over 4095 bytes or a frame
// over 8 KiB is refused whole (never cut) and the connection closed.
//
// Both ends check their peer: a peer of another user (SO_PEERCRED) is
// closed unread. Nothing here blocks without a deadline; a client's waits
// call a hook between short slices (to keep windows painted, and to give
// up early).
//
// The server side is a core without an event loop of its own: the caller
// watches its descriptors (the program from the GLib main context, a test
// peer with poll) and hands it what became readable.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ipc {

using Clock = std::chrono::steady_clock;

enum class FrameType : uint8_t {
  kConnect = 1,  // service, topic
  kAccept = 2,
  kRefuse = 3,
  kRequest = 4,  // item
  kData = 5,     // data
  kPoke = 6,     // item
  kAck = 7,
  kNack = 8,
};

constexpr size_t kMaxText = 4095;
constexpr size_t kMaxFrame = 8192;  // the length word included

struct Frame {
  FrameType type = FrameType::kAccept;
  std::vector<std::string> texts;
};

// The frame's bytes; none when a text is too long, the frame too big, or
// the number of texts not the type's.
std::optional<std::string> EncodeFrame(const Frame& frame);

// Collects received bytes and cuts them into frames.
class FrameReader {
 public:
  enum class Status { kNeedMore, kFrame, kBad };
  void Append(const char* data, size_t size) { buffer_.append(data, size); }
  // The next complete frame into `frame`; kBad for a frame that breaks the
  // rules (the connection is then to be closed); a frame announced too big
  // is bad as soon as its length word is in.
  Status Next(Frame& frame);
  bool Empty() const { return buffer_.empty(); }

 private:
  std::string buffer_;
};

// The run folder, made when missing; empty with `problem` set when it
// cannot be used.
std::string RunFolder(std::string* problem = nullptr);
// Whether `service` can name a socket: not empty, no "/" or NUL, not "." or "..".
bool IsServiceName(const std::string& service);
// <run>/<service>; empty with `problem` set when there is no usable run
// folder, the name is no service name or the path does not fit sun_path.
std::string ServiceSocketPath(const std::string& service, std::string* problem = nullptr);

// Whether the peer of connected socket `fd` runs as this process's user.
bool PeerIsThisUser(int fd);

// Called between the slices of a client's wait; answers false to give up
// (the wait then ends as a time-out).
using WaitHook = std::function<bool()>;

enum class Outcome {
  kOk,        // answered (ACCEPT, DATA, ACK)
  kNoServer,  // no socket, or nothing listens on it
  kRefused,   // REFUSE or NACK
  kTimedOut,  // no answer before the deadline, or the hook gave up
  kFailed,    // a broken answer, a closed connection, a peer of another user
};

// One client conversation. Each wait ends at its deadline.
class ClientConversation {
 public:
  ClientConversation() = default;
  ~ClientConversation();
  ClientConversation(const ClientConversation&) = delete;
  ClientConversation& operator=(const ClientConversation&) = delete;

  // Opens the service's socket and asks for the topic.
  Outcome Connect(const std::string& service, const std::string& topic, Clock::time_point deadline,
                  const WaitHook& hook = {});
  // Whether the socket connection was made (even when CONNECT went
  // unanswered).
  bool SocketConnected() const { return fd_ >= 0 || socketConnected_; }
  Outcome Request(const std::string& item, Clock::time_point deadline, const WaitHook& hook = {},
                  std::string* data = nullptr);
  Outcome Poke(const std::string& item, Clock::time_point deadline, const WaitHook& hook = {});
  void Close();

 private:
  Outcome Transact(const Frame& frame, FrameType good, FrameType bad, Clock::time_point deadline,
                   const WaitHook& hook, Frame* answer);

  int fd_ = -1;
  bool socketConnected_ = false;
  FrameReader reader_;
};

// What a server does with a conversation.
class ServerHandler {
 public:
  virtual ~ServerHandler() = default;
  virtual bool OnConnect(const std::string& service, const std::string& topic) = 0;
  // Answers the data of a request; `delivered` is run once the answer has
  // reached the client (a client that has gone gets no answer, and nothing
  // is done for it).
  virtual std::string OnRequest(const std::string& topic, const std::string& item,
                                std::function<void()>* delivered) = 0;
  // True to acknowledge.
  virtual bool OnPoke(const std::string& topic, const std::string& item) = 0;
};

// The server of one service: its listening socket and its conversations.
class ServerCore {
 public:
  enum class StartResult {
    kListening,
    kLiveCopy,   // another program serves the name: run without a server
    kUnusable,   // no run folder, a path that is not ours, a failed bind
  };
  // `idleLimit`: a connection without a complete frame for this long is closed.
  ServerCore(ServerHandler& handler, std::chrono::milliseconds idleLimit = std::chrono::milliseconds(3000));
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  // Binds <run>/<service>. A socket found there that accepts is a live
  // copy's; one that refuses and is this user's is stale and replaced (a
  // lost race is checked once more). `problem` gets the reason of anything
  // but kListening.
  StartResult Start(const std::string& service, std::string* problem = nullptr);
  // Closes every conversation and the listening socket; the socket file is
  // removed only while it is still the one this server bound.
  void Stop();
  bool Listening() const { return listenFd_ >= 0; }
  const std::string& SocketPath() const { return path_; }

  int ListenFd() const { return listenFd_; }
  // The descriptors of the open conversations.
  std::vector<int> ConnectionFds() const;
  // Accepts what waits on the listening socket.
  void AcceptPending();
  // Reads what `fd` has and answers its complete frames; a broken frame, an
  // end of file or an error closes the conversation.
  void ReadFrom(int fd);
  // Closes conversations idle beyond the limit; answers the next moment
  // one would become idle (none without conversations).
  std::optional<Clock::time_point> CloseIdle(Clock::time_point now);

 private:
  struct Connection {
    FrameReader reader;
    bool connected = false;
    std::string topic;
    Clock::time_point lastFrame;
  };
  bool Handle(int fd, Connection& connection, const Frame& frame);
  void CloseConnection(int fd);
  bool Bind(const std::string& path, std::string* problem);

  ServerHandler& handler_;
  std::chrono::milliseconds idleLimit_;
  int listenFd_ = -1;
  std::string path_;
  std::string service_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::map<int, Connection> connections_;
};

}  // namespace ipc
