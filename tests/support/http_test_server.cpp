/*
 * Serves canned answers and files to the program under test over loopback HTTP, one thread per
 * connection. The acceptor thread starts a Serve thread for each client, which reads one request
 * head, records it, looks up its route and sends the answer with the delays, splits or cuts the
 * route asks for. One mutex guards the routes, the recorded requests, the thread list and the stop
 * flag. Stopping uses two signals, since a thread may be blocked in poll or in a timed pause: the
 * wake descriptor ends the first and the condition variable the second.
 */
#include "http_test_server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Checked before each read, so a head can pass the limit by up to 4095 bytes.
constexpr std::size_t kRequestHeadLimit = 64 * 1024;
constexpr std::chrono::milliseconds kSplitPause{20};

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return out;
}

std::string ReasonOf(int status) {
  static const std::map<int, std::string> reasons = {
      {200, "OK"},        {301, "Moved Permanently"}, {302, "Found"},
      {303, "See Other"}, {304, "Not Modified"}, {307, "Temporary Redirect"}, {404, "Not Found"},
      {500, "Internal Server Error"}};
  const auto found = reasons.find(status);
  return found == reasons.end() ? "Status" : found->second;
}

std::string ContentTypeOf(const std::string& path) {
  static const std::map<std::string, std::string> types = {
      {"html", "text/html"}, {"htm", "text/html"},   {"gif", "image/gif"},
      {"jpg", "image/jpeg"}, {"txt", "text/plain"}, {"vtl", "application/octet-stream"}};
  // The extension runs from the last dot of the whole path: "/a.GIF" gives "gif", while
  // "/a.b/file" gives "b/file", which matches nothing and falls back to the binary type.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return "application/octet-stream";
  const auto found = types.find(Lower(path.substr(dot + 1)));
  return found == types.end() ? "application/octet-stream" : found->second;
}

// Owns a descriptor and closes it on destruction; -1 means none. It cannot be copied, so no
// descriptor is closed twice.
struct Fd {
  int fd = -1;
  explicit Fd(int value = -1) : fd(value) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

}  // namespace

// Names are compared without regard to case and the first match wins. A missing header and one
// with an empty value both give an empty string.
std::string RecordedRequest::Header(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (const std::string& line : headerLines) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || Lower(line.substr(0, colon)) != wanted) continue;
    std::size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ') ++value;
    return line.substr(value);
  }
  return std::string();
}

// Shared by the test's thread, the acceptor and the connection threads. The root, the descriptors
// and the port are set before the acceptor starts and do not change while threads run, so they are
// read without the mutex.
struct HttpTestServer::State {
  std::string root;
  Fd listener;
  Fd wake;  // readable once the server stops
  uint16_t port = 0;
  std::thread acceptor;

  mutable std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::map<std::string, TestRoute> routes;
  std::vector<RecordedRequest> requests;
  // Finished threads stay in the list too, until the server's destructor joins them.
  std::vector<std::thread> connections;

  bool Stopping() {
    std::lock_guard<std::mutex> lock(mutex);
    return stopping;
  }

  // Sleeps up to `time`; false when the server stops first.
  bool Pause(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate keeps a spurious wake-up from ending the pause early. A time of 0 returns at
    // once and just tells whether the server is stopping.
    return !stopped.wait_for(lock, time, [&] { return stopping; });
  }

  // Waits until `fd` is ready for `events`; false when the server stops.
  bool Ready(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {wake.fd, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      // The wake descriptor is never read, so it stays readable and ends the wait of every thread.
      // It is tested first, so stopping wins over a ready socket.
      if (n < 0 || fds[1].revents != 0) return false;
      // Hang-ups and errors count as ready as well; the recv or send that follows reports them.
      if (fds[0].revents != 0) return true;
    }
  }

  bool Send(int fd, std::string_view data) {
    while (!data.empty()) {
      if (!Ready(fd, POLLOUT)) return false;
      // MSG_NOSIGNAL turns a client that has gone into an error return, where SIGPIPE would end
      // the test process. Without blocking, send may take only part of the data, and the loop goes
      // on with the rest.
      const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (sent <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  std::string ReadRequestHead(int fd) {
    std::string head;
    char buffer[4096];
    // Bare newlines end a head too. If the client closes early or the server stops, what has
    // arrived so far is returned; bytes after the blank line may be included, and ParseRequest
    // stops before them.
    while (head.size() < kRequestHeadLimit && head.find("\r\n\r\n") == std::string::npos &&
           head.find("\n\n") == std::string::npos) {
      if (!Ready(fd, POLLIN)) break;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (got <= 0) break;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
  }

  static RecordedRequest ParseRequest(const std::string& head) {
    RecordedRequest request;
    request.head = head;
    std::istringstream lines(head);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) break;
      if (first) {
        request.requestLine = line;
        std::istringstream words(line);
        // "GET /a.htm HTTP/1.0" fills all three fields; words that are missing leave theirs empty.
        words >> request.method >> request.target >> request.version;
        first = false;
      } else {
        request.headerLines.push_back(line);
      }
    }
    return request;
  }

  // The path of a request target: an absolute URI loses its scheme and host.
  static std::string PathOf(const std::string& target) {
    const std::size_t scheme = target.find("://");
    if (target.empty() || target[0] == '/' || scheme == std::string::npos) return target;
    const std::size_t path = target.find('/', scheme + 3);
    return path == std::string::npos ? "/" : target.substr(path);
  }

  // The route for `path`: a routed one, a file under the root, or a 404.
  TestRoute Lookup(const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      const auto found = routes.find(path);
      // Returned as a copy, so a later Route call cannot change an answer under way.
      if (found != routes.end()) return found->second;
    }
    TestRoute route;
    // Routes match the path with its query, files without it: "/a.htm?x=1" needs a route of
    // exactly that text, else it reads "/a.htm".
    const std::string file = path.substr(0, path.find('?'));
    // An empty root turns file serving off, and ".." anywhere in the path leads to the 404.
    if (!root.empty() && file.find("..") == std::string::npos) {
      std::ifstream in(root + (file == "/" ? "/index.html" : file), std::ios::binary);
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        route.body = text.str();
        route.contentType = ContentTypeOf(file == "/" ? "index.html" : file);
        return route;
      }
    }
    route.status = 404;
    route.body = "<html><body>Not Found</body></html>";
    return route;
  }

  static std::string BuildHead(const TestRoute& route, int status) {
    const std::string statusLine =
        "HTTP/1.0 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n";
    std::string fields = "Server: OrvaleTestServer/1.0\r\n";
    if (!route.contentType.empty()) fields += "Content-Type: " + route.contentType + "\r\n";
    // An endless body has no length to announce; its end is the closing of the connection.
    if (route.contentLength && !route.endlessBody) {
      fields += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    }
    if (!route.redirectTo.empty()) fields += "Location: " + route.redirectTo + "\r\n";
    for (const auto& [name, value] : route.headers) fields += name + ": " + value + "\r\n";
    std::string padding;
    for (int line = 0; statusLine.size() + padding.size() + fields.size() + 2 < route.headBytes;
         ++line) {
      padding += "X-Padding-" + std::to_string(line) + ": " + std::string(60, 'p') + "\r\n";
    }
    return statusLine + padding + fields + "\r\n";
  }

  void Answer(int fd, const RecordedRequest& request) {
    const TestRoute route = Lookup(PathOf(request.target));
    // The delay comes first, so it also holds back a dropped connection or a raw answer.
    if (route.delayMs > 0 && !Pause(std::chrono::milliseconds(route.delayMs))) return;
    if (route.dropConnection) return;
    if (!route.rawAnswer.empty()) {
      Send(fd, route.rawAnswer);
      return;
    }
    const bool headOnly = request.method == "HEAD";
    if (!route.noHead) {
      // A redirect whose status was left at 200 goes out as 302; another status, such as 301, is
      // kept.
      const int status = route.status == 200 && !route.redirectTo.empty() ? 302 : route.status;
      const std::string head = BuildHead(route, status);
      if (route.splitHead) {
        // Sent in three pieces, the last being the final line end alone: a head of 100 bytes goes
        // as 50, 48 and 2. The pauses let the client read each piece by itself.
        const std::size_t cut = head.size() / 2;
        if (!Send(fd, head.substr(0, cut)) || !Pause(kSplitPause) ||
            !Send(fd, head.substr(cut, head.size() - cut - 2)) || !Pause(kSplitPause) ||
            !Send(fd, "\r\n")) {
          return;
        }
      } else if (!Send(fd, head)) {
        return;
      }
    }
    // A HEAD request gets no body, unless the route sends no head at all.
    if (headOnly && !route.noHead) return;
    if (!route.endlessBody) {
      Send(fd, route.body);
      return;
    }
    const std::string block(4096, 'x');
    // Runs until the client closes the connection or the server stops.
    while (Send(fd, block) && Pause(std::chrono::milliseconds(route.blockPauseMs))) {
    }
  }

  void Serve(int fd) {
    NameThisThread();
    // Takes ownership of fd, so each return below closes the connection.
    const Fd connection(fd);
    // Without this the kernel could hold back small pieces and join them, undoing a split head.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const RecordedRequest request = ParseRequest(ReadRequestHead(fd));
    if (request.requestLine.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Recorded before the answer goes out, so a client that has its answer finds its request in
      // Requests().
      requests.push_back(request);
    }
    Answer(fd, request);
    ::shutdown(fd, SHUT_WR);
  }

  // The server's threads are told from the program's by their name.
  static void NameThisThread() { ::pthread_setname_np(::pthread_self(), "testserver"); }

  void AcceptLoop() {
    NameThisThread();
    while (Ready(listener.fd, POLLIN)) {
      const int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // The stop flag is tested and the thread added under one lock, so no connection is started
      // once stopping is set.
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) {
        ::close(fd);
        break;
      }
      connections.emplace_back(&State::Serve, this, fd);
    }
  }
};

HttpTestServer::HttpTestServer(std::string rootFolder) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.root = std::move(rootFolder);
  s.wake.fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  s.listener.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.listener.fd < 0 || s.wake.fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(s.listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s.listener.fd, 64) != 0 ||
      ::getsockname(s.listener.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The port is still 0 here, which is how Running() tells that the start failed.
    return;
  }
  s.port = ntohs(address.sin_port);
  s.acceptor = std::thread(&State::AcceptLoop, &s);
}

HttpTestServer::~HttpTestServer() {
  State& s = *state_;
  {
    // Set under the mutex so that a thread about to wait in Pause cannot miss the notification.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
  }
  s.stopped.notify_all();
  if (s.wake.fd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(s.wake.fd, &one, sizeof one);
  }
  // The acceptor must end before the list is taken, as it is the one that adds to it.
  if (s.acceptor.joinable()) s.acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Moved out so that the joins run without the mutex, which connection threads need in order to
    // finish.
    connections.swap(s.connections);
  }
  for (std::thread& connection : connections) connection.join();
}

bool HttpTestServer::Running() const { return state_->port != 0; }

uint16_t HttpTestServer::Port() const { return state_->port; }

// The path is appended as given, so it needs its leading slash.
std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

void HttpTestServer::Route(const std::string& path, TestRoute route) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Replaces an earlier route of the same path; requests already looked up keep the old one.
  state_->routes[path] = std::move(route);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}
