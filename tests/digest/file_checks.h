// What the file-layer tests share: contents to hash, and the check that a
// call failed as the file layer fails and left no file open.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "file/file_io_error.h"
#include "tests/support/temp_dir.h"

inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Expects the call to fail with a FileIoError (carrying `code`, when one is
// given), and to leave no file open.
template <typename Call>
void ExpectIoFailure(Call call, std::optional<int> code = std::nullopt) {
  const int before = OpenDescriptorCount();
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (const FileIoError& error) {
    if (code) {
      EXPECT_EQ(error.code().value(), *code) << error.what();
    }
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "a file was left open";
}
