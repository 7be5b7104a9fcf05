/*
 * Turns the bytes of the platform's Finish into lowercase text, and wraps the whole sequence in
 * one call.
 */
#include "tests/support/oracle.h"

std::string OracleDigest::FinishHex() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : Finish()) {
    // High half first: 0x4f gives 4, then f.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text;
}

std::string OracleHex(OracleAlgorithm algorithm, std::string_view message) {
  OracleDigest oracle(algorithm);
  oracle.Update(message.data(), message.size());
  return oracle.FinishHex();
}
