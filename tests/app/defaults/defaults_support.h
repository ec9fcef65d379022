#pragma once
// Helpers of the defaults files' tests: the files' places, their bytes
// built by hand (so the tests check the file form, not the writer against
// itself), and the program options and settings the readers consult, put
// back at the end of each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/defaults_files.h"
#include "services/engine.h"

// Little-endian bytes, appended field by field.
class Bytes {
 public:
  Bytes& U8(uint8_t value);
  Bytes& U16(uint16_t value);
  Bytes& U32(uint32_t value);
  Bytes& Text(const std::string& text);
  const std::string& Str() const { return bytes_; }

 private:
  std::string bytes_;
};

// A plain record file: the header ("QOLD" unless told, 0, 0, 0) and `body`.
std::string RecordFileBytes(const std::string& body, const char magic[4] = "QOLD");

struct FlagEntry {
  uint8_t flags;
  uint16_t code;
};
// A type flag set's body: form 1, the option bytes, the count (the number of
// entries unless given) and the entries.
std::string FilterBody(uint32_t options, const std::vector<FlagEntry>& entries,
                       std::optional<uint32_t> count = std::nullopt);

struct LabelEntryBytes {
  uint32_t primary, secondary;
  uint16_t code;
};
std::string LabelBody(uint8_t sameForAll, uint32_t defaultPrimary, uint32_t defaultSecondary,
                      const std::vector<LabelEntryBytes>& entries,
                      std::optional<uint32_t> count = std::nullopt);

// The user's copy of a defaults file: <configuration folder>/<name>.
std::string UserFile(DefaultsKind kind);
// Writes `bytes` to `path`, making its folder.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The file's bytes; none when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path);
// The names in the folder of `path` that begin with the file's name (the
// file itself and anything a writer left beside it).
std::vector<std::string> NamesBeside(const std::string& path);

// Removes the user's three defaults files and gives the program options and
// settings 21 and 22 known values; everything is put back at the end.
class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Program options 2 to 5 and settings 21 and 22 (on the UI thread).
  static void SetProgramOptions(bool applyFilter, bool applyLabels, bool openFilter,
                                bool openLabels);
  static void SetDisplaySettings(int showLinksAsLinks, int allowLinkExpansion);
  // Restarts the program's engine with `tuning` (on the UI thread); at the
  // end of a test that leaves it tuned it is restarted with the defaults.
  void TuneEngine(const EngineTuning& tuning);
  void UntuneEngine();

 private:
  bool engineTuned_ = false;
  std::vector<int> savedOptions_;
  int savedShowLinks_ = 0, savedExpansion_ = 0;
};
