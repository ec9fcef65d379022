/*
 * Checks the items of a map window against the pictures and colours their objects call for, and
 * works dialog controls by clicks and picks. ExpectPicturesByType takes its items from ShownItems,
 * then returns to the user-interface thread once per item for the object's flags. ChooseIn and
 * SetCheckBox make that hop themselves; FindObjectOf, ParentObjectOf and SelectedText read
 * directly and leave it to the caller.
 */
#include "scenario_steps.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ctrlsub.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include "control_input.h"
#include "controls/owner_draw_list.h"
#include "gui_app.h"
#include "map_description.h"
#include "scenario.h"
#include "tree/map_tree_ctrl.h"
#include "types/object_types.h"

namespace scenario {

using gui::Click;
using gui::ClickAt;
using gui::ControlOf;
using gui::OnUi;
using gui::UiWaitFor;

namespace {

// The pictures of the display types a map of the site shows: normal, first
// reached through a frame, refused by robots.txt (bitmap ids).
struct TypePictures {
  const char* type;
  int normal, frame, robots;
};
// Looked up by the whole type name, so the order of rows does not matter, even where one name
// begins another ("Page", "Page/Form").
const TypePictures kTypePictures[] = {
    {"Page/Form", 119, 165, 201},      {"Page", 123, 169, 201},
    {"Image", 120, 167, 120},          {"Gateway", 137, 166, 137},
    {"Service/mailto", 122, 122, 122}, {"Service/ftp", 139, 139, 139},
    {"Service/news", 171, 171, 171},   {"Service/telnet", 210, 210, 210},
    {"Service", 141, 141, 141},        {"Media/Java App", 198, 199, 198},
    {"Media/Audio", 174, 174, 174},    {"Media/Video", 175, 174, 174},
    {"Media", 140, 140, 140},
};

}  // namespace

void ExpectPicturesByType(const WebSite& site, CMapTreeCtrl* tree) {
  const std::vector<ShownItem> items = ShownItems(tree);
  const std::string described = Describe(items);
  // The closing slash ends the port number, so a port that merely begins with the same digits does
  // not pass for this site.
  const std::string ours = site.Url("/");
  for (const ShownItem& item : items) {
    SCOPED_TRACE(item.text);
    // Copies everything needed while on the user-interface thread, so the checks below never touch
    // the object. A missing type becomes "?", which has no row in the table and fails the
    // assertion.
    const auto [type, instance, excluded, frame, url] = OnUi([&] {
      const DocumentObject* object = AsDocument(item.object);
      const ObjectTypeEntry* entry = item.object ? item.object->ObjectTypeRef.entry : nullptr;
      return std::make_tuple(std::string(entry && entry->name ? entry->name : "?"),
                             object && object->bInstance, object && object->bExcluded,
                             object && object->bFrame, UrlTextOf(object));
    });
    const auto* pictures = std::find_if(std::begin(kTypePictures), std::end(kTypePictures),
                                        [&](const TypePictures& p) { return type == p.type; });
    ASSERT_NE(pictures, std::end(kTypePictures)) << "no picture known for " << type << "\n" << described;
    // Exclusion goes before the frame: an excluded "Page" reached through a frame must show 201,
    // and 169 only when it is not excluded.
    EXPECT_EQ(item.icon, excluded ? pictures->robots : frame ? pictures->frame : pictures->normal)
        << type << "\n" << described;
    // The values are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. The order matters: a link
    // item is green even when its object was not found.
    const uint32_t colour = item.linkItem          ? 0x208010
                            : !instance            ? 0x0000FF
                            : url.rfind(ours, 0) != 0 ? 0xFF0000
                                                   : 0x000000;
    EXPECT_EQ(item.colour, colour) << url << "\n" << described;
  }
}

// The first match in the order of the lists below wins; later matches do not replace it.
MapObject* FindObjectOf(const SITE& map, const std::string& url) {
  MapObject* found = nullptr;
  const auto look = [&](const auto& list) {
    for (auto* object : list)
      if (!found && UrlTextOf(object) == url) found = object;
  };
  look(map.Pages);
  look(map.Images);
  look(map.Gateways);
  look(map.Media);
  look(map.Internet);
  return found;
}

std::string TextOf(const char* text) { return text ? text : ""; }

std::string SelectedText(wxWindow* control) {
  if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control))
    return std::string(items->GetStringSelection().utf8_str());
  return "<no list>";
}

void ChooseIn(wxWindow* dialog, int id, const std::string& text) {
  wxWindow* control = OnUi([&] { return ControlOf(dialog, id); });
  // A failed assertion leaves only this helper; the calling test runs on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(gui::Choose(control, text)) << "no entry " << text << " in control " << id;
}

void SetCheckBox(wxWindow* dialog, int id, bool on) {
  auto* box = dynamic_cast<wxCheckBox*>(OnUi([&] { return ControlOf(dialog, id); }));
  ASSERT_NE(box, nullptr) << "no check box " << id;
  // A click toggles the box, so one already in the wanted state must not be clicked.
  if (OnUi([&] { return box->GetValue(); }) == on) return;
  Click(box);
  ASSERT_TRUE(UiWaitFor([&] { return box->GetValue() == on; })) << "check box " << id;
}

// Rows stand in display order with a parent above its children, so the first shallower row going
// up is the parent. With depths 0, 1, 2, 1, the last row passes over 2 and 1 and finds row 0. A
// top item gives null.
MapObject* ParentObjectOf(CMapTreeCtrl* tree, NodeItem item) {
  const int depth = tree->DepthOf(item);
  for (int row = tree->RowOf(item) - 1; row >= 0; --row) {
    const NodeItem above = tree->ItemAtRow(row);
    if (tree->DepthOf(above) < depth) {
      const CNodeItemRecord* record = tree->GetItemData(above);
      return record ? record->Object : nullptr;
    }
  }
  return nullptr;
}

}  // namespace scenario
