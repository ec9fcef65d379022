// Documents as the engine writes them, byte for byte: maps of every object
// kind saved, saved by the display filter and published are compared with
// the documents committed under golden/, and each committed document read
// and written back gives its own bytes again. A change of the writer that
// changes a single byte of a document shows here.
//
// A compressed document is compared by its header and the body that its
// LZSS stream decodes to: the encoder is free to choose other matches for
// the same body (the committed published document was coded by the classic
// coder).
//
// ORVALE_WRITE_GOLDEN=1 writes the committed documents afresh (only ever
// wanted for a deliberate change of the file form).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/lzss.h"
#include "document/map_document.h"
#include "document/save_filter.h"
#include "map_builder.h"
#include "model/site.h"
#include "record_bodies.h"
#include "test_files.h"

namespace {

std::string GoldenPath(const std::string& name) {
  return std::string(ORVALE_SOURCE_DIR) + "/tests/midbase/document/golden/" + name;
}

bool WritingGolden() {
  const char* value = std::getenv("ORVALE_WRITE_GOLDEN");
  return value && std::string(value) == "1";
}

// How a golden document was saved: the save filter's changes and the
// compression.
enum class SaveKind { kOrdinary, kDefaultFilter, kPublished };

struct Golden {
  const char* file;
  SaveKind kind;
};

constexpr Golden kGoldens[] = {
    {"every_kind_saved.vtl", SaveKind::kOrdinary},
    {"every_kind_default_filter.vtl", SaveKind::kDefaultFilter},
    {"every_kind_published.vtl", SaveKind::kPublished},
};

// A document's bytes with a compressed body decoded: what must not change.
std::vector<uint8_t> DocumentForm(const std::vector<uint8_t>& bytes, SaveKind kind) {
  constexpr size_t kHeader = 16;
  if (kind != SaveKind::kPublished || bytes.size() < kHeader) return bytes;
  std::vector<uint8_t> form(bytes.begin(), bytes.begin() + kHeader);
  const std::vector<uint8_t> body = LzssDecode(bytes.data() + kHeader, bytes.size() - kHeader);
  form.insert(form.end(), body.begin(), body.end());
  return form;
}

int SaveAs(SITE& site, const std::string& path, SaveKind kind) {
  RestoreDefaultSaveFilter();
  if (kind == SaveKind::kOrdinary) PrepareForSave(CurrentSaveFilter());
  if (kind == SaveKind::kPublished) PrepareForPublish(CurrentSaveFilter());
  const int result =
      site.WriteMap(path.c_str(), kind == SaveKind::kPublished ? 1 : 0, nullptr, nullptr);
  RestoreDefaultSaveFilter();
  return result;
}

// The map of every kind with every field given a value and a text too long
// for a pool chunk.
std::unique_ptr<MapBuilder> GoldenMap() {
  auto map = MakeEveryKindMap();
  map->FillEveryField("golden ");
  SITE& site = *map->site;
  site.HomePage->PrivateNotes = site.Pool.Intern(std::string(5000, 'n').c_str());
  return map;
}

class GoldenDocument : public ::testing::TestWithParam<Golden> {
 protected:
  void TearDown() override { RestoreDefaultSaveFilter(); }
};

TEST_P(GoldenDocument, TheMapIsWrittenAsTheCommittedDocument) {
  const Golden& golden = GetParam();
  auto map = GoldenMap();
  const std::string path = ScratchPath(golden.file);
  ASSERT_EQ(SaveAs(*map->site, path, golden.kind), kMapOk);
  if (WritingGolden()) WriteFileBytes(GoldenPath(golden.file), FileBytes(path));
  const std::vector<uint8_t> committed = FileBytes(GoldenPath(golden.file));
  ASSERT_FALSE(committed.empty()) << GoldenPath(golden.file);
  EXPECT_EQ(DocumentForm(FileBytes(path), golden.kind), DocumentForm(committed, golden.kind));
  // A compressed body about as short as the classic coder made it.
  EXPECT_LE(double(FileBytes(path).size()), double(committed.size()) * 1.02 + 3);
}

TEST_P(GoldenDocument, TheCommittedDocumentReadsAndWritesBackByteForByte) {
  const Golden& golden = GetParam();
  SITE site;
  ASSERT_EQ(site.ReadMap(GoldenPath(golden.file).c_str(), nullptr, nullptr), kMapOk);
  const std::unique_ptr<SERVER> server(site.Server);
  const std::string path = ScratchPath(golden.file);
  ASSERT_EQ(SaveAs(site, path, golden.kind), kMapOk);
  EXPECT_EQ(DocumentForm(FileBytes(path), golden.kind),
            DocumentForm(FileBytes(GoldenPath(golden.file)), golden.kind));
}

INSTANTIATE_TEST_SUITE_P(Saves, GoldenDocument, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& param) {
                           const std::string name = param.param.file;
                           std::string out;
                           for (char c : name.substr(0, name.find('.'))) {
                             if (c != '_') out += c;
                           }
                           return out;
                         });

}  // namespace
