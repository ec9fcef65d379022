#pragma once
// Label sets: per display type, the field of an object that labels its item
// in the map tree (the primary selector) and the one used when the primary
// gives no text (the secondary). With "same for all types" set, every object
// is labelled by the two default selectors instead.
#include <cstdint>
#include <string>
#include <vector>

class RecordFile;
struct MapObject;

// Label field selectors (single bits).
enum LabelSelector : uint32_t {
  kLabelName = 0x1,
  kLabelPublicNotes = 0x4,
  kLabelFullUrl = 0x10,
  kLabelMimeType = 0x20,
  kLabelLinkUrl = 0x40,
  kLabelFullPath = 0x80,
  kLabelModificationDate = 0x400,
  kLabelTitle = 0x800,
  kLabelSize = 0x2000,
  kLabelLoadSize = 0x4000,
  kLabelFirstHeading = 0x8000,
  kLabelAltString = 0x10000,
  kLabelImageMap = 0x20000,
  kLabelMethod = 0x40000,
  kLabelLanguage = 0x80000,
  kLabelReturnType = 0x100000,
  kLabelRealUrl = 0x400000,
  kLabelCorresponding = 0x800000,
  kLabelHyperlinkText = 0x1000000,
};

// One entry per display type, in the registry's index order.
struct LabelEntry {
  uint32_t primary = 0;
  uint32_t secondary = 0;
  uint16_t code = 0;  // the display type code
  uint16_t unused = 0;
};

class CLabelSet {
 public:
  // A new entry array of the registry's types with their default selectors.
  int InitDefaults();
  // Makes this set equal to `source` (initialising the entries first when
  // there are none). Returns this set.
  CLabelSet& Copy(const CLabelSet& source);

  // The selectors of the entry with `code`. Returns 0, or -1 when no entry
  // has the code.
  int GetLabels(uint16_t code, uint32_t* primary, uint32_t* secondary) const;
  // Sets both selectors of the entry with `code`, or with `wholeGroup` of
  // every entry of the same group (high byte). Returns 0 when an entry was
  // changed, else -1.
  int SetLabels(uint16_t code, uint32_t primary, uint32_t secondary, bool wholeGroup);

  // The file body: u32 1, the same-for-all byte, both default selectors,
  // the entry count, then the entries (primary, secondary, u16 type code,
  // two unused bytes).
  void Save(RecordFile& file) const;
  // Reads that body; entries of registered types replace the entry of that
  // type, others are ignored. Returns 0, or kRfShortRead when the file ends
  // early or the count goes beyond it.
  int Load(RecordFile& file);

  // The label of `object` under this set; empty for none. A link is
  // labelled by its target, or with `askSource` by its page. Labels composed
  // from other objects' labels that lead back to an object already being
  // labelled fall back to that object's type's default selectors.
  std::string LabelText(const MapObject* object, bool askSource) const;

  std::vector<LabelEntry> Entries;  // empty until initialised
  uint8_t bSameForAll = 0;
  uint32_t DefaultPrimary = kLabelHyperlinkText;
  uint32_t DefaultSecondary = kLabelLinkUrl;
};

// The label of `object` under the label set of its own map (the SITE
// itself, a page's SITE, else its parent page's SITE); empty for no object
// or an object that belongs to no map.
std::string NodeLabelText(const MapObject* object, bool askSource);
