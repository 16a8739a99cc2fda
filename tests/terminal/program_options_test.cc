// What both programs answer a shell's conventions with: --help and --version print and end
// at once, without taking over the terminal.

#include <signal.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "version.h"

namespace keldomar::tests {
namespace {

// The whole screen as text, rows joined by line ends.
std::string ScreenText(const PtySession& session) {
  std::string text;
  for (int row = 1; row <= session.rows(); ++row) text += session.RowText(row) + "\n";
  return text;
}

TEST(ProgramOptionsTest, HelpAndVersionPrintAndEndWithoutTheMenu) {
  const std::string version = std::string(kVersion);
  const struct {
    std::vector<std::string> argv;
    std::vector<std::string> shown;  // each somewhere on the screen
  } cases[] = {
      {{KELDOMAR_BIN, "--version"}, {"keldomar " + version}},
      {{KELDOMAR_BIN, "--help"}, {"Usage: keldomar", "COMSPEC", "PATH", "Exit status", "  2  "}},
      {{KELDOMAR_BIN, "-h"}, {"Usage: keldomar"}},
      // The first of the options counts; others are ignored, as any other argument is.
      {{KELDOMAR_BIN, "extra", "--version", "--help"}, {"keldomar " + version}},
      {{DOSCMD_BIN, "--version"}, {"doscmd " + version}},
      {{DOSCMD_BIN, "--help"}, {"Usage: doscmd /C LINE", "PATH", "LINES", "Exit status"}},
      {{DOSCMD_BIN, "-h"}, {"Usage: doscmd"}},
      {{DOSCMD_BIN, "/?"}, {"Starts the doscmd command interpreter.", "DOSCMD [/C command"}},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& arg : c.argv) name += arg + " ";
    SCOPED_TRACE(name);
    PtyOptions options;
    options.argv = c.argv;
    options.set_env = {{"TERM", "xterm-256color"}};
    options.rows = 40;  // the whole help on screen at once
    PtySession session(options);
    EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
    const std::string screen = ScreenText(session);
    for (const std::string& text : c.shown) {
      EXPECT_NE(screen.find(text), std::string::npos) << text << " missing\n" << screen;
    }
    EXPECT_EQ(session.output().find("\x1b[?1049h"), std::string::npos)
        << "the alternate screen was taken";
    EXPECT_EQ(screen.find("MAIN MENU"), std::string::npos) << screen;
    ExpectTerminalRestored(session);
  }
}

TEST(ProgramOptionsTest, AnyOtherArgumentStartsTheMenu) {
  PtyOptions options;
  options.argv = {KELDOMAR_BIN, "--verbose", "/?"};
  options.set_env = {{"TERM", "xterm-256color"}};
  options.unset_env = {"COMSPEC"};
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
}  // namespace keldomar::tests
