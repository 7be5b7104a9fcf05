// Whole-file digests on real files: the reads they make, the digests they
// give, and the ways an open or a read can fail on every platform, each
// leaving no file open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "digest/file_digest.h"
#include "digest/file_digest_run.h"
#include "tests/support/fake_read.h"
#include "tests/digest/file_checks.h"
#include "tests/support/oracle.h"
#include "tests/support/system_codes.h"

namespace {

std::vector<std::uint32_t> ReadSizes(const std::string& name, std::uint32_t pieceSize) {
  std::vector<std::uint32_t> sizes;
  ReadFilePieces(name, pieceSize,
                 [&sizes](const std::uint8_t*, std::uint32_t count) { sizes.push_back(count); });
  return sizes;
}

struct SizeCase {
  std::size_t size;
  std::vector<std::uint32_t> reads;
};

TEST(FileDigest, ReadsInPiecesAndDigestsExactlyTheFileBytes) {
  const SizeCase cases[] = {
      {0, {0}},
      {1, {1}},
      {1023, {1023}},
      {1024, {1024, 0}},
      {1025, {1024, 1}},
      {2048, {1024, 1024, 0}},
      {100000, std::vector<std::uint32_t>(97, 1024)},
  };
  TempDir dir;
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
    const std::string content = RandomBytes(c.size, static_cast<unsigned>(c.size));
    const std::string name = dir.Write("f" + std::to_string(c.size), content);

    std::vector<std::uint32_t> expectedReads = c.reads;
    if (c.size == 100000) expectedReads.push_back(100000 % 1024);
    EXPECT_EQ(ReadSizes(name, FileReadPieceSize), expectedReads);
    EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadPieceSize)), OracleHex(OracleAlgorithm::Md5, content));
    EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, FileReadPieceSize)),
              OracleHex(OracleAlgorithm::Sha1, content));
  }
}

TEST(FileDigest, AnyPieceSizeGivesTheSameDigest) {
  TempDir dir;
  const std::string content = RandomBytes(5000, 1);
  const std::string name = dir.Write("f", content);
  for (std::uint32_t pieceSize : {1u, 7u, 64u, 4999u, 5000u, 65536u}) {
    EXPECT_EQ(Md5ToHex(Md5OfFile(name, pieceSize)), OracleHex(OracleAlgorithm::Md5, content))
        << pieceSize;
    EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, pieceSize)), OracleHex(OracleAlgorithm::Sha1, content))
        << pieceSize;
  }
  EXPECT_THROW(Md5OfFile(name, 0), std::invalid_argument);
  EXPECT_THROW(BothDigestsOfFile(name, 0), std::invalid_argument);
}

TEST(FileDigest, OpenFailuresCarryTheSystemErrorCode) {
  TempDir dir;
  const std::string deleted = dir.Write("deleted", "gone before the open");
  std::filesystem::remove(deleted);

  ExpectIoFailure([&] { Md5OfFile(dir.File("missing"), FileReadPieceSize); }, kCodeNoSuchFile);
  ExpectIoFailure([&] { Sha1OfFile(deleted, FileReadPieceSize); }, kCodeNoSuchFile);
  ExpectIoFailure([&] { Md5OfFile(dir.File("missing/below"), FileReadPieceSize); });
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing"))) << "the open created the file";
}

TEST(FileDigest, DirectoryHandedStraightInFails) {
  TempDir dir;
  ExpectIoFailure([&] { Md5OfFile(dir.path().string(), FileReadPieceSize); });
  ExpectIoFailure([&] { Sha1OfFile(dir.path().string(), FileReadPieceSize); });
}

// However little each system read returns, every piece but the last is full.
TEST(FileDigest, ShortSystemReadsStillFillEveryPiece) {
  TempDir dir;
  const std::string content = RandomBytes(3000, 3);
  const std::string name = dir.Write("f", content);
  const ScopedSystemRead trickle([](SystemFile file, void* buffer, std::size_t count) {
    return PlatformRead(file, buffer, std::min<std::size_t>(count, 300));
  });
  EXPECT_EQ(ReadSizes(name, FileReadPieceSize), (std::vector<std::uint32_t>{1024, 1024, 952}));
  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadPieceSize)), OracleHex(OracleAlgorithm::Md5, content));
}

TEST(FileDigest, ReadErrorInMidFileFailsAndClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(4 << 20, 4));
  {
    const ReadFailsAfter failing(1);
    ExpectIoFailure([&] { Md5OfFile(name, FileReadPieceSize); }, kCodeReadFailed);
  }
  const ReadFailsAfter failing(3);
  ExpectIoFailure([&] { Sha1OfFile(name, FileReadPieceSize); }, kCodeReadFailed);
}

TEST(FileDigest, FailureInsideTheConsumerStillClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(3000, 6));
  const int before = OpenDescriptorCount();
  EXPECT_THROW(ReadFilePieces(name, FileReadPieceSize,
                              [](const std::uint8_t*, std::uint32_t) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
