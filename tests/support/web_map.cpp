/*
 * Both makers construct a SITE and hand it to Own, which splits the pair into two owners.
 */
#include "web_map.h"

namespace {

WebMap Own(std::unique_ptr<SITE> site) {
  WebMap map;
  // Must run before the move below, which leaves `site` null.
  map.server.reset(site->Server);
  map.site = std::move(site);
  return map;
}

}  // namespace

WebMap NewWebMap(const std::string& homeUrl, bool keepCopies, const char* rootPath) {
  return Own(std::make_unique<SITE>(
      WebSiteStart(homeUrl.c_str()).KeepCopies(keepCopies ? 1 : 0).RootPath(rootPath)));
}

WebMap NewLocalTreeMap(const std::string& domain, const std::string& folder, const char* homeFile) {
  const std::string homePath = folder + "/" + homeFile;
  return Own(std::make_unique<SITE>(domain.c_str(), homePath.c_str(), nullptr));
}
