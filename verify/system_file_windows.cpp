#include <windows.h>

#include "digest/file_system_name_windows.h"
#include "verify/system_file.h"

bool NamesAnExistingFile(const std::string& systemName) {
  const std::optional<std::wstring> wide = FileSystemName(systemName);
  if (!wide) return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
