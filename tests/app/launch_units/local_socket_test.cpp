// The local protocol without the program: frames, the run folder's rules,
// a server core driven by a poll loop of the test's own, clients with
// deadlines, stale and live sockets, and peers of another user.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/local_socket.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Lowest byte first, as the length before a frame is sent: 8189 is 0x1FFD and gives FD 1F 00 00.
std::string Le32(uint32_t n) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  return s;
}

// On the wire a frame is a four-byte length, a type byte, and for each text a two-byte length with
// the text's bytes. The length counts what follows it, not itself.
TEST(LocalFrames, RoundTripAndRefusals) {
  const ipc::Frame frames[] = {
      {ipc::FrameType::kConnect, {"FENWOLD", "OPEN"}},
      {ipc::FrameType::kRequest, {std::string(4095, 'x')}},
      {ipc::FrameType::kPoke, {"\"http://h/\",\"text/html\""}},
      {ipc::FrameType::kData, {""}},
      {ipc::FrameType::kAck, {}},
  };
  // One reader takes all the frames in turn, so it must drop a frame's bytes once it has handed it
  // out; a leftover byte would spoil the next frame.
  ipc::FrameReader reader;
  for (const ipc::Frame& frame : frames) {
    const std::optional<std::string> bytes = ipc::EncodeFrame(frame);
    ASSERT_TRUE(bytes);
    // Byte by byte: nothing before the last byte.
    for (size_t i = 0; i < bytes->size(); ++i) {
      ipc::Frame read;
      // Asked before each byte is added, so this also covers a reader that holds nothing at all.
      EXPECT_EQ(reader.Next(read), ipc::FrameReader::Status::kNeedMore);
      reader.Append(&(*bytes)[i], 1);
    }
    ipc::Frame read;
    ASSERT_EQ(reader.Next(read), ipc::FrameReader::Status::kFrame);
    EXPECT_EQ(read.type, frame.type);
    EXPECT_EQ(read.texts, frame.texts);
  }
  // Never cut: too long a text, too many or too few texts.
  EXPECT_FALSE(ipc::EncodeFrame({ipc::FrameType::kRequest, {std::string(4096, 'x')}}));
  // Each text is within its own limit, but together they need 1 + 2 * (2 + 4095) = 8195 bytes
  // after the length, more than a frame may hold.
  EXPECT_FALSE(ipc::EncodeFrame({ipc::FrameType::kConnect, {std::string(4095, 'x'), std::string(4095, 'y')}}));
  // A request needs its one text, even though an empty text would be allowed.
  EXPECT_FALSE(ipc::EncodeFrame({ipc::FrameType::kRequest, {}}));

  // The first row is refused on its length alone, before a body arrives: 8189 and the four length
  // bytes make 8193, one over 8 KiB. In the fourth, a text claims 5 bytes where 1 is left. Strings
  // with zero bytes are built with their size, as they would otherwise end at the first zero.
  const std::pair<const char*, std::string> bad[] = {
      {"announced over 8 KiB", Le32(8189)},
      {"empty", Le32(0)},
      {"unknown type", Le32(1) + "\x09"},
      {"text beyond the frame", Le32(4) + std::string("\x04\x05\x00", 3) + "a"},
      {"bytes after the texts", Le32(3) + std::string("\x07\x00\x00", 3)},
      {"text over 4095", Le32(4099) + "\x04" + std::string("\xFF\x0F", 2) + std::string(4096, 'a')},
  };
  for (const auto& [what, bytes] : bad) {
    // A new reader for each row, so that the bytes of one bad frame can't decide the result of the
    // next.
    ipc::FrameReader broken;
    broken.Append(bytes.data(), bytes.size());
    ipc::Frame read;
    EXPECT_EQ(broken.Next(read), ipc::FrameReader::Status::kBad) << what;
  }
}

// A run folder of the test's own.
class LocalSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/orvtest-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    runtime_ = folder;
    // Stays empty when the variable was not set, so that TearDown can tell "unset" from "set to an
    // empty text" and restore either.
    if (const char* saved = std::getenv("XDG_RUNTIME_DIR")) saved_ = saved;
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    // With an error code, a failed removal doesn't throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }
  std::string RunPath() const { return runtime_ + "/orvale"; }

  std::string runtime_;
  std::optional<std::string> saved_;
};

TEST_F(LocalSocket, TheRunFolderIsUsedOnlyWhenPrivate) {
  // The folder doesn't exist yet: asking for it creates it, and the mode checked below is the one
  // it was created with.
  EXPECT_EQ(ipc::RunFolder(), RunPath());
  struct stat status {};
  ASSERT_EQ(::lstat(RunPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  ::chmod(RunPath().c_str(), 0755);
  std::string problem;
  // A folder that others may read is turned down with a reason, not repaired. Socket paths depend
  // on the folder, so they come back empty as well.
  EXPECT_EQ(ipc::RunFolder(&problem), "");
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(ipc::ServiceSocketPath("FENWOLD"), "");

  fs::remove(RunPath());
  fs::create_directory(runtime_ + "/elsewhere");
  ::chmod((runtime_ + "/elsewhere").c_str(), 0700);
  // The link's target is a real folder with mode 0700, so the link itself is the only ground left
  // for refusing it.
  fs::create_directory_symlink(runtime_ + "/elsewhere", RunPath());
  EXPECT_EQ(ipc::RunFolder(), "") << "a link is not used";

  fs::remove(RunPath());
  EXPECT_EQ(ipc::ServiceSocketPath("FENWOLD"), RunPath() + "/FENWOLD");
  // These names would lead to the folder itself, out of it or into a subfolder. A service name
  // must be one plain file name.
  for (const char* name : {"", ".", "..", "a/b"}) EXPECT_EQ(ipc::ServiceSocketPath(name), "") << name;
  // sun_path holds 108 bytes on Linux. A longer path is refused here, as a shortened one would
  // name another socket.
  EXPECT_EQ(ipc::ServiceSocketPath(std::string(200, 'n')), "") << "longer than sun_path";
}

// A handler that records, answering "OPEN" and pokes on "ECHO".
class Recorder final : public ipc::ServerHandler {
 public:
  // Topics compare exactly, so "open" is refused. The service name is not looked at here.
  bool OnConnect(const std::string&, const std::string& topic) override {
    return topic == "OPEN" || topic == "ECHO";
  }
  std::string OnRequest(const std::string& topic, const std::string& item,
                        std::function<void()>* delivered) override {
    // The core calls this on the loop's thread while the test reads the lists from its own.
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(topic + ":" + item);
    *delivered = [this, item] {
      // Takes the same mutex again, so the core must call this after OnRequest has returned; a
      // std::mutex locked twice by one thread would hang. It also uses the recorder, which
      // therefore has to outlive the core.
      std::lock_guard<std::mutex> inner(mutex);
      delivered_.push_back(item);
    };
    return "answer";
  }
  bool OnPoke(const std::string& topic, const std::string&) override { return topic == "ECHO"; }

  // Guards both lists. It is public because the tests hold it themselves while they compare.
  std::mutex mutex;
  std::vector<std::string> requests;
  std::vector<std::string> delivered_;
};

// A server core served by a thread of the test.
class PollLoop {
 public:
  // Serving starts at once, so the core must already be listening. Declare the loop after its
  // core, so that it is destroyed first and no thread uses a core that is gone.
  PollLoop(ipc::ServerCore& core) : core_(core), thread_([this] { Run(); }) {}
  ~PollLoop() {
    // The thread sees the flag after its current pass, at most about 20 ms later when nothing
    // arrives, since poll waits no longer.
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    while (!stop_) {
      // Built anew in each pass, as connections come and go. Entry 0 is the listening socket; the
      // connections follow from 1.
      std::vector<pollfd> watches;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        watches.push_back({core_.ListenFd(), POLLIN, 0});
        for (int fd : core_.ConnectionFds()) watches.push_back({fd, POLLIN, 0});
      }
      ::poll(watches.data(), watches.size(), 20);
      std::lock_guard<std::mutex> lock(mutex_);
      // Tests for any event, not just POLLIN, because poll also reports hang-ups and errors
      // unasked, and the core has to hear of those too.
      if (watches[0].revents) core_.AcceptPending();
      for (size_t i = 1; i < watches.size(); ++i)
        if (watches[i].revents) core_.ReadFrom(watches[i].fd);
      // Runs in each pass, also when poll timed out, so idle connections are looked at without any
      // traffic.
      core_.CloseIdle(ipc::Clock::now());
    }
  }
  ipc::ServerCore& core_;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  // Must stay the last member: members are set up in the order they are declared, and the thread
  // uses the mutex and the flag from its first moment.
  std::thread thread_;
};

TEST_F(LocalSocket, ConversationsConnectRequestAndPoke) {
  Recorder recorder;
  ipc::ServerCore core(recorder, 500ms);
  ASSERT_EQ(core.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
  PollLoop loop(core);
  // A function and not a fixed time, so that each step gets its own three seconds.
  const auto deadline = [] { return ipc::Clock::now() + 3s; };

  struct ConnectCase {
    const char* service;
    const char* topic;
    ipc::Outcome outcome;
  };
  // A refusal needs a server that answers no. With no socket of that name the outcome is
  // kNoServer, which callers can tell apart.
  const ConnectCase cases[] = {
      {"SERVICE", "OPEN", ipc::Outcome::kOk},      {"SERVICE", "ECHO", ipc::Outcome::kOk},
      {"SERVICE", "open", ipc::Outcome::kRefused}, {"SERVICE", "OTHER", ipc::Outcome::kRefused},
      {"MISSING", "OPEN", ipc::Outcome::kNoServer},
  };
  for (const ConnectCase& c : cases) {
    ipc::ClientConversation conversation;
    EXPECT_EQ(conversation.Connect(c.service, c.topic, deadline()), c.outcome) << c.service << " " << c.topic;
  }

  ipc::ClientConversation open;
  ASSERT_EQ(open.Connect("SERVICE", "OPEN", deadline()), ipc::Outcome::kOk);
  std::string data;
  EXPECT_EQ(open.Request("/maps/a b.vtl", deadline(), {}, &data), ipc::Outcome::kOk);
  EXPECT_EQ(data, "answer");
  EXPECT_EQ(open.Poke("x", deadline()), ipc::Outcome::kRefused);  // NACK on "OPEN"
  ipc::ClientConversation echo;
  ASSERT_EQ(echo.Connect("SERVICE", "ECHO", deadline()), ipc::Outcome::kOk);
  EXPECT_EQ(echo.Poke("x", deadline()), ipc::Outcome::kOk);
  // One byte over the text limit, so no frame can be made. The outcome is kFailed, not kRefused as
  // for a server's NACK.
  EXPECT_EQ(echo.Poke(std::string(4096, 'x'), deadline()), ipc::Outcome::kFailed) << "never cut";
  // The loop is still running, so its lists are read under the recorder's lock.
  std::lock_guard<std::mutex> lock(recorder.mutex);
  EXPECT_EQ(recorder.requests, std::vector<std::string>{"OPEN:/maps/a b.vtl"});
  EXPECT_EQ(recorder.delivered_, std::vector<std::string>{"/maps/a b.vtl"});
}

// The core listens from the start, but nothing reads from it until the loop is made further down.
// The order of these parts is what the test rests on.
TEST_F(LocalSocket, AClientThatLeftGetsNothingDone) {
  Recorder recorder;
  ipc::ServerCore core(recorder);
  ASSERT_EQ(core.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
  {
    // Nobody serves yet: the client's wait ends at its deadline.
    ipc::ClientConversation conversation;
    const auto start = ipc::Clock::now();
    // The kernel completes a connection to a listening socket without the server's help. So the
    // socket is connected while CONNECT stays unanswered, and the result is a timeout and not a
    // missing server.
    EXPECT_EQ(conversation.Connect("SERVICE", "OPEN", start + 300ms), ipc::Outcome::kTimedOut);
    EXPECT_TRUE(conversation.SocketConnected());
    EXPECT_GE(ipc::Clock::now() - start, 300ms);
  }
  {
    // A hook that gives up ends the wait at once.
    ipc::ClientConversation conversation;
    // The deadline is far off on purpose: if the hook were ignored, the test would stall for 30
    // seconds.
    EXPECT_EQ(conversation.Connect("SERVICE", "OPEN", ipc::Clock::now() + 30s, [] { return false; }),
              ipc::Outcome::kTimedOut);
  }
  // A client that connects, asks and leaves before the server runs.
  const std::string path = core.SocketPath();
  // A bare socket, because ClientConversation waits for an answer to CONNECT before it can ask.
  // Here both frames must lie in the socket before anyone reads them.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string bytes = *ipc::EncodeFrame({ipc::FrameType::kConnect, {"SERVICE", "OPEN"}}) +
                            *ipc::EncodeFrame({ipc::FrameType::kRequest, {"/gone.vtl"}});
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  PollLoop loop(core);
  std::this_thread::sleep_for(200ms);  // the loop has read everything by then
  // Declared after the loop, so it is released before the loop's destructor joins the thread,
  // which might be waiting for this lock.
  std::lock_guard<std::mutex> lock(recorder.mutex);
  // Only the deliveries are checked: the core may have asked the handler, but an answer that
  // reached nobody must not set off the action tied to it.
  EXPECT_TRUE(recorder.delivered_.empty());
}

TEST_F(LocalSocket, StaleSocketsAreReplacedLiveOnesNeverTaken) {
  Recorder recorder;
  {
    // In a block of its own, so that its destructor stops it before the next check looks for the
    // file.
    ipc::ServerCore first(recorder);
    ASSERT_EQ(first.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
    ipc::ServerCore second(recorder);
    std::string problem;
    // Nothing serves the first core here, yet it counts as live: a socket that listens is enough,
    // it need not answer.
    EXPECT_EQ(second.Start("SERVICE", &problem), ipc::ServerCore::StartResult::kLiveCopy) << problem;
    // Stopping a server that never got the socket must leave the other's file in place.
    second.Stop();
    EXPECT_TRUE(fs::exists(RunPath() + "/SERVICE")) << "the live copy's socket stays";
  }
  EXPECT_FALSE(fs::exists(RunPath() + "/SERVICE")) << "removed at its server's stop";

  // A socket left by a copy that died: nothing accepts on it.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (RunPath() + "/SERVICE").c_str());
    // bind creates the file and close leaves it behind. Without a listen, connecting to it is
    // refused, as after a crash.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ipc::ServerCore replacing(recorder);
  ASSERT_EQ(replacing.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
  PollLoop loop(replacing);
  ipc::ClientConversation conversation;
  // Starting is not proof enough: a full CONNECT shows that clients now reach the new socket under
  // the old name.
  EXPECT_EQ(conversation.Connect("SERVICE", "OPEN", ipc::Clock::now() + 3s), ipc::Outcome::kOk);

  // A file that is no socket is left alone.
  std::ofstream(RunPath() + "/PLAIN") << "x";
  ipc::ServerCore plain(recorder);
  EXPECT_EQ(plain.Start("PLAIN"), ipc::ServerCore::StartResult::kUnusable);
  EXPECT_TRUE(fs::exists(RunPath() + "/PLAIN"));
}

// The file's name alone is no proof of ownership. The one found at the stop must be the one this
// server bound, or it stays.
TEST_F(LocalSocket, AtStopOnlyTheSocketThisServerBoundIsRemoved) {
  Recorder recorder;
  ipc::ServerCore core(recorder);
  ASSERT_EQ(core.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
  // Someone replaced the socket file since.
  fs::remove(RunPath() + "/SERVICE");
  std::ofstream(RunPath() + "/SERVICE") << "another";
  core.Stop();
  EXPECT_TRUE(fs::exists(RunPath() + "/SERVICE"));
}

// Runs `body` in a child process as user nobody, keeping file access as
// root (so that it reaches the 0700 run folder: the saved user id stays 0,
// which lets the file-system id go back to 0); answers its exit status.
template <class Body>
int AsNobody(Body body) {
  // The child gets only the calling thread, so a running PollLoop goes on serving in the parent
  // alone.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Status 90 means the change of user failed, and 99 below that the child didn't exit normally.
    // Bodies should return other numbers. _exit keeps the child from running the test program's
    // own cleanup.
    if (::setresuid(65534, 65534, 0) != 0) ::_exit(90);
    ::setfsuid(0);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(LocalSocket, PeersOfAnotherUserAreClosedUnread) {
  // Only root may change to another user id, so without it there is no second user to test with.
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Recorder recorder;
  ipc::ServerCore core(recorder);
  ASSERT_EQ(core.Start("SERVICE"), ipc::ServerCore::StartResult::kListening);
  PollLoop loop(core);
  const std::string path = core.SocketPath();
  // The client end: nobody's CONNECT gets no answer, the connection closes.
  const int closedUnanswered = AsNobody([&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
    const std::string bytes = *ipc::EncodeFrame({ipc::FrameType::kConnect, {"SERVICE", "OPEN"}});
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    char answer[64];
    pollfd watch{fd, POLLIN, 0};
    // A closed connection also counts as readable, so this returns as soon as the server hangs up.
    // Status 3 means that nothing happened within five seconds.
    if (::poll(&watch, 1, 5000) <= 0) return 3;
    const ssize_t got = ::recv(fd, answer, sizeof answer, 0);
    // Both forms of closing pass: an orderly end reads as 0 bytes, while closing with the CONNECT
    // still unread resets the connection. Received bytes would be an answer and give 4.
    return got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 4;
  });
  EXPECT_EQ(closedUnanswered, 0);

  // The server end: a client refuses a server of nobody's.
  int ready[2];
  // The child writes to this pipe once it listens. Without that wait the client could come too
  // early and find no server.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t server = ::fork();
  if (server == 0) {
    ::close(ready[0]);
    if (::setresuid(65534, 65534, 0) != 0) ::_exit(90);
    ::setfsuid(0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (RunPath() + "/NOBODY").c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
      ::_exit(91);
    ::write(ready[1], "r", 1);
    const int peer = ::accept(fd, nullptr, nullptr);
    // The child gives a proper ACCEPT and then keeps the connection open, so the client has no
    // reason to fail except whose server it is.
    const std::string accept = *ipc::EncodeFrame({ipc::FrameType::kAccept, {}});
    char buffer[256];
    ::recv(peer, buffer, sizeof buffer, 0);
    ::send(peer, accept.data(), accept.size(), MSG_NOSIGNAL);
    ::sleep(2);
    ::_exit(0);
  }
  ::close(ready[1]);
  char signal = 0;
  // If the child ends early, this reads 0 bytes instead of waiting forever, because the parent has
  // closed its own copy of the writing end.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ::close(ready[0]);
  ipc::ClientConversation conversation;
  // kFailed sets this apart from a missing server and from a timeout: the client reached the
  // server and turned it down.
  EXPECT_EQ(conversation.Connect("NOBODY", "OPEN", ipc::Clock::now() + 3s), ipc::Outcome::kFailed);
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
}

}  // namespace
