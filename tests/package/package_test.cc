// The release packages that scripts/package.sh made, as a player gets them: what each
// holds, and the programs unpacked from them running in a pseudo-terminal. The folder of
// packages comes from KELDOMAR_PACKAGE_DIR (set by `ctest --preset package`).

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"
#include "version.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

// status keeps -1 when the pipe could not be opened or a signal ended the shell. A program the
// shell cannot find gives the shell's own 127.
struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// word becomes '' and still counts as an argument.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char ch : word) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

Ran RunCapture(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& word : argv) command += Quoted(word) + " ";
  // popen hands over standard output alone; joining the two streams puts a tool's error message
  // into the assertion's text.
  command += "2>&1";
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    ran.output.append(buffer, got);
  }
  // The pipe is read to its end first, so the command can finish writing before pclose waits for
  // it. pclose returns a wait status, which has to be decoded before it is compared with an exit
  // code.
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The packages' folder and their names for this version.
class PackageTest : public ::testing::Test {
 protected:
  // Both the skip and the failed assertion leave SetUp at once, and GoogleTest then does not run
  // the test's body.
  void SetUp() override {
    const char* dir = std::getenv("KELDOMAR_PACKAGE_DIR");
    if (dir == nullptr || *dir == '\0') {
      GTEST_SKIP() << "no packages named: run scripts/package.sh, then ctest --preset package";
    }
    dir_ = dir;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // The underscore after the version keeps 1.2 from matching a package of 1.20. What stands
      // between it and ".deb" is left open.
      if (name.starts_with("keldomar_" + version_ + "_") && name.ends_with(".deb")) {
        deb_ = entry.path().string();
      }
    }
    ASSERT_FALSE(deb_.empty()) << "no keldomar_" << version_ << "_*.deb in " << dir_;
  }

  std::string Tarball() const { return dir_ + "/" + top_ + "-Linux.tar.gz"; }
  std::string Zip() const { return dir_ + "/" + top_ + "-Windows.zip"; }

  // Starts `keldomar` (unpacked somewhere, doscmd beside it) in a game folder with no
  // COMSPEC and a PATH without any doscmd, and goes through the help page, whose pause only
  // the doscmd beside it can give.
  static void ExpectMenuAndDoscmdBeside(const std::string& keldomar, GameFolder& game) {
    PtyOptions options = game.KeldomarOptionsWithoutComspec();
    options.argv = {keldomar};
    options.set_env.emplace_back("PATH", game.PathOf("no-programs-here"));
    PtySession session(options);
    // A failed assertion returns from this helper only, not from the test that called it, so both
    // tests call it as their last step.
    ASSERT_TRUE(HelpPageRunsThroughTheInterpreter(session));
    session.Signal(SIGTERM);
    EXPECT_EQ(session.WaitExit(), 0);
    ExpectTerminalRestored(session);
  }

  const std::string version_ = std::string(kVersion);
  // Built from version_, which must stay declared above it because members are initialised in that
  // order.
  const std::string top_ = "keldomar-" + version_;
  std::string dir_;
  std::string deb_;
};

TEST_F(PackageTest, DebHoldsExactlyTheProgramsManualPagesAndDocuments) {
  const Ran listing = RunCapture({"dpkg-deb", "--contents", deb_});
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::set<std::string> files;
  for (const std::string& line : SplitLines(listing.output)) {
    if (line.empty() || line.front() == 'd') continue;  // folders
    // A symbolic link's line ends with its target, so the cut below would record the wrong path
    // for it.
    ASSERT_EQ(line.front(), '-') << "only plain files: " << line;
    // The path is the last column, so "-rwxr-xr-x root/root ... ./usr/bin/doscmd" leaves
    // "./usr/bin/doscmd". A path with a space in it would lose its first part.
    files.insert(line.substr(line.rfind(' ') + 1));
  }
  const std::set<std::string> expected = {
      "./usr/bin/doscmd",
      "./usr/bin/keldomar",
      "./usr/share/doc/keldomar/changelog.gz",
      "./usr/share/doc/keldomar/copyright",
      "./usr/share/lintian/overrides/keldomar",
      "./usr/share/man/man1/doscmd.1.gz",
      "./usr/share/man/man1/keldomar.1.gz",
  };
  EXPECT_EQ(files, expected) << listing.output;

  const Ran control = RunCapture({"dpkg-deb", "--field", deb_, "Version", "Depends", "Suggests"});
  // Depends is asked for although no such line is expected: if the package had the field, its line
  // would break this exact match.
  EXPECT_EQ(control.output, "Version: " + version_ + "\nSuggests: dosbox\n")
      << "static programs depend on nothing";
}

TEST_F(PackageTest, DebUnpackedRunsItsOwnPrograms) {
  GameFolder game;
  const std::string root = game.PathOf("unpacked");
  // Extracts the files without installing the package, so the system's package database stays as
  // it was.
  const Ran unpack = RunCapture({"dpkg-deb", "-x", deb_, root});
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  for (const std::string program : {"keldomar", "doscmd"}) {
    SCOPED_TRACE(program);
    const Ran version = RunCapture({root + "/usr/bin/" + program, "--version"});
    EXPECT_EQ(version.status, 0);
    // The output holds both streams, so a warning printed beside the version fails this too.
    EXPECT_EQ(version.output, program + " " + version_ + "\n");
    const Ran sections = RunCapture({"readelf", "--section-headers", root + "/usr/bin/" + program});
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << "not stripped";
  }
  ExpectMenuAndDoscmdBeside(root + "/usr/bin/keldomar", game);
}

TEST_F(PackageTest, LintianFindsNoError) {
  // Warnings leave the exit status at 0. The loop below then reports each error line as a failure
  // of its own.
  const Ran lintian = RunCapture({"lintian", "--fail-on", "error", deb_});
  EXPECT_EQ(lintian.status, 0) << lintian.output;
  for (const std::string& line : SplitLines(lintian.output)) {
    EXPECT_FALSE(line.starts_with("E: ")) << line;
  }
}

TEST_F(PackageTest, TarballIsOneFolderThatRunsWhereItIsUnpacked) {
  GameFolder game;
  const std::string root = game.PathOf("unpacked");
  // tar -C needs a folder that is already there, whereas dpkg-deb -x makes its own.
  fs::create_directories(root);
  const Ran listing = RunCapture({"tar", "-tzf", Tarball()});
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::set<std::string> files;
  for (const std::string& line : SplitLines(listing.output)) {
    EXPECT_TRUE(line.starts_with(top_ + "-Linux/")) << "outside the one top folder: " << line;
    // Entries ending in a slash are folders. For files the top folder is cut off at the first
    // slash: "keldomar-1.2-Linux/bin/doscmd" becomes "bin/doscmd".
    if (!line.ends_with("/")) files.insert(line.substr(line.find('/') + 1));
  }
  const std::set<std::string> expected = {
      "bin/doscmd",
      "bin/keldomar",
      "share/doc/keldomar/changelog.gz",
      "share/doc/keldomar/copyright",
      "share/man/man1/doscmd.1.gz",
      "share/man/man1/keldomar.1.gz",
  };
  EXPECT_EQ(files, expected) << listing.output;
  const Ran unpack = RunCapture({"tar", "-xzf", Tarball(), "-C", root});
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  ExpectMenuAndDoscmdBeside(root + "/" + top_ + "-Linux/bin/keldomar", game);
}

// Checks the listing alone and starts nothing from the archive. CMake's own tar reads zip files,
// so no unzip program is needed.
TEST_F(PackageTest, WindowsZipHoldsTheProgramAndItsReadme) {
  const Ran listing = RunCapture({"cmake", "-E", "tar", "tf", Zip()});
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::vector<std::string> files = SplitLines(listing.output);
  // Sorting makes the archive's order irrelevant; capitals come first, hence README.txt before
  // keldomar.exe. A list, unlike a set, also shows an entry stored twice.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{top_ + "-Windows/README.txt",
                                             top_ + "-Windows/keldomar.exe"}));
}

}  // namespace
}  // namespace keldomar::tests
