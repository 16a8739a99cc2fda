// The README's first command: scripts/run.sh builds the two programs alone and reaches the
// menu in the demo folder, having said where that folder is and what its game is.

#include <signal.h>

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

TEST(RunScriptTest, BuildsAndReachesTheMenuInTheDemoFolder) {
  const fs::path root = fs::path(FIXTURES_DIR).parent_path().parent_path();
  PtyOptions options;
  options.argv = {(root / "scripts" / "run.sh").string()};
  options.cwd = root.string();
  options.set_env = {{"TERM", "xterm-256color"}};
  options.unset_env = {"COMSPEC"};
  PtySession session(options);
  // It builds first: a loaded machine with two cores may take minutes.
  ASSERT_TRUE(WaitForMenu(session, 1, Deadline(240000))) << session.Dump();
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
  ExpectTerminalRestored(session);
  // Printed before the menu, on the screen the player gets back.
  EXPECT_TRUE(session.WaitForText("Demo game folder: ", Deadline(0))) << session.Dump();
  EXPECT_TRUE(fs::exists(root / "build" / "release" / "demo" / "duke3d"));
  EXPECT_TRUE(session.WaitForText("stand-in", Deadline(0))) << session.Dump();
  EXPECT_TRUE(session.WaitForText("scripts/run.sh /path/to/your/game", Deadline(0)))
      << session.Dump();
}

}  // namespace
}  // namespace keldomar::tests
