// What Windows' information about a file says of it between two looks. A
// write moves the last write time alone on Windows; Wine moves the creation
// time with it, so Windows' own case is given here as Windows gives it.
#include <windows.h>

#include <gtest/gtest.h>

#include "file/file_information_windows.h"

namespace {

TEST(FileInformationWindows, OnlyAMovedLastWriteTimeIsAWrite) {
  BY_HANDLE_FILE_INFORMATION before{};
  before.ftCreationTime = {100, 7};
  before.ftLastAccessTime = {200, 7};
  before.ftLastWriteTime = {300, 7};
  struct Case {
    const char* what;
    FILETIME created, accessed, written;
    bool write;
  };
  const Case cases[] = {
      {"nothing moved", {100, 7}, {200, 7}, {300, 7}, false},
      {"written, as Windows tells it: the creation time kept", {100, 7}, {200, 7}, {301, 7}, true},
      {"written, as Wine tells it: both times moved", {301, 7}, {200, 7}, {301, 7}, true},
      {"the last write time moved by its high half", {100, 7}, {200, 7}, {300, 8}, true},
      {"the last write time set back", {100, 7}, {200, 7}, {299, 7}, true},
      {"read: the access time moved", {100, 7}, {201, 7}, {300, 7}, false},
      {"the creation time set, the bytes untouched", {150, 7}, {200, 7}, {300, 7}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BY_HANDLE_FILE_INFORMATION after = before;
    after.ftCreationTime = c.created;
    after.ftLastAccessTime = c.accessed;
    after.ftLastWriteTime = c.written;
    EXPECT_EQ(WrittenBetween(before, after), c.write);
  }
}

TEST(FileInformationWindows, SizeTakesBothHalves) {
  BY_HANDLE_FILE_INFORMATION information{};
  information.nFileSizeHigh = 1;
  information.nFileSizeLow = 5;
  EXPECT_EQ(SizeOf(information), (std::uint64_t{1} << 32) + 5);
}

}  // namespace
