// The oracle on Windows: the system's own MD5 and SHA-1 (BCrypt).
#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>

#include "tests/support/oracle.h"

struct OracleDigest::Impl {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The hash goes before the provider it was made from. Handles still null are skipped, so a
  // constructor that throws halfway frees just what it had opened.
  ~Impl() {
    if (hash) ::BCryptDestroyHash(hash);
    if (algorithm) ::BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

OracleDigest::OracleDigest(OracleAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
  const wchar_t* name = algorithm == OracleAlgorithm::Md5 ? BCRYPT_MD5_ALGORITHM : BCRYPT_SHA1_ALGORITHM;
  // Zero means success, and a provider that did not open is never asked for a hash.
  if (::BCryptOpenAlgorithmProvider(&impl_->algorithm, name, nullptr, 0) != 0 ||
      ::BCryptCreateHash(impl_->algorithm, &impl_->hash, nullptr, 0, nullptr, 0, 0) != 0)
    throw std::runtime_error("BCrypt digest unavailable");
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
OracleDigest::~OracleDigest() = default;

void OracleDigest::Update(const void* data, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
  while (count > 0) {
    // BCrypt takes a 32-bit count, so long data goes in pieces of at most 1 GiB: 2.5 GiB makes
    // three calls.
    const ULONG piece = count > 0x40000000 ? 0x40000000 : static_cast<ULONG>(count);
    ::BCryptHashData(impl_->hash, bytes, piece, 0);
    bytes += piece;
    count -= piece;
  }
}

std::vector<unsigned char> OracleDigest::Finish() {
  DWORD length = 0, written = 0;
  ::BCryptGetProperty(impl_->algorithm, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof length,
                      &written, 0);
  // 16 bytes for MD5, 20 for SHA-1.
  std::vector<unsigned char> digest(length);
  ::BCryptFinishHash(impl_->hash, digest.data(), length, 0);
  return digest;
}
