/*
 * Finds an edition's row by scanning a constant table, so the returned reference stays valid for
 * the whole run.
 */
#include "core/edition.h"

namespace edition {
namespace {

constexpr EditionInfo kEditions[] = {
    {0, "Ambrelle", "Ambrelle", 10, 11, "\nAmbrelle\nAmbrelle\nVistrels (*.vtl)\n.vtl", false,
     true},
    {1, "Tessary Pro", "Tessary Pro", 2, 3,
     "\nTessary Pro\nTessary Pro\nVistrels (*.vtl)\n.vtl", true, false},
    {2, "Tessary", "Tessary", 12, 13, "\nTessary\nTessary\nVistrels (*.vtl)\n.vtl", false, false},
};

}  // namespace

const EditionInfo& Info(int number) {
  for (const EditionInfo& row : kEditions) {
    if (row.number == number) return row;
  }
  // Info(7) matches no row and gets row 0.
  return kEditions[0];
}

}  // namespace edition
