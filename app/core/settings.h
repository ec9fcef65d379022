#pragma once
// The settings store: every persistent option of the program in one fixed
// table of 36 options, each addressed by a small id (the ids of
// services/engine_services.h). GetOption reads an option and SetOption
// changes it; each option is loaded on its first use (from the edition's
// settings file, from win.ini in the Windows folder, or from the table
// alone), kept in memory for the run, and the changed ones are written back
// once, when the store is destroyed at program exit. Options stored in the
// table alone ("T") keep a change for the run only.
//
// The store is a singleton: the first store made becomes the active one;
// a second store made while one is active is inert (it holds no options,
// loads and writes nothing). GetOption and SetOption go to the active store.
//
// Types are checked first: an option object always has the table's type.
// GetOption with another type, or for an id that is not in the table,
// answers the empty value of the type asked for (0, "", or all -1), and
// SetOption with another type, or with a list of the wrong length, does
// nothing. Lookups, first loads, reads and changes hold one lock, as the
// fetch worker reads the cache folder (id 36) while the user-interface
// thread may use the store.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/engine_services.h"

class CSettingsFile;
class COption;

// One row of the option table.
struct OptionEntry {
  int id;
  char storage;  // 'P' settings file, 'T' table only, 'W' win.ini
  int type;      // kOptInt, kOptText, kOptPair, kOptQuad
  const char* section;
  const char* key;
  int intDefault;           // for type 0
  const char* textDefault;  // for the other types
};

// The table, in table order (which is also the order of write-back).
const std::vector<OptionEntry>& OptionTable();

// A value read from the store. `type` is the type asked for.
struct OptionValue {
  int type = kOptInt;
  int number = 0;             // type 0
  std::string text;           // type 1 ("%TEMPDIR%" expanded)
  std::vector<int32_t> list;  // types 2 and 3: 2 or 4 numbers
};

// Number of integers of a list type (2 pair, 4 quad); 0 for other types.
int ListLength(int type);

// The numbers of a stored list text, as a list option reads them: fields
// between commas (empty ones skipped), each read as an optional minus sign
// and decimal digits after leading blanks (no digits: 0); fewer than
// `count` fields, or a text over 255 characters, give all -1; fields
// beyond `count` are ignored.
std::vector<int32_t> ParseIntList(std::string_view text, int count);
// The text a list is stored as: "10,20,630,470".
std::string FormatIntList(const std::vector<int32_t>& values);
// A stored integer: an optional sign and decimal digits, in range; none
// otherwise.
std::optional<int> ParseStoredInt(std::string_view text);

class CSettings {
 public:
  // `settingsPath`: the edition's settings file (SettingsFilePath); empty
  // keeps every option at its default. `winIniPath`: the win.ini to read W
  // options from (empty: the default, win.ini in the Windows folder).
  explicit CSettings(const std::string& settingsPath, std::string winIniPath = std::string());
  // Writes back every changed option in table order, then flushes the file.
  ~CSettings();
  CSettings(const CSettings&) = delete;
  CSettings& operator=(const CSettings&) = delete;

  static CSettings* Active();
  bool IsActive() const { return active_; }

  OptionValue Get(int id, int type);
  void Set(int id, int type, int value);
  void Set(int id, int type, std::string_view text);
  void Set(int id, int type, const std::vector<int32_t>& values);

  // Writes the changed options now (the destructor does it too).
  bool WriteBack();

  // Entries of the settings file outside the option table (the recent-file
  // list, the toolbar layout). A write changes the entry in memory, to be
  // written with the options, and only when its text differs from the
  // stored one; a removal takes the entry out when it is there.
  std::optional<std::string> ReadEntry(const std::string& section, const std::string& key);
  void WriteEntry(const std::string& section, const std::string& key, const std::string& text);
  void RemoveEntry(const std::string& section, const std::string& key);

 private:
  struct Slot;
  // The slot of `id` with its option loaded; null when not in the table.
  Slot* LookupOption(int id);

  std::mutex lock_;
  bool active_ = false;
  std::unique_ptr<CSettingsFile> file_;
  std::string winIniPath_;
  std::vector<Slot> slots_;
};

// The active store's value of option `id`; the empty value of `type` when
// there is no active store.
OptionValue GetOption(int id, int type);
void SetOption(int id, int type, int value);
void SetOption(int id, int type, std::string_view text);
inline void SetOption(int id, int type, const char* text) {
  SetOption(id, type, std::string_view(text ? text : ""));
}
void SetOption(int id, int type, const std::vector<int32_t>& values);
// The active store's entries outside the option table (none and nothing
// without an active store).
std::optional<std::string> ReadSettingsEntry(const std::string& section, const std::string& key);
void WriteSettingsEntry(const std::string& section, const std::string& key,
                        const std::string& text);
void RemoveSettingsEntry(const std::string& section, const std::string& key);
