#pragma once
// The scenario's web site and what the scenario looks at in its maps: the
// engine's fixture site (every kind of object, robots.txt, a second site
// on another port) served by Debian's nginx from folders the test changes
// while the program runs; the items of a map window as the user sees them
// (text, picture, colour); and what Compare and Update compares of two
// maps, so that its reports can be checked object by object.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixture_site.h"
#include "model/map_objects.h"
#include "nginx_fixture.h"
#include "scratch_folder.h"

class CMapTreeCtrl;
struct SITE;

namespace scenario {

class WebSite {
 public:
  WebSite();
  WebSite(const WebSite&) = delete;
  WebSite& operator=(const WebSite&) = delete;

  // Both servers run and the site is written; else Error() says why.
  bool Ready() const { return ready_; }
  std::string Error() const;
  const FixtureSite& Fixture() const { return *fixture_; }
  uint16_t Port() const { return site_.Port(); }
  // "http://127.0.0.1:<port>" + path, of the site and of the second site.
  std::string Url(const std::string& path) const { return site_.Url(path); }
  std::string OtherUrl(const std::string& path) const { return other_.Url(path); }
  // A fixture of the same two servers (another shape: pages added or
  // taken away), to change and then Serve.
  FixtureSite Make(const FixtureShape& shape = {}) const;
  // Serves `next` from now on: the files that differ are written, the
  // files it lacks removed, the others left as they are (so a server
  // answers for them with their old dates). False when a file cannot be
  // written or removed.
  bool Serve(const FixtureSite& next);

 private:
  ScratchFolder siteFolder_{"scenario-site"};
  ScratchFolder otherFolder_{"scenario-other"};
  NginxFixture other_{otherFolder_.Path()};
  NginxFixture site_{siteFolder_.Path()};
  std::unique_ptr<FixtureSite> fixture_;
  bool ready_ = false;
};

// One item of a map window's tree as it shows.
struct ShownItem {
  int depth = 0;
  std::string text;
  uint32_t colour = 0;  // 0x00BBGGRR
  int icon = 0;         // the bitmap id of its picture
  MapObject* object = nullptr;
  MapObject* entry = nullptr;  // a link item's link
  bool linkItem = false;
};
// Every item in row order (called on the test thread).
std::vector<ShownItem> ShownItems(CMapTreeCtrl* tree);
std::string Describe(const std::vector<ShownItem>& items);

// An object of the classes Compare and Update compares, by its class and
// URL (how the comparison pairs the objects of two maps).
using CompareKey = std::pair<ObjectClass, std::string>;
// Of every such object of `map`, what the comparison looks at (its level
// and hyperlink text, what fetching it learnt, and a page's, image's or
// gateway's own facts), as one text (called on the user-interface thread).
std::map<CompareKey, std::string> CompareFacts(const SITE& map);
// The keys of the objects of a report's list.
std::set<CompareKey> KeysOf(const ObjectList* list);
std::string Describe(const std::set<CompareKey>& keys);

}  // namespace scenario
