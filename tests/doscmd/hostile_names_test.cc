// File names made of escape sequences and broken bytes, listed and named by the real doscmd:
// what reaches the terminal is their visible form, never a control.

#include <gtest/gtest.h>

#include "doscmd/doscmd_run.h"
#include "support/pty_session.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;

struct HostileName {
  std::string name;   // as stored
  std::string shown;  // as doscmd shows it
};

// Erase the display, set the window title, write the clipboard, ring, break UTF-8, and a
// C1 control (CSI) sent as a valid UTF-8 character.
const std::vector<HostileName> kHostileNames = {
    {"\x1b[2J.map", "←[2J.map"},
    {"\x1b]0;owned\x07.map", "←]0;owned•.map"},
    {"\x1b]52;c;aGk=\x07.map", "←]52;c;aGk=•.map"},
    {"ring\x07\x7f.map", "ring•⌂.map"},
    {"\xff\xe2\x95.map", "???.map"},
    {"c1\xc2\x9b"
     "2J.map",
     "c1?2J.map"},
    {"line\nend.map", "line◙end.map"},
};

// True when `text` holds a control byte other than a line end, or a C1 control in UTF-8.
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      return true;
    }
  }
  return false;
}

class HostileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const HostileName& file : kHostileNames) WriteFile(folder_.path() / file.name, "x");
  }
  TempFolder folder_;
};

TEST_F(HostileNamesTest, DirShowsEveryNameVisibly) {
  const DoscmdRun wide = RunDoscmd(folder_.path(), {"/C", "DIR *.MAP /W"});
  EXPECT_EQ(wide.exit_code, 0);
  EXPECT_FALSE(HoldsControl(wide.output)) << wide.output;
  for (const HostileName& file : kHostileNames) {
    EXPECT_NE(wide.output.find(file.shown), std::string::npos) << file.shown << "\n" << wide.output;
  }
  EXPECT_NE(wide.output.find(" 7 file(s)"), std::string::npos) << wide.output;
  const DoscmdRun long_listing = RunDoscmd(folder_.path(), {"/C", "DIR *.MAP"});
  EXPECT_FALSE(HoldsControl(long_listing.output)) << long_listing.output;
  EXPECT_NE(long_listing.output.find(" 7 file(s)"), std::string::npos) << long_listing.output;
}

TEST_F(HostileNamesTest, ColumnsCountWhatIsShown) {
  WriteFile(folder_.path() / "é1.map", "x");
  const std::string output = RunDoscmd(folder_.path(), {"/C", "DIR *.MAP"}).output;
  // Short names keep their DOS columns whatever their bytes.
  EXPECT_NE(output.find("\n←[2J     map             1 "), std::string::npos) << output;
  EXPECT_NE(output.find("\né1       map             1 "), std::string::npos) << output;
  const std::string wide = RunDoscmd(folder_.path(), {"/C", "DIR é*.MAP /W"}).output;
  EXPECT_NE(wide.find("\né1.map\n"), std::string::npos) << wide;
}

// In a one-byte locale a name is shown in that encoding: what the encoding has as itself, the
// rest as ASCII or '?', and no byte of a UTF-8 character left to act as a C1 control.
TEST_F(HostileNamesTest, OneByteLocalesGetNamesInTheirOwnEncoding) {
  WriteFile(folder_.path() / "é1.map", "x");
  // U+045B, whose UTF-8 ends in 0x9B: a CSI to a terminal reading ISO-8859-1.
  WriteFile(folder_.path() / "\xd1\x9b[2J.map", "x");
  const struct {
    const char* locale;
    std::vector<std::string> shown;
  } cases[] = {
      {"C.ISO-8859-1",
       {"\xe9"
        "1.map",
        "?[2J.map", "<[2J.map", "<]0;ownedo.map"}},
      {"C", {"e1.map", "?[2J.map", "<[2J.map", "<]0;ownedo.map"}},
  };
  for (const auto& c : cases) {
    const DoscmdRun run =
        RunDoscmd(folder_.path(), {"/C", "DIR *.MAP /W"}, WithEnv("LC_ALL", c.locale));
    EXPECT_EQ(run.exit_code, 0) << c.locale;
    for (char byte : run.output) {
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_TRUE(code == '\n' || (code >= 0x20 && code < 0x7f) || code >= 0xa0)
          << c.locale << ": byte " << static_cast<int>(code) << " in\n"
          << run.output;
    }
    for (const std::string& shown : c.shown) {
      EXPECT_NE(run.output.find(shown), std::string::npos) << c.locale << ": " << shown << "\n"
                                                           << run.output;
    }
  }
}

TEST_F(HostileNamesTest, MessagesNamingFilesShowThemVisibly) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"/C", "copy \x1b]0;gone\x07.map x.map"}, "File not found - ←]0;gone•.map\n"},
      {{"/C", "dir /\x1b[2J"}, "Invalid switch - /←[2J\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const DoscmdRun run = RunDoscmd(folder_.path(), c.args);
    EXPECT_EQ(run.output.substr(0, c.expected.size()), c.expected) << run.output;
    EXPECT_FALSE(HoldsControl(run.output)) << run.output;
  }
}

TEST_F(HostileNamesTest, PromptNamingTheFolderShowsItVisibly) {
  const fs::path hostile = folder_.path() / "\x1b]0;owned\x07";
  fs::create_directory(hostile);
  const DoscmdRun run = RunDoscmd(hostile, {}, WithInput("exit\n"));
  EXPECT_NE(run.output.find("←]0;owned•>"), std::string::npos) << run.output;
  EXPECT_FALSE(HoldsControl(run.output)) << run.output;
}

TEST_F(HostileNamesTest, PagedListingInATerminalSendsNoControlFromAName) {
  keldomar::tests::PtyOptions options;
  options.argv = {DOSCMD_BIN, "/C", "DIR *.MAP /W /P"};
  options.cwd = folder_.path().string();
  options.unset_env = {"LINES"};  // one screen: the listing never stops
  keldomar::tests::PtySession session(options);
  ASSERT_EQ(session.WaitExit(), 0) << session.Dump();
  EXPECT_EQ(session.output().find_first_of("\x1b\x07"), std::string::npos);
  // Nothing erased the screen: the listing's header is still where it was written.
  EXPECT_EQ(session.RowText(2), " Directory of " + folder_.path().string()) << session.Dump();
  EXPECT_TRUE(session.WaitForText("←[2J.map")) << session.Dump();
  EXPECT_TRUE(session.WaitForText("←]52;c;aGk=•.map")) << session.Dump();
}

}  // namespace
}  // namespace doscmd::tests
