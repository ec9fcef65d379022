#pragma once
// The user's defaults files: a default display filter ("ovdis.qfg"), label
// set ("ovlbl.qfg") and publish filter ("ovpub.qfg"), each a small plain
// record file (magic "QOLD", version 0). Bodies:
//   display: the filter's body, then one byte "links as link icons" (1 yes,
//            0 no), then one byte "allow expansion";
//   labels:  the label set's body;
//   publish: the filter's body.
//
// They live per user, in the program's configuration folder; a copy in the
// folder of the program file is read when the user has none, and is never
// written. The Labels, Display Options and Publish dialogs save and load
// them (Save As Default, Load Default: with a question and messages); new
// maps and, when the program options ask for it, opened maps take the
// display and label defaults silently.
#include <cstdint>
#include <functional>
#include <string>

class CDisplayFilter;
class CLabelSet;
class CPublishFilter;
class RecordFile;
class wxWindow;
struct SITE;

enum class DefaultsKind { kDisplay, kLabels, kPublish };

// The bare file name of a defaults file, from the string table: stem and
// extension, "ovdis.qfg".
std::string DefaultsFileName(DefaultsKind kind);

enum class DefaultsAccess { kRead, kWrite };

// The one place of the defaults files. kWrite: the file in the program's
// configuration folder (empty when there is no such folder). kRead: that
// file when it exists, else the copy in the program file's folder when that
// exists, else the configuration folder's file again.
std::string DefaultsFilePath(DefaultsKind kind, DefaultsAccess access);

// Opens the defaults file of `kind` for reading as a record file with the
// magic "QOLD". Answers the open result (0, or the record file's error).
int OpenDefaultsFile(DefaultsKind kind, RecordFile& file);

// The two display bytes that follow the filter in "ovdis.qfg", as the map
// keeps them (SITE::bLinksAsIcons, SITE::bAllowExpansion).
struct DisplayBytes {
  uint8_t linksAsIcons = 0;
  uint8_t allowExpansion = 0;
};

// --- Reading, without messages ----------------------------------------------

// The display filter's body of "ovdis.qfg" into `filter` (the two display
// bytes are not read). 0, or -1 when the file does not open.
int LoadDefaultDisplayFilter(CDisplayFilter& filter);
// The body of "ovlbl.qfg" into `labels`. 0, or the open error.
int LoadDefaultLabels(CLabelSet& labels);

// "ovdis.qfg" whole: the filter's body into `filter`, then the two display
// bytes into `bytes`. A file that ends after the filter (or whose filter
// body is cut short) gives the bytes of settings 21 and 22 instead: links
// as link icons = 1 when setting 21 (show links as links) is 0, allow
// expansion = setting 22. Links as link icons is 1 exactly when the byte is
// 1; a file that ends after that byte gives allow expansion its value.
// Answers the open result; `filter` and `bytes` are untouched when the file
// does not open.
int ReadDefaultDisplay(CDisplayFilter& filter, DisplayBytes& bytes);

// New maps: "ovdis.qfg" into the map's display filter and display bytes.
// 0, or -1 (nothing changed) when the file does not open.
int ApplyDefaultDisplayFilter(SITE& site);
// New maps: "ovlbl.qfg" into a label set. 0, or the open error.
int ApplyDefaultLabels(CLabelSet& labels);

// A map just made by the new-map dialogs: the display defaults when
// program option 2 (apply default filter) is on, the label defaults when
// option 3 (apply default labels) is on. Nothing is reported.
void ApplyDefaultsToNewMap(SITE& site);
// A map just read from a document: the display filter's defaults (not the
// display bytes) when program option 4 (open default filter) is on, the
// label defaults when option 5 (open default labels) is on. Nothing is
// reported.
void ApplyDefaultsToOpenedMap(SITE& site);

// --- Load Default of the dialogs ----------------------------------------------
// Each shows "Unable to load Default ... Settings. Missing or corrupt file
// "<name>"." (exclamation icon, owned by `parent`) and answers false when
// the file does not open; otherwise it reads the body and answers true.

bool LoadDefaultLabelsForDialog(CLabelSet& labels, wxWindow* parent);
// The filter and the two display bytes, as ReadDefaultDisplay.
bool LoadDefaultDisplayForDialog(CDisplayFilter& filter, DisplayBytes& bytes, wxWindow* parent);
// Into `filter`, which the dialog has given its defaults first.
bool LoadDefaultPublishForDialog(CPublishFilter& filter, wxWindow* parent);

// --- Save As Default of the dialogs ---------------------------------------------

enum class SaveDefaultsResult {
  kSaved,     // the file holds the new body
  kDeclined,  // the user answered No to the overwrite question
  kFailed,    // the file could not be written (the message was shown)
};

// The writer of all three files. When the file already opens as a record
// file, the user is asked whether to overwrite it (Yes and No, No the
// default); No ends here. Then the file is written anew in the
// configuration folder (made when missing): `writeBody` writes the body.
// The old file stays whole until the new one is complete; when the file
// cannot be written, "Unable to save Default ... Settings ("<name>")." is
// shown with the exclamation icon. Message boxes are owned by `parent`.
SaveDefaultsResult SaveDefaultsFile(DefaultsKind kind,
                                    const std::function<void(RecordFile&)>& writeBody,
                                    wxWindow* parent);

SaveDefaultsResult SaveDefaultLabels(const CLabelSet& labels, wxWindow* parent);
SaveDefaultsResult SaveDefaultDisplay(const CDisplayFilter& filter, DisplayBytes bytes,
                                      wxWindow* parent);
SaveDefaultsResult SaveDefaultPublishFilter(const CPublishFilter& filter, wxWindow* parent);
