// The text form of a digest, the same for both engines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Two lowercase hexadecimal digits for each byte, the digit of its upper
// four bits first; no separators, no prefix.
template <std::size_t N>
std::string HexText(const std::array<std::uint8_t, N>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * N, '\0');
  for (std::size_t i = 0; i < N; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return text;
}
