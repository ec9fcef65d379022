#pragma once
// The generated site the exploring benchmarks share: the fixture's site of
// the given fan-out (an image on every leaf), served by Debian's nginx on
// 127.0.0.1 beside a second site on another port, in a scratch folder
// <build>/<name> made afresh. The process's configuration and cache folders
// (the program's settings, the fetch layer's folders and its empty proxy
// settings) and its Windows folder are pointed into it, so that sides
// started later inherit them.
//
//   BenchSite bench("bench-explore", FanOutArgument(argc, argv));
//   if (!bench.Ready()) return 1;
//   ... bench.Site().HomeUrl() ...
//   bench.RemoveScratch();
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fixture_site.h"
#include "nginx_fixture.h"

namespace bench {

// A comma list of pages per level ("10,10,10,9").
std::vector<int> FanOutList(const std::string& text);
// The fan-out of the first argument, or 10,10,10,9 without one.
std::vector<int> FanOutArgument(int argc, char** argv);

class BenchSite {
 public:
  BenchSite(const std::string& name, std::vector<int> fanOut);
  BenchSite(const BenchSite&) = delete;
  BenchSite& operator=(const BenchSite&) = delete;

  // Both servers run and the site is written; otherwise why not is on the
  // error stream.
  bool Ready() const { return site_.has_value(); }
  const FixtureSite& Site() const { return *site_; }
  const std::filesystem::path& Scratch() const { return scratch_; }
  void RemoveScratch();

 private:
  std::filesystem::path scratch_;
  NginxFixture other_;
  NginxFixture server_;
  std::optional<FixtureSite> site_;
};

}  // namespace bench
