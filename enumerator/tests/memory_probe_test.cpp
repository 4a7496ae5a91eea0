// The memory probe on cgroup trees built by the test: v2 and v1, nested
// groups, groups without a limit, and page cache that the kernel can reclaim;
// the address space it finds under a limit.
#include "memory_probe.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "machine_limits.h"
#include "sanitizer.h"

namespace {

using machine_limits::address_space_room;
using machine_limits::commit_room;
using machine_limits::half_the_machine;

namespace fs = std::filesystem;

constexpr double kMB = 1000000;

// A directory standing for the cgroup mount, removed with the fixture.
class CgroupTree {
 public:
  CgroupTree() {
    char path[] = "/tmp/cgroup-tree-XXXXXX";
    root_ = mkdtemp(path);
  }
  ~CgroupTree() { fs::remove_all(root_); }

  void write(const std::string& file, const std::string& text) {
    const fs::path path = fs::path(root_) / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  CgroupFiles files(const std::string& membership) {
    write("self-cgroup", membership);
    return {root_ + "/self-cgroup", root_ + "/mnt"};
  }

 private:
  std::string root_;
};

using Files = std::vector<std::pair<std::string, std::string>>;

struct RoomCase {
  const char* what;
  const char* membership;  // as /proc/self/cgroup reads
  Files files;             // under the mount root
  double room;             // -1: no limit
};

class CgroupRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(CgroupRoom, IsTheLeastRoomOverTheGroupAndItsParents) {
  const RoomCase& c = GetParam();
  CgroupTree tree;
  for (const auto& [file, text] : c.files) tree.write("mnt/" + file, text);
  EXPECT_DOUBLE_EQ(cgroup_room(tree.files(c.membership)), c.room);
}

// The statistics of a group without page cache.
const char kNoCache[] = "anon 1000\nfile 0\ninactive_file 0\nactive_file 0\n";

INSTANTIATE_TEST_SUITE_P(
    Trees, CgroupRoom,
    ::testing::Values(
        RoomCase{
            "v2: limit less usage",
            "0::/app\n",
            {{"app/memory.max", "300000000\n"}, {"app/memory.current", "100000000\n"}, {"app/memory.stat", kNoCache}},
            200 * kMB},
        RoomCase{"v2: no limit",
                 "0::/app\n",
                 {{"app/memory.max", "max\n"}, {"app/memory.current", "100000000\n"}, {"app/memory.stat", kNoCache}},
                 -1},
        // A group that has written a large file: its usage is mostly page
        // cache, which the kernel reclaims. Shared memory (in "file" and
        // "shmem", not on the file lists) stays used.
        RoomCase{"v2: page cache is room, shared memory is not",
                 "0::/app\n",
                 {{"app/memory.max", "250000000\n"},
                  {"app/memory.current", "249000000\n"},
                  {"app/memory.stat",
                   "anon 9000000\nfile 240000000\nshmem 10000000\ninactive_file 180000000\nactive_file 50000000\n"}},
                 231 * kMB},
        // The parent leaves less than the child's own limit; the root of the
        // hierarchy has no limit files.
        RoomCase{"v2: nested, the parent decides",
                 "0::/session/app\n",
                 {{"session/memory.max", "500000000\n"},
                  {"session/memory.current", "450000000\n"},
                  {"session/memory.stat", kNoCache},
                  {"session/app/memory.max", "200000000\n"},
                  {"session/app/memory.current", "100000000\n"},
                  {"session/app/memory.stat", kNoCache}},
                 50 * kMB},
        RoomCase{"v2: nested, the child decides; a parent without limit",
                 "0::/session/app\n",
                 {{"session/memory.max", "max\n"},
                  {"session/memory.current", "450000000\n"},
                  {"session/memory.stat", kNoCache},
                  {"session/app/memory.max", "200000000\n"},
                  {"session/app/memory.current", "170000000\n"},
                  {"session/app/memory.stat", kNoCache}},
                 30 * kMB},
        // v1 beside an empty unified line (a hybrid mount): the memory
        // controller's subtree totals count, not the group's own fields.
        RoomCase{"v1: limit less usage less the subtree's page cache",
                 "4:memory:/job\n3:cpu,cpuacct:/job\n0::/\n",
                 {{"memory/memory.limit_in_bytes", "9223372036854771712\n"},
                  {"memory/memory.usage_in_bytes", "900000000\n"},
                  {"memory/job/memory.limit_in_bytes", "250000000\n"},
                  {"memory/job/memory.usage_in_bytes", "240000000\n"},
                  {"memory/job/memory.stat",
                   "cache 200000000\nrss 40000000\ninactive_file 1000\nactive_file 1000\n"
                   "total_cache 200000000\ntotal_inactive_file 120000000\ntotal_active_file 70000000\n"}},
                 200 * kMB},
        RoomCase{"v1: nested, the parent decides",
                 "9:memory:/batch/job\n",
                 {{"memory/batch/memory.limit_in_bytes", "400000000\n"},
                  {"memory/batch/memory.usage_in_bytes", "380000000\n"},
                  {"memory/batch/job/memory.limit_in_bytes", "300000000\n"},
                  {"memory/batch/job/memory.usage_in_bytes", "100000000\n"}},
                 20 * kMB},
        // In a container the mount shows the group itself as its root.
        RoomCase{"a group mounted as the root",
                 "0::/outer/container\n",
                 {{"memory.max", "100000000\n"}, {"memory.current", "40000000\n"}, {"memory.stat", kNoCache}},
                 60 * kMB},
        RoomCase{"usage above the limit leaves no room",
                 "0::/app\n",
                 {{"app/memory.max", "100000000\n"}, {"app/memory.current", "120000000\n"}},
                 0},
        RoomCase{"no memory controller", "3:cpu:/job\n0::/\n", {{"cpu/job/cpu.shares", "1024\n"}}, -1}),
    [](const ::testing::TestParamInfo<RoomCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

// What the limits other than the cgroups leave this process now.
double room_besides_cgroups() { return std::min({address_space_room(), commit_room(), half_the_machine()}); }

TEST(MemoryWouldHold, WithinTheCgroupRoomOnly) {
  if (room_besides_cgroups() < 200 * kMB) {
    GTEST_SKIP() << "the machine's limits leave " << static_cast<long>(room_besides_cgroups() / kMB)
                 << " MB, less than this case";
  }
  CgroupTree tree;
  tree.write("mnt/app/memory.max", "200000000\n");
  tree.write("mnt/app/memory.current", "100000000\n");
  tree.write("mnt/app/memory.stat", "inactive_file 20000000\nactive_file 30000000\n");
  const CgroupFiles files = tree.files("0::/app\n");
  // 150 MB of room: the whole of it may be taken, no more.
  EXPECT_TRUE(memory_would_hold(149 * kMB, files));
  EXPECT_FALSE(memory_would_hold(151 * kMB, files));
}

// What is left, as said when a length is refused: never more than is wanted,
// and no more than the cgroup room, half of the machine's memory, or what
// the address space (ulimit -v) and the commit limit (strict overcommit)
// leave, whichever is least.
TEST(MemoryLeft, TheLeastOfWhatIsWantedTheCgroupRoomAndHalfTheMachine) {
  if (room_besides_cgroups() < 200 * kMB) {
    GTEST_SKIP() << "the machine's limits leave " << static_cast<long>(room_besides_cgroups() / kMB)
                 << " MB, less than this case";
  }
  CgroupTree tree;
  tree.write("mnt/app/memory.max", "200000000\n");
  tree.write("mnt/app/memory.current", "50000000\n");
  const CgroupFiles limited = tree.files("0::/app\n");
  EXPECT_EQ(memory_left(100 * kMB, limited), 100 * kMB);
  EXPECT_EQ(memory_left(1e15, limited), 150 * kMB);
  const CgroupFiles unlimited = tree.files("0::/\n");
  // Once before the address space is measured, so that the heap has grown
  // for its file buffers already.
  memory_left(1e15, unlimited);
  const double commit = commit_room();
  const double expected = std::min({address_space_room(), commit, half_the_machine()});
  // The address space is found to the page; other processes may commit
  // memory meanwhile.
  const double tolerance = expected == commit ? 0.01 * commit : sysconf(_SC_PAGESIZE);
  EXPECT_NEAR(memory_left(1e15, unlimited), expected, tolerance);
}

// Under ulimit -v the room is found to the page: it is the limit less what
// the process maps. The rooms are of odd sizes, so that a search in coarser
// steps ends below them.
TEST(MemoryLeft, AnAddressSpaceLimitIsFoundToThePage) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const double page = sysconf(_SC_PAGESIZE);
  // Whole pages, as the kernel maps them.
  const auto pages = [page](double bytes) { return std::floor(bytes / page) * page; };
  const double rooms[] = {pages(50 * kMB) + page, pages(123456789), pages(300 * kMB) - 7 * page};
  const double largest = *std::max_element(std::begin(rooms), std::end(rooms));
  if (std::min(commit_room(), half_the_machine()) < largest + 100 * kMB) {
    GTEST_SKIP() << "the commit limit or the machine leave less than " << static_cast<long>(largest / kMB) << " MB";
  }
  CgroupTree tree;
  const CgroupFiles unlimited = tree.files("0::/\n");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  for (const double room : rooms) {
    SCOPED_TRACE(room);
    memory_left(1e15, unlimited);  // as above: the heap grows first
    const double mapped = machine_limits::proc_field_bytes("/proc/self/status", "VmSize");
    const auto limit = static_cast<rlim_t>(mapped + room);
    if (saved.rlim_max != RLIM_INFINITY && limit > saved.rlim_max) {
      GTEST_SKIP() << "the hard limit of the address space is below " << limit << " bytes";
    }
    const rlimit limited{limit, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    const double left = memory_left(1e15, unlimited);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_EQ(left, room) << std::fixed << left - room << " bytes off";
  }
}

}  // namespace
