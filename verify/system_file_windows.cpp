#include <windows.h>

#include "file/file_system_calls_windows.h"
#include "file/file_system_name_windows.h"
#include "text/wide_text_windows.h"
#include "verify/system_file.h"

bool NamesAnExistingFile(const std::string& systemName) {
  const std::optional<std::wstring> wide = FileSystemName(systemName);
  if (!wide) return false;
  const DWORD attributes = SystemFileAttributes(*wide);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string CurrentDirectory() {
  // This call counts the terminating NUL, the next one does not, so the resize drops it.
  std::wstring directory(::GetCurrentDirectoryW(0, nullptr), L'\0');
  directory.resize(::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
  return directory.empty() ? "." : Utf8FromWide(directory);
}
