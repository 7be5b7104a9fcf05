// The oracle: OpenSSL's libcrypto.
#include "tests/support/oracle.h"

#include <openssl/evp.h>

#include <stdexcept>

struct OracleDigest::Impl {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Freeing a null context does nothing, so a failed allocation needs no test here.
  ~Impl() { EVP_MD_CTX_free(context); }
};

OracleDigest::OracleDigest(OracleAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
  const EVP_MD* md = algorithm == OracleAlgorithm::Md5 ? EVP_md5() : EVP_sha1();
  // If this throws, impl_ is already built and its destructor frees the context.
  if (!impl_->context || EVP_DigestInit_ex(impl_->context, md, nullptr) != 1)
    throw std::runtime_error("OpenSSL digest unavailable");
}

OracleDigest::~OracleDigest() = default;

void OracleDigest::Update(const void* data, std::size_t count) {
  EVP_DigestUpdate(impl_->context, data, count);
}

std::vector<unsigned char> OracleDigest::Finish() {
  // Room for the longest digest OpenSSL has; length then tells how much was filled, 16 or 20
  // bytes.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(impl_->context, digest, &length);
  return {digest, digest + length};
}
