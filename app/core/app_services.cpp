#include "core/app_services.h"

#include <wx/msgdlg.h>

#include "core/busy_state.h"
#include "core/settings.h"
#include "frame/main_frame.h"
#include "frame/status_prompt.h"
#include "launch/helper_app.h"
#include "launch/launcher.h"

namespace {

// The busy state of one fetch: default pump, shield, fetch hook.
class CFetchBusyState final : public EngineBusyState {
 public:
  CFetchBusyState() : busy_(false) {}

 private:
  CBusyState busy_;
};

}  // namespace

void CAppEngineServices::SetStatusPrompt(const char* text) {
  ::SetStatusPrompt(text ? text : "");
}

int CAppEngineServices::GetOptionInt(int id) { return GetOption(id, kOptInt).number; }

std::string CAppEngineServices::GetOptionText(int id) { return GetOption(id, kOptText).text; }

void CAppEngineServices::PumpMessagesIfBusy() { ::PumpMessagesIfBusy(); }

std::unique_ptr<EngineBusyState> CAppEngineServices::StartBusyState() {
  return std::make_unique<CFetchBusyState>();
}

std::unique_ptr<HelperLaunchRecord> CAppEngineServices::FindHelperForObject(MapObject* object,
                                                                            uint8_t index) {
  return ::FindHelperForObject(object, index);
}

int CAppEngineServices::LaunchHelper(MapObject* object, HelperLaunchRecord& record) {
  return ::LaunchHelper(object, record);
}

void CAppEngineServices::ShowMessageBox(const char* text) {
  wxMessageBox(wxString::FromUTF8(text ? text : ""), wxString::FromUTF8(caption_.c_str()),
               wxOK | wxICON_EXCLAMATION, TheMainFrame());
}
