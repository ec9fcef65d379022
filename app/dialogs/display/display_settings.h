#pragma once
// The state of the Display Options dialog: what it shows of a display
// filter and the map's two display bytes (CDisplayOptionsDlg::LoadSettings
// and StoreSettings turn one into the other, without a window).
//
// The nine categories each stand for some object types; a category is
// checked when its first type's objects are shown (flag 0x01), and storing
// it sets or clears both flags (objects shown, links to them shown) of its
// types. Pages, links, the server and the site have no category: their
// entries stay as they are.
//
// Storing writes only what differs from what the filter says already: a
// category the user left as it was keeps the flags of each of its types,
// and the link options (option byte 0 bits 0x10 and 0x20) change only when
// "Show Alternate Routes" or "Show All Objects" changed, so that storing
// what was loaded gives the same filter back. "Show All Objects" itself is
// always written (a filter with 0x01 but not 0x02 shows as off and is
// stored so).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>


struct DisplayCategory {
  int text;                     // text id of its row
  std::vector<uint16_t> codes;  // the types it sets; the first decides its check
  bool wholeGroup;              // every type of the first code's group too
};

constexpr size_t kDisplayCategoryCount = 9;
// The rows of the category list, in order.
const std::array<DisplayCategory, kDisplayCategoryCount>& DisplayCategories();

struct DisplayOptionsState {
  std::array<bool, kDisplayCategoryCount> checked{};
  bool showAll = false;
  bool showAlternateRoutes = false;
  bool withinPage = false;
  bool allowExpansion = false;
  int displayAs = 1;  // 0 link icons, 1 object icons

  bool operator==(const DisplayOptionsState& other) const;
  bool operator!=(const DisplayOptionsState& other) const { return !(*this == other); }
};
