#pragma once
// The program's command numbers, and the wx ids they travel under.
//
// Menus, accelerators, the toolbar, popups, prompts and enabling rules know a
// command by its number below. wx refuses menu ids above 32766, so every
// menu item, tool and event uses WxIdOf(number) instead; commands that wx's
// document/view classes handle themselves (File New, Open, Save, recent
// files, printing, Exit, About, clipboard) travel under wx's stock ids so
// that those handlers keep working.
namespace cmd {
enum Command : int {
  kTechnicalSupport = 32794,
  kExpandAll = 32806,
  kExpand1 = 32807,
  kExpand2 = 32808,
  kExpand3 = 32809,
  kNewResults = 32813,  // sent by search and compare to make a results window
  kPublish = 32814,
  kNewMapFromUrl = 32815,
  kNewMapFromFile = 32816,
  kExplore = 32817,
  kStatistics = 32818,
  kVerifyLinks = 32819,
  kSearch = 32821,
  kProperties = 32829,
  kLabels = 32832,
  kDisplayOptions = 32834,
  kExport = 32838,
  kCompareUpdate = 32839,
  kProgramOptions = 32843,  // "Browser Configuration" in edition 1
  kCloseAll = 32844,
  kLoadQuillmarks = 32845,
  kGotoMainRoute = 32857,
  kMakeMainRoute = 32858,
  kLaunchHelper0 = 32865,  // helpers 0-9: 32865-32874; 0 is the browser
  kLaunchHelper9 = 32874,
  kExpandHereAll = 32875,
  kExpandHere1 = 32876,
  kExpandHere2 = 32877,
  kExpandHere3 = 32878,
  kExploreFromHere = 32879,
  kHideObject = 32880,  // Ctrl+H
  kHelpContents = 32882,
  kFileNew = 57600,
  kFileOpen = 57601,
  kFileClose = 57602,
  kFileSave = 57603,
  kFileSaveAs = 57604,
  kPrintSetup = 57606,
  kPrint = 57607,
  kPrintPreview = 57608,
  kRecentFile1 = 57616,  // recent files 1-4: 57616-57619
  kRecentFile4 = 57619,
  kEditCopy = 57634,
  kEditCut = 57635,
  kEditPaste = 57637,
  kEditUndo = 57643,
  kArrangeIcons = 57649,
  kCascade = 57650,
  kTile = 57652,
  kAbout = 57664,
  kExit = 57665,
  kHelpIndex = 57666,  // "Help Topics" in edition 1
  kUsingHelp = 57667,
  kContextHelp = 57668,
  kHelp = 57669,
  kDefaultHelp = 57670,
  kNextPane = 57680,
  kPrevPane = 57681,
  kViewToolbar = 59392,
  kViewStatusBar = 59393,
};
}  // namespace cmd

// The wx id that command `command` travels under (wxID_NONE for a number
// that is no command of the program).
int WxIdOf(int command);
// The command number behind wx id `wxId`, or 0 when it is none of ours.
int CommandOf(int wxId);
