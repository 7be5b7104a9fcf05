// The read-only file on what Windows has of its own: share modes that keep
// writers out while a file is read and refuse a file another process is
// writing, pipes, devices, and names the ANSI code page cannot hold; read
// as the digests read it, in pieces.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "file/file_pieces.h"
#include "file/system_read.h"
#include "text/wide_text_windows.h"
#include "tests/support/fake_read.h"
#include "tests/file/bytes_of.h"
#include "tests/support/file_checks.h"
#include "tests/file/writer_process_windows.h"

namespace {

std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8).value(); }

TEST(ReadOnlyFileWindows, FileHeldOpenForWritingByAnotherProcessIsRefused) {
  TempDir dir;
  const std::string name = dir.Write("downloading.iso", "still being written");
  {
    const WriterProcess writer(Wide(name));
    ExpectIoFailure([&] { BytesOf(name); }, ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(BytesOf(name), "still being written")
      << "the file is read once the writer has gone";
}

// Nobody may write to a file while it is read, but its time stamps can
// still change: a last write time that moved during the read means the
// file is not the one whose bytes were read, even at the same size.
std::wstring retimedName;
std::int64_t ReadThenRetime(SystemFile file, void* buffer, std::size_t count) {
  const std::int64_t n = PlatformRead(file, buffer, count < 4096 ? count : 4096);
  if (!retimedName.empty()) {
    const HANDLE attributes = ::CreateFileW(retimedName.c_str(), FILE_WRITE_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME written;
    ::GetFileTime(attributes, nullptr, nullptr, &written);
    ULARGE_INTEGER time{{written.dwLowDateTime, written.dwHighDateTime}};
    time.QuadPart += 10'000'000;  // a second later
    written = {time.LowPart, time.HighPart};
    ::SetFileTime(attributes, nullptr, nullptr, &written);
    ::CloseHandle(attributes);
    retimedName.clear();
  }
  return n;
}

TEST(ReadOnlyFileWindows, FileWrittenAgainWhileReadFails) {
  TempDir dir;
  const std::string name = dir.Write("retimed.iso", std::string(100000, 'r'));
  retimedName = Wide(name);
  const ScopedSystemRead read(ReadThenRetime);
  ExpectFailureAsChanged([&] { BytesOf(name); });
  EXPECT_TRUE(retimedName.empty()) << "the time stamp was never changed";
}

TEST(ReadOnlyFileWindows, FileOpenForReadingElsewhereIsRead) {
  TempDir dir;
  const std::string name = dir.Write("shared.iso", "read by two");
  const HANDLE other = ::CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(BytesOf(name), "read by two");
  ::CloseHandle(other);
}

// While the file is read, another program that tries to open it for
// writing is turned away.
struct TryToWriteWhileRead {
  static inline std::wstring name;
  static inline DWORD refusal = 0;
  static std::int64_t Read(SystemFile file, void* buffer, std::size_t count) {
    const HANDLE writer = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) {
      refusal = ::GetLastError();
    } else {
      ::CloseHandle(writer);
    }
    return PlatformRead(file, buffer, count);
  }
};

TEST(ReadOnlyFileWindows, NobodyCanOpenTheFileForWritingWhileItIsRead) {
  TempDir dir;
  const std::string name = dir.Write("guarded.iso", RandomBytes(3000, 2));
  TryToWriteWhileRead::name = Wide(name);
  TryToWriteWhileRead::refusal = 0;
  const ScopedSystemRead trying(TryToWriteWhileRead::Read);
  BytesOf(name);
  EXPECT_EQ(TryToWriteWhileRead::refusal, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

// Cyrillic and Greek letters: no Western code page holds them, and a name
// narrowed to one would name no file.
TEST(ReadOnlyFileWindows, NameOutsideTheAnsiCodePageIsReadWhole) {
  TempDir dir;
  const std::string name = dir.path().string() + "\\\xd0\x96\xd1\x91\xd0\xbb\xd1\x83\xd0\xb4\xd1\x8c-\xcf\x88.bin";
  std::ofstream(std::filesystem::path(Wide(name)), std::ios::binary) << "a name of other alphabets";
  EXPECT_EQ(BytesOf(name), "a name of other alphabets");
}

// A pipe is read until its writer closes its end: that is the end of the
// data, not a failed read, and every byte written is read.
TEST(ReadOnlyFileWindows, PipeIsReadToItsWritersEnd) {
  const std::string content = RandomBytes(100000, 12);
  const std::wstring pipe = L"\\\\.\\pipe\\ulvo-md5-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE writer = ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                           4096, 4096, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  std::thread writing([&] {
    // Connected once the reader opens the pipe (or already, if it was first).
    ::ConnectNamedPipe(writer, nullptr);
    DWORD written = 0;
    ::WriteFile(writer, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::FlushFileBuffers(writer);  // until the reader has taken it all
    ::CloseHandle(writer);
  });
  std::string read;
  try {
    read = BytesOf(Utf8FromWide(pipe));
  } catch (const FileIoError& failure) {
    read = failure.what();
  }
  writing.join();
  EXPECT_EQ(read, content);
}

// A device that is neither a disk nor a pipe may never end: the null
// device (a character device, as a console or a serial port is) is refused.
TEST(ReadOnlyFileWindows, CharacterDevicesAreRefused) {
  ExpectIoFailure([] { BytesOf("NUL"); }, ERROR_INVALID_FUNCTION);
}

}  // namespace
