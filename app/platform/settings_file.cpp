/*
 * Keeps settings in a wxFileConfig that Config() creates on first use. Read, Write and Remove
 * address an entry as /section/key; changes set dirty_, which Flush tests and clears. With an
 * empty path they do nothing, so Flush has nothing to write and returns true.
 */
#include "platform/settings_file.h"

#include <wx/fileconf.h>

#include "platform/files.h"

namespace {

wxString Wide(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

CSettingsFile::CSettingsFile(std::string path) : path_(std::move(path)) {}

// Defined here, where wxFileConfig is a complete type, as the unique_ptr needs to delete it.
CSettingsFile::~CSettingsFile() = default;

wxFileConfig& CSettingsFile::Config() {
  if (!config_) {
    // No global file, no environment variables expanded in values.
    config_ = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, Wide(path_),
                                             wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    config_->SetExpandEnvVars(false);
    // Masks out the group and other bits: 0666 becomes 0600.
    config_->SetUmask(0077);
  }
  return *config_;
}

std::optional<std::string> CSettingsFile::Read(const std::string& section,
                                               const std::string& key) {
  if (path_.empty()) return std::nullopt;
  wxString value;
  if (!Config().Read("/" + Wide(section) + "/" + Wide(key), &value)) return std::nullopt;
  return std::string(value.utf8_str());
}

void CSettingsFile::Write(const std::string& section, const std::string& key,
                          const std::string& value) {
  if (path_.empty()) return;
  Config().Write("/" + Wide(section) + "/" + Wide(key), Wide(value));
  dirty_ = true;
}

void CSettingsFile::Remove(const std::string& section, const std::string& key) {
  if (path_.empty()) return;
  // Removing an entry that is not there leaves dirty_ alone and so causes no rewrite.
  if (Config().DeleteEntry("/" + Wide(section) + "/" + Wide(key))) dirty_ = true;
}

bool CSettingsFile::Flush() {
  if (!dirty_ || !config_) return true;
  const std::string folder = FolderOf(path_);
  // The folders must exist before the config can write its file into them.
  if (!folder.empty() && !MakeFolders(folder, 0700, 0700)) return false;
  const bool written = config_->Flush();
  // After a failure dirty_ stays set, so the next Flush tries again.
  if (written) dirty_ = false;
  return written;
}
