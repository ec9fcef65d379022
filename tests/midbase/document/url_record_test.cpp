// The URL records of map documents: fields by presence, texts in the
// pool-text encoding, and what a reader makes of what it finds. The URLs of
// the SITE and the server record have no owner table (texts in full); those
// of the objects go through the map's pool.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "document/record_fields.h"
#include "document/save_filter.h"
#include "map_builder.h"
#include "model/site.h"
#include "record_bodies.h"
#include "test_files.h"

namespace {

std::string Part(const char* text) { return text ? text : "-"; }

// Every text field, in document order.
std::string TextsOf(const CObjectUrl& url) {
  return Part(url.CanonicalText()) + "|" + Part(url.Directory()) + "|" + Part(url.GivenText()) +
         "|" + Part(url.File()) + "|" + Part(url.Query()) + "|" + Part(url.User()) + "|" +
         Part(url.Host()) + "|" + Part(url.Port()) + "|" + Part(url.Fragment()) + "|" +
         Part(url.MimeText()) + "|" + Part(url.Scheme());
}

// A map read from a document, with the server record the read made.
struct ReadBack {
  SITE site;
  std::unique_ptr<SERVER> server;
  int result;
  explicit ReadBack(const std::string& path)
      : result(site.ReadMap(path.c_str(), nullptr, nullptr)) {
    server.reset(site.Server);
  }
};

class UrlRecord : public ::testing::Test {
 protected:
  void SetUp() override { RestoreDefaultSaveFilter(); }
  void TearDown() override { RestoreDefaultSaveFilter(); }

  // Saves as the map document does (every object, every field).
  static std::string Saved(SITE& site, const char* name) {
    const std::string path = ScratchPath(name);
    RestoreDefaultSaveFilter();
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(site.WriteMap(path.c_str(), 0, nullptr, nullptr), kMapOk);
    RestoreDefaultSaveFilter();
    return path;
  }
};

TEST_F(UrlRecord, OwnerlessUrlsComeBackWithEveryFieldButThePassword) {
  const char* const texts[] = {
      "ftp://u:pw@ftp.example/pub/x.txt?q=1",
      "http://a.example:8080/pub/x.txt#frag",
      "mailto:first.last@example.com",
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    MapBuilder map(texts[i]);
    map.site->HomePage = map.Page("http://www.example.com/index.html");
    CObjectUrl& written = *map.site->ObjectURL;
    written.status = 200 + uint32_t(i);
    written.date = 823000000 + i;
    written.size = 4711 + uint32_t(i);
    const std::string path = Saved(*map.site, "ownerless.vtl");

    ReadBack read(path);
    ASSERT_EQ(read.result, kMapOk);
    ASSERT_NE(read.site.ObjectURL, nullptr);
    const CObjectUrl& url = *read.site.ObjectURL;
    EXPECT_EQ(url.Owner(), nullptr);
    EXPECT_EQ(TextsOf(url), TextsOf(written));
    EXPECT_EQ(url.Flags(), written.Flags());
    EXPECT_EQ(url.SchemeId(), written.SchemeId());
    EXPECT_EQ(url.contentKind, written.contentKind);
    EXPECT_EQ(url.status, written.status);
    EXPECT_EQ(url.date, written.date);
    EXPECT_EQ(url.size, written.size);
    EXPECT_EQ(url.Password(), nullptr);
    EXPECT_TRUE(url.IsEqual(written));
    // Nothing of the record is left over: the map saves to the same bytes.
    EXPECT_EQ(FileBytes(Saved(read.site, "ownerless-again.vtl")), FileBytes(path));
    if (i == 0) {
      EXPECT_STREQ(written.Password(), "pw");
      EXPECT_EQ(TextsOf(written),
                "ftp://u@ftp.example/pub/x.txt|/pub|ftp://u@ftp.example/pub/x.txt?q=1|x.txt|q=1|u|"
                "ftp.example|-|-|wwwserver/shellcgi|ftp");
    }
  }
}

// Texts that a body holds in full (not counting the pool, where each
// stands once).
size_t Occurrences(const std::string& body, const std::string& text) {
  size_t count = 0;
  for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
  return count;
}

std::string Body(const std::string& path) {
  const std::vector<uint8_t> body = RecordBody(path);
  return std::string(body.begin(), body.end());
}

TEST_F(UrlRecord, TableUrlsGoThroughThePoolWrittenBeforeThem) {
  MapBuilder map("http://a.example/dir/index.html");
  PAGE* page = map.Page("http://u:pw@a.example/dir/page.html");
  map.site->HomePage = page;
  IMAGE* image = map.Image("pic.gif", page);
  // A second image of the same address, with a URL record of its own.
  auto again = std::make_unique<CObjectUrl>();
  ASSERT_EQ(again->Parse("http://a.example/dir/pic.gif", nullptr, nullptr), again.get());
  IMAGE::Create(*map.site, NewObject(kKindImage, page, 2).Named("").Noted(""), std::move(again),
                ImageFacts().Alt("").InLine());
  ASSERT_STREQ(image->ObjectURL->CanonicalText(), "http://a.example/dir/pic.gif");
  const std::string path = Saved(*map.site, "table.vtl");
  // The URL texts are references into the pool that stands first.
  EXPECT_EQ(Occurrences(Body(path), "http://a.example/dir/pic.gif"), 1u);
  EXPECT_EQ(Occurrences(Body(path), "image/gif"), 1u);

  ReadBack read(path);
  ASSERT_EQ(read.result, kMapOk);
  SITE& site = read.site;
  ASSERT_EQ(site.Images.count, 2u);
  const PAGE& readPage = *site.Pages.head;
  const IMAGE& readImage = *site.Images.head;
  CObjectUrl* imageAgain = site.Images.tail->ObjectURL.get();
  EXPECT_EQ(site.UrlTable->FindOrAdd(readPage.ObjectURL.get()), readPage.ObjectURL.get());
  EXPECT_EQ(site.UrlTable->FindOrAdd(readImage.ObjectURL.get()), readImage.ObjectURL.get());
  // One address, one record: the first one read stays the registered one.
  EXPECT_EQ(site.UrlTable->FindOrAdd(imageAgain), readImage.ObjectURL.get());

  const CObjectUrl& pageUrl = *readPage.ObjectURL;
  EXPECT_STREQ(pageUrl.CanonicalText(), "http://u@a.example/dir/page.html");
  EXPECT_EQ(site.Pool.Find(pageUrl.CanonicalText()), pageUrl.CanonicalText());
  EXPECT_EQ(pageUrl.Password(), nullptr);
  const CObjectUrl& imageUrl = *readImage.ObjectURL;
  EXPECT_STREQ(imageUrl.CanonicalText(), "http://a.example/dir/pic.gif");
  EXPECT_STREQ(imageUrl.MimeText(), "image/gif");
  EXPECT_EQ(site.Pool.Find(imageUrl.MimeText()), imageUrl.MimeText());
  EXPECT_TRUE(imageUrl.IsWithin(pageUrl));
}

TEST_F(UrlRecord, ARecordOfTheCanonicalTextAloneReadsIt) {
  MapBuilder map("http://a.example/dir/index.html");
  PAGE* page = map.Page("page.html");
  map.site->HomePage = page;
  map.Image("pic.gif", page);
  const std::string path = ScratchPath("canonical-only.vtl");
  SaveFilterRecord& record = CurrentSaveFilter();
  PrepareForSave(record);
  record.SetRange(ObjectClass::kImage, UrlField::kPresent, UrlField::kSize, false);
  record.Set(ObjectClass::kImage, UrlField::kPresent, true);
  record.Set(ObjectClass::kImage, UrlField::kCanonical, true);
  ASSERT_EQ(map.site->WriteMap(path.c_str(), 0, nullptr, nullptr), kMapOk);
  RestoreDefaultSaveFilter();
  EXPECT_EQ(Occurrences(Body(path), "http://a.example/dir/pic.gif"), 1u);

  ReadBack read(path);
  ASSERT_EQ(read.result, kMapOk);
  const CObjectUrl& url = *read.site.Images.head->ObjectURL;
  EXPECT_STREQ(url.CanonicalText(), "http://a.example/dir/pic.gif");
  EXPECT_EQ(read.site.Pool.Find(url.CanonicalText()), url.CanonicalText());
  EXPECT_EQ(url.File(), nullptr);
}

// A document whose home page is the only object and whose record sets only
// the home page's number, the page count and the given page fields. Its
// page record is the last part of the document.
std::vector<uint8_t> PageRecordWith(std::initializer_list<int> fields) {
  MapBuilder map("http://a.example/index.html");
  PAGE* page = map.Page("http://u:pw@a.example/x.html");
  map.site->HomePage = page;
  page->ObjectURL->date = -1;
  SaveFilterRecord& record = CurrentSaveFilter();
  record = SaveFilterRecord();
  record.SetMode(kNumberAll);
  record.Set(ObjectClass::kSite, SiteField::kHomePage, true);
  record.Set(ObjectClass::kSite, SiteField::kPageCount, true);
  for (int field : fields) record.Set(ObjectClass::kPage, field, true);
  const std::string path = ScratchPath("fields.vtl");
  EXPECT_EQ(map.site->WriteMap(path.c_str(), 0, nullptr, nullptr), kMapOk);
  RestoreDefaultSaveFilter();
  const std::vector<uint8_t> bytes = FileBytes(path);
  // header, save filter record, field-type table, the SITE's two fields
  const size_t before = 16 + SaveFilterRecord::kSize + FieldTypeTable::kSize + 8;
  EXPECT_GE(bytes.size(), before);
  return std::vector<uint8_t>(bytes.begin() + long(std::min(before, bytes.size())), bytes.end());
}

TEST_F(UrlRecord, OnlyPresentFieldsTakeBytes) {
  // No field 32: no URL record.
  EXPECT_EQ(PageRecordWith({UrlField::kFlags, UrlField::kScheme, UrlField::kCanonical,
                            UrlField::kSize}),
            std::vector<uint8_t>{});
  // The password: no text.
  EXPECT_EQ(PageRecordWith({UrlField::kPresent, UrlField::kPassword}),
            (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(PageRecordWith({UrlField::kPresent, UrlField::kFlags, UrlField::kDate}),
            (std::vector<uint8_t>{0x3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(UrlRecord, RootDirectoryStaysARootDirectory) {
  MapBuilder map("http://h.example/x.html");
  PAGE* page = map.Page("http://h.example/x.html");
  map.site->HomePage = page;
  ASSERT_STREQ(page->ObjectURL->Directory(), "");
  ReadBack read(Saved(*map.site, "root.vtl"));
  ASSERT_EQ(read.result, kMapOk);
  const CObjectUrl& url = *read.site.HomePage->ObjectURL;
  ASSERT_NE(url.Directory(), nullptr);
  EXPECT_STREQ(url.Directory(), "");
  CUrl site;
  ASSERT_TRUE(site.Parse("http://h.example/a/", nullptr, nullptr));
  EXPECT_FALSE(url.IsWithin(site));
}

// A document of two pages whose URL records hold the given fields, the page
// records' URL bytes given as they stand.
std::string TwoPagesWithUrlFields(std::initializer_list<int> fields,
                                  const std::vector<uint8_t>& firstUrl,
                                  const std::vector<uint8_t>& secondUrl) {
  SaveFilterRecord record;
  record.Set(ObjectClass::kServer, MapObjectField::kObjectType, true);
  record.Set(ObjectClass::kSite, MapObjectField::kObjectType, true);
  record.Set(ObjectClass::kSite, SiteField::kHomePage, true);
  record.Set(ObjectClass::kSite, SiteField::kPageCount, true);
  record.Set(ObjectClass::kPage, MapObjectField::kObjectType, true);
  record.Set(ObjectClass::kPage, MapObjectField::kParentPage, true);
  for (int field : fields) record.Set(ObjectClass::kPage, field, true);
  BodyBytes body;
  body.Block(record.bytes).Block(BuiltInFieldTypeTable().codes);
  body.U32(kKindServer).U32(kKindSite).U32(1).U32(2);
  body.U32(kKindPage).U32(0).Block(firstUrl);
  body.U32(kKindPage).U32(1).Block(secondUrl);
  const std::string path = ScratchPath("older.vtl");
  WriteRecordFile(path, body.bytes, kVistrelVersion);
  return path;
}

std::vector<uint8_t> InlineText(const std::string& text) {
  BodyBytes bytes;
  return bytes.U32(uint32_t(0x80000000u | text.size())).Raw(text).bytes;
}

TEST_F(UrlRecord, ReaderMendsWhatOlderFilesHold) {
  // scheme id 1 without a scheme text, a fragment in the query field, a
  // password, no MIME text; then scheme id 9 (none of the table's)
  BodyBytes first;
  first.U32(1).Block(InlineText("#part")).Block(InlineText("secret"))
      .Block(InlineText("h.example")).U32(0x1001);
  BodyBytes second;
  second.U32(9).U32(0).U32(0).U32(0).U32(0);
  ReadBack read(TwoPagesWithUrlFields({UrlField::kPresent, UrlField::kScheme, UrlField::kQuery,
                                       UrlField::kPassword, UrlField::kHost,
                                       UrlField::kContentKind},
                                      first.bytes, second.bytes));
  ASSERT_EQ(read.result, kMapOk);
  const CObjectUrl& mended = *read.site.Pages.head->ObjectURL;
  EXPECT_STREQ(mended.Scheme(), "http");
  EXPECT_EQ(mended.Query(), nullptr);
  EXPECT_STREQ(mended.Fragment(), "part");
  EXPECT_EQ(mended.Password(), nullptr);
  EXPECT_STREQ(mended.Host(), "h.example");
  EXPECT_STREQ(mended.MimeText(), "image/gif");

  const CObjectUrl& unknown = *read.site.Pages.tail->ObjectURL;
  EXPECT_EQ(unknown.SchemeId(), 9);
  EXPECT_EQ(unknown.Scheme(), nullptr);
}

TEST_F(UrlRecord, AUrlTextCutShortIsADamagedDocument) {
  BodyBytes cut;
  cut.U32(3).U32(0x80000100u).Raw("ab");  // a text of 256 bytes, with 2 there
  BodyBytes second;
  second.U32(3).U32(0);
  ReadBack read(TwoPagesWithUrlFields({UrlField::kPresent, UrlField::kFlags, UrlField::kCanonical},
                                      cut.bytes, second.bytes));
  EXPECT_EQ(read.result, kMapCannotOpen);
}

// Object numbers in id lists: a member left out of the save (numbered -1)
// is neither counted nor written, so a list of such members takes the bytes
// of the list without them.
TEST_F(UrlRecord, IdListsLeaveOutMembersThatAreNotWritten) {
  struct Case {
    const char* name;
    bool withLeftOut;  // the left-out links stand in the list
    bool withWritten;  // links that are written stand there too
  } cases[] = {
      {"written, left out, written", true, true},
      {"left out only", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> documents[2];
    for (int withLeftOut = 0; withLeftOut < 2; ++withLeftOut) {
      MapBuilder map;
      map.site->CreationTime = 900000000;  // both saves alike, whenever they run
      PAGE* home = map.Page("index.html");
      map.site->HomePage = home;
      PAGE* a = map.Child("a.html", home);
      PAGE* b = map.Child("b.html", home);
      // Two pages each other's parent are left out of every save, and the
      // links to them with them.
      PAGE* p = map.Page("p.html", home);
      PAGE* q = map.Page("q.html", p);
      p->ParentPage = q;
      LinkList& deeper = home->Links[kLinksDeeper];
      LINK* toA = LINK::Create(*map.site, *home, *a, NewLink(kKindLinkDeeper, "", ""));
      LINK* toP = LINK::Create(*map.site, *home, *p, NewLink(kKindLinkDeeper, "", ""));
      LINK* toQ = LINK::Create(*map.site, *home, *q, NewLink(kKindLinkDeeper, "", ""));
      LINK* toB = LINK::Create(*map.site, *home, *b, NewLink(kKindLinkDeeper, "", ""));
      if (c.withWritten) lst_Append(&deeper, toA);
      if (withLeftOut) lst_Append(&deeper, toP);
      if (c.withWritten) lst_Append(&deeper, toB);
      if (withLeftOut) lst_Append(&deeper, toQ);
      documents[withLeftOut] = FileBytes(Saved(*map.site, "idlist.vtl"));
      EXPECT_EQ(toP->ObjectNumber, -1);
      EXPECT_EQ(toQ->ObjectNumber, -1);
      EXPECT_NE(toA->ObjectNumber, -1);
    }
    EXPECT_EQ(documents[1], documents[0]);
  }
}

}  // namespace
