// The read-only file on POSIX systems, over a disk of the test's own (a
// FUSE file system, which shows what the kernel asks of it): the file is
// read once from its start to its end, and the read-only file tells the
// kernel so, which then reads further ahead than the reading asks, so that
// the disk works while the digests do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "file/read_only_file.h"
#include "tests/support/bad_block_disk.h"
#include "tests/support/watchdog.h"

namespace {

TEST(ReadOnlyFile, TheKernelReadsFurtherAheadThanAsked) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(60);
  BadBlockDisk disk(8 << 20, 0, BadBlockDisk::Fault::None);
  ReadOnlyFile file(disk.File());
  std::vector<std::uint8_t> piece(64 << 10);
  ASSERT_EQ(file.Read(piece.data(), piece.size(), {}), piece.size());
  // The reading ahead goes to the disk beside the read itself: it is given
  // a moment to arrive.
  for (int look = 0; look < 200 && disk.FurthestRead() <= piece.size(); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(disk.FurthestRead(), piece.size()) << "the kernel read no further than asked";
}

}  // namespace
