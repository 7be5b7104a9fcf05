#include "file/file_system_name_windows.h"

#include <windows.h>

#include "text/wide_text_windows.h"

namespace {

constexpr std::wstring_view kVerbatim = L"\\\\?\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kShare = L"\\\\";

// The name as the system would make it full: against the current folder,
// with forward slashes turned and . and .. parts resolved. Nothing when the
// system cannot make it full.
std::optional<std::wstring> FullPathOf(const std::wstring& name) {
  const DWORD room = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (room == 0) return std::nullopt;
  std::wstring full(room, L'\0');
  const DWORD length = ::GetFullPathNameW(name.c_str(), room, full.data(), nullptr);
  if (length == 0 || length >= room) return std::nullopt;
  full.resize(length);
  return full;
}

}  // namespace

std::optional<std::wstring> FileSystemName(std::string_view utf8) {
  std::optional<std::wstring> name = WideFromUtf8(utf8);
  // A verbatim name or a device's is the system's own already.
  if (!name || name->empty() || name->starts_with(kVerbatim) || name->starts_with(kDevice)) return name;
  const std::optional<std::wstring> full = FullPathOf(*name);
  // Short enough as it is; and what the system cannot make full, it may
  // refuse itself.
  if (!full || full->size() < MAX_PATH || full->starts_with(kVerbatim) || full->starts_with(kDevice)) return name;
  if (full->starts_with(kShare)) return std::wstring(kVerbatim) + L"UNC\\" + full->substr(kShare.size());
  return std::wstring(kVerbatim) + *full;
}
