// What the program asks of the file system besides reading a file: whether
// a name is a file, and where the open dialog starts.
#pragma once

#include <string>

// Whether `systemName` (in the system's file-name form) names something that
// exists and is not a directory: a file, a disk, a pipe, a device. Anything
// the system gives no answer for counts as not existing.
bool NamesAnExistingFile(const std::string& systemName);

// The process's current directory as window text (UTF-8), where the open
// dialog starts. "." when the system cannot say.
std::string CurrentDirectory();
