// The memory probe on cgroup trees built by the test: v2 and v1, nested
// groups, groups without a limit, and page cache that the kernel can reclaim.
#include "memory_probe.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/sysinfo.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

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

TEST(MemoryWouldHold, WithinTheCgroupRoomOnly) {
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
// and no more than the cgroup room or half of the machine's memory.
TEST(MemoryLeft, TheLeastOfWhatIsWantedTheCgroupRoomAndHalfTheMachine) {
  CgroupTree tree;
  tree.write("mnt/app/memory.max", "200000000\n");
  tree.write("mnt/app/memory.current", "50000000\n");
  const CgroupFiles limited = tree.files("0::/app\n");
  EXPECT_EQ(memory_left(100 * kMB, limited), 100 * kMB);
  EXPECT_EQ(memory_left(1e15, limited), 150 * kMB);
  struct sysinfo info {};
  ASSERT_EQ(sysinfo(&info), 0);
  const CgroupFiles unlimited = tree.files("0::/\n");
  EXPECT_EQ(memory_left(1e15, unlimited), static_cast<double>(info.totalram) * info.mem_unit / 2);
}

}  // namespace
