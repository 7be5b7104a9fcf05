// An independent MD5 and SHA-1, used only by the tests to check the
// program's own engines: OpenSSL's libcrypto, or on Windows the system's own
// (BCrypt).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class OracleAlgorithm { Md5, Sha1 };

class OracleDigest {
 public:
  explicit OracleDigest(OracleAlgorithm algorithm);
  ~OracleDigest();
  OracleDigest(const OracleDigest&) = delete;
  OracleDigest& operator=(const OracleDigest&) = delete;

  void Update(const void* data, std::size_t count);
  // Lowercase hexadecimal text of the digest of everything updated so far.
  std::string FinishHex();

 private:
  std::vector<unsigned char> Finish();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string OracleHex(OracleAlgorithm algorithm, std::string_view message);
