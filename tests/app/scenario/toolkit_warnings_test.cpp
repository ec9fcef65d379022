// The real program started with a map on its command line and closed as a
// window manager closes it: the toolkit reports no critical on its error
// stream ("Gtk-CRITICAL", "GLib-GObject-CRITICAL", ...) and the program ends with
// status 0 at once, for a map that opens (small and large) and for a file
// that is no map (its error message box answered first).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/save_filter.h"
#include "document_fixture.h"
#include "gui_app.h"
#include "map_builder.h"
#include "model/site.h"
#include "program_run.h"
#include "scratch_folder.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace {

using namespace gui;

// A map of `pages` analysed pages under its home page, each with an image.
void WriteMap(const std::string& path, int pages) {
  OnUi([&] {
    const std::string site = "http://warnings.example.com";
    MapBuilder builder((site + "/index.html").c_str());
    PAGE* home = builder.Page((site + "/index.html").c_str());
    home->bDynamic = 0;
    builder.site->HomePage = home;
    for (int i = 0; i < pages; ++i) {
      PAGE* page = builder.Child((site + "/p" + std::to_string(i) + ".html").c_str(), home);
      page->bDynamic = 0;
      builder.Image((site + "/i" + std::to_string(i) + ".gif").c_str(), page);
    }
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(builder.site->WriteMap(path.c_str(), 0, nullptr, nullptr), 0);
    return 0;
  });
}

std::string Text(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines of the toolkit's criticals (GTK, GDK, GLib, GObject: a call on
// a widget or object that is gone), at most a few.
std::string ToolkitComplaints(const std::string& text) {
  std::istringstream lines(text);
  std::string found;
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("-CRITICAL **") == std::string::npos) continue;
    if (++count <= 5) found += line + "\n";
  }
  if (count > 5) found += "... " + std::to_string(count) + " in all\n";
  return found;
}

struct WarningCase {
  const char* name;
  int pages;      // the map's pages; -1: the file is no map
};

void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class ToolkitWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ToolkitWarnings, CloseAfterACommandLineOpenIsClean) {
  const WarningCase& c = GetParam();
  ScratchFolder folder("toolkit-warnings");
  const std::string mapPath = folder.Path() + "/opened.vtl";
  if (c.pages >= 0) {
    WriteMap(mapPath, c.pages);
  } else {
    folder.Write("opened.vtl", "This is a text file, not a map.\n");
  }
  ProgramRun::Folders folders = ProgramRun::MakeFolders(std::string("warnings-") + c.name);
  folders.errorFile = folder.Path() + "/stderr.txt";
  XClient client(XServer().Display());
  ProgramRun run(QUENDRIX_PATH, XServer(), folders, {mapPath});
  ASSERT_TRUE(run.Started());
  const auto mainWindow = [&]() -> std::optional<XWindowInfo> {
    for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
      if (window.title.rfind("Ambrelle", 0) == 0) return window;
    return std::nullopt;
  };

  if (c.pages >= 0) {
    // Titled with the map's domain once it has opened (while it is read,
    // with its file name; a close then is refused, as under every long
    // operation).
    std::string title;
    ASSERT_TRUE(WaitFor([&] {
      const auto window = mainWindow();
      title = window ? window->title : "";
      return title == "Ambrelle - www.example.com";
    }, std::chrono::seconds(60))) << "the map window did not show: \"" << title << "\"";
  } else {
    // The error box is answered as its close button answers it.
    std::optional<XWindowInfo> box;
    ASSERT_TRUE(WaitFor([&] {
      for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
        if (window.title == "File Error") box = window;
      return box.has_value();
    })) << "no \"File Error\" box";
    client.Close(box->id);
    ASSERT_TRUE(WaitFor([&] {
      for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
        if (window.title == "File Error") return false;
      return mainWindow().has_value();
    }));
    EXPECT_EQ(mainWindow()->title, "Ambrelle");
  }
  client.Close(mainWindow()->id);
  const std::optional<int> status = run.WaitForExit(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value()) << "the program did not end after the close\n"
                                  << ToolkitComplaints(Text(folders.errorFile));
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(ToolkitComplaints(Text(folders.errorFile)), "");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ToolkitWarnings,
                         ::testing::Values(WarningCase{"SmallMap", 3},
                                           WarningCase{"LargeMap", 33333},
                                           WarningCase{"NoMap", -1}),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
