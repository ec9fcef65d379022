#pragma once
// The texts of launching, as pure functions: the default browser's fields
// from its command, command templates with their placeholders, program
// names, substitution into argument words, items of the local protocol,
// and file URLs of local copies.
//
// A command template is a command (platform/program_start.h's words) in
// which "%s" stands for the next argument value and "%%" for a "%"; any
// other "%" is an ordinary character.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The fields of the default browser that its command gives.
struct BrowserFields {
  std::string displayName;
  std::string application;
  std::string parameters;  // with "$FullURL" appended
};
// From a non-empty browser command. A command with a backslash is read as
// a Windows command line: the display name is the text between the last
// backslash before the last "." and that "."; the program part ends at the
// first blank after that "." (one earlier after a backslash), its double
// quotes removed when it has them at both ends; the rest is the parameters.
// Any other command is split into words: the application is the first
// word, the display name its file name less the extension after its last
// ".", and the parameters are the text after the first word.
BrowserFields BrowserFieldsOfCommand(const std::string& command);

// A registered open command cut at its first "%" ("%%" stands for a "%");
// an opening double quote left just before the cut goes too.
std::string CutAtFirstPercent(const std::string& command);

// A substitution variable's name from its caption: blanks dropped, cut at
// the first "-".
std::string VariableNameOfCaption(const std::string& caption);

// What a helper's application and parameters make: the template and the
// argument codes (at most 9). `names` are the variable names in code
// order (code 1 first). Parameters' "$" + a variable's name becomes a
// placeholder; any other text, a typed "%" too, stays as typed.
struct CommandTemplate {
  std::string command;
  std::vector<int32_t> codes;
};
CommandTemplate BuildCommandTemplate(const std::string& application, const std::string& parameters,
                                     const std::vector<std::string>& names);

// The program name of a command template: the service name of the
// default browser. With a backslash: each "." from the end cuts the text,
// the first backslash met ends the scan and the name is what follows it.
// Otherwise: the file name of the first word, less the extension after its
// last ".". When a folder was named, a name holding "mosaic" becomes the
// text from that "mosaic" on.
std::string ProgramNameOfTemplate(const std::string& commandTemplate);

// The argument vector and the command line (for the record) of a
// template with `values` in its placeholders, in order. Each value goes
// into its word whole: never split, expanded or interpreted.
struct SubstitutedCommand {
  std::vector<std::string> argv;
  std::string line;
  bool refused = false;  // a value would begin a word with "-"
};
SubstitutedCommand SubstituteCommand(const std::string& commandTemplate,
                                     const std::vector<std::string>& values);

// `format` with its first "%s" replaced by `value` (nothing else in it is
// read).
std::string ReplaceItemPlaceholder(const std::string& format, const std::string& value);

// "file://" and the absolute form of `path` (relative to the working
// folder), with "%", "#", "?", blanks, control and non-ASCII bytes
// percent-encoded.
std::string LocalPathUrl(const std::string& path);
// The bytes a URL's %XX escapes stand for (a broken escape stays as it is).
std::string PercentDecoded(const std::string& text);

// The text a started map document is known by: the arguments joined by
// single blanks, made absolute against `workingFolder` when it does not
// begin with "/"; empty without arguments.
std::string CommandLineOfArguments(const std::vector<std::string>& arguments,
                                   const std::string& workingFolder);
