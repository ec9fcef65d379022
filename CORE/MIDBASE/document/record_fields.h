#pragma once
// The fields of a map document's records, one table per part of a record:
// the MapObject fields every class has, the DocumentObject fields and the
// URL record of every class but links, and each class's own fields. A row
// gives the field's number (its bit in the class's section of the save
// filter record), its code in the built-in field-type table, the form a
// document holds it in, and how its value is reached. The tables drive the
// map writer and the map reader, the fewest bytes a record can take and the
// built-in field-type table; nothing else knows the field numbers.
//
// A row's value is reached through a FieldIo: the writer's gives values to
// the document, the reader's takes them from it. A row without an accessor
// is a field this version does not read or write where it stands: either
// one it does not handle at all (it takes no bytes, but has its code), or a
// string pool, which stands at its own place in the document.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/lists.h"
#include "model/object_classes.h"

class CLabelSet;
class CObjectUrl;
class CTypeFlagSet;
class UrlText;
struct DocumentObject;
struct LINK;
struct MapObject;
struct PAGE;
struct FieldTypeTable;
struct SaveFilterRecord;

// The field numbers, by part of the record.
namespace MapObjectField {
enum Number : uint8_t {
  kObjectNumber = 0,
  kObjectType = 1,
  kParentPage = 2,
  kVisible = 3,
  kIsOpen = 4,
  kLevel = 5,
  kHyperLink = 6,
};
}  // namespace MapObjectField

// The URL record of an object: field 32 says it is there, and then its own
// fields follow, each when set.
namespace UrlField {
enum Number : uint8_t {
  kPresent = 32,
  kFlags = 33,
  kScheme = 34,
  kCanonical = 35,
  kDirectory = 36,
  kGiven = 37,
  kFile = 38,
  kQuery = 39,
  kContentKind = 40,
  kUser = 41,
  kPassword = 42,
  kHost = 43,
  kPort = 44,
  kFragment = 45,
  kStatus = 46,
  kMime = 47,
  kDate = 48,
  kSize = 49,
};
}  // namespace UrlField

namespace DocumentField {
enum Number : uint8_t {
  kName = 50,
  kPublicNotes = 51,
  kPrivateNotes = 52,
  kOwner = 53,
  kLocal = 54,
  kShowTo = 55,
  kDynamic = 56,
  kInstance = 57,
  kFrame = 58,
  kReferences = 59,
  kLocalPath = 60,
  kSourcePath = 61,
  kRoutes = 62,
  kExcluded = 63,
};
}  // namespace DocumentField

namespace ServerField {
enum Number : uint8_t {
  kDomain = 112,
  kAddress = 113,
  kRoot = 114,
  kReserved115 = 115,
  kHomeFile = 116,
  kPool = 117,  // the server record's whole pool, first of all its fields
  kTexts = 118,
  kReserved119 = 119,
  kReserved120 = 120,
  kReserved121 = 121,
  kMimeVersion = 122,
  kSoftware = 123,
  kReserved124 = 124,
  kReserved125 = 125,
  kReserved126 = 126,
};
}  // namespace ServerField

namespace SiteField {
enum Number : uint8_t {
  kHomePage = 112,
  kSiteRoot = 113,
  kReserved114 = 114,
  kPool = 115,  // the SITE's whole pool, before the server record
  kReserved116 = 116,
  kReserved117 = 117,
  kReserved118 = 118,
  kCarried = 119,
  kDisplayFilter = 120,
  kPublishFilter = 121,
  kSearchFilter = 122,
  kLabelSet = 123,
  kPageCount = 124,
  kImageCount = 125,
  kGatewayCount = 126,
  kMediaCount = 127,
  kInternetCount = 128,
  kLinkCount = 129,
  kAllowExpansion = 130,
  kLinksAsIcons = 131,
  kCreationTime = 132,
  kCompareTime = 133,
  kThirdTime = 134,
  kObeyRobots = 135,
};
}  // namespace SiteField

namespace PageField {
enum Number : uint8_t {
  kReserved112 = 112,
  kReserved113 = 113,
  kTitle = 114,
  kHtmlVersion = 115,
  kPageSize = 116,
  kTotalSize = 117,
  kHyperLink = 118,  // a second copy of MapObject field 6
  kIncludeFrom = 119,
  kHeadings = 120,
  kLinksWithinPage = 121,  // the six link lists, in the order of PageLinkList
  kLinksFirstDiscovery = 122,
  kLinksDeeper = 123,
  kLinksSameLevel = 124,
  kLinksUpward = 125,
  kLinksOtherSite = 126,
  kBrokenLinks = 127,
  kReserved128 = 128,
  kReserved129 = 129,
  kBase = 130,
};
}  // namespace PageField

namespace LinkField {
enum Number : uint8_t {
  kReferenced = 32,
  kTargetKind = 33,
  kNumRefs = 34,
  kVirtual = 35,
  kBetweenSites = 36,
  kHyperLink = 37,  // a second copy of MapObject field 6
  kRealUrl = 38,
};
}  // namespace LinkField

namespace ImageField {
enum Number : uint8_t {
  kAltString = 112,
  kIsMap = 113,
  kInLine = 114,
  kSize = 115,
  kImageMap = 116,
};
}  // namespace ImageField

namespace GatewayField {
enum Number : uint8_t {
  kLanguage = 112,
  kPost = 113,
  kReturnType = 114,
  kReserved115 = 115,
};
}  // namespace GatewayField

// The fields stepped over by their codes after the MapObject fields and
// after the DocumentObject fields (a class's own are in its class record).
inline constexpr FieldRange kMapObjectStepOver{7, 32};
inline constexpr FieldRange kDocumentStepOver{64, 112};

// The fields that a publish leaves out and an ordinary save puts back, in
// every class that has document fields.
inline constexpr uint8_t kPrivateFields[] = {
    DocumentField::kPrivateNotes, DocumentField::kOwner, DocumentField::kLocal,
    DocumentField::kLocalPath,    DocumentField::kSourcePath,
};

// What a document holds for a field.
enum class FieldForm : uint8_t {
  kNone,       // nothing where the field stands
  kByte,
  kWord,
  kDword,
  kText,       // the pool-text encoding
  kNumber,     // an object number (0 none)
  kTextList,   // a u32 count, then that many texts
  kIdList,     // a u32 count, then that many object numbers
  kFourBytes,
  kFlagSet,    // a type flag set's body
  kLabelSet,   // a label set's body
  kPool,       // a whole string pool
};

// The fewest bytes a field of the form takes.
constexpr uint8_t MinimumSize(FieldForm form) {
  switch (form) {
    case FieldForm::kNone:
      return 0;
    case FieldForm::kByte:
      return 1;
    case FieldForm::kWord:
      return 2;
    case FieldForm::kPool:
      return 12;
    default:
      return 4;
  }
}

using TextList = lst_List<lst_Node<const char>>;
using LinkList = lst_List<lst_Node<LINK>>;

// The way to the values of a record's fields. Every call stands for one
// field, in the order of the document; a writer gives the value, a reader
// stores what it read.
class FieldIo {
 public:
  virtual ~FieldIo() = default;

  virtual void Byte(uint8_t& value) = 0;
  virtual void Word(uint16_t& value) = 0;
  virtual void Dword(uint32_t& value) = 0;
  void Dword(int32_t& value) {
    uint32_t word = static_cast<uint32_t>(value);
    Dword(word);
    value = static_cast<int32_t>(word);
  }
  // A 16-bit value that a document holds as a u32.
  void Dword(uint16_t& value) {
    uint32_t word = value;
    Dword(word);
    value = static_cast<uint16_t>(word);
  }
  virtual void Bytes(uint8_t* bytes, size_t count) = 0;
  // A text of the record's pool.
  virtual void Text(const char*& text) = 0;
  // A text that is an address taken from a page (read without a password).
  virtual void Address(const char*& text) = 0;
  // A text that is written only while `kept` (else as none) and read as none
  // unless `kept`.
  virtual void KeptText(const char*& text, bool kept) = 0;
  virtual void Texts(TextList& list) = 0;
  // Object numbers: a page, a target (any class but links), links.
  virtual void Page(PAGE*& page) = 0;
  virtual void Target(DocumentObject*& target) = 0;
  virtual void Links(LinkList& list) = 0;
  virtual void FlagSet(CTypeFlagSet& set) = 0;
  virtual void LabelSet(CLabelSet& set) = 0;
  // The SITE's fields that the reader keeps for later: the home page's
  // number, and the numbers of records of each class.
  virtual void HomePage(PAGE*& page) = 0;
  virtual void RecordCount(ObjectClass cls) = 0;
  // The texts of a URL record, through the pool of the URL's owner table
  // (in full for a URL without one); `written` is what a writer writes.
  virtual void UrlString(UrlText& text, const char* written) = 0;
  // The query; a reader takes a query that begins with "#" as the fragment
  // (so older documents kept it).
  virtual void UrlQuery(UrlText& query, UrlText& fragment) = 0;
  // The password: never written (no text), never taken from a document.
  virtual void Password() = 0;
};

template <class Record>
struct FieldRow {
  uint8_t number;
  uint8_t code;    // in the built-in field-type table
  FieldForm form;  // in a document
  void (*io)(FieldIo& io, Record& record);  // null: not read or written here
};

template <class Record>
struct FieldTable {
  const FieldRow<Record>* rows;
  size_t count;
  const FieldRow<Record>* begin() const { return rows; }
  const FieldRow<Record>* end() const { return rows + count; }
};

using ObjectFields = FieldTable<MapObject>;

// The parts every class shares.
extern const ObjectFields kMapObjectFields;
extern const ObjectFields kDocumentFields;  // after the URL record
const FieldTable<CObjectUrl>& UrlFields();  // field 32 and the URL's own

// Each class's own fields (the class record's `fields`).
extern const ObjectFields kServerFields;
extern const ObjectFields kSiteFields;
extern const ObjectFields kPageFields;
extern const ObjectFields kLinkFields;
extern const ObjectFields kGatewayFields;
extern const ObjectFields kImageFields;
extern const ObjectFields kNoOwnFields;  // media and internet services

// The fields of one class's records that a save filter record sets, in the
// order a document holds them: the rows to walk, and the codes of the
// fields stepped over after each part (by a table of codes). Made once per
// document, so that a record costs no look-ups of bits.
struct RecordPlan {
  std::vector<const FieldRow<MapObject>*> map;
  std::vector<uint8_t> mapSkips;
  bool documentFields = false;
  bool url = false;  // field 32: the URL record is there
  std::vector<const FieldRow<CObjectUrl>*> urlRows;
  std::vector<const FieldRow<MapObject>*> document;
  std::vector<uint8_t> documentSkips;
  std::vector<const FieldRow<MapObject>*> own;
  std::vector<uint8_t> ownSkips;

  // The fewest bytes a record of the plan takes.
  uint64_t MinimumRecordSize() const;
};

RecordPlan PlanRecord(const SaveFilterRecord& record, ObjectClass cls, const FieldTypeTable& codes);
