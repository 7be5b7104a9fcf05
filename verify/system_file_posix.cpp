#include <sys/stat.h>

#include "verify/system_file.h"

bool NamesAnExistingFile(const std::string& systemName) {
  struct stat attributes;
  return ::stat(systemName.c_str(), &attributes) == 0 && !S_ISDIR(attributes.st_mode);
}
