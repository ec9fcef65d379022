#pragma once
// The file that holds the settings of one edition, standing in for the
// program's registry key: an INI file read and written by wxFileConfig, one
// group per section, one entry per key. It is read once, when first needed;
// Flush writes it whole through a temporary file in the same folder (so a
// reader never sees half of it), creating the folders with mode 0700 and
// the file with mode 0600, and only when something was written.
#include <memory>
#include <optional>
#include <string>

class wxFileConfig;

class CSettingsFile {
 public:
  explicit CSettingsFile(std::string path);
  ~CSettingsFile();
  CSettingsFile(const CSettingsFile&) = delete;
  CSettingsFile& operator=(const CSettingsFile&) = delete;

  const std::string& Path() const { return path_; }

  // The stored text of `key` in `section`, or none.
  std::optional<std::string> Read(const std::string& section, const std::string& key);
  // Sets `key` in `section` to `value` (in memory until Flush).
  void Write(const std::string& section, const std::string& key, const std::string& value);
  // Takes `key` out of `section` (in memory until Flush).
  void Remove(const std::string& section, const std::string& key);
  // Writes the file when anything was written since it was read. False
  // when that failed.
  bool Flush();

 private:
  wxFileConfig& Config();

  std::string path_;
  std::unique_ptr<wxFileConfig> config_;
  bool dirty_ = false;
};
