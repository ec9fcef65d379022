// robots.txt as a server sends it, read into a rule set: reading twice gives
// the same rules; every Disallow prefix lies under the site root and refuses
// its own address; another site's addresses are never refused, and nothing
// is refused while the rules are not obeyed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "robot/robot_rules.h"

namespace {

constexpr char kRoot[] = "http://robots.example";

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "robots_rules.cpp:%d: check failed\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    std::atexit(RemovePrivateTempFolder);
    return PrivateTempFolder();
  }();
  const std::string path = folder + "robots.txt";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  CHECK(out != nullptr);
  if (size) std::fwrite(data, 1, size, out);
  CHECK(std::fclose(out) == 0);

  CRobotRules rules;
  const int32_t result = rules.Read(kRoot, path.c_str());
  CHECK(result == kRobotsRead || result == kRobotsMalformed);
  CRobotRules again;
  CHECK(again.Read(kRoot, path.c_str()) == result);
  CHECK(again.Records().size() == rules.Records().size());
  CHECK(rules.SiteRoot() == std::string(kRoot) + "/");
  CHECK(rules.RobotsUrl() == std::string(kRoot) + "/robots.txt");

  const std::string samples[] = {std::string(kRoot), std::string(kRoot) + "/",
                                 std::string(kRoot) + "/index.html",
                                 "http://other.example/private/x.html",
                                 "http://robots.example:8080/private/"};
  for (const std::string& url : samples) CHECK(rules.IsAllowed(url.c_str()));  // not obeyed yet
  rules.Toggle();
  CHECK(rules.IsAllowed("http://other.example/"));
  CHECK(rules.IsAllowed("http://robots.example:8080/"));
  CHECK(rules.IsAllowed("ftp://robots.example/"));
  const CRobotRecord* active = rules.ActiveRecord();
  if (result != kRobotsRead || !active) return 0;
  for (const std::string& prefix : active->disallowPrefixes) {
    CHECK(prefix.compare(0, rules.SiteRoot().size(), rules.SiteRoot()) == 0);
    CHECK(!rules.IsAllowed(prefix.c_str()));
  }
  for (const CRobotRecord& record : rules.Records()) {
    for (const std::string& agent : record.agents) CHECK(!agent.empty());
  }
  return 0;
}
