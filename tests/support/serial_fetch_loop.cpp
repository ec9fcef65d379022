/*
 * Fetches the requests in order on a single libcurl handle, so options set before the loop hold
 * for all of them and connections can be reused. HeaderLines builds the shared header list, and
 * WriteBody receives each body through one Sink. The loop points that Sink at a new file for each
 * request, while its byte count runs on through the whole list.
 */
#include "serial_fetch_loop.h"

#include <cstdio>
#include <memory>

#include <curl/curl.h>

#include "fetch/fetch_identity.h"
#include "fetch/http_fetch.h"

namespace {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};

struct Sink {
  FILE* file = nullptr;
  uint64_t bytes = 0;
};

// libcurl aborts the transfer when the returned count differs from the length it passed, so a
// short write makes the request fail. Without a file the data is counted and dropped.
size_t WriteBody(char* data, size_t size, size_t count, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  const size_t length = size * count;
  sink.bytes += length;
  return sink.file ? std::fwrite(data, 1, length, sink.file) : length;
}

// The header lines the fetch layer sends after Host: its User-Agent line,
// then the Accept lines; "Proxy-Connection:" keeps libcurl from adding one.
std::unique_ptr<curl_slist, ListFree> HeaderLines() {
  std::unique_ptr<curl_slist, ListFree> list;
  auto add = [&](std::string line) {
    // libcurl ends each header line itself, so a line break already present is cut off.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
    if (curl_slist* grown = curl_slist_append(list.get(), line.c_str())) {
      // The grown list contains the old nodes, so ownership is released first; a plain reset would
      // free them.
      list.release();
      list.reset(grown);
    }
  };
  add("Proxy-Connection:");
  std::string agent;
  BuildUserAgentLine(agent);  // the line of every request after the first
  if (!agent.empty()) add(agent);
  const std::string accept = kAcceptText;
  // Relies on each line of kAcceptText ending in \r\n. For a text "A: b\r\n", end is 4 and at
  // becomes 6, the size, which ends the loop.
  for (size_t at = 0; at < accept.size();) {
    const size_t end = accept.find("\r\n", at);
    add(accept.substr(at, end - at));
    at = end + 2;
  }
  return list;
}

}  // namespace

SerialLoopResult RunSerialFetchLoop(const std::vector<SerialRequest>& requests,
                                    const std::string& folder) {
  SerialLoopResult result;
  // libcurl does not copy the list, so it is declared before the handle and outlives it.
  const auto headers = HeaderLines();
  const std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  if (!easy) return result;
  CURL* e = easy.get();
  Sink sink;
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  // An empty string turns proxies off, even those named in the environment.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_NOPROXY, "");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  for (size_t i = 0; i < requests.size(); ++i) {
    const SerialRequest& request = requests[i];
    std::unique_ptr<FILE, FileClose> file;
    if (!request.head) {
      file.reset(std::fopen((folder + "/B" + std::to_string(i)).c_str(), "wb"));
    }
    sink.file = file.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOBODY, request.head ? 1L : 0L);
    long code = 0;
    // Redirects are followed, so the code tested is that of the last response.
    const bool loaded = curl_easy_perform(e) == CURLE_OK &&
                        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code < 400;
    ++(loaded ? result.answered : result.failed);
  }
  result.bodyBytes = sink.bytes;
  return result;
}
