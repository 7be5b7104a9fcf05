// The system's error codes the tests expect from the file layer, which
// differ between platforms (errno values on POSIX systems, Windows' own).
#pragma once

extern const int kCodeNoSuchFile;        // the file does not exist
extern const int kCodeReadFailed;        // what the fake reads make a read fail with
