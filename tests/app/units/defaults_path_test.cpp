// Where the defaults files are: their names from the string table, the
// user's configuration folder for writing and reading, and the folder of
// the program file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "document/defaults_files.h"
#include "platform/program_folder.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the life of the object.
class EnvValue {
 public:
  // The old value is copied into old_ before the change, because setenv and unsetenv may
  // invalidate the pointer getenv gave. Passing nullopt unsets the variable, which differs from
  // setting it to empty text.
  EnvValue(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was not set before is unset again, not left empty.
  ~EnvValue() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer and used again in the destructor, so the text must outlive the object; the
  // tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultsPath, NamesFromTheStringTable) {
  EXPECT_EQ(DefaultsFileName(DefaultsKind::kDisplay), "ovdis.qfg");
  EXPECT_EQ(DefaultsFileName(DefaultsKind::kLabels), "ovlbl.qfg");
  EXPECT_EQ(DefaultsFileName(DefaultsKind::kPublish), "ovpub.qfg");
}

// XDG_CONFIG_HOME wins over HOME; unset or empty, it gives way to HOME plus /.config. With neither
// set the path is empty.
TEST(DefaultsPath, TheUsersConfigurationFolder) {
  const struct {
    const char* what;
    std::optional<std::string> xdg, home;
    DefaultsKind kind;
    std::string expected;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/x/cfg", "/h", DefaultsKind::kDisplay, "/x/cfg/orvale/ovdis.qfg"},
      {"trailing slashes", "/x/cfg//", "/h", DefaultsKind::kLabels, "/x/cfg/orvale/ovlbl.qfg"},
      {"HOME alone", std::nullopt, "/h", DefaultsKind::kPublish, "/h/.config/orvale/ovpub.qfg"},
      {"empty XDG_CONFIG_HOME", "", "/h", DefaultsKind::kDisplay, "/h/.config/orvale/ovdis.qfg"},
      {"neither", std::nullopt, std::nullopt, DefaultsKind::kDisplay, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both end with the round, so each row starts from the environment the test began with.
    EnvValue xdg("XDG_CONFIG_HOME", c.xdg);
    EnvValue home("HOME", c.home);
    EXPECT_EQ(DefaultsFilePath(c.kind, DefaultsAccess::kWrite), c.expected);
    // No copy anywhere: a reader tries the user's.
    EXPECT_EQ(DefaultsFilePath(c.kind, DefaultsAccess::kRead), c.expected);
  }
}

TEST(DefaultsPath, ReadersTakeTheUsersCopyWhenThereIsOne) {
  ScratchFolder scratch("defaults-path");
  EnvValue xdg("XDG_CONFIG_HOME", scratch.Path());
  const std::string own = scratch.Path() + "/orvale/ovlbl.qfg";
  fs::create_directories(scratch.Path() + "/orvale");
  // The temporary stream closes at the end of the statement, so the file is there for the calls
  // below. Only the labels file is made; the display file shows the answer without a copy.
  std::ofstream(own) << "x";
  EXPECT_EQ(DefaultsFilePath(DefaultsKind::kLabels, DefaultsAccess::kRead), own);
  EXPECT_EQ(DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kRead),
            scratch.Path() + "/orvale/ovdis.qfg");
}

// canonical throws when the folder is missing and resolves symbolic links, so the program folder
// must come back resolved too.
TEST(DefaultsPath, ProgramFolderIsTheExecutablesFolder) {
  EXPECT_EQ(fs::path(ProgramFolder()), fs::canonical(fs::path(ORVALE_BINARY_DIR) / "tests/app"));
}

}  // namespace
