// The toolbar buttons of Search, Compare and Update and Statistics open
// their dialogs over the active map window, as the user clicks them.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>

#include "commands_fixture.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "dialogs/search/search_dlg.h"
#include "document/document_fixture.h"
#include "frame/main_frame.h"
#include "res/commands.h"
#include "sheets/site_info_sheet.h"

namespace {

using namespace gui;
using namespace doctest;
using namespace commandstest;

void ClickTool(int command) {
  const wxPoint centre = OnUi([command] {
    wxAuiToolBar* bar = TheMainFrame()->ToolBar();
    const wxRect rect = bar->GetToolRect(WxIdOf(command));
    return bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  });
  ClickAt(centre);
}

template <class Dialog>
void ExpectOpensByItsButton(int command) {
  SCOPED_TRACE(command);
  // The button's state follows the command's enabling at the next idle time.
  ASSERT_TRUE(UiWaitFor([command] { return TheMainFrame()->ToolBar()->GetToolEnabled(WxIdOf(command)); }));
  ClickTool(command);
  Dialog* dialog = WaitForDialog<Dialog>();
  ASSERT_TRUE(dialog) << "its dialog did not open";
  PressKey(WXK_ESCAPE);
  EXPECT_TRUE(WaitUntilGone<Dialog>());
}

class ToolbarCommands : public DocumentTest {};

TEST_F(ToolbarCommands, SearchCompareAndStatisticsOpenByTheirButtons) {
  ASSERT_TRUE(NewSiteMap());
  ExpectOpensByItsButton<CSearchDlg>(cmd::kSearch);
  ExpectOpensByItsButton<CCompareUpdateDlg>(cmd::kCompareUpdate);
  ExpectOpensByItsButton<CSiteInfoSheet>(cmd::kStatistics);
}

TEST_F(ToolbarCommands, WithoutAMapWindowTheirButtonsAreDisabled) {
  for (int command : {cmd::kSearch, cmd::kCompareUpdate, cmd::kStatistics}) {
    EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(UiWaitFor([command] { return !TheMainFrame()->ToolBar()->GetToolEnabled(WxIdOf(command)); }))
        << command;
  }
}

}  // namespace
