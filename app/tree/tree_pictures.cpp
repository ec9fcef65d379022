#include "tree/tree_pictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <string>

#include "res/pictures.h"

namespace {

// Bitmap for code n and for code 0x1000 + n, n from 1; code 19 (external
// and back links) is decided by the show-source flag instead.
struct CodeRow {
  int normal;
  int second;
};
constexpr CodeRow kCodeTable[] = {
    {123, 169},  // 1 "Page", "Page/Text"
    {119, 165},  // 2 "Page/Form"
    {120, 167},  // 3 "Image"
    {137, 166},  // 4 "Gateway"
    {122, 122},  // 5 "Service/mailto"
    {139, 139},  // 6 "Service/ftp"
    {170, 170},  // 7 "Service/gopher"
    {209, 209},  // 8 "Service/wais"
    {171, 171},  // 9 "Service/news", "Service/snews"
    {141, 141},  // 10 "Service"
    {121, 121},  // 11 "Link"
    {131, 131},  // 12 "Link/Internal"
    {127, 127},  // 13 "Link/Hierarchy"
    {128, 128},  // 14 "Link/Above"
    {132, 132},  // 15 "Link/Below"
    {129, 129},  // 16 "Link/Within"
    {123, 123},  // 17 "Server"
    {123, 123},  // 18 "Site"
    {130, 130},  // 19 "Link/External", "Link/Back" (143 showing the source)
    {140, 140},  // 20 "Media"
    {197, 197},  // 21 "Media/Application"
    {172, 172},  // 22 "Media/Vistrel"
    {174, 174},  // 23 "Media/Audio"
    {175, 175},  // 24 "Media/Video"
    {202, 202},  // 25 "Text"
    {176, 176},  // 26 "Media/PostScript"
    {177, 177},  // 27 "Media/Microsoft Word File"
    {201, 201},  // 28 pages refused by robots rules and not analysed
    {198, 199},  // 29 "Media/Java App"
    {200, 123},  // 30 "Media/Acrobat PDF File"
    {123, 123},  // 31 none
    {210, 210},  // 32 "Service/telnet"
};
constexpr uint32_t kExternalCode = 19;
constexpr int kShowingSourceIcon = 143;

}  // namespace

int IconBitmapOfCode(uint32_t code, bool showSource) {
  const bool second = code > 0x1000;
  const uint32_t n = second ? code - 0x1000 : code;
  if (n < 1 || n > std::size(kCodeTable)) return treepic::kUnknownIcon;
  if (n == kExternalCode && showSource) return kShowingSourceIcon;
  const CodeRow& row = kCodeTable[n - 1];
  return second ? row.second : row.normal;
}

wxBitmap LoadTreeBitmap(int id) {
  const std::string name = "tree_" + std::to_string(id) + ".png";
  const EmbeddedPicture picture = FindEmbeddedPicture(name.c_str());
  if (!picture.data) return wxBitmap();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream stream(picture.data, picture.size);
  wxImage image(stream, wxBITMAP_TYPE_PNG);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
