/*
 * Builds a small web site in memory, writes it out as files, and works out what map and which
 * requests a robot exploring it should produce. The constructor lays out a tree of pages from the
 * fan-out and then the optional extras. A page holds its references in document order; Html()
 * turns that list into markup, and Exploration walks the same list, so the files and the
 * expectation stay in step. Pages, files and removals are keyed by full URL. Remove and Retitle
 * affect only later calls of Write, Files and Expect.
 */
#include "fixture_site.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <utility>

#include "model/results.h"

namespace fs = std::filesystem;

namespace {

using Tag = FixtureRef::Tag;

// A 1x1 GIF, so that image files are images.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!"
                       "\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                       "\x00\x02\x02\x44\x01\x00;",
                       43);

// `written` is what the markup says, `target` the full URL it leads to; the two must agree, as
// nothing here resolves one from the other. What `text` means depends on the tag: link text, ALT
// text, form method, frame name or applet class.
FixtureRef Ref(Tag tag, std::string written, std::string target, ObjectClass cls, uint32_t kind,
               std::string text) {
  return FixtureRef{tag, std::move(written), std::move(target), cls, kind, std::move(text)};
}

FixtureRef Anchor(std::string written, std::string target, std::string text) {
  return Ref(Tag::kAnchor, std::move(written), std::move(target), ObjectClass::kPage, kKindPage,
             std::move(text));
}

FixtureRef Image(Tag tag, std::string written, std::string target, std::string alt) {
  return Ref(tag, std::move(written), std::move(target), ObjectClass::kImage, kKindImage,
             std::move(alt));
}

// For indices {2, 3} depth 1 gives "/s2" and depth 0 the empty text. depth must not exceed the
// number of indices.
std::string DirOf(const std::vector<int>& indices, size_t depth) {
  std::string dir;
  for (size_t i = 0; i < depth; ++i) dir += "/s" + std::to_string(indices[i]);
  return dir;
}

// Joins the indices with dots, so {2, 3} becomes "2.3".
std::string Label(const std::vector<int>& indices) {
  std::string label;
  for (int i : indices) label += (label.empty() ? "" : ".") + std::to_string(i);
  return label;
}

bool EndsWithHtml(const std::string& url) {
  auto endsWith = [&](const std::string& tail) {
    return url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith(".html") || endsWith(".htm");
}

// A single frame reference makes the whole page a frameset, and its references of other tags are
// then left out of the markup. A page should therefore hold either frames or the rest.
std::string Html(const FixturePage& page) {
  std::string out = "<HTML>\n<HEAD><TITLE>" + page.title + "</TITLE></HEAD>\n";
  const auto& refs = page.refs;
  const bool frames = std::any_of(refs.begin(), refs.end(),
                                  [](const FixtureRef& r) { return r.tag == Tag::kFrame; });
  if (frames) {
    out += "<FRAMESET COLS=\"30%,70%\">\n";
    for (const FixtureRef& r : refs) {
      out += "<FRAME SRC=\"" + r.written + "\" NAME=\"" + r.text + "\">\n";
    }
    return out + "</FRAMESET>\n</HTML>\n";
  }
  size_t at = 0;
  // A background is an attribute of BODY, so it can be written only if it is the first reference;
  // anywhere else the switch below passes over it.
  if (!refs.empty() && refs[0].tag == Tag::kBackground) {
    out += "<BODY BACKGROUND=\"" + refs[0].written + "\">\n";
    at = 1;
  } else {
    out += "<BODY>\n";
  }
  out += "<A NAME=\"top\"></A><H1>" + page.title + "</H1>\n";
  for (; at < refs.size(); ++at) {
    const FixtureRef& r = refs[at];
    switch (r.tag) {
      case Tag::kAnchor:
      case Tag::kFragment:
        // An anchor followed directly by an ISMAP image is written as one linked image. Stepping
        // `at` forward here keeps the image from being written a second time.
        if (at + 1 < refs.size() && refs[at + 1].tag == Tag::kIsMapImage) {
          const FixtureRef& image = refs[++at];
          out += "<A HREF=\"" + r.written + "\"><IMG SRC=\"" + image.written + "\" ISMAP ALT=\"" +
                 image.text + "\"></A>\n";
        } else {
          out += "<A HREF=\"" + r.written + "\">" + r.text + "</A>\n";
        }
        break;
      case Tag::kImage:
      case Tag::kIsMapImage:
        out += "<IMG SRC=\"" + r.written + "\" ALT=\"" + r.text + "\">\n";
        break;
      case Tag::kArea:
        out += "<MAP NAME=\"nav\"><AREA SHAPE=\"RECT\" COORDS=\"0,0,9,9\" HREF=\"" + r.written +
               "\" ALT=\"" + r.text + "\"></MAP>\n";
        break;
      case Tag::kForm:
        out += "<FORM ACTION=\"" + r.written + "\" METHOD=\"" + r.text +
               "\"><INPUT NAME=\"q\"></FORM>\n";
        break;
      case Tag::kEmbed:
        out += "<EMBED SRC=\"" + r.written + "\">\n";
        break;
      case Tag::kApplet:
        out += "<APPLET CODE=\"" + r.text + "\" CODEBASE=\"" + r.written +
               "\" WIDTH=\"20\" HEIGHT=\"20\"></APPLET>\n";
        break;
      case Tag::kBackground:
      case Tag::kFrame:
        break;  // only first, or only in a frameset
    }
  }
  return out + "</BODY>\n</HTML>\n";
}

// The result of making the folder is not looked at, because a missing folder shows as a file that
// does not open.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code made;
  fs::create_directories(path.parent_path(), made);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// One exploration of a fresh map, step by step as the robot goes.
class Exploration {
 public:
  // A limit of 0 stands for no limit and becomes the largest number, so the comparisons in Run()
  // need no special case.
  Exploration(const FixtureSite& site, const ExploreLimits& limits)
      : site_(site),
        pageLimit_(limits.pages ? limits.pages : UINT32_MAX),
        levelLimit_(limits.levels ? limits.levels : UINT32_MAX),
        checkExternal_(limits.checkExternal) {}

  // Walks the site breadth first from the home page. The map is moved out at the end, so an
  // Exploration can run only once.
  ExpectedMap Run() {
    ExpectedObject& home = map_.objects[site_.HomeUrl()];
    home.level = 1;
    home.kind = kKindPage;
    ++pages_;
    map_.requests.push_back({false, site_.SiteUrl() + "/robots.txt"});
    Analyse(site_.HomeUrl());
    while (!queue_.empty()) {
      // Tested between links, not within a page. With a limit of 5 and a home page that leads to 8
      // new pages, all 8 enter the map and the count is 9, but none of them is fetched.
      if (pages_ >= pageLimit_) break;
      const QueuedLink link = queue_.front();
      const ExpectedObject& target = map_.objects.at(link.target);
      // Home has level 1. With a level limit of 2 its children are fetched, while what they lead
      // to is in the map at level 3 without a request.
      if (static_cast<uint32_t>(target.level) <= levelLimit_) {
        if (!link.betweenSites) {
          Revisit(link.target);
        } else if (checkExternal_) {
          Fetch(link.target, true);
        }
      }
      queue_.pop_front();
    }
    return std::move(map_);
  }

 private:
  struct QueuedLink {
    std::string target;
    bool betweenSites;
  };

  bool Within(const std::string& url) const {
    const std::string root = site_.SiteUrl() + "/";
    return url.compare(0, root.size(), root) == 0;
  }

  // A fetch of the object at `url` as the robot makes it: refused by
  // robots.txt without a request, else one request.
  bool Fetch(const std::string& url, bool head) {
    ExpectedObject& object = map_.objects.at(url);
    object.instance = false;
    // Counts as having an instance although nothing was requested, unlike a missing file, which
    // costs a request and has none.
    if (site_.Excluded(url)) {
      object.status = kStatusRobotsRefused;
      object.instance = true;
      object.excluded = true;
      return false;
    }
    map_.requests.push_back({head, url});
    if (!site_.Exists(url)) {
      object.status = kStatusHttpNotFound;
      return false;
    }
    object.status = kStatusHttpOk;
    object.instance = true;
    return true;
  }

  void Analyse(const std::string& url) {
    if (!map_.objects.at(url).analysed) {
      // A page that is refused or missing stays unanalysed, and nothing is queued from it.
      if (!Fetch(url, false)) return;
      map_.objects.at(url).analysed = true;
      const FixturePage* page = site_.PageAt(url);
      for (size_t i = 0; page && i < page->refs.size(); ++i) {
        // Passes the reference before this one too, because an ISMAP image affects the anchor
        // written round it.
        Reference(url, page->refs[i], i ? &page->refs[i - 1] : nullptr);
      }
    }
    // Done after all references are read, as an image map may have taken its anchor off the list
    // by then. A target is listed only by the page that first led to it, so it is queued at most
    // once and the walk ends even though pages link back to each other.
    for (const std::string& child : map_.objects.at(url).firstDiscovery) {
      const ExpectedObject& target = map_.objects.at(child);
      // Targets such as mailto: and news: stay in the map but are not queued, so no request is
      // expected for them.
      if (target.cls != ObjectClass::kInternet) {
        queue_.push_back({child, !Within(child)});
      }
    }
  }

  // Pages are fetched in full and their references followed; other objects get a head request
  // only.
  void Revisit(const std::string& url) {
    const ExpectedObject& object = map_.objects.at(url);
    if (object.cls == ObjectClass::kPage) {
      Analyse(url);
    } else if (object.status != kStatusHttpOk) {
      Fetch(url, true);
    }
  }

  void AddLink(const std::string& page, const std::string& target, uint32_t kind) {
    const ExpectedObject& source = map_.objects.at(page);
    const bool between = kind != kKindLinkWithinPage && !Within(target);
    // Remembers a position, not a pointer, because links grows and may move its entries. The
    // position must be taken before the link is added.
    listed_[{page, target}] = map_.links.size();
    map_.links.push_back({page, target, kind, 1, source.level + 1, between});
  }

  void Reference(const std::string& pageUrl, const FixtureRef& ref, const FixtureRef* before) {
    // Reads one reference into the map. A target not seen before becomes an object and a first
    // discovery, a target this page already lists gets one more reference, and a known target gets
    // a new link whose kind depends on the levels.
    if (ref.tag == Tag::kForm && map_.objects.at(pageUrl).kind == kKindPage) {
      map_.objects.at(pageUrl).kind = kKindFormPage;
    }
    if (ref.tag == Tag::kFragment) {
      const int32_t level = map_.objects.at(pageUrl).level + 1;
      // Each fragment gives a link of its own from the page to itself. It is not entered in
      // listed_, so repeats are not added up, and no object is made.
      map_.links.push_back({pageUrl, pageUrl, kKindLinkWithinPage, 1, level, false});
      return;
    }
    const auto known = map_.objects.find(ref.target);
    if (known == map_.objects.end()) {
      ExpectedObject& made = map_.objects[ref.target];
      const ExpectedObject& page = map_.objects.at(pageUrl);
      made.cls = ref.cls;
      made.kind = ref.kind;
      made.level = page.level + 1;
      made.parent = pageUrl;
      made.frame = ref.tag == Tag::kFrame;
      // Counted when found, not when fetched, and pages of the other site count as well.
      if (ref.cls == ObjectClass::kPage) ++pages_;
      AddLink(pageUrl, ref.target, kKindLinkFirstDiscovery);
      map_.objects.at(pageUrl).firstDiscovery.push_back(ref.target);
    } else if (const auto link = listed_.find({pageUrl, ref.target}); link != listed_.end()) {
      // The two search forms on the home page share one target, so they give one link with numRefs
      // 2.
      ++map_.links[link->second].numRefs;
    } else {
      const int32_t pageLevel = map_.objects.at(pageUrl).level;
      const int32_t targetLevel = known->second.level;
      uint32_t kind = kKindLinkOtherSite;
      if (ref.target == pageUrl) {
        kind = kKindLinkWithinPage;
      } else if (Within(ref.target)) {
        // From a page at level 2, Home at level 1 is upward and the Next page at level 2 is on the
        // same level.
        kind = targetLevel < pageLevel    ? kKindLinkUpward
               : targetLevel == pageLevel ? kKindLinkSameLevel
                                          : kKindLinkDeeper;
      }
      AddLink(pageUrl, ref.target, kind);
    }
    // Comes last, so the image itself is already in the map as an ordinary object.
    if (ref.tag == Tag::kIsMapImage && before) UnlistImageMapTarget(before->target);
  }

  // The anchor round an ISMAP image leaves its parent page's first
  // discoveries when it is no page.
  void UnlistImageMapTarget(const std::string& anchor) {
    const ExpectedObject& target = map_.objects.at(anchor);
    // The home page has no parent, so there is no list to take it from.
    if (target.parent.empty() || EndsWithHtml(anchor)) return;
    auto& list = map_.objects.at(target.parent).firstDiscovery;
    list.erase(std::remove(list.begin(), list.end(), anchor), list.end());
    // The object and its first link stay in the map. Only the entry is forgotten, so a later
    // reference from that page to the same target adds a new link instead of raising numRefs.
    listed_.erase({target.parent, anchor});
  }

  const FixtureSite& site_;
  const uint32_t pageLimit_;
  const uint32_t levelLimit_;
  const bool checkExternal_;
  ExpectedMap map_;
  // Pages found so far, home included; compared with pageLimit_.
  uint32_t pages_ = 0;
  std::deque<QueuedLink> queue_;
  // The link from a page to a target that the page's lists hold.
  std::map<std::pair<std::string, std::string>, size_t> listed_;
};

}  // namespace

uint32_t ExpectedMap::Count(ObjectClass cls) const {
  return static_cast<uint32_t>(std::count_if(objects.begin(), objects.end(),
                                             [&](const auto& o) { return o.second.cls == cls; }));
}

uint32_t ExpectedMap::CountKind(uint32_t kind) const {
  return static_cast<uint32_t>(std::count_if(objects.begin(), objects.end(),
                                             [&](const auto& o) { return o.second.kind == kind; }));
}

// Counts links, not references: a link with numRefs 2 counts once.
uint32_t ExpectedMap::LinkCount(uint32_t kind) const {
  return static_cast<uint32_t>(
      std::count_if(links.begin(), links.end(), [&](const ExpectedLink& l) { return l.kind == kind; }));
}

FixtureSite::FixtureSite(std::string siteUrl, std::string otherUrl, FixtureShape shape)
    : siteUrl_(std::move(siteUrl)), otherUrl_(std::move(otherUrl)), shape_(std::move(shape)) {
  // home_ comes first because the pages of the tree link to it, and the extras come after the tree
  // because they add references to the finished home page.
  home_ = Site("/index.html");
  BuildTree({});
  if (shape_.extras) BuildExtras();
  // The folder disallowed here must be the one Excluded() tests, or the robot and the expectation
  // would follow different rules.
  files_[Site("/robots.txt")] =
      "# The fixture's robots.txt\nUser-agent: *\nDisallow: /private/\n";
}

FixturePage& FixtureSite::AddPage(const std::string& path, const std::string& title) {
  const std::string url = path.compare(0, 7, "http://") == 0 ? path : Site(path);
  pageIndex_[url] = pages_.size();
  FixturePage& page = pages_.emplace_back();
  page.url = url;
  page.path = url.substr(url.find('/', 7));
  page.title = title;
  return page;
}

// With a fan-out of two levels, {} is /index.html, {1} is /s1/index.html and {1, 2} is
// /s1/p2.html: only the pages of the last level are files named p, without a folder of their own.
std::string FixtureSite::PageUrlOf(const std::vector<int>& indices) const {
  const size_t depth = indices.size();
  if (depth > 0 && depth == shape_.fanOut.size()) {
    return Site(DirOf(indices, depth - 1) + "/p" + std::to_string(indices.back()) + ".html");
  }
  return Site(DirOf(indices, depth) + "/index.html");
}

// Adds the page at `indices` and then, by recursion, all pages below it, so a parent comes before
// its children in pages_. The references are added in the order the robot will meet them, which
// decides the order of discovery and of requests.
void FixtureSite::BuildTree(const std::vector<int>& indices) {
  const size_t depth = indices.size();
  const bool leaf = depth == shape_.fanOut.size();
  const int index = depth ? indices.back() : 0;
  const std::string dir = Site(DirOf(indices, leaf ? depth - 1 : depth));
  std::vector<int> parent(indices.begin(), indices.end() - (depth ? 1 : 0));

  std::vector<FixtureRef> refs;
  if (depth >= 1) {
    refs.push_back(Anchor("/index.html", home_, "Home"));
    // A leaf lies in its parent's folder, so the way up is the index file beside it; any other
    // page has to leave its own folder first.
    refs.push_back(Anchor(leaf ? "index.html" : "../index.html", PageUrlOf(parent), "Up"));
  }
  // With leafImages the leaf {1, 2} shows /s1/p2.gif, a picture of its own. Otherwise it shares
  // /s1/pic.gif with its parent and the other leaves there, which makes one object with several
  // links.
  if (leaf && shape_.leafImages) {
    const std::string name = "p" + std::to_string(index) + ".gif";
    refs.push_back(Image(Tag::kImage, name, dir + "/" + name, "Picture"));
  } else {
    refs.push_back(Image(Tag::kImage, "pic.gif", dir + "/pic.gif", "Picture"));
  }
  // The image is the last reference at this point; the file has to be entered before more are
  // added.
  files_[refs.back().target] = kGif;
  const int children = leaf ? 0 : shape_.fanOut[depth];
  for (int j = 1; j <= children; ++j) {
    std::vector<int> child = indices;
    child.push_back(j);
    const bool childLeaf = child.size() == shape_.fanOut.size();
    const std::string written =
        childLeaf ? "p" + std::to_string(j) + ".html" : "s" + std::to_string(j) + "/index.html";
    refs.push_back(Anchor(written, PageUrlOf(child), "Page " + Label(child)));
  }
  // The last page of a row has no Next link.
  if (depth >= 1 && index < shape_.fanOut[depth - 1]) {
    std::vector<int> next = parent;
    next.push_back(index + 1);
    const std::string written = leaf ? "p" + std::to_string(index + 1) + ".html"
                                     : "../s" + std::to_string(index + 1) + "/index.html";
    refs.push_back(Anchor(written, PageUrlOf(next), "Next"));
  }
  if (depth == 1 && shape_.fanOut.size() >= 2) {
    // Section 1 wraps round to the last one: with 3 sections, 1 leads to 3 and 2 leads to 1. The
    // link goes to the neighbour's first child, which needs a second level.
    const int neighbour = index > 1 ? index - 1 : shape_.fanOut[0];
    const std::string target = PageUrlOf({neighbour, 1});
    refs.push_back(Anchor(target.substr(siteUrl_.size()), target, "Neighbour"));
  }
  if (shape_.extras) {
    if (depth == 1) {
      refs.push_back(Anchor("/private/doc.html", Site("/private/doc.html"), "Private"));
      refs.push_back(Anchor(Other("/index.html"), Other("/index.html"), "Elsewhere"));
    }
    if (depth >= 1 && depth + 1 == shape_.fanOut.size() && index == 1) {
      // No page or file is made for this URL, so Exists() says no and the robot should get a not
      // found answer. There is one in each folder that holds the first of the pages just above the
      // leaves.
      refs.push_back(Anchor("missing.html", dir + "/missing.html", "Gone"));
    }
    if (leaf && index == 1) {
      refs.push_back(Ref(Tag::kAnchor, "mailto:webmaster@example.org",
                         "mailto:webmaster@example.org", ObjectClass::kInternet, kKindMailto,
                         "Mail"));
    }
  }
  AddPage(PageUrlOf(indices).substr(siteUrl_.size()), depth ? "Page " + Label(indices) : "Home")
      .refs = std::move(refs);
  for (int j = 1; j <= children; ++j) {
    std::vector<int> child = indices;
    child.push_back(j);
    BuildTree(child);
  }
}

// The extras write links to /s1/index.html and /s2/index.html, so the shape needs at least two
// levels and two sections for those paths to match PageUrlOf().
void FixtureSite::BuildExtras() {
  auto internet = [](std::string url, uint32_t kind) {
    return Ref(Tag::kAnchor, url, url, ObjectClass::kInternet, kind, "Service");
  };
  auto media = [](Tag tag, std::string written, std::string target) {
    return Ref(tag, std::move(written), std::move(target), ObjectClass::kMedia, kKindMedia,
               "Media");
  };
  auto gateway = [](Tag tag, std::string written, std::string target, std::string text) {
    return Ref(tag, std::move(written), std::move(target), ObjectClass::kGateway, kKindGateway,
               std::move(text));
  };

  FixturePage& home = pages_[pageIndex_.at(home_)];
  auto& refs = home.refs;
  // Goes to the front because Html() writes a background only from the first reference.
  refs.insert(refs.begin(), Image(Tag::kBackground, "/images/bg.gif", Site("/images/bg.gif"), ""));
  refs.push_back(Ref(Tag::kFragment, "#top", "", ObjectClass::kPage, kKindPage, "Top"));
  // This anchor and the ISMAP image after it form a pair and must stay next to each other. As the
  // anchor's target is no HTML page, it leaves the list of first discoveries and no request is
  // expected for it.
  refs.push_back(gateway(Tag::kAnchor, "/cgi-bin/imagemap.pl", Site("/cgi-bin/imagemap.pl"), ""));
  refs.push_back(Image(Tag::kIsMapImage, "/images/map.gif", Site("/images/map.gif"), "Site map"));
  refs.push_back(Image(Tag::kImage, "/images/nav.gif", Site("/images/nav.gif"), "Navigation"));
  refs.push_back(
      Ref(Tag::kArea, "/about.html", Site("/about.html"), ObjectClass::kPage, kKindPage, "About"));
  // The tree has already linked home to this page, so this adds a second reference to that link,
  // not a new one.
  refs.push_back(
      Ref(Tag::kArea, "/s1/index.html", PageUrlOf({1}), ObjectClass::kPage, kKindPage, "First"));
  refs.push_back(gateway(Tag::kForm, "/cgi-bin/search.pl", Site("/cgi-bin/search.pl"), "GET"));
  refs.push_back(gateway(Tag::kForm, "/cgi-bin/search.pl", Site("/cgi-bin/search.pl"), "POST"));
  refs.push_back(Anchor("/frames.html", Site("/frames.html"), "Frames"));
  refs.push_back(internet("mailto:webmaster@example.org", kKindMailto));
  refs.push_back(internet("news:comp.infosystems.www.authoring.html", kKindNews));
  refs.push_back(internet("news:alt.fan.site-mapper", kKindNews));
  refs.push_back(internet("ftp://ftp.example.org/pub/", kKindFtp));
  refs.push_back(internet("telnet://bbs.example.org", kKindInternet));
  refs.push_back(Anchor("/private/index.html", Site("/private/index.html"), "Private"));
  refs.push_back(Anchor("/missing.html", Site("/missing.html"), "Missing"));
  refs.push_back(media(Tag::kAnchor, "/media/intro.mpg", Site("/media/intro.mpg")));
  // There is no file behind this one, as with the missing page and image, so each kind of object
  // has a case that is not found.
  refs.push_back(media(Tag::kAnchor, "/media/lost.au", Site("/media/lost.au")));
  refs.push_back(media(Tag::kEmbed, "/media/tune.wav", Site("/media/tune.wav")));
  // An applet is written in two parts, the folder as CODEBASE and the class as CODE; the target is
  // the two joined.
  FixtureRef applet = media(Tag::kApplet, "/applets", Site("/applets/Nav.class"));
  applet.text = "Nav.class";
  refs.push_back(applet);
  refs.push_back(Anchor(Other("/index.html"), Other("/index.html"), "Elsewhere"));
  // Only the main site's /private/ folder is excluded, so the same path on the other site is
  // expected to be requested when external links are checked.
  refs.push_back(Anchor(Other("/private/secret.html"), Other("/private/secret.html"), "Not ours"));
  refs.push_back(Anchor(Other("/gone.html"), Other("/gone.html"), "Gone elsewhere"));
  refs.push_back(Image(Tag::kImage, "/private/photo.gif", Site("/private/photo.gif"), "Private"));
  refs.push_back(Image(Tag::kImage, "/images/missing.gif", Site("/images/missing.gif"), "Lost"));

  AddPage("/frames.html", "Frames").refs = {
      Ref(Tag::kFrame, "/frame-top.html", Site("/frame-top.html"), ObjectClass::kPage, kKindPage,
          "top"),
      Ref(Tag::kFrame, "frame-main.html", Site("/frame-main.html"), ObjectClass::kPage, kKindPage,
          "main"),
  };
  AddPage("/frame-top.html", "Frame top").refs = {Anchor("/index.html", home_, "Home")};
  AddPage("/frame-main.html", "Frame main").refs = {
      Anchor("/s2/index.html", PageUrlOf({2}), "Second"),
      Image(Tag::kImage, "/images/nav.gif", Site("/images/nav.gif"), "Navigation"),
  };
  AddPage("/about.html", "About").refs = {
      Anchor("index.html", home_, "Home"),
      internet("mailto:webmaster@example.org", kKindMailto),
  };
  // The private pages do exist as files. A robot that ignored robots.txt would get them and show
  // up by its extra requests.
  AddPage("/private/index.html", "Private").refs = {Anchor("doc.html", Site("/private/doc.html"), "")};
  AddPage("/private/doc.html", "Private document");
  AddPage(Other("/index.html"), "Elsewhere");
  AddPage(Other("/private/secret.html"), "Not ours");

  for (const char* name : {"/images/bg.gif", "/images/map.gif", "/images/nav.gif", "/private/photo.gif"}) {
    files_[Site(name)] = kGif;
  }
  files_[Site("/cgi-bin/imagemap.pl")] = "#!/usr/bin/perl\nprint \"Location: /\\n\\n\";\n";
  files_[Site("/cgi-bin/search.pl")] = "#!/usr/bin/perl\nprint \"Content-Type: text/html\\n\\n\";\n";
  files_[Site("/media/intro.mpg")] = std::string(2048, '\x01');
  files_[Site("/media/tune.wav")] = std::string(1024, '\x02');
  files_[Site("/applets/Nav.class")] = std::string(512, '\x03');
}

// Still finds a page that was removed, so ask Exists() first, as Exploration does by fetching
// before it reads the references.
const FixturePage* FixtureSite::PageAt(const std::string& url) const {
  const auto found = pageIndex_.find(url);
  return found == pageIndex_.end() ? nullptr : &pages_[found->second];
}

bool FixtureSite::Exists(const std::string& url) const {
  return (pageIndex_.count(url) != 0 || files_.count(url) != 0) && removed_.count(url) == 0;
}

// The references to the URL stay in the other pages and become broken links. Its page or file is
// left out of Files().
void FixtureSite::Remove(const std::string& url) { removed_.insert(url); }

void FixtureSite::Retitle(const std::string& url, const std::string& title) {
  // The URL must be that of a page of the site; at() throws for any other.
  pages_[pageIndex_.at(url)].title = title;
}

bool FixtureSite::Excluded(const std::string& url) const {
  const std::string folder = Site("/private/");
  return url.compare(0, folder.size(), folder) == 0;
}

// Appends the URL's path to the folder, whichever site the URL belongs to, so the caller must pass
// the folder that goes with it.
std::string FixtureSite::FileOf(const std::string& siteFolder, const std::string& url) const {
  return siteFolder + url.substr(url.find('/', 7));
}

std::map<std::string, std::string> FixtureSite::Files(const std::string& siteFolder,
                                                      const std::string& otherFolder) const {
  auto folderOf = [&](const std::string& url) {
    return url.compare(0, otherUrl_.size(), otherUrl_) == 0 ? otherFolder : siteFolder;
  };
  std::map<std::string, std::string> files;
  for (const FixturePage& page : pages_) {
    // Built afresh at each call, so a title changed since the last call is in the text.
    if (!removed_.count(page.url)) files[folderOf(page.url) + page.path] = Html(page);
  }
  for (const auto& [url, bytes] : files_) {
    if (!removed_.count(url)) files[FileOf(folderOf(url), url)] = bytes;
  }
  return files;
}

bool FixtureSite::Write(const std::string& siteFolder, const std::string& otherFolder) const {
  bool written = true;
  // The &= does not stop at a failure, so the remaining files are still written. Files from an
  // earlier call are not deleted, even if their URLs have been removed since.
  for (const auto& [path, bytes] : Files(siteFolder, otherFolder)) written &= WriteFile(path, bytes);
  return written;
}

ExpectedMap FixtureSite::Expect(const ExploreLimits& limits) const {
  // A new Exploration for each call, so the site is unchanged and different limits can be tried on
  // it one after the other.
  return Exploration(*this, limits).Run();
}
