// The texts of the main frame, the application's commands and the About
// box. A command's string has the command's number as its id: its status
// text, then after "\n" its tooltip.
#include "res/commands.h"
#include "res/strings.h"

namespace {

// One id and its text, as a pointer to a literal that lives as long as the program. The id is a
// plain int because the table mixes the constants of ids with the command numbers of cmd, and both
// kinds are looked up the same way.
struct StringRow {
  int id;
  const char* text;
};

// Not every command row has both parts. Map from URL, Map from File, Export, Program Options,
// Close All and the recent files have no "\n", so code that splits a text must cope with a missing
// tooltip. Helpers and recent files need a row for each number, because the lookup knows no
// ranges: kLaunchHelper0 + 1 is 32866 and must be listed itself. kNewResults has no row, so its
// lookup gives "". The export texts follow other rules: kExportFailed takes its path through a
// printf "%s", not "%1", and kExportFilter closes its list of description and pattern pairs with
// "||".
constexpr StringRow kFrameStrings[] = {
    {ids::kExportTitle, "Export"},
    {ids::kNoticeFirst, "This program is the work of Orvale and is protected by copyright law."},
    {ids::kNoticeSecond,
     "Copying it or passing it on, in whole or in part, without the leave of Orvale is not "
     "allowed."},
    {ids::kStatisticsCaption, "Statistics"},
    {ids::kToolbarCaption, "Standard"},
    {ids::kBrowserConfiguration, "Browser Configuration"},
    {ids::kExportFilter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
    {ids::kExportExtension, "txt"},
    {ids::kExportFailed, "The map could not be exported to %s."},
    {ids::kObjectProperties, "Object Properties"},

    {cmd::kTechnicalSupport, "Shows how to reach technical support\nTechnical Support"},
    {cmd::kExpandAll, "Opens every level of the map\nExpand All"},
    {cmd::kExpand1, "Opens the first level of the map\nExpand 1 Level"},
    {cmd::kExpand2, "Opens the first two levels of the map\nExpand 2 Levels"},
    {cmd::kExpand3, "Opens the first three levels of the map\nExpand 3 Levels"},
    {cmd::kPublish, "Publishes a filtered copy of the map for others\nPublish"},
    {cmd::kNewMapFromUrl, "Creates a new map from a URL"},
    {cmd::kNewMapFromFile, "Create a new vistrel from an HTML page"},
    {cmd::kExplore, "Explores the site further from its home page\nExplore"},
    {cmd::kStatistics, "Displays map statistics\nStatistics"},
    {cmd::kVerifyLinks, "Checks whether the links of the map still lead somewhere\nVerify Links"},
    {cmd::kSearch, "Searches the map for objects\nSearch"},
    {cmd::kProperties, "Displays properties of the selected object\nProperties"},
    {cmd::kLabels, "Chooses the texts that label the objects of the map\nLabels"},
    {cmd::kDisplayOptions, "Chooses which kinds of objects the map shows\nDisplay Options"},
    {cmd::kExport, "Display Export Dialog"},
    {cmd::kCompareUpdate,
     "Compares two maps of a site or updates one from the other\nCompare and Update"},
    {cmd::kProgramOptions, "Changes the default browser"},
    {cmd::kCloseAll, "Closes all open maps"},
    {cmd::kLoadQuillmarks, "Loads a file of quillmarks into the map\nLoad Quillmarks"},
    {cmd::kGotoMainRoute,
     "Shows the target of the selected link where its main route reaches it\nGo to Main Route"},
    {cmd::kMakeMainRoute, "Makes the selected link the main route to its target\nMake Main Route"},
    {cmd::kLaunchHelper0, "Opens the selected object in the browser\nLaunch Browser"},
    {cmd::kLaunchHelper0 + 1, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 2, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 3, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 4, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 5, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 6, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 7, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper0 + 8, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kLaunchHelper9, "Opens the selected object in this helper application\nLaunch"},
    {cmd::kExpandHereAll, "Opens every level below the selected page\nExpand All from Here"},
    {cmd::kExpandHere1, "Opens one level below the selected page\nExpand 1 Level from Here"},
    {cmd::kExpandHere2, "Opens two levels below the selected page\nExpand 2 Levels from Here"},
    {cmd::kExpandHere3, "Opens three levels below the selected page\nExpand 3 Levels from Here"},
    {cmd::kExploreFromHere, "Explores the site further from the selected page\nExplore from Here"},
    {cmd::kHideObject, "Hides the selected object\nHide Object"},
    {cmd::kHelpContents, "Lists help contents\nHelp Contents"},
    {cmd::kFileNew, "Create a new Map\nNew Map"},
    {cmd::kFileOpen, "Opens an existing map\nOpen"},
    {cmd::kFileClose, "Closes the active map\nClose"},
    {cmd::kFileSave, "Saves the active map\nSave"},
    {cmd::kFileSaveAs, "Saves the active map under a new name\nSave As"},
    {cmd::kPrintSetup, "Chooses the printer and its settings\nPrint Setup"},
    {cmd::kPrint, "Prints the active map\nPrint"},
    {cmd::kPrintPreview, "Shows the printed pages on the screen\nPrint Preview"},
    {cmd::kRecentFile1, "Opens this map"},
    {cmd::kRecentFile1 + 1, "Opens this map"},
    {cmd::kRecentFile1 + 2, "Opens this map"},
    {cmd::kRecentFile4, "Opens this map"},
    {cmd::kEditCopy, "Copies the selection to the clipboard\nCopy"},
    {cmd::kEditCut, "Moves the selection to the clipboard\nCut"},
    {cmd::kEditPaste, "Inserts what the clipboard holds\nPaste"},
    {cmd::kEditUndo, "Takes back the last change\nUndo"},
    {cmd::kArrangeIcons, "Lines up the icons of minimised windows\nArrange Icons"},
    {cmd::kCascade, "Lays the windows over each other, each title in sight\nCascade"},
    {cmd::kTile, "Lays the windows side by side\nTile"},
    {cmd::kAbout, "Shows the version of the program and its credits\nAbout"},
    {cmd::kExit, "Ends the program after asking to save changed maps\nExit"},
    {cmd::kHelpIndex, "Lists the topics of the help\nHelp Topics"},
    {cmd::kUsingHelp, "Explains how to use the help\nUsing Help"},
    {cmd::kContextHelp, "Shows help on the next thing clicked\nHelp"},
    {cmd::kHelp, "Shows help on the task at hand\nHelp"},
    {cmd::kDefaultHelp, "Shows the help\nHelp"},
    {cmd::kNextPane, "Moves to the next pane\nNext Pane"},
    {cmd::kPrevPane, "Moves to the previous pane\nPrevious Pane"},
    {cmd::kViewToolbar, "Shows or hides the toolbar\nToolbar"},
    {cmd::kViewStatusBar, "Shows or hides the status bar\nStatus Bar"},
};

}  // namespace

// Returns the whole stored text and leaves the splitting at "\n" to the caller. For kFileSave,
// 57603, that is "Saves the active map\nSave", of which the part before the break is the status
// text and the part after it the tooltip. The pointer refers to static storage, so it stays valid
// and must not be freed.
const char* FindFrameString(int id) {
  // A linear scan, so the rows may stand in any order and can be grouped by subject. If an id were
  // entered twice, the upper row would win.
  for (const StringRow& row : kFrameStrings) {
    // The match is exact. The id must be the program's command number, such as 57603, not the wx
    // id that WxIdOf makes of it for menus and events.
    if (row.id == id) return row.text;
  }
  // An unknown id gives an empty string instead of null, so the result can be turned into a string
  // without a test. The price is that a command without a row looks the same as one with an empty
  // text.
  return "";
}
