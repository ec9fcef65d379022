// SITE::ReadMap: a Vistrel document into a default-constructed SITE.
//
// A document may come from anywhere (a server's published map comes from
// the network), so nothing in it is trusted: every count and length is
// bounded by the bytes left, every object number is checked for range and
// class, parent chains are checked for cycles, and a damaged or truncated
// document gives 5 and leaves no half-read map. The document's own save
// filter record is in force for the length of the read; a fresh default
// record is put back on every way out.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "document/field_schema.h"
#include "document/map_document.h"
#include "document/progress.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "model/site.h"

namespace {

// The kinds of a page's six link lists, in their order.
constexpr uint32_t kListKinds[kPageLinkLists] = {
    kKindLinkWithinPage, kKindLinkFirstDiscovery, kKindLinkDeeper,
    kKindLinkSameLevel,  kKindLinkUpward,         kKindLinkOtherSite,
};

// The bytes a field takes at least, for bounding object counts by the bytes
// left: known fields by their form, stepped-over fields by their code.
struct SizeRange {
  ObjectClass cls;  // kSite stands for every class that has such fields
  int first;
  int last;
  uint8_t size;
};
constexpr SizeRange kKnownSizes[] = {
    {ObjectClass::kPage, 114, 118, 4},   {ObjectClass::kPage, 119, 119, 1},
    {ObjectClass::kPage, 120, 127, 4},   {ObjectClass::kPage, 130, 130, 4},
    {ObjectClass::kImage, 112, 112, 4},  {ObjectClass::kImage, 113, 114, 1},
    {ObjectClass::kImage, 115, 116, 4},  {ObjectClass::kGateway, 112, 112, 2},
    {ObjectClass::kGateway, 113, 113, 1}, {ObjectClass::kGateway, 114, 114, 2},
    {ObjectClass::kLink, 32, 34, 4},     {ObjectClass::kLink, 35, 36, 1},
    {ObjectClass::kLink, 37, 38, 4},
};
constexpr SizeRange kMapObjectSizes[] = {{ObjectClass::kSite, 0, 2, 4},
                                         {ObjectClass::kSite, 3, 4, 1},
                                         {ObjectClass::kSite, 5, 6, 4}};
constexpr SizeRange kDocumentSizes[] = {
    {ObjectClass::kSite, 33, 53, 4}, {ObjectClass::kSite, 54, 58, 1},
    {ObjectClass::kSite, 59, 62, 4}, {ObjectClass::kSite, 63, 63, 1}};
constexpr uint8_t kCodeSizes[] = {0, 1, 2, 4, 4, 12, 4, 4, 4, 5, 4};

// Puts a fresh default save filter record in force when the read ends.
struct DefaultRecordOnExit {
  DefaultRecordOnExit() = default;
  DefaultRecordOnExit(const DefaultRecordOnExit&) = delete;
  DefaultRecordOnExit& operator=(const DefaultRecordOnExit&) = delete;
  ~DefaultRecordOnExit() { RestoreDefaultSaveFilter(); }
};

class MapReader {
 public:
  MapReader(SITE& site, RecordFile& file, const FieldTypeTable& table, ProgressCallback callback,
            void* context)
      : site_(site),
        file_(file),
        record_(CurrentSaveFilter()),
        table_(table),
        callback_(callback),
        context_(context) {}

  MapResult Read() {
    if (Has(ObjectClass::kSite, 115) && site_.Pool.Read(file_) != 0) return kMapCannotOpen;
    Server();
    if (ok_) SiteRecord();
    if (!ok_ || !MakeObjects()) return kMapCannotOpen;
    const bool finished = FirstPass() && SecondPass();
    // Only the callback's own answer stops the read; a damaged document
    // ends it as a finished walk does, and the result tells the failure.
    const bool stopped = !finished && answer_ == kProgressStop;
    if (callback_) {
      callback_(context_, stopped ? kProgressStopped : kProgressFinished, done_, total_);
    }
    if (!ok_) return kMapCannotOpen;
    if (stopped) return kMapReadStopped;
    site_.HomePage = As<PAGE>(Resolve(homeNumber_, ClassBit(ObjectClass::kPage)));
    if (!ok_ || !site_.HomePage) return kMapCannotOpen;
    SkipOwn(ObjectClass::kSite);
    if (!ok_ || !LinksConsistent() || HasParentCycle() || !FirstDiscoveryIsATree()) {
      return kMapCannotOpen;
    }
    site_.Server = server_.release();
    return kMapOk;
  }

 private:
  bool Has(ObjectClass cls, int field) const { return record_.Has(cls, field); }

  // Checked reads: a read past the end marks the document damaged.
  uint8_t U8() {
    uint8_t value = 0;
    if (ok_ && file_.ReadByte(&value) != kRfOk) ok_ = false;
    return value;
  }
  uint16_t U16() {
    uint16_t value = 0;
    if (ok_ && file_.ReadWord(&value) != kRfOk) ok_ = false;
    return value;
  }
  uint32_t U32() {
    uint32_t value = 0;
    if (ok_ && file_.ReadDword(&value) != kRfOk) ok_ = false;
    return value;
  }
  // A count of items of at least `itemSize` bytes each.
  uint32_t Count(uint64_t itemSize) {
    const uint32_t count = U32();
    if (uint64_t(count) * itemSize > file_.BytesLeft()) ok_ = false;
    return ok_ ? count : 0;
  }

  // A text in the pool-text encoding. A reference that names no text of the
  // pool reads as no text.
  const char* Text(StringPool& pool) {
    const uint32_t word = U32();
    if (!ok_ || word == 0) return nullptr;
    if (word & StringPool::kInlineText) {
      const uint32_t length = word & ~StringPool::kInlineText;
      if (length > file_.BytesLeft()) {
        ok_ = false;
        return nullptr;
      }
      std::string text(length, '\0');
      if (length && file_.ReadBlock(text.data(), length) != kRfOk) ok_ = false;
      return ok_ ? pool.Intern(text.c_str()) : nullptr;
    }
    const uint32_t index = word >> 16;
    const uint32_t offset = word & 0xFFFF;
    if (index >= pool.ChunkCount() || offset >= pool.ChunkUsed(index)) return nullptr;
    const char* start = pool.ChunkText(index) + offset;
    return std::memchr(start, 0, pool.ChunkUsed(index) - offset) ? start : nullptr;
  }

  // A text that is an address from a page: a document written before
  // passwords were kept out of such texts loses its password here.
  const char* Address(StringPool& pool) {
    const char* text = Text(pool);
    if (!text) return nullptr;
    const std::string kept = ReferenceWithoutPassword(text);
    return kept == text ? text : pool.Intern(kept.c_str());
  }

  // The object read under a number, of one of the expected classes; 0 is
  // none. A number that names no such object marks the document damaged.
  MapObject* Resolve(uint32_t number, ClassMask expected) {
    MapObject* object = nullptr;
    if (ok_ && ON2P(site_, number, expected, &object) != 0) ok_ = false;
    return object;
  }
  PAGE* Page() { return As<PAGE>(Resolve(U32(), ClassBit(ObjectClass::kPage))); }
  // A number that must name an object other than a link (or none).
  DocumentObject* Target() { return AsDocument(Resolve(U32(), kTargetClasses)); }
  // An id list: every member is a link; 0 adds nothing.
  void Links(LinkList& list) {
    const uint32_t count = Count(4);
    for (uint32_t i = 0; ok_ && i < count; ++i) {
      LINK* link = As<LINK>(Resolve(U32(), ClassBit(ObjectClass::kLink)));
      if (link) lst_Append(&list, link);
    }
  }
  void Texts(TextList& list, StringPool& pool) {
    const uint32_t count = Count(4);
    for (uint32_t i = 0; ok_ && i < count; ++i) {
      const char* text = Text(pool);
      if (ok_) lst_Append(&list, text);
    }
  }

  void Skip(ObjectClass cls, const FieldSlice& slice, int from, int to) {
    if (ok_ && !SkipFields(file_, record_, cls, table_, slice, from, to)) ok_ = false;
  }
  // The class's own fields that this version does not know.
  void SkipOwn(ObjectClass cls) {
    const ObjectClassRecord& record = ClassRecord(cls);
    Skip(cls, record.ownSlice, record.stepOver.first, record.stepOver.last);
  }

  void MapFields(ObjectClass cls, MapObject& object, StringPool& pool) {
    if (Has(cls, 0)) object.ObjectNumber = int32_t(U32());
    if (Has(cls, 1)) object.ObjectType = U32();
    if (Has(cls, 2)) object.ParentPage = Page();
    if (Has(cls, 3)) object.bVisible = U8();
    if (Has(cls, 4)) object.bIsOpen = U8();
    if (Has(cls, 5)) object.Level = int32_t(U32());
    if (Has(cls, 6)) object.HyperLink = Text(pool);
    Skip(cls, kMapObjectSlice, 7, 32);
  }

  // The URL (owned by `owner`, or by none) and the other document fields.
  void DocumentFields(ObjectClass cls, DocumentObject& object, StringPool& pool,
                      CUrlTable* owner) {
    auto url = std::make_unique<CObjectUrl>(owner);
    if (ok_ && url->Read(file_, [&](int field) { return Has(cls, field); }) != 0) ok_ = false;
    if (owner) owner->FindOrAdd(url.get());
    object.SetObjectUrl(std::move(url));
    if (Has(cls, 50)) object.Name = Text(pool);
    if (Has(cls, 51)) object.PublicNotes = Text(pool);
    if (Has(cls, 52)) object.PrivateNotes = Text(pool);
    if (Has(cls, 53)) object.Owner = Text(pool);
    if (Has(cls, 54)) object.bLocal = U8();
    if (Has(cls, 55)) object.bShowTo = U8();
    if (Has(cls, 56)) object.bDynamic = U8();
    if (Has(cls, 57)) object.bInstance = U8();
    if (Has(cls, 58)) object.bFrame = U8();
    if (Has(cls, 59)) object.References = int32_t(U32());
    if (Has(cls, 60)) object.LocalPath = Text(pool);
    if (Has(cls, 61)) object.SourcePath = Text(pool);
    if (Has(cls, 62)) Links(object.Routes);
    if (Has(cls, 63)) object.bExcluded = U8();
    // Only a local object has a local file.
    if (!object.bLocal) object.LocalPath = nullptr;
    Skip(cls, kDocumentObjectSlice, 64, 112);
  }

  void KindCheck(ObjectClass cls, const MapObject& object) {
    if (!ClassRecord(cls).kinds.Holds(object.ObjectType)) ok_ = false;
  }

  void Server() {
    constexpr ObjectClass cls = ObjectClass::kServer;
    server_ = std::make_unique<SERVER>();
    SERVER& server = *server_;
    StringPool& pool = server.Pool;
    if (Has(cls, 117) && pool.Read(file_) != 0) ok_ = false;
    MapFields(cls, server, pool);
    DocumentFields(cls, server, pool, nullptr);
    if (Has(cls, 112)) server.ServerDomain = Text(pool);
    if (Has(cls, 113)) {
      for (uint8_t& byte : server.ServerIPAddress) byte = U8();
    }
    if (Has(cls, 114)) server.ServerRoot = Text(pool);
    if (Has(cls, 116)) server.HomeFile = Text(pool);
    if (Has(cls, 118)) Texts(server.Texts, pool);
    if (Has(cls, 122)) server.MimeVersion = Text(pool);
    if (Has(cls, 123)) server.ServerSoftware = Text(pool);
    SkipOwn(cls);
    KindCheck(cls, server);
  }

  void SiteRecord() {
    constexpr ObjectClass cls = ObjectClass::kSite;
    StringPool& pool = site_.Pool;
    MapFields(cls, site_, pool);
    DocumentFields(cls, site_, pool, nullptr);
    if (Has(cls, 112)) homeNumber_ = U32();
    if (Has(cls, 113)) site_.SiteRoot = Text(pool);
    if (Has(cls, 119)) site_.bCarried = U8();
    if (Has(cls, 130)) site_.bAllowExpansion = U8();
    if (Has(cls, 131)) site_.bLinksAsIcons = U8();
    if (ok_ && Has(cls, 120) && site_.DisplayFilter.Load(file_) != 0) ok_ = false;
    if (ok_ && Has(cls, 121) && site_.PublishFilter.Load(file_) != 0) ok_ = false;
    if (ok_ && Has(cls, 122) && site_.SearchFilter.Load(file_) != 0) ok_ = false;
    if (ok_ && Has(cls, 123) && site_.LabelSet.Load(file_) != 0) ok_ = false;
    if (Has(cls, 135)) site_.bObeyRobots = U8();
    for (int i = 0; i < 6; ++i) {
      if (Has(cls, 124 + i)) counts_[i] = U32();
    }
    if (Has(cls, 132)) site_.CreationTime = int32_t(U32());
    if (Has(cls, 133)) site_.CompareTime = int32_t(U32());
    if (Has(cls, 134)) site_.ThirdTime = int32_t(U32());
    KindCheck(cls, site_);
  }

  // The fewest bytes a record of the class takes.
  uint64_t MinRecordSize(ObjectClass cls) const {
    uint64_t size = 0;
    const auto add = [&](const SizeRange* ranges, size_t count, bool anyClass) {
      for (size_t i = 0; i < count; ++i) {
        const SizeRange& range = ranges[i];
        if (!anyClass && range.cls != cls) continue;
        for (int field = range.first; field <= range.last; ++field) {
          if (Has(cls, field)) size += range.size;
        }
      }
    };
    const auto addSkipped = [&](const FieldSlice& slice, int from, int to) {
      for (int field = from; field < to; ++field) {
        const uint8_t code = slice.CodeOf(table_, field);
        if (Has(cls, field) && code < sizeof kCodeSizes) size += kCodeSizes[code];
      }
    };
    add(kMapObjectSizes, std::size(kMapObjectSizes), true);
    addSkipped(kMapObjectSlice, 7, 32);
    if (ClassRecord(cls).documentFields) {
      add(kDocumentSizes, std::size(kDocumentSizes), true);
      if (!Has(cls, 32)) {
        for (int field = 33; field <= 49; ++field) size -= Has(cls, field) ? 4 : 0;
      }
      addSkipped(kDocumentObjectSlice, 64, 112);
    }
    add(kKnownSizes, std::size(kKnownSizes), false);
    const ObjectClassRecord& record = ClassRecord(cls);
    addSkipped(record.ownSlice, record.stepOver.first, record.stepOver.last);
    return size;
  }

  // Sizes the number-to-object table. The records must fit in what is left
  // of the file, and a class of records that take no bytes holds none.
  bool MakeObjects() {
    uint64_t bytes = 0, objects = 0;
    for (size_t i = 0; i < std::size(kRecordOrder); ++i) {
      if (counts_[i] == 0) continue;
      const uint64_t size = MinRecordSize(kRecordOrder[i]);
      if (size == 0) return false;
      bytes += size * counts_[i];
      objects += counts_[i];
    }
    if (bytes > file_.BytesLeft()) return false;
    site_.ON2PTable.assign(size_t(objects) + 1, nullptr);
    AssignObjectType(site_.ObjectTypeRef, site_);
    total_ = uint32_t(objects * 2);
    return true;
  }

  bool Progress() {
    ++done_;
    if (callback_) answer_ = callback_(context_, kProgressWorking, done_, total_);
    return answer_ != kProgressStop;
  }

  template <class T>
  bool Create(lst_List<T>& list, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      if (answer_ == kProgressStop) return false;
      T* object = lst_AppendRecord(&list, std::make_unique<T>());
      object->ObjectNumber = int32_t(next_);
      site_.ON2PTable[next_++] = object;
      Progress();
    }
    return answer_ != kProgressStop;
  }

  bool FirstPass() {
    return Create(site_.Pages, counts_[0]) && Create(site_.Images, counts_[1]) &&
           Create(site_.Gateways, counts_[2]) && Create(site_.Media, counts_[3]) &&
           Create(site_.Internet, counts_[4]) && Create(site_.Links, counts_[5]);
  }

  void Record(PAGE& page) {
    constexpr ObjectClass cls = ObjectClass::kPage;
    StringPool& pool = site_.Pool;
    page.site = &site_;
    MapFields(cls, page, pool);
    DocumentFields(cls, page, pool, site_.UrlTable.get());
    if (Has(cls, 114)) page.Title = Text(pool);
    if (Has(cls, 115)) page.HTMLVersion = Text(pool);
    if (Has(cls, 116)) page.PageSize = U32();
    if (Has(cls, 117)) page.TotalSize = U32();
    if (Has(cls, 118)) page.HyperLink = Text(pool);
    if (Has(cls, 119)) page.bIncludeFrom = U8();
    if (Has(cls, 120)) Texts(page.Headings, pool);
    for (int i = 0; i < kPageLinkLists; ++i) {
      if (Has(cls, 121 + i)) Links(page.Links[i]);
    }
    if (Has(cls, 127)) page.BrokenLinks = int32_t(U32());
    if (Has(cls, 130)) page.Base = Address(pool);
  }

  void Record(IMAGE& image) {
    constexpr ObjectClass cls = ObjectClass::kImage;
    StringPool& pool = site_.Pool;
    MapFields(cls, image, pool);
    DocumentFields(cls, image, pool, site_.UrlTable.get());
    if (Has(cls, 112)) image.AltString = Text(pool);
    if (Has(cls, 113)) image.bIsMap = U8();
    if (Has(cls, 114)) image.bInLine = U8();
    if (Has(cls, 115)) image.Size = int32_t(U32());
    if (Has(cls, 116)) image.ImageMap = Target();
  }

  void Record(GATEWAY& gateway) {
    constexpr ObjectClass cls = ObjectClass::kGateway;
    MapFields(cls, gateway, site_.Pool);
    DocumentFields(cls, gateway, site_.Pool, site_.UrlTable.get());
    if (Has(cls, 112)) gateway.Language = U16();
    if (Has(cls, 113)) gateway.bPost = U8();
    if (Has(cls, 114)) gateway.ReturnType = U16();
  }

  void Record(MEDIA& media) {
    MapFields(ObjectClass::kMedia, media, site_.Pool);
    DocumentFields(ObjectClass::kMedia, media, site_.Pool, site_.UrlTable.get());
  }

  void Record(INTERNET& internet) {
    MapFields(ObjectClass::kInternet, internet, site_.Pool);
    DocumentFields(ObjectClass::kInternet, internet, site_.Pool, site_.UrlTable.get());
  }

  void Record(LINK& link) {
    constexpr ObjectClass cls = ObjectClass::kLink;
    MapFields(cls, link, site_.Pool);
    if (Has(cls, 32)) link.Referenced = Target();
    if (Has(cls, 33)) link.TargetKind = U32();
    if (Has(cls, 34)) link.NumRefs = int32_t(U32());
    if (Has(cls, 35)) link.bVirtual = U8();
    if (Has(cls, 36)) link.bBetweenSites = U8();
    if (Has(cls, 37)) link.HyperLink = Text(site_.Pool);
    if (Has(cls, 38)) link.RealURL = Address(site_.Pool);
  }

  template <class T>
  bool ReadClass(lst_List<T>& list, ObjectClass cls) {
    for (T* object : list) {
      if (answer_ == kProgressStop) return false;
      const int32_t number = object->ObjectNumber;
      Record(*object);
      SkipOwn(cls);
      // A record carries the number it is read under, and a kind of its class.
      if (object->ObjectNumber != number) ok_ = false;
      KindCheck(cls, *object);
      if (!ok_) return false;
      AssignObjectType(object->ObjectTypeRef, *object);
      Progress();
    }
    return answer_ != kProgressStop;
  }

  bool SecondPass() {
    return ReadClass(site_.Pages, ObjectClass::kPage) &&
           ReadClass(site_.Images, ObjectClass::kImage) &&
           ReadClass(site_.Gateways, ObjectClass::kGateway) &&
           ReadClass(site_.Media, ObjectClass::kMedia) &&
           ReadClass(site_.Internet, ObjectClass::kInternet) &&
           ReadClass(site_.Links, ObjectClass::kLink);
  }

  // The members of a page's link lists are links of that page and of the
  // list's kind; the routes of an object are links to it.
  bool LinksConsistent() const {
    for (PAGE* page : site_.Pages) {
      for (int i = 0; i < kPageLinkLists; ++i) {
        for (const lst_Node<LINK>* node : page->Links[i]) {
          if (node->data->ParentPage != page || node->data->ObjectType != kListKinds[i]) {
            return false;
          }
        }
      }
    }
    const auto routesFit = [](const auto& list) {
      for (const auto* object : list) {
        for (const lst_Node<LINK>* node : object->Routes) {
          if (node->data->Referenced != object) return false;
        }
      }
      return true;
    };
    return routesFit(site_.Pages) && routesFit(site_.Images) && routesFit(site_.Gateways) &&
           routesFit(site_.Media) && routesFit(site_.Internet);
  }

  // Whether following `up` from some page comes back to it. Pages are
  // numbered 1 to the page count, so their marks are kept by number.
  template <class Up>
  bool HasCycle(Up up) const {
    enum : uint8_t { kUnseen, kOnPath, kDone };
    std::vector<uint8_t> mark(site_.Pages.count + 1, kUnseen);
    std::vector<const PAGE*> path;
    for (const PAGE* start : site_.Pages) {
      path.clear();
      const PAGE* page = start;
      while (page && mark[size_t(page->ObjectNumber)] == kUnseen) {
        mark[size_t(page->ObjectNumber)] = kOnPath;
        path.push_back(page);
        page = up(page);
      }
      if (page && mark[size_t(page->ObjectNumber)] == kOnPath) return true;
      for (const PAGE* done : path) mark[size_t(done->ObjectNumber)] = kDone;
    }
    return false;
  }

  bool HasParentCycle() const {
    return HasCycle([](const PAGE* page) { return page->ParentPage; });
  }

  // The first-discovery lists hang the pages in a tree: no page is the
  // target of two first-discovery links, and following them never comes
  // back to a page. The robot queues a page's first-discovery children at
  // every visit, so a document that breaks this would make an exploration
  // endless (a cycle) or exponential (a page reached twice).
  bool FirstDiscoveryIsATree() const {
    std::vector<const PAGE*> discoverer(site_.Pages.count + 1, nullptr);
    for (const PAGE* page : site_.Pages) {
      for (const lst_Node<LINK>* node : page->Links[kLinksFirstDiscovery]) {
        const PAGE* child = As<PAGE>(node->data->Referenced);
        if (!child) continue;
        const PAGE*& slot = discoverer[size_t(child->ObjectNumber)];
        if (slot) return false;
        slot = page;
      }
    }
    return !HasCycle([&discoverer](const PAGE* page) {
      return discoverer[size_t(page->ObjectNumber)];
    });
  }

  SITE& site_;
  RecordFile& file_;
  const SaveFilterRecord& record_;
  const FieldTypeTable& table_;
  ProgressCallback callback_;
  void* context_;
  std::unique_ptr<SERVER> server_;
  uint32_t counts_[6] = {};  // pages, images, gateways, media, internet services, links
  uint32_t homeNumber_ = 0;
  uint32_t next_ = 1;
  uint32_t done_ = 0;
  uint32_t total_ = 0;
  int answer_ = 0;
  bool ok_ = true;
};

}  // namespace

bool IsAcceptedMapVersion(uint32_t version) {
  if (version == kVistrelVersion) return true;
  return (version >> 24) == 0 && ((version >> 16) & 0xFF) >= 1 && (version & 0xFF) >= 12;
}

bool HasOwnFieldTypeTable(uint32_t version) {
  return ((version >> 16) & 0xFF) >= 1 && (version & 0xFF) >= 15;
}

MapResult SITE::ReadMap(const char* path, ProgressCallback callback, void* context) {
  bModified = 0;
  FreeObjects();
  RecordFile file;
  if (file.Open(path, "r") != kRfOk) return kMapCannotOpen;
  if (!IsAcceptedMapVersion(file.version)) return kMapWrongVersion;
  auto record = std::make_unique<SaveFilterRecord>();
  if (file.ReadBlock(record->bytes.data(), record->bytes.size()) != kRfOk) return kMapCannotOpen;
  InstallSaveFilter(std::move(record));
  const DefaultRecordOnExit restore;

  std::unique_ptr<FieldTypeTable> ownTable;
  if (HasOwnFieldTypeTable(file.version)) {
    ownTable = ReadFieldTypeTable(file);
    if (!ownTable) return kMapCannotOpen;
  }
  const FieldTypeTable& table = ownTable ? *ownTable : BuiltInFieldTypeTable();
  FieldTypes = &table;
  const MapResult result = MapReader(*this, file, table, callback, context).Read();
  FieldTypes = nullptr;
  std::vector<MapObject*>().swap(ON2PTable);
  if (result != kMapOk) FreeObjects();
  bModified = 0;
  return result;
}
