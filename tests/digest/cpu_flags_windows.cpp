#include "tests/digest/cpu_flags.h"

// Windows gives no account of the processor's features beside CPUID's own,
// which is what the program asks: the checks that need one skip, and say so.
std::optional<std::set<std::string>> KernelCpuFlags() { return std::nullopt; }
