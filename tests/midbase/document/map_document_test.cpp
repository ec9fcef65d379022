// Vistrel documents: round trips, published copies, the version rule,
// fields stepped over, progress and cancel, failed saves, and a table of
// damaged documents that must all be refused without a half-read map.
#include "document/map_document.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/field_schema.h"
#include "document/record_fields.h"
#include "document/save_filter.h"
#include "map_builder.h"
#include "model/site.h"
#include "platform/folders.h"
#include "progress_recorder.h"
#include "record_bodies.h"
#include "services/engine.h"
#include "services/engine_services.h"
#include "test_files.h"
#include "tunings.h"

namespace {

// Keeps the texts of message boxes in the order they were shown, so a test can check how many
// there were and what the last one said. The list is not cleared within a test, so later checks
// compare with a count taken just before the step under test.
struct RecordingServices : EngineServices {
  void ShowMessageBox(const char* text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A map read from a document, with the server record the read made.
struct ReadBack {
  // The read leaves its server record as a raw pointer in the SITE, and the second member takes it
  // over. The SITE must therefore not delete it as well. A read that fails leaves a null pointer
  // there, and so a null server here.
  std::unique_ptr<SITE> site = std::make_unique<SITE>();
  std::unique_ptr<SERVER> server;
  int result = -1;

  explicit ReadBack(const std::string& path, ProgressCallback callback = nullptr,
                    void* context = nullptr) {
    // The whole read happens in the constructor, so a ReadBack made as a temporary is enough where
    // a test wants the result alone.
    result = site->ReadMap(path.c_str(), callback, context);
    server.reset(site->Server);
  }
};

// A recorder that stops the work at its call number `stopAt` (counted from
// one) and lets every other call go on.
ProgressRecorder StoppingAtCall(int stopAt) {
  // The count lives inside the lambda, which is why it is mutable, so each recorder made here
  // starts afresh. With stopAt 3, calls 1 and 2 go on and call 3 stops. The count begins at 1, so
  // stopAt -1 is never met and the work runs to its end.
  ProgressRecorder recorder;
  recorder.answer = [stopAt, calls = 0](const ProgressCall&) mutable {
    return ++calls == stopAt ? kProgressStop : kOtherAnswer;
  };
  return recorder;
}

// Writes under whatever filter record is in force and does not choose one itself. A caller that
// wants a published copy or an ordinary save must prepare the record first.
int Save(SITE& site, const std::string& path, int compress = 0) {
  return site.WriteMap(path.c_str(), compress, nullptr, nullptr);
}

// Saves as the map document does: every object, private fields included.
int OrdinarySave(SITE& site, const std::string& path) {
  // The record in force is changed in place, and nothing in this helper puts the default back. A
  // test that goes on to depend on the default record has to restore it or read a document in
  // between.
  PrepareForSave(CurrentSaveFilter());
  return Save(site, path);
}

// The body of a document as its reader sees it (decoded when compressed).
std::string DecodedBody(const std::string& path) {
  // The string is built from the byte range and not from a C string, so zero bytes in the body are
  // kept and the text after them can still be searched.
  const std::vector<uint8_t> body = RecordBody(path);
  return std::string(body.begin(), body.end());
}

bool Contains(const std::string& body, const std::string& text) {
  return body.find(text) != std::string::npos;
}

// The names include "." and "..", which does no harm because the sets are only compared with other
// listings of the same folder. A folder that cannot be opened gives an empty set.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

// Expects a path with a slash in it; without one, rfind finds nothing and the whole path comes
// back.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The services pointer and the filter record are state shared by the whole process. They are set
// before and put back after each test, so a publish filter left by one test cannot change the
// documents of the next.
class MapDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEngineServices(&services_);
    RestoreDefaultSaveFilter();
  }
  void TearDown() override {
    // The engine must let go of the pointer here, because services_ is destroyed with the fixture
    // soon after.
    SetEngineServices(nullptr);
    RestoreDefaultSaveFilter();
  }
  RecordingServices services_;
  Engine engine_;
};

// The bytes are compared first, which covers every field that is written. The checks on the
// objects then show that the reader rebuilt the pointers between them, since a reader and writer
// that agreed on a mistake could still give equal bytes.
TEST_F(MapDocument, EveryKindAndEveryFieldRoundTripsByteForByte) {
  auto map = MakeEveryKindMap();
  map->FillEveryField();
  // A text too long for a pool chunk is written in full, and stays so.
  map->site->HomePage->PrivateNotes = map->site->Pool.Intern(std::string(5000, 'n').c_str());
  // OrdinarySave includes the private fields, so the long private note is part of what must come
  // back.
  const std::string first = ScratchPath("first.vtl");
  ASSERT_EQ(OrdinarySave(*map->site, first), kMapOk);
  // A save that succeeds clears the modified mark; the tests of failed and stopped saves check
  // that it stays set there.
  EXPECT_EQ(map->site->bModified, 0);

  ReadBack read(first);
  ASSERT_EQ(read.result, kMapOk);
  EXPECT_EQ(read.site->bModified, 0);
  // The document's record was in force for the read only.
  EXPECT_EQ(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
  const std::string second = ScratchPath("second.vtl");
  ASSERT_EQ(OrdinarySave(*read.site, second), kMapOk);
  EXPECT_EQ(FileBytes(second), FileBytes(first));

  // What came back is the map that was saved.
  SITE& site = *read.site;
  const SITE& original = *map->site;
  ASSERT_NE(read.server, nullptr);
  EXPECT_STREQ(read.server->ServerDomain, "www.example.com");
  EXPECT_STREQ(read.server->ServerSoftware, "nginx/1.22");
  EXPECT_EQ(read.server->Texts.count, 2u);
  EXPECT_EQ(read.server->ServerIPAddress[0], 192);
  EXPECT_EQ(site.Pages.count, original.Pages.count);
  EXPECT_EQ(site.Images.count, original.Images.count);
  EXPECT_EQ(site.Gateways.count, 1u);
  EXPECT_EQ(site.Media.count, 1u);
  EXPECT_EQ(site.Internet.count, 6u);
  EXPECT_EQ(site.Links.count, original.Links.count);
  ASSERT_EQ(site.HomePage, site.Pages.head);
  EXPECT_STREQ(site.HomePage->ObjectURL->CanonicalText(), "http://www.example.com/docs/index.html");
  // The URL and the page point at each other, and looking the URL up in the site's table must give
  // the very same object. A second URL with an equal text would show that the reader had bypassed
  // the table.
  EXPECT_EQ(site.HomePage->ObjectURL->object, site.HomePage);
  EXPECT_EQ(site.UrlTable->FindOrAdd(site.HomePage->ObjectURL.get()), site.HomePage->ObjectURL.get());
  EXPECT_EQ(std::string(site.HomePage->PrivateNotes), std::string(5000, 'n'));
  EXPECT_STREQ(site.ObjectURL->CanonicalText(), "http://www.example.com/docs/index.html");
  // The SITE's own URL has the same text as the home page's URL, but no object may own it.
  EXPECT_EQ(site.ObjectURL->Owner(), nullptr);
  // The form page is the third in the list, two steps on from the home page, which was just shown
  // to be the head. This relies on the pages coming back in the order they were saved.
  const PAGE* form = lst_Next(lst_Next(site.HomePage));
  EXPECT_EQ(form->ObjectType, kKindFormPage);
  EXPECT_EQ(form->ObjectTypeRef.entry->code, 0x303);
  EXPECT_EQ(form->site, &site);
  EXPECT_EQ(form->Headings.count, 2u);
  // The image map of the last image is a gateway, an object of another list. Comparing addresses
  // shows that the number in the document was turned into the right object across kinds.
  EXPECT_EQ(site.Images.tail->ImageMap, site.Gateways.head);
  EXPECT_EQ(site.Gateways.head->Language, 2);
  EXPECT_EQ(site.HomePage->Links[kLinksFirstDiscovery].count,
            original.HomePage->Links[kLinksFirstDiscovery].count);
  EXPECT_EQ(site.HomePage->Routes.count, original.HomePage->Routes.count);
  // The last link joins the two ends of the check: its page is the home page and its target is the
  // form page found above.
  const LINK* last = site.Links.tail;
  EXPECT_EQ(last->ParentPage, site.HomePage);
  EXPECT_EQ(last->Referenced, form);
  EXPECT_STREQ(last->RealURL, original.Links.tail->RealURL);
  EXPECT_EQ(site.DisplayFilter.Options, original.DisplayFilter.Options);
  EXPECT_EQ(site.CreationTime, 900000000);
  EXPECT_EQ(site.bLinksAsIcons, 1);
}

// The smallest map that can be saved: the other lists are empty and their counts are zero. A
// server record is still made by the read, with no texts in it.
TEST_F(MapDocument, OnlyAHomePage) {
  MapBuilder map;
  map.site->HomePage = map.Page("index.html");
  const std::string path = ScratchPath("home.vtl");
  ASSERT_EQ(OrdinarySave(*map.site, path), kMapOk);
  ReadBack read(path);
  ASSERT_EQ(read.result, kMapOk);
  EXPECT_EQ(read.site->Pages.count, 1u);
  EXPECT_EQ(read.site->HomePage, read.site->Pages.head);
  EXPECT_EQ(read.site->Links.count + read.site->Images.count, 0u);
  EXPECT_EQ(read.server->Texts.count, 0u);
}

TEST_F(MapDocument, HeaderAndLayout) {
  MapBuilder map;
  map.site->HomePage = map.Page("index.html");
  const std::string path = ScratchPath("layout.vtl");
  ASSERT_EQ(OrdinarySave(*map.site, path), kMapOk);
  const std::vector<uint8_t> bytes = FileBytes(path);
  // The layout is a 16-byte header, the filter record of 148 bytes and the field type table of 416
  // bytes. This check comes first because the comparisons below read the bytes at those offsets
  // without looking at the size again.
  ASSERT_GT(bytes.size(), 16u + 148 + 416);
  // The last four bytes are the version, lowest byte first: 0F 01 01 00 is 0x0001010F. The byte
  // after the four letters is the compression flag, 0 here and 1 in a published copy.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16),
            (std::vector<uint8_t>{'Q', 'O', 'L', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0x01, 0x01, 0}));
  // The expected record is prepared separately from the default, in the same way as OrdinarySave
  // prepares the one in force, so the document must hold the record it was saved under.
  SaveFilterRecord expected = DefaultSaveFilter();
  PrepareForSave(expected);
  EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), bytes.begin() + 16));
  const FieldTypeTable& table = BuiltInFieldTypeTable();
  // The table starts at 16 + 148 = 164, right behind the filter record.
  EXPECT_TRUE(std::equal(table.codes.begin(), table.codes.end(), bytes.begin() + 16 + 148));
}

// Leaving a field out is not enough, because its text also sits in the site's pool. The test
// searches the whole decoded body, so a text that no written field uses must be missing from the
// pool as well.
TEST_F(MapDocument, PublishedCopyHoldsNoPrivateText) {
  auto map = MakeEveryKindMap();
  map->FillEveryField("pub-");
  SITE& site = *map->site;
  // An edited name leaves its older version in the pool.
  site.HomePage->Name = site.Pool.Intern("older name of the home page");
  // The second text does not replace the first in the pool; the page merely stops pointing at it.
  // The older name must then be dropped when the copy is written.
  site.HomePage->Name = site.Pool.Intern("the home page");
  // Images are left out by the publish filter's defaults.
  site.Images.head->AltString = site.Pool.Intern("alt text of a left-out image");
  PrepareForPublish(CurrentSaveFilter());
  const std::string path = ScratchPath("published.vtl");
  ASSERT_EQ(Save(site, path, 1), kMapOk);
  EXPECT_EQ(FileBytes(path)[4], 1);  // compressed

  // The search has to run on the decoded body, since a text could hide in the matches of the
  // compressed one.
  const std::string body = DecodedBody(path);
  const char* privateTexts[] = {"private", "owner", "/local/", "/source/",
                                "older name of the home page", "alt text of a left-out image",
                                "alt pub-"};
  for (const char* text : privateTexts) EXPECT_FALSE(Contains(body, text)) << text;
  EXPECT_TRUE(Contains(body, "the home page"));
  EXPECT_TRUE(Contains(body, "public pub-"));

  ReadBack read(path);
  ASSERT_EQ(read.result, kMapOk);
  EXPECT_EQ(read.site->Images.count, 0u);
  EXPECT_STREQ(read.site->HomePage->Name, "the home page");
  EXPECT_EQ(read.site->HomePage->PrivateNotes, nullptr);
  EXPECT_EQ(read.site->HomePage->LocalPath, nullptr);
  // No link to a left-out object, in no list.
  for (const LINK* link : read.site->Links) ASSERT_NE(link->Referenced, nullptr);
  // A list node whose link was left out would hold a null pointer, so the nodes themselves are
  // checked, in each list of each page.
  for (const PAGE* page : read.site->Pages) {
    for (const auto& list : page->Links) {
      for (const lst_Node<LINK>* node : list) EXPECT_NE(node->data, nullptr);
    }
  }

  // The copy published again from what was read is the same copy.
  PrepareForPublish(CurrentSaveFilter());
  // Equal files here need more than equal fields: the pool must be written in the same order and
  // the compression must give the same bytes for the same body.
  const std::string again = ScratchPath("published-again.vtl");
  ASSERT_EQ(Save(*read.site, again, 1), kMapOk);
  EXPECT_EQ(FileBytes(again), FileBytes(path));

  // Saving after a publish writes the private fields again.
  const std::string saved = ScratchPath("after-publish.vtl");
  // The default record is not restored between the last publish and this save, so PrepareForSave
  // must turn the private fields on again from whatever record it finds. It also shows that
  // publishing took nothing out of the map itself.
  ASSERT_EQ(OrdinarySave(site, saved), kMapOk);
  EXPECT_TRUE(Contains(DecodedBody(saved), "private pub-"));
  EXPECT_TRUE(Contains(DecodedBody(saved), "/local/pub-"));
}

TEST_F(MapDocument, LocalPathOnlyForLocalObjects) {
  MapBuilder map;
  PAGE* home = map.Page("index.html");
  map.site->HomePage = home;
  // The path is set while the page is marked as not local. Neither the field nor its text in the
  // pool may then reach the document.
  home->LocalPath = map.site->Pool.Intern("/kept/nowhere.html");
  home->bLocal = 0;
  const std::string path = ScratchPath("local.vtl");
  ASSERT_EQ(OrdinarySave(*map.site, path), kMapOk);
  EXPECT_FALSE(Contains(DecodedBody(path), "/kept/nowhere.html"));
}

TEST_F(MapDocument, ProgressCallbackAndStop) {
  auto map = MakeEveryKindMap();
  // The objects counted for progress are those of these six lists; the server and the SITE do not
  // add to the total.
  const size_t objects = map->site->Pages.count + map->site->Images.count +
                         map->site->Gateways.count + map->site->Media.count +
                         map->site->Internet.count + map->site->Links.count;

  const std::string path = ScratchPath("progress.vtl");
  ProgressRecorder written = StoppingAtCall(-1);
  PrepareForSave(CurrentSaveFilter());
  ASSERT_EQ(map->site->WriteMap(path.c_str(), 0, &ProgressRecorder::Callback, &written), kMapOk);
  // A save makes one call for each object and a final one. With 10 objects that is 11 calls and a
  // total of 10.
  ASSERT_EQ(written.calls.size(), objects + 1);
  EXPECT_EQ(written.calls.back().state, kProgressFinished);
  EXPECT_EQ(written.calls.back().total, objects);

  ProgressRecorder read = StoppingAtCall(-1);
  ReadBack back(path, &ProgressRecorder::Callback, &read);
  ASSERT_EQ(back.result, kMapOk);
  // A read goes over the objects twice, so its total is twice the number of objects. With 10
  // objects there are 20 calls and the final one, 21 in all.
  ASSERT_EQ(read.calls.size(), 2 * objects + 1);
  EXPECT_EQ(read.calls.back().total, 2 * objects);
  EXPECT_EQ(read.calls.back().state, kProgressFinished);

  // Stopped saves leave the old file as it was.
  const std::vector<uint8_t> before = FileBytes(path);
  // Calls 1 and 2 go on, call 3 stops the work, and a fourth reports the stopped state; so the
  // recorder holds four calls.
  ProgressRecorder stopped = StoppingAtCall(3);
  PrepareForPublish(CurrentSaveFilter());
  // The successful save above cleared the mark. It is set again so that a stopped save that
  // cleared it would be noticed.
  map->site->bModified = 1;
  // The save is a published, compressed one onto the path of the ordinary document, so the file
  // would differ plainly if the stopped save had replaced it.
  EXPECT_EQ(map->site->WriteMap(path.c_str(), 1, &ProgressRecorder::Callback, &stopped),
            kMapStopped);
  EXPECT_EQ(stopped.calls.size(), 4u);
  EXPECT_EQ(stopped.calls.back().state, kProgressStopped);
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(map->site->bModified, 1);

  // A stopped read gives 3, no objects, and the default record in force.
  for (int stopAt : {2, int(objects) + 2}) {
    ProgressRecorder stoppedRead = StoppingAtCall(stopAt);
    ReadBack partial(path, &ProgressRecorder::Callback, &stoppedRead);
    EXPECT_EQ(partial.result, kMapReadStopped);
    EXPECT_EQ(stoppedRead.calls.back().state, kProgressStopped);
    EXPECT_EQ(partial.site->Pages.count + partial.site->Links.count, 0u);
    EXPECT_EQ(partial.server, nullptr);
    EXPECT_EQ(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
  }
}

TEST_F(MapDocument, FailedSavesKeepTheOldFileAndSayWhy) {
  auto map = MakeEveryKindMap();
  map->FillEveryField();
  const std::string path = ScratchPath("kept.vtl");
  ASSERT_EQ(OrdinarySave(*map->site, path), kMapOk);
  const std::vector<uint8_t> before = FileBytes(path);
  // Listed before the failing save, so that a working file left beside the document would show up
  // as an extra name.
  const std::set<std::string> files = FilesIn(FolderOf(path));

  map->site->HomePage->Name = map->site->Pool.Intern("changed");
  map->site->bModified = 1;
  // The engine is restarted with a write limit so that the save fails partway, and restarted
  // without it before the checks go on. The map was changed first, so the old bytes could not come
  // from a save that went through.
  engine_.Restart(WriteLimitOf(100));
  EXPECT_EQ(OrdinarySave(*map->site, path), kMapCannotOpen);
  engine_.Restart();
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(map->site->bModified, 1);  // not saved: still to be saved
  EXPECT_EQ(FilesIn(FolderOf(path)), files);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0], "Can't Open Map File.");

  EXPECT_EQ(OrdinarySave(*map->site, ScratchPath("no/such/folder.vtl")), kMapCannotOpen);
  EXPECT_EQ(services_.messages.size(), 2u);

  // A file that cannot be made fails at once: no progress walk, no
  // "finished", nothing left anywhere.
  const ProgressCallback count = [](void* calls, int, uint32_t, uint32_t) {
    ++*static_cast<int*>(calls);
    return 1;
  };
  const std::string plainFile = ScratchPath("plain-file");
  WriteFileBytes(plainFile, {'x'});
  // The first target lies in a folder that does not exist; the second uses an ordinary file as if
  // it were a folder. Both must fail before the first object is written, which the count of zero
  // calls shows.
  for (const std::string& target :
       {ScratchPath("no/such/folder.vtl"), plainFile + "/under-a-file.vtl"}) {
    SCOPED_TRACE(target);
    int calls = 0;
    const size_t messages = services_.messages.size();
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(map->site->WriteMap(target.c_str(), 0, count, &calls), kMapCannotOpen);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(services_.messages.size(), messages + 1);
    EXPECT_EQ(services_.messages.back(), "Can't Open Map File.");
    EXPECT_EQ(map->site->bModified, 1);
  }
  EXPECT_EQ(FileBytes(plainFile), std::vector<uint8_t>{'x'});
  // The loop left the record prepared for an ordinary save; the publish below should start from
  // the default.
  RestoreDefaultSaveFilter();

  // A copy whose home page the filter leaves out could not be read back.
  const size_t messages = services_.messages.size();
  // Hiding the home page makes the publish filter leave it out. The save is refused with a message
  // and the good document at the path stays, since a map without a home page is also refused by
  // the reader.
  map->site->HomePage->bVisible = 0;
  PrepareForPublish(CurrentSaveFilter());
  EXPECT_EQ(Save(*map->site, path, 1), kMapCannotOpen);
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(services_.messages.size(), messages + 1);
}

// Three files that are no documents: a missing one, a full header with one wrong letter, and the
// right letters with the header cut off after six bytes.
TEST_F(MapDocument, MissingFilesAndForeignFiles) {
  EXPECT_EQ(ReadBack(ScratchPath("missing.vtl")).result, kMapCannotOpen);
  const std::string path = ScratchPath("foreign.vtl");
  WriteFileBytes(path, {'Q', 'O', 'L', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 1, 1, 0});
  EXPECT_EQ(ReadBack(path).result, kMapCannotOpen);
  WriteFileBytes(path, {'Q', 'O', 'L', 'D', 0, 0});
  EXPECT_EQ(ReadBack(path).result, kMapCannotOpen);
  EXPECT_TRUE(services_.messages.empty());  // the reader shows nothing
}

// Documents made field by field, to say exactly what a reader meets. The
// record sets: server and SITE kinds, the home page, the page, image and
// link counts; per page kind and parent (and optionally the link list of
// field 121, the routes of field 62, an unknown field 140); per image kind,
// parent and image map; per link kind, page and target.
struct Crafted {
  static constexpr int kUnknownPageField = 140;
  uint32_t version = kVistrelVersion;
  bool withTable = true;
  FieldTypeTable table = BuiltInFieldTypeTable();
  // Objects are numbered from 1 through pages, images and links in turn. The standard document has
  // pages 1 and 2, image 3 and link 4, and the number 0 means no object. The home page is number
  // 1.
  uint32_t serverKind = kKindServer, siteKind = kKindSite, home = 1;
  // These are the counts the document claims. Body writes as many records as the vectors hold, so
  // raising a count alone gives a document that promises more than it contains.
  uint32_t pages = 2, images = 1, links = 1;
  // Page 1 has no parent and page 2 has page 1. The image belongs to page 1 with page 2 as its
  // image map, and the link leads from page 1 to page 2.
  std::vector<std::vector<uint32_t>> pageRecords = {{kKindPage, 0}, {kKindPage, 1}};
  std::vector<std::vector<uint32_t>> imageRecords = {{kKindImage, 1, 2}};
  std::vector<std::vector<uint32_t>> linkRecords = {{kKindLinkFirstDiscovery, 1, 2}};
  // Field 121 of each page: its links within the page.
  bool withLists = false;
  std::vector<std::vector<uint32_t>> lists = {{}, {}};
  // Replaces the count alone; the members that follow are still those of lists[0], so the count
  // can promise far more than the file holds.
  uint32_t claimedFirstList = 0;  // when not 0, the count written for the first list
  // Field 62 of each page: its routes.
  bool withRoutes = false;
  // The route of page 2 is link 4, whose target is page 2. A route that does not lead to its own
  // page is refused.
  std::vector<std::vector<uint32_t>> routes = {{}, {4}};
  // Field 140 of each page, a u32 with code 3 in the document's table.
  bool withUnknown = false;
  // The SITE's pool (field 115).
  std::vector<uint8_t> pool;
  // When false, the three image fields are switched off in the record and not written, so an image
  // record takes no bytes at all and its count cannot be checked against the file's size.
  bool imageFields = true;
  // Field 0 of each page: the number it is read under.
  std::vector<uint32_t> pageNumbers;

  // The filter record tells the reader which fields follow, so each field switched on here must be
  // written below, in the order of the field numbers, and no others. If one of the two is changed
  // alone, the reader takes the bytes of one field for another.
  std::vector<uint8_t> Body() const {
    SaveFilterRecord record;
    using namespace MapObjectField;
    record.Set(ObjectClass::kServer, kObjectType, true);
    record.Set(ObjectClass::kSite, kObjectType, true);
    for (int field : {SiteField::kHomePage, SiteField::kPageCount, SiteField::kImageCount,
                      SiteField::kLinkCount}) {
      record.Set(ObjectClass::kSite, field, true);
    }
    if (!pool.empty()) record.Set(ObjectClass::kSite, SiteField::kPool, true);
    for (int field : {kObjectType, kParentPage}) record.Set(ObjectClass::kPage, field, true);
    if (!pageNumbers.empty()) record.Set(ObjectClass::kPage, kObjectNumber, true);
    if (withLists) record.Set(ObjectClass::kPage, PageField::kLinksWithinPage, true);
    if (withRoutes) record.Set(ObjectClass::kPage, DocumentField::kRoutes, true);
    if (withUnknown) record.Set(ObjectClass::kPage, kUnknownPageField, true);
    // The int conversions give the list a single element type, which the loop needs in order to
    // deduce it.
    for (int field : {int{kObjectType}, int{kParentPage}, int{ImageField::kImageMap}}) {
      record.Set(ObjectClass::kImage, field, imageFields);
    }
    for (int field : {int{kObjectType}, int{kParentPage}, int{LinkField::kReferenced}}) {
      record.Set(ObjectClass::kLink, field, true);
    }
    FieldTypeTable ownTable = table;
    if (withUnknown) {
      // The table holds the codes of a class's own fields in a slice that begins at kReserved112,
      // so the index is the slice's offset plus the distance from that field. The change goes into
      // a copy, leaving the document's `table` as it was.
      ownTable.codes[ClassRecord(ObjectClass::kPage).ownSlice.offset + kUnknownPageField -
                     PageField::kReserved112] = kFieldDword;
    }

    BodyBytes body;
    body.Block(record.bytes);
    if (withTable) body.Block(ownTable.codes);
    // The pool stands ahead of the server and SITE records. An empty pool adds no bytes, and its
    // field is then not switched on in the record above.
    body.Block(pool);
    body.U32(serverKind).U32(siteKind).U32(home).U32(pages).U32(images).U32(links);
    for (size_t i = 0; i < pageRecords.size(); ++i) {
      // The lists, routes and page numbers are looked up by the index of the page, so each one in
      // use needs an entry for every page record.
      if (!pageNumbers.empty()) body.U32(pageNumbers[i]);
      body.U32(pageRecords[i][0]).U32(pageRecords[i][1]);
      if (withRoutes) {
        body.U32(uint32_t(routes[i].size()));
        for (uint32_t n : routes[i]) body.U32(n);
      }
      if (withLists) {
        body.U32(i == 0 && claimedFirstList ? claimedFirstList : uint32_t(lists[i].size()));
        for (uint32_t n : lists[i]) body.U32(n);
      }
      // The value is no valid kind or object number. If the reader did not step over these four
      // bytes, the next record would be read wrongly and the document refused.
      if (withUnknown) body.U32(0xDEADBEEF);
    }
    for (const auto& r : imageRecords) {
      if (imageFields) body.U32(r[0]).U32(r[1]).U32(r[2]);
    }
    for (const auto& r : linkRecords) body.U32(r[0]).U32(r[1]).U32(r[2]);
    return body.bytes;
  }

  std::string Write() const {
    // The name is the same each time, so a second Write in a test replaces the first document. A
    // test that needs two at once must write one of them under another name.
    const std::string path = ScratchPath("crafted.vtl");
    WriteRecordFile(path, Body(), version);
    return path;
  }
};

TEST_F(MapDocument, CraftedDocumentReads) {
  ReadBack read(Crafted().Write());
  ASSERT_EQ(read.result, kMapOk);
  SITE& site = *read.site;
  ASSERT_EQ(site.Pages.count, 2u);
  const PAGE* child = site.Pages.tail;
  EXPECT_EQ(child->ParentPage, site.HomePage);
  EXPECT_EQ(site.Images.head->ImageMap, child);
  EXPECT_EQ(site.Links.head->Referenced, child);
  EXPECT_EQ(site.Links.head->ObjectTypeRef.entry->code, 0x102);
  EXPECT_EQ(read.server->ObjectType, kKindServer);
}

// The members of an id list are the objects read under its numbers; the
// number 0 adds nothing.
TEST_F(MapDocument, IdListsAreReadThroughTheObjectNumbers) {
  Crafted doc;
  doc.withLists = true;
  // Link 4 appears twice, and both entries are kept: the list has two nodes that point at the same
  // link.
  doc.lists[0] = {4, 0, 4};
  // The list takes links within the page, while the standard link is a first discovery. Without
  // this change the document would be refused.
  doc.linkRecords[0][0] = kKindLinkWithinPage;
  ReadBack read(doc.Write());
  ASSERT_EQ(read.result, kMapOk);
  const LinkList& list = read.site->HomePage->Links[kLinksWithinPage];
  EXPECT_EQ(list.count, 2u);
  for (const lst_Node<LINK>* node : list) EXPECT_EQ(node->data, read.site->Links.head);
  EXPECT_EQ(read.site->Pages.tail->Links[kLinksWithinPage].count, 0u);
}

TEST_F(MapDocument, UnknownFieldsAreSteppedOverByTheDocumentsTable) {
  Crafted doc;
  doc.withUnknown = true;
  ReadBack read(doc.Write());
  ASSERT_EQ(read.result, kMapOk);
  // The parent of page 2 comes after the first page's unknown field, and the image after the
  // second's, so both hold the right objects only if each field was stepped over by exactly four
  // bytes.
  EXPECT_EQ(read.site->Pages.tail->ParentPage, read.site->HomePage);
  EXPECT_EQ(read.site->Images.head->ImageMap, read.site->Pages.tail);
}

// Whatever document is read, what it saves reads back and saves to the very
// same bytes: also documents without URL records, whose objects a reader
// gives empty URLs (the MIME text of an empty URL is written as the reader
// fills it in, the type of its content kind).
TEST_F(MapDocument, WhatAReadDocumentSavesIsStableThroughARoundTrip) {
  auto every = MakeEveryKindMap();
  every->FillEveryField();
  const std::string everyPath = ScratchPath("every.vtl");
  ASSERT_EQ(OrdinarySave(*every->site, everyPath), kMapOk);
  MapBuilder home;
  home.site->HomePage = home.Page("index.html");
  home.site->SetObjectUrl(nullptr);
  const std::string homePath = ScratchPath("home-without-urls.vtl");
  ASSERT_EQ(OrdinarySave(*home.site, homePath), kMapOk);
  const std::string publishedPath = ScratchPath("published.vtl");
  PrepareForPublish(CurrentSaveFilter());
  ASSERT_EQ(Save(*every->site, publishedPath, 1), kMapOk);
  RestoreDefaultSaveFilter();
  Crafted lists;
  lists.withLists = true;
  lists.lists[0] = {4};
  lists.linkRecords[0][0] = kKindLinkWithinPage;
  const std::string listsPath = ScratchPath("crafted-lists.vtl");
  // Written under its own name, because the standard document made next goes to the shared name of
  // Write.
  WriteRecordFile(listsPath, lists.Body(), lists.version);
  const std::string craftedPath = Crafted().Write();

  const struct {
    const char* name;
    std::string path;
  } documents[] = {
      {"crafted, no URL records", craftedPath},
      {"crafted with lists", listsPath},
      {"a home page without URLs", homePath},
      {"every kind", everyPath},
      {"a published copy", publishedPath},
  };
  for (const auto& d : documents) {
    SCOPED_TRACE(d.name);
    ReadBack read(d.path);
    ASSERT_EQ(read.result, kMapOk);
    const std::string first = ScratchPath("stable-first.vtl");
    ASSERT_EQ(OrdinarySave(*read.site, first), kMapOk);
    ReadBack again(first);
    ASSERT_EQ(again.result, kMapOk);
    const std::string second = ScratchPath("stable-second.vtl");
    ASSERT_EQ(OrdinarySave(*again.site, second), kMapOk);
    // The second save is compared with the first and not with the document that was read. A
    // crafted document or a published copy lacks fields that an ordinary save writes, so it cannot
    // match its own source.
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    RestoreDefaultSaveFilter();
  }
}

TEST_F(MapDocument, VersionRule) {
  struct Case {
    uint32_t version;
    bool withTable;
    int result;
  };
  // The upper half of the version must be 1. In the lower half 0x010C is the oldest that reads and
  // 0x010B is refused, while the later 0xFF10 is accepted. Documents from 0x010F on carry a field
  // type table and the older ones do not.
  const Case cases[] = {
      {0x0001010F, true, kMapOk},      {0x0001010C, false, kMapOk},
      {0x0001010D, false, kMapOk},     {0x0001010E, false, kMapOk},
      {0x0001FF10, true, kMapOk},      {0x0001010B, false, kMapWrongVersion},
      {0x0101010F, true, kMapWrongVersion}, {0x0000010F, true, kMapWrongVersion},
  };
  for (const Case& c : cases) {
    Crafted doc;
    doc.version = c.version;
    // The table must agree with the version. A table in an old document, or none in a new one,
    // would shift the bytes after it and fail for another reason than the one tested.
    doc.withTable = c.withTable;
    const int result = ReadBack(doc.Write()).result;
    EXPECT_EQ(result, c.result) << std::hex << c.version;
    EXPECT_EQ(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
  }
}

// Every damaged document gives 5, leaves no objects, puts the default record
// back, and a good map saves afterwards exactly as before.
class DamagedDocuments : public MapDocument {
 protected:
  // Checks both sides of a refusal: the SITE is as empty as if nothing had been read, and the
  // shared state is unharmed.
  void ExpectRefused(const std::string& path, const std::string& name) {
    ReadBack read(path);
    EXPECT_EQ(read.result, kMapCannotOpen) << name;
    EXPECT_EQ(read.server, nullptr) << name;
    const SITE& site = *read.site;
    EXPECT_EQ(site.Pages.count + site.Images.count + site.Gateways.count + site.Media.count +
                  site.Internet.count + site.Links.count,
              0u)
        << name;
    EXPECT_EQ(site.HomePage, nullptr) << name;
    EXPECT_EQ(site.FieldTypes, nullptr) << name;
    EXPECT_TRUE(site.ON2PTable.empty()) << name;
    const std::string saved = ScratchPath("good-again.vtl");
    // Uses Save and not OrdinarySave on purpose. It writes under the record in force, so a record
    // left behind by the damaged document would change the bytes, and preparing the record first
    // could hide that.
    ASSERT_EQ(Save(*good_->site, saved), kMapOk);
    EXPECT_EQ(FileBytes(saved), goodBytes_) << name;
  }

  void SetUp() override {
    // The base class has to go first: it puts the default record in force, and goodBytes_ is saved
    // under that record.
    MapDocument::SetUp();
    good_ = MakeEveryKindMap();
    good_->FillEveryField();
    const std::string path = ScratchPath("good.vtl");
    ASSERT_EQ(Save(*good_->site, path), kMapOk);  // the default record
    goodBytes_ = FileBytes(path);
  }

  std::unique_ptr<MapBuilder> good_;
  std::vector<uint8_t> goodBytes_;
};

TEST_F(DamagedDocuments, CraftedTable) {
  using Change = std::function<void(Crafted&)>;
  // The first four bytes are the empty record that opens a pool's first chunk. The next six are
  // the length 3, lowest byte first, the letters and a closing zero. That makes the 10 bytes used
  // in the good pool below.
  const std::vector<uint8_t> chunkText = {0, 0, 0, 0, 3, 0, 'a', 'b', 'c', 0};
  // Puts the claimed numbers ahead of the given bytes without comparing them, so a case can claim,
  // for instance, 4000 bytes used and supply 10.
  const auto pool = [&](uint32_t strings, uint32_t chunks, uint32_t used,
                        const std::vector<uint8_t>& text) {
    BodyBytes b;
    return b.U32(0).U32(strings).U32(chunks).U32(used).Block(text).bytes;
  };
  struct Case {
    const char* name;
    Change change;
  };
  // Each case starts from the standard document and spoils one thing. The numbers follow its count
  // of four objects: 3 is the image, 4 the link, and 9 and 99 are beyond the end. Where a case
  // needs lists of links within the page, it also changes the link's kind, so that the refusal
  // comes from the damage meant.
  const Case cases[] = {
      {"page count beyond the file", [](Crafted& d) { d.pages = 0x10000000; }},
      {"one link more than the file holds", [](Crafted& d) { d.links = 2; }},
      {"image records that take no bytes", [](Crafted& d) { d.imageFields = false; }},
      {"home page none", [](Crafted& d) { d.home = 0; }},
      {"home page beyond the objects", [](Crafted& d) { d.home = 9; }},
      {"home page is an image", [](Crafted& d) { d.home = 3; }},
      {"parent beyond the objects", [](Crafted& d) { d.pageRecords[1][1] = 99; }},
      {"parent is an image", [](Crafted& d) { d.pageRecords[1][1] = 3; }},
      {"parent is a link", [](Crafted& d) { d.imageRecords[0][1] = 4; }},
      {"a link's page is an image", [](Crafted& d) { d.linkRecords[0][1] = 3; }},
      {"a link's target is a link", [](Crafted& d) { d.linkRecords[0][2] = 4; }},
      {"an image map that is a link", [](Crafted& d) { d.imageRecords[0][2] = 4; }},
      {"a page read under another number", [](Crafted& d) { d.pageNumbers = {1, 1}; }},
      {"a page of a link's kind", [](Crafted& d) { d.pageRecords[0][0] = kKindLinkDeeper; }},
      {"a page of kind 0x3FFF", [](Crafted& d) { d.pageRecords[1][0] = 0x3FFF; }},
      {"an image of a page's kind", [](Crafted& d) { d.imageRecords[0][0] = kKindPage; }},
      {"a link of kind 0x4FFF", [](Crafted& d) { d.linkRecords[0][0] = 0x4FFF; }},
      {"a SITE of a page's kind", [](Crafted& d) { d.siteKind = kKindPage; }},
      {"a server of the SITE's kind", [](Crafted& d) { d.serverKind = kKindSite; }},
      {"a page that is its own parent", [](Crafted& d) { d.pageRecords[0][1] = 1; }},
      {"two pages each other's parent", [](Crafted& d) { d.pageRecords[0][1] = 2; }},
      {"a list member that is a page",
       [](Crafted& d) { d.withLists = true; d.lists[0] = {2}; }},
      {"a list member of another page",
       [](Crafted& d) { d.withLists = true; d.lists[1] = {4}; d.linkRecords[0][0] = kKindLinkWithinPage; }},
      {"a list member of another kind", [](Crafted& d) { d.withLists = true; d.lists[0] = {4}; }},
      {"a list member beyond the objects",
       [](Crafted& d) { d.withLists = true; d.lists[0] = {4, 9}; d.linkRecords[0][0] = kKindLinkWithinPage; }},
      {"a list longer than the file",
       [](Crafted& d) { d.withLists = true; d.claimedFirstList = 0x100000; }},
      {"a route that is no link to its page", [](Crafted& d) { d.withRoutes = true; d.routes = {{4}, {}}; }},
      {"a route that is a page", [](Crafted& d) { d.withRoutes = true; d.routes = {{}, {1}}; }},
      {"a pool chunk larger than a chunk",
       [&](Crafted& d) { d.pool = pool(1, 1, 5000, std::vector<uint8_t>(5000, 'x')); }},
      {"a pool claiming more chunks than bytes", [&](Crafted& d) { d.pool = pool(1, 0xFFFFFF, 10, chunkText); }},
      {"a pool whose chunk is cut short", [&](Crafted& d) { d.pool = pool(1, 1, 4000, chunkText); }},
      {"a first chunk without the empty record",
       [&](Crafted& d) { d.pool = pool(1, 1, 6, {3, 0, 'a', 'b', 'c', 0}); }},
  };
  // The unchanged document, with each optional part, reads.
  const Change goodChanges[] = {
      [](Crafted&) {},
      [](Crafted& d) { d.withLists = true; d.lists[0] = {4}; d.linkRecords[0][0] = kKindLinkWithinPage; },
      [](Crafted& d) { d.withRoutes = true; },
      [&](Crafted& d) { d.pool = pool(2, 1, 10, chunkText); },
      [](Crafted& d) { d.pageNumbers = {1, 2}; },
  };
  // Without this loop a case could be refused merely because its optional part was written
  // wrongly, and the damage itself would go untested.
  for (const Change& change : goodChanges) {
    Crafted doc;
    change(doc);
    EXPECT_EQ(ReadBack(doc.Write()).result, kMapOk);
  }
  for (const Case& c : cases) {
    Crafted doc;
    c.change(doc);
    ExpectRefused(doc.Write(), c.name);
  }
}

TEST_F(DamagedDocuments, CountsBeyondTheFileMakeNoObjects) {
  Crafted doc;
  // The claimed 0x10000000 pages are over 268 million. The count must be checked against the bytes
  // of the file before objects are made, and the absence of progress calls shows that the walk
  // never began.
  doc.pages = 0x10000000;
  const ProgressCallback count = [](void* calls, int, uint32_t, uint32_t) {
    ++*static_cast<int*>(calls);
    return 1;
  };
  int calls = 0;
  EXPECT_EQ(ReadBack(doc.Write(), count, &calls).result, kMapCannotOpen);
  EXPECT_EQ(calls, 0);
}

TEST_F(DamagedDocuments, TruncatedAtEveryOffset) {
  const std::string path = ScratchPath("good-full.vtl");
  ASSERT_EQ(OrdinarySave(*good_->site, path), kMapOk);
  // The save above prepared the record for an ordinary save. goodBytes_ was written under the
  // default, so that must be in force again before the last comparison.
  RestoreDefaultSaveFilter();
  const std::vector<uint8_t> whole = FileBytes(path);
  const std::string cut = ScratchPath("cut.vtl");
  // Begins at 16, where the header is whole and the body empty, and ends one byte short of the
  // document. Losing even the last byte must be noticed. The shorter header is covered by the test
  // of foreign files.
  for (size_t size = 16; size < whole.size(); ++size) {
    WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)));
    ReadBack read(cut);
    ASSERT_EQ(read.result, kMapCannotOpen) << "cut at " << size;
    ASSERT_EQ(read.site->Pages.count + read.site->Links.count, 0u) << "cut at " << size;
  }
  // The uncut bytes go through the same path, which shows that the refusals came from the cuts.
  WriteFileBytes(cut, whole);
  EXPECT_EQ(ReadBack(cut).result, kMapOk);
  const std::string saved = ScratchPath("good-after-cuts.vtl");
  ASSERT_EQ(Save(*good_->site, saved), kMapOk);
  EXPECT_EQ(FileBytes(saved), goodBytes_);
}

// Only the callback stops a read: a document found damaged during the walk
// ends with the final call of a walk that was not stopped, and gives 5.
TEST_F(DamagedDocuments, TheLastProgressCallOfADamagedDocumentIsNeverStopped) {
  const std::string path = ScratchPath("good-progress.vtl");
  ASSERT_EQ(OrdinarySave(*good_->site, path), kMapOk);
  RestoreDefaultSaveFilter();
  const std::vector<uint8_t> whole = FileBytes(path);
  const std::string cut = ScratchPath("cut-progress.vtl");
  int walked = 0;
  for (size_t size = 16; size < whole.size(); ++size) {
    WriteFileBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)));
    // This recorder never asks to stop, so a stopped state among the calls could only come from
    // the reader itself.
    ProgressRecorder progress = StoppingAtCall(-1);
    ReadBack read(cut, &ProgressRecorder::Callback, &progress);
    const std::vector<int> states = progress.States();
    ASSERT_EQ(read.result, kMapCannotOpen) << "cut at " << size;
    if (states.empty()) continue;  // found damaged before the walk began
    ++walked;
    ASSERT_EQ(states.back(), kProgressFinished) << "cut at " << size;
    ASSERT_EQ(std::count(states.begin(), states.end(), kProgressStopped), 0) << "cut at " << size;
  }
  // Shows that some cuts were found during the walk; otherwise the loop could skip each size and
  // check nothing.
  EXPECT_GT(walked, 0);
}

TEST_F(DamagedDocuments, TruncatedCompressedDocumentLeavesNoFileBehind) {
  // The document gets a folder of its own, because ExpectRefused saves its good map in the scratch
  // folder and that file would disturb the listing.
  const std::string folder = ScratchPath("compressed");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/published.vtl";
  PrepareForPublish(CurrentSaveFilter());
  ASSERT_EQ(Save(*good_->site, path, 1), kMapOk);
  // ExpectRefused compares with bytes saved under the default record, so the publish filter must
  // not stay in force.
  RestoreDefaultSaveFilter();
  std::vector<uint8_t> bytes = FileBytes(path);
  // Two thirds keeps the header and a good part of the coded body, so decoding begins and then
  // runs out of input.
  bytes.resize(bytes.size() * 2 / 3);
  WriteFileBytes(path, bytes);
  // Taken after the cut document is written, so the comparison below shows only what the read
  // leaves behind, such as a file for the decoded body.
  const std::set<std::string> before = FilesIn(folder);
  ExpectRefused(path, "truncated compressed");
  EXPECT_EQ(FilesIn(folder), before);
}

}  // namespace

// Documents whose first-discovery lists do not hang the pages in a tree
// would make an exploration of the map endless or exponential: refused.
TEST_F(MapDocument, FirstDiscoveryListsThatAreNoTreeAreRefused) {
  struct Case {
    const char* name;
    // Plain function pointers, so the damage functions capture nothing and get the map and its
    // pages as arguments.
    void (*damage)(MapBuilder& map, PAGE* home, PAGE* a, PAGE* b);
    int expected;
  } cases[] = {
      {"a tree", [](MapBuilder&, PAGE*, PAGE*, PAGE*) {}, kMapOk},
      {"a cycle back to the home page",
       [](MapBuilder& map, PAGE* home, PAGE* a, PAGE*) {
         // The home page already leads to this page, so the new link closes a circle that an
         // exploration would follow without end.
         map.Link(a, home, kKindLinkFirstDiscovery);
       },
       kMapCannotOpen},
      {"a page discovered twice",
       [](MapBuilder& map, PAGE*, PAGE* a, PAGE* b) { map.Link(b, a, kKindLinkFirstDiscovery); },
       kMapCannotOpen},
  };
  for (const Case& c : cases) {
    MapBuilder map;
    PAGE* home = map.Page("index.html");
    map.site->HomePage = home;
    PAGE* a = map.Child("a.html", home);
    PAGE* b = map.Child("b.html", home);
    c.damage(map, home, a, b);
    const std::string path = ScratchPath("tree.vtl");
    // The save must succeed even for the damaged lists: the writer does not check for a tree, and
    // it is the read that refuses the document.
    ASSERT_EQ(OrdinarySave(*map.site, path), kMapOk) << c.name;
    EXPECT_EQ(ReadBack(path).result, c.expected) << c.name;
  }
}
