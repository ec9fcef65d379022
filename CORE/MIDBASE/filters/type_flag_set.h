#pragma once
// Type flag sets: the display filter decides what the map tree shows, the
// publish filter which objects a published document keeps, the search filter
// what a filtered search covers. Each holds three option bytes that say how
// objects and links are judged in general, and one entry per registered
// display type whose flags say whether objects of that type (0x01), and links
// to objects of that type (0x02), are shown.
#include <array>
#include <cstdint>
#include <vector>

#include "types/object_types.h"

class RecordFile;
struct MapObject;
struct LINK;

// Entry flags.
enum TypeFlag : uint8_t {
  kShowObjects = 0x01,
  kShowLinksTo = 0x02,
};

// One entry per display type, in the registry's index order.
struct TypeFlagEntry {
  uint8_t flags = 0;
  uint8_t unused = 0;
  uint16_t code = 0;  // the display type code
};

class CTypeFlagSet {
 public:
  virtual ~CTypeFlagSet() = default;

  // The value of `bit` (0-7) of the flags of the entry with `code`. Returns
  // 0, or -1 when no entry has the code or the bit is not a flag bit.
  int GetFlag(uint16_t code, int bit, uint8_t* value) const;
  // Sets or clears `bit` (0-7) in the entry with `code`, or with
  // `wholeGroup` in every entry of the same group (high byte). Returns 0
  // when an entry was changed, else -1.
  int SetFlag(uint16_t code, int bit, bool value, bool wholeGroup);

  // Whether the filter shows `object`. A link is judged as a child of its
  // page, or with `asRoute` as one of the routes that reach its target.
  bool IsVisible(const MapObject* object, bool asRoute) const;

  // The file body: u32 1, the four option bytes as one u32, the entry
  // count, then the entries (flags, unused byte, u16 type code).
  void Save(RecordFile& file) const;
  // Reads that body; entries of registered types replace the entry of that
  // type, others are ignored. Returns 0, or kRfShortRead when the file ends
  // early or the count goes beyond it.
  int Load(RecordFile& file);

  std::array<uint8_t, 4> Options{};  // option bytes 0-2 and one carried unused
  std::vector<TypeFlagEntry> Entries;  // empty until initialised

 protected:
  CTypeFlagSet(uint8_t option0, uint8_t option1, uint8_t option2)
      : Options{option0, option1, option2, 0} {}
  CTypeFlagSet(const CTypeFlagSet&) = default;
  CTypeFlagSet& operator=(const CTypeFlagSet&) = default;

  // A new entry array of the registry's types with their default flags.
  int InitFrom(const std::array<uint8_t, kObjectTypeCount>& defaults);

 private:
  bool LinkVisible(const LINK& link, bool asRoute) const;
  // Flags of the type of `object`; 0 for an object without a known type.
  uint8_t FlagsOf(const MapObject& object) const;
  bool TargetTypeShown(const LINK& link) const;
};

// What the map tree shows.
class CDisplayFilter : public CTypeFlagSet {
 public:
  CDisplayFilter() : CTypeFlagSet(0x52, 0x07, 0x00) {}
  int InitDefaults();
  // Makes this filter equal to `source` (initialising the entries first
  // when there are none). Returns this filter.
  CDisplayFilter& Copy(const CDisplayFilter& source);
};

// What a published document keeps.
class CPublishFilter : public CTypeFlagSet {
 public:
  CPublishFilter() : CTypeFlagSet(0x52, 0x0F, 0x00) {}
  int InitDefaults();
};

// What a search with the search filter covers.
class CSearchFilter : public CTypeFlagSet {
 public:
  CSearchFilter() : CTypeFlagSet(0, 0, 0) {}
  int InitDefaults();
};
