#pragma once
// The web library under the fetch layer, over libcurl: one blocking
// HTTP/1.0 GET or HEAD request on the calling thread, with what the fetch
// code needs of it and nothing more.
//
//  - Only "http" URLs are requested, redirects included; redirects are
//    followed, at most 10 in a row. Any other URL fails at once, without a
//    connection.
//  - The URL text is requested exactly as given (no dot-segment removal or
//    other re-normalisation).
//  - With a proxy URL, the request goes through that HTTP proxy; without
//    one, through none at all: the proxy variables of the environment
//    (http_proxy, no_proxy...) are never used.
//  - The header lines are the request line, Host, the program's User-Agent
//    line (when given) and then the lines of the extra header text, in its
//    order. libcurl adds no Accept line of its own.
//  - An answer without an HTTP head (HTTP/0.9) is taken as a body; to a
//    HEAD request it is an answer all the same (noHead).
//  - A head that began but never reached its empty line (the connection
//    closed inside it) is a failed load, whatever libcurl says of it; so is
//    a body shorter than its Content-Length.
//  - The observer sees the heads of the answer as libcurl hands them over,
//    one line at a time (the heads of followed redirects too); the body
//    goes to the body writer alone.
//  - Credentials go out only when the request holds a password: then the
//    user of the URL's user information and that password, in Basic form,
//    to the URL's own host only. The user information is never left in
//    the URL that libcurl is given, so a user name alone sends nothing.
//  - The body goes unconverted (no transfer or content decoding) to the
//    body writer.
//  - The transfer ends early, as a failure, when the body writer refuses a
//    block or the abort check answers true; the check runs with every block
//    and at least about once a second while the request waits.
//  - Every option a request is given is checked: a request whose handle
//    refuses one (the rule that only http is spoken among them), or whose
//    header lines cannot all be listed, fails without a connection.
// Everything a request holds is freed when HttpLoad returns, but the easy
// handle of the calling thread and its header list, which the thread's next
// request reuses (the options all requests share are set once, the rest
// anew for each); no connection outlives its request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct HttpRequestSetup {
  bool headOnly = false;      // HEAD, else GET
  std::string userAgentLine;  // the whole line, "User-Agent: ...\r\n"; empty: none
  std::string extraHeaders;   // lines each ended by CR LF
  std::string proxy;          // "http://host:port"; empty: no proxy
  std::optional<std::string> password;  // with the URL's user, the credentials
  std::function<void(std::string_view block)> observer;
  std::function<bool(std::string_view block)> body;  // false ends the transfer
  std::function<bool()> aborted;                      // true ends the transfer
};

struct HttpLoadResult {
  bool loaded = false;       // the whole answer arrived
  int32_t responseCode = 0;  // status of the last answer as libcurl read it; 0 none
  bool headCut = false;      // a head began and its empty line never came
  bool noHead = false;       // an answer came without any HTTP head
  // When the head that came last answered a redirected request: the
  // address that request went to (every Location resolved); else empty.
  std::string answeredUrl;
};

HttpLoadResult HttpLoad(const std::string& url, const HttpRequestSetup& setup);

// Keeps the library initialised while it lives. A running request holds the
// library too, so it is cleaned up only when the last holder lets go, and
// never while a request (one given up by its caller, say) is still inside.
class HttpLibraryUse {
 public:
  HttpLibraryUse();
  ~HttpLibraryUse();
  HttpLibraryUse(const HttpLibraryUse&) = delete;
  HttpLibraryUse& operator=(const HttpLibraryUse&) = delete;
};
