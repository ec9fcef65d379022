#pragma once
// A text field of a URL: either a text of its owner table's string pool
// (never freed one by one) or the URL's own copy. Also the texts' way into
// and out of record files, in the pool-text encoding.
#include <memory>
#include <string>

#include "url/url_parts.h"

class RecordFile;
class StringPool;

class UrlText {
 public:
  const char* Get() const { return text_; }
  UrlPart Value() const { return text_ ? UrlPart(text_) : UrlPart(); }

  // A text of a pool, or none.
  void SetPooled(const char* pooled) {
    own_.reset();
    text_ = pooled;
  }
  // Interns the value in pool when there is one, else keeps a copy.
  void Set(StringPool* pool, const UrlPart& value);

  // Writes the text in the pool-text encoding: a reference into pool for a
  // pooled text, else inline. An empty text is written inline, so that it
  // reads back as an empty text (the root directory) rather than as none.
  int Write(RecordFile& file, StringPool* pool) const;
  // Reads a text in the pool-text encoding into pool (or as a copy without
  // one). Returns 0 or the record file's negative code.
  int Read(RecordFile& file, StringPool* pool);

 private:
  const char* text_ = nullptr;
  std::unique_ptr<char[]> own_;
};

// Reads one text field and drops it without keeping it anywhere.
int SkipUrlText(RecordFile& file);
