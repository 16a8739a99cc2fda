// The DOS game reached through DOSBox by the real doscmd: a stand-in DOS program of our own
// records the command tail DOS gave it. DOSBox runs without a window (SDL's dummy drivers)
// and with a home folder of the test's own, so no player's settings are ever read or
// written. Every run is bounded by RunDoscmd's deadline, after which doscmd's process
// group (DOSBox with it) is killed.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "doscmd/dosbox.h"
#include "doscmd/doscmd_run.h"
#include "dosfs/text_codec.h"
#include "gtest/gtest.h"
#include "launch/command_lines.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;
using tests::DoscmdOptions;
using tests::DoscmdRun;
using tests::FolderContent;
using tests::ReadFile;
using tests::RunDoscmd;
using tests::TempFolder;
using tests::WriteFile;

const fs::path kDosFixtures = fs::path(FIXTURES_DIR) / "dos";
constexpr const char* kTailFile = "TAIL.TXT";

// A string must not be built from a null pointer, so an unset PATH is turned into an empty one.
std::string SystemPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

// GoogleTest builds a new fixture object for each test, so the four folders start empty every
// time. The game, the home, the state folder and the replacement DOSBox are kept apart so that a
// test can tell which of them was written to.
class DosBoxRunTest : public ::testing::Test {
 protected:
  // copy_file throws when the target exists, so a test installs a given name once.
  void InstallGame(const std::string& fixture, const std::string& name) {
    fs::copy_file(kDosFixtures / fixture, game_.path() / name);
  }

  // doscmd in `folder` with the test's home and state folder, no window and no sound; `path`
  // replaces PATH.
  DoscmdRun RunIn(const fs::path& folder, const std::string& line,
                  const std::string& path = SystemPath()) {
    DoscmdOptions options;
    // These are laid over the environment the test itself was started with. HOME and
    // XDG_STATE_HOME both point into the fixture, so settings are looked up in home_ while the log
    // lands in state_.
    options.set_env = {{"HOME", home_.path().string()},
                       {"SDL_VIDEODRIVER", "dummy"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"XDG_STATE_HOME", state_.path().string()},
                       {"PATH", path}};
    return RunDoscmd(folder, {"/C", line}, options);
  }
  DoscmdRun Run(const std::string& line) { return RunIn(game_.path(), line); }

  // doscmd in the game folder with a stand-in DOSBox (it says it ran, writes `lines` lines
  // to each of its outputs and ends with `status`) and `env` on top of RunIn's.
  DoscmdRun RunStandIn(const std::string& line,
                       const std::vector<std::pair<std::string, std::string>>& env, int lines = 3,
                       int status = 0) {
    // The script answers -version before it notes a run, so a version query is not counted by
    // StandInRuns. It finds its own folder by cutting the last path part off $0. PATH will hold
    // nothing but this folder, which is why the script gets by with what the shell has built in.
    // Each round of the loop writes one line to standard output and one to standard error, so 3
    // rounds give 6 lines.
    WriteFile(stand_in_.path() / "dosbox",
              "#!/bin/sh\n"
              "case \"$1\" in -version) echo 'DOSBox version 0.74-3'; exit 0;; esac\n"
              "echo ran >> \"${0%/*}/runs\"\n"
              "i=1; while [ $i -le " +
                  std::to_string(lines) +
                  " ]; do\n"
                  "  echo \"chatter $i\"; echo \"complaint $i\" >&2; i=$((i+1))\n"
                  "done\n"
                  "exit " +
                  std::to_string(status) + "\n",
              0755);
    DoscmdOptions options;
    options.set_env = {{"HOME", home_.path().string()},
                       {"SDL_VIDEODRIVER", "dummy"},
                       {"XDG_STATE_HOME", ""},
                       {"PATH", stand_in_.path().string()}};
    // Later entries win when the environment is built, so appending lets a case override the
    // defaults above, for example by emptying SDL_VIDEODRIVER.
    options.set_env.insert(options.set_env.end(), env.begin(), env.end());
    return RunDoscmd(game_.path(), {"/C", line}, options);
  }
  // The script appends one line per run, so the newlines are the count. If it never ran there is
  // no file, and the count is 0.
  int StandInRuns() const {
    const std::string runs = ReadFile(stand_in_.path() / "runs").value_or("");
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
  }

  // No value means the DOS program never got as far as writing its file. An empty string means it
  // ran and was given an empty tail.
  std::optional<std::string> Tail() const { return ReadFile(game_.path() / kTailFile); }

  TempFolder game_;
  TempFolder home_;
  TempFolder state_;  // DOSBox's log, apart from the home it must not write to
  TempFolder stand_in_;
};

// The runs that need DOSBox itself.
class WithDosBoxTest : public DosBoxRunTest {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests of this class may take
  // it that FindDosBox finds something.
  void SetUp() override {
    if (!FindDosBox(SystemPath()))
      GTEST_SKIP() << "dosbox is not installed (Debian package dosbox)";
  }
};

// Each case plays in a folder of its own, so a tail file left by an earlier case cannot pass for
// the result of this one.
TEST_F(WithDosBoxTest, GameGetsTheTailExactlyAsTyped) {
  struct Case {
    std::string fixture;
    std::string name;
    std::string line;
    std::string tail;
  };
  // " -map " takes 6 characters, so this tail is exactly kMaxDosTail characters long, the longest
  // that must still be accepted.
  const std::string longest = " -map " + std::string(kMaxDosTail - 6, 'M');
  // Typed as UTF-8, read by the game as code page 437 (0x80 is Ç), counted in characters.
  std::string cedillas;
  for (int i = 0; i < 60; ++i) cedillas += "Ç";
  // Ç takes two bytes in UTF-8 but one in code page 437. The tail is therefore at the limit in
  // characters and well over it in bytes, and a limit checked on the typed bytes would wrongly
  // refuse it.
  std::string longest_cedillas;
  for (std::size_t i = 0; i < kMaxDosTail - 6; ++i) longest_cedillas += "Ç";
  // The cases cover both program kinds, both letter cases, a percent sign, a doubled space and an
  // empty tail. In the last one é becomes the single byte 0x82. Its literal is split because a hex
  // escape takes in all hex digits that follow, and the 1 of "1.map" would become part of it.
  const std::vector<Case> cases = {
      {"tailexe.exe", "DUKE3D.EXE", "duke3d -map E1L1.MAP /xgungame.con",
       " -map E1L1.MAP /xgungame.con"},
      {"tailexe.exe", "DUKE3D.EXE", "duke3d -map  /xgungame.con", " -map  /xgungame.con"},
      {"tail.com", "duke3d.com", "DUKE3D /xgungame.con", " /xgungame.con"},
      {"tail.com", "DUKE3D.COM", "duke3d.com -map 100%.MAP", " -map 100%.MAP"},
      {"tail.com", "DUKE3D.COM", "duke3d", ""},
      {"tail.com", "DUKE3D.COM", "duke3d" + longest, longest},
      {"tailexe.exe", "DUKE3D.EXE", "duke3d -map " + cedillas + " /xgungame.con",
       " -map " + std::string(60, '\x80') + " /xgungame.con"},
      {"tail.com", "DUKE3D.COM", "duke3d -map " + longest_cedillas,
       " -map " + std::string(kMaxDosTail - 6, '\x80')},
      {"tail.com", "DUKE3D.COM", "duke3d -map é1.map",
       " -map \x82"
       "1.map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempFolder game;
    fs::copy_file(kDosFixtures / c.fixture, game.path() / c.name);
    const DoscmdRun run = RunIn(game.path(), c.line);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "") << "DOSBox's own output stays off the screen";
    EXPECT_EQ(ReadFile(game.path() / kTailFile), c.tail) << run.output;
  }
}

// The batch file names tiles000.art in lower case while the disk holds TILES000.ART. The check
// reads the upper-case path, so the copy must replace the existing file and not put a second one
// beside it. The line holding a single space has to be passed over without output or error.
TEST_F(WithDosBoxTest, RunitBatchCopiesArtThenStartsTheGame) {
  InstallGame("tailexe.exe", "DUKE3D.EXE");
  for (const char* number : {"000", "006", "009"}) {
    WriteFile(game_.path() / (std::string("tiles") + number + ".new"),
              std::string("new ") + number);
    WriteFile(game_.path() / (std::string("TILES") + number + ".ART"), "old art");
  }
  const std::string runit =
      "@echo off\r\n"
      "copy tiles000.new tiles000.art\r\n"
      "copy tiles006.new tiles006.art\r\n"
      "copy tiles009.new tiles009.art\r\n"
      " \r\n"
      "duke3d -map  /xgungame.con\r\n";
  WriteFile(game_.path() / "RUNIT.BAT", runit);

  const DoscmdRun run = Run("runit");

  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The time checks below read the tail file, so the test stops here if the game did not write it.
  ASSERT_EQ(Tail(), " -map  /xgungame.con") << run.output;
  for (const char* number : {"000", "006", "009"}) {
    const fs::path art = game_.path() / (std::string("TILES") + number + ".ART");
    EXPECT_EQ(ReadFile(art), std::string("new ") + number);
    // Equal times are accepted, since the file system's clock may be too coarse to tell the copy
    // from the game's start.
    EXPECT_LE(fs::last_write_time(art), fs::last_write_time(game_.path() / kTailFile))
        << "the game ran before the copy of " << art;
  }
}

TEST_F(WithDosBoxTest, WithoutPlayerSettingsNothingIsWrittenToHome) {
  InstallGame("tail.com", "DUKE3D.COM");
  const DoscmdRun run = Run("duke3d /xgungame.con");
  // An empty home proves something only if DOSBox really ran, so the tail is required first.
  ASSERT_EQ(Tail(), " /xgungame.con") << run.output;
  EXPECT_TRUE(FolderContent(home_.path()).empty()) << "DOSBox wrote its settings file";
}

TEST_F(WithDosBoxTest, PlayerSettingsAreUsedAndLeftAsTheyWere) {
  InstallGame("tail.com", "DUKE3D.COM");
  // The settings file name depends on the DOSBox installed here, so it is worked out from that
  // program's own version text. The result of FindDosBox can be dereferenced because SetUp has
  // skipped the test where there is none.
  const auto config_file =
      PlayerConfigFile(home_.path(), DosBoxVersionText(*FindDosBox(SystemPath())));
  ASSERT_TRUE(config_file) << "cannot tell this DOSBox's settings file";
  // The player's own start-up commands mount a C: of their own and leave a mark there.
  TempFolder player_drive;
  // The mark goes to the player's C: drive while the tail must turn up in the game folder. Both
  // hold only if the player's commands run first and their C: is then replaced by the game's.
  const std::string settings = "[autoexec]\r\nmount c \"" + player_drive.path().string() +
                               "\"\r\necho seen > c:\\SEEN.TXT\r\n";
  WriteFile(*config_file, settings);
  // Taken before the run, so that rewriting the file with the same text would still show.
  const auto written = fs::last_write_time(*config_file);

  const DoscmdRun run = Run("duke3d -map E1L1.MAP /xgungame.con");

  EXPECT_EQ(Tail(), " -map E1L1.MAP /xgungame.con") << run.output;
  EXPECT_TRUE(fs::exists(player_drive.path() / "SEEN.TXT"))
      << "the player's settings were not read";
  EXPECT_EQ(ReadFile(*config_file), settings);
  EXPECT_EQ(fs::last_write_time(*config_file), written);
  EXPECT_EQ(FolderContent(home_.path()).size(), 2u) << "only .dosbox/ and the player's file";
}

// Both files answer to the word duke3d in the same folder. The script leaves NATIVE.TXT and the
// DOS program would leave the tail file, so the two checks tell which one was started.
TEST_F(DosBoxRunTest, NativeProgramWinsOverTheDosOne) {
  InstallGame("tailexe.exe", "DUKE3D.EXE");
  WriteFile(game_.path() / "duke3d", "#!/bin/sh\necho \"$@\" > NATIVE.TXT\n", 0755);
  const DoscmdRun run = Run("duke3d -map E1L1.MAP /xgungame.con");
  EXPECT_EQ(ReadFile(game_.path() / "NATIVE.TXT"), "-map E1L1.MAP /xgungame.con\n") << run.output;
  EXPECT_EQ(Tail(), std::nullopt);
}

TEST_F(DosBoxRunTest, WithoutDosBoxSaysWhatToInstallAndRunsNothing) {
  // Executable or not (copies from a CD or a FAT disk often are), DUKE3D.EXE is no
  // program of this system.
  for (unsigned mode : {0644u, 0755u}) {
    SCOPED_TRACE(mode);
    TempFolder game;
    WriteFile(game.path() / "DUKE3D.EXE", ReadFile(kDosFixtures / "tailexe.exe").value(), mode);
    // PATH is an empty folder, so DOSBox cannot be found even on a machine that has it.
    TempFolder empty_path;
    const DoscmdRun run = RunIn(game.path(), "duke3d -map E1L1.MAP", empty_path.path().string());
    EXPECT_EQ(run.output, DosBoxMissingMessage("DUKE3D.EXE") + "\n");
    EXPECT_NE(run.exit_code, 0);
    // The one entry is DUKE3D.EXE itself: neither a tail file nor anything else was made.
    EXPECT_EQ(FolderContent(game.path()).size(), 1u);
  }
}

// Every name the launcher accepts, at its longest and made of characters beyond ASCII,
// reaches the DOS game whole on both map lines.
TEST_F(WithDosBoxTest, LongestNamesTheLauncherAcceptsReachTheGame) {
  InstallGame("tail.com", "DUKE3D.COM");
  // The names are in code page 437, one byte per character, as the game will see them. They go to
  // doscmd as UTF-8 and must come back as the same bytes, so dos_line serves both as the input and
  // as the expected result.
  for (const std::string& dos_line :
       {keldomar::PatchedMapCommand(std::string(keldomar::kPatchedMapNameLimit, '\x80')),
        keldomar::PlainMapCommand(std::string(keldomar::kPlainMapNameLimit, '\x80'))}) {
    SCOPED_TRACE(dos_line.size());
    // Both rounds share one game folder, and a tail left by the first would hide a failure of the
    // second.
    fs::remove(game_.path() / kTailFile);
    const DoscmdRun run = Run(dosfs::Cp437TextToUtf8(dos_line));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // What follows the plain game command is the tail with its leading space. This counts on both
    // map lines starting with that command.
    EXPECT_EQ(Tail(), dos_line.substr(keldomar::PlainGameCommand.size())) << run.output;
  }
}

// This test does not ask for DOSBox and is not skipped without it, so the tail has to be refused
// before a lack of DOSBox is reported.
TEST_F(DosBoxRunTest, TailThatDosCannotTakeIsRefused) {
  InstallGame("tail.com", "DUKE3D.COM");
  // One character more than the longest tail accepted: 6 for " -map " and kMaxDosTail - 5 for the
  // name make kMaxDosTail + 1.
  const std::string too_long = " -map " + std::string(kMaxDosTail - 6 + 1, 'M');
  std::string too_many_cedillas = " -map ";
  for (std::size_t i = 0; i < kMaxDosTail - 6 + 1; ++i) too_many_cedillas += "Ç";
  // For the cedillas the message is built from the code page 437 form, with one byte for each Ç,
  // because the length told to the player is counted in characters and not in typed bytes.
  const struct {
    std::string tail;
    std::string message;
  } cases[] = {
      {too_long, TailTooLongMessage("DUKE3D.COM", too_long)},
      {too_many_cedillas,
       TailTooLongMessage("DUKE3D.COM", " -map " + std::string(kMaxDosTail - 6 + 1, '\x80'))},
      {" -map \u20AC.map", NotDosTextMessage("DUKE3D.COM")},  // the euro came after DOS
      {" -map \xff.map", NotDosTextMessage("DUKE3D.COM")},    // no UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const DoscmdRun run = Run("duke3d" + c.tail);
    EXPECT_EQ(run.output, c.message + "\n");
    EXPECT_NE(run.exit_code, 0);
    EXPECT_EQ(Tail(), std::nullopt);
  }
}

TEST_F(DosBoxRunTest, WithoutADisplaySaysSoAndRunsNothing) {
  InstallGame("tailexe.exe", "DUKE3D.EXE");
  // An empty variable has to count as unset, which is how the first case describes a system with
  // no display. The last case leaves SDL_VIDEODRIVER out, so the value "dummy" from RunStandIn
  // stays and is reason enough to start.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    bool runs;
  } cases[] = {
      {"none", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, false},
      {"X11", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, true},
      {"Wayland",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}, {"SDL_VIDEODRIVER", ""}},
       true},
      {"SDL driver chosen", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
  };
  // The script keeps adding to the same file through all the cases, so the expected number is a
  // running total: 0, 1, 2, 3.
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DoscmdRun run = RunStandIn("duke3d -map E1L1.MAP", c.env);
    if (c.runs) {
      ++runs;
      EXPECT_EQ(run.exit_code, 0) << run.output;
    } else {
      EXPECT_EQ(run.output, NoDisplayMessage("DUKE3D.EXE") + "\n");
      EXPECT_NE(run.exit_code, 0);
    }
    EXPECT_EQ(StandInRuns(), runs);
  }
}

TEST_F(DosBoxRunTest, DosBoxOutputGoesToTheLogInTheStateFolder) {
  InstallGame("tail.com", "DUKE3D.COM");
  TempFolder state;
  // The first path has two folders that do not exist yet, which doscmd must create. An empty or
  // relative XDG_STATE_HOME falls back to .local/state under the home.
  const struct {
    const char* name;
    std::string xdg_state_home;
    fs::path log;
  } cases[] = {
      {"XDG_STATE_HOME", state.path().string() + "/made/here",
       state.path() / "made/here/keldomar/dosbox.log"},
      {"default", "", home_.path() / ".local/state/keldomar/dosbox.log"},
      {"relative XDG_STATE_HOME is ignored", "relative",
       home_.path() / ".local/state/keldomar/dosbox.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DoscmdRun run = RunStandIn("duke3d", {{"XDG_STATE_HOME", c.xdg_state_home}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "") << "DOSBox's output stays off the screen";
    const std::optional<std::string> log = ReadFile(c.log);
    ASSERT_TRUE(log) << c.log;
    // The first line of standard output and the last of standard error: finding both shows that
    // the two streams reach the log, from the start to the end of the run.
    for (const char* line : {"chatter 1\n", "complaint 3\n"}) {
      EXPECT_NE(log->find(line), std::string::npos) << *log;
    }
    // The log's own folder must be open to its owner alone (0700), whatever the folders above it
    // allow.
    EXPECT_EQ(fs::status(c.log.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

TEST_F(DosBoxRunTest, WhenDosBoxFailsTheEndOfItsLogIsShown) {
  InstallGame("tail.com", "DUKE3D.COM");
  // 20 rounds write 40 lines, of which the last 10 are those of rounds 16 to 20. The exit status 3
  // has to come through doscmd unchanged.
  const DoscmdRun run = RunStandIn("duke3d", {}, 20, 3);
  const fs::path log = home_.path() / ".local/state/keldomar/dosbox.log";
  const std::vector<std::string> last = LastLines(ReadFile(log).value_or(""), 10);
  // If the log could not be read, the list would be empty and the test would stop here instead of
  // comparing against a bare message.
  ASSERT_EQ(last.size(), 10u);
  std::string expected = DosBoxFailedMessage(log) + "\n";
  for (const std::string& line : last) expected += line + "\n";
  EXPECT_EQ(run.output, expected);
  EXPECT_NE(run.output.find("complaint 20\n"), std::string::npos);
  EXPECT_EQ(run.exit_code, 3);
}

// With an unknown video driver DOSBox gives up but still ends with status 0. doscmd therefore
// cannot go by the status alone: it has to notice the error in the output, show it, and end with 1
// itself.
TEST_F(WithDosBoxTest, DosBoxsOwnErrorIsShownThoughItEndsWithZero) {
  InstallGame("tail.com", "DUKE3D.COM");
  DoscmdOptions options;
  // Spelled out in full because RunIn sets the video driver to one that works and sends the log to
  // another folder.
  options.set_env = {{"HOME", home_.path().string()},
                     {"SDL_VIDEODRIVER", "no-such-driver"},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"XDG_STATE_HOME", ""},
                     {"PATH", SystemPath()}};
  const DoscmdRun run = RunDoscmd(game_.path(), {"/C", "duke3d"}, options);
  EXPECT_TRUE(run.output.starts_with(
      DosBoxFailedMessage(home_.path() / ".local/state/keldomar/dosbox.log") + "\n"))
      << run.output;
  EXPECT_NE(run.output.find("Exit to error:"), std::string::npos) << run.output;
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Tail(), std::nullopt);
}

// A line end at the end of the text starts no further line, a carriage return before it is
// dropped, and an empty line in the middle counts as a line. Asking for more lines than there are
// gives what there is.
TEST(DosBoxLogTest, LastLinesOfTheLog) {
  EXPECT_EQ(LastLines("a\nb\r\nc\n", 2), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(LastLines("a\n\nb", 5), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(LastLines("", 5), std::vector<std::string>{});
}

}  // namespace
}  // namespace doscmd
