// The program's own local-protocol server, in the running program: what
// it accepts, what it answers, what it queues for idle time, and how it
// treats broken, silent and foreign peers and sockets left by others.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/busy_state.h"
#include "core/settings.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "launch_fixture.h"
#include "platform/local_socket.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gui;
using namespace launchtest;

namespace {

// Frame types as they stand in the fifth byte of a frame, sent through FrameBytes and compared
// with what AnswerTo returns. They count up from 1 to kNack, 8, so their order is part of the
// protocol, and 0 is free to mean no answer.
enum : int { kConnect = 1, kAccept, kRefuse, kRequest, kData, kPoke, kAck, kNack };

class Server : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
    SetBrowserOptions("", 1);
  }
  static ipc::Clock::time_point Soon() { return ipc::Clock::now() + 5s; }
  // Waits until the program has had idle time (an idle task of its own ran).
  static void LetIdleTimeCome() {
    ASSERT_TRUE(UiWaitFor([] { return true; }));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(UiWaitFor([] { return true; }));
  }
  // The answer frame's type to `frames` sent on a raw connection; 0 none.
  static int AnswerTo(const std::string& frames) {
    RawConnection raw;
    // -1 sets a failed send apart from 0, a connection that was closed or stayed silent for five
    // seconds.
    if (!raw.Send(frames)) return -1;
    pollfd watch{raw.fd, POLLIN, 0};
    char buffer[64];
    ssize_t got = 0;
    if (::poll(&watch, 1, 5000) > 0) got = ::recv(raw.fd, buffer, sizeof buffer, 0);
    // A frame is four bytes of length and then its type, so fewer than five bytes hold no type.
    // The cast keeps a type above 127 from turning negative.
    return got >= 5 ? static_cast<unsigned char>(buffer[4]) : 0;
  }
};

TEST_F(Server, AcceptsItsTwoTopicsOnlyForItsOwnService) {
  struct Case {
    const char* service;
    const char* topic;
    int answer;
  };
  // Names are matched in full and by case: "OPEN" is accepted, "open" is not, nor is the service
  // "fenwold". An empty service is refused like a foreign one.
  const Case cases[] = {
      {"FENWOLD", "OPEN", kAccept},        {"FENWOLD", "WWW_URLEcho", kAccept},
      {"FENWOLD", "open", kRefuse},        {"FENWOLD", "WWW_URLECHO", kRefuse},
      {"FENWOLD", "WWW_OpenURL", kRefuse}, {"fenwold", "OPEN", kRefuse},
      {"NETSCAPE", "OPEN", kRefuse},       {"", "OPEN", kRefuse},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnswerTo(FrameBytes(kConnect, {c.service, c.topic})), c.answer) << c.service << " " << c.topic;
  // A transaction before a connect ends the connection unanswered.
  EXPECT_EQ(AnswerTo(FrameBytes(kRequest, {"/maps/a.vtl"})), 0);
}

TEST_F(Server, EchoesArePokedQueuedAndDeliveredAtIdleTime) {
  RecordingHost host;
  struct Case {
    const char* topic;
    const char* item;
    ipc::Outcome poke;
    bool delivered;
  };
  const Case cases[] = {
      {"WWW_URLEcho", "\"http://h/a.html\",\"text/html\",0xFFFFFFFF,0", ipc::Outcome::kOk, true},
      {"WWW_URLEcho", "\"http://h/p\",\"internal/parser\",0", ipc::Outcome::kOk, true},
      {"WWW_URLEcho", "\"http://h/i.gif\",\"image/gif\",0", ipc::Outcome::kOk, false},
      {"WWW_URLEcho", "\"http://h/a.html\",\"TEXT/HTML\",0", ipc::Outcome::kOk, false},
      {"OPEN", "\"http://h/a.html\",\"text/html\"", ipc::Outcome::kRefused, false},
  };
  for (const Case& c : cases) {
    // The host keeps what earlier rows delivered, so each row is judged by the growth. Two rows
    // deliver, which makes the 2 expected at the end.
    const size_t before = host.Echoes().size();
    ipc::ClientConversation conversation;
    ASSERT_EQ(conversation.Connect("FENWOLD", c.topic, Soon()), ipc::Outcome::kOk);
    // The acknowledgement says nothing about delivery: the image and the type in capitals get kOk
    // and are dropped, while the OPEN topic refuses a poke outright.
    EXPECT_EQ(conversation.Poke(c.item, Soon()), c.poke) << c.item;
    LetIdleTimeCome();
    const std::vector<std::string> echoes = host.Echoes();
    ASSERT_EQ(echoes.size(), before + (c.delivered ? 1 : 0)) << c.item;
    if (c.delivered) {
      EXPECT_EQ(echoes.back(), c.item);
    }
  }
  // A request on the echo topic answers no data and queues nothing.
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "WWW_URLEcho", Soon()), ipc::Outcome::kOk);
  // Starts as something other than the expected answer, so that an empty string afterwards proves
  // the call wrote it.
  std::string data = "unset";
  EXPECT_EQ(conversation.Request("\"http://h/a.html\",\"text/html\"", Soon(), {}, &data), ipc::Outcome::kOk);
  EXPECT_EQ(data, "");
  LetIdleTimeCome();
  EXPECT_EQ(host.Echoes().size(), 2u);
  EXPECT_TRUE(host.Opens().empty());
}

TEST_F(Server, EchoesWaitForTheBusyStateAndKeepTheirOrder) {
  RecordingHost host;
  // The busy state is made on the user-interface thread and later ended there by the reset. While
  // it lasts, pokes are still answered but their echoes stay queued.
  auto busy = OnUi([] { return std::make_shared<CBusyState>(true); });
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "WWW_URLEcho", Soon()), ipc::Outcome::kOk);
  for (const char* page : {"first", "second", "third"}) {
    EXPECT_EQ(conversation.Poke(std::string("\"http://h/") + page + "\",\"text/html\"", Soon()),
              ipc::Outcome::kOk);
  }
  LetIdleTimeCome();
  EXPECT_TRUE(host.Echoes().empty()) << "nothing while busy";
  OnUi([&] {
    busy.reset();
    return 0;
  });
  ASSERT_TRUE(WaitFor([&] { return host.Echoes().size() == 3; }));
  EXPECT_EQ(host.Echoes(), (std::vector<std::string>{"\"http://h/first\",\"text/html\"",
                                                     "\"http://h/second\",\"text/html\"",
                                                     "\"http://h/third\",\"text/html\""}));
}

TEST_F(Server, WithSynchronizingOffEchoesAreAcknowledgedAndDropped) {
  RecordingHost host;
  SetBrowserOptions("", 0);
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "WWW_URLEcho", Soon()), ipc::Outcome::kOk);
  EXPECT_EQ(conversation.Poke("\"http://h/a.html\",\"text/html\"", Soon()), ipc::Outcome::kOk);
  // Without this wait the empty list would prove nothing, as echoes are delivered only at idle
  // time.
  LetIdleTimeCome();
  EXPECT_TRUE(host.Echoes().empty());
  SetBrowserOptions("", 1);
}

TEST_F(Server, OpenRequestsAreAnsweredAtOnceAndOpenedWhenNothingRuns) {
  RecordingHost host;
  // A modal dialog runs: answered, but nothing opens until it has gone.
  wxDialog* dialog = OnUi([] { return new wxDialog(TheMainFrame(), wxID_ANY, "Modal"); });
  // ShowModal returns only once the dialog has ended, so it is posted, and the wait below makes
  // sure the dialog's loop runs.
  Post([dialog] { dialog->ShowModal(); });
  ASSERT_TRUE(UiWaitFor([dialog] { return dialog->IsModal(); }));
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "OPEN", Soon()), ipc::Outcome::kOk);
  EXPECT_EQ(conversation.Request("/maps/my \"map\".vtl", Soon()), ipc::Outcome::kOk);
  // Answered with kOk like the others, though never opened: the answer means received, and the
  // relative path is missing from the two opens checked below.
  EXPECT_EQ(conversation.Request("relative/map.vtl", Soon()), ipc::Outcome::kOk);
  // Longer than the 2047 characters of the old buffers: never cut.
  const std::string longPath = "/maps/" + std::string(3000, 'm') + ".vtl";
  EXPECT_EQ(conversation.Request(longPath, Soon()), ipc::Outcome::kOk);
  LetIdleTimeCome();
  EXPECT_TRUE(host.Opens().empty()) << "nothing opens while a modal dialog runs";
  OnUi([dialog] {
    dialog->EndModal(wxID_CANCEL);
    return 0;
  });
  ASSERT_TRUE(WaitFor([&] { return host.Opens().size() == 2; }));
  OnUi([dialog] {
    dialog->Destroy();
    return 0;
  });
  LetIdleTimeCome();
  ASSERT_EQ(host.Opens().size(), 2u) << "a relative path is refused";
  EXPECT_EQ(host.Opens()[0].path, "/maps/my \"map\".vtl");
  EXPECT_FALSE(host.Opens()[0].untitled);
  EXPECT_EQ(host.Opens()[1].path, longPath) << "in the order they came";
}

TEST_F(Server, BrokenAndOversizedFramesCloseTheConversation) {
  {
    // A frame announced over 8 KiB is refused as soon as its length is in.
    RawConnection raw;
    // The length is sent lowest byte first: 00 24 is 0x2400, or 9216 bytes, over the limit of
    // 8192. No body follows, so the length alone has to bring the close.
    ASSERT_TRUE(raw.Send(FrameBytes(kConnect, {"FENWOLD", "OPEN"}) + std::string("\x00\x24\x00\x00", 4)));
    // Two seconds is less than the three after which a silent peer is closed, so a close this
    // early is down to the frame itself.
    EXPECT_TRUE(raw.ClosedWithin(2s));
  }
  {
    RawConnection raw;
    // Length 3 covers the type byte and "zz". The frame is complete, but its type, 9, is one past
    // kNack.
    ASSERT_TRUE(raw.Send(FrameBytes(kConnect, {"FENWOLD", "OPEN"}) + std::string("\x03\x00\x00\x00\x09zz", 7)));
    EXPECT_TRUE(raw.ClosedWithin(2s));
  }
  // Still served afterwards.
  ipc::ClientConversation conversation;
  EXPECT_EQ(conversation.Connect("FENWOLD", "OPEN", Soon()), ipc::Outcome::kOk);
}

TEST_F(Server, HalfAFrameThenSilenceIsClosedAfterThreeSecondsWhileTheProgramRuns) {
  std::atomic<int> ticks{0};
  auto timer = OnUi([&] {
    auto made = std::make_shared<wxTimer>();
    made->Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    made->Start(100);
    return made;
  });
  RawConnection raw;
  const auto start = std::chrono::steady_clock::now();
  // Six bytes are the length, the type and one byte of the rest. The server knows how much more to
  // expect, and it never comes.
  ASSERT_TRUE(raw.Send(FrameBytes(kConnect, {"FENWOLD", "OPEN"}).substr(0, 6)));
  EXPECT_TRUE(raw.ClosedWithin(10s));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 2900ms);
  EXPECT_LT(waited, 6s);
  // A tick every 100 ms gives about 30 in three seconds; asking for half of that allows for a slow
  // machine but not for a blocked thread.
  EXPECT_GE(ticks.load(), 15) << "the user-interface thread went on meanwhile";
  OnUi([&] {
    timer->Stop();
    timer.reset();
    return 0;
  });
}

TEST_F(Server, APeerOfAnotherUserIsClosedUnread) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  RecordingHost host;
  const std::string path = ipc::ServiceSocketPath("FENWOLD");
  // Built before the fork: the child of a program with several threads must not allocate memory,
  // as another thread may have held the heap's lock.
  const std::string frames =
      FrameBytes(kConnect, {"FENWOLD", "OPEN"}) + FrameBytes(kRequest, {"/maps/foreign.vtl"});
  const pid_t child = ::fork();
  // The child leaves through _exit alone, so the parent's exit handlers do not run a second time
  // in it. Its code tells where it stopped: 90 changing the user, 2 connecting, 3 nothing within
  // five seconds, 4 an answer or another error.
  if (child == 0) {
    // Nobody, with the file access of the saved root id (the run folder is 0700).
    if (::setresuid(65534, 65534, 0) != 0) ::_exit(90);
    ::setfsuid(0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
    ::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL);
    pollfd watch{fd, POLLIN, 0};
    char answer[64];
    if (::poll(&watch, 1, 5000) <= 0) ::_exit(3);
    // An end of file, or a reset for the frames left unread: no answer came.
    const ssize_t got = ::recv(fd, answer, sizeof answer, 0);
    ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "closed without an answer";
  LetIdleTimeCome();
  EXPECT_TRUE(host.Opens().empty());
}

TEST_F(Server, AStaleSocketIsReplacedALiveOneNeverTaken) {
  const std::string path = ipc::ServiceSocketPath("FENWOLD");
  OnUi([] {
    StopDdeServer();
    return 0;
  });
  EXPECT_FALSE(fs::exists(path)) << "its own socket goes with the server";
  // Left by a copy that died.
  {
    // Closing a bound socket leaves its file in place with nobody listening, just as a copy that
    // died would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
  ipc::ClientConversation conversation;
  EXPECT_EQ(conversation.Connect("FENWOLD", "OPEN", Soon()), ipc::Outcome::kOk);
  conversation.Close();

  // Another copy serves the name: this one runs without a server.
  OnUi([] {
    StopDdeServer();
    return 0;
  });
  // ServerCore needs a handler to start. No loop here serves `other`, so its listening alone has
  // to mark the name as taken.
  class Quiet final : public ipc::ServerHandler {
    bool OnConnect(const std::string&, const std::string&) override { return true; }
    std::string OnRequest(const std::string&, const std::string&, std::function<void()>*) override { return ""; }
    bool OnPoke(const std::string&, const std::string&) override { return true; }
  } quiet;
  ipc::ServerCore other(quiet);
  ASSERT_EQ(other.Start("FENWOLD"), ipc::ServerCore::StartResult::kListening);
  struct stat before {};
  ::lstat(path.c_str(), &before);
  EXPECT_EQ(OnUi([] { return StartDdeServer(); }), 1);
  EXPECT_FALSE(OnUi([] { return DdeServerRunning(); }));
  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  // The inode number identifies the file, so an equal one shows that the socket was not removed
  // and made anew.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the live socket was not taken";
  other.Stop();
  ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
}

}  // namespace
