// What the limits of the machine leave a process, read from getrlimit and
// /proc apart from the programs' own memory probe, so that the tests of the
// memory check can work out what it should find.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <limits>
#include <string>

namespace machine_limits {

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

// The figure of a "Name:   123 kB" line of a /proc file, in bytes; -1 when
// there is no such line.
inline double proc_field_bytes(const char* path, const std::string& name) {
  std::ifstream in(path);
  const std::string key = name + ":";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) * 1024;
  }
  return -1;
}

// What ulimit -v leaves this process: its soft RLIMIT_AS less what it maps.
inline double address_space_room() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  return static_cast<double>(limit.rlim_cur) - proc_field_bytes("/proc/self/status", "VmSize");
}

// What strict overcommit (vm.overcommit_memory = 2) leaves to be committed,
// by any process of the machine.
inline double commit_room() {
  std::ifstream policy("/proc/sys/vm/overcommit_memory");
  int mode = 0;
  if (!(policy >> mode) || mode != 2) return kUnlimited;
  return proc_field_bytes("/proc/meminfo", "CommitLimit") - proc_field_bytes("/proc/meminfo", "Committed_AS");
}

// Half of the machine's memory, the most one calculation may take.
inline double half_the_machine() { return proc_field_bytes("/proc/meminfo", "MemTotal") / 2; }

}  // namespace machine_limits
