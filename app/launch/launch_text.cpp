/*
 * Turns browser commands, templates and paths into the strings and argument vectors a launch
 * needs, keeping nothing between calls. A backslash in a command selects parsing by dots and
 * blanks; without one, the platform's word splitter decides. BuildCommandTemplate doubles literal
 * percent signs and leaves "%s" for each recognised variable, and SubstituteCommand reverses this,
 * so the two must keep the same escaping rules. LocalPathUrl also reads the process's working
 * folder.
 */
#include "launch/launch_text.h"

#include <unistd.h>

#include <cstdio>

#include "platform/program_start.h"

namespace {

constexpr const char* kFullUrlVariable = "$FullURL";

std::string SkipLeadingSpaces(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string SkipLeadingBlanks(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : text.substr(start);
}

// A file name less the extension after its last "." (a leading "." is no
// extension's).
std::string LessExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "%%" back to "%" (a template's application word).
std::string UnescapePercent(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    // The second sign of a pair is skipped, so it cannot start another pair: "%%%" gives "%%".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  return out;
}

std::string EscapePercent(const std::string& text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

// The last "." of the whole command is the anchor for both the name and the program's end.
// `C:\Web\nav.exe -h` gives display name "nav", application `C:\Web\nav.exe` and parameters "-h".
BrowserFields WindowsFields(const std::string& command) {
  BrowserFields fields;
  const size_t lastDot = command.rfind('.');
  if (lastDot == std::string::npos) {
    fields.displayName = command;
  } else {
    // With the dot at index 0, lastDot - 1 would wrap to npos and search the whole string; a
    // backslash found after the dot would then make the length below wrap too.
    const size_t backslash = lastDot == 0 ? std::string::npos : command.rfind('\\', lastDot - 1);
    const size_t start = backslash == std::string::npos ? 0 : backslash + 1;
    fields.displayName = command.substr(start, lastDot - start);
  }
  // Stands when there is no dot, or no blank after it: the whole command is the application and
  // the parameters stay empty.
  fields.application = command;
  if (lastDot != std::string::npos) {
    const size_t space = command.find(' ', lastDot);
    if (space != std::string::npos) {
      // A backslash just before the blank escapes it; it is no part of the program.
      const size_t programEnd = space > 0 && command[space - 1] == '\\' ? space - 1 : space;
      std::string program = command.substr(0, programEnd);
      if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
        program = program.substr(1, program.size() - 2);
      fields.application = program;
      fields.parameters = SkipLeadingSpaces(command.substr(space));
    }
  }
  return fields;
}

BrowserFields WordFields(const std::string& command) {
  BrowserFields fields;
  const std::vector<std::string> words = SplitCommandWords(command);
  // Without words every field stays empty, and the caller still appends the variable.
  if (words.empty()) return fields;
  fields.application = words.front();
  fields.displayName = LessExtension(FileNameOf(words.front()));
  // Taken from the raw text, not from the split words, so the parameters keep their quotes and
  // inner blanks.
  fields.parameters = SkipLeadingBlanks(command.substr(FirstCommandWordEnd(command)));
  return fields;
}

// The "mosaic" rule of program names.
std::string FromMosaic(const std::string& name) {
  // The search is case-sensitive: "xmosaic" gives "mosaic", while "Mosaic" comes back unchanged.
  const size_t at = name.find("mosaic");
  return at == std::string::npos ? name : name.substr(at);
}

}  // namespace

BrowserFields BrowserFieldsOfCommand(const std::string& command) {
  BrowserFields fields = command.find('\\') != std::string::npos ? WindowsFields(command)
                                                                 : WordFields(command);
  // The blank keeps the variable a word of its own: "-h" becomes "-h $FullURL", and empty
  // parameters become just "$FullURL".
  if (!fields.parameters.empty()) fields.parameters += " ";
  fields.parameters += kFullUrlVariable;
  return fields;
}

std::string CutAtFirstPercent(const std::string& command) {
  std::string out;
  size_t i = 0;
  for (; i < command.size(); ++i) {
    if (command[i] != '%') {
      out.push_back(command[i]);
      continue;
    }
    if (i + 1 < command.size() && command[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    break;  // the first field code
  }
  // i stops short of the end only when a field code was met. `"/opt/nav" "%1"` leaves `"/opt/nav"
  // "`; two quotes stand before the last one, so it opens a word and is dropped. In `"/opt/nav"%1`
  // one quote stands before it, so it closes the word and stays.
  if (i < command.size() && !out.empty() && out.back() == '"') {
    // The quote opens a quoted word when an even number of quotes stands before it.
    size_t quotes = 0;
    for (size_t j = 0; j + 1 < out.size(); ++j) quotes += out[j] == '"' ? 1 : 0;
    if (quotes % 2 == 0) out.pop_back();
  }
  return out;
}

std::string VariableNameOfCaption(const std::string& caption) {
  std::string name;
  for (char c : caption) {
    // "Full URL - address" gives "FullURL".
    if (c == '-') break;
    if (c != ' ') name.push_back(c);
  }
  return name;
}

CommandTemplate BuildCommandTemplate(const std::string& application, const std::string& parameters,
                                     const std::vector<std::string>& names) {
  constexpr size_t kMaxCodes = 9;
  CommandTemplate result;
  // The application is escaped too, so a "%s" in a program's path cannot take an argument value.
  result.command = QuoteCommandWord(EscapePercent(application)) + " ";
  size_t i = 0;
  while (i < parameters.size()) {
    const char c = parameters[i];
    if (c != '$') {
      // A typed "%s" becomes "%%s", which substitution turns back into "%s" without using up a
      // value. This keeps the placeholders and the codes equal in number.
      result.command += c == '%' ? "%%" : std::string(1, c);
      ++i;
      continue;
    }
    // A name runs to the next "$", blank or end of text, so adjacent variables such as "$A$B" are
    // read as two.
    size_t end = i + 1;
    while (end < parameters.size() && parameters[end] != '$' && parameters[end] != ' ') ++end;
    const std::string name = parameters.substr(i + 1, end - i - 1);
    int32_t code = 0;
    for (size_t n = 0; n < names.size(); ++n) {
      // The scan does not stop at a match, so of two equal names the later one gives the code.
      if (names[n] == name) code = static_cast<int32_t>(n + 1);
    }
    // Code 0 means that no variable matched. With the single name "FullURL", "$FullURL x$Foo"
    // gives "%s x$Foo" and codes {1}. A tenth known variable stays as text like an unknown one.
    if (code != 0 && result.codes.size() < kMaxCodes) {
      result.command += "%s";
      result.codes.push_back(code);
      i = end;
    } else {
      result.command += '$';  // the name follows as typed
      ++i;
    }
  }
  return result;
}

std::string ProgramNameOfTemplate(const std::string& commandTemplate) {
  if (commandTemplate.find('\\') != std::string::npos) {
    std::string text = commandTemplate;
    // Counts down through index 0 without wrapping. For `C:\Web\nav.4.exe` the text shrinks to
    // `C:\Web\nav.4`, then `C:\Web\nav`, and the backslash yields "nav". Cutting at i is sound
    // because later indexes are smaller.
    for (size_t i = text.size(); i-- > 0;) {
      if (text[i] == '.') {
        text.resize(i);
      } else if (text[i] == '\\') {
        return FromMosaic(text.substr(i + 1));
      }
    }
    return text;
  }
  const std::vector<std::string> words = SplitCommandWords(commandTemplate);
  if (words.empty()) return std::string();
  const std::string program = UnescapePercent(words.front());
  const std::string name = LessExtension(FileNameOf(program));
  // "/usr/bin/xmosaic" gives "mosaic", but a bare "xmosaic" keeps its full name.
  return program.find('/') != std::string::npos ? FromMosaic(name) : name;
}

SubstitutedCommand SubstituteCommand(const std::string& commandTemplate,
                                     const std::vector<std::string>& values) {
  SubstitutedCommand result;
  size_t next = 0;
  // One pass over each word: placeholders take the values in order.
  for (const std::string& word : SplitCommandWords(commandTemplate)) {
    // The template was split before any value goes in, so blanks and quotes inside a value stay
    // within this one argument.
    std::string argument;
    for (size_t i = 0; i < word.size(); ++i) {
      if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') {
        argument += '%';
        ++i;
      } else if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == 's') {
        // A placeholder beyond the last value becomes empty text.
        const std::string value = next < values.size() ? values[next] : std::string();
        ++next;
        // Only a value that opens the word counts: "-x" is refused in "%s" but not in "--url=%s".
        // The vector is still completed; acting on the flag is left to the caller.
        if (argument.empty() && !value.empty() && value.front() == '-') result.refused = true;
        argument += value;
        ++i;
      } else {
        argument += word[i];
      }
    }
    result.argv.push_back(argument);
  }
  // The line for the record: the template with its placeholders filled in.
  next = 0;
  // Runs over the unsplit template, so its quotes and spacing stay in the line. It has to use up
  // values in the same order as the pass above, hence the restart at the first one.
  for (size_t i = 0; i < commandTemplate.size(); ++i) {
    const char c = commandTemplate[i];
    if (c == '%' && i + 1 < commandTemplate.size() && commandTemplate[i + 1] == '%') {
      result.line += '%';
      ++i;
    } else if (c == '%' && i + 1 < commandTemplate.size() && commandTemplate[i + 1] == 's') {
      result.line += next < values.size() ? values[next] : std::string();
      ++next;
      ++i;
    } else {
      result.line += c;
    }
  }
  return result;
}

std::string ReplaceItemPlaceholder(const std::string& format, const std::string& value) {
  const size_t at = format.find("%s");
  // Without a placeholder the value is not used at all.
  if (at == std::string::npos) return format;
  return format.substr(0, at) + value + format.substr(at + 2);
}

std::string LocalPathUrl(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    char buffer[4096];
    // If the working folder cannot be read, the path is taken from "/". The test on the last
    // character avoids a double slash when the folder is "/" itself.
    const std::string here = ::getcwd(buffer, sizeof buffer) ? buffer : "";
    absolute = here + (here.empty() || here.back() != '/' ? "/" : "") + absolute;
  }
  std::string url = "file://";
  for (unsigned char c : absolute) {
    if (c == '%' || c == '#' || c == '?' || c == ' ' || c < 0x20 || c >= 0x7F) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      url += escape;
    } else {
      url += static_cast<char>(c);
    }
  }
  return url;
}

std::string PercentDecoded(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present, so a "%4" at the end is copied as it is. Decoded bytes are not
    // read again: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string CommandLineOfArguments(const std::vector<std::string>& arguments,
                                   const std::string& workingFolder) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  // Only the first character of the joined line is tested, so later arguments are not made
  // absolute: {"a.map", "b"} in "/home/u" gives "/home/u/a.map b".
  if (line.empty() || line.front() == '/') return line;
  std::string folder = workingFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + line;
}
