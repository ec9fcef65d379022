/*
 * Checks the 148-byte record that says which fields of each object class a map document stores:
 * its default bytes, its bit layout and how it changes for saving and publishing. Whole records
 * are compared as hex text, so a stray bit anywhere fails the test. The last test works on the
 * shared record in force and takes it through startup, change, replacement, restore and shutdown,
 * in that order.
 */
#include "document/record_fields.h"
#include "document/save_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string Hex(const SaveFilterRecord& record) {
  std::string out;
  char buf[4];
  for (uint8_t b : record.bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out;
}

// The default record byte for byte, section by section.
const char* const kDefaultHex =
    "00000000"
    "01"
    "7F000000FFFFFFFF000000000000FF0F000000"          // server record
    "7F000000FFFFFFFF000000000000FFFFFF0000000000"    // SITE
    "7F000000FFFFFFFF000000000000BFFF070000000000"    // PAGE
    "7F0000005F000000"                                // LINK
    "7F000000FFFFFFFF0000000000000F0000"              // GATEWAY
    "7F000000FFFFFFFF0000000000001F000000"            // IMAGE
    "7F000000FFFFFFFF000000000000000000"              // INTERNET
    "7F000000FFFFFFFF000000000000000000000000";       // MEDIA

// kLink is left out because its section has no document fields, so the checks on private and
// public notes do not apply to it.
constexpr ObjectClass kDocumentClasses[] = {
    ObjectClass::kServer,  ObjectClass::kSite,    ObjectClass::kPage, ObjectClass::kGateway,
    ObjectClass::kImage,   ObjectClass::kInternet, ObjectClass::kMedia,
};

TEST(SaveFilterRecord, DefaultIsByteExact) {
  static_assert(sizeof(SaveFilterRecord) == 148, "stored byte for byte");
  EXPECT_EQ(Hex(DefaultSaveFilter()), kDefaultHex);
}

TEST(SaveFilterRecord, FieldsMapToSectionBits) {
  struct Case {
    ObjectClass cls;
    int field;
    size_t byte;
    uint8_t bit;
  };
  const Case cases[] = {
      {ObjectClass::kServer, MapObjectField::kObjectNumber, 5, 0x01},
      {ObjectClass::kServer, 151, 23, 0x80},
      {ObjectClass::kSite, 175, 45, 0x80},
      {ObjectClass::kPage, PageField::kHyperLink, 60, 0x40},
      {ObjectClass::kLink, LinkField::kHyperLink, 72, 0x20},
      {ObjectClass::kGateway, 135, 92, 0x80},
      {ObjectClass::kImage, 143, 110, 0x80},
      {ObjectClass::kInternet, 9, 112, 0x02},
      {ObjectClass::kMedia, 159, 147, 0x80},
  };
  // A field sits in byte section start + field / 8, at bit field % 8: server field 151 gives 5 +
  // 18 = 23 and bit 7, which is 0x80.
  for (const Case& c : cases) {
    SaveFilterRecord record;
    record.Set(c.cls, c.field, true);
    EXPECT_EQ(record.bytes[c.byte], c.bit) << int(c.cls) << " field " << c.field;
    EXPECT_TRUE(record.Has(c.cls, c.field));
    record.Set(c.cls, c.field, false);
    EXPECT_EQ(Hex(record), Hex(SaveFilterRecord{}));
  }
}

TEST(SaveFilterRecord, FieldsBeyondASectionAreNeverSet) {
  SaveFilterRecord record;
  record.Set(ObjectClass::kLink, 64, true);
  record.Set(ObjectClass::kMedia, 160, true);
  record.Set(ObjectClass::kServer, -1, true);
  EXPECT_EQ(Hex(record), Hex(SaveFilterRecord{}));
  // The LINK section has 8 bytes, fields 0 to 63. Without a range check field 64 would read the
  // first bit of the GATEWAY section behind it, which the default record sets.
  EXPECT_FALSE(DefaultSaveFilter().Has(ObjectClass::kLink, 64));
}

TEST(SaveFilterRecord, SaveAndPublishChangeModeAndPrivateFields) {
  SaveFilterRecord record = DefaultSaveFilter();
  PrepareForPublish(record);
  EXPECT_EQ(record.Mode(), kNumberPublished);
  for (ObjectClass cls : kDocumentClasses) {
    for (int field : kPrivateFields) EXPECT_FALSE(record.Has(cls, field));
    EXPECT_TRUE(record.Has(cls, DocumentField::kPublicNotes));
    EXPECT_TRUE(record.Has(cls, DocumentField::kShowTo));
  }
  // LINK has no document fields: its field of that number stays as it was
  // (clear).
  EXPECT_FALSE(record.Has(ObjectClass::kLink, DocumentField::kPrivateNotes));

  // Run on a record already prepared for publishing, this has to bring the private fields back, so
  // that the mode is the one difference from the default.
  PrepareForSave(record);
  EXPECT_EQ(record.Mode(), kNumberAll);
  SaveFilterRecord expected = DefaultSaveFilter();
  expected.SetMode(kNumberAll);
  EXPECT_EQ(Hex(record), Hex(expected));
}

TEST(SaveFilterRecord, RecordInForceLifeCycle) {
  SaveFilterStartup();
  EXPECT_EQ(Hex(CurrentSaveFilter()), kDefaultHex);

  CurrentSaveFilter().SetMode(kNumberAll);
  EXPECT_EQ(CurrentSaveFilter().Mode(), kNumberAll);

  auto own = std::make_unique<SaveFilterRecord>();
  own->SetMode(kNumberPublished);
  // Taken before the move, which leaves own empty; the check below then shows that the installed
  // object itself is in force, not a copy.
  SaveFilterRecord* raw = own.get();
  InstallSaveFilter(std::move(own));
  EXPECT_EQ(&CurrentSaveFilter(), raw);

  RestoreDefaultSaveFilter();
  EXPECT_EQ(Hex(CurrentSaveFilter()), kDefaultHex);

  SaveFilterShutdown();
  // Used again after shutdown, a default record is made.
  EXPECT_EQ(Hex(CurrentSaveFilter()), kDefaultHex);
}

}  // namespace
