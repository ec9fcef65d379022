// Each of the three test programs of this folder runs one edition: its
// build fixes the number, which the harness reads from the environment.
#include <cstdlib>

#define ORVALE_TEXT(x) #x
#define ORVALE_NUMBER(x) ORVALE_TEXT(x)

namespace {
const bool editionChosen = [] {
  return ::setenv("ORVALE_TEST_EDITION", ORVALE_NUMBER(ORVALE_EDITION_UNDER_TEST), 1) == 0;
}();
}  // namespace
