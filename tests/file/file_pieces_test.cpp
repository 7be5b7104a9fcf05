// A named file read from start to end in pieces, on every platform: the
// pieces it hands on, however little each system read returns, and a read
// or a consumer that fails, each leaving no file open.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "file/file_pieces.h"
#include "tests/file/bytes_of.h"
#include "tests/support/fake_read.h"
#include "tests/support/file_checks.h"
#include "tests/support/system_codes.h"

namespace {

std::vector<std::uint32_t> PieceSizes(const std::string& name, std::uint32_t pieceSize) {
  std::vector<std::uint32_t> sizes;
  ReadFilePieces(name, pieceSize, [&sizes](const std::uint8_t*, std::uint32_t count) { sizes.push_back(count); });
  return sizes;
}

// Every piece is full but the last, which is shorter and may be empty: a
// file of a whole number of pieces, the empty one too, ends with a piece
// of nothing.
TEST(FilePieces, EachPieceIsFullButTheLast) {
  const struct {
    std::size_t size;
    std::vector<std::uint32_t> pieces;
  } cases[] = {
      {0, {0}},
      {1, {1}},
      {1023, {1023}},
      {1024, {1024, 0}},
      {1025, {1024, 1}},
      {2048, {1024, 1024, 0}},
      {3 << 20, [] {
         std::vector<std::uint32_t> full(3 << 10, 1024);
         full.push_back(0);
         return full;
       }()},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
    const std::string content = RandomBytes(c.size, static_cast<unsigned>(c.size));
    const std::string name = dir.Write("f" + std::to_string(c.size), content);
    EXPECT_EQ(PieceSizes(name, kPieceSize), c.pieces);
    EXPECT_EQ(BytesOf(name), content);
  }
}

TEST(FilePieces, AnyPieceSizeHandsOnTheSameBytes) {
  TempDir dir;
  const std::string content = RandomBytes(5000, 1);
  const std::string name = dir.Write("f", content);
  for (std::uint32_t pieceSize : {1u, 7u, 64u, 4999u, 5000u, 65536u}) {
    SCOPED_TRACE(pieceSize);
    std::string bytes;
    ReadFilePieces(name, pieceSize, [&bytes](const std::uint8_t* data, std::uint32_t count) {
      bytes.append(reinterpret_cast<const char*>(data), count);
    });
    EXPECT_EQ(bytes, content);
  }
  EXPECT_THROW(ReadFilePieces(name, 0, [](const std::uint8_t*, std::uint32_t) {}), std::invalid_argument);
}

TEST(FilePieces, ShortSystemReadsStillFillEveryPiece) {
  TempDir dir;
  const std::string content = RandomBytes(3000, 3);
  const std::string name = dir.Write("f", content);
  const ScopedSystemRead trickle([](SystemFile file, void* buffer, std::size_t count) {
    return PlatformRead(file, buffer, std::min<std::size_t>(count, 300));
  });
  EXPECT_EQ(PieceSizes(name, kPieceSize), (std::vector<std::uint32_t>{1024, 1024, 952}));
  EXPECT_EQ(BytesOf(name), content);
}

TEST(FilePieces, AReadErrorInMidFileFailsAndClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(4 << 20, 4));
  for (const int goodReads : {1, 3}) {
    SCOPED_TRACE(goodReads);
    const ReadFailsAfter failing(goodReads);
    ExpectIoFailure([&] { BytesOf(name); }, kCodeReadFailed);
  }
}

TEST(FilePieces, AFailureOfTheConsumerStillClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(3000, 6));
  const int before = OpenDescriptorCount();
  EXPECT_THROW(ReadFilePieces(name, kPieceSize, [](const std::uint8_t*, std::uint32_t) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
