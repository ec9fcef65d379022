/*
 * Builds the About texts from optional values. Value turns a null or empty build string into
 * nullopt, and Joined skips what is absent, so values from ProgramVersionValues leave no stray
 * blanks.
 */
#include "core/version_texts.h"

#include "core/edition.h"
#include "version_info.h"

namespace {

// "a b" with both, the one that is there, or "".
std::string Joined(const std::optional<std::string>& first,
                   const std::optional<std::string>& second) {
  std::string text = first.value_or("");
  if (second) {
    // The space goes in only between two parts: "A" and "1" give "A 1", while "1" alone stays "1".
    if (!text.empty()) text += ' ';
    text += *second;
  }
  return text;
}

std::optional<std::string> Value(const char* text) {
  if (!text || !*text) return std::nullopt;
  return std::string(text);
}

}  // namespace

VersionTexts ComposeVersionTexts(const std::optional<VersionValues>& values) {
  if (!values) return {};
  return {Joined(values->productName, values->productVersion),
          Joined(values->legalCopyright, values->companyName), values->specialBuild.value_or("")};
}

VersionValues ProgramVersionValues(int edition) {
  VersionValues values;
  values.productName = Value(edition::Info(edition).title);
  values.productVersion = Value(ORVALE_PRODUCT_VERSION);
  values.legalCopyright = Value(ORVALE_LEGAL_COPYRIGHT);
  values.companyName = Value(ORVALE_COMPANY_NAME);
  values.specialBuild = Value(ORVALE_SPECIAL_BUILD);
  return values;
}
