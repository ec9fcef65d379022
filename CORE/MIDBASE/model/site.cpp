/*
 * Sets up and empties a map, looks its objects up, and numbers them for a save or an export.
 * Names, notes and paths are interned in the map's Pool, on which the gateway list and URL table
 * are also built, so Init tears the old map down in a fixed order before filling the new one.
 * Lookups walk the object lists in list order and the first match wins. NumberObjects writes
 * ObjectNumber into the objects, and the by-number form of FindLink compares those values. One
 * file-level pointer names the current SITE.
 */
#include "model/site.h"

#include <cstring>
#include <ctime>

#include "compare/compare_work.h"
#include "model/page_tree.h"
#include "services/engine_services.h"

namespace {

// Not an owner: the destructor clears it only when it names the map being destroyed, so destroying
// a scratch or superseded map leaves the current one in place.
SITE* current = nullptr;

// Media counters by content kind range.
struct MediaRange {
  uint32_t low;
  uint32_t high;
  int counter;  // index into the counters of CountMedia
};
// The ranges do not overlap, so an object counts at most once; kind 0, used for media without a
// URL, falls in none.
constexpr MediaRange kMediaRanges[] = {
    {0x2000, 0x2FFF, 2},  // application
    {0x4000, 0x4FFF, 1},  // video
    {0x5000, 0x5FFF, 0},  // audio
    {0x0001, 0x0FFF, 3},  // text
};

// Null and empty texts count as equal.
bool SameText(const char* a, const char* b) {
  return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// Two missing objects are not the same here, so a link lacking its page or target matches nothing
// by URL.
bool SameUrl(const DocumentObject* a, const DocumentObject* b) {
  return a && b && a->ObjectURL && b->ObjectURL && a->ObjectURL->IsEqual(*b->ObjectURL);
}

template <class T>
T* FindByUrl(const lst_List<T>& list, const CUrl* url) {
  if (!url) return nullptr;
  for (T* object : list) {
    if (object->ObjectURL && object->ObjectURL->IsEqual(*url)) return object;
  }
  return nullptr;
}

// The root path as kept: one trailing separator dropped, backslashes as
// slashes.
std::string NormalisedRootPath(const char* folder) {
  std::string path = folder;
  // Only one separator goes: "C:\web\" becomes "C:/web", while "/" alone becomes the empty text.
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// NumberObjects gives out -1 or numbers from 1, so the 0 for a missing object cannot equal a
// number it gave.
int32_t NumberOf(const MapObject* object) { return object ? object->ObjectNumber : 0; }

}  // namespace

SITE* CurrentSite() { return current; }

SITE::SITE() : SITE(Scratch{}) { current = this; }

SITE::SITE(Scratch) : DocumentObject(kClass) {
  DisplayFilter.InitDefaults();
  PublishFilter.InitDefaults();
  SearchFilter.InitDefaults();
  LabelSet.InitDefaults();
  GatewayDirs = PathList::Create(&Pool);
  UrlTable = std::make_unique<CUrlTable>(&Pool);
  bDosNames = static_cast<uint8_t>(Services().GetOptionInt(kOptForceDOSNaming) != 0);
}

SITE::~SITE() {
  if (current == this) current = nullptr;
}

// HomePage and the ON2P table point at objects in these lists without owning them, so they are
// cleared too and cannot dangle.
void SITE::FreeObjects() {
  lst_FreeNodes(&VisitQueue);
  lst_FreeNodes(&Links);
  lst_FreeNodes(&Internet);
  lst_FreeNodes(&Media);
  lst_FreeNodes(&Gateways);
  lst_FreeNodes(&Images);
  lst_FreeNodes(&Pages);
  HomePage = nullptr;
  ON2PTable.clear();
}

int SITE::Init(const MapStart& start) {
  bPublished = 0;
  bModified = 1;
  // What the map held goes before the pool that holds its texts.
  FreeObjects();
  // Both are built on Pool and must go before Pool.Init; they are made anew afterwards.
  GatewayDirs.reset();
  UrlTable.reset();
  HyperLink = LocalPath = SourcePath = RootPath = nullptr;
  Pool.Init();
  ObjectType = start.kind;
  bLocal = start.local;
  bKeepCopies = start.keepCopies;
  bCheckExternal = start.checkExternal;
  bCarried = 0;
  // The texts of `start` are read after the pool was reset, so they must not lie in this map's own
  // pool.
  Name = Pool.Intern(start.name);
  PublicNotes = Pool.Intern(start.publicNotes);
  SiteRoot = Pool.Intern(start.siteRoot);
  GatewayDirs = PathList::Create(&Pool);
  PrivateNotes = Owner = nullptr;
  CompareWork.reset();
  VerifyWork.reset();
  RobotRules.reset();
  FieldTypes = nullptr;
  bLinksAsIcons = 0;
  bAllowExpansion = 1;
  CreationTime = static_cast<int32_t>(std::time(nullptr));
  CompareTime = ThirdTime = -1;
  bObeyRobots = 1;
  UrlTable = std::make_unique<CUrlTable>(&Pool);
  SetRootPath(start.rootPath);
  bDosNames = static_cast<uint8_t>(Services().GetOptionInt(kOptForceDOSNaming) != 0);
  current = this;
  AssignObjectType(ObjectTypeRef, *this);
  DisplayFilter.InitDefaults();
  PublishFilter.InitDefaults();
  SearchFilter.InitDefaults();
  LabelSet.InitDefaults();
  return 0;
}

void SITE::MakeCurrent() { current = this; }

void SITE::SetRootPath(const char* folder) {
  RootPath = folder ? Pool.Intern(NormalisedRootPath(folder).c_str()) : nullptr;
}

SITE::HomePath SITE::SplitHomePath(const char* path, const char* file) {
  HomePath split;
  std::string buffer = path ? path : "";
  for (char& c : buffer) {
    if (c == '\\') c = '/';
  }
  split.file = file ? file : "";
  if (split.file.empty()) {
    const size_t slash = buffer.rfind('/');
    // A null or empty path without a file also ends here, with an empty file and no directory.
    if (slash == std::string::npos) {
      split.file = buffer;
      return split;
    }
    const size_t dot = buffer.rfind('.');
    // "C:\web\index.htm" gives "C:/web" and "index.htm". In "/srv/v1.2/site" the last dot stands
    // before the last slash, so the whole path is the directory and the file stays empty.
    if (buffer.back() != '/' && dot != std::string::npos && slash < dot) {
      split.file = buffer.substr(slash + 1);
      buffer.resize(slash);
    }
  }
  if (!buffer.empty() && buffer.back() == '/') buffer.pop_back();
  split.hasDirectory = true;
  split.directory = buffer;
  return split;
}

PAGE* SITE::FindPage(const CUrl* url) const { return FindByUrl(Pages, url); }
IMAGE* SITE::FindImage(const CUrl* url) const { return FindByUrl(Images, url); }
GATEWAY* SITE::FindGateway(const CUrl* url) const { return FindByUrl(Gateways, url); }
MEDIA* SITE::FindMedia(const CUrl* url) const { return FindByUrl(Media, url); }
INTERNET* SITE::FindInternet(const CUrl* url) const { return FindByUrl(Internet, url); }

LINK* SITE::FindLink(const LINK& other, bool byNumbers) const {
  if (byNumbers && (other.ObjectNumber == -1 || !other.ParentPage || !other.Referenced ||
                    other.ParentPage->ObjectNumber == -1 || other.Referenced->ObjectNumber == -1)) {
    return nullptr;
  }
  for (LINK* link : Links) {
    if (!SameText(link->RealURL, other.RealURL)) continue;
    const bool same =
        byNumbers ? link->ObjectType == other.ObjectType &&
                        NumberOf(link->ParentPage) == other.ParentPage->ObjectNumber &&
                        NumberOf(link->Referenced) == other.Referenced->ObjectNumber
                  : SameUrl(link->ParentPage, other.ParentPage) &&
                        SameUrl(link->Referenced, other.Referenced);
    if (same) return link;
  }
  return nullptr;
}

uint32_t SITE::CountMedia(uint32_t* audio, uint32_t* video, uint32_t* application,
                          uint32_t* text) const {
  // `text` alone does not start a count: its counter is then left as it was.
  if (!audio && !video && !application) return Media.count;
  uint32_t* counters[] = {audio, video, application, text};
  for (uint32_t* counter : counters) {
    if (counter) *counter = 0;
  }
  for (const MEDIA* media : Media) {
    const uint32_t kind = media->ObjectURL ? media->ObjectURL->contentKind : 0;
    for (const MediaRange& range : kMediaRanges) {
      if (kind >= range.low && kind <= range.high && counters[range.counter]) {
        ++*counters[range.counter];
      }
    }
  }
  return Media.count;
}

bool SITE::TakenByMode(int mode, const MapObject* object) const {
  switch (mode) {
    case 0:
      return true;
    case 1:
    case 5:
      return DisplayFilter.IsVisible(object, false);
    case 3:
      return PublishFilter.IsVisible(object, false);
    case 4:
      return SearchFilter.IsVisible(object, false);
    default:
      return false;
  }
}

int SITE::NumberObjects(int mode, ObjectCounts& counts) {
  // A page needs its parent's value as well as its own, so one page left out takes its whole
  // subtree with it.
  auto rule = [this, mode](const PAGE* page, const bool* parentNumbered) {
    return TakenByMode(mode, page) && (!parentNumbered || *parentNumbered);
  };
  // Remembers each page's answer, so parents may stand later in the list than their children;
  // false is the value for pages on or below a parent cycle.
  PageTree<bool, decltype(rule)> numbered(Pages.count, rule, false);
  int32_t nextNumber = 1;
  auto number = [&nextNumber](MapObject* object, bool taken, uint32_t& count) {
    // The number advances only for objects taken, so there are no gaps: three pages and two images
    // get 1 to 3 and 4 to 5.
    object->ObjectNumber = taken ? nextNumber++ : -1;
    if (taken) ++count;
  };
  auto underNumberedPage = [&](const MapObject* object) {
    return TakenByMode(mode, object) && (!object->ParentPage || numbered.Of(object->ParentPage));
  };
  counts.fill(0);
  auto count = [&counts](ObjectClass cls) -> uint32_t& { return counts[CountIndexOf(cls)]; };
  for (PAGE* page : Pages) number(page, numbered.Of(page), count(PAGE::kClass));
  for (IMAGE* image : Images) number(image, underNumberedPage(image), count(IMAGE::kClass));
  for (GATEWAY* gateway : Gateways) {
    number(gateway, underNumberedPage(gateway), count(GATEWAY::kClass));
  }
  for (MEDIA* media : Media) number(media, underNumberedPage(media), count(MEDIA::kClass));
  for (INTERNET* service : Internet) {
    number(service, underNumberedPage(service), count(INTERNET::kClass));
  }
  // Links must come last, because they test the ObjectNumber that the loops above gave their page
  // and target.
  for (LINK* link : Links) {
    const bool endLeftOut = (link->ParentPage && link->ParentPage->ObjectNumber == -1) ||
                            (link->Referenced && link->Referenced->ObjectNumber == -1);
    // A main route is kept even when the mode hides the link, so a numbered target does not lose
    // the link from its numbered parent page.
    const bool mainRoute = link->ParentPage && link->Referenced &&
                           link->Referenced->ParentPage == link->ParentPage;
    number(link, !endLeftOut && (TakenByMode(mode, link) || mainRoute), count(LINK::kClass));
  }
  return 0;
}

bool SITE::IsWithinSite(const CUrl* url) const {
  return url && ObjectURL && url->IsWithin(*ObjectURL);
}

int ON2P(const SITE& site, uint32_t number, ClassMask expected, MapObject** object) {
  *object = nullptr;
  // 0 means no object and is accepted whatever `expected` holds.
  if (number == 0) return 0;
  MapObject* found = number < site.ON2PTable.size() ? site.ON2PTable[number] : nullptr;
  // With kTargetClasses, for example, the number of a link is refused, and `*object` stays null.
  if (!found || !(expected & ClassBit(found->RecordClass))) return -1;
  *object = found;
  return 0;
}
