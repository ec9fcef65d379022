#include "model/map_objects.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "model/site.h"
#include "model/text_helpers.h"

namespace {

// Internet service kinds by URL scheme id; other schemes keep 0x7000.
constexpr struct {
  uint16_t schemeId;
  uint32_t kind;
} kSchemeKinds[] = {
    {kSchemeMailto, kKindMailto}, {kSchemeGopher, kKindGopher}, {kSchemeFtp, kKindFtp},
    {kSchemeWais, kKindWais},     {kSchemeNews, kKindNews},
};

// The link list of each link kind.
constexpr struct {
  // The lists do not follow the numeric order of the kinds, so the pairing needs a table: 0x4006
  // belongs to index 2 of PAGE::Links, while 0x4002 belongs to index 5.
  uint32_t kind;
  PageLinkList list;
} kLinkLists[] = {
    {kKindLinkWithinPage, kLinksWithinPage}, {kKindLinkFirstDiscovery, kLinksFirstDiscovery},
    {kKindLinkDeeper, kLinksDeeper},         {kKindLinkSameLevel, kLinksSameLevel},
    {kKindLinkUpward, kLinksUpward},         {kKindLinkOtherSite, kLinksOtherSite},
};

// A new URL record for a page's address in the SITE's URL table; none for a
// missing or refused address. The table's record is kept when it already
// holds the address for no object. A record that belongs to another object
// (or is no object URL) stays where it is: the page keeps a record of its
// own, unregistered, with the content that the table's record knows.
std::unique_ptr<CObjectUrl> PageUrlFromAddress(SITE& site, const char* address) {
  auto url = std::make_unique<CObjectUrl>(site.UrlTable.get());
  CUrl* result = url->Parse(address, site.ObjectURL.get(), nullptr);
  // The SITE already owns its own URL record through a unique_ptr, so that record must not be
  // handed out to a second owner.
  if (!result || result == site.ObjectURL.get()) return nullptr;
  if (result == url.get()) return url;
  auto* registered = dynamic_cast<CObjectUrl*>(result);
  // Ownership of the table's record passes to the caller, and the fresh `url` is dropped. The test
  // of `object` keeps a record that already points back to an object from getting a second owner.
  if (registered && !registered->object) return std::unique_ptr<CObjectUrl>(registered);
  if (registered) {
    url->contentKind = registered->contentKind;
    url->SetMimeText(registered->MimeText());
  }
  return url;
}

// The host of the address that really answered; "" when there is none.
const char* EffectiveHost(const CObjectUrl* url) {
  // A missing URL and a missing host both give "", so strcmp in BetweenSites gets no null, and two
  // objects without a host count as the same site.
  const char* host = url ? url->Effective().Host() : nullptr;
  return host ? host : "";
}

// 1 when a link from `source` to `target` crosses from one site to another:
// exactly one end lies within the map's site, or neither does and their
// hosts differ.
uint8_t BetweenSites(const SITE& site, const PAGE& source, const DocumentObject& target) {
  const bool fromSite = site.IsWithinSite(source.ObjectURL.get());
  const bool toSite = site.IsWithinSite(target.ObjectURL.get());
  if (fromSite || toSite) return fromSite == toSite ? 0 : 1;
  const char* sourceHost = EffectiveHost(source.ObjectURL.get());
  return std::strcmp(sourceHost, EffectiveHost(target.ObjectURL.get())) == 0 ? 0 : 1;
}

}  // namespace

DocumentObject* AsDocument(MapObject* object) {
  return object && ClassRecord(object->RecordClass).documentFields
             ? static_cast<DocumentObject*>(object)
             : nullptr;
}

// Only the kind and the display type change. A link stays in whatever page list holds it, so a
// caller such as SetMainRoute has to move it itself.
void MapObject::SetKind(uint32_t kind) {
  ObjectType = kind;
  AssignObjectType(ObjectTypeRef, *this);
}

// The previous URL is freed by the assignment, and a null `url` just leaves the object without
// one. PageUrlFromAddress reads the back pointer to tell whether a record is taken.
void DocumentObject::SetObjectUrl(std::unique_ptr<CObjectUrl> url) {
  ObjectURL = std::move(url);
  if (ObjectURL) ObjectURL->object = this;
}

void DocumentObject::SetCommonFields(SITE& site, const NewObject& object,
                                     std::unique_ptr<CObjectUrl> url) {
  ObjectType = object.kind;
  ParentPage = object.parent;
  Level = object.level;
  Name = site.Pool.Intern(object.name);
  PublicNotes = HyperLink = site.Pool.Intern(object.note);
  bLocal = object.local;
  bFrame = object.frame;
  bInstance = 1;
  SetObjectUrl(std::move(url));
}

void DocumentObject::SetLocalPathUnderServerRoot(SITE& site, const char* defaultName) {
  if (!ObjectURL) return;
  const char* root = site.Server ? site.Server->ServerRoot : nullptr;
  const std::string path = ObjectURL->PathText(root, defaultName);
  // A path the URL refuses to name is no path: the object then has no file.
  LocalPath = path.empty() ? nullptr : site.Pool.Intern(path.c_str());
}

PAGE* PAGE::Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url,
                   const char* address) {
  if (!url) url = PageUrlFromAddress(site, address);
  auto made = std::make_unique<PAGE>();
  made->site = &site;
  made->SetCommonFields(site, object, std::move(url));
  made->PageSize = made->TotalSize = kUnknownSize;
  PAGE* page = lst_AppendRecord(&site.Pages, std::move(made));
  if (object.local) {
    page->SetLocalPathUnderServerRoot(site, site.Server ? site.Server->HomeFile : nullptr);
    uint64_t size = 0;
    int64_t modified = 0;
    if (FileSizeAndTime(page->LocalPath, &size, &modified) == 0) {
      page->PageSize = page->TotalSize = static_cast<uint32_t>(size);
      if (page->ObjectURL) page->ObjectURL->date = static_cast<int32_t>(modified);
    }
  }
  AssignObjectType(page->ObjectTypeRef, *page);
  return page;
}

// The pointer leads into the page itself and is not to be freed. Kind 0x4005 gives Links[3]; a
// kind without a row, such as 0x4000, gives null.
LinkList* PAGE::LinksOfKind(uint32_t kind) {
  for (const auto& row : kLinkLists) {
    if (row.kind == kind) return &Links[row.list];
  }
  return nullptr;
}

IMAGE* IMAGE::Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url,
                     const ImageFacts& facts) {
  auto made = std::make_unique<IMAGE>();
  made->SetCommonFields(site, object, std::move(url));
  made->AltString = site.Pool.Intern(facts.alt);
  made->bIsMap = facts.isMap;
  made->bInLine = facts.inLine;
  IMAGE* image = lst_AppendRecord(&site.Images, std::move(made));
  if (object.local) {
    image->SetLocalPathUnderServerRoot(site, ClassRecord(IMAGE::kClass).localName);
    uint64_t size = 0;
    if (FileSizeAndTime(image->LocalPath, &size, nullptr) == 0) {
      image->Size = static_cast<int32_t>(size);
    }
  }
  AssignObjectType(image->ObjectTypeRef, *image);
  return image;
}

GATEWAY* GATEWAY::Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url) {
  auto made = std::make_unique<GATEWAY>();
  made->SetCommonFields(site, object, std::move(url));
  GATEWAY* gateway = lst_AppendRecord(&site.Gateways, std::move(made));
  AssignObjectType(gateway->ObjectTypeRef, *gateway);
  return gateway;
}

MEDIA* MEDIA::Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url) {
  auto made = std::make_unique<MEDIA>();
  made->SetCommonFields(site, object, std::move(url));
  MEDIA* media = lst_AppendRecord(&site.Media, std::move(made));
  if (object.local) media->SetLocalPathUnderServerRoot(site, ClassRecord(MEDIA::kClass).localName);
  AssignObjectType(media->ObjectTypeRef, *media);
  return media;
}

INTERNET* INTERNET::Create(SITE& site, const NewObject& object, std::unique_ptr<CObjectUrl> url) {
  auto made = std::make_unique<INTERNET>();
  made->SetCommonFields(site, object, std::move(url));
  if (object.kind == kKindInternet && made->ObjectURL) {
    for (const auto& row : kSchemeKinds) {
      if (row.schemeId == made->ObjectURL->SchemeId()) made->ObjectType = row.kind;
    }
  }
  INTERNET* service = lst_AppendRecord(&site.Internet, std::move(made));
  AssignObjectType(service->ObjectTypeRef, *service);
  return service;
}

bool DocumentObject::HasRouteFrom(const PAGE* page) {
  // Below this many routes a walk of the list is as quick as the index.
  constexpr uint32_t kIndexedRoutes = 32;
  if (Routes.count < kIndexedRoutes) return lst_FindByParent(&Routes, page) != nullptr;
  // An index that has taken in more nodes than the list now holds is stale and starts again from
  // empty. Only the count is compared, so the set stays true only while Routes change by
  // appending.
  if (!routeIndex_ || routeIndex_->indexed > Routes.count) routeIndex_ = std::make_unique<RouteIndex>();
  const uint32_t added = Routes.count - routeIndex_->indexed;
  if (added > 0) {
    lst_Node<LINK>* node = Routes.tail;
    // Steps back from the tail to the first node not yet indexed. With 40 routes and 32 indexed,
    // `added` is 8 and seven steps lead to node 33; on the first build with 32 routes, 31 steps
    // lead to the head. Each appended node is thus entered once, not on every call.
    for (uint32_t back = 1; back < added; ++back) node = node->prev;
    for (; node; node = node->next) routeIndex_->pages.insert(node->data ? node->data->ParentPage : nullptr);
    routeIndex_->indexed = Routes.count;
  }
  return routeIndex_->pages.count(page) != 0;
}

LINK* LINK::Create(SITE& site, PAGE& source, DocumentObject& target, const NewLink& wanted) {
  auto made = std::make_unique<LINK>();
  made->ObjectType = wanted.kind;
  made->bVirtual = wanted.isVirtual;
  made->Level = LevelBelow(source.Level);
  made->NumRefs = 1;
  LINK* link = lst_AppendRecord(&site.Links, std::move(made));
  link->HyperLink = site.Pool.Intern(wanted.text);
  // The address as written, but never its password.
  link->RealURL =
      wanted.address ? site.Pool.Intern(ReferenceWithoutPassword(wanted.address).c_str()) : nullptr;
  link->ParentPage = &source;
  link->Referenced = &target;
  link->TargetKind = wanted.targetKind.value_or(target.ObjectType);
  if (!target.bInstance) ++source.BrokenLinks;
  link->bBetweenSites = BetweenSites(site, source, target);
  AssignObjectType(link->ObjectTypeRef, *link);
  if (!target.HasRouteFrom(&source)) lst_Append(&target.Routes, link);
  return link;
}

SERVER::SERVER() : DocumentObject(kClass) {
  // Done in the body because Pool is declared after UrlTable and is constructed only by the time
  // the body runs.
  UrlTable = std::make_unique<CUrlTable>(&Pool);
  for (auto& list : PathLists) list = PathList::Create(&Pool);
}

SERVER::SERVER(const Start& start) : SERVER() {
  ObjectType = start.kind;
  Name = Pool.Intern(start.domain);
  PublicNotes = Pool.Intern(start.note);
  bLocal = start.local;
  ServerDomain = Pool.Intern(start.hostName);
  std::copy(std::begin(start.address), std::end(start.address), std::begin(ServerIPAddress));
  ServerRoot = Pool.Intern(start.serverRoot);
  HomeFile = Pool.Intern(start.homeFile);
  auto url = std::make_unique<CObjectUrl>();
  const std::string text = std::string("http://") + (start.hostName ? start.hostName : "");
  if (url->Parse(text.c_str(), nullptr, nullptr) == url.get()) SetObjectUrl(std::move(url));
  AssignObjectType(ObjectTypeRef, *this);
}
