/*
 * Joins an engine to the file reader: DigestOf supplies feed, ReadFilePieces calls it for each
 * piece, and a failed read leaves as an exception, without a digest.
 */
#include "digest/file_digest.h"

#include "digest/engines.h"

namespace {

template <typename Engine>
typename Engine::Digest DigestOfFile(const std::string& name, std::uint32_t pieceSize) {
  return DigestOf<Engine>([&](const auto& feed) { ReadFilePieces(name, pieceSize, feed); });
}

}  // namespace

Md5Digest Md5OfFile(const std::string& name, std::uint32_t pieceSize) {
  return DigestOfFile<Md5Engine>(name, pieceSize);
}

Sha1Digest Sha1OfFile(const std::string& name, std::uint32_t pieceSize) {
  return DigestOfFile<Sha1Engine>(name, pieceSize);
}
