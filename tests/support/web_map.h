#pragma once
// New maps for tests and benchmarks, made by the map-making constructors:
// the SITE with its home page analysed once, and its server record, which
// the caller owns apart from the SITE (as the map document does).
//
//   WebMap map = NewWebMap("http://127.0.0.1:8080/index.html");
//   map.site->Explore(1, 0, 0, nullptr, nullptr, nullptr);
#include <memory>
#include <string>

#include "model/site.h"

struct WebMap {
  std::unique_ptr<SERVER> server;  // destroyed after the SITE
  std::unique_ptr<SITE> site;
};

// A map of the web site whose home page is at `homeUrl` ("http://", a host
// with its port, the home page's path), obeying robots rules, without
// looking for a published map.
WebMap NewWebMap(const std::string& homeUrl, bool keepCopies = false,
                 const char* rootPath = nullptr);

// A map of the local tree in `folder` for `domain`, whose home page is the
// file `homeFile` there, without a folder of server programs.
WebMap NewLocalTreeMap(const std::string& domain, const std::string& folder, const char* homeFile);
