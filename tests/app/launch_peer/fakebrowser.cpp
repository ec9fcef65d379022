// A web browser for the launcher's tests: it speaks the program's local
// protocol as a browser does. Its file name is its service. It appends
// what it sees to the log file named by $FAKEBROWSER_LOG, one record a
// line, fields separated by tabs and escaped (\t, \n, \\):
//   start <pid> <argv...>      when it starts
//   connect <topic>            an accepted conversation
//   request <topic> <item>     a request
//   poke <topic> <item>        a poke
//   echo <service> <outcome>   an echo it poked on the test's request
//   end <pid>
// Topics: WWW_OpenURL, WWW_Activate (requests), WWW_RegisterURLEcho and
// WWW_UnRegisterURLEcho (pokes); the test drives it with two more:
// TEST_Echo (request: poke "WWW_URLEcho" with the item to the service that
// registered, else "FENWOLD") and TEST_Quit (request: end once answered).
// Named "plainprogram" it speaks no protocol: it logs its start and ends.
// Named "hungbrowser" it never answers a request of WWW_OpenURL.
// Another copy already serving the name: it logs its start and ends. It
// ends by itself after two minutes without a conversation.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/local_socket.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

void Log(const std::vector<std::string>& fields) {
  const char* path = std::getenv("FAKEBROWSER_LOG");
  if (!path) return;
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + Escaped(fields[i]);
  line += "\n";
  if (FILE* file = std::fopen(path, "a")) {
    std::fputs(line.c_str(), file);
    std::fclose(file);
  }
}

std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

class Browser final : public ipc::ServerHandler {
 public:
  bool OnConnect(const std::string&, const std::string& topic) override {
    static const char* const kTopics[] = {"WWW_OpenURL",           "WWW_Activate",
                                          "WWW_RegisterURLEcho",   "WWW_UnRegisterURLEcho",
                                          "TEST_Echo",             "TEST_Quit"};
    for (const char* known : kTopics) {
      if (topic == known) {
        Log({"connect", topic});
        return true;
      }
    }
    return false;
  }

  std::string OnRequest(const std::string& topic, const std::string& item,
                        std::function<void()>* delivered) override {
    Log({"request", topic, item});
    if (hung && topic == "WWW_OpenURL") ::sleep(120);
    if (topic == "TEST_Quit") *delivered = [this] { quit = true; };
    if (topic == "TEST_Echo") return Echo(item);
    return std::string();
  }

  bool OnPoke(const std::string& topic, const std::string& item) override {
    Log({"poke", topic, item});
    if (topic == "WWW_RegisterURLEcho") registered = Unquoted(item);
    if (topic == "WWW_UnRegisterURLEcho") registered.clear();
    return topic == "WWW_RegisterURLEcho" || topic == "WWW_UnRegisterURLEcho";
  }

  std::string Echo(const std::string& text) {
    const std::string service = registered.empty() ? "FENWOLD" : registered;
    const auto deadline = ipc::Clock::now() + std::chrono::seconds(10);
    ipc::ClientConversation conversation;
    ipc::Outcome outcome = conversation.Connect(service, "WWW_URLEcho", deadline);
    if (outcome == ipc::Outcome::kOk) outcome = conversation.Poke(text, deadline);
    const std::string answer = outcome == ipc::Outcome::kOk ? "ack"
                               : outcome == ipc::Outcome::kRefused ? "nack" : "failed";
    Log({"echo", service, answer});
    return answer;
  }

  bool quit = false;
  bool hung = false;
  std::string registered;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> start = {"start", std::to_string(::getpid())};
  for (int i = 0; i < argc; ++i) start.emplace_back(argv[i]);
  Log(start);
  std::string name = argv[0];
  if (name.rfind('/') != std::string::npos) name = name.substr(name.rfind('/') + 1);
  if (name == "plainprogram") return 0;

  Browser browser;
  browser.hung = name == "hungbrowser";
  ipc::ServerCore server(browser);
  std::string problem;
  if (server.Start(name, &problem) != ipc::ServerCore::StartResult::kListening) {
    Log({"end", std::to_string(::getpid()), problem});
    return 0;
  }
  auto lastActivity = ipc::Clock::now();
  while (!browser.quit && ipc::Clock::now() - lastActivity < std::chrono::minutes(2)) {
    std::vector<pollfd> watches = {{server.ListenFd(), POLLIN, 0}};
    for (int fd : server.ConnectionFds()) watches.push_back({fd, POLLIN, 0});
    if (::poll(watches.data(), watches.size(), 200) <= 0) {
      server.CloseIdle(ipc::Clock::now());
      continue;
    }
    lastActivity = ipc::Clock::now();
    if (watches[0].revents) server.AcceptPending();
    for (size_t i = 1; i < watches.size(); ++i) {
      if (watches[i].revents) server.ReadFrom(watches[i].fd);
    }
    server.CloseIdle(ipc::Clock::now());
  }
  server.Stop();
  Log({"end", std::to_string(::getpid())});
  return 0;
}
