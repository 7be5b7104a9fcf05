// A file's bytes as the digests take them: read in pieces, as
// ReadFilePieces reads for the window.
#pragma once

#include <string>

#include "file/file_pieces.h"

inline constexpr std::uint32_t kPieceSize = 1024;

inline std::string BytesOf(const std::string& name) {
  std::string bytes;
  ReadFilePieces(name, kPieceSize, [&bytes](const std::uint8_t* data, std::uint32_t count) {
    bytes.append(reinterpret_cast<const char*>(data), count);
  });
  return bytes;
}
