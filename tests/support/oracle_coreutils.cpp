// The oracle of a build for another processor, whose tests run here under
// QEMU's user-mode emulation, where no libcrypto of that processor is at
// hand: this machine's own coreutils (md5sum, sha1sum). QEMU hands a
// program it starts to this machine's kernel, so they run natively.
#include "tests/support/oracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

struct OracleDigest::Impl {
  std::FILE* digester = nullptr;  // the coreutils program, fed on its standard input
  std::string answer;             // the file its line goes to
};

OracleDigest::OracleDigest(OracleAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
  char answer[] = "/tmp/ulvo-oracle-XXXXXX";
  const int fd = ::mkstemp(answer);
  if (fd < 0) throw std::runtime_error("no file for the oracle's answer");
  ::close(fd);
  impl_->answer = answer;
  const std::string command =
      std::string(algorithm == OracleAlgorithm::Md5 ? "md5sum" : "sha1sum") + " >" + impl_->answer;
  impl_->digester = ::popen(command.c_str(), "w");
  if (!impl_->digester) throw std::runtime_error("cannot start " + command);
}

OracleDigest::~OracleDigest() {
  if (impl_->digester) ::pclose(impl_->digester);
  std::remove(impl_->answer.c_str());
}

void OracleDigest::Update(const void* data, std::size_t count) {
  if (count > 0 && std::fwrite(data, 1, count, impl_->digester) != count)
    throw std::runtime_error("the oracle took no data");
}

// The digest's bytes, from the hexadecimal line the program wrote.
std::vector<unsigned char> OracleDigest::Finish() {
  if (::pclose(impl_->digester) != 0) throw std::runtime_error("the oracle failed");
  impl_->digester = nullptr;
  std::FILE* line = std::fopen(impl_->answer.c_str(), "r");
  if (!line) throw std::runtime_error("the oracle gave no answer");
  std::vector<unsigned char> digest;
  unsigned byte = 0;
  while (std::fscanf(line, "%2x", &byte) == 1) digest.push_back(static_cast<unsigned char>(byte));
  std::fclose(line);
  return digest;
}
