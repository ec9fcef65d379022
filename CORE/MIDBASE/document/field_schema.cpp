#include "document/field_schema.h"

#include <algorithm>

#include "document/record_fields.h"
#include "document/record_file.h"
#include "model/string_pool.h"

namespace {

template <class Record>
void TakeCodes(FieldTypeTable& table, const FieldSlice& slice, const FieldTable<Record>& fields) {
  for (const FieldRow<Record>& row : fields) table.codes[slice.IndexOf(row.number)] = row.code;
}

// The codes of every field of the tables; every other field is 0.
FieldTypeTable MakeBuiltInTable() {
  FieldTypeTable table{};
  TakeCodes(table, kMapObjectSlice, kMapObjectFields);
  TakeCodes(table, kDocumentObjectSlice, UrlFields());
  TakeCodes(table, kDocumentObjectSlice, kDocumentFields);
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    const ObjectClassRecord& cls = ClassRecords()[i];
    TakeCodes(table, cls.ownSlice, *cls.fields);
  }
  return table;
}

// Bounded consumption of the forms a skipped field can take.
class Skipper {
 public:
  explicit Skipper(RecordFile& file) : file_(file) {}

  bool Dword(uint32_t* value) { return file_.ReadDword(value) == kRfOk; }

  // The count is held against the rest of the file first, so an oversized length fails before
  // anything is read. Longer runs go through the scratch buffer in steps: 10000 bytes are read as
  // 4096, 4096 and 1808.
  bool Bytes(uint64_t count) {
    if (count > file_.BytesLeft()) return false;
    uint8_t scratch[4096];
    while (count > 0) {
      const size_t step = size_t(std::min<uint64_t>(count, sizeof scratch));
      if (file_.ReadBlock(scratch, step) != kRfOk) return false;
      count -= step;
    }
    return true;
  }

  bool Text() {
    uint32_t word;
    if (!Dword(&word)) return false;
    return (word & StringPool::kInlineText) == 0 || Bytes(word & ~StringPool::kInlineText);
  }

  // A count of items of at least `itemSize` bytes each.
  bool Count(uint32_t* count, uint64_t itemSize) {
    // The product is taken in 64 bits, as 0x40000000 items of 4 bytes would wrap to 0 in 32 and
    // pass the test. A damaged count is thus refused before a loop runs on it.
    return Dword(count) && uint64_t(*count) * itemSize <= file_.BytesLeft();
  }

  bool Field(uint8_t code) {
    uint32_t count = 0;
    switch (code) {
      case kFieldByte:
        return Bytes(1);
      case kFieldWord:
        return Bytes(2);
      case kFieldDword:
        return Bytes(4);
      case kFieldText:
        return Text();
      case kFieldPool:
        return Pool();
      case kFieldTextList:
        // Four bytes is the least a text can take, its leading dword alone.
        if (!Count(&count, 4)) return false;
        for (uint32_t i = 0; i < count; ++i) {
          if (!Text()) return false;
        }
        return true;
      case kFieldByteList:
        return Count(&count, 1) && Bytes(count);
      case kFieldDwordList:
      case kFieldDwordList2:
        return Count(&count, 4) && Bytes(uint64_t(count) * 4);
      case kFieldPathList:
        return PathList();
      default:
        return true;  // no field, or a code this version does not know
    }
  }

 private:
  // reserved, string count, chunk count, then per chunk its used length and
  // that many bytes (at most a chunk's 4096).
  bool Pool() {
    uint32_t chunks;
    // The eight bytes are the reserved dword and the string count. A chunk takes at least the
    // dword of its used length, hence the 4.
    if (!Bytes(8) || !Count(&chunks, 4)) return false;
    for (uint32_t i = 0; i < chunks; ++i) {
      uint32_t used;
      if (!Dword(&used) || used > 4096 || !Bytes(used)) return false;
    }
    return true;
  }

  // entry count, a flag byte, then per entry two texts and a flag byte.
  bool PathList() {
    uint32_t entries;
    if (!Dword(&entries) || !Bytes(1)) return false;
    // The smallest entry is two bare text dwords and a flag, 4 + 4 + 1 = 9 bytes. Count is not
    // used because the flag byte stands between the count and the entries.
    if (uint64_t(entries) * 9 > file_.BytesLeft()) return false;
    for (uint32_t i = 0; i < entries; ++i) {
      if (!Text() || !Text() || !Bytes(1)) return false;
    }
    return true;
  }

  RecordFile& file_;
};

}  // namespace

const FieldTypeTable& BuiltInFieldTypeTable() {
  // Made on the first call and shared from then on, so callers may keep the reference.
  static const FieldTypeTable table = MakeBuiltInTable();
  return table;
}

void WriteFieldTypeTable(RecordFile& file) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  file.WriteBlock(table.codes.data(), table.codes.size());
}

std::unique_ptr<FieldTypeTable> ReadFieldTypeTable(RecordFile& file) {
  auto table = std::make_unique<FieldTypeTable>();
  // A short read gives null, so a partly filled table never reaches the caller.
  if (file.ReadBlock(table->codes.data(), table->codes.size()) != kRfOk) return nullptr;
  return table;
}

bool SkipFields(RecordFile& file, const std::vector<uint8_t>& codes) {
  Skipper skipper(file);
  for (uint8_t code : codes) {
    if (!skipper.Field(code)) return false;
  }
  return true;
}
