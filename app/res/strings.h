#pragma once
// The program's texts, one table by string id (the ids the rest of the
// program and its files know them by).
namespace ids {
constexpr int kOpeningFormat = 550;  // "Opening %s..."
constexpr int kSavingFormat = 551;   // "Saving %s..."
constexpr int kSplashLine1 = 560;    // the three lines drawn on the splash
constexpr int kSplashLine2 = 561;
constexpr int kSplashLine3 = 562;
constexpr int kReady = 57345;        // the idle prompt, "Ready"
}  // namespace ids

// The text of string `id` (UTF-8); "" when the table has none.
const char* LoadString(int id);
