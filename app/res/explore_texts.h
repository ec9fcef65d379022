#pragma once
// Text ids of the explore, labels and display options dialogs and of the
// object property sheet (2400-2519; LoadString gives their texts). The
// question of the page limit (95) and of pending properties (115) keep
// their own ids (res/strings.h).
#include <wx/string.h>

namespace txt {
enum : int {
  // Explore (template 141) and Exploring... (template 140).
  kExploreCaption = 2400,
  kPageLimitLabel,
  kLimitLevels,
  kVerifyOtherSites,
  kOk,
  kCancel,
  kHelp,
  kExploringCaption,
  kPagesCount,
  kLinksCount,
  kImagesCount,
  kGatewaysCount,
  kInternetCount,
  kOtherCount,
  kStop,

  // Labels (template 152).
  kLabelsCaption = 2420,
  kAllObjectTypes,
  kObjectTypeLabel,
  kFirstChoiceLabel,
  kSecondChoiceLabel,
  kApply,
  kLoadDefault,
  kSaveAsDefault,
  kGroupPages,  // the six group rows
  kGroupImages,
  kGroupGateways,
  kGroupInternet,
  kGroupOther,
  kGroupRoutes,

  // The label fields the Labels dialog offers, in its order.
  kSelectorName = 2440,
  kSelectorFullUrl,
  kSelectorMimeType,
  kSelectorLinkUrl,
  kSelectorFullPath,
  kSelectorTitle,
  kSelectorHyperlinkText,
  kSelectorModificationDate,
  kSelectorSize,
  kSelectorLoadSize,
  kSelectorFirstHeading,
  kSelectorAltString,
  kSelectorMethod,
  kSelectorLanguage,
  kSelectorRealUrl,
  kSelectorCorresponding,

  // Display Options (template 151).
  kDisplayCaption = 2460,
  kShowAll,
  kShowOnly,
  kSelectAll,
  kClearAll,
  kShowRoutes,
  kWithinPage,
  kAllowExpansion,
  kDisplayAs,
  kLinkIcons,
  kObjectIcons,
  kDisplayLoadDefault,
  kDisplaySaveAsDefault,
  kCategoryApplications,  // the nine categories
  kCategoryAudio,
  kCategoryGateways,
  kCategoryImages,
  kCategoryInternet,
  kCategoryText,
  kCategoryUnrecognized,
  kCategoryVideo,
  kCategoryVistrels,

  // The object property sheet (pages 185 and 183).
  kGeneralCaption = 2485,
  kNoneCaption,
  kNoObject,
  kApplyPropertiesCaption,
  kApplyNow,
  kHideRoutes,
  kHideAlternateRoutes,
  kDisplayOptionsGroup,
  kMimeTypeLabel,
  kNameLabel,
  kServiceTypeLabel,
  kStatusLabel,
  kUrlLabel,
  kNotesLabel,

  // Status and service types of the General page.
  kStatusUnexplored = 2500,
  kStatusExplored,
  kStatusUnavailable,
  kStatusFrame,
  kServiceUnknown,  // scheme ids 0-7
  kServiceHttp,
  kServiceMail,
  kServiceGopher,
  kServiceFtp,
  kServiceWais,
  kServiceNews,
  kServiceTelnet,
};

// The text of `id` as a wx string (UTF-8 from the string table).
wxString Get(int id);
}  // namespace txt
