/*
 * Makes a randomly named directory in the system's temporary folder, writes files into it and
 * deletes the whole tree at the end.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>

// A name nobody else has taken: create_directory fails on one that exists.
TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() / ("ulvo-test-" + std::to_string(random()));
    // False means the directory was already there, so another number is tried; other errors throw.
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("no scratch directory could be made");
}

TempDir::~TempDir() {
  // Given an error code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::Write(std::string_view name, std::string_view content) const {
  const std::string file = File(name);
  std::ofstream out(file, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file);
  return file;
}
