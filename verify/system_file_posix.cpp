/*
 * Answers both questions with stat and getcwd; stat follows symbolic links, so a link to a
 * directory counts as a directory.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "verify/system_encoding.h"
#include "verify/system_file.h"

bool NamesAnExistingFile(const std::string& systemName) {
  struct stat attributes;
  return ::stat(systemName.c_str(), &attributes) == 0 && !S_ISDIR(attributes.st_mode);
}

std::string CurrentDirectory() {
  std::string directory(4096, '\0');
  // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and so on.
  while (!::getcwd(directory.data(), directory.size())) {
    if (errno != ERANGE) return ".";
    directory.resize(directory.size() * 2);
  }
  directory.resize(directory.find('\0'));
  return FromSystemEncoding(directory);
}
