// The field test of the search: the search field numbers that the engine
// knows, what each reads from an object, and how texts, numbers, truth
// values and dates compare with a criterion.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "model/site.h"
#include "model/text_helpers.h"
#include "platform/ascii.h"
#include "search/search_query.h"

namespace {

constexpr int64_t kDay = 86400;

// Equal length is required first, so the loop can index both texts by one counter. The prefix and
// suffix tests pass a cut-out of the object's text of the criterion's length.
bool SameText(std::string_view a, std::string_view b, bool matchCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (matchCase ? a[i] != b[i] : AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// A missing object text never matches, nor does a criterion without a text.
// Both compare as UTF-8 (MapTextAsUtf8): a text typed by the user matches
// a page's ISO 8859-1 bytes and entities as they show.
bool TextHolds(const char* rawObjectText, const CSearchCriterion& criterion) {
  const char* rawWanted = criterion.Text.get();
  if (!rawObjectText || !rawWanted || !*rawWanted) return false;
  std::string objectRepaired, wantedRepaired;
  const char* objectText = rawObjectText;
  const char* wanted = rawWanted;
  if (NeedsUtf8Repair(rawObjectText)) objectText = (objectRepaired = MapTextAsUtf8(rawObjectText)).c_str();
  if (NeedsUtf8Repair(rawWanted)) wanted = (wantedRepaired = MapTextAsUtf8(rawWanted)).c_str();
  const std::string_view t(objectText);
  const std::string_view c(wanted);
  const bool matchCase = criterion.bMatchCase != 0;
  switch (criterion.Operator) {
    case kOpTextEquals:
      return SameText(t, c, matchCase);
    case kOpTextContains:
      return matchCase ? t.find(c) != std::string_view::npos
                       : FindNoCase(objectText, wanted) != nullptr;
    case kOpTextStartsWith:
      return t.size() >= c.size() && SameText(t.substr(0, c.size()), c, matchCase);
    case kOpTextEndsWith:
      return t.size() >= c.size() && SameText(t.substr(t.size() - c.size()), c, matchCase);
    default:
      return false;
  }
}

// Number comparisons by operator code: the object's value v against the
// criterion's number n.
using NumberTest = bool (*)(int64_t v, int64_t n);
// The operator code is the index, so the order of the entries matters. Codes 0 to 3 have no number
// test, and a criterion carrying one of them fails in NumberHolds.
constexpr NumberTest kNumberTests[] = {
    nullptr, nullptr, nullptr, nullptr,
    [](int64_t v, int64_t n) { return v > n; },   // 4
    [](int64_t v, int64_t n) { return v < n; },   // 5
    [](int64_t v, int64_t n) { return v == n; },  // 6
    [](int64_t v, int64_t n) { return v != n; },  // 7
    [](int64_t v, int64_t n) { return v >= n; },  // 8
    [](int64_t v, int64_t n) { return v <= n; },  // 9
};

// Date comparisons by operator code: the object's time v against the day
// that begins at d and ends before d + 86400.
using DateTest = bool (*)(int64_t v, int64_t d);
// Indexed like kNumberTests, but a date stands for a whole day. With d = 864000 the day ends
// before 950400, so v = 900000 passes 6 and 8 and fails 5 and 7.
constexpr DateTest kDateTests[] = {
    nullptr, nullptr, nullptr, nullptr,
    [](int64_t v, int64_t d) { return v > d + kDay; },             // 4
    [](int64_t v, int64_t d) { return v < d; },                    // 5
    [](int64_t v, int64_t d) { return d <= v && v < d + kDay; },   // 6
    [](int64_t v, int64_t d) { return v < d || v >= d + kDay; },   // 7
    [](int64_t v, int64_t d) { return v >= d; },                   // 8
    [](int64_t v, int64_t d) { return v <= d + kDay; },            // 9
};

// The array's length is deduced, so both tables share this bounds check. A code past the end, such
// as 10, gives null just as an empty entry does, and callers must check for null before calling.
template <class Test, size_t N>
Test TestOf(const Test (&tests)[N], uint32_t op) {
  return op < N ? tests[op] : nullptr;
}

bool NumberHolds(int32_t value, const CSearchCriterion& criterion) {
  const NumberTest test = TestOf(kNumberTests, criterion.Operator);
  return test && test(value, criterion.Number);
}

// An object without a recorded time (-1) is earlier than every date.
bool DateHolds(int32_t time, const CSearchCriterion& criterion) {
  const DateTest test = TestOf(kDateTests, criterion.Operator);
  // The replacement keeps -1 from being compared as a real time. For an ordinary date, an object
  // without a time passes operators 5, 7 and 9 and fails 4, 6 and 8.
  const int64_t v = time == -1 ? std::numeric_limits<int64_t>::min() : time;
  return test && test(v, criterion.Date);
}

// The criterion's operator plays no part here; a search for the opposite is made with bValue 0.
bool TruthHolds(bool value, const CSearchCriterion& criterion) {
  return value == (criterion.bValue != 0);
}

// The record classes a field belongs to.
enum class Owner { kAny, kDocument, kPage, kLink, kGateway, kImage };

bool Owns(Owner owner, const MapObject& object) {
  switch (owner) {
    case Owner::kAny: return true;
    case Owner::kDocument: return ClassRecord(object.RecordClass).documentFields;
    case Owner::kPage: return object.RecordClass == ObjectClass::kPage;
    case Owner::kLink: return object.RecordClass == ObjectClass::kLink;
    case Owner::kGateway: return object.RecordClass == ObjectClass::kGateway;
    case Owner::kImage: return object.RecordClass == ObjectClass::kImage;
  }
  return false;
}

// The object as the record its field's owner names (checked by Owns first).
template <class T>
const T& Of(const MapObject& object) {
  return static_cast<const T&>(object);
}
const DocumentObject& Doc(const MapObject& object) {
  return static_cast<const DocumentObject&>(object);
}
// Null when the object has no URL record, so each user has to test the result before reading from
// it.
const CObjectUrl* UrlOf(const MapObject& object) { return Doc(object).ObjectURL.get(); }

// Calls the given CUrl getter on the object's own URL. Without a URL the result is null, which
// TextHolds turns into no match.
const char* UrlText(const MapObject& object, const char* (CUrl::*text)() const) {
  const CObjectUrl* url = UrlOf(object);
  return url ? (url->*text)() : nullptr;
}
// Like UrlText, but the getter runs on what Effective() returns. The directory and file fields
// read through here, while fields 34, 36 and 38 read the object's own URL.
const char* EffectiveText(const MapObject& object, const char* (CUrl::*text)() const) {
  const CObjectUrl* url = UrlOf(object);
  return url ? (url->Effective().*text)() : nullptr;
}

// One matching heading is enough, and a null heading is passed over because TextHolds refuses it.
bool HeadingHolds(const PAGE& page, const CSearchCriterion& criterion) {
  for (const lst_Node<const char>* heading : page.Headings) {
    if (TextHolds(heading->data, criterion)) return true;
  }
  return false;
}

// A link without a target leads nowhere: it counts as broken.
bool LinkBroken(const LINK& link) { return !link.Referenced || !link.Referenced->bInstance; }

using FieldTest = bool (*)(const MapObject& object, const CSearchCriterion& criterion);

// One searchable field. The owner has to name the class that the test casts to, since nothing else
// checks the cast, and the number has to lie below kFieldNumbers, or TestsField never selects the
// row.
struct SearchFieldRow {
  int32_t number;
  Owner owner;
  FieldTest holds;
};

using C = const CSearchCriterion&;
using O = const MapObject&;

// The fields in the order they are tried: the class's own fields, then those
// of every document object and its URL, then those of every map object.
const SearchFieldRow kSearchFields[] = {
    {112, Owner::kPage, [](O o, C c) { return TextHolds(Of<PAGE>(o).Title, c); }},
    {113, Owner::kPage, [](O o, C c) { return TextHolds(Of<PAGE>(o).HTMLVersion, c); }},
    {114, Owner::kPage,
     [](O o, C c) { return NumberHolds(static_cast<int32_t>(Of<PAGE>(o).PageSize), c); }},
    {115, Owner::kPage,
     [](O o, C c) { return NumberHolds(static_cast<int32_t>(Of<PAGE>(o).TotalSize), c); }},
    {117, Owner::kPage, [](O o, C c) { return HeadingHolds(Of<PAGE>(o), c); }},
    {118, Owner::kPage, [](O o, C c) { return NumberHolds(Of<PAGE>(o).BrokenLinks, c); }},
    {178, Owner::kLink, [](O o, C c) { return TruthHolds(Of<LINK>(o).bBetweenSites != 0, c); }},
    {179, Owner::kLink, [](O o, C c) { return TextHolds(Of<LINK>(o).RealURL, c); }},
    {180, Owner::kLink, [](O o, C c) { return TruthHolds(LinkBroken(Of<LINK>(o)), c); }},
    {209, Owner::kGateway,
     [](O o, C c) { return TextHolds(Of<GATEWAY>(o).bPost ? "POST" : "GET", c); }},
    {232, Owner::kImage, [](O o, C c) { return TextHolds(Of<IMAGE>(o).AltString, c); }},
    {233, Owner::kImage, [](O o, C c) { return TruthHolds(Of<IMAGE>(o).bIsMap != 0, c); }},
    {234, Owner::kImage, [](O o, C c) { return TruthHolds(Of<IMAGE>(o).bInLine != 0, c); }},
    {235, Owner::kImage, [](O o, C c) { return NumberHolds(Of<IMAGE>(o).Size, c); }},
    {34, Owner::kDocument, [](O o, C c) { return TextHolds(UrlText(o, &CUrl::CanonicalText), c); }},
    {35, Owner::kDocument,
     [](O o, C c) { return TextHolds(EffectiveText(o, &CUrl::Directory), c); }},
    {36, Owner::kDocument, [](O o, C c) { return TextHolds(UrlText(o, &CUrl::GivenText), c); }},
    {37, Owner::kDocument, [](O o, C c) { return TextHolds(EffectiveText(o, &CUrl::File), c); }},
    {38, Owner::kDocument, [](O o, C c) { return TextHolds(UrlText(o, &CUrl::Query), c); }},
    {41, Owner::kDocument, [](O o, C c) { return TruthHolds(!Doc(o).bInstance, c); }},
    {42, Owner::kDocument,
     [](O o, C c) { return DateHolds(UrlOf(o) ? UrlOf(o)->date : -1, c); }},
    {43, Owner::kDocument,
     [](O o, C c) { return TextHolds(UrlOf(o) ? UrlOf(o)->MimeText() : nullptr, c); }},
    {44, Owner::kDocument,
     [](O o, C c) {
       // An object without a URL fails here under every operator, "not equal" included. The date
       // field differs: there a missing URL counts as earlier than every date.
       return UrlOf(o) && NumberHolds(static_cast<int32_t>(UrlOf(o)->status), c);
     }},
    {56, Owner::kDocument, [](O o, C c) { return TextHolds(Doc(o).Name, c); }},
    {57, Owner::kDocument, [](O o, C c) { return TextHolds(Doc(o).PublicNotes, c); }},
    {62, Owner::kDocument, [](O o, C c) { return TruthHolds(!Doc(o).bShowTo, c); }},
    {2, Owner::kAny, [](O o, C c) { return TruthHolds(!o.bVisible, c); }},
    {4, Owner::kAny, [](O o, C c) { return NumberHolds(o.Level, c); }},
    {5, Owner::kAny, [](O o, C c) { return TextHolds(o.HyperLink, c); }},
};

}  // namespace

// Holds as soon as one selected field that the object's class has passes its test. With
// kAllObjectTexts an image skips the page title (112), which it does not own, but can match by its
// alternative text (232). The object type is not looked at here; CSearchQuery::Matches tests it
// beforehand.
bool MapObject::MatchesQuery(const CSearchCriterion& criterion) const {
  for (const SearchFieldRow& field : kSearchFields) {
    if (criterion.TestsField(field.number) && Owns(field.owner, *this) &&
        field.holds(*this, criterion)) {
      return true;
    }
  }
  // Also the result when no selected field belongs to the object's class, so a link never matches
  // a status criterion, even one for "not equal".
  return false;
}
