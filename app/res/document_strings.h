#pragma once
// The texts of the map documents and their views (res/document_strings.cpp).
// LoadString (res/strings.h) reads them too.
namespace ids {
constexpr int kAnotherMapOpen = 18;        // "Sorry, you cannot save ... (%1) "
constexpr int kNoObjectsFound = 440;       // the empty search's question
constexpr int kPreviousSearchResults = 441;  // its caption
constexpr int kSearchResults = 449;        // "Search Results"
constexpr int kCantOpenMapFile = 61216;    // "Can't Open Map File."
constexpr int kWrongVersion = 61217;       // "Cant read Map file.  Wrong version."
constexpr int kFileErrorCaption = 1301;    // "File Error"
constexpr int kSaveChanges = 1302;         // "Save changes to %1?"
constexpr int kReplaceFile = 1303;         // "%1 already exists.\nDo you want to replace it?"
constexpr int kOpenTitle = 1304;           // the Open dialog's title
constexpr int kSaveAsTitle = 1305;         // the Save As dialog's title
constexpr int kSaveCopyTitle = 1306;       // its title when the document keeps its path
constexpr int kMapFilter = 1307;           // the Open and Save As dialogs' file types
constexpr int kMapExtension = 1308;        // "vtl"
constexpr int kPrintPreviewTitle = 1309;   // the preview window's title
constexpr int kSearchRetry = 1310;         // the empty search's Retry button
}  // namespace ids

// The string `id` of the documents' table, or "" when it has none.
const char* FindDocumentString(int id);
