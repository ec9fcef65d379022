/*
 * Checks the built-in field type table, how class slices map field numbers into it, and how
 * SkipFields uses its codes to step over saved fields. The first tests pin the table's contents,
 * the slice lookups and a round trip through a RecordFile. The skip tests copy the table, give one
 * PAGE field a chosen code, and write that field and a marker word to a scratch file before
 * skipping. As the marker follows the field directly, reading it back shows whether exactly the
 * field's bytes were consumed.
 */
#include "document/field_schema.h"

#include <gtest/gtest.h>

#include "document/record_fields.h"
#include "document/record_file.h"
#include "record_bodies.h"
#include "test_files.h"

namespace {

TEST(FieldTypeTable, BuiltInCodesAtTheirOffsets) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  struct Case {
    size_t offset;
    FieldCode code;
  };
  // Samples the places where the code changes, including the empty offsets on either side of a
  // run, so a run that is shifted or too long shows up.
  const Case cases[] = {
      {0, kFieldDword},       {2, kFieldDword},      {3, kFieldByte},
      {5, kFieldDword},       {6, kFieldText},       {7, kFieldNone},
      {32, kFieldNone},       {33, kFieldDword},     {39, kFieldText},
      {40, kFieldDword},      {45, kFieldDword},     {46, kFieldText},
      {48, kFieldDword},      {52, kFieldText},      {53, kFieldByte},
      {58, kFieldByte},       {59, kFieldDword},     {61, kFieldText},
      {62, kFieldDwordList2}, {63, kFieldByte},      {64, kFieldNone},
      {112, kFieldText},      {116, kFieldByte},     {117, kFieldText},
      {118, kFieldNone},      {119, kFieldText},     {120, kFieldPool},
      {121, kFieldTextList},  {123, kFieldPathList}, {124, kFieldByteList},
      {126, kFieldText},      {127, kFieldNone},     {152, kFieldDword},
      {153, kFieldText},      {154, kFieldByteList}, {155, kFieldPool},
      {156, kFieldPathList},  {157, kFieldTextList}, {158, kFieldDwordList2},
      {159, kFieldByte},      {163, kFieldByteList}, {164, kFieldDwordList},
      {169, kFieldDwordList}, {171, kFieldByte},     {174, kFieldDword},
      {175, kFieldByte},      {176, kFieldNone},     {216, kFieldNone},
      {217, kFieldByteList},  {219, kFieldText},     {221, kFieldDword},
      {222, kFieldText},      {224, kFieldTextList}, {230, kFieldDwordList2},
      {231, kFieldDword},     {233, kFieldByteList}, {234, kFieldText},
      {235, kFieldNone},      {280, kFieldDword},    {283, kFieldByte},
      {285, kFieldText},      {286, kFieldText},     {287, kFieldNone},
      {312, kFieldText},      {314, kFieldByte},     {316, kFieldDword},
      {317, kFieldNone},      {344, kFieldNone},     {367, kFieldNone},
      {391, kFieldNone},      {392, kFieldWord},     {393, kFieldByte},
      {394, kFieldWord},      {395, kFieldByteList}, {396, kFieldNone},
      {415, kFieldNone},
  };
  for (const Case& c : cases) EXPECT_EQ(table.codes[c.offset], c.code) << "offset " << c.offset;

  size_t set = 0;
  for (uint8_t code : table.codes) set += code != 0;
  // One term for each run of codes: offsets 0 to 6, 33 to 63, 112 to 126 without 118, 152 to 175,
  // 217 to 234, 280 to 286, 312 to 316 and 392 to 395, 110 in all. The total catches a code set at
  // an offset that the cases do not sample.
  EXPECT_EQ(set, 7u + 31u + 14u + 24u + 18u + 7u + 5u + 4u);
}

TEST(FieldTypeTable, SlicesPlaceFields) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  // CodeOf takes a field number, not a table offset. Field 140 has no built-in code, so the skip
  // tests can give it one without replacing any.
  EXPECT_EQ(ClassRecord(ObjectClass::kPage).ownSlice.CodeOf(table, 140), kFieldNone);
  EXPECT_EQ(ClassRecord(ObjectClass::kPage).ownSlice.CodeOf(table, PageField::kReserved113),
            kFieldByteList);
  EXPECT_EQ(ClassRecord(ObjectClass::kLink).ownSlice.CodeOf(table, LinkField::kRealUrl),
            kFieldText);
  EXPECT_EQ(ClassRecord(ObjectClass::kGateway).ownSlice.CodeOf(table, GatewayField::kReserved115),
            kFieldByteList);
  // Outside a slice there is no field, never a neighbour's code.
  EXPECT_EQ(ClassRecord(ObjectClass::kMedia).ownSlice.CodeOf(table, 136), kFieldNone);
  EXPECT_EQ(ClassRecord(ObjectClass::kGateway).ownSlice.CodeOf(table, 111), kFieldNone);
  EXPECT_EQ(kDocumentObjectSlice.CodeOf(table, 112), kFieldNone);
}

TEST(FieldTypeTable, WrittenAndReadBack) {
  const std::string path = ScratchPath("table.rec");
  {
    RecordFile file;
    ASSERT_EQ(file.Open(path.c_str(), "w"), kRfOk);
    WriteFieldTypeTable(file);
    ASSERT_EQ(file.Close(), kRfOk);
  }
  RecordFile file;
  ASSERT_EQ(file.Open(path.c_str(), "r"), kRfOk);
  auto table = ReadFieldTypeTable(file);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->codes, BuiltInFieldTypeTable().codes);
  // The first read must have consumed the whole table, or this one would find bytes left over.
  EXPECT_FALSE(ReadFieldTypeTable(file));  // nothing more to read
}

// SkipFields over a PAGE record whose fields 131 on use the given codes.
class SkipFieldsTest : public ::testing::Test {
 protected:
  // Field 140 with `code` and field 141 a u32 marker; returns whether the
  // skip succeeded and sets `marker` to the word read after it.
  bool Skip(uint8_t code, const BodyBytes& field, uint32_t* marker = nullptr,
            bool setField = true) {
    // Starts again from the built-in table, so a code set by an earlier call does not linger.
    table_ = BuiltInFieldTypeTable();
    // PAGE's own slice begins at field 112, so field 140 sits 28 entries after the slice's offset.
    table_.codes[ClassRecord(ObjectClass::kPage).ownSlice.offset + 140 - 112] = code;
    SaveFilterRecord record;
    // With setField false the field keeps its code but is marked as not saved.
    record.Set(ObjectClass::kPage, 140, setField);
    BodyBytes body = field;
    body.U32(0xC0FFEE);
    const std::string path = ScratchPath("skip.rec");
    WriteRecordFile(path, body.bytes);
    RecordFile file;
    EXPECT_EQ(file.Open(path.c_str(), "r"), kRfOk);
    // The codes of the fields set that PAGE records step over.
    const bool ok = SkipFields(file, PlanRecord(record, ObjectClass::kPage, table_).ownSkips);
    if (marker) {
      *marker = 0;
      // Cleared beforehand, so a read that fails cannot pass for the marker.
      file.ReadDword(marker);
    }
    return ok;
  }

  FieldTypeTable table_{};
};

TEST_F(SkipFieldsTest, ConsumesEachFormAndGoesOn) {
  struct Case {
    const char* name;
    uint8_t code;
    BodyBytes field;
  };
  // A text starts with a word: top bit set means inline with the length in the other bits, so
  // 0x80000003 is followed by three bytes, while 0x00010020 and 0 stand alone. Lists start with
  // their count. The pool's third word counts its chunks: here two, one of size 4 with four bytes
  // and one of size 0. A code beyond the known ones consumes nothing and still succeeds.
  const Case cases[] = {
      {"u8", kFieldByte, BodyBytes().U8(7)},
      {"u16", kFieldWord, BodyBytes().U8(7).U8(8)},
      {"u32", kFieldDword, BodyBytes().U32(9)},
      {"pooled reference", kFieldText, BodyBytes().U32(0x00010020)},
      {"inline text", kFieldText, BodyBytes().U32(0x80000003).Raw("abc")},
      {"no text", kFieldText, BodyBytes().U32(0)},
      {"three texts", kFieldTextList,
       BodyBytes().U32(3).U32(0x80000001).Raw("x").U32(0).U32(0x80000002).Raw("yz")},
      {"no texts", kFieldTextList, BodyBytes().U32(0)},
      {"bytes", kFieldByteList, BodyBytes().U32(2).U8(1).U8(2)},
      {"words", kFieldDwordList, BodyBytes().U32(2).U32(1).U32(2)},
      {"words again", kFieldDwordList2, BodyBytes().U32(1).U32(5)},
      {"pool", kFieldPool, BodyBytes().U32(0).U32(1).U32(2).U32(4).U32(0).U32(0)},
      {"path list", kFieldPathList,
       BodyBytes().U32(1).U8(0).U32(0x80000001).Raw("n").U32(0x80000001).Raw("p").U8(1)},
      {"no field", kFieldNone, BodyBytes()},
      {"unknown code", kFieldDwordList2 + 1, BodyBytes()},
  };
  for (const Case& c : cases) {
    uint32_t marker;
    EXPECT_TRUE(Skip(c.code, c.field, &marker)) << c.name;
    EXPECT_EQ(marker, 0xC0FFEEu) << c.name;
  }
}

TEST_F(SkipFieldsTest, ClearBitConsumesNothing) {
  uint32_t marker;
  // No field bytes are written. If the clear bit were ignored, the dword skip would swallow the
  // marker itself.
  EXPECT_TRUE(Skip(kFieldDword, BodyBytes(), &marker, false));
  EXPECT_EQ(marker, 0xC0FFEEu);
}

TEST_F(SkipFieldsTest, DamagedFormsFail) {
  struct Case {
    const char* name;
    uint8_t code;
    BodyBytes field;
  };
  // Only the marker's four bytes follow each field. For the words, 0x40000001 times 4 wraps to 4
  // in 32 bits, which would just fit, so the size check must not overflow. Likewise 0x40000000
  // texts of at least four bytes would wrap to 0.
  const Case cases[] = {
      {"text longer than the file", kFieldText, BodyBytes().U32(0x80100000)},
      {"more texts than bytes", kFieldTextList, BodyBytes().U32(0x40000000)},
      {"more bytes than the file", kFieldByteList, BodyBytes().U32(100)},
      {"more words than the file", kFieldDwordList, BodyBytes().U32(0x40000001)},
      {"chunk larger than a chunk", kFieldPool, BodyBytes().U32(0).U32(1).U32(1).U32(5000)},
      {"more chunks than the file", kFieldPool, BodyBytes().U32(0).U32(1).U32(0xFFFFFFFF)},
      {"more paths than the file", kFieldPathList, BodyBytes().U32(0x10000000).U8(0)},
  };
  // No marker is asked for, since the position after a failed skip is not checked.
  for (const Case& c : cases) EXPECT_FALSE(Skip(c.code, c.field)) << c.name;
}

}  // namespace
