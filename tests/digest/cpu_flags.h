// The processor's features as the kernel reads them (/proc/cpuinfo): an
// account independent of the program's own CPUID tests.
#pragma once

#include <optional>
#include <set>
#include <string>

// The flags of the first processor, or nothing where the system does not
// say (no /proc/cpuinfo; Windows).
std::optional<std::set<std::string>> KernelCpuFlags();
