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

// Expects the call to fail with a FileIoError that `check` accepts, and to
// leave no file open.
template <typename Call, typename Check>
void ExpectIoFailureWhere(Call call, Check check) {
  const int before = OpenDescriptorCount();
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (const FileIoError& error) {
    check(error);
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "a file was left open";
}

// ... carrying the system's error code `code`, when one is given.
template <typename Call>
void ExpectIoFailure(Call call, std::optional<int> code = std::nullopt) {
  ExpectIoFailureWhere(call, [&](const FileIoError& error) {
    if (code) {
      EXPECT_EQ(error.code().value(), *code) << error.what();
    }
  });
}

// ... as a file that changed while it was read, which says so.
template <typename Call>
void ExpectFailureAsChanged(Call call) {
  ExpectIoFailureWhere(call, [](const FileIoError& error) {
    EXPECT_EQ(error.code(), ChangedWhileRead()) << error.what();
    EXPECT_EQ(error.code().message(), "changed while being read");
  });
}
