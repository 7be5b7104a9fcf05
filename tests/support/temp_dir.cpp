#include "tests/support/temp_dir.h"

#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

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

namespace {

// A hash run closes its file on a thread of its own, a moment after the run
// has ended; until then Windows lets no one write or remove the file (the
// run lets others read it only). What fails for that is tried again, for a
// while.
template <typename Attempt>
bool WithinAMoment(Attempt attempt) {
  for (int tries = 0; tries < 500; ++tries) {
    if (attempt()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TempDir::~TempDir() {
  WithinAMoment([this] {
    std::error_code failed;
    std::filesystem::remove_all(path_, failed);
    return !failed;
  });
}

std::string TempDir::File(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::Write(std::string_view name, std::string_view content) const {
  const std::string file = File(name);
  const bool written = WithinAMoment([&] {
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
  });
  if (!written) throw std::runtime_error("cannot write " + file);
  return file;
}
