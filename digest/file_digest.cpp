#include "digest/file_digest.h"

Md5Digest Md5OfFile(const std::string& name, std::uint32_t blockSize) {
  Md5Context context;
  Md5Start(context);
  ReadFileBlocks(name, blockSize, [&context](const std::uint8_t* data, std::uint32_t count) {
    Md5Feed(context, data, count);
  });
  Md5Digest digest;
  Md5Finish(context, digest);
  return digest;
}

Sha1Digest Sha1OfFile(const std::string& name, std::uint32_t blockSize) {
  Sha1Context context;
  Sha1Start(context);
  ReadFileBlocks(name, blockSize, [&context](const std::uint8_t* data, std::uint32_t count) {
    Sha1Feed(context, data, count);
  });
  Sha1Digest digest;
  Sha1Finish(context, digest);
  return digest;
}
