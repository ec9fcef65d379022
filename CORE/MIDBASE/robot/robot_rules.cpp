#include "robot/robot_rules.h"

#include <algorithm>
#include <string_view>

#include "analysis/local_copy.h"
#include "fetch/fetch_files.h"
#include "fetch/fetch_identity.h"
#include "fetch/http_fetch.h"
#include "model/site.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace {

// The product token of this robot's name: the name before its "/".
std::string RobotProductToken() {
  std::string name;
  GetRobotName(name);
  return name.substr(0, name.find('/'));
}

// `first` and `second` with exactly one "/" between them.
std::string Join(std::string_view first, std::string_view second) {
  std::string joined(first);
  if (joined.empty() || joined.back() != '/') joined += '/';
  if (!second.empty() && second.front() == '/') second.remove_prefix(1);
  joined += second;
  return joined;
}

// The parts of an absolute address that decide which site it belongs to,
// and the rest of it (path and query) that the rules are matched against.
struct SiteAddress {
  bool http = false;
  std::string host;       // lower case, without user information
  std::string port;       // "80" when absent
  std::string_view path;  // from its "/", "/" when empty
};

SiteAddress SplitAddress(std::string_view text) {
  SiteAddress address;
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return address;
  address.http = EqualsNoCase(text.substr(0, schemeEnd), "http");
  std::string_view rest = text.substr(schemeEnd + 3);
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  address.path = authorityEnd < rest.size() && rest[authorityEnd] == '/' ? rest.substr(authorityEnd)
                                                                         : std::string_view("/");
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']', colon) != std::string_view::npos) {
    colon = std::string_view::npos;  // a colon inside a bracketed address
  }
  std::string_view host = authority.substr(0, colon);
  std::string_view port =
      colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
  address.host = AsciiLower(host);
  address.port = port.empty() ? std::string("80") : std::string(port);
  return address;
}

// One word of robots.txt and the line it stands on.
struct Token {
  std::string text;
  int line = 0;
};

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits robots.txt into tokens: blanks (tabs too) separate them, "#" starts
// a comment to the end of the line, ":" ends a token and belongs to it, a
// "*" is a token of its own at the start of a word and otherwise ends its
// token; what follows a "*" in the same word is dropped.
std::vector<Token> Tokenize(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Token> tokens;
  Token current;
  int line = 0;
  bool dropWord = false;
  auto flush = [&] {
    if (!current.text.empty()) tokens.push_back(std::move(current));
    current = Token{};
  };
  for (size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (IsBlank(c) || c == '#') {
      flush();
      dropWord = false;
      if (c == '#') {
        while (at + 1 < text.size() && text[at + 1] != '\n' && text[at + 1] != '\r') ++at;
      } else if (c == '\n' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) {
        ++line;
      }
      continue;
    }
    if (dropWord) continue;
    if (current.text.empty()) current.line = line;
    if (c == '*') {
      if (current.text.empty()) current.text = "*";
      flush();
      dropWord = true;
      continue;
    }
    current.text += static_cast<char>(c);
    if (c == ':') flush();
  }
  flush();
  return tokens;
}

// "Name:" of a field: letters, digits, "-" and "_" and a final colon.
bool IsFieldName(std::string_view token) {
  if (token.size() < 2 || token.back() != ':') return false;
  return std::all_of(token.begin(), token.end() - 1, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

}  // namespace

void CRobotRules::SetRoot(const char* root) {
  siteRoot_ = root ? root : "";
  if (std::count(siteRoot_.begin(), siteRoot_.end(), '/') < 3) siteRoot_ += '/';
  robotsUrl_ = Join(siteRoot_, "robots.txt");
}

int32_t CRobotRules::Load(const char* root, SITE& map) {
  SetRoot(root);
  HeaderInfo header;
  FetchJob job;
  job.url = robotsUrl_;
  job.header = &header;
  fetchResult_ = HttpFetch(job);
  answerStatus_ = header.status;
  if (fetchResult_ < 0) {
    noRules_ = 1;
    records_.clear();
    active_ = -1;
    return fetchResult_;
  }
  noRules_ = 0;
  const std::string path = TempFilePath(fetchResult_);
  const RobotsResult parsed = Parse(path);
  const bool kept = map.bKeepCopies && map.RootPath && *map.RootPath &&
                    MoveIntoTree(path, map.RootPath, "robots.txt");
  if (!kept) DeleteTempFile(fetchResult_);
  return parsed;
}

RobotsResult CRobotRules::Read(const char* root, const char* path) {
  SetRoot(root);
  noRules_ = 0;
  return Parse(path ? path : "");
}

RobotsResult CRobotRules::Parse(const std::string& path) {
  records_.clear();
  active_ = -1;
  std::string text;
  if (!ReadWholeFile(path, text)) return kRobotsCannotOpen;

  enum { kBeforeRecords, kInAgents, kInDisallows } state = kBeforeRecords;
  int skippedLine = -1;  // the line of a field this robot does not use
  for (const Token& token : Tokenize(text)) {
    if (token.line == skippedLine || token.text == ":") continue;
    if (EqualsNoCase(token.text, "User-agent:")) {
      if (state != kInAgents) records_.emplace_back();
      state = kInAgents;
    } else if (EqualsNoCase(token.text, "Disallow:")) {
      if (state == kBeforeRecords) return kRobotsMalformed;
      state = kInDisallows;
    } else if (IsFieldName(token.text)) {
      skippedLine = token.line;
    } else if (state == kBeforeRecords) {
      return kRobotsMalformed;
    } else if (state == kInAgents) {
      records_.back().agents.push_back(token.text);
    } else {
      records_.back().disallowPrefixes.push_back(Join(siteRoot_, token.text));
    }
  }

  auto recordNaming = [this](std::string_view agent) {
    for (size_t at = 0; at < records_.size(); ++at) {
      const auto& agents = records_[at].agents;
      if (std::any_of(agents.begin(), agents.end(),
                      [agent](const std::string& name) { return EqualsNoCase(name, agent); })) {
        return static_cast<int>(at);
      }
    }
    return -1;
  };
  active_ = recordNaming(RobotProductToken());
  if (active_ < 0) active_ = recordNaming("*");
  return kRobotsRead;
}

const CRobotRecord* CRobotRules::ActiveRecord() const {
  return active_ >= 0 ? &records_[static_cast<size_t>(active_)] : nullptr;
}

bool CRobotRules::IsAllowed(const char* url) const {
  const CRobotRecord* record = ActiveRecord();
  if (noRules_ || !obey_ || !record || !url) return true;
  const SiteAddress target = SplitAddress(url);
  const SiteAddress site = SplitAddress(siteRoot_);
  if (!target.http || target.host != site.host || target.port != site.port) return true;
  return std::none_of(record->disallowPrefixes.begin(), record->disallowPrefixes.end(),
                      [&target](const std::string& prefix) {
                        return StartsWithNoCase(target.path, SplitAddress(prefix).path);
                      });
}
