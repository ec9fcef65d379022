// The export as the engine writes it, byte for byte: the map of every
// object kind exported with every column, and with a mask of some kinds and
// columns, compared with the texts committed under golden/.
//
// ORVALE_WRITE_GOLDEN=1 writes the committed texts afresh (only ever wanted
// for a deliberate change of the export's form).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "map_builder.h"
#include "model/site.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::string GoldenPath(const std::string& name) {
  return std::string(ORVALE_SOURCE_DIR) + "/tests/midbase/export/golden/" + name;
}

struct Golden {
  const char* file;
  bool allColumns;
};

// Page and link rows only, and some of the columns of each group.
constexpr uint8_t kSomeColumns[6] = {0x21, 0xD0, 0xDF, 0xFF, 0xFF, 0x1F};

constexpr Golden kGoldens[] = {
    {"every_kind_all_columns.txt", true},
    {"every_kind_some_columns.txt", false},
};

// Dates are written as local times: the texts are made in UTC.
class GoldenExport : public ::testing::TestWithParam<Golden> {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    hadZone_ = zone != nullptr;
    if (zone) zone_ = zone;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      ::setenv("TZ", zone_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  bool hadZone_ = false;
  std::string zone_;
};

TEST_P(GoldenExport, TheMapIsExportedAsTheCommittedText) {
  const Golden& golden = GetParam();
  auto map = MakeEveryKindMap();
  map->FillEveryField("golden ");
  const std::string path = ScratchPath(golden.file);
  ASSERT_EQ(map->site->Export(path.c_str(), golden.allColumns ? nullptr : kSomeColumns, nullptr,
                              nullptr),
            0);
  const std::string written = FileText(path);
  std::remove(path.c_str());
  const char* write = std::getenv("ORVALE_WRITE_GOLDEN");
  if (write && std::string(write) == "1") WriteFileText(GoldenPath(golden.file), written);
  const std::string committed = FileText(GoldenPath(golden.file));
  ASSERT_FALSE(committed.empty()) << GoldenPath(golden.file);
  EXPECT_EQ(written, committed);
}

INSTANTIATE_TEST_SUITE_P(Exports, GoldenExport, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& param) {
                           return std::string(param.param.allColumns ? "AllColumns"
                                                                     : "SomeColumns");
                         });

}  // namespace
