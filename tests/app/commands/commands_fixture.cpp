/*
 * Posts a menu event to the main frame and shares an atomic flag with the posted closure, so the
 * flag can outlive the PostedCommand; it is set even when no frame exists.
 */
#include "commands_fixture.h"

#include "frame/main_frame.h"
#include "res/commands.h"
#include "wait_for.h"

namespace commandstest {

PostedCommand::PostedCommand(int command) : done_(std::make_shared<std::atomic<bool>>(false)) {
  std::shared_ptr<std::atomic<bool>> done = done_;
  gui::Post([command, done] {
    if (CMainFrame* frame = TheMainFrame()) {
      wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
    }
    *done = true;
  });
}

bool PostedCommand::Finish() { return WaitFor([this] { return done_->load(); }); }

}  // namespace commandstest
