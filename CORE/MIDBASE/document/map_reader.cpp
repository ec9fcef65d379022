// SITE::ReadMap: a Vistrel document into a default-constructed SITE.
//
// A document may come from anywhere (a server's published map comes from
// the network), so nothing in it is trusted: every count and length is
// bounded by the bytes left, every object number is checked for range and
// class, parent chains are checked for cycles, and a damaged or truncated
// document gives kMapCannotOpen and leaves no half-read map. The document's own save
// filter record is in force for the length of the read; a fresh default
// record is put back on every way out.
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "document/field_schema.h"
#include "document/map_document.h"
#include "document/progress.h"
#include "document/record_fields.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "model/site.h"

namespace {

// The kinds of a page's six link lists, in their order.
constexpr uint32_t kListKinds[kPageLinkLists] = {
    kKindLinkWithinPage, kKindLinkFirstDiscovery, kKindLinkDeeper,
    kKindLinkSameLevel,  kKindLinkUpward,         kKindLinkOtherSite,
};

// Puts a fresh default save filter record in force when the read ends.
struct DefaultRecordOnExit {
  DefaultRecordOnExit() = default;
  DefaultRecordOnExit(const DefaultRecordOnExit&) = delete;
  DefaultRecordOnExit& operator=(const DefaultRecordOnExit&) = delete;
  ~DefaultRecordOnExit() { RestoreDefaultSaveFilter(); }
};

class MapReader final : public FieldIo {
 public:
  MapReader(SITE& site, RecordFile& file, const FieldTypeTable& table, ProgressCallback callback,
            void* context)
      : site_(site),
        file_(file),
        record_(CurrentSaveFilter()),
        callback_(callback),
        context_(context) {
    for (size_t i = 0; i < kObjectClassCount; ++i) {
      const ObjectClass cls = ClassRecords()[i].cls;
      plans_[size_t(cls)] = PlanRecord(record_, cls, table);
    }
  }

  MapResult Read() {
    if (Has(ObjectClass::kSite, SiteField::kPool) && site_.Pool.Read(file_) != 0) {
      return kMapCannotOpen;
    }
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
    SkipCodes(Plan(ObjectClass::kSite).ownSkips);
    if (!ok_ || !LinksConsistent() || HasParentCycle() || !FirstDiscoveryIsATree()) {
      return kMapCannotOpen;
    }
    site_.Server = server_.release();
    return kMapOk;
  }

 private:
  using FieldIo::Dword;

  bool Has(ObjectClass cls, int field) const { return record_.Has(cls, field); }
  const RecordPlan& Plan(ObjectClass cls) const { return plans_[size_t(cls)]; }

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
  const char* ReadText(StringPool& pool) {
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

  // The object read under a number, of one of the expected classes; 0 is
  // none. A number that names no such object marks the document damaged.
  MapObject* Resolve(uint32_t number, ClassMask expected) {
    MapObject* object = nullptr;
    if (ok_ && ON2P(site_, number, expected, &object) != 0) ok_ = false;
    return object;
  }

  // The fields, as the rows hand them over.
  void Byte(uint8_t& value) override { value = U8(); }
  void Word(uint16_t& value) override { value = U16(); }
  void Dword(uint32_t& value) override { value = U32(); }
  void Bytes(uint8_t* bytes, size_t count) override {
    for (size_t i = 0; i < count; ++i) bytes[i] = U8();
  }
  void Text(const char*& text) override { text = ReadText(*pool_); }
  // A document written before passwords were kept out of such texts loses
  // its password here.
  void Address(const char*& text) override {
    text = ReadText(*pool_);
    if (!text) return;
    const std::string kept = ReferenceWithoutPassword(text);
    if (kept != text) text = pool_->Intern(kept.c_str());
  }
  void KeptText(const char*& text, bool kept) override {
    text = ReadText(*pool_);
    if (!kept) text = nullptr;
  }
  void Texts(TextList& list) override {
    const uint32_t count = Count(4);
    for (uint32_t i = 0; ok_ && i < count; ++i) {
      const char* text = ReadText(*pool_);
      if (ok_) lst_Append(&list, text);
    }
  }
  void Page(PAGE*& page) override {
    page = As<PAGE>(Resolve(U32(), ClassBit(ObjectClass::kPage)));
  }
  // A number that must name an object other than a link (or none).
  void Target(DocumentObject*& target) override {
    target = AsDocument(Resolve(U32(), kTargetClasses));
  }
  // An id list: every member is a link; 0 adds nothing.
  void Links(LinkList& list) override {
    const uint32_t count = Count(4);
    for (uint32_t i = 0; ok_ && i < count; ++i) {
      LINK* link = As<LINK>(Resolve(U32(), ClassBit(ObjectClass::kLink)));
      if (link) lst_Append(&list, link);
    }
  }
  void FlagSet(CTypeFlagSet& set) override {
    if (ok_ && set.Load(file_) != 0) ok_ = false;
  }
  void LabelSet(CLabelSet& set) override {
    if (ok_ && set.Load(file_) != 0) ok_ = false;
  }
  // Resolved once every object is read.
  void HomePage(PAGE*&) override { homeNumber_ = U32(); }
  void RecordCount(ObjectClass cls) override { counts_[size_t(cls)] = U32(); }
  void UrlString(UrlText& text, const char*) override {
    if (ok_ && text.Read(file_, urlPool_) != 0) ok_ = false;
  }
  void UrlQuery(UrlText& query, UrlText& fragment) override {
    UrlString(query, nullptr);
    if (ok_ && query.Get() && query.Get()[0] == '#') {
      fragment.Set(urlPool_, std::string(query.Get() + 1));
      query.SetPooled(nullptr);
    }
  }
  // A password in a document is not taken.
  void Password() override {
    if (ok_ && SkipUrlText(file_) != 0) ok_ = false;
  }

  void SkipCodes(const std::vector<uint8_t>& codes) {
    if (ok_ && !codes.empty() && !SkipFields(file_, codes)) ok_ = false;
  }

  // One record of the plan of its class: texts through `pool`, its URL
  // owned by `owner` (or by none).
  void ReadRecord(MapObject& object, StringPool& pool, CUrlTable* owner) {
    const RecordPlan& plan = Plan(object.RecordClass);
    pool_ = &pool;
    urlPool_ = owner ? owner->Pool() : nullptr;
    for (const FieldRow<MapObject>* row : plan.map) row->io(*this, object);
    SkipCodes(plan.mapSkips);
    if (plan.documentFields) {
      auto url = std::make_unique<CObjectUrl>(owner);
      if (plan.url) {
        for (const FieldRow<CObjectUrl>* row : plan.urlRows) row->io(*this, *url);
        url->CompleteRecord();
      }
      if (owner) owner->FindOrAdd(url.get());
      static_cast<DocumentObject&>(object).SetObjectUrl(std::move(url));
      for (const FieldRow<MapObject>* row : plan.document) row->io(*this, object);
      SkipCodes(plan.documentSkips);
    }
    for (const FieldRow<MapObject>* row : plan.own) row->io(*this, object);
  }

  void KindCheck(const MapObject& object) {
    if (!ClassRecord(object.RecordClass).kinds.Holds(object.ObjectType)) ok_ = false;
  }

  void Server() {
    server_ = std::make_unique<SERVER>();
    SERVER& server = *server_;
    if (Has(ObjectClass::kServer, ServerField::kPool) && server.Pool.Read(file_) != 0) {
      ok_ = false;
    }
    ReadRecord(server, server.Pool, nullptr);
    SkipCodes(Plan(ObjectClass::kServer).ownSkips);
    KindCheck(server);
  }

  // The SITE's fields stepped over are read at the end of the document.
  void SiteRecord() {
    ReadRecord(site_, site_.Pool, nullptr);
    KindCheck(site_);
  }

  // Sizes the number-to-object table. The records must fit in what is left
  // of the file, and a class of records that take no bytes holds none.
  bool MakeObjects() {
    uint64_t bytes = 0, objects = 0;
    for (ObjectClass cls : kRecordOrder) {
      const uint32_t count = counts_[size_t(cls)];
      if (count == 0) continue;
      const uint64_t size = Plan(cls).MinimumRecordSize();
      if (size == 0) return false;
      bytes += size * count;
      objects += count;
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

  // The first pass: the objects of each class, numbered in file order.
  bool FirstPass() {
    for (ObjectClass cls : kRecordOrder) {
      const ObjectClassRecord& record = ClassRecord(cls);
      for (uint32_t i = 0; i < counts_[size_t(cls)]; ++i) {
        if (answer_ == kProgressStop) return false;
        MapObject* object = record.appendEmpty(site_);
        object->ObjectNumber = int32_t(next_);
        site_.ON2PTable[next_++] = object;
        Progress();
      }
      if (answer_ == kProgressStop) return false;
    }
    return true;
  }

  // The second pass: each object's record.
  bool SecondPass() {
    for (ObjectClass cls : kRecordOrder) {
      const ObjectClassRecord& record = ClassRecord(cls);
      for (MapObject* object = record.firstIn(site_); object; object = object->next) {
        if (answer_ == kProgressStop) return false;
        const int32_t number = object->ObjectNumber;
        ReadRecord(*object, site_.Pool, record.documentFields ? site_.UrlTable.get() : nullptr);
        SkipCodes(Plan(cls).ownSkips);
        // A record carries the number it is read under, and a kind of its class.
        if (object->ObjectNumber != number) ok_ = false;
        KindCheck(*object);
        if (!ok_) return false;
        AssignObjectType(object->ObjectTypeRef, *object);
        Progress();
      }
      if (answer_ == kProgressStop) return false;
    }
    return true;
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
    for (ObjectClass cls : kRecordOrder) {
      const ObjectClassRecord& record = ClassRecord(cls);
      if (!record.documentFields) continue;
      for (MapObject* object = record.firstIn(site_); object; object = object->next) {
        for (const lst_Node<LINK>* node : static_cast<DocumentObject*>(object)->Routes) {
          if (node->data->Referenced != object) return false;
        }
      }
    }
    return true;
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
  ProgressCallback callback_;
  void* context_;
  std::array<RecordPlan, kObjectClassCount + 1> plans_;  // by class number
  StringPool* pool_ = nullptr;     // of the record being read
  StringPool* urlPool_ = nullptr;  // of its URL record; none for texts in full
  std::unique_ptr<SERVER> server_;
  uint32_t counts_[kObjectClassCount + 1] = {};  // records by class number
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
