/*
 * Fills a launch record's template from a map object's URL and paths, then offers the first value
 * to a running program over the local protocol, starting the program when needed. A missing path
 * or a refused value stops the launch before any conversation begins. One busy state spans the
 * whole walk, so its waits share the same cancel flag. Services asked for echoes collect in a
 * process-wide set, which UnregisterAll later works through and empties.
 */
#include "launch/launcher.h"

#include <poll.h>

#include <cstring>
#include <optional>
#include <vector>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "core/busy_state.h"
#include "core/settings.h"
#include "frame/main_frame.h"
#include "launch/dde_profile.h"
#include "launch/launch_host.h"
#include "launch/launch_text.h"
#include "model/map_objects.h"
#include "platform/desktop_apps.h"
#include "platform/local_socket.h"
#include "platform/program_start.h"
#include "res/strings.h"

namespace {

constexpr uint32_t kContentVistrel = 0x200C;
// BuildCommandTemplate numbers variables from 1 in the order of its name list, so that list has to
// follow these values. Zero is kept free as the end mark of a record's codes.
constexpr int32_t kCodeFullUrl = 1;
constexpr int32_t kCodeLocalPath = 2;
constexpr int32_t kCodeSourcePath = 3;
constexpr int32_t kCodeLocalPathUrl = 4;
constexpr auto kTransactionLimit = std::chrono::milliseconds(30000);
constexpr auto kStartLimit = std::chrono::milliseconds(2000);
constexpr auto kRetryEvery = std::chrono::milliseconds(50);
constexpr auto kUnregisterLimit = std::chrono::milliseconds(3000);
constexpr const char* kTopicRegister = "WWW_RegisterURLEcho";

std::string FullUrlOf(DocumentObject* document) {
  if (!document || !document->ObjectURL) return std::string();
  const CUrl* url = document->ObjectURL.get();
  // When the URL has a successor, that one's text is used; only one step is taken, however long
  // the chain.
  const CUrl* shown = url->Next() ? url->Next() : url;
  return shown->CanonicalText() ? shown->CanonicalText() : std::string();
}

// The value of argument code `code` for `object`; none when the object has
// no such path.
std::optional<std::string> ValueOf(MapObject* object, int32_t code) {
  // An absent value and an empty one differ: the first makes LaunchHelper stop with a message, the
  // second is substituted as empty text. The URL codes never give an absent value; the local
  // path's URL falls back to the full URL.
  DocumentObject* document = AsDocument(object);
  switch (code) {
    case kCodeFullUrl:
      return FullUrlOf(document);
    case kCodeLocalPath:
      if (!document || !document->LocalPath) return std::nullopt;
      return std::string(document->LocalPath);
    case kCodeSourcePath:
      if (!document || !document->SourcePath) return std::nullopt;
      return std::string(document->SourcePath);
    case kCodeLocalPathUrl:
      if (document && document->LocalPath) return LocalPathUrl(document->LocalPath);
      return FullUrlOf(document);
    default:
      return std::string();
  }
}

wxString ProgramTitle() {
  return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

void ShowStopBox(const wxString& text) {
  wxMessageBox(text, ProgramTitle(), wxOK | wxICON_ERROR, TheMainFrame());
}

wxString WithName(int stringId, const std::string& name) {
  wxString text = wxString::FromUTF8(LoadString(stringId));
  // Replaces only the first "%s" and does not use the text as a printf format, so percent signs in
  // the name come through unchanged.
  text.Replace("%s", wxString::FromUTF8(name.c_str()), false);
  return text;
}

// The waits of one launch: the windows stay painted (the busy state's
// pump) and Escape gives up, for this wait and the rest of the launch.
class CLaunchWait {
 public:
  CLaunchWait() : busy_(true) {}
  ipc::WaitHook Hook() const {
    return [] {
      // Pumping comes first so that the flag read below reflects what the handled messages
      // changed. True means keep waiting, also when no busy state is active.
      PumpMessagesIfBusy();
      CBusyState* active = CBusyState::Active();
      return !active || active->InForce()->continueFlag != 0;
    };
  }
  // Waits `span`, pumping; false when the user gave up.
  bool Pause(std::chrono::milliseconds span) const {
    const auto until = ipc::Clock::now() + span;
    const ipc::WaitHook hook = Hook();
    // Each turn sleeps about 10 ms, so a 50 ms pause asks the hook around five times and reacts to
    // a cancel early.
    while (ipc::Clock::now() < until) {
      if (!hook()) return false;
      ::poll(nullptr, 0, 10);
    }
    return true;
  }

 private:
  CBusyState busy_;
};

// Opens a map document of the program's own type here.
int OpenOwnMapDocument(DocumentObject* document) {
  if (!document || !document->LocalPath) return -1;
  // A fetched copy lives in the temp folder, which goes at exit: the
  // document opens untitled so that Save asks where.
  const bool untitled = document->bLocal == 0;
  // Calling an empty std::function would throw, hence the test. The callback's answer is dropped:
  // 0 is returned even if no document resulted.
  if (TheLaunchHost().openMap) TheLaunchHost().openMap(document->LocalPath, untitled);
  return 0;
}

}  // namespace

CUrlEchoMap& TheUrlEchoMap() {
  static CUrlEchoMap map;
  return map;
}

void CUrlEchoMap::UnregisterAll() {
  for (const std::string& service : services_) {
    ipc::ClientConversation conversation;
    // One deadline covers both connect and poke: a service that takes 2 s to connect leaves 1 s
    // for the poke.
    const auto deadline = ipc::Clock::now() + kUnregisterLimit;
    if (conversation.Connect(service, "WWW_UnRegisterURLEcho", deadline) != ipc::Outcome::kOk)
      continue;
    conversation.Poke("FENWOLD", deadline);
  }
  services_.clear();
}

int LaunchHelper(MapObject* object, HelperLaunchRecord& record) {
  if (!object) return 0;
  DocumentObject* document = AsDocument(object);
  // These documents never reach the template code, so the record is left untouched.
  if (IsMediaKind(object->ObjectType) && document && document->ObjectURL &&
      document->ObjectURL->contentKind == kContentVistrel)
    return OpenOwnMapDocument(document);

  // The record's text is a fixed array; strnlen keeps the read inside it even when no terminator
  // is present.
  const std::string commandTemplate(record.command, strnlen(record.command, sizeof record.command));
  // Taken before substitution, so no argument value can influence it. It names the program in
  // messages and is the service name for the default browser.
  const std::string programName = ProgramNameOfTemplate(commandTemplate);

  // Substitution; a missing path stops it.
  std::vector<std::string> values;
  for (int32_t code : record.argCodes) {
    if (code == 0) break;
    const std::optional<std::string> value = ValueOf(object, code);
    if (!value) {
      ShowStopBox(WithName(code == kCodeSourcePath ? ids::kNoSourcePath : ids::kNoLocalCopy,
                           programName));
      return 0;
    }
    values.push_back(*value);
  }
  // Topic items get only this value; any further arguments appear just in the command line.
  const std::string firstValue = values.empty() ? std::string() : values.front();
  const SubstitutedCommand command = SubstituteCommand(commandTemplate, values);
  // The terminator needs a byte too, so a line exactly as long as the array leaves the template in
  // place. This runs before the refusal check, so a refused line is recorded as well.
  if (command.line.size() < sizeof record.command) {
    std::memcpy(record.command, command.line.c_str(), command.line.size() + 1);
  }
  if (command.refused) {
    ShowStopBox(WithName(ids::kCannotStartFormat, programName) +
                "\nAn argument would begin with \"-\".");
    return 0;
  }

  const std::string scriptName(record.ddeScript, strnlen(record.ddeScript, sizeof record.ddeScript));
  const DdeProfile* profile = scriptName.empty() ? &BrowserProfile() : LoadDdeProfile(scriptName);
  if (!profile || profile->tokens.empty()) return 0;
  // Token 0 is the service of a named script; the browser profile is told apart by its address and
  // uses the program name instead.
  const std::string service = profile == &BrowserProfile() ? programName : profile->tokens[0];

  CLaunchWait wait;
  const ipc::WaitHook hook = wait.Hook();
  bool started = false;  // by this launch
  bool triedStart = false;
  const std::vector<std::string>& tokens = profile->tokens;
  // After token 0 come topic and item pairs: {S, T1, I1, T2} runs only T1 with I1.
  for (size_t i = 1; i + 1 < tokens.size(); i += 2) {  // a last topic without item is skipped
    const std::string& topic = tokens[i];
    if (topic == kTopicRegister) {
      // This break and the next leave the whole walk, so topics listed after the registration are
      // not sent either.
      if (GetOption(kOptSynchronizeBrowser, kOptInt).number == 0) break;
      // Registered once per run, and again after this launch started it.
      if (TheUrlEchoMap().Contains(service) && !started) break;
    }
    const std::string item = ReplaceItemPlaceholder(tokens[i + 1], firstValue);
    // Tested before connecting, so an item that is too long cannot cause a program start.
    if (item.size() > ipc::kMaxText) continue;

    ipc::ClientConversation conversation;
    ipc::Outcome outcome =
        conversation.Connect(service, topic, ipc::Clock::now() + kTransactionLimit, hook);
    bool startedHere = false;
    // A connect that timed out starts nothing. triedStart is set before the start, so later topics
    // cannot launch a second copy.
    if (outcome != ipc::Outcome::kOk && outcome != ipc::Outcome::kTimedOut && !triedStart) {
      triedStart = startedHere = true;
      const ProgramStart start = StartProgram(command.argv);
      if (start.pid < 0) {
        ShowStopBox(WithName(ids::kCannotStartFormat, programName) + "\n" +
                    wxString::FromUTF8(std::strerror(start.error)));
        return 0;
      }
      started = true;
      // Until it answers, it ends or the start time is over.
      const auto until = ipc::Clock::now() + kStartLimit;
      bool ended = false;
      for (;;) {
        // One try may itself wait up to kTransactionLimit; kStartLimit only decides whether
        // another try follows a kNoServer answer.
        outcome = conversation.Connect(service, topic, ipc::Clock::now() + kTransactionLimit, hook);
        if (outcome != ipc::Outcome::kNoServer) break;
        // `ended` remembers a reported exit, so the line after the loop neither asks about that
        // pid again nor hands it on for reaping.
        if ((ended = ProgramHasEnded(start.pid)) || ipc::Clock::now() >= until) break;
        // After a cancel here the outcome is still kNoServer, and startedHere then ends the walk
        // below.
        if (!wait.Pause(kRetryEvery)) break;
      }
      if (!ended && !ProgramHasEnded(start.pid)) ReapWhenEnded(start.pid);
    }
    if (outcome != ipc::Outcome::kOk) {
      // A program just started that does not answer gets its command line
      // and nothing else; after a start, a topic that is not answered is
      // skipped.
      if (startedHere) break;
      continue;
    }
    // Registration pokes its item and records the service for UnregisterAll; every other topic
    // sends a request, whose reply is not used.
    if (topic.find(kTopicRegister) != std::string::npos) {
      conversation.Poke(item, ipc::Clock::now() + kTransactionLimit, hook);
      TheUrlEchoMap().Add(service);
    } else {
      conversation.Request(item, ipc::Clock::now() + kTransactionLimit, hook);
    }
  }
  return 0;
}

bool GetShellOpenCommand(const std::string& name, std::string& command) {
  const std::optional<std::string> found = DefaultCommandForScheme(name);
  // On failure the caller's `command` keeps its old value.
  if (!found) return false;
  command = CutAtFirstPercent(*found);
  return true;
}

bool GetExtensionOpenCommand(const std::string& extension, std::string& command) {
  // The lookup takes a file name, so one is made up: ".htm" becomes "file.htm". The extension must
  // bring its own dot.
  const std::optional<std::string> found = DefaultCommandForFileName("file" + extension);
  if (!found) return false;
  command = CutAtFirstPercent(*found);
  return true;
}
