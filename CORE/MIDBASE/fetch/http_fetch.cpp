#include "fetch/http_fetch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <random>

#include "fetch/fetch_files.h"
#include "fetch/fetch_identity.h"
#include "fetch/http_transport.h"
#include "fetch/worker_pool.h"
#include "platform/folders.h"
#include "services/engine_services.h"
#include "services/engine_state.h"

const char kAcceptText[] =
    "Accept: */*\r\nAccept: image/gif\r\nAccept: image/jpeg\r\nAccept: image/x-xbitmap\r\n";

namespace {

// How long FetchShutdown waits for given-up workers to finish.
constexpr std::chrono::seconds kShutdownWait{10};
// Wait slices a new request waits at most for a given-up one to wind down.
constexpr int kLeftoverSlices = 8;

// Counts the fetch records alive, so that shutdown can wait for the workers
// that were given up. Never destroyed: such a worker may end at exit.
struct LiveOrders {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

LiveOrders& TheLiveOrders() {
  static LiveOrders* orders = new LiveOrders;
  return *orders;
}

// The worker's own record of one fetch: what the caller asked, and the
// results, which reach the caller's job only when the job ends normally.
class FetchOrder final : public WorkerJob {
 public:
  FetchOrder(std::string url, std::optional<std::string> password, bool headOnly, uint64_t bodyCap)
      : url_(std::move(url)), password_(std::move(password)), headOnly_(headOnly), bodyCap_(bodyCap) {
    LiveOrders& orders = TheLiveOrders();
    std::lock_guard<std::mutex> lock(orders.mutex);
    ++orders.count;
  }
  ~FetchOrder() override {
    LiveOrders& orders = TheLiveOrders();
    std::lock_guard<std::mutex> lock(orders.mutex);
    --orders.count;
    orders.changed.notify_all();
  }
  FetchOrder(const FetchOrder&) = delete;
  FetchOrder& operator=(const FetchOrder&) = delete;

  bool Run() override;

  // From the caller: after GiveUp returns, the worker touches no file.
  void GiveUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    givenUp_ = true;
  }
  void DetachObserver() { observerDetached_.store(true); }

  const HeaderInfo& Header() const { return header_; }
  FetchResult Result() const { return result_; }
  bool OverCap() const { return overCap_; }
  const std::string& AnsweredUrl() const { return answeredUrl_; }
  uint64_t BodyBytes() const { return bodyBytes_; }

 private:
  bool GivenUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    return givenUp_;
  }
  bool WriteBody(TempFile& file, std::string_view block) {
    std::lock_guard<std::mutex> lock(mutex_);
    return !givenUp_ && file.Write(block.data(), block.size());
  }
  void RemoveFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!givenUp_) ::remove(path.c_str());
  }

  const std::string url_;
  const std::optional<std::string> password_;
  const bool headOnly_;
  const uint64_t bodyCap_;
  HeaderInfo header_;
  FetchResult result_ = kFetchWorkerEnded;
  bool overCap_ = false;  // the body went past the cap
  std::string answeredUrl_;
  uint64_t bodyBytes_ = 0;
  std::mutex mutex_;  // guards givenUp_ and every use of the temp file
  bool givenUp_ = false;
  std::atomic<bool> observerDetached_{false};
};

// The worker's part of a fetch. False ends the worker thread (the temp file
// could not be made). A HEAD keeps no body: it takes its temp number as a
// GET would, and fails alike when the file could not be made, but makes no
// file.
bool FetchOrder::Run() {
  std::optional<TempFile> file;
  std::optional<int32_t> number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (givenUp_) return true;
    if (headOnly_) {
      number = TakeTempNumber();
    } else if ((file = CreateTempFile())) {
      number = file->Number();
    }
  }
  if (!number) {
    header_.status = kStatusNoTempFile;
    return false;
  }

  HttpRequestSetup setup;
  setup.headOnly = headOnly_;
  std::string line;
  if (BuildUserAgentLine(line) == 0) setup.userAgentLine = line;
  setup.extraHeaders = kAcceptText;
  GetProxyName(setup.proxy);
  setup.password = password_;
  setup.observer = [this](std::string_view block) {
    if (observerDetached_.load()) return;
    header_.blockLength = static_cast<int32_t>(block.size());
    HeaderCaptureCallback(header_, block);
  };
  setup.body = [&](std::string_view block) {
    bodyBytes_ += block.size();
    overCap_ = bodyBytes_ > bodyCap_;
    return !overCap_ && (!file || WriteBody(*file, block));
  };
  setup.aborted = [this] { return GivenUp(); };

  const HttpLoadResult load = HttpLoad(url_, setup);
  if (file) file->Close();
  // The address whose answer gave the captured head, when a redirect led
  // there; a redirect that was refused or led nowhere has no answer of its
  // own.
  if (header_.headComplete) answeredUrl_ = load.answeredUrl;

  // A head that was never parsed whole: the status as libcurl read it.
  if (!header_.headComplete && load.responseCode != 0) header_.status = load.responseCode;
  const bool failed = !load.loaded || header_.status >= 400;
  if (failed && file) RemoveFile(file->Path());
  if (failed) {
    result_ = kFetchFailed;
  } else {
    if (header_.status == kStatusNoAnswer) header_.status = kStatusHttpOk;
    result_ = headOnly_ ? kFetchLoaded : static_cast<FetchResult>(*number);
  }
  return true;
}

std::string OutcomeText(const std::string& subject, FetchResult result, int32_t status) {
  if (result >= 0) return subject + " ACCESSED!";
  if (result == kFetchCancelled) return subject + " CANCELED!";
  if (status == kStatusHttpNotFound) return subject + " NOT FOUND!";
  return subject + " UNREACHABLE(" + std::to_string(status) + ")!";
}

}  // namespace

int FetchStartup() {
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
  SeedTempCounter(std::uniform_int_distribution<int32_t>(0, 32767)(generator));
  EngineState& layer = TheEngine();
  layer.library = std::make_unique<HttpLibraryUse>();
  layer.pool = std::make_unique<CWorkerPool>(1, Engine::Tuning().fetchGiveUpSlices,
                                             Engine::Tuning().handOverSpin);
  return 0;
}

int FetchShutdown() {
  EngineState& layer = TheEngine();
  // One wait in all for requests still winding down: their threads are
  // joined when they end in time, and the web library outlives every order.
  const auto deadline = std::chrono::steady_clock::now() + kShutdownWait;
  if (layer.pool) {
    layer.pool->Kill(0);
    layer.pool->JoinLeftovers(std::chrono::duration_cast<std::chrono::milliseconds>(kShutdownWait));
  }
  layer.pool.reset();
  {
    LiveOrders& orders = TheLiveOrders();
    std::unique_lock<std::mutex> lock(orders.mutex);
    orders.changed.wait_until(lock, deadline, [&] { return orders.count == 0; });
  }
  layer.library.reset();
  ForgetProxyName();
  ForgetCacheFolder();
  return 0;
}

void SetFetchWaitHook(PumpDescriptor* descriptor) { TheEngine().waitHook = descriptor; }

PumpDescriptor* FetchWaitHook() { return TheEngine().waitHook; }

FetchResult RunFetchJob(FetchJob& job) {
  job.timedOut = 0;
  job.overCap = 0;
  job.answeredUrl.clear();
  job.bodyBytes = 0;
  job.result = kFetchWorkerEnded;
  if (!job.header) return job.result;
  *job.header = HeaderInfo{};
  CWorkerPool* pool = TheEngine().pool.get();
  if (!pool) return job.result;
  const EngineTuning& tuning = Engine::Tuning();
  // The busy state's pump between two waits: the windows stay painted and
  // the user may cancel (false then).
  const auto pumpOnce = [] {
    PumpDescriptor* hook = TheEngine().waitHook;
    if (!hook || !hook->pump) return true;
    hook->pump(hook);
    return hook->continueFlag != 0;
  };
  // A request given up before still winds down on its thread (it stops at
  // its next progress call): it ends first, so that one fetch thread runs at
  // a time. One that takes too long is left to end beside the new request,
  // and is not waited for again.
  if (!pool->JoinLeftovers(std::chrono::milliseconds(0)) && pool->HasUnwaitedLeftovers()) {
    for (int slices = 0; slices < kLeftoverSlices; ++slices) {
      if (!pumpOnce()) return job.result = kFetchCancelled;
      if (pool->JoinLeftovers(tuning.fetchSlice)) break;
    }
    pool->MarkLeftoversWaited();
  }
  auto order = std::make_shared<FetchOrder>(job.url, job.password, job.headOnly == 1, tuning.bodyCap);
  const int slot = pool->Submit(order);
  if (slot == 0) return job.result;

  int32_t keepGoing = 1;
  while (keepGoing != 0) {
    const int waited = pool->Wait(slot, tuning.fetchSlice);
    keepGoing = pumpOnce() ? 1 : 0;
    if (waited != CWorkerPool::kWaitTimeout) break;
    if (pool->WatchdogTick() != 0) {
      order->DetachObserver();
      if (pool->Wait(slot, tuning.fetchSlice) == CWorkerPool::kWaitTimeout) {
        order->GiveUp();
        pool->Kill(slot);
        job.timedOut = 1;
        return job.result = kFetchCancelled;
      }
    }
  }
  if (keepGoing == 0) {
    order->GiveUp();
    pool->Kill(0);
    return job.result = kFetchCancelled;
  }
  // The worker is done with its record: it finished the job or ended.
  *job.header = order->Header();
  job.overCap = order->OverCap() ? 1 : 0;
  job.answeredUrl = order->AnsweredUrl();
  job.bodyBytes = order->BodyBytes();
  if (pool->TakeJob(slot)) return job.result = order->Result();
  pool->Kill(0);
  return job.result = kFetchWorkerEnded;
}

FetchResult HttpFetch(FetchJob& job) {
  const char* verb = job.headOnly == 1 ? "Getting Header for" : "Looking up";
  const std::string subject = std::string(verb) + " " + job.url + "...";
  Services().SetStatusPrompt(subject.c_str());
  const FetchResult result = RunFetchJob(job);
  const int32_t status = job.header ? job.header->status : kStatusNoAnswer;
  Services().SetStatusPrompt(OutcomeText(subject, result, status).c_str());
  return result;
}
