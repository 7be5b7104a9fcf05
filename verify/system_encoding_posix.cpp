/*
 * Converts between UTF-8 and the locale's codeset with iconv. Both public conversions return their
 * input unchanged when the codeset counts as UTF-8 or the text is pure ASCII; otherwise they go
 * through Convert. The codeset is looked up once and kept, so a later change of locale goes
 * unseen.
 */
#include "verify/system_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const std::string& Codeset() {
  static const std::string codeset = [] {
    // The environment's locale, asked without changing the process's own.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return std::string("UTF-8");
    // Copied into a string before freelocale, which may invalidate the memory the name lies in.
    std::string name = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return name;
  }();
  return codeset;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Converts the whole text, or gives nothing if any of it cannot be converted.
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from) {
  const iconv_t converter = ::iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for four bytes per input byte and a margin: 10 bytes get 56. Were that too little, iconv
  // would fail and Convert give nothing.
  std::string out(text.size() * 4 + 16, '\0');
  std::string in(text);
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  ::iconv_close(converter);
  // A positive result counts characters iconv replaced by similar ones. That would be a different
  // file name, so it is refused like an error.
  if (result == static_cast<std::size_t>(-1) || result > 0 || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

bool SystemEncodingIsUtf8() {
  static const bool utf8 = [] {
    const std::string& codeset = Codeset();
    // ANSI_X3.4-1968 is glibc's name for the codeset of the "C" locale.
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968";
  }();
  return utf8;
}

std::optional<std::string> ToSystemEncoding(std::string_view utf8) {
  if (SystemEncodingIsUtf8() || IsAscii(utf8)) return std::string(utf8);
  return Convert(utf8, Codeset().c_str(), "UTF-8");
}

std::string FromSystemEncoding(std::string_view bytes) {
  if (SystemEncodingIsUtf8() || IsAscii(bytes)) return std::string(bytes);
  return Convert(bytes, "UTF-8", Codeset().c_str()).value_or(std::string(bytes));
}
