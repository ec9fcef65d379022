// SITE::WriteMap: a map in memory to a Vistrel document.
//
// The document's pools come first, but they may hold only the texts that its
// written fields refer to (a published copy holds no private notes, no texts
// of objects the filter left out, no older versions of edited texts). So the
// map is walked twice: the first walk numbers nothing new, collects every
// written text into fresh pools in writing order and runs the progress
// callback; the second writes the pools and then the records, texts as
// references into those pools. The new file beside the target is made
// before the first walk, so that a save that cannot be written fails at
// once, before any progress; the target is replaced only when the whole
// document is written, so a stopped save leaves the old file as it was.
#include <array>
#include <cstring>
#include <vector>

#include "document/field_schema.h"
#include "document/record_fields.h"
#include "document/map_document.h"
#include "document/progress.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "model/site.h"
#include "services/engine_services.h"

namespace {

// The texts of one pool of the document: gathered into a fresh pool by the
// first walk, which also notes the word each text is written as, and written
// by the second walk in the same order.
class DocumentTexts {
 public:
  explicit DocumentTexts(bool pooled) : pooled_(pooled) {}

  void Collect(const char* text) {
    if (!pooled_) return;
    uint32_t word = StringPool::kInlineText;
    if (!text) {
      word = 0;
    } else if (*text) {
      uint32_t chunk = 0, offset = 0;
      pool_.Find(pool_.Intern(text), &chunk, &offset);
      if (chunk < StringPool::kFirstUnreferencedChunk) word = chunk << 16 | offset;
    }
    words_.push_back(word);
  }

  // Texts in full are written so; an empty text is one, so that it reads
  // back as an empty text rather than as none.
  void Write(RecordFile& file, const char* text) {
    const uint32_t word = pooled_ ? words_[next_++] : text ? StringPool::kInlineText : 0;
    if (word != StringPool::kInlineText) {
      file.WriteDword(word);
      return;
    }
    const size_t length = std::strlen(text);
    file.WriteDword(StringPool::kInlineText | uint32_t(length));
    file.WriteBlock(text, length);
  }

  bool Pooled() const { return pooled_; }
  const StringPool& Pool() const { return pool_; }

 private:
  bool pooled_;
  StringPool pool_;
  std::vector<uint32_t> words_;  // per text collected, in order
  size_t next_ = 0;
};

int32_t NumberOf(const MapObject* object) {
  return object && object->ObjectNumber != -1 ? object->ObjectNumber : 0;
}

// Both walks over the map. The fields of each record are the rows of its
// class's plan; in the first walk the values go nowhere but the texts into
// the document's pools.
class MapWriter final : public FieldIo {
 public:
  MapWriter(SITE& site, const SaveFilterRecord& record, const ObjectCounts& counts)
      : site_(site),
        record_(record),
        server_(site.Server ? *site.Server : emptyServer_),
        siteTexts_(record.Has(ObjectClass::kSite, SiteField::kPool)),
        serverTexts_(record.Has(ObjectClass::kServer, ServerField::kPool)),
        inline_(false) {
    for (ObjectClass cls : kRecordOrder) {
      counts_[size_t(cls)] = counts[CountIndexOf(cls)];
      total_ += counts_[size_t(cls)];
    }
    for (size_t i = 0; i < kObjectClassCount; ++i) {
      const ObjectClass cls = ClassRecords()[i].cls;
      plans_[size_t(cls)] = PlanRecord(record, cls, BuiltInFieldTypeTable());
    }
  }

  // The first walk. Returns false when the callback stopped it.
  bool Collect(ProgressCallback callback, void* context) {
    file_ = nullptr;
    callback_ = callback;
    context_ = context;
    Body();
    if (callback_) callback_(context_, stopped_ ? kProgressStopped : kProgressFinished, done_, total_);
    return !stopped_;
  }

  // The second walk, into an open record file.
  void Write(RecordFile& file) {
    file_ = &file;
    callback_ = nullptr;
    file.WriteBlock(record_.bytes.data(), record_.bytes.size());
    WriteFieldTypeTable(file);
    if (siteTexts_.Pooled()) siteTexts_.Pool().Write(file);
    Body();
  }

 private:
  using FieldIo::Dword;

  void Byte(uint8_t& value) override {
    if (file_) file_->WriteByte(value);
  }
  void Word(uint16_t& value) override {
    if (file_) file_->WriteWord(value);
  }
  void Dword(uint32_t& value) override {
    if (file_) file_->WriteDword(value);
  }
  void Bytes(uint8_t* bytes, size_t count) override {
    for (size_t i = 0; i < count; ++i) Byte(bytes[i]);
  }
  void Text(const char*& text) override { Put(*texts_, text); }
  void Address(const char*& text) override { Put(*texts_, text); }
  void KeptText(const char*& text, bool kept) override { Put(*texts_, kept ? text : nullptr); }
  void Texts(TextList& list) override {
    Count(list.count);
    for (const lst_Node<const char>* node : list) Put(*texts_, node->data);
  }
  void Page(PAGE*& page) override { Count(uint32_t(NumberOf(page))); }
  void Target(DocumentObject*& target) override { Count(uint32_t(NumberOf(target))); }
  // Only the links written are counted and listed.
  void Links(LinkList& list) override {
    uint32_t count = 0;
    for (const lst_Node<LINK>* node : list) count += node->data->ObjectNumber != -1;
    Count(count);
    for (const lst_Node<LINK>* node : list) {
      if (node->data->ObjectNumber != -1) Count(uint32_t(node->data->ObjectNumber));
    }
  }
  void FlagSet(CTypeFlagSet& set) override {
    if (file_) set.Save(*file_);
  }
  void LabelSet(CLabelSet& set) override {
    if (file_) set.Save(*file_);
  }
  void HomePage(PAGE*& page) override { Count(uint32_t(NumberOf(page))); }
  void RecordCount(ObjectClass cls) override { Count(counts_[size_t(cls)]); }
  void UrlString(UrlText&, const char* written) override { Put(*urlTexts_, written); }
  void UrlQuery(UrlText& query, UrlText&) override { Put(*urlTexts_, query.Get()); }
  void Password() override { Count(0); }  // a password is never written

  void Count(uint32_t value) { Dword(value); }
  void Put(DocumentTexts& texts, const char* text) {
    if (file_) {
      texts.Write(*file_, text);
    } else {
      texts.Collect(text);
    }
  }

  bool Has(ObjectClass cls, int field) const { return record_.Has(cls, field); }

  void Body() {
    Server();
    Record(site_, siteTexts_, inline_);
    Objects();
  }

  // One record: its MapObject fields, its URL record and DocumentObject
  // fields (texts of the URL through `urlTexts`), its own fields.
  void Record(MapObject& object, DocumentTexts& texts, DocumentTexts& urlTexts) {
    const RecordPlan& plan = plans_[size_t(object.RecordClass)];
    texts_ = &texts;
    urlTexts_ = &urlTexts;
    for (const FieldRow<MapObject>* row : plan.map) row->io(*this, object);
    if (plan.documentFields) {
      auto& document = static_cast<DocumentObject&>(object);
      CObjectUrl& url = document.ObjectURL ? *document.ObjectURL : emptyUrl_;
      for (const FieldRow<CObjectUrl>* row : plan.urlRows) row->io(*this, url);
      for (const FieldRow<MapObject>* row : plan.document) row->io(*this, object);
    }
    for (const FieldRow<MapObject>* row : plan.own) row->io(*this, object);
  }

  // The server record: its pool first; its own URL has no owner, so the
  // URL's texts are written in full.
  void Server() {
    if (file_ && serverTexts_.Pooled()) serverTexts_.Pool().Write(*file_);
    Record(server_, serverTexts_, inline_);
  }

  // One class's records, when its count field is set. Returns false once
  // the callback has asked to stop.
  bool Class(ObjectClass cls) {
    const ObjectClassRecord& record = ClassRecord(cls);
    if (!Has(ObjectClass::kSite, record.countField)) return true;
    for (MapObject* object = record.firstIn(site_); object; object = object->next) {
      if (answer_ == kProgressStop) {
        stopped_ = true;
        return false;
      }
      if (object->ObjectNumber != -1) Record(*object, siteTexts_, siteTexts_);
      ++done_;
      if (callback_) answer_ = callback_(context_, kProgressWorking, done_, total_);
    }
    return true;
  }

  void Objects() {
    done_ = 0;
    answer_ = 0;
    for (ObjectClass cls : kRecordOrder) {
      if (!Class(cls)) break;
    }
  }

  SITE& site_;
  const SaveFilterRecord& record_;
  SERVER emptyServer_;
  SERVER& server_;
  CObjectUrl emptyUrl_;
  DocumentTexts siteTexts_;
  DocumentTexts serverTexts_;
  DocumentTexts inline_;  // texts of URLs without an owner
  DocumentTexts* texts_ = nullptr;     // of the record being walked
  DocumentTexts* urlTexts_ = nullptr;  // of its URL record
  std::array<RecordPlan, kObjectClassCount + 1> plans_;  // by class number
  uint32_t counts_[kObjectClassCount + 1] = {};  // records by class number
  uint32_t total_ = 0;
  RecordFile* file_ = nullptr;  // null in the first walk
  ProgressCallback callback_ = nullptr;
  void* context_ = nullptr;
  uint32_t done_ = 0;
  int answer_ = 0;
  bool stopped_ = false;
};

MapResult CantOpen() {
  Services().ShowMessageBox(kCantOpenMapFile);
  return kMapCannotOpen;
}

}  // namespace

// The map counts as saved only once its document is written: a save that
// fails or is stopped leaves it modified, so the program still offers to
// save it.
MapResult SITE::WriteMap(const char* path, int compress, ProgressCallback callback, void* context) {
  const SaveFilterRecord record = CurrentSaveFilter();
  ObjectCounts counts{};
  NumberObjects(record.Mode(), counts);
  // A document whose home page is left out could not be read back.
  if (!HomePage || HomePage->ObjectNumber == -1) return CantOpen();

  RecordFile file;
  file.version = kVistrelVersion;
  file.compressOnWrite = compress ? 1 : 0;
  if (file.Open(path, "w") != kRfOk) return CantOpen();

  MapWriter writer(*this, record, counts);
  if (!writer.Collect(callback, context)) {
    file.Discard();
    return kMapStopped;
  }
  writer.Write(file);
  if (file.Close() != kRfOk) return CantOpen();
  bModified = 0;
  return kMapOk;
}
