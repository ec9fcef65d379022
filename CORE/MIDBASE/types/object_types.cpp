#include "types/object_types.h"

#include "url/url_parts.h"

namespace {

// The classes of the rows, by their names.
constexpr ObjectClass kServerClass = ObjectClass::kServer;
constexpr ObjectClass kSiteClass = ObjectClass::kSite;
constexpr ObjectClass kPageClass = ObjectClass::kPage;
constexpr ObjectClass kLinkClass = ObjectClass::kLink;
constexpr ObjectClass kGatewayClass = ObjectClass::kGateway;
constexpr ObjectClass kImageClass = ObjectClass::kImage;
constexpr ObjectClass kInternetClass = ObjectClass::kInternet;
constexpr ObjectClass kMediaClass = ObjectClass::kMedia;

// Packs both inclusive limits into one rule value, so each must fit in 16 bits: Range(0x5000,
// 0x5FFF) is 0x5FFF5000. Matches unpacks it.
constexpr uint32_t Range(uint32_t low, uint32_t high) { return high << 16 | low; }

// Takes the rows by value and returns the numbered copy, so the indexes are set at compile time
// and cannot disagree with the positions. Inserting or moving a row renumbers those after it and
// shifts their entries in every per-type array: 0x101 has index 0 and 0x900 has index 32.
constexpr ObjectTypeRegistry Numbered(ObjectTypeRegistry rows) {
  for (size_t i = 0; i < rows.size(); ++i) rows[i].index = i;
  return rows;
}

// Rows of one class are tried in this order; the filter and label arrays
// follow it too.
constexpr ObjectTypeRegistry kRegistry = Numbered({{
    {0x101, "Link/Internal", kLinkClass, kRuleKind, kKindLinkWithinPage, {12, 4108, 12}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x102, "Link/Hierarchy", kLinkClass, kRuleKind, kKindLinkFirstDiscovery, {13, 4109, 13}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x103, "Link/Above ", kLinkClass, kRuleKind, kKindLinkUpward, {14, 4110, 14}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x104, "Link/Below", kLinkClass, kRuleKind, kKindLinkDeeper, {15, 4111, 15}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x105, "Link/Within", kLinkClass, kRuleKind, kKindLinkSameLevel, {16, 4112, 16}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x106, "Link/External", kLinkClass, kRuleKind, kKindLinkOtherSite, {19, 4115, 19}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x107, "Link/Back", kLinkClass, kRuleKind, kKindLinkOtherSite, {19, 4115, 19}, 0x1C00000, 0x800000, 0x800000, 0, 0, 0},
    {0x100, "Link", kLinkClass, kRuleClassDefault, 0, {11, 4107, 11}, 0x1C00000, 0x1000000, 0x800000, 0, 0, 0},
    {0x201, "Service/mailto", kInternetClass, kRuleSchemeId, kSchemeMailto, {5, 4101, 5}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x202, "Service/ftp", kInternetClass, kRuleSchemeId, kSchemeFtp, {6, 4102, 6}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x203, "Service/gopher", kInternetClass, kRuleSchemeId, kSchemeGopher, {7, 4103, 7}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x204, "Service/news", kInternetClass, kRuleSchemeId, kSchemeNews, {9, 4105, 9}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x207, "Service/snews", kInternetClass, kRuleSchemeId, kSchemeSnews, {9, 4105, 9}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x205, "Service/wais", kInternetClass, kRuleSchemeId, kSchemeWais, {8, 4104, 8}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x206, "Service/telnet", kInternetClass, kRuleSchemeId, kSchemeTelnet, {32, 4128, 32}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x200, "Service", kInternetClass, kRuleClassDefault, 0, {10, 4106, 10}, 0x10003FF, 0x1000000, 0x40, 0, 0, 0},
    {0x303, "Page/Form", kPageClass, kRuleKind, kKindFormPage, {2, 4098, 28}, 0x100EFFF, 0x1, 0x1000000, 3, 3, 3},
    {0x301, "Page", kPageClass, kRuleContentKind, 0x2, {1, 4097, 28}, 0x100EFFF, 0x1, 0x1000000, 3, 3, 3},
    {0x300, "Page/Text", kPageClass, kRuleClassDefault, 0, {1, 4097, 28}, 0x100EFFF, 0x1, 0x1000000, 3, 3, 3},
    {0x400, "Image", kImageClass, kRuleClassDefault, 0, {3, 4099, 3}, 0x10307FF, 0x10000, 0x40, 0, 0, 0},
    {0x500, "Gateway", kGatewayClass, kRuleClassDefault, 0, {4, 4100, 4}, 0x10407FF, 0x1000000, 0x40, 0, 0, 0},
    {0x602, "Media/Vistrel", kMediaClass, kRuleContentKind, 0x200C, {22, 4118, 22}, 0x10007FF, 0x1000000, 0x40, 1, 0, 0},
    {0x603, "Media/Acrobat PDF File", kMediaClass, kRuleContentKind, 0x2003, {30, 4126, 30}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x604, "Media/Microsoft Word File", kMediaClass, kRuleContentKind, 0x2002, {27, 4123, 27}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x605, "Media/Java App", kMediaClass, kRuleContentKind, 0x200D, {29, 4125, 29}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x606, "Media/Audio", kMediaClass, kRuleContentRange, Range(0x5000, 0x5FFF), {23, 4119, 23}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x607, "Media/Video", kMediaClass, kRuleContentRange, Range(0x4000, 0x4FFF), {24, 4119, 23}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x608, "Media/PostScript", kMediaClass, kRuleContentKind, 0x7, {26, 26, 26}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x601, "Media/Application", kMediaClass, kRuleContentRange, Range(0x2000, 0x2FFF), {21, 4117, 21}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x600, "Media", kMediaClass, kRuleClassDefault, 0, {20, 4116, 20}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
    {0x700, "Server", kServerClass, kRuleClassDefault, 0, {17, 4113, 17}, 0x0, 0x0, 0x0, 0, 0, 0},
    {0x800, "Site", kSiteClass, kRuleClassDefault, 0, {18, 4114, 18}, 0x0, 0x0, 0x0, 0, 0, 0},
    {0x900, "Text", kMediaClass, kRuleContentRange, Range(0x1, 0xFFF), {25, 4121, 25}, 0x10007FF, 0x1000000, 0x40, 0, 0, 0},
}});

// Tests the rule only; the caller has already compared the class. Which of the three object values
// is used depends on the row's rule, and the other two are ignored.
bool Matches(const ObjectTypeEntry& row, uint32_t kind, uint32_t schemeId, uint32_t contentKind) {
  switch (row.rule) {
    case kRuleKind:
      return kind == row.value;
    case kRuleSchemeId:
      return schemeId == row.value;
    case kRuleContentKind:
      return contentKind == row.value;
    case kRuleContentRange:
      // Both ends belong to the range: with 0x4FFF4000, content kinds 0x4000 and 0x4FFF match and
      // 0x5000 does not.
      return (row.value & 0xFFFF) <= contentKind && contentKind <= row.value >> 16;
    default:
      // Class default rows end here, so they can win only through the fallback in ClassifyObject.
      return false;
  }
}

// Copies one column of the registry, chosen by a pointer to member, into a new array. T is given
// by the caller and should be the field's own type, because a narrower one would cut values
// without an error. The result is a copy, so changing it leaves the registry as it is.
template <typename T, typename Field>
std::array<T, kObjectTypeCount> ByIndex(Field field) {
  std::array<T, kObjectTypeCount> values{};
  for (const ObjectTypeEntry& row : BuildTypeRegistry()) values[row.index] = row.*field;
  return values;
}

}  // namespace

const ObjectTypeRegistry& BuildTypeRegistry() { return kRegistry; }

// The whole code must be equal; an unknown variant does not fall back on its group, so 0x1FF gives
// null and not the 0x100 row.
const ObjectTypeEntry* FindObjectType(uint32_t code) {
  for (const ObjectTypeEntry& row : BuildTypeRegistry()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const ObjectTypeEntry* ClassifyObject(uint32_t kind, uint32_t schemeId, uint32_t contentKind) {
  const uint32_t objectClass = kind >> 12;
  const ObjectTypeEntry* classDefault = nullptr;
  for (const ObjectTypeEntry& row : BuildTypeRegistry()) {
    if (static_cast<uint32_t>(row.objectClass) != objectClass) continue;
    if (Matches(row, kind, schemeId, contentKind)) return &row;
    if (row.rule == kRuleClassDefault) classDefault = &row;
  }
  return classDefault;
}

// The result tells an unknown code from a type that offers no labels: 0x700 gives 0 with a mask of
// 0, an unknown code gives -1.
int AllowedLabelsOfType(uint32_t code, uint32_t& mask) {
  const ObjectTypeEntry* row = FindObjectType(code);
  if (!row) return -1;
  mask = row->allowedLabels;
  return 0;
}

// Turns an index back into a type code, for reading the arrays below.
std::array<uint16_t, kObjectTypeCount> TypeCodesByIndex() {
  return ByIndex<uint16_t>(&ObjectTypeEntry::code);
}
// The three page types start with 3, "Media/Vistrel" with 1 and the rest with 0.
std::array<uint8_t, kObjectTypeCount> DisplayFilterDefaults() {
  return ByIndex<uint8_t>(&ObjectTypeEntry::displayFlags);
}
std::array<uint8_t, kObjectTypeCount> PublishFilterDefaults() {
  return ByIndex<uint8_t>(&ObjectTypeEntry::publishFlags);
}
// Only the three page types start with a flag set, as in the publish defaults.
std::array<uint8_t, kObjectTypeCount> SearchFilterDefaults() {
  return ByIndex<uint8_t>(&ObjectTypeEntry::searchFlags);
}
std::array<uint32_t, kObjectTypeCount> DefaultPrimaryLabels() {
  return ByIndex<uint32_t>(&ObjectTypeEntry::primaryLabel);
}
std::array<uint32_t, kObjectTypeCount> DefaultSecondaryLabels() {
  return ByIndex<uint32_t>(&ObjectTypeEntry::secondaryLabel);
}
