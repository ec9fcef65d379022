// Opening map documents: a good map (titled by its file, its open items
// open again, the home page selected), files that do not open (each one
// message, after the command, no window left), a recent file that is gone,
// the defaults files applied to opened maps by program options 4 and 5, and
// new maps: expanded one level when explored from the home page, not when
// read from the server's published map.
#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/filehistory.h>

#include <filesystem>
#include <functional>

#include "core/fenwold_app.h"
#include "document/defaults_files.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

// Adds nothing of its own: the inherited TearDown closes whatever map windows remain, so a test
// may stop at a failed ASSERT without leaving one to the next test.
class DocumentOpen : public DocumentTest {};

TEST_F(DocumentOpen, AGoodMapIsTitledByItsFileOpensWhatWasOpenAndSelectsItsHomePage) {
  ScratchFolder folder("open-good");
  const std::string path = folder.Path() + "/good.vtl";
  CFenwoldDoc* made = NewSiteMap();
  ASSERT_NE(made, nullptr);
  Explore(made, 3);
  RunCommand(cmd::kExpand2);
  // One item closed again: it stays closed.
  CMapTreeCtrl* tree = TreeOf(made);
  OnUi([&] {
    const NodeItem top = tree->GetRootItem();
    const NodeItem second = tree->GetNextSibling(tree->GetFirstChild(top));
    tree->CollapseItem(second);
    // Collapsing changes the row in the tree; the flag is the map object's own record of it. Both
    // are set so that the saved map agrees with the rows compared after reopening.
    tree->GetItemData(second)->Object->bIsOpen = 0;
    return 0;
  });
  const std::vector<std::string> saved = Rows(tree);
  // Enough rows must show, or the comparison after reopening would pass on a tree that had hardly
  // been opened.
  ASSERT_GT(saved.size(), 6u);
  {
    PathAnswers paths;
    // Queued before the command runs, because the path is asked for while the command is running.
    paths.Queue(wxString::FromUTF8(path.c_str()));
    RunCommand(cmd::kFileSaveAs);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  // The window has to go first: OpenByCommand also answers a document that is open already, and
  // then nothing would be read from the file.
  RunCommand(cmd::kFileClose);
  ASSERT_EQ(MapWindowCount(), 0);

  // Set up before the opening so that a message shown at any point of it is caught; the check for
  // no boxes below depends on that.
  MessageBoxAnswers boxes;
  CFenwoldDoc* doc = OpenByCommand(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(OnUi([&] { return doc->GetTitle(); }), "good.vtl");
  EXPECT_EQ(OnUi([&] { return doc->FirstMapView()->GetFrame()->GetLabel(); }), "good.vtl");
  EXPECT_EQ(OnUi([&] { return doc->GetFilename(); }), wxString::FromUTF8(path.c_str()));
  EXPECT_EQ(Rows(TreeOf(doc)), saved);
  SITE* map = OnUi([&] { return doc->Map(); });
  EXPECT_EQ(SelectedObject(TreeOf(doc)), OnUi([&] { return static_cast<MapObject*>(map->HomePage); }));
  EXPECT_EQ(OnUi([&] { return doc->FirstMapView()->CurrentObject(); }),
            OnUi([&] { return static_cast<MapObject*>(map->HomePage); }));
  // Opening expands rows and selects the home page, and neither may mark the document as changed.
  EXPECT_FALSE(OnUi([&] { return doc->IsModified(); }));
  // Entry 0 of the file history is the file used last.
  EXPECT_EQ(OnUi([] { return App().DocManager()->GetFileHistory()->GetHistoryFile(0); }),
            wxString::FromUTF8(path.c_str()));
  EXPECT_TRUE(boxes.SeenBoxes().empty());
  Shot("opened");
}

struct BadFile {
  const char* name;
  // Makes the file from a good one's bytes; answers its path.
  std::function<std::string(const std::string& folder, const std::string& good)> make;
  const char* message;
};

std::string Written(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  return path;
}

// Each row spoils the same good map in its own way. Only the wrong version has a message of its
// own; the other four share one.
const BadFile kBadFiles[] = {
    {"wrong version",
     [](const std::string& folder, const std::string& good) {
       std::string bytes = good;
       // The version takes the four bytes at offsets 12 to 15, lowest byte first, so 05 00 00 00
       // reads as 5.
       bytes[12] = 5;  // version 5: older than any this program reads
       bytes[13] = bytes[14] = bytes[15] = 0;
       return Written(folder + "/old.vtl", bytes);
     },
     "Cant read Map file.  Wrong version."},
    {"no record file",
     [](const std::string& folder, const std::string&) {
       return Written(folder + "/notes.vtl", "These are my notes, not a map.\n");
     },
     "Can't Open Map File."},
    {"missing path",
     [](const std::string& folder, const std::string&) { return folder + "/nowhere/gone.vtl"; },
     "Can't Open Map File."},
    {"truncated body",
     [](const std::string& folder, const std::string& good) {
       // The good map is over 1000 bytes, so at least 500 stay: the version bytes are intact and
       // the reading fails further on.
       return Written(folder + "/cut.vtl", good.substr(0, good.size() / 2));
     },
     "Can't Open Map File."},
    {"damaged body",
     [](const std::string& folder, const std::string& good) {
       std::string bytes = good;
       // Starts at 16, just after the version bytes, so that the version is still accepted and the
       // body is what fails. Offsets 16 to 415 are overwritten; the second condition keeps the
       // loop inside a shorter file.
       for (size_t i = 16; i < 16 + 400 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
       return Written(folder + "/damaged.vtl", bytes);
     },
     "Can't Open Map File."},
};

TEST_F(DocumentOpen, AFileThatDoesNotOpenGivesOneMessageAfterTheCommandAndLeavesNoWindow) {
  ScratchFolder folder("open-bad");
  const std::string goodPath = folder.Path() + "/good.vtl";
  WriteSiteMap(goodPath);
  const std::string good = FileBytes(goodPath);
  // Also stops the test when the file could not be read, since FileBytes answers "" then.
  ASSERT_GT(good.size(), 1000u);
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const std::string path = bad.make(folder.Path(), good);
    // New for each file, so that the count of one message below belongs to this file alone.
    MessageBoxAnswers boxes;
    {
      PathAnswers paths;
      paths.Queue(wxString::FromUTF8(path.c_str()));
      // The message comes once the command has returned.
      const size_t during = OnUi([&] {
        // The event is handled directly and the boxes are counted in the same call on the UI
        // thread. No idle time can come between the two, so a message put off until after the
        // command is not counted yet.
        CMainFrame* frame = TheMainFrame();
        wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kFileOpen));
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return boxes.SeenBoxes().size();
      });
      EXPECT_EQ(during, 0u);
    }
    // An ASSERT, because the checks below read the first box.
    ASSERT_TRUE(WaitFor([&] { return !boxes.SeenBoxes().empty(); })) << "no message";
    // Idle time goes on: no second message.
    for (int i = 0; i < 5; ++i) OnUi([] { return wxTheApp->ProcessIdle(); });
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, "File Error");
    EXPECT_EQ(boxes.SeenBoxes()[0].message, bad.message);
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ(MapWindowCount(), 0);
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(Enabled(cmd::kFileOpen));  // the program goes on
  }
  Shot("after-failed-opens");
}

TEST_F(DocumentOpen, ARecentFileThatIsGoneSaysSoAndLeavesTheList) {
  ScratchFolder folder("open-recent");
  const std::string path = folder.Path() + "/recent.vtl";
  WriteSiteMap(path);
  ASSERT_NE(OpenByCommand(path), nullptr);
  RunCommand(cmd::kFileClose);
  ASSERT_EQ(OnUi([] { return App().DocManager()->GetFileHistory()->GetHistoryFile(0); }),
            wxString::FromUTF8(path.c_str()));
  // Compared with the count afterwards instead of a fixed number, as earlier tests in this process
  // may have left files in the list.
  const size_t before = OnUi([] { return App().DocManager()->GetFileHistory()->GetCount(); });
  std::filesystem::remove(path);

  MessageBoxAnswers boxes;
  // Opens entry 0 of the history, which was just checked to be this path.
  RunCommand(cmd::kRecentFile1);
  ASSERT_TRUE(WaitFor([&] { return !boxes.SeenBoxes().empty(); }));
  for (int i = 0; i < 5; ++i) OnUi([] { return wxTheApp->ProcessIdle(); });
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].caption, "File Error");
  EXPECT_EQ(boxes.SeenBoxes()[0].message, "Can't Open Map File.");
  EXPECT_EQ(MapWindowCount(), 0);
  EXPECT_EQ(OnUi([] { return App().DocManager()->GetFileHistory()->GetCount(); }), before - 1);
}

TEST_F(DocumentOpen, AMapOpenAlreadyIsBroughtToTheFront) {
  ScratchFolder folder("open-twice");
  const std::string path = folder.Path() + "/twice.vtl";
  WriteSiteMap(path);
  CFenwoldDoc* first = OpenByCommand(path);
  ASSERT_NE(first, nullptr);
  // A second window takes the front, so that opening the first map again has to bring it back.
  CFenwoldDoc* other = NewSiteMap();
  ASSERT_NE(other, first);
  // The "/./" spells the path differently for the same file, so comparing the strings alone would
  // open it twice. A second copy would also make three windows instead of two.
  EXPECT_EQ(OpenByCommand(folder.Path() + "/./twice.vtl"), first);
  EXPECT_EQ(MapWindowCount(), 2);
}

// Program options 4 and 5 with the defaults files there or missing.
struct DefaultsCase {
  bool openFilter, openLabels, filesThere;
};

TEST_F(DocumentOpen, TheDefaultsFilesGoToOpenedMapsOnlyWhenTheOptionsSaySoAndTheyAreThere) {
  ScratchFolder folder("open-defaults");
  const std::string path = folder.Path() + "/plain.vtl";
  WriteSiteMap(path, 1);
  // What the defaults files hold: unlike any map's own filter and labels,
  // and display bytes unlike the map's.
  CDisplayFilter filter;
  filter.InitDefaults();
  filter.Options = {0x11, 0x22, 0x33, 0};
  // Flipping the lowest bit changes every entry whatever its default is: 0x02 becomes 0x03, 0x03
  // becomes 0x02.
  for (TypeFlagEntry& entry : filter.Entries) entry.flags ^= 0x01;
  CLabelSet labels;
  labels.InitDefaults();
  labels.bSameForAll = 1;
  labels.DefaultPrimary = kLabelTitle;
  const std::string filterFile = DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kWrite);
  const std::string labelFile = DefaultsFilePath(DefaultsKind::kLabels, DefaultsAccess::kWrite);
  // The folder may not exist yet; when it does, this call does nothing.
  std::filesystem::create_directories(std::filesystem::path(filterFile).parent_path());
  auto writeFiles = [&] {
    RecordFile display;
    ASSERT_EQ(display.Open(filterFile.c_str(), "W"), 0);
    filter.Save(display);
    // The two bytes follow the filter in the file. They are 1 and 0 where the opened map is
    // expected to have 0 and 1, so reading them by mistake would show.
    display.WriteByte(1);  // links as link icons
    display.WriteByte(0);  // no link expansion
    ASSERT_EQ(display.Close(), 0);
    RecordFile label;
    ASSERT_EQ(label.Open(labelFile.c_str(), "W"), 0);
    labels.Save(label);
    ASSERT_EQ(label.Close(), 0);
  };
  // A copy of all the options, put back after the last case because the application object
  // outlives this test.
  const CProgramOptions saved = OnUi([] { return App().ProgramOptions(); });
  // All eight combinations of the three flags.
  const DefaultsCase cases[] = {
      {false, false, true}, {true, false, true},  {false, true, true},  {true, true, true},
      {true, true, false},  {true, false, false}, {false, true, false}, {false, false, false},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.openFilter << " labels " << c.openLabels
                                    << " files " << c.filesThere);
    // Files of the case before must not remain. Removing a file that is not there is no error, so
    // the first case passes here too.
    std::filesystem::remove(filterFile);
    std::filesystem::remove(labelFile);
    if (c.filesThere) writeFiles();
    OnUi([&] {
      // Set before the map is opened, since the options are applied during opening.
      App().ProgramOptions().openDefaultFilter = c.openFilter;
      App().ProgramOptions().openDefaultLabel = c.openLabels;
      return 0;
    });
    MessageBoxAnswers boxes;
    CFenwoldDoc* doc = OpenByCommand(path);
    ASSERT_NE(doc, nullptr);
    OnUi([&] {
      SITE& map = *doc->Map();
      // The sizes are compared before entry 0 is read. One entry is enough to tell, as every entry
      // was flipped in the same way.
      const bool filterTaken = map.DisplayFilter.Options == filter.Options &&
                               map.DisplayFilter.Entries.size() == filter.Entries.size() &&
                               map.DisplayFilter.Entries[0].flags == filter.Entries[0].flags;
      // Both conditions are needed: with the filter option on, labels off and the files there, the
      // filter is taken and the labels stay the map's own.
      EXPECT_EQ(filterTaken, c.openFilter && c.filesThere);
      const bool labelsTaken = map.LabelSet.bSameForAll == 1 && map.LabelSet.DefaultPrimary == kLabelTitle;
      EXPECT_EQ(labelsTaken, c.openLabels && c.filesThere);
      // The two display bytes of the file are never read here.
      EXPECT_EQ(map.bLinksAsIcons, 0);
      EXPECT_EQ(map.bAllowExpansion, 1);
      return 0;
    });
    // A missing defaults file is passed over without a message, even with its option on.
    EXPECT_TRUE(boxes.SeenBoxes().empty());
    // Closed so that the next case reads the map from disk again, with its own options.
    RunCommand(cmd::kFileClose);
  }
  OnUi([&] {
    App().ProgramOptions() = saved;
    return 0;
  });
  std::filesystem::remove(filterFile);
  std::filesystem::remove(labelFile);
}

TEST_F(DocumentOpen, ANewMapFromTheHomePageIsExpandedOneLevelOneFromThePublishedMapIsNot) {
  CFenwoldDoc* explored = NewSiteMap();
  ASSERT_NE(explored, nullptr);
  const std::vector<std::string> rows = Rows(TreeOf(explored));
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[1].rfind("  ", 0), 0u) << "the home page's children show";
  int deepest = 0;
  // Two blanks stand for one level: a label starting at column 2 is at level 1, the home page at
  // column 0 is at level 0.
  for (const std::string& row : rows)
    deepest = std::max(deepest, static_cast<int>(row.find_first_not_of(' ') / 2));
  EXPECT_EQ(deepest, 1);
  Shot("explored-new-map");

  // The server publishes that map as "default.vtl", its items closed.
  ScratchFolder folder("published");
  const std::string published = folder.Path() + "/default.vtl";
  OnUi([&] {
    SITE* map = explored->Map();
    map->HomePage->bIsOpen = 0;
    // The save filter is switched to publishing for this one write and back to saving right after
    // it, so that later saves are not written as published maps.
    PrepareForPublish(CurrentSaveFilter());
    EXPECT_EQ(map->WriteMap(published.c_str(), 1, nullptr, nullptr), 0);
    PrepareForSave(CurrentSaveFilter());
    return 0;
  });
  TestRoute route;
  route.body = FileBytes(published);
  route.contentType = "application/octet-stream";
  Site().Server().Route("/default.vtl", route);
  CFenwoldDoc* read = NewSiteMap(true);
  ASSERT_NE(read, nullptr);
  // Shows that the map came from the server's file; one explored from the home page would make the
  // row count below meaningless.
  EXPECT_TRUE(OnUi([&] { return read->Map()->bPublished != 0; }));
  EXPECT_EQ(Rows(TreeOf(read)).size(), 1u) << "only the home page shows";
  // The site is shared by the whole test process, so the route is turned into a 404 and later
  // tests find no published map.
  route.status = 404;
  route.body = "gone";
  route.contentType = "text/plain";
  Site().Server().Route("/default.vtl", route);
}

}  // namespace
