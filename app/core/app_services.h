#pragma once
// The services the program gives the engine: the status prompt (pane 0 of
// the main frame; ignored without one), settings by option id (texts
// copied, so the fetch worker may ask too), the busy pump, the busy state
// of one object fetch (a CBusyState whose pump descriptor goes to the fetch
// layer's wait loop), and the map writer's message box (captioned with the
// edition's title), and the launcher (helper applications and their
// launch, launch/).
#include <memory>
#include <string>

#include "services/engine_services.h"

class CAppEngineServices final : public EngineServices {
 public:
  explicit CAppEngineServices(std::string caption) : caption_(std::move(caption)) {}

  void SetStatusPrompt(const char* text) override;
  int GetOptionInt(int id) override;
  std::string GetOptionText(int id) override;
  void PumpMessagesIfBusy() override;
  std::unique_ptr<EngineBusyState> StartBusyState() override;
  std::unique_ptr<HelperLaunchRecord> FindHelperForObject(MapObject* object,
                                                          uint8_t index) override;
  int LaunchHelper(MapObject* object, HelperLaunchRecord& record) override;
  void ShowMessageBox(const char* text) override;

 private:
  std::string caption_;
};
