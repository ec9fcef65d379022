// The status-bar progress meter while the program reads a big map, and its
// edge cases: a second meter, a name with format characters, a caption too
// long for the pane, a resized frame.
#include <gtest/gtest.h>

#include <memory>
#include <wx/gauge.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <atomic>
#include <string>

#include "core/busy_state.h"
#include "document/save_filter.h"
#include "frame/main_frame.h"
#include "frame/status_progress.h"
#include "gui_app.h"
#include "map_builder.h"
#include "scratch_folder.h"

namespace {

using namespace gui;

// What the meter shows, read on the user-interface thread.
struct Look {
  wxString pane;
  wxRect field, gauge;
  int textWidth = 0;
  bool gaugeShown = false;
  double filled = 0;  // the gauge's value over its range
};

Look LookAtMeter(const CStatusProgress& meter) {
  Look look;
  wxStatusBar* bar = TheMainFrame()->GetStatusBar();
  look.pane = bar->GetStatusText(0);
  bar->GetFieldRect(0, look.field);
  look.textWidth = bar->GetTextExtent(look.pane).x;
  if (wxGauge* gauge = meter.Gauge()) {
    look.gauge = gauge->GetRect();
    look.gaugeShown = gauge->IsShown();
    look.filled = double(gauge->GetValue()) / std::max(1, gauge->GetRange());
  }
  return look;
}

void ExpectGaugeBesideText(const Look& look) {
  EXPECT_TRUE(look.gaugeShown);
  EXPECT_GE(look.gauge.x, look.field.x + look.textWidth) << "the gauge covers the caption";
  EXPECT_LE(look.gauge.GetRight(), look.field.GetRight());
  EXPECT_GE(look.gauge.width, 40);
  EXPECT_LE(look.gauge.width, 180);
}

// The progress callback of the test: the meter's own, and a look at the
// meter halfway.
struct Watcher {
  CFileProgress* meter;
  Look halfway;
  bool looked = false;
  static int Callback(void* context, int state, uint32_t done, uint32_t total) {
    auto* self = static_cast<Watcher*>(context);
    const int answer = FileProgressCallback(self->meter, state, done, total);
    if (!self->looked && done >= total / 2 && total > 0) {
      self->looked = true;
      for (int i = 0; i < 10; ++i) {  // painted (the toolkit paints by its frame clock)
        CBusyState::DefaultPump(nullptr);
        wxMilliSleep(10);
      }
      self->halfway = LookAtMeter(*self->meter);
      Screenshot(TheMainFrame(), "opening-big-map");
    }
    return answer;
  }
};

TEST(StatusProgress, ReadingABigMapShowsTheMeterBesideItsCaption) {
  ScratchFolder folder("status-progress");
  const std::string path = folder.Path() + "/big.vtl";
  {
    // 50,000 pages in a tree, each reached by its first-discovery link.
    MapBuilder builder("http://www.example.com/index.html");
    builder.site->HomePage = builder.Page("/index.html");
    std::vector<PAGE*> pages{builder.site->HomePage};
    for (int i = 1; pages.size() < 50000; ++i) {
      PAGE* parent = pages[(pages.size() - 1) / 8];
      pages.push_back(
          builder.Child(("/s" + std::to_string(i % 40) + "/p" + std::to_string(i) + ".html").c_str(),
                        parent));
    }
    PrepareForSave(CurrentSaveFilter());
    ASSERT_EQ(builder.site->WriteMap(path.c_str(), 0, nullptr, nullptr), 0);
  }

  CStatusProgress::SetClockForTesting([] { return ProgressThrottle::Clock::time_point{}; });
  struct Outcome {
    int result = -1, redraws = 0;
    bool secondInert = false;
    wxString paneAfterSecond;
    Look halfway;
  };
  const Outcome outcome = OnUi([&] {
    Outcome o;
    SITE site;
    CFileProgress meter(false, "big.vtl");
    {
      CStatusProgress second("other.vtl", 0);
      o.secondInert = second.IsInert();
      second.SetRange(10);
      second.SetPos(5);
      o.paneAfterSecond = TheMainFrame()->GetStatusBar()->GetStatusText(0);
    }
    Watcher watcher{&meter, {}, false};
    o.result = site.ReadMap(path.c_str(), &Watcher::Callback, &watcher);
    std::unique_ptr<SERVER> server(site.Server);  // the map's owner frees it
    o.redraws = meter.RedrawCount();
    o.halfway = watcher.halfway;
    return o;
  });
  CStatusProgress::SetClockForTesting(nullptr);

  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.secondInert);
  EXPECT_EQ(outcome.paneAfterSecond, "Opening big.vtl...");
  EXPECT_EQ(outcome.halfway.pane, "Opening big.vtl...");
  ExpectGaugeBesideText(outcome.halfway);
  EXPECT_GT(outcome.halfway.filled, 0.4);
  EXPECT_LT(outcome.halfway.filled, 0.6);
  EXPECT_GE(outcome.redraws, 19);
  EXPECT_LE(outcome.redraws, 22);
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }));
  EXPECT_TRUE(OnUi([] { return TheMainFrame()->GetStatusBar()->FindWindow(666) == nullptr; }))
      << "the gauge stayed";
}

TEST(StatusProgress, CaptionsShowTheNameAsItIsAndFitThePane) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  struct Case {
    std::string name;
    int format;
    wxString caption;
    bool shortened;
  } cases[] = {
      {"100%s%n.vtl", 550, "Opening 100%s%n.vtl...", false},
      {"site.vtl", 551, "Saving site.vtl...", false},
      {"plain", 0, "plain", false},
      {std::string(400, 'w') + ".vtl", 551, "", true},
  };
  for (const Case& c : cases) {
    const Look look = OnUi([&] {
      CStatusProgress meter(c.name, c.format);
      meter.SetRange(100);
      return LookAtMeter(meter);
    });
    if (c.shortened) {
      EXPECT_TRUE(look.pane.EndsWith(wxString::FromUTF8("\xE2\x80\xA6")) || look.pane.EndsWith("..."))
          << look.pane;
      EXPECT_LT(look.pane.length(), 400u);
    } else {
      EXPECT_EQ(look.pane, c.caption);
    }
    ExpectGaugeBesideText(look);
  }

  // A meter follows its pane when the frame changes size.
  OnUi([&] {
    frame->SetSize(900, 600);
    return 0;
  });
  std::atomic<bool> done{false};
  Look resized;
  Post([&] {
    CStatusProgress meter(std::string(60, 'n'), 550);
    frame->SetSize(500, 400);
    // Pump until the status bar has its new size, and a little more for
    // the meter to follow it.
    const auto start = std::chrono::steady_clock::now();
    int after = 0;
    while (after < 10 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      CBusyState::DefaultPump(nullptr);
      wxMilliSleep(10);
      if (LookAtMeter(meter).field.width <= 500) ++after;
    }
    resized = LookAtMeter(meter);
    Screenshot(frame, "meter-after-resize");
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
  EXPECT_LE(resized.field.width, 500);
  ExpectGaugeBesideText(resized);
}

}  // namespace
