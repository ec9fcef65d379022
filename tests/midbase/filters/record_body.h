#pragma once
// A filter's or label set's file body as bytes: written through a record
// file and read back, or given as bytes and loaded. The scratch files live
// in this process's private temp folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "platform/folders.h"

template <class T>
std::vector<uint8_t> BodyOf(const T& set) {
  const std::string path = PrivateTempFolder() + "body-out.rec";
  {
    RecordFile file;
    EXPECT_EQ(file.Open(path.c_str(), "w"), kRfOk);
    set.Save(file);
    EXPECT_EQ(file.Close(), kRfOk);
  }
  RecordFile file;
  EXPECT_EQ(file.Open(path.c_str(), "r"), kRfOk);
  std::vector<uint8_t> body(file.BytesLeft());
  file.ReadBlock(body.data(), body.size());
  return body;
}

template <class T>
int LoadBody(T& set, const std::vector<uint8_t>& body) {
  const std::string path = PrivateTempFolder() + "body-in.rec";
  {
    RecordFile file;
    EXPECT_EQ(file.Open(path.c_str(), "w"), kRfOk);
    file.WriteBlock(body.data(), body.size());
    EXPECT_EQ(file.Close(), kRfOk);
  }
  RecordFile file;
  EXPECT_EQ(file.Open(path.c_str(), "r"), kRfOk);
  return set.Load(file);
}
