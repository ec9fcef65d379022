#pragma once
// An engine started for one test: a Windows folder of its own (so no
// proxy settings file of the user's is read), services that record the
// status prompts, and the names of the temp files in the cache folder.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "services/engine.h"
#include "services/engine_services.h"

class PromptRecorder : public EngineServices {
 public:
  void SetStatusPrompt(const char* text) override;
  std::vector<std::string> Prompts() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> prompts_;
};

class FetchSession {
 public:
  FetchSession();
  ~FetchSession();
  FetchSession(const FetchSession&) = delete;
  FetchSession& operator=(const FetchSession&) = delete;

  // Names in the cache folder that begin with "Z" (temp files and their
  // extended copies).
  static std::vector<std::string> TempFileNames();
  // Stops the engine and starts it afresh with `tuning`.
  void Restart(const EngineTuning& tuning = EngineTuning()) { engine_->Restart(tuning); }

  PromptRecorder services;

 private:
  ScratchFolder windowsFolder_{"windows"};
  std::optional<Engine> engine_;
};
