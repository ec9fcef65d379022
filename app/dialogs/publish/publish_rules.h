#pragma once
// The rules of the Publish dialog that need no window: the path a typed
// name publishes to, what stands at that path, and how the dialog's two
// check boxes are kept in the publish filter's option byte 0.
#include <cstdint>
#include <optional>
#include <string>

// The typed name trimmed of blanks at both ends, with ".vtl" appended when
// it holds that text nowhere (the test is exact in case); none for an
// empty name.
std::optional<std::string> PublishPathFor(const std::string& typed);

enum class PublishTarget {
  kNewFile,   // nothing there, in a folder that exists
  kExisting,  // a file (or anything else but a folder): ask before replacing it
  kBadPath,   // a missing folder, a file used as a folder, a folder, a name too long
};
PublishTarget ClassifyPublishPath(const std::string& path);

// Whether two paths name one file: the same device and inode when both
// exist, else the same normalised absolute path.
bool IsSameFile(const std::string& first, const std::string& second);

struct PublishChoices {
  bool publishAll = false;
  bool alternateRoutes = false;
};
// Publish All Objects: bits 0x01 and 0x02 both set; Publish Alternate
// Routes: bit 0x10 clear or bit 0x20 set.
PublishChoices ReadPublishChoices(uint8_t option0);
// Bit 0x01 is Publish All Objects; Publish Alternate Routes off admits no
// link (0x10 set, 0x20 clear), on with Publish All Objects every link (0x01,
// 0x10 and 0x20 set), on without it the links the filter's other tests
// admit (0x01 and 0x10 clear, 0x20 as it was).
uint8_t WritePublishChoices(uint8_t option0, PublishChoices choices);

// The text after the last slash of a path.
std::string FileNamePart(const std::string& path);
