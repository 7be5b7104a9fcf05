/*
 * Runs one digest engine over a named file by handing the engine's feed to ReadFileBlocks as its
 * sink, so hashing happens block by block on the calling thread.
 */
#include "digest/file_digest.h"

#include "digest/engines.h"

namespace {

template <typename Engine>
typename Engine::Digest DigestOfFile(const std::string& name, std::uint32_t blockSize) {
  return DigestOf<Engine>([&](const auto& feed) { ReadFileBlocks(name, blockSize, feed); });
}

}  // namespace

Md5Digest Md5OfFile(const std::string& name, std::uint32_t blockSize) {
  return DigestOfFile<Md5Engine>(name, blockSize);
}

Sha1Digest Sha1OfFile(const std::string& name, std::uint32_t blockSize) {
  return DigestOfFile<Sha1Engine>(name, blockSize);
}
