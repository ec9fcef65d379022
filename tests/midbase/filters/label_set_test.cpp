// Label sets: defaults, selectors by type and group, their file body, and
// the label texts they compose.
#include "filters/label_set.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "map_builder.h"
#include "platform/folders.h"
#include "record_bodies.h"
#include "types/object_types.h"

namespace {

// The lookup result is used without a null check, so pass registered codes only. The index is also
// the entry's position in the file body.
size_t IndexOf(uint16_t code) { return FindObjectType(code)->index; }

TEST(LabelSet, DefaultsFromConstructionAndRegistry) {
  // Construction sets only the three set-wide values. The entries per type come from InitDefaults,
  // which must run before labels are looked up or set.
  CLabelSet set;
  EXPECT_EQ(set.bSameForAll, 0);
  EXPECT_EQ(set.DefaultPrimary, 0x1000000u);
  EXPECT_EQ(set.DefaultSecondary, 0x40u);
  EXPECT_TRUE(set.Entries.empty());
  ASSERT_EQ(set.InitDefaults(), 0);
  uint32_t primary = 0, secondary = 0;
  ASSERT_EQ(set.GetLabels(0x301, &primary, &secondary), 0);
  EXPECT_EQ(primary, 0x1u);
  EXPECT_EQ(secondary, 0x1000000u);
  ASSERT_EQ(set.GetLabels(0x100, &primary, &secondary), 0);
  EXPECT_EQ(primary, 0x1000000u);
  EXPECT_EQ(secondary, 0x800000u);
  EXPECT_EQ(set.GetLabels(0x999, &primary, &secondary), -1);
}

TEST(LabelSet, SetLabelsByTypeAndGroup) {
  CLabelSet set;
  set.InitDefaults();
  // With the last argument true the code only names a group by its high byte: 0x201 >> 8 is 0x02,
  // so each 0x02xx entry changes.
  EXPECT_EQ(set.SetLabels(0x201, 0x10, 0x20, true), 0);
  for (const LabelEntry& entry : set.Entries) {
    const bool services = (entry.code >> 8) == 0x02;
    // Comparing with `services` checks both directions: types in the group have the new pair, and
    // no type outside it does.
    EXPECT_EQ(entry.primary == 0x10 && entry.secondary == 0x20, services) << std::hex << entry.code;
  }
  EXPECT_EQ(set.SetLabels(0x400, 0x80, 0x1, false), 0);
  uint32_t primary = 0, secondary = 0;
  set.GetLabels(0x400, &primary, &secondary);
  EXPECT_EQ(primary, 0x80u);
  // Both forms refuse what matches nothing: 0xA01 names group 0x0A, which has no types, and 0x999
  // is not a registered type.
  EXPECT_EQ(set.SetLabels(0xA01, 1, 1, true), -1);
  EXPECT_EQ(set.SetLabels(0x999, 1, 1, false), -1);
}

TEST(LabelSet, BodyReadsBackAndSkipsUnknownTypes) {
  CLabelSet set;
  set.InitDefaults();
  set.bSameForAll = 1;
  set.DefaultPrimary = 0x800;
  set.SetLabels(0x400, 0x10000, 0x80, false);
  set.SetLabels(0x500, 0x40000, 0x80000, false);
  std::vector<uint8_t> body = BodyOf(set);
  // The 17 leading bytes are a word of 1, the one-byte bSameForAll, the two default labels and the
  // entry count, with words stored low byte first. So 0x800 appears as 0, 8, 0, 0. Each of the 33
  // entries then takes 12 bytes.
  ASSERT_EQ(body.size(), 17u + 12 * kObjectTypeCount);
  EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 17),
            (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 8, 0, 0, 0x40, 0, 0, 0, 33, 0, 0, 0}));

  CLabelSet read;
  read.InitDefaults();
  ASSERT_EQ(LoadBody(read, body), 0);
  EXPECT_EQ(BodyOf(read), body);

  // An entry of a type no longer registered is ignored; the others load.
  const size_t image = 17 + 12 * IndexOf(0x400) + 8;
  // An entry holds its two 4-byte labels first and its type code at byte 8, low byte first, so
  // these two writes turn 0x400 into 0x0A99.
  body[image] = 0x99;
  body[image + 1] = 0x0A;
  CLabelSet partial;
  partial.InitDefaults();
  ASSERT_EQ(LoadBody(partial, body), 0);
  uint32_t primary = 0, secondary = 0;
  partial.GetLabels(0x400, &primary, &secondary);
  EXPECT_EQ(primary, 0x10000u);  // the registry's default
  // The body held 0x10000 for the primary too, so only the secondary tells the cases apart: 0x40
  // is the default kept, 0x80 would be the value from the body.
  EXPECT_EQ(secondary, 0x40u);
  partial.GetLabels(0x500, &primary, &secondary);
  EXPECT_EQ(primary, 0x40000u);

  CLabelSet truncated;
  truncated.InitDefaults();
  // Cutting 3 bytes leaves the last 12-byte entry incomplete, which fails the whole load.
  EXPECT_EQ(LoadBody(truncated, std::vector<uint8_t>(body.begin(), body.end() - 3)), kRfShortRead);
  // Byte 13 is the low byte of the count, so 33 becomes 255: 255 * 12 = 3060 bytes asked for where
  // 396 follow.
  body[13] = 0xFF;  // a count beyond the file
  EXPECT_EQ(LoadBody(truncated, body), kRfShortRead);
}

TEST(LabelSet, CopyInitialisesFirst) {
  CLabelSet source;
  source.InitDefaults();
  source.bSameForAll = 1;
  source.SetLabels(0x600, 0x20, 0x10, true);
  CLabelSet copy;
  // `copy` has no entries at this point, so Copy must create them itself before taking over the
  // labels. It returns its own object, which allows chaining.
  EXPECT_EQ(&copy.Copy(source), &copy);
  EXPECT_EQ(BodyOf(copy), BodyOf(source));
}

class LabelText : public ::testing::Test {
 protected:
  LabelText() {
    home = map.Page("index.html");
    home->Name = map.site->Pool.Intern("Home");
    page = map.Child("a/b.html", home);
    image = map.Image("logo.gif", home);
    gateway = map.Gateway("cgi-bin/find.pl", home);
    link = map.Link(home, page, kKindLinkDeeper, "Anchor", "a/b.html#x");
    // This points into the map's site, so labels set through it are the ones NodeLabelText finds,
    // and it must not outlive `map`.
    set = &map.site->LabelSet;
  }

  // The label of `object` with `primary` and `secondary` for its type.
  std::string With(const MapObject* object, uint32_t primary, uint32_t secondary = 0,
                   bool askSource = false) {
    // The labels are set for the object's whole type and stay set after the call, so a later label
    // of any object of that type uses them. The object must have a type entry.
    set->SetLabels(object->ObjectTypeRef.entry->code, primary, secondary, false);
    return set->LabelText(object, askSource);
  }

  MapBuilder map;
  PAGE* home;
  PAGE* page;
  IMAGE* image;
  GATEWAY* gateway;
  LINK* link;
  CLabelSet* set;
};

TEST_F(LabelText, SameForAllLabelsLinksByTheirTextOrTheTargetsAddress) {
  set->bSameForAll = 1;
  EXPECT_EQ(set->LabelText(link, false), "Anchor");
  // An empty text counts as no text. The label then falls to an address, and askSource chooses
  // whether the link's target or its source supplies it.
  link->HyperLink = map.site->Pool.Intern("");
  EXPECT_EQ(set->LabelText(link, false), "a/b.html");
  EXPECT_EQ(set->LabelText(link, true), "index.html");
}

TEST_F(LabelText, EachSelector) {
  StringPool& pool = map.site->Pool;
  page->Title = pool.Intern("The Title");
  page->PageSize = 1234;
  // Read as signed 32 bits, 0xFFFFFFFE is -2, the text expected below.
  page->TotalSize = 0xFFFFFFFE;
  lst_Append(&page->Headings, pool.Intern("First"));
  page->PublicNotes = pool.Intern("notes");
  page->Name = pool.Intern("B");
  image->AltString = pool.Intern("Logo");
  image->ImageMap = page;
  gateway->bPost = 1;
  gateway->Language = 2;
  gateway->ReturnType = 3;
  struct Case {
    const char* name;
    const MapObject* object;
    uint32_t selector;
    bool askSource;
    std::string text;
  };
  const Case cases[] = {
      {"name", page, kLabelName, false, "B"},
      {"public notes", page, kLabelPublicNotes, false, "notes"},
      {"full URL", page, kLabelFullUrl, false, "http://www.example.com/docs/a/b.html"},
      {"MIME type", page, kLabelMimeType, false, "text/html"},
      {"link URL", page, kLabelLinkUrl, false, "a/b.html"},
      {"full path", page, kLabelFullPath, false, "/docs/a/b.html"},
      {"title", page, kLabelTitle, false, "The Title"},
      {"size", page, kLabelSize, false, "1234"},
      {"load size is a signed 32-bit number", page, kLabelLoadSize, false, "-2"},
      {"first heading", page, kLabelFirstHeading, false, "First"},
      {"alt string", image, kLabelAltString, false, "Logo"},
      {"image map label", image, kLabelImageMap, false, "B"},
      {"method", gateway, kLabelMethod, false, "Post"},
      {"language", gateway, kLabelLanguage, false, "'C'"},
      {"return type", gateway, kLabelReturnType, false, "URL or HTML"},
      {"a link's real URL", link, kLabelRealUrl, false, "a/b.html#x"},
      {"a link's target", link, kLabelCorresponding, false, "B"},
      {"a link's source", link, kLabelCorresponding, true, "Home"},
      {"a link's target's name", link, kLabelName, false, "B"},
      {"a link's target's URL", link, kLabelFullUrl, false,
       "http://www.example.com/docs/a/b.html"},
      {"hyperlink text", link, kLabelHyperlinkText, false, "Anchor"},
      {"title of a class without one", image, kLabelTitle, false, "logo.gif"},
      {"a link's own real URL only", page, kLabelRealUrl, false, "a/b.html"},
      {"two bits are no selector", page, kLabelName | kLabelTitle, false, "a/b.html"},
  };
  for (const Case& c : cases) {
    // Pages shown by other objects' labels are labelled by their name.
    set->SetLabels(0x301, kLabelName, 0, false);
    // With overwrites the 0x301 entry whenever the object is such a page, hence the reset in each
    // round. Without it, the "first heading" case would still be in force at "image map label",
    // which would give "First" instead of "B".
    EXPECT_EQ(With(c.object, c.selector, 0, c.askSource), c.text) << c.name;
  }
  gateway->bPost = 0;
  // A language number without a name gives "Unknown" rather than an empty text, so the secondary
  // label is not tried.
  gateway->Language = 9;
  EXPECT_EQ(With(gateway, kLabelMethod), "Get");
  EXPECT_EQ(With(gateway, kLabelLanguage), "Unknown");
}

TEST_F(LabelText, EmptyOrUnknownPrimaryFallsToTheSecondary) {
  page->Name = map.site->Pool.Intern("B");
  page->Title = map.site->Pool.Intern("");
  EXPECT_EQ(With(page, kLabelTitle, kLabelName), "B");
  // kUnknownSize means there is no size to show, so it falls through like an empty title instead
  // of being printed as a number.
  page->PageSize = kUnknownSize;
  EXPECT_EQ(With(page, kLabelSize, kLabelName), "B");
  // Neither gives a text: a page's address as given, a link's RealURL.
  page->Name = nullptr;
  EXPECT_EQ(With(page, kLabelSize, kLabelTitle), "a/b.html");
  link->HyperLink = nullptr;
  // With the target's address gone and no hyperlink text, both selectors fail for the link,
  // leaving its own RealURL. The page has nothing further to fall back on and gives an empty
  // label.
  page->ObjectURL.reset();
  EXPECT_EQ(With(link, kLabelHyperlinkText, kLabelLinkUrl), "a/b.html#x");
  EXPECT_EQ(With(page, kLabelSize, kLabelTitle), "");
}

TEST_F(LabelText, ModificationDateInTheCLibraryForm) {
  const char* oldTz = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // `oldTz` serves only to tell an unset TZ from a set one.
  const std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // A German locale is active so that a locale-dependent formatter would show up: the label must
  // keep the English names, the day padded to two columns and the trailing newline.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the test needs de_DE.UTF-8";
  page->ObjectURL->date = 1000000000;
  EXPECT_EQ(With(page, kLabelModificationDate), "Sun Sep  9 01:46:40 2001\n");
  // A date of -1 counts as unknown and gives no text, so the label falls to the page's address.
  page->ObjectURL->date = -1;
  EXPECT_EQ(With(page, kLabelModificationDate), "a/b.html");
  std::setlocale(LC_ALL, "C");
  if (oldTz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(LabelText, FullPathIsCutTo255Characters) {
  // "/docs/" and the 305-character name make 311 characters. The first 255 are kept, which is the
  // folder and 249 of the x's, so the ending is lost.
  const std::string longName = std::string(300, 'x') + ".html";
  PAGE* deep = map.Page(longName.c_str(), home);
  const std::string label = With(deep, kLabelFullPath);
  EXPECT_EQ(label.size(), 255u);
  EXPECT_EQ(label, ("/docs/" + longName).substr(0, 255));
}

TEST_F(LabelText, CyclesFallBackToTheTypesDefaultLabel) {
  image->AltString = map.site->Pool.Intern("Logo");
  image->ImageMap = image;  // an image that is its own image map
  // Primary and secondary both lead back to the same image, so neither can yield a text. The
  // lookup must notice the loop and finish with the alt string.
  EXPECT_EQ(With(image, kLabelImageMap, kLabelImageMap), "Logo");
  page->Name = map.site->Pool.Intern("B");
  EXPECT_EQ(With(page, kLabelCorresponding), "B");  // a page shows itself
  set->bSameForAll = 1;
  set->DefaultPrimary = kLabelCorresponding;
  set->DefaultSecondary = kLabelCorresponding;
  // Both defaults now ask for the other end: the link leads to the page, and the page leads to
  // itself. The type's own label ends the loop for both objects.
  EXPECT_EQ(set->LabelText(link, false), "B");
  EXPECT_EQ(set->LabelText(page, false), "B");
}

TEST_F(LabelText, LongImageMapChainsEndQuickly) {
  IMAGE* previous = image;
  for (int i = 0; i < 2000; ++i) {
    IMAGE* next = map.Image(("chain" + std::to_string(i) + ".gif").c_str(), home);
    previous->ImageMap = next;
    previous = next;
  }
  previous->AltString = map.site->Pool.Intern("last");
  // This closes a ring of 2001 images. As both selectors follow the image map, trying each at
  // every step would double the work per image, so the lookup has to bound its depth or its
  // retries. Only a non-empty label is required, not a particular one.
  previous->ImageMap = image;
  const std::string label = With(image, kLabelImageMap, kLabelImageMap);
  EXPECT_FALSE(label.empty());
}

TEST_F(LabelText, NodeLabelUsesTheObjectsOwnMap) {
  page->Name = map.site->Pool.Intern("B");
  set->SetLabels(0x301, kLabelName, 0, false);
  EXPECT_EQ(NodeLabelText(page, false), "B");
  EXPECT_EQ(NodeLabelText(link, false), NodeLabelText(link, false));
  EXPECT_EQ(NodeLabelText(map.site.get(), false), "http://www.example.com/docs/index.html");
  image->ParentPage = nullptr;  // no page: no map to label it
  EXPECT_EQ(NodeLabelText(image, false), "");
  EXPECT_EQ(NodeLabelText(nullptr, false), "");
  EXPECT_EQ(set->LabelText(nullptr, false), "");
}

}  // namespace
