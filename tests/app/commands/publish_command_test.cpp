// Publish as its user meets it in the running program, on a map whose
// every object carries private texts: the written copy read back by the
// engine holds none of them (its decoded body searched too), the map's
// modified state is kept either way, an existing file is replaced only
// after Yes, a bad path and a failed write keep the dialog open with their
// messages, the map's own file is refused and left byte for byte, and a
// Save after publishing writes the private texts again.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "commands_fixture.h"
#include "control_input.h"
#include "dialogs/publish/publish_dlg.h"
#include "dialogs/publish/publish_rules.h"
#include "document/defaults_files.h"
#include "document/document_fixture.h"
#include "document/fenwold_doc.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "record_bodies.h"
#include "res/commands.h"
#include "scratch_folder.h"
#include "search/search_fixture.h"
#include "wait_for.h"

namespace {

using namespace gui;
using namespace doctest;
using namespace commandstest;

// The private texts FillEveryField gives every object.
const char* const kPrivateTexts[] = {"private ", "owner ", "/local/"};

bool HoldsPrivateText(const std::string& bytes) {
  for (const char* text : kPrivateTexts)
    if (bytes.find(text) != std::string::npos) return true;
  return false;
}

std::string DecodedBody(const std::string& path) {
  const std::vector<uint8_t> body = RecordBody(path);
  return std::string(body.begin(), body.end());
}

class PublishCommand : public DocumentTest {
 protected:
  void SetUp() override {
    mapPath = folder.Path() + "/map.vtl";
    doc = OnUi([this] {
      std::unique_ptr<MapBuilder> builder = MakeEveryKindMap();
      builder->FillEveryField();
      CFenwoldDoc* made = NewMapWindow(std::move(builder->server), std::move(builder->site),
                                       "www.example.com");
      const wxString path = wxString::FromUTF8(mapPath);
      if (made && !made->DoSave(&path, true)) made = nullptr;
      return made;
    });
    ASSERT_TRUE(doc);
    ASSERT_TRUE(HoldsPrivateText(DecodedBody(mapPath))) << "the saved map holds its private texts";
  }
  // Opens the dialog by the command and types `path`.
  CPublishDlg* Open(PostedCommand& command, const std::string& path) {
    (void)command;
    CPublishDlg* dialog = WaitForDialog<CPublishDlg>();
    if (!dialog) return nullptr;
    OnUi([&] {
      auto* edit = static_cast<wxTextCtrl*>(dialog->FindWindow(CPublishDlg::kPath));
      edit->SetValue(wxString::FromUTF8(path));
      return 0;
    });
    return dialog;
  }
  static void ClickOk(CPublishDlg* dialog) { Click(OnUi([=] { return dialog->FindWindow(wxID_OK); })); }
  bool Modified() { return OnUi([this] { return doc->Map()->bModified != 0; }); }

  ScratchFolder folder{"publish-command"};
  std::string mapPath;
  CFenwoldDoc* doc = nullptr;
};

TEST_F(PublishCommand, TheCopyHoldsNoPrivateTextAndTheMapStaysAsItWas) {
  const std::string copy = folder.Path() + "/copy.vtl";
  for (const bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    std::filesystem::remove(copy);
    OnUi([&] {
      doc->Map()->bModified = modified ? 1 : 0;
      return 0;
    });
    ASSERT_TRUE(Enabled(cmd::kPublish));
    PostedCommand publish(cmd::kPublish);
    CPublishDlg* dialog = Open(publish, copy);
    ASSERT_TRUE(dialog) << "the Publish dialog did not open";
    if (!modified) Screenshot(dialog, "publish");
    ClickOk(dialog);
    ASSERT_TRUE(publish.Finish());
    EXPECT_EQ(Modified(), modified) << "publishing is no save";

    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_FALSE(HoldsPrivateText(DecodedBody(copy))) << "no private text in the copy's body";
    OnUi([&] {
      SITE read;
      EXPECT_EQ(read.ReadMap(copy.c_str(), nullptr, nullptr), kMapOk);
      const std::unique_ptr<SERVER> server(read.Server);  // the reader's, the caller's to free
      EXPECT_EQ(read.Pages.count, doc->Map()->Pages.count);
      for (PAGE* page : read.Pages) {
        EXPECT_EQ(page->PrivateNotes, nullptr);
        EXPECT_EQ(page->Owner, nullptr);
        EXPECT_EQ(page->bLocal, 0);
      }
      return 0;
    });
  }
  // A Save afterwards writes the whole map again.
  OnUi([&] {
    doc->Map()->bModified = 1;
    return 0;
  });
  RunCommand(cmd::kFileSave);
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(HoldsPrivateText(DecodedBody(mapPath))) << "Save writes the private texts";
}

TEST_F(PublishCommand, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string copy = folder.Path() + "/existing.vtl";
  WriteBytes(copy, "older");
  MessageBoxAnswers boxes;
  boxes.Queue(wxID_NO);
  boxes.Queue(wxID_YES);
  PostedCommand publish(cmd::kPublish);
  CPublishDlg* dialog = Open(publish, copy);
  ASSERT_TRUE(dialog);
  ClickOk(dialog);
  ASSERT_TRUE(WaitFor([&] { return boxes.SeenBoxes().size() == 1; }));
  EXPECT_FALSE(publish.Done()) << "No keeps the dialog open";
  EXPECT_EQ(FileBytes(copy), "older");
  ClickOk(dialog);
  ASSERT_TRUE(publish.Finish());
  const auto seen = boxes.SeenBoxes();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, "\"" + copy + "\" already exist. Are you sure you want to overwrite this file?");
  EXPECT_NE(FileBytes(copy), "older");
}

TEST_F(PublishCommand, RefusedPathsAndAFailedWriteKeepTheDialogOpen) {
  const std::string before = FileBytes(mapPath);
  const std::string failing = folder.Path() + "/failing.vtl";
  const std::string aFolder = folder.Path() + "/folder.vtl";
  std::filesystem::create_directory(aFolder);
  const struct {
    std::string path;
    long long writeLimit;
    std::vector<std::string> messages;  // their starts, in order
  } cases[] = {
      {mapPath, -1, {"Sorry, you cannot save this Vistrel because another Vistrel"}},
      {folder.Path() + "/no/such/folder/x.vtl", -1, {"An error has occured trying to access"}},
      {aFolder, -1, {"An error has occured trying to access"}},
      {failing, 64, {"Can't Open Map File.", "An error has occured trying to open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SetWriteLimit(c.writeLimit);
    MessageBoxAnswers boxes;
    PostedCommand publish(cmd::kPublish);
    CPublishDlg* dialog = Open(publish, c.path);
    ASSERT_TRUE(dialog);
    ClickOk(dialog);
    ASSERT_TRUE(WaitFor([&] { return boxes.SeenBoxes().size() >= c.messages.size(); }));
    EXPECT_FALSE(publish.Done()) << "the dialog stays";
    const auto seen = boxes.SeenBoxes();
    ASSERT_EQ(seen.size(), c.messages.size());
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_TRUE(seen[i].message.StartsWith(wxString::FromUTF8(c.messages[i]))) << seen[i].message;
    EXPECT_TRUE(OnUi([dialog] {
      wxWindow* focus = wxWindow::FindFocus();
      wxWindow* edit = dialog->FindWindow(CPublishDlg::kPath);
      return focus == edit || (focus && edit->IsDescendant(focus));
    }))
        << "the focus is on the file name";
    SetWriteLimit(-1);
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(publish.Finish());
  }
  EXPECT_EQ(FileBytes(mapPath), before) << "the map's own file is as it was";
  EXPECT_FALSE(std::filesystem::exists(failing)) << "a failed write leaves no file";
}

// Save As Default keeps the dialog's choices in the defaults file and the
// map's publish filter; No at the overwrite question leaves both as they
// were; Load Default shows the file's choices.
TEST_F(PublishCommand, DefaultsAreSavedOnlyAfterTheFileOpensAndLoadedBack) {
  const std::string defaults = OnUi([] { return DefaultsFilePath(DefaultsKind::kPublish, DefaultsAccess::kWrite); });
  ASSERT_FALSE(defaults.empty());
  std::filesystem::remove(defaults);
  auto publishAll = [this] {
    return OnUi([this] { return ReadPublishChoices(doc->Map()->PublishFilter.Options[0]).publishAll; });
  };
  const bool before = publishAll();

  MessageBoxAnswers boxes(wxID_NO);
  PostedCommand publish(cmd::kPublish);
  CPublishDlg* dialog = Open(publish, folder.Path() + "/unused.vtl");
  ASSERT_TRUE(dialog);
  auto control = [dialog](int id) { return OnUi([=] { return dialog->FindWindow(id); }); };
  auto setAll = [&](bool on) { gui::Tick(control(CPublishDlg::kPublishAll), on); };
  auto shownAll = [&] {
    return OnUi([&] { return static_cast<wxCheckBox*>(dialog->FindWindow(CPublishDlg::kPublishAll))->GetValue(); });
  };

  // No file yet: written at once, and the map's filter follows.
  setAll(!before);
  Click(control(CPublishDlg::kSaveAsDefault));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(defaults); }));
  EXPECT_TRUE(boxes.SeenBoxes().empty()) << "no question for a new file";
  EXPECT_TRUE(UiWaitFor([&] { return ReadPublishChoices(doc->Map()->PublishFilter.Options[0]).publishAll == !before; }));
  const std::string saved = FileBytes(defaults);

  // The file is there now: No keeps the file and the filter.
  setAll(before);
  Click(control(CPublishDlg::kSaveAsDefault));
  ASSERT_TRUE(WaitFor([&] { return boxes.SeenBoxes().size() == 1; }));
  EXPECT_EQ(FileBytes(defaults), saved);
  EXPECT_EQ(publishAll(), !before) << "No leaves the map's filter";

  // Load Default shows what the file holds.
  ASSERT_EQ(shownAll(), before);
  Click(control(CPublishDlg::kLoadDefault));
  EXPECT_TRUE(UiWaitFor([&] { return static_cast<wxCheckBox*>(dialog->FindWindow(CPublishDlg::kPublishAll))->GetValue() == !before; }));
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(publish.Finish());
}

// The keys of the dialog: its labels' mnemonics, Tab in the template's
// order, Browse by its key (its file dialog asks nothing itself), Enter on
// OK and Escape on Cancel.
TEST_F(PublishCommand, KeysReachTheControlsInTheTemplatesOrder) {
  PathAnswers paths;  // the user cancels Browse
  PostedCommand publish(cmd::kPublish);
  CPublishDlg* dialog = Open(publish, "");
  ASSERT_TRUE(dialog);
  auto control = [dialog](int id) { return OnUi([=] { return dialog->FindWindow(id); }); };
  auto checked = [dialog](int id) {
    return OnUi([=] { return static_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue(); });
  };
  EXPECT_FALSE(searchtest::IsEnabled(control(wxID_OK))) << "no name, no OK";
  EXPECT_EQ(searchtest::FocusedControl(dialog), control(CPublishDlg::kPath));

  // Mnemonics: a label's reaches the control after it.
  PressKey('o', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([&] { return searchtest::FocusedControl(dialog) == control(CPublishDlg::kList); }))
      << "Alt+O";
  PressKey('p', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([&] { return searchtest::FocusedControl(dialog) == control(CPublishDlg::kPath); }))
      << "Alt+P";
  const bool all = checked(CPublishDlg::kPublishAll);
  PressKey('a', wxMOD_ALT);
  EXPECT_TRUE(UiWaitFor([&] { return static_cast<wxCheckBox*>(dialog->FindWindow(CPublishDlg::kPublishAll))->GetValue() != all; }))
      << "Alt+A";
  EXPECT_EQ(searchtest::IsEnabled(control(CPublishDlg::kSelectAll)), all) << "the list follows";
  PressKey('a', wxMOD_ALT);
  const bool routes = checked(CPublishDlg::kAlternateRoutes);
  PressKey('r', wxMOD_ALT);
  EXPECT_TRUE(UiWaitFor([&] { return static_cast<wxCheckBox*>(dialog->FindWindow(CPublishDlg::kAlternateRoutes))->GetValue() != routes; }))
      << "Alt+R";
  PressKey('b', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([&] { return paths.Requests().size() == 1; })) << "Alt+B browses";
  if (!paths.Requests().empty()) {
    EXPECT_FALSE(paths.Requests()[0].overwritePrompt);
  }
  EXPECT_TRUE(WaitFor([&] { return searchtest::FocusedControl(dialog) == control(CPublishDlg::kPath); }))
      << "back to the file name";

  // Tab from the file name walks the template's order.
  searchtest::TypeInto(control(CPublishDlg::kPath), folder.Path() + "/keys.vtl");
  const std::vector<int> order = {CPublishDlg::kBrowse,    CPublishDlg::kPublishAll,
                                  CPublishDlg::kList,      CPublishDlg::kSelectAll,
                                  CPublishDlg::kClearAll,  CPublishDlg::kAlternateRoutes,
                                  wxID_OK,                 wxID_CANCEL,
                                  CPublishDlg::kLoadDefault, CPublishDlg::kSaveAsDefault};
  OnUi([&] { return control(CPublishDlg::kPath)->SetFocus(), 0; });
  for (int id : order) {
    PressKey(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return searchtest::FocusedControl(dialog) == control(id); }))
        << "Tab to " << id;
  }
  Screenshot(dialog, "keys");

  // Enter in the file name publishes.
  OnUi([&] { return control(CPublishDlg::kPath)->SetFocus(), 0; });
  PressKey(WXK_RETURN);
  ASSERT_TRUE(publish.Finish());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/keys.vtl"));

  PostedCommand again(cmd::kPublish);
  ASSERT_TRUE(WaitForDialog<CPublishDlg>());
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(again.Finish());
}

}  // namespace
