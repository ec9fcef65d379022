// Type flag sets: defaults, flags by type and group, what they show, their
// file body, and the numbering of the objects they let through.
#include "filters/type_flag_set.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "map_builder.h"
#include "platform/folders.h"
#include "record_bodies.h"
#include "types/object_types.h"

namespace {

// Removes the scratch files when the test binary ends.
class ScratchCleanup : public ::testing::Environment {
 public:
  // BodyOf and LoadBody reuse the same file names in this folder from test to test, so it is
  // removed only after the last test has run.
  void TearDown() override { RemovePrivateTempFolder(); }
};
// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object and deletes it, so nothing here may.
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// The lookup result is not checked for null, so the code must be registered. The tests use the
// index both for Entries and for offsets in the body.
size_t IndexOf(uint16_t code) { return FindObjectType(code)->index; }

TEST(TypeFlagSet, DefaultsComeFromTheRegistry) {
  CDisplayFilter display;
  CPublishFilter publish;
  CSearchFilter search;
  EXPECT_TRUE(display.Entries.empty());
  ASSERT_EQ(display.InitDefaults(), 0);
  ASSERT_EQ(publish.InitDefaults(), 0);
  ASSERT_EQ(search.InitDefaults(), 0);
  EXPECT_EQ(display.Options, (std::array<uint8_t, 4>{0x52, 0x07, 0, 0}));
  // Publishing differs from display by 0x08 in the second byte, the bit that lets links within a
  // page through as children.
  EXPECT_EQ(publish.Options, (std::array<uint8_t, 4>{0x52, 0x0F, 0, 0}));
  EXPECT_EQ(search.Options, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  ASSERT_EQ(display.Entries.size(), kObjectTypeCount);
  // The value 3 is two flags: bit 0 shows objects of the type, and bit 1 shows links that lead to
  // them.
  EXPECT_EQ(display.Entries[IndexOf(0x303)].flags, 3);
  EXPECT_EQ(display.Entries[IndexOf(0x602)].flags, 1);  // Media/Vistrel
  EXPECT_EQ(publish.Entries[IndexOf(0x602)].flags, 0);
  EXPECT_EQ(display.Entries[IndexOf(0x400)].flags, 0);
  EXPECT_EQ(display.Entries[IndexOf(0x107)].code, 0x107);
}

TEST(TypeFlagSet, FlagsByTypeAndByGroup) {
  CDisplayFilter filter;
  filter.InitDefaults();
  // The start value 9 is neither 0 nor 1, so a GetFlag that left it untouched would be noticed.
  // The second argument is a bit number and the answer is 0 or 1, not the mask 2.
  uint8_t value = 9;
  EXPECT_EQ(filter.GetFlag(0x303, 1, &value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(filter.GetFlag(0x999, 0, &value), -1);

  // The last argument widens the change to the group in the high byte, so 0x0601 sets bit 0 for
  // each 0x06xx type. The 0x03xx types have it by default, and the rest must stay at 0.
  EXPECT_EQ(filter.SetFlag(0x0601, 0, true, true), 0);
  for (const TypeFlagEntry& entry : filter.Entries) {
    EXPECT_EQ(entry.flags & 1, (entry.code >> 8) == 0x06 ? 1 : (entry.code >> 8) == 0x03 ? 1 : 0)
        << std::hex << entry.code;
  }
  // Without the group argument only 0x0602 is cleared, and its neighbour 0x0603 keeps the flag set
  // above.
  EXPECT_EQ(filter.SetFlag(0x0602, 0, false, false), 0);
  EXPECT_EQ(filter.GetFlag(0x0602, 0, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(filter.GetFlag(0x0603, 0, &value), 0);
  EXPECT_EQ(value, 1);
  // Three refusals: an unregistered type, a group without types, and bit number 8 on a registered
  // type.
  EXPECT_EQ(filter.SetFlag(0x0999, 0, true, false), -1);
  EXPECT_EQ(filter.SetFlag(0x0A99, 0, true, true), -1);
  EXPECT_EQ(filter.SetFlag(0x0303, 8, true, false), -1);
}

TEST(TypeFlagSet, BodyIsByteExactAndReadsBack) {
  CDisplayFilter filter;
  filter.InitDefaults();
  const std::vector<uint8_t> body = BodyOf(filter);
  // A word of 1, the four option bytes and the entry count make 12 bytes, and 33 entries of 4
  // bytes follow: 12 + 132 = 144.
  ASSERT_EQ(body.size(), 12u + 4 * kObjectTypeCount);
  const std::vector<uint8_t> head(body.begin(), body.begin() + 12);
  EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 0, 0, 0x52, 0x07, 0, 0, 33, 0, 0, 0}));
  // The entry for 0x303 starts with its flags, and its code fills bytes 2 and 3, low byte first.
  const size_t form = 12 + 4 * IndexOf(0x303);
  EXPECT_EQ(std::vector<uint8_t>(body.begin() + form, body.begin() + form + 4),
            (std::vector<uint8_t>{3, 0, 0x03, 0x03}));

  CDisplayFilter read;
  read.InitDefaults();
  // The target is moved away from the defaults first. Otherwise the equal bodies below could come
  // from InitDefaults without the load having changed anything.
  read.Options = {0, 0, 0, 0};
  read.SetFlag(0x303, 0, false, false);
  EXPECT_EQ(LoadBody(read, body), 0);
  EXPECT_EQ(BodyOf(read), body);
}

TEST(TypeFlagSet, LoadKeepsWhatTheBodyDoesNotGive) {
  CDisplayFilter source;
  source.InitDefaults();
  source.SetFlag(0x400, 0, true, false);  // images shown
  source.SetFlag(0x500, 0, true, false);  // gateways shown
  std::vector<uint8_t> body = BodyOf(source);
  // The image entry names a type that is no longer registered.
  body[12 + 4 * IndexOf(0x400) + 2] = 0x99;
  // With the byte before it, this turns the stored code 0x400 into 0x0999.
  body[12 + 4 * IndexOf(0x400) + 3] = 0x09;

  CDisplayFilter read;
  read.InitDefaults();
  EXPECT_EQ(LoadBody(read, body), 0);
  uint8_t value = 0;
  read.GetFlag(0x400, 0, &value);
  EXPECT_EQ(value, 0);  // only that entry is lost
  read.GetFlag(0x500, 0, &value);
  EXPECT_EQ(value, 1);

  // A first word other than 1 leaves the options, but the entries are read.
  PatchU32(body, 0, 2);
  // The stored options are made unlike the defaults, so the 0x52, 0x07 found below can only be
  // what InitDefaults set.
  PatchU32(body, 4, 0xFFFFFFFF);
  CDisplayFilter second;
  second.InitDefaults();
  EXPECT_EQ(LoadBody(second, body), 0);
  EXPECT_EQ(second.Options, (std::array<uint8_t, 4>{0x52, 0x07, 0, 0}));
  second.GetFlag(0x500, 0, &value);
  EXPECT_EQ(value, 1);
}

TEST(TypeFlagSet, DamagedBodiesAreRefused) {
  CDisplayFilter source;
  source.InitDefaults();
  const std::vector<uint8_t> body = BodyOf(source);
  std::vector<uint8_t> tooMany = body;
  // One entry more than the 33 present must be refused rather than read in part.
  PatchU32(tooMany, 8, 34);
  std::vector<uint8_t> huge = body;
  // 0x40000000 entries of 4 bytes are 2^32 bytes, which wraps to 0 in 32 bits. A length check done
  // in that width would let this count pass.
  PatchU32(huge, 8, 0x40000000);
  // The first body ends inside the options, after 6 bytes, and the second lacks the last byte of
  // its last entry.
  const std::vector<uint8_t> cases[] = {
      std::vector<uint8_t>(body.begin(), body.begin() + 6),
      std::vector<uint8_t>(body.begin(), body.end() - 1),
      tooMany,
      huge,
  };
  for (const auto& damaged : cases) {
    CDisplayFilter read;
    read.InitDefaults();
    EXPECT_EQ(LoadBody(read, damaged), kRfShortRead) << damaged.size();
  }
}

TEST(TypeFlagSet, CopyMakesEqualAndInitialisesFirst) {
  CDisplayFilter source;
  source.InitDefaults();
  source.Options = {1, 2, 3, 4};
  source.SetFlag(0x400, 1, true, false);
  CDisplayFilter copy;
  // `copy` was never given defaults, so Copy has to create the entries itself.
  EXPECT_EQ(&copy.Copy(source), &copy);
  EXPECT_EQ(BodyOf(copy), BodyOf(source));
}

// Objects that are not links.
class ObjectVisibility : public ::testing::Test {
 protected:
  ObjectVisibility() {
    home = map.Page("index.html");
    image = map.Image("logo.gif", home);
    filter.InitDefaults();
  }
  MapBuilder map;
  PAGE* home;
  IMAGE* image;
  CDisplayFilter filter;
};

TEST_F(ObjectVisibility, ByVisibleFlagAndType) {
  EXPECT_TRUE(filter.IsVisible(home, false));
  EXPECT_FALSE(filter.IsVisible(image, false));  // images are not shown by default
  home->bVisible = 0;
  EXPECT_FALSE(filter.IsVisible(home, false));
  // 0x56 is the default 0x52 plus 0x04, the bit that shows objects whose bVisible is 0.
  filter.Options[0] = 0x56;
  EXPECT_TRUE(filter.IsVisible(home, false));
  home->bVisible = 7;  // any non-zero value counts as set
  // Without 0x02 the page stays hidden, even though bVisible is set and 0x04 would waive it.
  filter.Options[0] = 0x04;
  EXPECT_FALSE(filter.IsVisible(home, false));
  filter.Options[0] = 0x03;  // every type
  EXPECT_TRUE(filter.IsVisible(image, false));
  // An object without a known type is shown only when every type is.
  image->ObjectTypeRef.entry = nullptr;
  EXPECT_TRUE(filter.IsVisible(image, false));
  filter.Options[0] = 0x02;
  EXPECT_FALSE(filter.IsVisible(image, false));
  EXPECT_FALSE(filter.IsVisible(nullptr, false));
}

// Links, as children of their page and as routes to their target.
class LinkVisibility : public ::testing::Test {
 protected:
  LinkVisibility() {
    home = map.Page("index.html");
    // The pages form a chain, home to page to deeper. A link from home to deeper therefore skips a
    // level and is not the route by which deeper hangs in the hierarchy.
    page = map.Child("a/b.html", home);
    deeper = map.Child("a/c/d.html", page);
    filter.InitDefaults();
  }

  LINK* Make(uint32_t kind) { return map.Link(home, deeper, kind); }

  MapBuilder map;
  PAGE* home;
  PAGE* page;
  PAGE* deeper;
  CDisplayFilter filter;
};

TEST_F(LinkVisibility, AsChildren) {
  struct Case {
    const char* name;
    uint8_t option0, option1;
    uint32_t kind;
    uint8_t betweenSites, targetFound, targetLinksShown;
    bool shown;
  };
  // In option0, 0x10 fixes the answer for child links and 0x20 is that answer, so 0x10 hides and
  // 0x30 shows, whatever the kind. 0x08 still hides links whose target was found. Otherwise 0x80
  // admits first discovery, 0x40 links between sites, and the low bits of option1 the other kinds.
  // The target's type must then allow links, unless option1 has 0x10.
  const Case cases[] = {
      {"defaults hide child links", 0x52, 0x07, kKindLinkDeeper, 0, 1, 1, false},
      {"all fixed, hidden", 0x10, 0xFF, kKindLinkDeeper, 0, 1, 1, false},
      {"all fixed, hidden, within page", 0x10 | 0x80, 0xFF, kKindLinkWithinPage, 0, 1, 1, false},
      {"all fixed, shown", 0x30, 0x00, kKindLinkFirstDiscovery, 0, 1, 0, true},
      {"first discovery by kind", 0x00, 0xFF, kKindLinkFirstDiscovery, 0, 1, 1, false},
      {"other site without between-sites", 0x00, 0xFF, kKindLinkOtherSite, 0, 1, 1, false},
      {"first discovery through 0x80", 0x80, 0x00, kKindLinkFirstDiscovery, 0, 1, 1, true},
      {"0x80 still asks the target type", 0x80, 0x00, kKindLinkFirstDiscovery, 0, 1, 0, false},
      {"0x80 and every target type", 0x80, 0x10, kKindLinkFirstDiscovery, 0, 1, 0, true},
      {"between sites without 0x40", 0x80, 0xFF, kKindLinkDeeper, 1, 1, 1, false},
      {"between sites with 0x40", 0x40, 0x00, kKindLinkOtherSite, 1, 1, 1, true},
      {"found targets hidden", 0x38, 0x00, kKindLinkDeeper, 0, 1, 1, false},
      {"missing targets kept", 0x38, 0x00, kKindLinkDeeper, 0, 0, 1, true},
      {"deeper by 0x02", 0x00, 0x02, kKindLinkDeeper, 0, 1, 1, true},
      {"deeper not by 0x01", 0x00, 0x01, kKindLinkDeeper, 0, 1, 1, false},
      {"upward by 0x01", 0x00, 0x01, kKindLinkUpward, 0, 1, 1, true},
      {"same level by 0x04", 0x00, 0x04, kKindLinkSameLevel, 0, 1, 1, true},
      {"within page by 0x08", 0x00, 0x08, kKindLinkWithinPage, 0, 1, 1, true},
      {"by kind, target type hidden", 0x00, 0x08, kKindLinkWithinPage, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    LINK* link = Make(c.kind);
    link->bBetweenSites = c.betweenSites;
    deeper->bInstance = c.targetFound;
    filter.Options = {c.option0, c.option1, 0, 0};
    // Bit 1 of the target's type is what the filter asks, and `deeper` is of type 0x301. The
    // filter and the page are shared by the cases, so each round sets every input again.
    filter.SetFlag(0x301, 1, c.targetLinksShown, false);
    EXPECT_EQ(filter.IsVisible(link, false), c.shown) << c.name;
  }
}

TEST_F(LinkVisibility, AsRoutes) {
  struct Case {
    const char* name;
    uint8_t option1, option2;
    bool hierarchy;
    uint32_t kind;
    bool shown;
  };
  // For routes, 0x40 in option1 fixes the answer and 0x80 is that answer, so 0x40 hides and 0xC0
  // shows. Otherwise option2 decides: 0x01 admits every kind, 0x02 upward, 0x04 deeper and 0x08
  // same level. Thus 0x0E, the three single kinds together, still leaves out a link to another
  // site.
  const Case cases[] = {
      {"the hierarchy route is hidden", 0x00, 0x01, true, kKindLinkFirstDiscovery, false},
      {"unless 0x20", 0x20, 0x01, true, kKindLinkFirstDiscovery, true},
      {"fixed, hidden", 0x40, 0x01, false, kKindLinkUpward, false},
      {"fixed, shown", 0xC0, 0x00, false, kKindLinkWithinPage, true},
      {"every kind", 0x00, 0x01, false, kKindLinkOtherSite, true},
      {"upward", 0x00, 0x02, false, kKindLinkUpward, true},
      {"deeper", 0x00, 0x04, false, kKindLinkDeeper, true},
      {"same level", 0x00, 0x08, false, kKindLinkSameLevel, true},
      {"same level needs its bit", 0x00, 0x06, false, kKindLinkSameLevel, false},
      {"other kinds need every kind", 0x00, 0x0E, false, kKindLinkOtherSite, false},
  };
  for (const Case& c : cases) {
    // A link from a page to its own child is the hierarchy route. The ones from Make start at home
    // and are not.
    LINK* link = c.hierarchy ? map.Link(page, deeper, c.kind) : Make(c.kind);
    filter.Options = {0, c.option1, c.option2, 0};
    EXPECT_EQ(filter.IsVisible(link, true), c.shown) << c.name;
  }
}

TEST_F(LinkVisibility, HiddenTargetsMissingTargetsAndMissingPages) {
  LINK* link = Make(kKindLinkDeeper);
  // These options show every kind both as child and as route, so clearing bShowTo on the target is
  // the only reason for the links to vanish.
  filter.Options = {0x30, 0x20, 0x01, 0};
  EXPECT_TRUE(filter.IsVisible(link, false));
  EXPECT_TRUE(filter.IsVisible(link, true));
  deeper->bShowTo = 0;
  EXPECT_FALSE(filter.IsVisible(link, false));
  EXPECT_FALSE(filter.IsVisible(link, true));
  deeper->bShowTo = 1;

  link->ParentPage = nullptr;
  home->ParentPage = nullptr;
  link->Referenced = home;  // no page and a target without a parent: no hierarchy
  // The link's page and the target's parent are both null here. Comparing them as plain pointers
  // would call this the hierarchy route, and without 0x20 in the second byte the link would be
  // hidden.
  filter.Options = {0x30, 0x00, 0x01, 0};
  EXPECT_TRUE(filter.IsVisible(link, true));
  link->Referenced = nullptr;
  EXPECT_FALSE(filter.IsVisible(link, false));
  EXPECT_FALSE(filter.IsVisible(link, true));
}

// NumberObjects in the modes that ask the filters.
TEST(FilteredNumbering, EachModeAsksItsFilter) {
  MapBuilder map;
  PAGE* home = map.Page("index.html");
  PAGE* hidden = map.Child("hidden.html", home);
  hidden->bVisible = 0;
  IMAGE* below = map.Image("below.gif", hidden);
  map.Link(hidden, below, kKindLinkFirstDiscovery);
  IMAGE* logo = map.Image("logo.gif", home);
  map.Link(home, logo, kKindLinkFirstDiscovery);
  PAGE* two = map.Child("two.html", home);
  map.Link(two, hidden, kKindLinkDeeper);
  map.site->PublishFilter.SetFlag(0x400, 0, true, false);  // images published
  map.site->SearchFilter.Options[0] = 0x07;                // everything searched

  // The order is pages, then images, then links, each in the order they were added. The lists
  // below depend on it, and -1 stands for an object without a number.
  const auto numbers = [&] {
    std::vector<int32_t> out;
    for (const PAGE* o : map.site->Pages) out.push_back(o->ObjectNumber);
    for (const IMAGE* o : map.site->Images) out.push_back(o->ObjectNumber);
    for (const LINK* o : map.site->Links) out.push_back(o->ObjectNumber);
    return out;
  };
  struct Case {
    int mode;
    std::vector<int32_t> numbers;
  };
  // Pages home, hidden, two; images below, logo; links home->hidden,
  // hidden->below, home->logo, home->two (first discovery), two->hidden
  // (deeper). Links of first discovery are main routes, numbered whenever
  // both ends are.
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, {1, -1, 2, -1, -1, -1, -1, -1, 3, -1}},
      {5, {1, -1, 2, -1, -1, -1, -1, -1, 3, -1}},
      {3, {1, -1, 2, -1, 3, -1, -1, 4, 5, -1}},
      {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
  };
  // In mode 3 home and two get 1 and 2, and logo gets 3 because images are published. `below` gets
  // none, as it sits on the hidden page. The links home->logo and home->two follow with 4 and 5.
  // Mode 4 numbers the hidden page as well, but two->hidden is no main route and the search filter
  // has no route bits set, so it stays at -1.
  for (const Case& c : cases) {
    std::array<uint32_t, 6> counts{};
    // The same map is numbered again in each mode, so a run must also reset objects it skips:
    // after mode 0 has numbered all ten, mode 1 has to put seven of them back to -1.
    map.site->NumberObjects(c.mode, counts);
    EXPECT_EQ(numbers(), c.numbers) << "mode " << c.mode;
  }
}

}  // namespace
