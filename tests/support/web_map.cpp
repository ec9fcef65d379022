#include "web_map.h"

#include "model/text_helpers.h"

WebMap NewWebMap(const std::string& homeUrl, bool keepCopies, const char* rootPath) {
  const size_t hostStart = homeUrl.find("://") + 3;
  const size_t pathStart = homeUrl.find('/', hostStart);
  const std::string host = homeUrl.substr(hostStart, pathStart - hostStart);
  const std::string path = pathStart == std::string::npos ? "" : homeUrl.substr(pathStart);
  const SITE::HomePath home = SITE::SplitHomePath(path.c_str(), nullptr);

  WebMap map;
  map.site = std::make_unique<SITE>();
  SITE& site = *map.site;
  site.Init(kKindSite, 0, keepCopies ? 1 : 0, 0, home.file.c_str(), homeUrl.c_str(), nullptr,
            rootPath);
  const uint8_t address[4] = {127, 0, 0, 1};
  map.server = std::make_unique<SERVER>(kKindServer, host.c_str(), "", 0, host.c_str(), address,
                                        home.directory.c_str(), home.file.c_str());
  site.Server = map.server.get();

  std::string siteAddress = "http://" + host + home.directory;
  if (siteAddress.back() != '/') siteAddress += '/';
  auto siteUrl = std::make_unique<CObjectUrl>();
  siteUrl->Parse(siteAddress.c_str(), map.server->ObjectURL.get(), nullptr);
  site.SetObjectUrl(std::move(siteUrl));

  const std::string homeAddress = siteAddress + home.file;
  site.HomePage = PAGE::Create(site, nullptr, nullptr, homeAddress.c_str(), 1, kKindPage, nullptr,
                               "Home Page", 0, 0);
  char now[64] = {};
  NowText(now, sizeof now);
  site.HomePage->PrivateNotes = site.Pool.Intern((std::string("Initial Ambrelle Analysis - ") + now).c_str());
  site.bObeyRobots = 1;
  return map;
}

WebMap NewLocalTreeMap(const std::string& domain, const std::string& folder, const char* homeFile) {
  WebMap map;
  map.site = std::make_unique<SITE>();
  SITE& site = *map.site;
  site.Init(kKindSite, 1, 0, 0, homeFile, folder.c_str(), nullptr, nullptr);
  const uint8_t address[4] = {127, 0, 0, 1};
  map.server = std::make_unique<SERVER>(kKindServer, domain.c_str(), "", 1, domain.c_str(), address,
                                        folder.c_str(), homeFile);
  site.Server = map.server.get();
  auto siteUrl = std::make_unique<CObjectUrl>();
  siteUrl->Parse(("http://" + domain).c_str(), map.server->ObjectURL.get(), nullptr);
  site.SetObjectUrl(std::move(siteUrl));
  site.HomePage =
      PAGE::Create(site, nullptr, nullptr, homeFile, 1, kKindPage, nullptr, "Home Page", 1, 0);
  return map;
}
