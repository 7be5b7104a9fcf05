// A file name as Windows' wide file calls are to be given it. Built for
// Windows only.
//
// Without the long-path setting, Windows refuses a path of MAX_PATH (260)
// characters or more, and says that the file does not exist. A path with the
// \\?\ prefix (\\?\UNC\ for a share) may be 32,767 characters long, but the
// system then takes it verbatim: it must be full, with backslashes only and
// no . or .. parts. So a name that is that long once made full is made full
// (against the current folder, as the system would) and prefixed; any other
// name goes to the system as it was given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-16 name for the system; nothing when `utf8` is not UTF-8.
std::optional<std::wstring> FileSystemName(std::string_view utf8);
