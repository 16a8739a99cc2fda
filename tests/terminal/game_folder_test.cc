// The test game folder and its recording stand-ins, run through the real doscmd: the
// launch tests read their logs, so the logs must show exactly what ran.

#include "support/game_folder.h"

#include "gtest/gtest.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

// The recorder is started directly, without keldomar, twice in one game folder, so its logs must
// build up in order. A command line is logged whole, while a game start is logged as its separate
// arguments, each in brackets. A start without arguments leaves one empty entry, which differs
// from no entry at all.
TEST(GameFolderTest, RecordsEachCommandLineAndEachGameStart) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  const std::string comspec = std::string(FIXTURES_DIR) + "/bin/comspec_recorder";
  for (const char* line : {"duke3d -map E1L1.MAP /xgungame.con", "duke3d"}) {
    SCOPED_TRACE(line);
    // The whole command line travels as a single argument after /C.
    options.argv = {comspec, "/C", line};
    PtySession session(options);
    EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
  }
  EXPECT_EQ(game.CommandLines(),
            (std::vector<std::string>{"duke3d -map E1L1.MAP /xgungame.con", "duke3d"}));
  EXPECT_EQ(game.GameRuns(), (std::vector<std::string>{"[-map] [E1L1.MAP] [/xgungame.con]", ""}));
}

TEST(GameFolderTest, InterpreterStandInLogsArgumentsItDidNotExpect) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.argv = {std::string(FIXTURES_DIR) + "/bin/comspec_recorder", "/C", "echo", "two"};
  PtySession session(options);
  // The exit status does not matter here; waiting makes sure the log is finished before it is
  // read.
  session.WaitExit();
  EXPECT_EQ(game.CommandLines(),
            (std::vector<std::string>{"unexpected arguments (3): [/C] [echo] [two]"}));
}

TEST(GameFolderTest, HoldsTheGameAndPatchFiles) {
  GameFolder game;
  EXPECT_EQ(game.Read("tiles006.art"), "game art 006\n");
  EXPECT_EQ(game.Read("tiles006.new"), "KELDOMAR art 006\n");
  EXPECT_TRUE(game.Read("gungame.con").has_value());
  // Read gives no value for a file that is absent, so this shows that the folder starts without a
  // RUNIT.BAT.
  EXPECT_FALSE(game.Read("RUNIT.BAT").has_value());
  EXPECT_TRUE(game.GameRuns().empty());
}

}  // namespace
}  // namespace keldomar::tests
