// A file past 4 GiB, read and digested whole, as the window does it: its
// size, the offsets of its reads and the bytes the digests have taken in all
// pass 2^32, which a 32-bit system's sizes do not hold. The file is sparse
// (read fast, digested at the engines' pace) and ends in bytes of its own,
// so that its end is where it is. Labelled "slow".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FilePast4GiB, IsDigestedWhole) {
  constexpr std::uint64_t kZeros = (std::uint64_t{4} << 30) + (1 << 20);
  const std::string end = "the end of a large download\n";
  TempDir dir;
  const std::string name = dir.File("disk.img");
  {
    std::ofstream file(name, std::ios::binary);
    file.seekp(static_cast<std::streamoff>(kZeros));
    file << end;
  }
  ASSERT_EQ(std::filesystem::file_size(name), kZeros + end.size());

  OracleDigest md5(OracleAlgorithm::Md5), sha1(OracleAlgorithm::Sha1);
  const std::string zeros(1 << 20, '\0');
  for (std::uint64_t at = 0; at < kZeros; at += zeros.size()) {
    md5.Update(zeros.data(), zeros.size());
    sha1.Update(zeros.data(), zeros.size());
  }
  md5.Update(end.data(), end.size());
  sha1.Update(end.data(), end.size());

  FileDigesting digesting(name, FileReadPieceSize, {});
  digesting.Wait();
  EXPECT_EQ(digesting.Size(), kZeros + end.size());
  EXPECT_EQ(digesting.BytesDigested(), kZeros + end.size());
  EXPECT_EQ(Md5ToHex(digesting.Md5()), md5.FinishHex());
  EXPECT_EQ(Sha1ToHex(digesting.Sha1()), sha1.FinishHex());
}

}  // namespace
