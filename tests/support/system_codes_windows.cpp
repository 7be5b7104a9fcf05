/*
 * Defines the same two codes with Windows' own error values.
 */
#include <windows.h>

#include "tests/support/system_codes.h"

const int kCodeNoSuchFile = ERROR_FILE_NOT_FOUND;
const int kCodeReadFailed = ERROR_READ_FAULT;
