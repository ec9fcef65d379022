#pragma once
// The version texts of the About box, composed from the program's version
// values: the product name and version, the copyright and company, the
// special build. A value that is missing leaves its part out; a program
// without version values shows three empty texts.
#include <optional>
#include <string>

struct VersionValues {
  std::optional<std::string> productName, productVersion, legalCopyright, companyName,
      specialBuild;
};

struct VersionTexts {
  std::string productAndVersion, legalAndCompany, specialBuild;
  bool operator==(const VersionTexts& other) const {
    return productAndVersion == other.productAndVersion &&
           legalAndCompany == other.legalAndCompany && specialBuild == other.specialBuild;
  }
};

VersionTexts ComposeVersionTexts(const std::optional<VersionValues>& values);

// The version values of edition `edition`'s program (set by the build).
VersionValues ProgramVersionValues(int edition);
