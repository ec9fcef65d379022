#pragma once
// What the benchmarks share: timing and medians, the figures a side prints
// for the process that ran it, the engine set up as a measured side has it,
// and generated maps in memory.
//
// Side-by-side benchmarks run each side in a fresh process of their own
// (the same program again, with a mode argument), so that its CPU time and
// peak memory are its own. A side prints its figures one "key=value" a
// line; RunSide reads them back.
//
//   int RunEngine(...) { return MeasureInEngine([&](Figures& f) { ... }); }
//   Figures engine;
//   RunSide("explore_bench", {"--engine", url}, engine);
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/site.h"
#include "services/engine.h"
#include "services/engine_services.h"

class PrivateXServer;

namespace bench {

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, double>;

// The middle value (the upper of the two middle ones); 0 for none.
double Median(std::vector<double> values);
// Wall seconds since `start`.
double Since(Clock::time_point start);
// User and system CPU time of this process.
double CpuSeconds();
// The peak resident memory of this process.
long PeakKiB();

// Whether a benchmark's own X server (tests/support/gui) runs; says so on
// the error stream when not.
bool XServerUp(const PrivateXServer& x);

// ---- Sides in processes of their own ------------------------------------

// Prints the figures, one "key=value" a line.
void PrintFigures(const Figures& figures);

// Runs this program again as `name` with `args`; its figures, read from its
// output. False when it could not run, failed, or gave no "seconds".
bool RunSide(const std::string& name, const std::vector<std::string>& args, Figures& figures);

// The median of every figure over the runs (those of the first run).
Figures MedianFigures(const std::vector<Figures>& runs);

// Runs the sides (each the arguments of one RunSide) in turn, `runs` times
// over; the medians of each side's figures, in the sides' order. None, and
// a word on the error stream, when a run failed.
std::optional<std::vector<Figures>> MediansOfSides(
    const std::string& name, const std::vector<std::vector<std::string>>& sides, int runs);

// A status bar that keeps the last prompt, as the program's does.
class BenchServices : public EngineServices {
 public:
  void SetStatusPrompt(const char* text) override { prompt_ = text; }

 private:
  std::string prompt_;
};

// The engine side: runs `measure` with BenchServices installed and the
// engine started with `tuning`; once both are gone again, prints the
// figures. Answers the process's exit status.
int MeasureInEngine(const std::function<void(Figures&)>& measure,
                    const EngineTuning& tuning = EngineTuning());

// The table of two sides and their ratio.
void PrintHeading(const char* first, const char* second);
// A rate of both; the ratio as a percentage.
void PrintRate(const char* what, double first, double second);
// Figures of both with `decimals` decimals; the ratio with two.
void PrintRow(const char* what, double first, double second, int decimals);
// Wall and CPU time of both ("seconds", "cpu_seconds").
void PrintTimes(const Figures& first, const Figures& second);

// ---- Generated maps -----------------------------------------------------

struct GeneratedMap {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
  std::vector<PAGE*> leaves;
};

// A map of http://<domain>/ without objects yet: its server (192.0.2.7,
// home file index.html), named "Example", its own URL the home page's.
GeneratedMap EmptyMap(const std::string& domain);

// The URL of an object of `site`, `address` read against the site's own.
std::unique_ptr<CObjectUrl> UrlOf(SITE& site, const std::string& address);

// A page of `site` at `address` (read, not dynamic), reached from `parent`
// by a first-discovery link; without parent, at level 1 and unlinked.
PAGE* AddPage(SITE& site, PAGE* parent, const std::string& address);

// A map of http://<domain>/ whose home page has `sections` children with
// `perSection` children each (the leaves); with `perSection` 0, the
// `sections` pages are the leaves themselves, under the home page. Every
// page is read (not dynamic), reached by a first-discovery link.
GeneratedMap MakeMap(const std::string& domain, int sections, int perSection);

}  // namespace bench
