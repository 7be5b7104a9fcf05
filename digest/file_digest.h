// The MD5 and SHA-1 digests of a whole named file.
#pragma once

#include <cstdint>
#include <string>

#include "file/file_pieces.h"
#include "digest/md5.h"
#include "digest/sha1.h"

// The size of the pieces a digest takes at a time when the window digests a
// file.
inline constexpr std::uint32_t FileReadPieceSize = 1024;

// The digest of the bytes of the file `name` (in the system's file-name
// encoding), read from start to end in pieces of pieceSize bytes (at least
// 1), as ReadFilePieces describes. Throws FileIoError when the file cannot be
// opened or read; no digest is produced then, and the file is closed.
Md5Digest Md5OfFile(const std::string& name, std::uint32_t pieceSize);
Sha1Digest Sha1OfFile(const std::string& name, std::uint32_t pieceSize);
