/*
 * Makes a scratch folder, starts two web servers on it and then writes a generated site into the
 * folders they serve. The order matters: the folders must exist before the servers start, and the
 * servers must run before their URLs are handed to the generator. Success is recorded only by
 * site_ holding a value.
 */
#include "bench_site.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace bench {

namespace {

// The scratch folder, made afresh, with the process's folders in it.
fs::path PrepareScratch(const std::string& name) {
  const fs::path scratch = fs::path(ORVALE_BINARY_DIR) / name;
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  for (const char* sub : {"site", "other", "config", "cache", "windows"}) {
    fs::create_directories(scratch / sub);
  }
  ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
  ::setenv("SYSTEMROOT", (scratch / "windows").c_str(), 1);
  return scratch;
}

}  // namespace

std::vector<int> FanOutList(const std::string& text) {
  std::vector<int> fanOut;
  std::istringstream in(text);
  // "10,,9" gives 10, 0, 9, as atoi reads an empty or non-numeric part as 0; empty text gives an
  // empty list.
  for (std::string part; std::getline(in, part, ',');) fanOut.push_back(std::atoi(part.c_str()));
  return fanOut;
}

std::vector<int> FanOutArgument(int argc, char** argv) {
  std::vector<int> fanOut;
  if (argc > 1) fanOut = FanOutList(argv[1]);
  return fanOut.empty() ? std::vector<int>{10, 10, 10, 9} : fanOut;
}

BenchSite::BenchSite(const std::string& name, std::vector<int> fanOut)
    : scratch_(PrepareScratch(name)),
      other_((scratch_ / "other").string()),
      server_((scratch_ / "site").string()) {
  if (!other_.Running() || !server_.Running()) {
    std::fprintf(stderr, "nginx: %s%s\n", other_.Error().c_str(), server_.Error().c_str());
    return;
  }
  FixtureShape shape;
  shape.fanOut = std::move(fanOut);
  shape.leafImages = true;
  site_.emplace(server_.Url(""), other_.Url(""), shape);
  // A failed write empties site_ again, since Ready only looks at whether it is there.
  if (!site_->Write((scratch_ / "site").string(), (scratch_ / "other").string())) {
    std::fprintf(stderr, "cannot write the site under %s\n", scratch_.c_str());
    site_.reset();
  }
}

void BenchSite::RemoveScratch() {
  std::error_code ignored;
  fs::remove_all(scratch_, ignored);
}

}  // namespace bench
