#include "core/command_state.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <iterator>

#include "res/commands.h"

namespace {

constexpr int kUnserved[] = {
    // Map documents: open, close, save, print, the recent files, the tree's
    // expansion, launching objects, the main routes, hiding an object.
    cmd::kFileOpen, cmd::kFileClose, cmd::kFileSave, cmd::kFileSaveAs, cmd::kPrintSetup,
    cmd::kPrint, cmd::kPrintPreview, cmd::kRecentFile1, cmd::kRecentFile1 + 1,
    cmd::kRecentFile1 + 2, cmd::kRecentFile4, cmd::kExpandAll, cmd::kExpand1, cmd::kExpand2,
    cmd::kExpand3, cmd::kLaunchHelper0, cmd::kLaunchHelper0 + 1, cmd::kLaunchHelper0 + 2,
    cmd::kLaunchHelper0 + 3, cmd::kLaunchHelper0 + 4, cmd::kLaunchHelper0 + 5,
    cmd::kLaunchHelper0 + 6, cmd::kLaunchHelper0 + 7, cmd::kLaunchHelper0 + 8,
    cmd::kLaunchHelper9, cmd::kExpandHereAll, cmd::kExpandHere1, cmd::kExpandHere2,
    cmd::kExpandHere3, cmd::kGotoMainRoute, cmd::kMakeMainRoute, cmd::kHideObject,
    // New maps and link verification.
    cmd::kNewMapFromUrl, cmd::kNewMapFromFile, cmd::kFileNew, cmd::kVerifyLinks,
    // Exploring, labels and display options.
    cmd::kExplore, cmd::kExploreFromHere, cmd::kLabels, cmd::kDisplayOptions,
    // Search and publish.
    cmd::kSearch, cmd::kPublish,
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
  return !update.GetSetEnabled() || update.GetEnabled();
}
