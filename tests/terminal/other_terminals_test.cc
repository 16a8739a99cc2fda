// The DOS screen on terminals other than an 80 x 25 xterm in UTF-8: a larger window, GNU
// screen (whose erase leaves its own background), a locale in ISO-8859-1, and a terminal
// that cannot show the screen at all.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScreenSession = "keldomar-test";

// True when `program` is found on PATH.
bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Cells outside the top-left 80 x 25 that show anything, listed for a failure message.
std::string CellsBeyondTheDosScreen(const PtySession& session) {
  std::string found;
  for (int row = 1; row <= session.rows(); ++row) {
    for (int col = 1; col <= session.cols(); ++col) {
      if ((row > 25 || col > 80) && !session.Cell(row, col).blank()) {
        found += " " + std::to_string(row) + "," + std::to_string(col);
      }
    }
  }
  return found;
}

TEST(OtherTerminalsTest, ALargerTerminalShowsTheDosScreenAlone) {
  GameFolder game;
  // More maps than 25 rows hold, listed wide: the listing must scroll within the DOS screen.
  for (int n = 1; n <= 152; ++n) game.Write("LEVEL" + std::to_string(n) + ".MAP", "map");
  PtyOptions options = game.KeldomarOptions();
  options.rows = 60;
  options.cols = 200;
  PtySession session(options);
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "?"));
  // The listing may stop at each page: a key goes on, until the prompt stands again.
  ASSERT_TRUE(session.WaitUntil([&] {
    EXPECT_EQ(CellsBeyondTheDosScreen(session), "") << session.Dump();
    if (AtPrompt(session, kPauseText)) session.Type(" ");
    return CountRows(session, kMapHint) == 1 && AtPrompt(session, kMapPrompt) &&
           RowStarting(session, "LEVEL") > 0;
  })) << session.Dump();
  EXPECT_LE(session.cursor_row(), 24);
  EXPECT_EQ(CellsBeyondTheDosScreen(session), "") << session.Dump();

  session.Type("EXIT");
  session.Type(kEnter);
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  ExpectFrameAndMenu(session);
  EXPECT_EQ(CellsBeyondTheDosScreen(session), "") << session.Dump();
  EXPECT_EQ(game.CommandLines(), std::vector<std::string>{kListing});
}

TEST(OtherTerminalsTest, EveryCellIsBlackInGnuScreen) {
  if (!OnPath("screen")) GTEST_SKIP() << "GNU screen is not installed (Debian package screen)";
  GameFolder game;
  const fs::path own = fs::path(game.path()).parent_path();
  const fs::path sockets = own / "screen-sockets";
  fs::create_directory(sockets);
  chmod(sockets.c_str(), 0700);  // screen refuses a socket folder others can reach
  const fs::path settings = own / "screenrc";
  // Without a terminal (its client gone, however the test ended) the session ends too,
  // instead of going on detached with keldomar in it.
  std::ofstream(settings) << "startup_message off\nautodetach off\n";

  PtyOptions options = game.KeldomarOptions();
  options.argv = {"screen", "-S", kScreenSession, "-c", settings.string(), KELDOMAR_BIN};
  options.set_env.emplace_back("SCREENDIR", sockets.string());
  options.set_env.emplace_back("SYSSCREENRC", "/dev/null");
  // Killing the session's client would leave screen's own server running, with keldomar
  // in it: whatever way the test ends, the session is told to quit.
  const std::unique_ptr<const fs::path, void (*)(const fs::path*)> quit(
      &sockets, [](const fs::path* folder) {
        const std::string command = "SCREENDIR='" + folder->string() + "' screen -S " +
                                    kScreenSession + " -X quit >/dev/null 2>&1";
        (void)!std::system(command.c_str());
      });
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  // Cell by cell, colour by colour, with a black background over all 80 x 25 cells.
  ExpectFrameAndMenu(session);

  session.Type(kDown);
  ASSERT_TRUE(WaitForMenu(session, 2)) << session.Dump();
  ExpectFrameAndMenu(session, 2);

  session.Type(kUp);
  session.Type(kUp);
  ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
  session.Type("y");
  session.Type(kEnter);
  EXPECT_EQ(session.WaitExit(), 0);
}

// A row of the frame as the terminal's line-drawing set shows it: single lines only.
std::string SingleLined(std::string row) {
  const std::pair<std::string_view, std::string_view> lines[] = {
      {"╔", "┌"}, {"╗", "┐"}, {"╚", "└"}, {"╝", "┘"}, {"═", "─"}, {"║", "│"}};
  for (const auto& [double_line, single_line] : lines) {
    for (std::size_t at = row.find(double_line); at != std::string::npos;
         at = row.find(double_line, at)) {
      row.replace(at, double_line.size(), single_line);
    }
  }
  return row;
}

// The frame and menu in an ISO-8859-1 locale named `locale`, read from LOCPATH `locales`.
void ExpectReadableFrameIn(const std::string& locale, const fs::path& locales) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.set_env.emplace_back("LOCPATH", locales.string());
  options.set_env.emplace_back("LC_ALL", locale);
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.RowText(5).find("MAIN MENU") != std::string::npos &&
           session.cursor_row() == 14 && session.cursor_col() == 1;
  })) << session.Dump();

  // The double-lined box drawn with the terminal's single lines, every row in place.
  for (int row = 1; row <= 25; ++row) {
    if (row != 3) {
      EXPECT_EQ(session.RowText(row), SingleLined(ExpectedMenuRow(row))) << row;
    }
  }
  EXPECT_NE(session.RowText(5).find("*MAIN MENU*"), std::string::npos);
  // Nothing reached the terminal as UTF-8: it would show as accented letters and C1 codes.
  for (unsigned char byte : session.output()) {
    ASSERT_LT(byte, 0x80) << "a byte outside ASCII in:\n" << session.Dump();
  }

  session.Type(kUp);
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
  session.Type("y");
  session.Type(kEnter);
  EXPECT_EQ(session.WaitExit(), 0);
  ExpectTerminalRestored(session);
}

TEST(OtherTerminalsTest, AnIsoLatin1LocaleGetsAReadableFrame) {
  // Named with its character set, the locale need not even be installed.
  ExpectReadableFrameIn("en_US.ISO-8859-1", "/nonexistent");
  // Named without, its character set is the installed locale's own.
  GameFolder scratch;
  const fs::path locales = fs::path(scratch.path()).parent_path() / "locales";
  fs::create_directory(locales);
  const std::string build =
      "localedef -i en_US -f ISO-8859-1 '" + (locales / "en_US").string() + "' >/dev/null 2>&1";
  if (!OnPath("localedef") || std::system(build.c_str()) != 0) {
    GTEST_SKIP() << "no ISO-8859-1 locale can be built here (localedef and Debian's locales)";
  }
  ExpectReadableFrameIn("en_US", locales);
}

// A name typed in the terminal's own encoding reaches the game as the launcher hands every
// name on, as in a UTF-8 terminal.
TEST(OtherTerminalsTest, AnIsoLatin1TerminalTypesAccentedNames) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.set_env.emplace_back("LC_ALL", "en_US.ISO-8859-1");
  PtySession session(options);
  // The menu in the terminal's single lines, highlight on the first item.
  auto at_menu = [&] {
    return session.RowText(5).find("MAIN MENU") != std::string::npos &&
           session.cursor_row() == 14 && session.cursor_col() == 1;
  };
  ASSERT_TRUE(session.WaitUntil(at_menu)) << session.Dump();
  session.Type(kDown);
  session.Type(kEnter);
  ASSERT_TRUE(Answer(session, kMapPrompt,
                     "\xe9"
                     "1.map"));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(session.WaitUntil(at_menu)) << session.Dump();
  EXPECT_EQ(game.GameRuns(), std::vector<std::string>{"[-map] [é1.map] [/xgungame.con]"});
}

TEST(OtherTerminalsTest, ADumbTerminalIsRefusedWithOneLine) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.set_env.emplace_back("TERM", "dumb");
  PtySession session(options);
  EXPECT_EQ(session.WaitExit(), 2);
  EXPECT_EQ(session.RowText(1),
            "keldomar needs a terminal that can move the cursor; TERM=dumb cannot");
  EXPECT_EQ(session.RowText(2), "");
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "escape codes sent";
  EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());
}

}  // namespace
}  // namespace keldomar::tests
