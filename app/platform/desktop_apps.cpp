#include "platform/desktop_apps.h"

#include <gio/gio.h>

namespace {

std::optional<std::string> CommandOf(GAppInfo* info) {
  if (!info) return std::nullopt;
  std::optional<std::string> command;
  if (const char* line = g_app_info_get_commandline(info)) command = line;
  g_object_unref(info);
  return command;
}

}  // namespace

std::optional<std::string> DefaultCommandForScheme(const std::string& scheme) {
  return CommandOf(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
}

std::optional<std::string> DefaultCommandForFileName(const std::string& name) {
  gboolean uncertain = FALSE;
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
  if (!type) return std::nullopt;
  std::optional<std::string> command = CommandOf(g_app_info_get_default_for_type(type, FALSE));
  g_free(type);
  return command;
}
