#include "platform/config_folder.h"

#include <cstdlib>

namespace {

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string ConfigurationFolder() {
  std::string base = EnvText("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = EnvText("HOME");
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/orvale";
}

std::string SettingsFilePath(const std::string& editionName) {
  const std::string folder = ConfigurationFolder();
  if (folder.empty()) return std::string();
  return folder + "/" + editionName + "/1.0.ini";
}
