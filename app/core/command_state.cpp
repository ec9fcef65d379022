/*
 * Decides whether a command may run: one test looks its number up in a fixed table, the other
 * sends a made-up update event from the window and reads back what the handlers set.
 */
#include "core/command_state.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <iterator>

#include "res/commands.h"

namespace {

constexpr int kUnserved[] = {
    // The browser and helper configuration.
    cmd::kProgramOptions,
    // Never served: quillmarks, help, overlapping windows.
    cmd::kLoadQuillmarks, cmd::kHelpIndex, cmd::kDefaultHelp, cmd::kHelpContents,
    cmd::kUsingHelp, cmd::kHelp, cmd::kContextHelp, cmd::kCascade, cmd::kTile,
    cmd::kArrangeIcons,
};

}  // namespace

bool IsUnservedCommand(int command) {
  return std::find(std::begin(kUnserved), std::end(kUnserved), command) != std::end(kUnserved);
}

bool IsCommandEnabled(wxWindow* window, int command) {
  if (!window) return true;
  const int id = WxIdOf(command);
  if (id == wxID_NONE) return true;
  wxUpdateUIEvent update(id);
  update.SetEventObject(window);
  window->ProcessWindowEvent(update);
  // GetSetEnabled is false when no handler called Enable, so silence counts as enabled and an
  // explicit Enable(false) disables.
  return !update.GetSetEnabled() || update.GetEnabled();
}
