#include "launch/helper_app.h"

#include <wx/menu.h>

#include <cstring>

#include "core/map_access.h"
#include "core/settings.h"
#include "launch/launch_text.h"
#include "launch/launcher.h"
#include "model/map_objects.h"
#include "res/commands.h"
#include "res/strings.h"

namespace {

constexpr uint32_t kContentVistrel = 0x200C;

// The record of a map document of the program's own type: the launcher
// opens the local copy (code 2) itself.
std::unique_ptr<HelperLaunchRecord> MapDocumentRecord() {
  auto record = std::make_unique<HelperLaunchRecord>();
  std::strcpy(record->ddeScript, "FENWOLD.SCR");
  record->argCodes[0] = 2;
  return record;
}

bool IsHelperCommand(int wxId) {
  const int command = CommandOf(wxId);
  return command >= cmd::kLaunchHelper0 && command <= cmd::kLaunchHelper9;
}

}  // namespace

CHelperApp::CHelperApp(MapObject*, uint8_t) { SetDefaultBrowser(); }

CHelperApp::CHelperApp(const std::string&, bool) { SetDefaultBrowser(); }

std::string DefaultBrowserCommand() {
  std::string command = GetOption(kOptDefaultBrowser, kOptText).text;
  if (!command.empty()) return command;
  if (GetShellOpenCommand("http", command) || GetExtensionOpenCommand(".htm", command) ||
      GetExtensionOpenCommand(".html", command))
    return command;
  return std::string();
}

void CHelperApp::SetDefaultBrowser() {
  std::string command = DefaultBrowserCommand();
  BrowserFields fields;
  if (command.find_first_not_of(" \t\r\n") == std::string::npos) {
    command = LoadString(ids::kUnknownProgram);
    fields = BrowserFieldsOfCommand(command);
    fields.displayName = command;
    fields.application = command;
  } else {
    fields = BrowserFieldsOfCommand(command);
  }
  std::string text = LoadString(ids::kOpenInFormat);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, fields.displayName);
  menuText = text;
  application = fields.application;
  parameters = fields.parameters;
}

const std::vector<std::string>& VariableNames() {
  static const std::vector<std::string> names = {
      VariableNameOfCaption(LoadString(ids::kCaptionFullUrl)),
      VariableNameOfCaption(LoadString(ids::kCaptionLocalPath)),
      VariableNameOfCaption(LoadString(ids::kCaptionSourcePath)),
      VariableNameOfCaption(LoadString(ids::kCaptionLocalPathUrl)),
  };
  return names;
}

std::unique_ptr<HelperLaunchRecord> CHelperApp::BuildCommand() const {
  const CommandTemplate built = BuildCommandTemplate(application, parameters, VariableNames());
  auto record = std::make_unique<HelperLaunchRecord>();
  if (built.command.size() >= sizeof record->command ||
      ddeScript.size() >= sizeof record->ddeScript)
    return nullptr;  // never cut
  std::memcpy(record->command, built.command.c_str(), built.command.size() + 1);
  std::memcpy(record->ddeScript, ddeScript.c_str(), ddeScript.size() + 1);
  for (size_t i = 0; i < built.codes.size(); ++i) record->argCodes[i] = built.codes[i];
  return record;
}

std::unique_ptr<HelperLaunchRecord> FindHelperForObject(MapObject* object, uint8_t helperIndex) {
  DocumentObject* document = AsDocument(object);
  if (object && IsMediaKind(object->ObjectType) && document && document->ObjectURL &&
      document->ObjectURL->contentKind == kContentVistrel)
    return MapDocumentRecord();
  const CHelperApp helper(object, helperIndex);
  if (!helper.IsValid()) return nullptr;
  return helper.BuildCommand();
}

bool UpdateHelperMenu(wxMenu* popup, MapObject* current) {
  if (!popup) return false;
  bool removed = false;
  while (popup->GetMenuItemCount() > 0) {
    wxMenuItem* first = popup->FindItemByPosition(0);
    if (!first || !IsHelperCommand(first->GetId())) break;
    popup->Destroy(first);
    removed = true;
  }
  if (!removed) return false;
  const CHelperApp helper(current, 0);
  if (helper.IsValid())
    popup->Insert(0, WxIdOf(cmd::kLaunchHelper0), wxString::FromUTF8(helper.menuText.c_str()));
  return true;
}

void CHelperAppMenuUpdater::Update(wxMenu* popup) { UpdateHelperMenu(popup, GetSelectedMapObject()); }
