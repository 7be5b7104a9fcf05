#include "digest/file_digest.h"

namespace {

// The two whole-file digests differ only in the engine they drive.
template <typename Context, typename Digest, void (*Start)(Context&),
          void (*Feed)(Context&, const void*, std::uint32_t), void (*Finish)(Context&, Digest&)>
Digest DigestOfFile(const std::string& name, std::uint32_t blockSize) {
  Context context;
  Start(context);
  ReadFileBlocks(name, blockSize, [&context](const std::uint8_t* data, std::uint32_t count) {
    Feed(context, data, count);
  });
  Digest digest;
  Finish(context, digest);
  return digest;
}

}  // namespace

Md5Digest Md5OfFile(const std::string& name, std::uint32_t blockSize) {
  return DigestOfFile<Md5Context, Md5Digest, Md5Start, Md5Feed, Md5Finish>(name, blockSize);
}

Sha1Digest Sha1OfFile(const std::string& name, std::uint32_t blockSize) {
  return DigestOfFile<Sha1Context, Sha1Digest, Sha1Start, Sha1Feed, Sha1Finish>(name, blockSize);
}
