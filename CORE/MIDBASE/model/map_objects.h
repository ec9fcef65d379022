#pragma once
// The objects of a site map: pages, images, gateways (server-side programs),
// media files, internet services, the links between them, the server record
// and, built on the same bases, the SITE itself (model/site.h).
//
// The records are plain structures without virtual operations. Every object
// but the server record belongs to its SITE through the list of its class and
// is freed with the SITE; link lists of pages, routes and headings hold
// pointers only. The full constructors are the Create operations: each makes
// the object, links it into its SITE's list and returns it (owned by the
// SITE). The default constructors serve the map reader, which fills the
// fields and links the objects itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "model/flags.h"
#include "model/lists.h"
#include "model/object_classes.h"
#include "model/path_list.h"
#include "model/results.h"
#include "model/string_pool.h"
#include "types/object_types.h"
#include "url/url.h"
#include "url/url_table.h"

struct SITE;
class PageChildren;
struct PAGE;
struct LINK;
struct CSearchCriterion;
struct DisplayEntry;
class CTypeFlagSet;

// The level of an object that hangs under an object of `level` (kept at the
// largest level a damaged document can give).
inline int32_t LevelBelow(int32_t level) { return level < INT32_MAX ? level + 1 : level; }

// What a new object of a map starts with, besides its URL (the Create
// operations): the page it hangs under (none for the home page) and its
// level, its kind, and texts interned in the SITE's pool.
struct NewObject {
  NewObject(uint32_t objectKind, PAGE* parentPage, int32_t objectLevel)
      : kind(objectKind), parent(parentPage), level(objectLevel) {}

  NewObject& Named(const char* text) {
    name = text;
    return *this;
  }
  NewObject& Noted(const char* text) {
    note = text;
    return *this;
  }
  NewObject& Local(uint8_t on = 1) {
    local = on;
    return *this;
  }
  NewObject& Framed(uint8_t on = 1) {
    frame = on;
    return *this;
  }

  uint32_t kind;
  PAGE* parent;
  int32_t level;
  const char* name = nullptr;
  const char* note = nullptr;  // PublicNotes and HyperLink
  uint8_t local = 0;           // its document is a file of a local tree
  uint8_t frame = 0;           // first reached through a FRAME tag
};

// What an image reference adds (IMAGE::Create).
struct ImageFacts {
  ImageFacts& Alt(const char* text) {
    alt = text;
    return *this;
  }
  ImageFacts& Map(uint8_t on = 1) {
    isMap = on;
    return *this;
  }
  ImageFacts& InLine(uint8_t on = 1) {
    inLine = on;
    return *this;
  }

  const char* alt = nullptr;
  uint8_t isMap = 0;   // the IMG tag had ISMAP
  uint8_t inLine = 0;  // IMG or BODY BACKGROUND, not an anchor
};

// A new link (LINK::Create): its kind, the reference's text and address as
// written in the page.
struct NewLink {
  explicit NewLink(uint32_t linkKind, const char* linkText = nullptr,
                   const char* linkAddress = nullptr)
      : kind(linkKind), text(linkText), address(linkAddress) {}

  NewLink& Virtual(uint8_t on = 1) {
    isVirtual = on;
    return *this;
  }
  NewLink& TargetKind(uint32_t kindOfTarget) {
    targetKind = kindOfTarget;
    return *this;
  }

  uint32_t kind;
  const char* text;
  const char* address;
  uint8_t isVirtual = 0;
  // The target's kind as the link keeps it; the target's own when none.
  std::optional<uint32_t> targetKind;
};

// One reference that page analysis found (PAGE::AddReference).
struct PageReference {
  explicit PageReference(uint32_t objectKind) : kind(objectKind) {}

  uint32_t kind;  // of a new object: kKindPage, kKindGateway, kKindImage, kKindInternet, kKindMedia
  const char* text = nullptr;     // the link's HyperLink, a new object's notes and HyperLink
  const char* address = nullptr;  // the link's RealURL
  const char* name = nullptr;     // a new gateway's Name, a new image's AltString
  uint8_t isMap = 0;
  uint8_t inLine = 0;
  uint8_t frame = 0;
};

// What PAGE::ListChildren does besides listing.
enum class Listing : uint8_t {
  kProbeUnanalysed = 1,    // pages not analysed yet are looked at for children
  kAnalyseWhenNeeded = 2,  // a page not analysed yet is analysed first
  kLinksAsTargets = 4,     // a link shows its target
  kSkipRobots = 8,         // that analysis does not ask the robots rules
};
template <>
struct IsFlagEnum<Listing> : std::true_type {};
using ListingFlags = Flags<Listing>;

// MapObject::RecordClass is the class the object was made as. It never
// changes, whatever kind a damaged document gives the object, so that a
// record is only ever used as what it is.

// The base of every object, the SITE and the server record included.
struct MapObject {
  MapObject* prev = nullptr;  // links in the SITE's list of the object's class
  MapObject* next = nullptr;
  int32_t ObjectNumber = -1;  // -1 until numbered for a save or an export
  uint32_t ObjectType = 0;    // kind code
  PAGE* ParentPage = nullptr; // for a link: the page that holds the reference
  uint8_t bVisible = 1;
  uint8_t bIsOpen = 0;        // the object's item is expanded in the map tree
  const ObjectClass RecordClass;
  int32_t Level = 0;          // depth in the tree of main routes; the home page is 1
  ObjectTypeHolder ObjectTypeRef;
  uint8_t bMatched = 0;       // work flags of compare and update
  uint8_t bChanged = 0;
  const char* HyperLink = nullptr;  // pooled; for a link the reference's text

  // Gives the object another kind and the display type that goes with it
  // (a page that turns out to hold a form, a link whose kind a main-route
  // change decides).
  void SetKind(uint32_t kind);

  // Makes `link` this object's main route: this object moves under the
  // link's page. The link becomes a first-discovery link, in that page's
  // first-discovery list only; the former route from the old parent page
  // moves, when it stands in one of that page's lists, to its list of the
  // kind the new levels give it; the levels below this object follow.
  // Refused when this is no target of the link or a page would become its
  // own ancestor; with `testOnly` nothing changes. With `children` (an
  // index of the map, kept up to date by the change), only the moved page's
  // own subtree is walked to re-level it, else the whole map.
  RouteResult SetMainRoute(LINK* link, bool testOnly, PageChildren* children = nullptr);

  // Whether one of the criterion's fields that apply to this object's class
  // holds (search/search_fields.cpp).
  bool MatchesQuery(const CSearchCriterion& criterion) const;

  // The entries of the map tree from this object up through its parent
  // pages to the topmost page, the topmost last; null when a parent page
  // does not reach its child by a first-discovery or other-site link
  // (display/display_lists.cpp).
  std::unique_ptr<lst_List<DisplayEntry>> ListRoutes();
  // Opens the object with helper application `helperIndex` through the
  // launcher, fetching a copy first when the helper needs a file. Returns
  // the launcher's result, or 0 when there is no launch record or the copy
  // could not be had (display/open_in_browser.cpp).
  int OpenInBrowser(uint8_t helperIndex);

  // The exploring robot's visit of this object by its class's visit rule
  // (robot/explore.cpp): a page is analysed (its first-discovery children
  // queued with queueChildren); an image, gateway or medium not yet answered
  // with kStatusHttpOk is requested; internet services are never requested.
  // Returns 0.
  int Revisit(SITE& map, bool queueChildren);

  MapObject(const MapObject&) = delete;
  MapObject& operator=(const MapObject&) = delete;

 protected:
  explicit MapObject(ObjectClass recordClass) : RecordClass(recordClass) {}
  ~MapObject() = default;
};

// `object` as a T when it was made as one, else null.
template <class T>
T* As(MapObject* object) {
  return object && object->RecordClass == T::kClass ? static_cast<T*>(object) : nullptr;
}

struct DocumentObject;

// `object` as a DocumentObject (every class but links), else null.
DocumentObject* AsDocument(MapObject* object);
// Whether the robot ever requests an object of this class (internet
// services are only recorded).
bool IsRequested(const MapObject& object);

// The base of every object but links.
struct DocumentObject : MapObject {
  std::unique_ptr<CObjectUrl> ObjectURL;  // points back to this object
  const char* Name = nullptr;             // pooled texts
  const char* PublicNotes = nullptr;
  const char* PrivateNotes = nullptr;
  const char* Owner = nullptr;
  uint8_t bLocal = 0;     // read from a local file or kept as a local copy
  uint8_t bShowTo = 1;
  uint8_t bDynamic = 1;   // a page not analysed yet
  uint8_t bInstance = 0;  // the object was found
  uint8_t bFrame = 0;     // first reached through a FRAME tag
  uint8_t bExcluded = 0;  // refused by robots rules
  int32_t References = 0;
  int32_t FetchNumber = -1;  // temp file of the last fetch while held
  const char* LocalPath = nullptr;
  const char* SourcePath = nullptr;
  lst_List<lst_Node<LINK>> Routes;  // the links that reach this object, one per page

  // Whether Routes holds a link from `page`. A long list keeps an index of
  // its pages, brought up to date with the nodes appended since (Routes
  // only ever grow at their tail, and a link keeps its page).
  bool HasRouteFrom(const PAGE* page);

  // Gives the object `url` and points the URL back to it.
  void SetObjectUrl(std::unique_ptr<CObjectUrl> url);

  // Gets the object's document (GET) or its response head (headOnly) and
  // records what the server said; a local object's file is read instead.
  // Robots rules are checked unless skipRobots. True on success.
  bool Fetch(SITE& map, bool headOnly, bool skipRobots);
  // Gives the document that a GET left in a temp file its lasting name: a
  // copy in the map's mirror of the site, else the temp file with the
  // extension of its kind. Returns the new LocalPath.
  const char* StoreMirrorCopy(SITE& map);
  // Lets go of what the last fetch left on disk; kept copies and files of a
  // local tree stay.
  void ReleaseFetched();

 protected:
  explicit DocumentObject(ObjectClass recordClass) : MapObject(recordClass) {}
  ~DocumentObject() = default;

  // The fields every full constructor sets; texts go to the SITE's pool.
  void SetCommonFields(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url);
  // LocalPath from the URL under the server record's root.
  void SetLocalPathUnderServerRoot(SITE& site, const char* defaultName);

 private:
  struct RouteIndex {
    uint32_t indexed = 0;  // nodes of Routes taken in, from its head
    std::unordered_set<const PAGE*> pages;
  };
  std::unique_ptr<RouteIndex> routeIndex_;  // made once Routes grow long
};

// The six link lists of a page, in their order.
enum PageLinkList : int {
  kLinksWithinPage,       // 0x4001
  kLinksFirstDiscovery,   // 0x4003
  kLinksDeeper,           // 0x4006
  kLinksSameLevel,        // 0x4005
  kLinksUpward,           // 0x4004
  kLinksOtherSite,        // 0x4002
  kPageLinkLists
};

using LinkList = lst_List<lst_Node<LINK>>;
using TextList = lst_List<lst_Node<const char>>;
// Objects of any class, listed for a report (compare and update, search).
using ObjectList = lst_List<lst_Node<MapObject>>;

inline constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

struct PAGE : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kPage;

  SITE* site = nullptr;
  const char* Title = nullptr;
  const char* HTMLVersion = nullptr;
  const char* Base = nullptr;  // the address of the page's BASE tag
  uint32_t PageSize = 0;       // kUnknownSize unknown
  uint32_t TotalSize = 0;      // page and inline images; kUnknownSize when any is unknown
  uint8_t bIncludeFrom = 1;
  uint8_t treeMark = 0;        // scratch of one walk of the page tree; 0 outside it
  TextList Headings;
  LinkList Links[kPageLinkLists];
  int32_t BrokenLinks = 0;     // links from here to objects not found

  // The entries the map tree shows under this page: its first-discovery
  // children, its other links and the links through which it is reached, as
  // the map's display filter lets them through; null when there are none or
  // the page is not analysed and the flags do not ask for the analysis
  // (display/display_lists.cpp).
  std::unique_ptr<lst_List<DisplayEntry>> ListChildren(ListingFlags flags);
  // Whether `filter` shows anything of what ListChildren lists.
  bool HasVisibleChildren(const CTypeFlagSet& filter) const;

  PAGE() : DocumentObject(kClass) {}

  // A page as `object` says. Without a URL one is made from `address`
  // resolved against the SITE's own URL, in the SITE's URL table. A local
  // page's LocalPath lies under the server record's root, and the size and
  // time of that file, when it exists, become the page's sizes and the URL's
  // date.
  static PAGE* Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url,
                      const char* address = nullptr);

  // The list that holds links of `kind`, or null for a kind that has none.
  LinkList* LinksOfKind(uint32_t kind);

  // Reads the page once (fetched, or from the local tree) and turns its
  // references into objects and links; with queueChildren its first-discovery
  // children join the visit queue, also when it was analysed before.
  AnalyseResult Analyse(bool queueChildren, bool skipRobots);
  // Records one reference from this page to `url` (a record of the map's URL
  // table; a new object takes it over) as a new object of the reference's
  // kind, or counts it for the object the URL belongs to. Returns the
  // referenced object.
  DocumentObject* AddReference(CObjectUrl* url, const PageReference& reference);
  // The first link of `list` to `target`, or null.
  static LINK* FindLinkTo(const LinkList& list, const DocumentObject* target);
};

struct IMAGE : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kImage;

  const char* AltString = nullptr;
  uint8_t bIsMap = 0;               // the IMG tag had ISMAP
  uint8_t bInLine = 0;              // IMG or BODY BACKGROUND, not an anchor
  DocumentObject* ImageMap = nullptr;  // the anchor target round an ISMAP image
  int32_t Size = -1;                // bytes, -1 unknown

  IMAGE() : DocumentObject(kClass) {}

  // A local image's Size is that of its file under the server record's root.
  static IMAGE* Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url,
                       const ImageFacts& image = ImageFacts());
};

struct GATEWAY : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kGateway;

  uint16_t Language = 0;    // 0 unknown, 1 "PERL", 2 "C", 3 "Visual Basic"
  uint8_t bPost = 1;
  uint16_t ReturnType = 0;  // 0 unknown, 1 "URL", 2 "HTML", 3 "Either URL or HTML"

  GATEWAY() : DocumentObject(kClass) {}

  static GATEWAY* Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url);
};

struct MEDIA : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kMedia;

  MEDIA() : DocumentObject(kClass) {}

  static MEDIA* Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url);
};

struct INTERNET : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kInternet;

  INTERNET() : DocumentObject(kClass) {}

  // Kind 0x7000 is refined by the URL's scheme (ftp, mailto, gopher, news,
  // wais); telnet and snews keep it.
  static INTERNET* Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url);
};

struct LINK : MapObject {
  static constexpr ObjectClass kClass = ObjectClass::kLink;

  DocumentObject* Referenced = nullptr;  // the target
  uint32_t TargetKind = 0;               // the target's kind when the link was made
  int32_t NumRefs = 0;                   // references from the page to the target
  uint8_t bVirtual = 0;
  uint8_t bBetweenSites = 0;
  const char* RealURL = nullptr;         // the address as written in the page

  LINK() : MapObject(kClass) {}

  // A link from `source` to `target` carrying the reference's text and
  // address. A target not found counts as a broken link of the source. The
  // link joins the target's routes unless one from the same page is there.
  static LINK* Create(SITE& site, PAGE& source, DocumentObject& target, const NewLink& link);

  // Makes the link `object` its target's main route (SetMainRoute); refused
  // when the object is not a link.
  static RouteResult MakeMainRoute(MapObject* object);
};

// The map's server record: owned by the map document, not by the SITE. Its
// texts live in its own pool.
struct SERVER : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kServer;

  const char* ServerDomain = nullptr;  // the host name
  uint8_t ServerIPAddress[4] = {};
  const char* ServerRoot = nullptr;    // the site's directory on the server
  const char* HomeFile = nullptr;      // the home page's file name
  std::unique_ptr<CUrlTable> UrlTable;
  StringPool Pool;
  TextList Texts;                      // carried in map documents
  std::unique_ptr<PathList> PathLists[2];
  const char* MimeVersion = nullptr;
  const char* ServerSoftware = nullptr;

  // What a new server record starts with.
  struct Start {
    // The domain is the host name too.
    Start& Host(const char* name) {
      domain = hostName = name;
      return *this;
    }
    Start& Noted(const char* text) {
      note = text;
      return *this;
    }
    Start& Local(uint8_t on = 1) {
      local = on;
      return *this;
    }
    Start& Address(const uint8_t (&bytes)[4]) {
      for (int i = 0; i < 4; ++i) address[i] = bytes[i];
      return *this;
    }
    Start& Root(const char* directory) {
      serverRoot = directory;
      return *this;
    }
    Start& HomeFile(const char* file) {
      homeFile = file;
      return *this;
    }

    uint32_t kind = kKindServer;
    const char* domain = nullptr;  // its Name
    const char* note = nullptr;    // its PublicNotes
    uint8_t local = 0;
    const char* hostName = nullptr;  // ServerDomain; the object URL is "http://" and it
    uint8_t address[4] = {};
    const char* serverRoot = nullptr;
    const char* homeFile = nullptr;
  };

  // For the map reader: every text null, the address 0.
  SERVER();
  explicit SERVER(const Start& start);
  ~SERVER() = default;
};
