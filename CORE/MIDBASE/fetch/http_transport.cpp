#include "fetch/http_transport.h"

#include <memory>
#include <mutex>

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

std::size_t OnHead(char* data, std::size_t size, std::size_t count, void* context) {
  const auto& setup = *static_cast<const HttpRequestSetup*>(context);
  const std::size_t length = size * count;
  if (Aborted(setup)) return CURL_WRITEFUNC_ERROR;
  if (setup.observer) setup.observer({data, length});
  return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  const auto& setup = *static_cast<const HttpRequestSetup*>(context);
  const std::size_t length = size * count;
  if (Aborted(setup)) return CURL_WRITEFUNC_ERROR;
  if (setup.observer) setup.observer({data, length});
  if (setup.body && !setup.body({data, length})) return CURL_WRITEFUNC_ERROR;
  return length;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Aborted(*static_cast<const HttpRequestSetup*>(context)) ? 1 : 0;
}

// The header list: the User-Agent line, then each line of the extra text.
// libcurl sends the lines in this order after its Host line.
ListPtr HeaderList(std::string_view userAgentLine, std::string_view extraHeaders) {
  ListPtr list;
  auto add = [&](std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = text.find("\r\n");
      const std::string line(text.substr(0, end));
      if (!line.empty()) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown) {
          list.release();
          list.reset(grown);
        }
      }
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
  };
  add("Proxy-Connection:");  // an empty value keeps libcurl from adding the line
  add(userAgentLine);
  add(extraHeaders);
  return list;
}

// The easy handle of one thread, made and given the options that every
// request shares by its first request; a later request sets only what is
// its own, and its header list is built again only when its lines differ
// from the last one's. It holds the library until the thread ends.
class ThreadHandle {
 public:
  CURL* For(const HttpRequestSetup& setup) {
    if (!easy_) {
      easy_.reset(curl_easy_init());
      if (!easy_) return nullptr;
      SetShared(easy_.get());
    }
    CURL* e = easy_.get();
    if (!headers_ || setup.userAgentLine != agentLine_ || setup.extraHeaders != extraHeaders_) {
      headers_ = HeaderList(setup.userAgentLine, setup.extraHeaders);
      agentLine_ = setup.userAgentLine;
      extraHeaders_ = setup.extraHeaders;
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_.get());
    }
    const void* context = &setup;
    curl_easy_setopt(e, CURLOPT_NOBODY, setup.headOnly ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_PROXY, setup.proxy.c_str());  // "" is no proxy at all
    curl_easy_setopt(e, CURLOPT_HEADERDATA, context);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, context);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, context);
    return e;
  }

 private:
  static void SetShared(CURL* e) {
    // Every request stands alone: no connection or address is kept for the next.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_HTTP09_ALLOWED, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");  // no_proxy is not read
    curl_easy_setopt(e, CURLOPT_HTTP_TRANSFER_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHead);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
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
  CURL* e = handle.For(setup);
  if (!e) return result;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());

  result.loaded = curl_easy_perform(e) == CURLE_OK;
  long code = 0;
  if (curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) {
    result.responseCode = static_cast<int32_t>(code);
  }
  long redirects = 0;
  const char* last = nullptr;
  if (curl_easy_getinfo(e, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK && redirects > 0 &&
      curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last) {
    result.redirectedUrl = last;
  }
  return result;
}

HttpLibraryUse::HttpLibraryUse() { HoldLibrary(); }

HttpLibraryUse::~HttpLibraryUse() { ReleaseLibrary(); }
