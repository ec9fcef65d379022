#pragma once
// The map tree's pictures: the bitmap ids of its buttons and icons (the
// resource ids the pictures are known by, files "tree_<id>.png" of
// app/res), and the table that gives a display type's picture code its icon.
#include <wx/bitmap.h>

#include <array>
#include <cstdint>

namespace treepic {
// Buttons.
constexpr int kNotAnalysed = 115;
constexpr int kExpanded = 116;   // the expand and collapse set: shown while open
constexpr int kCollapsed = 117;  // and while closed
constexpr int kShowsSource = 118;
constexpr int kNone = 126;
constexpr std::array<int, 5> kButtons = {kNotAnalysed, kExpanded, kCollapsed, kShowsSource, kNone};
// The icon of every code the table does not know.
constexpr int kUnknownIcon = 123;
// Every icon of the code table, in bitmap id order.
constexpr std::array<int, 35> kIcons = {119, 120, 121, 122, 123, 127, 128, 129, 130, 131, 132, 137,
                                        139, 140, 141, 143, 165, 166, 167, 169, 170, 171, 172, 174,
                                        175, 176, 177, 197, 198, 199, 200, 201, 202, 209, 210};
}  // namespace treepic

// The icon (bitmap id) of picture code `code`: codes 1 to 32 and 0x1000 +
// the same number, by the map tree's table; the code of external and back
// links gives 143 when the item shows the link's source, else 130; any
// other code gives 123.
int IconBitmapOfCode(uint32_t code, bool showSource);

// The compiled-in picture of bitmap id `id` (not IsOk when there is none).
wxBitmap LoadTreeBitmap(int id);
