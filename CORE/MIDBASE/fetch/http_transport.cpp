#include "fetch/http_transport.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

#include <curl/curl.h>

namespace {

// Holders of the library; never destroyed, so a request that outlives its
// caller still finds it at process exit.
struct Library {
  std::mutex mutex;
  int holders = 0;
};

Library& TheLibrary() {
  static Library* library = new Library;
  return *library;
}

void HoldLibrary() {
  Library& library = TheLibrary();
  std::lock_guard<std::mutex> lock(library.mutex);
  if (library.holders++ == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
}

void ReleaseLibrary() {
  Library& library = TheLibrary();
  std::lock_guard<std::mutex> lock(library.mutex);
  if (--library.holders == 0) curl_global_cleanup();
}

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyCleanup>;
using ListPtr = std::unique_ptr<curl_slist, ListFree>;

bool IsHttpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kScheme[i]) return false;
  }
  return true;
}

bool Aborted(const HttpRequestSetup& setup) { return setup.aborted && setup.aborted(); }

// One request as the callbacks see it: what was asked, and what its heads
// were.
struct Transfer {
  explicit Transfer(const HttpRequestSetup& request) : setup(request) {}
  const HttpRequestSetup& setup;
  CURL* easy = nullptr;
  bool anyHead = false;   // a head line came
  bool headOpen = false;  // a head began and its empty line has not come yet
  std::string lastHeadUrl;  // the address whose answer gave the last head
  long lastHeadRedirects = 0;  // redirects followed before that request
};

bool IsEmptyLine(std::string_view line) { return line == "\r\n" || line == "\n" || line == "\r"; }

std::size_t OnHead(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (Aborted(transfer.setup)) return CURL_WRITEFUNC_ERROR;
  const std::string_view line(data, length);
  if (IsEmptyLine(line)) {
    transfer.headOpen = false;
  } else {
    if (!transfer.headOpen) {
      // The status line of a new head: the request that it answers.
      const char* url = nullptr;
      transfer.lastHeadUrl.clear();
      if (curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        transfer.lastHeadUrl = url;
      }
      transfer.lastHeadRedirects = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_COUNT, &transfer.lastHeadRedirects);
    }
    transfer.headOpen = true;
    transfer.anyHead = true;
  }
  if (transfer.setup.observer) transfer.setup.observer(line);
  return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  const auto& setup = static_cast<Transfer*>(context)->setup;
  const std::size_t length = size * count;
  if (Aborted(setup)) return CURL_WRITEFUNC_ERROR;
  if (setup.body && !setup.body({data, length})) return CURL_WRITEFUNC_ERROR;
  return length;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Aborted(static_cast<Transfer*>(context)->setup) ? 1 : 0;
}

// The URL without its user information, and the user name it held
// (%XX taken back to bytes).
struct UserAndUrl {
  std::string url;
  std::string user;
};

std::string Unescaped(CURL* easy, const std::string& text) {
  int length = 0;
  char* plain = curl_easy_unescape(easy, text.c_str(), static_cast<int>(text.size()), &length);
  if (!plain) return text;
  std::string out(plain, static_cast<std::size_t>(length));
  curl_free(plain);
  return out;
}

UserAndUrl SplitUser(const std::string& url) {
  UserAndUrl split{url, std::string()};
  const std::size_t authority = url.find("://");
  if (authority == std::string::npos) return split;
  const std::size_t start = authority + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < start) return split;
  const std::string info = url.substr(start, at - start);
  split.user = info.substr(0, info.find(':'));
  split.url = url.substr(0, start) + url.substr(at + 1);
  return split;
}

// Sets one option of a handle; false when libcurl refuses it.
template <class Value>
bool Set(CURL* easy, CURLoption option, Value value) {
  return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

// The header list: the User-Agent line, then each line of the extra text.
// libcurl sends the lines in this order after its Host line. None when a
// line could not be added: a request must not go out without its lines.
ListPtr HeaderList(std::string_view userAgentLine, std::string_view extraHeaders) {
  ListPtr list;
  bool complete = true;
  auto add = [&](std::string_view text) {
    while (complete && !text.empty()) {
      const std::size_t end = text.find("\r\n");
      const std::string line(text.substr(0, end));
      if (!line.empty()) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown) {
          list.release();
          list.reset(grown);
        } else {
          complete = false;
        }
      }
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
  };
  add("Proxy-Connection:");  // an empty value keeps libcurl from adding the line
  add(userAgentLine);
  add(extraHeaders);
  if (!complete) list.reset();
  return list;
}

// The easy handle of one thread, made and given the options that every
// request shares by its first request; a later request sets only what is
// its own, and its header list is built again only when its lines differ
// from the last one's. Every option is checked: a handle that refused one
// (the rule that only http is spoken among them) serves no request and is
// made again for the next. It holds the library until the thread ends.
class ThreadHandle {
 public:
  // The handle set up for `setup`, or null when it could not be.
  CURL* For(const HttpRequestSetup& setup, Transfer& transfer) {
    if (!easy_) {
      easy_.reset(curl_easy_init());
      if (!easy_ || !SetShared(easy_.get())) {
        Drop();
        return nullptr;
      }
    }
    CURL* e = easy_.get();
    if (!headers_ || setup.userAgentLine != agentLine_ || setup.extraHeaders != extraHeaders_) {
      headers_ = HeaderList(setup.userAgentLine, setup.extraHeaders);
      if (!headers_ || !Set(e, CURLOPT_HTTPHEADER, headers_.get())) {
        Drop();
        return nullptr;
      }
      agentLine_ = setup.userAgentLine;
      extraHeaders_ = setup.extraHeaders;
    }
    void* context = &transfer;
    const bool set = Set(e, CURLOPT_NOBODY, setup.headOnly ? 1L : 0L) &&
                     Set(e, CURLOPT_PROXY, setup.proxy.c_str()) &&  // "" is no proxy at all
                     Set(e, CURLOPT_HEADERDATA, context) && Set(e, CURLOPT_WRITEDATA, context) &&
                     Set(e, CURLOPT_XFERINFODATA, context);
    if (!set) {
      Drop();
      return nullptr;
    }
    return e;
  }

  // Lets go of the handle and its header list; the next request makes them
  // again.
  void Drop() {
    easy_.reset();
    headers_.reset();
    agentLine_.clear();
    extraHeaders_.clear();
  }

 private:
  static bool SetShared(CURL* e) {
    // Every request stands alone: no connection or address is kept for the next.
    return Set(e, CURLOPT_FORBID_REUSE, 1L) && Set(e, CURLOPT_DNS_CACHE_TIMEOUT, 0L) &&
           Set(e, CURLOPT_PATH_AS_IS, 1L) && Set(e, CURLOPT_PROTOCOLS_STR, "http") &&
           Set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http") && Set(e, CURLOPT_FOLLOWLOCATION, 1L) &&
           Set(e, CURLOPT_MAXREDIRS, 10L) &&
           Set(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)) &&
           Set(e, CURLOPT_HTTP09_ALLOWED, 1L) &&
           Set(e, CURLOPT_NOPROXY, "") &&  // no_proxy is not read
           Set(e, CURLOPT_HTTP_TRANSFER_DECODING, 0L) &&
           Set(e, CURLOPT_HTTP_CONTENT_DECODING, 0L) && Set(e, CURLOPT_NOSIGNAL, 1L) &&
           Set(e, CURLOPT_HEADERFUNCTION, &OnHead) && Set(e, CURLOPT_WRITEFUNCTION, &OnBody) &&
           Set(e, CURLOPT_NOPROGRESS, 0L) && Set(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  }

  HttpLibraryUse hold_;  // let go of after the handle
  EasyPtr easy_;
  ListPtr headers_;  // in use by the handle, built from the two texts below
  std::string agentLine_;
  std::string extraHeaders_;
};

}  // namespace

HttpLoadResult HttpLoad(const std::string& url, const HttpRequestSetup& setup) {
  HttpLoadResult result;
  if (!IsHttpUrl(url)) return result;
  thread_local ThreadHandle handle;  // the request holds the library through it
  Transfer transfer(setup);
  CURL* e = handle.For(setup, transfer);
  if (!e) return result;
  transfer.easy = e;
  const UserAndUrl split = SplitUser(url);
  const std::string user = setup.password ? Unescaped(e, split.user) : std::string();
  const std::string password = setup.password ? Unescaped(e, *setup.password) : std::string();
  // The password leaves the handle with the request; a handle that keeps it
  // (or took the request's own options only in part) is made again.
  const auto forgetCredentials = [&] {
    if (!Set(e, CURLOPT_USERNAME, nullptr) || !Set(e, CURLOPT_PASSWORD, nullptr)) handle.Drop();
  };
  if (!Set(e, CURLOPT_URL, split.url.c_str()) ||
      !Set(e, CURLOPT_USERNAME, setup.password ? user.c_str() : nullptr) ||
      !Set(e, CURLOPT_PASSWORD, setup.password ? password.c_str() : nullptr)) {
    forgetCredentials();
    handle.Drop();
    return result;
  }

  const CURLcode code = curl_easy_perform(e);
  result.loaded = code == CURLE_OK;
  long status = 0;
  if (curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
    result.responseCode = static_cast<int32_t>(status);
  }
  if (transfer.headOpen) {
    result.headCut = true;
    result.loaded = false;
  }
  const bool answered =
      code == CURLE_OK || (setup.headOnly && code == CURLE_WEIRD_SERVER_REPLY);
  if (!transfer.anyHead && answered) {
    // libcurl takes such an answer as a body for a GET and refuses it for a
    // HEAD; either way the server answered.
    result.noHead = true;
    result.loaded = true;
  }
  if (transfer.lastHeadRedirects > 0) result.answeredUrl = transfer.lastHeadUrl;
  forgetCredentials();
  return result;
}

HttpLibraryUse::HttpLibraryUse() { HoldLibrary(); }

HttpLibraryUse::~HttpLibraryUse() { ReleaseLibrary(); }
