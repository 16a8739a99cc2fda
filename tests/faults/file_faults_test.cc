// RUNIT.BAT (menu item 4) when the file cannot be written: a read-only disk, a folder in
// its place, a full disk, no free file handle, a file size limit. Each must give its
// message, leave the old file whole and no temporary behind.

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

const std::string kOldFile =
    "@echo off\r\nrem an older file, longer than any new one\r\n" + std::string(300, 'x') + "\r\n";

// A mount over the game folder for one case, undone when it goes.
class Mount {
 public:
  // A read-only view of `folder` over itself.
  static std::unique_ptr<Mount> ReadOnly(const std::string& folder, std::string& why) {
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why = std::string("bind mount: ") + std::strerror(errno);
      return nullptr;
    }
    auto made = std::unique_ptr<Mount>(new Mount(folder));
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why = std::string("read-only remount: ") + std::strerror(errno);
      return nullptr;
    }
    return made;
  }
  // A tmpfs of a few pages over `folder`.
  static std::unique_ptr<Mount> SmallDisk(const std::string& folder, std::string& why) {
    if (mount("keldomar-fault", folder.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
      why = std::string("tmpfs: ") + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<Mount>(new Mount(folder));
  }
  ~Mount() { umount2(folder_.c_str(), MNT_DETACH); }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

 private:
  explicit Mount(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;
};

// Fills what room is left on the disk holding `file`.
void Fill(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string page(4096, 'f');
  while (out.write(page.data(), page.size())) out.flush();
  out.clear();
  while (out.put('f')) out.flush();
}

// The lowest file descriptor number that process `pid` does not have open.
rlim_t LowestFreeDescriptor(pid_t pid) {
  const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
  rlim_t free = 0;
  while (fs::exists(fds / std::to_string(free))) ++free;
  return free;
}

// Sets the soft limit `resource` of the running program to `value`.
::testing::AssertionResult Limit(pid_t pid, int resource, rlim_t value) {
  rlimit now{};
  if (prlimit(pid, static_cast<__rlimit_resource>(resource), nullptr, &now) != 0) {
    return ::testing::AssertionFailure() << "prlimit: " << std::strerror(errno);
  }
  now.rlim_cur = value;
  if (prlimit(pid, static_cast<__rlimit_resource>(resource), &now, nullptr) != 0) {
    return ::testing::AssertionFailure() << "prlimit: " << std::strerror(errno);
  }
  return ::testing::AssertionSuccess();
}

struct Case {
  const char* name;
  const char* message;
  // Prepares the folder before the program starts; returns a mount to keep, and sets
  // `skip` when the system does not allow it.
  std::function<std::unique_ptr<Mount>(GameFolder&, std::string& skip)> prepare;
  // Acts on the running program at the question, just before the file is written.
  std::function<::testing::AssertionResult(const FaultRun&)> at_question;
  bool at_question_limits_descriptors = false;
};

std::unique_ptr<Mount> OldFile(GameFolder& game, std::string&) {
  game.Write("RUNIT.BAT", kOldFile);
  return nullptr;
}

::testing::AssertionResult Nothing(const FaultRun&) {
  return ::testing::AssertionSuccess();
}

TEST(FileFaultTest, UnwritableBatchFileIsFatalAndKeepsTheOldOne) {
  const Case cases[] = {
      {"read-only disk", "Permission denied",
       [](GameFolder& game, std::string& skip) {
         game.Write("RUNIT.BAT", kOldFile);
         return Mount::ReadOnly(game.path(), skip);
       },
       Nothing},
      {"folder in its place", "Path/File access error",
       [](GameFolder& game, std::string&) {
         fs::create_directory(game.PathOf("RUNIT.BAT"));
         game.Write("RUNIT.BAT/kept.txt", "inside the folder\n");
         return std::unique_ptr<Mount>();
       },
       Nothing},
      {"full disk", "Disk full",
       [](GameFolder& game, std::string& skip) {
         auto disk = Mount::SmallDisk(game.path(), skip);
         if (disk) {
           game.Write("RUNIT.BAT", kOldFile);
           Fill(game.PathOf("filler"));
         }
         return disk;
       },
       Nothing},
      {"no free file handle", "Too many files", OldFile,
       [](const FaultRun& run) {
         const pid_t pid = run.ProgramPid();
         if (pid < 0) return ::testing::AssertionFailure() << "keldomar not found";
         return Limit(pid, RLIMIT_NOFILE, LowestFreeDescriptor(pid));
       },
       true},
      {"file size limit", "Disk full", OldFile,
       [](const FaultRun& run) {
         const pid_t pid = run.ProgramPid();
         if (pid < 0) return ::testing::AssertionFailure() << "keldomar not found";
         return Limit(pid, RLIMIT_FSIZE, 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    std::string skip;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtimes need descriptors of their own (a pipe to probe memory, /proc at
    // exit): without one free they report errors that are not there.
    if (c.at_question_limits_descriptors) skip = "sanitizers need free file descriptors";
#endif
    const std::unique_ptr<Mount> mount = skip.empty() ? c.prepare(game, skip) : nullptr;
    if (!skip.empty()) {
      // Mounts need privileges the test may not have; the other cases still run.
      std::printf("[ SKIPPED  ] %s: %s\n", CaseName(c.name).c_str(), skip.c_str());
      continue;
    }
    FaultRun run(CaseName(c.name), game);
    PtySession session(run.Marked(game.KeldomarOptions()));
    ASSERT_TRUE(ChooseItem(session, 4));
    ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kUseMapPrompt); }))
        << session.Dump();
    ASSERT_TRUE(c.at_question(run));
    session.Type("N\r");
    ASSERT_TRUE(WaitForFatalReport(session, c.message)) << session.Dump();
    session.Type(" ");
    run.ExpectExitStatus(1);
    run.ExpectCleanEnding(session);
  }
}

}  // namespace
}  // namespace keldomar::tests
