// The Publish dialog's rules that need no window: the path a typed name
// publishes to, what stands at a path, the same file however spelled, and
// the two check boxes in the publish filter's option byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "dialogs/publish/publish_rules.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(PublishPaths, TheExtensionIsAddedUnlessTheNameHoldsItInLowerCase) {
  const struct {
    const char* typed;
    std::optional<std::string> path;
  } cases[] = {
      {"map", "map.vtl"},
      {"a.vtl.bak", "a.vtl.bak"},
      {"MAP.VTL", "MAP.VTL.vtl"},
      {"  map.vtl\t", "map.vtl"},
      {"dir/map", "dir/map.vtl"},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PublishPathFor(c.typed), c.path) << '"' << c.typed << '"';
}

TEST(PublishPaths, WhatStandsAtThePathDecidesBetweenNewOverwriteAndAccess) {
  ScratchFolder scratch("publish-paths");
  const std::string folder = scratch.Path();
  std::ofstream(folder + "/old.vtl") << "old";
  fs::create_directory(folder + "/sub.vtl");
  const struct {
    std::string path;
    PublishTarget target;
  } cases[] = {
      {folder + "/old.vtl", PublishTarget::kExisting},
      {folder + "/new.vtl", PublishTarget::kNewFile},
      {folder + "/missing/new.vtl", PublishTarget::kBadPath},
      {folder + "/old.vtl/new.vtl", PublishTarget::kBadPath},
      {folder + "/sub.vtl", PublishTarget::kBadPath},
      {folder + "/" + std::string(300, 'n') + ".vtl", PublishTarget::kBadPath},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyPublishPath(c.path), c.target) << c.path.substr(folder.size());
}

TEST(PublishPaths, OneFileHoweverItIsSpelled) {
  ScratchFolder scratch("publish-same");
  const std::string folder = scratch.Path();
  fs::create_directory(folder + "/maps");
  std::ofstream(folder + "/maps/a.vtl") << "a";
  std::ofstream(folder + "/maps/b.vtl") << "b";
  fs::create_directory_symlink(folder + "/maps", folder + "/link");
  const std::string a = folder + "/maps/a.vtl";
  EXPECT_TRUE(IsSameFile(a, a));
  EXPECT_TRUE(IsSameFile(a, folder + "/maps/./a.vtl"));
  EXPECT_TRUE(IsSameFile(a, folder + "//maps//a.vtl"));
  EXPECT_TRUE(IsSameFile(a, folder + "/link/a.vtl"));
  EXPECT_FALSE(IsSameFile(a, folder + "/maps/b.vtl"));
  EXPECT_TRUE(IsSameFile(folder + "/maps/gone.vtl", folder + "/link/../maps/./gone.vtl"));
  EXPECT_FALSE(IsSameFile(folder + "/maps/gone.vtl", folder + "/maps/other.vtl"));
}

TEST(PublishChoiceBits, AreWrittenAndReadBackAsTheDialogShowsThem) {
  const struct {
    uint8_t before;
    bool all, routes;
    uint8_t after;
  } cases[] = {
      // Alternate routes off: no link (0x10 set, 0x20 clear), 0x01 as all.
      {0x52, false, false, 0x52},
      {0x52, true, false, 0x53},
      {0x72, false, false, 0x52},
      // On with all: every link.
      {0x52, true, true, 0x73},
      // On without all: 0x01 and 0x10 cleared, 0x20 as it was.
      {0x52, false, true, 0x42},
      {0x73, false, true, 0x62},
      {0x02, false, true, 0x02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.before) << " all " << c.all
                                      << " routes " << c.routes);
    const uint8_t after = WritePublishChoices(c.before, {c.all, c.routes});
    EXPECT_EQ(int(after), int(c.after));
    const PublishChoices read = ReadPublishChoices(after);
    EXPECT_EQ(read.publishAll, c.all);
    EXPECT_EQ(read.alternateRoutes, c.routes);
  }
}

}  // namespace
