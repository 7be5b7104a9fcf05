// The read-only file's end check, on every platform, through the read seam:
// a read whose data ends short of the size the file had at its open, with
// the file's size and times as they were, has read a start of the file and
// no version of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "file/read_only_file.h"
#include "tests/support/fake_read.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives the file's first 4 KiB, then the end of its data.
int readsLeft = 0;
std::int64_t EndsAfterItsFirstRead(SystemFile file, void* buffer, std::size_t count) {
  if (readsLeft == 0) return 0;
  --readsLeft;
  return PlatformRead(file, buffer, std::min<std::size_t>(count, 4096));
}

TEST(ReadOnlyFile, DataEndingShortOfTheSizeAtTheOpenIsRefused) {
  TempDir dir;
  const std::string name = dir.Write("f", std::string(100000, 'f'));
  readsLeft = 1;
  const ScopedSystemRead endsEarly(EndsAfterItsFirstRead);
  ReadOnlyFile file(name);
  std::vector<std::uint8_t> buffer(1 << 20);
  EXPECT_EQ(file.Read(buffer.data(), buffer.size(), {}), 4096u);
  try {
    file.Read(buffer.data(), buffer.size(), {});
    ADD_FAILURE() << "the end of the data was taken for the end of the file";
  } catch (const FileIoError& error) {
    EXPECT_EQ(error.code(), ChangedWhileRead()) << error.what();
  }
}

}  // namespace
