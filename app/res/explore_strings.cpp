// The texts of the explore, labels and display options dialogs and of the
// object property sheet.
#include "res/explore_texts.h"
#include "res/strings.h"

namespace {

// One id and its text. The pointer refers to a string literal, so a row owns nothing and the table
// needs no setup at run time.
struct StringRow {
  int id;
  const char* text;
};

// Rows name their enumerators, so inserting an id into a run of the txt enum renumbers the later
// ones without touching this table. A run must not grow into the next: the Labels ids take 2420 to
// 2433 and the next run starts at 2440, which leaves six free. The "&" marks the access key of a
// label, and within one dialog the letters differ: Display Options uses w, O, e, C, R, P, x, D, i,
// b, L and S. A new label there needs a letter outside that set.
constexpr StringRow kExploreStrings[] = {
    {ids::kPageLimitQuestion,
     "Page Limit Exceeds Recommended Limit of %1\n\nYour Vistrel may take a long time to build "
     "and cause server congestion.\n\nDo you want to continue?"},
    {ids::kApplyPropertiesQuestion,
     "You have property changes that have not been applied.\nDo you want to apply these now?"},

    {txt::kExploreCaption, "Explore"},
    {txt::kPageLimitLabel, "&Page Limit:"},
    {txt::kLimitLevels, "&Limit Levels to: "},
    {txt::kVerifyOtherSites, "&Verify Links to Other Sites"},
    {txt::kOk, "OK"},
    {txt::kCancel, "Cancel"},
    {txt::kHelp, "&Help"},
    {txt::kExploringCaption, "Exploring..."},
    {txt::kPagesCount, "Pages:"},
    {txt::kLinksCount, "Links:"},
    {txt::kImagesCount, "Images:"},
    {txt::kGatewaysCount, "Gateways:"},
    {txt::kInternetCount, "Internet Services:"},
    {txt::kOtherCount, "Other:"},
    {txt::kStop, "&Stop"},

    {txt::kLabelsCaption, "Labels"},
    {txt::kAllObjectTypes, "Apply to All Object &Types"},
    {txt::kObjectTypeLabel, "&Object Type:"},
    {txt::kFirstChoiceLabel, "&First Choice:"},
    {txt::kSecondChoiceLabel, "If First Choice &Not Available:"},
    {txt::kApply, "&Apply"},
    {txt::kLoadDefault, "&Load Default"},
    {txt::kSaveAsDefault, "&Save As Default"},
    {txt::kGroupPages, "Pages"},
    {txt::kGroupImages, "Images"},
    {txt::kGroupGateways, "Gateways"},
    {txt::kGroupInternet, "Internet Services"},
    {txt::kGroupOther, "Other"},
    {txt::kGroupRoutes, "Alternate Routes"},

    {txt::kSelectorName, "Name"},
    {txt::kSelectorFullUrl, "Full URL"},
    {txt::kSelectorMimeType, "MIME Type"},
    {txt::kSelectorLinkUrl, "Link URL"},
    {txt::kSelectorFullPath, "Full Path"},
    {txt::kSelectorTitle, "Title"},
    {txt::kSelectorHyperlinkText, "Hyperlink Text"},
    {txt::kSelectorModificationDate, "Modification Date"},
    {txt::kSelectorSize, "Size"},
    {txt::kSelectorLoadSize, "Load Size"},
    {txt::kSelectorFirstHeading, "First Heading"},
    {txt::kSelectorAltString, "Alt String"},
    {txt::kSelectorMethod, "Method"},
    {txt::kSelectorLanguage, "Language"},
    {txt::kSelectorRealUrl, "Link URL"},
    {txt::kSelectorCorresponding, "Corresponding Object Label"},

    {txt::kDisplayCaption, "Display Options"},
    {txt::kShowAll, "Sho&w All Objects"},
    {txt::kShowOnly, "Show &Only:"},
    {txt::kSelectAll, "S&elect All"},
    {txt::kClearAll, "&Clear All"},
    {txt::kShowRoutes, "Show Alternate &Routes"},
    {txt::kWithinPage, "Within &Page"},
    {txt::kAllowExpansion, "Allow E&xpansion"},
    {txt::kDisplayAs, "&Display As "},
    {txt::kLinkIcons, "L&ink Icons"},
    {txt::kObjectIcons, "O&bject Icons"},
    {txt::kDisplayLoadDefault, "&Load Default "},
    {txt::kDisplaySaveAsDefault, "&Save As Default "},
    {txt::kCategoryApplications, "Applications"},
    {txt::kCategoryAudio, "Audio"},
    {txt::kCategoryGateways, "Gateways"},
    {txt::kCategoryImages, "Images"},
    {txt::kCategoryInternet, "Internet Services"},
    {txt::kCategoryText, "Text"},
    {txt::kCategoryUnrecognized, "Unrecognized"},
    {txt::kCategoryVideo, "Video"},
    {txt::kCategoryVistrels, "Vistrels"},

    {txt::kGeneralCaption, "General"},
    {txt::kNoneCaption, "Properties"},
    {txt::kNoObject, "Properties not Available - No Object Selected"},
    {txt::kApplyPropertiesCaption, "Apply Properties"},
    {txt::kApplyNow, "&Apply Now"},
    {txt::kHideRoutes, "Hide All &Routes (Ctrl-H)"},
    {txt::kHideAlternateRoutes, "Hide A&ll Alternate Routes"},
    {txt::kDisplayOptionsGroup, "&Display Options for this Object"},
    {txt::kMimeTypeLabel, "MIME Type:"},
    {txt::kNameLabel, "&Name:"},
    {txt::kServiceTypeLabel, "ServiceType:"},
    {txt::kStatusLabel, "Status:"},
    {txt::kUrlLabel, "Full &URL:"},
    {txt::kNotesLabel, "N&otes:"},

    {txt::kStatusUnexplored, "Unexplored"},
    {txt::kStatusExplored, "Explored"},
    {txt::kStatusUnavailable, "Unavailable"},
    {txt::kStatusFrame, "Frame"},
    {txt::kServiceUnknown, "<unknown>"},
    {txt::kServiceHttp, "HTTP"},
    {txt::kServiceMail, "Mail"},
    {txt::kServiceGopher, "Gopher"},
    {txt::kServiceFtp, "FTP"},
    {txt::kServiceWais, "WAIS"},
    {txt::kServiceNews, "News"},
    {txt::kServiceTelnet, "Telnet"},
};

}  // namespace

// Compares ids one by one and returns the first match, so a row that repeated an earlier id would
// never be found. Two ids may share a text, as kSelectorLinkUrl and kSelectorRealUrl both do with
// "Link URL". Service names are found by adding the scheme id to kServiceUnknown: 2504 + 3 is
// 2507, "Gopher".
const char* FindExploreString(int id) {
  for (const StringRow& row : kExploreStrings) {
    if (row.id == id) return row.text;
  }
  // Null means that the id is not in this table, which a caller can tell apart from a row whose
  // text is empty. FindDocumentString answers "" in the same case, so the two results need
  // different tests.
  return nullptr;
}

// Goes through LoadString rather than FindExploreString. The explicit UTF-8 conversion keeps the
// text independent of the current locale, which a plain conversion from char* would use.
wxString txt::Get(int id) { return wxString::FromUTF8(LoadString(id)); }
