/*
 * Runs a real nginx as a child process for the lifetime of one object. Start makes a private
 * folder, then for each attempt picks a port, writes the configuration, forks and polls until the
 * port accepts a connection or the child ends. `pid_` carries the state between the methods: it is
 * positive while there is a child to stop and -1 otherwise. Stop ends and reaps the child, and the
 * destructor removes the folder only after that.
 */
#include "nginx_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "test_files.h"

namespace {

constexpr char kNginx[] = "/usr/sbin/nginx";
constexpr int kStartAttempts = 3;
// 250 polls of 20 ms give each attempt about 5 seconds, so three attempts that all time out take
// about 15.
constexpr int kReadyPolls = 250;  // of 20 ms each
constexpr std::chrono::milliseconds kPollPause{20};

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// A port of 127.0.0.1 that nobody listens on at this moment.
uint16_t FreePort() {
  // Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The
  // socket is closed again before nginx starts, so another process can take the port in between; a
  // new attempt then asks for a new one. The result is 0 on failure.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool Accepts(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const sockaddr_in address = Loopback(port);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

std::string Configuration(const std::string& folder, const std::string& root, uint16_t port) {
  // With these first two settings the forked process itself stays the server, so the id from fork
  // is the one to signal and wait for.
  return "daemon off;\n"
         "master_process off;\n"
         "worker_processes 1;\n"
         "pid " + folder + "/nginx.pid;\n"
         "error_log " + folder + "/error.log warn;\n"
         "events { worker_connections 64; }\n"
         "http {\n"
         "  access_log " + folder + "/access.log;\n"
         "  client_body_temp_path " + folder + "/client_body;\n"
         "  proxy_temp_path " + folder + "/proxy;\n"
         "  fastcgi_temp_path " + folder + "/fastcgi;\n"
         "  uwsgi_temp_path " + folder + "/uwsgi;\n"
         "  scgi_temp_path " + folder + "/scgi;\n"
         "  types { text/html html htm; image/gif gif; image/jpeg jpg jpeg; text/plain txt; }\n"
         "  default_type application/octet-stream;\n"
         "  server {\n"
         "    listen 127.0.0.1:" + std::to_string(port) + ";\n"
         "    server_name localhost;\n"
         "    root " + root + ";\n"
         "  }\n"
         "}\n";
}

}  // namespace

NginxFixture::NginxFixture(const std::string& rootFolder) {
  if (!Start(rootFolder)) Stop();
}

NginxFixture::~NginxFixture() {
  Stop();
  if (!folder_.empty()) {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string NginxFixture::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool NginxFixture::Start(const std::string& rootFolder) {
  if (::access(kNginx, X_OK) != 0) {
    error_ = std::string(kNginx) + " is missing: install Debian's nginx-light";
    return false;
  }
  const std::string base = std::string(ORVALE_BINARY_DIR) + "/test-nginx";
  std::error_code made;
  std::filesystem::create_directories(base, made);
  std::string pattern = base + "/run-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
  // terminating zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    error_ = "cannot make a folder under " + base;
    return false;
  }
  folder_ = name.data();
  // nginx would take a relative root from its prefix folder, not from the test's working folder.
  const std::string root = std::filesystem::absolute(rootFolder).string();
  const std::string conf = folder_ + "/nginx.conf";
  const std::string log = folder_ + "/error.log";
  const std::string output = folder_ + "/output.log";

  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    port_ = FreePort();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // nginx reads it.
    std::ofstream(conf) << Configuration(folder_, root, port_);

    const std::string prefix = folder_ + "/";
    std::vector<std::string> args = {"nginx", "-p", prefix, "-c", conf, "-e", log};
    std::vector<char*> argv;
    // argv points into the strings of `args`, which must stay unchanged until execv.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // nginx ends with this process, even when a test dies on the way.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // If the parent died before prctl took effect, no signal would ever come; a changed parent
      // id reveals that.
      if (::getppid() != parent) ::_exit(127);
      // Appending keeps the output of earlier attempts. The copies made by dup2 do not inherit the
      // close-on-exec flag, so nginx keeps both streams while `out` itself closes.
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) ::_exit(127);
      ::execv(kNginx, argv.data());
      ::_exit(127);
    }
    if (pid_ < 0) {
      pid_ = -1;
      error_ = "cannot start nginx: " + std::to_string(errno);
      return false;
    }
    for (int poll = 0; poll < kReadyPolls; ++poll) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // waitpid has reaped the child, so its id may be reused; clearing it keeps Stop() from
        // signalling a stranger.
        pid_ = -1;
        break;
      }
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(kPollPause);
    }
    // Ends a child that ran but never accepted; does nothing when it was reaped above. The error
    // text stays even if a later attempt succeeds, so Running() is what tells success.
    Stop();
    error_ = "nginx did not start: " + FileText(output) + FileText(log);
  }
  return false;
}

void NginxFixture::Stop() {
  // Makes repeated calls harmless, and keeps kill from getting 0 or -1, which address whole groups
  // of processes.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Waits until nginx is gone, starting over when a signal interrupts the wait.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}
