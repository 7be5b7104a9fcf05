/*
 * Upper-cases UTF-8 text one code point at a time: each sequence is decoded, looked up in a sorted
 * range table and encoded again. Bytes that don't decode are copied as they stand, so no input
 * makes the conversion fail. The table is constant and nothing else is shared between calls.
 */
#include "window/upper_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

struct CaseRange {
  char32_t first, last;
  std::uint32_t step;
  std::int32_t delta;
};

// Must stay sorted by first, without overlaps: the lookup is a binary search that tests a single
// range.
constexpr CaseRange kUpperCaseRanges[] = {
#include "window/upper_case_table.inc"
};

// Decodes one well-formed UTF-8 sequence at text[at]; returns its length, or
// 0 when the bytes there are not one (a stray byte, an overlong form, a
// surrogate or a value past U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
  // 0x800.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

char32_t ToUnicodeUpper(char32_t code) {
  const auto next = std::upper_bound(std::begin(kUpperCaseRanges), std::end(kUpperCaseRanges), code,
                                     [](char32_t c, const CaseRange& range) { return c < range.first; });
  if (next == std::begin(kUpperCaseRanges)) return code;
  const CaseRange& range = *std::prev(next);
  // With step 2, only every second code from first on is mapped; those between stay as they are.
  if (code > range.last || (code - range.first) % range.step != 0) return code;
  return static_cast<char32_t>(static_cast<std::int64_t>(code) + range.delta);
}

std::string ToUnicodeUpper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf8(utf8, at, code);
    if (length == 0) {
      // Skips one byte only, so decoding resumes at the very next: in E2 61, E2 is copied and 61
      // still becomes 41.
      out += utf8[at++];
      continue;
    }
    AppendUtf8(out, ToUnicodeUpper(code));
    at += length;
  }
  return out;
}
