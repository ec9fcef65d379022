#pragma once
// The program's pictures, compiled in from the PNG files of app/res.
#include <cstddef>

struct EmbeddedPicture {
  const unsigned char* data;  // null when there is no such picture
  std::size_t size;
};

// The bytes of the file `name` (such as "splash_187.png").
EmbeddedPicture FindEmbeddedPicture(const char* name);
