/*
 * Defines the expected codes as errno values, for POSIX systems.
 */
#include <cerrno>

#include "tests/support/system_codes.h"

const int kCodeNoSuchFile = ENOENT;
const int kCodeReadFailed = EIO;
