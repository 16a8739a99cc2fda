// Where the real keldomar finds its interpreter without COMSPEC: beside itself, then on
// PATH; with none at all, the fatal report and then a line saying what is missing.

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

// keldomar installed alone in `folder`, with no doscmd beside it.
std::string InstallLauncherAlone(const fs::path& folder) {
  fs::create_directories(folder);
  fs::copy_file(KELDOMAR_BIN, folder / "keldomar");
  return (folder / "keldomar").string();
}

TEST(InterpreterLookupTest, DoscmdOnPathServesALauncherInstalledAlone) {
  GameFolder game;
  const fs::path tools = fs::path(game.path()) / "tools";
  fs::create_directories(tools);
  fs::create_symlink(DOSCMD_BIN, tools / "doscmd");
  PtyOptions options = game.KeldomarOptionsWithoutComspec();
  options.argv = {InstallLauncherAlone(fs::path(game.path()) / "alone")};
  options.set_env.emplace_back(
      "PATH", "relative:" + fs::path(game.path()).string() + "/nowhere:" + tools.string());
  PtySession session(options);
  ASSERT_TRUE(HelpPageRunsThroughTheInterpreter(session));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitExit(), 0);
  ExpectTerminalRestored(session);
}

TEST(InterpreterLookupTest, NoInterpreterAnywhereIsFatalAndSaysWhatIsMissing) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptionsWithoutComspec();
  options.argv = {InstallLauncherAlone(fs::path(game.path()) / "alone")};
  options.set_env.emplace_back("PATH", fs::path(game.path()).string() + "/nowhere");
  PtySession session(options);
  ASSERT_TRUE(ChooseItem(session, 6));
  ASSERT_TRUE(WaitForFatalReport(session, "Illegal function call")) << session.Dump();
  session.Type("x");
  EXPECT_EQ(session.WaitExit(), 1);
  ExpectTerminalRestored(session);
  // On the screen the player had: the report again, then what is missing.
  const int report = RowStarting(session, "keldomar: Illegal function call in module KELDOMAR");
  ASSERT_GT(report, 0) << session.Dump();
  EXPECT_EQ(session.RowText(report + 1).rfind("keldomar: no command interpreter: doscmd", 0), 0u)
      << session.Dump();
}

}  // namespace
}  // namespace keldomar::tests
