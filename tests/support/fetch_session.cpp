/*
 * Starts and stops an engine around one test. The constructor sets the Windows folder and the
 * prompt recorder before the engine exists, and the destructor undoes this in reverse, so a
 * running engine does not lose its services. Prompts are kept under a lock and handed out as a
 * copy.
 */
#include "fetch_session.h"

#include <stdlib.h>

#include <filesystem>

#include "fetch/fetch_files.h"
#include "fetch/http_fetch.h"

namespace fs = std::filesystem;

void PromptRecorder::SetStatusPrompt(const char* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  prompts_.emplace_back(text ? text : "");
}

std::vector<std::string> PromptRecorder::Prompts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return prompts_;
}

FetchSession::FetchSession() {
  ::setenv("SYSTEMROOT", windowsFolder_.Path().c_str(), 1);
  SetEngineServices(&services);
  engine_.emplace();
}

FetchSession::~FetchSession() {
  SetFetchWaitHook(nullptr);
  engine_.reset();
  SetEngineServices(nullptr);
  ::unsetenv("SYSTEMROOT");
}

std::vector<std::string> FetchSession::TempFileNames() {
  std::string folder;
  GetCacheFolder(folder);
  std::vector<std::string> names;
  std::error_code ignored;
  // With an error code given, a folder that cannot be opened yields no entries instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == 'Z') names.push_back(name);
  }
  return names;
}
