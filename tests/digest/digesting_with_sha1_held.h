// A run of an 8 MiB file whose SHA-1 lane is held at its first piece, so
// that MD5 runs ahead as far as the reading lets it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/file_checks.h"
#include "tests/support/held_sha1.h"

class DigestingWithSha1Held : public ::testing::Test {
 protected:
  // Starts the run and waits until SHA-1 is held and MD5 has compressed
  // at least `md5Bytes`.
  FileDigesting& Start(std::uint64_t md5Bytes) {
    run_.emplace(name_, FileReadPieceSize, std::function<void()>{});
    while (!HeldSha1::Waiting() || HeldSha1::Md5BytesTaken() < md5Bytes)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return *run_;
  }

  TempDir dir_;
  const std::string name_ = dir_.Write("f", RandomBytes(8 << 20, 5));
  const HeldSha1 held_;
  std::optional<FileDigesting> run_;
};

