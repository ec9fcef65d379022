#pragma once
// Starting outside programs without a shell. A command is a text of words:
// blanks separate words; double quotes group (inside them a backslash
// takes the next '"', '\', '$' or '`' literally, as desktop entries write
// them); single quotes group literally; a backslash outside quotes is an
// ordinary character (so C:\DIR\PROG.EXE stays as written); an unclosed
// quote runs to the end. Nothing is expanded: no variables, no globbing, no
// command substitution. The program of the first word is started with
// posix_spawnp and the words as its argument vector, and is reaped when it
// ends (from the GLib main context).
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// The words of `command`.
std::vector<std::string> SplitCommandWords(std::string_view command);
// The same, with the offset just past each word's last character in `ends`.
std::vector<std::string> SplitCommandWordsWithEnds(std::string_view command,
                                                   std::vector<size_t>* ends);
// The offset just past the first word (the whole length without words).
size_t FirstCommandWordEnd(std::string_view command);
// `word` written so that SplitCommandWords gives it back as one word:
// as it is when it holds no blank or quote (and is not empty), else in
// double quotes.
std::string QuoteCommandWord(const std::string& word);

struct ProgramStart {
  pid_t pid = -1;  // -1 when it did not start
  int error = 0;   // errno of the failure
};
// Starts argv[0] (looked up in PATH when it has no "/") with `argv`; the
// environment is this process's.
ProgramStart StartProgram(const std::vector<std::string>& argv);
// Whether the started program `pid` has ended (it is reaped then).
bool ProgramHasEnded(pid_t pid);
// Reaps `pid` whenever it ends, from the GLib main context.
void ReapWhenEnded(pid_t pid);
