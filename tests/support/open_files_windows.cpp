/*
 * Asks Windows for the process's handle count, which covers more than files.
 */
#include <windows.h>

#include "tests/support/temp_dir.h"

int OpenDescriptorCount() {
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
}
