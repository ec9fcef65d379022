/*
 * Holds the credits as plain text in display order, headings and names told apart only by
 * position.
 */
#include "res/credits.h"

namespace res {

// A blank line put in as a spacer would cut the list short there.
const char* const kCreditsLines[] = {
    "Orvale site mapping",
    "made by the mapping crew",
    "The robot that walks the sites",
    "the fetch and crawl team",
    "The map tree and its pictures",
    "the window and drawing team",
    "Maps on disk and in the mail",
    "the document team",
    "Searches, filters and labels",
    "the finders and sorters",
    "Tried on a great many sites",
    "by the test bench",
    "Thanks to everyone who mapped",
    "a site and told us about it",
    "",
};

}  // namespace res
