#include "res/strings.h"

namespace {

struct StringRow {
  int id;
  const char* text;
};

constexpr StringRow kStrings[] = {
    {ids::kExpandedMark, "<< "},
    {ids::kCompactMark, " >>"},
    {ids::kOpeningFormat, "Opening %s..."},
    {ids::kSavingFormat, "Saving %s..."},
    {ids::kSplashLine1, "Version 1.0"},
    {ids::kSplashLine2, "Copyright \xC2\xA9 Orvale"},
    {ids::kSplashLine3, "Maps a site as its links show it"},
    {ids::kReady, "Ready"},
    {ids::kTreeWindowFull, "Window Full -- Too Many Nodes"},
    {ids::kTreeWindowFullCaption, "ERROR"},
    {ids::kTreeNoRoute, "Can't find object LINK points to!"},
    {ids::kTreeNoRouteCaption, "Orvale"},
};

}  // namespace

const char* LoadString(int id) {
  for (const StringRow& row : kStrings) {
    if (row.id == id) return row.text;
  }
  return "";
}
