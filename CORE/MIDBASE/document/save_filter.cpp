/*
 * Keeps the one save filter record in force and edits the field bits and the numbering mode of a
 * given record. A field number becomes a bit through the section of its class, so callers never
 * handle offsets. The default record is built by switching on ranges of fields; preparing for a
 * save or a publish then alters just the mode and the private fields. The record in force is held
 * in the engine's state.
 */
#include "document/save_filter.h"

#include "document/record_fields.h"
#include "services/engine_state.h"

namespace {

std::unique_ptr<SaveFilterRecord>& InForce() { return TheEngine().saveFilter; }

// The classes' own fields in the default record (ranges, both ends included).
struct OwnRange {
  ObjectClass cls;
  int first;
  int last;
};
// Every field but the second copies of the hyperlink text (PAGE and LINK),
// also fields that no writer of this version writes.
constexpr OwnRange kDefaultOwnFields[] = {
    {ObjectClass::kServer, ServerField::kDomain, ServerField::kSoftware},
    {ObjectClass::kSite, SiteField::kHomePage, SiteField::kObeyRobots},
    {ObjectClass::kPage, PageField::kReserved112, PageField::kTotalSize},
    {ObjectClass::kPage, PageField::kIncludeFrom, PageField::kBase},
    {ObjectClass::kLink, LinkField::kReferenced, LinkField::kBetweenSites},
    {ObjectClass::kLink, LinkField::kRealUrl, LinkField::kRealUrl},
    {ObjectClass::kGateway, GatewayField::kLanguage, GatewayField::kReserved115},
    {ObjectClass::kImage, ImageField::kAltString, ImageField::kImageMap},
};

void SetPrivateFields(SaveFilterRecord& record, bool on) {
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    const ObjectClassRecord& cls = ClassRecords()[i];
    if (!cls.documentFields) continue;
    for (int field : kPrivateFields) record.Set(cls.cls, field, on);
  }
}

}  // namespace

bool SaveFilterRecord::Has(ObjectClass cls, int field) const {
  const SaveSection& section = ClassRecord(cls).section;
  if (field < 0 || field >= section.FieldCount()) return false;
  // Bits run from the lowest up: field 53 is in byte 6 of the section, under mask 0x20.
  return bytes[section.offset + field / 8] & (1u << (field % 8));
}

void SaveFilterRecord::Set(ObjectClass cls, int field, bool on) {
  const SaveSection& section = ClassRecord(cls).section;
  // A number outside the section is ignored, since its bit could fall into bytes that belong to
  // something else.
  if (field < 0 || field >= section.FieldCount()) return;
  uint8_t& byte = bytes[section.offset + field / 8];
  const uint8_t bit = uint8_t(1u << (field % 8));
  byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

void SaveFilterRecord::SetRange(ObjectClass cls, int first, int last, bool on) {
  for (int field = first; field <= last; ++field) Set(cls, field, on);
}

SaveFilterRecord DefaultSaveFilter() {
  SaveFilterRecord record;
  record.SetMode(kNumberDisplayed);
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    const ObjectClassRecord& cls = ClassRecords()[i];
    record.SetRange(cls.cls, MapObjectField::kObjectNumber, MapObjectField::kHyperLink, true);
    if (cls.documentFields) {
      // LINK must stay out of this range: its own fields 32 to 38 reuse the numbers of the URL
      // record.
      record.SetRange(cls.cls, UrlField::kPresent, DocumentField::kExcluded, true);
    }
  }
  // The record starts all zero, so numbers in no range, such as PAGE 118 and LINK 37, stay off.
  for (const OwnRange& own : kDefaultOwnFields) {
    record.SetRange(own.cls, own.first, own.last, true);
  }
  return record;
}

// Other field bits keep their values; a record prepared for publishing gets its private fields
// back here.
void PrepareForSave(SaveFilterRecord& record) {
  record.SetMode(kNumberAll);
  SetPrivateFields(record, true);
}

void PrepareForPublish(SaveFilterRecord& record) {
  record.SetMode(kNumberPublished);
  SetPrivateFields(record, false);
}

void SaveFilterStartup() { RestoreDefaultSaveFilter(); }

void SaveFilterShutdown() { InForce().reset(); }

SaveFilterRecord& CurrentSaveFilter() {
  // Also covers a shutdown or an installed null. The reference returned lasts until the next
  // install or shutdown.
  if (!InForce()) RestoreDefaultSaveFilter();
  return *InForce();
}

void InstallSaveFilter(std::unique_ptr<SaveFilterRecord> record) {
  InForce() = std::move(record);
}

void RestoreDefaultSaveFilter() {
  InstallSaveFilter(std::make_unique<SaveFilterRecord>(DefaultSaveFilter()));
}
