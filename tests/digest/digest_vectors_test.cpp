// The published test vectors of both algorithms, each run one-shot, byte by
// byte and split in two at every offset.
#include <gtest/gtest.h>

#include <string>

#include "tests/digest/tested_engines.h"

namespace {

struct Vector {
  std::string message;
  const char* hex;
};

template <typename Engine>
void CheckVector(const Vector& vector) {
  // The length alone tells which vector failed: within each table no two messages are equally
  // long.
  SCOPED_TRACE("message of " + std::to_string(vector.message.size()) + " bytes");
  EXPECT_EQ(DigestInPieces<Engine>(vector.message, {}), vector.hex);
  // Splitting the million-byte message at every offset would mean 1,000,001 runs over 1,000,000
  // bytes each, so it stops after the one-shot check.
  if (vector.message.size() > 1000) return;

  // Parentheses matter here: they make size() pieces of 1 byte, where braces would make the two
  // pieces size() and 1.
  EXPECT_EQ(DigestInPieces<Engine>(vector.message,
                                   std::vector<std::size_t>(vector.message.size(), 1)),
            vector.hex)
      << "byte by byte";
  // Both ends count: cut 0 and cut size() put an empty piece before or after the whole message.
  // The 80-byte vector gets 81 cuts, one of them on the 64-byte block boundary.
  for (std::size_t cut = 0; cut <= vector.message.size(); ++cut)
    EXPECT_EQ(DigestInPieces<Engine>(vector.message, {cut}), vector.hex) << "split at " << cut;
}

// The test suite of RFC 1321, appendix A.5.
const Vector kMd5Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The examples of FIPS 180-1, appendices A to C, and the empty message.
const Vector kSha1Vectors[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
};

TEST(Md5Vectors, Rfc1321Suite) {
  ForEachPath([] {
    for (const Vector& vector : kMd5Vectors) CheckVector<Md5Engine>(vector);
  });
}

// The 56-byte message leaves no room in its block for the padding byte and the 8-byte length, so
// padding fills a second block.
TEST(Sha1Vectors, Fips180Examples) {
  ForEachPath([] {
    for (const Vector& vector : kSha1Vectors) CheckVector<Sha1Engine>(vector);
  });
}

TEST(Sha1Vectors, MillionAInOddPieces) {
  const std::string message(1000000, 'a');
  std::vector<std::size_t> sizes;
  // Sizes run 1 to 997, then start again at 1, so pieces keep shifting against the 64-byte blocks.
  // The list stops before size 100 of the third round, at 999,956 bytes; the last 44 are in no
  // listed size.
  for (std::size_t at = 0, size = 1; at + size <= message.size(); at += size, size = size % 997 + 1)
    sizes.push_back(size);
  EXPECT_EQ(DigestInPieces<Sha1Engine>(message, sizes), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(DigestText, RendersEveryByteAsTwoLowercaseDigitsHighNibbleFirst) {
  Md5Digest md5;
  // The cast wraps the last byte: 15 * 17 + 15 = 270, kept as 0x0e. Like the first, 0x0f, it shows
  // a dropped leading zero.
  for (std::size_t i = 0; i < md5.size(); ++i) md5[i] = static_cast<std::uint8_t>(i * 17 + 0x0f);
  EXPECT_EQ(Md5ToHex(md5), "0f2031425364758697a8b9cadbecfd0e");

  Sha1Digest sha1;
  for (std::size_t i = 0; i < sha1.size(); ++i) sha1[i] = static_cast<std::uint8_t>(0xf0 - i * 8);
  EXPECT_EQ(Sha1ToHex(sha1), "f0e8e0d8d0c8c0b8b0a8a0989088807870686058");
}

}  // namespace
