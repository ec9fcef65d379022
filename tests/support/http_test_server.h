#pragma once
// A small HTTP/1.0 server for tests, inside the test process.
//
// It listens on 127.0.0.1 at a free port from construction to destruction
// and answers every connection on a thread of its own, one request per
// connection, closing the connection after the answer. It serves a fixture
// site:
//  - routes added with Route(path, route), matched by the exact request
//    path (query included; for an absolute URI, as a proxy receives it, the
//    path after the host), each with its knobs (see TestRoute);
//  - otherwise, when a root folder was given, the file of that path under
//    it (no "..", Content-Type by extension), else "404 Not Found".
// A HEAD request gets the head alone. The server records every request it
// sees (request line and header lines) before it answers, so tests can
// look at requests that were given up or dropped too. It acts as an HTTP
// proxy for tests too: a request for an absolute URI is answered from the
// routes as well, and recorded with its absolute target.
//
// Stopping (the destructor) ends every wait and every endless answer at
// once.
//
// Typical use:
//   HttpTestServer server;
//   server.Route("/", {.body = "<html>home</html>"});
//   TestRoute moved; moved.redirectTo = "/";  // 302 unless a status is set
//   server.Route("/old", moved);
//   ... fetch server.Url("/old") ...
//   TestRoute cut; cut.rawAnswer = "HTTP/1.0 200 OK\r\nContent-Ty";
//   EXPECT_EQ(server.Requests().at(0).target, "/old");
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TestRoute {
  int status = 200;         // 302 when left at 200 with redirectTo set
  std::string body;
  std::string contentType = "text/html";  // empty: no Content-Type line
  bool contentLength = true;              // send "Content-Length:"
  // Further header lines, in order, after the server's own.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string redirectTo;   // "Location:" value
  int delayMs = 0;          // wait before answering
  bool splitHead = false;   // the head in several writes, its empty line alone
  std::size_t headBytes = 0;  // padding lines (right after the status line)
                              // make the head at least this long
  bool endlessBody = false;   // the body never ends (no Content-Length)
  int blockPauseMs = 0;       // pause between the 4 KiB blocks of an endless body
  bool dropConnection = false;  // close at once without answering
  bool noHead = false;          // the body alone, without status line or head
  // When not empty: these bytes exactly and nothing else (to a HEAD too),
  // then the connection is closed. For answers no knob above makes: a head
  // cut in the middle, a body shorter than its Content-Length.
  std::string rawAnswer;
};

struct RecordedRequest {
  std::string requestLine;   // "GET /path HTTP/1.0"
  std::string method;
  std::string target;        // as sent: a path, or an absolute URI to a proxy
  std::string version;       // "HTTP/1.0"
  std::vector<std::string> headerLines;  // as sent, without their line ends
  std::string head;          // every byte of the request head as received

  // The value of the first header line named `name` (without case), or "".
  std::string Header(std::string_view name) const;
};

class HttpTestServer {
 public:
  explicit HttpTestServer(std::string rootFolder = std::string());
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Running() const;   // false when the server could not listen
  uint16_t Port() const;
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path = "/") const;

  void Route(const std::string& path, TestRoute route);
  std::vector<RecordedRequest> Requests() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
