#pragma once
// The save filter control record: a numbering mode, which decides which map
// objects a document holds, and per record class a bitmap of the fields that
// are written (and read back). Every document carries its own copy, so a
// reader knows which fields follow. One record is in force at a time: the map
// writer writes it, the map reader installs the document's own for the length
// of a read and puts a fresh default back afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/object_classes.h"

// Numbering modes: which objects get numbers and so are written.
enum NumberingMode : uint8_t {
  kNumberAll = 0,
  kNumberDisplayed = 1,
  kNumberPublished = 3,
  kNumberSearched = 4,
  kNumberDisplayedToo = 5,
};

struct SaveFilterRecord {
  static constexpr size_t kSize = 148;
  std::array<uint8_t, kSize> bytes{};

  uint8_t Mode() const { return bytes[4]; }
  void SetMode(uint8_t mode) { bytes[4] = mode; }

  // Whether field n of a class is written. A field beyond the class's section
  // (ClassRecord(cls).section) is never set.
  bool Has(ObjectClass cls, int field) const;
  void Set(ObjectClass cls, int field, bool on);
  // Sets or clears fields first..last (both included).
  void SetRange(ObjectClass cls, int first, int last, bool on);
};

// The default record: mode 1, every field this version writes except the
// second copies of the hyperlink text.
SaveFilterRecord DefaultSaveFilter();

// The changes that the two users of the record make before they write.
// Ordinary save: mode 0, private fields on. Publish: mode 3, private off.
void PrepareForSave(SaveFilterRecord& record);
void PrepareForPublish(SaveFilterRecord& record);

// Life cycle of the record in force (Engine starts and stops it).
void SaveFilterStartup();
void SaveFilterShutdown();
// The record in force; a default one is made when none is (before start-up).
SaveFilterRecord& CurrentSaveFilter();
// Makes `record` the record in force; the previous one is freed.
void InstallSaveFilter(std::unique_ptr<SaveFilterRecord> record);
// Puts a fresh default record in force.
void RestoreDefaultSaveFilter();
