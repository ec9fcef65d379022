// A map's texts as they show: UTF-8 sequences as their characters, every
// other byte as its ISO 8859-1 character, mixed within one text as pages
// with entities give them.
#include <gtest/gtest.h>

#include <string>

#include "core/map_text.h"

TEST(MapText, EachWellFormedSequenceShowsAsItsCharacterEveryOtherByteAsLatin1) {
  const struct {
    const char* name;
    std::string bytes;
    std::wstring shown;
  } cases[] = {
      {"empty", "", L""},
      {"ASCII", "Home page", L"Home page"},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE2\x9C\x93 \xF0\x9F\x97\xBA",
       L"Gr\u00FC\u00DFe \u2013 \u2713 \U0001F5FA"},
      {"ISO 8859-1", "Caf\xE9 M\xFCller \xA9", L"Caf\u00E9 M\u00FCller \u00A9"},
      {"UTF-8 with entity bytes", "Z\xC3\xBCrich\xA0& Gen\xE8ve", L"Z\u00FCrich\u00A0& Gen\u00E8ve"},
      {"lead byte at the end", "abc\xC3", L"abc\u00C3"},
      {"lead byte before ASCII", "\xE9t\xE9", L"\u00E9t\u00E9"},
      {"stray continuation", "\x80x", L"\u0080x"},
      {"overlong slash", "\xC0\xAF", L"\u00C0\u00AF"},
      {"surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownMapText(c.bytes).ToStdWstring(), c.shown);
  }
}
