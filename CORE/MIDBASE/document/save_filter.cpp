/*
 * Holds the save filter as a flat byte array and turns a class and a field number into one bit of
 * it. SectionOf gives a class's slice of the array, Has and Set do the bit arithmetic, and the
 * default, save and publish settings are built on Set. The record in force lives in InForce, which
 * the functions at the end fill, replace and free.
 */
#include "document/save_filter.h"

namespace {

// The sections lie end to end from byte 5, just after the mode in byte 4, and the last one ends at
// 128 + 20 = 148, the record's size.
struct Section {
  uint8_t offset;
  uint8_t length;  // bytes
};

// Indexed by RecordClass.
constexpr Section kSections[kRecordClassCount] = {
    {5, 19},    // server record: fields 0-151
    {24, 22},   // SITE: 0-175
    {46, 22},   // PAGE: 0-175
    {68, 8},    // LINK: 0-63
    {76, 17},   // GATEWAY: 0-135
    {93, 18},   // IMAGE: 0-143
    {111, 17},  // INTERNET: 0-135
    {128, 20},  // MEDIA: 0-159
};

const Section& SectionOf(RecordClass cls) { return kSections[size_t(cls)]; }

std::unique_ptr<SaveFilterRecord>& InForce() {
  static std::unique_ptr<SaveFilterRecord> record;
  return record;
}

// The classes' own fields in the default record (ranges, both ends included).
struct OwnRange {
  RecordClass cls;
  int first;
  int last;
};
constexpr OwnRange kDefaultOwnFields[] = {
    {RecordClass::kServer, 112, 123},  {RecordClass::kSite, 112, 135},
    {RecordClass::kPage, 112, 117},    {RecordClass::kPage, 119, 130},
    {RecordClass::kLink, 32, 36},      {RecordClass::kLink, 38, 38},
    {RecordClass::kGateway, 112, 115}, {RecordClass::kImage, 112, 116},
};

constexpr RecordClass kAllClasses[kRecordClassCount] = {
    RecordClass::kServer,  RecordClass::kSite,  RecordClass::kPage,
    RecordClass::kLink,    RecordClass::kGateway, RecordClass::kImage,
    RecordClass::kInternet, RecordClass::kMedia,
};

void SetPrivateFields(SaveFilterRecord& record, bool on) {
  for (RecordClass cls : kAllClasses) {
    // A link section has room for 64 fields, so Set would accept 52 to 61 there; this test is what
    // leaves them alone.
    if (!HasDocumentFields(cls)) continue;
    for (int field : kPrivateFields) record.Set(cls, field, on);
  }
}

}  // namespace

int SectionFieldCount(RecordClass cls) { return SectionOf(cls).length * 8; }

bool HasDocumentFields(RecordClass cls) { return cls != RecordClass::kLink; }

bool SaveFilterRecord::Has(RecordClass cls, int field) const {
  if (field < 0 || field >= SectionFieldCount(cls)) return false;
  return bytes[SectionOf(cls).offset + field / 8] & (1u << (field % 8));
}

// Field 119 of a page is bit 7 of byte 46 + 14 = 60. A field outside the section is ignored, as
// its bit would belong to another class.
void SaveFilterRecord::Set(RecordClass cls, int field, bool on) {
  if (field < 0 || field >= SectionFieldCount(cls)) return;
  uint8_t& byte = bytes[SectionOf(cls).offset + field / 8];
  const uint8_t bit = uint8_t(1u << (field % 8));
  byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

void SaveFilterRecord::SetRange(RecordClass cls, int first, int last, bool on) {
  for (int field = first; field <= last; ++field) Set(cls, field, on);
}

SaveFilterRecord DefaultSaveFilter() {
  SaveFilterRecord record;
  record.SetMode(kNumberDisplayed);
  for (RecordClass cls : kAllClasses) {
    record.SetRange(cls, 0, 6, true);
    if (HasDocumentFields(cls)) record.SetRange(cls, 32, 63, true);
  }
  // Page field 118 and link field 37 fall in gaps between these ranges and stay off.
  for (const OwnRange& own : kDefaultOwnFields) {
    record.SetRange(own.cls, own.first, own.last, true);
  }
  return record;
}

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

// The reference is good only until another record is installed or the shutdown frees this one.
SaveFilterRecord& CurrentSaveFilter() {
  if (!InForce()) RestoreDefaultSaveFilter();
  return *InForce();
}

void InstallSaveFilter(std::unique_ptr<SaveFilterRecord> record) {
  InForce() = std::move(record);
}

void RestoreDefaultSaveFilter() {
  InstallSaveFilter(std::make_unique<SaveFilterRecord>(DefaultSaveFilter()));
}
