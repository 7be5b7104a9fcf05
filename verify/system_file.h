// What the hash run asks of the file system before it reads a file.
#pragma once

#include <string>

// Whether `systemName` (in the system's file-name form) names something that
// exists and is not a directory: a file, a disk, a pipe, a device. Anything
// the system gives no answer for counts as not existing.
bool NamesAnExistingFile(const std::string& systemName);
