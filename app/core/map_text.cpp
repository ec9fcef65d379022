#include "core/map_text.h"

static_assert(sizeof(wchar_t) == 4, "a wide character holds every code point");

#include <cstdint>
#include <string>

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes` and
// its code point, or 0 when it is none (a stray continuation byte, a lead
// byte without its continuations, an overlong form, a surrogate, or a
// code point beyond U+10FFFF).
size_t Utf8Sequence(std::string_view bytes, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

wxString ShownMapText(std::string_view bytes) {
  std::wstring shown;
  shown.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    char32_t code = 0;
    const size_t length = Utf8Sequence(bytes.substr(at), code);
    if (length == 0) {
      shown.push_back(static_cast<wchar_t>(static_cast<uint8_t>(bytes[at])));  // its ISO 8859-1 character
      ++at;
    } else {
      shown.push_back(static_cast<wchar_t>(code));
      at += length;
    }
  }
  return wxString(shown);
}
