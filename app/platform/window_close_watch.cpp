#include "platform/window_close_watch.h"

#include <gtk/gtk.h>

namespace {

std::function<void(const void*)>& OnClose() {
  static std::function<void(const void*)> onClose;
  return onClose;
}

// Runs before any handler of the window sees the delete event; the first
// value is the widget it is sent to.
gboolean OnDeleteEvent(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (OnClose() && count > 0 && G_VALUE_HOLDS_OBJECT(&values[0]))
    OnClose()(g_value_get_object(&values[0]));
  return TRUE;  // stays installed
}

}  // namespace

void WatchWindowManagerCloses(std::function<void(const void* window)> onClose) {
  const bool installed = static_cast<bool>(OnClose());
  OnClose() = std::move(onClose);
  if (installed) return;
  // The class is made once for good, so that its signals can be looked up.
  g_type_class_ref(GTK_TYPE_WIDGET);
  const guint signal = g_signal_lookup("delete-event", GTK_TYPE_WIDGET);
  if (signal != 0) g_signal_add_emission_hook(signal, 0, &OnDeleteEvent, nullptr, nullptr);
}
