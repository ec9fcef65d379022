// The Explore and Exploring... dialogs in the running program with the real
// engine: the digit filter of both edits, the OK and level-box rules, the
// page-limit question against setting 10, the limits handed to the robot
// (page limit on top of the map's pages, level limit below the start
// page) against Debian's nginx serving a generated site, and Stop, Escape
// and the close box while a request is held by the in-process server.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/busy_state.h"
#include "core/settings.h"
#include "dialog_fixture.h"
#include "dialogs/explore/explore_command.h"
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/explore/exploring_dlg.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "model/site.h"
#include "web_map.h"

namespace {

using namespace dlgtest;
using treetest::OwnedMap;
using treetest::PageAt;

// The top-level window of the program titled `title`, or null (UI thread).
wxWindow* WindowTitled(const wxString& title) {
  // A hidden window or one already being deleted is passed over, so a dialog that an earlier case
  // has closed can't be taken for the new one. The title must match exactly, which keeps "Explore"
  // apart from "Exploring...".
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->GetLabel() == title && !window->IsBeingDeleted()) return window;
  return nullptr;
}

// Waits for a shown dialog titled `title` and answers it.
wxDialog* AwaitDialog(const wxString& title) {
  // The caller gets the dialog and sends the input itself. The pointer is set anew at each poll: a
  // window with the right title that is no wxDialog becomes null through the cast and the wait
  // goes on. Null comes back if none appeared or if the one found was not mapped, so callers
  // assert on the result.
  wxDialog* found = nullptr;
  UiWaitFor([&] {
    found = dynamic_cast<wxDialog*>(WindowTitled(title));
    return found && found->IsShownOnScreen();
  });
  if (found && !WaitUntilMapped(found)) return nullptr;
  return found;
}

// The content of an edit with its selected range; `from` equal to `to` means that nothing is
// selected and both are the caret's position.
struct Selection {
  wxString text;
  long from = 0, to = 0;
};

// Text and range are read in one visit to the user-interface thread, so no key can be handled
// between the two reads.
Selection SelectionOf(wxTextCtrl* edit) {
  return OnUi([edit] {
    Selection selection;
    selection.text = edit->GetValue();
    edit->GetSelection(&selection.from, &selection.to);
    return selection;
  });
}

// The options belong to the whole program and outlast a test, so each test that opens the Explore
// dialog sets them first. `recommended` is the limit above which the dialog asks its question, not
// the number its page edit shows.
void SetSettings(int verify, int limitLevels, const std::string& levelText, int recommended = 500) {
  OnUi([&] {
    SetOption(kOptVerifyLinks, kOptInt, verify);
    SetOption(kOptEnableLevelLimit, kOptInt, limitLevels);
    SetOption(kOptLevelLimit, kOptText, levelText);
    SetOption(kOptPageLimit, kOptInt, recommended);
    return 0;
  });
}

// Selects the whole text of `edit` and types `text` over it, key by key.
void TypeInto(wxTextCtrl* edit, const std::string& text) {
  // A failed ASSERT in a helper leaves the helper, not the test that called it. Tests whose next
  // step depends on the text therefore check it again after the call.
  ASSERT_TRUE(FocusOn(edit));
  OnUi([edit] {
    edit->SelectAll();
    return 0;
  });
  // An empty text has no key that could replace the selection, so Backspace deletes it.
  if (text.empty()) {
    PressKey(WXK_BACK);
  } else {
    Type(text);
  }
  // The keys come through the X server: the next focus change waits until
  // they have reached this edit.
  const wxString wanted = wxString::FromUTF8(text.c_str());
  // The edit must end up with exactly `text`. Text that the digit filter would change, such as
  // "1a", can't be entered through this helper: the wait would run out and the check fail.
  EXPECT_TRUE(UiWaitFor([&] { return edit->GetValue() == wanted; }))
      << "typed \"" << text << "\", shown \"" << OnUi([&] { return edit->GetValue(); }) << "\"";
}

TEST(ExploreDialog, AtOpeningTheStoredChoicesShowAndTheirTextsCheckNothing) {
  SetSettings(1, 0, "0");
  ModalRun<CExploreDlg> dialog([] { return new CExploreDlg(TheMainFrame()); });
  ASSERT_TRUE(dialog.WaitShown());
  Screenshot(dialog.Get(), "explore");
  auto* page = Control<wxTextCtrl>(dialog.Get(), exploredlg::kPageLimit);
  auto* level = Control<wxTextCtrl>(dialog.Get(), exploredlg::kLevelLimit);
  auto* box = Control<wxCheckBox>(dialog.Get(), exploredlg::kLimitLevels);
  auto* verify = Control<wxCheckBox>(dialog.Get(), exploredlg::kVerifyOtherSites);
  ASSERT_TRUE(page && level && box && verify);
  // The stored page limit is 500 here, the default of SetSettings, yet the edit opens with 100:
  // its first value is not taken from that setting.
  EXPECT_EQ(SelectionOf(page).text, "100");
  EXPECT_EQ(SelectionOf(level).text, "0");
  // The same "0" typed by the user does check the box, as the OK test below shows, so filling the
  // edit at opening must not count as typing.
  EXPECT_FALSE(OnUi([box] { return box->GetValue(); })) << "the stored \"0\" checks nothing";
  EXPECT_TRUE(OnUi([verify] { return verify->GetValue(); }));
  EXPECT_TRUE(IsEnabled(dialog->FindWindow(wxID_OK)));
  EXPECT_FALSE(IsEnabled(dialog->FindWindow(exploredlg::kHelp)));
  EXPECT_EQ(OnUi([&] { return dialog->GetTitle(); }), "Explore");
  EXPECT_EQ(OnUi([&] { return box->GetLabel(); }), "&Limit Levels to: ");
  EXPECT_EQ(OnUi([&] { return verify->GetLabel(); }), "&Verify Links to Other Sites");
  EXPECT_EQ(OnUi([] { return wxWindow::FindFocus(); }), page);
}

TEST(ExploreDialog, BothEditsTakeSixDigitsBeepingOnceForEveryOtherCharacter) {
  SetSettings(0, 0, "0");
  // A case either types `keys` or, when `paste` is not null, pastes that. Pasting "1a2b3" drops a
  // and b: the text is "123", the caret stands at 3 and there are two beeps. Of "1234567" the
  // seventh digit is dropped for length, not for being a wrong character, so it gives no beep.
  struct Case {
    const char* name;
    int edit;
    std::vector<std::string> keys;  // typed one after another
    const char* paste;              // else pasted from the clipboard
    const char* text;
    long caret;
    int beeps;
  } cases[] = {
      {"typed 1, 2, a", exploredlg::kPageLimit, {"1", "2", "a"}, nullptr, "12", 2, 1},
      {"pasted 1a2b3", exploredlg::kPageLimit, {}, "1a2b3", "123", 3, 2},
      {"seven digits", exploredlg::kPageLimit, {"1234567"}, nullptr, "123456", 6, 0},
      {"level: typed 4, x", exploredlg::kLevelLimit, {"4", "x"}, nullptr, "4", 1, 1},
  };
  ModalRun<CExploreDlg> dialog([] { return new CExploreDlg(TheMainFrame()); });
  ASSERT_TRUE(dialog.WaitShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* edit = Control<wxTextCtrl>(dialog.Get(), c.edit);
    TypeInto(edit, "");
    ASSERT_TRUE(UiWaitFor([edit] { return edit->GetValue().empty(); }));
    // Made after the edit has been emptied, and anew for each case, so that the count covers this
    // case's keys or paste alone.
    DialogBeeps beeps;
    if (c.paste) {
      OnUi([&] {
        if (wxTheClipboard->Open()) {
          // The clipboard takes ownership of the data object, so it is not deleted here.
          wxTheClipboard->SetData(new wxTextDataObject(c.paste));
          wxTheClipboard->Close();
        }
        return 0;
      });
      PressKey('V', wxMOD_CONTROL);
    }
    for (const std::string& key : c.keys) {
      // A digit that is taken changes the length and a refused character beeps; either one ends
      // the wait. Once a beep has been counted the condition holds at once for later keys, so the
      // cases put their refused character last.
      const size_t before = SelectionOf(edit).text.size();
      Type(key);
      // Each key is filtered before the next one comes.
      UiWaitFor([&] { return SelectionOf(edit).text.size() != before || beeps.Count() > 0; },
                std::chrono::seconds(5));
    }
    ASSERT_TRUE(UiWaitFor([&] { return SelectionOf(edit).text == c.text; }))
        << SelectionOf(edit).text;
    // The text can be right before the last beep has been counted. The result of this wait is not
    // used, since the exact comparison below reports too few beeps as well as too many.
    UiWaitFor([&] { return beeps.Count() >= c.beeps; }, std::chrono::seconds(5));
    const Selection shown = SelectionOf(edit);
    EXPECT_EQ(shown.from, c.caret);
    EXPECT_EQ(shown.to, c.caret);
    EXPECT_EQ(beeps.Count(), c.beeps);
  }
  Screenshot(dialog.Get(), "filtered");
}

TEST(ExploreDialog, OkNeedsAPageLimitAndWhileLevelsAreLimitedALevelOfOneOrMore) {
  SetSettings(0, 0, "0");
  ModalRun<CExploreDlg> dialog([] { return new CExploreDlg(TheMainFrame()); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* page = Control<wxTextCtrl>(dialog.Get(), exploredlg::kPageLimit);
  auto* level = Control<wxTextCtrl>(dialog.Get(), exploredlg::kLevelLimit);
  auto* box = Control<wxCheckBox>(dialog.Get(), exploredlg::kLimitLevels);
  wxWindow* ok = dialog->FindWindow(wxID_OK);
  // The steps build on each other. From "page 25" on the page limit stays valid, so OK then
  // depends on the level alone: "0" checks the box and disables OK, "2" enables it, "00" is zero
  // again and disables it, and the empty text unchecks the box, which takes the level out of the
  // rule.
  struct Step {
    const char* name;
    wxTextCtrl* edit;
    const char* text;
    bool boxChecked;
    bool okEnabled;
  } steps[] = {
      {"page 0", page, "0", false, false},
      {"page empty", page, "", false, false},
      {"page 25", page, "25", false, true},
      {"level 0 checks the box and disables OK", level, "0", true, false},
      {"level 2", level, "2", true, true},
      {"level 00", level, "00", true, false},
      {"level cleared unchecks the box", level, "", false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    TypeInto(step.edit, step.text);
    ASSERT_TRUE(UiWaitFor([&] { return step.edit->GetValue() == step.text; }));
    EXPECT_TRUE(UiWaitFor([&] { return box->GetValue() == step.boxChecked; }));
    EXPECT_TRUE(UiWaitFor([&] { return ok->IsEnabled() == step.okEnabled; }));
  }
  // Checking the box by hand with the level text "0".
  TypeInto(level, "0");
  ClickOn(box);  // the text checked it; this unchecks it
  // The level text is still "0", but with the box unchecked it no longer counts, and the page
  // limit of 25 is enough for OK.
  EXPECT_TRUE(UiWaitFor([&] { return !box->GetValue() && ok->IsEnabled(); }));
  ClickOn(box);
  EXPECT_TRUE(UiWaitFor([&] { return box->GetValue() && !ok->IsEnabled(); }));
  Screenshot(dialog.Get(), "level-zero");
  // Enter on a disabled OK does nothing.
  PressKey(WXK_RETURN);
  UiWaitFor([] { return true; });
  EXPECT_FALSE(dialog.Ended());
}

// The question of a page limit above the recommended one, answered No,
// Cancel and Yes, through the Explore command on a map of the in-process
// server.
TEST(ExploreDialog, APageLimitAboveTheRecommendedOneIsAskedAbout) {
  treetest::TreeSite web;
  OwnedMap map = OnUi([&] { return treetest::NewMapOf(web.Url("/index.html")); });
  // No goes back to the open dialog, Cancel ends the command without exploring, and Yes explores.
  // Each case types 600 against a recommended limit of 500, so the question comes each time.
  struct Case {
    const char* name;
    int answer;
    bool staysOpen;
    bool explored;
  } cases[] = {
      {"No", wxID_NO, true, false},
      {"Cancel", wxID_CANCEL, false, false},
      {"Yes", wxID_YES, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because an accepted dialog stores its choices. The stored "7"
    // differs from the "3" typed below, which shows whether the typed level was stored.
    SetSettings(0, 0, "7", 500);
    // The three cases share one server, so requests are compared with the count at the start of
    // the case.
    const size_t requestsBefore = web.server.Requests().size();
    MessageBoxAnswers boxes;
    // The answer has to be waiting before OK is clicked, since the question comes up in the course
    // of that click.
    boxes.Queue(c.answer);
    std::atomic<bool> done{false};
    std::atomic<bool> ran{false};
    // The command stays in its modal dialog until that ends, so it is posted and the test goes on
    // driving the dialog from its own thread. `ran` is written before `done`: once `done` is true,
    // `ran` holds the command's result.
    Post([&] {
      ran = RunExploreCommand(TheMainFrame(), *map.site, nullptr);
      done = true;
    });
    wxDialog* dialog = AwaitDialog("Explore");
    ASSERT_TRUE(dialog);
    auto* page = Control<wxTextCtrl>(dialog, exploredlg::kPageLimit);
    TypeInto(page, "600");
    ASSERT_TRUE(UiWaitFor([&] { return page->GetValue() == "600"; }));
    auto* verify = Control<wxCheckBox>(dialog, exploredlg::kVerifyOtherSites);
    ClickOn(verify);
    ASSERT_TRUE(UiWaitFor([&] { return verify->GetValue(); }));
    auto* level = Control<wxTextCtrl>(dialog, exploredlg::kLevelLimit);
    TypeInto(level, "3");
    ASSERT_TRUE(UiWaitFor([&] {
      return Control<wxCheckBox>(dialog, exploredlg::kLimitLevels)->GetValue();
    })) << "the level text checked the box";
    ClickOn(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(WaitFor([&] { return !boxes.SeenBoxes().empty(); }));
    const auto seen = boxes.SeenBoxes();
    EXPECT_EQ(seen.at(0).message,
              "Page Limit Exceeds Recommended Limit of 500\n\nYour Vistrel may take a long time "
              "to build and cause server congestion.\n\nDo you want to continue?");
    // The mask leaves out style bits that this test doesn't care about, such as centring.
    EXPECT_EQ(seen.at(0).style & (wxYES_NO | wxCANCEL | wxICON_QUESTION),
              wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // After No the command is still running: the focus is back in the page edit with all of "600"
    // selected, from 0 to 3, and the options still have the values set at the start of the case.
    // The choices must not be stored before the question is answered with Yes.
    if (c.staysOpen) {
      const Selection shown = SelectionOf(page);
      EXPECT_FALSE(done.load());
      EXPECT_EQ(shown.from, 0);
      EXPECT_EQ(shown.to, 3) << "the page limit's text is selected";
      EXPECT_EQ(OnUi([] { return wxWindow::FindFocus(); }), page);
      EXPECT_EQ(OnUi([] { return GetOption(kOptVerifyLinks, kOptInt).number; }), 0);
      EXPECT_EQ(OnUi([] { return GetOption(kOptEnableLevelLimit, kOptInt).number; }), 0);
      EXPECT_EQ(OnUi([] { return GetOption(kOptLevelLimit, kOptText).text; }), "7");
      Screenshot(dialog, "asked-no");
      // The dialog is still in its modal loop; unless it is ended here the command doesn't return
      // and the wait for `done` runs out.
      OnUi([dialog] {
        dialog->EndModal(wxID_CANCEL);
        return 0;
      });
    }
    // The long limit is for Yes, where the command returns only after the exploration itself.
    ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(90)));
    EXPECT_EQ(ran.load(), c.explored);
    if (c.explored) {
      EXPECT_EQ(OnUi([] { return GetOption(kOptVerifyLinks, kOptInt).number; }), 1);
      EXPECT_EQ(OnUi([] { return GetOption(kOptEnableLevelLimit, kOptInt).number; }), 1);
      EXPECT_EQ(OnUi([] { return GetOption(kOptLevelLimit, kOptText).text; }), "3");
      EXPECT_GT(web.server.Requests().size(), requestsBefore);
    } else {
      EXPECT_EQ(web.server.Requests().size(), requestsBefore) << "no request";
    }
  }
}

// A dialog of the command: "Explore" answered with the limits given.
void AnswerExplore(const std::string& pages, const std::string& levels) {
  wxDialog* dialog = AwaitDialog("Explore");
  ASSERT_TRUE(dialog);
  auto* page = Control<wxTextCtrl>(dialog, exploredlg::kPageLimit);
  TypeInto(page, pages);
  auto* level = Control<wxTextCtrl>(dialog, exploredlg::kLevelLimit);
  TypeInto(level, levels);
  const bool typed =
      UiWaitFor([&] { return page->GetValue() == pages && level->GetValue() == levels; });
  // Taken before the assertion, so that the picture exists also when the typing went wrong.
  Screenshot(dialog, "explore");
  ASSERT_TRUE(typed) << "page limit \"" << OnUi([&] { return page->GetValue(); }) << "\", level \""
                     << OnUi([&] { return level->GetValue(); }) << "\"";
  // The function returns without waiting for the exploration; the caller waits for its own flag.
  // An empty `levels` leaves the box unchecked, which means no level limit.
  PressKey(WXK_RETURN);  // OK is the default button
}

TEST(ExploringDialog, ThePageLimitCountsNewPagesOnTopOfTheMapsOwn) {
  NginxSite web;
  ASSERT_TRUE(web.Running()) << web.Error();
  SetSettings(0, 0, "0");
  WebMap map = OnUi([&] { return NewWebMap(web.HomeUrl()); });
  SITE& site = *map.site;
  // A map of 40 pages or more.
  OnUi([&] {
    // Explore sets up the robot, and each ExploreStep does a part of the work until one returns
    // false. No dialog takes part, so the map has pages of its own before the command runs.
    site.Explore(0, 40, 0, nullptr, nullptr, nullptr);
    while (site.ExploreStep(true)) {
    }
    return 0;
  });
  const uint32_t before = OnUi([&] { return site.Pages.count; });
  ASSERT_GE(before, 40u);
  // Without this the exploration could end because the site ran out of pages, and the checks below
  // would say nothing about the limit.
  ASSERT_LT(before + 100, web.site->Pages().size()) << "the site has more pages than the limit";

  std::atomic<bool> done{false};
  Post([&] {
    RunExploreCommand(TheMainFrame(), site, nullptr);
    done = true;
  });
  AnswerExplore("100", "");
  ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(120)));
  const uint32_t after = OnUi([&] { return site.Pages.count; });
  // With 40 pages before, a limit of 100 must give at least 140. Were the limit the size of the
  // whole map, the robot would stop near 100, only 60 pages further, and this would fail.
  EXPECT_GE(after, before + 100);
  EXPECT_LT(after, web.site->Pages().size()) << "the limit ended it";
  // Pages still waiting when the limit is reached are not left in the queue.
  EXPECT_EQ(OnUi([&] { return site.VisitQueue.count; }), 0u);
}

TEST(ExploringDialog, FromAStartPageTheLevelLimitCountsLevelsBelowIt) {
  FixtureShape shape;
  // The site has to reach level 6, one below the deepest level that may be read, so that the limit
  // and not the end of the site stops the robot.
  shape.fanOut = {2, 2, 2, 2, 2, 2};
  shape.extras = false;
  NginxSite web(shape);
  ASSERT_TRUE(web.Running()) << web.Error();
  SetSettings(0, 0, "0");
  WebMap map = OnUi([&] { return NewWebMap(web.HomeUrl()); });
  SITE& site = *map.site;
  OnUi([&] {
    treetest::ExploreTo(site, 3);
    return 0;
  });
  // A page at level 3 that was read.
  PAGE* start = OnUi([&]() -> PAGE* {
    // A page that is known only from a link has bDynamic set; one that was read has it clear. The
    // start page must have been read, and must lie deep enough for a level counted from it to
    // differ from one counted from the home page.
    for (PAGE* page : site.Pages)
      if (page->Level == 3 && !page->bDynamic) return page;
    return nullptr;
  });
  ASSERT_TRUE(start);

  struct Found {
    int deepestRead = 0;
    bool level5ReadUnderStart = false;
  };
  // Looks at the map before and after the exploration. Unread pages are skipped, so `deepestRead`
  // is the depth the robot read and not the depth of the links it found.
  auto look = [&] {
    return OnUi([&] {
      Found found;
      for (PAGE* page : site.Pages) {
        if (page->bDynamic) continue;
        found.deepestRead = std::max(found.deepestRead, int(page->Level));
        if (page->Level == 5) {
          // Climbs from the level 5 page through its parents to the top; meeting `start` on the
          // way proves that the page was reached below it.
          for (PAGE* up = page; up; up = up->ParentPage)
            if (up == start) found.level5ReadUnderStart = true;
        }
      }
      return found;
    });
  };
  // Nothing deeper than level 3 has been read so far, so what is read at levels 4 and 5 later
  // comes from the dialog's exploration.
  ASSERT_EQ(look().deepestRead, 3);

  std::atomic<bool> done{false};
  std::atomic<uint32_t> levelLimit{0};
  Post([&] {
    CExploringDlg exploring(TheMainFrame(), site, false, 500, 2, start);
    exploring.ShowModal();
    // Read after the modal loop but before the dialog goes out of scope with this lambda.
    levelLimit = exploring.RobotLevelLimit();
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(120)));
  // The start page is at level 3 and the dialog was given 2 levels, so the robot's limit is 3 + 2
  // = 5. A limit counted from the home page would be 2, above the start page itself.
  EXPECT_EQ(levelLimit.load(), 5u);
  const Found found = look();
  EXPECT_TRUE(found.level5ReadUnderStart);
  EXPECT_EQ(found.deepestRead, 5) << "no page below level 5 was read";
  EXPECT_TRUE(OnUi([&] {
    for (PAGE* page : site.Pages)
      if (page->Level == 6) return true;
    return false;
  })) << "level 6 was found but not read";
}

// Stop, Escape and the close box while the server holds a request.
TEST(ExploringDialog, StopEscapeAndTheCloseBoxGiveUpAHeldRequestAndEndAfterTheNextStep) {
  enum class How { kStop, kEscape, kCloseBox };
  struct Case {
    const char* name;
    How how;
  } cases[] = {{"Stop", How::kStop}, {"Escape", How::kEscape}, {"close box", How::kCloseBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server;
    TestRoute home;
    home.body =
        "<html><body><a href=\"a.html\">A</a> <a href=\"slow.html\">Slow</a> "
        "<a href=\"c.html\">C</a></body></html>";
    server.Route("/index.html", home);
    TestRoute page;
    page.body = "<html><body><a href=\"a1.html\">A1</a></body></html>";
    server.Route("/a.html", page);
    server.Route("/c.html", page);
    TestRoute slow;
    slow.body = "<html><body>slow</body></html>";
    // 100 seconds, against the 60 that the dialog gets to end below: if it ends in time, it didn't
    // wait for the answer.
    slow.delayMs = 100000;  // far beyond the test
    server.Route("/slow.html", slow);
    OwnedMap map = OnUi([&] { return treetest::NewMapOf(server.Url("/index.html")); });
    SITE& site = *map.site;

    std::atomic<bool> done{false};
    // Filled on the user-interface thread before `done` is set and read by the test after it.
    std::array<wxString, 6> shown;
    const auto started = std::chrono::steady_clock::now();
    Post([&] {
      CExploringDlg exploring(TheMainFrame(), site, false, 100, 0, nullptr);
      exploring.ShowModal();
      for (size_t i = 0; i < shown.size(); ++i) {
        // In the order of the counts from CountsOf, since the two arrays are compared index by
        // index at the end.
        static constexpr int ids[] = {exploringdlg::kPages,    exploringdlg::kLinks,
                                      exploringdlg::kImages,   exploringdlg::kGateways,
                                      exploringdlg::kInternet, exploringdlg::kOther};
        shown[i] = exploring.FindWindow(ids[i])->GetLabel();
      }
      done = true;
    });
    // The request for the slow page is held.
    ASSERT_TRUE(WaitFor([&] {
      // The request is listed while its answer is still delayed, so the test knows that the robot
      // is waiting when it sends the user's input.
      for (const RecordedRequest& request : server.Requests())
        if (request.target == "/slow.html") return true;
      return false;
    }));
    wxDialog* exploring = AwaitDialog("Exploring...");
    ASSERT_TRUE(exploring);
    EXPECT_TRUE(OnUi([] { return CBusyState::Active() != nullptr; }));
    Screenshot(exploring, "held");
    switch (c.how) {
      case How::kStop:
        ClickOn(exploring->FindWindow(wxID_CANCEL));
        break;
      case How::kEscape:
        PressKey(WXK_ESCAPE);
        break;
      case How::kCloseBox:
        // The close request goes through the X server, as it would from a window manager, and not
        // through a call to the dialog.
        X().Close(XWindowOf(exploring));
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(60)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60))
        << "the held request was given up";
    EXPECT_FALSE(OnUi([] { return CBusyState::Active() != nullptr; }));
    // The map keeps what was found; the slow page was not read.
    EXPECT_TRUE(OnUi([&] { return PageAt(site, server.Url("/a.html")) != nullptr; }));
    PAGE* slowPage = OnUi([&] { return PageAt(site, server.Url("/slow.html")); });
    ASSERT_TRUE(slowPage);
    // Its link put the page in the map, but as the fetch was given up it still has the mark of an
    // unread page.
    EXPECT_TRUE(OnUi([&] { return slowPage->bDynamic != 0; }));
    EXPECT_EQ(OnUi([&] { return site.VisitQueue.count; }), 0u);
    // The counts shown at the end are the map's.
    const std::array<uint32_t, 6> counts = CountsOf(site);
    for (size_t i = 0; i < counts.size(); ++i)
      EXPECT_EQ(shown[i], wxString::Format("%u", counts[i])) << "count " << i;
  }
}

}  // namespace

namespace {

// The keyboard as the template gives it: Tab in the template's order (the
// disabled Help is passed over), each mnemonic, Enter and Escape.
TEST(ExploreDialog, TabMnemonicsEnterAndEscapeWorkAsTheTemplateSays) {
  SetSettings(0, 0, "0");
  {
    ModalRun<CExploreDlg> dialog([] { return new CExploreDlg(TheMainFrame()); });
    ASSERT_TRUE(dialog.WaitShown());
    ASSERT_EQ(FocusedIdIn(dialog.Get()), exploredlg::kPageLimit);
    // The focus starts in the page edit, so the list begins with the control after it; the last
    // Tab goes from Cancel round to the page edit again.
    const int order[] = {exploredlg::kLimitLevels, exploredlg::kLevelLimit,
                         exploredlg::kVerifyOtherSites, wxID_OK, wxID_CANCEL,
                         exploredlg::kPageLimit};
    for (int id : order) {
      EXPECT_EQ(FocusAfterKey(dialog.Get(), WXK_TAB), id);
    }
    auto* box = Control<wxCheckBox>(dialog.Get(), exploredlg::kLimitLevels);
    auto* verify = Control<wxCheckBox>(dialog.Get(), exploredlg::kVerifyOtherSites);
    // On a check box the mnemonic moves the focus and also toggles it. P leads to an edit, where
    // only the focus moves, so `toggles` is null.
    struct Mnemonic {
      char key;
      int focused;
      wxCheckBox* toggles;
    } mnemonics[] = {
        {'L', exploredlg::kLimitLevels, box},
        {'V', exploredlg::kVerifyOtherSites, verify},
        {'P', exploredlg::kPageLimit, nullptr},
    };
    for (const Mnemonic& m : mnemonics) {
      SCOPED_TRACE(std::string("Alt+") + m.key);
      const bool before = m.toggles ? OnUi([&] { return m.toggles->GetValue(); }) : false;
      EXPECT_EQ(FocusAfterKey(dialog.Get(), m.key, wxMOD_ALT), m.focused);
      if (m.toggles) {
        EXPECT_TRUE(UiWaitFor([&] { return m.toggles->GetValue() != before; }));
      }
    }
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(dialog.WaitEnded());
    // Alt+V has checked the verify box by now, and Cancel must not store that: the second dialog
    // has to open with it unchecked.
    EXPECT_EQ(dialog.Result(), wxID_CANCEL);
  }
  // Enter is OK, which stores the choices.
  ModalRun<CExploreDlg> dialog([] { return new CExploreDlg(TheMainFrame()); });
  ASSERT_TRUE(dialog.WaitShown());
  // Turns the stored 0 into 1. Had the cancelled dialog stored its check mark, this would uncheck
  // the box and the last check would find 0.
  FocusAfterKey(dialog.Get(), 'V', wxMOD_ALT);
  ASSERT_TRUE(FocusOn(Control<wxTextCtrl>(dialog.Get(), exploredlg::kPageLimit)));
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(dialog.Result(), wxID_OK);
  EXPECT_EQ(OnUi([] { return GetOption(kOptVerifyLinks, kOptInt).number; }), 1);
}

}  // namespace
