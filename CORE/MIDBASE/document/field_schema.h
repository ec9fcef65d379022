#pragma once
// The field-type table of map documents: a type code for every field number
// of every record class, so that a reader can step over fields it does not
// know. The built-in table is written into every document; readers of
// documents of version 15 and later use the document's own copy.
#include <array>
#include <cstdint>
#include <memory>

#include "document/save_filter.h"

class RecordFile;

// Field forms.
enum FieldCode : uint8_t {
  kFieldNone = 0,
  kFieldByte = 1,
  kFieldWord = 2,
  kFieldDword = 3,
  kFieldText = 4,         // pool-text encoding
  kFieldPool = 5,         // a whole string pool
  kFieldTextList = 6,     // u32 count, then that many texts
  kFieldByteList = 7,     // u32 count, then that many bytes
  kFieldDwordList = 8,    // u32 count, then that many u32 values
  kFieldPathList = 9,     // a path list
  kFieldDwordList2 = 10,  // as 8
};

// One type code per field number of every class, in ten slices.
struct FieldTypeTable {
  static constexpr size_t kSize = 416;
  std::array<uint8_t, kSize> codes{};
};

// A slice of the table: `count` fields from `firstField` on, the code of
// field n standing at offset + n - firstField.
struct FieldSlice {
  uint16_t offset;
  uint16_t firstField;
  uint16_t count;

  // The code of field n; kFieldNone for a field outside the slice.
  uint8_t CodeOf(const FieldTypeTable& table, int field) const;
};

constexpr FieldSlice kMapObjectSlice{0, 0, 32};
constexpr FieldSlice kDocumentObjectSlice{32, 32, 80};
// The slice of a class's own fields (a class without a slice of its own
// gives a slice of no fields).
FieldSlice OwnFieldSlice(RecordClass cls);

const FieldTypeTable& BuiltInFieldTypeTable();
// Writes the built-in table as one block.
void WriteFieldTypeTable(RecordFile& file);
// Reads a table; null when the file holds fewer than 416 bytes more.
std::unique_ptr<FieldTypeTable> ReadFieldTypeTable(RecordFile& file);

// Reads and discards, for each field n from `from` up to `to` - 1 that the
// record sets for `cls`, one field of the form the slice gives for n. Every
// count and length is bounded by the bytes left in the file. Skipped texts
// are consumed, not kept: nothing in the document can refer to them. Returns
// false when the file ends early or a skipped form is damaged.
bool SkipFields(RecordFile& file, const SaveFilterRecord& record, RecordClass cls,
                const FieldTypeTable& table, const FieldSlice& slice, int from, int to);
