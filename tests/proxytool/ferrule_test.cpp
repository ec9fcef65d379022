// Runs the built Ferrule as a user would: a command line and the menu input
// on standard input, each case in a fresh configuration folder, checking the
// printed text, the proxy settings file's exact contents and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// Where the program finds its Windows folder.
enum class Folder { kXdg, kHome, kSystemRoot, kMissingSystemRoot, kNone };

// One run of the program and what must hold after it. Cases() fills the fields by position, so a
// new field belongs at the end with a default value, as lookups and folder have; otherwise the
// rows would shift. status is compared with WEXITSTATUS and so lies between 0 and 255.
struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string input;
  std::optional<std::string> before;  // the file before the run; none: no file
  std::string output;                 // "@FILE@" stands for the file's path
  std::optional<std::string> after;   // the file after the run; none: no file
  int status;
  // An empty list is a demand too: it says that the run looked up no name at all, as for a value
  // refused before the host check or one set with /s= on the command line.
  std::vector<std::string> lookups = {};  // host names looked up, in order
  Folder folder = Folder::kXdg;
};

// Names the case in test reports.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// These texts build on one another. Constants of one source file are initialised in the order they
// are written, so kCreating has to stay above kCreated.
const std::string kCreating = "\ntsqproxy.ini doesn't exist! creating new file!\n\n";
const std::string kCreated = kCreating + "Successfully created configuration file.\n\n";
const std::string kBanner =
    "TessaryPro  - Ferrule Proxy Settings for the Cartographic Tool by Orvale Corporation\n";
// Ends right after the prompt with no line feed. The input comes from a file and is not echoed, so
// the text of the chosen operation follows on the same line.
const std::string kMenu =
    "\n1. Set Proxy Name\n2. Clear Proxy Name\n3. Get Proxy Name\n4. Exit\n\nEnter Option :";
const std::string kSetPrompt =
    "Sample Proxy Name - http://proxy.example.com:8080\nEnter Proxy Name:";
const std::string kThanks = "\nThankyou for using Orvale products!\n";
// Comes last in a refused Set, after the reason if one is printed: a missing // gives kScheme and
// then kFailed, while a value that is too long gives kFailed alone.
const std::string kFailed = "\nFailed to update tsqmain.ini file\n";
const std::string kScheme = "\nInvalid Scheme - missing //?\n\n";
const std::string kNotFound = "\nHost Not Found\n\n";
const std::string kDeleted = "\n - Successfully Deleted Proxy Name!\n";
const std::string kNotDeleted = "\nUnable to Delete Proxy Name!\n";
const std::string kNoValue = "\nNo Value Found\n";
const std::string kBadAnswer = " Invalid option specified - Please Try again";
// The blank before the equals sign tells a file that was just created, or never touched, from one
// that was cleared: clearing writes the line anew as "ProxyName=", which is Proxy("").
const std::string kNewFile = "[PROXY]\nProxyName =\n";

// Its host must stay in HostTable() with code 0, or the cases that set it would be refused as not
// found.
const std::string kGood = "http://good.test:8080";
const std::string kOther = "http://p.test:8080";  // never looked up
const std::string kLongest = "http://good.test:8080/" + std::string(104, 'a');  // 126
// One character over the limit. Its cases list no lookups, so the length has to be refused before
// the host is checked.
const std::string kTooLong = kLongest + "a";                                     // 127

std::string Updated(const std::string& value) { return "\n" + value + " - Successfully updated!\n\n"; }
std::string Extracted(const std::string& value) { return "\n" + value + " - Successfully Extracted!\n"; }
// The number shown is not always getaddrinfo's own: the cases expect 11002 for EAI_AGAIN and 11003
// for EAI_FAIL, but EAI_MEMORY unchanged. EAI_NODATA and EAI_NONAME do not lead here; they print
// kNotFound.
std::string NotValid(int code) {
  return "\nThis is not a valid address! Error " + std::to_string(code) + " Please try again\n\n";
}
// The whole file as the program writes it, with no blanks round the equals sign. The empty value
// gives the file that Clear leaves.
std::string Proxy(const std::string& value) { return "[PROXY]\nProxyName=" + value + "\n"; }

// The lookup table of the preloaded shim; other names are not found.
std::string HostTable() {
  // The codes come from netdb.h, so they match what the program compares with on this platform.
  // "good.test/x" is an entry because a value without a port has everything after the slashes
  // looked up as the host.
  std::ostringstream table;
  table << "good.test=0;good.test/x=0;nodata.test=" << EAI_NODATA << ";again.test=" << EAI_AGAIN
        << ";fail.test=" << EAI_FAIL << ";memory.test=" << EAI_MEMORY;
  return table.str();
}

// A session: the menu around the given operations' texts, ended by Exit.
std::string Session(const std::string& start, const std::vector<std::string>& steps) {
  // The menu is shown once at the start and again after each step. With one step the text is
  // start, banner, menu, step, menu, thanks. A run that ends inside an operation has no menu after
  // it and must be spelled out, as EndOfInputAtProxyNameEndsAsExit does.
  std::string text = start + kBanner + kMenu;
  for (const auto& step : steps) text += step + kMenu;
  return text + kThanks;
}

std::vector<Case> Cases() {
  // 14 characters and 116 letters make 130, three more than Get shows. The value goes straight
  // into the file, since Set would refuse it.
  const std::string get130 = "http://p.test/" + std::string(116, 'b');
  return {
      // The menu.
      {"MenuExitCreatesFile", {}, "4\n", std::nullopt, Session(kCreated, {}), kNewFile, 0},
      {"EndOfInputAtMenuEndsAsExit", {}, "", std::nullopt, Session(kCreated, {}), kNewFile, 0},
      {"GetShowsValueAndGivesItsLength", {}, "3\n4\n", Proxy(kOther),
       Session("", {Extracted(kOther)}), Proxy(kOther), 18},
      {"SetWritesResolvedHost", {}, "1\n" + kGood + "\n4\n", kNewFile,
       Session("", {kSetPrompt + Updated(kGood)}), Proxy(kGood), 1, {"good.test"}},
      {"SetWithoutPortLooksUpAllAfterSlashes", {}, "1 http://good.test/x 4", kNewFile,
       Session("", {kSetPrompt + Updated("http://good.test/x")}), Proxy("http://good.test/x"), 1,
       {"good.test/x"}},
      {"SetSingleSlashRefused", {}, "1 http:/good.test:8080 4", kNewFile,
       Session("", {kSetPrompt + kScheme + kFailed}), kNewFile, 0},
      {"SetWithoutSlashesRefused", {}, "1 good.test:8080 4", kNewFile,
       Session("", {kSetPrompt + kScheme + kFailed}), kNewFile, 0},
      {"SetUnknownHostRefused", {}, "1 http://missing.test:8080 4", kNewFile,
       Session("", {kSetPrompt + kNotFound + kFailed}), kNewFile, 0, {"missing.test"}},
      {"SetHostWithoutAddressIsNotFound", {}, "1 http://nodata.test:8080 4", kNewFile,
       Session("", {kSetPrompt + kNotFound + kFailed}), kNewFile, 0, {"nodata.test"}},
      {"SetTemporaryLookupFailure", {}, "1 http://again.test:8080 4", kNewFile,
       Session("", {kSetPrompt + NotValid(11002) + kFailed}), kNewFile, 0, {"again.test"}},
      {"SetLastingLookupFailure", {}, "1 http://fail.test:8080 4", kNewFile,
       Session("", {kSetPrompt + NotValid(11003) + kFailed}), kNewFile, 0, {"fail.test"}},
      {"SetOtherLookupFailureShowsItsCode", {}, "1 http://memory.test:8080 4", kNewFile,
       Session("", {kSetPrompt + NotValid(EAI_MEMORY) + kFailed}), kNewFile, 0, {"memory.test"}},
      {"SetEmptyHostIsNotFound", {}, "1 http://:8080 4", kNewFile,
       Session("", {kSetPrompt + kNotFound + kFailed}), kNewFile, 0},
      {"SetLongestValue", {}, "1 " + kLongest + " 4", kNewFile,
       Session("", {kSetPrompt + Updated(kLongest)}), Proxy(kLongest), 1, {"good.test"}},
      {"SetTooLongValueRefused", {}, "1 " + kTooLong + " 4", kNewFile,
       Session("", {kSetPrompt + kFailed}), kNewFile, 0},
      {"SetControlCharacterRefused", {}, "1 http://good.test:80\x01 4", kNewFile,
       Session("", {kSetPrompt + kFailed}), kNewFile, 0},
      {"EndOfInputAtProxyNameEndsAsExit", {}, "3\n1\n", Proxy(kOther),
       kBanner + kMenu + Extracted(kOther) + kMenu + kSetPrompt + kThanks, Proxy(kOther), 18},
      {"ClearThenGetFindsNoValue", {}, "2 3 4", Proxy(kOther), Session("", {kDeleted, kNoValue}),
       Proxy(""), 0},
      {"ClearGivesOne", {}, "2 4", Proxy(kOther), Session("", {kDeleted}), Proxy(""), 1},
      {"AnswerTwelveChoosesSet", {}, "12 " + kGood + " 4", kNewFile,
       Session("", {kSetPrompt + Updated(kGood)}), Proxy(kGood), 1, {"good.test"}},
      {"OtherAnswerShowsMenuAgain", {}, "9 Exit 4", kNewFile, Session("", {kBadAnswer, kBadAnswer}),
       kNewFile, 0},
      {"GetCutsAt127Characters", {}, "3 4", Proxy(get130),
       Session("", {Extracted(get130.substr(0, 127))}), Proxy(get130), 127},

      // The command line.
      {"OptionSetWritesWithoutHostCheck", {"/s=" + kOther}, "", std::nullopt, kBanner, Proxy(kOther), 0},
      {"OptionLetterInEitherCase", {"/S=http://missing.test:1"}, "", kNewFile, kBanner,
       Proxy("http://missing.test:1"), 0},
      {"UnknownOptionStopsBeforeSet", {"/x", "/s=" + kOther}, "4", std::nullopt, kCreated + kBanner,
       kNewFile, 0},
      {"SlashAloneStops", {"/", "/s=" + kOther}, "", kNewFile, kBanner, kNewFile, 0},
      {"OptionFShowsMenu", {"/f"}, "4", kNewFile, Session("", {}), kNewFile, 0},
      {"OptionFStopsProcessing", {"/f", "/s=" + kOther}, "4", kNewFile, Session("", {}), kNewFile, 0},
      {"OptionFWithTextGoesOn", {"/F=x", "/s=" + kOther}, "3 4", kNewFile,
       Session("", {Extracted(kOther)}), Proxy(kOther), 18},
      {"OptionSAloneClearsAndStops", {"/s", "/f"}, "4", Proxy(kOther), kBanner, Proxy(""), 0},
      {"OptionSWithEmptyValueClearsAndGoesOn", {"/s=", "/f"}, "4", Proxy(kOther), Session("", {}),
       Proxy(""), 0},
      {"OptionGShowsNothingAndKeepsFileCheckStatus", {"/g"}, "4", Proxy(kOther), kBanner,
       Proxy(kOther), 0},
      {"PlainArgumentsIgnored", {"menu", "/s=" + kOther}, "4", kNewFile, kBanner, Proxy(kOther), 0},
      {"OptionSetTooLongRefusedAndStops", {"/s=" + kTooLong, "/f"}, "4", kNewFile, kFailed + kBanner,
       kNewFile, 0},
      {"OptionSetLineFeedRefused", {"/s=" + kOther + "\nX=1"}, "", kNewFile, kFailed + kBanner,
       kNewFile, 0},

      // The file check and the Windows folder.
      {"SystemRootFolder", {}, "4", std::nullopt, Session(kCreated, {}), kNewFile, 0, {},
       Folder::kSystemRoot},
      {"SystemRootFolderMissing", {}, "4", std::nullopt,
       Session(kCreating + "\nThe file @FILE@ was not opened\n\n", {}), std::nullopt, 255, {},
       Folder::kMissingSystemRoot},
      {"HomeConfigFolder", {}, "4", std::nullopt, Session(kCreated, {}), kNewFile, 0, {},
       Folder::kHome},
      {"NoFolderStatusOne", {}, "4", std::nullopt, Session("", {}), std::nullopt, 1, {},
       Folder::kNone},
      {"NoFolderMenuFails", {"/s=" + kOther, "/f"}, "1 " + kGood + " 2 3 4", std::nullopt,
       Session("", {kSetPrompt + kFailed, kNotDeleted, kNoValue}), std::nullopt, 0, {"good.test"},
       Folder::kNone},

      // The profile file's rules.
      {"ProfileFoundWithoutCaseAndCrLf", {}, "3 1 " + kGood + " 4",
       "[Other]\r\nProxyName=x\r\n[proxy]\r\n  proxyname  =  http://old.test:1  \r\nKeep=1\r\n",
       Session("", {Extracted("http://old.test:1"), kSetPrompt + Updated(kGood)}),
       "[Other]\nProxyName=x\n[proxy]\nProxyName=" + kGood + "\nKeep=1\n", 1, {"good.test"}},
      {"ProfileKeyAddedToItsSection", {"/s=" + kOther}, "", "[PROXY]\nOther=1\n\n[Next]\nA=b\n",
       kBanner, "[PROXY]\nOther=1\nProxyName=" + kOther + "\n\n[Next]\nA=b\n", 0},
      {"ProfileSectionAdded", {"/s=" + kOther}, "", "; settings\n[Next]\nProxyName=x", kBanner,
       "; settings\n[Next]\nProxyName=x\n" + Proxy(kOther), 0},
      {"ProfileWithoutLastLineEnd", {}, "3 4", "[PROXY]\nProxyName=http://old.test:1",
       Session("", {Extracted("http://old.test:1")}), "[PROXY]\nProxyName=http://old.test:1", 17},
  };
}

// The last line counts with or without its line feed, and empty text gives no lines, which is what
// a run without lookups has to compare equal to.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, as the empty text is found everywhere.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// status keeps -1 when the program could not be started or was ended by a signal. No exit status
// can equal that, so such a run fails its case.
struct Outcome {
  std::string output;
  int status = -1;
};

// Runs Ferrule with `args`, `env` and `input` on standard input.
Outcome RunFerrule(const fs::path& work, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& input) {
  // Plain files instead of pipes: the program can write any amount without waiting for a reader,
  // and the output stays in the folder for a look after a failed run.
  const fs::path in = work / "stdin", out = work / "stdout", err = work / "stderr";
  WriteFileText(in, input);

  // All strings are stored before any pointer to them is taken, because a growing vector moves its
  // strings and would leave argv pointing at freed memory. The same goes for envStore below.
  std::vector<std::string> argStore = {FERRULE_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // This is the program's whole environment. Nothing of the test's own gets in, so HOME or
  // XDG_CONFIG_HOME of the user running the tests cannot lead it to a real settings file.
  std::vector<std::string> envStore = env;
  for (auto& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, FERRULE_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (spawned != 0) return outcome;
  int wait = 0;
  // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED test first.
  if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) outcome.status = WEXITSTATUS(wait);
  outcome.output = FileText(out);
  const std::string errors = FileText(err);
  // Sanitizer reports go to standard error by default, so one of them fails the case even if
  // output and status are right. It has to be EXPECT, as ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_EQ(errors, "");
  return outcome;
}

// The sanitizer settings of the test run, passed on to the program; ASan
// must accept a library preloaded before its runtime.
std::vector<std::string> SanitizerEnv() {
  std::vector<std::string> env;
  for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  // Options are parted by colons, so "halt_on_error=0" becomes
  // "halt_on_error=0:verify_asan_link_order=0". The variable is passed on even when the test run
  // has none.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0");
  return env;
}

class FerruleTest : public ::testing::TestWithParam<Case> {};

// Builds the environment and the folder, runs the program once, then compares output, status,
// file, folder listing and lookups. The checks are EXPECTs, so one run reports every difference.
TEST_P(FerruleTest, Run) {
  const Case& c = GetParam();
  const fs::path work = fs::path(CASES_DIR) / c.name;
  // The shim appends to its log, so names left from an earlier run would be counted as lookups of
  // this one.
  fs::remove_all(work);
  fs::create_directories(work);

  std::vector<std::string> env = SanitizerEnv();
  env.push_back(std::string("LD_PRELOAD=") + LOOKUP_SHIM_PATH);
  env.push_back("ORVALE_TEST_HOSTS=" + HostTable());
  env.push_back("ORVALE_TEST_LOOKUP_LOG=" + (work / "lookups").string());
  fs::path folder;
  // HOME is set to another folder in the XDG and SYSTEMROOT cases, so a program that took it first
  // would put the file where the checks below do not find it. In the SYSTEMROOT cases the file
  // lies directly in that folder, without "orvale".
  switch (c.folder) {
    case Folder::kXdg:
      folder = work / "config" / "orvale";
      env.push_back("XDG_CONFIG_HOME=" + (work / "config").string());
      env.push_back("HOME=" + (work / "home").string());
      break;
    case Folder::kHome:
      folder = work / "home" / ".config" / "orvale";
      env.push_back("HOME=" + (work / "home").string());
      break;
    case Folder::kSystemRoot:
    case Folder::kMissingSystemRoot:
      folder = work / "windows";
      env.push_back("SYSTEMROOT=" + folder.string());
      env.push_back("HOME=" + (work / "home").string());
      if (c.folder == Folder::kSystemRoot) fs::create_directories(folder);
      break;
    // With no variable set, `folder` stays empty. The file checked below is then a plain
    // "tsqproxy.ini" in the test's current folder, and the listing is skipped because an empty
    // path does not exist.
    case Folder::kNone:
      break;
  }
  const fs::path file = folder / "tsqproxy.ini";
  // Only a case with a file gets its folder made here. In the others the program has to make the
  // configuration folder itself, and the missing SYSTEMROOT folder stays missing.
  if (c.before) {
    fs::create_directories(folder);
    WriteFileText(file, *c.before);
  }

  const Outcome outcome = RunFerrule(work, c.args, env, c.input);

  std::string expected = c.output;
  Replace(expected, "@FILE@", file.string());
  EXPECT_EQ(outcome.output, expected);
  EXPECT_EQ(outcome.status, c.status);
  if (c.after) {
    EXPECT_EQ(FileText(file), *c.after);
  } else {
    EXPECT_FALSE(fs::exists(file));
  }
  if (fs::exists(folder)) {
    std::vector<std::string> names;  // no temporary file is left behind
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Builds a list with one name or none, so a settings file that should not be there fails as
    // well as an extra one.
    EXPECT_EQ(names, std::vector<std::string>(c.after ? 1 : 0, "tsqproxy.ini"));
  }
  // Compared in order and with repeats, so a host looked up twice fails the case.
  EXPECT_EQ(Lines(FileText(work / "lookups")), c.lookups);
}

// The folder must not exist before the run, because the mode checked is the one the program gives
// when it makes it: all rights for the owner, none for group and others.
TEST(FerruleFolder, ConfigurationFolderMadePrivate) {
  const fs::path work = fs::path(CASES_DIR) / "FolderMode";
  fs::remove_all(work);
  fs::create_directories(work);
  std::vector<std::string> env = SanitizerEnv();
  env.push_back("XDG_CONFIG_HOME=" + (work / "config").string());
  // The shim is not preloaded here, since setting a value with /s= looks up no host.
  const Outcome outcome = RunFerrule(work, {"/s=" + kOther}, env, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(fs::status(work / "config" / "orvale").permissions(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Sessions, FerruleTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
