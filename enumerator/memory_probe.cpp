#include "memory_probe.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

// The first number of a file; false when there is none ("max", no file).
bool read_number(const std::string& path, double& value) {
  std::ifstream in(path);
  return static_cast<bool>(in >> value);
}

// The sum of two fields of a memory.stat file; 0 when it cannot be read.
double stat_sum(const std::string& path, const std::string& first, const std::string& second) {
  std::ifstream in(path);
  std::string key;
  double value = 0, sum = 0;
  while (in >> key >> value) {
    if (key == first || key == second) sum += value;
  }
  return sum;
}

// Where a hierarchy keeps a group's limit, its usage and its statistics.
//
// Page cache on the file LRU lists (inactive_file, active_file) is reclaimed
// by the kernel before the group runs out of memory: clean pages are dropped,
// dirty ones written back first. So it is room, not use. Shared memory and
// tmpfs pages are not on those lists (they are kept with anonymous memory, as
// swap-backed pages) and stay counted as used, as does kernel memory: even
// "reclaimable" slab is not sure to be freed. In v1 the plain fields cover
// the group's own pages and the total_ ones its whole subtree, which is what
// usage_in_bytes counts; v2's fields cover the subtree already.
struct Hierarchy {
  const char* dir;  // under the mount root
  const char* limit;
  const char* usage;
  const char* inactive_file;
  const char* active_file;
};
const Hierarchy kUnified = {"", "/memory.max", "/memory.current", "inactive_file", "active_file"};
const Hierarchy kMemoryV1 = {"/memory", "/memory.limit_in_bytes", "/memory.usage_in_bytes", "total_inactive_file",
                             "total_active_file"};

// Half of the machine's memory, the most one calculation may take; -1 when
// it cannot be read.
double half_machine_memory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return -1;
  return static_cast<double>(info.totalram) * info.mem_unit / 2;
}

// Whether the address space can take `bytes` more. The trial is a private
// writable mapping that is never touched, so it costs no memory (a block
// from malloc could be filled at once, as MALLOC_PERTURB_ does). It counts
// against ulimit -v, and under strict overcommit against the commit limit,
// which ignores MAP_NORESERVE; otherwise MAP_NORESERVE spares it the
// kernel's guess at what the machine can hold, half of which is checked
// anyway.
bool address_space_holds(double bytes) {
  if (bytes >= static_cast<double>(SIZE_MAX)) return false;
  const auto size = static_cast<std::size_t>(bytes);
  if (size == 0) return true;
  void* trial = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (trial == MAP_FAILED) return false;
  munmap(trial, size);
  return true;
}

}  // namespace

double cgroup_room(const CgroupFiles& files) {
  double room = -1;
  std::ifstream groups(files.membership);
  std::string line;
  while (std::getline(groups, line)) {
    // hierarchy-ID:controllers:path
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first == std::string::npos ? first : first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    const Hierarchy* h = nullptr;
    if (line.compare(0, first, "0") == 0 && controllers == ",,") {
      h = &kUnified;
    } else if (controllers.find(",memory,") != std::string::npos) {
      h = &kMemoryV1;
    } else {
      continue;
    }
    // The group and each group above it, up to the root. In a container the
    // mount may show the group itself as the root: the levels that do not
    // exist below it are passed over.
    std::string path = line.substr(second + 1);
    for (;;) {
      const std::string dir = files.mount_root + h->dir + path;
      double limit = 0, usage = 0;
      if (read_number(dir + h->limit, limit) && read_number(dir + h->usage, usage)) {
        const double used = std::max(usage - stat_sum(dir + "/memory.stat", h->inactive_file, h->active_file), 0.0);
        const double left = std::max(limit - used, 0.0);
        room = room < 0 ? left : std::min(room, left);
      }
      const std::size_t slash = path.find_last_of('/');
      if (slash == std::string::npos || path == "/") break;
      path.erase(slash);
    }
  }
  return room;
}

double memory_left(double wanted, const CgroupFiles& files) {
  double left = wanted;
  const double half = half_machine_memory();
  if (half >= 0) left = std::min(left, half);
  const double room = cgroup_room(files);
  if (room >= 0) left = std::min(left, room);
  if (address_space_holds(left)) return left;
  // The largest trial that succeeds, in whole pages: the kernel maps whole
  // pages, so that is as fine as the room can be told.
  const double page = static_cast<double>(sysconf(_SC_PAGESIZE));
  double held = 0, refused = std::ceil(left / page);
  while (refused - held > 1) {
    const double middle = std::floor((held + refused) / 2);
    (address_space_holds(middle * page) ? held : refused) = middle;
  }
  return held * page;
}

bool memory_would_hold(double bytes, const CgroupFiles& files) { return memory_left(bytes, files) >= bytes; }
