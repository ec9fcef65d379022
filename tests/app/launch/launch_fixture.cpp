#include "launch_fixture.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings.h"
#include "gui_app.h"
#include "platform/desktop_apps.h"
#include "platform/local_socket.h"

namespace fs = std::filesystem;

namespace launchtest {
namespace {

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string PeerFolder() {
  const fs::path folder = fs::path(ORVALE_BINARY_DIR) / "gui-runs" /
                          ("launch-peers-" + std::to_string(::getpid()));
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder.string();
}

RecordingHost::RecordingHost() : state_(std::make_shared<State>()) {
  LaunchHost host;
  std::shared_ptr<State> state = state_;
  host.openMap = [state](const std::string& path, bool untitled) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->opens.push_back({path, untitled});
    return true;
  };
  host.echoToActiveDocument = [state](const std::string& text) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->echoes.push_back(text);
  };
  previous_ = gui::OnUi([&] { return SetLaunchHost(std::move(host)); });
}

RecordingHost::~RecordingHost() {
  gui::OnUi([&] {
    SetLaunchHost(std::move(previous_));
    return 0;
  });
}

std::vector<RecordingHost::Open> RecordingHost::Opens() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->opens;
}

std::vector<std::string> RecordingHost::Echoes() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->echoes;
}

FakeBrowser::FakeBrowser(const std::string& name) : name_(name) {
  path_ = PeerFolder() + "/" + name;
  logPath_ = path_ + ".log";
  std::error_code ignored;
  fs::remove(path_, ignored);
  fs::create_symlink(FAKEBROWSER_PATH, path_, ignored);
  fs::remove(logPath_, ignored);
  const std::string log = logPath_;
  gui::OnUi([log] { return ::setenv("FAKEBROWSER_LOG", log.c_str(), 1); });
}

FakeBrowser::~FakeBrowser() {
  for (const LogRecord& record : Log()) {
    if (record.size() >= 2 && record[0] == "start") {
      const pid_t pid = static_cast<pid_t>(std::stol(record[1]));
      if (pid > 0) ::kill(pid, SIGTERM);
    }
  }
}

std::vector<LogRecord> FakeBrowser::Log() const {
  std::vector<LogRecord> records;
  std::ifstream in(logPath_);
  std::string line;
  while (std::getline(in, line)) {
    LogRecord record;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) record.push_back(Unescaped(field));
    records.push_back(record);
  }
  return records;
}

std::vector<std::string> FakeBrowser::Conversation() const {
  std::vector<std::string> texts;
  for (const LogRecord& record : Log()) {
    if (record.empty() || record[0] == "start" || record[0] == "end") continue;
    std::string text;
    for (const std::string& field : record) text += (text.empty() ? "" : " ") + field;
    texts.push_back(text);
  }
  return texts;
}

std::vector<std::vector<std::string>> FakeBrowser::Starts() const {
  std::vector<std::vector<std::string>> starts;
  for (const LogRecord& record : Log()) {
    if (record.size() >= 3 && record[0] == "start")
      starts.emplace_back(record.begin() + 2, record.end());
  }
  return starts;
}

std::string FakeBrowser::Echo(const std::string& text) {
  ipc::ClientConversation conversation;
  const auto deadline = ipc::Clock::now() + std::chrono::seconds(20);
  if (conversation.Connect(name_, "TEST_Echo", deadline) != ipc::Outcome::kOk) return "no browser";
  std::string answer;
  if (conversation.Request(text, deadline, {}, &answer) != ipc::Outcome::kOk) return "no answer";
  return answer;
}

bool FakeBrowser::Quit() {
  {
    ipc::ClientConversation conversation;
    const auto deadline = ipc::Clock::now() + std::chrono::seconds(10);
    if (conversation.Connect(name_, "TEST_Quit", deadline) != ipc::Outcome::kOk) return false;
    conversation.Request("", deadline);
  }
  return WaitFor([&] {
    for (const LogRecord& record : Log())
      if (!record.empty() && record[0] == "end") return true;
    return false;
  });
}

void FakeBrowser::ClearLog() {
  std::ofstream truncate(logPath_, std::ios::trunc);
}

DesktopBrowser::DesktopBrowser() {
  entry_ = std::string(std::getenv("XDG_DATA_HOME")) + "/applications/orvale-deskbrowser.desktop";
  choices_ = std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list";
  fs::create_directories(fs::path(entry_).parent_path());
  std::ofstream(entry_) << "[Desktop Entry]\nType=Application\nName=Desk Browser\nExec=\""
                        << browser.Path() << "\" --from-desktop %u\n"
                        << "MimeType=x-scheme-handler/http;text/html;\n";
  std::ofstream(choices_) << "[Default Applications]\n"
                          << "x-scheme-handler/http=orvale-deskbrowser.desktop\n"
                          << "text/html=orvale-deskbrowser.desktop\n";
  // GIO notices new files through its monitors, from the main loop.
  ready_ = gui::UiWaitFor([] { return DefaultCommandForScheme("http").has_value(); });
}

DesktopBrowser::~DesktopBrowser() {
  std::error_code ignored;
  fs::remove(entry_, ignored);
  fs::remove(choices_, ignored);
  EXPECT_TRUE(gui::UiWaitFor([] { return !DefaultCommandForScheme("http").has_value(); }));
}

void SetBrowserOptions(const std::string& browser, int synchronize) {
  gui::OnUi([&] {
    SetOption(kOptDefaultBrowser, kOptText, browser);
    SetOption(kOptSynchronizeBrowser, kOptInt, synchronize);
    return 0;
  });
}

RawConnection::RawConnection() {
  const std::string path = ipc::ServiceSocketPath("FENWOLD");
  fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    fd = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd >= 0) ::close(fd);
}

bool RawConnection::Send(const std::string& bytes) {
  return fd >= 0 && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(bytes.size());
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return true;
  }
  return false;
}

std::string FrameBytes(int type, const std::vector<std::string>& texts) {
  return ipc::EncodeFrame({static_cast<ipc::FrameType>(type), texts}).value_or(std::string());
}

}  // namespace launchtest
