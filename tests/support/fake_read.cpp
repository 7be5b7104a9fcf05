/*
 * Swaps the system read for one that fails after a count of good reads, or for one that alters the
 * file after its first read. The read functions take only file, buffer and count, so the
 * constructors leave their settings in this file's globals, where the reads find them. Each new
 * object sets its globals afresh, so they serve one object of each class at a time.
 */
#include "tests/support/fake_read.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/system_codes.h"

namespace {

int goodReadsLeft = 0;
std::string changingName;
FileChangesDuringRead::Change change;
bool changed = false;

std::int64_t CountedRead(SystemFile file, void* buffer, std::size_t count) {
  // With goodReads 2, the first two calls read for real and the third fails; with 0 the first call
  // fails.
  if (goodReadsLeft <= 0) return FailedRead(kCodeReadFailed);
  --goodReadsLeft;
  return PlatformRead(file, buffer, count);
}

// The time stamp the file had: half past a whole second, an hour ago.
std::filesystem::file_time_type stamped;
// What it held, to be put back.
std::string original;

void ChangeTheFile() {
  switch (change) {
    case FileChangesDuringRead::Change::Grow:
      std::ofstream(changingName, std::ios::app) << "more bytes";
      break;
    case FileChangesDuringRead::Change::Truncate:
      // Beyond the 4096 bytes the first read may take, so a read after it still gets 904 bytes
      // before the early end.
      std::filesystem::resize_file(changingName, 5000);
      break;
    case FileChangesDuringRead::Change::RewriteWithinTheSecond:
      // Opening for input and output keeps the bytes past the nine written. The stream closes with
      // this statement, so its flush cannot disturb the time set next.
      std::fstream(changingName, std::ios::in | std::ios::out | std::ios::binary) << "rewritten";
      std::filesystem::last_write_time(changingName, stamped + std::chrono::milliseconds(100));
      break;
    case FileChangesDuringRead::Change::CutAndRefilledWithItsTime:
      std::filesystem::resize_file(changingName, 4096);
      std::filesystem::resize_file(changingName, original.size());
      break;
    case FileChangesDuringRead::Change::RewriteWithItsTimeAndALinkAdded:
      std::fstream(changingName, std::ios::in | std::ios::out | std::ios::binary) << "rewritten";
      std::filesystem::last_write_time(changingName, stamped);
      std::filesystem::remove(changingName + ".link");
      std::filesystem::create_hard_link(changingName, changingName + ".link");
      break;
    case FileChangesDuringRead::Change::Removed:
      std::filesystem::remove(changingName);
      break;
  }
}

// Once the reads have reached the end: the file as it was, time and all.
void PutTheFileBack() {
  std::fstream(changingName, std::ios::in | std::ios::out | std::ios::binary) << original;
  std::filesystem::last_write_time(changingName, stamped);
}

std::int64_t ReadThenChange(SystemFile file, void* buffer, std::size_t count) {
  // The cap makes the change fall in mid-file for any file longer than 4096 bytes.
  const std::int64_t n = PlatformRead(file, buffer, std::min<std::size_t>(count, 4096));
  if (!changed) {
    changed = true;
    ChangeTheFile();
  } else if (n == 0 && change == FileChangesDuringRead::Change::CutAndRefilledWithItsTime) {
    PutTheFileBack();
  }
  return n;
}

}  // namespace

FileChangesDuringRead::FileChangesDuringRead(const std::string& name, Change how)
    : ScopedSystemRead(ReadThenChange) {
  changingName = name;
  change = how;
  changed = false;
  std::ifstream in(name, std::ios::binary);
  original.assign(std::istreambuf_iterator<char>(in), {});
  stamped = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) -
            std::chrono::hours(1) + std::chrono::milliseconds(500);
  std::filesystem::last_write_time(name, stamped);
}

ReadFailsAfter::ReadFailsAfter(int goodReads) : ScopedSystemRead(CountedRead) {
  goodReadsLeft = goodReads;
}
