#pragma once
// The program's texts, one table by string id (the ids the rest of the
// program and its files know them by).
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
}  // namespace ids

// The text of string `id` (UTF-8); "" when the table has none.
const char* LoadString(int id);
