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

class MapWriter {
 public:
  MapWriter(SITE& site, const SaveFilterRecord& record, const ObjectCounts& counts)
      : site_(site),
        record_(record),
        server_(site.Server ? *site.Server : emptyServer_),
        siteTexts_(record.Has(ObjectClass::kSite, 115)),
        serverTexts_(record.Has(ObjectClass::kServer, 117)),
        inline_(false) {
    // The SITE's count fields stand in the order of the records.
    for (size_t i = 0; i < std::size(kRecordOrder); ++i) {
      counts_[i] = counts[CountIndexOf(kRecordOrder[i])];
      total_ += counts_[i];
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
  void U8(uint8_t value) {
    if (file_) file_->WriteByte(value);
  }
  void U16(uint16_t value) {
    if (file_) file_->WriteWord(value);
  }
  void U32(uint32_t value) {
    if (file_) file_->WriteDword(value);
  }
  void Text(DocumentTexts& texts, const char* text) {
    if (file_) {
      texts.Write(*file_, text);
    } else {
      texts.Collect(text);
    }
  }
  template <class T>
  void IdList(const lst_List<lst_Node<T>>& list) {
    uint32_t count = 0;
    for (const lst_Node<T>* node : list) count += node->data->ObjectNumber != -1;
    U32(count);
    for (const lst_Node<T>* node : list) {
      if (node->data->ObjectNumber != -1) U32(uint32_t(node->data->ObjectNumber));
    }
  }

  bool Has(ObjectClass cls, int field) const { return record_.Has(cls, field); }

  void Body() {
    Server();
    SiteRecord();
    Objects();
  }

  void MapFields(ObjectClass cls, const MapObject& object, DocumentTexts& texts) {
    if (Has(cls, 0)) U32(uint32_t(object.ObjectNumber));
    if (Has(cls, 1)) U32(object.ObjectType);
    if (Has(cls, 2)) U32(uint32_t(NumberOf(object.ParentPage)));
    if (Has(cls, 3)) U8(object.bVisible);
    if (Has(cls, 4)) U8(object.bIsOpen);
    if (Has(cls, 5)) U32(uint32_t(object.Level));
    if (Has(cls, 6)) Text(texts, object.HyperLink);
  }

  void UrlFields(ObjectClass cls, const CObjectUrl* url, DocumentTexts& texts) {
    const CObjectUrl& u = url ? *url : emptyUrl_;
    struct TextField {
      int field;
      const char* text;
    };
    if (Has(cls, 33)) U32(u.Flags());
    if (Has(cls, 34)) U32(u.SchemeId());
    const TextField texts1[] = {{35, u.CanonicalText()}, {36, u.Directory()}, {37, u.GivenText()},
                                {38, u.File()},          {39, u.Query()},     {41, u.User()}};
    for (const TextField& t : texts1) {
      if (Has(cls, t.field)) Text(texts, t.text);
    }
    if (Has(cls, 42)) U32(0);  // a password is never written
    const TextField texts2[] = {{43, u.Host()}, {44, u.Port()}, {45, u.Fragment()}};
    for (const TextField& t : texts2) {
      if (Has(cls, t.field)) Text(texts, t.text);
    }
    if (Has(cls, 40)) U32(u.contentKind);
    if (Has(cls, 46)) U32(u.status);
    if (Has(cls, 47)) Text(texts, u.RecordedMimeText());
    if (Has(cls, 48)) U32(uint32_t(u.date));
    if (Has(cls, 49)) U32(u.size);
  }

  void DocumentFields(ObjectClass cls, const DocumentObject& object, DocumentTexts& texts,
                      DocumentTexts& urlTexts) {
    if (Has(cls, 32)) UrlFields(cls, object.ObjectURL.get(), urlTexts);
    if (Has(cls, 50)) Text(texts, object.Name);
    if (Has(cls, 51)) Text(texts, object.PublicNotes);
    if (Has(cls, 52)) Text(texts, object.PrivateNotes);
    if (Has(cls, 53)) Text(texts, object.Owner);
    if (Has(cls, 54)) U8(object.bLocal);
    if (Has(cls, 55)) U8(object.bShowTo);
    if (Has(cls, 56)) U8(object.bDynamic);
    if (Has(cls, 57)) U8(object.bInstance);
    if (Has(cls, 58)) U8(object.bFrame);
    if (Has(cls, 59)) U32(uint32_t(object.References));
    if (Has(cls, 60)) Text(texts, object.bLocal ? object.LocalPath : nullptr);
    if (Has(cls, 61)) Text(texts, object.SourcePath);
    if (Has(cls, 62)) IdList(object.Routes);
    if (Has(cls, 63)) U8(object.bExcluded);
  }

  // The server record: its pool, its MapObject and DocumentObject fields
  // (its own URL has no owner: texts in full), then its own fields.
  void Server() {
    constexpr ObjectClass cls = ObjectClass::kServer;
    if (file_ && serverTexts_.Pooled()) serverTexts_.Pool().Write(*file_);
    MapFields(cls, server_, serverTexts_);
    DocumentFields(cls, server_, serverTexts_, inline_);
    if (Has(cls, 112)) Text(serverTexts_, server_.ServerDomain);
    if (Has(cls, 113)) {
      for (uint8_t byte : server_.ServerIPAddress) U8(byte);
    }
    if (Has(cls, 114)) Text(serverTexts_, server_.ServerRoot);
    if (Has(cls, 116)) Text(serverTexts_, server_.HomeFile);
    if (Has(cls, 118)) {
      U32(server_.Texts.count);
      for (const lst_Node<const char>* node : server_.Texts) Text(serverTexts_, node->data);
    }
    if (Has(cls, 122)) Text(serverTexts_, server_.MimeVersion);
    if (Has(cls, 123)) Text(serverTexts_, server_.ServerSoftware);
  }

  void SiteRecord() {
    constexpr ObjectClass cls = ObjectClass::kSite;
    MapFields(cls, site_, siteTexts_);
    DocumentFields(cls, site_, siteTexts_, inline_);
    if (Has(cls, 112)) U32(uint32_t(NumberOf(site_.HomePage)));
    if (Has(cls, 113)) Text(siteTexts_, site_.SiteRoot);
    if (Has(cls, 119)) U8(site_.bCarried);
    if (Has(cls, 130)) U8(site_.bAllowExpansion);
    if (Has(cls, 131)) U8(site_.bLinksAsIcons);
    if (file_) {
      if (Has(cls, 120)) site_.DisplayFilter.Save(*file_);
      if (Has(cls, 121)) site_.PublishFilter.Save(*file_);
      if (Has(cls, 122)) site_.SearchFilter.Save(*file_);
      if (Has(cls, 123)) site_.LabelSet.Save(*file_);
    }
    if (Has(cls, 135)) U8(site_.bObeyRobots);
    for (int i = 0; i < 6; ++i) {
      if (Has(cls, 124 + i)) U32(counts_[i]);
    }
    if (Has(cls, 132)) U32(uint32_t(site_.CreationTime));
    if (Has(cls, 133)) U32(uint32_t(site_.CompareTime));
    if (Has(cls, 134)) U32(uint32_t(site_.ThirdTime));
  }

  void Record(const PAGE& page) {
    constexpr ObjectClass cls = ObjectClass::kPage;
    MapFields(cls, page, siteTexts_);
    DocumentFields(cls, page, siteTexts_, siteTexts_);
    if (Has(cls, 114)) Text(siteTexts_, page.Title);
    if (Has(cls, 115)) Text(siteTexts_, page.HTMLVersion);
    if (Has(cls, 116)) U32(page.PageSize);
    if (Has(cls, 117)) U32(page.TotalSize);
    if (Has(cls, 118)) Text(siteTexts_, page.HyperLink);
    if (Has(cls, 119)) U8(page.bIncludeFrom);
    if (Has(cls, 120)) {
      U32(page.Headings.count);
      for (const lst_Node<const char>* node : page.Headings) Text(siteTexts_, node->data);
    }
    // Fields 121 to 126 hold the page's link lists in their own order.
    for (int i = 0; i < kPageLinkLists; ++i) {
      if (Has(cls, 121 + i)) IdList(page.Links[i]);
    }
    if (Has(cls, 127)) U32(uint32_t(page.BrokenLinks));
    if (Has(cls, 130)) Text(siteTexts_, page.Base);
  }

  void Record(const IMAGE& image) {
    constexpr ObjectClass cls = ObjectClass::kImage;
    MapFields(cls, image, siteTexts_);
    DocumentFields(cls, image, siteTexts_, siteTexts_);
    if (Has(cls, 112)) Text(siteTexts_, image.AltString);
    if (Has(cls, 113)) U8(image.bIsMap);
    if (Has(cls, 114)) U8(image.bInLine);
    if (Has(cls, 115)) U32(uint32_t(image.Size));
    if (Has(cls, 116)) U32(uint32_t(NumberOf(image.ImageMap)));
  }

  void Record(const GATEWAY& gateway) {
    constexpr ObjectClass cls = ObjectClass::kGateway;
    MapFields(cls, gateway, siteTexts_);
    DocumentFields(cls, gateway, siteTexts_, siteTexts_);
    if (Has(cls, 112)) U16(gateway.Language);
    if (Has(cls, 113)) U8(gateway.bPost);
    if (Has(cls, 114)) U16(gateway.ReturnType);
  }

  void Record(const MEDIA& media) {
    MapFields(ObjectClass::kMedia, media, siteTexts_);
    DocumentFields(ObjectClass::kMedia, media, siteTexts_, siteTexts_);
  }

  void Record(const INTERNET& internet) {
    MapFields(ObjectClass::kInternet, internet, siteTexts_);
    DocumentFields(ObjectClass::kInternet, internet, siteTexts_, siteTexts_);
  }

  // Field 37, a second copy of the hyperlink text, is written when the
  // record asks for it, so that a reader that reads it stays in step.
  void Record(const LINK& link) {
    constexpr ObjectClass cls = ObjectClass::kLink;
    MapFields(cls, link, siteTexts_);
    if (Has(cls, 32)) U32(uint32_t(NumberOf(link.Referenced)));
    if (Has(cls, 33)) U32(link.TargetKind);
    if (Has(cls, 34)) U32(uint32_t(link.NumRefs));
    if (Has(cls, 35)) U8(link.bVirtual);
    if (Has(cls, 36)) U8(link.bBetweenSites);
    if (Has(cls, 37)) Text(siteTexts_, link.HyperLink);
    if (Has(cls, 38)) Text(siteTexts_, link.RealURL);
  }

  // One class's records, when its count field is set. Returns false once
  // the callback has asked to stop.
  template <class T>
  bool Class(const lst_List<T>& list, int countField) {
    if (!Has(ObjectClass::kSite, countField)) return true;
    for (const T* object : list) {
      if (answer_ == kProgressStop) {
        stopped_ = true;
        return false;
      }
      if (object->ObjectNumber != -1) Record(*object);
      ++done_;
      if (callback_) answer_ = callback_(context_, kProgressWorking, done_, total_);
    }
    return true;
  }

  void Objects() {
    done_ = 0;
    answer_ = 0;
    Class(site_.Pages, 124) && Class(site_.Images, 125) && Class(site_.Gateways, 126) &&
        Class(site_.Media, 127) && Class(site_.Internet, 128) && Class(site_.Links, 129);
  }

  SITE& site_;
  const SaveFilterRecord& record_;
  SERVER emptyServer_;
  const SERVER& server_;
  const CObjectUrl emptyUrl_;
  DocumentTexts siteTexts_;
  DocumentTexts serverTexts_;
  DocumentTexts inline_;  // texts of URLs without an owner
  uint32_t counts_[6] = {};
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
