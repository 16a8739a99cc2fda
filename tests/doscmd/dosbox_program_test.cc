// Which files are DOS programs, and how DOSBox is asked to run one.

#include <string>
#include <vector>

#include "doscmd/dos_program.h"
#include "doscmd/dosbox.h"
#include "doscmd/doscmd_run.h"
#include "gtest/gtest.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;
using tests::TempFolder;
using tests::WriteFile;

// The header is 32 bytes long, 2 for the signature and 30 zero bytes. The zeros are built by count
// because a plain literal would end at its first zero byte when turned into a string.
const std::string kMzHeader = std::string("MZ") + std::string(30, '\0');

// A fresh folder per case keeps one case's files from answering the next. The expected name is the
// spelling on disk, not the one typed: "DUKE3D" typed beside duke3d.exe gives "duke3d.exe".
TEST(FindDosProgramTest, FindsComAndSignedExeInAnyCase) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::string word;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {{{"DUKE3D.EXE", kMzHeader}}, "duke3d", "DUKE3D.EXE"},
      {{{"duke3d.exe", kMzHeader}}, "DUKE3D", "duke3d.exe"},
      {{{"DUKE3D.EXE", "ZM" + kMzHeader}}, "duke3d", "DUKE3D.EXE"},
      {{{"DUKE3D.EXE", kMzHeader}}, "duke3d.exe", "DUKE3D.EXE"},
      {{{"Duke3d.Com", "\xb4\x4c\xcd\x21"}}, "duke3d", "Duke3d.Com"},
      // DOS tries .COM before .EXE.
      {{{"DUKE3D.EXE", kMzHeader}, {"DUKE3D.COM", "x"}}, "duke3d", "DUKE3D.COM"},
      // An .EXE without the signature is no DOS program (a script, a Windows stub cut short).
      {{{"DUKE3D.EXE", "#!/bin/sh\n"}}, "duke3d", std::nullopt},
      {{{"DUKE3D.EXE", "M"}}, "duke3d", std::nullopt},
      {{{"DUKE3D.EXE", kMzHeader}}, "duke3d.com", std::nullopt},
      {{{"DUKE3D.BAT", "@echo off\r\n"}}, "duke3d", std::nullopt},
      {{{"DUKE3D", kMzHeader}}, "duke3d", std::nullopt},
      // Names DOS cannot hold, and paths, are not looked for.
      {{{"LONGNAME1.EXE", kMzHeader}}, "longname1", std::nullopt},
      {{{"DUKE3D.EXE", kMzHeader}}, "./duke3d", std::nullopt},
      {{{"DUKE3D.EXE", kMzHeader}}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("word '" + c.word + "', first file " + c.files.front().first);
    TempFolder folder;
    for (const auto& [name, content] : c.files) WriteFile(folder.path() / name, content);
    EXPECT_EQ(FindDosProgram(folder.path(), c.word), c.found);
  }
}

// The name alone would match, so the search also has to look at what kind of entry it found.
TEST(FindDosProgramTest, FolderNamedLikeAProgramIsNone) {
  TempFolder folder;
  fs::create_directory(folder.path() / "DUKE3D.COM");
  EXPECT_EQ(FindDosProgram(folder.path(), "duke3d"), std::nullopt);
}

// The tail brings its own leading space, so program and tail are joined with nothing between them.
// The double space before /xgungame.con has to survive the joining.
TEST(DosBoxArgumentsTest, MountsStartsAndExitsWithTheTailAsTyped) {
  const std::vector<std::string> common = {"-c", "mount -u c", "-c", "mount c .", "-c", "c:"};
  std::vector<std::string> plain = common;
  plain.insert(plain.end(), {"-c", "DUKE3D.EXE -map  /xgungame.con", "-c", "exit"});
  EXPECT_EQ(DosBoxArguments("DUKE3D.EXE", " -map  /xgungame.con", std::nullopt), plain);

  // DOSBox's shell expands % in these lines: doubled, the game still gets one.
  std::vector<std::string> own_config = {"-conf", "/dev/null"};
  // The vectors are compared in order, so -conf and its file must come ahead of the first -c.
  own_config.insert(own_config.end(), common.begin(), common.end());
  // Each percent sign is doubled, so "100%.MAP %1" becomes "100%%.MAP %%1".
  own_config.insert(own_config.end(), {"-c", "GAME.COM 100%%.MAP %%1", "-c", "exit"});
  EXPECT_EQ(DosBoxArguments("GAME.COM", " 100%.MAP %1", "/dev/null"), own_config);
}

TEST(PlayerConfigFileTest, NamedAfterTheVersionDosBoxReports) {
  // The version ends at the comma here and at the line end in the next case, and the suffix "-3"
  // belongs to it.
  EXPECT_EQ(
      PlayerConfigFile("/home/p", "\nDOSBox version 0.74-3, copyright 2002-2019 DOSBox Team."),
      fs::path("/home/p/.dosbox/dosbox-0.74-3.conf"));
  EXPECT_EQ(PlayerConfigFile("/home/p", "DOSBox version 0.74\n"),
            fs::path("/home/p/.dosbox/dosbox-0.74.conf"));
  // With no version text, an empty version or an empty home there is no path to build, and the
  // answer is nullopt rather than a guessed file name.
  EXPECT_EQ(PlayerConfigFile("/home/p", ""), std::nullopt);
  EXPECT_EQ(PlayerConfigFile("/home/p", "DOSBox version , odd"), std::nullopt);
  EXPECT_EQ(PlayerConfigFile("", "DOSBox version 0.74-3,"), std::nullopt);
}

}  // namespace
}  // namespace doscmd
