/*
 * Keeps the one table of dialog entries, built at the first call so that it exists whenever a
 * dialog registers.
 */
#include "document/map_dialogs.h"

MapDialogEntries& MapDialogs() {
  static MapDialogEntries entries;
  return entries;
}
