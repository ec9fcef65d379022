/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * forks, the child lets the pipe's write end pass through exec, and the parent reads up to the
 * newline. If no number comes the display name stays empty, yet the destructor still stops and
 * reaps the child.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int kStartLimitMs = 30000;

}  // namespace

PrivateXServer::PrivateXServer() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t parent = ::getpid();
  // Built before the fork, because the child of a multi-threaded process should not allocate
  // memory.
  const std::string fdText = std::to_string(fds[1]);
  const std::string screen =
      std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The server ends with the test process, whatever ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Covers a parent that died before prctl took effect, for which no signal would come.
    if (::getppid() != parent) ::_exit(127);
    ::fcntl(fds[1], F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-nolisten", "tcp", "-screen", "0",
             screen.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return;
  }
  pid_ = pid;
  // The server writes its display number and a newline once it is ready.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char c = 0;
    const ssize_t n = ::read(fds[0], &c, 1);
    // End of file means the server has exited; it is seen only because the parent closed its own
    // write end.
    if (n <= 0) break;
    if (c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  // Also keeps kill from getting -1, which would signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int i = 0; i < 250; ++i) {  // 5 s, then by force
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}
