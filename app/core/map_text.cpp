/*
 * Decodes text directly where it can and builds a repaired copy only when needed.
 */
#include "core/map_text.h"

#include "model/text_helpers.h"

wxString ShownMapText(std::string_view bytes) {
  if (!NeedsUtf8Repair(bytes)) return wxString::FromUTF8(bytes.data(), bytes.size());
  const std::string text = MapTextAsUtf8(bytes);
  return wxString::FromUTF8(text.data(), text.size());
}
