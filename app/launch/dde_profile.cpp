#include "launch/dde_profile.h"

#include <deque>

#include "platform/config_folder.h"
#include "platform/files.h"

namespace {

// Profiles read from script files, searched by name; kept for the run.
std::deque<DdeProfile>& ProfileCache() {
  static std::deque<DdeProfile> cache;
  return cache;
}

}  // namespace

const DdeProfile& BrowserProfile() {
  static const DdeProfile profile{
      "Browser",
      {"NETSCAPE", "WWW_OpenURL", "\"%s\",,0xFFFFFFFF,0,,,,,", "WWW_Activate", "0xFFFFFFFF,0",
       "WWW_RegisterURLEcho", "\"FENWOLD\""}};
  return profile;
}

const DdeProfile& FenwoldProfile() {
  static const DdeProfile profile{"Fenwold", {"FENWOLD", "OPEN", "\"%s\""}};
  return profile;
}

std::vector<std::string> ParseScriptTokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t at = 0;
  for (;;) {
    const size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('>', open + 1);
    const size_t end = close == std::string_view::npos ? text.size() : close;
    tokens.emplace_back(text.substr(open + 1, end - open - 1));
    if (close == std::string_view::npos) break;
    at = close + 1;
  }
  return tokens;
}

const DdeProfile* LoadDdeProfile(const std::string& scriptName) {
  if (scriptName == "FENWOLD.SCR") return &FenwoldProfile();
  if (scriptName.empty() || scriptName == "." || scriptName == ".." ||
      scriptName.find('/') != std::string::npos)
    return nullptr;
  for (const DdeProfile& cached : ProfileCache()) {
    if (cached.name == scriptName) return &cached;
  }
  const std::string folder = ConfigurationFolder();
  if (folder.empty()) return nullptr;
  std::string text;
  if (!ReadWholeFile(folder + "/" + scriptName, text)) return nullptr;
  ProfileCache().push_back(DdeProfile{scriptName, ParseScriptTokens(text)});
  return &ProfileCache().back();
}
