#pragma once
// The field-type table of map documents: a type code for every field number
// of every record class, so that a reader can step over fields it does not
// know. It stands in ten slices (the MapObject fields, the DocumentObject
// fields and each class's own fields); the built-in table is written into
// every document, and readers of documents of version 15 and later use the
// document's own copy (document/field_schema.h).
#include <array>
#include <cstddef>
#include <cstdint>

// Type codes of the table: the forms a stepped-over field is read in.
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

// One type code per field number of every class.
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
  uint8_t CodeOf(const FieldTypeTable& table, int field) const {
    if (field < firstField || field >= firstField + count) return kFieldNone;
    return table.codes[offset + field - firstField];
  }
  // Where field n's code stands in the table.
  size_t IndexOf(int field) const { return size_t(offset + field - firstField); }
};

// The slices every class shares.
constexpr FieldSlice kMapObjectSlice{0, 0, 32};
constexpr FieldSlice kDocumentObjectSlice{32, 32, 80};
