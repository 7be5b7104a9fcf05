// Differential fuzz target: the input chooses a message and how it is cut
// into feeds; both engines, on every path, must give OpenSSL's
// digests.
//
// Input layout: one byte n (taken modulo 16), then n piece sizes of two
// bytes each (little-endian), then the message. Pieces beyond the message
// are cut short; whatever the pieces leave is fed last.
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "digest/engines.h"
#include "digest/fastest_paths.h"
#include "digest/path_choice.h"

namespace {

template <typename Engine>
typename Engine::Digest InPieces(const std::uint8_t* message, std::size_t size,
                                 const std::vector<std::size_t>& pieces) {
  return DigestOf<Engine>([&](const auto& feed) {
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
      const std::size_t n = piece < size - at ? piece : size - at;
      feed(message + at, static_cast<std::uint32_t>(n));
      at += n;
    }
    feed(message + at, static_cast<std::uint32_t>(size - at));
  });
}

template <typename Digest>
void ExpectOracle(const Digest& digest, const EVP_MD* md, const std::uint8_t* message, std::size_t size) {
  unsigned char expected[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(message, size, expected, &length, md, nullptr) != 1) std::abort();
  if (length != digest.size() || std::memcmp(expected, digest.data(), length) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = data[0] % 16;
  std::size_t at = 1;
  std::vector<std::size_t> pieces;
  for (std::size_t i = 0; i < count && at + 2 <= size; ++i, at += 2)
    pieces.push_back(data[at] | std::size_t{data[at + 1]} << 8);
  const std::uint8_t* message = data + at;
  const std::size_t messageSize = size - at;

  UsePortablePaths(true);
  ExpectOracle(InPieces<Md5Engine>(message, messageSize, pieces), EVP_md5(), message, messageSize);
  ExpectOracle(InPieces<Sha1Engine>(message, messageSize, pieces), EVP_sha1(), message, messageSize);
  // The processor's MD5 path, and each SHA-1 path this processor runs.
  static const std::vector<Sha1Path> sha1Paths = Sha1PathsThisProcessorRuns();
  UsePortablePaths(false);
  for (const Sha1Path& sha1 : sha1Paths) {
    UseSha1Path(sha1);
    ExpectOracle(InPieces<Sha1Engine>(message, messageSize, pieces), EVP_sha1(), message, messageSize);
  }
  ExpectOracle(InPieces<Md5Engine>(message, messageSize, pieces), EVP_md5(), message, messageSize);
  return 0;
}
