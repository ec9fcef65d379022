/*
 * Times and prints benchmark figures, runs sides as child processes and builds maps in memory. A
 * side prints its figures on standard output through PrintFigures; in the parent, RunSide reads
 * that text back, and MediansOfSides repeats this and reduces each side to medians. The key
 * "seconds" marks a complete run, without which a side counts as failed. For maps, EmptyMap must
 * come first, as AddPage resolves addresses against the URL it sets.
 */
#include "bench_support.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "x_server.h"

extern char** environ;

namespace bench {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The values 4, 1, 3, 2 sort to 1, 2, 3, 4, and index 4 / 2 = 2 picks 3.
  return values[values.size() / 2];
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, so nothing is converted.
  return usage.ru_maxrss;
}

bool XServerUp(const PrivateXServer& x) {
  if (!x.Running()) std::fprintf(stderr, "Xvfb could not be started\n");
  return x.Running();
}

void PrintFigures(const Figures& figures) {
  for (const auto& [key, value] : figures) std::printf("%s=%.6f\n", key.c_str(), value);
}

bool RunSide(const std::string& name, const std::vector<std::string>& args, Figures& figures) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> all = {name};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers lead into the strings of all, which must not change before the spawn; posix_spawn
  // needs the closing null.
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  std::string output;
  char buffer[4096];
  // Reading ends when the last write end closes, hence the parent closes its own first. Waiting
  // before reading could hang, with the child stuck on a full pipe.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    // "seconds=1.5" has eq 7 and stores 1.5 under "seconds"; lines without an equals sign are
    // passed over, so a side may print other text.
    if (eq != std::string::npos) figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures.count("seconds");
}

Figures MedianFigures(const std::vector<Figures>& runs) {
  Figures median;
  // The first run decides the keys, so runs must not be empty; a key missing from a later run
  // counts as 0 there.
  for (const auto& entry : runs.front()) {
    const std::string& key = entry.first;
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.count(key) ? run.at(key) : 0);
    median[key] = Median(std::move(values));
  }
  return median;
}

std::optional<std::vector<Figures>> MediansOfSides(
    const std::string& name, const std::vector<std::vector<std::string>>& sides, int runs) {
  std::vector<std::vector<Figures>> all(sides.size());
  for (int run = 0; run < runs; ++run) {
    // The sides alternate within a run (A, B, A, B), so slow drift in the machine's load touches
    // them alike.
    for (size_t side = 0; side < sides.size(); ++side) {
      Figures figures;
      if (!RunSide(name, sides[side], figures)) {
        std::fprintf(stderr, "a side of the benchmark failed\n");
        return std::nullopt;
      }
      all[side].push_back(std::move(figures));
    }
  }
  std::vector<Figures> medians;
  for (const std::vector<Figures>& side : all) medians.push_back(MedianFigures(side));
  return medians;
}

int MeasureInEngine(const std::function<void(Figures&)>& measure, const EngineTuning& tuning) {
  BenchServices services;
  SetEngineServices(&services);
  std::optional<Engine> engine;
  engine.emplace(tuning);
  Figures figures;
  measure(figures);
  // Taken down in the reverse order of setting up, so that the services stay installed for as long
  // as the engine exists.
  engine.reset();
  SetEngineServices(nullptr);
  PrintFigures(figures);
  return 0;
}

void PrintHeading(const char* first, const char* second) {
  std::printf("%-22s %12s %12s %8s\n", "", first, second, "ratio");
}

void PrintRate(const char* what, double first, double second) {
  std::printf("%-22s %12.1f %12.1f %7.1f%%\n", what, first, second, 100 * first / second);
}

void PrintRow(const char* what, double first, double second, int decimals) {
  std::printf("%-22s %12.*f %12.*f %8.2f\n", what, decimals, first, decimals, second, first / second);
}

void PrintTimes(const Figures& first, const Figures& second) {
  // The at calls throw for a missing key; RunSide checks only for "seconds", so a side must print
  // "cpu_seconds" too.
  PrintRow("wall time (s)", first.at("seconds"), second.at("seconds"), 2);
  PrintRow("CPU time (s)", first.at("cpu_seconds"), second.at("cpu_seconds"), 2);
}

// ---- Generated maps -----------------------------------------------------

std::unique_ptr<CObjectUrl> UrlOf(SITE& site, const std::string& address) {
  auto url = std::make_unique<CObjectUrl>(site.UrlTable.get());
  url->Parse(address.c_str(), site.ObjectURL.get(), nullptr);
  return url;
}

GeneratedMap EmptyMap(const std::string& domain) {
  GeneratedMap m;
  const uint8_t address[4] = {192, 0, 2, 7};
  m.server = std::make_unique<SERVER>(
      SERVER::Start().Host(domain.c_str()).Noted("").Address(address).Root("/").HomeFile("index.html"));
  m.site = std::make_unique<SITE>();
  SITE& site = *m.site;
  const std::string root = "http://" + domain + "/";
  site.Init(MapStart().Named("Example").Noted("").SiteRoot(root.c_str()));
  // A plain pointer to the server that GeneratedMap owns; moving the struct keeps it valid, as the
  // server itself stays where it is.
  site.Server = m.server.get();
  auto own = std::make_unique<CObjectUrl>();
  // Parsed without a base, as this is the URL that UrlOf later reads relative addresses against.
  own->Parse((root + "index.html").c_str(), nullptr, nullptr);
  site.SetObjectUrl(std::move(own));
  return m;
}

PAGE* AddPage(SITE& site, PAGE* parent, const std::string& address) {
  PAGE* page = PAGE::Create(
      site,
      NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1).Named("").Noted(address.c_str()),
      UrlOf(site, address));
  page->bDynamic = 0;
  if (parent) {
    LINK* link = LINK::Create(site, *parent, *page,
                              NewLink(kKindLinkFirstDiscovery, address.c_str(), address.c_str())
                                  .TargetKind(page->ObjectType));
    lst_Append(&parent->Links[kLinksFirstDiscovery], link);
  }
  return page;
}

GeneratedMap MakeMap(const std::string& domain, int sections, int perSection) {
  GeneratedMap m = EmptyMap(domain);
  SITE& site = *m.site;
  PAGE* home = AddPage(site, nullptr, "http://" + domain + "/index.html");
  site.HomePage = home;
  for (int s = 0; s < sections; ++s) {
    const std::string section = "section" + std::to_string(s);
    // With 2 sections, perSection 3 gives 1 + 2 + 6 = 9 pages and 6 leaves; perSection 0 gives 3
    // pages and 2 leaves.
    if (perSection == 0) {
      m.leaves.push_back(AddPage(site, home, "page" + std::to_string(s) + ".html"));
      continue;
    }
    PAGE* sectionPage = AddPage(site, home, section + "/index.html");
    for (int p = 0; p < perSection; ++p)
      m.leaves.push_back(AddPage(site, sectionPage, section + "/page" + std::to_string(p) + ".html"));
  }
  return m;
}

}  // namespace bench
