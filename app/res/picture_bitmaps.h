#pragma once
// The compiled-in pictures as wx bitmaps.
#include <wx/bitmap.h>
#include <wx/iconbndl.h>

#include <string>

namespace res {
// The picture of file `name` (such as "toolbar_10.png"); an invalid bitmap
// when there is none.
wxBitmap PictureBitmap(const std::string& name);
// The icon of resource `resource` ("icon_<resource>.png") at 32 x 32 and
// scaled to 16 x 16; empty when there is none.
wxIconBundle ResourceIcons(int resource);
wxBitmap ResourceIconBitmap(int resource);
}  // namespace res
