#pragma once
// A web site generated for end-to-end tests and the benchmark, and what a
// map of it must hold after an exploration.
//
// The site is a tree of pages under "/index.html", as deep as the shape
// says: every page but the home page links home and to its parent, shows an
// image, links its children and its next sibling; the first-level pages
// also link the first child of their neighbour, so that some pages are
// first reached across the tree. With extras on, the home page adds an
// image map (an ISMAP image inside an anchor to a program, and client-side
// areas), two forms to one program, a frameset, mail, news (dotted group
// names), ftp and telnet links, media by anchor, EMBED and APPLET, a broken
// page, medium and image, a folder that robots.txt excludes, and links to a
// second site on another port, one of them below a folder of the same name
// as the excluded one; the first-level pages link the excluded folder and
// the second site too, and the last but one level links missing pages.
//
// Expect() works out from the same description, and without the engine,
// what one exploration of a fresh map of the site makes of it: every object
// with its class, kind, level, parent page and found state, every link with
// its kind, reference count and level, and the requests in the order the
// robot sends them.
//
//   FixtureSite site(nginx.Url(""), other.Url(""));
//   site.Write(siteFolder, otherFolder);
//   const ExpectedMap expected = site.Expect({.pages = 40});
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/object_classes.h"

// One reference of a page, as the page writes it and as it resolves.
struct FixtureRef {
  enum class Tag {
    kAnchor,      // A HREF
    kImage,       // IMG SRC
    kIsMapImage,  // IMG SRC ISMAP, inside the anchor of the reference before it
    kBackground,  // BODY BACKGROUND (a page's first reference only)
    kArea,        // AREA HREF of a client-side image map
    kFrame,       // FRAME SRC (a frameset page holds frames only)
    kForm,        // FORM ACTION METHOD
    kEmbed,       // EMBED SRC
    kApplet,      // APPLET CODE CODEBASE; `written` is the code base
    kFragment,    // A HREF to a fragment of the page itself
  };
  Tag tag = Tag::kAnchor;
  std::string written;  // the address in the page
  std::string target;   // the absolute address it resolves to (none for a fragment)
  ObjectClass cls = ObjectClass::kPage;  // what a new target becomes
  uint32_t kind = kKindPage;             // and its kind code
  std::string text;  // anchor text, ALT, frame name, form method, applet code
};

struct FixturePage {
  std::string url;   // absolute
  std::string path;  // the address's path: the file under the site's root
  std::string title;
  std::vector<FixtureRef> refs;
};

struct FixtureShape {
  // Children of a page at each depth; the home page is at depth 0.
  std::vector<int> fanOut{4, 4, 3, 3};
  bool leafImages = false;  // a leaf shows an image of its own, not its parent's
  bool extras = true;
};

struct ExploreLimits {
  uint32_t pages = 0;   // 0: no limit
  uint32_t levels = 0;  // 0: no limit
  bool checkExternal = true;
};

struct ExpectedObject {
  ObjectClass cls = ObjectClass::kPage;
  uint32_t kind = 0;
  int32_t level = 0;
  std::string parent;       // URL of the parent page; empty for the home page
  bool instance = true;     // found
  bool excluded = false;    // refused by robots.txt
  bool analysed = false;    // a page that was read
  bool frame = false;       // first reached through a FRAME
  uint32_t status = 111;    // as its URL records it
  std::vector<std::string> firstDiscovery;  // of a page: its children, in order
};

struct ExpectedLink {
  std::string page;
  std::string target;
  uint32_t kind = 0;
  int32_t numRefs = 1;
  int32_t level = 0;
  bool betweenSites = false;
};

struct ExpectedRequest {
  bool head = false;
  std::string url;
};

struct ExpectedMap {
  std::map<std::string, ExpectedObject> objects;  // by URL
  std::vector<ExpectedLink> links;                // in the order they are made
  std::vector<ExpectedRequest> requests;          // in the order they are sent

  uint32_t Count(ObjectClass cls) const;
  // Objects of that kind code, or links of that kind code.
  uint32_t CountKind(uint32_t kind) const;
  uint32_t LinkCount(uint32_t kind) const;
};

class FixtureSite {
 public:
  // `siteUrl` and `otherUrl`: "http://host:port" of the two servers.
  FixtureSite(std::string siteUrl, std::string otherUrl, FixtureShape shape = {});

  // Writes both trees: every page, image, program and media file that
  // exists, and the site's robots.txt. Returns false when a file cannot be
  // written.
  bool Write(const std::string& siteFolder, const std::string& otherFolder) const;
  // The files Write writes: path under the two folders -> bytes.
  std::map<std::string, std::string> Files(const std::string& siteFolder,
                                           const std::string& otherFolder) const;

  // Changes of the site after it was made, which Write, Exists and Expect
  // follow: the file of an existing URL taken away (its page's references
  // stay described, but nothing answers for it), a page's title changed.
  void Remove(const std::string& url);
  void Retitle(const std::string& url, const std::string& title);

  // One exploration of a fresh map of the site from its home page, with
  // robots.txt obeyed.
  ExpectedMap Expect(const ExploreLimits& limits) const;

  const std::string& HomeUrl() const { return home_; }
  const std::string& SiteUrl() const { return siteUrl_; }
  const std::deque<FixturePage>& Pages() const { return pages_; }
  const FixturePage* PageAt(const std::string& url) const;
  // Whether a file answers for the URL, and whether robots.txt refuses it.
  bool Exists(const std::string& url) const;
  bool Excluded(const std::string& url) const;
  // The file of an existing URL of the site under its folder.
  std::string FileOf(const std::string& siteFolder, const std::string& url) const;

 private:
  void BuildTree(const std::vector<int>& indices);
  void BuildExtras();
  FixturePage& AddPage(const std::string& path, const std::string& title);
  std::string Site(const std::string& path) const { return siteUrl_ + path; }
  std::string Other(const std::string& path) const { return otherUrl_ + path; }
  std::string PageUrlOf(const std::vector<int>& indices) const;

  std::string siteUrl_;
  std::string otherUrl_;
  FixtureShape shape_;
  std::string home_;
  std::deque<FixturePage> pages_;  // of both sites
  std::map<std::string, size_t> pageIndex_;
  std::map<std::string, std::string> files_;  // existing URL -> its bytes (pages written apart)
  std::set<std::string> removed_;             // URLs whose files were taken away
};
