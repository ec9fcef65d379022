/*
 * Decodes a compiled-in PNG from memory on every call and passes it on as a bitmap or as icons. A
 * name with no picture gives an invalid image, which callers receive as an invalid bitmap or an
 * empty bundle.
 */
#include "res/picture_bitmaps.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "res/pictures.h"

namespace res {
namespace {

wxImage PictureImage(const std::string& name) {
  const EmbeddedPicture picture = FindEmbeddedPicture(name.c_str());
  if (!picture.data) return wxImage();
  // wxImage decodes PNG only through a registered handler and owns the one added here, so it is
  // added only when missing.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream stream(picture.data, picture.size);
  return wxImage(stream, wxBITMAP_TYPE_PNG);
}

std::string IconName(int resource) { return "icon_" + std::to_string(resource) + ".png"; }

}  // namespace

wxBitmap PictureBitmap(const std::string& name) {
  const wxImage image = PictureImage(name);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxBitmap ResourceIconBitmap(int resource) { return PictureBitmap(IconName(resource)); }

wxIconBundle ResourceIcons(int resource) {
  wxIconBundle icons;
  const wxImage image = PictureImage(IconName(resource));
  if (!image.IsOk()) return icons;
  for (int size : {32, 16}) {
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(size == image.GetWidth() ? image
                                                          : image.Scale(size, size, wxIMAGE_QUALITY_HIGH)));
    icons.AddIcon(icon);
  }
  return icons;
}

}  // namespace res
