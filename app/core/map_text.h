#pragma once
// How a map's texts show: as the engine reads them as UTF-8
// (MapTextAsUtf8, model/text_helpers.h): each well-formed UTF-8 sequence as
// its character, every other byte as its ISO 8859-1 character, also mixed
// in one text. Nothing is lost and nothing shows as a replacement mark.
#include <wx/string.h>

#include <string_view>

wxString ShownMapText(std::string_view bytes);
