#include "services/engine_services.h"

#include <atomic>
#include <iterator>
#include <string_view>

#include "fetch/http_fetch.h"
#include "platform/folders.h"

namespace {

// The settings store's option table, defaults only, in table order.
constexpr OptionDefault kDefaults[] = {
    {kOptApplicationRect, kOptQuad, 0, "0,0,0,0"},
    {kOptPropertiesDialog, kOptPair, 0, ""},
    {kOptExploreSite, kOptInt, 0, nullptr},
    {kOptLastDomain, kOptText, 0, "www.example.com"},
    {kOptPageLimit, kOptInt, 500, nullptr},
    {kOptVerifyLinks, kOptInt, 0, nullptr},
    {kOptEnableLevelLimit, kOptInt, 0, nullptr},
    {kOptEnablePageLimit, kOptInt, 0, nullptr},
    {kOptLevelLimit, kOptText, 0, "0"},
    {kOptPageLimitText, kOptText, 0, "0"},
    {kOptVerifyOnsiteLinks, kOptInt, 1, nullptr},
    {kOptVerifyOffsiteLinks, kOptInt, 1, nullptr},
    {kOptDefaultBrowser, kOptText, 0, ""},
    {kOptSynchronizeBrowser, kOptInt, 1, nullptr},
    {kOptApplyDefaultFilter, kOptInt, 1, nullptr},
    {kOptApplyDefaultLabel, kOptInt, 1, nullptr},
    {kOptOpenDefaultFilter, kOptInt, 0, nullptr},
    {kOptOpenDefaultLabel, kOptInt, 0, nullptr},
    {kOptHomePage, kOptText, 0, ""},
    {kOptCgiBinDirectory, kOptText, 0, ""},
    {kOptDomain, kOptText, 0, ""},
    {kOptOpenDefaultVistrel, kOptInt, 1, nullptr},
    {kOptShowLinksAsLinks, kOptInt, 0, nullptr},
    {kOptAllowLinkExpansion, kOptInt, 0, nullptr},
    {kOptForceDOSNaming, kOptInt, 0, nullptr},
    {kOptCacheDirectory, kOptText, 0, "%TEMPDIR%"},
    {kOptCreateFromType, kOptInt, 1, nullptr},
    {kOptLabelDialog, kOptPair, 0, ""},
    {kOptSiteInfoDialog, kOptPair, 0, ""},
    {kOptSiteInfoLastPage, kOptInt, 0, nullptr},
    {kOptShowSplashScreen, kOptInt, 1, nullptr},
    {kOptShowBasicProperties, kOptInt, 1, nullptr},
    {kOptRightDClickAction, kOptInt, 1, nullptr},
    {kOptLeftDClickAction, kOptInt, 0, nullptr},
    {kOptDateSeparator, kOptText, 0, "/"},
    {kOptShortDateFormat, kOptText, 0, "M/d/yy"},
};

// The default busy state of a fetch: the waits of the fetch call the pump
// service. A wait hook that is installed already (the caller's) is left to
// serve, so that its cancel reaches this fetch.
class PumpOnlyBusyState final : public EngineBusyState {
 public:
  PumpOnlyBusyState() {
    if (FetchWaitHook()) return;
    descriptor_.pump = [](PumpDescriptor*) {
      Services().PumpMessagesIfBusy();
      return 0;
    };
    SetFetchWaitHook(&descriptor_);
    installed_ = true;
  }
  ~PumpOnlyBusyState() override {
    if (installed_) SetFetchWaitHook(nullptr);
  }
  PumpOnlyBusyState(const PumpOnlyBusyState&) = delete;
  PumpOnlyBusyState& operator=(const PumpOnlyBusyState&) = delete;

 private:
  PumpDescriptor descriptor_;
  bool installed_ = false;
};

EngineServices defaultServices;
// Null means that defaultServices answers. The pointer is not owned, so an installed object must
// outlive every use of it.
std::atomic<EngineServices*> installed{nullptr};

}  // namespace

const OptionDefault* FindOptionDefault(int id) {
  for (const OptionDefault& row : kDefaults) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::string ExpandTempDirToken(const std::string& text) {
  static constexpr std::string_view kToken = "%TEMPDIR%";
  size_t at = text.find(kToken);
  if (at == std::string::npos) return text;
  const std::string folder = PrivateTempFolder();
  std::string out;
  size_t from = 0;
  for (; at != std::string::npos; at = text.find(kToken, from)) {
    out.append(text, from, at - from).append(folder);
    from = at + kToken.size();
    if (from < text.size() && text[from] == '/' && !folder.empty() && folder.back() == '/') ++from;
  }
  return out.append(text, from, std::string::npos);
}

void EngineServices::SetStatusPrompt(const char*) {}

// 0 also stands for an unknown id or a row of another type: kOptPageLimit gives 500, but
// kOptLevelLimit is a text row and gives 0 here.
int EngineServices::GetOptionInt(int id) {
  const OptionDefault* row = FindOptionDefault(id);
  return row && row->type == kOptInt ? row->intValue : 0;
}

std::string EngineServices::GetOptionText(int id) {
  const OptionDefault* row = FindOptionDefault(id);
  // Pair and quad rows pass as text, so kOptApplicationRect gives "0,0,0,0". The null test matters
  // because a std::string must not be built from a null pointer.
  if (!row || row->type == kOptInt || !row->textValue) return std::string();
  return ExpandTempDirToken(row->textValue);
}

void EngineServices::PumpMessagesIfBusy() {}

std::unique_ptr<EngineBusyState> EngineServices::StartBusyState() {
  return std::make_unique<PumpOnlyBusyState>();
}

std::unique_ptr<HelperLaunchRecord> EngineServices::FindHelperForObject(MapObject*,
                                                                       uint8_t) {
  return nullptr;
}

int EngineServices::LaunchHelper(MapObject*, HelperLaunchRecord&) { return 0; }

void EngineServices::ShowMessageBox(const char*) {}

EngineServices& Services() {
  // Loaded once, so the pointer tested is the one dereferenced even if another thread installs
  // null in between.
  EngineServices* current = installed.load();
  return current ? *current : defaultServices;
}

void SetEngineServices(EngineServices* services) { installed.store(services); }
