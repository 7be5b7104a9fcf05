// Whole-file digests on real files, on every platform: the digests they
// give whatever the size of the pieces they are fed, and the failures of an
// open, which carry the system's code and leave no file open. How the file
// is read is the file layer's, tested in tests/file/.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/file_checks.h"
#include "tests/support/oracle.h"
#include "tests/support/system_codes.h"

namespace {

TEST(FileDigest, DigestsAreOfExactlyTheFileBytes) {
  TempDir dir;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024},
                                 std::size_t{1025}, std::size_t{2048}, std::size_t{100000}}) {
    SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
    const std::string content = RandomBytes(size, static_cast<unsigned>(size));
    const std::string name = dir.Write("f" + std::to_string(size), content);
    EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadPieceSize)), OracleHex(OracleAlgorithm::Md5, content));
    EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, FileReadPieceSize)), OracleHex(OracleAlgorithm::Sha1, content));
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

}  // namespace
