#include "model/standins.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

constexpr const char* kSchemes[] = {"http", "mailto", "gopher", "ftp",
                                    "wais", "news",   "telnet", "snews"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

uint16_t SchemeIdOf(const std::string& scheme) {
  for (size_t i = 0; i < std::size(kSchemes); ++i) {
    if (scheme == kSchemes[i]) return static_cast<uint16_t>(i + 1);
  }
  return 0;
}

// The text with backslashes as slashes and blanks, controls and bytes above
// 0x7E removed.
std::string Cleaned(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c > 0x20 && c < 0x7F) out.push_back(c == '\\' ? '/' : static_cast<char>(c));
  }
  return out;
}

}  // namespace

CUrl::~CUrl() {
  if (owner) owner->Remove(this);
}

CUrl* CUrl::Parse(const char* text, CUrl* base, const char* defaultFile) {
  if (!text) return base;
  std::string rest = Cleaned(text);
  const size_t colon = rest.find(':');
  if (colon != std::string::npos && colon > 0 && rest.find('/') > colon &&
      std::isalpha(static_cast<unsigned char>(rest[0]))) {
    scheme = Lower(rest.substr(0, colon));
    rest.erase(0, colon + 1);
  }
  schemeId = SchemeIdOf(scheme);
  const CUrl* effective = base ? &base->Effective() : nullptr;
  if (!scheme.empty() && schemeId != 1 && rest.compare(0, 2, "//") != 0) {
    // An opaque address such as mailto:user@host.
    if (rest.empty()) return nullptr;
    const size_t at = rest.find('@');
    host = Lower(at == std::string::npos ? std::string() : rest.substr(at + 1));
    canonical = scheme + ":" + rest;
  } else {
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.compare(0, 2, "//") == 0) {
      const size_t slash = rest.find('/', 2);
      host = Lower(rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2));
      rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    } else if (effective) {
      if (scheme.empty()) {
        scheme = effective->scheme;
        schemeId = effective->schemeId;
      }
      host = effective->host;
      if (rest.empty() || rest[0] != '/') rest = effective->directory + "/" + rest;
    }
    if (scheme.empty() || host.empty()) return nullptr;
    const size_t last = rest.rfind('/');
    directory = last == std::string::npos ? std::string() : rest.substr(0, last);
    file = last == std::string::npos ? rest : rest.substr(last + 1);
    if (file.empty() && defaultFile) file = defaultFile;
    canonical = scheme + "://" + host + directory + "/" + file;
  }
  return owner ? owner->FindOrAdd(this) : this;
}

bool CUrl::IsEqual(const CUrl& other) const {
  return schemeId == other.schemeId && canonical == other.canonical;
}

bool CUrl::IsWithin(const CUrl& base) const {
  const CUrl& root = base.Effective();
  if (host.empty() || host != root.host) return false;
  return directory.empty() || root.directory.empty() ||
         directory.compare(0, root.directory.size(), root.directory) == 0;
}

std::string CUrl::PathText(const char* prefix, const char* defaultName) const {
  std::string path = prefix && *prefix ? prefix : "/";
  if (path.back() == '/') path.pop_back();
  path += directory + "/";
  if (!file.empty()) {
    path += file;
  } else if (defaultName) {
    path += defaultName;
  }
  return path;
}

void CUrl::AddRedirect(const char* text) {
  auto target = std::make_unique<CUrl>();
  if (target->Parse(text, nullptr, nullptr) != target.get()) return;
  CUrl* last = this;
  while (last->next) last = last->next.get();
  last->next = std::move(target);
}

const CUrl& CUrl::Effective() const {
  const CUrl* url = this;
  while (url->next) url = url->next.get();
  return *url;
}

CUrl* CUrlTable::FindOrAdd(CUrl* url) {
  for (CUrl* known : urls_) {
    if (known->IsEqual(*url)) return known;
  }
  urls_.push_back(url);
  return url;
}

void CUrlTable::Remove(const CUrl* url) {
  auto it = std::find(urls_.begin(), urls_.end(), url);
  if (it != urls_.end()) urls_.erase(it);
}

bool AssignObjectType(ObjectTypeHolder* holder, const MapObject*) {
  holder->entry = nullptr;
  return false;
}

bool CTypeFlagSet::IsVisible(const MapObject*, bool) const { return false; }
