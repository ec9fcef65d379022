#pragma once
// How a map's texts show. A map keeps the bytes that its pages held: UTF-8
// from most sites, ISO 8859-1 from older ones, and the entities of either
// decoded to single ISO 8859-1 bytes, so one text may mix the two. Each
// well-formed UTF-8 sequence shows as its character; every other byte
// shows as its ISO 8859-1 character. Nothing is lost and nothing shows as
// a replacement mark.
#include <wx/string.h>

#include <string_view>

wxString ShownMapText(std::string_view bytes);
