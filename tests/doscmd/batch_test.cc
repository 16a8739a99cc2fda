// Batch files through the real doscmd, above all the RUNIT.BAT that the launcher writes.

#include <gtest/gtest.h>

#include "doscmd/doscmd_run.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr const char* kCopied = "        1 file(s) copied\n";

// RUNIT.BAT byte for byte as the launcher writes it, with its game line.
std::string RunitBat(const std::string& game_line) {
  // The launcher's format is repeated here by hand: a change in MakeBatchFile needs the same
  // change here.
  return "@echo off\r\n"
         "copy tiles000.new tiles000.art\r\n"
         "copy tiles006.new tiles006.art\r\n"
         "copy tiles009.new tiles009.art\r\n"
         " \r\n" +
         game_line + "\r\n";
}

// GoogleTest builds a new fixture for each test, so both folders start fresh. The log has a folder
// of its own so that it does not count among the game's files.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's files in the mixed cases an unpacked game may have.
    for (const auto& [name, content] : Files{{"tiles000.new", "new 0"},
                                             {"TILES006.NEW", "new 6"},
                                             {"Tiles009.New", "new 9"},
                                             {"TILES000.ART", "old 0"},
                                             {"tiles006.art", "old 6"},
                                             {"Tiles009.Art", "old 9"},
                                             {"GUNGAME.CON", "con"}}) {
      WriteFile(folder_.path() / name, content);
    }
    InstallGameRecorder(folder_.path(), "duke3d");
  }
  DoscmdRun Run(const std::vector<std::string>& args) {
    return RunDoscmd(folder_.path(), args,
                     WithEnv("KELDOMAR_TEST_LOG", (log_.path() / "log").string()));
  }
  // A missing log gives a text of its own, so a game that never started is told apart from one
  // started without arguments.
  std::string GameLog() { return ReadFile(log_.path() / "log").value_or("<game not run>"); }
  TempFolder folder_;
  TempFolder log_;
};

TEST_F(GameFolderTest, RunitCopiesTheArtAndStartsTheGameWithExactArguments) {
  struct Case {
    std::string game_line;
    std::string game_log;
  };
  const std::vector<Case> cases = {
      {"duke3d /xgungame.con", "[/xgungame.con]\n"},
      {"duke3d -map e1l1.map /xgungame.con", "[-map] [e1l1.map] [/xgungame.con]\n"},
      // The empty map name: two blanks, and no empty argument for the game.
      {"duke3d -map  /xgungame.con", "[-map] [/xgungame.con]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_line);
    // Without this, the log of the previous case could stand in for a game that did not start.
    fs::remove(log_.path() / "log");
    WriteFile(folder_.path() / "RUNIT.BAT", RunitBat(c.game_line));
    const DoscmdRun run = Run({"/C", "runit"});
    EXPECT_EQ(run.output, std::string(kCopied) + kCopied + kCopied);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(GameLog(), c.game_log);
    const Files after = FolderContent(folder_.path());
    // Seven files from SetUp, the game recorder and RUNIT.BAT make nine.
    EXPECT_EQ(after.size(), 9u) << "no file added, none left behind";
    // Looked up under the names given in SetUp: the copy must write into the existing file
    // whatever its case, not add a lower-case tiles000.art.
    EXPECT_EQ(after.at("TILES000.ART"), "new 0");
    EXPECT_EQ(after.at("tiles006.art"), "new 6");
    EXPECT_EQ(after.at("Tiles009.Art"), "new 9");
  }
}

TEST_F(GameFolderTest, BatchFileIsFoundByAnyOfItsNames) {
  WriteFile(folder_.path() / "RUNIT.BAT", RunitBat("duke3d /xgungame.con"));
  // The forms vary the case, the extension, the blanks around the name and the switch, which may
  // be left out.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/C", "runit"}, {"/C", "RunIt.bat"}, {"/c", "  runit  "}, {"runit.bat"}, {"RUNIT"}}) {
    SCOPED_TRACE(args.back());
    fs::remove(log_.path() / "log");
    const DoscmdRun run = Run(args);
    EXPECT_EQ(run.output, std::string(kCopied) + kCopied + kCopied);
    EXPECT_EQ(GameLog(), "[/xgungame.con]\n");
  }
  EXPECT_EQ(Run({"nothere.bat"}).output, "Bad command or file name\n");
}

TEST(BatchTest, EchoShowsEachLineAfterAPromptUntilTurnedOff) {
  TempFolder folder;
  WriteFile(folder.path() / "show.bat",
            "echo hello\r\n"
            "@echo  two  blanks\r\n"
            "\r\n"
            "rem nothing to do\r\n"
            "echo off\r\n"
            "echo\r\n"
            "echo quiet now\r\n");
  const std::string prompt = "\n" + folder.path().string() + ">";
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "show"});
  // With echo on, a line is shown after the prompt and then run. The @ hides its own line, echo
  // drops one of the two blanks before "two", and the empty line shows nothing. "echo off" is
  // itself still shown because echo is on when it is read.
  EXPECT_EQ(run.output, prompt + "echo hello\nhello\n" + " two  blanks\n" + prompt +
                            "rem nothing to do\n" + prompt + "echo off\n" +
                            "ECHO is off\nquiet now\n");
}

TEST(BatchTest, LineEndsAndEndOfFileMarker) {
  TempFolder folder;
  // Lone line feeds end lines too, a line of one blank prints nothing, and the last line runs
  // without a line end.
  WriteFile(folder.path() / "lf.bat", "@echo off\necho one\n \necho two");
  // Byte 0x1A marks the end of the file. The literal is split after it because the e and c of
  // "echo" are hex digits and would join the escape.
  WriteFile(folder.path() / "eof.bat",
            "@echo off\r\necho one\r\n\x1a"
            "echo hidden\r\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "lf"}).output, "one\ntwo\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "eof"}).output, "one\n");
}

TEST(BatchTest, BatchFileNamedInABatchFileTakesOverForGood) {
  TempFolder folder;
  // Control does not come back to FIRST.BAT, so "never" is not printed. Its "@echo off" still
  // holds in second.bat, whose line runs without being shown.
  WriteFile(folder.path() / "FIRST.BAT", "@echo off\r\necho one\r\nsecond\r\necho never\r\n");
  WriteFile(folder.path() / "second.bat", "echo two\r\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "first"}).output, "one\ntwo\n");
}

TEST(BatchTest, ExitEndsTheBatchFile) {
  TempFolder folder;
  WriteFile(folder.path() / "x.bat", "@echo off\r\necho one\r\nexit\r\necho never\r\n");
  const DoscmdRun run = RunDoscmd(folder.path(), {"x.bat"});
  EXPECT_EQ(run.output, "one\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(InvocationTest, LineAfterTheSwitchAsOneArgumentOrMany) {
  TempFolder folder;
  // One blank after echo is the separator and the rest is kept, whereas separate arguments are
  // joined with one blank.
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "echo  a  b"}).output, " a  b\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "echo", "a", "b"}).output, "a b\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/cecho", "glued"}).output, "glued\n");
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C"}).exit_code, 0);
  EXPECT_EQ(RunDoscmd(folder.path(), {"/K", "dir"}).output, "Invalid switch - /K\n");
}

TEST(InteractiveTest, RunsTypedLinesUntilExit) {
  TempFolder folder;
  const std::string prompt = folder.path().string() + ">";
  const DoscmdRun run =
      RunDoscmd(folder.path(), {}, WithInput("echo hi\r\n\r\nnosuchthing\nexit\necho never\n"));
  // The typed text is not part of the output: an empty line gives just the next prompt, while a
  // command's output is followed by an empty line.
  EXPECT_EQ(run.output,
            prompt + "hi\n\n" + prompt + prompt + "Bad command or file name\n\n" + prompt);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(InteractiveTest, EndOfInputEndsIt) {
  TempFolder folder;
  // The typed line has no line end and is still run; the end of input then closes the next prompt
  // with a line end.
  const DoscmdRun run = RunDoscmd(folder.path(), {}, WithInput("echo hi"));
  EXPECT_EQ(run.output, folder.path().string() + ">hi\n\n" + folder.path().string() + ">\n");
}

}  // namespace
}  // namespace doscmd::tests
