/*
 * Runs an engine around each test and turns one HTTP fetch into a value the test can inspect.
 * SetUp sets the Windows folder and the recording services before it starts the engine; TearDown
 * stops the engine while both are still in place. The recorder guards its state with one mutex, so
 * prompts can be recorded on one thread and read on another.
 */
#include "fetch_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "fetch/fetch_files.h"
#include "fetch_session.h"
#include "platform/profile_file.h"

namespace fs = std::filesystem;

void RecordingServices::SetStatusPrompt(const char* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  prompts_.emplace_back(text);
}

std::string RecordingServices::GetOptionText(int id) {
  {
    // The inner block releases the mutex before the base class is called.
    std::lock_guard<std::mutex> lock(mutex_);
    if (id == kOptCacheDirectory && cacheSet_) return cacheFolder_;
  }
  return EngineServices::GetOptionText(id);
}

std::vector<std::string> RecordingServices::Prompts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return prompts_;
}

std::string RecordingServices::LastPrompt() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return prompts_.empty() ? std::string() : prompts_.back();
}

void RecordingServices::SetCacheFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  cacheSet_ = true;
  cacheFolder_ = folder;
}

void FetchTest::SetUp() {
  ASSERT_FALSE(windowsFolder.Path().empty());
  ::setenv("SYSTEMROOT", windowsFolder.Path().c_str(), 1);
  SetEngineServices(&services);
  engine_.emplace();
}

void FetchTest::TearDown() {
  SetFetchWaitHook(nullptr);
  engine_.reset();
  SetEngineServices(nullptr);
  ::unsetenv("SYSTEMROOT");
}

FetchOutcome FetchTest::Fetch(const std::string& url, bool headOnly) {
  FetchOutcome outcome;
  FetchJob job;
  job.url = url;
  job.header = &outcome.header;
  job.headOnly = headOnly ? 1 : 0;
  // HttpFetch fills the header through the pointer in the job, so outcome must exist before the
  // call; the other results are copied out afterwards.
  outcome.result = HttpFetch(job);
  outcome.timedOut = job.timedOut;
  outcome.answeredUrl = job.answeredUrl;
  outcome.bodyBytes = job.bodyBytes;
  EXPECT_EQ(job.result, outcome.result);
  return outcome;
}

void FetchTest::WriteProxyName(const std::string& name) {
  ASSERT_TRUE(WriteProfileString(windowsFolder.Path() + "/tsqproxy.ini", "PROXY", "ProxyName",
                                 name));
}

std::vector<std::string> FetchTest::TempFileNames() { return FetchSession::TempFileNames(); }
