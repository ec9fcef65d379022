// One start and one stop of the engine: what a run settles, what its stop
// lets go of, and that a restart keeps nothing of the run before.
#include "services/engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "display/helper_copies.h"
#include "document/save_filter.h"
#include "fetch/http_fetch.h"
#include "platform/folders.h"
#include "types/content_types.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

TEST(Engine, AStartSettlesTheRunAndItsStopLetsItGo) {
  std::string folder;
  std::string helperCopy;
  {
    Engine engine;
    ASSERT_TRUE(engine.Runs());
    EXPECT_EQ(ContentTypeCount(), 92u);  // the content-type table is linked
    EXPECT_EQ(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
    folder = PrivateTempFolder();
    ASSERT_TRUE(Exists(folder));
    helperCopy = folder + "helper-copy.html";
    std::ofstream(helperCopy) << "for a helper";
    KeepHelperCopy(helperCopy);
    std::ofstream(folder + "left.txt") << "left by the run";
  }
  EXPECT_FALSE(Exists(helperCopy));
  EXPECT_FALSE(Exists(folder));
  // Without an engine a fetch has no worker.
  HeaderInfo header;
  FetchJob job;
  job.url = "http://127.0.0.1:9/";
  job.header = &header;
  EXPECT_EQ(RunFetchJob(job), kFetchWorkerEnded);
}

TEST(Engine, TheTuningGivenAtTheStartIsInForceForTheRun) {
  EngineTuning tuning;
  tuning.recordFileWriteLimit = 100;
  tuning.fetchGiveUpSlices = 3;
  tuning.fetchSlice = std::chrono::milliseconds(10);
  tuning.bodyCap = 5000;
  tuning.moveFault = MoveFault::kCopyFails;
  {
    Engine engine(tuning);
    EXPECT_EQ(Engine::Tuning().recordFileWriteLimit, 100);
    EXPECT_EQ(Engine::Tuning().fetchGiveUpSlices, 3);
    EXPECT_EQ(Engine::Tuning().fetchSlice, std::chrono::milliseconds(10));
    EXPECT_EQ(Engine::Tuning().bodyCap, 5000u);
    EXPECT_EQ(Engine::Tuning().moveFault, MoveFault::kCopyFails);
    engine.Restart();
    EXPECT_EQ(Engine::Tuning().recordFileWriteLimit, -1);
    engine.Restart(tuning);
    EXPECT_EQ(Engine::Tuning().bodyCap, 5000u);
  }
  // Without an engine the defaults hold.
  const EngineTuning defaults;
  EXPECT_EQ(Engine::Tuning().recordFileWriteLimit, defaults.recordFileWriteLimit);
  EXPECT_EQ(Engine::Tuning().fetchGiveUpSlices, 480);
  EXPECT_EQ(Engine::Tuning().fetchSlice, std::chrono::milliseconds(250));
  EXPECT_EQ(Engine::Tuning().bodyCap, kBodyCap);
  EXPECT_EQ(Engine::Tuning().moveFault, MoveFault::kNone);
}

TEST(Engine, ARestartKeepsNothingOfTheRunBefore) {
  Engine engine;
  PrepareForPublish(CurrentSaveFilter());
  ASSERT_NE(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
  const std::string folder = PrivateTempFolder();
  engine.Restart();
  EXPECT_EQ(CurrentSaveFilter().bytes, DefaultSaveFilter().bytes);
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Exists(PrivateTempFolder()));  // a new one, made on demand
}

TEST(Engine, OnlyOneRunsAtATime) {
  Engine first;
  ASSERT_TRUE(first.Runs());
  const std::string folder = PrivateTempFolder();
  {
    Engine second;
    EXPECT_FALSE(second.Runs());
    second.Restart();  // does nothing either
  }
  EXPECT_TRUE(Exists(folder));  // the first one's run goes on
}

}  // namespace
