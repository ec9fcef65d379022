#pragma once
// What the fetch tests share: an engine started for each test, with
// its own Windows folder (so the proxy settings file is the test's own),
// services that record the status prompts, and helpers to fetch and look
// at the cache folder.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fetch/http_fetch.h"
#include "scratch_folder.h"
#include "services/engine.h"
#include "services/engine_services.h"
#include "test_files.h"

class RecordingServices : public EngineServices {
 public:
  void SetStatusPrompt(const char* text) override;
  std::string GetOptionText(int id) override;

  std::vector<std::string> Prompts() const;
  std::string LastPrompt() const;
  // When set, option 36 answers this text instead of its default.
  void SetCacheFolder(const std::string& folder);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> prompts_;
  bool cacheSet_ = false;
  std::string cacheFolder_;
};

struct FetchOutcome {
  int32_t result = 0;
  uint8_t timedOut = 0;
  std::string answeredUrl;
  uint64_t bodyBytes = 0;
  HeaderInfo header;
};

class FetchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  FetchOutcome Fetch(const std::string& url, bool headOnly = false);
  // Writes "ProxyName" into this test's proxy settings file.
  void WriteProxyName(const std::string& name);
  // The names of the temp files "Z..." in the cache folder.
  static std::vector<std::string> TempFileNames();

  // Stops the engine and starts it afresh with `tuning`.
  void Restart(const EngineTuning& tuning) { engine_->Restart(tuning); }

  RecordingServices services;
  ScratchFolder windowsFolder{"windows"};

 private:
  std::optional<Engine> engine_;
};
