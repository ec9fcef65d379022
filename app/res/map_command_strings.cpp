/*
 * Maps the string ids of the search, compare, statistics and publish windows to their English
 * texts. One constant table holds the pairs, and a lookup scans it and answers null for ids that
 * belong elsewhere. Nothing changes at run time, so there is no order of calls to keep.
 */
#include "res/map_command_strings.h"

namespace {

// Pairs an id with a literal; the row does not own its text.
struct StringRow {
  int id;
  const char* text;
};

// Some rows serve more than one list, so a changed text shows in each: "Images" is both an object
// type of the search and a row of the publish list. kObjectsFound is a printf format whose "%ld"
// needs a long argument, while the publish messages mark the path with "%1". Both kinds must keep
// their markers when reworded.
constexpr StringRow kMapCommandStrings[] = {
    {ids::kChangedAndNewTitle, "Changed and New Objects"},
    {ids::kOrphanedTitle, "Orphaned Objects"},
    {ids::kComparingCaption, "Comparing..."},
    {ids::kUpdatingCaption, "Updating..."},
    {ids::kSameSourceAndTarget,
     "The selected Source and Target maps are the same. Please verify the selected maps and "
     "try again."},
    {ids::kNoCompareChoice,
     "No Compare or Update selections have been made. Please select the appropriate options "
     "and try again."},
    {ids::kCloseButton, "Close"},
    {ids::kNotSameSite,
     "The specified maps are not of the same site\nand cannot be compared or updated."},
    {ids::kObjectsFound, "%ld Objects found"},

    {ids::kAllObjects, "All Objects"},
    {ids::kLinks, "Links"},
    {ids::kInternetServices, "Internet Services"},
    {ids::kPages, "Pages"},
    {ids::kImages, "Images"},
    {ids::kGateways, "Gateways"},
    {ids::kOther, "Other"},

    {ids::kAllTextFields, "<all text fields>"},
    {ids::kNoField, "<none>"},
    {ids::kFullUrl, "Full URL"},
    {ids::kName, "Name"},
    {ids::kNotes, "Notes"},
    {ids::kHiddenAlternateRoutes, "Hidden Alternate Routes"},
    {ids::kUnreachable, "Unreachable"},
    {ids::kHttpStatus, "HTTP Status"},
    {ids::kHidden, "Hidden"},
    {ids::kHierarchyLevel, "Hierarchy Level"},
    {ids::kHyperlinkText, "Hyperlink Text"},
    {ids::kMimeType, "MIME Type"},
    {ids::kTitle, "Title"},
    {ids::kSize, "Size"},
    {ids::kLoadSize, "Load Size"},
    {ids::kModificationDate, "Modification Date"},
    {ids::kHeadings, "Headings"},
    {ids::kBrokenLinkCount, "Broken Link Count"},
    {ids::kBetweenSites, "Between Sites"},
    {ids::kBroken, "Broken"},
    {ids::kLinkUrl, "Link URL"},
    {ids::kMethod, "Method"},
    {ids::kAltString, "Alt String"},
    {ids::kImageMap, "Image Map"},
    {ids::kInlineImage, "Inline Image"},

    {ids::kContains, "Contains"},
    {ids::kStartsWith, "Starts with"},
    {ids::kEndsWith, "Ends with"},
    {ids::kMatchesExactly, "Matches Exactly"},
    {ids::kEquals, "Equals"},
    {ids::kNotEqualTo, "Not Equal to"},
    {ids::kGreaterThan, "Greater than"},
    {ids::kLessThan, "Less than"},
    {ids::kGreaterOrEquals, "Greater than or Equals"},
    {ids::kLessOrEquals, "Less than or Equals"},

    {ids::kTrue, "TRUE"},
    {ids::kFalse, "FALSE"},
    {ids::kAnd, "And"},
    {ids::kOr, "Or"},
    {ids::kEntireMap, "Entire Map"},
    {ids::kVisibleMap, "Currently Visible Map"},
    {ids::kScopeSearchResults, "Search Results"},

    {ids::kApplications, "Applications"},
    {ids::kAudio, "Audio"},
    {ids::kText, "Text"},
    {ids::kUnrecognized, "Unrecognized"},
    {ids::kVideo, "Video"},
    {ids::kVistrels, "Vistrels"},

    {ids::kPublishOverwrite,
     "\"%1\" already exist. Are you sure you want to overwrite this file?"},
    {ids::kPublishCannotAccess,
     "An error has occured trying to access \"%1\" Please verfiy that the path and filename "
     "are correct."},
    {ids::kPublishCannotOpen,
     "An error has occured trying to open \"%1\" Please verfiy that the path and filename are "
     "correct."},
    {ids::kPublishFilter, "Vistrels (*.vtl)|*.vtl|All Files (*.*)|*.*||"},
    {ids::kPublishExtension, "vtl"},
};

}  // namespace

// Finds the first row with exactly this id. 2034 gives "Inline Image"; 2035 lies in the gap
// between fields and modifiers and gives null.
const char* FindMapCommandString(int id) {
  for (const StringRow& row : kMapCommandStrings) {
    if (row.id == id) return row.text;
  }
  // Null, not "", so callers must test the result before they use it as a string. The id 449 also
  // ends here, although its text equals that of kScopeSearchResults, 2056.
  return nullptr;
}
