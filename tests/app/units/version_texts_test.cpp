// The About box's version texts from the program's version values: each
// part present, each missing, none; and the keys each edition's tables
// give, with the labels that name them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/version_texts.h"
#include "res/commands.h"
#include "res/menus.h"
#include "res/strings.h"

namespace {

TEST(VersionTexts, EachMissingValueLeavesItsPartOut) {
  const VersionValues all{std::string("Tessary Pro"), std::string("1.0"),
                          std::string("Copyright 2027"), std::string("Orvale"),
                          std::string("Test build")};
  struct Case {
    const char* name;
    std::optional<VersionValues> values;
    VersionTexts texts;
  };
  auto without = [&](std::optional<std::string> VersionValues::*field) {
    VersionValues values = all;
    values.*field = std::nullopt;
    return values;
  };
  const Case cases[] = {
      {"all", all, {"Tessary Pro 1.0", "Copyright 2027 Orvale", "Test build"}},
      {"no name", without(&VersionValues::productName), {"1.0", "Copyright 2027 Orvale", "Test build"}},
      {"no version", without(&VersionValues::productVersion),
       {"Tessary Pro", "Copyright 2027 Orvale", "Test build"}},
      {"no copyright", without(&VersionValues::legalCopyright),
       {"Tessary Pro 1.0", "Orvale", "Test build"}},
      {"no company", without(&VersionValues::companyName),
       {"Tessary Pro 1.0", "Copyright 2027", "Test build"}},
      {"no special build", without(&VersionValues::specialBuild),
       {"Tessary Pro 1.0", "Copyright 2027 Orvale", ""}},
      {"no values at all", VersionValues{}, {"", "", ""}},
      {"no version resource", std::nullopt, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VersionTexts texts = ComposeVersionTexts(c.values);
    EXPECT_EQ(texts.productAndVersion, c.texts.productAndVersion);
    EXPECT_EQ(texts.legalAndCompany, c.texts.legalAndCompany);
    EXPECT_EQ(texts.specialBuild, c.texts.specialBuild);
  }
}

TEST(EditionKeys, ALabelNamesOnlyAKeyThatSendsItsCommand) {
  struct Case {
    int edition, command;
    const char* shown;
  };
  const Case cases[] = {
      {0, cmd::kExplore, "Ctrl+E"},       {1, cmd::kExplore, "Ctrl+X"},
      {2, cmd::kExplore, "Ctrl+E"},       {1, cmd::kNewMapFromUrl, "Ctrl+N"},
      {0, cmd::kNewMapFromUrl, ""},       {0, cmd::kFileOpen, "Ctrl+O"},
      {2, cmd::kFileSave, "Ctrl+S"},      {0, cmd::kEditCut, ""},
      {1, cmd::kProperties, ""},          {2, cmd::kHideObject, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edition) + "/" + std::to_string(c.command));
    EXPECT_EQ(std::string(res::ShownAccelerator(c.edition, c.command).utf8_str()), c.shown);
  }
  // Every shown key of a table sends the command whose label shows it, and
  // no key stands twice in one table.
  for (int edition = 0; edition < 3; ++edition) {
    const auto rows = res::AcceleratorRows(edition);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_NE(WxIdOf(rows[i].command), -1) << rows[i].command;
      for (size_t j = i + 1; j < rows.size(); ++j)
        EXPECT_FALSE(rows[i].flags == rows[j].flags && rows[i].keyCode == rows[j].keyCode)
            << "edition " << edition << ": a key twice";
    }
  }
}

}  // namespace

namespace {

// Every command of an edition's menus (frame, map, Object popup) and of
// its accelerator table has a prompt; buttons and the items of popups
// have their tooltip after the status text.
TEST(EditionPrompts, EveryCommandOfTheMenusAndKeysHasItsPrompt) {
  const int resources[3][2] = {{10, 11}, {2, 3}, {12, 13}};
  for (int edition = 0; edition < 3; ++edition) {
    std::vector<int> commands;
    for (int resource : {resources[edition][0], resources[edition][1], res::kObjectPopup})
      for (const res::MenuRow& row : res::MenuRows(edition, resource))
        if (row.command != 0) commands.push_back(row.command);
    for (const res::AcceleratorRow& row : res::AcceleratorRows(edition))
      commands.push_back(row.command);
    EXPECT_GT(commands.size(), 40u);
    for (int command : commands) {
      SCOPED_TRACE(std::to_string(edition) + "/" + std::to_string(command));
      EXPECT_FALSE(PromptStatusText(command).empty());
    }
  }
  // The prompts the application's table gives word for word.
  EXPECT_EQ(PromptStatusText(cmd::kNewMapFromUrl), "Creates a new map from a URL");
  EXPECT_EQ(PromptStatusText(cmd::kNewMapFromFile), "Create a new vistrel from an HTML page");
  EXPECT_EQ(PromptStatusText(cmd::kFileNew), "Create a new Map");
  EXPECT_EQ(PromptTooltip(cmd::kFileNew), "New Map");
  EXPECT_EQ(PromptTooltip(cmd::kProperties), "Properties");
  EXPECT_EQ(PromptStatusText(cmd::kExport), "Display Export Dialog");
  EXPECT_EQ(PromptStatusText(cmd::kProgramOptions), "Changes the default browser");
  EXPECT_EQ(PromptStatusText(cmd::kCloseAll), "Closes all open maps");
  EXPECT_EQ(PromptTooltip(cmd::kHelpContents), "Help Contents");
}

}  // namespace
