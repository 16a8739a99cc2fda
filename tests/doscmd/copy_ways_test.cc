// A copy lets the file systems move the bytes where they can: shared blocks, a copy inside
// the kernel, or reading and writing. Each way must give the same file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "doscmd/doscmd_run.h"
#include "doscmd/scoped_mount.h"
#include "dosfs/replace_file.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopied = "        1 file(s) copied\n";

// More than one buffer's worth, of an odd size, and no two buffers alike.
std::string Content() {
  // 3 MiB and 17 bytes, 3145745 in all, so the last read or write is a short one.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  unsigned value = 12345;
  // A fixed start value makes every call return the same bytes, so a failure can be repeated.
  for (char& byte : bytes) {
    value = value * 1103515245u + 12345u;
    // Takes the top byte, because the low bits of such a generator repeat after very short
    // periods. The multiplication above may overflow: unsigned arithmetic wraps.
    byte = static_cast<char>(value >> 24);
  }
  return bytes;
}

TEST(CopyWaysTest, EveryPairOfFileSystemsGivesTheSameFile) {
  TempFolder folder;
  fs::create_directory(folder.path() / "ram");
  // tmpfs shares no blocks; between two file systems the kernel may not copy either.
  ScopedMount tmpfs(folder.path() / "ram", "tmpfs", "tmpfs", 0, "size=32m");
  if (!tmpfs.ok()) GTEST_SKIP() << "cannot mount a tmpfs here (" << tmpfs.error() << ")";
  const std::string content = Content();
  WriteFile(folder.path() / "disk.bin", content);
  // Written after the mount, or the tmpfs would hide it. With the two copies made below, three
  // files of about 3.1 MB have to fit into the 32 MB.
  WriteFile(folder.path() / "ram" / "ram.bin", content);
  const struct {
    const char* name;
    const char* line;
    // The same file the line names as destination, but with the host's separator, as the test
    // opens it itself. Each case has its own target, so none can pass on the result of another.
    const char* target;
  } cases[] = {
      {"disk to disk", "copy disk.bin copy.bin", "copy.bin"},
      {"within the tmpfs", "copy ram\\ram.bin ram\\copy.bin", "ram/copy.bin"},
      {"disk to tmpfs", "copy disk.bin ram\\from-disk.bin", "ram/from-disk.bin"},
      {"tmpfs to disk", "copy ram\\ram.bin from-ram.bin", "from-ram.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunDoscmd(folder.path(), {"/C", c.line}).output, kCopied);
    EXPECT_EQ(ReadFile(folder.path() / c.target), content);
  }
}

TEST(CopyWaysTest, SourcesOfUnknownSizeAreReadToTheEnd) {
  TempFolder folder;
  {
    SCOPED_TRACE("a /proc file, which says it is empty");
    std::ifstream in("/proc/version");
    std::stringstream expected;
    expected << in.rdbuf();
    // An empty expectation would also match a copy that trusted the reported size and read
    // nothing.
    ASSERT_FALSE(expected.str().empty()) << "no /proc/version to copy";
    dosfs::ReplaceWithCopy("/proc/version", folder.path() / "version");
    EXPECT_EQ(ReadFile(folder.path() / "version"), expected.str());
  }
  {
    SCOPED_TRACE("a fifo");
    const fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string content = Content();
    // Opening a fifo blocks until the other end is open too, so the writer needs its own thread.
    // The stream is a temporary, closed at the end of the statement, which gives the reader its
    // end of file.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << content; });
    dosfs::ReplaceWithCopy(fifo, folder.path() / "from-fifo");
    writer.join();
    EXPECT_EQ(ReadFile(folder.path() / "from-fifo"), content);
  }
}

// True when every extent of `file` shares its blocks with another file.
bool SharesAllBlocks(const fs::path& file) {
  constexpr std::size_t kExtents = 64;
  // One zeroed block holds the header and the extent array that follows it. The zeros also make
  // the query start at offset 0.
  std::vector<char> buffer(sizeof(fiemap) + kExtents * sizeof(fiemap_extent));
  auto* map = reinterpret_cast<fiemap*>(buffer.data());
  map->fm_length = FIEMAP_MAX_OFFSET;
  // Has the file's data written out first, so that freshly copied data already has its blocks when
  // the map is read.
  map->fm_flags = FIEMAP_FLAG_SYNC;
  map->fm_extent_count = kExtents;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool mapped = ioctl(fd, FS_IOC_FIEMAP, map) == 0;
  close(fd);
  // Without this check a file with no extents would pass the loop below untested and count as
  // shared.
  if (!mapped || map->fm_mapped_extents == 0) return false;
  for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
    if ((map->fm_extents[i].fe_flags & FIEMAP_EXTENT_SHARED) == 0) return false;
  }
  return true;
}

bool Found(const char* program) {
  // Searches fixed folders instead of PATH, which often lacks the sbin folders for ordinary users.
  for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    if (access((std::string(folder) + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

TEST(CopyWaysTest, BlockSharingFileSystemSharesTheBlocks) {
  if (!Found("mkfs.btrfs")) GTEST_SKIP() << "no mkfs.btrfs to make a block-sharing file system";
  TempFolder folder;
  const fs::path image = folder.path() / "btrfs.img";
  const fs::path disk = folder.path() / "disk";
  fs::create_directory(disk);
  std::ofstream(image).close();
  // Growing the empty file gives a 128 MiB image without writing that much data.
  fs::resize_file(image, 128 * 1024 * 1024);
  const std::string quiet = " >/dev/null 2>&1";
  if (std::system(("mkfs.btrfs -q " + image.string() + quiet).c_str()) != 0) {
    GTEST_SKIP() << "mkfs.btrfs failed";
  }
  if (std::system(("mount -o loop " + image.string() + " " + disk.string() + quiet).c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a loop image here";
  }
  // Declared after folder, so it unmounts before the folder is removed, also when an assertion
  // fails. MNT_DETACH lets the unmount go through even while something still uses the file system.
  struct Unmount {
    const fs::path& where;
    ~Unmount() { umount2(where.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string content = Content();
  WriteFile(disk / "tiles000.new", content);
  EXPECT_EQ(RunDoscmd(disk, {"/C", "copy tiles000.new tiles000.art"}).output, kCopied);
  EXPECT_EQ(ReadFile(disk / "tiles000.art"), content);
  // Equal content would also come from plain reading and writing; only the extent flags show that
  // the blocks were shared.
  EXPECT_TRUE(SharesAllBlocks(disk / "tiles000.art"));
}

}  // namespace
}  // namespace doscmd::tests
