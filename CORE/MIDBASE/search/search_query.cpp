/*
 * Runs a search over a map: criteria are added first, then Search gathers candidates from the
 * lists their types call for, and MatchList tests them one by one and reports to the callback.
 * Each criterion turns its field code into a set of bits, which MapObject::MatchesQuery reads
 * through TestsField. Scope is settled while candidates are gathered, so Total and Position count
 * only objects within it. The callback reads the progress and the current hit from the query
 * object itself.
 */
#include "search/search_query.h"

#include <cstring>

#include "model/site.h"

namespace {

// The text fields behind the two "all text fields" codes.
constexpr int32_t kObjectTextFields[] = {34, 35, 36, 37, 38, 56, 57, 112, 113, 117, 232};
constexpr int32_t kLinkTextFields[] = {179, 5};

// The candidate lists of a map.
enum CandidateList { kPageList, kImageList, kGatewayList, kMediaList, kInternetList, kLinkList,
                     // Not a list but their number; it sizes the taken array in Search and has to
                     // stay last.
                     kCandidateLists };

// The lists taken for a criterion of any type, in this order.
constexpr CandidateList kAnyTypeLists[] = {kPageList, kImageList, kGatewayList, kMediaList,
                                           kInternetList};

// The list of each type group.
constexpr struct {
  uint8_t group;
  CandidateList list;
} kGroupLists[] = {
    {1, kLinkList}, {2, kInternetList}, {3, kPageList},
    {4, kImageList}, {5, kGatewayList}, {6, kMediaList},
};

// The high byte of a type code is its group: 0x0301 and 0x0302 both give 3, the pages.
uint8_t GroupOf(uint16_t typeCode) { return static_cast<uint8_t>(typeCode >> 8); }

// Every page above `object` is open. A chain longer than the map's pages
// runs round a cycle of a damaged map and reaches no top.
bool ParentsOpen(const SITE& site, const MapObject& object) {
  // In a map of 3 pages a fourth step means that some page came up twice.
  uint32_t steps = 0;
  for (const PAGE* page = object.ParentPage; page; page = page->ParentPage) {
    if (!page->bIsOpen || ++steps > site.Pages.count) return false;
  }
  return true;
}

// The visible scope also wants every page above the object open; the search filter scope does not.
// A null filter or an unknown scope lets nothing in.
bool InScope(const SITE& site, const MapObject& object, int32_t scope,
             const CTypeFlagSet* filter) {
  switch (scope) {
    case kScopeEntireMap:
      return true;
    case kScopeVisibleMap:
      return site.DisplayFilter.IsVisible(&object, false) && ParentsOpen(site, object);
    case kScopeSearchFilter:
      return filter && filter->IsVisible(&object, false);
    default:
      return false;
  }
}

// Appends the objects of one of the map's lists that are in scope.
void AddCandidates(MapObjectList& candidates, SITE& site, CandidateList which, int32_t scope,
                   const CTypeFlagSet* filter) {
  auto add = [&](const auto& list) {
    for (MapObject* object : list) {
      if (InScope(site, *object, scope, filter)) lst_Append(&candidates, object);
    }
  };
  switch (which) {
    case kPageList: add(site.Pages); break;
    case kImageList: add(site.Images); break;
    case kGatewayList: add(site.Gateways); break;
    case kMediaList: add(site.Media); break;
    case kInternetList: add(site.Internet); break;
    case kLinkList: add(site.Links); break;
    case kCandidateLists: break;
  }
}

}  // namespace

CSearchCriterion::CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op)
    : ObjectType(objectType), FieldCode(fieldCode), Operator(op) {
  // Field 34 sets bit 2 of byte 4 (34 / 8 = 4, remainder 2). TestsField has to use the same
  // layout.
  auto set = [this](int32_t number) {
    FieldSet[static_cast<size_t>(number) / 8] |= static_cast<uint8_t>(1u << (number % 8));
  };
  switch (fieldCode) {
    case kAllObjectTexts:
      for (int32_t number : kObjectTextFields) set(number);
      break;
    case kAllLinkTexts:
      for (int32_t number : kLinkTextFields) set(number);
      break;
    default:
      // Code 0 sets bit 0, which no field uses; a code outside the field
      // numbers tests nothing.
      if (fieldCode >= 0 && fieldCode < kFieldNumbers) set(fieldCode);
      break;
  }
}

// Copies the text with its terminator, so the caller may release its own. A null text leaves Text
// null, and text fields then never match.
CSearchCriterion::CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op,
                                   const char* text, bool matchCase)
    : CSearchCriterion(objectType, fieldCode, op) {
  if (text) {
    const size_t length = std::strlen(text);
    Text = std::make_unique<char[]>(length + 1);
    std::memcpy(Text.get(), text, length + 1);
  }
  bMatchCase = matchCase ? 1 : 0;
}

// The wrapper types SearchNumber, SearchTruth and SearchDate pick the constructor, and so which
// member is filled.
CSearchCriterion::CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op,
                                   SearchNumber number)
    : CSearchCriterion(objectType, fieldCode, op) {
  Number = number.value;
}

CSearchCriterion::CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op,
                                   SearchTruth truth)
    : CSearchCriterion(objectType, fieldCode, op) {
  bValue = truth.value ? 1 : 0;
}

CSearchCriterion::CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op,
                                   SearchDate date)
    : CSearchCriterion(objectType, fieldCode, op) {
  Date = date.value;
}

// Only the groups are compared, not the full codes. An object without a type entry matches
// kAnyType alone.
bool CSearchCriterion::MatchesType(const MapObject& object) const {
  if (ObjectType == kAnyType) return true;
  const ObjectTypeEntry* type = object.ObjectTypeRef.entry;
  return type && GroupOf(type->code) == GroupOf(ObjectType);
}

bool CSearchCriterion::TestsField(int32_t number) const {
  if (number < 0 || number >= kFieldNumbers) return false;
  return (FieldSet[static_cast<size_t>(number) / 8] >> (number % 8)) & 1;
}

CSearchQuery::CSearchQuery(SearchCallback callback, void* context)
    : Context(context), Callback(callback) {}

void CSearchQuery::AddCriterion(std::unique_ptr<CSearchCriterion> criterion) {
  if (criterion) lst_AppendRecord(&Criteria, std::move(criterion));
}

int32_t CSearchQuery::Search(SITE& site, int32_t scope, const CTypeFlagSet* filter) {
  if (!Criteria.count) return 1;
  MapObjectList candidates;
  // Criteria may name the same list twice, or name it beside kAnyType; it is taken once, so its
  // objects are not reported again.
  bool taken[kCandidateLists] = {};
  auto take = [&](CandidateList list) {
    if (taken[list]) return;
    taken[list] = true;
    AddCandidates(candidates, site, list, scope, filter);
  };
  for (const CSearchCriterion* criterion : Criteria) {
    if (criterion->ObjectType == CSearchCriterion::kAnyType) {
      for (CandidateList list : kAnyTypeLists) take(list);
      continue;
    }
    for (const auto& row : kGroupLists) {
      if (row.group == GroupOf(criterion->ObjectType)) take(row.list);
    }
  }
  return MatchList(candidates);
}

// Combine 1 asks for one criterion that holds, 0 for all of them; each stops at the first that
// decides. Field code 0 tests the type alone. Without criteria nothing matches.
bool CSearchQuery::Matches(const MapObject& object) const {
  bool holds = false;
  for (const CSearchCriterion* criterion : Criteria) {
    holds = criterion->MatchesType(object) &&
            (criterion->FieldCode == 0 || object.MatchesQuery(*criterion));
    if (Combine == 1 && holds) return true;
    if (Combine == 0 && !holds) return false;
  }
  return holds;
}

int32_t CSearchQuery::MatchList(const MapObjectList& list) {
  Total = static_cast<int32_t>(list.count);
  Position = 1;
  CurrentHit = nullptr;
  if (!list.count || !Criteria.count) return 1;
  uint32_t answer = 0;
  for (lst_Node<MapObject>* node : list) {
    // The callback is called for misses too, with CurrentHit null, so it can show progress.
    CurrentHit = node->data && Matches(*node->data) ? node->data : nullptr;
    answer = Callback ? Callback(this) : 0;
    ++Position;
    if (answer) break;
  }
  // Any answer but 0 stops the run, but only 1 makes the result 0; a completed run gives 1.
  return answer == 1 ? 0 : 1;
}
