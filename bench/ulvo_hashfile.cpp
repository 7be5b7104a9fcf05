// ulvo-hashfile FILE...
//
// For each file, the MD5 and SHA-1 digests exactly as the window computes
// them (Md5OfFile, then Sha1OfFile, reads of FileReadBlockSize), printed as
// "<md5 hex> <sha1 hex> <name>". A file that fails is reported on standard
// error as "error: <name>: <reason>", and the exit code is then 1.
#include <cstdio>
#include <string>

#include "digest/file_digest.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
    return 2;
  }
  int exitCode = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    try {
      const std::string md5 = Md5ToHex(Md5OfFile(name, FileReadBlockSize));
      const std::string sha1 = Sha1ToHex(Sha1OfFile(name, FileReadBlockSize));
      std::printf("%s %s %s\n", md5.c_str(), sha1.c_str(), name.c_str());
    } catch (const FileIoError& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "error: %s: %s\n", name.c_str(), error.code().message().c_str());
      exitCode = 1;
    }
  }
  return exitCode;
}
