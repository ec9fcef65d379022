#pragma once
// SITE: the map of one explored site and the in-memory form of a Vistrel
// document. It owns everything of the map but the server record: the six
// object lists, the string pool, the URL table, the HTML scanner, the filter
// and label sets, the robots rules and the exploration state. Destroying it
// frees every object of the map.
#include <array>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/field_schema.h"
#include "document/progress.h"
#include "filters/label_set.h"
#include "filters/type_flag_set.h"
#include "html/html_scanner.h"
#include "model/map_objects.h"
#include "robot/robot_rules.h"
#include "robot/verify_work.h"

struct CompareWorkRecord;  // compare/compare_work.h

// The counts of SITE::NumberObjects come in this order of classes (the
// export's site block shows them so).
inline constexpr ObjectClass kCountOrder[] = {
    ObjectClass::kPage,     ObjectClass::kImage, ObjectClass::kGateway,
    ObjectClass::kInternet, ObjectClass::kMedia, ObjectClass::kLink,
};
using ObjectCounts = std::array<uint32_t, std::size(kCountOrder)>;
// Where the count of a class stands in ObjectCounts.
constexpr size_t CountIndexOf(ObjectClass cls) {
  for (size_t i = 0; i < std::size(kCountOrder); ++i) {
    if (kCountOrder[i] == cls) return i;
  }
  return std::size(kCountOrder);
}

// The exploring robot's callback: answer = callback(context,
// kProgressWorking, pages, links, images, gateways, internet services,
// media), the map's six counts; an answer of kExploreGoOn goes on, any other
// stops the exploration.
using ExploreCallback = int (*)(void* context, int state, uint32_t pages, uint32_t links,
                                uint32_t images, uint32_t gateways, uint32_t internet,
                                uint32_t media);

// A new map of a web site (SITE's constructor from a start address).
struct WebSiteStart {
  explicit WebSiteStart(const char* address) : startUrl(address) {}

  WebSiteStart& HomeFile(const char* file) {
    homeFile = file;
    return *this;
  }
  WebSiteStart& KeepCopies(uint8_t on = 1) {
    keepCopies = on;
    return *this;
  }
  WebSiteStart& RootPath(const char* folder) {
    rootPath = folder;
    return *this;
  }
  WebSiteStart& IgnoreRobots(uint8_t on = 1) {
    ignoreRobots = on;
    return *this;
  }
  WebSiteStart& TryPublishedMap(uint8_t on = 1) {
    tryPublishedMap = on;
    return *this;
  }

  const char* startUrl;            // an absolute "http://" address
  const char* homeFile = nullptr;  // names the home page's file, when given
  uint8_t keepCopies = 0;
  const char* rootPath = nullptr;  // the folder of the local copies
  uint8_t ignoreRobots = 0;
  uint8_t tryPublishedMap = 0;  // take the server's published map when it fits
};

// The common start of a new map (SITE::Init).
struct MapStart {
  MapStart& Kind(uint32_t mapKind) {
    kind = mapKind;
    return *this;
  }
  MapStart& Local(uint8_t on = 1) {
    local = on;
    return *this;
  }
  MapStart& KeepCopies(uint8_t on = 1) {
    keepCopies = on;
    return *this;
  }
  MapStart& CheckExternal(uint8_t on = 1) {
    checkExternal = on;
    return *this;
  }
  MapStart& Named(const char* text) {
    name = text;
    return *this;
  }
  MapStart& Noted(const char* text) {
    publicNotes = text;
    return *this;
  }
  MapStart& SiteRoot(const char* text) {
    siteRoot = text;
    return *this;
  }
  MapStart& RootPath(const char* folder) {
    rootPath = folder;
    return *this;
  }

  uint32_t kind = kKindSite;
  uint8_t local = 0;
  uint8_t keepCopies = 0;
  uint8_t checkExternal = 0;
  const char* name = nullptr;
  const char* publicNotes = nullptr;
  const char* siteRoot = nullptr;
  const char* rootPath = nullptr;
};

// What SITE::Compare does besides comparing, and the caller's lists of new,
// changed and orphaned objects (each may be null).
struct CompareOptions {
  // Update and update routes go together.
  CompareOptions& Updating(uint8_t on = 1) {
    update = updateRoutes = on;
    return *this;
  }
  CompareOptions& Lists(ObjectList* added, ObjectList* changed, ObjectList* orphaned) {
    newList = added;
    changedList = changed;
    orphanList = orphaned;
    return *this;
  }

  uint8_t update = 0;        // carry the source's annotations over
  uint8_t updateRoutes = 0;  // move main routes to follow the source's tree
  ObjectList* newList = nullptr;
  ObjectList* changedList = nullptr;
  ObjectList* orphanList = nullptr;
};

// Which links SITE::VerifyLinks verifies.
enum class Verify : uint8_t {
  kOffSite = 1,         // the links to other sites
  kOnSite = 2,          // the links that stay on the site
  kOnlyUnverified = 4,  // only targets not found yet
};
template <>
struct IsFlagEnum<Verify> : std::true_type {};
using VerifyFlags = Flags<Verify>;

struct SITE : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kSite;

  SERVER* Server = nullptr;  // owned by the map document
  PAGE* HomePage = nullptr;
  std::unique_ptr<CUrlTable> UrlTable;  // on Pool
  CHtmlScanner Scanner;
  const char* SiteRoot = nullptr;  // the site's root as given when the map was made
  StringPool Pool;
  const char* RootPath = nullptr;  // folder of the local copies: slashes, no trailing one
  std::unique_ptr<PathList> GatewayDirs;
  LinkList VisitQueue;  // links whose targets wait to be visited
  uint8_t bCarried = 0;  // carried in documents; 0 in every map made here
  uint8_t bKeepCopies = 0;
  uint8_t bDosNames = 0;  // mirrored file names in 8.3 form
  uint8_t bCheckExternal = 0;
  uint8_t bAllowExpansion = 1;
  uint8_t bLinksAsIcons = 0;
  uint8_t bModified = 1;
  uint8_t bObeyRobots = 1;
  int32_t PageLimit = -1;  // -1 no limit
  int32_t LevelLimit = -1;
  CDisplayFilter DisplayFilter;
  CPublishFilter PublishFilter;
  CSearchFilter SearchFilter;
  CLabelSet LabelSet;
  std::unique_ptr<CompareWorkRecord> CompareWork;  // only during a compare
  std::unique_ptr<VerifyWorkRecord> VerifyWork;    // only during a verification
  const FieldTypeTable* FieldTypes = nullptr;      // only while a document is read
  // The objects read from a document by number (slot 0 none); only while one
  // is read.
  std::vector<MapObject*> ON2PTable;
  std::unique_ptr<CRobotRules> RobotRules;
  lst_List<PAGE> Pages;
  lst_List<IMAGE> Images;
  lst_List<GATEWAY> Gateways;
  lst_List<MEDIA> Media;
  lst_List<INTERNET> Internet;
  lst_List<LINK> Links;
  int32_t CreationTime = -1;  // seconds since 1970
  int32_t CompareTime = -1;
  int32_t ThirdTime = -1;     // carried in documents only
  uint8_t bPublished = 0;     // read from a server's published map

  // An empty map for the map reader; it becomes the current SITE.
  SITE();
  // An empty map for a look at a document that may not become a map of its
  // own (a server's published map, checked before it is taken): it never
  // becomes the current SITE.
  struct Scratch {};
  explicit SITE(Scratch);
  // A new map of the web site whose home page is at the start address, with
  // the home page analysed once (create/map_creation.cpp). With
  // `tryPublishedMap` the map that the server publishes as "default.vtl" is
  // taken instead when it reads cleanly and belongs to the same host, port
  // and directory. The server record is made too (Server); the caller owns
  // it. The map becomes the current SITE.
  explicit SITE(const WebSiteStart& start);
  // A new map of a site kept as files under the folder of `homePath`, known
  // by `domain`, whose server programs lie in `cgiDirectory` (or none); its
  // documents are read from the disk, never fetched. As above otherwise.
  SITE(const char* domain, const char* homePath, const char* cgiDirectory);
  // Frees every object (links, internet services, media, gateways, images,
  // then pages) before the pool, the URL table and the rest. The current
  // SITE is cleared when it is this one.
  ~SITE();

  // The common start of a new map: a fresh pool, URL table and gateway list
  // (what the map held is freed first), the given kind, flags and texts,
  // the root path with slashes and without a trailing separator, the
  // creation time now. The map becomes the current SITE. Returns 0.
  int Init(const MapStart& start);

  // Makes this map the current SITE.
  void MakeCurrent();
  // The folder of the local copies: backslashes as slashes, one trailing
  // separator dropped, interned; none for a null folder.
  void SetRootPath(const char* folder);

  // A home path split into its directory and file, backslashes turned into
  // slashes. Without a given file, a path without a slash is the file (and
  // there is no directory), and a path whose last slash stands before its
  // last dot, not at its end, is cut at that slash. One trailing slash is
  // dropped from the directory.
  struct HomePath {
    bool hasDirectory = false;
    std::string directory;
    std::string file;
  };
  static HomePath SplitHomePath(const char* path, const char* file);

  // The first object of the class whose URL is equal to `url`, or null.
  PAGE* FindPage(const CUrl* url) const;
  IMAGE* FindImage(const CUrl* url) const;
  GATEWAY* FindGateway(const CUrl* url) const;
  MEDIA* FindMedia(const CUrl* url) const;
  INTERNET* FindInternet(const CUrl* url) const;
  // The first link that matches a link of another map: by the URLs of its
  // page and target, or, by numbers, by its kind and the numbers of its page
  // and target (the other link, its page and its target all numbered); in
  // both cases with the same RealURL text.
  LINK* FindLink(const LINK& other, bool byNumbers) const;

  // The number of media objects. Unless audio, video and application are
  // all null, the given counters are set to the media by content kind:
  // application 0x2000-0x2FFF, video 0x4000-0x4FFF, audio 0x5000-0x5FFF, text
  // 0x0001-0x0FFF; other kinds count nowhere.
  uint32_t CountMedia(uint32_t* audio, uint32_t* video, uint32_t* application,
                      uint32_t* text) const;

  // Numbers the objects for a save or an export: 1 upward across pages,
  // images, gateways, media, internet services, then links, -1 for an object
  // left out. An object is numbered when the mode takes it (0 every object;
  // 1 and 5 the display filter, 3 the publish filter, 4 the search filter;
  // others none) and its parent page is numbered; objects on a parent cycle
  // are left out. A link is left out with its page or target, and otherwise
  // numbered when the mode takes it or it is its target's main route. The
  // counts come in the order of kCountOrder. Returns 0.
  int NumberObjects(int mode, ObjectCounts& counts);

  // Writes the map as a Vistrel document (document/map_writer.cpp): the
  // objects and fields that the save filter record in force lets through,
  // LZSS-compressed when `compress` is not 0. When the callback stopped it
  // (kMapStopped) the file is untouched; when the file could not be written
  // (kMapCannotOpen, after "Can't Open Map File." was shown) the old file is
  // kept.
  MapResult WriteMap(const char* path, int compress, ProgressCallback callback, void* context);
  // Reads a Vistrel document into this default-constructed map
  // (document/map_reader.cpp): kMapReadStopped when the callback stopped it,
  // kMapCannotOpen when the file cannot be opened or is damaged,
  // kMapWrongVersion for a version not accepted; after any failure the map
  // holds no objects.
  MapResult ReadMap(const char* path, ProgressCallback callback, void* context);

  // True when `url` lies within the site (the map's own URL).
  bool IsWithinSite(const CUrl* url) const;

  // Compares this map (the target, typically a fresh exploration) with an
  // older map of the same site (the source) object by object, finding each
  // target object's counterpart by URL. Lists the target's new and changed
  // objects and the source's orphaned ones in the options' lists. With
  // `update`, carries the source's annotations over to the target; with
  // `updateRoutes`, moves the target's main routes to follow the source's
  // tree. The callback is called once per object; kMapStopped when it
  // stopped the work (compare/compare.cpp).
  MapResult Compare(SITE& source, const CompareOptions& options, ProgressCallback callback,
                    void* context);

  // Writes the map as tab-separated text: the site block, a header line and
  // one line per object. `mask` (6 bytes, 45 bits; null for all) selects the
  // kinds of objects and the columns. kMapStopped when the callback stopped
  // it, kMapCannotOpen when the file cannot be created or written
  // (export/export.cpp).
  MapResult Export(const char* path, const uint8_t* mask, ProgressCallback callback, void* context);

  // Starts an exploration (robot/explore.cpp): sets the limits (0 is none),
  // loads the robots rules when the map obeys them and has none, and
  // analyses the start page (the home page when null), which queues its
  // first-discovery children. Without a callback it answers kExploreGoesOn
  // and the caller steps the robot with ExploreStep(true) until that returns
  // false; with one it steps while the callback answers kExploreGoOn, ends
  // the exploration and answers kExploreEnded.
  ExploreResult Explore(uint8_t checkExternal, int32_t pageLimit, int32_t levelLimit,
              ExploreCallback callback, void* context, PAGE* startPage);
  // Visits the target of the first queued link, within the limits. True
  // while the exploration goes on; false once it has ended (queue empty,
  // page limit reached, or goOn false), the queue then being empty.
  bool ExploreStep(bool goOn);

  // Verifies the targets of the map's links with header requests
  // (robot/verify_links.cpp): the links that stay on the site, those to
  // other sites, or both; each target at most once. The callback gets
  // (context, kProgressWorking, links walked, link count) before each step
  // and once more with kProgressFinished at the end; an answer of
  // kProgressStop stops. Answers kMapOk.
  MapResult VerifyLinks(VerifyFlags links, ProgressCallback callback, void* context);
  // Handles the current link unless answer is kProgressStop. True while the run goes
  // on; false when it has ended (the work record is then gone).
  bool VerifyStep(int answer);

 private:
  bool TakenByMode(int mode, const MapObject* object) const;
  void FreeObjects();
};

// The map most recently made or initialised, or null.
SITE* CurrentSite();

// Sets of record classes that a number read from a document may name.
using ClassMask = uint32_t;
constexpr ClassMask ClassBit(ObjectClass c) { return 1u << static_cast<unsigned>(c); }
inline constexpr ClassMask kTargetClasses =
    ClassBit(ObjectClass::kPage) | ClassBit(ObjectClass::kImage) |
    ClassBit(ObjectClass::kGateway) | ClassBit(ObjectClass::kMedia) |
    ClassBit(ObjectClass::kInternet);

// The object read under `number` from a document (`site`'s ON2P table):
// null for 0. Returns 0, or -1 when no object was read under the number or
// it is not of a class in `expected`; the reader then refuses the document.
int ON2P(const SITE& site, uint32_t number, ClassMask expected, MapObject** object);
