// How much memory the program may still take: the machine's memory, what
// its memory cgroups leave, and the address space its limits allow.
#pragma once

#include <string>

// The files the cgroup probe reads; tests point them at fixtures.
struct CgroupFiles {
  std::string membership = "/proc/self/cgroup";  // "hierarchy-ID:controllers:path" lines
  std::string mount_root = "/sys/fs/cgroup";     // v2 at the root, the v1 memory controller in memory/
};

// Bytes that the memory cgroups of the program (v2 or v1), its own group and
// every group above it, still let it take: the least of their limits less
// what they use, page cache that can be reclaimed not counted as used.
// -1 when no group sets a limit.
double cgroup_room(const CgroupFiles& files = CgroupFiles());

// Whether `bytes` more can be held: within half of the machine's memory, the
// room the memory cgroups leave, and the address space that the limits
// (ulimit -v, strict overcommit) allow, which a trial mapping shows.
bool memory_would_hold(double bytes, const CgroupFiles& files = CgroupFiles());

// Bytes that can still be held by the same three measures, counted up to
// `wanted`: less than `wanted` exactly when memory_would_hold(wanted) is
// false. When the address space is short, it is found to the page, in some
// thirty trials.
double memory_left(double wanted, const CgroupFiles& files = CgroupFiles());
