// The pictures, buttons and colours of real items: every display type in
// each of its three variants, the tree's own cases (frames, robots,
// routes, links without expansion), and the text colour of each kind of
// item. The compiled-in pictures are the program's own, 25 x 25 and all
// different.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <set>

#include "map_builder.h"
#include "screenshots.h"
#include "tree/tree_pictures.h"
#include "tree_fixture.h"

namespace {

using namespace gui;
using namespace treetest;

TEST(TreePictures, EveryBitmapIdIsCompiledInAt25By25AndLooksLikeNoOther) {
  std::vector<int> ids(treepic::kButtons.begin(), treepic::kButtons.end());
  ids.insert(ids.end(), treepic::kIcons.begin(), treepic::kIcons.end());
  // The set below also catches an id that stands in both lists, because it would load the same
  // pixels twice.
  EXPECT_EQ(ids.size(), 40u);
  // Each entry is a whole picture as bytes: 25 * 25 * 3 = 1875 for the colours, then 625 more if
  // there is an alpha channel. Two pictures count as alike only if colours and transparency both
  // match.
  std::set<std::vector<unsigned char>> looks;
  OnUi([&] {
    for (int id : ids) {
      const wxBitmap bitmap = LoadTreeBitmap(id);
      EXPECT_TRUE(bitmap.IsOk()) << id;
      // EXPECT_TRUE lets the test go on, so a bitmap that failed to load has to be left out before
      // its size and pixels are read.
      if (!bitmap.IsOk()) continue;
      EXPECT_EQ(bitmap.GetWidth(), 25) << id;
      EXPECT_EQ(bitmap.GetHeight(), 25) << id;
      const wxImage image = bitmap.ConvertToImage();
      std::vector<unsigned char> pixels(image.GetData(), image.GetData() + 25 * 25 * 3);
      if (image.HasAlpha()) pixels.insert(pixels.end(), image.GetAlpha(), image.GetAlpha() + 25 * 25);
      EXPECT_TRUE(looks.insert(pixels).second) << "bitmap " << id << " looks like another";
    }
    return 0;
  });
}

// A map with one object per display type, listed in a results window.
struct TypeRow {
  // The high byte is the family and the low byte the type within it: 0x107 is in family 1, the
  // links.
  uint16_t code;
  const char* name;
  // The frame column applies with bFrame set, the robots column with bExcluded and bDynamic set.
  // Equal numbers in a row mean that the flags do not change the picture.
  int normal, frame, robots;  // bitmap ids
};
// Link rows repeat one number because the test sets no flags on links. The Page row {123, 169,
// 201} is the one the TreeCases tests below meet again in their pages.
const TypeRow kTypeRows[] = {
    {0x101, "Link/Internal", 131, 131, 131},
    {0x102, "Link/Hierarchy", 127, 127, 127},
    {0x103, "Link/Above", 128, 128, 128},
    {0x104, "Link/Below", 132, 132, 132},
    {0x105, "Link/Within", 129, 129, 129},
    {0x106, "Link/External", 130, 130, 130},
    {0x107, "Link/Back", 130, 130, 130},
    {0x100, "Link", 121, 121, 121},
    {0x201, "Service/mailto", 122, 122, 122},
    {0x202, "Service/ftp", 139, 139, 139},
    {0x203, "Service/gopher", 170, 170, 170},
    {0x204, "Service/news", 171, 171, 171},
    {0x207, "Service/snews", 171, 171, 171},
    {0x205, "Service/wais", 209, 209, 209},
    {0x206, "Service/telnet", 210, 210, 210},
    {0x200, "Service", 141, 141, 141},
    {0x303, "Page/Form", 119, 165, 201},
    {0x301, "Page", 123, 169, 201},
    {0x300, "Page/Text", 123, 169, 201},
    {0x400, "Image", 120, 167, 120},
    {0x500, "Gateway", 137, 166, 137},
    {0x602, "Media/Vistrel", 172, 172, 172},
    {0x603, "Media/Acrobat PDF File", 200, 123, 200},
    {0x604, "Media/Microsoft Word File", 177, 177, 177},
    {0x605, "Media/Java App", 198, 199, 198},
    {0x606, "Media/Audio", 174, 174, 174},
    {0x607, "Media/Video", 175, 174, 174},
    {0x608, "Media/PostScript", 176, 176, 176},
    {0x601, "Media/Application", 197, 197, 197},
    {0x600, "Media", 140, 140, 140},
    {0x700, "Server", 123, 123, 123},
    {0x800, "Site", 123, 123, 123},
    {0x900, "Text", 202, 202, 202},
};

// Makes 33 * 3 = 99 typed objects and one without a type, puts them in a single results list, and
// compares row i of the tree with the i-th object made.
TEST(TreePictures, EveryDisplayTypeShowsItsPictureInEachVariantAndUnknownOnesShowAPage) {
  EXPECT_EQ(std::size(kTypeRows), 33u);
  MapBuilder b;
  TreeWindow window("types");
  CMapTreeCtrl* tree = window.tree;
  enum Variant { kNormal, kFrame, kRobots };
  // The row pointer stays valid because it points into the constant table, not into a copy.
  struct Made {
    const TypeRow* row;
    Variant variant;
    MapObject* object;
  };
  std::vector<Made> made;
  MapObject* untyped = nullptr;
  OnUi([&] {
    PAGE* home = b.Page("index.html");
    b.site->HomePage = home;
    home->bDynamic = 0;
    int n = 0;
    auto list = std::make_unique<ObjectList>();
    for (const TypeRow& row : kTypeRows) {
      for (Variant variant : {kNormal, kFrame, kRobots}) {
        // The counter runs over all rows and variants, from object0.bin to object98.bin, so no two
        // objects share an address.
        const std::string address = "object" + std::to_string(n++) + ".bin";
        MapObject* object;
        // 0x107 >> 8 is 1, so a link is made, with a target of its own; 0x207 >> 8 is 2, so a
        // media object is made. For a link, the link itself goes into the list and its target does
        // not.
        if ((row.code >> 8) == 1) {
          MEDIA* target = b.Media(address.c_str(), home);
          object = b.Link(home, target, kKindLinkDeeper, "link");
        } else {
          MEDIA* media = b.Media(address.c_str(), home);
          // The robots variant is both excluded and not analysed, so two flags change together
          // here.
          media->bDynamic = variant == kRobots ? 1 : 0;
          media->bFrame = variant == kFrame ? 1 : 0;
          media->bExcluded = variant == kRobots ? 1 : 0;
          object = media;
        }
        EXPECT_TRUE(SetObjectTypeByCode(object->ObjectTypeRef, row.code)) << row.name;
        made.push_back({&row, variant, object});
        // The list and the vector grow in step. The comparison by index below depends on this
        // order.
        lst_Append(list.get(), object);
      }
    }
    MEDIA* odd = b.Media("untyped.bin", home);
    // A null entry is how an object has no type. It is appended last, which is why rows.back() is
    // checked for it.
    odd->ObjectTypeRef.entry = nullptr;
    untyped = odd;
    lst_Append(list.get(), untyped);
    // The tree takes the list over here, so everything must have been appended before;
    // RebuildAsList then makes the rows from it.
    tree->SetResultList(std::move(list));
    tree->RebuildAsList();
    return 0;
  });
  const std::vector<Row> rows = OnUi([&] { return Rows(*tree); });
  // The loop indexes rows by i, so a wrong count has to end the test here. The expected count is
  // 99 + 1 = 100.
  ASSERT_EQ(rows.size(), made.size() + 1);
  for (size_t i = 0; i < made.size(); ++i) {
    const Made& m = made[i];
    SCOPED_TRACE(std::string(m.row->name) + " variant " + std::to_string(m.variant));
    // For 0x605 this picks 198 for the normal variant, 199 for the frame and 198 for robots.
    const int expected = m.variant == kNormal ? m.row->normal : m.variant == kFrame ? m.row->frame : m.row->robots;
    EXPECT_EQ(rows[i].icon, expected);
    EXPECT_EQ(rows[i].button, treepic::kNone) << "a results item has no button";
    EXPECT_EQ(rows[i].depth, 0);
  }
  EXPECT_EQ(rows.back().icon, treepic::kUnknownIcon) << "an object of no known type";
  Screenshot(tree, "types");
}

// A map built by hand for the tree's own cases.
class TreeCases : public ::testing::Test {
 protected:
  // Home gets the children framed, excluded, deep and missing, and deep gets leaf. The off-site
  // page hangs on a first-discovery link, and two more links give leaf and deep a second way in.
  // The tests change flags on this map before they call Show.
  void SetUp() override {
    OnUi([&] {
      SITE& site = *b.site;
      home = b.Page("index.html");
      site.HomePage = home;
      home->bDynamic = 0;
      framed = b.Child("framed.html", home);
      framed->bFrame = 1;
      framed->bDynamic = 0;
      excluded = b.Child("private/secret.html", home);
      excluded->bExcluded = 1;  // refused by robots rules, not analysed
      deep = b.Child("deep.html", home);
      deep->bDynamic = 0;
      leaf = b.Child("deep/leaf.html", deep);
      leaf->bDynamic = 0;
      missing = b.Child("missing.html", home);
      // Cleared so that the page counts as not found; the colour test expects 0x0000FF for it.
      missing->bInstance = 0;
      offSite = b.Page("http://elsewhere.example.org/", home);
      LINK* first = b.Link(home, offSite, kKindLinkFirstDiscovery, "Elsewhere");
      first->bBetweenSites = 1;
      offSite->bDynamic = 0;
      // Leaf can now appear twice, as the child of deep and through this link, so tests pass the
      // link as the entry to tell the rows apart.
      deeper = b.Link(home, leaf, kKindLinkDeeper, "Leaf from home");
      // The off-site page links back to the home page's child: a route of
      // kind "to another site" that reaches `deep`.
      external = b.Link(offSite, deep, kKindLinkOtherSite, "Back in");
      return 0;
    });
  }

  // Shows the map with the home page open.
  void Show() {
    // Tests call this again after changing a site flag. Emptying the tree first means that no item
    // made under the old flag is left.
    OnUi([&] {
      tree->DeleteAllItems();
      tree->SetRoot(RootRecordOf(*b.site));
      tree->ExpandToLevel(2);
      return 0;
    });
  }
  // Takes the first row from the top that matches. A null entry accepts any entry, but showSource
  // must always match, so a route is found only when 1 is passed. With no match the caller gets an
  // empty Row, whose item is 0; tests assert on that before they use the rest.
  Row RowOf(MapObject* object, MapObject* entry = nullptr, uint8_t showSource = 0) {
    return OnUi([&] {
      for (const Row& row : Rows(*tree))
        if (row.object == object && (!entry || row.entry == entry) && row.showSource == showSource)
          return row;
      return Row{};
    });
  }

  MapBuilder b;
  PAGE* home = nullptr;
  PAGE* framed = nullptr;
  PAGE* excluded = nullptr;
  PAGE* deep = nullptr;
  PAGE* leaf = nullptr;
  PAGE* missing = nullptr;
  PAGE* offSite = nullptr;
  LINK* deeper = nullptr;
  LINK* external = nullptr;
  // Declared after the map, so it is destroyed before it and the tree never outlives the objects
  // its items point to. The tree pointer below is read from the window and has to come after it.
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
};

TEST_F(TreeCases, PagesShowTheirFrameAndRobotsPictures) {
  Show();
  // 169, 201 and 123 are the frame, robots and normal columns of the Page rows in kTypeRows.
  EXPECT_EQ(RowOf(framed).icon, 169);
  EXPECT_EQ(RowOf(excluded).icon, 201);
  EXPECT_EQ(RowOf(excluded).button, treepic::kNotAnalysed);
  EXPECT_EQ(RowOf(home).icon, 123);
  EXPECT_EQ(RowOf(deep).button, treepic::kCollapsed) << "an analysed page with children";
  EXPECT_EQ(RowOf(framed).button, treepic::kNone) << "an analysed page without children";
  Screenshot(tree, "pages");
}

TEST_F(TreeCases, ARouteOfAnExternalLinkShowsItsSourceOrTheLinksPicture) {
  OnUi([&] {
    ShowRoutes(*b.site);
    return 0;
  });
  struct Case {
    uint8_t linksAsIcons;
    int icon;
  } cases[] = {{1, 143}, {0, 123}};
  // With the flag at 0 the route shows 123, the normal picture of a page, for its source; with 1
  // it shows 143 instead. The button is the same both times.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.linksAsIcons));
    OnUi([&] {
      b.site->bLinksAsIcons = c.linksAsIcons;
      return 0;
    });
    Show();
    // Under `deep`: its child and the route from the off-site page.
    const Row route = RowOf(offSite, external, 1);
    ASSERT_NE(route.item, 0u) << OnUi([&] { return Describe(Rows(*tree)); });
    EXPECT_EQ(route.icon, c.icon);
    EXPECT_EQ(route.button, treepic::kShowsSource);
    EXPECT_EQ(route.linkItem, 1);
    Screenshot(tree, "route-" + std::to_string(c.linksAsIcons));
  }
}

TEST_F(TreeCases, ALinkItemHasNoButtonWithoutLinkExpansion) {
  OnUi([&] {
    ShowLinks(*b.site);
    return 0;
  });
  // Without expansion the link shows as itself; with it, its target in
  // its place, which has nothing to show.
  struct Case {
    uint8_t allow;
  } cases[] = {{0}, {1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.allow));
    OnUi([&] {
      b.site->bAllowExpansion = c.allow;
      return 0;
    });
    Show();
    // The row's object is leaf in both rounds, whether the link shows as itself or as its target,
    // so one lookup serves both.
    const Row link = RowOf(leaf, deeper);
    ASSERT_NE(link.item, 0u) << OnUi([&] { return Describe(Rows(*tree)); });
    EXPECT_EQ(link.button, treepic::kNone);
    EXPECT_EQ(link.linkItem, 1);
    EXPECT_EQ(link.depth, 1);
    // A click on its button expands nothing.
    ClickItem(tree, link.item, Part::kButton);
    // The click arrives as an event. Waiting for the selection proves it was handled; without
    // that, finding no child would prove nothing.
    EXPECT_TRUE(UiWaitFor([&] { return tree->IsSelected(link.item); }));
    EXPECT_EQ(OnUi([&] { return tree->GetFirstChild(link.item); }), 0u);
    // Otherwise the next round's click could count as the second half of a double click.
    AwaitDoubleClickTime();
  }
}

TEST_F(TreeCases, ALinkedPageWithChildrenExpandsUnderItsLinkWhenTheMapAllowsIt) {
  OnUi([&] {
    ShowLinks(*b.site);
    b.site->bAllowExpansion = 1;
    // This child is what makes leaf expandable under its link; in the test before, leaf has none
    // and shows no button.
    b.Child("deep/leaf/below.html", leaf);
    return 0;
  });
  Show();
  const Row link = RowOf(leaf, deeper);
  ASSERT_NE(link.item, 0u);
  EXPECT_EQ(link.button, treepic::kCollapsed);
  ClickItem(tree, link.item, Part::kButton);
  ASSERT_TRUE(UiWaitFor([&] { return tree->GetFirstChild(link.item) != 0; }));
  // The tree's own RowOf turns the item into a row number, which indexes the list from Rows.
  const Row below = OnUi([&] { return Rows(*tree)[size_t(tree->RowOf(tree->GetFirstChild(link.item)))]; });
  EXPECT_EQ(below.linkItem, 1) << "children of a link item inherit the flag";
  EXPECT_EQ(below.colour, 0x208010u);
  Screenshot(tree, "expanded-link");
}

TEST_F(TreeCases, EachKindOfItemHasItsTextColour) {
  OnUi([&] {
    ShowLinks(*b.site);
    ShowRoutes(*b.site);
    b.site->bAllowExpansion = 0;
    // A hidden page between the home page and an object to reveal.
    deep->bVisible = 0;
    return 0;
  });
  Show();
  OnUi([&] {
    tree->RevealObject(leaf);
    return 0;
  });
  // The rows are copied when the array is built, after the reveal and before the tree is expanded
  // further. For deep the entry is the page itself, which picks its own row and not one shown
  // through a link.
  struct Case {
    const char* name;
    Row row;
    uint32_t colour;
  } cases[] = {
      {"a page", RowOf(framed), 0x000000},
      {"between sites", RowOf(offSite), 0xFF0000},
      {"a link", RowOf(leaf, deeper), 0x208010},
      {"not found", RowOf(missing), 0x0000FF},
      {"hidden on the route", RowOf(deep, deep), 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.row.item, 0u) << OnUi([&] { return Describe(Rows(*tree)); });
    EXPECT_EQ(c.row.colour, c.colour);
    // The drawn colour and the colour stored in the item's record are read separately and have to
    // agree.
    EXPECT_EQ(OnUi([&] { return tree->GetItemData(c.row.item)->Colour; }), c.colour);
  }
  // The first-discovery route of a page is a link item without green.
  OnUi([&] {
    // Level 0 means no limit, so framed opens too and the route below it becomes a row.
    tree->ExpandToLevel(0);
    return 0;
  });
  // The route row stands for this link but shows its source, so it is looked up with home as the
  // object and the link as the entry.
  LINK* route = OnUi([&] { return PAGE::FindLinkTo(home->Links[kLinksFirstDiscovery], framed); });
  const Row hierarchy = RowOf(home, route, 1);
  ASSERT_NE(hierarchy.item, 0u) << OnUi([&] { return Describe(Rows(*tree)); });
  EXPECT_EQ(hierarchy.linkItem, 1);
  EXPECT_EQ(hierarchy.colour, 0x000000u);
  Screenshot(tree, "colours");
}

TEST_F(TreeCases, APrintedPageShowsThePicturesOnWhite) {
  OnUi([&] {
    ShowLinks(*b.site);
    ShowRoutes(*b.site);
    return 0;
  });
  Show();
  const std::string path = ScreenshotFolder() + "/TreeCases.APrintedPageShowsThePicturesOnWhite-page-1.png";
  OnUi([&] {
    wxBitmap paper(500, 700);
    wxMemoryDC dc(paper);
    dc.SetBackground(*wxWHITE_BRUSH);
    // A new bitmap has no defined content; without the fill, the dark pixels counted below could
    // be leftovers.
    dc.Clear();
    EXPECT_EQ(tree->BeginPrint(&dc, 0, 0), 1);
    tree->PrintPage(nullptr, &dc, 1, 0, 0);
    // The bitmap must be released from the DC before it is converted or saved.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = paper.ConvertToImage();
    // The home page's icon, where the first row's icon stands, is drawn.
    int dark = 0;
    // Covers x from 77 to 101, one picture width of 25, over the height of the first row. White
    // has a red value of 255 and adds nothing, so the count comes from what was drawn.
    for (int x = 48 + 4 + 25; x < 48 + 4 + 50; ++x)
      for (int y = 48; y < 48 + tree->RowHeight(); ++y)
        dark += image.GetRed(x, y) < 128;
    EXPECT_GT(dark, 20);
    paper.SaveFile(path, wxBITMAP_TYPE_PNG);
    return 0;
  });
}

}  // namespace
