#include "document/field_schema.h"

#include <algorithm>

#include "document/record_file.h"
#include "model/string_pool.h"

namespace {

// Codes of the built-in table: field ranges of a slice and their code.
struct CodeRange {
  FieldSlice slice;
  uint16_t first;
  uint16_t last;
  uint8_t code;
};

const FieldSlice kServerSlice = ClassRecord(ObjectClass::kServer).ownSlice;
const FieldSlice kSiteSlice = ClassRecord(ObjectClass::kSite).ownSlice;
const FieldSlice kPageSlice = ClassRecord(ObjectClass::kPage).ownSlice;
const FieldSlice kLinkSlice = ClassRecord(ObjectClass::kLink).ownSlice;
const FieldSlice kImageSlice = ClassRecord(ObjectClass::kImage).ownSlice;
const FieldSlice kGatewaySlice = ClassRecord(ObjectClass::kGateway).ownSlice;

const CodeRange kBuiltInCodes[] = {
    {kMapObjectSlice, 0, 2, kFieldDword},
    {kMapObjectSlice, 3, 4, kFieldByte},
    {kMapObjectSlice, 5, 5, kFieldDword},
    {kMapObjectSlice, 6, 6, kFieldText},

    {kDocumentObjectSlice, 33, 34, kFieldDword},
    {kDocumentObjectSlice, 35, 39, kFieldText},
    {kDocumentObjectSlice, 40, 40, kFieldDword},
    {kDocumentObjectSlice, 41, 44, kFieldText},
    {kDocumentObjectSlice, 45, 45, kFieldDword},
    {kDocumentObjectSlice, 46, 46, kFieldText},
    {kDocumentObjectSlice, 47, 48, kFieldDword},
    {kDocumentObjectSlice, 49, 52, kFieldText},
    {kDocumentObjectSlice, 53, 58, kFieldByte},
    {kDocumentObjectSlice, 59, 59, kFieldDword},
    {kDocumentObjectSlice, 60, 61, kFieldText},
    {kDocumentObjectSlice, 62, 62, kFieldDwordList2},
    {kDocumentObjectSlice, 63, 63, kFieldByte},

    {kServerSlice, 112, 112, kFieldText},
    {kServerSlice, 113, 116, kFieldByte},
    {kServerSlice, 117, 117, kFieldText},
    {kServerSlice, 119, 119, kFieldText},
    {kServerSlice, 120, 120, kFieldPool},
    {kServerSlice, 121, 121, kFieldTextList},
    {kServerSlice, 122, 123, kFieldPathList},
    {kServerSlice, 124, 124, kFieldByteList},
    {kServerSlice, 125, 126, kFieldText},

    {kSiteSlice, 112, 112, kFieldDword},
    {kSiteSlice, 113, 113, kFieldText},
    {kSiteSlice, 114, 114, kFieldByteList},
    {kSiteSlice, 115, 115, kFieldPool},
    {kSiteSlice, 116, 116, kFieldPathList},
    {kSiteSlice, 117, 117, kFieldTextList},
    {kSiteSlice, 118, 118, kFieldDwordList2},
    {kSiteSlice, 119, 119, kFieldByte},
    {kSiteSlice, 120, 123, kFieldByteList},
    {kSiteSlice, 124, 129, kFieldDwordList},
    {kSiteSlice, 130, 131, kFieldByte},
    {kSiteSlice, 132, 134, kFieldDword},
    {kSiteSlice, 135, 135, kFieldByte},

    {kPageSlice, 113, 113, kFieldByteList},
    {kPageSlice, 114, 115, kFieldText},
    {kPageSlice, 116, 117, kFieldDword},
    {kPageSlice, 118, 118, kFieldText},
    {kPageSlice, 119, 119, kFieldByte},
    {kPageSlice, 120, 120, kFieldTextList},
    {kPageSlice, 121, 126, kFieldDwordList2},
    {kPageSlice, 127, 127, kFieldDword},
    {kPageSlice, 128, 129, kFieldByteList},
    {kPageSlice, 130, 130, kFieldText},

    {kLinkSlice, 32, 34, kFieldDword},
    {kLinkSlice, 35, 36, kFieldByte},
    {kLinkSlice, 37, 38, kFieldText},

    {kImageSlice, 112, 112, kFieldText},
    {kImageSlice, 113, 114, kFieldByte},
    {kImageSlice, 115, 116, kFieldDword},

    {kGatewaySlice, 112, 112, kFieldWord},
    {kGatewaySlice, 113, 113, kFieldByte},
    {kGatewaySlice, 114, 114, kFieldWord},
    {kGatewaySlice, 115, 115, kFieldByteList},
};

FieldTypeTable MakeBuiltInTable() {
  FieldTypeTable table{};
  for (const CodeRange& range : kBuiltInCodes) {
    for (int field = range.first; field <= range.last; ++field) {
      table.codes[range.slice.offset + field - range.slice.firstField] = range.code;
    }
  }
  return table;
}

// Bounded consumption of the forms a skipped field can take.
class Skipper {
 public:
  explicit Skipper(RecordFile& file) : file_(file) {}

  bool Dword(uint32_t* value) { return file_.ReadDword(value) == kRfOk; }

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
  static const FieldTypeTable table = MakeBuiltInTable();
  return table;
}

void WriteFieldTypeTable(RecordFile& file) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  file.WriteBlock(table.codes.data(), table.codes.size());
}

std::unique_ptr<FieldTypeTable> ReadFieldTypeTable(RecordFile& file) {
  auto table = std::make_unique<FieldTypeTable>();
  if (file.ReadBlock(table->codes.data(), table->codes.size()) != kRfOk) return nullptr;
  return table;
}

bool SkipFields(RecordFile& file, const SaveFilterRecord& record, ObjectClass cls,
                const FieldTypeTable& table, const FieldSlice& slice, int from, int to) {
  Skipper skipper(file);
  for (int field = from; field < to; ++field) {
    if (record.Has(cls, field) && !skipper.Field(slice.CodeOf(table, field))) return false;
  }
  return true;
}
