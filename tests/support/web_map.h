#pragma once
// A new map of a web site for tests and benchmarks: its server record, its
// SITE and its home page, made as a new map from the home page's address
// makes them, without analysing the home page (the first exploration does).
//
//   WebMap map = NewWebMap("http://127.0.0.1:8080/index.html");
//   map.site->Explore(1, 0, 0, nullptr, nullptr, nullptr);
#include <memory>
#include <string>

#include "model/site.h"

struct WebMap {
  std::unique_ptr<SERVER> server;  // owned apart from the SITE, as the map document does
  std::unique_ptr<SITE> site;
};

// `homeUrl`: "http://" and a host (with its port), then the home page's
// path: a folder and a file.
WebMap NewWebMap(const std::string& homeUrl, bool keepCopies = false,
                  const char* rootPath = nullptr);

// A new map of the local tree in `folder` for `domain`, whose home page is
// the file `homeFile` there, made as map creation makes one (no gateway
// folder), without analysing the home page.
WebMap NewLocalTreeMap(const std::string& domain, const std::string& folder, const char* homeFile);
