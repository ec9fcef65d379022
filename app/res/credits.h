#pragma once
// The lines of the About box's credits list: headings and the names under
// them, ended by an empty entry (which ends the list and is not shown).
namespace res {
extern const char* const kCreditsLines[];
}  // namespace res
