// The launcher's texts: the default browser's fields, registered commands
// cut at their field codes, command templates and their variables, program
// names, substitution into argument words, file URLs and the hand-off's
// command line.
#include <gtest/gtest.h>

#include "launch/helper_app.h"
#include "launch/launch_text.h"
#include "platform/program_start.h"

namespace {

// One row of the table: a command, then the three fields expected from it. The expected parameters
// end in "$FullURL" in each row, also where the command already holds a variable or a field code.
struct BrowserCase {
  const char* command;
  const char* displayName;
  const char* application;
  const char* parameters;
};

// Two sets of rules meet here. After a drive letter the parameters keep their blanks, so "-h "
// gives "-h  $FullURL" with two blanks, and a lone quote stays. There the name loses folder and
// ending only with an ".EXE": "C:\BIN\VIEW" is shown whole, while "/usr/bin/firefox" becomes
// "firefox".
TEST(LaunchText, TheDefaultBrowsersFieldsComeFromItsCommand) {
  const BrowserCase cases[] = {
      // Windows command lines keep their rules.
      {"C:\\WEB\\BROWSER.EXE", "BROWSER", "C:\\WEB\\BROWSER.EXE", "$FullURL"},
      {"C:\\BROWSE\\WEB.EXE -h ", "WEB", "C:\\BROWSE\\WEB.EXE", "-h  $FullURL"},
      {"\"C:\\Program Files\\Web\\web.exe\" -h \"", "web", "C:\\Program Files\\Web\\web.exe",
       "-h \" $FullURL"},
      {"C:\\EDIT\\EDIT.EXE $LocalPath", "EDIT", "C:\\EDIT\\EDIT.EXE", "$LocalPath $FullURL"},
      {"C:\\BIN\\VIEW", "C:\\BIN\\VIEW", "C:\\BIN\\VIEW", "$FullURL"},
      // POSIX commands are split into words.
      {"/usr/bin/firefox", "firefox", "/usr/bin/firefox", "$FullURL"},
      {"/usr/bin/firefox --new-window", "firefox", "/usr/bin/firefox", "--new-window $FullURL"},
      {"\"/opt/My Browser/browser\" %u", "browser", "/opt/My Browser/browser", "%u $FullURL"},
      {"/home/u/.local/bin/web.sh -x", "web", "/home/u/.local/bin/web.sh", "-x $FullURL"},
      {"/home/u/.local/bin/browser", "browser", "/home/u/.local/bin/browser", "$FullURL"},
      {"fakebrowser --profile a.b", "fakebrowser", "fakebrowser", "--profile a.b $FullURL"},
  };
  for (const BrowserCase& c : cases) {
    const BrowserFields fields = BrowserFieldsOfCommand(c.command);
    EXPECT_EQ(fields.displayName, c.displayName) << c.command;
    EXPECT_EQ(fields.application, c.application) << c.command;
    EXPECT_EQ(fields.parameters, c.parameters) << c.command;
  }
}

// The text ends before the first single "%", while a pair "%%" becomes one "%" and the reading
// goes on: "100%% %U" gives "100% ". A quote that opens right before the code goes with it, as in
// -h "%1", since it would otherwise stay open.
TEST(LaunchText, RegisteredCommandsAreCutAtTheirFirstFieldCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"C:\\Program Files\\Web\\web.exe\" -h \"%1\"", "\"C:\\Program Files\\Web\\web.exe\" -h "},
      {"firefox %u", "firefox "},
      {"firefox --title 100%% %U", "firefox --title 100% "},
      {"\"/opt/My Browser/browser\" %u", "\"/opt/My Browser/browser\" "},
      {"browser \"a\"%u", "browser \"a\""},  // a closing quote stays
      {"browser", "browser"},
  };
  for (const auto& [command, cut] : cases) EXPECT_EQ(CutAtFirstPercent(command), cut) << command;
  // The registered quoted POSIX path with blanks, as the browser record reads it.
  const BrowserFields fields = BrowserFieldsOfCommand(CutAtFirstPercent("\"/opt/My Browser/browser\" %u"));
  // The cut text still ends in a blank after the closing quote. That blank must not count as a
  // parameter, and the quotes must not reach the application field.
  EXPECT_EQ(fields.application, "/opt/My Browser/browser");
  EXPECT_EQ(fields.parameters, "$FullURL");
}

TEST(LaunchText, VariableNamesComeFromTheCaptions) {
  // The order matters: a variable's code is its place in this list counted from 1, so "LocalPath"
  // is 2 and "LocalPathURL/FullURL" is 4 in the templates below.
  EXPECT_EQ(VariableNames(),
            (std::vector<std::string>{"FullURL", "LocalPath", "SourcePath", "LocalPathURL/FullURL"}));
  // The blanks are taken out and the text from " - " on is dropped, so a caption may carry an
  // explanation after its name.
  EXPECT_EQ(VariableNameOfCaption("Local Path - copy"), "LocalPath");
}

// The expected codes stand in the order of the placeholders in the command, one for each "%s" that
// a variable became.
struct TemplateCase {
  const char* application;
  const char* parameters;
  const char* command;
  std::vector<int32_t> codes;
};

// The longest name wins: "$LocalPathURL/FullURL" is code 4, not code 2 followed by "URL/FullURL".
// A typed "%" is doubled, so a typed "%s" becomes "%%s" and takes no value later. An unknown name
// or a bare "$" stays as typed and adds no code.
TEST(LaunchText, BuildCommandTurnsVariablesIntoPlaceholders) {
  const TemplateCase cases[] = {
      {"C:\\WEB\\BROWSER.EXE", "$FullURL", "C:\\WEB\\BROWSER.EXE %s", {1}},
      {"/bin/ed", "$LocalPath $FullURL", "/bin/ed %s %s", {2, 1}},
      {"/bin/ed", "$LocalPath $SourcePath", "/bin/ed %s %s", {2, 3}},
      {"/bin/ed", "$FullURL$LocalPath", "/bin/ed %s%s", {1, 2}},
      {"/bin/ed", "$Other $FullURL", "/bin/ed $Other %s", {1}},
      {"/bin/ed", "-x $", "/bin/ed -x $", {}},
      {"/bin/ed", "$LocalPathURL/FullURL", "/bin/ed %s", {4}},
      {"/bin/ed", "%s 100% $FullURL", "/bin/ed %%s 100%% %s", {1}},
      {"/opt/My Browser/b", "$FullURL", "\"/opt/My Browser/b\" %s", {1}},
      {"/opt/a\"b", "$FullURL", "\"/opt/a\\\"b\" %s", {1}},
      // Nine variables fit; the tenth stays as typed.
      {"/bin/ed",
       "$FullURL $FullURL $FullURL $FullURL $FullURL $FullURL $FullURL $FullURL $FullURL $LocalPath",
       "/bin/ed %s %s %s %s %s %s %s %s %s $LocalPath",
       {1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const TemplateCase& c : cases) {
    const CommandTemplate built = BuildCommandTemplate(c.application, c.parameters, VariableNames());
    EXPECT_EQ(built.command, c.command) << c.parameters;
    EXPECT_EQ(built.codes, c.codes) << c.parameters;
  }
}

// The name is the last part of the program's path without its ending. Dots in arguments ("a.b") or
// in folders (".local") must not be taken for that ending. A lower-case "xmosaic" loses its "x"
// only when a folder stands before it; "XMOSAIC" keeps it.
TEST(LaunchText, TheProgramNameIsTheBrowsersService) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\BROWSE\\WEB.EXE -url %s", "WEB"},
      {"C:\\BROWSE\\WEB.EXE -url a.b %s", "WEB"},
      {"C:\\NCSA\\XMOSAIC.EXE %s", "XMOSAIC"},
      {"C:\\NCSA\\xmosaic.exe %s", "mosaic"},
      {"xmosaic.exe %s", "xmosaic"},  // no folder named: the name stays whole
      {"/usr/bin/fakebrowser -url a.b %s", "fakebrowser"},
      {"/usr/lib/xmosaic/xmosaic.bin %s", "mosaic"},
      {"xmosaic %s", "xmosaic"},
      {"\"/opt/My Browser/browser\" %s", "browser"},
      {"/home/u/.local/bin/run %s", "run"},
  };
  for (const auto& [commandTemplate, name] : cases)
    EXPECT_EQ(ProgramNameOfTemplate(commandTemplate), name) << commandTemplate;
}

// The template is split into words around the values, so blanks, quotes and "$(" inside a value
// never start a new word or lose a character. No shell reading of the value may happen on the way
// to argv.
TEST(LaunchText, ValuesGoIntoTheirWordsWhole) {
  const std::string hostile = "http://h/a;b $(touch x) `touch y` \"q\" 'r' \\z";
  const SubstitutedCommand command =
      SubstituteCommand("/usr/bin/fake -h \"%s\" --at=%s", {hostile, "p q"});
  EXPECT_FALSE(command.refused);
  EXPECT_EQ(command.argv,
            (std::vector<std::string>{"/usr/bin/fake", "-h", hostile, "--at=p q"}));
  // The line holds the values without added quoting, so "p q" looks like two words there. Only
  // argv keeps the word bounds.
  EXPECT_EQ(command.line, "/usr/bin/fake -h \"" + hostile + "\" --at=p q");

  // "%%" becomes a plain "%" and uses up no value: "u" still goes to the "%s" after it.
  EXPECT_EQ(SubstituteCommand("b 100%% %s", {"u"}).argv, (std::vector<std::string>{"b", "100%", "u"}));
  // A value that would begin a word with "-" is refused; inside a word it passes.
  EXPECT_TRUE(SubstituteCommand("b %s", {"-e x"}).refused);
  EXPECT_FALSE(SubstituteCommand("b --url=%s", {"-e"}).refused);
}

// A backslash is an ordinary character outside quotes, which keeps "C:\DIR\PROG.EXE" whole. Inside
// double quotes it escapes only a quote, a backslash, "$" and a backtick, so "\n" stays two
// characters. Quoted and bare parts that touch form one word: e"f g" is "ef g".
TEST(LaunchText, TheSplitterKeepsQuotedWordsAndBackslashPaths) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a  b\tc", {"a", "b", "c"}},
      {"\"a b\" 'c d' e\"f g\"", {"a b", "c d", "ef g"}},
      {"\"x \\\" \\\\ \\$ \\` \\n\"", {"x \" \\ $ ` \\n"}},
      {"C:\\DIR\\PROG.EXE -h", {"C:\\DIR\\PROG.EXE", "-h"}},
      {"\"\" a", {"", "a"}},
      {"\"open to the end", {"open to the end"}},
      {"   ", {}},
  };
  for (const auto& [command, words] : cases) EXPECT_EQ(SplitCommandWords(command), words) << command;
  // Quoting and splitting must undo each other. The empty word is the edge case: without quotes
  // around it, it would vanish.
  for (const std::string word : {"plain", "a b", "a\"b", "it's", "", "$x \\ `"})
    EXPECT_EQ(SplitCommandWords(QuoteCommandWord(word)), std::vector<std::string>{word}) << word;
}

// Escapes are made per byte, not per character: the two bytes C3 A9 give "%C3%A9". "#", "?" and
// "%" are escaped too, or a browser would take them for URL syntax.
TEST(LaunchText, LocalCopiesBecomeFileUrls) {
  EXPECT_EQ(LocalPathUrl("/tmp/site/index.html"), "file:///tmp/site/index.html");
  EXPECT_EQ(LocalPathUrl("/tmp/my site/a#b?c%d.html"), "file:///tmp/my%20site/a%23b%3Fc%25d.html");
  EXPECT_EQ(LocalPathUrl("/tmp/\xC3\xA9\t.html"), "file:///tmp/%C3%A9%09.html");
  // A relative path is completed with a folder that depends on where the test runs, so only the
  // start and the last ten characters are compared.
  const std::string relative = LocalPathUrl("page.html");
  EXPECT_EQ(relative.rfind("file:///", 0), 0u);
  EXPECT_EQ(relative.substr(relative.size() - 10), "/page.html");
  // Only a "%" with two hex digits is decoded. "%zz" and the cut-off "%4" stay as they are.
  EXPECT_EQ(PercentDecoded("/tmp/my%20site/a%23b%zz%4"), "/tmp/my site/a#b%zz%4");
}

// The arguments are joined with one blank first, and only then is the folder put before a line
// that doesn't start with "/". So "my" and "map.vtl" become one path, and a line that starts with
// a quote counts as relative and keeps its quotes. No arguments give an empty line, not the
// folder.
TEST(LaunchText, TheCommandLineIsTheArgumentsJoinedAndMadeAbsolute) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, ""},
      {{"/maps/a.vtl"}, "/maps/a.vtl"},
      {{"maps/a.vtl"}, "/home/u/maps/a.vtl"},
      {{"my", "map.vtl"}, "/home/u/my map.vtl"},
      {{"\"/maps/a.vtl\""}, "/home/u/\"/maps/a.vtl\""},
      {{"/maps/my map.vtl"}, "/maps/my map.vtl"},
  };
  for (const auto& [arguments, line] : cases)
    EXPECT_EQ(CommandLineOfArguments(arguments, "/home/u"), line);
}

}  // namespace
