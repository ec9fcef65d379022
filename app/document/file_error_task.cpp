/*
 * Delays an error box in two steps: OnIdle retires the task and queues the box, which
 * ShowFileError then shows from the event loop.
 */
#include "document/file_error_task.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "frame/main_frame.h"
#include "res/document_strings.h"
#include "res/strings.h"

CFileErrorTask::CFileErrorTask(int stringId) : CIdleTask(kBehindFront, false), stringId_(stringId) {}

void CFileErrorTask::ShowFileError(int stringId) {
  wxMessageBox(wxString::FromUTF8(LoadString(stringId)),
               wxString::FromUTF8(LoadString(ids::kFileErrorCaption)), wxOK | wxICON_EXCLAMATION,
               TheMainFrame());
}

bool CFileErrorTask::OnIdle(long) {
  // Keeps a further idle call, before the deferred deletion, from queueing a second box.
  if (done_) return false;
  done_ = true;
  // The box comes after this idle pass, in which the task leaves the list.
  const int stringId = stringId_;
  // The lambda holds the id itself, since the task may be deleted before it runs.
  if (wxTheApp) wxTheApp->CallAfter([stringId] { ShowFileError(stringId); });
  DeleteLater(this);
  return false;
}
