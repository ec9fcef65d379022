#pragma once
// The benchmarks that draw: an Xvfb of their own (tests/support/gui's
// PrivateXServer), the toolkit started on it, and the desktop program as a
// measured side.
//
//   PrivateXServer x;
//   if (!bench::UseXServer(x)) return 1;
//   if (!bench::StartToolkit(new bench::BenchApp, argv[0], "wx could not start")) return 1;
#include <wx/app.h>

#include <functional>

#include "bench_support.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace bench {

// XServerUp (bench_support.h), and this process's toolkit pointed at that
// server (its X11 back end, no accessibility bus).
bool UseXServer(const PrivateXServer& x);

// Makes `app` the application object (wx deletes it at clean-up) and
// starts the toolkit and the application's OnInit; prints `failure` on the
// error stream when either fails.
bool StartToolkit(wxApp* app, char* argv0, const char* failure);

// An application object that only starts the toolkit.
class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A map tree view that is told nothing.
class QuietView final : public CMapTreeView {
 public:
  void BroadcastSelection(MapObject*, void*) override {}
  void SetCurrentLink(LINK*) override {}
  MapObject* CurrentObject() const override { return nullptr; }
  void UpdateLinkedDocument(int, MapObject*) override {}
  void SetDocumentTitle(const wxString&) override {}
};

// The program side: the real program (edition 0, its main frame and status
// bar) on an Xvfb of its own runs `measure` from its main loop, then closes;
// the figures are printed once the toolkit is cleaned up. Answers the
// process's exit status (1 without "seconds").
int MeasureInProgram(char* argv0, const std::function<void(Figures&)>& measure);

}  // namespace bench
