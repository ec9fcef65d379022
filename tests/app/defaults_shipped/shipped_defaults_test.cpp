// Defaults files that come with the program, in the folder of its file:
// read while the user has none of their own, never written. This binary
// has a folder of its own and a single test, so the copies it puts beside
// itself are seen by no other test.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <string>

#include "defaults_support.h"
#include "filters/label_set.h"
#include "filters/type_flag_set.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "model/site.h"
#include "platform/program_folder.h"

namespace fs = std::filesystem;

namespace {

using gui::MessageBoxAnswers;
using gui::OnUi;

// Removes the files it was given at the end.
class FilesGone {
 public:
  explicit FilesGone(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  ~FilesGone() {
    for (const std::string& path : paths_) {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  }

 private:
  std::vector<std::string> paths_;
};

using ShippedDefaults = DefaultsTest;

TEST_F(ShippedDefaults, ProgramFolderCopyIsReadNeverWritten) {
  const std::string folder = ProgramFolder();
  ASSERT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path());
  const std::string shippedDisplay = folder + "/ovdis.qfg";
  const std::string shippedLabels = folder + "/ovlbl.qfg";
  FilesGone cleanUp({shippedDisplay, shippedLabels});
  const std::string displayBytes =
      RecordFileBytes(FilterBody(0x0756, {}) + Bytes().U8(1).U8(0).Str());
  const std::string labelBytes = RecordFileBytes(LabelBody(1, kLabelTitle, kLabelName, {}));
  WriteFileBytes(shippedDisplay, displayBytes);
  WriteFileBytes(shippedLabels, labelBytes);

  EXPECT_EQ(DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kRead), shippedDisplay);
  EXPECT_EQ(DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kWrite),
            UserFile(DefaultsKind::kDisplay));

  SetProgramOptions(true, true, true, true);
  MessageBoxAnswers boxes(wxID_NO);
  OnUi([] {
    // New maps, opened maps and Load Default all read the shipped copies.
    SITE made;
    ApplyDefaultsToNewMap(made);
    EXPECT_EQ(made.DisplayFilter.Options[0], 0x56);
    EXPECT_EQ(made.bLinksAsIcons, 1);
    EXPECT_EQ(made.bAllowExpansion, 0);
    EXPECT_EQ(made.LabelSet.DefaultPrimary, kLabelTitle);

    SITE opened;
    ApplyDefaultsToOpenedMap(opened);
    EXPECT_EQ(opened.DisplayFilter.Options[0], 0x56);
    EXPECT_EQ(opened.LabelSet.DefaultPrimary, kLabelTitle);

    CLabelSet labels;
    labels.InitDefaults();
    EXPECT_TRUE(LoadDefaultLabelsForDialog(labels, TheMainFrame()));
    EXPECT_EQ(labels.DefaultPrimary, kLabelTitle);

    // Save As Default writes the user's own copy: no question, as the user
    // has none to overwrite.
    CDisplayFilter filter;
    filter.InitDefaults();
    EXPECT_EQ(SaveDefaultDisplay(filter, DisplayBytes{0, 1}, TheMainFrame()),
              SaveDefaultsResult::kSaved);
    labels.DefaultPrimary = kLabelName;
    EXPECT_EQ(SaveDefaultLabels(labels, TheMainFrame()), SaveDefaultsResult::kSaved);
    return 0;
  });
  EXPECT_TRUE(boxes.SeenBoxes().empty());
  EXPECT_EQ(FileBytes(shippedDisplay), displayBytes);
  EXPECT_EQ(FileBytes(shippedLabels), labelBytes);
  EXPECT_TRUE(fs::exists(UserFile(DefaultsKind::kDisplay)));
  EXPECT_EQ(DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kRead),
            UserFile(DefaultsKind::kDisplay));

  OnUi([] {
    // From now on the user's copies are read.
    CDisplayFilter filter;
    filter.InitDefaults();
    DisplayBytes bytes;
    EXPECT_TRUE(LoadDefaultDisplayForDialog(filter, bytes, TheMainFrame()));
    EXPECT_EQ(filter.Options[0], 0x52);
    EXPECT_EQ(bytes.linksAsIcons, 0);
    EXPECT_EQ(bytes.allowExpansion, 1);
    CLabelSet labels;
    labels.InitDefaults();
    EXPECT_EQ(LoadDefaultLabels(labels), 0);
    EXPECT_EQ(labels.DefaultPrimary, kLabelName);
    return 0;
  });

  // A user's copy that is damaged is reported; the shipped one does not
  // stand in for it.
  WriteFileBytes(UserFile(DefaultsKind::kLabels), "damaged");
  OnUi([] {
    CLabelSet labels;
    labels.InitDefaults();
    EXPECT_FALSE(LoadDefaultLabelsForDialog(labels, TheMainFrame()));
    return 0;
  });
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].message,
            "Unable to load Default Label Settings. Missing or corrupt file \"ovlbl.qfg\".");
  EXPECT_EQ(FileBytes(shippedLabels), labelBytes);
}

}  // namespace
