#pragma once
// The conversations the launcher holds with a program: a profile names the
// service (token 0), then topics and their item formats in pairs. An item
// format may hold one "%s" for the first argument's value; nothing else in
// it is read.
//
// Two profiles are built in: "Browser" (open the URL, activate, register
// for location echoes) and "Fenwold" (the program's own "OPEN", chosen by
// the script name "FENWOLD.SCR" without reading any file). Others come from
// script files in the program's configuration folder: every token is the
// text between a "<" and the next ">" (or the end of the text), tokens may
// span lines, and everything outside them is ignored. A file's profile is
// read once and kept for the run.
#include <string>
#include <string_view>
#include <vector>

struct DdeProfile {
  std::string name;
  std::vector<std::string> tokens;
};

const DdeProfile& BrowserProfile();
const DdeProfile& FenwoldProfile();

// The tokens of a script's text.
std::vector<std::string> ParseScriptTokens(std::string_view text);

// The profile of `scriptName`; null when the name holds a "/" or its file
// cannot be read.
const DdeProfile* LoadDdeProfile(const std::string& scriptName);
