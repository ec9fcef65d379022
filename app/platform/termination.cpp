/*
 * Turns a signal into a stepwise shutdown on the event loop. BeginTerminationFor records the first
 * signal and starts a timer; EndStep then cancels busy work, dismisses the innermost dialog, and
 * finally calls the host's exit function. The shared state has no lock.
 */
#include "platform/termination.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <csignal>

#include "core/busy_state.h"

namespace {

int endingSignal = 0;
bool installed = false;

TerminationHost& Host() {
  static TerminationHost host;
  return host;
}

// One step of the end, every 20 ms of the event loop until it is done.
gboolean EndStep(gpointer) {
  if (CBusyState* busy = CBusyState::Active()) {
    busy->Cancel();  // as its Stop would; the operation returns by itself
    return G_SOURCE_CONTINUE;
  }
  if (Host().innermostDialog) {
    if (wxDialog* dialog = Host().innermostDialog()) {
      // wxGTK runs message dialogs in GTK's own dialog loop, which a response ends.
      if (dynamic_cast<wxMessageDialog*>(dialog) && dialog->GetHandle()) {
        gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_CANCEL);
      } else if (dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
      }
      // Back to the event loop, so that this dialog can unwind before the next is looked up.
      return G_SOURCE_CONTINUE;
    }
  }
  if (Host().exitWithoutPrompts) Host().exitWithoutPrompts();
  return G_SOURCE_REMOVE;
}

gboolean OnSignal(gpointer data) {
  BeginTerminationFor(GPOINTER_TO_INT(data));
  // Keeps the source installed, so a repeated signal still arrives here.
  return G_SOURCE_CONTINUE;
}

}  // namespace

void InstallTerminationSignals() {
  if (installed) return;
  installed = true;
  for (int number : {SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(number, &OnSignal, GINT_TO_POINTER(number));
}

int TerminationSignal() { return endingSignal; }

// SIGTERM, number 15, gives 143.
int ExitStatusAfterSignals(int status) { return endingSignal ? 128 + endingSignal : status; }

void SetTerminationHost(TerminationHost host) { Host() = std::move(host); }

void BeginTerminationFor(int signalNumber) {
  if (endingSignal) return;
  endingSignal = signalNumber;
  if (CBusyState* busy = CBusyState::Active()) busy->Cancel();
  g_timeout_add(20, &EndStep, nullptr);
}
