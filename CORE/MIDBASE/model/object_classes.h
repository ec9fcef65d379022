#pragma once
// The eight classes of map records and one record for each, kept together
// as a network library keeps one handler record per protocol: the class's
// kind codes, its list in the SITE, where its fields stand in documents
// (its section of the save filter record, its slice of the field-type table,
// its own fields and those stepped over), its kind bit in the export and how
// the exploring robot visits its objects. Code that only looks a value up by
// class reads it here; code that does real work per class keeps its branch.
#include <cstddef>
#include <cstdint>

#include "document/field_types.h"

struct MapObject;
struct SITE;
template <class Record>
struct FieldTable;

// The classes. The values are the class numbers of the kind codes (a kind
// shifted right by 12) that the object-type registry's rows name; the save
// filter record holds the classes' sections in the same order.
enum class ObjectClass : uint8_t {
  kServer = 1,
  kSite = 2,
  kPage = 3,
  kLink = 4,
  kGateway = 5,
  kImage = 6,
  kInternet = 7,
  kMedia = 8,
};
constexpr size_t kObjectClassCount = 8;

// Kind codes, kept in ObjectType. A class is tested by range (below).
enum ObjectKind : uint32_t {
  kKindServer = 0x1001,
  kKindSite = 0x2000,
  kKindPage = 0x3000,
  kKindFormPage = 0x3001,           // a page that holds a form
  kKindLinkWithinPage = 0x4001,     // a reference to the page itself
  kKindLinkOtherSite = 0x4002,
  kKindLinkFirstDiscovery = 0x4003, // the target's main route
  kKindLinkUpward = 0x4004,         // target at a lower level number
  kKindLinkSameLevel = 0x4005,
  kKindLinkDeeper = 0x4006,         // target at a higher level number
  kKindGateway = 0x5000,
  kKindImage = 0x6000,
  kKindInternet = 0x7000,           // telnet, snews and schemes without a code
  kKindFtp = 0x7001,
  kKindMailto = 0x7002,
  kKindGopher = 0x7003,
  kKindNews = 0x7004,
  kKindWais = 0x7005,
  kKindMedia = 0x8000,
};

// Kind codes of one class, both ends included.
struct KindRange {
  uint32_t low;
  uint32_t high;
  constexpr bool Holds(uint32_t kind) const { return kind >= low && kind <= high; }
};

// The ranges of the server record, the SITE, pages and links end one below
// the next class, at 0x?FFE: those classes have always been tested as
// "below 0x?FFF", and documents written that way must keep meaning what they
// meant, so a kind 0x?FFF there is of no class (and a document giving an
// object such a kind is refused as damaged).
inline constexpr KindRange kServerKinds{0x1000, 0x1FFE};
inline constexpr KindRange kSiteKinds{0x2000, 0x2FFE};
inline constexpr KindRange kPageKinds{0x3000, 0x3FFE};
inline constexpr KindRange kLinkKinds{0x4000, 0x4FFE};
inline constexpr KindRange kGatewayKinds{0x5000, 0x5FFF};
inline constexpr KindRange kImageKinds{0x6000, 0x6FFF};
inline constexpr KindRange kInternetKinds{0x7000, 0x7FFF};
inline constexpr KindRange kMediaKinds{0x8000, 0x8FFF};

constexpr bool IsServerKind(uint32_t kind) { return kServerKinds.Holds(kind); }
constexpr bool IsSiteKind(uint32_t kind) { return kSiteKinds.Holds(kind); }
constexpr bool IsPageKind(uint32_t kind) { return kPageKinds.Holds(kind); }
constexpr bool IsLinkKind(uint32_t kind) { return kLinkKinds.Holds(kind); }
constexpr bool IsGatewayKind(uint32_t kind) { return kGatewayKinds.Holds(kind); }
constexpr bool IsImageKind(uint32_t kind) { return kImageKinds.Holds(kind); }
constexpr bool IsInternetKind(uint32_t kind) { return kInternetKinds.Holds(kind); }
constexpr bool IsMediaKind(uint32_t kind) { return kMediaKinds.Holds(kind); }

// What the exploring robot does with an object of the class it visits
// (MapObject::Revisit); link verification and the check of links to other
// sites request only objects whose rule is not kNever.
enum class VisitRule : uint8_t {
  kNever,          // recorded, never requested
  kAnalyse,        // fetched (or read) and analysed: pages
  kWholeWhenKept,  // fetched whole when the map keeps copies, else its head
  kHeadOnly,       // only its head is ever asked for
};

// A class's section of the save filter record: the bytes of its field bits.
struct SaveSection {
  uint8_t offset;
  uint8_t bytes;
  constexpr int FieldCount() const { return bytes * 8; }
};

// Fields first..last-1 of a record (an empty range when first == last).
struct FieldRange {
  uint8_t first;
  uint8_t last;
};

struct ObjectClassRecord {
  ObjectClass cls;
  const char* name;  // the record's name, as the export's ObjectType cell writes it
  KindRange kinds;
  // The class's list in the SITE: its first object (the rest follow through
  // MapObject::next) and its length. Null for the server record and the SITE.
  MapObject* (*firstIn)(const SITE& site);
  uint32_t (*countIn)(const SITE& site);
  // Appends an object made by the default constructor, for the map reader.
  MapObject* (*appendEmpty)(SITE& site);
  uint8_t countField;  // the SITE field that holds the number of its records; 0 none
  SaveSection section;
  bool documentFields;      // the record holds the DocumentObject fields 32 to 111
  FieldSlice ownSlice;      // the slice of the field-type table of its own fields
  const FieldTable<MapObject>* fields;  // its own fields (document/record_fields.h)
  FieldRange stepOver;      // the own fields a reader steps over by their codes
  int8_t exportBit;         // its kind bit in the export's column mask; -1 none
  VisitRule visit;
  // The default file name of a local object's path under the server root
  // (null: none; a page takes the server record's home file instead).
  const char* localName;
};

// The record of a class.
const ObjectClassRecord& ClassRecord(ObjectClass cls);
// The record of the class whose kinds hold `kind`, or null.
const ObjectClassRecord* ClassRecordOfKind(uint32_t kind);
// Every record, in the order of the enum.
const ObjectClassRecord* ClassRecords();
