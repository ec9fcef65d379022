/*
 * Finds, reads and writes the three defaults files; one table row per kind supplies the file name
 * and the messages. Reading goes through OpenDefaultsFile, which takes its path from
 * DefaultsFilePath, and the silent readers and the dialog loaders differ in whether a failed open
 * is shown to the user. Saving goes through SaveDefaultsFile, which is handed a callback that
 * writes the body. The display file holds a filter and then two bytes, so its readers and its
 * writer must keep that order. For new and opened maps, program options decide which defaults are
 * applied.
 */
#include "document/defaults_files.h"

#include <wx/msgdlg.h>

#include <unistd.h>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/settings.h"
#include "document/record_file.h"
#include "filters/label_set.h"
#include "filters/type_flag_set.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "platform/config_folder.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "res/strings.h"

namespace {

// What differs between the three files.
struct DefaultsRow {
  DefaultsKind kind;
  // String table numbers, not text; DefaultsFileName looks both up and joins them.
  int stem, extension;
  // The last two texts go through MessageWithName, which fills in the file name; the question is
  // shown just as it is loaded.
  int overwriteQuestion, cannotSave, cannotLoad;
};

// Rows are found by kind, so their order matters only for the first, which is also RowOf's
// fallback. Display and publish share one overwrite question.
constexpr DefaultsRow kDefaultsRows[] = {
    {DefaultsKind::kDisplay, ids::kDisplayDefaultsStem, ids::kDisplayDefaultsExtension,
     ids::kOverwriteDefaults, ids::kCannotSaveDisplayDefaults, ids::kCannotLoadDisplayDefaults},
    {DefaultsKind::kLabels, ids::kLabelsDefaultsStem, ids::kLabelsDefaultsExtension,
     ids::kOverwriteLabelDefaults, ids::kCannotSaveLabelDefaults, ids::kCannotLoadLabelDefaults},
    {DefaultsKind::kPublish, ids::kPublishDefaultsStem, ids::kPublishDefaultsExtension,
     ids::kOverwriteDefaults, ids::kCannotSavePublishDefaults, ids::kCannotLoadPublishDefaults},
};

// The reference is valid for any value, because a kind without a row gets the display row. A new
// kind therefore needs its own row, or it would read and write the display file.
const DefaultsRow& RowOf(DefaultsKind kind) {
  for (const DefaultsRow& row : kDefaultsRows) {
    if (row.kind == kind) return row;
  }
  return kDefaultsRows[0];
}

// Tests presence only. A user's file that is there but cannot be read still counts, so
// DefaultsFilePath picks it and the open then fails instead of turning to the program folder's
// copy.
bool Exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

// A program option of the application object (settings 2 to 5 as loaded at
// start), or the setting itself when there is no application object.
bool ProgramOptionOn(int CProgramOptions::*field, int id) {
  // The application's loaded value wins over the stored setting; `field` and `id` must name the
  // same option, since either may be the one consulted.
  if (CFenwoldApp* app = TheApp()) return app->ProgramOptions().*field != 0;
  return GetOption(id, kOptInt).number != 0;
}

// The text of string `id` with "%1" replaced by the file's bare name.
wxString MessageWithName(int id, DefaultsKind kind) {
  wxString text = wxString::FromUTF8(LoadString(id));
  text.Replace("%1", wxString::FromUTF8(DefaultsFileName(kind)));
  return text;
}

wxString Caption() {
  const CFenwoldApp* app = TheApp();
  return wxString::FromUTF8(edition::Info(app ? app->Edition() : 0).title);
}

// Keeps the box owned by the main frame when the caller has no window of its own.
wxWindow* OwnerOf(wxWindow* parent) { return parent ? parent : TheMainFrame(); }

void ShowExclamation(const wxString& text, wxWindow* parent) {
  wxMessageDialog box(OwnerOf(parent), text, Caption(), wxOK | wxICON_EXCLAMATION);
  box.ShowModal();
}

// The overwrite question; true when the user answers Yes.
bool AskOverwrite(DefaultsKind kind, wxWindow* parent) {
  wxMessageDialog box(OwnerOf(parent), wxString::FromUTF8(LoadString(RowOf(kind).overwriteQuestion)),
                      Caption(), wxYES_NO | wxNO_DEFAULT | wxICON_NONE);
  // Closing the box counts as No, as does Enter, because No is the default button.
  return box.ShowModal() == wxID_YES;
}

// Opens the file for a dialog's Load Default; on failure shows the
// dialog's message.
bool OpenForDialog(DefaultsKind kind, RecordFile& file, wxWindow* parent) {
  if (OpenDefaultsFile(kind, file) == 0) return true;
  ShowExclamation(MessageWithName(RowOf(kind).cannotLoad, kind), parent);
  return false;
}

// The two display bytes after the filter's body (see ReadDefaultDisplay).
DisplayBytes ReadDisplayBytes(RecordFile& file, bool bodyRead) {
  DisplayBytes bytes;
  uint8_t first = 0;
  // The order of the tests matters: after a cut body the read position is not at the display
  // bytes, so no byte is tried and both values come from the settings.
  if (!bodyRead || file.ReadByte(&first) != 0) {
    // The setting has the opposite sense to the byte, hence the inversion: setting 0 gives 1, any
    // other number gives 0.
    bytes.linksAsIcons = GetOption(kOptShowLinksAsLinks, kOptInt).number == 0 ? 1 : 0;
    bytes.allowExpansion = GetOption(kOptAllowLinkExpansion, kOptInt).number != 0 ? 1 : 0;
    return bytes;
  }
  // The first byte is reduced to 0 or 1, the second is kept as read: bytes 2 and 1 give 0 and 1,
  // while a lone byte 1 gives 1 and 1.
  bytes.linksAsIcons = first == 1 ? 1 : 0;
  uint8_t second = first;
  file.ReadByte(&second);  // a file that ends here leaves the first byte's value
  bytes.allowExpansion = second;
  return bytes;
}

}  // namespace

std::string DefaultsFileName(DefaultsKind kind) {
  const DefaultsRow& row = RowOf(kind);
  return std::string(LoadString(row.stem)) + LoadString(row.extension);
}

std::string DefaultsFilePath(DefaultsKind kind, DefaultsAccess access) {
  const std::string name = DefaultsFileName(kind);
  const std::string folder = ConfigurationFolder();
  // Without a configuration folder the path stays empty; joining anyway would give "/" plus the
  // name, a file in the root folder.
  const std::string own = folder.empty() ? std::string() : folder + "/" + name;
  // Writing returns here, before the program folder is looked at, so a save cannot land on the
  // shipped copy.
  if (access == DefaultsAccess::kWrite || Exists(own)) return own;
  const std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    const std::string shipped = programFolder + "/" + name;
    if (Exists(shipped)) return shipped;
  }
  return own;
}

int OpenDefaultsFile(DefaultsKind kind, RecordFile& file) {
  const std::string path = DefaultsFilePath(kind, DefaultsAccess::kRead);
  return file.Open(path.c_str(), "R", kRecordMagic);
}

int LoadDefaultDisplayFilter(CDisplayFilter& filter) {
  RecordFile file;
  // The record file's own error is reduced to -1 here, unlike in LoadDefaultLabels, which passes
  // it on.
  if (OpenDefaultsFile(DefaultsKind::kDisplay, file) != 0) return -1;
  filter.Load(file);
  return 0;
}

int LoadDefaultLabels(CLabelSet& labels) {
  RecordFile file;
  const int opened = OpenDefaultsFile(DefaultsKind::kLabels, file);
  if (opened != 0) return opened;
  labels.Load(file);
  return 0;
}

int ReadDefaultDisplay(CDisplayFilter& filter, DisplayBytes& bytes) {
  RecordFile file;
  const int opened = OpenDefaultsFile(DefaultsKind::kDisplay, file);
  if (opened != 0) return opened;
  // A body cut short has nothing after it that could be the display bytes.
  const bool bodyRead = filter.Load(file) == 0;
  bytes = ReadDisplayBytes(file, bodyRead);
  return 0;
}

int ApplyDefaultDisplayFilter(SITE& site) {
  DisplayBytes bytes;
  // The bytes land in a local first and reach the map only after a successful open; the filter is
  // loaded straight into the map.
  if (ReadDefaultDisplay(site.DisplayFilter, bytes) != 0) return -1;
  site.bLinksAsIcons = bytes.linksAsIcons;
  site.bAllowExpansion = bytes.allowExpansion;
  return 0;
}

int ApplyDefaultLabels(CLabelSet& labels) { return LoadDefaultLabels(labels); }

void ApplyDefaultsToNewMap(SITE& site) {
  if (ProgramOptionOn(&CProgramOptions::applyDefaultFilter, kOptApplyDefaultFilter)) {
    ApplyDefaultDisplayFilter(site);
  }
  if (ProgramOptionOn(&CProgramOptions::applyDefaultLabel, kOptApplyDefaultLabel)) {
    ApplyDefaultLabels(site.LabelSet);
  }
}

void ApplyDefaultsToOpenedMap(SITE& site) {
  if (ProgramOptionOn(&CProgramOptions::openDefaultFilter, kOptOpenDefaultFilter)) {
    // Replaces the filter that was just read with the document, so this has to run after the map
    // has been read.
    LoadDefaultDisplayFilter(site.DisplayFilter);
  }
  if (ProgramOptionOn(&CProgramOptions::openDefaultLabel, kOptOpenDefaultLabel)) {
    LoadDefaultLabels(site.LabelSet);
  }
}

bool LoadDefaultLabelsForDialog(CLabelSet& labels, wxWindow* parent) {
  RecordFile file;
  if (!OpenForDialog(DefaultsKind::kLabels, file, parent)) return false;
  labels.Load(file);
  return true;
}

bool LoadDefaultDisplayForDialog(CDisplayFilter& filter, DisplayBytes& bytes, wxWindow* parent) {
  RecordFile file;
  if (!OpenForDialog(DefaultsKind::kDisplay, file, parent)) return false;
  // A short body is no failure here: the bytes then come from the settings and the dialog still
  // gets true.
  const bool bodyRead = filter.Load(file) == 0;
  bytes = ReadDisplayBytes(file, bodyRead);
  return true;
}

bool LoadDefaultPublishForDialog(CPublishFilter& filter, wxWindow* parent) {
  RecordFile file;
  if (!OpenForDialog(DefaultsKind::kPublish, file, parent)) return false;
  filter.Load(file);
  return true;
}

SaveDefaultsResult SaveDefaultsFile(DefaultsKind kind,
                                    const std::function<void(RecordFile&)>& writeBody,
                                    wxWindow* parent) {
  const std::string path = DefaultsFilePath(kind, DefaultsAccess::kWrite);
  // A file that opens as a record file holds the user's defaults: ask
  // first. Anything else there is overwritten without the question.
  {
    RecordFile trial;
    if (!path.empty() && trial.Open(path.c_str(), "R", kRecordMagic) == 0) {
      // Closed before the question, so the file is not held open while the box waits or when it is
      // opened again for writing.
      trial.Close();
      if (!AskOverwrite(kind, parent)) return SaveDefaultsResult::kDeclined;
    }
  }
  RecordFile file;
  bool written = false;
  // Tested left to right: an empty path skips making the folder and goes straight to the failure
  // message. The folder must exist before the open, and 0700 keeps it to its owner.
  if (!path.empty() && MakeFolders(ConfigurationFolder(), 0700, 0700) &&
      file.Open(path.c_str(), "W", kRecordMagic) == 0) {
    // The callback answers nothing, so success is learned from Close alone.
    writeBody(file);
    // The new file replaces the old one only when it was written whole.
    written = file.Close() == 0;
  }
  if (written) return SaveDefaultsResult::kSaved;
  ShowExclamation(MessageWithName(RowOf(kind).cannotSave, kind), parent);
  return SaveDefaultsResult::kFailed;
}

SaveDefaultsResult SaveDefaultLabels(const CLabelSet& labels, wxWindow* parent) {
  // Capturing by reference holds because the callback runs before SaveDefaultsFile returns.
  return SaveDefaultsFile(
      DefaultsKind::kLabels, [&labels](RecordFile& file) { labels.Save(file); }, parent);
}

SaveDefaultsResult SaveDefaultDisplay(const CDisplayFilter& filter, DisplayBytes bytes,
                                      wxWindow* parent) {
  return SaveDefaultsFile(
      DefaultsKind::kDisplay,
      [&filter, bytes](RecordFile& file) {
        // This order is the file format: ReadDisplayBytes expects the link byte first, directly
        // after the filter.
        filter.Save(file);
        file.WriteByte(bytes.linksAsIcons);
        file.WriteByte(bytes.allowExpansion);
      },
      parent);
}

SaveDefaultsResult SaveDefaultPublishFilter(const CPublishFilter& filter, wxWindow* parent) {
  return SaveDefaultsFile(
      DefaultsKind::kPublish, [&filter](RecordFile& file) { filter.Save(file); }, parent);
}
