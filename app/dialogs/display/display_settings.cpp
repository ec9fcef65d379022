/*
 * Keeps the fixed table that ties each category row to object type codes, and compares two dialog
 * states field by field.
 */
#include "dialogs/display/display_settings.h"

#include "res/explore_texts.h"

const std::array<DisplayCategory, kDisplayCategoryCount>& DisplayCategories() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Only the Internet row covers its whole group.
  static const std::array<DisplayCategory, kDisplayCategoryCount> rows = {{
      {txt::kCategoryApplications, {0x0601, 0x0603, 0x0604, 0x0605}, false},
      {txt::kCategoryAudio, {0x0606}, false},
      {txt::kCategoryGateways, {0x0500}, false},
      {txt::kCategoryImages, {0x0400}, false},
      {txt::kCategoryInternet, {0x0200}, true},
      {txt::kCategoryText, {0x0900, 0x0608}, false},
      {txt::kCategoryUnrecognized, {0x0600}, false},
      {txt::kCategoryVideo, {0x0607}, false},
      {txt::kCategoryVistrels, {0x0602}, false},
  }};
  return rows;
}

bool DisplayOptionsState::operator==(const DisplayOptionsState& other) const {
  return checked == other.checked && showAll == other.showAll &&
         showAlternateRoutes == other.showAlternateRoutes && withinPage == other.withinPage &&
         allowExpansion == other.allowExpansion && displayAs == other.displayAs;
}
