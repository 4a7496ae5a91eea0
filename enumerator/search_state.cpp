#include <sys/sysinfo.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "console.h"
#include "search.h"

SearchState search;

void push_unit_fraction() {
  SearchState& s = search;
  const ZZ& x = s.unknowns[s.depth];
  // N := x*N + D, then D := D*x.
  NTL::mul(s.partial_num, s.partial_num, x);
  NTL::add(s.partial_num, s.partial_num, s.partial_den);
  NTL::mul(s.partial_den, s.partial_den, x);
}

void pop_unit_fraction() {
  SearchState& s = search;
  if (s.depth <= 1) {
    NTL::clear(s.partial_num);
    NTL::set(s.partial_den);
    return;
  }
  const ZZ& x = s.unknowns[s.depth];
  // D := D/x, then N := (N - D)/x; both divisions are exact.
  NTL::div(s.partial_den, s.partial_den, x);
  NTL::sub(s.partial_num, s.partial_num, s.partial_den);
  NTL::div(s.partial_num, s.partial_num, x);
}

void reduce_fraction() {
  SearchState& s = search;
  const ZZ g = NTL::GCD(s.p_entered, s.q_entered);
  NTL::div(s.p_reduced, s.p_entered, g);
  NTL::div(s.q_reduced, s.q_entered, g);
}

namespace {

bool read_bytes(const std::string& path, double& value) {
  std::ifstream in(path);
  return static_cast<bool>(in >> value);  // "max" (no limit) reads as nothing
}

// What the memory cgroups of the program (v2 or v1) still let it take: the
// least room of its own group and of every group above it; -1 without limit.
double cgroup_room() {
  double room = -1;
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    // hierarchy-ID:controllers:path
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first == std::string::npos ? first : first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    std::string path = line.substr(second + 1);
    std::string root, limit_name, usage_name;
    if (line.compare(0, first, "0") == 0 && controllers == ",,") {
      root = "/sys/fs/cgroup";
      limit_name = "/memory.max";
      usage_name = "/memory.current";
    } else if (controllers.find(",memory,") != std::string::npos) {
      root = "/sys/fs/cgroup/memory";
      limit_name = "/memory.limit_in_bytes";
      usage_name = "/memory.usage_in_bytes";
    } else {
      continue;
    }
    for (;;) {
      double limit = 0, usage = 0;
      if (read_bytes(root + path + limit_name, limit) && read_bytes(root + path + usage_name, usage)) {
        const double left = std::max(limit - usage, 0.0);
        room = room < 0 ? left : std::min(room, left);
      }
      const std::size_t slash = path.find_last_of('/');
      if (slash == std::string::npos || path == "/") break;
      path.erase(slash);
    }
  }
  return room;
}

// Whether `bytes` of vectors, and as much again for the values they will hold,
// can be had: within half of the machine's memory and of what the memory
// cgroups leave, and within the address space that the limits (ulimit -v,
// strict overcommit) allow, which a trial allocation, never touched, shows.
// The big-integer library ends the program on a failed allocation, so the
// vectors are asked of it only once they are known to fit.
bool memory_would_hold(double bytes) {
  struct sysinfo info {};
  if (sysinfo(&info) == 0 && 2 * bytes >= static_cast<double>(info.totalram) * info.mem_unit) return false;
  const double room = cgroup_room();
  if (room >= 0 && 2 * bytes >= room) return false;
  if (2 * bytes >= static_cast<double>(SIZE_MAX)) return false;
  void* trial = std::malloc(static_cast<std::size_t>(2 * bytes));
  if (trial == nullptr) return false;
  std::free(trial);
  return true;
}

}  // namespace

bool size_search_vectors(std::initializer_list<Vec<ZZ>*> vectors, long n) {
  // A length the memory cannot hold is refused before it is tried. Vectors
  // that hold n+1 entries already need no new memory (the lengths that the
  // minimal-length finder tries one after another, mostly).
  bool grows = false;
  for (const Vec<ZZ>* v : vectors) grows = grows || v->allocated() < n + 1;
  const double bytes = static_cast<double>(vectors.size()) * static_cast<double>(n + 1) * sizeof(ZZ);
  if (grows && !memory_would_hold(bytes)) {
    for (Vec<ZZ>* v : vectors) v->kill();
    return false;
  }
  try {
    for (Vec<ZZ>* v : vectors) {
      v->SetLength(n + 1);
      for (long i = 0; i <= n; ++i) NTL::clear((*v)[i]);
    }
  } catch (const std::bad_alloc&) {
    for (Vec<ZZ>* v : vectors) v->kill();
    return false;
  }
  return true;
}

void release_search_vectors() {
  SearchState& s = search;
  for (Vec<ZZ>* v : {&s.unknowns, &s.lower_bounds, &s.last_shown, &s.start_seq, &s.stop_seq}) v->kill();
#ifdef __GLIBC__
  // Hand the freed values of a long vector back to the system as well.
  malloc_trim(0);
#endif
}
