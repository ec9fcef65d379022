/*
 * Turns stored text into typed option values and back. A request passes from a free function to
 * the active store, which takes its lock, finds the slot by id and, on first use, builds an option
 * object of the row's type and loads it through OptionSources. Setters change that object and mark
 * it, and WriteBack hands marked objects to the same kind of sources before it flushes the file.
 * The entry functions bypass the option objects and work on the settings file object under the
 * same lock.
 */
#include "core/settings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>

#include "platform/folders.h"
#include "platform/profile_file.h"
#include "platform/settings_file.h"

namespace {

// The limit is inclusive: 255 characters are still parsed, 256 are not.
constexpr std::size_t kMaxListText = 255;

// Claimed by a store's constructor and given up by its destructor. It is atomic because the free
// functions read it before they hold any store's lock.
std::atomic<CSettings*> activeStore{nullptr};

}  // namespace

// Slots keep pointers to these rows and option objects keep references, so the table has to stay
// constant and in place for as long as a store lives.
const std::vector<OptionEntry>& OptionTable() {
  // The misspelt keys ("VerifyOffsitLinks", "Compatability") are the keys
  // the files hold. Ids 10 and 15 share one key with different types; only
  // id 10 is read, and 15 is never written.
  static const std::vector<OptionEntry> table = {
      {kOptApplicationRect, 'P', kOptQuad, "Window Locations", "Application", 0, "0,0,0,0"},
      {kOptPropertiesDialog, 'P', kOptPair, "Window Locations", "Properties Dialog", 0, ""},
      {kOptExploreSite, 'P', kOptInt, "Explore", "ExploreSite", 0, nullptr},
      {kOptLastDomain, 'P', kOptText, "Explore", "LastDomain", 0, "www.example.com"},
      {kOptPageLimit, 'P', kOptInt, "Explore", "PageLimit", 500, nullptr},
      {kOptVerifyLinks, 'P', kOptInt, "Explore", "VerifyLinks", 0, nullptr},
      {kOptEnableLevelLimit, 'P', kOptInt, "Explore", "EnableLevelLimit", 0, nullptr},
      {kOptEnablePageLimit, 'P', kOptInt, "Explore", "EnablePageLimit", 0, nullptr},
      {kOptLevelLimit, 'P', kOptText, "Explore", "LevelLimit", 0, "0"},
      {kOptPageLimitText, 'P', kOptText, "Explore", "PageLimit", 0, "0"},
      {kOptVerifyOnsiteLinks, 'P', kOptInt, "Verify Links", "VerifyOnsiteLinks", 1, nullptr},
      {kOptVerifyOffsiteLinks, 'P', kOptInt, "Verify Links", "VerifyOffsitLinks", 1, nullptr},
      {kOptDefaultBrowser, 'P', kOptText, "Browser", "DefaultBrowser", 0, ""},
      {kOptSynchronizeBrowser, 'P', kOptInt, "Browser", "SynchronizeBrowser", 1, nullptr},
      {kOptApplyDefaultFilter, 'P', kOptInt, "Program Options", "ApplyDefaultFilter", 1, nullptr},
      {kOptApplyDefaultLabel, 'P', kOptInt, "Program Options", "ApplyDefaultLabel", 1, nullptr},
      {kOptOpenDefaultFilter, 'P', kOptInt, "Program Options", "OpenDefaultFilter", 0, nullptr},
      {kOptOpenDefaultLabel, 'P', kOptInt, "Program Options", "OpenDefaultLabel", 0, nullptr},
      {kOptHomePage, 'P', kOptText, "New Map", "HomePage", 0, ""},
      {kOptCgiBinDirectory, 'P', kOptText, "New Map", "CGI-Bin Directory", 0, ""},
      {kOptDomain, 'P', kOptText, "New Map", "Domain", 0, ""},
      {kOptOpenDefaultVistrel, 'P', kOptInt, "New Map", "OpenDefaultVistrel", 1, nullptr},
      {kOptShowLinksAsLinks, 'P', kOptInt, "Display Options", "ShowLinksAsLinks", 0, nullptr},
      {kOptAllowLinkExpansion, 'P', kOptInt, "Display Options", "AllowLinkExpansion", 0, nullptr},
      {kOptForceDOSNaming, 'P', kOptInt, "Compatability", "ForceDOSNaming", 0, nullptr},
      {kOptCacheDirectory, 'P', kOptText, "Cache", "CacheDirectory", 0, "%TEMPDIR%"},
      {kOptCreateFromType, 'T', kOptInt, "General", "createfromtype", 1, nullptr},
      {kOptLabelDialog, 'T', kOptPair, "General", "labeldlg", 0, ""},
      {kOptSiteInfoDialog, 'T', kOptPair, "General", "siteinfodlg", 0, ""},
      {kOptSiteInfoLastPage, 'T', kOptInt, "General", "siteinfodlg_lp", 0, nullptr},
      {kOptShowSplashScreen, 'T', kOptInt, "Program Options", "show_splash_screen", 1, nullptr},
      {kOptShowBasicProperties, 'T', kOptInt, "Program Options", "show_basic_properties", 1,
       nullptr},
      {kOptRightDClickAction, 'T', kOptInt, "Program Options", "right_dclick_action", 1, nullptr},
      {kOptLeftDClickAction, 'T', kOptInt, "Program Options", "left_dclick_action", 0, nullptr},
      {kOptDateSeparator, 'W', kOptText, "INTL", "sDate", 0, "/"},
      {kOptShortDateFormat, 'W', kOptText, "INTL", "sShortDate", 0, "M/d/yy"},
  };
  return table;
}

// The 0 also tells callers that a type is not a list: the list setter refuses such types, and
// EmptyValue then makes an empty list.
int ListLength(int type) { return type == kOptPair ? 2 : type == kOptQuad ? 4 : 0; }

// The result is all or nothing. With a count of 2, "10,,20" gives 10 and 20, and "7x,8" gives 7
// and 8 because reading stops at the first non-digit, but "10" alone gives -1 and -1.
std::vector<int32_t> ParseIntList(std::string_view text, int count) {
  std::vector<int32_t> values;
  if (count <= 0) return values;
  const std::vector<int32_t> unread(static_cast<std::size_t>(count), -1);
  if (text.size() > kMaxListText) return unread;
  std::size_t start = 0;
  // A start equal to the text's size still makes one pass, with an empty field that is skipped;
  // this is how an empty text or a trailing comma ends the loop.
  while (start <= text.size() && static_cast<int>(values.size()) < count) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(start, end - start);
    start = end + 1;
    if (field.empty()) continue;
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
      negative = true;
      ++i;
    }
    int64_t number = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
      // Stopping at 2147483648 keeps a long run of digits from overflowing the 64-bit number. That
      // value is one above the largest int32, so its negative is exactly INT32_MIN, while the
      // positive one is clamped to 2147483647 below.
      number = std::min<int64_t>(number * 10 + (field[i] - '0'), int64_t(INT32_MAX) + 1);
    }
    if (negative) number = -number;
    values.push_back(static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX)));
  }
  return static_cast<int>(values.size()) < count ? unread : values;
}

std::string FormatIntList(const std::vector<int32_t>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(values[i]);
  }
  return text;
}

// Stricter than the list reader: the whole text has to be a number. "+5" gives 5, but an empty
// text, "-", " 5" and "5x" give none, and a number out of range is refused instead of clamped.
std::optional<int> ParseStoredInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    number = number * 10 + (text[i] - '0');
    // One above INT32_MAX is let through here so that "-2147483648" can be read; without its minus
    // sign the same number fails the range check after the loop. Leaving early also keeps the
    // 64-bit number from overflowing.
    if (number > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<int>(number);
}

// ---------------------------------------------------------------------------
// Option objects: one per used row, of the row's type.

// Where options are read from and written to.
struct OptionSources {
  // Neither member is owned. The file may be null, and the win.ini path is a reference, so the
  // string has to outlive this object.
  CSettingsFile* file;
  const std::string& winIni;

  // No value means that the caller should use the table's default. Table-only rows end there too,
  // as do settings-file rows when there is no file.
  std::optional<std::string> Read(const OptionEntry& entry) const {
    switch (entry.storage) {
      case 'P':
        return file ? file->Read(entry.section, entry.key) : std::nullopt;
      case 'W': {
        // Read with a marker as fallback, so that a missing key is told
        // from an empty value.
        static const std::string kMissing("\x01missing");
        std::string value = ReadProfileString(winIni, entry.section, entry.key, kMissing);
        if (value == kMissing) return std::nullopt;
        return value;
      }
      default:
        return std::nullopt;
    }
  }
  void Write(const OptionEntry& entry, const std::string& text) const {
    switch (entry.storage) {
      case 'P':
        if (file) file->Write(entry.section, entry.key, text);
        break;
      case 'W':
        WriteProfileString(winIni, entry.section, entry.key, text);
        break;
      default:
        break;  // table-only options keep their change for the run
    }
  }
};

// Base of the typed options. The changed flag is set by the first real change and not cleared by
// Save, so a later WriteBack writes the option again, even if its value has since been set back.
class COption {
 public:
  explicit COption(const OptionEntry& entry) : entry_(entry) {}
  virtual ~COption() = default;
  COption(const COption&) = delete;
  COption& operator=(const COption&) = delete;

  virtual void Load(const OptionSources& sources) = 0;
  virtual OptionValue Get() const = 0;
  // Writes the value back when it was changed.
  virtual void Save(const OptionSources& sources) const = 0;
  const OptionEntry& Entry() const { return entry_; }
  bool Changed() const { return changed_; }

 protected:
  const OptionEntry& entry_;
  bool changed_ = false;
};

class CIntOption final : public COption {
 public:
  using COption::COption;
  void Load(const OptionSources& sources) override {
    // The default goes in first, so it stands both when the key is missing and when its text is
    // not a valid integer.
    value_ = entry_.intDefault;
    if (const auto text = sources.Read(entry_)) {
      if (const auto number = ParseStoredInt(*text)) value_ = *number;
    }
  }
  OptionValue Get() const override {
    OptionValue v;
    v.type = kOptInt;
    v.number = value_;
    return v;
  }
  void Set(int value) {
    // Setting the present value leaves the option unmarked, so a default that was merely confirmed
    // is not written to the file.
    if (value == value_) return;
    changed_ = true;
    value_ = value;
  }
  void Save(const OptionSources& sources) const override {
    if (changed_ && entry_.storage == 'P') sources.Write(entry_, std::to_string(value_));
  }

 private:
  int value_ = 0;
};

class CStringOption : public COption {
 public:
  using COption::COption;
  void Load(const OptionSources& sources) override {
    const auto stored = sources.Read(entry_);
    // Only a missing value brings in the default; an empty text that was read stays empty.
    text_ = stored ? *stored : std::string(entry_.textDefault ? entry_.textDefault : "");
  }
  OptionValue Get() const override {
    OptionValue v;
    v.type = kOptText;
    v.text = ExpandTempDirToken(text_);  // the token itself stays stored
    return v;
  }
  // For example, if the stored text is "%TEMPDIR%" and expands to "/tmp", setting "/tmp" changes
  // nothing and the token stays, while setting "/data" replaces it.
  void Set(std::string_view text) {
    // The expanded form of a stored token is the token: showing the folder
    // and taking it back unchanged must not store this run's folder.
    if (text == text_ || (text_ != ExpandTempDirToken(text_) && text == ExpandTempDirToken(text_)))
      return;
    changed_ = true;
    text_ = std::string(text);
  }
  void Save(const OptionSources& sources) const override {
    if (changed_) sources.Write(entry_, text_);
  }

 protected:
  std::string text_;
};

// Keeps the numbers next to the text inherited from the string option. Loading goes through that
// text, so the table's default is parsed like a stored one: "0,0,0,0" gives four zeros, and an
// empty default gives all -1.
class CIntListOption : public CStringOption {
 public:
  CIntListOption(const OptionEntry& entry, int count) : CStringOption(entry), count_(count) {}
  void Load(const OptionSources& sources) override {
    CStringOption::Load(sources);
    values_ = ParseIntList(text_, count_);
  }
  OptionValue Get() const override {
    OptionValue v;
    v.type = entry_.type;
    v.list = values_;
    return v;
  }
  void Set(const std::vector<int32_t>& values) {
    // Numbers are compared, not text, so a stored "10, 20" is left as it is when 10 and 20 are set
    // again.
    if (values == values_) return;
    changed_ = true;
    values_ = values;
    text_ = FormatIntList(values_);
  }
  void Save(const OptionSources& sources) const override {
    if (changed_) sources.Write(entry_, FormatIntList(values_));
  }

 private:
  int count_;
  std::vector<int32_t> values_;
};

// The count given here and in the quad class has to agree with ListLength, which the store uses to
// check a new list before it reaches the option.
class CIntPairOption final : public CIntListOption {
 public:
  explicit CIntPairOption(const OptionEntry& entry) : CIntListOption(entry, 2) {}
};

class CIntQuadOption final : public CIntListOption {
 public:
  explicit CIntQuadOption(const OptionEntry& entry) : CIntListOption(entry, 4) {}
};

namespace {

// The store's setters cast to a concrete class after checking only the row's type, so a change to
// this mapping must be matched there. An unknown type gives null, which the callers treat as an
// option that cannot be used.
std::unique_ptr<COption> MakeOption(const OptionEntry& entry) {
  switch (entry.type) {
    case kOptInt:
      return std::make_unique<CIntOption>(entry);
    case kOptText:
      return std::make_unique<CStringOption>(entry);
    case kOptPair:
      return std::make_unique<CIntPairOption>(entry);
    case kOptQuad:
      return std::make_unique<CIntQuadOption>(entry);
    default:
      return nullptr;
  }
}

// The number and text keep their zero and empty defaults; only list types get elements, so a pair
// answers -1 and -1.
OptionValue EmptyValue(int type) {
  OptionValue v;
  v.type = type;
  v.list.assign(static_cast<std::size_t>(ListLength(type)), -1);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------

struct CSettings::Slot {
  const OptionEntry* entry;
  std::unique_ptr<COption> option;  // none until first used
};

CSettings::CSettings(const std::string& settingsPath, std::string winIniPath)
    : winIniPath_(std::move(winIniPath)) {
  CSettings* expected = nullptr;
  // The exchange succeeds only while no store is active, so of two stores made at the same time
  // just one wins. The loser keeps active_ false, which the other methods test before they touch
  // slots or file.
  if (!activeStore.compare_exchange_strong(expected, this)) return;  // inert
  active_ = true;
  // With no file object, settings-file options load their defaults, and their changes last only as
  // long as the store.
  if (!settingsPath.empty()) file_ = std::make_unique<CSettingsFile>(settingsPath);
  // Slots are filled in table order, which WriteBack relies on to find earlier rows. No option is
  // loaded yet.
  for (const OptionEntry& entry : OptionTable()) slots_.push_back(Slot{&entry, nullptr});
}

CSettings::~CSettings() {
  if (!active_) return;
  // WriteBack takes the lock itself and the mutex is not recursive, so it has to run before the
  // guard below is made.
  WriteBack();
  std::lock_guard<std::mutex> guard(lock_);
  slots_.clear();
  // Cleared last, after which a new store can become the active one.
  activeStore.store(nullptr);
}

CSettings* CSettings::Active() { return activeStore.load(); }

// The caller must hold the lock, since a first use changes the slot. The returned pointer stays
// valid because the slots are not added to after construction.
CSettings::Slot* CSettings::LookupOption(int id) {
  for (Slot& slot : slots_) {
    if (slot.entry->id != id) continue;
    if (!slot.option) {
      slot.option = MakeOption(*slot.entry);
      if (slot.option) {
        const std::string winIni =
            winIniPath_.empty() ? WindowsFolder() + "/win.ini" : winIniPath_;
        // The sources refer to the local path string, which is enough because the option uses them
        // only during Load.
        slot.option->Load(OptionSources{file_.get(), winIni});
      }
    }
    return &slot;  // the first row of the id
  }
  return nullptr;
}

OptionValue CSettings::Get(int id, int type) {
  std::lock_guard<std::mutex> guard(lock_);
  Slot* slot = active_ ? LookupOption(id) : nullptr;
  // The type is compared before the value is read, so asking for the text of an integer option
  // gives an empty text, not a converted number. The option has been loaded by then all the same.
  if (!slot || !slot->option || slot->entry->type != type) return EmptyValue(type);
  return slot->option->Get();
}

void CSettings::Set(int id, int type, int value) {
  std::lock_guard<std::mutex> guard(lock_);
  Slot* slot = active_ ? LookupOption(id) : nullptr;
  // Both type tests are needed: the row must have the type the caller names, and that type must be
  // the integer one for the cast below to be valid.
  if (!slot || !slot->option || slot->entry->type != type || type != kOptInt) return;
  static_cast<CIntOption&>(*slot->option).Set(value);
}

void CSettings::Set(int id, int type, std::string_view text) {
  std::lock_guard<std::mutex> guard(lock_);
  Slot* slot = active_ ? LookupOption(id) : nullptr;
  if (!slot || !slot->option || slot->entry->type != type || type != kOptText) return;
  static_cast<CStringOption&>(*slot->option).Set(text);
}

void CSettings::Set(int id, int type, const std::vector<int32_t>& values) {
  std::lock_guard<std::mutex> guard(lock_);
  Slot* slot = active_ ? LookupOption(id) : nullptr;
  // The zero-length test keeps integer and text rows away from the list cast, even when an empty
  // list is passed. Three numbers for a quad are dropped as a whole.
  if (!slot || !slot->option || slot->entry->type != type || ListLength(type) == 0 ||
      static_cast<int>(values.size()) != ListLength(type))
    return;
  static_cast<CIntListOption&>(*slot->option).Set(values);
}

// Locks for itself, so it must not be called with the lock held. An inert store has nothing to
// write and reports success.
bool CSettings::WriteBack() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!active_) return true;
  const std::string winIni = winIniPath_.empty() ? WindowsFolder() + "/win.ini" : winIniPath_;
  const OptionSources sources{file_.get(), winIni};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // An option that was not used in this run was not loaded and cannot have changed, so its
    // stored text is left alone.
    if (!slots_[i].option) continue;
    // A row whose key an earlier row has (id 15 behind id 10) is never
    // written: the key belongs to the earlier row and its type.
    const OptionEntry& entry = *slots_[i].entry;
    // Only rows before this one are searched, so the first row of a shared key is still written.
    // Section and key are char pointers; wrapping them in a string_view makes the comparison go by
    // characters.
    const bool shadowed = std::any_of(slots_.begin(), slots_.begin() + long(i), [&](const Slot& s) {
      return s.entry->storage == entry.storage &&
             std::string_view(s.entry->section) == entry.section &&
             std::string_view(s.entry->key) == entry.key;
    });
    if (!shadowed) slots_[i].option->Save(sources);
  }
  // The flush also covers entries changed through WriteEntry and RemoveEntry, which have no slot.
  // Without a file there is nothing that can fail.
  return file_ ? file_->Flush() : true;
}

std::optional<std::string> CSettings::ReadEntry(const std::string& section,
                                                const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!active_ || !file_) return std::nullopt;
  return file_->Read(section, key);
}

void CSettings::WriteEntry(const std::string& section, const std::string& key,
                           const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!active_ || !file_) return;
  // A missing entry compares unequal to every text, so a new key is written even when its text is
  // empty.
  if (file_->Read(section, key) != text) file_->Write(section, key, text);
}

void CSettings::RemoveEntry(const std::string& section, const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!active_ || !file_) return;
  if (file_->Read(section, key)) file_->Remove(section, key);
}

// The pointer is fetched once, so the test and the call use the same store, which has to outlive
// the call.
std::optional<std::string> ReadSettingsEntry(const std::string& section, const std::string& key) {
  CSettings* store = CSettings::Active();
  return store ? store->ReadEntry(section, key) : std::nullopt;
}

void WriteSettingsEntry(const std::string& section, const std::string& key,
                        const std::string& text) {
  if (CSettings* store = CSettings::Active()) store->WriteEntry(section, key, text);
}

void RemoveSettingsEntry(const std::string& section, const std::string& key) {
  if (CSettings* store = CSettings::Active()) store->RemoveEntry(section, key);
}

// Callers get a value of the type they asked for even before a store exists, so they need no check
// of their own.
OptionValue GetOption(int id, int type) {
  CSettings* store = CSettings::Active();
  return store ? store->Get(id, type) : EmptyValue(type);
}

void SetOption(int id, int type, int value) {
  if (CSettings* store = CSettings::Active()) store->Set(id, type, value);
}

void SetOption(int id, int type, std::string_view text) {
  if (CSettings* store = CSettings::Active()) store->Set(id, type, text);
}

// Without an active store the change is dropped, not kept for a store made later.
void SetOption(int id, int type, const std::vector<int32_t>& values) {
  if (CSettings* store = CSettings::Active()) store->Set(id, type, values);
}
