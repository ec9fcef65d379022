/*
 * Judges objects and links against option bits and per-type flags, and edits, saves and loads
 * those settings. IsVisible is the entry: a link goes to LinkVisible, any other object is tested
 * on its bVisible state and then on its type's flags. The type tests, Load and InitFrom address
 * Entries by registry index, while GetFlag and SetFlag search by code. Entries must therefore be
 * filled by InitDefaults before Load, which replaces existing entries and adds none. The three
 * filter classes differ here only in their default flags, apart from Copy.
 */
#include "filters/type_flag_set.h"

#include "document/record_file.h"
#include "model/map_objects.h"

namespace {

// Option byte 0: objects, and links as children of their page.
enum : uint8_t {
  kAllTypes = 0x01,          // objects are not tested against their type
  kVisibleShown = 0x02,      // objects whose bVisible is set
  kHiddenShown = 0x04,       // objects whose bVisible is clear
  kHideFoundTargets = 0x08,  // only links to missing objects remain
  kChildLinksFixed = 0x10,   // every child link decided by kChildLinksShown
  kChildLinksShown = 0x20,
  kBetweenSites = 0x40,      // links between sites go on to the type test
  kAllWithinSite = 0x80,     // links within the site go on to the type test
};

// Option byte 1: child links by kind, and routes.
enum : uint8_t {
  kChildUpward = 0x01,
  kChildDeeper = 0x02,
  kChildSameLevel = 0x04,
  kChildWithinPage = 0x08,
  kAllTargetTypes = 0x10,
  kHierarchyRoute = 0x20,  // the route the target hangs by is shown too
  kRoutesFixed = 0x40,     // every route decided by kRoutesShown
  kRoutesShown = 0x80,
};

// Option byte 2: routes by kind.
enum : uint8_t {
  kRouteEveryKind = 0x01,
  kRouteUpward = 0x02,
  kRouteDeeper = 0x04,
  kRouteSameLevel = 0x08,
};

// The option bit that admits a link of a kind, as a child (byte 1) and as a
// route (byte 2); 0 where no bit does.
struct KindBits {
  uint32_t kind;
  uint8_t asChild;
  uint8_t asRoute;
};
// A link within its page has no route bit, so as a route it passes only through kRoutesShown or
// kRouteEveryKind.
constexpr KindBits kKindBits[] = {
    {kKindLinkWithinPage, kChildWithinPage, 0},
    {kKindLinkUpward, kChildUpward, kRouteUpward},
    {kKindLinkSameLevel, kChildSameLevel, kRouteSameLevel},
    {kKindLinkDeeper, kChildDeeper, kRouteDeeper},
};

const KindBits* BitsOfKind(uint32_t kind) {
  for (const KindBits& bits : kKindBits) {
    if (bits.kind == kind) return &bits;
  }
  return nullptr;
}

const LINK* AsLink(const MapObject* object) {
  return object->RecordClass == ObjectClass::kLink ? static_cast<const LINK*>(object) : nullptr;
}

bool SameGroup(uint16_t a, uint16_t b) { return (a >> 8) == (b >> 8); }

}  // namespace

// Position i of the defaults, the codes and Entries must mean the same type, since lookups by type
// index rely on it.
int CTypeFlagSet::InitFrom(const std::array<uint8_t, kObjectTypeCount>& defaults) {
  const auto codes = TypeCodesByIndex();
  Entries.assign(kObjectTypeCount, TypeFlagEntry{});
  for (size_t i = 0; i < kObjectTypeCount; ++i) {
    Entries[i].flags = defaults[i];
    Entries[i].code = codes[i];
  }
  return 0;
}

int CTypeFlagSet::GetFlag(uint16_t code, int bit, uint8_t* value) const {
  if (bit < 0 || bit > 7) return -1;
  for (const TypeFlagEntry& entry : Entries) {
    if (entry.code == code) {
      *value = (entry.flags >> bit) & 1;
      return 0;
    }
  }
  return -1;
}

int CTypeFlagSet::SetFlag(uint16_t code, int bit, bool value, bool wholeGroup) {
  if (bit < 0 || bit > 7) return -1;
  const uint8_t mask = uint8_t(1u << bit);
  int result = -1;
  for (TypeFlagEntry& entry : Entries) {
    // The group match needs no entry with exactly this code: 0x0203 with wholeGroup changes every
    // 0x02xx entry.
    if (entry.code == code || (wholeGroup && SameGroup(entry.code, code))) {
      // For bit 1 the mask is 0x02, so clearing it turns flags 0x03 into 0x01 and leaves the other
      // bits alone.
      entry.flags = value ? uint8_t(entry.flags | mask) : uint8_t(entry.flags & ~mask);
      result = 0;
    }
  }
  return result;
}

uint8_t CTypeFlagSet::FlagsOf(const MapObject& object) const {
  const ObjectTypeEntry* type = object.ObjectTypeRef.entry;
  // The bounds test also covers a set whose entries are still empty: the flags are then 0 and the
  // type tests fail.
  return type && type->index < Entries.size() ? Entries[type->index].flags : 0;
}

bool CTypeFlagSet::IsVisible(const MapObject* object, bool asRoute) const {
  if (!object) return false;
  if (const LINK* link = AsLink(object)) return LinkVisible(*link, asRoute);
  const uint8_t options = Options[0];
  // With option byte 0 at 0x52, kVisibleShown is set and kHiddenShown is clear, so an object with
  // bVisible clear is rejected before its type matters.
  if (!(options & (object->bVisible ? kVisibleShown : kHiddenShown))) return false;
  return (options & kAllTypes) || (FlagsOf(*object) & kShowObjects);
}

// Dereferences the target, so LinkVisible must have ruled out a null one first.
bool CTypeFlagSet::TargetTypeShown(const LINK& link) const {
  return (Options[1] & kAllTargetTypes) || (FlagsOf(*link.Referenced) & kShowLinksTo);
}

// The tests run from general to specific and the first that applies decides, so their order is
// part of the meaning of the options.
bool CTypeFlagSet::LinkVisible(const LINK& link, bool asRoute) const {
  const DocumentObject* target = link.Referenced;
  if (!target || !target->bShowTo) return false;
  const KindBits* bits = BitsOfKind(link.ObjectType);

  if (asRoute) {
    // The link is on the page that is also its target's parent. The null test keeps two missing
    // parents from counting as a match.
    const bool hierarchy = link.ParentPage && target->ParentPage == link.ParentPage;
    if (hierarchy && !(Options[1] & kHierarchyRoute)) return false;
    if (Options[1] & kRoutesFixed) return Options[1] & kRoutesShown;
    if (Options[2] & kRouteEveryKind) return true;
    return bits && (Options[2] & bits->asRoute);
  }

  const uint8_t options = Options[0];
  if ((options & kHideFoundTargets) && target->bInstance) return false;
  // Option byte 0 at 0x52 has kChildLinksFixed without kChildLinksShown, so every child link is
  // hidden and the kind bits in byte 1 have no effect until 0x10 is cleared.
  if (options & kChildLinksFixed) return options & kChildLinksShown;
  // Links between sites are settled here, so their kind is never looked at.
  if (link.bBetweenSites) return (options & kBetweenSites) && TargetTypeShown(link);
  if (options & kAllWithinSite) return TargetTypeShown(link);
  return bits && (Options[1] & bits->asChild) && TargetTypeShown(link);
}

void CTypeFlagSet::Save(RecordFile& file) const {
  file.WriteDword(uint32_t(1));
  // Byte 0 goes lowest: options 0x52, 0x07, 0, 0 are written as 0x00000752, and Load shifts them
  // out in the same order.
  file.WriteDword(uint32_t(Options[0]) | uint32_t(Options[1]) << 8 | uint32_t(Options[2]) << 16 |
                  uint32_t(Options[3]) << 24);
  file.WriteDword(uint32_t(Entries.size()));
  for (const TypeFlagEntry& entry : Entries) {
    file.WriteByte(entry.flags);
    file.WriteByte(entry.unused);
    file.WriteWord(entry.code);
  }
}

int CTypeFlagSet::Load(RecordFile& file) {
  uint32_t form = 0, options = 0, count = 0;
  if (file.ReadDword(&form) || file.ReadDword(&options)) return kRfShortRead;
  // With another form number the options already read are dropped and the current ones stay, but
  // the entries are still loaded.
  if (form == 1) {
    for (size_t i = 0; i < Options.size(); ++i) Options[i] = uint8_t(options >> (8 * i));
  }
  // Each entry takes 4 bytes. The product is formed in 64 bits because a count of 0x40000000 would
  // wrap to 0 in 32 bits and pass the test.
  if (file.ReadDword(&count) || uint64_t(count) * 4 > file.BytesLeft()) return kRfShortRead;
  for (uint32_t i = 0; i < count; ++i) {
    TypeFlagEntry entry;
    if (file.ReadByte(&entry.flags) || file.ReadByte(&entry.unused) ||
        file.ReadWord(&entry.code)) {
      return kRfShortRead;
    }
    const ObjectTypeEntry* type = FindObjectType(entry.code);
    if (type && type->index < Entries.size()) Entries[type->index] = entry;
  }
  return 0;
}

int CDisplayFilter::InitDefaults() { return InitFrom(DisplayFilterDefaults()); }

CDisplayFilter& CDisplayFilter::Copy(const CDisplayFilter& source) {
  if (Entries.empty() && InitDefaults() != 0) return *this;
  Options = source.Options;
  // Both sets are in index order, so equal positions hold the same type. An empty source passes on
  // its options only.
  for (size_t i = 0; i < Entries.size() && i < source.Entries.size(); ++i) {
    Entries[i] = source.Entries[i];
  }
  return *this;
}

int CPublishFilter::InitDefaults() { return InitFrom(PublishFilterDefaults()); }

int CSearchFilter::InitDefaults() { return InitFrom(SearchFilterDefaults()); }
