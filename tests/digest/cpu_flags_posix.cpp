/*
 * Splits the first line of /proc/cpuinfo that starts with "flags" into a set of words after its
 * colon; an unreadable file or no such line gives nothing.
 */
#include "tests/digest/cpu_flags.h"

#include <fstream>
#include <sstream>

std::optional<std::set<std::string>> KernelCpuFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::set<std::string> flags;
    for (std::string flag; words >> flag;) flags.insert(flag);
    return flags;
  }
  return std::nullopt;
}
