// Saving map documents: the default name of an untitled map, a round trip
// that keeps the items, their open state and hidden objects, a save that
// fails (the old file stays, the map stays modified, one message), Save As
// onto an existing file (asked first) and onto a map open in another window
// however its path is spelled (refused), and a save after a publish put its
// fields out.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <filesystem>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/save_filter.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

class DocumentSave : public DocumentTest {};

// The caption expected on message boxes that have none of their own. It is looked up because it
// differs between editions.
wxString Title() { return wxString::FromUTF8(edition::Info(App().Edition()).title); }

// Save As of the active map to `path`, the dialog answered.
void SaveAs(const std::string& path) {
  // The answer must be queued before the command runs, since the command asks for its path while
  // it runs. A test that expects a message box sets up its MessageBoxAnswers before calling this.
  PathAnswers paths;
  paths.Queue(wxString::FromUTF8(path.c_str()));
  RunCommand(cmd::kFileSaveAs);
}

TEST_F(DocumentSave, AnUntitledMapIsOfferedItsTitleCutToADefaultName) {
  const struct {
    const char* title;
    const char* name;
  } cases[] = {
      {"www.example.com", "www.exam.vtl"},
      {"my site", "my.vtl"},
      {"a;b", "a.vtl"},
      {"127.0.0.1:8080", "127.0.0..vtl"},
      {"x#y%z", "x.vtl"},
      {"sub/dir", "sub.vtl"},
  };
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    OnUi([&] {
      doc->SetMapTitle(wxString::FromUTF8(c.title));
      return 0;
    });
    PathAnswers paths;  // the user cancels
    RunCommand(cmd::kFileSave);
    ASSERT_EQ(paths.Requests().size(), 1u);
    const PathRequest request = paths.Requests()[0];
    EXPECT_EQ(request.kind, PathRequest::kSaveFile);
    EXPECT_EQ(request.title, "Save As");
    EXPECT_EQ(request.initialName, c.name);
    EXPECT_EQ(request.wildcard, "Vistrels (*.vtl)|*.vtl;*.VTL|All Files (*.*)|*");
    EXPECT_EQ(request.defaultExtension, "vtl");
    // The cancelled dialog must leave the map without a file name. All cases share this one map,
    // and with a name set the next Save would have no reason to ask.
    EXPECT_TRUE(OnUi([&] { return doc->GetFilename().empty(); }));
  }
}

TEST_F(DocumentSave, ARoundTripKeepsTheItemsTheirOpenStateAndHiddenObjects) {
  ScratchFolder folder("round-trip");
  const std::string path = folder.Path() + "/trip";  // the extension is added
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  Explore(doc, 3);
  // Explored to three levels but opened to two, so the rows compared after reopening match neither
  // a tree opened one level nor one fully open.
  RunCommand(cmd::kExpand2);
  CMapTreeCtrl* tree = TreeOf(doc);
  // "Page 2" is hidden with Ctrl+H (editions 0 and 1; the command in 2).
  MapObject* hidden = ObjectLabelled(tree, "Page 2");
  ASSERT_NE(hidden, nullptr);
  SelectByClick(tree, hidden);
  EXPECT_EQ(OnUi([&] { return doc->FirstMapView()->CurrentObject(); }), hidden);
  if (App().Edition() == 2) {
    RunCommand(cmd::kHideObject);
  } else {
    PressKey('h', wxMOD_CONTROL);
  }
  ASSERT_TRUE(UiWaitFor([&] { return hidden->bVisible == 0; }));
  // The URL is copied out because the object belongs to this map, which is closed before the file
  // is read back. It is the key that finds the same page in the reopened map.
  const std::string hiddenUrl = OnUi([&] {
    return std::string(AsDocument(hidden)->ObjectURL->CanonicalText());
  });
  const std::vector<std::string> rows = Rows(tree);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "  Page 2"), 0);
  SaveAs(path);
  ASSERT_TRUE(std::filesystem::exists(path + ".vtl"));
  EXPECT_EQ(OnUi([&] { return doc->GetTitle(); }), "trip.vtl");
  // This also matters for the next step: closing a modified map asks whether to save, and no
  // answer is set up here.
  EXPECT_FALSE(OnUi([&] { return doc->IsModified(); }));
  RunCommand(cmd::kFileClose);

  CFenwoldDoc* again = OpenByCommand(path + ".vtl");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Rows(TreeOf(again)), rows);
  OnUi([&] {
    // A hidden page has no row in the tree, so it is looked up among the map's pages. The flag
    // makes the test fail if the page was dropped from the file instead of being kept as hidden.
    bool found = false;
    for (PAGE* page : again->Map()->Pages) {
      if (page->ObjectURL && hiddenUrl == page->ObjectURL->CanonicalText()) {
        found = true;
        EXPECT_EQ(page->bVisible, 0);
      }
    }
    EXPECT_TRUE(found);
    return 0;
  });
  Shot("reopened");
}

TEST_F(DocumentSave, ASaveThatFailsKeepsTheOldFileAndTheMapModifiedWithOneMessage) {
  ScratchFolder folder("failing-save");
  const std::string path = folder.Path() + "/kept.vtl";
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  // Gives the map its file name, so that the Save commands below write straight to this path
  // without a dialog.
  SaveAs(path);
  const std::string before = FileBytes(path);
  // The old file must be longer than the 64 bytes allowed below, so that a partial write over it
  // could not pass for the old contents.
  ASSERT_GT(before.size(), 100u);
  RunCommand(cmd::kExpandAll);  // a change
  ASSERT_TRUE(OnUi([&] { return doc->IsModified(); }));
  {
    MessageBoxAnswers boxes;
    // The limit covers just this one command; -1 lifts it again, which the successful save at the
    // end depends on.
    SetWriteLimit(64);  // the disk is full after 64 bytes
    RunCommand(cmd::kFileSave);
    SetWriteLimit(-1);
    // A few idle rounds let a second, delayed message appear while the boxes are still being
    // recorded; otherwise the count of one could be taken too early.
    for (int i = 0; i < 3; ++i) OnUi([] { return wxTheApp->ProcessIdle(); });
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_EQ(boxes.SeenBoxes()[0].message, "Can't Open Map File.");
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, Title());
  }
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_TRUE(OnUi([&] { return doc->IsModified(); }));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1)
      << "something was left beside the file";
  // A save that can write puts the change in.
  RunCommand(cmd::kFileSave);
  EXPECT_NE(FileBytes(path), before);
  EXPECT_FALSE(OnUi([&] { return doc->IsModified(); }));
}

TEST_F(DocumentSave, SaveAsOntoAnExistingFileAsksFirstAndNoWritesNothing) {
  ScratchFolder folder("replace");
  const std::string path = folder.Path() + "/there.vtl";
  // Not the contents of a map, so the checks below can tell an untouched file from a replaced one.
  WriteBytes(path, "someone's file");
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  {
    MessageBoxAnswers boxes(wxID_NO);
    SaveAs(path);
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, "Save As");
    EXPECT_EQ(boxes.SeenBoxes()[0].message,
              wxString::FromUTF8(path.c_str()) + " already exists.\nDo you want to replace it?");
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxYES_NO);
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxNO_DEFAULT);
  }
  EXPECT_EQ(FileBytes(path), "someone's file");
  EXPECT_TRUE(OnUi([&] { return doc->GetFilename().empty(); }));
  {
    MessageBoxAnswers boxes(wxID_YES);
    SaveAs(path);
    EXPECT_EQ(boxes.SeenBoxes().size(), 1u);
  }
  EXPECT_EQ(FileBytes(path).substr(0, 4), "QOLD");
  EXPECT_EQ(OnUi([&] { return doc->GetTitle(); }), "there.vtl");
}

TEST_F(DocumentSave, SaveAsOntoAMapOpenInAnotherWindowIsRefusedHoweverThePathIsSpelled) {
  ScratchFolder folder("open-elsewhere");
  const std::string path = folder.Path() + "/open.vtl";
  WriteSiteMap(path, 1);
  const std::string link = folder.Path() + "/link";
  // The link points back to its own folder, so link/open.vtl is the same file as open.vtl although
  // the two paths differ as text.
  std::filesystem::create_directory_symlink(folder.Path(), link);
  CFenwoldDoc* open = OpenByCommand(path);
  ASSERT_NE(open, nullptr);
  const std::string bytes = FileBytes(path);
  CFenwoldDoc* other = NewSiteMap();
  ASSERT_NE(other, nullptr);
  const std::string spellings[] = {
      path,
      folder.Path() + "/./open.vtl",
      folder.Path() + "//open.vtl",
      link + "/open.vtl",
      folder.Path() + "/open",  // the extension is added
  };
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    // Yes is the answer that would let a replacement go through: if the question about replacing
    // came instead of the refusal, the file's bytes would change and the check below would show
    // it.
    MessageBoxAnswers boxes(wxID_YES);
    SaveAs(spelling);
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    // The path as the dialog answered it (with its extension).
    wxString expected = wxFileName(wxString::FromUTF8(spelling.c_str())).GetFullPath();
    // Applies to the last spelling: ".../open" is reported as ".../open.vtl".
    if (!expected.EndsWith(".vtl")) expected += ".vtl";
    EXPECT_EQ(std::string(boxes.SeenBoxes()[0].message.utf8_str()),
              "Sorry, you cannot save this Vistrel because another Vistrel with the same name "
              "is currently open. (" + std::string(expected.utf8_str()) + ") ");
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, Title());
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxICON_INFORMATION);
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_TRUE(OnUi([&] { return other->GetFilename().empty(); }));
  }
  // The other map's file is gone: the paths still name it.
  std::filesystem::remove(path);
  {
    MessageBoxAnswers boxes(wxID_YES);
    // With the file gone there is nothing on disk to compare, so the match has to come from the
    // path itself, here through both the link and a "." step.
    SaveAs(link + "/./open.vtl");
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_TRUE(boxes.SeenBoxes()[0].message.StartsWith("Sorry, you cannot save"));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // Its own file is no other map's.
  const std::string own = folder.Path() + "/own.vtl";
  SaveAs(own);
  {
    MessageBoxAnswers boxes(wxID_YES);
    // The second save to the same path meets a file that is open, but in this very window, so the
    // ordinary question about replacing is expected and not the refusal.
    SaveAs(own);
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_TRUE(boxes.SeenBoxes()[0].message.EndsWith("Do you want to replace it?"));
  }
}

TEST_F(DocumentSave, ASaveAfterAPublishWritesThePrivateFieldsAgain) {
  ScratchFolder folder("after-publish");
  const std::string path = folder.Path() + "/private.vtl";
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  // The filter prepared here is the current one that saves use, and the test does not reset it.
  // The save that follows has to bring the private fields back by itself.
  OnUi([&] {
    SITE* map = doc->Map();
    map->HomePage->PrivateNotes = map->Pool.Intern("only for us");
    map->HomePage->Owner = map->Pool.Intern("the owner");
    // A publish leaves these fields out of what it writes.
    PrepareForPublish(CurrentSaveFilter());
    return 0;
  });
  SaveAs(path);
  OnUi([&] {
    // The file is read into a separate map, so the values still held by the open document cannot
    // satisfy the checks.
    SITE read;
    EXPECT_EQ(read.ReadMap(path.c_str(), nullptr, nullptr), 0);
    // Takes over the server that reading created. Declared after the map, it is destroyed before
    // it.
    std::unique_ptr<SERVER> server(read.Server);
    EXPECT_NE(read.HomePage, nullptr);
    // EXPECT_NE does not stop the test, and the ASSERT macros cannot be used in a lambda that
    // returns a value, so this return guards the reads below.
    if (!read.HomePage) return 0;
    EXPECT_STREQ(read.HomePage->PrivateNotes ? read.HomePage->PrivateNotes : "", "only for us");
    EXPECT_STREQ(read.HomePage->Owner ? read.HomePage->Owner : "", "the owner");
    return 0;
  });
}

}  // namespace
