#pragma once
// One table of profile-file cases for the project's two readers and writers
// of profile (INI) files: the engine's (platform/profile_file) and Ferrule's
// (proxytool/profile_file), which share no code. Each one's tests run every
// case, so the two cannot drift apart.
//
// They differ in one rule only, stated here once: the engine keeps each
// line's end and gives the lines it adds the end of the file's first line
// (CR LF in a new file), while Ferrule ends every line it writes in LF.
// `after` is the engine's file; Ferrule's is LfLines(after).
//
// What only one of them does stays in its own tests: the engine's fallback
// value and its refusal of texts that would not stay one line, Ferrule's
// cut to a number of characters.
#include <string>
#include <vector>

// A read: the file (nullptr: there is none), the section and key asked
// for, and the value found (nullptr: the file, the section or the key is
// missing).
struct ProfileReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* value;
};

// A write of `value` under `section`/`key`: the file before (nullptr: there
// is none) and after (nullptr: the write fails and the file stays as it
// was). A case `inMissingFolder` writes a file whose folder is not there.
// After a write that succeeds, the key reads back as `value`.
struct ProfileWriteCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
  bool inMissingFolder = false;
};

// The profile rules of a file read: the lines before the first section
// belong to none, names are found without regard to (ASCII) case, blanks
// around names and values do not count, the first matching section and the
// first matching key in it count, lines end in CR LF or LF.
inline constexpr char kMixedProfile[] =
    "ProxyName=outside\r\n"
    "[Other]\r\n"
    "ProxyName=wrong\r\n"
    "  [ proxy ]  \r\n"
    "no equals sign\r\n"
    "\tproxyname  =  http://proxy:8080 \t\r\n"
    "ProxyName=second\n"
    "[PROXY]\n"
    "ProxyName=later section\n";

// A file changed by four writes one after the other (the write cases from
// "AKeyIsReplacedInPlace" to "ANewSectionAtTheEnd"), and the file they leave.
inline constexpr char kCommentedProfile[] =
    "; comment\r\n[PROXY]\r\nProxyName = old\r\nOther=1\r\n\r\n[Next]\r\nA=b";
inline constexpr char kCommentedProfileWritten[] =
    "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n"
    "[Next]\r\nA=b\r\nC=d\r\n[Third]\r\nE=\r\n";

inline const std::vector<ProfileReadCase>& ProfileReadCases() {
  static const std::vector<ProfileReadCase> cases = {
      {"FirstMatchingSectionAndKey", kMixedProfile, "PROXY", "ProxyName", "http://proxy:8080"},
      {"NamesWithoutRegardToCase", kMixedProfile, "proxy", "PROXYNAME", "http://proxy:8080"},
      {"AnotherSection", kMixedProfile, "Other", "ProxyName", "wrong"},
      {"MissingKey", kMixedProfile, "PROXY", "Missing", nullptr},
      {"MissingSection", kMixedProfile, "Missing", "ProxyName", nullptr},
      {"MissingFile", nullptr, "PROXY", "ProxyName", nullptr},
      {"EmptyFile", "", "PROXY", "ProxyName", nullptr},
      // The file Ferrule makes when there is none.
      {"TheProxyToolsNewFileHasAnEmptyValue", "[PROXY]\nProxyName =\n", "PROXY", "ProxyName", ""},
      {"ASectionLineWithoutItsBracket", "[PROXY\nProxyName=x\n", "PROXY", "ProxyName", "x"},
      {"AValueHoldingAnEqualsSign", "[PROXY]\nProxyName=a=b\n", "PROXY", "ProxyName", "a=b"},
      {"ALoneCrEndsTheLastLine", "[PROXY]\r\nProxyName=x\r", "PROXY", "ProxyName", "x"},
      {"ACrInsideALineIsKept", "[PROXY]\nProxyName=a\rb\n", "PROXY", "ProxyName", "a\rb"},
      {"OnlyAsciiLettersFold", "[\xC3\x84]\nk=v\n", "\xC3\xA4", "k", nullptr},
      {"TheSameBytesMatch", "[\xC3\x84]\nk=v\n", "\xC3\x84", "K", "v"},
      {"AKeyAfterABlankLine", "[A]\nx=1\n\ny=2\n[B]\n", "a", "Y", "2"},
      {"AValueKeptThroughTheWrites", kCommentedProfileWritten, "Next", "A", "b"},
      {"AnotherValueKeptThroughTheWrites", kCommentedProfileWritten, "PROXY", "Other", "1"},
  };
  return cases;
}

inline const std::vector<ProfileWriteCase>& ProfileWriteCases() {
  static const std::vector<ProfileWriteCase> cases = {
      // Writing keeps every other line, one change after the other.
      {"AKeyIsReplacedInPlace", kCommentedProfile, "proxy", "PROXYNAME", "http://p:1",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\n\r\n[Next]\r\nA=b"},
      {"ANewKeyFollowsTheSectionsLastLine",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\n\r\n[Next]\r\nA=b", "PROXY",
       "New", "v",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n[Next]\r\nA=b"},
      {"ANewKeyInTheLastSectionEndsTheLineBefore",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n[Next]\r\nA=b",
       "Next", "C", "d",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n"
       "[Next]\r\nA=b\r\nC=d\r\n"},
      {"ANewSectionAtTheEnd",
       "; comment\r\n[PROXY]\r\nPROXYNAME=http://p:1\r\nOther=1\r\nNew=v\r\n\r\n"
       "[Next]\r\nA=b\r\nC=d\r\n",
       "Third", "E", "", kCommentedProfileWritten},
      {"ANewFileUsesCrLf", nullptr, "PROXY", "ProxyName", "http://p:8080",
       "[PROXY]\r\nProxyName=http://p:8080\r\n"},
      {"AnEmptyFileUsesCrLf", "", "PROXY", "ProxyName", "x", "[PROXY]\r\nProxyName=x\r\n"},
      {"AnLfFileGetsLfLines", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
      {"AKeyAddedBeforeTheBlankLines", "[PROXY]\nOther=1\n\n[Next]\nA=b\n", "PROXY", "ProxyName",
       "v", "[PROXY]\nOther=1\nProxyName=v\n\n[Next]\nA=b\n"},
      {"AReplacedLastLineGetsItsLineEnd", "[PROXY]\nProxyName=http://old.test:1", "PROXY",
       "ProxyName", "http://new.test:2", "[PROXY]\nProxyName=http://new.test:2\n"},
      {"AKeyAddedAfterALastLineWithoutItsEnd", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"TheLinesBeforeTheFirstSectionAreKept", "k=0\n[S]\nk=1\n", "S", "k", "2", "k=0\n[S]\nk=2\n"},
      {"OnlyTheFirstMatchingSectionChanges", "[S]\na=1\n[s]\nb=2\n", "S", "b", "3",
       "[S]\na=1\nb=3\n[s]\nb=2\n"},
      {"ASectionAddedAfterALastLineWithoutItsEnd", "; settings\n[Next]\nProxyName=x", "PROXY",
       "ProxyName", "v", "; settings\n[Next]\nProxyName=x\n[PROXY]\nProxyName=v\n"},
      {"AFileInAMissingFolderIsNotWritten", nullptr, "A", "b", "c", nullptr, true},
  };
  return cases;
}

// `text` with every line ended in LF, as Ferrule writes it: a CR before an
// LF, or at the very end, is part of the line end.
inline std::string LfLines(const std::string& text) {
  std::string out;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += line + "\n";
    start = end + 1;
  }
  return out;
}
