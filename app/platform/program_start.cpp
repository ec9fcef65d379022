/*
 * Splits command text with a three-state scanner, quotes single words to suit it, and starts
 * programs from an argument vector. SplitCommandWordsWithEnds does the scanning for both
 * SplitCommandWords and FirstCommandWordEnd. The pid of a started program is reaped by polling
 * ProgramHasEnded or by ReapWhenEnded.
 */
#include "platform/program_start.h"

#include <errno.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EscapedInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view command) {
  return SplitCommandWordsWithEnds(command, nullptr);
}

size_t FirstCommandWordEnd(std::string_view command) {
  std::vector<size_t> ends;
  SplitCommandWordsWithEnds(command, &ends);
  // A closing quote counts as part of the word: "a b" c, with its quotes, gives 5.
  return ends.empty() ? command.size() : ends.front();
}

std::vector<std::string> SplitCommandWordsWithEnds(std::string_view command,
                                                   std::vector<size_t>* ends) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word.empty(), so that a pair of quotes with nothing between them still yields
  // an empty word.
  bool inWord = false;
  enum { kPlain, kDouble, kSingle } state = kPlain;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    switch (state) {
      case kPlain:
        if (IsBlank(c)) {
          if (inWord) {
            words.push_back(word);
            if (ends) ends->push_back(i);
          }
          word.clear();
          inWord = false;
        } else if (c == '"') {
          // A quote does not start a new word: a"b c"d is the single word ab cd.
          state = kDouble;
          inWord = true;
        } else if (c == '\'') {
          state = kSingle;
          inWord = true;
        } else {
          word.push_back(c);
          inWord = true;
        }
        break;
      case kDouble:
        if (c == '"') {
          // The length test keeps a backslash at the very end from reading past the text; it is
          // then taken as it stands.
          state = kPlain;
        } else if (c == '\\' && i + 1 < command.size() && EscapedInDoubleQuotes(command[i + 1])) {
          word.push_back(command[++i]);
        } else {
          word.push_back(c);
        }
        break;
      case kSingle:
        if (c == '\'') {
          state = kPlain;
        } else {
          word.push_back(c);
        }
        break;
    }
  }
  // The last word has no blank after it to store it; this also catches a word whose quote was
  // never closed.
  if (inWord) {
    words.push_back(word);
    if (ends) ends->push_back(command.size());
  }
  return words;
}

std::string QuoteCommandWord(const std::string& word) {
  bool plain = !word.empty();
  // A backslash or $ alone needs no quoting, because the scanner takes both literally outside
  // quotes.
  for (char c : word) plain = plain && !IsBlank(c) && c != '"' && c != '\'';
  if (plain) return word;
  std::string quoted = "\"";
  for (char c : word) {
    if (EscapedInDoubleQuotes(c)) quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

ProgramStart StartProgram(const std::vector<std::string>& argv) {
  ProgramStart start;
  if (argv.empty() || argv[0].empty()) {
    start.error = ENOENT;
    return start;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers lead into argv's own strings, which outlive the call below.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // The failure comes back as the return value, not through errno.
  const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    start.error = error;
    return start;
  }
  start.pid = pid;
  return start;
}

bool ProgramHasEnded(pid_t pid) {
  // A pid of -1 or 0 would make waitpid reap some other child; a failed start counts as ended.
  if (pid <= 0) return true;
  int status = 0;
  const pid_t answer = ::waitpid(pid, &status, WNOHANG);
  // An answer of 0 means still running; ECHILD means there is no such child left to wait for.
  return answer == pid || (answer < 0 && errno == ECHILD);
}

void ReapWhenEnded(pid_t pid) {
  if (pid <= 0) return;
  // GLib's child watch waits for the process and closes it.
  g_child_watch_add(pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
}
