// The texts of the map documents and their views.
#include "res/document_strings.h"

namespace {

// Unnamed-namespace type, so the StringRow of the other string tables can't clash with it.
struct StringRow {
  int id;
  const char* text;
};

// Texts come back with "%1" still in them; filling it is left to the caller. In kMapFilter "|"
// parts description from pattern and ";" parts two patterns of one type; the last pattern is "*"
// so that names without a dot match too.
constexpr StringRow kDocumentStrings[] = {
    {ids::kAnotherMapOpen,
     "Sorry, you cannot save this Vistrel because another Vistrel with the same name is "
     "currently open. (%1) "},
    {ids::kNoObjectsFound,
     "No objects found using the criteria you specified.\n\nSelect Retry to return to the "
     "search dialog and modify the criteria.\nSelect Cancel to abort the search operation."},
    {ids::kPreviousSearchResults, "Previous Search Results"},
    {ids::kSearchResults, "Search Results"},
    {ids::kCantOpenMapFile, "Can't Open Map File."},
    {ids::kWrongVersion, "Cant read Map file.  Wrong version."},
    {ids::kFileErrorCaption, "File Error"},
    {ids::kSaveChanges, "Save changes to %1?"},
    {ids::kReplaceFile, "%1 already exists.\nDo you want to replace it?"},
    {ids::kOpenTitle, "Open"},
    {ids::kSaveAsTitle, "Save As"},
    {ids::kSaveCopyTitle, "Save Copy As"},
    // GTK's file patterns are case-sensitive.
    {ids::kMapFilter, "Vistrels (*.vtl)|*.vtl;*.VTL|All Files (*.*)|*"},
    {ids::kMapExtension, "vtl"},
    {ids::kPrintPreviewTitle, "Print Preview"},
    {ids::kSearchRetry, "&Retry"},
};

}  // namespace

// Scans from the top and returns a string literal, which the caller must not free. An id of
// another table, such as 24, gives "".
const char* FindDocumentString(int id) {
  for (const StringRow& row : kDocumentStrings) {
    if (row.id == id) return row.text;
  }
  return "";
}
