#pragma once
// The program's texts, one table by string id (the ids the rest of the
// program and its files know them by).
#include <string>

namespace ids {
constexpr int kExpandedMark = 520;   // "<< ", before an expander button's text when full
constexpr int kCompactMark = 521;    // " >>", after it when compact
constexpr int kOpeningFormat = 550;  // "Opening %s..."
constexpr int kSavingFormat = 551;   // "Saving %s..."
constexpr int kSplashLine1 = 560;    // the three lines drawn on the splash
constexpr int kSplashLine2 = 561;
constexpr int kSplashLine3 = 562;
constexpr int kReady = 57345;        // the idle prompt, "Ready"
// The map tree's messages.
constexpr int kTreeWindowFull = 1101;       // "Window Full -- Too Many Nodes"
constexpr int kTreeWindowFullCaption = 1102;  // "ERROR"
constexpr int kTreeNoRoute = 1103;          // "Can't find object LINK points to!"
constexpr int kTreeNoRouteCaption = 1104;   // "Orvale"
// The main frame, the application's commands and the About box
// (res/frame_strings.cpp); a command's prompt is the string of its number.
constexpr int kExportTitle = 9;
constexpr int kNoticeFirst = 14;  // the About box's notice: 14, a blank, 15
constexpr int kNoticeSecond = 15;
constexpr int kStatisticsCaption = 20;
constexpr int kToolbarCaption = 23;  // "Standard"
constexpr int kBrowserConfiguration = 471;
constexpr int kExportFilter = 510;
constexpr int kExportExtension = 511;
constexpr int kExportFailed = 512;  // "%s": the path
constexpr int kObjectProperties = 61219;
// The defaults files' names: stem and extension.
constexpr int kLabelsDefaultsExtension = 156;   // ".qfg"
constexpr int kLabelsDefaultsStem = 158;        // "ovlbl"
constexpr int kDisplayDefaultsExtension = 341;  // ".qfg"
constexpr int kDisplayDefaultsStem = 342;       // "ovdis"
constexpr int kPublishDefaultsStem = 344;       // "ovpub"
constexpr int kPublishDefaultsExtension = 345;  // ".qfg"
// Saving and loading the defaults files ("%1": the file name).
constexpr int kOverwriteLabelDefaults = 1201;   // " Are you sure ... default label settings?"
constexpr int kOverwriteDefaults = 1202;        // " Are you sure ... default settings?"
constexpr int kCannotSaveLabelDefaults = 1203;
constexpr int kCannotSaveDisplayDefaults = 1204;
constexpr int kCannotSavePublishDefaults = 1205;
constexpr int kCannotLoadLabelDefaults = 1206;
constexpr int kCannotLoadDisplayDefaults = 1207;
constexpr int kCannotLoadPublishDefaults = 1208;
// The new-map dialogs.
constexpr int kNewMapFailed = 1210;  // "\nnew SITE ctor failed in newmap"
}  // namespace ids

// The text of string `id` (UTF-8); "" when the table has none.
const char* LoadString(int id);

// A command's prompt is "status text\ntooltip" (either may be missing):
// the status text shows in pane 0 while the pointer is on its item or
// button, the tooltip over its button.
std::string PromptStatusText(int command);
std::string PromptTooltip(int command);

// The strings of res/frame_strings.cpp ("" when none); LoadString reads
// them after its own.
const char* FindFrameString(int id);
