// The field tables say what they do: each row's accessor reaches its value
// in the form its row names, every class's fields stand in its section and
// its slice, and no field read where it stands is also stepped over.
#include "document/record_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/field_schema.h"
#include "document/save_filter.h"
#include "model/site.h"

namespace {

// Notes the form of every value a row hands over.
class FormRecorder final : public FieldIo {
 public:
  using FieldIo::Dword;
  std::vector<FieldForm> forms;

  void Byte(uint8_t&) override { forms.push_back(FieldForm::kByte); }
  void Word(uint16_t&) override { forms.push_back(FieldForm::kWord); }
  void Dword(uint32_t&) override { forms.push_back(FieldForm::kDword); }
  void Bytes(uint8_t*, size_t count) override {
    forms.push_back(count == 4 ? FieldForm::kFourBytes : FieldForm::kNone);
  }
  void Text(const char*&) override { forms.push_back(FieldForm::kText); }
  void Address(const char*&) override { forms.push_back(FieldForm::kText); }
  void KeptText(const char*&, bool) override { forms.push_back(FieldForm::kText); }
  void Texts(TextList&) override { forms.push_back(FieldForm::kTextList); }
  void Page(PAGE*&) override { forms.push_back(FieldForm::kNumber); }
  void Target(DocumentObject*&) override { forms.push_back(FieldForm::kNumber); }
  void Links(LinkList&) override { forms.push_back(FieldForm::kIdList); }
  void FlagSet(CTypeFlagSet&) override { forms.push_back(FieldForm::kFlagSet); }
  void LabelSet(CLabelSet&) override { forms.push_back(FieldForm::kLabelSet); }
  void HomePage(PAGE*&) override { forms.push_back(FieldForm::kNumber); }
  void RecordCount(ObjectClass) override { forms.push_back(FieldForm::kDword); }
  void UrlString(UrlText&, const char*) override { forms.push_back(FieldForm::kText); }
  void UrlQuery(UrlText&, UrlText&) override { forms.push_back(FieldForm::kText); }
  void Password() override { forms.push_back(FieldForm::kText); }
};

template <class Record>
void ExpectRowsDoWhatTheySay(const FieldTable<Record>& table, Record& record,
                             const std::string& name) {
  std::set<int> numbers;
  for (const FieldRow<Record>& row : table) {
    SCOPED_TRACE(name + " field " + std::to_string(row.number));
    EXPECT_TRUE(numbers.insert(row.number).second) << "one row per field";
    if (!row.io) {
      EXPECT_TRUE(row.form == FieldForm::kNone || row.form == FieldForm::kPool);
      continue;
    }
    FormRecorder recorder;
    row.io(recorder, record);
    ASSERT_EQ(recorder.forms.size(), 1u) << "one value per field";
    EXPECT_EQ(recorder.forms[0], row.form);
  }
}

// A record of each class, made as the reader makes them.
struct Records {
  SITE site;
  SERVER server;
  PAGE page;
  LINK link;
  GATEWAY gateway;
  IMAGE image;
  INTERNET internet;
  MEDIA media;

  MapObject& Of(ObjectClass cls) {
    switch (cls) {
      case ObjectClass::kServer: return server;
      case ObjectClass::kSite: return site;
      case ObjectClass::kPage: return page;
      case ObjectClass::kLink: return link;
      case ObjectClass::kGateway: return gateway;
      case ObjectClass::kImage: return image;
      case ObjectClass::kInternet: return internet;
      case ObjectClass::kMedia: return media;
    }
    return site;
  }
};

TEST(RecordFields, EveryRowHandsOverOneValueOfItsForm) {
  Records records;
  ExpectRowsDoWhatTheySay(kMapObjectFields, records.Of(ObjectClass::kPage), "MapObject");
  ExpectRowsDoWhatTheySay(kDocumentFields, records.Of(ObjectClass::kPage), "DocumentObject");
  CObjectUrl url;
  ExpectRowsDoWhatTheySay(UrlFields(), url, "URL");
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    const ObjectClassRecord& cls = ClassRecords()[i];
    ExpectRowsDoWhatTheySay(*cls.fields, records.Of(cls.cls), cls.name);
    EXPECT_EQ(records.Of(cls.cls).RecordClass, cls.cls);
  }
}

TEST(RecordFields, EveryFieldStandsInItsSectionAndSlice) {
  for (size_t i = 0; i < kObjectClassCount; ++i) {
    const ObjectClassRecord& cls = ClassRecords()[i];
    SCOPED_TRACE(cls.name);
    EXPECT_EQ(static_cast<size_t>(cls.cls), i + 1) << "the records stand in the order of the enum";
    EXPECT_EQ(cls.ownSlice.firstField + cls.ownSlice.count, cls.stepOver.last);
    EXPECT_LE(cls.stepOver.last, cls.section.FieldCount());
    for (const FieldRow<MapObject>& row : *cls.fields) {
      EXPECT_GE(row.number, cls.ownSlice.firstField) << row.number;
      EXPECT_LT(row.number, cls.ownSlice.firstField + cls.ownSlice.count) << row.number;
      // A field read where it stands is never also stepped over.
      if (row.io) {
        EXPECT_LT(row.number, cls.stepOver.first) << row.number << " is stepped over";
      }
    }
  }
  for (const FieldRow<MapObject>& row : kMapObjectFields) EXPECT_LT(row.number, kMapObjectStepOver.first);
  for (const FieldRow<MapObject>& row : kDocumentFields) {
    EXPECT_GE(row.number, kDocumentObjectSlice.firstField);
    EXPECT_LT(row.number, kDocumentStepOver.first);
  }
  for (const FieldRow<CObjectUrl>& row : UrlFields()) {
    EXPECT_GE(row.number, UrlField::kPresent);
    EXPECT_LT(row.number, DocumentField::kName);
  }
}

// A record's fewest bytes are those of the forms of its fields that the
// save filter record sets, and of the codes of the fields stepped over.
TEST(RecordFields, TheFewestBytesOfARecordFollowTheFieldsSet) {
  const FieldTypeTable& codes = BuiltInFieldTypeTable();
  const SaveFilterRecord defaults = DefaultSaveFilter();
  struct Case {
    ObjectClass cls;
    uint64_t bytes;
  } cases[] = {
      // MapObject 4+4+4+1+1+4+4, URL 17 fields of 4, DocumentObject
      // 4*4+5+4*4+1, own: title to total size 16, include-from 1, headings
      // and six lists 4*7, broken links 4, BASE 4
      {ObjectClass::kPage, 22 + 68 + 38 + 16 + 1 + 28 + 4 + 4},
      {ObjectClass::kImage, 22 + 68 + 38 + 4 + 1 + 1 + 4 + 4},
      {ObjectClass::kGateway, 22 + 68 + 38 + 2 + 1 + 2},
      {ObjectClass::kMedia, 22 + 68 + 38},
      {ObjectClass::kLink, 22 + 4 + 4 + 4 + 1 + 1 + 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanRecord(defaults, c.cls, codes).MinimumRecordSize(), c.bytes)
        << ClassRecord(c.cls).name;
  }
  // Without the URL record its fields take nothing; a field stepped over
  // takes what its code says.
  SaveFilterRecord record = defaults;
  record.Set(ObjectClass::kMedia, UrlField::kPresent, false);
  record.Set(ObjectClass::kMedia, 140, true);  // beyond what media records hold
  record.Set(ObjectClass::kPage, 140, true);
  FieldTypeTable withCode = codes;
  withCode.codes[ClassRecord(ObjectClass::kPage).ownSlice.IndexOf(140)] = kFieldPool;
  EXPECT_EQ(PlanRecord(record, ObjectClass::kMedia, withCode).MinimumRecordSize(), 22u + 38u);
  EXPECT_EQ(PlanRecord(record, ObjectClass::kPage, withCode).MinimumRecordSize(),
            PlanRecord(defaults, ObjectClass::kPage, codes).MinimumRecordSize() + 12);
}

}  // namespace
