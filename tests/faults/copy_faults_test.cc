// A copy ended while it runs, by doscmd alone or through the launcher: the program goes,
// the target stays whole and no temporary is left behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

constexpr int kHangup = -1;  // the terminal is closed instead of a signal being sent

// A copy's source that gives its bytes only when the test writes them: a fifo in place of
// the file, so that a copy from it is in progress for as long as the test likes. The file
// comes back with Restore(), which only a copy that has ended can no longer see.
class HeldSource {
 public:
  explicit HeldSource(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    content_ = content.str();
    EXPECT_EQ(unlink(path_.c_str()), 0) << std::strerror(errno);
    EXPECT_EQ(mkfifo(path_.c_str(), 0644), 0) << std::strerror(errno);
  }
  ~HeldSource() { Restore(); }
  HeldSource(const HeldSource&) = delete;
  HeldSource& operator=(const HeldSource&) = delete;

  // Waits until the copy has opened the fifo, then gives it a first part of the bytes.
  ::testing::AssertionResult Feed(PtySession& session) {
    // Until a reader has opened the fifo, opening it for writing without waiting fails with
    // ENXIO.
    WaitFor(session, [&] {
      fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return fd_ >= 0 || errno != ENXIO;
    });
    if (fd_ < 0) return ::testing::AssertionFailure() << "the copy never opened " << path_;
    if (write(fd_, content_.data(), 1) != 1) {
      return ::testing::AssertionFailure() << "write: " << std::strerror(errno);
    }
    return ::testing::AssertionSuccess();
  }

  void Restore() {
    if (restored_) return;
    restored_ = true;
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
    std::ofstream(path_, std::ios::binary) << content_;
  }

 private:
  std::string path_;
  std::string content_;
  int fd_ = -1;
  bool restored_ = false;
};

// True while a replacement's temporary (a hidden ".tmp" file) stands in `folder`.
bool TemporaryStands(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.ends_with(".tmp")) return true;
  }
  return false;
}

void End(PtySession& session, int how) {
  if (how == kHangup) {
    session.CloseMaster();
  } else if (how == SIGINT) {
    session.Type(kCtrlC);
  } else {
    session.Signal(how);
  }
}

TEST(CopyFaultTest, DoscmdEndedDuringACopyLeavesNoTemporary) {
  const struct {
    const char* name;
    int how;
    int ending_signal;
  } cases[] = {
      {"Ctrl-C typed", SIGINT, SIGINT},
      {"SIGTERM", SIGTERM, SIGTERM},
      {"SIGHUP", SIGHUP, SIGHUP},
      {"hangup", kHangup, SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder scratch;
    const std::string folder = scratch.path().string();
    std::ofstream(folder + "/tiles000.new") << "new art";
    std::ofstream(folder + "/TILES000.ART") << "old art";
    HeldSource source(folder + "/tiles000.new");
    PtyOptions options;
    options.argv = {DOSCMD_BIN, "/C", kCopy000};
    options.cwd = folder;
    PtySession session(options);
    ASSERT_TRUE(source.Feed(session));
    ASSERT_TRUE(WaitFor(session, [&] { return TemporaryStands(folder); }));
    End(session, c.how);
    EXPECT_EQ(session.WaitExit(), 128 + c.ending_signal);
    source.Restore();
    EXPECT_EQ(FolderContent(folder),
              (std::map<std::string, std::string>{{"TILES000.ART", "old art"},
                                                  {"tiles000.new", "new art"}}));
  }
}

TEST(CopyFaultTest, LaunchCopyEndedLeavesNoTemporary) {
  const struct {
    const char* name;
    int how;
  } cases[] = {
      {"Ctrl-C typed", SIGINT},  // the copy's alone: the launch goes on
      {"SIGTERM", SIGTERM},
      {"hangup", kHangup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    FaultRun run(CaseName(c.name), game);
    run.MayChange("tiles006.art");
    run.MayChange("tiles009.art");
    HeldSource source(game.PathOf("tiles000.new"));
    PtySession session(run.Marked(game.KeldomarOptions()));
    ASSERT_TRUE(ChooseItem(session, 1));
    ASSERT_TRUE(source.Feed(session)) << session.Dump();
    ASSERT_TRUE(WaitFor(session, [&] { return TemporaryStands(game.path()); })) << session.Dump();
    End(session, c.how);
    if (c.how == SIGINT) {
      // The rest of the launch runs only once the interrupted copy has gone.
      ASSERT_TRUE(GetThroughPause(session));
      source.Restore();
      ASSERT_TRUE(BackAtMenu(session, 9));
      session.Type(kUp);
      ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
      session.Type(kEnter);
      ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
      session.Type("y\r");
    } else {
      session.WaitExit(Deadline(10000));
      source.Restore();
    }
    run.ExpectCleanEnding(session, /*hung_up=*/c.how == kHangup);
  }
}

}  // namespace
}  // namespace keldomar::tests
