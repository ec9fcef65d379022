#pragma once
// The engine's only road to the network. HttpFetch fetches one absolute URL
// with a GET or a HEAD request on the fetch worker thread: the body goes
// unconverted into a temp file "Z<number>" of the cache folder, the response
// head is captured into the caller's HeaderInfo, and the outcome is shown
// with the status prompt.
//
// The user-interface thread waits in 250 ms slices and runs the wait hook's
// pump after every slice. It gives the job up after 480 slices of waiting
// (about two minutes) or when the pump clears its continue flag. A job that
// is given up is aborted inside the web library; its worker keeps to a
// record of its own, so it never writes the caller's job, header record or
// temp file afterwards, and the next fetch is served by a new worker.
//
// Results (FetchResult): the temp-file number (0 or more) for a GET that
// loaded, kFetchLoaded for a HEAD that loaded, kFetchFailed when the request
// failed (no answer, an answer of status 400 or above, a redirect that could
// not be followed, a head cut before its empty line, a body shorter than its
// Content-Length or over the cap), kFetchWorkerEnded when the worker ended
// without finishing the job (the temp file could not be created: header
// status kStatusNoTempFile), kFetchCancelled when the fetch was cancelled or
// timed out. An answer without an HTTP head counts as loaded with status
// kStatusHttpOk, to a GET and to a HEAD.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "fetch/header_capture.h"
#include "model/results.h"

// The pump of the active busy state, called after every slice of waiting.
struct PumpDescriptor {
  int (*pump)(PumpDescriptor* descriptor) = nullptr;  // result ignored
  void* dialog = nullptr;   // the progress dialog's window, or none
  void* context = nullptr;  // for the pump's owner
  int32_t continueFlag = 1;  // 0 = the user cancelled
};

// One fetch, filled and owned by the caller.
struct FetchJob {
  std::string url;               // absolute URL text, requested exactly
  // The password of the URL's user, held in memory only: credentials go
  // out only with one (see http_transport.h).
  std::optional<std::string> password;
  HeaderInfo* header = nullptr;  // the caller's, always given
  FetchResult result = kFetchLoaded;  // as HttpFetch returns
  uint8_t headOnly = 0;          // 1 = HEAD, any other value = GET
  uint8_t timedOut = 0;  // with kFetchCancelled: 1 after the watchdog, 0 after a cancel
  uint8_t overCap = 0;   // with kFetchFailed: the body was longer than the cap
  // After redirects that the layer followed, the address that answered last
  // (every Location resolved); empty when none was followed, or when the
  // last one brought no answer (refused, unreachable).
  std::string answeredUrl;
  uint64_t bodyBytes = 0;  // bytes of body that came (a GET)
};

// Bodies longer than this end the transfer as a failure.
constexpr uint64_t kBodyCap = 64ull * 1024 * 1024;
// The slices of the wait for a fetch.
constexpr std::chrono::milliseconds kFetchSlice{250};

// The extra header text sent with every request, after the other lines.
extern const char kAcceptText[];

// Start and stop of the layer, once per run (Engine runs them): seeds the
// temp-file counter, holds the web library and makes the worker pool, with
// the slices of the engine's tuning; at the end, waits a few seconds at
// most for given-up requests to leave the library and forgets the settled
// proxy name and cache folder.
int FetchStartup();
int FetchShutdown();

// Installs the pump that the wait loop calls (none: nullptr).
void SetFetchWaitHook(PumpDescriptor* descriptor);
// The pump installed now, or null.
PumpDescriptor* FetchWaitHook();

// Fetches job.url; shows "<verb> <url>..." before and the outcome after:
// "... ACCESSED!", "... CANCELED!", "... NOT FOUND!" (status kStatusHttpNotFound) or
// "... UNREACHABLE(<status>)!", with the verb "Getting Header for" for a
// HEAD and "Looking up" for a GET.
FetchResult HttpFetch(FetchJob& job);
// The wait loop under HttpFetch, without the prompts.
FetchResult RunFetchJob(FetchJob& job);
