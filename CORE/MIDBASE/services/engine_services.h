#pragma once
// What the desktop program gives the engine, and nothing more: the status
// prompt, the settings lookup by option id, the busy state and its pump, the
// launcher, and the message box through which the map writer reports a file it cannot
// open. The engine calls these through Services(); the program installs its
// own implementation with SetEngineServices(). The default implementation
// has no window: prompts and messages go nowhere (a test may record them by
// deriving from it), settings come from the table of defaults below, the pump
// does nothing, a fetch's busy state only hands that pump to the fetch layer,
// and nothing is launched.
#include <cstdint>
#include <memory>
#include <string>

struct MapObject;

// Option ids of the settings store that the engine and the program read.
enum OptionId : int {
  kOptApplicationRect = 1,
  kOptApplyDefaultFilter = 2,
  kOptApplyDefaultLabel = 3,
  kOptOpenDefaultFilter = 4,
  kOptOpenDefaultLabel = 5,
  kOptRightDClickAction = 6,
  kOptLeftDClickAction = 7,
  kOptExploreSite = 8,
  kOptLastDomain = 9,
  kOptPageLimit = 10,
  kOptVerifyLinks = 11,
  kOptEnableLevelLimit = 12,
  kOptEnablePageLimit = 13,
  kOptLevelLimit = 14,
  kOptPageLimitText = 15,
  kOptPropertiesDialog = 16,
  kOptShowBasicProperties = 17,
  kOptLabelDialog = 18,
  kOptVerifyOnsiteLinks = 19,
  kOptVerifyOffsiteLinks = 20,
  kOptShowLinksAsLinks = 21,
  kOptAllowLinkExpansion = 22,
  kOptSiteInfoDialog = 23,
  kOptSiteInfoLastPage = 24,
  kOptDefaultBrowser = 25,
  kOptSynchronizeBrowser = 26,
  kOptOpenDefaultVistrel = 30,
  kOptCreateFromType = 31,
  kOptHomePage = 32,
  kOptCgiBinDirectory = 33,
  kOptDomain = 34,
  kOptForceDOSNaming = 35,
  kOptCacheDirectory = 36,
  kOptShowSplashScreen = 0,
  kOptDateSeparator = 43,
  kOptShortDateFormat = 44,
};

// Option types, as the settings store numbers them.
enum OptionType : int { kOptInt = 0, kOptText = 1, kOptPair = 2, kOptQuad = 3 };

// One row of the table of defaults: id, type and default (an integer for
// type 0, a text for the others).
struct OptionDefault {
  int id;
  int type;
  int intValue;
  const char* textValue;
};

// The defaults of every option, in the settings store's table order.
const OptionDefault* FindOptionDefault(int id);

// The launch record that the helper applications build for an object and
// the launcher executes. Argument codes end at the first 0.
struct HelperLaunchRecord {
  char command[4096] = {};
  char ddeScript[1024] = {};
  int32_t argCodes[10] = {};
};

// The program's busy state around one fetch of a map object: it ends when
// the object is destroyed.
class EngineBusyState {
 public:
  virtual ~EngineBusyState() = default;
};

class EngineServices {
 public:
  virtual ~EngineServices() = default;

  // Shows `text` in the status bar at once; an empty text clears it.
  virtual void SetStatusPrompt(const char* text);
  // The current value of an integer option (type 0).
  virtual int GetOptionInt(int id);
  // The current text of a text option (type 1), "%TEMPDIR%" expanded.
  // May be called from the fetch worker thread.
  virtual std::string GetOptionText(int id);
  // Keeps the windows alive while a busy state is active.
  virtual void PumpMessagesIfBusy();
  // Starts the program's busy state for one fetch of a map object (the
  // object fetch holds it while HttpFetch waits). Its pump descriptor is to
  // reach SetFetchWaitHook, so that the wait keeps the windows alive and the
  // user can cancel. The default installs a pump that calls
  // PumpMessagesIfBusy, unless a wait hook is installed already (then that
  // one serves, so that its cancel reaches the fetch).
  virtual std::unique_ptr<EngineBusyState> StartBusyState();
  // The launch record for opening `object` with helper `index`, or none.
  virtual std::unique_ptr<HelperLaunchRecord> FindHelperForObject(
      MapObject* object, uint8_t index);
  // Opens `object` as `record` says; the record's command is substituted.
  virtual int LaunchHelper(MapObject* object, HelperLaunchRecord& record);
  // Shows a message box with `text` (the map writer's "Can't Open Map File.").
  virtual void ShowMessageBox(const char* text);
};

// The services in force: the program's, else the default ones.
EngineServices& Services();
// Installs `services` (not owned); null puts the default ones back.
void SetEngineServices(EngineServices* services);

// Every "%TEMPDIR%" in `text` stands for this process's private temp folder
// (PrivateTempFolder, which ends with "/"; a "/" right after the token is
// that one). A text without the token is given back as it is.
std::string ExpandTempDirToken(const std::string& text);
