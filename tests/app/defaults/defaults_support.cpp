/*
 * Builds defaults files byte by byte, stores them where the program looks for them, and gives each
 * test a known starting state. The body builders feed RecordFileBytes, and WriteFileBytes puts the
 * result at a path such as the one UserFile gives. SetUp saves the program options and settings
 * before it overwrites them, and TearDown writes them back. Access to the program's own objects
 * goes through gui::OnUi.
 */
#include "defaults_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/fenwold_app.h"
#include "core/settings.h"
#include "document/record_file.h"
#include "gui_app.h"
#include "platform/config_folder.h"

namespace fs = std::filesystem;

Bytes& Bytes::U8(uint8_t value) {
  bytes_.push_back(char(value));
  return *this;
}

// The conversions keep only the low bits, so the low byte goes first whatever the machine's byte
// order: 0x0756 is stored as 56 07.
Bytes& Bytes::U16(uint16_t value) { return U8(uint8_t(value)).U8(uint8_t(value >> 8)); }

Bytes& Bytes::U32(uint32_t value) { return U16(uint16_t(value)).U16(uint16_t(value >> 16)); }

Bytes& Bytes::Text(const std::string& text) {
  bytes_ += text;
  return *this;
}

// Takes exactly four characters of `magic`, so no terminator is needed; the body starts at byte 16
// (4 + 3 * 4).
std::string RecordFileBytes(const std::string& body, const char magic[4]) {
  return Bytes().Text(std::string(magic, 4)).U32(0).U32(0).U32(0).Text(body).Str();
}

std::string FilterBody(uint32_t options, const std::vector<FlagEntry>& entries,
                       std::optional<uint32_t> count) {
  Bytes body;
  // A given count is written as it stands and does not change the entries, so a body can claim 5
  // entries and hold 2.
  body.U32(1).U32(options).U32(count.value_or(uint32_t(entries.size())));
  for (const FlagEntry& entry : entries) body.U8(entry.flags).U8(0).U16(entry.code);
  return body.Str();
}

std::string LabelBody(uint8_t sameForAll, uint32_t defaultPrimary, uint32_t defaultSecondary,
                      const std::vector<LabelEntryBytes>& entries, std::optional<uint32_t> count) {
  Bytes body;
  body.U32(1).U8(sameForAll).U32(defaultPrimary).U32(defaultSecondary);
  body.U32(count.value_or(uint32_t(entries.size())));
  for (const LabelEntryBytes& entry : entries) {
    // An entry takes 12 bytes (4 + 4 + 2 + 2) after a 17-byte start without padding, so two
    // entries make a body of 41 bytes.
    body.U32(entry.primary).U32(entry.secondary).U16(entry.code).U16(0);
  }
  return body.Str();
}

std::string UserFile(DefaultsKind kind) {
  return ConfigurationFolder() + "/" + DefaultsFileName(kind);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesBeside(const std::string& path) {
  std::vector<std::string> names;
  const fs::path file(path);
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, file.filename().string().size(), file.filename().string()) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

namespace {

// Program options 2 to 5 by position.
int CProgramOptions::*const kOptionFields[] = {
    &CProgramOptions::applyDefaultFilter, &CProgramOptions::applyDefaultLabel,
    &CProgramOptions::openDefaultFilter, &CProgramOptions::openDefaultLabel};

}  // namespace

void DefaultsTest::SetUp() {
  for (DefaultsKind kind : {DefaultsKind::kDisplay, DefaultsKind::kLabels, DefaultsKind::kPublish}) {
    std::error_code ignored;
    fs::remove(UserFile(kind), ignored);
  }
  gui::OnUi([this] {
    CProgramOptions& options = TheApp()->ProgramOptions();
    savedOptions_.clear();
    // Saved in the order of kOptionFields, which TearDown relies on when it writes them back by
    // index.
    for (auto field : kOptionFields) savedOptions_.push_back(options.*field);
    savedShowLinks_ = GetOption(kOptShowLinksAsLinks, kOptInt).number;
    savedExpansion_ = GetOption(kOptAllowLinkExpansion, kOptInt).number;
    return 0;
  });
  SetProgramOptions(true, true, false, false);  // as a new user has them
  SetDisplaySettings(0, 0);
}

void DefaultsTest::TearDown() {
  if (engineTuned_) UntuneEngine();
  gui::OnUi([this] {
    CProgramOptions& options = TheApp()->ProgramOptions();
    for (size_t i = 0; i < savedOptions_.size(); ++i) options.*kOptionFields[i] = savedOptions_[i];
    SetOption(kOptShowLinksAsLinks, kOptInt, savedShowLinks_);
    SetOption(kOptAllowLinkExpansion, kOptInt, savedExpansion_);
    return 0;
  });
}

void DefaultsTest::TuneEngine(const EngineTuning& tuning) {
  // `tuning` can be held by reference because OnUi returns only after the lambda has run.
  gui::OnUi([&tuning] {
    TheApp()->EngineRun().Restart(tuning);
    return 0;
  });
  engineTuned_ = true;
}

void DefaultsTest::UntuneEngine() {
  gui::OnUi([] {
    TheApp()->EngineRun().Restart();
    return 0;
  });
  engineTuned_ = false;
}

void DefaultsTest::SetProgramOptions(bool applyFilter, bool applyLabels, bool openFilter,
                                     bool openLabels) {
  gui::OnUi([=] {
    CProgramOptions& options = TheApp()->ProgramOptions();
    // Must keep the order of kOptionFields, as the two arrays are matched by index.
    const bool values[] = {applyFilter, applyLabels, openFilter, openLabels};
    for (size_t i = 0; i < 4; ++i) options.*kOptionFields[i] = values[i] ? 1 : 0;
    return 0;
  });
}

void DefaultsTest::SetDisplaySettings(int showLinksAsLinks, int allowLinkExpansion) {
  gui::OnUi([=] {
    SetOption(kOptShowLinksAsLinks, kOptInt, showLinksAsLinks);
    SetOption(kOptAllowLinkExpansion, kOptInt, allowLinkExpansion);
    return 0;
  });
}
