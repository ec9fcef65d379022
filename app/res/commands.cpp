/*
 * Translates command numbers to wx ids and back by searching two tables. A command in kStockIds
 * has the id in its row; one in kOwnCommands has kFirstOwnId plus its position. The two directions
 * agree as long as no command and no wx id is listed twice.
 */
#include "res/commands.h"

#include <wx/defs.h>

#include <array>
#include <iterator>

namespace {

struct CommandId {
  int command;
  int wxId;
};

// Commands that wx's own classes handle go under its stock ids; the rest
// get ids of our own from kFirstOwnId up, in command order.
constexpr int kFirstOwnId = 10000;

// The order of these rows carries no meaning while each command and id occurs once. The middle
// recent files are offsets from the first, which relies on consecutive command numbers.
constexpr CommandId kStockIds[] = {
    {cmd::kFileNew, wxID_NEW},
    {cmd::kFileOpen, wxID_OPEN},
    {cmd::kFileClose, wxID_CLOSE},
    {cmd::kFileSave, wxID_SAVE},
    {cmd::kFileSaveAs, wxID_SAVEAS},
    {cmd::kPrintSetup, wxID_PRINT_SETUP},
    {cmd::kPrint, wxID_PRINT},
    {cmd::kPrintPreview, wxID_PREVIEW},
    {cmd::kRecentFile1, wxID_FILE1},
    {cmd::kRecentFile1 + 1, wxID_FILE2},
    {cmd::kRecentFile1 + 2, wxID_FILE3},
    {cmd::kRecentFile4, wxID_FILE4},
    {cmd::kEditCopy, wxID_COPY},
    {cmd::kEditCut, wxID_CUT},
    {cmd::kEditPaste, wxID_PASTE},
    {cmd::kEditUndo, wxID_UNDO},
    {cmd::kArrangeIcons, wxID_MDI_WINDOW_ARRANGE_ICONS},
    {cmd::kCascade, wxID_MDI_WINDOW_CASCADE},
    {cmd::kTile, wxID_MDI_WINDOW_TILE_VERT},
    {cmd::kAbout, wxID_ABOUT},
    {cmd::kExit, wxID_EXIT},
    {cmd::kHelpContents, wxID_HELP_CONTENTS},
    {cmd::kHelpIndex, wxID_HELP_INDEX},
    {cmd::kUsingHelp, wxID_HELP_COMMANDS},
    {cmd::kContextHelp, wxID_HELP_CONTEXT},
    {cmd::kHelp, wxID_HELP},
};

// The position here makes the id: kTechnicalSupport is 10000, kExpandAll 10001, kExpand1 10002.
// Inserting an entry shifts the ids of all later ones, so code should get them from WxIdOf and not
// keep the numbers. The ids lie above wx's stock range, which ends at 5999.
constexpr int kOwnCommands[] = {
    cmd::kTechnicalSupport, cmd::kExpandAll, cmd::kExpand1, cmd::kExpand2, cmd::kExpand3,
    cmd::kNewResults, cmd::kPublish, cmd::kNewMapFromUrl, cmd::kNewMapFromFile, cmd::kExplore,
    cmd::kStatistics, cmd::kVerifyLinks, cmd::kSearch, cmd::kProperties, cmd::kLabels,
    cmd::kDisplayOptions, cmd::kExport, cmd::kCompareUpdate, cmd::kProgramOptions,
    cmd::kCloseAll, cmd::kLoadQuillmarks, cmd::kGotoMainRoute, cmd::kMakeMainRoute,
    cmd::kLaunchHelper0, cmd::kLaunchHelper0 + 1, cmd::kLaunchHelper0 + 2,
    cmd::kLaunchHelper0 + 3, cmd::kLaunchHelper0 + 4, cmd::kLaunchHelper0 + 5,
    cmd::kLaunchHelper0 + 6, cmd::kLaunchHelper0 + 7, cmd::kLaunchHelper0 + 8,
    cmd::kLaunchHelper9, cmd::kExpandHereAll, cmd::kExpandHere1, cmd::kExpandHere2,
    cmd::kExpandHere3, cmd::kExploreFromHere, cmd::kHideObject, cmd::kDefaultHelp,
    cmd::kNextPane, cmd::kPrevPane, cmd::kViewToolbar, cmd::kViewStatusBar,
};

}  // namespace

int WxIdOf(int command) {
  for (const CommandId& row : kStockIds)
    if (row.command == command) return row.wxId;
  for (size_t i = 0; i < std::size(kOwnCommands); ++i)
    if (kOwnCommands[i] == command) return kFirstOwnId + static_cast<int>(i);
  // An unlisted command gives wxID_NONE, not 0.
  return wxID_NONE;
}

int CommandOf(int wxId) {
  for (const CommandId& row : kStockIds)
    if (row.wxId == wxId) return row.command;
  const int index = wxId - kFirstOwnId;
  // Ids below kFirstOwnId give a negative index, so the size is cast to int to keep the comparison
  // signed: 10001 gives index 1, 9999 gives -1 and is refused.
  if (index >= 0 && index < static_cast<int>(std::size(kOwnCommands))) return kOwnCommands[index];
  // 0 stands for an id in neither table, so no listed command may have that number.
  return 0;
}
