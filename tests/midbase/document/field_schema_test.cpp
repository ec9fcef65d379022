#include "document/field_schema.h"

#include <gtest/gtest.h>

#include "doc_test_util.h"
#include "document/record_fields.h"
#include "document/record_file.h"

namespace {

TEST(FieldTypeTable, BuiltInCodesAtTheirOffsets) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  struct Case {
    size_t offset;
    uint8_t code;
  };
  const Case cases[] = {
      {0, 3},   {2, 3},   {3, 1},   {5, 3},   {6, 4},   {7, 0},   {32, 0},  {33, 3},
      {39, 4},  {40, 3},  {45, 3},  {46, 4},  {48, 3},  {52, 4},  {53, 1},  {58, 1},
      {59, 3},  {61, 4},  {62, 10}, {63, 1},  {64, 0},  {112, 4}, {116, 1}, {117, 4},
      {118, 0}, {119, 4}, {120, 5}, {121, 6}, {123, 9}, {124, 7}, {126, 4}, {127, 0},
      {152, 3}, {153, 4}, {154, 7}, {155, 5}, {156, 9}, {157, 6}, {158, 10}, {159, 1},
      {163, 7}, {164, 8}, {169, 8}, {171, 1}, {174, 3}, {175, 1}, {176, 0}, {216, 0},
      {217, 7}, {219, 4}, {221, 3}, {222, 4}, {224, 6}, {230, 10}, {231, 3}, {233, 7},
      {234, 4}, {235, 0}, {280, 3}, {283, 1}, {285, 4}, {286, 4}, {287, 0}, {312, 4},
      {314, 1}, {316, 3}, {317, 0}, {344, 0}, {367, 0}, {391, 0}, {392, 2}, {393, 1},
      {394, 2}, {395, 7}, {396, 0}, {415, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(table.codes[c.offset], c.code) << "offset " << c.offset;

  size_t set = 0;
  for (uint8_t code : table.codes) set += code != 0;
  EXPECT_EQ(set, 7u + 31u + 14u + 24u + 18u + 7u + 5u + 4u);
}

TEST(FieldTypeTable, SlicesPlaceFields) {
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  EXPECT_EQ(ClassRecord(ObjectClass::kPage).ownSlice.CodeOf(table, 140), kFieldNone);
  EXPECT_EQ(ClassRecord(ObjectClass::kPage).ownSlice.CodeOf(table, 113), kFieldByteList);
  EXPECT_EQ(ClassRecord(ObjectClass::kLink).ownSlice.CodeOf(table, 38), kFieldText);
  EXPECT_EQ(ClassRecord(ObjectClass::kGateway).ownSlice.CodeOf(table, 115), kFieldByteList);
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
  EXPECT_FALSE(ReadFieldTypeTable(file));  // nothing more to read
}

// SkipFields over a PAGE record whose fields 131 on use the given codes.
class SkipFieldsTest : public ::testing::Test {
 protected:
  // Field 140 with `code` and field 141 a u32 marker; returns whether the
  // skip succeeded and sets `marker` to the word read after it.
  bool Skip(uint8_t code, const BodyBytes& field, uint32_t* marker = nullptr,
            bool setField = true) {
    table_ = BuiltInFieldTypeTable();
    table_.codes[ClassRecord(ObjectClass::kPage).ownSlice.offset + 140 - 112] = code;
    SaveFilterRecord record;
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
  const Case cases[] = {
      {"u8", 1, BodyBytes().U8(7)},
      {"u16", 2, BodyBytes().U8(7).U8(8)},
      {"u32", 3, BodyBytes().U32(9)},
      {"pooled reference", 4, BodyBytes().U32(0x00010020)},
      {"inline text", 4, BodyBytes().U32(0x80000003).Raw("abc")},
      {"no text", 4, BodyBytes().U32(0)},
      {"three texts", 6,
       BodyBytes().U32(3).U32(0x80000001).Raw("x").U32(0).U32(0x80000002).Raw("yz")},
      {"no texts", 6, BodyBytes().U32(0)},
      {"bytes", 7, BodyBytes().U32(2).U8(1).U8(2)},
      {"words", 8, BodyBytes().U32(2).U32(1).U32(2)},
      {"words again", 10, BodyBytes().U32(1).U32(5)},
      {"pool", 5, BodyBytes().U32(0).U32(1).U32(2).U32(4).U32(0).U32(0)},
      {"path list", 9,
       BodyBytes().U32(1).U8(0).U32(0x80000001).Raw("n").U32(0x80000001).Raw("p").U8(1)},
      {"no field", 0, BodyBytes()},
      {"unknown code", 11, BodyBytes()},
  };
  for (const Case& c : cases) {
    uint32_t marker;
    EXPECT_TRUE(Skip(c.code, c.field, &marker)) << c.name;
    EXPECT_EQ(marker, 0xC0FFEEu) << c.name;
  }
}

TEST_F(SkipFieldsTest, ClearBitConsumesNothing) {
  uint32_t marker;
  EXPECT_TRUE(Skip(3, BodyBytes(), &marker, false));
  EXPECT_EQ(marker, 0xC0FFEEu);
}

TEST_F(SkipFieldsTest, DamagedFormsFail) {
  struct Case {
    const char* name;
    uint8_t code;
    BodyBytes field;
  };
  const Case cases[] = {
      {"text longer than the file", 4, BodyBytes().U32(0x80100000)},
      {"more texts than bytes", 6, BodyBytes().U32(0x40000000)},
      {"more bytes than the file", 7, BodyBytes().U32(100)},
      {"more words than the file", 8, BodyBytes().U32(0x40000001)},
      {"chunk larger than a chunk", 5, BodyBytes().U32(0).U32(1).U32(1).U32(5000)},
      {"more chunks than the file", 5, BodyBytes().U32(0).U32(1).U32(0xFFFFFFFF)},
      {"more paths than the file", 9, BodyBytes().U32(0x10000000).U8(0)},
  };
  for (const Case& c : cases) EXPECT_FALSE(Skip(c.code, c.field)) << c.name;
}

}  // namespace
