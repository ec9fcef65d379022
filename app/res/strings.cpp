/*
 * Finds texts by id, asking the tables in a fixed order: the rows here, then the map command,
 * frame and document strings. The first table that has the id wins, so a row here hides the same
 * id further on. The prompt functions use the same lookup and split its result at the first
 * newline.
 */
#include "res/strings.h"

#include "res/document_strings.h"
#include "res/map_command_strings.h"

namespace {

struct StringRow {
  int id;
  const char* text;
};

constexpr StringRow kStrings[] = {
    {ids::kExpandedMark, "<< "},
    {ids::kCompactMark, " >>"},
    {ids::kOpeningFormat, "Opening %s..."},
    {ids::kSavingFormat, "Saving %s..."},
    {ids::kSplashLine1, "Version 1.0"},
    {ids::kSplashLine2, "Copyright \xC2\xA9 Orvale"},
    {ids::kSplashLine3, "Maps a site as its links show it"},
    {ids::kReady, "Ready"},
    {ids::kTreeWindowFull, "Window Full -- Too Many Nodes"},
    {ids::kTreeWindowFullCaption, "ERROR"},
    {ids::kTreeNoRoute, "Can't find object LINK points to!"},
    {ids::kTreeNoRouteCaption, "Orvale"},
    {ids::kLabelsDefaultsExtension, ".qfg"},
    {ids::kLabelsDefaultsStem, "ovlbl"},
    {ids::kDisplayDefaultsExtension, ".qfg"},
    {ids::kDisplayDefaultsStem, "ovdis"},
    {ids::kPublishDefaultsStem, "ovpub"},
    {ids::kPublishDefaultsExtension, ".qfg"},
    {ids::kOverwriteLabelDefaults,
     " Are you sure you want to overwrite the current default label settings?"},
    {ids::kOverwriteDefaults, " Are you sure you want to overwrite the current default settings?"},
    {ids::kCannotSaveLabelDefaults, "Unable to save Default Label Settings (\"%1\")."},
    {ids::kCannotSaveDisplayDefaults, "Unable to save Default Display Settings (\"%1\")."},
    {ids::kCannotSavePublishDefaults, "Unable to save Default Publish Settings (\"%1\")."},
    {ids::kCannotLoadLabelDefaults,
     "Unable to load Default Label Settings. Missing or corrupt file \"%1\"."},
    {ids::kCannotLoadDisplayDefaults,
     "Unable to load Default Display Settings. Missing or corrupt file \"%1\"."},
    {ids::kCannotLoadPublishDefaults,
     "Unable to load Default Publish Settings. Missing or corrupt file \"%1\"."},
    {ids::kNewMapFailed, "\nnew SITE ctor failed in newmap"},
};

}  // namespace

const char* LoadString(int id) {
  for (const StringRow& row : kStrings) {
    if (row.id == id) return row.text;
  }
  // This table reports a missing id with null, the frame table with an empty string, hence the two
  // different tests.
  if (const char* text = FindMapCommandString(id)) return text;
  const char* frame = FindFrameString(id);
  return *frame ? frame : FindDocumentString(id);
}

std::string PromptStatusText(int command) {
  const std::string prompt = LoadString(command);
  // With no newline, find gives npos and substr keeps the whole text. String 1210 starts with a
  // newline, so its status text is empty and its tooltip is all that follows.
  return prompt.substr(0, prompt.find('\n'));
}

std::string PromptTooltip(int command) {
  // std::string cannot be built from null, so LoadString has to end in a real string, if only "".
  const std::string prompt = LoadString(command);
  const auto newline = prompt.find('\n');
  return newline == std::string::npos ? std::string() : prompt.substr(newline + 1);
}
