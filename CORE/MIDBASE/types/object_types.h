#pragma once
// The object-type registry: the 33 display types into which map objects are
// classified by class, kind, URL scheme and content kind. A display type
// carries the tree pictures, the label fields offered and chosen by default,
// and the default flags of the display, publish and search filters. Its
// position in the registry (its index) keys the per-type arrays of filters
// and label sets, so the row order is fixed.
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/object_classes.h"

// How a row decides whether an object of its class is of its type.
enum ObjectTypeRule : uint8_t {
  kRuleKind = 0,           // the object's kind equals value
  kRuleSchemeId = 1,       // the object URL's scheme id equals value
  kRuleContentKind = 2,    // the object URL's content kind equals value
  kRuleContentRange = 3,   // low 16 bits of value <= content kind <= high 16 bits
  kRuleClassDefault = 255  // matches nothing; the class's type when no row matches
};

struct ObjectTypeEntry {
  uint16_t code;        // group in the high byte, variant in the low byte
  const char* name;     // shown in dialogs
  ObjectClass objectClass;  // the class of the objects it applies to
  uint8_t rule;
  uint32_t value;
  // Normal, first reached through a frame, refused by robots rules and not
  // analysed.
  std::array<uint32_t, 3> pictures;
  uint32_t allowedLabels;   // mask of the label fields the type offers
  uint32_t primaryLabel;    // default label field selectors
  uint32_t secondaryLabel;
  uint8_t displayFlags;     // initial flags in the display, publish and
  uint8_t publishFlags;     // search filters
  uint8_t searchFlags;
  size_t index = 0;         // position in the registry
};

constexpr size_t kObjectTypeCount = 33;
using ObjectTypeRegistry = std::array<ObjectTypeEntry, kObjectTypeCount>;

// The registry in table order, each row numbered by its position.
const ObjectTypeRegistry& BuildTypeRegistry();

// The row with that code, or null.
const ObjectTypeEntry* FindObjectType(uint32_t code);

// The type of an object of kind `kind` whose object URL has the scheme id
// and content kind given (0 for an object without a URL): the first row of
// its class whose rule matches, else the class's default row, else null.
const ObjectTypeEntry* ClassifyObject(uint32_t kind, uint32_t schemeId, uint32_t contentKind);

struct MapObject;

// Keeps a map object's display type (its ObjectTypeRef).
struct ObjectTypeHolder {
  const ObjectTypeEntry* entry = nullptr;
};

// The type of a map object: ClassifyObject of its kind and, for all but
// links, its object URL's scheme id and content kind.
const ObjectTypeEntry* ClassifyObject(const MapObject& object);
// Stores ClassifyObject(object) in the object's type holder; true when a
// type was found.
bool AssignObjectType(ObjectTypeHolder& holder, const MapObject& object);
// Stores FindObjectType(code) in a type holder; true when found.
bool SetObjectTypeByCode(ObjectTypeHolder& holder, uint32_t code);

// The allowed-labels mask of the type with that code in `mask` and 0, or -1
// (mask untouched) when the code is unknown.
int AllowedLabelsOfType(uint32_t code, uint32_t& mask);

// Per-type values, each at the type's index.
std::array<uint16_t, kObjectTypeCount> TypeCodesByIndex();
std::array<uint8_t, kObjectTypeCount> DisplayFilterDefaults();
std::array<uint8_t, kObjectTypeCount> PublishFilterDefaults();
std::array<uint8_t, kObjectTypeCount> SearchFilterDefaults();
std::array<uint32_t, kObjectTypeCount> DefaultPrimaryLabels();
std::array<uint32_t, kObjectTypeCount> DefaultSecondaryLabels();
