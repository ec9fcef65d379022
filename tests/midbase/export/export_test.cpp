// The tab-separated text export of a map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "filters/label_set.h"
#include "map_builder.h"
#include "model/site.h"
#include "model/text_helpers.h"
#include "progress_recorder.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Root of the maps built by hand, and also the address of their single page.
constexpr const char* kSite = "http://www.example.com/";

// The 39 columns that follow the label, in file order. In a column mask, the column at index i has
// bit i + 6, because bits 0 to 5 select the kinds: ObjectNumber, index 1, is bit 7. HyperLink
// appears twice, at index 22 with the page columns and at index 37 with the link columns, so that
// name alone does not identify a cell. Tests also slice this list by position, so a new column
// shifts those slices.
const std::vector<std::string> kAllColumns = {
    "ObjectType",  "ObjectNumber", "ParentPage",    "bVisible",     "bIsOpen",
    "Level",       "Name",         "PublicNotes",   "PrivateNotes", "Owner",
    "bLocal",      "bShowTo",      "bDynamic",      "bInstance",    "References",
    "LocalPath",   "SourcePath",   "Title",         "HTMLVersion",  "PageSize",
    "TotalSize",   "LastModification", "HyperLink", "bIncludeFrom", "BrokenLinks",
    "AltString",   "bIsMap",       "bInLine",       "ImageMap",     "Size",
    "Language",    "bPost",        "ReturnType",    "Referenced",   "NumRefs",
    "bVirtual",    "bBetweenSites", "HyperLink",    "RealURL"};

// Gives one part more than there are separators, keeping empty parts: "a\t\tb" gives "a", "" and
// "b", and an empty text gives one empty part. Empty cells therefore keep their place in a row.
// The separator must not be empty, since the search would then never move forward.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos;
       start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// An exported file taken apart: the site block, the header cells and the
// rows' cells (the label first).
struct Exported {
  explicit Exported(const std::string& text) {
    std::vector<std::string> lines = Split(text, "\r\n");
    EXPECT_EQ(lines.back(), "") << "the file ends with a line end";
    lines.pop_back();
    for (const std::string& line : lines) {
      // The pairs are gone after the split, so a CR or LF still found here came alone, from a text
      // that was written without being cleaned.
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    siteBlock.assign(lines.begin(), lines.begin() + 13);
    header = Split(lines.at(13), "\t");
    for (size_t i = 14; i < lines.size(); ++i) rows.push_back(Split(lines[i], "\t"));
  }

  // The cell of `row` under the column `name` (the `nth` of that name).
  const std::string& Cell(size_t row, const std::string& name, int nth = 0) const {
    // nth counts down only when the name matches, as && skips the decrement otherwise. For
    // HyperLink with nth 1, the match at the page column lowers it to 0 and the match at the link
    // column returns. The header includes the label, so its index fits the row's cells directly.
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name && nth-- == 0) return rows.at(row).at(i);
    }
    ADD_FAILURE() << "no column " << name;
    // The result is a reference, so the fallback has to outlive the call. ADD_FAILURE does not end
    // the test, and the caller goes on with this empty text.
    static const std::string none;
    return none;
  }

  std::vector<std::string> siteBlock;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// Gives each test its own folder and the usual way to export: write the map to a file there, then
// read it back as an Exported.
class ExportTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return folder + "/" + name; }

  // A null mask selects every kind and column. The file name is the same each time, so a second
  // call in one test replaces the first file; the returned value holds its own copy of the text.
  Exported Export(SITE& site, const uint8_t* mask = nullptr) {
    const std::string path = Path("map.txt");
    EXPECT_EQ(site.Export(path.c_str(), mask, nullptr, nullptr), kMapOk);
    return Exported(FileText(path));
  }

  // Must stay above folder: members are initialised in declaration order, and folder takes its
  // value from scratch.
  ScratchFolder scratch{"export"};
  const std::string folder = scratch.Path();
};

// Pins the whole layout with the smallest map, so that a moved, added or renamed column shows up
// here first.
TEST_F(ExportTest, OnePageMapWithEveryColumn) {
  MapBuilder map(kSite);
  PAGE* page = map.Page(kSite);
  const Exported out = Export(*map.site);
  EXPECT_THAT(out.siteBlock, ElementsAre("SITE Info:", "ServerDomain\t\"www.example.com\"",
                                         "ServerIPAddress\t192.0.2.7", "ServerRoot\t\"/docs\"",
                                         "SiteRoot\t\"http://www.example.com/\"",
                                         "Number of Pages\t1", "Number of Images\t0",
                                         "Number of Gateways\t0",
                                         "Number of Internet Services\t0",
                                         "Number of Medias\t0", "Number of Links\t0",
                                         "    Total\t1", ""));
  std::vector<std::string> header = {"ObjectLabel"};
  header.insert(header.end(), kAllColumns.begin(), kAllColumns.end());
  EXPECT_THAT(out.header, ElementsAreArray(header));
  const std::string label = "\"" + NodeLabelText(page, false) + "\"";
  // Fatal, because the next check indexes the first row.
  ASSERT_EQ(out.rows.size(), 1u);
  // 40 cells: the label and 39 columns. Empty texts come in two forms: Name and PublicNotes give a
  // pair of quotes, PrivateNotes and Owner give nothing at all. The last 14 cells belong to the
  // image, gateway and link columns, which a page row leaves empty but still writes.
  EXPECT_THAT(out.rows[0],
              ElementsAreArray(std::vector<std::string>{
                  label, "PAGE", "1", "", "TRUE", "FALSE", "1",
                  // Name, notes, owner, flags, references, paths
                  "\"\"", "\"\"", "", "", "FALSE", "TRUE", "TRUE", "TRUE", "0", "", "",
                  // Title, version, sizes, date, hyperlink, include-from, broken links
                  "", "", "-1", "-1", "\"????\"", "\"\"", "1", "0",
                  // image, gateway and link columns
                  "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

// A row must write an empty cell for each column its kind does not use; one missing tab would move
// all later cells under the wrong names.
TEST_F(ExportTest, EveryRowHasTheHeadersColumns) {
  auto map = MakeEveryKindMap();
  map->FillEveryField();
  const Exported out = Export(*map->site);
  const SITE& site = *map->site;
  EXPECT_EQ(out.rows.size(), site.Pages.count + site.Images.count + site.Gateways.count +
                                 site.Media.count + site.Internet.count + site.Links.count);
  for (const auto& row : out.rows) EXPECT_EQ(row.size(), out.header.size()) << row.at(0);
}

TEST_F(ExportTest, RowsComeByKindInListOrderWithTheirNumbers) {
  auto map = MakeEveryKindMap();
  const Exported out = Export(*map->site);
  std::vector<std::string> kinds;
  for (size_t row = 0; row < out.rows.size(); ++row) {
    // Records a kind only when it differs from the row before, so a kind whose rows were not all
    // together would be listed twice and fail the comparison below.
    if (kinds.empty() || kinds.back() != out.Cell(row, "ObjectType")) {
      kinds.push_back(out.Cell(row, "ObjectType"));
    }
    // Numbers run on through the whole file and do not restart with each kind: the first image
    // after n pages has the number n + 1.
    EXPECT_EQ(out.Cell(row, "ObjectNumber"), std::to_string(row + 1));
  }
  EXPECT_THAT(kinds, ElementsAre("PAGE", "IMAGE", "GATEWAY", "MEDIA", "INTERNET", "LINK"));
}

// A cell of the first row of a kind in the export of the every-kind map.
struct CellCase {
  const char* kind;
  const char* column;
  int nth;
  // A function rather than a text, because the table is built before any map exists. It is called
  // after the export, with the map that was exported.
  std::function<std::string(SITE&)> expected;
};

class ExportCellTest : public ExportTest, public ::testing::WithParamInterface<CellCase> {};

// Found by GoogleTest through the namespace of CellCase; it names the kind and column when a case
// fails.
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.kind << " " << c.column; }

// The export refers to another object by its number, so this is the expected cell for a parent, an
// image map or a link's target. The pointer must not be null.
std::string Number(const MapObject* object) { return std::to_string(object->ObjectNumber); }

TEST_P(ExportCellTest, Value) {
  auto map = MakeEveryKindMap();
  map->FillEveryField();
  SITE& site = *map->site;
  // Set after FillEveryField so that these values are the ones exported. The table relies on them:
  // FALSE for bInLine, POST for bPost, and the same 820000000 in the LastModification case.
  site.Images.head->bInLine = 0;
  site.Gateways.head->bPost = 1;
  site.Pages.head->ObjectURL->date = 820000000;
  const Exported out = Export(site);
  // Walks to the first row of the kind. If the kind had no row, Cell would throw from rows.at past
  // the last one, which fails the test instead of looping on.
  size_t row = 0;
  while (out.Cell(row, "ObjectType") != GetParam().kind) ++row;
  EXPECT_EQ(out.Cell(row, GetParam().column, GetParam().nth), GetParam().expected(site));
}

// Puts quotes around a text without escaping anything, as the export does. The text must not be
// null.
std::string Text(const char* text) { return std::string("\"") + text + "\""; }

// Each entry gives kind, column, which column of that name, and the expected cell. Only the link's
// own HyperLink uses 1; the entry with 0 for the same kind checks that the page column of that
// name stays empty in a link row.
const CellCase kCells[] = {
    {"PAGE", "ParentPage", 0, [](SITE&) { return ""; }},
    {"PAGE", "Name", 0, [](SITE& s) { return Text(s.Pages.head->Name); }},
    {"PAGE", "PrivateNotes", 0, [](SITE& s) { return Text(s.Pages.head->PrivateNotes); }},
    {"PAGE", "bLocal", 0, [](SITE&) { return "TRUE"; }},
    {"PAGE", "References", 0, [](SITE& s) { return std::to_string(s.Pages.head->References); }},
    {"PAGE", "LocalPath", 0, [](SITE& s) { return Text(s.Pages.head->LocalPath); }},
    {"PAGE", "Title", 0, [](SITE& s) { return Text(s.Pages.head->Title); }},
    {"PAGE", "PageSize", 0, [](SITE& s) { return std::to_string(s.Pages.head->PageSize); }},
    {"PAGE", "LastModification", 0,
     [](SITE&) {
       // Uses the same formatter as the model's other texts, so the case holds in whatever time
       // zone the test runs.
       char text[32];
       TimeText(820000000, text, sizeof text);
       return Text(text);
     }},
    {"PAGE", "HyperLink", 0, [](SITE& s) { return Text(s.Pages.head->HyperLink); }},
    {"PAGE", "bIncludeFrom", 0, [](SITE&) { return "0"; }},
    {"PAGE", "BrokenLinks", 0, [](SITE& s) { return std::to_string(s.Pages.head->BrokenLinks); }},
    {"IMAGE", "ParentPage", 0, [](SITE& s) { return Number(s.Images.head->ParentPage); }},
    {"IMAGE", "AltString", 0, [](SITE& s) { return Text(s.Images.head->AltString); }},
    {"IMAGE", "bIsMap", 0, [](SITE&) { return "TRUE"; }},
    {"IMAGE", "bInLine", 0, [](SITE&) { return "FALSE"; }},
    {"IMAGE", "ImageMap", 0, [](SITE&) { return ""; }},
    {"IMAGE", "Size", 0, [](SITE& s) { return std::to_string(s.Images.head->Size); }},
    {"IMAGE", "Title", 0, [](SITE&) { return ""; }},
    {"GATEWAY", "Language", 0, [](SITE&) { return "\"C\""; }},
    {"GATEWAY", "bPost", 0, [](SITE&) { return "POST"; }},
    {"GATEWAY", "ReturnType", 0, [](SITE&) { return "\"Either URL or HTML\""; }},
    {"GATEWAY", "Name", 0, [](SITE& s) { return Text(s.Gateways.head->Name); }},
    {"GATEWAY", "AltString", 0, [](SITE&) { return ""; }},
    {"MEDIA", "Owner", 0, [](SITE& s) { return Text(s.Media.head->Owner); }},
    {"MEDIA", "Language", 0, [](SITE&) { return ""; }},
    {"INTERNET", "ObjectType", 0, [](SITE&) { return "INTERNET"; }},
    {"INTERNET", "SourcePath", 0, [](SITE& s) { return Text(s.Internet.head->SourcePath); }},
    {"LINK", "Referenced", 0, [](SITE& s) { return Number(s.Links.head->Referenced); }},
    {"LINK", "ParentPage", 0, [](SITE& s) { return Number(s.Links.head->ParentPage); }},
    {"LINK", "NumRefs", 0, [](SITE& s) { return std::to_string(s.Links.head->NumRefs); }},
    {"LINK", "bVirtual", 0, [](SITE& s) { return s.Links.head->bVirtual ? "TRUE" : "FALSE"; }},
    {"LINK", "bBetweenSites", 0, [](SITE&) { return "FALSE"; }},
    {"LINK", "HyperLink", 1, [](SITE& s) { return Text(s.Links.head->HyperLink); }},
    {"LINK", "RealURL", 0, [](SITE& s) { return Text(s.Links.head->RealURL); }},
    {"LINK", "bIsOpen", 0, [](SITE&) { return "TRUE"; }},
    // A link row has a lone tab in every document, page, image and gateway
    // column.
    {"LINK", "Name", 0, [](SITE&) { return ""; }},
    {"LINK", "bLocal", 0, [](SITE&) { return ""; }},
    {"LINK", "References", 0, [](SITE&) { return ""; }},
    {"LINK", "HyperLink", 0, [](SITE&) { return ""; }},
    {"LINK", "PageSize", 0, [](SITE&) { return ""; }},
    {"LINK", "LastModification", 0, [](SITE&) { return ""; }},
    {"LINK", "bIsMap", 0, [](SITE&) { return ""; }},
    {"LINK", "bPost", 0, [](SITE&) { return ""; }},
};

// Makes one test per entry, named by its index in the table, so an entry put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Columns, ExportCellTest, ::testing::ValuesIn(kCells));

TEST_F(ExportTest, ImageMapAndGatewayNamesByValue) {
  auto map = MakeEveryKindMap();
  SITE& site = *map->site;
  IMAGE* mapped = site.Images.tail;
  GATEWAY* gateway = site.Gateways.head;
  const Exported out = Export(site);
  // Row Pages.count is the first image, so 1 + Pages.count is the second, and this matches
  // Images.tail as long as the map has two images.
  EXPECT_EQ(out.Cell(1 + site.Pages.count, "ImageMap"), Number(mapped->ImageMap));
  ASSERT_EQ(mapped->ImageMap, gateway);
  // Covers 0, some known values and 9: a value without a name gives "Unknown" in both columns,
  // just as 0 does.
  const struct {
    uint16_t language;
    uint16_t returnType;
    const char* languageCell;
    const char* returnCell;
  } kNames[] = {{0, 0, "\"Unknown\"", "\"Unknown\""},
                {1, 1, "\"PERL\"", "\"URL\""},
                {3, 2, "\"Visual Basic\"", "\"HTML\""},
                {9, 9, "\"Unknown\"", "\"Unknown\""}};
  // The first gateway row comes after all pages and images. The loop changes that gateway in place
  // and exports again for each pair.
  const size_t row = site.Pages.count + site.Images.count;
  for (const auto& names : kNames) {
    gateway->Language = names.language;
    gateway->ReturnType = names.returnType;
    const Exported again = Export(site);
    EXPECT_EQ(again.Cell(row, "Language"), names.languageCell);
    EXPECT_EQ(again.Cell(row, "ReturnType"), names.returnCell);
  }
}

TEST_F(ExportTest, ImagesOnlyKeepAllCountsAndTheirColumns) {
  auto map = MakeEveryKindMap();
  // 0xC2 sets bit 1 for images and bits 6 and 7 for ObjectType and ObjectNumber. The other bytes
  // turn on all remaining columns, 45 bits in all: 6 kinds and 39 columns.
  const uint8_t mask[6] = {0xC2, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F};  // bit 0, 2-5 clear
  const Exported out = Export(*map->site, mask);
  const SITE& site = *map->site;
  // The site block counts the objects in the map, not the rows written, so kinds left out by the
  // mask keep their counts.
  EXPECT_EQ(out.siteBlock[5], "Number of Pages\t" + std::to_string(site.Pages.count));
  EXPECT_EQ(out.siteBlock[10], "Number of Links\t" + std::to_string(site.Links.count));
  std::vector<std::string> header = {"ObjectLabel"};
  // Indexes 0 to 16, ObjectType to SourcePath, are common to documents, and 25 to 29, AltString to
  // Size, belong to images. The page, gateway and link columns are missing although their bits are
  // set, because their kinds are not selected.
  header.insert(header.end(), kAllColumns.begin(), kAllColumns.begin() + 17);
  header.insert(header.end(), kAllColumns.begin() + 25, kAllColumns.begin() + 30);
  EXPECT_THAT(out.header, ElementsAreArray(header));
  ASSERT_EQ(out.rows.size(), site.Images.count);
  for (const auto& row : out.rows) {
    EXPECT_EQ(row.at(1), "IMAGE");
    EXPECT_EQ(row.size(), header.size());
  }
}

// Bit n is bit n % 8 of byte n / 8. Title is bit 23, so byte 2 holds 0x80; RealURL is bit 44, so
// byte 5 holds 0x10. In byte 0, 0x21 selects pages and links. The label has no bit and is written
// regardless.
TEST_F(ExportTest, EachColumnFollowsItsOwnBit) {
  auto map = MakeEveryKindMap();
  // Pages and links; of their columns only ObjectNumber (7), Title (23) and
  // RealURL (44).
  const uint8_t mask[6] = {0x21 | 0x80, 0x00, 0x80, 0x00, 0x00, 0x10};
  const Exported out = Export(*map->site, mask);
  EXPECT_THAT(out.header, ElementsAre("ObjectLabel", "ObjectNumber", "Title", "RealURL"));
  const SITE& site = *map->site;
  ASSERT_EQ(out.rows.size(), site.Pages.count + site.Links.count);
  // ObjectType is not exported here, so the kind is known only from the order: links come last.
  EXPECT_EQ(out.rows.back().at(2), "");  // a link has no title
}

TEST_F(ExportTest, NoKindSelectedGivesTheHeadAlone) {
  auto map = MakeEveryKindMap();
  // Only bits 6 and 7 are set: two columns, but no kind to give them rows.
  const uint8_t mask[6] = {0xC0, 0, 0, 0, 0, 0};
  ProgressRecorder progress;
  const std::string path = Path("map.txt");
  EXPECT_EQ(map->site->Export(path.c_str(), mask, &ProgressRecorder::Callback, &progress), kMapOk);
  const Exported out(FileText(path));
  EXPECT_THAT(out.header, ElementsAre("ObjectLabel", "ObjectType", "ObjectNumber"));
  EXPECT_TRUE(out.rows.empty());
  // One call before any row and one at the end, the same pattern as with rows, where there is a
  // further call for each of them.
  ASSERT_EQ(progress.calls.size(), 2u);
  EXPECT_EQ(progress.calls[0].total, 0u);
  EXPECT_EQ(progress.calls[1].state, kProgressFinished);
}

TEST_F(ExportTest, ServerWithoutRootAndMapWithoutSiteRoot) {
  MapBuilder map(kSite);
  map.Page(kSite);
  // Null texts in the site block are written as (none) within quotes, so both lines keep their
  // value.
  map.server->ServerRoot = nullptr;
  map.site->SiteRoot = nullptr;
  const Exported out = Export(*map.site);
  EXPECT_EQ(out.siteBlock[3], "ServerRoot\t\"(none)\"");
  EXPECT_EQ(out.siteBlock[4], "SiteRoot\t\"(none)\"");
}

TEST_F(ExportTest, LineBreaksAndTabsInTextsBecomeSpaces) {
  MapBuilder map(kSite);
  PAGE* page = map.Page(kSite);
  StringPool& pool = map.site->Pool;
  // Each character is replaced on its own, so CR LF becomes two spaces. Left as they are, the tab
  // would add a cell and the line break would start a new row. Inner quotes are kept unescaped, so
  // a reader of the file can't take a quote as the end of a cell.
  page->Name = pool.Intern("two\tcells\r\nand \"quotes\"");
  page->ObjectURL->date = 820000000;
  // The modification date label ends with a line feed.
  map.site->LabelSet.bSameForAll = 1;
  map.site->LabelSet.DefaultPrimary = kLabelModificationDate;
  map.server->ServerDomain = map.server->Pool.Intern("www\n.example.com");
  const Exported out = Export(*map.site);
  EXPECT_EQ(out.Cell(0, "Name"), "\"two cells  and \"quotes\"\"");
  char date[32];
  TimeText(820000000, date, sizeof date);
  // The label goes through the same replacement: its closing line feed becomes the space before
  // the quote.
  EXPECT_EQ(out.rows[0][0], std::string("\"") + date + " \"");
  EXPECT_EQ(out.siteBlock[1], "ServerDomain\t\"www .example.com\"");
}

TEST_F(ExportTest, CallbackCountsRowsOfTheFirstSelectedKind) {
  auto map = MakeEveryKindMap();
  const SITE& site = *map->site;
  ProgressRecorder progress;
  const std::string path = Path("map.txt");
  EXPECT_EQ(map->site->Export(path.c_str(), nullptr, &ProgressRecorder::Callback, &progress),
            kMapOk);
  const uint32_t rows = site.Pages.count + site.Images.count + site.Gateways.count +
                        site.Media.count + site.Internet.count + site.Links.count;
  // One working call with done 0, one after each row, and the finishing call.
  ASSERT_EQ(progress.calls.size(), rows + 2);
  for (uint32_t i = 0; i <= rows; ++i) {
    EXPECT_EQ(progress.calls[i].state, kProgressWorking);
    EXPECT_EQ(progress.calls[i].done, i);
    // total stays at the count of the first selected kind while done runs through the rows of all
    // kinds, so done can pass total.
    EXPECT_EQ(progress.calls[i].total, site.Pages.count);
  }
  EXPECT_EQ(progress.calls.back().state, kProgressFinished);

  // Without pages and images the gateways come first.
  const uint8_t mask[6] = {0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F};
  // Clears the calls of the first export, or front() would still be one of them.
  progress.calls.clear();
  EXPECT_EQ(map->site->Export(path.c_str(), mask, &ProgressRecorder::Callback, &progress), kMapOk);
  EXPECT_EQ(progress.calls.front().total, site.Gateways.count);
}

// Stopping and ending early leave the same file and differ only in the result and the last state.
// An answer that is none of the known ones acts like kProgressEndNow.
TEST_F(ExportTest, StopKeepsTheRowsWrittenSoFar) {
  const struct {
    int answer;
    int result;
    int finalState;
  } kCases[] = {{kProgressStop, kMapStopped, kProgressStopped},
                {kProgressEndNow, kMapOk, kProgressFinished},
                {kOtherAnswer, kMapOk, kProgressFinished}};
  for (const auto& c : kCases) {
    auto map = MakeEveryKindMap();
    ProgressRecorder progress;
    progress.answer = [&c](const ProgressCall& call) {
      // Answers once two rows are written. The calls are then done 0, 1 and 2 and the final one,
      // which makes the four expected below.
      return call.done == 2 ? c.answer : kProgressGoOn;
    };
    const std::string path = Path("map.txt");
    EXPECT_EQ(map->site->Export(path.c_str(), nullptr, &ProgressRecorder::Callback, &progress),
              c.result);
    EXPECT_EQ(Exported(FileText(path)).rows.size(), 2u);
    ASSERT_EQ(progress.calls.size(), 4u);
    EXPECT_EQ(progress.calls.back().state, c.finalState);
  }
}

TEST_F(ExportTest, AFileThatCannotBeCreatedGivesFiveAndNoCalls) {
  auto map = MakeEveryKindMap();
  ProgressRecorder progress;
  const std::string missing = Path("no/such/folder/map.txt");
  // A missing parent folder, a path that is itself a folder, and an empty path. A null path, tried
  // below, gives the same result.
  for (const std::string& path : {missing, folder, std::string()}) {
    EXPECT_EQ(map->site->Export(path.c_str(), nullptr, &ProgressRecorder::Callback, &progress),
              kMapCannotOpen)
        << path;
  }
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_EQ(map->site->Export(nullptr, nullptr, nullptr, nullptr), kMapCannotOpen);
  // A failed export must leave nothing behind, not even a temporary file.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ExportTest, ReplacesAnExistingFileKeepingItsMode) {
  const std::string path = Path("map.txt");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its mode is set. Setting the mode explicitly also keeps the umask out of the test.
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  MapBuilder map(kSite);
  map.Page(kSite);
  EXPECT_EQ(map.site->Export(path.c_str(), nullptr, nullptr, nullptr), kMapOk);
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(FileText(path).rfind("SITE Info:\r\n", 0), 0u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry means that no temporary file was left beside the map.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ExportTest, AFailedWriteGivesFiveAndLeavesTheOldFile) {
  const std::string path = Path("map.txt");
  std::ofstream(path) << "old";
  auto map = MakeEveryKindMap();
  // Writes past 200 bytes fail as on a full disk.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going past the size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write returns an error that Export can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, since an ordinary process can't raise its hard limit again.
  // The header line alone is longer than 200 bytes, so the export is sure to reach the limit.
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the signal handler are restored,
  // because the limit holds for the whole process, including any file the test run writes.
  const int result = map->site->Export(path.c_str(), nullptr, nullptr, nullptr);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, kMapCannotOpen);
  // The old text survives only if the target isn't truncated before the new text has been written
  // in full.
  EXPECT_EQ(FileText(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
