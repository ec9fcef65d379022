// The defaults files on real files in the user's configuration folder:
// Save As Default with its question and its failure message, Load Default
// with its messages, the file form of the display bytes, and the silent
// readers of new and opened maps under the program options.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "defaults_support.h"
#include "document/record_file.h"
#include "filters/label_set.h"
#include "filters/type_flag_set.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "model/site.h"
#include "platform/config_folder.h"
#include "types/object_types.h"

namespace fs = std::filesystem;

namespace {

using gui::MessageBoxAnswers;
using gui::OnUi;

constexpr uint16_t kPageCode = 0x301;
// The size of a whole filter body, with four bytes for each object type. The display bytes start
// right behind it, so the round-trip test finds them by this number.
constexpr size_t kFilterBodySize = 12 + 4 * kObjectTypeCount;

// Entries are kept by the type's index and not by its code. The lookup is not checked, so the code
// has to be a known one.
size_t IndexOf(uint16_t code) { return FindObjectType(code)->index; }

// What differs between the three files, as the user reads it.
struct KindCase {
  DefaultsKind kind;
  const char* name;
  const char* question;
  const char* cannotSave;
  const char* cannotLoad;
};

// The texts are compared exactly, including the space that opens each question. Display and
// publish share one question, and only the labels have a wording of their own.
const KindCase kKinds[] = {
    {DefaultsKind::kDisplay, "ovdis.qfg",
     " Are you sure you want to overwrite the current default settings?",
     "Unable to save Default Display Settings (\"ovdis.qfg\").",
     "Unable to load Default Display Settings. Missing or corrupt file \"ovdis.qfg\"."},
    {DefaultsKind::kLabels, "ovlbl.qfg",
     " Are you sure you want to overwrite the current default label settings?",
     "Unable to save Default Label Settings (\"ovlbl.qfg\").",
     "Unable to load Default Label Settings. Missing or corrupt file \"ovlbl.qfg\"."},
    {DefaultsKind::kPublish, "ovpub.qfg",
     " Are you sure you want to overwrite the current default settings?",
     "Unable to save Default Publish Settings (\"ovpub.qfg\").",
     "Unable to load Default Publish Settings. Missing or corrupt file \"ovpub.qfg\"."},
};

wxString Caption() { return wxString::FromUTF8(edition::Info(gui::App().Edition()).title); }

// Saves one of two distinguishable sets of `kind` through its dialog's
// writer, as Save As Default does.
SaveDefaultsResult SaveVariant(DefaultsKind kind, int variant) {
  return OnUi([=] {
    switch (kind) {
      case DefaultsKind::kDisplay: {
        CDisplayFilter filter;
        filter.InitDefaults();
        // Each kind changes a value that LoadedVariant looks at, so the two helpers have to be
        // edited together. For the display, the variant also goes into the first display byte,
        // while the second is 1 in both variants.
        filter.Options[0] = variant ? 0x56 : 0x53;
        return SaveDefaultDisplay(filter, DisplayBytes{uint8_t(variant), 1}, TheMainFrame());
      }
      case DefaultsKind::kLabels: {
        CLabelSet labels;
        labels.InitDefaults();
        labels.DefaultPrimary = variant ? kLabelTitle : kLabelName;
        return SaveDefaultLabels(labels, TheMainFrame());
      }
      case DefaultsKind::kPublish: {
        CPublishFilter filter;
        filter.InitDefaults();
        filter.Options[1] = variant ? 0x1F : 0x0E;
        return SaveDefaultPublishFilter(filter, TheMainFrame());
      }
    }
    // Reached only by a kind outside the three cases, which then counts as a failed save.
    return SaveDefaultsResult::kFailed;
  });
}

// The variant that Load Default reads back; -1 when it could not load.
int LoadedVariant(DefaultsKind kind) {
  return OnUi([=] {
    switch (kind) {
      case DefaultsKind::kDisplay: {
        CDisplayFilter filter;
        // Loading starts from the built-in defaults, as a filter must hold valid values before a
        // file is read over it.
        filter.InitDefaults();
        DisplayBytes bytes;
        if (!LoadDefaultDisplayForDialog(filter, bytes, TheMainFrame())) return -1;
        // Variant 1 needs both marks, the option and the display byte; whatever else was loaded
        // counts as 0. So 0 says that the load worked, not that every value is that of variant 0.
        return filter.Options[0] == 0x56 && bytes.linksAsIcons == 1 ? 1 : 0;
      }
      case DefaultsKind::kLabels: {
        CLabelSet labels;
        labels.InitDefaults();
        if (!LoadDefaultLabelsForDialog(labels, TheMainFrame())) return -1;
        return labels.DefaultPrimary == kLabelTitle ? 1 : 0;
      }
      case DefaultsKind::kPublish: {
        CPublishFilter filter;
        filter.InitDefaults();
        if (!LoadDefaultPublishForDialog(filter, TheMainFrame())) return -1;
        return filter.Options[1] == 0x1F ? 1 : 0;
      }
    }
    return -1;
  });
}

using DefaultsFilesSave = DefaultsTest;

TEST_F(DefaultsFilesSave, AsksBeforeOverwritingAndNoKeepsTheFile) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const std::string path = UserFile(c.kind);
    // In place before the first save, so that a question which should not come would be recorded
    // and not block the test.
    MessageBoxAnswers boxes(wxID_YES);

    // No file yet: written without a question, as a plain record file.
    ASSERT_EQ(SaveVariant(c.kind, 0), SaveDefaultsResult::kSaved);
    EXPECT_TRUE(boxes.SeenBoxes().empty());
    const std::optional<std::string> first = FileBytes(path);
    ASSERT_TRUE(first);
    // The header takes 16 bytes and is the same whatever body follows, so a file with an empty
    // body gives the expected start.
    EXPECT_EQ(first->substr(0, 16), RecordFileBytes(""));
    EXPECT_EQ(LoadedVariant(c.kind), 0);

    // Again: the question, No by default; No writes nothing.
    boxes.Queue(wxID_NO);
    EXPECT_EQ(SaveVariant(c.kind, 1), SaveDefaultsResult::kDeclined);
    std::vector<MessageBoxAnswers::Seen> seen = boxes.SeenBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, c.question);
    EXPECT_EQ(seen[0].caption, Caption());
    // Masked, so further style flags such as an icon do not matter; both of these have to be set.
    EXPECT_EQ(seen[0].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
    EXPECT_EQ(FileBytes(path), first);

    // Yes replaces it.
    boxes.Queue(wxID_YES);
    EXPECT_EQ(SaveVariant(c.kind, 1), SaveDefaultsResult::kSaved);
    seen = boxes.SeenBoxes();
    // The list keeps earlier boxes, so the second question is entry 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, c.question);
    EXPECT_EQ(LoadedVariant(c.kind), 1);
    // The replaced file stands alone in its folder: no temporary or backup file stays behind.
    EXPECT_EQ(NamesBeside(path), std::vector<std::string>{c.name});
  }
}

TEST_F(DefaultsFilesSave, FileThatIsNoRecordFileIsOverwrittenWithoutQuestion) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another magic", RecordFileBytes(FilterBody(0x0756, {}), "QOLE")},
      {"shorter than a header", "QOLD\1\0"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    for (const KindCase& kind : kKinds) {
      SCOPED_TRACE(std::string(c.what) + ", " + kind.name);
      WriteFileBytes(UserFile(kind.kind), c.bytes);
      // With No as the answer, an unwanted question would also show in the result: the save would
      // be declined and the old bytes would stay.
      MessageBoxAnswers boxes(wxID_NO);
      EXPECT_EQ(SaveVariant(kind.kind, 1), SaveDefaultsResult::kSaved);
      EXPECT_TRUE(boxes.SeenBoxes().empty());
      EXPECT_EQ(LoadedVariant(kind.kind), 1);
    }
  }
}

TEST_F(DefaultsFilesSave, FailedWriteIsReportedAndKeepsTheOldFile) {
  const std::string path = UserFile(DefaultsKind::kDisplay);
  const std::string folder = ConfigurationFolder();
  // The first two faults let the write begin and then stop it, with and without an earlier file;
  // the third keeps the file from being created at all.
  enum Fault { kDiskFullOverOldFile, kDiskFullNoFile, kFolderIsAFile };
  for (Fault fault : {kDiskFullOverOldFile, kDiskFullNoFile, kFolderIsAFile}) {
    SCOPED_TRACE(fault);
    std::error_code ignored;
    // Every round starts without a file. The error code takes up the case that there is nothing to
    // remove, so no exception is thrown.
    fs::remove(path, ignored);
    std::optional<std::string> before;
    // The old file must be written before the limit is set, or this save would fail too.
    if (fault == kDiskFullOverOldFile) {
      MessageBoxAnswers quiet;
      ASSERT_EQ(SaveVariant(DefaultsKind::kDisplay, 0), SaveDefaultsResult::kSaved);
      before = FileBytes(path);
    }
    const std::string movedFolder = folder + ".away";
    if (fault == kFolderIsAFile) {
      // Tests run as root: a folder that cannot be made stops the write.
      fs::rename(folder, movedFolder, ignored);
      // A plain file now has the folder's name, so nothing can be created below that path.
      WriteFileBytes(folder, "not a folder");
    } else {
      EngineTuning diskFull;
      // The limit lies four bytes past the 16-byte header, so the write fails within the body,
      // when a part of the file is already out.
      diskFull.recordFileWriteLimit = 20;  // the disk fills up after 20 bytes
      TuneEngine(diskFull);
    }

    MessageBoxAnswers boxes(wxID_YES);
    EXPECT_EQ(SaveVariant(DefaultsKind::kDisplay, 1), SaveDefaultsResult::kFailed);
    const std::vector<MessageBoxAnswers::Seen> seen = boxes.SeenBoxes();
    // Over an old file the question comes first and is answered Yes, then the failure is reported:
    // two boxes. Without one there is only the failure, so the last box is the failure in each
    // round.
    ASSERT_EQ(seen.size(), fault == kDiskFullOverOldFile ? 2u : 1u);
    EXPECT_EQ(seen.back().message, "Unable to save Default Display Settings (\"ovdis.qfg\").");
    EXPECT_EQ(seen.back().caption, Caption());
    EXPECT_TRUE(seen.back().style & wxICON_EXCLAMATION);

    // Lifted in each round, as a limit left in place would spoil the next round's first save.
    UntuneEngine();
    if (fault == kFolderIsAFile) {
      fs::remove(folder, ignored);
      fs::rename(movedFolder, folder, ignored);
      EXPECT_FALSE(fs::exists(path));
    } else {
      // The old file as it was, and nothing left beside it.
      EXPECT_EQ(FileBytes(path), before);
      // A failed write over an old file leaves that one file; a failed first write leaves none,
      // not even a partial one.
      EXPECT_EQ(NamesBeside(path).size(), before ? 1u : 0u);
    }
  }
}

using DefaultsFilesLoad = DefaultsTest;

TEST_F(DefaultsFilesLoad, MissingOrCorruptFileIsNamedAndChangesNothing) {
  const struct {
    const char* what;
    // The cut header is built with an explicit length of 8: without it the string would end at the
    // first zero, right after the four letters.
    std::optional<std::string> bytes;  // none: no file
  } cases[] = {
      {"missing", std::nullopt},
      {"another magic", RecordFileBytes(FilterBody(0x0756, {}), "QOLE")},
      {"cut in the header", std::string("QOLD\0\0\0\0", 8)},
  };
  for (const auto& c : cases) {
    for (const KindCase& kind : kKinds) {
      SCOPED_TRACE(std::string(c.what) + ", " + kind.name);
      std::error_code ignored;
      // Removed even when new bytes follow, so the missing case cannot find a file of an earlier
      // round.
      fs::remove(UserFile(kind.kind), ignored);
      if (c.bytes) WriteFileBytes(UserFile(kind.kind), *c.bytes);
      MessageBoxAnswers boxes;
      EXPECT_EQ(LoadedVariant(kind.kind), -1);
      const std::vector<MessageBoxAnswers::Seen> seen = boxes.SeenBoxes();
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].message, kind.cannotLoad);
      EXPECT_EQ(seen[0].caption, Caption());
      EXPECT_TRUE(seen[0].style & wxICON_EXCLAMATION);
    }
  }
  // What the loaders were given stays as it was.
  MessageBoxAnswers boxes;
  // Relies on the loop's last case, which leaves the display file cut within its header. The bytes
  // start at 7, a value no load here would give, so any write to them would show.
  OnUi([] {
    CDisplayFilter filter, fresh;
    filter.InitDefaults();
    fresh.InitDefaults();
    DisplayBytes bytes{7, 7};
    EXPECT_FALSE(LoadDefaultDisplayForDialog(filter, bytes, TheMainFrame()));
    EXPECT_EQ(filter.Options, fresh.Options);
    EXPECT_EQ(bytes.linksAsIcons, 7);
    EXPECT_EQ(bytes.allowExpansion, 7);
    return 0;
  });
}

TEST_F(DefaultsFilesLoad, CountBeyondTheFileEndsAtOnceAndKeepsTheEntries) {
  // Setting 21 counts in reverse for the link icons and setting 22 directly for the expansion, so
  // 1 and 0 give the bytes 0 and 0. These differ from the 7s put in and from the 1s that follow
  // the body in the file.
  SetDisplaySettings(1, 0);
  // The body claims 0xFFFFFFFF entries but holds one. The reader has to stop at the end of the
  // file and may not trust the count for a loop or an allocation.
  WriteFileBytes(UserFile(DefaultsKind::kDisplay),
                 RecordFileBytes(FilterBody(0x0756, {{0x00, kPageCode}}, 0xFFFFFFFFu) +
                                 Bytes().U8(1).U8(1).Str()));
  WriteFileBytes(UserFile(DefaultsKind::kLabels),
                 RecordFileBytes(LabelBody(1, kLabelTitle, kLabelName, {{kLabelSize, kLabelSize, kPageCode}},
                                           0xFFFFFFFFu)));
  MessageBoxAnswers boxes;
  OnUi([] {
    CDisplayFilter filter, fresh;
    filter.InitDefaults();
    fresh.InitDefaults();
    DisplayBytes bytes{7, 7};
    // The load counts as a success although the entries are cut short; the page entry keeps its
    // default flags and not the 0x00 from the file.
    EXPECT_TRUE(LoadDefaultDisplayForDialog(filter, bytes, TheMainFrame()));
    EXPECT_EQ(filter.Entries[IndexOf(kPageCode)].flags, fresh.Entries[IndexOf(kPageCode)].flags);
    // Nothing after a body cut short can be the display bytes: settings 21
    // and 22 give them.
    EXPECT_EQ(bytes.linksAsIcons, 0);
    EXPECT_EQ(bytes.allowExpansion, 0);

    CLabelSet labels, freshLabels;
    labels.InitDefaults();
    freshLabels.InitDefaults();
    // Labels follow the same rule: the file asks for the size as the page's primary label, but the
    // entry stays at its default.
    EXPECT_TRUE(LoadDefaultLabelsForDialog(labels, TheMainFrame()));
    EXPECT_EQ(labels.Entries[IndexOf(kPageCode)].primary,
              freshLabels.Entries[IndexOf(kPageCode)].primary);
    return 0;
  });
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

TEST_F(DefaultsFilesLoad, DisplayChoicesRoundTrip) {
  // Display As "Link Icons" is links as link icons 1; "Allow Expansion" the
  // second byte.
  const std::string path = UserFile(DefaultsKind::kDisplay);
  for (uint8_t linksAsIcons : {1, 0}) {
    for (uint8_t allowExpansion : {0, 1}) {
      SCOPED_TRACE(testing::Message() << int(linksAsIcons) << "," << int(allowExpansion));
      MessageBoxAnswers boxes(wxID_YES);
      const SaveDefaultsResult saved = OnUi([=] {
        CDisplayFilter filter;
        filter.InitDefaults();
        return SaveDefaultDisplay(filter, DisplayBytes{linksAsIcons, allowExpansion}, TheMainFrame());
      });
      ASSERT_EQ(saved, SaveDefaultsResult::kSaved);
      const std::optional<std::string> bytes = FileBytes(path);
      ASSERT_TRUE(bytes);
      // Header, filter body and exactly two display bytes, with nothing behind them.
      ASSERT_EQ(bytes->size(), 16 + kFilterBodySize + 2);
      EXPECT_EQ(uint8_t((*bytes)[16 + kFilterBodySize]), linksAsIcons);
      EXPECT_EQ(uint8_t((*bytes)[16 + kFilterBodySize + 1]), allowExpansion);

      OnUi([=] {
        CDisplayFilter filter;
        filter.InitDefaults();
        DisplayBytes read;
        EXPECT_TRUE(LoadDefaultDisplayForDialog(filter, read, TheMainFrame()));
        EXPECT_EQ(read.linksAsIcons, linksAsIcons);
        EXPECT_EQ(read.allowExpansion, allowExpansion);
        SITE site;
        // The map starts with the opposite of the expected values, 0 where 1 was saved, so a load
        // that leaves the bytes alone cannot pass.
        site.bLinksAsIcons = uint8_t(1 - linksAsIcons);
        site.bAllowExpansion = uint8_t(1 - allowExpansion);
        EXPECT_EQ(ApplyDefaultDisplayFilter(site), 0);
        EXPECT_EQ(site.bLinksAsIcons, linksAsIcons);
        EXPECT_EQ(site.bAllowExpansion, allowExpansion);
        return 0;
      });
    }
  }
}

// --- The silent readers --------------------------------------------------------

constexpr uint8_t kChangedPageFlags = 0x00;
// Has no display bytes, so that each case can add none, one or two behind it.
const std::string kDisplayBody = FilterBody(0x0756, {{kChangedPageFlags, kPageCode}});
const std::string kLabelsFile =
    RecordFileBytes(LabelBody(1, kLabelTitle, kLabelName, {{kLabelSize, kLabelName, kPageCode}}));

bool FilterTaken(const SITE& site) {
  // The 0x56 comes from the 0x0756 that the body is made with. An option and an entry are both
  // checked, so a body read only in part does not count as taken.
  return site.DisplayFilter.Options[0] == 0x56 &&
         site.DisplayFilter.Entries[IndexOf(kPageCode)].flags == kChangedPageFlags;
}

bool LabelsTaken(const SITE& site) {
  // One value each from the body's start, its defaults and its entries, so labels read only in
  // part do not count.
  return site.LabelSet.bSameForAll == 1 && site.LabelSet.DefaultPrimary == kLabelTitle &&
         site.LabelSet.Entries[IndexOf(kPageCode)].primary == kLabelSize;
}

using DefaultsFilesSilent = DefaultsTest;

TEST_F(DefaultsFilesSilent, NewMapsTakeTheDefaultsAsTheProgramOptionsSay) {
  // Without display bytes in the file, settings 21 and 22 decide: 0 and 0 give 1 and 0. A single
  // byte serves for both values: link icons are on only if it is 1, and the expansion takes it as
  // it is, so 2 gives 0 and 2. With two bytes, the first decides the icons and the second the
  // expansion. Wherever the file has bytes, the settings are chosen to give another result, so the
  // source of the values shows.
  const struct {
    const char* what;
    bool applyFilter, applyLabels;
    // Zero bytes are added as strings with a length, since a plain literal would end at the zero
    // and add nothing.
    std::optional<std::string> displayFile;  // none: no file
    int showLinksAsLinks, allowLinkExpansion;  // settings 21 and 22
    bool filterTaken, labelsTaken;
    uint8_t linksAsIcons, allowExpansion;  // SITE bytes afterwards (made: 0, 1)
  } cases[] = {
      {"options 2 and 3 off", false, false, RecordFileBytes(kDisplayBody + "\1"), 0, 0, false,
       false, 0, 1},
      {"option 2 off, 3 on", false, true, RecordFileBytes(kDisplayBody + "\1"), 0, 0, false, true,
       0, 1},
      {"display file missing", true, true, std::nullopt, 0, 0, false, true, 0, 1},
      {"display file of another magic", true, true, RecordFileBytes(kDisplayBody, "QOLE"), 0, 0,
       false, true, 0, 1},
      {"body only, settings 0 0", true, true, RecordFileBytes(kDisplayBody), 0, 0, true, true, 1, 0},
      {"body only, settings 1 1", true, true, RecordFileBytes(kDisplayBody), 1, 1, true, true, 0, 1},
      {"body only, settings 0 1", true, true, RecordFileBytes(kDisplayBody), 0, 1, true, true, 1, 1},
      {"body and byte 1", true, true, RecordFileBytes(kDisplayBody + "\1"), 0, 0, true, true, 1, 1},
      {"body and byte 0", true, true, RecordFileBytes(kDisplayBody + std::string(1, '\0')), 0, 1,
       true, true, 0, 0},
      {"body and byte 2", true, true, RecordFileBytes(kDisplayBody + "\2"), 1, 0, true, true, 0, 2},
      {"body and bytes 1 0", true, true, RecordFileBytes(kDisplayBody + std::string("\1\0", 2)), 0,
       1, true, true, 1, 0},
      {"body and bytes 0 1", true, true, RecordFileBytes(kDisplayBody + std::string("\0\1", 2)), 0,
       0, true, true, 0, 1},
      {"body and bytes 2 1", true, true, RecordFileBytes(kDisplayBody + "\2\1"), 0, 0, true, true, 0,
       1},
  };
  MessageBoxAnswers boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove(UserFile(DefaultsKind::kDisplay), ignored);
    if (c.displayFile) WriteFileBytes(UserFile(DefaultsKind::kDisplay), *c.displayFile);
    // Written anew for every case and always valid, so the labels depend on option 3 alone and not
    // on trouble with the display file.
    WriteFileBytes(UserFile(DefaultsKind::kLabels), kLabelsFile);
    SetProgramOptions(c.applyFilter, c.applyLabels, false, false);
    SetDisplaySettings(c.showLinksAsLinks, c.allowLinkExpansion);
    OnUi([&c] {
      // A newly made map has the bytes 0 and 1. They have to stay so when the filter is switched
      // off or its file cannot be used, even though settings 0 and 0 would give 1 and 0.
      SITE site;
      ApplyDefaultsToNewMap(site);
      EXPECT_EQ(FilterTaken(site), c.filterTaken);
      EXPECT_EQ(LabelsTaken(site), c.labelsTaken);
      EXPECT_EQ(site.bLinksAsIcons, c.linksAsIcons);
      EXPECT_EQ(site.bAllowExpansion, c.allowExpansion);
      return 0;
    });
  }
  // New maps are filled without a word: not even a missing or foreign file may bring up a message.
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

TEST_F(DefaultsFilesSilent, OpenedMapsTakeTheFilterBodyAndLabelsOnlyWhenAsked) {
  // The display file's bytes differ from the map's and from what settings
  // 21 and 22 would give: an opened map never takes them.
  SetDisplaySettings(0, 0);
  MessageBoxAnswers boxes;
  for (bool openFilter : {false, true}) {
    for (bool openLabels : {false, true}) {
      for (bool filesPresent : {false, true}) {
        SCOPED_TRACE(testing::Message() << "options 4 " << openFilter << ", 5 " << openLabels
                                        << ", files " << filesPresent);
        std::error_code ignored;
        fs::remove(UserFile(DefaultsKind::kDisplay), ignored);
        fs::remove(UserFile(DefaultsKind::kLabels), ignored);
        if (filesPresent) {
          WriteFileBytes(UserFile(DefaultsKind::kDisplay),
                         RecordFileBytes(kDisplayBody + std::string("\1\0", 2)));
          WriteFileBytes(UserFile(DefaultsKind::kLabels), kLabelsFile);
        }
        // The two options for new maps stay on throughout, so a reader that looked at them instead
        // of options 4 and 5 would take the defaults in the wrong rounds.
        SetProgramOptions(true, true, openFilter, openLabels);
        OnUi([=] {
          SITE site;  // as read from a document
          site.bLinksAsIcons = 0;
          site.bAllowExpansion = 1;
          ApplyDefaultsToOpenedMap(site);
          // Filter and labels are independent: each needs its own option and its file, and a
          // missing file leaves the map's own values in place without an error.
          EXPECT_EQ(FilterTaken(site), openFilter && filesPresent);
          EXPECT_EQ(LabelsTaken(site), openLabels && filesPresent);
          EXPECT_EQ(site.bLinksAsIcons, 0);
          EXPECT_EQ(site.bAllowExpansion, 1);
          return 0;
        });
      }
    }
  }
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

TEST_F(DefaultsFilesSilent, OpenLoadersAnswerAsTheDocumentExpects) {
  // LoadDefaultDisplayFilter answers -1 for a file that does not open,
  // LoadDefaultLabels the open error.
  MessageBoxAnswers boxes;
  OnUi([] {
    CDisplayFilter filter;
    filter.InitDefaults();
    CLabelSet labels;
    labels.InitDefaults();
    // No file has been written yet, so both loaders fail to open theirs, but they answer
    // differently; a caller cannot test both for the same value.
    EXPECT_EQ(LoadDefaultDisplayFilter(filter), -1);
    EXPECT_EQ(LoadDefaultLabels(labels), kRfCannotOpen);
    return 0;
  });
  // This file opens but has another magic, so the labels loader now answers with the header error
  // and not the open error.
  WriteFileBytes(UserFile(DefaultsKind::kLabels), RecordFileBytes("", "QOLE"));
  WriteFileBytes(UserFile(DefaultsKind::kDisplay), RecordFileBytes(kDisplayBody + "\1\1"));
  OnUi([] {
    CDisplayFilter filter;
    filter.InitDefaults();
    CLabelSet labels;
    labels.InitDefaults();
    // Success is 0. The two display bytes behind the body do not disturb a loader that is given
    // only the filter.
    EXPECT_EQ(LoadDefaultDisplayFilter(filter), 0);
    EXPECT_EQ(filter.Options[0], 0x56);
    EXPECT_EQ(LoadDefaultLabels(labels), kRfBadHeader);
    return 0;
  });
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

}  // namespace
