// Character entity decoding of the HTML tag scanner.
#include <cstdlib>
#include <iterator>

#include "html/html_scanner.h"

namespace {

struct Entity {
  const char* name;
  int code;  // Latin-1
};

// Names are compared with case.
constexpr Entity kEntities[] = {
    {"lt", 60}, {"gt", 62}, {"amp", 38}, {"quot", 34}, {"ensp", 32}, {"emsp", 32},
    {"endash", 45}, {"emdash", 45}, {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163},
    {"curren", 164}, {"yen", 165}, {"brvbar", 166}, {"brkbar", 166}, {"sect", 167}, {"uml", 168},
    {"die", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171}, {"not", 172}, {"shy", 173},
    {"reg", 174}, {"macr", 175}, {"hibar", 175}, {"deg", 176}, {"plusmn", 177}, {"sup2", 178},
    {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188},
    {"frac12", 189}, {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193},
    {"Acirc", 194}, {"Atilde", 195}, {"Auml", 196}, {"Aring", 197}, {"AElig", 198},
    {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202}, {"Euml", 203},
    {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207}, {"ETH", 208},
    {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218},
    {"Ucirc", 219}, {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223},
    {"agrave", 224}, {"aacute", 225}, {"acirc", 226}, {"atilde", 227}, {"auml", 228},
    {"aring", 229}, {"aelig", 230}, {"ccedil", 231}, {"egrave", 232}, {"eacute", 233},
    {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237}, {"icirc", 238},
    {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243},
    {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248},
    {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253},
    {"thorn", 254}, {"yuml", 255},};
static_assert(std::size(kEntities) == 107);

// Longest entity name looked at after "&".
constexpr size_t kMaxEntityName = 7;

int NamedEntityCode(std::string_view name) {
  for (const Entity& entity : kEntities) {
    if (name == entity.name) return entity.code;
  }
  return -1;
}

// A numeric reference (the text after "#"), read as the C library reads a
// leading decimal number: its byte for 32 to 255, a space for tab, line
// feed and carriage return, and -1 (kept as written) for any other.
int NumericEntityCode(std::string_view digits) {
  const std::string text(digits);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value == '\t' || value == '\n' || value == '\r') return ' ';
  return (value >= 32 && value <= 255) ? static_cast<int>(value) : -1;
}

}  // namespace

void CHtmlScanner::DecodeEntities(std::string& text) {
  size_t out = 0;
  size_t in = 0;
  while (in < text.size()) {
    if (text[in] != '&') {
      text[out++] = text[in++];
      continue;
    }
    // The name: up to ";" (which belongs to the entity) or a space (which
    // does not), at most kMaxEntityName bytes.
    const size_t nameStart = in + 1;
    size_t nameEnd = nameStart;
    bool closed = false;
    while (nameEnd < text.size() && nameEnd - nameStart < kMaxEntityName) {
      if (text[nameEnd] == ';') {
        closed = true;
        break;
      }
      if (text[nameEnd] == ' ') break;
      ++nameEnd;
    }
    const std::string_view name(text.data() + nameStart, nameEnd - nameStart);
    int code = -1;
    size_t resume = nameEnd;
    if (!name.empty() && name.front() == '#') {
      code = NumericEntityCode(name.substr(1));
      resume = nameEnd + (closed ? 1 : 0);
    } else {
      // The longest leading part of the name that is an entity.
      for (size_t length = name.size(); length > 0 && code < 0; --length) {
        code = NamedEntityCode(name.substr(0, length));
        resume = nameStart + length + (length == name.size() && closed ? 1 : 0);
      }
    }
    if (code < 0) {
      text[out++] = text[in++];
      continue;
    }
    text[out++] = static_cast<char>(code);
    in = resume;
  }
  text.resize(out);
}
