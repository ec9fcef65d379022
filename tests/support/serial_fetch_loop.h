#pragma once
// The plain way to fetch a list of URLs one at a time: a serial libcurl
// loop on one easy handle, each request with the head that the fetch layer
// sends (HTTP/1.0, the Host line, the program's User-Agent line and the
// Accept lines; no proxy), each body written to a file of its own in
// `folder` ("B" and the request's position). The benchmark measures the
// robot against it; a test checks that the request heads are the same.
#include <cstdint>
#include <string>
#include <vector>

struct SerialRequest {
  bool head = false;
  std::string url;
};

struct SerialLoopResult {
  uint32_t answered = 0;  // requests that got an answer below 400
  uint32_t failed = 0;    // requests without one
  uint64_t bodyBytes = 0;
};

SerialLoopResult RunSerialFetchLoop(const std::vector<SerialRequest>& requests,
                                    const std::string& folder);
