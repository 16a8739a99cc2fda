/*
 * Keeps the help pages as constant text in one table and answers two separate questions: whether a
 * parsed command line asks for help, and what the page for a name says. The first looks only at
 * the command's word and arguments, so it can be true for a command that has no page; the lookup
 * then gives nothing.
 */
#include "doscmd/builtin_help.h"

#include <string>
#include <vector>

#include "doscmd/messages.h"

namespace doscmd {
namespace {

// A page is its text, then a message the command itself shows (so that the message stays
// written once), then the rest.
struct HelpPage {
  std::string_view name;
  std::string_view text;
  // Both parts stay empty for a page that is all text, so joining the three needs no special case.
  std::string_view quoted = {};
  std::string_view rest = {};
};

// The names are in lower case because the lookup compares them byte for byte.
constexpr HelpPage kPages[] = {
    {"copy",
     "Copies a file to another location.\n"
     "\n"
     "COPY source [destination]\n"
     "\n"
     "  source       Specifies the file to be copied.\n"
     "  destination  Specifies the directory and/or filename for the new file.\n"
     "\n"
     "Without a destination the file is copied to the current directory. An\n"
     "existing file is replaced without asking; /A, /B, /V, /Y and /-Y are\n"
     "accepted and change nothing.\n"},
    {"dir",
     "Displays a list of files and subdirectories in a directory.\n"
     "\n"
     "DIR [path][filename] [/P] [/W]\n"
     "\n"
     "  [path][filename]\n"
     "              Specifies directory and/or files to list.\n"
     "  /P          Pauses after each screenful of information.\n"
     "  /W          Uses wide list format.\n"},
    {"echo",
     "Displays messages, or turns command-echoing on or off.\n"
     "\n"
     "  ECHO [ON | OFF]\n"
     "  ECHO [message]\n"
     "\n"
     "Type ECHO without parameters to display the current echo setting.\n"},
    {"exit",
     "Quits the doscmd program (command interpreter).\n"
     "\n"
     "EXIT\n"},
    {"pause", "Suspends processing of a batch program and displays the message:\n", kPressAnyKey,
     "\n\nPAUSE\n"},
    {"rem",
     "Records comments (remarks) in a batch file.\n"
     "\n"
     "REM [comment]\n"},
};

constexpr std::string_view kHelpSwitch = "/?";

}  // namespace

bool AsksForHelp(const CommandLine& command) {
  // `DIR/W/?` arrives with the single argument `/W/?`. Splitting gives `/W` and `/?`, which the
  // exact comparisons below can then find.
  const std::vector<std::string> args = SplitSwitches(command.args);
  // ECHO's words are its message: only a /? in front of them asks for help.
  if (IsCommand(command.word, "echo")) return !args.empty() && args.front() == kHelpSwitch;
  for (const std::string& arg : args) {
    if (arg == kHelpSwitch) return true;
  }
  return false;
}

std::optional<std::string> BuiltinHelp(std::string_view name) {
  for (const HelpPage& page : kPages) {
    if (page.name == name) {
      return std::string(page.text) + std::string(page.quoted) + std::string(page.rest);
    }
  }
  return std::nullopt;
}

}  // namespace doscmd
