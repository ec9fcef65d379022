// The search engine: criteria and their field sets, the comparisons, the
// candidates of a search and the callback's walk.
#include "search/search_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search_map.h"

namespace {

enum class Kind { kText, kNumber, kTruth, kDate };

// A criterion as plain data, so that tables can hold it.
struct Wanted {
  // A group code such as 0x0300, of which only the high byte is compared, or 0xFFFF for any type.
  uint16_t type;
  int32_t field;
  uint32_t op;
  Kind kind;
  const char* text;
  // The number itself, 0 or 1 for a truth, or the first second of the day for a date.
  int32_t value;
  bool matchCase;
};

Wanted TextOf(uint16_t type, int32_t field, uint32_t op, const char* text, bool matchCase = false) {
  return {type, field, op, Kind::kText, text, 0, matchCase};
}
Wanted NumberOf(uint16_t type, int32_t field, uint32_t op, int32_t n) {
  return {type, field, op, Kind::kNumber, nullptr, n, false};
}
Wanted TruthOf(uint16_t type, int32_t field, bool value) {
  return {type, field, kOpEqual, Kind::kTruth, nullptr, value, false};
}
Wanted DateOf(uint16_t type, int32_t field, uint32_t op, int32_t day) {
  return {type, field, op, Kind::kDate, nullptr, day, false};
}
// Field 0 adds no test of its own, so the criterion holds for every object of the type.
Wanted TypeOf(uint16_t type) { return NumberOf(type, 0, kOpEqual, 0); }

// Turns the plain data into a fresh criterion, which AddCriterion then takes over. The wrappers
// SearchNumber, SearchTruth and SearchDate pick the constructor, as all three values sit in the
// same int32_t.
std::unique_ptr<CSearchCriterion> Make(const Wanted& s) {
  switch (s.kind) {
    case Kind::kText:
      return std::make_unique<CSearchCriterion>(s.type, s.field, s.op, s.text, s.matchCase);
    case Kind::kNumber:
      return std::make_unique<CSearchCriterion>(s.type, s.field, s.op, SearchNumber{s.value});
    case Kind::kTruth:
      return std::make_unique<CSearchCriterion>(s.type, s.field, s.op, SearchTruth{s.value != 0});
    case Kind::kDate:
      return std::make_unique<CSearchCriterion>(s.type, s.field, s.op, SearchDate{s.value});
  }
  return nullptr;
}

// What the callback saw: the hits' names, and each call's position, total
// and whether there was a hit.
struct Walk {
  std::vector<std::string> hits;
  std::vector<int32_t> positions;
  std::vector<int32_t> totals;
  // Positions start at 1, so the default 0 matches none and the walk runs through.
  int32_t stopAt = 0;        // answer `answer` at this position
  uint32_t answer = 0;
};

// Runs once for each candidate, hit or not. Context has to point to a Walk that outlives the
// search. Returning 0 goes on; any other answer ends the walk, after the current candidate has
// been noted.
uint32_t Record(CSearchQuery* query) {
  auto* walk = static_cast<Walk*>(query->Context);
  if (query->CurrentHit) walk->hits.push_back(SearchMap::NameOf(query->CurrentHit));
  walk->positions.push_back(query->Position);
  walk->totals.push_back(query->Total);
  return query->Position == walk->stopAt ? walk->answer : 0;
}

using Names = std::vector<std::string>;

// Runs one query from start to end and gives the hits' names in the order met. `combine` is 0 for
// And and 1 for Or. The result 1 is checked here, so each caller also proves that its walk was not
// cancelled.
Names SearchFor(SearchMap& map, const std::vector<Wanted>& wanted, uint32_t combine,
                int32_t scope = kScopeEntireMap, const CTypeFlagSet* filter = nullptr) {
  Walk walk;
  CSearchQuery query(Record, &walk);
  for (const Wanted& criterion : wanted) query.AddCriterion(Make(criterion));
  query.Combine = combine;
  EXPECT_EQ(query.Search(*map.site, scope, filter), 1);
  return walk.hits;
}

TEST(SearchCriterion, FieldSetsOfTheFieldCodes) {
  const struct {
    int32_t code;
    std::vector<int32_t> bits;
  } cases[] = {
      {0xF000, {34, 35, 36, 37, 38, 56, 57, 112, 113, 117, 232}},
      {0xF001, {5, 179}},
      {0, {0}},
      {44, {44}},
      {287, {287}},
      {288, {}},     // beyond the field numbers: nothing is tested
      {-3, {}},
      {0xF002, {}},
  };
  for (const auto& c : cases) {
    CSearchCriterion criterion(0xFFFF, c.code, kOpEqual, SearchNumber{0});
    std::vector<int32_t> bits;
    // Asks for each field number in turn, so a bit too many fails as well as one too few. 0xF000
    // and 0xF001 stand for a whole group of fields, a code in range for just itself.
    for (int32_t n = 0; n < CSearchCriterion::kFieldNumbers; ++n) {
      if (criterion.TestsField(n)) bits.push_back(n);
    }
    EXPECT_EQ(bits, c.bits) << "code " << c.code;
  }
  CSearchCriterion criterion(0xFFFF, 117, kOpEqual, SearchNumber{0});
  // Field 117 sits in byte 117 / 8 = 14 at bit 117 % 8 = 5, so that byte is 1 << 5 = 32 and
  // nothing else is set in it.
  EXPECT_EQ(criterion.FieldSet[117 / 8], 1u << (117 % 8));
}

TEST(SearchCriterion, KeepsItsOwnTextCopyUntilFreed) {
  char typed[] = "guide";
  CSearchCriterion criterion(0x0300, 56, kOpTextContains, typed, true);
  typed[0] = 'X';
  ASSERT_NE(criterion.Text, nullptr);
  EXPECT_STREQ(criterion.Text.get(), "guide");
  EXPECT_EQ(criterion.bMatchCase, 1);
  criterion.Free();
  EXPECT_EQ(criterion.Text, nullptr);
  CSearchCriterion none(0x0300, 56, kOpTextContains, nullptr, false);
  EXPECT_EQ(none.Text, nullptr);
}

TEST(SearchCriterion, TypeGroupsCompareByTheirHighByte) {
  SearchMap map;
  EXPECT_TRUE(CSearchCriterion(0xFFFF, 0, 0, SearchNumber{0}).MatchesType(*map.logo));
  EXPECT_TRUE(CSearchCriterion(0x0400, 0, 0, SearchNumber{0}).MatchesType(*map.logo));
  // 0x0499 and 0x0400 share the high byte 0x04; the low byte makes no difference.
  EXPECT_TRUE(CSearchCriterion(0x0499, 0, 0, SearchNumber{0}).MatchesType(*map.logo));
  EXPECT_FALSE(CSearchCriterion(0x0300, 0, 0, SearchNumber{0}).MatchesType(*map.logo));
  EXPECT_TRUE(CSearchCriterion(0x0301, 0, 0, SearchNumber{0}).MatchesType(*map.home));
  EXPECT_TRUE(CSearchCriterion(0x0100, 0, 0, SearchNumber{0}).MatchesType(*map.back));
  LINK untyped;
  // A link made without Create has no type here, so the link group refuses it and only the
  // any-type code takes it.
  EXPECT_FALSE(CSearchCriterion(0x0100, 0, 0, SearchNumber{0}).MatchesType(untyped));
  EXPECT_TRUE(CSearchCriterion(0xFFFF, 0, 0, SearchNumber{0}).MatchesType(untyped));
}

TEST(SearchFields, TextComparisons) {
  SearchMap map;
  // A single byte 0xFC in a name equals the typed pair 0xC3 0xBC. One name may hold both forms, as
  // the rows with 0xC3 0xBC and 0xE8 together show, so the encoding cannot be settled once for the
  // whole text. 0xE9 still differs from a plain e. The literals with 0x9F before an e are split
  // there, since e is a hex digit and would be read as part of the escape.
  const struct {
    const char* name;
    uint32_t op;
    const char* text;
    bool matchCase;
    bool holds;
  } cases[] = {
      {"xabc", kOpTextEndsWith, "abc", false, true},
      {"ab", kOpTextEndsWith, "abc", false, false},  // shorter than the criterion
      {"abc", kOpTextEndsWith, "abc", false, true},
      {"xABC", kOpTextEndsWith, "abc", true, false},
      {"abcx", kOpTextStartsWith, "ABC", false, true},
      {"abcx", kOpTextStartsWith, "ABC", true, false},
      {"ab", kOpTextStartsWith, "abc", false, false},
      {"Home page", kOpTextContains, "PAGE", false, true},
      {"Home page", kOpTextContains, "PAGE", true, false},
      {"Home page", kOpTextContains, "e p", true, true},
      {"Home page", kOpTextEquals, "home PAGE", false, true},
      {"Home page", kOpTextEquals, "home PAGE", true, false},
      {"Home page", kOpTextEquals, "Home", false, false},
      {"Home page", kOpTextContains, "", false, false},  // an empty criterion finds nothing
      {"Home page", kOpTextContains, nullptr, false, false},
      {"Home page", 4, "Home", false, false},  // not a text operator
      {"Home page", 77, "Home", false, false},
      {nullptr, kOpTextContains, "Home", false, false},  // no object text
      {"Stra\xc3\x9f" "e", kOpTextContains, "STRA\xc3\x9f", false, true},
      // ISO 8859-1 bytes and entity bytes of a page match the text typed as
      // UTF-8, as they show; and bytes typed as ISO 8859-1 still match.
      {"Caf\xe9 M\xfcller", kOpTextContains, "m\xc3\xbcller", false, true},
      {"Caf\xe9 M\xfcller", kOpTextEquals, "Caf\xc3\xa9 M\xc3\xbcller", true, true},
      {"Z\xc3\xbcrich & Gen\xe8ve", kOpTextEndsWith, "Gen\xc3\xa8ve", true, true},
      {"Z\xc3\xbcrich & Gen\xe8ve", kOpTextStartsWith, "z\xc3\xbcr", false, true},
      {"Caf\xe9", kOpTextEquals, "Caf\xe9", true, true},
      {"Caf\xe9", kOpTextEquals, "Cafe", false, false},
  };
  for (const auto& c : cases) {
    map.home->Name = c.name ? map.Text(c.name) : nullptr;
    EXPECT_EQ(map.home->MatchesQuery(CSearchCriterion(0x0300, 56, c.op, c.text, c.matchCase)),
              c.holds)
        << (c.name ? c.name : "(none)") << " op " << c.op << " " << (c.text ? c.text : "(none)")
        << (c.matchCase ? " with case" : "");
  }
}

TEST(SearchFields, DateComparisonsCountWholeDays) {
  SearchMap map;
  const int32_t d = SearchMap::kDay;
  // The criterion names a day by its first second d. Equal holds from d to d + 86399. NotGreater
  // reaches to d + 86400 and Greater starts at d + 86401, so a time of exactly d + 86400 is both
  // NotEqual and NotGreater. Less ends at d - 1. A text operator or an unknown code does not hold,
  // even at d itself.
  const struct {
    int32_t time;
    uint32_t op;
    bool holds;
  } cases[] = {
      {d + 86399, kOpEqual, true},      {d + 86400, kOpEqual, false},
      {d, kOpEqual, true},              {d - 1, kOpEqual, false},
      {d + 86400, kOpNotGreater, true}, {d + 86401, kOpNotGreater, false},
      {d + 86400, kOpGreater, false},   {d + 86401, kOpGreater, true},
      {d - 1, kOpLess, true},           {d, kOpLess, false},
      {d - 1, kOpNotEqual, true},       {d, kOpNotEqual, false},
      {d + 86400, kOpNotEqual, true},   {d, kOpNotLess, true},
      {d - 1, kOpNotLess, false},       {d, kOpTextEquals, false},
      {d, 10, false},
      // Without a recorded time an object is earlier than every date.
      {-1, kOpLess, true},              {-1, kOpNotEqual, true},
      {-1, kOpNotGreater, true},        {-1, kOpGreater, false},
      {-1, kOpEqual, false},            {-1, kOpNotLess, false},
  };
  for (const auto& c : cases) {
    map.home->ObjectURL->date = c.time;
    EXPECT_EQ(map.home->MatchesQuery(CSearchCriterion(0x0300, 42, c.op, SearchDate{d})), c.holds)
        << "time d" << std::showpos << c.time - d << " op " << std::noshowpos << c.op;
  }
  // Without a recorded time, also before the earliest date there is.
  map.home->ObjectURL->date = -1;
  // As a plain number -1 would fall on this day, which runs from -86400 to -1, so it has to be
  // singled out before the comparison for Less to hold.
  EXPECT_TRUE(map.home->MatchesQuery(CSearchCriterion(0x0300, 42, kOpLess, SearchDate{-86400})));
  // The end of the last day does not overflow.
  map.home->ObjectURL->date = INT32_MAX;
  // INT32_MAX + 86400 does not fit int32_t. A sum that wrapped would turn negative and place the
  // object's time after the end of the day.
  EXPECT_TRUE(
      map.home->MatchesQuery(CSearchCriterion(0x0300, 42, kOpNotGreater, SearchDate{INT32_MAX})));
}

TEST(SearchFields, NumberAndTruthComparisons) {
  SearchMap map;
  // All rows test the home page: level 1, page size 1000, total size 3048, status 200 and one
  // broken link. An operator of the wrong sort, or a field of another sort than the criterion's
  // value, simply makes the criterion fail.
  const struct {
    Wanted wanted;
    bool holds;
  } cases[] = {
      {NumberOf(0x0300, 4, kOpGreater, 0), true},
      {NumberOf(0x0300, 4, kOpGreater, 1), false},
      {NumberOf(0x0300, 4, kOpLess, 2), true},
      {NumberOf(0x0300, 4, kOpEqual, 1), true},
      {NumberOf(0x0300, 4, kOpNotEqual, 1), false},
      {NumberOf(0x0300, 4, kOpNotLess, 1), true},
      {NumberOf(0x0300, 4, kOpNotGreater, 0), false},
      {NumberOf(0x0300, 4, kOpTextContains, 1), false},
      {NumberOf(0x0300, 4, 12, 1), false},
      {NumberOf(0x0300, 114, kOpEqual, 1000), true},
      {NumberOf(0x0300, 115, kOpGreater, 3000), true},
      {NumberOf(0x0300, 118, kOpEqual, 1), true},  // the link to the missing page
      {NumberOf(0x0300, 44, kOpEqual, 200), true},
      {NumberOf(0x0300, 56, kOpEqual, 0), false},  // a text field has no number
      {TruthOf(0x0300, 2, false), true},
      {TruthOf(0x0300, 2, true), false},
      {TruthOf(0x0300, 41, false), true},
      {TruthOf(0x0300, 62, false), true},
      {TextOf(0x0300, 4, kOpTextContains, "1"), false},  // a number field has no text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.home->MatchesQuery(*Make(c.wanted)), c.holds)
        << "field " << c.wanted.field << " op " << c.wanted.op << " value " << c.wanted.value;
  }
  // An unknown page size is -1.
  map.home->PageSize = kUnknownSize;
  // A search for small pages thus also takes in pages of unknown size.
  EXPECT_TRUE(map.home->MatchesQuery(*Make(NumberOf(0x0300, 114, kOpLess, 0))));
  // A truth criterion ignores its operator.
  EXPECT_TRUE(map.logo->MatchesQuery(*Make({0x0400, 233, 99, Kind::kTruth, nullptr, 1, false})));
}

// The type 0xFFFF lets every class through, so that the field alone decides. A field the class
// lacks fails whatever value is asked for: field 178 does not hold on a page even when the value
// wanted is false.
TEST(SearchFields, FieldsApplyOnlyToTheirClasses) {
  SearchMap map;
  // Image fields on a page, page fields on an image, link fields on a page.
  EXPECT_FALSE(map.home->MatchesQuery(*Make(NumberOf(0xFFFF, 235, kOpGreater, 0))));
  EXPECT_TRUE(map.logo->MatchesQuery(*Make(NumberOf(0xFFFF, 235, kOpGreater, 0))));
  EXPECT_FALSE(map.logo->MatchesQuery(*Make(TextOf(0xFFFF, 112, kOpTextContains, "o"))));
  EXPECT_FALSE(map.home->MatchesQuery(*Make(TruthOf(0xFFFF, 178, false))));
  // Document fields on a link.
  EXPECT_FALSE(map.back->MatchesQuery(*Make(TruthOf(0xFFFF, 41, false))));
  EXPECT_FALSE(map.back->MatchesQuery(*Make(TextOf(0xFFFF, 56, kOpTextContains, "a"))));
  // Map-object fields on every class.
  EXPECT_TRUE(map.back->MatchesQuery(*Make(NumberOf(0xFFFF, 4, kOpEqual, 3))));
  EXPECT_TRUE(map.mail->MatchesQuery(*Make(NumberOf(0xFFFF, 4, kOpEqual, 2))));
}

TEST(SearchFields, UrlFieldsReadTheObjectUrlAndItsEffectiveEnd) {
  SearchMap map;
  CObjectUrl* url = map.guide->ObjectURL.get();
  // From here on the guide has two addresses. Fields 34 and 36 keep to the one it was created
  // with, while fields 35 and 37 follow the redirect, which is why /docs and guide.html do not
  // match there.
  url->AddRedirect("http://www.example.com/moved/handbook.htm");
  const struct {
    int32_t field;
    const char* text;
    bool holds;
  } cases[] = {
      {34, "http://www.example.com/docs/guide.html", true},
      {35, "/moved", true},   // the directory of the address that answered
      {35, "/docs", false},
      {36, "guide.html", true},
      {37, "handbook.htm", true},
      {37, "guide.html", false},
      {43, "text/html", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.guide->MatchesQuery(*Make(TextOf(0x0300, c.field, kOpTextContains, c.text))),
              c.holds)
        << "field " << c.field << " " << c.text;
  }
  EXPECT_TRUE(map.find->MatchesQuery(*Make(TextOf(0x0500, 38, kOpTextContains, "q=1"))));
  EXPECT_FALSE(map.post->MatchesQuery(*Make(TextOf(0x0500, 38, kOpTextContains, "q"))));
}

TEST(SearchFields, ObjectsWithoutUrlAndLinksWithoutTarget) {
  SearchMap map;
  map.report->SetObjectUrl(nullptr);
  // The text pdf occurred only in the address, so the group of all texts no longer has it, while
  // the name is still found below.
  EXPECT_FALSE(map.report->MatchesQuery(*Make(TextOf(0x0600, 0xF000, kOpTextContains, "pdf"))));
  EXPECT_FALSE(map.report->MatchesQuery(*Make(NumberOf(0x0600, 44, kOpNotEqual, 0))));
  // Lacking a URL counts as lacking a recorded time, which is earlier than any date.
  EXPECT_TRUE(map.report->MatchesQuery(*Make(DateOf(0x0600, 42, kOpLess, 0))));
  EXPECT_TRUE(map.report->MatchesQuery(*Make(TextOf(0x0600, 0xF000, kOpTextEquals, "report"))));
  // A link that leads nowhere counts as broken.
  LINK* back = map.back;
  EXPECT_TRUE(back->MatchesQuery(*Make(TruthOf(0x0100, 180, false))));
  back->Referenced = nullptr;
  EXPECT_TRUE(back->MatchesQuery(*Make(TruthOf(0x0100, 180, true))));
  // Broken in the other way: the target is there as an object, but its page was not found.
  EXPECT_TRUE(map.broken->MatchesQuery(*Make(TruthOf(0x0100, 180, true))));
}

struct QueryCase {
  const char* what;
  std::vector<Wanted> criteria;
  uint32_t combine;
  Names hits;
};

TEST(Search, QueriesOverTheWholeMap) {
  // Candidates come type by type. For 0xFFFF these are pages, images, gateways, media and
  // services; with several types they follow the order of the criteria, so the row asking for
  // images before pages yields Photo before Home page. An object is listed once even when two
  // criteria name its type. Links come up only when a criterion asks for 0x0100.
  const QueryCase cases[] = {
      {"every page", {TypeOf(0x0300)}, 0,
       {"Home page", "User guide", "More", "Other site"}},
      {"every object but links", {TypeOf(0xFFFF)}, 0,
       {"Home page", "User guide", "More", "Other site", "Logo", "Photo", "find", "post",
        "report", "mail"}},
      {"titles", {TextOf(0x0300, 112, kOpTextContains, "guide")}, 0, {"User guide"}},
      {"titles with case", {TextOf(0x0300, 112, kOpTextContains, "guide", true)}, 0, {}},
      {"names without case", {TextOf(0x0300, 56, kOpTextContains, "PAGE")}, 0, {"Home page"}},
      {"a heading contains", {TextOf(0x0300, 117, kOpTextContains, "contact")}, 0,
       {"Home page"}},
      {"a heading starts", {TextOf(0x0300, 117, kOpTextStartsWith, "chapter")}, 0,
       {"User guide"}},
      {"all texts of objects", {TextOf(0xFFFF, 0xF000, kOpTextContains, "logo")}, 0, {"Logo"}},
      {"all texts: notes", {TextOf(0xFFFF, 0xF000, kOpTextContains, "partner")}, 0,
       {"Other site"}},
      {"all texts: query", {TextOf(0xFFFF, 0xF000, kOpTextContains, "q=1")}, 0, {"find"}},
      {"hyperlink text is no object text", {TextOf(0xFFFF, 0xF000, kOpTextContains, "Back")}, 0,
       {}},
      {"links are never candidates of any type", {TextOf(0xFFFF, 179, kOpTextContains, "index")},
       0, {}},
      {"link URL", {TextOf(0x0100, 179, kOpTextContains, "index")}, 0, {"Back home"}},
      {"all texts of links", {TextOf(0x0100, 0xF001, kOpTextContains, "guide")}, 0,
       {"To the guide"}},
      {"links between sites", {TruthOf(0x0100, 178, true)}, 0, {"Elsewhere", "Write to us"}},
      {"broken links", {TruthOf(0x0100, 180, true)}, 0, {"More", "Broken one"}},
      {"unreachable", {TruthOf(0xFFFF, 41, true)}, 0, {"More"}},
      {"hidden", {TruthOf(0x0300, 2, true)}, 0, {"More"}},
      {"HTTP status", {NumberOf(0x0300, 44, kOpEqual, 404)}, 0, {"More"}},
      {"level", {NumberOf(0xFFFF, 4, kOpGreater, 2)}, 0,
       {"More", "Photo", "post", "report"}},
      {"page size", {NumberOf(0x0300, 114, kOpNotLess, 5000)}, 0, {"User guide"}},
      {"image size", {NumberOf(0x0400, 235, kOpLess, 1000)}, 0, {"Photo"}},
      {"image map", {TruthOf(0x0400, 233, true)}, 0, {"Logo"}},
      {"inline", {TruthOf(0x0400, 234, false)}, 0, {"Photo"}},
      {"alt text", {TextOf(0x0400, 232, kOpTextEndsWith, "LOGO")}, 0, {"Logo"}},
      {"method", {TextOf(0x0500, 209, kOpTextEquals, "get")}, 0, {"find"}},
      {"method with case", {TextOf(0x0500, 209, kOpTextEquals, "POST", true)}, 0, {"post"}},
      {"mail services", {TypeOf(0x0200)}, 0, {"mail"}},
      {"media", {TypeOf(0x0600)}, 0, {"report"}},
      {"a type without a list", {TypeOf(0x0900)}, 0, {}},
      {"modified on the day", {DateOf(0x0300, 42, kOpEqual, SearchMap::kDay)}, 0, {"Home page"}},
      {"modified before", {DateOf(0x0300, 42, kOpLess, SearchMap::kDay + 86400)}, 0,
       {"Home page", "More", "Other site"}},
      {"two groups with And", {TypeOf(0x0300), TypeOf(0x0400)}, 0, {}},
      {"two groups with Or", {TypeOf(0x0400), TypeOf(0x0500)}, 1,
       {"Logo", "Photo", "find", "post"}},
      {"each object by its own group",
       {TextOf(0x0400, 232, kOpTextContains, "photo"), NumberOf(0x0300, 4, kOpEqual, 1)}, 1,
       {"Photo", "Home page"}},
      {"And within one group",
       {NumberOf(0x0300, 4, kOpEqual, 2), TextOf(0x0300, 56, kOpTextContains, "site")}, 0,
       {"Other site"}},
      {"Or within one group",
       {NumberOf(0x0300, 4, kOpEqual, 3), TextOf(0x0300, 56, kOpTextContains, "site")}, 1,
       {"More", "Other site"}},
      {"any type then links",
       {TextOf(0xFFFF, 56, kOpTextContains, "home"),
        TextOf(0x0100, 5, kOpTextContains, "home")},
       1, {"Home page", "Back home"}},
      {"an unknown operator", {TextOf(0x0300, 56, 42, "Home")}, 0, {}},
      {"an unknown field", {NumberOf(0x0300, 300, kOpEqual, 0)}, 0, {}},
  };
  // In the rows with two groups, And finds nothing because no object is of both types, while Or
  // lets each object pass by the criterion of its own. In the row for pages modified before a day,
  // More and Other site have no date and so count as earlier; the guide, dated kDay plus three
  // days, stays out.
  for (const QueryCase& c : cases) {
    SearchMap map;
    EXPECT_EQ(SearchFor(map, c.criteria, c.combine), c.hits) << c.what;
  }
}

TEST(Search, ACombineValueOtherThanAndOrCountsTheLastCriterion) {
  SearchMap map;
  // The images are candidates too and pass the first criterion, but they fail the last, which
  // alone decides when Combine is 2.
  EXPECT_EQ(SearchFor(map, {TypeOf(0x0400), TypeOf(0x0300)}, 2),
            (Names{"Home page", "User guide", "More", "Other site"}));
}

TEST(Search, TheCallbackSeesEveryCandidateOnce) {
  SearchMap map;
  Walk walk;
  CSearchQuery query(Record, &walk);
  query.AddCriterion(Make(TextOf(0x0300, 56, kOpTextContains, "e")));
  EXPECT_EQ(query.Search(*map.site, kScopeEntireMap, nullptr), 1);
  EXPECT_EQ(walk.positions, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(walk.totals, (std::vector<int32_t>(4, 4)));
  EXPECT_EQ(walk.hits, (Names{"Home page", "User guide", "More", "Other site"}));
  // After a full walk the position rests one past the last of the four candidates.
  EXPECT_EQ(query.Position, 5);
}

TEST(Search, AnswersOtherThanZeroStopTheWalk) {
  for (uint32_t answer : {1u, 2u, 7u}) {
    SearchMap map;
    Walk walk;
    walk.stopAt = 3;
    walk.answer = answer;
    CSearchQuery query(Record, &walk);
    query.AddCriterion(Make(TypeOf(0x0300)));
    // Each of these answers ends the walk at position 3, but 1 alone is a cancel and turns the
    // result into 0; 2 and 7 end it as a success.
    EXPECT_EQ(query.Search(*map.site, kScopeEntireMap, nullptr), answer == 1 ? 0 : 1) << answer;
    EXPECT_EQ(walk.positions, (std::vector<int32_t>{1, 2, 3})) << answer;
    EXPECT_EQ(walk.hits.size(), 3u) << answer;
  }
}

TEST(Search, CurrentHitIsSetOnlyForHits) {
  SearchMap map;
  std::vector<MapObject*> seen;
  // The lambda captures nothing: the vector travels through Context, as Walk does for Record. The
  // suffix in 0u makes the result type unsigned like Record's.
  CSearchQuery query(
      [](CSearchQuery* q) {
        static_cast<std::vector<MapObject*>*>(q->Context)->push_back(q->CurrentHit);
        return 0u;
      },
      &seen);
  query.AddCriterion(Make(NumberOf(0x0300, 4, kOpEqual, 2)));
  query.Search(*map.site, kScopeEntireMap, nullptr);
  // The levels are 1, 2, 3 and 2, so the first and third page come by as null. A hit left over
  // from the guide would show up in third place.
  EXPECT_EQ(seen, (std::vector<MapObject*>{nullptr, map.guide, nullptr, map.other}));
}

TEST(Search, WithoutCriteriaNothingIsExamined) {
  SearchMap map;
  Walk walk;
  CSearchQuery query(Record, &walk);
  EXPECT_EQ(query.Search(*map.site, kScopeEntireMap, nullptr), 1);
  MapObjectList list;
  lst_Append(&list, static_cast<MapObject*>(map.home));
  EXPECT_EQ(query.MatchList(list), 1);
  EXPECT_TRUE(walk.positions.empty());
}

TEST(Search, AnUnknownScopeHasNoCandidates) {
  SearchMap map;
  for (int32_t scope : {0, 4, -1}) {
    Walk walk;
    CSearchQuery query(Record, &walk);
    query.AddCriterion(Make(TypeOf(0x0300)));
    EXPECT_EQ(query.Search(*map.site, scope, nullptr), 1);
    EXPECT_TRUE(walk.positions.empty()) << scope;
  }
}

TEST(Search, MatchListReexaminesEarlierResults) {
  SearchMap map;
  MapObjectList results;
  for (MapObject* object : std::initializer_list<MapObject*>{map.logo, map.back, map.home}) {
    lst_Append(&results, object);
  }
  Walk walk;
  CSearchQuery query(Record, &walk);
  query.AddCriterion(Make(NumberOf(0xFFFF, 4, kOpNotLess, 2)));
  EXPECT_EQ(query.MatchList(results), 1);
  // The home page, at level 1, is examined but is no hit, hence two hits and three totals. The
  // link counts although the type is 0xFFFF: here the list supplies the candidates, not the
  // criterion's type as in Search.
  EXPECT_EQ(walk.hits, (Names{"Logo", "Back home"}));
  EXPECT_EQ(walk.totals, (std::vector<int32_t>(3, 3)));
  MapObjectList empty;
  EXPECT_EQ(query.MatchList(empty), 1);
  EXPECT_EQ(query.Total, 0);
}

TEST(Search, AQueryWithoutCallbackWalksToTheEnd) {
  SearchMap map;
  CSearchQuery query(nullptr, nullptr);
  query.AddCriterion(Make(TypeOf(0x0300)));
  EXPECT_EQ(query.Search(*map.site, kScopeEntireMap, nullptr), 1);
  EXPECT_EQ(query.Position, 5);
}

}  // namespace

namespace {

// Hits every candidate, so a search with it lists exactly what the scope lets in, links aside.
const Wanted kAnything = TypeOf(0xFFFF);

TEST(SearchScope, TheVisibleMapIsWhatTheDisplayFilterShowsUnderOpenPages) {
  SearchMap map;
  map.site->DisplayFilter.SetFlag(0x0400, 0, true, false);  // images shown
  map.home->bIsOpen = 1;
  // The home page has no parent; the page that is hidden is left out; the
  // photo hangs under the closed guide; gateways, media and services are
  // not shown by the display defaults.
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeVisibleMap),
            (Names{"Home page", "User guide", "Other site", "Logo"}));
  // Open guide, closed home: the photo's page is open, its page's parent is
  // not.
  map.home->bIsOpen = 0;
  map.guide->bIsOpen = 1;
  // Every page up to the top must be open, not just the nearest: with the home page closed the
  // guide is hidden, and so is its photo.
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeVisibleMap), (Names{"Home page"}));
  map.home->bIsOpen = 1;
  EXPECT_EQ(SearchFor(map, {TypeOf(0x0400)}, 0, kScopeVisibleMap), (Names{"Logo", "Photo"}));
  // The object itself need not be open; links are hidden as children by
  // the display defaults.
  map.logo->bIsOpen = 0;
  EXPECT_EQ(SearchFor(map, {TypeOf(0x0400), TypeOf(0x0100)}, 1, kScopeVisibleMap),
            (Names{"Logo", "Photo"}));
}

TEST(SearchScope, LinksOfTheVisibleMapFollowTheDisplayFilter) {
  SearchMap map;
  map.home->bIsOpen = 1;
  map.guide->bIsOpen = 1;
  map.site->DisplayFilter.Options[0] = 0x72;  // links as children decided by 0x20: shown
  // Every link but Elsewhere and Find has an o in its text, so nine of the eleven can be hits. A
  // link shows when the page it starts from is visible and open, whatever its target: More and
  // Broken one lead to the hidden page and still appear.
  EXPECT_EQ(SearchFor(map, {TextOf(0x0100, 5, kOpTextContains, "o")}, 0, kScopeVisibleMap),
            (Names{"To the guide", "More", "logo.gif", "photo", "Post", "Report", "Write to us",
                   "Back home", "Broken one"}));
  map.guide->bIsOpen = 0;
  // Closing the guide removes the five links that start there: More, photo, Post, Report and Back
  // home.
  EXPECT_EQ(SearchFor(map, {TextOf(0x0100, 5, kOpTextContains, "o")}, 0, kScopeVisibleMap),
            (Names{"To the guide", "logo.gif", "Write to us", "Broken one"}));
}

TEST(SearchScope, AParentCycleOfADamagedMapReachesNoTop) {
  SearchMap map;
  map.home->bIsOpen = map.guide->bIsOpen = 1;
  // The home page and the guide are now each other's parent, so a climb from any page goes round
  // without meeting one that has no parent. The search has to end all the same, and it counts none
  // of them as visible, the open ones included.
  map.home->ParentPage = map.guide;
  EXPECT_EQ(SearchFor(map, {TypeOf(0x0300)}, 0, kScopeVisibleMap), (Names{}));
}

TEST(SearchScope, TheSearchFilterScopeUsesTheGivenFilter) {
  SearchMap map;
  // This refers to the map's own filter, but the search uses it only because it is passed in: the
  // last check passes null and gets no candidates, though the map's filter is set by then.
  CSearchFilter& filter = map.site->SearchFilter;
  // Option bytes 0 until set: nothing is shown.
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeSearchFilter, &filter), (Names{}));
  filter.Options[0] = 0x02;  // objects whose bVisible is set, by their type
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeSearchFilter, &filter),
            (Names{"Home page", "User guide", "Other site"}));
  filter.SetFlag(0x0500, 0, true, false);
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeSearchFilter, &filter),
            (Names{"Home page", "User guide", "Other site", "find", "post"}));
  filter.Options[0] = 0x07;  // every type, hidden objects too; open pages do not matter
  EXPECT_EQ(SearchFor(map, {TypeOf(0x0300)}, 0, kScopeSearchFilter, &filter),
            (Names{"Home page", "User guide", "More", "Other site"}));
  EXPECT_EQ(SearchFor(map, {kAnything}, 0, kScopeSearchFilter, nullptr), (Names{}));
}

}  // namespace
