// keldomar.exe under Wine in a pseudo-terminal, with Wine's own cmd.exe doing the commands
// and a stand-in duke3d.exe that records its command line. Wine's console draws the
// program's cells onto the terminal itself, so these runs see the cell-by-cell back end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"
#include "version.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

constexpr Deadline kWineStart{30000};  // a cold wineserver takes seconds
constexpr std::string_view kWineCmd = "C:\\windows\\system32\\cmd.exe";
constexpr std::string_view kPressAnyKey = "Press any key to continue";
constexpr std::string_view kExpectedRunit =
    "@echo off\r\n"
    "copy tiles000.new tiles000.art\r\n"
    "copy tiles006.new tiles006.art\r\n"
    "copy tiles009.new tiles009.art\r\n"
    " \r\n"
    "duke3d -map e1l1.map /xgungame.con\r\n";

// The Windows name of a path on the Unix side: Wine's drive Z: is the root.
std::string WindowsPath(const fs::path& path) {
  std::string name = "Z:" + fs::absolute(path).string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A copy of the fixture game folder with the stand-in duke3d.exe, and the game's log
// outside it.
class WineGame : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = root_ / "game";
    fs::copy(fs::path(FIXTURES_DIR) / "game", game_, fs::copy_options::recursive);
    fs::copy_file(WINDOWS_DUKE3D, game_ / "duke3d.exe");
    log_ = root_ / "game.log";
  }

  PtyOptions Wine(std::vector<std::string> args) const {
    PtyOptions options;
    // Without address space randomisation: a randomised layout now and then takes the
    // fixed address of Wine's shared user data, and Wine ends before the program starts.
    options.argv = {SETARCH_PROGRAM, "x86_64", "-R", WINE_PROGRAM};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.cwd = game_.string();
    // COMSPEC is Wine's own: Wine sets it to its cmd.exe over any from the Unix side.
    options.set_env = {{"WINEDEBUG", "-all"}, {"KELDOMAR_TEST_LOG", WindowsPath(log_)}};
    return options;
  }
  PtyOptions Keldomar() const { return Wine({WINDOWS_KELDOMAR}); }

  std::vector<std::string> GameRuns() const { return Lines(ReadAll(log_)); }
  bool ArtIsPatched(bool patched) const {
    for (const char* art : {"tiles000", "tiles006", "tiles009"}) {
      const std::string now = ReadAll(game_ / (std::string(art) + ".art"));
      const std::string fixture =
          ReadAll(fs::path(FIXTURES_DIR) / "game" / (std::string(art) + ".art"));
      const std::string patch = ReadAll(game_ / (std::string(art) + ".new"));
      if (now != (patched ? patch : fixture)) return false;
    }
    return true;
  }

  TempFolder folder_{"keldomar-wine"};
  const fs::path root_ = folder_.path();
  fs::path game_;
  fs::path log_;
};

// The colour a DOS colour number shows as through Wine's console: Wine draws colour 7 in
// the terminal's default colour rather than naming it.
bool ShowsDosColour(const ScreenCell& cell, int dos_colour) {
  if (dos_colour == 7 && cell.fg == kDefaultColour) return true;
  return cell.fg == AnsiForDos(dos_colour);
}

// The menu item drawn in colour 6 (HighlightedItem wants colour 7 named, which Wine does
// not do); 0 when none or more than one is.
int Highlighted(const PtySession& session) {
  int highlighted = 0;
  for (int item = 1; item <= kMenuItems; ++item) {
    const std::string_view text = kMenuItemTexts[item - 1];
    const int first = 2 + static_cast<int>(text.find_first_not_of(' '));
    if (!ShowsDosColour(session.Cell(kFirstItemRow + item - 1, first), 6)) continue;
    if (highlighted != 0) return 0;
    highlighted = item;
  }
  return highlighted;
}

// Waits for Wine's run to end: the program, and after it the console host, which puts the
// terminal's settings back and draws what is left on the screen once its client has ended.
// Returns the program's exit code.
int WaitWineExit(PtySession& session) {
  const int code = session.WaitExit(kWineStart);
  EXPECT_TRUE(session.WaitSessionEnd(kWineStart));
  return code;
}

// The menu is up and Wine's console host has the terminal (no echo, key by key). The host
// takes it only once its client first reads, so keys typed before that would be echoed over
// the screen it draws.
::testing::AssertionResult AtTheMenu(PtySession& session) {
  if (!session.WaitForText("MAIN MENU", kWineStart)) {
    return ::testing::AssertionFailure() << "no menu\n" << session.Dump();
  }
  if (!session.WaitUntil([&] { return session.CurrentTermios() != session.InitialTermios(); },
                         kWineStart)) {
    return ::testing::AssertionFailure()
           << "the console host left the terminal's settings as found\n"
           << session.Dump();
  }
  return ::testing::AssertionSuccess();
}

void ExitThroughTheMenu(PtySession& session) {
  for (int i = 1; i < kMenuItems; ++i) session.Type(kDown);
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitForText("Are you sure you want to exit")) << session.Dump();
  session.Type("y\r");
}

TEST_F(WineGame, FrameShowsTheBoxCharactersInTheirColours) {
  PtySession session(Keldomar());
  ASSERT_TRUE(AtTheMenu(session));
  // The console host draws the frame in more than one write: the checks below start once
  // the last of it is there.
  const auto drawn = [&] {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (row != 3 && session.RowText(row) != ExpectedMenuRow(row)) return false;
    }
    return session.RowText(3).find("KELDOMAR") != std::string::npos &&
           ShowsDosColour(session.Cell(3, 30), 4) && ShowsDosColour(session.Cell(2, 32), 2) &&
           Highlighted(session) == 1;
  };
  EXPECT_TRUE(session.WaitUntil(drawn)) << session.Dump();
  EXPECT_EQ(session.Cell(1, 1).code, BoxChar(201));
  EXPECT_EQ(session.Cell(1, 2).code, BoxChar(205));
  EXPECT_EQ(session.Cell(1, 77).code, BoxChar(187));
  EXPECT_EQ(session.Cell(12, 1).code, BoxChar(186));
  EXPECT_EQ(session.Cell(12, 77).code, BoxChar(186));
  EXPECT_EQ(session.Cell(22, 1).code, BoxChar(200));
  EXPECT_EQ(session.Cell(22, 77).code, BoxChar(188));
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == 3) continue;  // the credit, in colour 4, is checked below
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(session.RowText(row), ExpectedMenuRow(row)) << session.Dump();
  }
  EXPECT_NE(session.RowText(3).find("KELDOMAR"), std::string::npos) << session.Dump();
  EXPECT_TRUE(ShowsDosColour(session.Cell(3, 30), 4)) << "credit";
  EXPECT_TRUE(ShowsDosColour(session.Cell(1, 1), 7));
  EXPECT_TRUE(ShowsDosColour(session.Cell(2, 32), 2)) << "title";
  EXPECT_TRUE(ShowsDosColour(session.Cell(kFirstItemRow, 30), 6)) << "highlighted item";
  EXPECT_TRUE(ShowsDosColour(session.Cell(kFirstItemRow + 1, 30), 7)) << "other item";
  // The cursor of mode 9 is hidden through the console, but Wine's console shows the
  // terminal's cursor whatever the console says, so it is not checked here.
  session.Type(kDown);
  EXPECT_TRUE(session.WaitUntil([&] {
    return ShowsDosColour(session.Cell(kFirstItemRow + 1, 30), 6) &&
           ShowsDosColour(session.Cell(kFirstItemRow, 30), 7);
  })) << "the highlight did not move down";
}

TEST_F(WineGame, ItemOneCopiesTheArtAndStartsTheGameWithTheConFile) {
  PtySession session(Keldomar());
  ASSERT_TRUE(AtTheMenu(session));
  session.Type(kEnter);
  // The pause comes between the copies and the game.
  ASSERT_TRUE(session.WaitForText(kPressAnyKey, kWineStart)) << session.Dump();
  EXPECT_TRUE(ArtIsPatched(true));
  EXPECT_EQ(GameRuns(), std::vector<std::string>{});
  session.Type(" ");
  EXPECT_TRUE(session.WaitForText("MAIN MENU", kWineStart)) << session.Dump();
  EXPECT_EQ(GameRuns(), std::vector<std::string>{"[/xgungame.con]"});
}

TEST_F(WineGame, ItemTwoListsMapsWithDirAndRunsNothingForARefusedName) {
  PtySession session(Keldomar());
  ASSERT_TRUE(AtTheMenu(session));
  session.Type(kDown);
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitForText("What map do you want to use ?")) << session.Dump();
  session.Type("?\r");
  EXPECT_TRUE(session.WaitForText("E1L1.MAP", kWineStart)) << session.Dump();
  // Output goes on below what the listing left: the cursor came back from the console.
  EXPECT_TRUE(session.WaitUntil([&] {
    int listing = 0;
    int prompt = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string text = session.RowText(row);
      if (text.find("E1L1.MAP") != std::string::npos) listing = row;
      if (text.rfind("What map do you want to use ?", 0) == 0) prompt = row;
    }
    return listing > 0 && prompt > listing;
  })) << session.Dump();
  session.Type("e1l1.map&del\r");
  EXPECT_TRUE(session.WaitForText("Map name cannot contain the character &")) << session.Dump();
  session.Type("EXIT\r");
  EXPECT_TRUE(session.WaitForText("MAIN MENU")) << session.Dump();
  EXPECT_EQ(GameRuns(), std::vector<std::string>{});
  EXPECT_TRUE(ArtIsPatched(false));
  EXPECT_TRUE(fs::exists(game_ / "E1L1.MAP"));
}

TEST_F(WineGame, ItemFourWritesRunitAndCmdRunsItWithLineSixTail) {
  {
    PtySession session(Keldomar());
    ASSERT_TRUE(AtTheMenu(session));
    for (int i = 0; i < 3; ++i) session.Type(kDown);
    session.Type(kEnter);
    ASSERT_TRUE(session.WaitForText("Use a map?")) << session.Dump();
    session.Type("Y\r");
    ASSERT_TRUE(session.WaitForText("What map do you want to use ?")) << session.Dump();
    session.Type("e1l1.map\r");
    ASSERT_TRUE(session.WaitForText("Batch file made")) << session.Dump();
    ASSERT_TRUE(session.WaitForText(kPressAnyKey, kWineStart)) << session.Dump();
    EXPECT_EQ(ReadAll(game_ / "RUNIT.BAT"), kExpectedRunit);
    EXPECT_EQ(GameRuns(), std::vector<std::string>{});
    EXPECT_TRUE(ArtIsPatched(false));
  }
  PtySession runit(Wine({std::string(kWineCmd), "/C", "runit"}));
  EXPECT_EQ(WaitWineExit(runit), 0) << runit.Dump();
  EXPECT_TRUE(ArtIsPatched(true));
  EXPECT_EQ(GameRuns(), std::vector<std::string>{"[-map] [e1l1.map] [/xgungame.con]"});
}

TEST_F(WineGame, ItemsThreeFiveAndSixRunTheirCommandsThroughCmd) {
  PtySession session(Keldomar());
  const auto choose = [&](int item) {
    ASSERT_TRUE(AtTheMenu(session));
    for (int i = 1; i < item; ++i) session.Type(kDown);
    ASSERT_TRUE(session.WaitUntil([&] { return Highlighted(session) == item; })) << session.Dump();
    session.Type(kEnter);
  };
  // 3: the plain game, no map, no pause after it.
  choose(3);
  ASSERT_TRUE(session.WaitForText("Use a map?")) << session.Dump();
  session.Type("N\r");
  ASSERT_TRUE(AtTheMenu(session));
  EXPECT_EQ(GameRuns(), std::vector<std::string>{""});
  EXPECT_TRUE(ArtIsPatched(false));
  // 5: the art to its backups, then cmd's pause.
  choose(5);
  ASSERT_TRUE(session.WaitForText("Do you want to continue?")) << session.Dump();
  session.Type("Y\r");
  ASSERT_TRUE(session.WaitForText(kPressAnyKey, kWineStart)) << session.Dump();
  for (const char* art : {"tiles000", "tiles006", "tiles009"}) {
    EXPECT_EQ(ReadAll(game_ / (std::string("tilkes") + (art + 5) + ".bak")),
              ReadAll(game_ / (std::string(art) + ".art")))
        << art;
  }
  session.Type(" ");
  // 6: the help page, then cmd's pause.
  choose(6);
  ASSERT_TRUE(session.WaitForText(kPressAnyKey, kWineStart)) << session.Dump();
  session.Type(" ");
  EXPECT_TRUE(session.WaitForText("MAIN MENU", kWineStart)) << session.Dump();
  EXPECT_EQ(GameRuns(), std::vector<std::string>{""});
}

TEST_F(WineGame, YesAtTheExitQuestionEndsWithTheConsoleRestored) {
  // The same console before and after the launcher: cmd runs the three in turn.
  const std::string state = WindowsPath(WINDOWS_CONSOLE_STATE);
  PtySession session(Wine({std::string(kWineCmd), "/C",
                           state + " & " + WindowsPath(WINDOWS_KELDOMAR) + " & " + state}));
  ASSERT_TRUE(AtTheMenu(session));
  ExitThroughTheMenu(session);
  EXPECT_EQ(WaitWineExit(session), 0) << session.Dump();
  std::vector<std::string> states;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = session.RowText(row);
    if (text.rfind("console state:", 0) == 0) states.push_back(text);
  }
  // The first line is what the launcher found on screen and put back; the second is what
  // the console was left in.
  ASSERT_EQ(states.size(), 2u) << session.Dump();
  EXPECT_EQ(states[0], states[1]);
  EXPECT_NE(states[0].find("shown"), std::string::npos) << states[0];
  EXPECT_EQ(session.CurrentTermios(), session.InitialTermios()) << "terminal settings";
  EXPECT_TRUE(session.cursor_visible());
}

TEST_F(WineGame, CtrlCAtTheMenuBreaksAndEndsCleanly) {
  PtySession session(Keldomar());
  ASSERT_TRUE(AtTheMenu(session));
  session.Type(kCtrlC);
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.Dump();
  session.Type("x");
  EXPECT_EQ(WaitWineExit(session), 0) << session.Dump();
  EXPECT_EQ(GameRuns(), std::vector<std::string>{});
}

TEST_F(WineGame, ConsoleControlEventBreaksAndEndsCleanly) {
  const fs::path trigger = root_ / "break-now";
  PtySession session(Wine(
      {WindowsPath(WINDOWS_CONSOLE_BREAK), WindowsPath(trigger), WindowsPath(WINDOWS_KELDOMAR)}));
  ASSERT_TRUE(AtTheMenu(session));
  std::ofstream(trigger) << "now";
  ASSERT_TRUE(session.WaitForText("*Break*", kWineStart)) << session.Dump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.Dump();
  session.Type("x");
  EXPECT_EQ(WaitWineExit(session), 0) << session.Dump();
}

TEST_F(WineGame, CtrlCDuringACommandIsTheCommandsOwn) {
  PtySession session(Keldomar());
  ASSERT_TRUE(AtTheMenu(session));
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitForText(kPressAnyKey, kWineStart)) << session.Dump();
  session.Type(kCtrlC);  // ends the pause, not the launcher
  EXPECT_TRUE(session.WaitForText("MAIN MENU", kWineStart)) << session.Dump();
  EXPECT_FALSE(session.WaitForText("*Break*", Deadline{0}));
  EXPECT_EQ(GameRuns(), std::vector<std::string>{"[/xgungame.con]"});
}

TEST_F(WineGame, KeysTypedBeforeTheMenuAreKept) {
  PtyOptions options = Keldomar();
  options.type_ahead = std::string(kDown) + std::string(kEnter);
  PtySession session(options);
  EXPECT_TRUE(session.WaitForText("What map do you want to use ?", kWineStart)) << session.Dump();
}

TEST_F(WineGame, MissingComspecIsAFatalErrorAndRunsNothing) {
  // Wine puts its own COMSPEC over the one from the Unix side: cmd sets it instead.
  PtySession session(Wine({std::string(kWineCmd), "/C",
                           "set COMSPEC=C:\\nowhere\\cmd.exe&& " + WindowsPath(WINDOWS_KELDOMAR)}));
  ASSERT_TRUE(AtTheMenu(session));
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitForText("Illegal function call in module KELDOMAR at address"))
      << session.Dump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.Dump();
  session.Type("x");
  EXPECT_EQ(WaitWineExit(session), 1) << session.Dump();  // after a fatal report
  EXPECT_TRUE(ArtIsPatched(false));
}

TEST_F(WineGame, ConsoleTooSmallGetsAClearMessageAndAnEnd) {
  PtyOptions options = Keldomar();
  options.rows = 24;
  options.cols = 79;
  PtySession session(options);
  EXPECT_TRUE(session.WaitForText(
      "keldomar needs a terminal of at least 80 x 24; this one is 79 x 24", kWineStart))
      << session.Dump();
  EXPECT_EQ(WaitWineExit(session), 2) << session.Dump();  // refused to start
}

TEST_F(WineGame, VersionAndHelpPrintAndEndWithoutTheMenu) {
  const struct {
    const char* option;
    std::string shown;
  } cases[] = {
      {"--version", "keldomar " + std::string(kVersion)},
      {"--help", "cmd.exe from the Windows system folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    PtySession session(Wine({WINDOWS_KELDOMAR, c.option}));
    EXPECT_EQ(session.WaitExit(kWineStart), 0) << session.Dump();
    EXPECT_TRUE(session.WaitForText(c.shown, Deadline{0})) << session.Dump();
    EXPECT_FALSE(session.WaitForText("MAIN MENU", Deadline{0})) << session.Dump();
  }
}

}  // namespace
}  // namespace keldomar::tests
