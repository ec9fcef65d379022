#pragma once
// The search engine: finds the objects of one map that satisfy one or two
// criteria. A caller builds a CSearchQuery with its callback, adds
// CSearchCriterion records and then searches a map (the whole map, the
// objects the tree shows, or those a filter shows) or re-examines a list of
// objects found before. Every candidate is reported to the callback, matched
// or not; the engine keeps no result list of its own.
#include <array>
#include <cstdint>
#include <memory>

#include "model/lists.h"

struct MapObject;
struct SITE;
class CTypeFlagSet;

// The value of a number, truth or date criterion.
struct SearchNumber {
  int32_t value;
};
struct SearchTruth {
  bool value;
};
struct SearchDate {
  int32_t value;  // seconds since 1 January 1970, the start of the day
};

// Comparison codes. Text criteria use 0 to 3, number and date criteria 4 to
// 9; a truth criterion ignores its operator.
enum SearchOperator : uint32_t {
  kOpTextEquals = 0,
  kOpTextContains = 1,
  kOpTextStartsWith = 2,
  kOpTextEndsWith = 3,
  kOpGreater = 4,
  kOpLess = 5,
  kOpEqual = 6,
  kOpNotEqual = 7,
  kOpNotLess = 8,
  kOpNotGreater = 9,
};

// One condition on an object: its type group and, unless the field code is
// 0, a comparison of one or more of its fields. Owned by the query once
// added; the query's list links the records through prev and next.
struct CSearchCriterion {
  static constexpr uint16_t kAnyType = 0xFFFF;
  static constexpr int32_t kAllObjectTexts = 0xF000;  // text fields of non-link objects
  static constexpr int32_t kAllLinkTexts = 0xF001;    // text fields of links
  static constexpr int32_t kFieldNumbers = 288;

  CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op, const char* text,
                   bool matchCase);
  CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op, SearchNumber number);
  CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op, SearchTruth truth);
  CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op, SearchDate date);
  CSearchCriterion(const CSearchCriterion&) = delete;
  CSearchCriterion& operator=(const CSearchCriterion&) = delete;

  // Frees the text copy.
  void Free() { Text.reset(); }
  // The object is of any type, or of this criterion's type group.
  bool MatchesType(const MapObject& object) const;
  // Field `number` is one of those the criterion tests.
  bool TestsField(int32_t number) const;

  CSearchCriterion* prev = nullptr;
  CSearchCriterion* next = nullptr;
  uint16_t ObjectType = 0;  // display-type code; only its group (high byte) counts
  int32_t FieldCode = 0;    // 0: the criterion tests the type only
  // The field numbers tested: bit n is bit n % 8 of byte n / 8.
  std::array<uint8_t, kFieldNumbers / 8> FieldSet{};
  uint32_t Operator = 0;
  std::unique_ptr<char[]> Text;  // text criteria: the criterion's own copy
  int32_t Number = 0;
  uint8_t bValue = 0;
  int32_t Date = 0;
  uint8_t bMatchCase = 0;

 private:
  CSearchCriterion(uint16_t objectType, int32_t fieldCode, uint32_t op);
};

class CSearchQuery;

// Receives the query after each object; 0 goes on, anything else stops.
using SearchCallback = uint32_t (*)(CSearchQuery* query);

using MapObjectList = lst_List<lst_Node<MapObject>>;

// Where CSearchQuery::Search looks.
enum SearchScope : int32_t {
  kScopeEntireMap = 1,
  kScopeVisibleMap = 2,    // what the map tree shows: display filter and open pages
  kScopeSearchFilter = 3,  // what the given filter shows
};

class CSearchQuery {
 public:
  CSearchQuery(SearchCallback callback, void* context);
  virtual ~CSearchQuery() = default;
  CSearchQuery(const CSearchQuery&) = delete;
  CSearchQuery& operator=(const CSearchQuery&) = delete;

  void AddCriterion(std::unique_ptr<CSearchCriterion> criterion);

  // Collects the candidates of `site` in scope and runs MatchList over them.
  // The candidates are the lists of the types the criteria name, each once,
  // in the order the criteria name them (every list but the links for any
  // type). Returns what MatchList returns; 1 without criteria.
  int32_t Search(SITE& site, int32_t scope, const CTypeFlagSet* filter);

  // Judges every object of the list and reports each to the callback.
  // Returns 0 when the callback stopped the walk with 1, else 1.
  int32_t MatchList(const MapObjectList& list);

  lst_List<CSearchCriterion> Criteria;
  uint32_t Combine = 0;  // 0: every criterion must hold; 1: one is enough
  int32_t Total = 0;     // objects in the list being matched
  int32_t Position = 0;  // 1-based position of the object being reported
  MapObject* CurrentHit = nullptr;  // the object just judged when it matched
  void* Context = nullptr;
  SearchCallback Callback = nullptr;

 private:
  bool Matches(const MapObject& object) const;
};
